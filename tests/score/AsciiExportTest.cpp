#include "EntryFixture.h"
#include "dialogs/DlgExportASCII.h"
#include "dialogs/uAsciiTabReader.h"
#include "dialogs/uAsciiTabWriter.h"
#include "platform/ui/Dialogs.h"
#include "score/uEffets_Note.h"
#include "score/uMainFormLink.h"
#include "shell/DlgMyMsg.h"
#include "shell/uConfig.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Translations.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// One track in standard tuning, no title, author, instructions or track name; every bar to be filled
// by the case. Beats of status 0 show no note and only take their duration's columns.
class AsciiExportTest : public EntryFixture
{
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        *Score().Informations = cInformations();
        cPiste& track = *Score().Tracks[1];
        track.Name.clear();
        track.Capo = 0;
        track.StringCount = 6;
        track.Tuning = {0, 64, 59, 55, 50, 45, 40, 0};
    }

    // Empties every cell of bars 1..bars.
    void MakeBars(int bars)
    {
        MakeGrid(bars, 1);
        for (int n = 1; n <= bars; ++n) {
            cMesure::ClearCell(Score().CellAt(n, 1));
        }
    }
    // A beat of the duration code holding the fret on the string.
    cNote* AddNote(int bar, int code, int string, int fret)
    {
        return Play(*AddBeat(bar, 1, code, 1), string, fret);
    }
    Lines Render(int width)
    {
        return RenderAsciiTablature(Score(), 1, Score().Tracks[1]->StringCount, width);
    }
};

// Six string lines below the annotation line (blank, of the same width, when not given), then the two empty
// lines.
Lines SixStringSystem(const Lines& strings, const std::string& annotation = {})
{
    Lines system{annotation.empty() ? std::string(strings[0].size(), ' ') : annotation};
    system.insert(system.end(), strings.begin(), strings.end());
    system.insert(system.end(), 2, "");
    return system;
}

TEST_F(AsciiExportTest, TheWorkedBarByteForByte)
{
    MakeBars(1);
    cNote* hammered = AddNote(1, dcQuarter, 2, 1);
    hammered->Effects = std::make_unique<cEffets_Note>();
    hammered->Effects->HammerOn = 1;
    AddNote(1, dcQuarter, 2, 3);
    cNote* vibrating = AddNote(1, dcHalf, 1, 12);
    vibrating->Effects = std::make_unique<cEffets_Note>();
    vibrating->Effects->Vibrato = 1;

    // The half's eight columns count from the first digit of its fret: the closing bar line stands
    // at column 25, nine columns after it, as the reader measures a half.
    EXPECT_EQ(Render(80), SixStringSystem({"E||------------12~------||", "B||--1h---3-------------||",
                                           "G||---------------------||", "D||---------------------||",
                                           "A||---------------------||", "E||---------------------||"}));
}

TEST_F(AsciiExportTest, StringNamesAreTwoColumnsWideWhenOneHasASharp)
{
    struct Case
    {
        int fifthString;
        const char* first;
        const char* fifth;
    };
    for (const Case& c : {Case{45, "E||------||", "A||------||"}, Case{46, "E ||------||", "A#||------||"},
                          Case{58, "E ||------||", "A#||------||"}}) {
        SCOPED_TRACE(c.fifthString);
        MakeBars(1);
        AddBeat(1, 1, dcQuarter, 0);
        Score().Tracks[1]->Tuning[5] = c.fifthString;
        const Lines lines = Render(80);
        ASSERT_EQ(lines.size(), 9u);
        EXPECT_EQ(lines[1], c.first);
        EXPECT_EQ(lines[5], c.fifth);
    }
}

TEST_F(AsciiExportTest, ARepeatOpeningSharesTheBarLinesBeforeIt)
{
    struct Case
    {
        int firstBarRepeatClose;
        const char* firstString;
        const char* thirdString;
    };
    // After an ordinary bar line the opening adds one '|'; after a repeat close's double bar line none.
    for (const Case& c : {Case{0, "E||--0----||---0----|--0----||", "G||-------||*-------|-------||"},
                          Case{1, "E||--0-----||---0----|--0----||", "G||-------*||*-------|-------||"}}) {
        SCOPED_TRACE(c.firstBarRepeatClose);
        MakeBars(3);
        for (int n = 1; n <= 3; ++n) {
            AddNote(n, dcQuarter, 1, 0);
        }
        Score().Bars[1]->RepeatEnd = static_cast<int8_t>(c.firstBarRepeatClose);
        Score().Bars[2]->RepeatStart = 1;
        const Lines lines = Render(80);
        ASSERT_EQ(lines.size(), 9u);
        EXPECT_EQ(lines[1], c.firstString);
        EXPECT_EQ(lines[3], c.thirdString);
        EXPECT_EQ(lines[4], std::string(c.thirdString).replace(0, 1, "D"));
        EXPECT_EQ(lines[0], std::string(lines[1].size(), ' '));
    }
}

TEST_F(AsciiExportTest, RepeatCountsStandAboveTheCloseStars)
{
    struct Case
    {
        int count;
        const char* annotation;
    };
    for (const Case& c : {Case{1, "             "}, Case{2, "           2x"}, Case{9, "           9x"},
                          Case{10, "          10x"}, Case{12, "          12x"}}) {
        SCOPED_TRACE(c.count);
        MakeBars(1);
        AddNote(1, dcQuarter, 1, 0);
        Score().Bars[1]->RepeatEnd = static_cast<int8_t>(c.count);
        // A closed repeat at the score's end takes no second bar line of its own.
        Lines expected = SixStringSystem({"E||--0-----||", "B||--------||", "G||-------*||", "D||-------*||",
                                          "A||--------||", "E||--------||"});
        expected[0] = c.annotation;
        EXPECT_EQ(Render(80), expected);
    }
}

// A chord name widens its beat to the name and a blank, so the next name and a repeat count start
// after it; a name shorter than the beat's columns changes nothing, and a beat without notes makes
// room for its name too.
TEST_F(AsciiExportTest, AChordNameKeepsItsBeatWideEnoughForItself)
{
    struct Beat
    {
        int code;
        int fret; // on the first string; -1: a beat without notes
        const char* chord;
    };
    struct Case
    {
        const char* name;
        std::vector<Beat> beats;
        int repeatCount;
        Lines expected;
    };
    // Columns: the string names 1, the double bar 2-3, the dashes 4-5, the first beat from 6.
    const std::vector<Case> cases{
        // F#m7(b5) 6-13 and a blank: the second beat at 15; A7sus4 15-20 and a blank: the close at 22.
        {"two long names and 12x",
         {{dcEighth, 0, "F#m7(b5)"}, {dcEighth, 2, "A7sus4"}},
         12,
         SixStringSystem({"E||--0--------2-------||", "B||-------------------||", "G||------------------*||",
                          "D||------------------*||", "A||-------------------||", "E||-------------------||"},
                         "     F#m7(b5) A7sus4 12x")},
        // A quarter takes five columns, more than "Am" and a blank.
        {"short names",
         {{dcQuarter, 0, "Am"}, {dcQuarter, 2, "C"}},
         0,
         SixStringSystem({"E||--0----2----||", "B||------------||", "G||------------||", "D||------------||",
                          "A||------------||", "E||------------||"},
                         "     Am   C      ")},
        // The rest's two columns grow to six for Dsus2 and its blank.
        {"a name over a beat without notes",
         {{dcEighth, -1, "Dsus2"}, {dcEighth, 3, "G"}},
         0,
         SixStringSystem({"E||--------3--||", "B||-----------||", "G||-----------||", "D||-----------||",
                          "A||-----------||", "E||-----------||"},
                         "     Dsus2 G    ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeBars(1);
        for (const Beat& b : c.beats) {
            cAccord* beat = AddBeat(1, 1, b.code, b.fret < 0 ? 0 : 1);
            if (b.fret >= 0) {
                Play(*beat, 1, b.fret);
            }
            beat->Diagram() = std::make_unique<cDiagramme>();
            beat->Diagram()->Chord.Name = b.chord;
        }
        Score().Bars[1]->RepeatEnd = static_cast<int8_t>(c.repeatCount);
        EXPECT_EQ(Render(80), c.expected);
    }
}

TEST_F(AsciiExportTest, ABarWiderThanTheSystemStandsWholeOnItsOwnLine)
{
    MakeBars(2);
    for (int k = 0; k < 3; ++k) {
        AddBeat(1, 1, dcWhole, 0);
    }
    AddBeat(2, 1, dcQuarter, 0);
    Score().Tracks[1]->StringCount = 4;
    Score().Tracks[1]->Tuning = {0, 43, 38, 33, 28, 0, 0, 0};

    // Three wholes take 48 columns after the string names, the double bar line and two dashes: the
    // bar is 54 wide with its closing bar line. It starts the first system, which grows to hold
    // it; no empty system stands before it.
    const std::string dashes50(50, '-');
    const Lines expected{std::string(54, ' '),
                         "G||" + dashes50 + "|",
                         "D||" + dashes50 + "|",
                         "A||" + dashes50 + "|",
                         "E||" + dashes50 + "|",
                         "",
                         "",
                         "        ",
                         "------||",
                         "------||",
                         "------||",
                         "------||",
                         "",
                         ""};
    EXPECT_EQ(Render(40), expected);
}

TEST_F(AsciiExportTest, ABarThatFillsTheSystemExactlyStaysOnIt)
{
    // Bar 1: the string names, the double bar line and two dashes (5 columns), two wholes (32) and
    // its bar line: 38. Bar 2: two dashes, a quarter (4) and the double bar line that ends the score:
    // 8. Together 46: one system at a width of 46, two at 45.
    struct Case
    {
        int width;
        Lines expected;
    };
    const std::string first = "G||" + std::string(34, '-') + "|";
    const Case cases[] = {
        {46,
         {std::string(46, ' '), first + "------||", "D" + first.substr(1) + "------||",
          "A" + first.substr(1) + "------||", "E" + first.substr(1) + "------||", "", ""}},
        {45,
         {std::string(38, ' '), first, "D" + first.substr(1), "A" + first.substr(1), "E" + first.substr(1),
          "", "", "        ", "------||", "------||", "------||", "------||", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        MakeBars(2);
        AddBeat(1, 1, dcWhole, 0);
        AddBeat(1, 1, dcWhole, 0);
        AddBeat(2, 1, dcQuarter, 0);
        Score().Tracks[1]->StringCount = 4;
        Score().Tracks[1]->Tuning = {0, 43, 38, 33, 28, 0, 0, 0};
        EXPECT_EQ(Render(c.width), c.expected);
    }
}

TEST_F(AsciiExportTest, OneEffectLetterFollowsTheFret)
{
    // Bar 1 holds frets 5 and 7 on string 1, bar 2 fret 3. The letter of beat 1 lands in column 7,
    // that of beat 2 in column 12.
    struct Case
    {
        const char* name;
        int beat;
        std::function<void(cAccord& beat, cEffets_Note& effects)> set;
        char letter;
    };
    const auto bend = [](cEffets_Note& effects, uint8_t type) {
        effects.Bend = std::make_unique<cEffet_Bend>();
        effects.Bend->Type = type;
    };
    const auto tap = [](cAccord& beat, uint8_t code) {
        beat.Effects() = std::make_unique<cEffets_Accord>();
        beat.Effects()->TapSlapPop = code;
    };
    const Case cases[] = {
        {"hammer-on up", 1, [](cAccord&, cEffets_Note& e) { e.HammerOn = 1; }, 'h'},
        {"pull-off into the next bar", 2, [](cAccord&, cEffets_Note& e) { e.HammerOn = 1; }, 'p'},
        {"vibrato over hammer-on", 1,
         [](cAccord&, cEffets_Note& e) {
             e.HammerOn = 1;
             e.Vibrato = 1;
         },
         '~'},
        {"slide up", 1, [](cAccord&, cEffets_Note& e) { e.Slide = skShift; }, '/'},
        {"slide down in the bar", 1,
         [](cAccord& beat, cEffets_Note& e) {
             e.Slide = skLegato;
             beat.Next->Strings[1]->Fret = 2;
         },
         '\\'},
        {"slide on the bar's last beat", 2, [](cAccord&, cEffets_Note& e) { e.Slide = skOutDownwards; }, '/'},
        {"slide into the note", 1, [](cAccord&, cEffets_Note& e) { e.Slide = skIntoFromBelow; }, '-'},
        {"bend over slide", 1,
         [&](cAccord&, cEffets_Note& e) {
             e.Slide = skShift;
             bend(e, cvBend);
         },
         'b'},
        {"bend and release", 1, [&](cAccord&, cEffets_Note& e) { bend(e, cvBendRelease); }, 'r'},
        {"pre-bend and release", 1, [&](cAccord&, cEffets_Note& e) { bend(e, cvPreBendRelease); }, 'r'},
        {"pre-bend", 1, [&](cAccord&, cEffets_Note& e) { bend(e, cvPreBend); }, 'b'},
        {"tapping", 1, [&](cAccord& beat, cEffets_Note&) { tap(beat, tsTapping); }, 't'},
        {"slap", 1, [&](cAccord& beat, cEffets_Note&) { tap(beat, tsSlap); }, 's'},
        {"pop", 1, [&](cAccord& beat, cEffets_Note&) { tap(beat, tsPop); }, '-'},
        {"hammer-on over tapping", 1,
         [&](cAccord& beat, cEffets_Note& e) {
             tap(beat, tsTapping);
             e.HammerOn = 1;
         },
         'h'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeBars(2);
        AddNote(1, dcQuarter, 1, 5);
        AddNote(1, dcQuarter, 1, 7);
        AddNote(2, dcQuarter, 1, 3);
        cAccord& beat = BeatAt(1, 1, c.beat);
        beat.Strings[1]->Effects = std::make_unique<cEffets_Note>();
        c.set(beat, *beat.Strings[1]->Effects);
        const std::string line = Render(80).at(1);
        EXPECT_EQ(line[c.beat == 1 ? 6 : 11], c.letter) << line;
    }
}

TEST_F(AsciiExportTest, DeadNotesAndTwoDigitFretsWidenTheirBeat)
{
    MakeBars(1);
    AddNote(1, dcEighth, 1, 10);
    Play(BeatAt(1, 1, 1), 3, 0, nkDead);
    AddNote(1, dcEighth, 2, 2);
    const Lines lines = Render(80);
    ASSERT_EQ(lines.size(), 9u);
    // The eighth's two columns count from the fret's first digit; the second digit takes one of
    // them, and one dash still follows it.
    EXPECT_EQ(lines[1], "E||--10----||");
    EXPECT_EQ(lines[2], "B||-----2--||");
    EXPECT_EQ(lines[3], "G||--x-----||");
}

TEST_F(AsciiExportTest, EachDurationTakesItsColumnsAndADotHalfAsManyAgain)
{
    struct Case
    {
        int code;
        bool dotted;
        int columns;
    };
    // A dotted whole stays at 16; everything shorter than an eighth takes a single column.
    const Case cases[] = {{dcWhole, false, 16},   {dcWhole, true, 16},      {dcHalf, false, 8},
                          {dcHalf, true, 12},     {dcQuarter, false, 4},    {dcQuarter, true, 6},
                          {dcEighth, false, 2},   {dcEighth, true, 3},      {dcSixteenth, false, 1},
                          {dcSixteenth, true, 1}, {dcThirtySecond, true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << (c.dotted ? " dotted" : ""));
        MakeBars(1);
        AddBeat(1, 1, c.code, 0)->Dotted = c.dotted ? 1 : 0;
        const Lines lines = Render(80);
        ASSERT_EQ(lines.size(), 9u);
        // The two dashes after the opening bar lines, then the beat's columns.
        EXPECT_EQ(lines[1], "E||" + std::string(2 + c.columns, '-') + "||");
    }
}

TEST_F(AsciiExportTest, ARepeatCloseBeyondTheWidthKeepsBothStarsAndItsBarLines)
{
    MakeBars(1);
    AddBeat(1, 1, dcWhole, 0);
    AddBeat(1, 1, dcWhole, 0);
    AddBeat(1, 1, dcEighth, 0);
    Score().Bars[1]->RepeatEnd = 1;
    // The beats end at column 40, where the close stars go: the bar is 42 wide with its repeat bar
    // line and closing bar line, and stands whole in the first system.
    const Lines lines = Render(40);
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[2], "B||" + std::string(37, '-') + "||");
    EXPECT_EQ(lines[3], "G||" + std::string(36, '-') + "*||");
    EXPECT_EQ(lines[4], "D||" + std::string(36, '-') + "*||");
}

TEST_F(AsciiExportTest, TheHeaderCentresTheTitleAndRightAlignsTheAuthor)
{
    struct Case
    {
        const char* title;
        const char* author;
        Lines header;
    };
    const std::string title44 = "The Quick Brown Fox Jumps Over The Lazy Dogs";
    const std::string author45 = "Written and arranged by somebody with a name.";
    const Case cases[] = {
        // (40 - 11) / 2 - 1 = 13.5 goes to 14, (40 - 13) / 2 - 1 = 12.5 to 12.
        {"Eleven Char", "", {std::string(14, ' ') + "Eleven Char" + std::string(15, ' '), "", ""}},
        {"Thirteen Char", "", {std::string(12, ' ') + "Thirteen Char" + std::string(15, ' '), "", ""}},
        // Columns count characters: the accented letter is one.
        {"Café",
         "Zoë",
         {std::string(17, ' ') + "Café" + std::string(19, ' '), "", "", std::string(37, ' ') + "Zoë"}},
        {title44.c_str(), author45.c_str(), {title44.substr(3, 40), "", "", author45.substr(5)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        MakeBars(1);
        Score().Informations->Title = c.title;
        Score().Informations->Author = c.author;
        const Lines lines = Render(40);
        ASSERT_GE(lines.size(), c.header.size());
        EXPECT_EQ(Lines(lines.begin(), lines.begin() + static_cast<long>(c.header.size())), c.header);
    }
}

TEST_F(AsciiExportTest, TheTrackAndInstructionsFollowTheAuthor)
{
    MakeBars(1);
    Score().Tracks[1]->Name = "Lead";
    Score().Tracks[1]->Capo = 2;
    Score().Informations->Instructions = "Swing";
    const Lines lines = Render(40);
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 5), (Lines{"Lead (Capo 2)", "Swing", "", "", ""}));
    EXPECT_EQ(lines[5], "       ");

    Score().Informations->Instructions.clear();
    Score().Tracks[1]->Capo = 0;
    EXPECT_EQ(Render(40).at(0), "Lead");
    EXPECT_EQ(Render(40).at(1), "       ") << "a track name alone takes no empty lines";
}

// The export dialog saving through the main window's ASCII save dialog, answered as the case says.
class AsciiExportSaveTest : public AsciiExportTest
{
protected:
    void SetUp() override
    {
        AsciiExportTest::SetUp();
        SetTranslation("Fichier-ExisteDeja", "File #1 exists.");
        for (const char* key : {"Fichier-Remplacer", "Dlg-Avertissement", "Dlg-Erreur",
                                "ASCIIExp-EcritureFichierImpossibleExportAb", "Fichier-DossierIntrouvable"}) {
            SetTranslation(key, key);
        }
        MainFormLink.SaveDialog_ASCII = &Chooser;
        Config->NbColASCII = 40;
        // A four-string bass, one empty quarter, titled with a letter outside ASCII.
        MakeBars(1);
        AddBeat(1, 1, dcQuarter, 0);
        Score().Tracks[1]->StringCount = 4;
        Score().Tracks[1]->Tuning = {0, 43, 38, 33, 28, 0, 0, 0};
        Score().Informations->Title = "Café";
        SetSaveDialogResponder([this](TSaveDialog& dialog) {
            // Shown again after a No to replacing the file chosen: the user gives up.
            if (std::exchange(declinedReplace, false)) {
                ShownAgain.push_back(dialog.FileName);
                return false;
            }
            Proposed = dialog.FileName;
            dialog.FileName = Chosen;
            return !Chosen.empty();
        });
        SetModalResponder([this](TForm& form) {
            if (const auto* box = dynamic_cast<TFMyMsg*>(&form)) {
                Messages.push_back(box->Texte->Caption());
                declinedReplace = OverwriteAnswer != mrYes;
                return OverwriteAnswer;
            }
            auto* dialog = dynamic_cast<TFExportASCII*>(&form);
            if (!dialog) {
                ADD_FAILURE() << "unexpected dialog";
                return mrCancel;
            }
            dialog->BT_EnregistrerClick();
            return dialog->CanCloseFlag ? mrOk : mrCancel;
        });
    }
    void TearDown() override
    {
        SetSaveDialogResponder({});
        MainFormLink.SaveDialog_ASCII = nullptr;
        AsciiExportTest::TearDown();
    }

    TSaveDialog Chooser{nullptr};
    TempFolder Folder;
    std::string Chosen;
    std::string Proposed;
    TModalResult OverwriteAnswer = mrYes;
    std::vector<std::string> Messages;
    // What each chooser shown again after a No to replacing a file proposed.
    std::vector<std::string> ShownAgain;
    bool declinedReplace = false;
};

TEST_F(AsciiExportSaveTest, WritesWindows1252WithCrLf)
{
    Chosen = Folder.File("cafe.tab");
    EXPECT_TRUE(Score().RunAsciiExport());
    EXPECT_EQ(Proposed, "Café.tab");
    const std::string bar = "||------||\r\n";
    EXPECT_EQ(ReadTestFile(Chosen), std::string(17, ' ') + "Caf\xE9" + std::string(19, ' ') + "\r\n\r\n\r\n" +
                                        std::string(11, ' ') + "\r\nG" + bar + "D" + bar + "A" + bar + "E" +
                                        bar + "\r\n\r\n");
    EXPECT_TRUE(Messages.empty());
}

TEST_F(AsciiExportSaveTest, ACancelledChoiceOrNoKeepsTheDialogOpen)
{
    Chosen = "";
    EXPECT_FALSE(Score().RunAsciiExport());
    Chosen = Folder.File("old.tab");
    WriteTestFile(Chosen, "old");
    OverwriteAnswer = mrNo;
    EXPECT_FALSE(Score().RunAsciiExport());
    EXPECT_EQ(Messages, Lines{"File " + Chosen + " exists.\r\rFichier-Remplacer"});
    EXPECT_EQ(ReadTestFile(Chosen), "old");
    // The No went back to the chooser, on the name chosen, to choose another.
    EXPECT_EQ(ShownAgain, Lines{Chosen});
    OverwriteAnswer = mrYes;
    EXPECT_TRUE(Score().RunAsciiExport());
    EXPECT_EQ(ReadTestFile(Chosen).substr(0, 17), std::string(17, ' '));
}

TEST_F(AsciiExportSaveTest, AFailedWriteIsReportedAndKeepsTheDialogOpen)
{
    Chosen = Folder.File("missing/folder.tab");
    EXPECT_FALSE(Score().RunAsciiExport());
    EXPECT_EQ(Messages, Lines{"ASCIIExp-EcritureFichierImpossibleExportAb\n" + Chosen +
                              "\nFichier-DossierIntrouvable"});
}

TEST_F(AsciiExportSaveTest, ProposesTheScoreFileNameInLowerCase)
{
    Score().FilePath = "/home/me/tabs/My Song.FS4";
    Score().FileName = "My Song.FS4";
    EXPECT_FALSE(Score().RunAsciiExport());
    EXPECT_EQ(Proposed, "my song.tab");
}

// The file's name with the export's extension in place of its own, whatever its length; a score never
// saved proposes its title made fit for a file name.
TEST_F(AsciiExportSaveTest, ProposesANameThatIsAFileName)
{
    const struct
    {
        const char* file;
        const char* title;
        const char* proposed;
    } cases[] = {
        {"riff", "Riff", "riff.tab"},
        {"Riff.backup", "Riff", "riff.tab"},
        {"", "AC/DC: Live?", "AC_DC_ Live_.tab"},
    };
    for (const auto& c : cases) {
        Score().FilePath = *c.file ? std::string("/home/me/tabs/") + c.file : std::string();
        Score().FileName = c.file;
        Score().Informations->Title = c.title;
        EXPECT_FALSE(Score().RunAsciiExport());
        EXPECT_EQ(Proposed, c.proposed) << c.file;
    }
}

TEST_F(AsciiExportSaveTest, AWidthOutsideTheEditsRangeIsClamped)
{
    for (const auto& [stored, width] : {std::pair{5, 40}, std::pair{5000, 999}, std::pair{-3, 40}}) {
        SCOPED_TRACE(stored);
        Config->NbColASCII = stored;
        TFExportASCII dialog(nullptr);
        dialog.SetStringCount(4);
        dialog.RenderTablature();
        const std::string text = dialog.MemoASCII->Text();
        // The title line is the width's characters; the accented letter takes two bytes.
        EXPECT_EQ(text.find("\r\n"), static_cast<std::size_t>(width) + 1);
    }
}

TEST_F(AsciiExportTest, TheWidthSpinTicksGentlyWithinFortyAndNineHundredNinetyNine)
{
    // Ticks come 300 ms after the press, 300 ms later again, then every 200 ms, from the eleventh tick
    // every 100 ms; from the thirtieth tick on each moves the width by 3.
    struct Step
    {
        int ticks;
        int value;
        int interval;
    };
    TFExportASCII dialog(nullptr);
    dialog.NbCol->SetText("80");
    dialog.CVBUp->OnMouseDown(dialog.CVBUp, mbLeft, 0, 1, 1);
    EXPECT_EQ(dialog.Timer1->Interval(), 300);
    int ticks = 0;
    for (const Step step : {Step{1, 81, 300}, Step{2, 82, 200}, Step{10, 90, 200}, Step{11, 91, 100},
                            Step{29, 109, 100}, Step{30, 112, 100}}) {
        SCOPED_TRACE(step.ticks);
        for (; ticks < step.ticks; ++ticks) {
            dialog.Timer1->OnTimer(dialog.Timer1);
        }
        EXPECT_EQ(dialog.NbCol->Text(), std::to_string(step.value));
        EXPECT_EQ(dialog.Timer1->Interval(), step.interval);
    }
    dialog.CVBUp->OnMouseUp(dialog.CVBUp, mbLeft, 0, 1, 1);
    EXPECT_FALSE(dialog.Timer1->Enabled());

    struct Click
    {
        const char* before;
        TSpeedButton* button;
        const char* after;
    };
    for (const Click& c :
         {Click{"41", dialog.CVBD, "40"}, Click{"40", dialog.CVBD, "40"}, Click{"998", dialog.CVBUp, "999"},
          Click{"999", dialog.CVBUp, "999"}, Click{"", dialog.CVBUp, ""}}) {
        SCOPED_TRACE(c.before);
        dialog.NbCol->SetText(c.before);
        c.button->OnClick(c.button);
        EXPECT_EQ(dialog.NbCol->Text(), c.after);
    }
    dialog.NbCol->SetText("45");
    dialog.CVBD->OnMouseDown(dialog.CVBD, mbLeft, 0, 1, 1);
    for (int k = 0; k < 40; ++k) {
        dialog.Timer1->OnTimer(dialog.Timer1);
    }
    EXPECT_EQ(dialog.NbCol->Text(), "40");
}

TEST_F(AsciiExportTest, RefreshStoresTheWidthAndRendersAgain)
{
    MakeBars(1);
    Score().Informations->Title = "T";
    struct Case
    {
        const char* typed;
        int stored;
    };
    for (const Case& c : {Case{"", 80}, Case{"12", 40}, Case{"120", 120}}) {
        SCOPED_TRACE(c.typed);
        TFExportASCII dialog(nullptr);
        dialog.SetStringCount(6);
        dialog.NbCol->SetText(c.typed);
        dialog.BT_RepaginerClick();
        EXPECT_EQ(dialog.NbCol->Text(), std::to_string(c.stored));
        EXPECT_EQ(Config->NbColASCII, c.stored);
        EXPECT_EQ(dialog.MemoASCII->Text().find("\r\n"), static_cast<std::size_t>(c.stored));
    }
}

// A tab the export wrote reads back into the same notes and effect letters, so that exporting the
// imported track writes the same text again.
TEST_F(AsciiExportTest, EveryEffectLetterReadsBackAndWritesTheSameText)
{
    const auto Effects = [](cNote& note) -> cEffets_Note& {
        note.Effects = std::make_unique<cEffets_Note>();
        return *note.Effects;
    };
    const auto BeatEffects = [](cAccord& beat) -> cEffets_Accord& {
        beat.Effects() = std::make_unique<cEffets_Accord>();
        return *beat.Effects();
    };
    const auto Export = [this] {
        std::string text;
        for (const std::string& line : Render(80)) {
            text += line + "\r\n";
        }
        return text;
    };
    MakeBars(3);
    // Bar 1: a hammer-on, a pull-off, vibrato and a dead note; bar 2: slides up and down, a bend, a
    // bend and release; bar 3: tapping and slap. Frets of one digit: a second digit widens its beat,
    // and the reader counts that column into the beat's duration.
    Effects(*AddNote(1, dcQuarter, 1, 5)).HammerOn = 1;
    Effects(*AddNote(1, dcQuarter, 1, 7)).HammerOn = 1;
    Effects(*AddNote(1, dcQuarter, 1, 5)).Vibrato = 1;
    cNote* dead = AddNote(1, dcQuarter, 2, 0);
    dead->Kind = nkDead;
    Effects(*AddNote(2, dcEighth, 3, 7)).Slide = skShift;
    Effects(*AddNote(2, dcEighth, 3, 9)).Slide = skLegato;
    AddNote(2, dcQuarter, 3, 7);
    cEffets_Note& bend = Effects(*AddNote(2, dcQuarter, 2, 8));
    bend.Bend = std::make_unique<cEffet_Bend>();
    bend.Bend->Type = cvBend;
    cEffets_Note& release = Effects(*AddNote(2, dcQuarter, 2, 9));
    release.Bend = std::make_unique<cEffet_Bend>();
    release.Bend->Type = cvBendRelease;
    AddNote(3, dcHalf, 1, 5);
    BeatEffects(BeatAt(3, 1, 1)).TapSlapPop = tsTapping;
    AddNote(3, dcHalf, 6, 3);
    BeatEffects(BeatAt(3, 1, 2)).TapSlapPop = tsSlap;
    const std::string written = Export();

    std::vector<TAsciiBar> bars;
    TAsciiTabFault fault;
    ASSERT_TRUE(ReadAsciiTab(written, 6, bars, fault)) << written;
    ASSERT_EQ(bars.size(), 3U) << written;
    struct Seen
    {
        int String;
        int Fret;
        bool Dead;
        char Letter;
        bool operator==(const Seen&) const = default;
    };
    auto notes = [&](int bar, int beat) {
        std::vector<Seen> seen;
        for (const TAsciiNote& n : bars[std::size_t(bar)].Beats.at(std::size_t(beat)).Notes) {
            seen.push_back({n.String, n.Fret, n.Dead, n.Letter});
        }
        return seen;
    };
    EXPECT_EQ(notes(0, 0), (std::vector<Seen>{{1, 5, false, 'h'}}));
    EXPECT_EQ(notes(0, 1), (std::vector<Seen>{{1, 7, false, 'p'}}));
    EXPECT_EQ(notes(0, 2), (std::vector<Seen>{{1, 5, false, '~'}}));
    EXPECT_EQ(notes(0, 3), (std::vector<Seen>{{2, 0, true, 0}}));
    EXPECT_EQ(notes(1, 0), (std::vector<Seen>{{3, 7, false, '/'}}));
    EXPECT_EQ(notes(1, 1), (std::vector<Seen>{{3, 9, false, '\\'}}));
    EXPECT_EQ(notes(1, 3), (std::vector<Seen>{{2, 8, false, 'b'}}));
    EXPECT_EQ(notes(1, 4), (std::vector<Seen>{{2, 9, false, 'r'}}));
    EXPECT_EQ(bars[2].Beats.at(0).TapSlapPop, 1);
    EXPECT_EQ(bars[2].Beats.at(1).TapSlapPop, 2);

    ASSERT_TRUE(FillTrackFromAsciiTab(Score(), *Score().Tracks[1], bars, admVariable, 4));
    EXPECT_EQ(Export(), written);
}

} // namespace
