#include "PainterFixture.h"
#include "render/uDessinNotation.h"
#include "render/uDessinOutils.h"
#include "render/uDessinPartition.h"
#include "tests/support/CaseName.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// ---- note heads, accidentals and ledger lines ---------------------------------------------------

struct HeadCase
{
    const char* Name;
    int String;
    int Fret;
    int Key;
    int Step;        // written an octave above the sound: the open high E stands in the top space
    bool Accidental; // a sign left of the head
    int LedgerLines;
};

void PrintTo(const HeadCase& c, std::ostream* os)
{
    *os << c.Name;
}

class HeadTest : public PainterFixture, public testing::WithParamInterface<HeadCase>
{
};

TEST_P(HeadTest, StandsOnItsStepWithItsAccidentalAndLedgerLines)
{
    const HeadCase& c = GetParam();
    SetBeats(Cell(), {{0}});
    Play(Beat(1), c.String, c.Fret);
    Cell()->Bar->Key = static_cast<int8_t>(c.Key);
    Prepare();
    ASSERT_EQ(Beat(1)->Notation()->Count, 1);
    ASSERT_EQ(Beat(1)->Notation()->Entries[1].StaffStep, c.Step);

    const int x = Beat(1)->ScreenX;
    PaintNotationHeads(Bitmap, *Cell(), *Beat(1), x);

    const int y = StaffStepToY(c.Step);
    const InkBox head = InkIn(x - 6, y - 10, x + 3, y + 10, clBlack);
    ASSERT_FALSE(head.Empty());
    EXPECT_NEAR((head.Top + head.Bottom) / 2.0, y, 2.0) << "head centred on its step";
    // The sign stands from x - 12; column x - 8 is left out because the cursor note's box has its
    // left side there.
    EXPECT_EQ(!InkIn(x - 16, y - 12, x - 9, y + 12, clBlack).Empty(), c.Accidental);

    int ledgers = 0;
    for (int row = 0; row < Bitmap.Height(); ++row) {
        ledgers += PixelAt(x - 9, row) == ParamEcran.ColLines ? 1 : 0;
    }
    EXPECT_EQ(ledgers, c.LedgerLines);
}

INSTANTIATE_TEST_SUITE_P(Pitches, HeadTest,
                         testing::Values(HeadCase{"OpenHighEInTheTopSpace", 1, 0, 0, 37, false, 0},
                                         HeadCase{"OpenLowEThreeLedgersBelow", 6, 0, 0, 23, false, 3},
                                         HeadCase{"HighCTwoLedgersAbove", 1, 8, 0, 42, false, 2},
                                         HeadCase{"CSharpInC", 2, 2, 0, 35, true, 0},
                                         HeadCase{"CSharpInDMajor", 2, 2, 2, 35, false, 0},
                                         HeadCase{"CNaturalInDMajor", 2, 1, 2, 35, true, 0},
                                         HeadCase{"BFlatInFMajor", 3, 3, -1, 34, false, 0},
                                         HeadCase{"BFlatInC", 3, 3, 0, 33, true, 0},
                                         HeadCase{"GOnTheSecondLine", 3, 0, 0, 32, false, 0}),
                         [](const testing::TestParamInfo<HeadCase>& info) {
                             return std::string(info.param.Name);
                         });

// The note under the tablature cursor is framed on the staff too: a black-edged light-grey box from
// (x - 8, y - 2) to (x + 3, y + 4), its right and bottom edges excluded, under the head.
TEST_F(PainterFixture, TheTablatureCursorNoteGetsAGreyBoxOnTheStaff)
{
    SetBeats(Cell(), {{0}});
    Play(Beat(1), 1, 0); // step 37, the top space
    Prepare();
    Score().CursorStringNumber = 1;
    ASSERT_EQ(Score().CursorNote, Beat(1)->Strings[1]);
    const int x = Beat(1)->ScreenX;
    PaintNotationHeads(Bitmap, *Cell(), *Beat(1), x);
    const int y = StaffStepToY(37);
    EXPECT_EQ(PixelAt(x - 8, y - 2), clBlack) << "top-left corner";
    EXPECT_EQ(PixelAt(x + 2, y + 3), clBlack) << "bottom-right corner";
    EXPECT_EQ(PixelAt(x - 7, y - 1), MakeRGB(192, 192, 192)) << "inside, left of the head";
    EXPECT_EQ(PixelAt(x - 9, y), clWhite);
    EXPECT_EQ(PixelAt(x + 3, y), clWhite);
    EXPECT_EQ(PixelAt(x - 7, y + 4), clWhite);
}

TEST_F(PainterFixture, ABassTrackIsDrawnTwelveStepsHigher)
{
    Score().FirstTrack->Tuning = {0, 43, 38, 33, 28, 0, 0, 0};
    Score().FirstTrack->StringCount = 4;
    SetBeats(Cell(), {{0}});
    Play(Beat(1), 4, 0); // the open low E of a bass
    Prepare();
    ASSERT_EQ(Beat(1)->Notation()->Entries[1].StaffStep, 16); // seven steps under the guitar's low E
    const int x = Beat(1)->ScreenX;
    PaintNotationHeads(Bitmap, *Cell(), *Beat(1), x);
    const InkBox head = InkIn(x - 6, 0, x + 3, Bitmap.Height() - 1, clBlack);
    // Drawn at step 16 + 12 = 28, the first ledger line under the staff: 343 - 7 x 28 / 2.
    EXPECT_NEAR((head.Top + head.Bottom) / 2.0, 245, 2.0);
}

// ---- the music font's heads at the sizes the painter draws them ---------------------------------

struct HeadSizeCase
{
    const char* Name;
    int Fret;      // on the third string: 0 is G on the second line, 2 is A in the second space
    double Middle; // the head's middle row below the y of its step: the line's row, or the middle of
                   // the six free rows of a space
    int DotTop;    // the dot's top row below that y: above a line, level with a space
};

void PrintTo(const HeadSizeCase& c, std::ostream* os)
{
    *os << c.Name;
}

class HeadSizeTest : public PainterFixture, public testing::WithParamInterface<HeadSizeCase>
{
};

// A head fills the columns from a downward stem (x - 6) to an upward one (x), sits on its line or in
// its space, and leaves a free column before its dot.
TEST_P(HeadSizeTest, FillsTheColumnsBetweenItsStemsAndLeavesRoomForDotAndAccidental)
{
    const HeadSizeCase& c = GetParam();
    SetBeats(Cell(), {{0, 1, 1}});
    Play(Beat(1), 3, c.Fret);
    Prepare();
    const int step = Beat(1)->Notation()->Entries[1].StaffStep;
    const int x = Beat(1)->ScreenX;
    PaintNotationHeads(Bitmap, *Cell(), *Beat(1), x);

    const int y = StaffStepToY(step);
    const InkBox head = InkIn(x - 6, y - 8, x, y + 8, clBlack);
    ASSERT_FALSE(head.Empty());
    EXPECT_TRUE(InkIn(x - 7, y - 8, x - 7, y + 8, clBlack).Empty()) << "nothing left of the head";
    EXPECT_EQ(head.Left, x - 6);
    EXPECT_EQ(head.Right, x);
    EXPECT_LE(head.Bottom - head.Top + 1, 7) << "no taller than a staff space";
    EXPECT_NEAR((head.Top + head.Bottom) / 2.0, y + c.Middle, 0.5);

    // The dot: a 2 x 2 square from x + 2, a free column after the head.
    const InkBox dot = InkIn(x + 1, y - 8, x + 12, y + 8, clBlack);
    ASSERT_FALSE(dot.Empty());
    EXPECT_EQ(dot.Left, x + 2);
    EXPECT_EQ(dot.Right, x + 3);
    EXPECT_EQ(dot.Top, y + c.DotTop);
    EXPECT_EQ(dot.Bottom, y + c.DotTop + 1);
}

INSTANTIATE_TEST_SUITE_P(Steps, HeadSizeTest,
                         testing::Values(HeadSizeCase{"OnALine", 0, 0.0, -4},
                                         HeadSizeCase{"InASpace", 2, 0.5, 0}),
                         [](const testing::TestParamInfo<HeadSizeCase>& info) {
                             return std::string(info.param.Name);
                         });

TEST_F(PainterFixture, AnAccidentalKeepsClearOfItsHead)
{
    SetBeats(Cell(), {{0}});
    Play(Beat(1), 2, 2); // C sharp in the third space
    Prepare();
    const int x = Beat(1)->ScreenX;
    PaintNotationHeads(Bitmap, *Cell(), *Beat(1), x);
    const int y = StaffStepToY(Beat(1)->Notation()->Entries[1].StaffStep);
    const InkBox sign = InkIn(x - 20, y - 12, x - 7, y + 12, clBlack);
    ASSERT_FALSE(sign.Empty());
    EXPECT_LE(sign.Right, x - 7) << "clear of the head's first column";
    EXPECT_NEAR((sign.Top + sign.Bottom) / 2.0, y + 0.5, 1.0) << "centred on its step";
}

// ---- the dot a head shows ----------------------------------------------------------------------

struct ShownDotCase
{
    const char* Name;
    int Fret; // on the third string: 0 is G on the second line, 2 is A in the second space
    int BeatDotted;
    int OwnDuration;
    int NoteCode;
    int NoteDotted;
    bool Dot;
};

void PrintTo(const ShownDotCase& c, std::ostream* os)
{
    *os << c.Name;
}

class ShownDotTest : public PainterFixture, public testing::WithParamInterface<ShownDotCase>
{
};

// A note without a duration of its own is read from a file with its dot left off: the beat's dot
// counts. A note with its own duration keeps its own.
TEST_P(ShownDotTest, ANoteShowsTheDotOfTheDurationItHas)
{
    const ShownDotCase& c = GetParam();
    SetBeats(Cell(), {{0, 1, c.BeatDotted}});
    cNote* note = Play(Beat(1), 3, c.Fret);
    Prepare();
    // As the file reader leaves the note: the beat's duration copied first, then the note's flags.
    note->OwnDuration = static_cast<uint8_t>(c.OwnDuration);
    note->Duration = static_cast<int8_t>(c.NoteCode);
    note->Dotted = static_cast<uint8_t>(c.NoteDotted);
    note->ComputeTicks();
    const int x = Beat(1)->ScreenX;
    PaintNotationHeads(Bitmap, *Cell(), *Beat(1), x);

    const int step = c.Fret == 0 ? 32 : 33;
    ASSERT_EQ(Beat(1)->Notation()->Entries[1].StaffStep, step);
    const int y = StaffStepToY(step);
    const InkBox dot = InkIn(x + 1, y - 8, x + 12, y + 8, clBlack);
    if (!c.Dot) {
        EXPECT_TRUE(dot.Empty());
        return;
    }
    // From (x - 6 + 8, y - 4) on a line, (x - 6 + 8, y) in a space, two pixels square.
    const int top = step % 2 == 0 ? y - 4 : y;
    ASSERT_FALSE(dot.Empty());
    EXPECT_EQ(dot.Left, x + 2);
    EXPECT_EQ(dot.Right, x + 3);
    EXPECT_EQ(dot.Top, top);
    EXPECT_EQ(dot.Bottom, top + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Notes, ShownDotTest,
    testing::Values(ShownDotCase{"ReadNoteOfADottedBeatOnALine", 0, 1, 0, dcQuarter, 0, true},
                    ShownDotCase{"ReadNoteOfADottedBeatInASpace", 2, 1, 0, dcQuarter, 0, true},
                    ShownDotCase{"StaleDotOfANoteOnAPlainBeat", 2, 0, 0, dcQuarter, 1, false},
                    ShownDotCase{"OwnPlainQuarterOnADottedBeat", 0, 1, 1, dcQuarter, 0, false},
                    ShownDotCase{"OwnDottedEighthOnAPlainBeat", 2, 0, 1, dcEighth, 1, true}),
    [](const testing::TestParamInfo<ShownDotCase>& info) { return std::string(info.param.Name); });

// ---- the accidentals of a chord -----------------------------------------------------------------

struct SignSpec
{
    int Step;          // where the sign is drawn, after a bass track's twelve steps
    const char* Glyph; // "D" sharp, "E" flat, "F" natural
    int Column;        // 0 nearest the heads, each 7 pixels further left
};

struct SignCase
{
    const char* Name;
    bool Bass;
    int Key;
    std::vector<std::pair<int, int>> Notes; // string and fret
    std::vector<SignSpec> Signs;
};

void PrintTo(const SignCase& c, std::ostream* os)
{
    *os << c.Name;
}

class ChordSignTest : public PainterFixture, public testing::WithParamInterface<SignCase>
{
protected:
    // The sign at its column, in black, as the font draws it.
    void DrawSign(int x, const SignSpec& sign)
    {
        TCanvas& canvas = Bitmap.Canvas();
        SetScreenFont(canvas, GlyphFont, 19, 0, clBlack);
        canvas.Brush().SetStyle(bsClear);
        const int left = x - 12 - 7 * sign.Column;
        canvas.TextOut(left, StaffStepToY(sign.Step) - Rnd(canvas.TextHeight(sign.Glyph) / 2.0) + 1,
                       sign.Glyph);
    }

    // Which pixels left of the heads are black, row by row.
    std::vector<bool> BlackLeftOf(int right) const
    {
        std::vector<bool> black;
        for (int row = 0; row < Bitmap.Height(); ++row) {
            for (int column = 0; column <= right; ++column) {
                black.push_back(PixelAt(column, row) == clBlack);
            }
        }
        return black;
    }
};

// Signs stand from x - 12 leftwards, clear of the heads (x - 6 onwards) and of each other: close
// signs take columns from the outside of the chord in, signs a seventh or more apart share one.
TEST_P(ChordSignTest, SignsOfAChordStandInColumnsLeftOfTheHeads)
{
    const SignCase& c = GetParam();
    if (c.Bass) {
        Score().FirstTrack->Tuning = {0, 43, 38, 33, 28, 0, 0, 0};
        Score().FirstTrack->StringCount = 4;
    }
    SetBeats(Cell(), {{0}, {0}});
    for (const auto& [string, fret] : c.Notes) {
        Play(Beat(1), string, fret);
    }
    Play(Beat(2), 1, 0);
    Cell()->Bar->Key = static_cast<int8_t>(c.Key);
    Prepare();
    // The tablature cursor's box would frame a head of the chord.
    Score().CursorBeat = Beat(2);
    Score().CursorNote = &Beat(2)->NoteAt(1);
    const int x = Beat(1)->ScreenX;
    PaintNotationHeads(Bitmap, *Cell(), *Beat(1), x);
    const std::vector<bool> painted = BlackLeftOf(x - 7);

    // Left of the heads the painter drew the signs and nothing else, to the pixel.
    ClearBitmap();
    for (const SignSpec& sign : c.Signs) {
        DrawSign(x, sign);
    }
    const std::vector<bool> expected = BlackLeftOf(x - 7);
    const auto difference = std::mismatch(painted.begin(), painted.end(), expected.begin()).first;
    const auto at = difference - painted.begin();
    EXPECT_TRUE(difference == painted.end())
        << "first difference at (" << at % (x - 6) << ", " << at / (x - 6) << ")";

    std::vector<InkBox> boxes;
    for (const SignSpec& sign : c.Signs) {
        ClearBitmap();
        DrawSign(x, sign);
        const InkBox box = InkIn(0, 0, Bitmap.Width() - 1, Bitmap.Height() - 1, clBlack);
        ASSERT_FALSE(box.Empty()) << sign.Step;
        EXPECT_LE(box.Right, x - 7) << "the sign on step " << sign.Step << " stays left of the heads";
        for (const InkBox& other : boxes) {
            EXPECT_TRUE(box.Right < other.Left || other.Right < box.Left || box.Bottom < other.Top ||
                        other.Bottom < box.Top)
                << "the sign on step " << sign.Step << " overlaps another";
        }
        boxes.push_back(box);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Chords, ChordSignTest,
    testing::Values(
        // C sharp in the third space, where one sign has always stood.
        SignCase{"OneSign", false, 0, {{2, 2}}, {{35, "D", 0}}},
        // A sharp and C sharp a third apart: the higher nearest the heads.
        SignCase{"ThirdApart", false, 0, {{3, 3}, {2, 2}}, {{35, "D", 0}, {33, "D", 1}}},
        // F sharp, A sharp, C sharp: highest, lowest, then the middle one in a third column.
        SignCase{
            "SharpTriad", false, 0, {{4, 4}, {3, 3}, {2, 2}}, {{35, "D", 0}, {31, "D", 1}, {33, "D", 2}}},
        // C, E and G in C flat major show naturals, the C on the ledger line under the staff.
        SignCase{
            "NaturalTriad", false, -7, {{5, 3}, {4, 2}, {3, 0}}, {{32, "F", 0}, {28, "F", 1}, {30, "F", 2}}},
        // D flat and A flat in F major, a fifth apart.
        SignCase{"FlatsAFifthApart", false, -1, {{2, 2}, {1, 4}}, {{40, "E", 0}, {36, "E", 1}}},
        // F sharp and D sharp a sixth apart still collide.
        SignCase{"SixthApart", false, 0, {{4, 4}, {2, 4}}, {{36, "D", 0}, {31, "D", 1}}},
        // D sharp and C sharp a seventh apart share the first column, as an octave does.
        SignCase{"SeventhApart", false, 0, {{4, 1}, {2, 2}}, {{35, "D", 0}, {29, "D", 0}}},
        SignCase{"OctaveApart", false, 0, {{5, 4}, {2, 2}}, {{35, "D", 0}, {28, "D", 0}}},
        // D sharp, F sharp, A sharp, C sharp: the lowest shares the first column with the highest.
        SignCase{"FourSigns",
                 false,
                 0,
                 {{5, 6}, {4, 4}, {3, 3}, {2, 2}},
                 {{35, "D", 0}, {29, "D", 0}, {33, "D", 1}, {31, "D", 2}}},
        // G sharp over F sharp: its head moves right of the stem, its sign stays left of all heads.
        SignCase{"SecondWithDisplacedHead", false, 0, {{4, 4}, {3, 1}}, {{32, "D", 0}, {31, "D", 1}}},
        SignCase{"DisplacedHeadAlone", false, 0, {{4, 3}, {3, 1}}, {{32, "D", 0}}},
        SignCase{"ClusterOfSeconds",
                 false,
                 0,
                 {{5, 9}, {4, 6}, {3, 3}},
                 {{33, "D", 0}, {31, "D", 1}, {32, "D", 2}}},
        // A sharp and C sharp of a bass, drawn twelve steps up: steps 19 and 21 at 31 and 33.
        SignCase{"BassThirdApart", true, 0, {{4, 6}, {3, 4}}, {{33, "D", 0}, {31, "D", 1}}}),
    [](const testing::TestParamInfo<SignCase>& info) { return std::string(info.param.Name); });

// The signs of the bar's first chord stand left of its heads, after the key signature of the bar that
// opens the score: two blank columns part the leftmost sign's ink from the key's last sign, or the two
// read as one signature, with one sign or with signs in two columns.
struct KeyAndSignsCase
{
    const char* Name;
    int Key;
    std::vector<std::pair<int, int>> Notes; // string and fret
};

void PrintTo(const KeyAndSignsCase& c, std::ostream* os)
{
    *os << c.Name;
}

class SignsAfterKeyTest : public PainterFixture, public testing::WithParamInterface<KeyAndSignsCase>
{
};

TEST_P(SignsAfterKeyTest, TheFirstChordsSignsStandApartFromTheKey)
{
    const KeyAndSignsCase& c = GetParam();
    SetBeats(Cell(), {{0}, {0}});
    for (const auto& [string, fret] : c.Notes) {
        Play(Beat(1), string, fret);
    }
    Play(Beat(2), 3, 1);
    Cell()->Bar->Key = static_cast<int8_t>(c.Key);
    Prepare();
    const int x = Beat(1)->ScreenX;
    const int top = ParamEcran.NotationTopY - 20;
    const int bottom = ParamEcran.NotationBottomY + 20;
    PaintClefAndKeySignature(Bitmap, *Cell(), 0);
    const InkBox key = InkIn(0, top, x + 20, bottom);
    ClearBitmap();
    PaintNotationHeads(Bitmap, *Cell(), *Beat(1), x);
    const InkBox signs = InkIn(0, top, x - 7, bottom);
    ASSERT_FALSE(key.Empty());
    ASSERT_FALSE(signs.Empty()) << "no sign drawn";
    EXPECT_GE(signs.Left - key.Right - 1, 2) << "blank columns between the key and the chord's signs";
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SignsAfterKeyTest,
    testing::Values(
        // In C sharp major the C of the second string's first fret shows a natural.
        KeyAndSignsCase{"SevenSharpsOneNatural", 7, {{2, 1}}},
        // ... and the E of the open first string a third over it, in a column further left.
        KeyAndSignsCase{"SevenSharpsTwoColumns", 7, {{2, 1}, {1, 0}}},
        // In F sharp major the open first string's E shows a natural.
        KeyAndSignsCase{"SixSharpsOneNatural", 6, {{1, 0}}},
        // In C flat major the open second string's B shows a natural.
        KeyAndSignsCase{"SevenFlatsOneNatural", -7, {{2, 0}}}),
    [](const testing::TestParamInfo<KeyAndSignsCase>& info) { return std::string(info.param.Name); });

TEST_F(PainterFixture, AGraceHeadIsSmallerThanItsNoteAndLeftOfIt)
{
    SetBeats(Cell(), {{0}});
    cNote* note = Play(Beat(1), 3, 0);
    note->Effects = std::make_unique<cEffets_Note>();
    note->Effects->GraceNote = std::make_unique<cEffet_Appogiature>(); // the same G
    Prepare();
    const int x = Beat(1)->ScreenX;
    PaintNotationHeads(Bitmap, *Cell(), *Beat(1), x);
    const int y = StaffStepToY(Beat(1)->Notation()->Entries[1].StaffStep);
    const InkBox head = InkIn(x - 6, y - 8, x, y + 8, clBlack);
    const InkBox grace = InkIn(x - 24, y - 8, x - 7, y + 8, clBlack);
    ASSERT_FALSE(grace.Empty());
    EXPECT_LT(grace.Right - grace.Left, head.Right - head.Left);
    EXPECT_LT(grace.Bottom - grace.Top, head.Bottom - head.Top);
    EXPECT_LE(grace.Right, x - 8) << "a free column before the head";
}

// ---- stems, beams, flags and tuplets ------------------------------------------------------------

struct BeamCase
{
    const char* Name;
    int Numerator;
    int Denominator;
    std::vector<BeatSpec> Beats;
    std::vector<bool> Joined;      // a beam from each beat to the next
    std::vector<bool> SecondLevel; // a second beam line from each beat to the next
};

void PrintTo(const BeamCase& c, std::ostream* os)
{
    *os << c.Name;
}

class BeamPaintTest : public PainterFixture, public testing::WithParamInterface<BeamCase>
{
protected:
    void SetUp() override
    {
        PainterFixture::SetUp();
        const BeamCase& c = GetParam();
        Cell()->Bar->Numerator = static_cast<uint8_t>(c.Numerator);
        Cell()->Bar->Denominator = static_cast<uint8_t>(c.Denominator);
        SetBeats(Cell(), c.Beats);
        for (cAccord* beat = Cell()->FirstBeat; beat; beat = beat->Next) {
            Play(beat, 3, 2); // A, the second space: stems up
        }
        Prepare();
    }

    int Mid(int beat) const
    {
        return (Cell_()->Beats[beat]->ScreenX + Cell_()->Beats[beat + 1]->ScreenX) / 2;
    }
    const cMesurePiste* Cell_() const { return CurrentScore->FirstBar->FirstCell; }
};

TEST_P(BeamPaintTest, StaffBeamsFollowTheBeatGroups)
{
    const BeamCase& c = GetParam();
    const int contentX = Beat(1)->ScreenX - Beat(1)->LayoutX;
    PaintNotationRhythm(Bitmap, *Cell(), contentX);
    const int step = Beat(1)->HighestStaffPosition();
    const int yb = StaffStepToY(step) - 21;
    for (size_t i = 0; i < c.Joined.size(); ++i) {
        const int beat = static_cast<int>(i) + 1;
        EXPECT_EQ(PixelAt(Mid(beat), yb) != clWhite, c.Joined[i]) << "beam after beat " << beat;
        EXPECT_EQ(Beat(beat)->StemDirection, 1);
        EXPECT_EQ(PixelAt(Mid(beat), yb + 3) != clWhite, c.SecondLevel[i]) << "second beam after " << beat;
    }
    // The stems run from the head up to the beam.
    const int x = Beat(1)->ScreenX;
    EXPECT_NE(PixelAt(x, StaffStepToY(step) - 10), clWhite);
}

TEST_P(BeamPaintTest, TablatureBeamsFollowTheBeatGroups)
{
    const BeamCase& c = GetParam();
    for (cAccord* beat = Cell()->FirstBeat; beat; beat = beat->Next) {
        PaintTabRhythm(Bitmap, *Cell(), *beat, beat->ScreenX);
    }
    const int yb = ParamEcran.UnderTabY;
    for (size_t i = 0; i < c.Joined.size(); ++i) {
        const int beat = static_cast<int>(i) + 1;
        EXPECT_EQ(PixelAt(Mid(beat), yb) != clWhite, c.Joined[i]) << "beam after beat " << beat;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Groupings, BeamPaintTest,
    testing::Values(
        BeamCase{"EighthsInPairs",
                 4,
                 4,
                 std::vector<BeatSpec>(8, {1}),
                 {1, 0, 1, 0, 1, 0, 1},
                 std::vector<bool>(7)},
        BeamCase{
            "SixEightInThrees", 6, 8, std::vector<BeatSpec>(6, {1}), {1, 1, 0, 1, 1}, std::vector<bool>(5)},
        BeamCase{"SixteenthsInFours",
                 4,
                 4,
                 {{2}, {2}, {2}, {2}, {0}, {0}, {0}},
                 {1, 1, 1, 0, 0, 0},
                 {1, 1, 1, 0, 0, 0}},
        BeamCase{"TripletEighths",
                 4,
                 4,
                 {{1, 3}, {1, 3}, {1, 3}, {0}, {0}, {0}},
                 {1, 1, 0, 0, 0},
                 std::vector<bool>(5)},
        BeamCase{"QuartersStandAlone", 4, 4, std::vector<BeatSpec>(4, {0}), {0, 0, 0}, std::vector<bool>(3)}),
    [](const testing::TestParamInfo<BeamCase>& info) { return std::string(info.param.Name); });

TEST_F(PainterFixture, ALoneEighthGetsAFlagAndNoBeam)
{
    SetBeats(Cell(), {{1}, {0}, {-1}});
    for (cAccord* beat = Cell()->FirstBeat; beat; beat = beat->Next) {
        Play(beat, 3, 2);
    }
    Prepare();
    PaintNotationRhythm(Bitmap, *Cell(), Beat(1)->ScreenX - Beat(1)->LayoutX);
    const int x = Beat(1)->ScreenX;
    const int top = StaffStepToY(Beat(1)->HighestStaffPosition()) - 22;
    EXPECT_FALSE(InkIn(x + 1, top - 8, x + 10, top + 14).Empty()) << "a flag right of the stem";
    EXPECT_TRUE(InkIn(x - 10, top - 8, x - 2, top + 14).Empty());
}

TEST_F(PainterFixture, AHeldUpperNoteTurnsTheGroupsStemsDown)
{
    SetBeats(Cell(), std::vector<BeatSpec>(2, {1}));
    Play(Beat(1), 3, 2);
    cNote* held = Play(Beat(1), 1, 0);
    held->OwnDuration = 1;
    held->Duration = 0; // a quarter over two eighths
    held->ComputeTicks();
    Play(Beat(2), 3, 2);
    Prepare();
    const int contentX = Beat(1)->ScreenX - Beat(1)->LayoutX;
    PaintNotationRhythm(Bitmap, *Cell(), contentX);
    EXPECT_EQ(Beat(1)->StemDirection, 2);
    EXPECT_EQ(Beat(2)->StemDirection, 2);
    // The held note's own stem rises from its head at the beat's x.
    const int x = Beat(1)->ScreenX;
    const int y = 213; // step 37, the top space: 343 - 129 - 1
    EXPECT_NE(PixelAt(x, y - 10), clWhite);
    // The group's stems hang left of the heads, down to the beam: 15 under step 33 (343 - 115 - 1).
    EXPECT_NE(PixelAt(Beat(2)->ScreenX - 6, 227 + 15), clWhite);
}

TEST_F(PainterFixture, WholeNotesGetNoStem)
{
    Cell()->Bar->Numerator = 4;
    SetBeats(Cell(), {{-2}});
    Play(Beat(1), 3, 2);
    Prepare();
    PaintNotationRhythm(Bitmap, *Cell(), Beat(1)->ScreenX - Beat(1)->LayoutX);
    EXPECT_TRUE(AllInk().Empty());
    EXPECT_EQ(Beat(1)->StemEndY, 227); // its head's step 33: 343 - 115 - 1
}

TEST_F(PainterFixture, ThreeTripletEighthsGetABracketUnderTheTablature)
{
    ParamEcran = TParamEcran{};
    Affichage->ShowNotation = 0;
    SetBeats(Cell(), {{1, 3}, {1, 3}, {1, 3}, {0}, {0}, {0}});
    Prepare();
    PaintTupletMarks(Bitmap, *Cell());
    for (int b = 1; b <= 3; ++b) {
        EXPECT_TRUE(Beat(b)->TupletBracket) << b;
        EXPECT_EQ(Beat(b)->TupletSize, 3);
    }
    EXPECT_FALSE(Beat(4)->TupletBracket);
    const int u = ParamEcran.UnderTabY;
    const int x1 = Beat(1)->ScreenX - 1;
    const int x3 = Beat(3)->ScreenX - 1;
    EXPECT_NE(PixelAt(x1, u + 5), clWhite) << "left foot";
    EXPECT_NE(PixelAt(x3, u + 4), clWhite) << "right foot";
    EXPECT_NE(PixelAt(x1 + 2, u + 6), clWhite) << "bracket line";
    EXPECT_EQ(PixelAt((x1 + x3) / 2, u + 6), ParamEcran.ColBackG) << "the label hides the line";
    EXPECT_TRUE(InkIn(0, 0, Bitmap.Width() - 1, u).Empty()) << "nothing above the rhythm row";
}

// The 4 and 8 some files hold time the plain value: neither a number nor a bracket, alone or before a
// triplet, which keeps its own.
TEST_F(PainterFixture, BeatsOfFourOrEightShowNoTupletMark)
{
    ParamEcran = TParamEcran{};
    Affichage->ShowNotation = 0;
    SetBeats(Cell(), {{1, 4}, {1, 4}, {1, 4}, {1, 4}, {1, 8}, {1, 8}});
    Prepare();
    PaintTupletMarks(Bitmap, *Cell());
    EXPECT_TRUE(AllInk().Empty());

    SetBeats(Cell(), {{1, 4}, {1, 4}, {1, 4}, {1, 4}, {1, 3}, {1, 3}, {1, 3}});
    Prepare();
    PaintTupletMarks(Bitmap, *Cell());
    for (int b = 1; b <= 4; ++b)
        EXPECT_FALSE(Beat(b)->TupletBracket) << b;
    for (int b = 5; b <= 7; ++b)
        EXPECT_TRUE(Beat(b)->TupletBracket) << b;
    EXPECT_TRUE(InkIn(0, 0, Beat(5)->ScreenX - 8, Bitmap.Height() - 1).Empty()) << "nothing under the fours";
}

TEST_F(PainterFixture, ALoneTripletShowsItsNumberWithoutBracket)
{
    Affichage->ShowNotation = 0;
    SetBeats(Cell(), {{1}, {1, 3}, {1}, {0}, {0}});
    for (cAccord* beat = Cell()->FirstBeat; beat; beat = beat->Next) {
        Play(beat, 1, 0);
    }
    Prepare();
    PaintTupletMarks(Bitmap, *Cell());
    EXPECT_FALSE(Beat(2)->TupletBracket);
    const int x = Beat(2)->ScreenX;
    const int u = ParamEcran.UnderTabY;
    const InkBox ink = AllInk();
    ASSERT_FALSE(ink.Empty());
    EXPECT_GE(ink.Left, x - 6);
    EXPECT_LE(ink.Right, x + 4);
    EXPECT_GE(ink.Top, u + 1);
}

// ---- rests and ties -----------------------------------------------------------------------------

struct RestCase
{
    int Code;
    int Top;
    int Bottom; // ink rows relative to y
};

class RestTest : public PainterFixture, public testing::WithParamInterface<RestCase>
{
};

TEST_P(RestTest, DrawsAroundItsPlaceOnTheTablatureAndTheStaff)
{
    const RestCase& c = GetParam();
    Affichage->ComputeVerticalMetrics(Score().FirstTrack);
    const int x = 100;
    const int y = 60;
    PaintRest(Bitmap, x, y, clBlack, false, c.Code);
    const InkBox tab = InkIn(0, 0, Bitmap.Width() - 1, y + 20);
    EXPECT_EQ(tab.Top, y + c.Top);
    EXPECT_EQ(tab.Bottom, y + c.Bottom);
    EXPECT_GE(tab.Left, x - 8);
    EXPECT_LE(tab.Right, x + 5);
    const int yn = ParamEcran.NotationTopY + 14;
    EXPECT_FALSE(InkIn(x - 8, yn - 9, x + 5, yn + 10).Empty()) << "the same rest on the staff";
}

INSTANTIATE_TEST_SUITE_P(Codes, RestTest,
                         testing::Values(RestCase{-2, -5, -1}, RestCase{-1, 1, 5}, RestCase{0, -8, 9},
                                         RestCase{1, -8, 8}, RestCase{3, -8, 8}),
                         [](const auto& info) { return CaseName("Code", info.param.Code); });

TEST_F(PainterFixture, ATieArcsUnderTheFretsAndOverTheHeads)
{
    SetBeats(Cell(), std::vector<BeatSpec>(4, {0}));
    Play(Beat(1), 1, 5);
    cNote* tied = Play(Beat(2), 1, 5);
    tied->Kind = 2;
    Prepare();
    const TScorePosition previous = cPartition::FindPrevNote(cPartition::MakePosition(Cell(), Beat(2), tied));
    ASSERT_EQ(previous.Beat, Beat(1));
    const int y = ParamEcran.FirstStringY;
    PaintTie(Bitmap, *Cell(), *Beat(2), previous, y);
    const int middle = (Beat(1)->ScreenX + Beat(2)->ScreenX) / 2;
    EXPECT_NE(PixelAt(middle, y + 8), clWhite);
    EXPECT_EQ(PixelAt(Beat(2)->ScreenX - 1, y + 8), clWhite);
    EXPECT_NE(PixelAt(Beat(2)->ScreenX - 1, y + 5), clWhite);
    const int y0 = StaffStepToY(40) + 2; // the A at the fifth fret, written an octave up
    EXPECT_NE(PixelAt(middle, y0 - 8), clWhite);
}

TEST_F(PainterFixture, PaintersLeaveTheCanvasAsTheyFoundIt)
{
    SetBeats(Cell(), {{1, 3}, {1, 3}, {1, 3}, {0}, {0}, {0}});
    Play(Beat(1), 2, 1);
    Prepare();
    TCanvas& canvas = Bitmap.Canvas();
    canvas.Font().SetName("Arial");
    canvas.Font().SetColor(clGreen);
    canvas.Pen().SetColor(clMaroon);
    canvas.Brush().SetStyle(bsClear);
    PaintNotationHeads(Bitmap, *Cell(), *Beat(1), Beat(1)->ScreenX);
    PaintNotationRhythm(Bitmap, *Cell(), Beat(1)->ScreenX);
    PaintTabRhythm(Bitmap, *Cell(), *Beat(1), Beat(1)->ScreenX);
    PaintTupletMarks(Bitmap, *Cell());
    PaintRest(Bitmap, 50, 50, clBlue, true, 2);
    EXPECT_EQ(canvas.Font().Name(), "Arial");
    EXPECT_EQ(canvas.Font().Color(), clGreen);
    EXPECT_EQ(canvas.Pen().Color(), clMaroon);
    EXPECT_EQ(canvas.Brush().Style(), bsClear);
}

} // namespace

namespace {

// ---- the bar painter calls them -----------------------------------------------------------------

TEST_F(PainterFixture, TheBarPainterDrawsTheStaffOnlyWhenItIsShown)
{
    SetBeats(Cell(), std::vector<BeatSpec>(8, {1}));
    for (cAccord* beat = Cell()->FirstBeat; beat; beat = beat->Next) {
        Play(beat, 2, 1);
    }
    Prepare();
    PaintBarCell(Bitmap, *Cell(), 0);
    const int staffTop = 189; // step 44, the highest ledger line of these notes: 343 - 154
    EXPECT_FALSE(InkIn(0, staffTop, Bitmap.Width() - 1, Bitmap.Height() - 1).Empty());
    EXPECT_EQ(Beat(1)->StemDirection, 1) << "the staff's stems were drawn";

    Affichage->ShowNotation = 0;
    ClearBitmap();
    Prepare();
    PaintBarCell(Bitmap, *Cell(), 0);
    // Last string at 120, the row under the tablature at 140.
    EXPECT_TRUE(InkIn(0, 142, Bitmap.Width() - 1, Bitmap.Height() - 1).Empty());
    EXPECT_FALSE(InkIn(0, 121, Bitmap.Width() - 1, 140).Empty()) << "the rhythm under the tablature";
}

TEST_F(PainterFixture, TheBarPainterHidesEffectsWithTheirSetting)
{
    SetBeats(Cell(), std::vector<BeatSpec>(4, {0}));
    Play(Beat(1), 1, 5)->Effects = std::make_unique<cEffets_Note>();
    Beat(1)->NoteAt(1).Effects->Vibrato = 1;
    Affichage->ShowNotation = 0;
    Prepare();
    const int f = ParamEcran.FirstStringY;
    PaintBarCell(Bitmap, *Cell(), 0);
    EXPECT_FALSE(InkIn(Beat(1)->ScreenX, f - 11, Beat(1)->ScreenX + 12, f - 9).Empty());

    ParamEcran.AffEff = false;
    ClearBitmap();
    PaintBarCell(Bitmap, *Cell(), 0);
    EXPECT_TRUE(InkIn(Beat(1)->ScreenX, f - 11, Beat(1)->ScreenX + 12, f - 9).Empty());
}

} // namespace

namespace {

// An eighth before a half note joins nothing: its flag points right like any lone flag.
TEST_F(PainterFixture, AnEighthBeforeAHalfNoteKeepsItsFlagOnTheRight)
{
    SetBeats(Cell(), {{0}, {1}, {-1}, {1}});
    for (cAccord* beat = Cell()->FirstBeat; beat; beat = beat->Next) {
        Play(beat, 3, 2);
    }
    Prepare();
    const cAccord& eighth = *Beat(2);
    PaintTabRhythm(Bitmap, *Cell(), eighth, eighth.ScreenX);
    const int u = ParamEcran.UnderTabY;
    EXPECT_FALSE(InkIn(eighth.ScreenX + 1, u - 3, eighth.ScreenX + 5, u).Empty()) << "flag right of the stem";
    EXPECT_TRUE(InkIn(eighth.ScreenX - 8, u - 3, eighth.ScreenX - 3, u).Empty());

    ClearBitmap();
    PaintNotationRhythm(Bitmap, *Cell(), Beat(1)->ScreenX - Beat(1)->LayoutX);
    const int top = StaffStepToY(eighth.HighestStaffPosition()) - 22;
    EXPECT_TRUE(InkIn(eighth.ScreenX - 8, top - 4, eighth.ScreenX - 2, top + 4).Empty())
        << "no beam stub to the left";
}

} // namespace

namespace {

// The cursor on the staff above a beat's heads widens its ledger lines up to the cursor's step.
TEST_F(PainterFixture, TheStaffCursorGetsItsBoxAndLedgerLines)
{
    SetBeats(Cell(), {{0}});
    Play(Beat(1), 3, 2); // step 33, inside the staff
    Prepare();
    Score().CursorBeat = Beat(1);
    Score().CursorStringNumber = -44;
    const int x = Beat(1)->ScreenX;
    PaintNotationHeads(Bitmap, *Cell(), *Beat(1), x);
    // The box spans 2 above to 4 below step 44 at 343 - 154 = 189.
    EXPECT_EQ(PixelAt(x - 2, 190), MakeRGB(255, 255, 0)) << "the yellow box";
    int ledgers = 0;
    for (int row = 0; row < Bitmap.Height(); ++row) {
        ledgers += PixelAt(x - 9, row) == ParamEcran.ColLines ? 1 : 0;
    }
    EXPECT_EQ(ledgers, 3) << "steps 40, 42 and 44";
}

} // namespace
