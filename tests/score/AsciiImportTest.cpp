#include "EntryFixture.h"
#include "dialogs/DlgImportASCII.h"
#include "dialogs/uAsciiTabReader.h"
#include "dialogs/uAsciiTabWriter.h"
#include "platform/os/Codec1252.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/SimulatedInput.h"
#include "score/uMesure.h"
#include "score/uUndoRedo.h"
#include "shell/DlgMyMsg.h"
#include "shell/uConfig.h"
#include "tests/support/TempFolder.h"

#include <string>
#include <vector>

namespace {

// What a beat of the track holds, in a form the expectations can spell out: the duration code
// and each string's fret, 'x' for a dead note, '-' for none.
struct TBeatSeen
{
    int Duration;
    std::string Frets;
    bool operator==(const TBeatSeen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TBeatSeen& beat)
{
    return out << "{" << beat.Duration << ", \"" << beat.Frets << "\"}";
}

// A web-style tab in two systems: a title, chord names above and lyrics below the first, ragged
// line ends, a closing bar line at the end of each. Its frets, bars and durations are worked out
// by hand in the tests below.
const std::string WebTab = "Intro\n"
                           "   C       G\n"
                           "e|-0-----0---|-3-------|\n"
                           "B|-1-----1---|-0-------|\n"
                           "G|-0-----0---|-0-------|\n"
                           "D|-2-----2---|-0-------|\n"
                           "A|-3-----3---|-2-------|\n"
                           "E|-----------|-3-------|   \n"
                           "  la la      la\n"
                           "\n"
                           "   Am\n"
                           "e|-----5h7--7p5---|\n"
                           "B|--8b9---10r-----|\n"
                           "G|----------------|\n"
                           "D|----------------|\n"
                           "A|--x-------------|\n"
                           "E|--x-------------|\n";

// The import of the cursor track of a two-bar, one-track score, with 4 dashes to the quarter.
class AsciiImportTest : public EntryFixture
{
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        MakeGrid(2, 1);
        FillCell(1, 1, {0, 0, 0, 0});
        Score().Modified = 0;
        Config->TypeImport = admVariable;
        Config->NbTirets = 3;
    }

    cPiste& Track() { return *Score().CursorCell->Track; }

    // Reads and fills, expecting the text to be accepted and the bars to fit.
    void Import(const std::string& text, TAsciiDurationMode mode = admVariable)
    {
        std::vector<TAsciiBar> bars;
        TAsciiTabFault fault;
        ASSERT_TRUE(ReadAsciiTab(text, Track().StringCount, bars, fault));
        EXPECT_TRUE(FillTrackFromAsciiTab(Score(), Track(), bars, mode, 4));
    }

    std::vector<TBeatSeen> Bar(int bar)
    {
        std::vector<TBeatSeen> seen;
        const cMesurePiste& cell = *Score().CellAt(bar, 1);
        for (int b = 1; b <= cell.BeatCount; ++b) {
            const cAccord& beat = *cell.Beats[b];
            std::string frets;
            for (int s = 1; s <= Track().StringCount; ++s) {
                const cNote* note = beat.Strings[s];
                frets += s > 1 ? " " : "";
                if (!note || note->Kind == nkNone)
                    frets += '-';
                else if (note->Kind == nkDead)
                    frets += 'x';
                else
                    frets += std::to_string(note->Fret);
            }
            seen.push_back({beat.Duration, frets});
        }
        return seen;
    }

    // The import command answered with this text in the memo; the messages it showed are kept.
    bool RunImport(const std::string& text)
    {
        SetModalResponder([this, text](TForm& form) {
            if (auto* box = dynamic_cast<TFMyMsg*>(&form)) {
                Messages.push_back(box->Texte->Caption());
                return mrOk;
            }
            dynamic_cast<TFImportASCII&>(form).MemoASCII->SetText(text);
            return mrOk;
        });
        return Score().RunAsciiImport();
    }

    std::vector<std::string> Messages;
};

TEST_F(AsciiImportTest, WebStyleTabGivesItsFretsBarsAndDurations)
{
    Import(WebTab);
    // Bar lines at columns 14 and 24 close two bars; the opening ones add none. Beats at 4 and 10:
    // 5 dashes after the first (half), 3 before the bar line (eighth); the G chord 7 (half).
    EXPECT_EQ(Bar(1), (std::vector<TBeatSeen>{{dcHalf, "0 1 0 2 3 -"}, {dcEighth, "0 1 0 2 3 -"}}));
    EXPECT_EQ(Bar(2), (std::vector<TBeatSeen>{{dcHalf, "3 0 0 0 2 3"}}));
    // Second system: beats at columns 5, 7, 8, 10, 11 (fret 10), 13 and 15, bar line at 19.
    EXPECT_EQ(Bar(3), (std::vector<TBeatSeen>{{dcEighth, "- 8 - - x x"},
                                              {dcEighth, "- 9 - - - -"},
                                              {dcEighth, "5 - - - - -"},
                                              {dcEighth, "7 - - - - -"},
                                              {dcEighth, "- 10 - - - -"},
                                              {dcEighth, "7 - - - - -"},
                                              {dcEighth, "5 - - - - -"}}));
    // The last closing bar line leaves no empty bar behind it.
    EXPECT_EQ(Score().BarCount, 3);
    const auto flags = [this](int beat, int string) -> const cNote& {
        return *Score().CellAt(3, 1)->Beats[beat]->Strings[string];
    };
    ASSERT_TRUE(flags(1, 2).Effects && flags(1, 2).Effects->Bend);
    EXPECT_EQ(flags(1, 2).Effects->Bend->Type, cvBend);
    EXPECT_EQ(flags(3, 1).Effects->HammerOn, 1);
    EXPECT_FALSE(flags(4, 1).Effects);
    EXPECT_EQ(flags(5, 2).Effects->Bend->Type, cvBendRelease);
    EXPECT_EQ(flags(6, 1).Effects->HammerOn, 1);
    EXPECT_EQ(Score().CursorBarNumber, 1);
    EXPECT_EQ(Score().CursorBeatNumber, 1);
}

TEST_F(AsciiImportTest, ColumnsCountCharactersNotBytes)
{
    Track().StringCount = 2;
    // An em dash (three bytes) and a TAB are one column each, so the frets stand in one column and
    // the bar lines in another: one bar of one beat, an eighth before the bar line 3 columns on.
    for (const char* first : {"e|\xE2\x80\x94-0---|", "e|\t-0---|"}) {
        SCOPED_TRACE(first);
        Import(std::string(first) + "\nB|--0---|\n");
        EXPECT_EQ(Bar(1), (std::vector<TBeatSeen>{{dcEighth, "0 0"}}));
        EXPECT_EQ(Bar(2), (std::vector<TBeatSeen>{{dcQuarter, "- -"}}));
    }
}

TEST_F(AsciiImportTest, OpeningAndDoubleBarLinesAddNoBar)
{
    Track().StringCount = 2;
    for (const char* tab : {"|--5--|\n|-----|\n", "||--5--||\n||-----||\n"}) {
        SCOPED_TRACE(tab);
        Import(tab);
        EXPECT_EQ(Bar(1), (std::vector<TBeatSeen>{{dcEighth, "5 -"}}));
        EXPECT_EQ(Score().BarCount, 2);
    }
    // Two blocks that each close a bar give two bars.
    Import("|--5--|\n|-----|\n\n|--7--|\n|-----|\n");
    EXPECT_EQ(Bar(2), (std::vector<TBeatSeen>{{dcEighth, "7 -"}}));
}

TEST_F(AsciiImportTest, GapsGiveDurationsInTheVariableMode)
{
    Track().StringCount = 1;
    struct Case
    {
        const char* tab;
        std::vector<int> durations;
    } cases[] = {
        // Gaps of 4 and 8 dashes, no closing bar line: quarter, half, and the last keeps the half.
        {"--5----5--------5--", {dcQuarter, dcHalf, dcHalf}},
        // 3 dashes: an eighth; the last beat takes the one before it.
        {"--5---5--", {dcEighth, dcEighth}},
        // The second digit of a two-digit fret counts in the gap: 3 columns, an eighth.
        {"--12--5--|", {dcEighth, dcEighth}},
        // The stars of a repeat close belong to its bar line: 4 dashes and a star, a quarter; 5
        // dashes, a half.
        {"|--5----*|", {dcQuarter}},
        {"|--5-----|", {dcHalf}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        Import(c.tab);
        std::vector<int> durations;
        for (const TBeatSeen& beat : Bar(1))
            durations.push_back(beat.Duration);
        EXPECT_EQ(durations, c.durations);
    }
}

// The stars of a repeat close take no time only where their column holds nothing else: beside the
// second digit of a fret, the column counts in the gap as that digit does.
TEST_F(AsciiImportTest, AStarColumnCountsInTheGapWhenItAlsoHoldsADigit)
{
    struct Case
    {
        const char* name;
        const char* tab;
        int gap;
    } cases[] = {
        // The beat at column 3; the bar line at 5: column 4 is between them.
        {"beside a second digit", "|--12|\n|---*|\n", 1},
        // The bar line at 6: columns 4 and 5 are between them, the stars' column 5 is not counted.
        {"in a column of its own", "|--12*|\n|----*|\n", 1},
        {"no stars", "|--12-|\n|-----|\n", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TAsciiBar> bars;
        TAsciiTabFault fault;
        ASSERT_TRUE(ReadAsciiTab(c.tab, 2, bars, fault));
        ASSERT_EQ(bars.size(), 1u);
        ASSERT_EQ(bars[0].Beats.size(), 1u);
        EXPECT_EQ(bars[0].Beats[0].Gap, c.gap);
        EXPECT_EQ(bars[0].Beats[0].Notes.size(), 1u);
    }
}

TEST_F(AsciiImportTest, FixedModesGiveEveryBeatTheirDuration)
{
    Track().StringCount = 1;
    for (const auto& [mode, code] : {std::pair{admHalf, dcHalf}, std::pair{admQuarter, dcQuarter},
                                     std::pair{admEighth, dcEighth}, std::pair{admSixteenth, dcSixteenth}}) {
        Import("--5--------7-|", mode);
        EXPECT_EQ(Bar(1), (std::vector<TBeatSeen>{{code, "5"}, {code, "7"}}));
    }
}

TEST_F(AsciiImportTest, TwoDigitFretHidesTheNoteStartingOnItsSecondDigit)
{
    Track().StringCount = 2;
    // The gap to the bar line counts the second digit: 4 columns, a quarter.
    Import("--12---|\n---3---|\n");
    EXPECT_EQ(Bar(1), (std::vector<TBeatSeen>{{dcQuarter, "12 -"}}));
}

TEST_F(AsciiImportTest, FortyBeatsFillThirtyTwoAndEightInTheNextBar)
{
    Track().StringCount = 1;
    std::string tab = "|";
    for (int i = 0; i < 40; ++i)
        tab += "-1";
    Import(tab + "-|");
    EXPECT_EQ(Bar(1).size(), 32u);
    EXPECT_EQ(Bar(2).size(), 8u);
    EXPECT_EQ(Score().BarCount, 2);
}

TEST_F(AsciiImportTest, EffectLettersBecomeFlags)
{
    Track().StringCount = 1;
    struct Case
    {
        char letter;
        int hammer, slide, vibrato, bendType, tapSlapPop;
    } cases[] = {
        {'h', 1, 0, 0, 0, 0},
        {'p', 1, 0, 0, 0, 0},
        {'/', 0, skShift, 0, 0, 0},
        {'\\', 0, skShift, 0, 0, 0},
        {'~', 0, 0, 1, 0, 0},
        {'b', 0, 0, 0, cvBend, 0},
        {'r', 0, 0, 0, cvBendRelease, 0},
        {'t', 0, 0, 0, 0, 1},
        {'s', 0, 0, 0, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letter);
        Import(std::string("--5") + c.letter + "--|");
        const cAccord& beat = *Score().CellAt(1, 1)->Beats[1];
        const cEffets_Note none;
        const cEffets_Note& effects = beat.Strings[1]->Effects ? *beat.Strings[1]->Effects : none;
        EXPECT_EQ(effects.HammerOn, c.hammer);
        EXPECT_EQ(effects.Slide, c.slide);
        EXPECT_EQ(effects.Vibrato, c.vibrato);
        EXPECT_EQ(effects.Bend ? effects.Bend->Type : 0, c.bendType);
        EXPECT_EQ(beat.Effects() ? beat.Effects()->TapSlapPop : 0, c.tapSlapPop);
    }
}

TEST_F(AsciiImportTest, BendsTakeTheTwoStandardShapes)
{
    Track().StringCount = 1;
    const std::vector<std::pair<int, int>> bend{{0, 0}, {30, 100}, {60, 100}};
    const std::vector<std::pair<int, int>> release{{0, 0}, {15, 100}, {30, 100}, {45, 0}, {60, 0}};
    for (const auto& [letter, points] : {std::pair{'b', bend}, std::pair{'r', release}}) {
        Import(std::string("--7") + letter + "--|");
        const cEffet_Bend& curve = *Score().CellAt(1, 1)->Beats[1]->Strings[1]->Effects->Bend;
        EXPECT_EQ(curve.Value, 100);
        std::vector<std::pair<int, int>> seen;
        for (const cEffet_Forme* point = curve.FirstPoint; point; point = point->Next)
            seen.emplace_back(point->Position, point->Value);
        EXPECT_EQ(seen, points);
    }
}

TEST_F(AsciiImportTest, AppendedBarsTakeThePreviousTimeSignature)
{
    Track().StringCount = 1;
    Score().LastBar()->Numerator = 3;
    Score().LastBar()->Denominator = 8;
    Import("|--1--|--2--|--3--|");
    ASSERT_EQ(Score().BarCount, 3);
    EXPECT_EQ(Score().Bars[3]->Numerator, 3);
    EXPECT_EQ(Score().Bars[3]->Denominator, 8);
}

// Import, export, import: the export of an imported tab reads back to the same notes with the same
// durations, whether its frets have one digit or two and however many beats a bar holds; a bar wider
// than the export's 80 columns goes whole on a line of its own.
TEST_F(AsciiImportTest, AnExportedTabReadsBackToTheSameNotesAndDurations)
{
    // A block of six strings: the given top lines, dashes below them.
    const auto block = [](std::vector<std::string> lines) {
        const std::size_t width = lines[0].size();
        lines.resize(6, "|" + std::string(width - 2, '-') + "|");
        std::string text;
        for (const std::string& line : lines)
            text += line + "\n";
        return text;
    };
    const auto top = [](int duration, const std::string& fret) {
        return TBeatSeen{duration, fret + " - - - - -"};
    };
    // Thirty-two eighths on the top string, frets from first on, a dash between them.
    const auto eighths = [&](int first) {
        std::string line = "|";
        std::vector<TBeatSeen> beats;
        for (int i = 0; i < 32; ++i) {
            const std::string fret = std::to_string(first + i % 10);
            line += "-" + fret;
            beats.push_back(top(dcEighth, fret));
        }
        return std::pair{block({line + "-|"}), beats};
    };
    struct Case
    {
        const char* name;
        std::string text;
        std::vector<std::vector<TBeatSeen>> bars;
    };
    const auto [oneDigit, oneDigitBeats] = eighths(0);
    const auto [twoDigits, twoDigitBeats] = eighths(10);
    const Case cases[] = {
        // 4 columns between 12 and 10 (the second digit among them): a quarter; 8 before 15: a half.
        {"two-digit frets",
         block({"|--12---10-------15-17-|"}),
         {{top(dcQuarter, "12"), top(dcHalf, "10"), top(dcEighth, "15"), top(dcEighth, "17")}}},
        {"a hammer-on after a two-digit fret, a dead note",
         block({"|--12h14---x-----|", "|---------------7|"}),
         {{top(dcEighth, "12"), top(dcQuarter, "14"), top(dcQuarter, "x"), {dcEighth, "- 7 - - - -"}}}},
        {"32 eighths of one digit", oneDigit, {oneDigitBeats}},
        {"32 eighths of two digits", twoDigits, {twoDigitBeats}},
        {"two bars in two systems",
         block({"|--3----|", "|-------|", "|--0----|"}) + "\n" + block({"|--10-------|"}),
         {{{dcQuarter, "3 - 0 - - -"}}, {top(dcHalf, "10")}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Import(c.text);
        for (std::size_t b = 0; b < c.bars.size(); ++b)
            EXPECT_EQ(Bar(int(b) + 1), c.bars[b]) << "imported, bar " << b + 1;
        std::string exported;
        for (const std::string& line : RenderAsciiTablature(Score(), 1, 6, 80))
            exported += line + "\r\n";
        Import(exported);
        for (std::size_t b = 0; b < c.bars.size(); ++b)
            EXPECT_EQ(Bar(int(b) + 1), c.bars[b]) << "exported, bar " << b + 1 << ":\n" << exported;
    }
}

TEST_F(AsciiImportTest, FaultyTextChangesNothingAndSaysWhere)
{
    // The first block is right; the second, at line 9, has 5 lines for a 6-string track.
    const std::string sixLines = "|--5--|\n|-----|\n|-----|\n|-----|\n|-----|\n|-----|\n";
    const std::string fiveLines = "|--7--|\n|-----|\n|-----|\n|-----|\n|-----|\n";
    struct Case
    {
        std::string text;
        std::string message;
    } cases[] = {
        {sixLines + "\nchorus\n" + fiveLines,
         "The tablature does not match the active track: each system needs one line per string.\n\n"
         "The system at line 9 has 5 lines."},
        {"Verse 1\n  just words\n", "The text holds no tablature."},
        {"|--5--|\n",
         "The tablature does not match the active track: each system needs one line per string.\n\n"
         "The system at line 1 has 1 line."},
    };
    for (const Case& c : cases) {
        Messages.clear();
        bool result = true;
        ExpectNoChange([&] { result = RunImport(c.text); });
        EXPECT_FALSE(result);
        EXPECT_EQ(Score().Modified, 0);
        EXPECT_EQ(Messages, std::vector<std::string>{c.message});
    }
}

// The user types into the dialog's own modal loop: Return in the text starts a new line; an Import
// that the 6-string track refuses says why and keeps the dialog open with the text, where the next
// keys go; Escape then cancels.
TEST_F(AsciiImportTest, ReturnStartsALineAndARefusedImportKeepsTheDialogAndItsText)
{
    constexpr UINT WM_STEP = WM_USER + 1;
    TFImportASCII dialog(Application);
    TMemo& memo = *dialog.MemoASCII;
    std::string typed;
    std::string kept;
    bool openAfterImport = false;
    int step = 0;
    dialog.SetMessageHandler(WM_STEP, [&](TMessage&) {
        switch (step++) {
        case 0:
            // The dialog runs its real loop; the message boxes it shows from now on are answered.
            SetModalResponder([this](TForm& form) {
                Messages.push_back(dynamic_cast<TFMyMsg&>(form).Texte->Caption());
                return mrOk;
            });
            memo.SetFocus();
            for (const char c : std::string("e|--3--|\rB|--0--|"))
                SimulateKey(memo, c, 0);
            typed = memo.Text();
            SimulateClick(*dialog.BT_Importer, Point(10, 10));
            break;
        default:
            openAfterImport = dialog.Visible() && dialog.ModalResult() == mrNone;
            SimulateKey(dialog, 'x', 0);
            kept = memo.Text();
            SimulateKey(dialog, 27, 0);
            return;
        }
        PostMessage(dialog.Handle(), WM_STEP, 0, 0);
    });
    PostMessage(dialog.Handle(), WM_STEP, 0, 0);

    EXPECT_EQ(dialog.ShowModal(), mrCancel);
    EXPECT_EQ(typed, "e|--3--|\r\nB|--0--|");
    EXPECT_TRUE(openAfterImport);
    EXPECT_EQ(Messages, std::vector<std::string>{
                            "The tablature does not match the active track: each system needs one line per "
                            "string.\n\nThe system at line 1 has 2 lines."});
    EXPECT_EQ(kept, "e|--3--|\r\nB|--0--|x");
    SetModalResponder(nullptr);
}

TEST_F(AsciiImportTest, ImportIsOneUndoStep)
{
    ExpectOneUndoStep([&] { EXPECT_TRUE(RunImport(WebTab)); });
    EXPECT_TRUE(Messages.empty());
    EXPECT_EQ(Score().Modified, 1);
}

TEST_F(AsciiImportTest, BarLimitKeepsWhatFitsAndSaysSo)
{
    Track().StringCount = 1;
    while (Score().BarCount < MaxBars - 1)
        Score().InitBarHeader(Score().InsertBarAfter(Score().LastBar()));
    std::string tab = "|";
    for (int bar = 1; bar <= MaxBars + 2; ++bar)
        tab += "-" + std::to_string(bar % 10) + "-|";
    EXPECT_TRUE(RunImport(tab));
    EXPECT_EQ(Score().BarCount, MaxBars);
    EXPECT_EQ(Bar(MaxBars), (std::vector<TBeatSeen>{{dcEighth, std::to_string(MaxBars % 10)}}));
    EXPECT_EQ(Messages, std::vector<std::string>{
                            "The score cannot hold more bars: the import stopped at its last bar."});
}

TEST_F(AsciiImportTest, FilesAreReadAsUtf16OrUtf8OrWindows1252WithAnyLineEnd)
{
    TempFolder folder;
    const std::string path = folder.File("song.tab");
    TFImportASCII dialog(Application);
    SetOpenDialogResponder([&](TOpenDialog& chooser) {
        chooser.FileName = path;
        return true;
    });
    struct Case
    {
        std::string bytes;
        std::string text;
    } cases[] = {
        {"e|\xE2\x80\x94-0|\r\nB|--0|\r\n", "e|\xE2\x80\x94-0|\r\nB|--0|\r\n"},
        {"\xEF\xBB\xBF"
         "e|-0|\n",
         "e|-0|\r\n"},
        // 0x97 is not UTF-8: its line is Windows-1252, where it is the em dash; the next line's em
        // dash is UTF-8 and stays one character.
        {"e|\x97-0|\rB|\xE2\x80\x94-0|\r", "e|\xE2\x80\x94-0|\r\nB|\xE2\x80\x94-0|\r\n"},
        {std::string("\xFF\xFE"
                     "e\0|\0\x14\x20-\0"
                     "0\0\r\0\n\0",
                     16),
         "e|\xE2\x80\x94-0\r\n"},
    };
    for (const Case& c : cases) {
        WriteTestFile(path, c.bytes);
        EXPECT_TRUE(dialog.LoadFile());
        EXPECT_EQ(dialog.MemoASCII->Text(), c.text);
    }
    EXPECT_EQ(dialog.Caption(), "Importation ASCII Tab - song.tab");
    SetOpenDialogResponder(nullptr);
}

// A file larger than the dialog loads is refused with a message naming the limit; the memo keeps
// its text. A file of exactly the limit loads.
TEST_F(AsciiImportTest, AFileBeyondFourMegabytesIsRefusedNamingTheLimit)
{
    TempFolder folder;
    const std::string path = folder.File("huge.tab");
    TFImportASCII dialog(Application);
    dialog.MemoASCII->SetText("e|--3--|");
    SetOpenDialogResponder([&](TOpenDialog& chooser) {
        chooser.FileName = path;
        return true;
    });
    SetModalResponder([this](TForm& form) {
        Messages.push_back(dynamic_cast<TFMyMsg&>(form).Texte->Caption());
        return mrOk;
    });
    WriteTestFile(path, std::string((4 << 20) + 1, '-'));
    EXPECT_FALSE(dialog.LoadFile());
    EXPECT_EQ(Messages,
              std::vector<std::string>{"The file huge.tab is not loaded: it is larger than 4 MiB, the "
                                       "most a tablature file may hold."});
    EXPECT_EQ(dialog.MemoASCII->Text(), "e|--3--|");

    WriteTestFile(path, std::string(4 << 20, '-'));
    EXPECT_TRUE(dialog.LoadFile());
    EXPECT_EQ(dialog.MemoASCII->Text().size(), std::size_t(4 << 20));
    EXPECT_EQ(Messages.size(), 1u);
    SetModalResponder(nullptr);
    SetOpenDialogResponder(nullptr);
}

// The dash count reads as its picture shows it, a quarter note, ":" and the count, and each of the
// three tells what it is when the mouse rests on it.
TEST_F(AsciiImportTest, TheDashCountShowsAQuarterNoteAndSaysWhatItCounts)
{
    TFImportASCII dialog(Application);
    const TRect note = dialog.Image1->BoundsRect();
    const TRect colon = dialog.Label1->BoundsRect();
    const TRect count = dialog.NbTirets->BoundsRect();
    EXPECT_LE(dialog.TypeImport->BoundsRect().Right, note.Left);
    EXPECT_LE(note.Right, colon.Left);
    EXPECT_LE(colon.Right, count.Left);
    EXPECT_EQ(dialog.Image1->Picture().Width(), 16);
    EXPECT_EQ(dialog.Image1->Picture().Height(), 32);
    for (const TControl* part :
         std::initializer_list<const TControl*>{dialog.Image1, dialog.Label1, dialog.NbTirets})
        EXPECT_EQ(part->Hint(), "Dashes per quarter note") << part->Name();
}

} // namespace
