#include "DrawingFixture.h"
#include "render/uDessinEffets.h"
#include "render/uDessinOutils.h"
#include "render/uDessinPartition.h"
#include "tests/support/CaseName.h"
#include "tests/support/Translations.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr TColor Black = 0;
constexpr TColor Red = 255;
constexpr TColor Yellow = MakeRGB(255, 255, 0);
constexpr TColor LightGrey = MakeRGB(192, 192, 192);

// Two bars of quarter notes on one line, the cursor on the first beat of bar 1.
class BarPainterTest : public DrawingFixture
{
protected:
    void SetUp() override
    {
        DrawingFixture::SetUp();
        GrowTo(2);
        for (int b = 1; b <= 2; ++b) {
            SetBeats(Score().CellAt(b, 1), {Q, Q, Q, Q});
        }
        PutCursor(1, 1);
        Layout();
    }

    cMesurePiste* Cell(int bar) { return Score().CellAt(bar, 1); }
    int StartX(int bar)
    {
        return static_cast<int>(Score().Bars[bar]->LayoutX) + ParamEcran.MargeGaucheLignes;
    }
    // Whether the pixel column holds a bar line between the strings.
    bool LineAt(int x) { return Line.Canvas().Pixels(x, MiddleY()) == Black; }
    // With the default spacings the six strings lie at y = 70, 80 .. 120 (the first string at half the
    // staff spacing of 100, plus 20; 10 between strings).
    static constexpr int FirstStringY = 70;
    static constexpr int LastStringY = 120;
    static int MiddleY() { return 95; }
    // The area around a note's fret text.
    static TRect NoteArea(const cAccord* beat, int string)
    {
        const int y = FirstStringY + (string - 1) * 10;
        return Rect(beat->ScreenX - 8, y - 5, beat->ScreenX + 9, y + 6);
    }

    // The vertical middle of the black ink in the middle columns of a key sign drawn at x, clear of
    // its neighbours' ink; -1 when there is none.
    double SignMiddle(int x) const
    {
        const TCanvas& canvas = Line.Canvas();
        int top = Line.Height(), bottom = -1;
        for (int y = 0; y < Line.Height(); ++y) {
            for (int c = x + 1; c < x + 4; ++c) {
                if (canvas.Pixels(c, y) == Black) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        return bottom >= top ? (top + bottom) / 2.0 : -1;
    }
    // The key signs drawn after x0: sign i at x0 + 6 i + 2, centred on the y given for it, and no ink
    // right of the last one.
    void ExpectSigns(int x0, const std::vector<int>& ys) const
    {
        const int n = static_cast<int>(ys.size());
        for (int i = 1; i <= n; ++i) {
            EXPECT_NEAR(SignMiddle(x0 + 6 * i + 2), ys[i - 1], 1.5) << "sign " << i;
        }
        EXPECT_EQ(Ink(Line.Canvas(), Rect(x0 + 6 * n + 9, 0, Line.Width(), Line.Height())), 0)
            << "no further signs";
    }

    static constexpr BeatSpec Q{0};
};

TEST_F(BarPainterTest, TheFirstBarOpensWithAThickLineAndTheLastClosesWithOne)
{
    PaintBarLines(Row(Cell(1)), *Cell(1), 0);
    const int x = StartX(1);
    EXPECT_TRUE(LineAt(x));
    EXPECT_TRUE(LineAt(x + 1));
    EXPECT_FALSE(LineAt(x + 2));
    EXPECT_TRUE(LineAt(x + 3));
    // Its end is bar 2's start line, which bar 1 leaves to bar 2.
    EXPECT_FALSE(LineAt(StartX(2)));

    PaintBarLines(Row(Cell(2)), *Cell(2), 0);
    const cMesure& bar = *Score().Bars[2];
    const int xe = static_cast<int>(std::nearbyint(ParamEcran.MargeGaucheLignes + bar.LayoutX +
                                                   bar.HeaderWidth + bar.ContentWidth * bar.Stretch)) +
                   1;
    EXPECT_TRUE(LineAt(StartX(2)));
    EXPECT_FALSE(LineAt(StartX(2) + 1)) << "a bar after the first opens with a thin line";
    EXPECT_TRUE(LineAt(xe));
    EXPECT_TRUE(LineAt(xe - 1));
    EXPECT_FALSE(LineAt(xe - 2));
    EXPECT_TRUE(LineAt(xe - 3));
    // With the notation staff shown the lines reach its bottom line.
    EXPECT_EQ(Line.Canvas().Pixels(xe, ParamEcran.NotationBottomY), Black);
    EXPECT_NE(Line.Canvas().Pixels(xe, ParamEcran.NotationBottomY + 1), Black);
}

TEST_F(BarPainterTest, RepeatSignsCarryTheirDotsAndTheCount)
{
    Score().Bars[1]->RepeatEnd = 3;
    Score().Bars[2]->RepeatStart = 1;
    Layout();
    const int y1 = MiddleY() - 5;

    PaintBarLines(Row(Cell(1)), *Cell(1), 0);
    const int xe = StartX(2) - 1; // the thick line of the repeat end, left of bar 2's start
    EXPECT_TRUE(LineAt(xe));
    EXPECT_FALSE(LineAt(xe - 1));
    EXPECT_TRUE(LineAt(xe - 2));
    EXPECT_EQ(Line.Canvas().Pixels(xe - 7, y1), Black);
    EXPECT_EQ(Line.Canvas().Pixels(xe - 7, y1 + 10), Black);
    EXPECT_EQ(Line.Canvas().Pixels(xe - 7, MiddleY()), ParamEcran.ColBackG);
    EXPECT_GT(Ink(Line.Canvas(), Rect(xe - 9, FirstStringY - 15, xe + 10, FirstStringY - 3)), 0) << "3x";

    PaintBarLines(Row(Cell(2)), *Cell(2), 0);
    const int x = StartX(2);
    EXPECT_TRUE(LineAt(x));
    EXPECT_TRUE(LineAt(x + 1));
    EXPECT_TRUE(LineAt(x + 3));
    EXPECT_EQ(Line.Canvas().Pixels(x + 8, y1), Black);
    EXPECT_EQ(Line.Canvas().Pixels(x + 8, y1 + 10), Black);
}

TEST_F(BarPainterTest, TheTimeSignatureShowsOnlyWhereItChanges)
{
    auto signatureInk = [this](int bar) {
        PaintTimeSignature(Row(Cell(bar)), *Cell(bar), 0);
        const int x = StartX(bar) + (bar == 1 ? 5 : 0) + 14;
        return Ink(Line.Canvas(), Rect(x - 8, FirstStringY, x + 8, LastStringY + 1));
    };
    EXPECT_GT(signatureInk(1), 0);
    EXPECT_EQ(signatureInk(2), 0);
    Score().Bars[2]->Numerator = 3;
    EXPECT_GT(signatureInk(2), 0);
}

struct CursorCase
{
    const char* Name;
    bool Pending;
    bool OnStaff;
    bool Playing;
    TColor Fill; // the pixel at the centre of the cursor box
};

class CursorBoxTest : public BarPainterTest, public testing::WithParamInterface<CursorCase>
{
};

TEST_P(CursorBoxTest, FillsTheBoxByTheEntryState)
{
    const CursorCase& c = GetParam();
    Score().PendingTensDigit = c.Pending ? 1 : 0;
    if (c.OnStaff) {
        Score().CursorStringNumber = -34;
    }
    Midi->Playing = c.Playing ? 1 : 0;
    PaintBarCell(Row(Cell(1)), *Cell(1), 0);
    const cAccord* beat = Cell(1)->FirstBeat;
    EXPECT_EQ(Line.Canvas().Pixels(beat->ScreenX, FirstStringY), c.Fill);
    const TColor boxColour = c.Pending ? ParamEcran.ColBackG : c.OnStaff ? LightGrey : Yellow;
    EXPECT_EQ(Count(Line.Canvas(), NoteArea(beat, 1), boxColour) > 0, !c.Playing);
    Midi->Playing = 0;
}

INSTANTIATE_TEST_SUITE_P(Table, CursorBoxTest,
                         testing::Values(CursorCase{"Entering", false, false, false, Yellow},
                                         CursorCase{"TensDigitPending", true, false, false,
                                                    ParamEcran.ColBackG},
                                         CursorCase{"OnTheStaff", false, true, false, LightGrey},
                                         CursorCase{"Playing", false, false, true, ParamEcran.ColBackG}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(BarPainterTest, TheCursorBoxSitsOnTheCursorString)
{
    Score().SetCursorString(4);
    PaintBarCell(Row(Cell(1)), *Cell(1), 0);
    const cAccord* beat = Cell(1)->FirstBeat;
    EXPECT_EQ(Count(Line.Canvas(), NoteArea(beat, 1), Yellow), 0);
    EXPECT_GT(Count(Line.Canvas(), NoteArea(beat, 4), Yellow), 0);
    EXPECT_EQ(Line.Canvas().Pixels(beat->ScreenX, FirstStringY + 30), Yellow);
}

TEST_F(BarPainterTest, AnIncompleteBarIsRedExceptUnderTheEditingCursor)
{
    SetBeats(Cell(2), {Q, Q});
    PutNote(Cell(2), 2, 3, 7);
    PaintBarCell(Row(Cell(2)), *Cell(2), 0);
    EXPECT_GT(Count(Line.Canvas(), NoteArea(Cell(2)->Beats[2], 3), Red), 0);

    PutCursor(2, 1);
    PaintBarCell(Row(Cell(2)), *Cell(2), 0);
    EXPECT_EQ(Count(Line.Canvas(), NoteArea(Cell(2)->Beats[2], 3), Red), 0);
    EXPECT_GT(Count(Line.Canvas(), NoteArea(Cell(2)->Beats[2], 3), Black), 0);

    // A complete bar keeps its colours.
    SetBeats(Cell(2), {Q, Q, Q, Q});
    PutNote(Cell(2), 2, 3, 7);
    PutCursor(1, 1);
    PaintBarCell(Row(Cell(2)), *Cell(2), 0);
    EXPECT_EQ(Count(Line.Canvas(), NoteArea(Cell(2)->Beats[2], 3), Red), 0);
}

struct DynamicCase
{
    int Dynamic;
    int Grey;
};

class DynamicGreyTest : public BarPainterTest, public testing::WithParamInterface<DynamicCase>
{
};

TEST_P(DynamicGreyTest, ShadesTheFretByItsDynamic)
{
    Config->ShowDynamic = true;
    PutNote(Cell(2), 1, 2, 8)->Dynamic = static_cast<uint8_t>(GetParam().Dynamic);
    PaintBarCell(Row(Cell(2)), *Cell(2), 0);
    const int g = GetParam().Grey;
    EXPECT_GT(Count(Line.Canvas(), NoteArea(Cell(2)->FirstBeat, 2), MakeRGB(g, g, g)), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, DynamicGreyTest,
                         testing::Values(DynamicCase{1, 243}, DynamicCase{6, 112}, DynamicCase{8, 0}),
                         [](const auto& info) { return CaseName("Dynamic", info.param.Dynamic); });

TEST_F(BarPainterTest, ATieWithoutAPlayedNoteBeforeItShowsL)
{
    PutNote(Cell(2), 1, 2, 8);
    cNote* tied = PutNote(Cell(2), 2, 2, 0);
    tied->Kind = 2;
    // The tie's arc, in the rhythm colour, reaches into the note's place; the text would be black.
    ParamEcran.ColRythm = clBlue;
    PaintBarCell(Row(Cell(2)), *Cell(2), 0);
    EXPECT_EQ(Count(Line.Canvas(), NoteArea(Cell(2)->Beats[2], 2), clBlack), 0) << "tied to the 8 before it";

    Cell(2)->FirstBeat->NoteAt(2).Kind = 3;
    PaintBarCell(Row(Cell(2)), *Cell(2), 0);
    EXPECT_GT(Count(Line.Canvas(), NoteArea(Cell(2)->Beats[2], 2), clBlack), 0)
        << "a dead note cannot be tied to";
}

struct TuningCase
{
    const char* Name;
    std::vector<int> Tuning;
    bool Drum;
    bool Letters;
};

class TuningLettersTest : public BarPainterTest, public testing::WithParamInterface<TuningCase>
{
};

TEST_P(TuningLettersTest, StandForUnusualTuningsOnly)
{
    cPiste& track = *Score().Tracks[1];
    const TuningCase& c = GetParam();
    track.StringCount = static_cast<int>(c.Tuning.size());
    for (int s = 1; s <= track.StringCount; ++s) {
        track.Tuning[s] = c.Tuning[s - 1];
    }
    track.Drum = c.Drum ? 1 : 0;
    const int x = ParamEcran.MargeGaucheLignes - 7;
    auto letters = [&](int bar) {
        PaintTuningLetters(Row(Cell(bar)), *Cell(bar), 0);
        return Ink(Line.Canvas(),
                   Rect(x - 6, ParamEcran.FirstStringY - 6, x + 7, ParamEcran.LastStringY + 7));
    };
    EXPECT_EQ(letters(1) > 0, c.Letters);
    EXPECT_EQ(letters(2), 0) << "only beside the first bar";
}

INSTANTIATE_TEST_SUITE_P(Table, TuningLettersTest,
                         testing::Values(TuningCase{"Standard", {64, 59, 55, 50, 45, 40}, false, false},
                                         TuningCase{"DropD", {64, 59, 55, 50, 45, 38}, false, true},
                                         TuningCase{"SixStringBass", {47, 43, 38, 33, 28, 23}, false, false},
                                         TuningCase{"FiveStringBass", {43, 38, 33, 28, 23}, false, false},
                                         TuningCase{"Bass", {43, 38, 33, 28}, false, false},
                                         TuningCase{"BassUp", {45, 40, 35, 30}, false, true},
                                         TuningCase{
                                             "SevenStrings", {64, 59, 55, 50, 45, 40, 35}, false, true},
                                         TuningCase{"Drums", {64, 59, 55, 50, 45, 38}, true, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

// With a narrow left margin the letters, centred 7 left of the staff's start, would reach past the
// row's left end: "C#" and "F#" start a column into it instead, and the row's first column stays blank.
TEST_F(BarPainterTest, TuningLettersStayInsideANarrowMargin)
{
    cPiste& track = *Score().Tracks[1];
    const std::vector<int> tuning{61, 56, 54, 49, 42, 37, 30}; // C# G# F# C# F# C# F#
    track.StringCount = static_cast<int>(tuning.size());
    for (int s = 1; s <= track.StringCount; ++s) {
        track.Tuning[s] = tuning[static_cast<std::size_t>(s - 1)];
    }
    ParamEcran.MargeGaucheLignes = 10;
    PaintTuningLetters(Row(Cell(1)), *Cell(1), 0);
    const int top = ParamEcran.FirstStringY - 8;
    const int bottom = ParamEcran.FirstStringY + 6 * ParamEcran.EspLignes + 8;
    EXPECT_EQ(Ink(Line.Canvas(), Rect(0, top, 1, bottom)), 0) << "a letter runs past the row's left end";
    EXPECT_GT(Ink(Line.Canvas(), Rect(1, top, 4, bottom)), 0) << "the sharps start in the first columns";
}

// The letters of neighbouring strings never touch, however close the strings lie: the column of a
// seven-string tuning shows seven letters, with three blank rows between them at the usual string gap
// of 10 and wider, two at a gap of 8.
struct LetterSpacingCase
{
    int StringGap;
    int BlankRows;
};

class TuningLetterSpacingTest : public BarPainterTest, public testing::WithParamInterface<LetterSpacingCase>
{
};

TEST_P(TuningLetterSpacingTest, KeepsTheLettersOfNeighbouringStringsApart)
{
    const LetterSpacingCase& c = GetParam();
    cPiste& track = *Score().Tracks[1];
    const std::vector<int> tuning{64, 59, 55, 50, 45, 40, 35}; // E B G D A E B
    track.StringCount = static_cast<int>(tuning.size());
    for (int s = 1; s <= track.StringCount; ++s) {
        track.Tuning[s] = tuning[static_cast<std::size_t>(s - 1)];
    }
    ParamEcran.EspLignes = c.StringGap;
    TBitmap& row = Row(Cell(1));
    PaintTuningLetters(row, *Cell(1), 0);
    const int x = ParamEcran.MargeGaucheLignes - 7;
    // The rows with ink, each letter a run of them.
    std::vector<std::pair<int, int>> letters;
    for (int y = ParamEcran.FirstStringY - c.StringGap; y <= ParamEcran.LastStringY + c.StringGap; ++y) {
        if (Ink(row.Canvas(), Rect(x - 6, y, x + 7, y + 1)) == 0) {
            continue;
        }
        if (!letters.empty() && letters.back().second == y - 1) {
            letters.back().second = y;
        } else {
            letters.emplace_back(y, y);
        }
    }
    ASSERT_EQ(letters.size(), 7u) << "letters of neighbouring strings touch";
    for (std::size_t i = 1; i < letters.size(); ++i) {
        EXPECT_GE(letters[i].first - letters[i - 1].second - 1, c.BlankRows) << "above letter " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(StringGaps, TuningLetterSpacingTest,
                         testing::Values(LetterSpacingCase{8, 2}, LetterSpacingCase{10, 3},
                                         LetterSpacingCase{12, 3}),
                         [](const auto& info) { return CaseName("Gap", info.param.StringGap); });

struct KeyCase
{
    const char* Name;
    int Before;
    int Key;
    std::vector<int> Ys; // of the signs from left to right
};

void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << c.Name;
}

class KeySignatureTest : public BarPainterTest, public testing::WithParamInterface<KeyCase>
{
};

// Each sign centred on its step: a sharp's or a natural's middle, a flat's bowl. Bar 2 changes the key
// of bar 1, so no clef comes first.
TEST_P(KeySignatureTest, PutsEachSignOnItsStep)
{
    const KeyCase& c = GetParam();
    Affichage->ShowNotation = 1;
    Score().Bars[1]->Key = static_cast<int8_t>(c.Before);
    Score().Bars[2]->Key = static_cast<int8_t>(c.Key);
    Layout();
    PaintClefAndKeySignature(Row(Cell(2)), *Cell(2), 0);
    ExpectSigns(StartX(2), c.Ys);
}

// The staff's base is at y = 343 in the default row; step s lies at 343 - trunc(7 s / 2), one
// higher when s is odd: the sharp steps F 38 = 210, C 35 = 220, G 39 = 206, the flat steps
// B 34 = 224, E 37 = 213, A 33 = 227.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeySignatureTest,
    testing::Values(KeyCase{"DMajorOnFAndC", 0, 2, {210, 220}},
                    KeyCase{"EFlatMajorOnBEAndA", 0, -3, {224, 213, 227}},
                    KeyCase{"NaturalsAfterSharpsStandOnTheSharps", 2, 0, {210, 220}},
                    KeyCase{"NaturalsAfterFlatsStandOnTheFlats", -2, 0, {224, 213}},
                    KeyCase{"FewerSharpsThenNaturals", 3, 1, {210, 220, 206}},
                    // Every sharp is cancelled, F first.
                    KeyCase{"FlatsThenNaturalsOnAllTheSharps", 3, -2, {224, 213, 210, 220, 206}},
                    KeyCase{"OneFlatThenNaturalsOnFCAndG", 3, -1, {224, 210, 220, 206}},
                    KeyCase{"ASharpThenNaturalsOnBAndE", -2, 1, {210, 224, 213}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(BarPainterTest, AKeyChangeEndsTheBarBeforeWithADoubleLine)
{
    Score().Bars[1]->Key = 3;
    Score().Bars[2]->Key = -1;
    Layout();
    PaintBarLines(Row(Cell(1)), *Cell(1), 0);
    // Two thin lines: bar 2's start line and one 2 pixels before it.
    EXPECT_TRUE(LineAt(StartX(2) - 2));
    EXPECT_FALSE(LineAt(StartX(2) - 1));
    EXPECT_FALSE(LineAt(StartX(2) - 3));
}

// Three bars on lines 1, 2 and 3 of a view 255 pixels wide: 100 pixels of beats each, bar 1 with a
// header of 28 and its signatures, bars 2 and 3 with 23 and the clef and key of their line start.
class LineStartTest : public BarPainterTest
{
protected:
    void SetUp() override
    {
        BarPainterTest::SetUp();
        GrowTo(3);
        SetBeats(Cell(3), {Q, Q, Q, Q});
        SetAvailableWidth(255);
    }
    void SetKeys(int first, int others)
    {
        Score().Bars[1]->Key = static_cast<int8_t>(first);
        Score().Bars[2]->Key = static_cast<int8_t>(others);
        Score().Bars[3]->Key = static_cast<int8_t>(others);
        Layout();
    }
    // Where the bar painter put the beats of a bar.
    std::vector<int> ScreenXs(int bar)
    {
        std::vector<int> xs;
        for (const cAccord* beat = Cell(bar)->FirstBeat; beat; beat = beat->Next) {
            xs.push_back(beat->ScreenX);
        }
        return xs;
    }
};

struct LineStartCase
{
    const char* Name;
    int Before; // key of bar 1
    int Key;    // of bars 2 and 3
    std::vector<int> Ys;
};

void PrintTo(const LineStartCase& c, std::ostream* os)
{
    *os << c.Name;
}

class LineStartKeyTest : public LineStartTest, public testing::WithParamInterface<LineStartCase>
{
};

// Bar 2 starts at x = 15 without the first bar's gap: the clef at 19 on the notation staff, the key
// 18 further right.
TEST_P(LineStartKeyTest, RepeatsTheClefAndTheWholeKey)
{
    const LineStartCase& c = GetParam();
    SetKeys(c.Before, c.Key);
    ASSERT_EQ(Score().Bars[2]->LineNumber, 2);
    PaintClefAndKeySignature(Row(Cell(2)), *Cell(2), 0);
    EXPECT_GT(Ink(Line.Canvas(), Rect(19, ParamEcran.NotationTopY - 20, 41, ParamEcran.NotationBottomY + 20)),
              0)
        << "clef";
    ExpectSigns(15 + 18, c.Ys);
}

// The y of the steps as in the key signature table.
INSTANTIATE_TEST_SUITE_P(Keys, LineStartKeyTest,
                         testing::Values(LineStartCase{"NoKey", 0, 0, {}},
                                         LineStartCase{"TwoSharpsWithoutNaturals", 2, 2, {210, 220}},
                                         LineStartCase{"ThreeFlatsWithoutNaturals", -3, -3, {224, 213, 227}},
                                         LineStartCase{
                                             "AKeyChangeKeepsItsNaturals", 3, -1, {224, 210, 220, 206}}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Two sharps: bar 2's header of 23 gains 20 for the clef and 12 for the sharps, and its 100 pixels of
// beats stretch to fill the line: (255 - 55) / 100 = 2.
TEST_F(LineStartTest, TheBeatsCursorAndEndMoveWithTheRoomOfTheClefAndKey)
{
    SetKeys(2, 2);
    PutCursor(2, 1);
    ASSERT_EQ(Score().Bars[3]->LineNumber, 3);
    PaintBarCell(Row(Cell(2)), *Cell(2), 0);
    // 15 + 23 + 32 = 70, then 25 x 2 between the quarters.
    EXPECT_EQ(ScreenXs(2), (std::vector<int>{70, 120, 170, 220}));
    EXPECT_EQ(Line.Canvas().Pixels(70, FirstStringY), Yellow) << "the cursor box on the first beat";
    // The line ends at the view's right edge, 15 + 255, its end line one pixel further.
    EXPECT_TRUE(LineAt(271));
    EXPECT_FALSE(LineAt(270));

    PaintPlaybackFrame(Row(Cell(2)), *Cell(2), 0);
    EXPECT_GT(Count(Line.Canvas(), Rect(264, FirstStringY - 8, 265, LastStringY + 18), ParamEcran.ColSelect),
              0);
    EXPECT_EQ(Count(Line.Canvas(), Rect(265, 0, Line.Width(), Line.Height()), ParamEcran.ColSelect), 0);
}

TEST_F(LineStartTest, ABarAloneOnItsLineClosesIt)
{
    SetKeys(2, 2);
    ASSERT_EQ(Score().Bars[2]->LayoutX, 0);
    PaintBarLines(Row(Cell(1)), *Cell(1), 0);
    EXPECT_TRUE(LineAt(271));
}

// One line: bar 2 follows bar 1 (28 + 32 + 100 pixels) with no clef and no key, its beats 23 after
// its start.
TEST_F(LineStartTest, TheLinearViewHasNoLineStarts)
{
    Affichage->PageView = 0;
    SetKeys(2, 2);
    PaintClefAndKeySignature(Row(Cell(2)), *Cell(2), 0);
    EXPECT_EQ(Ink(Line.Canvas(), Rect(0, 0, Line.Width(), Line.Height())), 0);
    Score().Bars[2]->Stretch = 1; // as the linear repaint sets it
    PaintBarCell(Row(Cell(2)), *Cell(2), 0);
    EXPECT_EQ(ScreenXs(2), (std::vector<int>{198, 223, 248, 273}));
}

TEST_F(BarPainterTest, ElementPaintersGiveTheCanvasBack)
{
    TCanvas& canvas = Row(Cell(1)).Canvas();
    canvas.Font().SetName("Arial");
    canvas.Font().SetColor(clGreen);
    canvas.Pen().SetColor(clNavy);
    canvas.Brush().SetColor(clTeal);
    Score().Bars[1]->AlternateEnding = 1;
    Score().Bars[1]->RepeatEnd = 2;
    PaintBarLines(Line, *Cell(1), 0);
    PaintTimeSignature(Line, *Cell(1), 0);
    PaintClefAndKeySignature(Line, *Cell(1), 0);
    EXPECT_EQ(canvas.Font().Name(), "Arial");
    EXPECT_EQ(canvas.Font().Color(), clGreen);
    EXPECT_EQ(canvas.Pen().Color(), clNavy);
    EXPECT_EQ(canvas.Brush().Color(), clTeal);
}

// ---- around the bar lines: the ending's bracket and the repeat count ----------------------------

// The ink's bounding box in the line bitmap, within the rectangle (right and bottom excluded); Right <
// Left when there is none.
TRect InkBounds(const TCanvas& canvas, const TRect& area)
{
    TRect box{area.Right, area.Bottom, area.Left - 1, area.Top - 1};
    for (int y = area.Top; y < area.Bottom; ++y) {
        for (int x = area.Left; x < area.Right; ++x) {
            if (canvas.Pixels(x, y) != ParamEcran.ColBackG) {
                box = TRect{std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x),
                            std::max(box.Bottom, y)};
            }
        }
    }
    return box;
}

bool Meet(const TRect& a, const TRect& b)
{
    return a.Left <= b.Right && b.Left <= a.Right && a.Top <= b.Bottom && b.Top <= a.Bottom;
}

struct EndingCase
{
    const char* Name;
    int TypeDiag; // 0: no diagram
    // The row of the bracket's top stroke, above the first string's line: 47, or a blank row over the
    // marks of the diagram under it where the row has room above them. The small diagram's grid starts
    // 29 + 25 rows over the string, the medium one's 27 + 25 + 7 and the large one's 27 + 25 + 12; the
    // nut stands 2 rows higher and the open strings' marks 4, 5 or 6 over it: the marks' tops are 60,
    // 66 and 72 rows up. The row leaves 70 over the string for the small diagram and grows by 6 and 12
    // for the larger ones: every size's marks start 10 rows under the row's top. A diagram spacing of
    // 35 lifts the large diagram's marks to the row's top, with no room above them.
    int StrokeRise;
    // The last column of the stroke from the bar's start line: 37 over the diagram or without one.
    // Under the large diagram's marks at the row's top it stops short of the diagram: the beat of bar 2
    // stands 23 columns after the line, the diagram's routine 17 left of it, its grid 2 further left, its
    // marks and barres on string 6 reach 2 more, so the diagram would start 2 columns after the line.
    // The label "1", 7 columns wide in Arial 9, needs 2 + 7 + 2: the beats move right until the diagram
    // starts at 11, and the stroke stops 2 columns before it (its end column left out).
    int StrokeEnd;
    int DiagramSpace = 25;
};

void PrintTo(const EndingCase& c, std::ostream* os)
{
    *os << c.Name;
}

class EndingOverDiagramTest : public BarPainterTest, public testing::WithParamInterface<EndingCase>
{
};

TEST_P(EndingOverDiagramTest, TheBracketRisesOverTheDiagramOrStopsBeforeIt)
{
    const EndingCase& c = GetParam();
    ParamEcran.TypeDiag = std::max(c.TypeDiag, 1);
    ParamEcran.EspDiagAc = c.DiagramSpace;
    Score().Bars[2]->AlternateEnding = 1;
    cAccord* beat = Cell(2)->FirstBeat;
    if (c.TypeDiag > 0) {
        // F major with its barre over the six strings at the first fret.
        beat->Diagram() = std::make_unique<cDiagramme>();
        ChordRecord& chord = beat->Diagram()->Chord;
        chord.Name = "F";
        chord.Root = 5;
        chord.Frets = {0, 1, 1, 2, 3, 3, 1, -1};
        chord.BarreCount = 1;
        chord.BarreFret[1] = 1;
        chord.BarreFirstString[1] = 1;
        chord.BarreLastString[1] = 6;
    }
    Layout();
    const int firstString = ParamEcran.FirstStringY;
    const int x = StartX(2);
    beat->ScreenX = BeatScreenX(*Cell(2), *beat, 0);
    PaintBeatChord(Row(Cell(2)), *Cell(2), *beat);
    const TRect diagram = InkBounds(Line.Canvas(), Rect(0, 0, Line.Width(), firstString));

    PaintBarLines(Row(Cell(2)), *Cell(2), 0);
    const int row = firstString - c.StrokeRise;
    for (int col = x; col <= c.StrokeEnd + x; ++col) {
        EXPECT_EQ(Line.Canvas().Pixels(col, row), Black) << "column " << col - x;
    }
    EXPECT_EQ(Ink(Line.Canvas(), Rect(x + c.StrokeEnd + 1, row, x + 60, row + 1)), 0);
    for (int y = row + 1; y <= firstString - 30; ++y) {
        EXPECT_EQ(Line.Canvas().Pixels(x, y), Black) << "the hook, " << firstString - y << " rows up";
    }
    if (c.TypeDiag > 0) {
        // The stroke keeps a blank row over the diagram, or a blank column before it.
        EXPECT_FALSE(Meet(Rect(x, row - 1, x + c.StrokeEnd + 1, row + 1), diagram));
    }
    // The label "1" finds room before the diagram in every size.
    EXPECT_FALSE(Meet(InkBounds(Line.Canvas(), Rect(x + 1, row + 2, Line.Width(), firstString)), diagram));
}

INSTANTIATE_TEST_SUITE_P(TypeDiag, EndingOverDiagramTest,
                         testing::Values(EndingCase{"NoDiagram", 0, 47, 37}, EndingCase{"Small", 3, 62, 37},
                                         EndingCase{"Medium", 2, 68, 37}, EndingCase{"Large", 1, 74, 37},
                                         EndingCase{"LargeAtTheRowsTop", 1, 47, 8, 35}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The label over an ending names the passes it is played on, as the printed page names them: the
// endings of bars 2, 3 .. after a bar 1 that opens the repeat; the label of the last of them, in
// "Arial" 9 with its top-left at (the bar's start line + 4, F - its height - 30).
struct EndingLabelCase
{
    const char* Name;
    std::vector<int> Endings;
    const char* Label;
};

class EndingLabelTest : public BarPainterTest, public testing::WithParamInterface<EndingLabelCase>
{
};

TEST_P(EndingLabelTest, NamesThePassesOfTheEnding)
{
    SetTranslation("Repet-A", "to");
    const EndingLabelCase& c = GetParam();
    const int last = static_cast<int>(c.Endings.size()) + 1;
    GrowTo(last);
    Score().Bars[1]->RepeatStart = 1;
    for (int n = 2; n <= last; ++n) {
        Score().Bars[static_cast<std::size_t>(n)]->AlternateEnding =
            static_cast<int8_t>(c.Endings[static_cast<std::size_t>(n - 2)]);
    }
    Layout();
    const int x = StartX(last);
    const TRect above = Rect(x + 2, 0, x + 80, FirstStringY - 30);

    TCanvas& canvas = Row(Cell(last)).Canvas();
    SetScreenFont(canvas, "Arial", 9, 0, clBlack);
    canvas.Brush().SetStyle(bsClear);
    canvas.TextOut(x + 4, FirstStringY - canvas.TextHeight(c.Label) - 30, c.Label);
    std::vector<TColor> expected;
    for (int y = above.Top; y < above.Bottom; ++y) {
        for (int col = above.Left; col < above.Right; ++col) {
            expected.push_back(canvas.Pixels(col, y));
        }
    }

    PaintBarLines(Row(Cell(last)), *Cell(last), 0);
    // The bracket's top stroke at F - 47 is the only other ink there.
    std::size_t i = 0;
    int differences = 0;
    for (int y = above.Top; y < above.Bottom; ++y) {
        for (int col = above.Left; col < above.Right; ++col, ++i) {
            differences += y != FirstStringY - 47 && Line.Canvas().Pixels(col, y) != expected[i];
        }
    }
    EXPECT_EQ(differences, 0);
}

// A first ending reads "1" even after the endings of an earlier repeat that opens nowhere; an ending
// whose range would run backwards reads its own number.
INSTANTIATE_TEST_SUITE_P(Screen, EndingLabelTest,
                         testing::Values(EndingLabelCase{"First", {1}, "1"},
                                         EndingLabelCase{"Second", {1, 2}, "2"},
                                         EndingLabelCase{"Passes2To3", {1, 3}, "2 to 3"},
                                         EndingLabelCase{"FirstAfterEarlierEndings", {1, 2, 1}, "1"},
                                         EndingLabelCase{"BackwardsRange", {1, 3, 2}, "2"}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Bar 1 repeats twice; bar 2, on the same line, carries its number "2" on its start line.
TEST_F(BarPainterTest, TheRepeatCountEndsBeforeTheThickLineAndClearOfTheNextNumber)
{
    Score().Bars[1]->RepeatEnd = 2;
    Layout();
    const int line = StartX(2); // the thick line is this column and the one before it
    const std::string count = "2x";

    // The count as it should stand, top at F - 15: its cell ends 3 columns before the thick line, and
    // 2 columns before the cell of the number centred on the line, plus 2 for the lean of its italic
    // "x".
    TCanvas& canvas = Row(Cell(1)).Canvas();
    SelectHolderFont(canvas, "FontNum", ParamEcran.FontNum);
    const int numberLeft = line - static_cast<int>(std::nearbyint(canvas.TextWidth("2") / 2.0));
    SelectHolderFont(canvas, "FontRenv", ParamEcran.FontRenv);
    canvas.Brush().SetStyle(bsClear);
    const int width = canvas.TextWidth(count);
    canvas.TextOut(std::min(line - 1 - 3, numberLeft - 2 - 2) - width, FirstStringY - 15, count);
    const TRect text = Rect(line - 30, FirstStringY - 15, line + 10, FirstStringY);
    const TRect expected = InkBounds(canvas, text);

    PaintBarLines(Row(Cell(1)), *Cell(1), 0);
    const TRect drawn = InkBounds(Line.Canvas(), text);
    EXPECT_EQ(drawn, expected);
    EXPECT_LT(drawn.Right, line - 1 - 3);

    PaintBarCell(Row(Cell(2)), *Cell(2), 0);
    const TRect number =
        InkBounds(Line.Canvas(), Rect(line - 10, FirstStringY - 14, line + 10, FirstStringY));
    ASSERT_LE(number.Left, number.Right) << "bar 2's number";
    EXPECT_GE(number.Left - drawn.Right, 3) << "no blank columns between the count and the number";
}

TEST_F(BarPainterTest, ARepeatCountStandsClearOfALongBarNumber)
{
    Score().Bars[1]->RepeatEnd = 12;
    Score().Bars[2]->Number = 128;
    Layout();
    const int line = StartX(2);
    const TRect area = Rect(line - 40, FirstStringY - 15, line + 20, FirstStringY - 4);

    PaintBarCell(Row(Cell(2)), *Cell(2), 0);
    const TRect number = InkBounds(Line.Canvas(), area);
    ASSERT_LE(number.Left, number.Right) << "bar 2's number";
    ASSERT_LT(number.Left, line - 4) << "the number reaches past the thick line";

    PaintBarLines(Row(Cell(1)), *Cell(1), 0);
    const TRect count = InkBounds(Line.Canvas(), Rect(area.Left, area.Top, line - 1, area.Bottom));
    ASSERT_LE(count.Left, count.Right) << "the count";
    EXPECT_LT(count.Right, number.Left - 1);
}

} // namespace
