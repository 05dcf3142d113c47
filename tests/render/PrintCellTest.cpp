#include "PrintFixture.h"
#include "render/uImpressionCellule.h"
#include "render/uImpressionNotes.h"
#include "render/uImpressionPortee.h"
#include "render/uImpressionRythme.h"
#include "score/uDiagramme.h"
#include "score/uPartition.h"
#include "tests/support/CaseName.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The page of the print painter tests: 4 pixels per print unit, x print units from the left margin at
// column 4 (x + 10), y at row 4 y, the first string line at y 20. Beat i (from 1) stands at x = 10 i,
// column 40 i + 40. Six strings 2.75 apart put the rhythm baseline at 20 + 6 x 2.75 + 4 = 40.5
// (row 162): the first beam covers the rows of 40 to 40.5 (160 and 161), the second those of 39 to 39.5
// (156 and 157). Stems are round(0.15 x 4) = 1 pixel wide, in x's column.
class PrintCellTest : public PrintFixture
{
protected:
    void SetUp() override
    {
        PrintFixture::SetUp();
        ParamImp.AffEff_Prt = false;
    }

    static int Row(double y) { return Rnd(y * 4); }
    static int Column(double x) { return Rnd((x + 10) * 4); }

    // The beats, each with a note on string 1 unless it is a rest, placed at x = 10, 20, ...
    void Place(const std::vector<BeatSpec>& beats)
    {
        SetBeats(Cell(), beats);
        for (int i = 1; i <= Cell()->BeatCount; ++i) {
            if (beats[static_cast<std::size_t>(i - 1)].Status == btNotes) {
                Play(Beat(i), 1, 0);
            }
            PrintValuesOf(*Beat(i)).PrintX = 10.0 * i;
        }
        Prepare();
    }
    ChordRecord& ChordOf(int beat)
    {
        Beat(beat)->Diagram() = std::make_unique<cDiagramme>();
        return Beat(beat)->Diagram()->Chord;
    }
    void SetText(int beat, const std::string& text)
    {
        Beat(beat)->Text() = std::make_unique<cTexte>();
        Beat(beat)->Text()->Text = text;
    }

    // The bracket of a triplet of eighths on the first three beats, as BracketsACompleteTripletUnderTheRhythm
    // works it out.
    void ExpectTripletBracket()
    {
        Fill(80, 168, 80, 172);
        Fill(80, 172, 160, 172);
        Fill(160, 169, 160, 172);
        const FontSpec font{"Arial", 8, fsItalic};
        Write(font, 120 - Rnd(Width(font, " 3 ") / 2.0), 172 - Rnd(Height(font, " 3 ") / 2.0), " 3 ", true);
    }

    // How far a stem keeps from the middle of a fret number's line: 0.2 plus half the height of "0" in
    // the bold 9-point notes font.
    double Clearance() { return 0.2 + Height(FontSpec{"Arial", 9, fsBold}, "0") / 4.0 / 2; }
    static double StringLine(int string) { return 20 + (string - 1) * 2.75; }
};

// The rhythm row of a cell as the cell painter draws it, below the tablature (the rows from 136 on;
// the notes above it are another painter's). Stems of notes on string 1 come down to row 161.
struct RhythmCase
{
    const char* Name;
    std::vector<BeatSpec> Beats;
    std::vector<int> NoteStems; // columns of full stems
    std::vector<int> RestStems; // columns of the short stems of rests, from rb - 4 (row 146)
    std::vector<TRect> Beams;   // filled, right and bottom excluded
    TRect Elsewhere{};          // drawn by another test
};

class PrintRhythmRow : public PrintCellTest, public testing::WithParamInterface<RhythmCase>
{
};

TEST_P(PrintRhythmRow, DrawsStemsAndBeamsUnderTheTablature)
{
    const RhythmCase& c = GetParam();
    Place(c.Beats);
    DrawPrintCell(*Cell(), 1);
    for (const int column : c.NoteStems) {
        Fill(column, 136, column, 161);
    }
    for (const int column : c.RestStems) {
        Fill(column, 146, column, 161);
    }
    for (const TRect& beam : c.Beams) {
        Fill(beam.Left, beam.Top, beam.Right - 1, beam.Bottom - 1);
    }
    EXPECT_EQ(DifferencesIn(0, 136, 751, 175, c.Elsewhere), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Print, PrintRhythmRow,
    testing::Values(
        RhythmCase{"TwoEighths", {{1}, {1}}, {80, 120}, {}, {{80, 160, 121, 162}}},
        RhythmCase{"TwoSixteenths", {{2}, {2}}, {80, 120}, {}, {{80, 160, 121, 162}, {80, 156, 121, 158}}},
        // The beams cross the rest, which keeps a short stem of its own.
        RhythmCase{"SixteenthRestBetweenSixteenths",
                   {{2}, {2, 1, 0, btRest}, {2}},
                   {80, 160},
                   {120},
                   {{80, 160, 161, 162}, {80, 156, 161, 158}}},
        RhythmCase{"QuarterRestAlone", {{0, 1, 0, btRest}}, {}, {}, {}},
        // A quarter note: a stem and no beam.
        RhythmCase{"Quarter", {{0}}, {80}, {}, {}},
        // A half note: a stem of 2 units above the baseline (38.5, row 154); a whole note: nothing.
        RhythmCase{"Half", {{-1}}, {}, {}, {{80, 154, 81, 162}}}, RhythmCase{"Whole", {{-2}}, {}, {}, {}},
        // The sixteenth after a dotted eighth: the beam of both, and its own second beam as a stub of
        // 2 units towards the eighth (x 18 to 20, columns 112 to 120). The eighth's dot is apart.
        RhythmCase{"DottedEighthAndSixteenth",
                   {{1, 1, 1}, {2}},
                   {80, 120},
                   {},
                   {{80, 160, 121, 162}, {112, 156, 121, 158}},
                   {82, 154, 88, 160}}),
    [](const auto& info) { return std::string(info.param.Name); });

// The dot of a dotted eighth whose beam goes right: 1 unit right of x (x 11, column 84), centred on the
// second beam level (40.5 - 0.25 - 1 = 39.25, row 157), radius 0.25 (one pixel).
TEST_F(PrintCellTest, DotsABeamedDottedEighthRightOfItsStemOnTheNextBeamLevel)
{
    Place({{1, 1, 1}, {2}});
    DrawPrintRhythmBeams(*Cell(), 1);
    const InkBox dot = InkIn(82, 150, 90, 165);
    EXPECT_EQ(dot.Left, 83);
    EXPECT_EQ(dot.Right, 85);
    EXPECT_EQ(dot.Top, 156);
    EXPECT_EQ(dot.Bottom, 158);
}

// Notes on strings 1, 4 and 5: a segment joins 1 and 4 through the tablature (from under the first
// fret number to above the fourth), none joins the adjacent 4 and 5, and the stem leaves from under the
// lowest note.
TEST_F(PrintCellTest, JoinsFarApartNotesThroughTheTablature)
{
    Place({{1}});
    Play(Beat(1), 4, 3);
    Play(Beat(1), 5, 2);
    Prepare();
    DrawPrintRhythmStem(*Cell(), 1);
    Fill(80, Row(StringLine(1) + Clearance()), 80, Row(StringLine(4) - Clearance()) - 1);
    Fill(80, Row(StringLine(5) + Clearance()), 80, 161);
    EXPECT_EQ(Differences(), 0);
}

// A triplet of eighths adding up to 480 ticks: a bracket from x 10 to x 30 whose line lies at
// 40.5 + 1 + 1.5 = 43 (row 172), its hooks up to 40.5 + 1 + 0.5 = 42 (row 168), a one-pixel pen that
// leaves out the end of each stroke, and " 3 " on a white box centred on x 20 (column 120).
TEST_F(PrintCellTest, BracketsACompleteTripletUnderTheRhythm)
{
    Place({{1, 3}, {1, 3}, {1, 3}});
    DrawPrintTuplets(*Cell());
    ExpectTripletBracket();
    EXPECT_EQ(Differences(), 0);
}

// A lone triplet eighth closes no group: its number alone, centred on x and on row 172.
TEST_F(PrintCellTest, NumbersALoneTripletWithoutBracket)
{
    Place({{1, 3}, {0}});
    DrawPrintTuplets(*Cell());
    const FontSpec font{"Arial", 8, fsItalic};
    Write(font, 80 - Rnd(Width(font, "3") / 2.0), 172 - Rnd(Height(font, "3") / 2.0), "3");
    EXPECT_EQ(Differences(), 0);
}

// The 4 and 8 some files hold time the plain value: nothing is printed for them.
TEST_F(PrintCellTest, PrintsNoMarkForBeatsOfFourOrEight)
{
    Place({{1, 4}, {1, 4}, {1, 8}, {1, 8}});
    DrawPrintTuplets(*Cell());
    EXPECT_EQ(Differences(), 0);
    EXPECT_EQ(PrintTupletsBottom(*Cell()), 0);
}

// Beside a triplet that does print, beats of 4 and 8 still print no number under them (columns 200
// and 240): the triplet's bracket alone, as above.
TEST_F(PrintCellTest, PrintsNoNumberForBeatsOfFourOrEightAfterATriplet)
{
    Place({{1, 3}, {1, 3}, {1, 3}, {1, 4}, {1, 8}});
    DrawPrintTuplets(*Cell());
    ExpectTripletBracket();
    EXPECT_EQ(Differences(), 0);
}

// Stem-end tuplets of the notation staff below, stems up. The tablature's own numbers stand on row
// 172 (y 43), a text height h (in pixels) high; a stem-end number needs that much again under them,
// and keeps 2 units over the group's highest stem end: its bracket line there (hooks 0.75 below, 3
// rows), a lone number with its bottom at the stem end. High notes bring the stem ends up to y 44 (row
// 176), where a number would stand on the beam or flags: it stands under the heads instead. The open
// first string's heads (an E in the top space, step 37) are centred on 98 - 37 = 61: the bracket's line
// is a half head, the bracket's 1.5 and a unit lower, at 64.5 (row 258), from 1.8 left of the first
// beat to 0.2 left of the last (columns 73 and 159), its hooks 0.75 up (row 255) and its label on the
// middle column, round(19) (column 116); a lone number is centred on the same row, a unit left of its
// beat (column 76). Lower, at y 52 (row 208), the bracket's line is at 50 (row 200); a beam rising to
// y 50 in the middle of the group takes it up to 48 (row 192).
TEST_F(PrintCellTest, StemEndTupletsStandClearOfTheTablaturesNumbersAndOfTheBeam)
{
    const FontSpec font{"Arial", 8, fsItalic};
    const int h = Height(font, "3");
    const int w = Width(font, " 3 ");
    const auto tablatureBracket = [&] {
        Fill(80, 168, 80, 172);
        Fill(80, 172, 160, 172);
        Fill(160, 169, 160, 172);
        Write(font, 120 - Rnd(w / 2.0), 172 - Rnd(h / 2.0), " 3 ", true);
    };
    const auto stemBracket = [&](int line) {
        Fill(80, line, 80, line + 3);
        Fill(80, line, 160, line);
        Fill(160, line, 160, line + 2);
        Write(font, 120 - Rnd(w / 2.0), line - Rnd(h / 2.0), " 3 ", true);
    };
    const int lone = Width(font, "3");
    const auto tablatureNumber = [&] { Write(font, 80 - Rnd(lone / 2.0), 172 - Rnd(h / 2.0), "3"); };
    const auto underHeads = [&] {
        Fill(73, 255, 73, 258);
        Fill(73, 258, 159, 258);
        Fill(159, 256, 159, 258);
        Write(font, 116 - Rnd(w / 2.0), 258 - Rnd(h / 2.0), " 3 ", true);
    };
    struct Case
    {
        const char* name;
        std::vector<BeatSpec> beats;
        std::vector<double> stemEnds;
        std::function<void()> expected;
    };
    const std::vector<Case> cases{
        {"a bracketed triplet on high notes",
         {{1, 3}, {1, 3}, {1, 3}},
         {44, 44, 44},
         [&] {
             tablatureBracket();
             underHeads();
         }},
        {"a bracketed triplet on lower notes",
         {{1, 3}, {1, 3}, {1, 3}},
         {52, 52, 52},
         [&] {
             tablatureBracket();
             stemBracket(200);
         }},
        {"a bracketed triplet under a beam rising in the middle",
         {{1, 3}, {1, 3}, {1, 3}},
         {52, 50, 52},
         [&] {
             tablatureBracket();
             stemBracket(192);
         }},
        {"a lone triplet number on a high note",
         {{1, 3}, {0}},
         {44, 44},
         [&] {
             tablatureNumber();
             Write(font, 76 - Rnd(lone / 2.0), 258 - Rnd(h / 2.0), "3");
         }},
        {"a lone triplet number on a lower note",
         {{1, 3}, {0}},
         {52, 52},
         [&] {
             tablatureNumber();
             Write(font, 80 - Rnd(lone / 2.0), 208 - h, "3");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearBitmap();
        Clear(Expected);
        Place(c.beats);
        Affichage->ShowNotation = 1;
        for (int i = 1; i <= Cell()->BeatCount; ++i) {
            PrintValuesOf(*Beat(i)).PrintStemDir = 1;
            PrintValuesOf(*Beat(i)).PrintStemEndY = c.stemEnds[static_cast<std::size_t>(i - 1)];
        }
        DrawPrintTuplets(*Cell());
        c.expected();
        EXPECT_EQ(Differences(), 0);
    }
}

// A chord above the first beat: its name in bold 8-point Arial, left edge half a "C" left of x, centred
// on 20 - 6.8 = 13.2 (row 53); or its diagram, whose grid of 1.6 units hangs from 20 - 8.5 = 11.5
// (row 46) up to 3.5 (row 14), from x 6 to 14 (columns 64 to 96).
struct ChordCase
{
    const char* Name;
    bool Fingered;
    bool ShowDiagrams;
    bool ShowNames;
    bool ExpectName;
    bool ExpectDiagram;
};

class PrintChordAbove : public PrintCellTest, public testing::WithParamInterface<ChordCase>
{
};

TEST_P(PrintChordAbove, PrintsTheNameOrTheDiagram)
{
    const ChordCase& c = GetParam();
    Place({{0}});
    ChordRecord& chord = ChordOf(1);
    chord.Name = "Am";
    if (c.Fingered) {
        chord.Frets = {0, 0, 1, 2, 2, 0, -1, -1};
    }
    ParamImp.AffDiag_Prt = c.ShowDiagrams;
    ParamImp.AffChordsName_Prt = c.ShowNames;
    DrawPrintChordAbove(*Cell(), 1);
    const FontSpec font{"Arial", 8, fsBold};
    if (c.ExpectName) {
        Write(font, 80 - Rnd(Width(font, "C") / 2.0), 53 - Rnd(Height(font, "Am") / 2.0), "Am");
        EXPECT_EQ(Differences(), 0);
    }
    EXPECT_EQ(PixelAt(64, 46) == clBlack && PixelAt(96, 14) == clBlack, c.ExpectDiagram);
    if (!c.ExpectName && !c.ExpectDiagram) {
        EXPECT_TRUE(AllInk().Empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Print, PrintChordAbove,
                         testing::Values(ChordCase{"Diagram", true, true, true, false, true},
                                         ChordCase{"UnfingeredNamed", false, true, true, true, false},
                                         ChordCase{"NameWithoutDiagrams", true, false, true, true, false},
                                         ChordCase{"DiagramWithoutNames", true, true, false, false, true},
                                         ChordCase{"UnfingeredWithoutNames", false, true, false, false,
                                                   false}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A beat text in italic 8-point Arial, left edge half a "C" left of x, centred on 20 - 9.8 = 10.2
// (row 41).
TEST_F(PrintCellTest, PrintsABeatTextAboveTheChords)
{
    Place({{0}});
    SetText(1, "Intro");
    DrawPrintBeatText(*Cell(), 1);
    const FontSpec font{"Arial", 8, fsItalic};
    Write(font, 80 - Rnd(Width(font, "C") / 2.0), 41 - Rnd(Height(font, "C") / 2.0), "Intro");
    EXPECT_EQ(Differences(), 0);
}

// On a system's last beats a text would run past the right margin (x 168 from the left one, column
// 712): it moves left to end there, an italic beat text with its last letter's lean of 0.5 (2 columns)
// before it. At x 165 (column 700) "a tempo, rit.", "F#m7(b5)" and the syllable "Thunderstruck" reach
// past it; at x 100 (column 440) they stand where they always do, half a "C" (the syllable half an
// "A") left of x.
enum class MarginText
{
    BeatText,
    ChordName,
    Lyric
};

struct RightMarginCase
{
    const char* Name;
    MarginText Text;
    double X;
    bool Moved;
};

void PrintTo(const RightMarginCase& c, std::ostream* os)
{
    *os << c.Name;
}

class PrintTextAtTheRightMargin : public PrintCellTest, public testing::WithParamInterface<RightMarginCase>
{
};

TEST_P(PrintTextAtTheRightMargin, EndsInsideTheMargin)
{
    const RightMarginCase& c = GetParam();
    Place({{0}});
    PrintValuesOf(*Beat(1)).PrintX = c.X;
    const int column = Column(c.X);
    if (c.Text == MarginText::Lyric) {
        // Where the syllable's ink lies across the page, against the same text written in the same
        // picture at the place worked out: its rows are another test's.
        Beat(1)->SetLyric(1, "Thunderstruck");
        DrawPrintLyricsAndFingering(*Cell(), *Beat(1), c.X + 10);
        const InkBox drawn = AllInk();
        ClearBitmap();
        const FontSpec font{"Arial", 8, 0};
        const int left = c.Moved ? 712 - Width(font, "Thunderstruck") : column - Rnd(Width(font, "A") / 2.0);
        TCanvas& canvas = Bitmap.Canvas();
        canvas.Font().Assign(Reference(font).Font());
        canvas.Brush().SetStyle(bsClear);
        canvas.TextOut(left, 10, "Thunderstruck");
        const InkBox expected = AllInk();
        ASSERT_FALSE(drawn.Empty());
        EXPECT_EQ(drawn.Left, expected.Left);
        EXPECT_EQ(drawn.Right, expected.Right);
        EXPECT_LE(drawn.Right, 711);
        return;
    }
    if (c.Text == MarginText::ChordName) {
        ChordOf(1).Name = "F#m7(b5)";
        DrawPrintChordAbove(*Cell(), 1);
        const FontSpec font{"Arial", 8, fsBold};
        const int left = c.Moved ? 712 - Width(font, "F#m7(b5)") : column - Rnd(Width(font, "C") / 2.0);
        Write(font, left, 53 - Rnd(Height(font, "F#m7(b5)") / 2.0), "F#m7(b5)");
    } else {
        SetText(1, "a tempo, rit.");
        DrawPrintBeatText(*Cell(), 1);
        const FontSpec font{"Arial", 8, fsItalic};
        const int left =
            c.Moved ? 712 - 2 - Width(font, "a tempo, rit.") : column - Rnd(Width(font, "C") / 2.0);
        Write(font, left, 41 - Rnd(Height(font, "C") / 2.0), "a tempo, rit.");
    }
    EXPECT_EQ(Differences(), 0);
    EXPECT_TRUE(InkIn(712, 0, 751, 1079).Empty());
}

INSTANTIATE_TEST_SUITE_P(
    Print, PrintTextAtTheRightMargin,
    testing::Values(RightMarginCase{"BeatTextOnTheLastBeat", MarginText::BeatText, 165, true},
                    RightMarginCase{"BeatTextWithRoom", MarginText::BeatText, 100, false},
                    RightMarginCase{"ChordNameOnTheLastBeat", MarginText::ChordName, 165, true},
                    RightMarginCase{"ChordNameWithRoom", MarginText::ChordName, 100, false},
                    RightMarginCase{"LyricOnTheLastBeat", MarginText::Lyric, 165, true},
                    RightMarginCase{"LyricWithRoom", MarginText::Lyric, 100, false}),
    [](const auto& info) { return std::string(info.param.Name); });

// The text's raise puts it over the lower frets of a chord diagram of the same beat (10.2 within 3.5 to
// 11.5): the text stands clear above the diagram.
TEST_F(PrintCellTest, KeepsABeatTextClearOfTheChordDiagramBelowIt)
{
    Place({{0}});
    SetText(1, "gjpqy");
    ChordOf(1).Frets = {0, 0, 1, 2, 2, 0, -1, -1};
    DrawPrintBeatText(*Cell(), 1);
    const InkBox text = AllInk();
    ClearBitmap();
    DrawPrintChordAbove(*Cell(), 1);
    const InkBox diagram = AllInk();
    ASSERT_FALSE(text.Empty());
    ASSERT_FALSE(diagram.Empty());
    EXPECT_LT(text.Bottom, diagram.Top);
}

// An alternate ending at x 5 (column 60, its hook to column 100) over a bar whose first beat, at x 10,
// prints a text, a chord name or a diagram, the first string line at y 40: the ending's foot stands a
// unit (4 rows) over the top of what the beat prints. That top is the text cell's, or the diagram's
// marks over its nut: 40 - 8.5 - 5 x 1.6 - 1.6 / 3 - 3 x 1.6 / 3.5 = 21.595 (row 86). The chord name,
// bold, is centred on 40 - 6.8 = 33.2 (row 133); the text, italic, on 40 - 9.8 = 30.2 (row 121), or
// sits right over the diagram's top.
struct EndingOverCase
{
    const char* Name;
    bool Text;
    bool ChordName;
    bool Diagram;
    // The top row of what the beat prints, from the heights of the bold name and of the italic "C".
    int (*Top)(int nameHeight, int textHeight);
};

void PrintTo(const EndingOverCase& c, std::ostream* os)
{
    *os << c.Name;
}

class PrintEndingOver : public PrintCellTest, public testing::WithParamInterface<EndingOverCase>
{
};

TEST_P(PrintEndingOver, StandsClearAboveWhatTheBarPrints)
{
    const EndingOverCase& c = GetParam();
    Place({{0}});
    ParamImp.PenY = 40;
    if (c.ChordName || c.Diagram) {
        ChordRecord& chord = ChordOf(1);
        chord.Name = "Am";
        if (c.Diagram) {
            chord.Frets = {0, 0, 1, 2, 2, 0, -1, -1};
        }
    }
    if (c.Text) {
        SetText(1, "let ring");
    }
    DrawPrintChordAbove(*Cell(), 1);
    DrawPrintBeatText(*Cell(), 1);
    const InkBox above = AllInk();
    ClearBitmap();
    DrawPrintAlternateEnding(*Cell(), 1, 1, 40, 5);
    const InkBox ending = AllInk();

    const int top =
        c.Top(Height(FontSpec{"Arial", 8, fsBold}, "Am"), Height(FontSpec{"Arial", 8, fsItalic}, "C"));
    ASSERT_FALSE(above.Empty());
    EXPECT_EQ(ending.Bottom, top - 4);
    EXPECT_LT(ending.Bottom + 1, above.Top) << "the ending touches what the bar prints";
    EXPECT_EQ(ending.Left, 60);
    EXPECT_EQ(ending.Right, 99);
}

INSTANTIATE_TEST_SUITE_P(
    Print, PrintEndingOver,
    testing::Values(
        EndingOverCase{"ChordDiagram", false, false, true, [](int, int) { return 86; }},
        EndingOverCase{"ChordName", false, true, false, [](int name, int) { return 133 - Rnd(name / 2.0); }},
        EndingOverCase{"BeatText", true, false, false, [](int, int text) { return 121 - Rnd(text / 2.0); }},
        EndingOverCase{"BeatTextOverADiagram", true, false, true, [](int, int text) { return 86 - text; }}),
    [](const auto& info) { return std::string(info.param.Name); });

// Note heads on the staff: step s lies 78 - s below the first string line, the head's middle 0.2 above
// that, its right edge at x's column (80). Open E on string 1 is written E5 (step 37, y 61, row 243);
// open E on string 6 is E3 (step 23, y 75, row 299), below ledger lines at steps 28, 26 and 24 (y 70,
// 72, 74: rows 280, 288, 296), each 3 units long (6 pixels each side of the head's middle).
struct HeadCase
{
    int String;
    int Row;
    std::vector<int> Ledgers;
};

class PrintNotationHead : public PrintCellTest, public testing::WithParamInterface<HeadCase>
{
};

TEST_P(PrintNotationHead, StandsAtItsStaffStep)
{
    Affichage->ShowNotation = 1;
    SetBeats(Cell(), {{0}});
    Play(Beat(1), GetParam().String, 0);
    PrintValuesOf(*Beat(1)).PrintX = 10;
    Prepare();
    DrawPrintNotationHeads(*Cell(), 1);
    const FontSpec head{MusicFontFace, 22};
    const int width = Width(head, "B");
    const int middle = 80 - width + Rnd(width / 2.0);
    for (const int row : GetParam().Ledgers) {
        Fill(middle - 6, row, middle + 6, row);
    }
    Write(head, 80 - width, GetParam().Row - Rnd(Height(head, "B") / 2.0), "B");
    EXPECT_EQ(Differences(), 0);
}

INSTANTIATE_TEST_SUITE_P(Print, PrintNotationHead,
                         testing::Values(HeadCase{1, 243, {}}, HeadCase{6, 299, {280, 288, 296}}),
                         [](const auto& info) { return CaseName(info.param.String, "string"); });

// A close chord's signs stand staggered, as on screen, not one on the other: F#4 on string 1 (fret 2)
// and D#4 on string 2 (fret 4), written F#5 (step 38, the head's middle at 59.8, row 239) and D#5
// (step 36, 61.8, row 247), two steps apart. The highest sign takes the column by the heads, its left
// edge 2 units left of theirs (column 72 less the head's width); the other steps a column of 2 units
// further left (column 64 less it).
TEST_F(PrintCellTest, ACloseChordsSignsStandStaggered)
{
    Affichage->ShowNotation = 1;
    SetBeats(Cell(), {{0}});
    Play(Beat(1), 1, 2);
    Play(Beat(1), 2, 4);
    PrintValuesOf(*Beat(1)).PrintX = 10;
    Prepare();
    DrawPrintNotationHeads(*Cell(), 1);
    const FontSpec head{MusicFontFace, 22};
    const FontSpec sign{MusicFontFace, 20};
    const int width = Width(head, "B");
    for (const int row : {239, 247}) {
        Write(head, 80 - width, row - Rnd(Height(head, "B") / 2.0), "B");
    }
    Write(sign, 72 - width, 239 - Rnd(Height(sign, "D") / 2.0), "D");
    Write(sign, 64 - width, 247 - Rnd(Height(sign, "D") / 2.0), "D");
    EXPECT_EQ(Differences(), 0);
}

// Stems on the staff for heads at step 37 (y 61): up, 0.1 left of x (x 9.9, column 80), from the head's
// middle (60.8, row 243) to 6 units above it (54.8, row 219). A beamed pair shares a beam from the
// stem end to 0.5 below it (rows 219 and 220); a lone eighth carries the flag "H" with its left edge at
// x - 0.175 (column 79), centred 0.4 units above the stem end (54.4, row 218).
struct StaffStemCase
{
    const char* Name;
    std::vector<BeatSpec> Beats;
    bool Beamed;
    bool Flagged;
};

class PrintStaffStems : public PrintCellTest, public testing::WithParamInterface<StaffStemCase>
{
};

TEST_P(PrintStaffStems, DrawsStemsBeamsAndFlags)
{
    Affichage->ShowNotation = 1;
    Place(GetParam().Beats);
    DrawPrintNotationStems(*Cell());
    Fill(80, 219, 80, 242);
    Fill(120, 219, 120, 242);
    if (GetParam().Beamed) {
        Fill(80, 219, 120, 220);
    }
    if (GetParam().Flagged) {
        const FontSpec glyphs{MusicFontFace, 22};
        Write(glyphs, 79, 218 - Rnd(Height(glyphs, "H") / 2.0), "H");
    }
    EXPECT_EQ(Differences(), 0);
    EXPECT_EQ(PrintValuesOf(*Beat(1)).PrintStemDir, 1);
    EXPECT_DOUBLE_EQ(PrintValuesOf(*Beat(1)).PrintStemEndY, 54.8);
}

INSTANTIATE_TEST_SUITE_P(Print, PrintStaffStems,
                         testing::Values(StaffStemCase{"BeamedEighths", {{1}, {1}}, true, false},
                                         StaffStemCase{"LoneEighth", {{1}, {0}}, false, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Open G, B and E on strings 3, 2 and 1 (steps 32, 34 and 37), the B held for a half note: it is a
// second voice, so the chord's stem goes down, 1.9 left of x (x 8.1, column 72), from the highest
// head (61 - 0.2 + 0.8 = 61.6, row 246) to 6 below the lowest (98 - 32 + 6 - 0.2 + 0.8 = 72.6, row
// 290); the B gets a stem up in the up-stem column (x 9.9, column 80) from 0.8 above its head
// (64 - 0.2 - 0.8 = 63, row 252) to 6 units higher (57, row 228).
TEST_F(PrintCellTest, GivesAHeldMiddleNoteAStemOfItsOwnTheOtherWay)
{
    Affichage->ShowNotation = 1;
    Place({{0}});
    Play(Beat(1), 3, 0);
    cNote* held = Play(Beat(1), 2, 0);
    held->OwnDuration = 1;
    held->Duration = dcHalf;
    held->ComputeTicks();
    Prepare();
    DrawPrintNotationStems(*Cell());
    Fill(72, 246, 72, 289);
    Fill(80, 228, 80, 251);
    EXPECT_EQ(Differences(), 0);
    EXPECT_EQ(PrintValuesOf(*Beat(1)).PrintStemDir, 2);
}

// Tremolo picking under the stem: the glyph of 90 - value ("Y", "X", "W") at 20 points, centred on x
// and on the middle of the drop, 40.5 - 2 = 38.5 (row 154); a value past thirty-seconds read from a
// file is drawn as thirty-seconds.
struct TremoloCase
{
    int Value;
    const char* Glyph;
};

class PrintTremoloMark : public PrintCellTest, public testing::WithParamInterface<TremoloCase>
{
};

TEST_P(PrintTremoloMark, StandsOnTheStemUnderTheTablature)
{
    Place({{0}});
    NoteEffects(*Beat(1)->Strings[1]).TremoloPicking = static_cast<uint8_t>(GetParam().Value);
    DrawPrintRhythmStem(*Cell(), 1);
    Fill(80, Row(StringLine(1) + Clearance()), 80, 161);
    const FontSpec glyphs{MusicFontFace, 20};
    const std::string glyph = GetParam().Glyph;
    WriteMiddleAt(glyphs, 80, 154 - Rnd(Height(glyphs, glyph) / 2.0), glyph);
    EXPECT_EQ(Differences(), 0);
}

INSTANTIATE_TEST_SUITE_P(Print, PrintTremoloMark,
                         testing::Values(TremoloCase{1, "Y"}, TremoloCase{2, "X"}, TremoloCase{3, "W"},
                                         TremoloCase{7, "W"}),
                         [](const auto& info) { return CaseName(info.param.Value, "value"); });

} // namespace
