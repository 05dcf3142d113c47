/*
 * Drives the scales tool through its form's controls and handlers and reads the results back from
 * its lists, buttons, drawn diagram and the fret and keyboard views. A case sets up the score
 * first, then writes a scale file and opens the tool on it, then picks a root and scale or runs a
 * search. The score, the configuration, the current language and the two views are shared with the
 * tool as globals, so the fixtures put the language back and delete the views they make. Derived
 * fixtures add what their cases need: a parameter, the views to mark, or notes to search.
 */
#include "EntryFixture.h"
#include "platform/os/Paths.h"
#include "score/uMesure.h"
#include "score/uPiste.h"
#include "shell/DlgMyMsg.h"
#include "shell/uConfig.h"
#include "tests/support/TempProgramFolder.h"
#include "tools/DlgScales.h"
#include "tools/uFretBoard.h"
#include "tools/uKeyBoard.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// The scales tool over a score of three empty bars of one standard-tuned six-string track, with a
// scale file of the case's own in the program folder.
class ScalesTest : public EntryFixture
{
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        MakeGrid(3, 1);
        Track().StringCount = 6;
        // Indexed by string number, so entry 0 stands for no string and strings 1 to 6 run from 64
        // down to 40. The expected frets further down are worked out from these pitches.
        Track().Tuning = {0, 64, 59, 55, 50, 45, 40, 0};
        Track().Capo = 0;
        PlaceCursor(1, 1, 1);
        Config->EcouterGamme = false;
        // The language is a global that outlives the test, so it is kept here and put back in
        // TearDown. English has no section of its own in the scale files below, which makes
        // [Scales] the one that is read.
        savedLanguage = CurrentLanguage;
        CurrentLanguage = "English";
    }
    void TearDown() override
    {
        // The form is destroyed before the base fixture is torn down, not later with the members
        // of this object.
        Tool.reset();
        CurrentLanguage = savedLanguage;
        EntryFixture::TearDown();
    }

    cPiste& Track() { return *Score().FirstTrack; }

    void WriteScales(const std::string& text)
    {
        std::filesystem::create_directories(ProgramFolder() + "data");
        // Binary mode keeps the \r\n line ends as the case wrote them. The stream is a temporary,
        // closed at the end of the statement, so the file is complete before the tool reads it.
        std::ofstream(ProgramFolder() + "data/Scales.dat", std::ios::binary) << text;
    }
    // Writes the file first, because the tool loads it while it is built and activated. A second
    // call replaces the form, so references got from an earlier call, and canvases reached through
    // them, are dead afterwards.
    TFScales& Open(const std::string& file)
    {
        WriteScales(file);
        Tool = std::make_unique<TFScales>(Application);
        Tool->FormActivate();
        return *Tool;
    }
    // Chooses the root and the scale as a click on the lists does.
    void Choose(int root, int scale)
    {
        // Both indices are set before the handler runs, so that it sees the new root together with
        // the new scale. Setting them is not relied on to fire the handler; the call below does
        // that.
        Tool->ListTonique->SetItemIndex(root);
        Tool->ListGamme->SetItemIndex(scale);
        Tool->ListGamme->OnClick(Tool->ListGamme);
    }
    static std::vector<std::string> Items(const TListBox& list)
    {
        std::vector<std::string> items;
        for (int i = 0; i < list.ItemCount(); ++i) {
            items.push_back(list.Items(i));
        }
        return items;
    }
    std::vector<std::vector<int>> Positions() const
    {
        std::vector<std::vector<int>> positions;
        for (const TGamme& scale : Tool->ScaleTable()) {
            positions.push_back(scale.Positions);
        }
        return positions;
    }
    // Takes the bar numbers as text so that a case can also enter something that is no number. The
    // return value is whatever the list holds after the click, which is the previous result when
    // the search is refused.
    std::vector<std::string> Find(const std::string& from, const std::string& to)
    {
        Tool->Ed_RechFrom->SetText(from);
        Tool->Ed_RechTo->SetText(to);
        Tool->BT_AnalyseClick();
        return Items(*Tool->List_ScaleFinder);
    }

    // Declared before Tool, so it is destroyed after it and the form does not outlast its program
    // folder.
    TempProgramFolder folder;
    std::unique_ptr<TFScales> Tool;
    std::string savedLanguage;
};

// Odd mixes good and bad entries: x and 2.5 are no whole numbers, 0 and 13 lie outside 1 to 12 and
// the second 3 is a repeat, which leaves 1, 3, 5. Long ends in a repeated 12 and 1, leaving twelve
// positions of fourteen. The comment line has an equals sign, so it must be skipped for its
// parenthesis.
const std::string TwoSections = "[Scales]\r\n"
                                "(Heading)\r\n"
                                "Major=1,3,5,6,8,10,12\r\n"
                                "(Comment=1,2)\r\n"
                                "Odd=1, x ,3,0,13,3,2.5,5\r\n"
                                "Long=1,2,3,4,5,6,7,8,9,10,11,12,12,1\r\n"
                                "[Deutsch]\r\n"
                                "Dur=1,3,5,6,8,10,12\r\n";

TEST_F(ScalesTest, LoadingSkipsHeadingsAndKeepsOnlyDistinctPositionsOneToTwelve)
{
    TFScales& tool = Open(TwoSections);
    EXPECT_EQ(Items(*tool.ListGamme), (std::vector<std::string>{"Major", "Odd", "Long"}));
    EXPECT_EQ(Positions(), (std::vector<std::vector<int>>{
                               {1, 3, 5, 6, 8, 10, 12}, {1, 3, 5}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}));
    ASSERT_EQ(tool.ScaleTable().size(), 3u);
    // Odd has not been chosen, so its labels are still placeholders, one for each position that
    // was kept.
    EXPECT_EQ(tool.ScaleTable()[1].Labels, (std::vector<std::string>{"-", "-", "-"}));
}

TEST_F(ScalesTest, TheLanguagesSectionIsPreferredAndTheChoiceSurvivesAReload)
{
    TFScales& tool = Open(TwoSections);
    // The choice is carried over by index: Major does not exist in the German section, yet row 0
    // stays selected after the reload.
    tool.ListGamme->SetItemIndex(0);
    CurrentLanguage = "Deutsch";
    tool.LoadScales();
    EXPECT_EQ(Items(*tool.ListGamme), (std::vector<std::string>{"Dur"}));
    EXPECT_EQ(tool.ListGamme->ItemIndex(), 0);

    // With the file gone a reload must empty the list and drop the selection, not keep the scales
    // read earlier.
    std::remove((ProgramFolder() + "data/Scales.dat").c_str());
    tool.LoadScales();
    EXPECT_EQ(tool.ListGamme->ItemCount(), 0);
    EXPECT_EQ(tool.ListGamme->ItemIndex(), -1);
}

// One scale on one root, with the names and labels expected for it. Notes and Labels run parallel
// to Positions, one entry for each.
struct ScaleLabelCase
{
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    std::string Name;
    int Key; // of the first bar
    // Semitones above C: 2 is D, 9 is A.
    int Root;
    // Semitones counted from 1 at the root, so position 4 on root 0 lies three semitones up.
    std::string Positions;
    std::vector<std::string> Notes;
    std::vector<std::string> Labels;
};

class LabelTest : public ScalesTest, public testing::WithParamInterface<ScaleLabelCase>
{
};

// The same pitch gets another label when the key spells it otherwise: position 4 over C is D#, a
// raised second (2+), in key 0, but Eb, a minor third (3m), in key -1. The neighbours of the root
// are exceptions: C# over C is still 2m, and Ab over A still 7M.
const std::vector<ScaleLabelCase> LabelCases{
    // C is the seventh letter from D.
    {"RootDWrapsToAMinorSeventh",
     0,
     2,
     "1,3,5,6,8,10,11",
     {"D", "E", "F#", "G", "A", "B", "C"},
     {"T", "2M", "3M", "4", "5", "6M", "7m"}},
    {"SharpsSpellRaisedDegrees",
     0,
     0,
     "1,2,4,7,9",
     {"C", "C#", "D#", "F#", "G#"},
     {"T", "2m", "2+", "4+", "5+"}},
    {"FlatsSpellLoweredDegrees",
     -1,
     0,
     "1,2,4,7,9",
     {"C", "Db", "Eb", "Gb", "Ab"},
     {"T", "2m", "3m", "5-", "6m"}},
    {"RootAInFlats", -2, 9, "1,4,8,12", {"A", "C", "E", "Ab"}, {"T", "3m", "5", "7M"}},
};

TEST_P(LabelTest, DegreesAreNamedAndLabelledByTheirSpelling)
{
    const ScaleLabelCase& c = GetParam();
    // Set before the tool opens, since the key decides between sharps and flats.
    Score().FirstBar->Key = int8_t(c.Key);
    TFScales& tool = Open("[Scales]\r\nS=" + c.Positions + "\r\n");
    Choose(c.Root, 0);
    ASSERT_EQ(tool.ScaleTable().size(), 1u);
    EXPECT_EQ(tool.ScaleTable()[0].Labels, c.Labels);
    std::vector<std::string> shown;
    // The buttons are counted from 1 like the degrees. Those beyond the scale's last note must be
    // hidden, so a five-note scale shows five and no leftovers.
    for (int d = 1; d <= TFScales::MaxPositions; ++d) {
        const TSpeedButton& button = *tool.DegreeButtons[std::size_t(d)];
        EXPECT_EQ(button.Visible(), d <= int(c.Notes.size())) << d;
        if (button.Visible()) {
            shown.push_back(button.Caption());
        }
    }
    EXPECT_EQ(shown, c.Notes);
}

INSTANTIATE_TEST_SUITE_P(Scales, LabelTest, testing::ValuesIn(LabelCases),
                         [](const testing::TestParamInfo<ScaleLabelCase>& info) { return info.param.Name; });

TEST(ScaleStepTest, StepsAreWholeTonesAndAHalf)
{
    // The argument is in semitones, two to a whole tone, so 3 gives one and a half. The half sign
    // is spelled as its UTF-8 bytes, independent of the source file's encoding.
    EXPECT_EQ(StepText(1), "\xc2\xbd");
    EXPECT_EQ(StepText(2), "1");
    EXPECT_EQ(StepText(3), "1\xc2\xbd");
    EXPECT_EQ(StepText(4), "2");
}

// Red is in the lowest byte of the colour and blue in the third. Blue must lead both others by
// more than 60, so that black, white and greys fail while the softened edges of blue text can
// still pass.
bool Bluish(TColor colour)
{
    const int red = colour & 0xFF;
    const int green = (colour >> 8) & 0xFF;
    const int blue = (colour >> 16) & 0xFF;
    return blue > red + 60 && blue > green + 60;
}

TEST_F(ScalesTest, TheDiagramBreaksTheAxisForEachStepInBlue)
{
    TFScales& tool = Open("[Scales]\r\nS=1,2,4,8\r\n");
    Choose(0, 0);
    const TCanvas& canvas = tool.Img->Picture().Canvas();
    // 327 x 49: the semitones from x 15, 27 apart, the axis on row 24.
    EXPECT_EQ(canvas.Pixels(0, 0), clWhite);
    // The column of position 12, x 312, checked near the top edge, away from the axis.
    EXPECT_EQ(canvas.Pixels(15 + 27 * 11, 1), TColor(0xC0C0C0));
    EXPECT_EQ(canvas.Pixels(18, 24), clBlack);
    // Steps ½, 1 and 2 centred between their positions: 15 + round(13.5), 15 + 54, 15 + 135.
    for (const int middle : {29, 69, 150}) {
        // The axis must be interrupted at the middle of each step to make room for its label.
        EXPECT_NE(canvas.Pixels(middle, 24), clBlack) << middle;
        bool blue = false;
        // Any blue pixel within eight columns and seven rows of the middle will do, so the check
        // does not depend on the shape of the digits.
        for (int x = middle - 8; x <= middle + 8; ++x) {
            for (int y = 17; y <= 31; ++y) {
                blue = blue || Bluish(canvas.Pixels(x, y));
            }
        }
        EXPECT_TRUE(blue) << middle;
    }
    // The axis is whole between the last two positions but for the step.
    EXPECT_EQ(canvas.Pixels(15 + 27 * 4, 24), clBlack);
}

// Position p stands at x 15 + 27 * (p - 1), so positions 11 and 12 give 285 and 312.
struct StepCase
{
    const char* scale;
    int left; // the x of the two positions the step joins
    int right;
};

// A step's blue label stands clear of the axis and of the arrowheads on either side of it: at least
// three blank columns between its ink and theirs, the half step's too, between arrowheads 19 pixels
// apart.
TEST_F(ScalesTest, AStepsLabelStandsClearOfItsArrows)
{
    // Steps of one, two and three semitones from the left end, and a half step at the right end,
    // where the label has only 27 pixels between its positions.
    const StepCase cases[] = {
        {"S=1,2\r\n", 15, 42}, {"S=1,3\r\n", 15, 69}, {"S=1,4\r\n", 15, 96}, {"S=1,11,12\r\n", 285, 312}};
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.scale);
        // Each round opens a new form, so the tool and its canvas are fetched anew inside the
        // loop.
        TFScales& tool = Open(std::string("[Scales]\r\n") + c.scale);
        Choose(0, 0);
        const TCanvas& canvas = tool.Img->Picture().Canvas();
        // The axis on row 24, the arrowheads four pixels up and down from it.
        const auto inked = [&canvas](int x, bool blue) {
            for (int y = 19; y <= 29; ++y) {
                // Looking for blue accepts any bluish pixel; looking for the axis and arrowheads
                // accepts pure black alone, so blended edge pixels do not count as ink there.
                if (Bluish(canvas.Pixels(x, y)) == blue && (blue || canvas.Pixels(x, y) == clBlack)) {
                    return true;
                }
            }
            return false;
        };
        // Started at the opposite ends so that a label without any blue leaves first above last
        // and fails the assertion below, before the walks outward begin.
        int first = c.right;
        int last = c.left;
        for (int x = c.left + 1; x < c.right; ++x) {
            if (inked(x, true)) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
        ASSERT_LT(first, last);
        int blankBefore = 0;
        // Counts the empty columns from the label outward until ink of either kind. With first at
        // 24 and the arrow's ink ending at 20, columns 23, 22 and 21 are blank, which is just
        // enough.
        while (!inked(first - 1 - blankBefore, false) && !inked(first - 1 - blankBefore, true)) {
            ++blankBefore;
        }
        int blankAfter = 0;
        while (!inked(last + 1 + blankAfter, false) && !inked(last + 1 + blankAfter, true)) {
            ++blankAfter;
        }
        EXPECT_GE(blankBefore, 3);
        EXPECT_GE(blankAfter, 3);
    }
}

// The views the tool marks, hosted nowhere.
class ScaleMarksTest : public ScalesTest
{
protected:
    void SetUp() override
    {
        ScalesTest::SetUp();
        // The views are globals, made after the base set-up and before a case opens the tool.
        FretBoard = new TFFretBoard(Application);
        KeyBoard = new TFKeyBoard(Application);
    }
    void TearDown() override
    {
        delete FretBoard;
        delete KeyBoard;
        // Cleared before the base TearDown destroys the tool, so that nothing running there can
        // meet a dangling pointer.
        FretBoard = nullptr;
        KeyBoard = nullptr;
        ScalesTest::TearDown();
    }

    // Gives a fret and degree pair for each mark on the string, in the order the view stores them;
    // degrees count from 1 at the root.
    static std::vector<std::vector<int>> Marks(int string)
    {
        std::vector<std::vector<int>> marks;
        for (const TNoteGamme& mark : FretBoard->ScaleMarks) {
            if (mark.String == string) {
                marks.push_back({mark.Fret, mark.Degree});
            }
        }
        return marks;
    }
};

TEST_F(ScaleMarksTest, WithACapoTheSoundingPitchesAreMarkedUpToFret28)
{
    // Frets are counted from the capo. String 1 sounds C at fret 6, as 64 + 2 + 6 = 72, and again
    // at 18; the next, 30, is past the limit of 28.
    Track().Capo = 2;
    Open("[Scales]\r\nRoot=1\r\nFifth=1,8\r\n");
    Choose(0, 0);
    // C sounds where tuning + 2 + fret is a multiple of 12.
    const std::vector<std::vector<std::vector<int>>> roots{{{6, 1}, {18, 1}},          {{11, 1}, {23, 1}},
                                                           {{3, 1}, {15, 1}, {27, 1}}, {{8, 1}, {20, 1}},
                                                           {{1, 1}, {13, 1}, {25, 1}}, {{6, 1}, {18, 1}}};
    for (int s = 1; s <= 6; ++s) {
        EXPECT_EQ(Marks(s), roots[std::size_t(s - 1)]) << s;
    }
    // The sum of the rows above, 2 + 2 + 3 + 2 + 3 + 2, which shows that no mark lies on a string
    // outside 1 to 6.
    EXPECT_EQ(FretBoard->ScaleMarks.size(), 14u);
    EXPECT_EQ(FretBoard->ScaleMarks.front().Interval, "T");

    // G (66 + fret = 7 mod 12) is the second degree, a fifth.
    Choose(0, 1);
    // The new choice replaces the earlier marks. On string 1 the roots stay at 6 and 18, with G
    // added at 1, 13 and 25.
    EXPECT_EQ(Marks(1), (std::vector<std::vector<int>>{{1, 2}, {6, 1}, {13, 2}, {18, 1}, {25, 2}}));
    // The first mark is now the G on fret 1, ahead of the root on fret 6, so its interval is the
    // fifth.
    EXPECT_EQ(FretBoard->ScaleMarks.front().Interval, "5");
}

TEST_F(ScaleMarksTest, TheKeyboardGetsEveryKeyOfTheScale)
{
    Open("[Scales]\r\nFifth=1,8\r\n");
    Choose(2, 0);
    // D and A in turn, seven of each: 14 is the lowest D marked and 93 the highest A. The track's
    // tuning plays no part, unlike on the fretboard.
    EXPECT_EQ(KeyBoard->ScaleNotes,
              (std::vector<int>{14, 21, 26, 33, 38, 45, 50, 57, 62, 69, 74, 81, 86, 93}));
}

TEST_F(ScaleMarksTest, ADrumTrackGetsNoMarks)
{
    Track().Drum = 1;
    // A marker value: neither D nor A would produce a 1, so finding it unchanged shows that the
    // keyboard was left alone, not cleared or refilled.
    KeyBoard->ScaleNotes = {1};
    Open("[Scales]\r\nFifth=1,8\r\n");
    Choose(2, 0);
    EXPECT_TRUE(FretBoard->ScaleMarks.empty());
    EXPECT_EQ(KeyBoard->ScaleNotes, std::vector<int>{1});
}

TEST_F(ScalesTest, WithoutNotesEveryScaleButModesAndChromaticFitsOnEveryRoot)
{
    // The adjacent literals join into the single name "Dorian Mode".
    Open("[Scales]\r\nMajor=1,3,5,6,8,10,12\r\nDorian "
         "Mode=1,3,4,6,8,10,11\r\nChromatic=1,2,3,4,5,6,7,8,9,10,11,12\r\n"
         "Blues=1,4,6,7,8,11\r\n");
    const std::vector<std::string> found = Find("1", "3");
    // Two of the four scales remain, on twelve roots. Empty bars give nothing to miss, so each
    // result counts 0 and the order is by root, then by place in the file.
    ASSERT_EQ(found.size(), 24u);
    EXPECT_EQ(found[0], "C - Major [0]");
    EXPECT_EQ(found[1], "C - Blues [0]");
    EXPECT_EQ(found[2], "C# - Major [0]");
    EXPECT_EQ(found[23], "B - Blues [0]");
}

TEST_F(ScalesTest, TheResultsStopAt4999)
{
    std::string file = "[Scales]\r\n";
    // 500 scales on twelve roots would give 6000 results, all fitting the empty bars, so the limit
    // is certain to be reached.
    for (int k = 1; k <= 500; ++k) {
        file += "S" + std::to_string(k) + "=1\r\n";
    }
    Open(file);
    const std::vector<std::string> found = Find("1", "3");
    ASSERT_EQ(found.size(), 4999u);
    // 4999 = 9 roots of 500 scales and 499 more.
    EXPECT_EQ(found.back(), "A - S499 [0]");
}

// Bar 1 holds E, F and G, a tied F# and a dead G#; bar 2 a C#.
class ScaleFinderTest : public ScalesTest
{
protected:
    void SetUp() override
    {
        ScalesTest::SetUp();
        cAccord* beat = AddBeat(1, 1, 0, 1);
        // The open and fretted strings give E (64), F (59 + 6 = 65) and G (55). The tied F# and
        // the dead G# must not count: C major would otherwise miss two notes instead of none.
        Play(*beat, 1, 0);
        Play(*beat, 2, 6);
        Play(*beat, 3, 0);
        Play(*beat, 4, 4, nkTied);
        Play(*beat, 5, 11, nkDead);
        Play(*AddBeat(2, 1, 0, 1), 1, 9);
        // A key with flats, so the results name the roots Db and Eb, not C# and D#.
        Score().FirstBar->Key = -3;
        Open("[Scales]\r\nMajor=1,3,5,6,8,10,12\r\nMinor Pentatonic=1,4,6,8,11\r\n");
    }
};

TEST_F(ScaleFinderTest, ResultsGoByMissesInSearchOrderWithTheRootsInFlats)
{
    // The number in brackets counts the bar's notes that the scale lacks. C minor pentatonic has F
    // and G but not E, hence 1; Eb minor pentatonic has none of the three, hence 3. Equal counts
    // stay in search order, by root and then by place in the file.
    EXPECT_EQ(Find("1", "1"), (std::vector<std::string>{"C - Major [0]",
                                                        "F - Major [0]",
                                                        "C - Minor Pentatonic [1]",
                                                        "D - Major [1]",
                                                        "D - Minor Pentatonic [1]",
                                                        "Eb - Major [1]",
                                                        "E - Minor Pentatonic [1]",
                                                        "G - Major [1]",
                                                        "G - Minor Pentatonic [1]",
                                                        "Ab - Major [1]",
                                                        "A - Minor Pentatonic [1]",
                                                        "Bb - Major [1]",
                                                        "Db - Major [2]",
                                                        "Db - Minor Pentatonic [2]",
                                                        "E - Major [2]",
                                                        "F - Minor Pentatonic [2]",
                                                        "Gb - Major [2]",
                                                        "Gb - Minor Pentatonic [2]",
                                                        "A - Major [2]",
                                                        "Bb - Minor Pentatonic [2]",
                                                        "B - Major [2]",
                                                        "B - Minor Pentatonic [2]",
                                                        "Eb - Minor Pentatonic [3]",
                                                        "Ab - Minor Pentatonic [3]"}));

    // A result chosen in the list becomes the tool's root and scale.
    Tool->List_ScaleFinder->SetItemIndex(6);
    // Row 6 is "E - Minor Pentatonic", so root 4 and scale 1 are expected.
    Tool->List_ScaleFinderClick();
    EXPECT_EQ(Tool->ListTonique->ItemIndex(), 4);
    EXPECT_EQ(Tool->ListGamme->ItemIndex(), 1);
}

TEST_F(ScaleFinderTest, TheSecondBarCountsOnlyWhenInRange)
{
    // No major scale holds E, F, G and C#; C major misses only the C#.
    EXPECT_EQ(Find("1", "2").front(), "C - Major [1]");
    // Only the C# counts here. Neither scale on C has it, so Db major is the first in search order
    // without a miss.
    EXPECT_EQ(Find("2", "2").front(), "Db - Major [0]");
}

TEST_F(ScaleFinderTest, ARangeAfterTheLastBarFindsNothing)
{
    // The score has three bars. A range beyond them must give an empty list, whereas existing bars
    // without notes let scales fit with no miss.
    EXPECT_TRUE(Find("4", "9").empty());
}

TEST_F(ScaleFinderTest, ABarNumberThatIsNoNumberIsRefused)
{
    // Answers the message box that a refusal shows, so the test does not wait for a user.
    Answer<TFMyMsg>([](TFMyMsg&) { return mrOk; });
    const std::vector<std::string> before = Find("1", "1");
    // The search does not run: the results of the last one stay.
    EXPECT_EQ(Find("x", "2"), before);
    // A number followed by other text is refused as a whole, not read as 2.
    EXPECT_EQ(Find("1", "2b"), before);
    // One message for each refused search, and none for the valid one before them.
    EXPECT_EQ(DialogsShown, 2);
}

TEST_F(ScalesTest, ClosingKeepsTheListenStateAndFoldsTheFinder)
{
    // Set before opening, because the button takes its state from the configuration when the form
    // is activated.
    Config->EcouterGamme = true;
    TFScales& tool = Open("[Scales]\r\nMajor=1,3,5,6,8,10,12\r\n");
    EXPECT_TRUE(tool.BoutonSon->Down());
    EXPECT_EQ(tool.Height(), 184);
    EXPECT_EQ(tool.BT_ScaleFinder->Caption(), "Scale Finder   >>");
    // The handler is called directly, so the button's state has to be changed by hand first.
    tool.BT_ScaleFinder->SetDown(true);
    tool.BT_ScaleFinderClick();
    // The progress bar (392 to 408) keeps a margin to the window's edge, as on its left; the arrow
    // now points where a click folds the finder.
    EXPECT_EQ(tool.Height(), 416);
    EXPECT_EQ(tool.BT_ScaleFinder->Caption(), "Scale Finder   <<");
    // Unfolding fills in the score's last bar as the end of the range.
    EXPECT_EQ(tool.Ed_RechTo->Text(), "3");
    EXPECT_EQ(tool.ProgressBar1->Max(), 12);

    // Changed on the form alone; closing is what writes it to the configuration, as the check
    // after FormClose shows.
    tool.BoutonSon->SetDown(false);
    tool.FormClose();
    EXPECT_FALSE(Config->EcouterGamme);
    EXPECT_EQ(tool.Height(), 184);
    EXPECT_EQ(tool.BT_ScaleFinder->Caption(), "Scale Finder   >>");
    // The same form is activated again after closing and must take up the state just stored, with
    // the button up.
    tool.FormActivate();
    EXPECT_FALSE(tool.BoutonSon->Down());
}

} // namespace
