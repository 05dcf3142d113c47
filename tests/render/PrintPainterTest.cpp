#include "PrintFixture.h"
#include "platform/ui/MusicFont.h"
#include "render/uDessinOutils.h"
#include "render/uImpression.h"
#include "render/uImpressionPortee.h"
#include "score/uDiagramme.h"
#include "tests/support/CaseName.h"
#include "tests/support/Translations.h"

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using PrintPainterTest = PrintFixture;

// String lines: one pixel high (0.1 x 4 rounds to 0, plus one) from column 40 (x 0) to 240 (x 50).
struct StaffCase
{
    int Strings;
    bool Notation;
    std::vector<int> Rows;
};

class PrintStaffLines : public PrintPainterTest, public testing::WithParamInterface<StaffCase>
{
};

TEST_P(PrintStaffLines, DrawsABandPerLine)
{
    SetTuning(std::vector<int>(static_cast<std::size_t>(GetParam().Strings), 40));
    Affichage->ShowNotation = GetParam().Notation;
    DrawPrintStaffLines(*Cell(), 20, 0, 50);
    for (const int row : GetParam().Rows) {
        Fill(40, row, 240, row);
    }
    EXPECT_EQ(Differences(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Print, PrintStaffLines,
    testing::Values(StaffCase{6, false, {80, 91, 102, 113, 124, 135}},
                    StaffCase{4, false, {80, 91, 102, 113}},
                    // The staff's top line 40 below the first string line, its lines 2 apart: y 60 to 68.
                    StaffCase{4, true, {80, 91, 102, 113, 240, 248, 256, 264, 272}}),
    [](const auto& info) {
        return CaseName(info.param.Strings, "strings", info.param.Notation ? "_notation" : "");
    });

// Bar lines at x 25 (column 140): thin ones are round(0.15 x 4) + 1 = 2 pixels wide, thick ones
// round(0.8 x 4) + 1 = 4; they run from row 80 to the last string line's row 135, or to the staff's
// bottom line's row 272 with the notation staff. A doubled line stands round((0.5 + t) x 4) further left.
struct BarLineCase
{
    const char* Name;
    TPrintBarWeight Weight;
    TPrintBarSide Side;
    bool Doubled;
    bool Notation;
    std::vector<std::pair<int, int>> Columns; // first and last column of each line
};

class PrintBarLine : public PrintPainterTest, public testing::WithParamInterface<BarLineCase>
{
};

TEST_P(PrintBarLine, CoversItsColumnsDownToTheStaffBottom)
{
    const BarLineCase& c = GetParam();
    Affichage->ShowNotation = c.Notation;
    DrawPrintBarLine(*Cell(), c.Weight, c.Side, c.Doubled, 20, 25);
    for (const auto& [left, right] : c.Columns) {
        Fill(left, 80, right, c.Notation ? 272 : 135);
    }
    EXPECT_EQ(Differences(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Print, PrintBarLine,
    testing::Values(BarLineCase{"thin_right", bwThin, bsRightOfX, false, false, {{140, 141}}},
                    BarLineCase{"thick_right", bwThick, bsRightOfX, false, false, {{140, 143}}},
                    BarLineCase{"thin_left", bwThin, bsLeftOfX, false, false, {{139, 140}}},
                    BarLineCase{"thick_left", bwThick, bsLeftOfX, false, true, {{137, 140}}},
                    // 0.65 x 4 = 2.6: 3 pixels further left.
                    BarLineCase{"thin_doubled", bwThin, bsLeftOfX, true, false, {{139, 140}, {136, 137}}},
                    // 1.3 x 4 = 5.2: 5 pixels.
                    BarLineCase{"thick_doubled", bwThick, bsLeftOfX, true, false, {{137, 140}, {132, 135}}},
                    // Only a line left of x is doubled.
                    BarLineCase{"doubled_right", bwThin, bsRightOfX, true, false, {{140, 141}}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PrintPainterTest, FinalBarsPutTheThickLineOnTheOutside)
{
    // The start: thick right of x 25, thin right of 26.3 (column 145.2, so 145).
    DrawPrintFinalBar(*Cell(), beStart, 20, 25);
    Fill(140, 80, 143, 135);
    Fill(145, 80, 146, 135);
    // The end: thick left of x 100 (column 440), thin left of 98.7 (column 434.8, so 435).
    DrawPrintFinalBar(*Cell(), beEnd, 20, 100);
    Fill(437, 80, 440, 135);
    Fill(434, 80, 435, 135);
    EXPECT_EQ(Differences(), 0);
}

// Repeat dots 2.95 right of a start at x 25: column 151.8, so 152. Rows from the string gaps below
// y 20 (rounding halves to even): 4 and 5 strings 0.5 and 2.5 (85.5 and 107.5: 86 and 108), 6 and 7
// strings 1.5 and 3.5 (96.5 and 118.5: 96 and 118). Fewer strings put the dots half a gap either side
// of the tablature's middle: 3 strings in its two spaces, 2 strings on its two lines (80 and 91),
// 1 string above and below its line (74.5 and 85.5).
struct RepeatDotCase
{
    int Strings;
    std::vector<int> Rows;
};

class PrintRepeatDots : public PrintPainterTest, public testing::WithParamInterface<RepeatDotCase>
{
};

TEST_P(PrintRepeatDots, StandBetweenTheStringLines)
{
    SetTuning(std::vector<int>(static_cast<std::size_t>(GetParam().Strings), 40));
    DrawPrintRepeatSign(*Cell(), beStart, 20, 25);
    const std::vector<double> runs = InkRuns(152, 60, 150);
    ASSERT_EQ(runs.size(), GetParam().Rows.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_NEAR(runs[i], GetParam().Rows[i], 0.5) << i;
    }
    // A dot of radius 0.5 is 2 pixels each side of its centre, clear of the thin line (145..146).
    const InkBox dots = InkIn(147, 0, 751, 1079);
    EXPECT_GE(dots.Left, 149);
    EXPECT_LE(dots.Right, 155);
}

INSTANTIATE_TEST_SUITE_P(Print, PrintRepeatDots,
                         testing::Values(RepeatDotCase{7, {96, 118}}, RepeatDotCase{6, {96, 118}},
                                         RepeatDotCase{5, {86, 108}}, RepeatDotCase{4, {86, 108}},
                                         RepeatDotCase{3, {86, 96}}, RepeatDotCase{2, {80, 91}},
                                         RepeatDotCase{1, {74, 86}}),
                         [](const auto& info) { return CaseName(info.param.Strings, "strings"); });

TEST_F(PrintPainterTest, RepeatEndMirrorsTheStartAndDotsTheStaffsMiddleSpaces)
{
    Affichage->ShowNotation = 1;
    DrawPrintRepeatSign(*Cell(), beEnd, 20, 100);
    // Dots 2.95 left of x 100: column 428.2, so 428. On the staff: lines 1.5 and 2.5 below its top
    // line at y 60, y 63 and 65: rows 252 and 260.
    const std::vector<double> runs = InkRuns(428, 60, 300);
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_NEAR(runs[2], 252, 0.5);
    EXPECT_NEAR(runs[3], 260, 0.5);
    EXPECT_TRUE(InkIn(437, 200, 440, 272).Right == 440) << "the thick line reaches the staff";
}

// The count of an end sign stands right-aligned at x 100 (column 440), centred on y 20 - 3 (row 68),
// in the repeat font (Arial 9 bold italic) on a white box.
struct RepeatCountCase
{
    int Count;
    const char* Text; // empty: nothing is written
};

class PrintRepeatCount : public PrintPainterTest, public testing::WithParamInterface<RepeatCountCase>
{
};

TEST_P(PrintRepeatCount, IsWrittenAboveTheEndSignFromTwoOn)
{
    Cell()->Bar->RepeatEnd = static_cast<int8_t>(GetParam().Count);
    DrawPrintRepeatSign(*Cell(), beEnd, 20, 100);
    const std::string text = GetParam().Text;
    if (text.empty()) {
        EXPECT_TRUE(InkIn(0, 0, 751, 79).Empty());
        return;
    }
    const FontSpec font{"Arial", 9, fsBold | fsItalic};
    WriteRightOf(font, 440, 68 - Rnd(Height(font, text) / 2.0), text, true);
    // Compared above the staff only, where the sign's lines do not reach.
    EXPECT_EQ(DifferencesIn(0, 0, 751, 79), 0);
}

INSTANTIATE_TEST_SUITE_P(Print, PrintRepeatCount,
                         testing::Values(RepeatCountCase{1, ""}, RepeatCountCase{2, "2x"},
                                         RepeatCountCase{3, "3x"}),
                         [](const auto& info) { return CaseName("count", info.param.Count); });

// An ending bracket at x 25 (column 140) over a six-string system whose first string line is at
// y 40 and that prints nothing over its tablature: its foot two string gaps up, at 40 - 5.5 = 34.5
// (row 138), its hook 4 higher (row 122), 10 long (to column 180); the label's top-left at x 25.8 and
// y 30.8 (column 143.2 and row 123.2), Arial 9 without style.
struct EndingCase
{
    const char* Name;
    std::vector<int> Endings; // of bars 2, 3 .. after a bar 1 that opens the repeat
    const char* Label;        // of the last of them
};

class PrintAlternateEnding : public PrintPainterTest, public testing::WithParamInterface<EndingCase>
{
};

TEST_P(PrintAlternateEnding, DrawsTheHookAndLabelsThePasses)
{
    SetTranslation("Repet-A", "to");
    const std::vector<int>& endings = GetParam().Endings;
    GrowTo(static_cast<int>(endings.size()) + 1);
    Score().CellAt(1, 1)->Bar->RepeatStart = 1;
    for (std::size_t i = 0; i < endings.size(); ++i) {
        Score().CellAt(static_cast<int>(i) + 2, 1)->Bar->AlternateEnding = static_cast<int8_t>(endings[i]);
    }
    const int last = static_cast<int>(endings.size()) + 1;
    ParamImp.PenY = 40;
    DrawPrintAlternateEnding(*Score().CellAt(last, 1), last, endings.back(), 40, 25);
    Fill(140, 123, 140, 138);
    Fill(140, 122, 179, 122);
    Write(FontSpec{"Arial", 9}, 143, 123, GetParam().Label);
    EXPECT_EQ(Differences(), 0);
}

INSTANTIATE_TEST_SUITE_P(Print, PrintAlternateEnding,
                         testing::Values(EndingCase{"first", {1}, "1"}, EndingCase{"second", {1, 2}, "2"},
                                         EndingCase{"passes_2_to_3", {1, 3}, "2 to 3"},
                                         EndingCase{"backwards_range_reads_its_number", {1, 3, 2}, "2"}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PrintPainterTest, EndingOverFewStringsStaysClearOfTheBarNumber)
{
    // Over one string the bracket's foot would be on the string line, its label where the bar number
    // of a system's first bar stands: it stays 2 gaps up, at y 40 - 5.5 (row 138).
    SetTuning({40});
    ParamImp.PenY = 40;
    DrawPrintBarNumber(1, 25);
    const InkBox lowNumber = AllInk();
    Clear(Bitmap);
    DrawPrintAlternateEnding(*Cell(), 1, 1, 40, 25);
    const InkBox ending = AllInk();
    ASSERT_FALSE(lowNumber.Empty());
    EXPECT_EQ(ending.Bottom, 138);
    EXPECT_LT(ending.Bottom, lowNumber.Top);
}

// Time-signature digits in the music font at 25 points, centred on a column 3 right of x (plus 2 at
// bar 1, plus 3.5 where a repeat opens) and on a quarter and three quarters of the tablature's height:
// y 23.4375 and 30.3125 for six strings at y 20 (rows 93.75 and 121.25: 94 and 121). A number of two
// digits moves that column right by half a digit, so that its left edge stays where one digit's is.
// A bass's four strings span 8.25 units against six strings' 13.75: its digits take 25 x 8.25 / 13.75
// = 15 points, centred on y 22.0625 and 26.1875 (rows 88.25 and 104.75: 88 and 105).
struct TimeSignatureCase
{
    const char* Name;
    int Bar;
    bool RepeatStart;
    int Numerator;
    int Column; // of x 0, for single digits
    int Strings = 6;
    FontSpec Font = Glyphs25;
    int NumeratorRow = 94;
    int DenominatorRow = 121;
};

class PrintTimeSignature : public PrintPainterTest, public testing::WithParamInterface<TimeSignatureCase>
{
};

TEST_P(PrintTimeSignature, CentresTheDigitsOnTheTablature)
{
    const TimeSignatureCase& c = GetParam();
    GrowTo(2);
    Score().FirstTrack->StringCount = c.Strings;
    cMesurePiste* cell = Score().CellAt(c.Bar, 1);
    cell->Bar->RepeatStart = c.RepeatStart;
    DrawPrintTimeSignature(*cell, c.Bar, c.Numerator, 8, 20, 0);
    const std::string numerator = std::to_string(c.Numerator);
    const int column = numerator.size() == 1 ? c.Column : Rnd(c.Column + Width(c.Font, "0") / 2.0);
    WriteMiddleAt(c.Font, column, c.NumeratorRow - Rnd(Height(c.Font, numerator) / 2.0), numerator);
    WriteMiddleAt(c.Font, column, c.DenominatorRow - Rnd(Height(c.Font, "8") / 2.0), "8");
    EXPECT_EQ(Differences(), 0);
}

INSTANTIATE_TEST_SUITE_P(Print, PrintTimeSignature,
                         testing::Values(TimeSignatureCase{"first_bar", 1, false, 12, 60},
                                         TimeSignatureCase{"later_bar", 2, false, 12, 52},
                                         TimeSignatureCase{"later_bar_one_digit", 2, false, 6, 52},
                                         TimeSignatureCase{"repeat_start", 2, true, 12, 66},
                                         TimeSignatureCase{"repeat_start_at_bar_1", 1, true, 12, 66},
                                         TimeSignatureCase{"four_strings", 2, false, 7, 52, 4,
                                                           FontSpec{MusicFontFace, 15}, 88, 105}),
                         [](const auto& info) { return std::string(info.param.Name); });

// On a bass's four strings (8.25 units high against a guitar's 13.75) the two numbers stand 4.1 units
// apart: at the guitar's size the upper digit's foot ran into the lower one. They print smaller, with
// blank rows between their ink, for a numerator of one digit or two.
TEST_F(PrintPainterTest, ATimeSignaturesDigitsStandApartOnAFourStringStaff)
{
    Score().FirstTrack->StringCount = 4;
    for (const auto& [numerator, denominator] : {std::pair{4, 4}, std::pair{7, 8}, std::pair{12, 8}}) {
        SCOPED_TRACE(testing::Message() << numerator << "/" << denominator);
        Clear(Bitmap);
        DrawPrintTimeSignature(*Cell(), 1, numerator, denominator, 20, 0);
        std::vector<int> inked;
        for (int row = 0; row < Bitmap.Height(); ++row) {
            if (!InkIn(0, row, Bitmap.Width() - 1, row).Empty()) {
                inked.push_back(row);
            }
        }
        ASSERT_FALSE(inked.empty());
        int runs = 1;
        for (std::size_t i = 1; i < inked.size(); ++i) {
            runs += inked[i] > inked[i - 1] + 1 ? 1 : 0;
        }
        EXPECT_EQ(runs, 2) << "the digits run together";
    }
}

TEST_F(PrintPainterTest, TwoDigitTimeSignatureStaysClearOfTheBarLineBeforeIt)
{
    // Bar 2's opening line is the end line of bar 1, drawn left of x 0: columns 39 and 40. The "12"
    // starts where a single digit would, half a digit left of column 52.
    GrowTo(2);
    cMesurePiste* cell = Score().CellAt(2, 1);
    DrawPrintBarLine(*cell, bwThin, bsLeftOfX, false, 20, 0);
    const InkBox line = AllInk();
    Clear(Bitmap);
    DrawPrintTimeSignature(*cell, 2, 12, 8, 20, 0);
    const InkBox digits = AllInk();
    ASSERT_EQ(line.Right, 40);
    EXPECT_GE(digits.Left, 52 - Rnd(Width(Glyphs25, "0") / 2.0));
    EXPECT_GT(digits.Left, line.Right + 1) << "the digits touch the bar line";
}

TEST_F(PrintPainterTest, ATwoDigitTimeSignatureTakesADigitMoreRoom)
{
    // 3.5 units for one digit; "12" or "16" in either number adds the width of "0" (pixels / 4).
    const double digit = Width(Glyphs25, "0") / 4.0;
    EXPECT_DOUBLE_EQ(PrintTimeSignatureWidth(4, 4), 3.5);
    EXPECT_DOUBLE_EQ(PrintTimeSignatureWidth(12, 8), 3.5 + digit);
    EXPECT_DOUBLE_EQ(PrintTimeSignatureWidth(3, 16), 3.5 + digit);
}

// Clefs and key signs with the notation staff 40 below y 20 (top line y 60, row 240; 2 per line). A
// staff step s lies 78 - s below y: the signs are centred there, 2 apart from where the key starts.
struct KeySign
{
    const char* Glyph;
    int Step;
};

struct ClefAndKeyCase
{
    const char* Name;
    int PreviousKey; // 99: the track's first bar
    int Key;
    bool Bass;
    bool Drum;
    std::vector<KeySign> Signs;
    bool SystemStart = false; // the later bar starts a system
};

class PrintClefAndKey : public PrintPainterTest, public testing::WithParamInterface<ClefAndKeyCase>
{
};

TEST_P(PrintClefAndKey, DrawsTheSignsAtTheirSteps)
{
    const ClefAndKeyCase& c = GetParam();
    Affichage->ShowNotation = 1;
    SetTuning(c.Bass ? std::vector<int>{43, 38, 33, 28} : std::vector<int>{64, 59, 55, 50, 45, 40});
    Track().Drum = c.Drum;
    GrowTo(2);
    const bool first = c.PreviousKey == 99;
    Score().CellAt(1, 1)->Bar->Key = static_cast<int8_t>(first ? c.Key : c.PreviousKey);
    Score().CellAt(2, 1)->Bar->Key = static_cast<int8_t>(c.Key);
    SystemFirstBar = c.SystemStart ? 2 : 1;
    DrawPrintClefAndKey(*Score().CellAt(first ? 1 : 2, 1), 20, 0);

    // The column x + 3 (column 52); at the first bar, and at the start of every system, the clef
    // stands there and the key 6.5 further (x 9.5, column 78).
    int keyStart = 52;
    if (first || c.SystemStart) {
        const char* clef = c.Drum ? "]" : c.Bass ? ";" : ":";
        const int row = c.Drum ? 256 : c.Bass ? 248 : 264; // middle line, F line, G line
        WriteCentredOn(Glyphs25, 52, row, clef);
        keyStart = 78;
    }
    for (std::size_t i = 0; i < c.Signs.size(); ++i) {
        const int row = 4 * (20 + 78 - c.Signs[i].Step);
        WriteCentredOn(Glyphs20, keyStart + 8 * static_cast<int>(i), row, c.Signs[i].Glyph);
    }
    EXPECT_EQ(Differences(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Print, PrintClefAndKey,
    testing::Values(
        ClefAndKeyCase{"treble_two_sharps", 99, 2, false, false, {{"D", 38}, {"D", 35}}},
        ClefAndKeyCase{"treble_two_flats", 99, -2, false, false, {{"E", 34}, {"E", 37}}},
        // A bass clef lowers every sign by 2 steps.
        ClefAndKeyCase{"bass_one_sharp", 99, 1, true, false, {{"D", 36}}},
        ClefAndKeyCase{"drum_clef_without_key", 99, 3, false, true, {}},
        ClefAndKeyCase{"three_flats_to_C", -3, 0, false, false, {{"F", 34}, {"F", 37}, {"F", 33}}},
        ClefAndKeyCase{"three_flats_to_C_bass", -3, 0, true, false, {{"F", 32}, {"F", 35}, {"F", 31}}},
        // A new key of 0 takes the flat positions, whatever it cancels.
        ClefAndKeyCase{"two_sharps_to_C", 2, 0, false, false, {{"F", 34}, {"F", 37}}},
        ClefAndKeyCase{"two_sharps_to_one", 2, 1, false, false, {{"D", 38}, {"F", 35}}},
        ClefAndKeyCase{"one_flat_to_three", -1, -3, false, false, {{"E", 34}, {"E", 37}, {"E", 33}}},
        ClefAndKeyCase{"same_key", 2, 2, false, false, {}},
        // A system starts again with its clef and whole key, so that the line reads on its own; a key
        // that changes there still gets its naturals.
        ClefAndKeyCase{"same_key_starting_a_system", 2, 2, false, false, {{"D", 38}, {"D", 35}}, true},
        ClefAndKeyCase{
            "two_sharps_to_one_starting_a_system", 2, 1, false, false, {{"D", 38}, {"F", 35}}, true}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PrintPainterTest, ClefAndKeyNeedTheNotationStaff)
{
    Cell()->Bar->Key = 3;
    DrawPrintClefAndKey(*Cell(), 20, 0);
    EXPECT_TRUE(AllInk().Empty());
}

// Tuning names in the notes font one point smaller without style (Arial 8), right-aligned at x - 2
// (x 0: column 32) and centred on the string lines (rows 80, 91 .. 135 at y 20).
struct TuningCase
{
    const char* Name;
    std::vector<int> Tuning;
    std::vector<const char*> Names; // none: nothing is drawn
};

class PrintTuning : public PrintPainterTest, public testing::WithParamInterface<TuningCase>
{
};

TEST_P(PrintTuning, NamesOnlyTuningsOtherThanTheStandardOnes)
{
    SetTuning(GetParam().Tuning);
    DrawPrintTuning(*Cell(), 0);
    const std::vector<int> rows{80, 91, 102, 113, 124, 135};
    for (std::size_t s = 0; s < GetParam().Names.size(); ++s) {
        const FontSpec font{"Arial", 8};
        const std::string name = GetParam().Names[s];
        WriteRightOf(font, 32, rows[s] - Rnd(Height(font, name) / 2.0), name);
    }
    EXPECT_EQ(Differences(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Print, PrintTuning,
    testing::Values(TuningCase{"guitar", {64, 59, 55, 50, 45, 40}, {}},
                    TuningCase{"drop_D", {64, 59, 55, 50, 45, 38}, {"E", "B", "G", "D", "A", "D"}},
                    TuningCase{"six_string_bass", {47, 43, 38, 33, 28, 23}, {}},
                    TuningCase{"five_string_bass", {43, 38, 33, 28, 23}, {}},
                    TuningCase{"bass", {43, 38, 33, 28}, {}},
                    TuningCase{"bass_tuned_down", {42, 37, 32, 27}, {"F#", "C#", "G#", "D#"}},
                    TuningCase{"guitar_strings_on_a_bass", {64, 59, 55, 50}, {"E", "B", "G", "D"}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PrintPainterTest, BarNumberStandsCentredWithItsBottomOneAboveTheFirstLine)
{
    DrawPrintBarNumber(17, 25);
    const FontSpec font{"Arial", 6};
    // Bottom at y 19 (row 76), centred on column 140.
    WriteMiddleAt(font, 140, 76 - Height(font, "17"), "17");
    EXPECT_EQ(Differences(), 0);

    Clear(Bitmap);
    ParamImp.AffNum_Prt = false;
    DrawPrintBarNumber(17, 25);
    EXPECT_TRUE(AllInk().Empty());
}

// The header at the top margin y 15. The title (Arial 20 bold) is centred on the zone's middle,
// column (188 - 10 + 10) x 4 / 2 = 376, its top at row 60; the track name at half the title's size
// without style 10 lower (row 100); the author (Arial 10 bold) right-aligned on the right margin
// (column 712) and the instructions (Arial 10 italic) from the left margin (column 40), both at y 35
// (row 140); the capo (Arial 10) at y 42 (row 168), 18 right of the margin after the triplet figure.
struct HeaderCase
{
    const char* Name;
    bool Multitrack;
    bool TripletFeel;
    int Capo;
};

class PrintHeader : public PrintPainterTest, public testing::WithParamInterface<HeaderCase>
{
};

TEST_P(PrintHeader, PlacesEachField)
{
    const HeaderCase& c = GetParam();
    cInformations& info = *Score().Informations;
    info.Title = "Blue Water";
    info.Author = "J. Doe";
    info.Instructions = "Slowly";
    info.TripletFeel = c.TripletFeel;
    Track().Name = "Lead";
    Track().Capo = c.Capo;
    PutCursor(1, 1);
    Affichage->MultitrackView = c.Multitrack;
    ParamImp.PenY = 15;
    DrawPageHeader();

    WriteMiddleAt(FontSpec{"Arial", 20, fsBold}, 376, 60, "Blue Water");
    if (!c.Multitrack) {
        WriteMiddleAt(FontSpec{"Arial", 10}, 376, 100, "(Lead)");
    }
    WriteRightOf(FontSpec{"Arial", 10, fsBold}, 712, 140, "J. Doe");
    Write(FontSpec{"Arial", 10, fsItalic}, 40, 140, "Slowly");
    if (c.Capo > 0 && !c.Multitrack) {
        Write(FontSpec{"Arial", 10}, c.TripletFeel ? 112 : 40, 168, "Capo " + std::to_string(c.Capo));
    }
    if (!c.TripletFeel) {
        EXPECT_EQ(Differences(), 0);
        return;
    }
    // The figure's heads have their top at y 45 (row 180), the first from the left margin: compare
    // all but its band, then find its heads and its "=" and "3".
    EXPECT_EQ(DifferencesIn(0, 0, 751, 1079, TRect{0, 157, 100, 186}), 0);
    for (const double left : {0.0, 3.0, 8.0, 12.0}) {
        // The middle of a head 1.2 wide and 0.8 high.
        EXPECT_NE(PixelAt(Rnd((10 + left + 0.6) * 4), 181), clWhite) << left;
    }
    EXPECT_FALSE(InkIn(62, 171, 80, 186).Empty()) << "the equals sign at x 5.5, y 42.7";
    EXPECT_TRUE(InkIn(0, 150, 38, 186).Empty()) << "nothing left of the margin";
}

INSTANTIATE_TEST_SUITE_P(Print, PrintHeader,
                         testing::Values(HeaderCase{"single_track", false, false, 0},
                                         HeaderCase{"capo", false, false, 2},
                                         HeaderCase{"capo_after_the_triplet_feel", false, true, 2},
                                         HeaderCase{"multitrack_hides_name_and_capo", true, false, 2}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The header's lines come from the title, the words author and the instructions only: the subtitle,
// artist, album, copyright and tablature author never reach the page, and an artist does not stand
// in for a missing words author. Same places as above.
struct HeaderFieldsCase
{
    const char* Name;
    bool OtherFields;
    const char* WordsAuthor;
};

void PrintTo(const HeaderFieldsCase& c, std::ostream* os)
{
    *os << c.Name;
}

class PrintHeaderFields : public PrintPainterTest, public testing::WithParamInterface<HeaderFieldsCase>
{
};

TEST_P(PrintHeaderFields, AreTitleWordsAuthorAndInstructions)
{
    const HeaderFieldsCase& c = GetParam();
    cInformations& info = *Score().Informations;
    info.Title = "Blue Water";
    info.Author = c.WordsAuthor;
    info.Instructions = "Slowly";
    if (c.OtherFields) {
        info.SubTitle = "Live version";
        info.Artist = "The Quays";
        info.Album = "Low Tide";
        info.Copyright = "2026";
        info.Tab = "R. Roe";
    }
    Track().Name = "Lead";
    PutCursor(1, 1);
    ParamImp.PenY = 15;
    DrawPageHeader();

    WriteMiddleAt(FontSpec{"Arial", 20, fsBold}, 376, 60, "Blue Water");
    WriteMiddleAt(FontSpec{"Arial", 10}, 376, 100, "(Lead)");
    WriteRightOf(FontSpec{"Arial", 10, fsBold}, 712, 140, c.WordsAuthor);
    Write(FontSpec{"Arial", 10, fsItalic}, 40, 140, "Slowly");
    EXPECT_EQ(Differences(), 0);
}

INSTANTIATE_TEST_SUITE_P(Print, PrintHeaderFields,
                         testing::Values(HeaderFieldsCase{"words_author_among_the_others", true, "J. Doe"},
                                         HeaderFieldsCase{"artist_without_words_author", true, ""},
                                         HeaderFieldsCase{"no_author_at_all", false, ""}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PrintPainterTest, HeaderShowsOnlyTheFieldsAskedFor)
{
    cInformations& info = *Score().Informations;
    info.Title = "Blue Water";
    info.Author = "J. Doe";
    info.Instructions = "Slowly";
    info.TripletFeel = 1;
    Track().Capo = 2;
    ParamImp.PenY = 15;
    ParamImp.AffTitre_Prt = ParamImp.AffAuteur_Prt = ParamImp.AffComment_Prt = ParamImp.AffTriplet_Prt =
        false;
    DrawPageHeader();
    EXPECT_TRUE(AllInk().Empty());
}

// The footer (Arial 8 bold italic) ends on the right margin (column 712) and on the bottom margin
// (270 - 10 = 260, row 1040).
struct FooterCase
{
    const char* Name;
    bool Multitrack;
    const char* Text;
};

class PrintFooter : public PrintPainterTest, public testing::WithParamInterface<FooterCase>
{
};

TEST_P(PrintFooter, SitsInTheBottomRightCorner)
{
    Score().Informations->Title = "Blue Water";
    Track().Name = "Lead";
    PutCursor(1, 1);
    Affichage->MultitrackView = GetParam().Multitrack;
    DrawPageFooter(3);
    const FontSpec font{"Arial", 8, fsBold | fsItalic};
    const std::string text = GetParam().Text;
    WriteRightOf(font, 712, 1040 - Height(font, text), text);
    EXPECT_EQ(Differences(), 0);
}

INSTANTIATE_TEST_SUITE_P(Print, PrintFooter,
                         testing::Values(FooterCase{"single_track", false, "Blue Water (Lead) - 3"},
                                         FooterCase{"multitrack", true, "Blue Water - 3"}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PrintPainterTest, NoFooterWhenPageNumbersAreOff)
{
    ParamImp.AffNumP_Prt = false;
    DrawPageFooter(3);
    EXPECT_TRUE(AllInk().Empty());
}

// A six-string diagram anchored at x 100 (from the page edge) and y 100: pitch r = 1.6, grid from
// x 96 to 104 (columns 384 to 416) and from y 92 to 100 (rows 368 to 400); strings at columns 384,
// 390, 397, 403, 410, 416, string 1 at the right; fret rows' middles at y 92.8 + 1.6 k (rows 371,
// 378, 384, 390, 397). Marks of radius 0.457 (1.8 pixels) stand 0.914 above the grid, and a further
// 0.533 above it behind the nut at y 91.47 (row 366).
class PrintChordDiagram : public PrintPainterTest
{
protected:
    ChordRecord Chord(std::array<int32_t, 6> frets, int baseFret = 1)
    {
        ChordRecord chord;
        chord.BaseFret = baseFret;
        for (std::size_t s = 0; s < 6; ++s) {
            chord.Frets[s + 1] = frets[s];
        }
        return chord;
    }
    static int StringColumn(int string) { return std::array{416, 410, 403, 397, 390, 384}[string - 1]; }
    bool Ink(int x, int y) const { return PixelAt(x, y) != clWhite; }
};

TEST_F(PrintChordDiagram, DrawsTheGridNutAndMarks)
{
    // C major: 0 1 0 2 3 x from string 1.
    DrawPrintChordDiagram(*Cell(), Chord({0, 1, 0, 2, 3, -1}), false, 100, 100);
    for (const int row : {368, 374, 381, 387, 394, 400}) {
        EXPECT_TRUE(Ink(387, row)) << "fret line " << row;
    }
    for (int s = 1; s <= 6; ++s) {
        EXPECT_TRUE(Ink(StringColumn(s), 398)) << "string line " << s;
    }
    EXPECT_TRUE(Ink(387, 366)) << "the nut";
    // Muted string 6: a cross, inked at its centre (row 362.2); open strings 1 and 3: circles, white
    // at the centre, inked around it.
    EXPECT_TRUE(Ink(384, 362));
    for (const int s : {1, 3}) {
        EXPECT_FALSE(Ink(StringColumn(s), 362)) << s;
        EXPECT_FALSE(InkIn(StringColumn(s) - 2, 359, StringColumn(s) + 2, 365).Empty()) << s;
    }
    // Fretted: string 2 at fret 1, string 4 at fret 2, string 5 at fret 3; string 6 has no dot.
    EXPECT_TRUE(Ink(410, 371));
    EXPECT_TRUE(Ink(397, 378));
    EXPECT_TRUE(Ink(390, 384));
    EXPECT_FALSE(Ink(393, 378)) << "between two strings";
    EXPECT_TRUE(InkIn(0, 402, 751, 1079).Empty()) << "no fingering or name asked for";
}

TEST_F(PrintChordDiagram, AHigherBaseFretIsNumberedInsteadOfTheNut)
{
    // Frets 5 7 7 6 5 5: the dots on rows 1 and 3 (y 92.8 and 96: rows 371 and 384).
    DrawPrintChordDiagram(*Cell(), Chord({5, 7, 7, 6, 5, 5}, 5), false, 100, 100);
    EXPECT_TRUE(InkIn(380, 360, 420, 367).Empty()) << "no nut and no marks above the grid";
    EXPECT_TRUE(Ink(403, 384));
    EXPECT_TRUE(Ink(397, 378));
    // "5" in Arial 6 right-aligned at x 96 - 1.07 (column 380), its top at row 366.
    // String 6's dot reaches column 382; the label ends 0.6 before it.
    const InkBox label = InkIn(340, 360, 381, 400);
    ASSERT_FALSE(label.Empty());
    EXPECT_LE(label.Right, 380);
    EXPECT_GE(label.Right, 376);
    EXPECT_GE(label.Top, 366);
}

// By a system's first beat a diagram anchored at x 14 would have its grid start on the left margin (x
// 10, column 40), and its base fret's number, or a name wider than the grid, stand in the margin: the
// diagram moves right until they start on it. The "9" (w columns wide) then starts at column 40 and
// the grid at 40 + w + 1.07 x 4, column 44 + w; "F#m7(b5)" (Arial 7, W columns) starts at column 40,
// centred on the grid, which so starts W / 2 - 16 columns further right than without it.
TEST_F(PrintChordDiagram, ABaseFretNumberOrAWideNameByTheLeftMarginStaysInsideIt)
{
    const int w = Width(FontSpec{"Arial", 6}, "9");
    DrawPrintChordDiagram(*Cell(), Chord({9, 10, 11, 11, 9, -1}, 9), false, 100, 14);
    EXPECT_TRUE(InkIn(0, 0, 39, 1079).Empty());
    const InkBox number = InkIn(0, 360, 43 + w - 2, 380);
    ASSERT_FALSE(number.Empty());
    EXPECT_LE(number.Left, 41);
    EXPECT_TRUE(Ink(44 + w, 398)) << "the grid's first string";
    EXPECT_FALSE(Ink(43 + w, 398));

    ClearBitmap();
    ChordRecord chord = Chord({-1, 1, 2, 1, 2, -1});
    chord.Name = "F#m7(b5)";
    const int W = Width(FontSpec{"Arial", 7}, chord.Name);
    ASSERT_GT(W, 32) << "a name wider than the grid";
    DrawPrintChordDiagram(*Cell(), chord, true, 100, 14);
    EXPECT_TRUE(InkIn(0, 0, 39, 1079).Empty());
    EXPECT_LE(InkIn(0, 401, 751, 1079).Left, 41) << "the name";
    const int grid = 40 + Rnd(W / 2.0) - 16;
    EXPECT_TRUE(Ink(grid, 398));
    EXPECT_FALSE(Ink(grid - 1, 398));
}

TEST_F(PrintChordDiagram, ABarreIsOneBarWithRoundEnds)
{
    // F: a barre of fret 1 over strings 1 to 6, and frets 2, 3, 3 on strings 3, 4, 5.
    ChordRecord chord = Chord({1, 1, 2, 3, 3, 1});
    chord.BarreCount = 1;
    chord.BarreFret[1] = 1;
    chord.BarreFirstString[1] = 1;
    chord.BarreLastString[1] = 6;
    DrawPrintChordDiagram(*Cell(), chord, false, 100, 100);
    for (int x = 383; x <= 417; ++x) {
        EXPECT_TRUE(Ink(x, 371)) << x;
    }
    EXPECT_TRUE(Ink(403, 378));
    EXPECT_TRUE(Ink(397, 384));
}

TEST_F(PrintChordDiagram, FingeringRowAndNameStandUnderTheGrid)
{
    ChordRecord chord = Chord({0, 1, 0, 2, 3, -1});
    chord.Name = "C";
    chord.ShowFingering = 1;
    chord.Fingers = {0, ChordRecord::FingerUndefined, 1, ChordRecord::FingerUndefined, 2, 3, 0, 0};
    DrawPrintChordDiagram(*Cell(), chord, true, 100, 100);
    // The row's top at y 100.4 (row 402): Arial 6 centred under each string.
    const FontSpec small{"Arial", 6};
    const std::vector<const char*> fingers{"-", "1", "-", "2", "3", "T"};
    const int rowHeight = Height(small, "T");
    for (int s = 1; s <= 6; ++s) {
        WriteMiddleAt(small, StringColumn(s), 402, fingers[static_cast<std::size_t>(s - 1)]);
    }
    // The name (Arial 7) centred on the grid's middle (column 400) below the row.
    WriteMiddleAt(FontSpec{"Arial", 7}, 400, 402 + rowHeight, "C");
    EXPECT_EQ(DifferencesIn(0, 401, 751, 1079), 0);
}

TEST_F(PrintChordDiagram, NameNeedsTheFlagAndTheSetting)
{
    ChordRecord chord = Chord({0, 1, 0, 2, 3, -1});
    chord.Name = "C";
    DrawPrintChordDiagram(*Cell(), chord, false, 100, 100);
    ParamImp.AffChordsName_Prt = false;
    DrawPrintChordDiagram(*Cell(), chord, true, 100, 100);
    EXPECT_TRUE(InkIn(0, 402, 751, 1079).Empty());
}

} // namespace
