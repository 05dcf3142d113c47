#include "DrawingFixture.h"
#include "InkSpans.h"
#include "dialogs/DlgPartitionProprietes.h"
#include "platform/ui/Forms.h"
#include "render/uDessinEffets.h"
#include "render/uDessinOutils.h"
#include "render/uDessinPartition.h"
#include "render/uEtiquettes.h"
#include "tests/support/CaseName.h"

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// With the default spacings the first string lies at y = 70 and the sixth at 120.
constexpr int F = 70;
constexpr int L = 120;

int Round(double v)
{
    return static_cast<int>(std::nearbyint(v));
}

// A text's width in a font of the platform, at the 96 pixels per inch every painter uses.
int WidthIn(const char* face, int points, const std::string& text)
{
    TCanvas canvas;
    canvas.Font().SetName(face);
    canvas.Font().SetPixelsPerInch(96);
    canvas.Font().SetSize(points);
    return canvas.TextWidth(text);
}

void Bend(cNote& note, int type, int amount)
{
    cEffets_Note& effects = NoteEffects(note);
    effects.Bend = std::make_unique<cEffet_Bend>();
    effects.Bend->Type = static_cast<uint8_t>(type);
    effects.Bend->Value = amount;
}

// Builds the content of one beat (0-based) of a cell whose beats are in place.
using BeatContent = std::function<void(cAccord& beat, int index)>;

std::vector<BeatSpec> Repeat(const BeatSpec& spec, int count)
{
    return std::vector<BeatSpec>(static_cast<std::size_t>(count), spec);
}

// Bar 1 of two, laid out alone and drawn without string lines, rhythm or notation, so that what a
// beat draws stands out on white; the cursor waits in bar 2.
class LabelSpacingTest : public DrawingFixture
{
protected:
    void SetUp() override
    {
        DrawingFixture::SetUp();
        GrowTo(2);
        Affichage->ShowNotation = 0;
        ParamEcran.AffRyt = false;
        PutCursor(2, 1);
    }

    cMesurePiste* Cell(int track = 1) { return Score().CellAt(1, track); }

    void Build(cMesurePiste* cell, const std::vector<BeatSpec>& beats, const BeatContent& content,
               int only = -1)
    {
        SetBeats(cell, beats);
        int index = 0;
        for (cAccord* beat = cell->FirstBeat; beat; beat = beat->Next, ++index) {
            if (only < 0 || index == only) {
                content(*beat, index);
            }
        }
        for (cAccord* beat = cell->FirstBeat; beat; beat = beat->Next) {
            beat->PropagateDuration();
        }
        cell->UpdateCompleteness();
    }

    // Lays bar 1 out at the start of a line, unstretched, with bar 2 after it.
    void LayOut()
    {
        cMesure& bar = *Score().FirstBar;
        Affichage->LayoutBar(&bar);
        bar.LayoutX = 0;
        bar.Stretch = 1;
        bar.Next->LayoutX = bar.HeaderWidth + bar.ContentWidth;
    }
    // The line that ends bar 1 and starts bar 2, where bar 2's number is centred.
    int EndLine() { return Round(Score().FirstBar->Next->LayoutX) + ParamEcran.MargeGaucheLignes; }

    // The cell's beat positions once it is read and measured anew, owing nothing to what an earlier
    // layout kept of it.
    std::vector<int> PositionsReadAnew()
    {
        Cell()->ForgetLabels();
        Cell()->TextRoom.reset();
        LayOut();
        return BeatPositions(Cell());
    }

    // Paints the cell into the row with the beat positions given.
    void Paint(const std::vector<int>& positions)
    {
        int index = 0;
        for (cAccord* beat = Cell()->FirstBeat; beat; beat = beat->Next) {
            beat->LayoutX = positions[static_cast<std::size_t>(index++)];
        }
        PaintBarCell(Row(Cell()), *Cell(), 0);
    }
};

// ---- labelled beats: what one beat draws never touches what the next one draws --------------------

struct LabelCase
{
    const char* Name;
    std::vector<BeatSpec> Beats;
    BeatContent Content;
};

void PrintTo(const LabelCase& c, std::ostream* os)
{
    *os << c.Name;
}

class LabelledBarTest : public LabelSpacingTest, public testing::WithParamInterface<LabelCase>
{
};

// Rows of the chord diagrams with their names under them (the small grid of the default "TypeDiag"
// from F - 54), of the beat texts (33 to 45 with the default text space of 31), of the chord names (45 to
// 58 with the name space of 18), of the technique row above the staff (with the bends that rise into
// it), of the strings, and of the lyrics (from 27 under the last string, lines 10 apart, down to the row's
// last pixel row).
struct Band
{
    const char* Name;
    int Top;
    int Bottom;
};
const Band TechniqueBand{"technique row", F - 22, F - 6};
const Band Bands[] = {{"chord diagrams", F - 62, F - 14}, {"beat texts", F - 37, F - 27},
                      {"chord names", F - 25, F - 14},    TechniqueBand,
                      {"strings", F - 5, L + 6},          {"lyrics", L + 28, L + 49}};

// Columns that differ from the empty bar's, inside some rows.
using Columns = InkSpan;

std::vector<TColor> Pixels(const TBitmap& bitmap)
{
    std::vector<TColor> pixels;
    for (int y = 0; y < bitmap.Height(); ++y) {
        for (int x = 0; x < bitmap.Width(); ++x) {
            pixels.push_back(bitmap.Canvas().Pixels(x, y));
        }
    }
    return pixels;
}

Columns Difference(const TBitmap& drawn, const std::vector<TColor>& empty, const Band& band)
{
    Columns columns;
    for (int y = band.Top; y <= band.Bottom; ++y) {
        for (int x = 0; x < drawn.Width(); ++x) {
            if (drawn.Canvas().Pixels(x, y) != empty[static_cast<std::size_t>(y * drawn.Width() + x)]) {
                columns.Left = std::min(columns.Left, x);
                columns.Right = std::max(columns.Right, x);
            }
        }
    }
    return columns;
}

TEST_P(LabelledBarTest, NeighbouringBeatsKeepABlankColumnBetweenTheirInk)
{
    const LabelCase& c = GetParam();
    Build(Cell(), c.Beats, c.Content);
    LayOut();
    const std::vector<int> positions = BeatPositions(Cell());

    // The empty bar, then each beat drawn alone at its place: a beat's ink is what differs.
    Build(Cell(), c.Beats, [](cAccord&, int) {});
    Paint(positions);
    const std::vector<TColor> empty = Pixels(Line);
    std::vector<std::vector<Columns>> ink(std::size(Bands));
    for (std::size_t beat = 0; beat < c.Beats.size(); ++beat) {
        Build(Cell(), c.Beats, c.Content, static_cast<int>(beat));
        Paint(positions);
        for (std::size_t band = 0; band < std::size(Bands); ++band) {
            ink[band].push_back(Difference(Line, empty, Bands[band]));
        }
    }

    // Bar 2's number stands at the height of the chord names and the technique row, centred on the
    // end line; the other rows end at the end line itself.
    const int number = EndLine() - Round(WidthIn("Small Fonts", 7, "2") / 2.0);
    const int ends[] = {number, EndLine(), number, number, EndLine(), EndLine()};
    for (std::size_t band = 0; band < std::size(Bands); ++band) {
        SCOPED_TRACE(Bands[band].Name);
        ExpectBlankColumnsBetween(ink[band], ends[band]);
    }
}

// Every bar fills its 4/4 so that it is drawn in its own colours.
INSTANTIATE_TEST_SUITE_P(
    Cases, LabelledBarTest,
    testing::Values(LabelCase{"PalmMuteOnSixteenths", Repeat(S, 16),
                              [](cAccord& beat, int) { NoteEffects(*Play(beat, 6, 3)).PalmMute = 1; }},
                    LabelCase{"HarmonicsBesideTwoDigitFrets", Repeat(S, 16),
                              [](cAccord& beat, int i) {
                                  cNote* note = Play(beat, 1, 10 + i);
                                  if (i % 4 == 0) {
                                      NoteEffects(*note).Harmonic = hkNatural;
                                  } else if (i % 4 == 2) {
                                      NoteEffects(*note).Harmonic = hkArtificial12;
                                  }
                              }},
                    LabelCase{"BendsBesideAFretOnTheStringAbove", Repeat(S, 16),
                              [](cAccord& beat, int i) {
                                  if (i % 2 == 0) {
                                      Bend(*Play(beat, 2, 7), cvBend, i % 4 == 0 ? 100 : 150);
                                  } else {
                                      Play(beat, 1, 12);
                                  }
                              }},
                    // A bend's amount on string 1 rises into the row of the next beat's "P.M.".
                    LabelCase{"BendBesideAPalmMute", Repeat(S, 16),
                              [](cAccord& beat, int i) {
                                  if (i % 2 == 0) {
                                      Bend(*Play(beat, 1, 12), cvBend, 150);
                                  } else {
                                      NoteEffects(*Play(beat, 6, 0)).PalmMute = 1;
                                  }
                              }},
                    LabelCase{
                        "BendIconsOfEveryType", Repeat(S, 16),
                        [](cAccord& beat, int i) { Bend(*Play(beat, 3, 10), cvBend + i % 5, 50 + 25 * i); }},
                    LabelCase{"TrillBeforeATwoDigitFret", Repeat(S, 16),
                              [](cAccord& beat, int i) {
                                  cNote* note = Play(beat, 3, 12 + i % 3);
                                  if (i % 2 == 0) {
                                      NoteEffects(*note).TrillFret = 13;
                                  }
                              }},
                    LabelCase{"TapSlapPopLetters", Repeat(S, 16),
                              [](cAccord& beat, int i) {
                                  Play(beat, 4, 5);
                                  BeatEffects(beat).TapSlapPop = static_cast<uint8_t>(1 + i % 3);
                              }},
                    LabelCase{"TwoLabelsOnOneBeat", Repeat(S, 16),
                              [](cAccord& beat, int i) {
                                  cEffets_Note& effects = NoteEffects(*Play(beat, 1, 12));
                                  effects.PalmMute = 1;
                                  effects.Harmonic = i % 2 == 0 ? hkNatural : hkArtificial12;
                                  if (i % 3 == 0) {
                                      BeatEffects(beat).TapSlapPop = 1;
                                  }
                              }},
                    // "onetwothreefour...": every sixteenth sings a word wider than its column. The
                    // linear view gives the words room at full size on their line; the page view only
                    // at the least size, staggered (see SyllableRoomTest).
                    LabelCase{"LyricsOnSixteenths", Repeat(S, 16),
                              [](cAccord& beat, int i) {
                                  static const char* const words[] = {"one",  "two", "three", "four",
                                                                      "five", "six", "seven", "eight"};
                                  Affichage->PageView = 0;
                                  Play(beat, 3, 5);
                                  beat.SetLyric(1, words[i % 8]);
                                  beat.SetLyric(2, i % 2 == 0 ? "la+la" : "");
                              }},
                    // A long syllable runs on over the beats without one, up to the next syllable.
                    LabelCase{"LongSyllablesOverSilentBeats", Repeat(E, 8),
                              [](cAccord& beat, int i) {
                                  Play(beat, 2, 3);
                                  if (i % 3 == 0) {
                                      beat.SetLyric(1, "everlasting");
                                  }
                              }},
                    LabelCase{"BeatTexts", Repeat(S, 16),
                              [](cAccord& beat, int i) {
                                  Play(beat, 1, 0);
                                  if (i % 5 == 0) {
                                      beat.Text() = std::make_unique<cTexte>(cTexte{"a tempo, rit."});
                                  }
                              }},
                    // Chord names show as text with the diagrams hidden (set by the case's name).
                    LabelCase{"ChordNamesWithoutDiagrams", Repeat(E, 8),
                              [](cAccord& beat, int) {
                                  ParamEcran.AffDiag = false;
                                  Play(beat, 1, 0);
                                  beat.Diagram() = std::make_unique<cDiagramme>();
                                  beat.Diagram()->Chord.Name = "Cmaj7(add13)";
                              }},
                    // A mix change's mark stands before its beat's name: the name before it ends earlier.
                    LabelCase{"MixChangesOnChordNames", Repeat(E, 8),
                              [](cAccord& beat, int) {
                                  ParamEcran.AffDiag = false;
                                  Play(beat, 1, 0);
                                  beat.Diagram() = std::make_unique<cDiagramme>();
                                  beat.Diagram()->Chord.Name = "Cmaj7(add13)";
                                  beat.MixEvent() = std::make_unique<cTableMixEvent>();
                              }},
                    // A bend's amount moved right of its beat's chord ends before the next beat's chord.
                    LabelCase{"BendsUnderChordDiagrams", Repeat(E, 8),
                              [](cAccord& beat, int) {
                                  Bend(*Play(beat, 1, 3), cvBend, 100);
                                  GiveFingeredChord(beat);
                              }},
                    LabelCase{"ChordDiagramsOnQuarters",
                              {Q, Q, Q, Q},
                              [](cAccord& beat, int) {
                                  Play(beat, 1, 0);
                                  beat.Diagram() = std::make_unique<cDiagramme>();
                                  beat.Diagram()->Chord.Name = "Cmaj7(add13)";
                                  beat.Diagram()->Chord.Frets = {0, 0, 0, 0, 2, 3, -1, -1};
                              }},
                    // Each beat's text stands beside its diagram, before the next beat's diagram.
                    LabelCase{"BeatTextsBesideChordDiagrams",
                              {Q, Q, Q, Q},
                              [](cAccord& beat, int) {
                                  Play(beat, 1, 0);
                                  beat.Diagram() = std::make_unique<cDiagramme>();
                                  beat.Diagram()->Chord.Name = "Am";
                                  beat.Diagram()->Chord.Frets = {0, 0, 1, 2, 2, 0, -1, -1};
                                  beat.Text() = std::make_unique<cTexte>(cTexte{"let ring"});
                              }},
                    // A text runs on to the right towards the next beat's diagram.
                    LabelCase{"BeatTextsBeforeChordDiagrams", Repeat(E, 8),
                              [](cAccord& beat, int i) {
                                  Play(beat, 1, 0);
                                  if (i % 2 == 0) {
                                      beat.Text() = std::make_unique<cTexte>(cTexte{"let ring"});
                                      return;
                                  }
                                  beat.Diagram() = std::make_unique<cDiagramme>();
                                  beat.Diagram()->Chord.Frets = {0, 0, 1, 2, 2, 0, -1, -1};
                              }},
                    // "13(15)13": a grace note reaches back towards the fret before it.
                    LabelCase{"GraceNotesAfterTwoDigitFrets", Repeat(S, 16),
                              [](cAccord& beat, int i) {
                                  cNote* note = Play(beat, 2, 13);
                                  if (i % 2 == 1) {
                                      auto grace = std::make_unique<cEffet_Appogiature>();
                                      grace->Fret = 15;
                                      grace->Dynamic = 4;
                                      grace->Duration = 2;
                                      NoteEffects(*note).GraceNote = std::move(grace);
                                  }
                              }},
                    LabelCase{"AWideLabelOnTheLastBeat",
                              {H, Q, Q},
                              [](cAccord& beat, int i) {
                                  cEffets_Note& effects = NoteEffects(*Play(beat, 1, 15));
                                  if (i == 2) {
                                      effects.Harmonic = hkArtificial12;
                                      effects.PalmMute = 1;
                                      BeatEffects(beat).TapSlapPop = 2;
                                  }
                              }}),
    [](const testing::TestParamInfo<LabelCase>& info) { return std::string(info.param.Name); });

TEST_F(LabelSpacingTest, TheLastBeatsLabelStopsBeforeTheRepeatCount)
{
    Score().FirstBar->RepeatEnd = 3;
    // Two labels side by side on the last beat reach far to its right.
    const BeatContent labels = [](cAccord& beat, int i) {
        cEffets_Note& effects = NoteEffects(*Play(beat, 6, 3));
        if (i == 3) {
            effects.PalmMute = 1;
            effects.Harmonic = hkArtificial12;
        }
    };
    Build(Cell(), std::vector<BeatSpec>{H, Q, E, E}, labels);
    LayOut();
    const std::vector<int> positions = BeatPositions(Cell());
    Build(Cell(), std::vector<BeatSpec>{H, Q, E, E}, [](cAccord&, int) {});
    Paint(positions);
    const std::vector<TColor> empty = Pixels(Line);
    Build(Cell(), std::vector<BeatSpec>{H, Q, E, E}, labels, 3);
    Paint(positions);
    const Columns label = Difference(Line, empty, TechniqueBand);
    ASSERT_FALSE(label.Empty());

    // "3x" ends 3 pixels before the thick line, which is the column before bar 2's start line.
    TCanvas canvas;
    SelectHolderFont(canvas, "FontRenv", ParamEcran.FontRenv);
    const int countLeft = EndLine() - 1 - 3 - canvas.TextWidth("3x");
    EXPECT_LT(label.Right, countLeft - 1);
}

// ---- sixteenths that all need the same room --------------------------------------------------------

// A bar of sixteen sixteenths built alike: each beat takes the column of a plain sixteenth, 15, or
// what its labels need when that is more, so that the beats stand Need apart. A text's glyphs stand
// at the sums of the fonts' advances before them scaled to the pixel size, each sum rounded, and the
// text ends at its last glyph's rounded advance: "Small Fonts" is DejaVu Sans (2048 units to the em),
// at 6 points 8 pixels and at 7 points 9 pixels.
struct SixteenthsCase
{
    const char* Name;
    std::function<void()> View; // the display settings of the case
    bool Edited;                // the cursor stands in the bar
    BeatContent Content;
    int Need;
    double ContentWidth;
};

void PrintTo(const SixteenthsCase& c, std::ostream* os)
{
    *os << c.Name;
}

class SixteenthsTest : public LabelSpacingTest, public testing::WithParamInterface<SixteenthsCase>
{
};

TEST_P(SixteenthsTest, EveryColumnWidensAlike)
{
    const SixteenthsCase& c = GetParam();
    c.View();
    Build(Cell(), Repeat(S, 16), c.Content);
    if (c.Edited) {
        PutCursor(1, 1);
    }

    LayOut();

    std::vector<int> expected;
    for (int i = 0; i < 16; ++i) {
        expected.push_back(i * c.Need);
    }
    EXPECT_EQ(BeatPositions(Cell()), expected);
    EXPECT_NEAR(Score().FirstBar->ContentWidth, c.ContentWidth, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SixteenthsTest,
    testing::Values(
        // "P.M." is centred on each beat, so two neighbouring labels need its width and the gap of 2:
        // P 1235 units (4.82 pixels), . 651 (2.54), M 1767 (6.90): the last "." stands at 14.27, 14,
        // and ends 3 further, 17; 19 with the gap.
        SixteenthsCase{"PalmMutes", [] {}, false,
                       [](cAccord& beat, int) { NoteEffects(*Play(beat, 6, 3)).PalmMute = 1; }, 19, 304},
        // "P.M.", tap letters and bends are not drawn with the effects hidden: plain sixteenths.
        SixteenthsCase{"HiddenEffects", [] { ParamEcran.AffEff = false; }, false,
                       [](cAccord& beat, int) {
                           NoteEffects(*Play(beat, 6, 3)).PalmMute = 1;
                           Bend(*Play(beat, 2, 12), cvBendReleaseBend, 150);
                           BeatEffects(beat).TapSlapPop = 3;
                       },
                       15, 240},
        // The edited bar in regular spacing: every beat a quarter's column of 25, widened alike so
        // that "A.H.12" clears the next one: A 1401 (5.5, 5), . 3, H 1540 (6.0, 6), . 3, 1 and 2
        // 1303 each (5.1, 5): 27, and 29 with the gap.
        SixteenthsCase{"ArtificialHarmonicsInRegularSpacing", [] { Affichage->RegularSpacing = 1; }, true,
                       [](cAccord& beat, int) { NoteEffects(*Play(beat, 1, 12)).Harmonic = hkArtificial12; },
                       29, 464},
        // The linear view gives lyrics room at full size on their line: a syllable starts 4 left of
        // its beat, the next one starts its width, a blank's width and a pixel for rounding after it.
        // "three" at 9 pixels: t 803 (3.53), h 1298 (5.70), r 842 (3.70), e 1260 (5.54) twice: the
        // last e stands at 18.47, 18, and ends 6 further, 24; the blank, 651 units (2.86), 3: 28 in all.
        SixteenthsCase{"LyricsInTheLinearView", [] { Affichage->PageView = 0; }, false,
                       [](cAccord& beat, int i) {
                           Play(beat, 3, 5);
                           beat.SetLyric(1, i % 2 == 0 ? "three" : "two");
                       },
                       28, 448},
        // The page view gives them room at the least size, 8 pixels, where a syllable need only clear
        // the one three on, 45 away, and end inside the bar. "three": the last e stands at 4203 units,
        // 16.42, 16, and ends 5 (4.92) further, 21; "two": t 803, w 1675, o 1253, the o at 2478
        // (9.68), 10, and 5 (4.89) wide: 15; the blank 651 (2.54), 3. Three columns hold "three", its
        // blank and a pixel (25). The last beat's "two" reaches 15 - 4 right of it, then its blank, a
        // pixel and half of bar 2's number, centred on the end line (7 points: 1303 units, 5.73, 6
        // wide): 11 + 3 + 1 + 3 = 18 in its column of 15, and every column widens alike.
        SixteenthsCase{"Lyrics", [] {}, false,
                       [](cAccord& beat, int i) {
                           Play(beat, 3, 5);
                           beat.SetLyric(1, i % 2 == 0 ? "three" : "two");
                       },
                       18, 288}),
    [](const testing::TestParamInfo<SixteenthsCase>& info) { return std::string(info.param.Name); });

// A page-view line too narrow for a bar's long syllables on sixteenths at full size gives them the
// largest size at which each still ends before the next one of its line, so that none is drawn over
// another; a line wide enough for them gives the lyrics font its own size back.
TEST_F(LabelSpacingTest, LongSyllablesOfABarSqueezedOntoItsLineTakeASmallerSize)
{
    Affichage->PageView = 1;
    const char* const words[] = {"counterrevolutionary", "internationalisation"};
    const BeatContent lyrics = [&](cAccord& beat, int i) {
        Play(beat, 3, 5);
        beat.SetLyric(1, words[i % 2]);
        beat.SetLyric(2, "la");
    };
    // Bar 2 sings the same, so that bar 1 stands alone on its line, stretched to the line's width.
    Build(Score().CellAt(2, 1), Repeat(S, 16), lyrics);
    Build(Cell(), Repeat(S, 16), lyrics);
    cMesure& bar = *Score().FirstBar;
    // "counterrevolutionary" is 94 pixels wide at 7 points and 84 at 6 (see the staggered lyrics
    // below), "internationalisation" 88 and 78. The page view widens the bar for the least size: the
    // last syllable, "internationalisation", starts 4 left of its beat and ends, with its blank (3), a
    // pixel for rounding and half of bar 2's number (3), 78 - 4 + 3 + 1 + 3 = 81 right of it, in its
    // column of 15: every column is 81. The line gives the bar 15 x 98 = 1470 beside its header, so
    // that the beats stand 1470 / 16 = 91.875 apart.
    const auto widest = [&](int points) {
        return std::max(WidthIn("Small Fonts", points, words[0]), WidthIn("Small Fonts", points, words[1]));
    };
    ASSERT_EQ(widest(7), 94);
    ASSERT_EQ(widest(6), 84);
    const int column = 98;
    Affichage->LayoutBar(&bar);
    ASSERT_DOUBLE_EQ(bar.ContentWidth, 16 * 81);
    SetAvailableWidth(bar.HeaderWidth + 15 * column);
    Layout();
    ASSERT_EQ(bar.Next->LineNumber, 2);
    ASSERT_DOUBLE_EQ(bar.Stretch, 1470.0 / (16 * 81));

    // A syllable starts 4 left of its beat; it must end a blank (3 pixels at 7 points and at 6) before
    // the next syllable, and the beats now stand round(91.875 i) apart: 0, 92, 184, 276, 368, 459 and
    // so on, the narrowest gap 91. At 7 points 94 + 3 = 97 do not fit it; at 6, 84 + 3 = 87 do.
    int narrowest = column;
    for (int i = 0; i < 15; ++i) {
        narrowest = std::min(narrowest, Round(0.9375 * (i + 1) * column) - Round(0.9375 * i * column));
    }
    ASSERT_EQ(narrowest, 91);
    EXPECT_EQ(bar.LyricPoints, 6);

    // Each beat drawn alone at its place: the syllables of both lines keep blank columns between them.
    const std::vector<int> positions = BeatPositions(Cell());
    std::vector<Columns> ink;
    Build(Cell(), Repeat(S, 16), [](cAccord&, int) {});
    Paint(positions);
    const std::vector<TColor> empty = Pixels(Line);
    for (int beat = 0; beat < 16; ++beat) {
        Build(Cell(), Repeat(S, 16), lyrics, beat);
        Paint(positions);
        ink.push_back(Difference(Line, empty, Band{"lyrics", L + 28, L + 49}));
    }
    ExpectBlankColumnsBetween(ink, Round(bar.DrawnWidth()) + ParamEcran.MargeGaucheLignes);

    Build(Cell(), Repeat(S, 16), lyrics);
    SetAvailableWidth(bar.HeaderWidth + 16 * column + 10);
    Layout();
    EXPECT_GE(bar.Stretch, 1);
    EXPECT_EQ(bar.LyricPoints, 0);
}

// Three page-view bars of sixteenths with "counterrevolutionary" on every Every-th one: a bar is widened
// for its syllables at the least size only, so that a line holds the bars its width takes rather than
// one a line. At 6 points the syllable is 84 wide; it starts 4 left of its beat and needs, to end inside
// its bar, its blank (3), a pixel for rounding and half the next bar's number (6 wide at 7 points, so
// 3; the last bar keeps 3 from its closing line instead): 84 - 4 + 3 + 1 + 3 = 87 after its beat.
// The linear view, which never squeezes a bar, widens it for full size instead: a syllable ends before
// the next one, 94 + 4 = 98 after its beat. The page-view line is as wide as two bars' headers and 716
// more; beats standing at least 87 apart at the stretch take the lyrics at 6 points on their line.
struct LyricLinesCase
{
    const char* Name;
    int Every;
    double ContentWidth;
    std::array<int, 3> Lines;
    double LinearContentWidth;
};

void PrintTo(const LyricLinesCase& c, std::ostream* os)
{
    *os << c.Name;
}

class LyricLinesTest : public LabelSpacingTest, public testing::WithParamInterface<LyricLinesCase>
{
};

TEST_P(LyricLinesTest, ALineHoldsTheBarsItsWidthTakes)
{
    const LyricLinesCase& c = GetParam();
    Affichage->PageView = 1;
    GrowTo(3);
    ASSERT_EQ(WidthIn("Small Fonts", 6, "counterrevolutionary"), 84);
    for (int n = 1; n <= 3; ++n) {
        Build(Score().CellAt(n, 1), Repeat(S, 16), [&](cAccord& beat, int i) {
            Play(beat, 3, 5);
            if (i % c.Every == 0) {
                beat.SetLyric(1, "counterrevolutionary");
            }
        });
        Affichage->LayoutBar(Score().Bars[n]);
    }
    SetAvailableWidth(Score().Bars[1]->HeaderWidth + Score().Bars[2]->HeaderWidth + 716);
    Layout();
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        const cMesure& bar = *Score().Bars[n];
        EXPECT_DOUBLE_EQ(bar.ContentWidth, c.ContentWidth);
        EXPECT_EQ(bar.LineNumber, c.Lines[static_cast<std::size_t>(n - 1)]);
        EXPECT_EQ(bar.LyricPoints, 6);
        EXPECT_EQ(bar.StaggeredLyricRows, 0);
    }

    // Switched to the linear view, every bar is widened again, for full size.
    Affichage->PageView = 0;
    Layout();
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        EXPECT_DOUBLE_EQ(Score().Bars[n]->ContentWidth, c.LinearContentWidth);
        EXPECT_EQ(Score().Bars[n]->LyricPoints, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LyricLinesTest,
    testing::Values(
        // The last syllable has 4 columns of 15, 60, for its 87: every column widens by 1.45, the bar to
        // 16 x 15 x 1.45 = 348. Two bars, 696, fit the line of 716, stretched by 716 / 696: their
        // syllables stand 87 x 716 / 696 = 89.5 apart. For full size, 98 over 60: 240 x 98 / 60 = 392.
        LyricLinesCase{"SyllablesOnQuarters", 4, 348, {1, 1, 2}, 392},
        // The last syllable has 2 columns, 30, for its 87: 2.9 a column, the bar 16 x 15 x 2.9 = 696,
        // alone on its line, stretched by 716 / 696 but the last one: its syllables stand 87 apart,
        // 89.5 on the stretched lines. For full size, 98 over 30: 240 x 98 / 30 = 784.
        LyricLinesCase{"SyllablesOnEighths", 2, 696, {1, 2, 3}, 784}),
    [](const testing::TestParamInfo<LyricLinesCase>& info) { return std::string(info.param.Name); });

// Lyrics typed in the score information widen the bars they reach at once, while the dialog is open and
// after OK, as an open lays them out: laid at the bars' old widths, long syllables on sixteenths were
// drawn over one another ("counterrevolutionaryExtraordinarily") until the score was opened again.
// "counterrevolutionary" at 7 points is 94 pixels wide and starts 4 left of its beat; the next syllable
// starts a blank's width (3) and a pixel for rounding after it: the beats stand 98 apart, where plain
// sixteenths stand 15 apart.
TEST_F(LabelSpacingTest, LyricsAppliedFromTheScoreInformationWidenTheBarsTheyReach)
{
    Affichage->PageView = 0;
    ASSERT_EQ(WidthIn("Small Fonts", 7, "counterrevolutionary"), 94);
    Build(Cell(), Repeat(S, 16), [](cAccord& beat, int) { Play(beat, 3, 5); });
    Score().Informations->LyricsTrack = 1;
    Layout();
    const auto gaps = [&] {
        std::vector<int> gaps;
        const std::vector<int> positions = BeatPositions(Cell());
        for (std::size_t i = 1; i < positions.size(); ++i) {
            gaps.push_back(positions[i] - positions[i - 1]);
        }
        return gaps;
    };
    ASSERT_EQ(gaps(), std::vector<int>(15, 15));
    std::string words;
    for (int i = 0; i < 16; ++i) {
        words += "counterrevolutionary ";
    }
    bool shown = false;
    SetModalResponder([&](TForm& form) {
        auto& dialog = dynamic_cast<TFPartitionProprietes&>(form);
        shown = true;
        dialog.Lyrics[0]->SetText(words);
        dialog.LineChanged[0] = true;
        dialog.BT_ApplyLyricsClick();
        EXPECT_EQ(gaps(), std::vector<int>(15, 98)) << "while the dialog is open";
        return mrOk;
    });
    Score().EditScoreInfo();
    SetModalResponder(nullptr);
    ASSERT_TRUE(shown);
    EXPECT_EQ(Cell()->Beats[16]->Lyric(1), "counterrevolutionary");
    EXPECT_EQ(gaps(), std::vector<int>(15, 98)) << "after OK";
}

// The boxes of the syllables one beat inks under the tablature when drawn alone on a blank row: rows
// of ink separated by a blank row belong to different lines.
std::vector<PixelBox> SyllableBoxes(const TBitmap& row, int top)
{
    std::vector<PixelBox> boxes;
    const TColor blank = row.Canvas().Pixels(0, row.Height() - 1);
    for (int y = top; y < row.Height(); ++y) {
        PixelBox line{1 << 30, -1, y, y};
        for (int x = 0; x < row.Width(); ++x) {
            if (row.Canvas().Pixels(x, y) != blank) {
                line.Left = std::min(line.Left, x);
                line.Right = std::max(line.Right, x);
            }
        }
        if (line.Right < line.Left) {
            continue;
        }
        if (!boxes.empty() && boxes.back().Bottom == y - 1) {
            PixelBox& box = boxes.back();
            box = {std::min(box.Left, line.Left), std::max(box.Right, line.Right), box.Top, y};
        } else {
            boxes.push_back(line);
        }
    }
    return boxes;
}

struct StaggerCase
{
    const char* Name;
    bool Notation;
    bool PageView;
    // How far apart the squeezed beats stand, as a part of the longest syllable's reach at the least
    // size, and how many rows (its line's among them) its line then needs.
    double Spread;
    int Rows;
    // The rows the two lines take under them in all: the first line's syllables are shorter.
    int RowsUnder;
};

void PrintTo(const StaggerCase& c, std::ostream* os)
{
    *os << c.Name;
}

class StaggeredLyricsTest : public LabelSpacingTest, public testing::WithParamInterface<StaggerCase>
{
};

// A bar squeezed so far that its long syllables on sixteenths meet even at the least size: every
// second one of each line stands on a row just under its line, where it clears its neighbours, so that
// no two syllables' ink touch (a blank column beside, or a blank row between). Squeezed further, a
// syllable reaches past the next one's too: the line then needs a third row, as each syllable meets
// both the one before it on the line and the one after it on the row under it. The linear view never
// squeezes a bar: its beats make room for the syllables at their own size instead.
//
// Small Fonts is drawn with DejaVu Sans, 2048 units to the em; at 96 pixels per inch 7 points (9 1/3
// pixels) take 9 pixels to the em and 6 points 8; a glyph stands at the rounded sum of the advances
// before it, and the text ends at the last one's place and its rounded advance.
// "counterrevolutionary", the longest syllable: c 1126, o 1253, u 1298, n 1298, t 803, e 1260, r 842,
// v 1212, l 569, i 569, a 1255, y 1212 units, 20,334 before its y: at 7 points 89.36, the y at 89 and
// 5 wide: 94 pixels; at 6 points 79.43, the y at 79 and 5 wide (4.73): 84, and with the blank a
// syllable keeps (651 units, 2.54: 3) it reaches 87 pixels.
TEST_P(StaggeredLyricsTest, NoTwoSyllablesInkTouchAtTheLeastSize)
{
    const StaggerCase& c = GetParam();
    Affichage->ShowNotation = c.Notation ? 1 : 0;
    Affichage->PageView = c.PageView ? 1 : 0;
    Score().Informations->LyricsTrack = 1;
    Score().Informations->Lyrics[0] = {1, "Extraordinarily lightning-"};
    Score().Informations->Lyrics[1] = {1, "counterrevolutionary internationalisation"};
    const char* const first[] = {"Extraordinarily", "lightning-"};
    const char* const second[] = {"counterrevolutionary", "internationalisation"};
    const BeatContent lyrics = [&](cAccord& beat, int i) {
        Play(beat, 3, 5);
        beat.SetLyric(1, first[i % 2]);
        beat.SetLyric(2, second[i % 2]);
    };
    Build(Cell(), Repeat(S, 16), lyrics);
    cMesure& bar = *Score().FirstBar;
    // Unsqueezed every column is the widest word's width + 4 (its blank of 3 at 7 points and a pixel).
    // Squeezed so that the beats stand 7/10 of the widest word at 6 points (with its blank) apart, a
    // syllable reaches the next one but ends before the one after it (7/5 of that reach, less the
    // pixel of rounding).
    ASSERT_EQ(WidthIn("Small Fonts", 7, "counterrevolutionary"), 94);
    ASSERT_EQ(WidthIn("Small Fonts", 6, "counterrevolutionary"), 84);
    const int reach6 = 87;
    const int column = 94 + 4;
    Affichage->LayoutBar(&bar);
    SetAvailableWidth(c.PageView ? bar.HeaderWidth + Round(16 * c.Spread * reach6)
                                 : bar.HeaderWidth + 16 * column + 50);
    Layout();
    if (c.PageView) {
        const double spacing = bar.Stretch * column;
        ASSERT_LT((c.Rows - 1) * spacing, reach6 - 1)
            << "fewer rows part the syllables: the case shows nothing";
        ASSERT_GT(c.Rows * (spacing - 1), reach6) << c.Rows << " rows cannot part them";
        EXPECT_EQ(bar.LyricPoints, LeastLyricPoints);
        EXPECT_EQ(bar.StaggeredLyricLines, LyricLineBit(1) | LyricLineBit(2));
        EXPECT_EQ(bar.StaggeredLyricRows, c.RowsUnder);
    } else {
        EXPECT_EQ(bar.LyricPoints, 0);
        EXPECT_EQ(bar.StaggeredLyricLines, 0);
    }

    // The whole bar once, for the beats' places; then each beat's marks under the tablature alone.
    Paint(BeatPositions(Cell()));
    const int top = c.Notation ? ParamEcran.TabBlockHeight + ParamEcran.NotationBlockHeight : L + 21;
    std::vector<std::pair<int, PixelBox>> boxes;
    int beat = 0;
    for (const cAccord* b = Cell()->FirstBeat; b; b = b->Next, ++beat) {
        ClearLineBitmap(Line);
        PaintBelowTabMarks(Line, *Cell(), *b, clBlack, b->ScreenX);
        const std::vector<PixelBox> drawn = SyllableBoxes(Line, top);
        ASSERT_EQ(drawn.size(), 2u) << "beat " << beat + 1 << ": one box per line";
        for (const PixelBox& box : drawn) {
            boxes.emplace_back(beat, box);
        }
    }
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            const auto& [one, a] = boxes[i];
            const auto& [other, b] = boxes[j];
            if (one == other) {
                continue;
            }
            const bool apart =
                a.Right + 1 < b.Left || b.Right + 1 < a.Left || a.Bottom + 1 < b.Top || b.Bottom + 1 < a.Top;
            EXPECT_TRUE(apart) << "beats " << one + 1 << " and " << other + 1 << ": rows " << a.Top << "-"
                               << a.Bottom << " and " << b.Top << "-" << b.Bottom;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, StaggeredLyricsTest,
                         testing::Values(StaggerCase{"PageViewUnderTheStaff", true, true, 0.7, 2, 2},
                                         StaggerCase{"PageViewUnderTheTablature", false, true, 0.7, 2, 2},
                                         StaggerCase{"LinearViewUnderTheStaff", true, false, 0.7, 2, 0},
                                         // "Extraordinarily" (59 + 3 at 6 points: 13,903 units before
                                         // its y, 54.31, and the y 5 wide) reaches the next syllable,
                                         // 0.4 x 87 on, but not the one after it: one row under the
                                         // first line, two under the second.
                                         StaggerCase{"ThreeRowsUnderTheStaff", true, true, 0.4, 3, 3},
                                         StaggerCase{"ThreeRowsUnderTheTablature", false, true, 0.4, 3, 3}),
                         [](const testing::TestParamInfo<StaggerCase>& info) {
                             return std::string(info.param.Name);
                         });

// A long syllable on every sixteenth of a bar, as the line's room allows: at full size, squeezed to the
// least size, and squeezed further. Two syllables on one row keep at least a blank between their ink
// (3 pixels at 7 points and at 6: 651 units, 2.86 and 2.54), so that they never read as one word; no
// squeeze draws them smaller than 6 points, where "counterrevolutionary" is 84 pixels wide (74 at 5
// points, see above): syllables that no longer fit step onto rows under their line instead.
struct SyllableRoomCase
{
    const char* Name;
    bool PageView;
    int Spacing;   // how far apart the squeezed beats stand (page view)
    int Points;    // the bar's lyrics size, 0 for the font's own
    int RowsUnder; // the staggered rows under the line
    int LeastInk;  // how wide a syllable's ink is at least: its width less a pixel each side
};

void PrintTo(const SyllableRoomCase& c, std::ostream* os)
{
    *os << c.Name;
}

class SyllableRoomTest : public LabelSpacingTest, public testing::WithParamInterface<SyllableRoomCase>
{
};

TEST_P(SyllableRoomTest, SyllablesKeepABlankApartAndALegibleSize)
{
    const SyllableRoomCase& c = GetParam();
    Affichage->PageView = c.PageView ? 1 : 0;
    Score().Informations->LyricsTrack = 1;
    Score().Informations->Lyrics[0] = {1, "counterrevolutionary"};
    Build(Cell(), Repeat(S, 16), [](cAccord& beat, int) {
        Play(beat, 3, 5);
        beat.SetLyric(1, "counterrevolutionary");
    });
    cMesure& bar = *Score().FirstBar;
    // Unsqueezed, the linear view's beats stand 94 + 4 = 98 apart (see above). The page view's make
    // room for the least size only: the last syllable reaches 84 - 4 = 80 right of its beat, then its
    // blank (3), a pixel for rounding and half of bar 2's number centred on the end line (3): 87 in the
    // last column, and every column widens alike.
    Affichage->LayoutBar(&bar);
    ASSERT_DOUBLE_EQ(bar.ContentWidth, 16 * (c.PageView ? 87 : 98));
    SetAvailableWidth(bar.HeaderWidth + (c.PageView ? 16 * c.Spacing : 16 * 98 + 50));
    Layout();
    EXPECT_EQ(bar.LyricPoints, c.Points);
    EXPECT_EQ(bar.StaggeredLyricRows, c.RowsUnder);

    Paint(BeatPositions(Cell()));
    std::vector<std::pair<int, PixelBox>> boxes;
    int beat = 0;
    for (const cAccord* b = Cell()->FirstBeat; b; b = b->Next, ++beat) {
        ClearLineBitmap(Line);
        PaintBelowTabMarks(Line, *Cell(), *b, clBlack, b->ScreenX);
        std::vector<PixelBox> drawn = SyllableBoxes(Line, L + 21);
        // A syllable cut at the line's end may keep only the tip of a descender under the rest of
        // it, a blank row apart: still one syllable.
        while (drawn.size() > 1 && drawn[1].Top <= drawn[0].Bottom + 2 && drawn[1].Left >= drawn[0].Left &&
               drawn[1].Right <= drawn[0].Right) {
            drawn[0].Bottom = drawn[1].Bottom;
            drawn.erase(drawn.begin() + 1);
        }
        ASSERT_EQ(drawn.size(), 1u) << "beat " << beat + 1;
        boxes.emplace_back(beat, drawn[0]);
    }
    // A bar's syllables share one size: the first one's ink shows it (the last ones of a bar squeezed
    // far run past the line's end, where they are cut).
    EXPECT_GE(boxes[0].second.Right - boxes[0].second.Left + 1, c.LeastInk);
    for (std::size_t i = 0; i + 1 < boxes.size(); ++i) {
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            const PixelBox& a = boxes[i].second;
            const PixelBox& b = boxes[j].second;
            if (a.Bottom + 1 < b.Top || b.Bottom + 1 < a.Top) {
                continue; // on rows a blank row apart
            }
            const int blank = std::max(b.Left - a.Right, a.Left - b.Right) - 1;
            EXPECT_GE(blank, 3) << "beats " << i + 1 << " and " << j + 1;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SyllableRoomTest,
    testing::Values(
        // The linear view never squeezes: 98 apart, the syllables end 4 before the next one's start.
        SyllableRoomCase{"FullSize", false, 0, 0, 0, 92},
        // 86 apart: at 6 points a syllable and its blank take 87, so every second one steps onto the row
        // under its line, where the next on that row stands 172 on.
        SyllableRoomCase{"NoRoomForTheBlankAtTheLeastSize", true, 86, 6, 1, 82},
        // 30 apart: each syllable reaches the next two (start 60 on) but not the third (90 on), so the
        // line takes three rows, and still no smaller size.
        SyllableRoomCase{"SqueezedFar", true, 30, 6, 2, 82}),
    [](const testing::TestParamInfo<SyllableRoomCase>& info) { return std::string(info.param.Name); });

struct TupletLyricsCase
{
    const char* Name;
    bool Notation;
    int String;
    int Fret;
};

void PrintTo(const TupletLyricsCase& c, std::ostream* os)
{
    *os << c.Name;
}

class TupletLyricsTest : public LabelSpacingTest, public testing::WithParamInterface<TupletLyricsCase>
{
};

// A quintuplet of sixteenths sung syllable by syllable, its stems up (low notes) or down (high ones):
// its number and bracket under the tablature and at its stems' ends, and whatever else the row holds,
// stay off the syllables, with a blank pixel around them; the lyrics stand under the staff or, with
// the staff hidden, under the tablature and its rhythm.
TEST_P(TupletLyricsTest, TheTupletsMarksLieOnNoSyllable)
{
    const TupletLyricsCase& c = GetParam();
    Affichage->PageView = 1;
    Affichage->ShowNotation = c.Notation ? 1 : 0;
    ParamEcran.AffRyt = true;
    Score().Informations->LyricsTrack = 1;
    Score().Informations->Lyrics[0] = {1, "Thunderstruck lightning- won-"};
    Score().Informations->Lyrics[1] = {1, "and ever more"};
    const BeatSpec quintuplet{2, tuQuintuplet};
    const std::vector<BeatSpec> beats{quintuplet, quintuplet, quintuplet, quintuplet, quintuplet, Q, Q, Q};
    const char* const first[] = {"Thunderstruck", "lightning-", "won-"};
    const char* const second[] = {"and", "ever", "more"};
    const auto build = [&](bool sung) {
        Build(Cell(), beats, [&](cAccord& beat, int i) {
            Play(beat, c.String, c.Fret);
            if (sung) {
                beat.SetLyric(1, first[i % 3]);
                beat.SetLyric(2, second[i % 3]);
            }
        });
    };
    // Laid out as sung on one line with bar 2, which the row keeps last; then drawn without and with
    // the syllables at the same places.
    build(true);
    SetAvailableWidth(3000);
    Layout();
    ASSERT_EQ(Score().FirstBar->Next->LineNumber, 1);
    const std::vector<int> positions = BeatPositions(Cell());
    const auto draw = [&](bool sung) {
        build(sung);
        int index = 0;
        for (cAccord* beat = Cell()->FirstBeat; beat; beat = beat->Next) {
            beat->LayoutX = positions[static_cast<std::size_t>(index++)];
        }
        Affichage->RedrawAll = 1;
        Affichage->DrawPage();
        return Pixels(*Affichage->LineBitmap);
    };
    const std::vector<TColor> unsung = draw(false);
    const std::vector<TColor> withLyrics = draw(true);
    const int width = Affichage->LineBitmap->Width();
    const PixelBox sung = DifferenceBox(withLyrics, unsung, width);
    ASSERT_LE(sung.Left, sung.Right) << "no syllable drawn";
    // The tuplet's marks are in the unsung row: nothing of it within a pixel of the syllables' box.
    const auto blank = static_cast<TColor>(ParamEcran.ColBackG);
    int under = 0;
    for (int y = sung.Top - 1; y <= sung.Bottom + 1; ++y) {
        for (int x = sung.Left - 1; x <= sung.Right + 1; ++x) {
            under += unsung[static_cast<std::size_t>(y * width + x)] != blank ? 1 : 0;
        }
    }
    EXPECT_EQ(under, 0) << "ink under the syllables, rows " << sung.Top << " to " << sung.Bottom;
}

INSTANTIATE_TEST_SUITE_P(Cases, TupletLyricsTest,
                         testing::Values(TupletLyricsCase{"HighNotesUnderTheStaff", true, 1, 12},
                                         TupletLyricsCase{"LowNotesUnderTheStaff", true, 6, 0},
                                         TupletLyricsCase{"HighNotesUnderTheTablature", false, 1, 12},
                                         TupletLyricsCase{"LowNotesUnderTheTablature", false, 6, 0}),
                         [](const testing::TestParamInfo<TupletLyricsCase>& info) {
                             return std::string(info.param.Name);
                         });

// With the staff shown and no page-view line to follow (as in the linear view), the lyrics track's two
// lines stand at the top of the rows' lyrics block, under the notation block: their text from 284 and
// from 295, 12 high, down to 306. The stems and beams of high sixteenths, which rise from the staff
// into the rows under the tablature where the lyrics stood (148 to 170), never reach them.
TEST_F(LabelSpacingTest, TwoLyricLinesStandClearOfTheBeamedNotation)
{
    Affichage->ShowNotation = 1;
    Score().Informations->LyricsTrack = 1;
    Score().Informations->Lyrics[0] = {1, "counter nation"};
    Score().Informations->Lyrics[1] = {1, "plays blues"};
    const BeatContent notes = [](cAccord& beat, int i) { Play(beat, 1, 12 + i % 4); };
    const BeatContent sung = [&](cAccord& beat, int i) {
        notes(beat, i);
        beat.SetLyric(1, i % 2 == 0 ? "counter" : "nation");
        beat.SetLyric(2, i % 2 == 0 ? "plays" : "blues");
    };
    Build(Cell(), Repeat(S, 16), sung);
    LayOut();
    const std::vector<int> positions = BeatPositions(Cell());

    Build(Cell(), Repeat(S, 16), notes);
    Paint(positions);
    const int first = Cell()->FirstBeat->ScreenX;
    const int last = Cell()->LastBeat()->ScreenX;
    ASSERT_GT(Ink(Line.Canvas(), TRect{first - 2, L + 28, last + 3, L + 51}), 0)
        << "the notation does not reach where the lyrics stood: the case shows nothing";
    EXPECT_EQ(Ink(Line.Canvas(), TRect{0, 284, Line.Width(), 307}), 0) << "notation in the lyrics' rows";
    const std::vector<TColor> unsung = Pixels(Line);

    Build(Cell(), Repeat(S, 16), sung);
    Paint(positions);
    EXPECT_TRUE(Difference(Line, unsung, Band{"above the lyrics", 0, 283}).Empty());
    EXPECT_FALSE(Difference(Line, unsung, Band{"first line", 284, 294}).Empty());
    EXPECT_FALSE(Difference(Line, unsung, Band{"second line", 295, 306}).Empty());
    EXPECT_TRUE(Difference(Line, unsung, Band{"under the lyrics", 307, Line.Height() - 1}).Empty());
}

// In page view the lyric lines of a line stand at one height across its bars, 4 under the lowest its
// notation reaches in any of them (heads reach 8 under their step): with the staff's bottom line (238)
// lowest their text stands from 242 and 253, 12 high, down to 264; a low E (step 23 at 262) in bar 2
// takes the lines of both bars down to 274 and 285, down to 296. A half note held over the low E's
// quarters turns the stems down, to 262 + 27 = 289: the lyrics stop at the top of their block, 284.
TEST_F(LabelSpacingTest, APageViewLinesLyricsStandUnderItsLowestNotation)
{
    const struct
    {
        const char* Name;
        int String2;
        int Fret2;
        int Top;
        bool Held = false;
    } cases[] = {{"HighNotes", 1, 12, 242}, {"LowEInBar2", 6, 0, 274}, {"HeldNoteOverLowE", 6, 0, 284, true}};
    Affichage->ShowNotation = 1;
    Score().Informations->LyricsTrack = 1;
    Score().Informations->Lyrics[0] = {1, "la la"};
    Score().Informations->Lyrics[1] = {1, "lo lo"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto build = [&](bool sung) {
            for (int bar = 1; bar <= 2; ++bar) {
                Build(Score().CellAt(bar, 1), Repeat(Q, 4), [&](cAccord& beat, int) {
                    Play(beat, bar == 1 ? 1 : c.String2, bar == 1 ? 12 : c.Fret2);
                    if (bar == 2 && c.Held) {
                        cNote* held = Play(beat, 2, 5);
                        held->OwnDuration = 1;
                        held->Duration = dcHalf;
                        held->Ticks = 960;
                    }
                    if (sung) {
                        beat.SetLyric(1, "la");
                        beat.SetLyric(2, "lo");
                    }
                });
            }
            Layout();
            ASSERT_EQ(Score().Bars[2]->LineNumber, 1);
            Affichage->RedrawAll = 1;
            Affichage->DrawPage();
        };
        build(false);
        const std::vector<TColor> unsung = Pixels(*Affichage->LineBitmap);
        build(true);
        const TBitmap& row = *Affichage->LineBitmap;
        EXPECT_TRUE(Difference(row, unsung, Band{"above the lyrics", 0, c.Top - 1}).Empty());
        EXPECT_FALSE(Difference(row, unsung, Band{"first line", c.Top, c.Top + 10}).Empty());
        EXPECT_FALSE(Difference(row, unsung, Band{"second line", c.Top + 11, c.Top + 22}).Empty());
        EXPECT_TRUE(Difference(row, unsung, Band{"under the lyrics", c.Top + 23, row.Height() - 1}).Empty());
        // Each bar's syllables stand there, bar 1's too.
        const Columns bar1 = Difference(row, unsung, Band{"second line", c.Top + 11, c.Top + 22});
        EXPECT_LT(bar1.Left, Score().Bars[2]->LayoutX + ParamEcran.MargeGaucheLignes);
        EXPECT_GT(bar1.Right, Score().Bars[2]->LayoutX + ParamEcran.MargeGaucheLignes);
    }
}

TEST_F(LabelSpacingTest, ALabelAddedOrRemovedCountsAtTheNextLayoutAfterTheChange)
{
    const int need = WidthIn("Small Fonts", 6, "P.M.") + 2;
    std::vector<int> plain;
    std::vector<int> widened;
    for (int i = 0; i < 16; ++i) {
        plain.push_back(i * 15);
        widened.push_back(i * need);
    }
    Build(Cell(), Repeat(S, 16), [](cAccord& beat, int) { Play(beat, 6, 3); });
    LayOut();
    ASSERT_EQ(BeatPositions(Cell()), plain);

    // A change counted by the score: the next full layout reads the cell again.
    for (cAccord* beat = Cell()->FirstBeat; beat; beat = beat->Next) {
        NoteEffects(beat->NoteAt(6)).PalmMute = 1;
    }
    Score().SetModified(false);
    LayOut();
    EXPECT_EQ(BeatPositions(Cell()), widened);

    // An edit lays its own cell out before the score counts it.
    for (cAccord* beat = Cell()->FirstBeat; beat; beat = beat->Next) {
        beat->NoteAt(6).Effects.reset();
    }
    Affichage->RelayoutCell(Cell());
    EXPECT_EQ(BeatPositions(Cell()), plain);
}

// Bar commands, tools and imports refill whole cells and lay the score out before the score counts
// their change: a cell whose beats were made anew, or copied over from another, is read again all the
// same. Sixteenths stand 15 apart, or as far apart as a "P.M." over each of them needs.
TEST_F(LabelSpacingTest, ACellRefilledBeforeTheChangeCountsIsReadAgain)
{
    const int need = WidthIn("Small Fonts", 6, "P.M.") + 2;
    const BeatContent palmMuted = [](cAccord& beat, int) { NoteEffects(*Play(beat, 6, 3)).PalmMute = 1; };
    const std::pair<const char*, std::function<void()>> refills[] = {
        {"beats made anew", [&] { Build(Cell(), Repeat(S, 16), palmMuted); }},
        {"cell copied over",
         [&] {
             cMesurePiste* source = Score().CellAt(2, 1);
             Build(source, Repeat(S, 16), palmMuted);
             cMesure::CopyCell(*source, *Cell());
         }},
    };
    for (const auto& [name, refill] : refills) {
        SCOPED_TRACE(name);
        Build(Cell(), Repeat(S, 16), [](cAccord& beat, int) { Play(beat, 6, 3); });
        Score().SetModified(false);
        LayOut();
        ASSERT_EQ(BeatPositions(Cell()).back(), 15 * 15);

        refill();
        LayOut();
        const std::vector<int> positions = BeatPositions(Cell());
        EXPECT_EQ(positions[1], need);
        EXPECT_EQ(positions.back(), 15 * need);
    }
}

// A cell of texts alone is measured again only when something its texts follow changed: the settings
// they are drawn with, or the view (the page view measures lyrics at their least size, the linear view
// at the lyrics font's). After each change its beats stand where the cell read anew puts them.
TEST_F(LabelSpacingTest, ACellOfTextsAloneIsMeasuredAgainUnderOtherSettings)
{
    // Two texts side by side, which widen the bar, and a syllable under every sixteenth.
    Build(Cell(), Repeat(S, 16), [](cAccord& beat, int index) {
        Play(beat, 6, 3);
        if (index < 2) {
            beat.Text() = std::make_unique<cTexte>(cTexte{"cresc."});
        }
        beat.SetLyric(1, "la");
    });
    struct Change
    {
        const char* Name;
        std::function<void()> Before;
        std::function<void()> After;
    };
    // The fonts as the main window holds them, which the preferences change.
    TFont& textFont = *MainFormLink.FontHolder("FontTxt");
    TFont& lyricsFont = *MainFormLink.FontHolder("FontLyrics");
    const TMyFont textSetting = StoredFont(textFont);
    const TMyFont lyricsSetting = StoredFont(lyricsFont);
    const Change changes[] = {
        {"larger text font", [] {}, [&] { textFont.SetSize(14); }},
        {"texts hidden", [] {}, [] { ParamEcran.AffTxt = false; }},
        {"linear view", [&] { lyricsFont.SetSize(20); }, [] { Affichage->PageView = 0; }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.Name);
        ParamEcran = TParamEcran{};
        SetLiveFont(textFont, textSetting);
        SetLiveFont(lyricsFont, lyricsSetting);
        Affichage->PageView = 1;
        change.Before();
        LayOut();
        const std::vector<int> before = BeatPositions(Cell());

        change.After();
        LayOut();
        const std::vector<int> after = BeatPositions(Cell());
        EXPECT_EQ(after, PositionsReadAnew());
        EXPECT_NE(after, before);
    }
    SetLiveFont(textFont, textSetting);
    SetLiveFont(lyricsFont, lyricsSetting);
}

// A chord diagram is as wide as its track has strings: a cell of diagrams alone is measured again once
// its track has other strings, and its beats stand where the cell read anew puts them.
TEST_F(LabelSpacingTest, ACellOfDiagramsIsMeasuredAgainForAnotherStringCount)
{
    Build(Cell(), Repeat(S, 4), [](cAccord& beat, int) {
        Play(beat, 1, 0);
        beat.Diagram() = std::make_unique<cDiagramme>();
        beat.Diagram()->Chord.Name = "C";
        beat.Diagram()->Chord.Frets = {0, 0, 1, 0, 2, 3, -1, -1};
    });
    LayOut();
    const std::vector<int> sixStrings = BeatPositions(Cell());

    Cell()->Track->StringCount = 4;
    LayOut();
    const std::vector<int> fourStrings = BeatPositions(Cell());
    EXPECT_EQ(fourStrings, PositionsReadAnew());
    EXPECT_NE(fourStrings, sixStrings);
    Cell()->Track->StringCount = 6;
}

// Undo and redo give the cell back beats with or without labels, and other edits leave it alone: each
// layout after them spaces its sixteenths 15 apart, or as far apart as a "P.M." over each needs.
TEST_F(LabelSpacingTest, ACellsLabelsFollowUndoRedoAndEditsElsewhere)
{
    const int need = WidthIn("Small Fonts", 6, "P.M.") + 2;
    const auto palmMute = [this](bool on) {
        for (cAccord* beat = Cell()->FirstBeat; beat; beat = beat->Next) {
            NoteEffects(beat->NoteAt(6)).PalmMute = on ? 1 : 0;
        }
    };
    Build(Cell(), Repeat(S, 16), [](cAccord& beat, int) { Play(beat, 6, 3); });
    Score().SetModified(false);
    UndoRedo->PushSnapshot(false);
    LayOut();
    ASSERT_EQ(BeatPositions(Cell()).back(), 15 * 15);

    const struct
    {
        const char* Name;
        std::function<void()> Step;
        bool Widened;
    } steps[] = {
        {"palm mute, cells compared", [&] { Edit([&](cPartition&) { palmMute(true); }); }, true},
        {"undo", [] { UndoRedo->Undo(); }, false},
        {"redo", [] { UndoRedo->Redo(); }, true},
        // The cursor waits in bar 2: the entry command names its cell.
        {"fret typed in bar 2", [this] { Score().EnterFret(7, true); }, true},
        {"undo of the fret", [] { UndoRedo->Undo(); }, true},
        {"undo of the palm mute", [] { UndoRedo->Undo(); }, false},
        {"redo of the palm mute", [] { UndoRedo->Redo(); }, true},
        // As an entry command does: the cell changed in place and laid out before the change counts,
        // then marked.
        {"palm mute cleared, cell named",
         [&] {
             UndoRedo->StoreCursor();
             palmMute(false);
             Affichage->RelayoutCell(Cell());
             Score().SetModified(false);
             Cell()->MarkChanged();
             UndoRedo->PushSnapshot(false, ccMarked);
         },
         false},
        {"undo of the clearing", [] { UndoRedo->Undo(); }, true},
        {"redo of the clearing", [] { UndoRedo->Redo(); }, false},
        {"fret typed in bar 2 again", [this] { Score().EnterFret(5, true); }, false},
        {"undo of that fret", [] { UndoRedo->Undo(); }, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.Name);
        step.Step();
        LayOut();
        const std::vector<int> positions = BeatPositions(Cell());
        ASSERT_EQ(positions.size(), 16U);
        EXPECT_EQ(positions[1], step.Widened ? need : 15);
        EXPECT_EQ(positions.back(), 15 * (step.Widened ? need : 15));
    }
}

// An opened score gets the syllables of its stored lyric lines after it was read, and maybe laid out:
// its first layout gives them room. "three" and "two" alternate on sixteenths, in the page view 18
// apart (see above).
TEST_F(LabelSpacingTest, LyricsLaidIntoAnOpenedScoreGetRoomAtItsFirstLayout)
{
    Build(Cell(), Repeat(S, 16), [](cAccord& beat, int) { Play(beat, 3, 5); });
    LayOut();
    ASSERT_EQ(BeatPositions(Cell())[1], 15);

    std::string line;
    for (int i = 0; i < 8; ++i) {
        line += "three two ";
    }
    Score().Informations->LyricsTrack = 1;
    Score().Informations->Lyrics[0] = {1, line};
    Score().AfterLoad();
    LayOut();
    ASSERT_TRUE(Cell()->FirstBeat->Lyrics());
    ASSERT_EQ((*Cell()->FirstBeat->Lyrics())[0], "three");
    EXPECT_EQ(BeatPositions(Cell())[1], 18);
    EXPECT_EQ(BeatPositions(Cell()).back(), 15 * 18);
}

TEST_F(LabelSpacingTest, RowsOfAMultitrackBarShareTheFactorOfTheLabelledOne)
{
    AddTracks(1);
    Affichage->MultitrackView = 1;
    Affichage->CountVisibleTracks();
    const int need = WidthIn("Small Fonts", 6, "P.M.") + 2;
    Build(Cell(1), Repeat(S, 16), [](cAccord& beat, int) { NoteEffects(*Play(beat, 6, 3)).PalmMute = 1; });
    Build(Cell(2), {Q, E, E, H}, [](cAccord& beat, int) { Play(beat, 1, 12); });

    LayOut();

    // Strictly proportional with two rows: a sixteenth 15, so the quarter of track 2 lasts four of
    // track 1's columns and its eighths two.
    EXPECT_EQ(Cell(1)->Beats[2]->LayoutX, need);
    EXPECT_EQ(BeatPositions(Cell(2)), (std::vector<int>{0, 4 * need, 6 * need, 8 * need}));
    EXPECT_NEAR(Score().FirstBar->ContentWidth, 16 * need, 1e-6);
}

// ---- two labels of one beat ---------------------------------------------------------------------

struct PairCase
{
    const char* Name;
    std::function<void(cAccord&)> Arrange;
    std::function<void(TBitmap&, cMesurePiste&, cAccord&)> PaintFirst;
    std::function<void(TBitmap&, cMesurePiste&, cAccord&)> PaintSecond;
    std::string First;
    int FirstLeft; // from the beat's x, with the first label's width w: a number or -round(w / 2)
    bool FirstCentred;
    std::string Second;
};

void PrintTo(const PairCase& c, std::ostream* os)
{
    *os << c.Name;
}

class SameBeatTest : public LabelSpacingTest, public testing::WithParamInterface<PairCase>
{
};

// The columns of a row's ink between two pixel rows (both included).
Columns InkBetween(const TBitmap& row, int top, int bottom)
{
    Columns columns;
    for (int y = top; y <= bottom; ++y) {
        for (int x = 0; x < row.Width(); ++x) {
            if (row.Canvas().Pixels(x, y) != ParamEcran.ColBackG) {
                columns.Left = std::min(columns.Left, x);
                columns.Right = std::max(columns.Right, x);
            }
        }
    }
    return columns;
}

// The columns of the technique row's ink.
Columns TechniqueInk(const TBitmap& row)
{
    return InkBetween(row, F - 16, F - 5);
}

TEST_P(SameBeatTest, TheSecondLabelStartsTwoPixelsRightOfTheFirst)
{
    const PairCase& c = GetParam();
    Build(Cell(), {W}, [&](cAccord& beat, int) { c.Arrange(beat); });
    LayOut();
    TBitmap& row = Row(Cell());
    cAccord& beat = *Cell()->FirstBeat;
    beat.ScreenX = 100;
    const int first = WidthIn("Small Fonts", 6, c.First);
    const int left = 100 + (c.FirstCentred ? -Round(first / 2.0) : c.FirstLeft);
    const int second = left + first + 2; // where the second text's cell starts

    c.PaintFirst(row, *Cell(), beat);
    const Columns firstInk = TechniqueInk(row);
    ClearLineBitmap(row);
    c.PaintSecond(row, *Cell(), beat);
    const Columns secondInk = TechniqueInk(row);

    ASSERT_FALSE(firstInk.Empty());
    ASSERT_FALSE(secondInk.Empty());
    EXPECT_GE(firstInk.Left, left) << "the first label left of its place";
    EXPECT_LT(firstInk.Right, left + first) << "the first label past its cell";
    EXPECT_GE(secondInk.Left, second);
    EXPECT_LT(secondInk.Left, second + WidthIn("Small Fonts", 6, c.Second));
    EXPECT_GE(secondInk.Left - firstInk.Right, 2) << "the two labels touch";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SameBeatTest,
    testing::Values(PairCase{"PalmMuteThenHarmonic",
                             [](cAccord& beat) {
                                 cEffets_Note& effects = NoteEffects(*Play(beat, 2, 5));
                                 effects.PalmMute = 1;
                                 effects.Harmonic = hkNatural;
                             },
                             PaintPalmMute, PaintBeatTechniqueText, "P.M.", 0, true, "N.H."},
                    PairCase{"TapThenAccent",
                             [](cAccord& beat) {
                                 Play(beat, 3, 5)->Accent = 1;
                                 BeatEffects(beat).TapSlapPop = 1;
                             },
                             PaintTapSlapPop, PaintBeatTechniqueText, "T", -3, false, ">"},
                    PairCase{"SlapThenPalmMute",
                             [](cAccord& beat) {
                                 NoteEffects(*Play(beat, 6, 0)).PalmMute = 1;
                                 BeatEffects(beat).TapSlapPop = 2;
                             },
                             PaintTapSlapPop, PaintPalmMute, "S", -3, false, "P.M."},
                    // The trill's "tr" comes last, its wave after it: between them "P.M." stood on the
                    // trill's line.
                    PairCase{"PalmMuteThenTrill",
                             [](cAccord& beat) {
                                 cEffets_Note& effects = NoteEffects(*Play(beat, 1, 5));
                                 effects.PalmMute = 1;
                                 effects.TrillFret = 7;
                             },
                             PaintPalmMute, PaintTrill, "P.M.", 0, true, "tr"}),
    [](const testing::TestParamInfo<PairCase>& info) { return std::string(info.param.Name); });

TEST_F(LabelSpacingTest, ASingleLabelStaysCentredOnItsBeat)
{
    Build(Cell(), {W}, [](cAccord& beat, int) { NoteEffects(*Play(beat, 1, 5)).Harmonic = hkArtificial12; });
    LayOut();
    TBitmap& row = Row(Cell());
    cAccord& beat = *Cell()->FirstBeat;
    beat.ScreenX = 100;
    const int width = WidthIn("Small Fonts", 6, "A.H.12");
    const int left = 100 - Round(width / 2.0);

    PaintBeatTechniqueText(row, *Cell(), beat);

    const Columns ink = TechniqueInk(row);
    EXPECT_GE(ink.Left, left);
    EXPECT_LE(ink.Left, left + 1);
    EXPECT_LT(ink.Right, left + width);
    EXPECT_GE(ink.Right, left + width - 2);
}

// The diagram of a beat stands as high as the beat's text: the text starts right of it, a blank
// column between them, and no further than the gap of 2 and the few columns the text's first letter
// keeps from its cell's edge.
TEST_F(LabelSpacingTest, ABeatTextStandsBesideItsOwnChordDiagram)
{
    Build(Cell(), {W}, [](cAccord& beat, int) {
        Play(beat, 1, 0);
        beat.Diagram() = std::make_unique<cDiagramme>();
        beat.Diagram()->Chord.Name = "Am";
        beat.Diagram()->Chord.Frets = {0, 0, 1, 2, 2, 0, -1, -1};
        beat.Text() = std::make_unique<cTexte>(cTexte{"let ring"});
    });
    LayOut();
    TBitmap& row = Row(Cell());
    cAccord& beat = *Cell()->FirstBeat;
    beat.ScreenX = 100;

    ClearLineBitmap(row);
    PaintBeatChord(row, *Cell(), beat);
    const Columns diagram = InkBetween(row, F - 62, F - 14);
    ClearLineBitmap(row);
    PaintBeatText(row, *Cell(), beat, row.Width());
    const Columns text = InkBetween(row, F - 62, F - 14);

    ASSERT_FALSE(diagram.Empty());
    ASSERT_FALSE(text.Empty());
    EXPECT_GT(text.Left, diagram.Right + 1) << "the text on its diagram";
    EXPECT_LE(text.Left, diagram.Right + 1 + 2 + 3);
}

// A long text on the last beat of a bar that ends its line moves left to end by the line's end,
// where the view would cut it: no ink of it right of the bar's end line, and the whole text drawn.
TEST_F(LabelSpacingTest, ATextOnALinesLastBeatEndsByTheLinesEnd)
{
    const std::string text = "let ring until the very end of the bar";
    Build(Cell(), {Q, Q, Q, Q}, [&](cAccord& beat, int i) {
        Play(beat, 1, 0);
        if (i == 3) {
            beat.Text() = std::make_unique<cTexte>(cTexte{text});
        }
    });
    // The bar, widened for its text past the view's 600 columns, is squeezed onto a line of its own.
    Affichage->RelayoutTrack(Score().FirstTrack);
    const cMesure& bar = *Score().FirstBar;
    ASSERT_EQ(bar.Next->LineNumber, 2);
    ASSERT_LT(bar.Stretch, 1);
    TBitmap& row = Row(Cell());
    ClearLineBitmap(row);
    PaintBarCell(row, *Cell(), 0);
    const int end = Round(ParamEcran.MargeGaucheLignes + bar.LayoutX + bar.DrawnWidth()) + 1;
    const Columns ink = InkBetween(row, F - 42, F - 20);
    ASSERT_FALSE(ink.Empty());
    EXPECT_LE(ink.Right, end) << "the text runs past the line's end";
    TCanvas italic;
    italic.Font().SetName("Arial");
    italic.Font().SetPixelsPerInch(96);
    italic.Font().SetSize(8);
    italic.Font().SetStyle(fsItalic);
    EXPECT_GE(ink.Right - ink.Left + 1, italic.TextWidth(text) - 3) << "the text is cut";
}

// A text of 39 letters on a beat at column 100 starts 3 columns left of it where the line leaves it
// room, and otherwise moves left until its cell ends on the line's end (the column given, excluded):
// its ink is that of the text written by hand there, in the texts' font, Arial 8 italic.
TEST_F(LabelSpacingTest, ABeatTextsCellEndsOnTheLinesEnd)
{
    const std::string text = "accelerando poco a poco al fine, forte!";
    Build(Cell(), {W}, [&](cAccord& beat, int) {
        Play(beat, 1, 0);
        beat.Text() = std::make_unique<cTexte>(cTexte{text});
    });
    LayOut();
    TBitmap& row = Row(Cell());
    cAccord& beat = *Cell()->FirstBeat;
    beat.ScreenX = 100;
    TCanvas& canvas = row.Canvas();
    const auto written = [&](int left) {
        ClearLineBitmap(row);
        canvas.Font().SetName("Arial");
        canvas.Font().SetPixelsPerInch(96);
        canvas.Font().SetSize(8);
        canvas.Font().SetStyle(fsItalic);
        canvas.Font().SetColor(clBlack);
        canvas.Brush().SetStyle(bsClear);
        canvas.TextOut(left, F - 6 - ParamEcran.EspTexte, text);
        return InkBetween(row, F - 42, F - 5);
    };
    written(0);
    const int width = canvas.TextWidth(text);
    ASSERT_LT(100 - 3 + width, row.Width() - 20);
    struct Case
    {
        const char* Name;
        int LineEnd;
        int Left; // of the text's cell
    };
    for (const Case& c :
         {Case{"room to the line's end", row.Width(), 97}, Case{"exactly the room", 97 + width, 97},
          Case{"cut by the line's end", 97 + width - 40, 97 - 40}}) {
        SCOPED_TRACE(c.Name);
        const Columns expected = written(c.Left);
        ClearLineBitmap(row);
        PaintBeatText(row, *Cell(), beat, c.LineEnd);
        const Columns ink = InkBetween(row, F - 42, F - 5);
        EXPECT_EQ(ink.Left, expected.Left);
        EXPECT_EQ(ink.Right, expected.Right);
    }
}

// ---- a bend's amount over the other marks of its beat ---------------------------------------------

// A bend on a lower string stands its amount over the line of the string above, where that line ran
// through "3/4": the amount's ink (right of the icon's first column and over its top, 11 rows over the
// bend's string) keeps a blank row from every line of the strings above (rows 70, 80, ...).
TEST_F(LabelSpacingTest, ABendsAmountStandsClearOfTheLinesOfTheStringsAbove)
{
    for (const int string : {2, 3}) {
        for (const int amount : {75, 150}) {
            SCOPED_TRACE(testing::Message() << "string " << string << ", amount " << amount);
            Build(Cell(), {H, H}, [&](cAccord& beat, int i) {
                if (i == 0) {
                    Bend(*Play(beat, string, 12), cvBend, amount);
                }
            });
            LayOut();
            TBitmap& row = Row(Cell());
            ClearLineBitmap(row);
            PaintBarCell(row, *Cell(), 0);
            const int y = F + (string - 1) * 10;
            const int x = Cell()->FirstBeat->ScreenX;
            std::vector<int> inked;
            for (int r = 0; r < y - 11; ++r) {
                for (int c = x + 4; c < x + 30; ++c) {
                    if (row.Canvas().Pixels(c, r) != ParamEcran.ColBackG) {
                        inked.push_back(r);
                        break;
                    }
                }
            }
            ASSERT_FALSE(inked.empty()) << "no amount";
            for (int above = 1; above < string; ++above) {
                const int line = F + (above - 1) * 10;
                for (const int r : inked) {
                    EXPECT_TRUE(r < line - 1 || r > line + 1)
                        << "ink on row " << r << " by the line at " << line;
                }
            }
        }
    }
}

// A bend of 1 3/4 (or the case's amount) on the first beat, with marks of that beat to the right of its
// notes at the amount's height: the amount ("1" and "3/4" over the icon) keeps a blank pixel all round
// from every other mark the bar shows, the bend's own icon aside.
struct BendMarkCase
{
    const char* Name;
    int BendString;
    BeatContent Marks; // plays the beats' notes, the bend's among them
    int Amount = 175;
};

void PrintTo(const BendMarkCase& c, std::ostream* os)
{
    *os << c.Name;
}

class BendAmountOverMarksTest : public LabelSpacingTest, public testing::WithParamInterface<BendMarkCase>
{
};

TEST_P(BendAmountOverMarksTest, StandsClearOfTheMarksOfItsBeat)
{
    const BendMarkCase& c = GetParam();
    const auto content = [&c](int amount) {
        return [&c, amount](cAccord& beat, int i) {
            c.Marks(beat, i);
            if (i == 0 && amount >= 0) {
                Bend(*beat.Strings[c.BendString], cvBend, amount);
            }
        };
    };
    const std::vector<BeatSpec> beats{Q, Q, Q, Q};
    Build(Cell(), beats, content(c.Amount));
    LayOut();
    const std::vector<int> positions = BeatPositions(Cell());

    // The marks without the bend; the bend without its amount; the whole beat.
    Build(Cell(), beats, content(-1));
    Paint(positions);
    const std::vector<TColor> marks = Pixels(Line);
    Build(Cell(), beats, content(0));
    Paint(positions);
    const std::vector<TColor> icon = Pixels(Line);
    Build(Cell(), beats, content(c.Amount));
    Paint(positions);
    const std::vector<TColor> whole = Pixels(Line);

    ExpectAddedMarkStandsClear(whole, icon, marks, Line.Width(), ParamEcran.ColBackG);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BendAmountOverMarksTest,
    testing::Values(BendMarkCase{"Vibrato", 1,
                                 [](cAccord& beat, int i) {
                                     cNote* note = Play(beat, 1, 12);
                                     NoteEffects(*note).Vibrato = i == 0;
                                 }},
                    BendMarkCase{"WideVibrato", 1,
                                 [](cAccord& beat, int i) {
                                     Play(beat, 1, 12);
                                     BeatEffects(beat).WideVibrato = i == 0;
                                 }},
                    BendMarkCase{"Trill", 1,
                                 [](cAccord& beat, int i) {
                                     cNote* note = Play(beat, 1, 12);
                                     NoteEffects(*note).TrillFret = i == 0 ? 14 : -1;
                                 }},
                    // "P.O." over the arc from the bent note down to the next.
                    BendMarkCase{"PullOffFromTheBentNote", 1,
                                 [](cAccord& beat, int i) {
                                     cNote* note = Play(beat, 1, i == 0 ? 14 : 12);
                                     NoteEffects(*note).HammerOn = i == 0;
                                 }},
                    BendMarkCase{"HammerOnOnTheStringAbove", 2,
                                 [](cAccord& beat, int i) {
                                     NoteEffects(*Play(beat, 1, i == 0 ? 12 : 14)).HammerOn = i == 0;
                                     Play(beat, 2, 13);
                                 }},
                    BendMarkCase{"LegatoSlideAndVibratoAbove", 2,
                                 [](cAccord& beat, int i) {
                                     cNote* note = Play(beat, 2, i == 0 ? 13 : 15);
                                     NoteEffects(*note).Slide = i == 0 ? skLegato : skNone;
                                     NoteEffects(*Play(beat, 1, 12)).Vibrato = i == 0;
                                 }},
                    // Two bends on the beat: the lower one's amount over the upper one's icon and
                    // amount.
                    BendMarkCase{"ABendOnTheStringAbove", 3,
                                 [](cAccord& beat, int i) {
                                     Play(beat, 3, 9);
                                     cNote* above = Play(beat, 2, 10);
                                     if (i == 0) {
                                         Bend(*above, cvBend, 50);
                                     }
                                 }},
                    // "P.M." centred on the beat reaches right over where the amount starts.
                    BendMarkCase{"PalmMute", 1,
                                 [](cAccord& beat, int i) {
                                     cNote* note = Play(beat, 1, 12);
                                     NoteEffects(*note).PalmMute = i == 0;
                                 }},
                    BendMarkCase{"PalmMuteOverTheStringAbove", 2,
                                 [](cAccord& beat, int i) {
                                     NoteEffects(*Play(beat, 1, 12)).PalmMute = i == 0;
                                     Play(beat, 2, 9);
                                 }},
                    // The fingering row and the name under the diagram stand at the amount's height.
                    BendMarkCase{"ChordDiagram", 1,
                                 [](cAccord& beat, int i) {
                                     Play(beat, 1, 3);
                                     if (i == 0) {
                                         GiveFingeredChord(beat);
                                     }
                                 }},
                    // The beat's text, four rows lower than by default, stands beside the diagram in the
                    // rows "Full" rises into over the "P.M.".
                    BendMarkCase{"ChordDiagramWithATextBeside", 1,
                                 [](cAccord& beat, int i) {
                                     ParamEcran.EspTexte = 27;
                                     NoteEffects(*Play(beat, 1, 3)).PalmMute = i == 0;
                                     if (i == 0) {
                                         GiveFingeredChord(beat);
                                         beat.Text() = std::make_unique<cTexte>(cTexte{"Intro"});
                                     }
                                 },
                                 100},
                    BendMarkCase{"ChordNameWithoutDiagrams", 1,
                                 [](cAccord& beat, int i) {
                                     ParamEcran.AffDiag = false;
                                     Play(beat, 1, 3);
                                     if (i == 0) {
                                         GiveFingeredChord(beat);
                                     }
                                 }}),
    [](const testing::TestParamInfo<BendMarkCase>& info) { return std::string(info.param.Name); });

// A bend on string 4 stays where it stands alone when string 1 carries a hammer-on: the arc and its
// label stand far above the amount, which meets nothing.
TEST_F(LabelSpacingTest, ABendsAmountStaysDownUnderMarksItDoesNotMeet)
{
    const auto amountTop = [this](bool hammerOn) {
        Build(Cell(), {Q, Q, Q, Q}, [hammerOn](cAccord& beat, int i) {
            NoteEffects(*Play(beat, 1, i == 0 ? 12 : 14)).HammerOn = hammerOn && i == 0;
            if (i == 0) {
                Bend(*Play(beat, 4, 7), cvBend, 150);
            }
        });
        LayOut();
        Paint(BeatPositions(Cell()));
        // The amount's "1", 21 rows over string 4 (y 100), well under string 1's arc.
        return InkBetween(Line, 100 - 24, 100 - 12);
    };
    const Columns alone = amountTop(false);
    const Columns under = amountTop(true);
    ASSERT_FALSE(alone.Empty());
    EXPECT_EQ(under.Left, alone.Left);
    EXPECT_EQ(under.Right, alone.Right);
}

// ---- a bend on the first string under its beat's wave ---------------------------------------------

// A bend's icon on the first string reaches as high as a vibrato's wave: the wave of its beat is
// raised to clear the icon, whatever the icon's shape.
struct BendUnderWaveCase
{
    const char* Name;
    int BendType;
    bool Wide;
};

void PrintTo(const BendUnderWaveCase& c, std::ostream* os)
{
    *os << c.Name;
}

class BendUnderWaveTest : public LabelSpacingTest, public testing::WithParamInterface<BendUnderWaveCase>
{
};

TEST_P(BendUnderWaveTest, TheWaveClearsTheBendIcon)
{
    const BendUnderWaveCase& c = GetParam();
    // An amount of 0 draws the icon alone: the amount's own place is the bend marks' cases.
    const auto picture = [&](bool wave) {
        Build(Cell(), {Q, Q, Q, Q}, [&](cAccord& beat, int i) {
            cNote* note = Play(beat, 1, 12);
            if (i == 0) {
                Bend(*note, c.BendType, 0);
                NoteEffects(*note).Vibrato = wave && !c.Wide;
                BeatEffects(beat).WideVibrato = wave && c.Wide;
            }
        });
        LayOut();
        Paint({0, 40, 80, 120});
        return Pixels(Line);
    };
    const std::vector<TColor> without = picture(false);
    ExpectAddedMarkStandsClear(picture(true), without, without, Line.Width(), ParamEcran.ColBackG);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BendUnderWaveTest,
    testing::Values(BendUnderWaveCase{"BendUnderVibrato", cvBend, false},
                    BendUnderWaveCase{"PreBendReleaseUnderVibrato", cvPreBendRelease, false},
                    BendUnderWaveCase{"BendReleaseUnderWideVibrato", cvBendRelease, true},
                    BendUnderWaveCase{"PreBendUnderWideVibrato", cvPreBend, true}),
    [](const testing::TestParamInfo<BendUnderWaveCase>& info) { return std::string(info.param.Name); });

// ---- a legato arc and its label by a trilled note ------------------------------------------------

// A trill writes the trilled fret in brackets right of the note's own ("15(15)"). The arc of a
// hammer-on or pull-off keeps clear of that text, and so does its label: the arc of a trilled note
// passes over the brackets, and a label over a trilled note on a higher string slides along its arc to
// the free place nearest its middle, before the note or after its brackets. Four quarters at the
// columns given; the content plays them with their trills and legatos.
struct TrillArcCase
{
    const char* Name;
    int Spacing;
    BeatContent Content;
};

void PrintTo(const TrillArcCase& c, std::ostream* os)
{
    *os << c.Name;
}

class TrillArcTest : public LabelSpacingTest, public testing::WithParamInterface<TrillArcCase>
{
};

TEST_P(TrillArcTest, ArcAndLabelClearTheTrilledFret)
{
    const TrillArcCase& c = GetParam();
    const std::vector<int> positions{0, c.Spacing, 2 * c.Spacing, 3 * c.Spacing};
    const auto picture = [&](bool legato, bool trill) {
        Build(Cell(), {Q, Q, Q, Q}, [&](cAccord& beat, int i) {
            c.Content(beat, i);
            for (cNote* note = beat.FirstNote; note; note = note->Next) {
                if (note->Effects) {
                    note->Effects->HammerOn = legato && note->Effects->HammerOn;
                    note->Effects->TrillFret = trill ? note->Effects->TrillFret : -1;
                }
            }
        });
        LayOut();
        Paint(positions);
        return Pixels(Line);
    };
    const std::vector<TColor> whole = picture(true, true);
    const std::vector<TColor> plain = picture(false, true);
    const std::vector<TColor> untrilled = picture(false, false);
    const int width = Line.Width();

    // The brackets: what the trill adds from 9 rows over the first string down, under its "tr" and
    // its wave.
    const PixelBox brackets = DifferenceBox(plain, untrilled, width, F - 9);
    ASSERT_GE(brackets.Right, brackets.Left) << "no trilled fret drawn";
    // The arc and its label: what the legato adds, none of it in or beside the brackets' box.
    ExpectAddedPixelsClearOf(whole, plain, width, brackets);
}

// A pull-off from 14 to 13 on the third string, over a trilled 15 on the first string and a 12 on
// the second: at 30 columns a beat the label fits only before the 15, at 56 only after its brackets.
void PullOffUnderATrill(cAccord& beat, int i)
{
    static constexpr int strings[] = {3, 1, 2, 3};
    static constexpr int frets[] = {14, 15, 12, 13};
    cNote* note = Play(beat, strings[i], frets[i]);
    NoteEffects(*note).HammerOn = i == 0;
    NoteEffects(*note).TrillFret = i == 1 ? 15 : -1;
}

INSTANTIATE_TEST_SUITE_P(Cases, TrillArcTest,
                         testing::Values(TrillArcCase{"LabelBeforeTheTrilledNote", 30, PullOffUnderATrill},
                                         TrillArcCase{"LabelAfterTheBrackets", 56, PullOffUnderATrill},
                                         TrillArcCase{"ArcFromATrilledNote", 56,
                                                      [](cAccord& beat, int i) {
                                                          cNote* note = Play(beat, 1, i == 1 ? 14 : 12);
                                                          NoteEffects(*note).HammerOn = i == 0;
                                                          NoteEffects(*note).TrillFret = i == 0 ? 15 : -1;
                                                      }}),
                         [](const testing::TestParamInfo<TrillArcCase>& info) {
                             return std::string(info.param.Name);
                         });

// ---- the marks over the first string ------------------------------------------------------------

// A beat's technique text ("P.M.", a harmonic, a tap letter, an accent), its trill's "tr" with its wave,
// its vibrato's wave and its tremolo bar's figure all stand a dozen rows over the first string. Each
// mark a painter draws alone keeps a blank pixel all round from every other ink of the bar, the marks
// of its own beat and of the beat before or after it among them. Four quarters, laid out; the content
// plays them with their marks, and the painter draws the mark of beat Beat (from 0).
struct OverStringsCase
{
    const char* Name;
    int Beat;
    std::function<void(TBitmap&, const cMesurePiste&, const cAccord&)> Painter;
    BeatContent Content;
};

void PrintTo(const OverStringsCase& c, std::ostream* os)
{
    *os << c.Name;
}

class MarksOverTheStringsTest : public LabelSpacingTest, public testing::WithParamInterface<OverStringsCase>
{
};

TEST_P(MarksOverTheStringsTest, EachMarkKeepsABlankPixelFromTheOthers)
{
    const OverStringsCase& c = GetParam();
    Build(Cell(), {Q, Q, Q, Q}, c.Content);
    LayOut();
    Paint(BeatPositions(Cell()));
    const std::vector<TColor> whole = Pixels(Line);
    ClearLineBitmap(Line);
    const std::vector<TColor> blank = Pixels(Line);
    cAccord* beat = Cell()->FirstBeat;
    for (int i = 0; i < c.Beat; ++i) {
        beat = beat->Next;
    }
    c.Painter(Line, *Cell(), *beat);
    const std::vector<TColor> mark = Pixels(Line);

    const int width = Line.Width();
    const PixelBox box = DifferenceBox(mark, blank, width);
    ASSERT_GE(box.Right, box.Left) << "the mark is not drawn";
    int touching = 0;
    for (int y = box.Top - 1; y <= box.Bottom + 1; ++y) {
        for (int x = box.Left - 1; x <= box.Right + 1; ++x) {
            const auto i = static_cast<std::size_t>(y * width + x);
            touching += whole[i] != ParamEcran.ColBackG && mark[i] == ParamEcran.ColBackG ? 1 : 0;
        }
    }
    EXPECT_EQ(touching, 0) << "pixels of other marks in or beside the box of the mark";
}

// Plays 12 on the first string of every beat, with a trill to 14 on the beats given (bits from beat 0).
cNote* TwelveTrilledOn(cAccord& beat, int i, int trilled)
{
    cNote* note = Play(beat, 1, 12);
    if ((trilled >> i) & 1) {
        NoteEffects(*note).TrillFret = 14;
    }
    return note;
}

void TremoloBar(cAccord& beat, int type)
{
    auto bar = std::make_unique<cEffet_Bend>();
    bar->Type = static_cast<uint8_t>(type);
    bar->Value = 100;
    BeatEffects(beat).TremoloBar = std::move(bar);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MarksOverTheStringsTest,
    testing::Values(OverStringsCase{"PalmMuteOfATrilledBeat", 1, PaintPalmMute,
                                    [](cAccord& beat, int i) {
                                        NoteEffects(*TwelveTrilledOn(beat, i, 0b0010)).PalmMute = i >= 1;
                                    }},
                    OverStringsCase{"HarmonicOfATrilledBeat", 0, PaintBeatTechniqueText,
                                    [](cAccord& beat, int i) {
                                        NoteEffects(*TwelveTrilledOn(beat, i, 0b1111)).Harmonic = hkNatural;
                                    }},
                    OverStringsCase{"TapOfATrilledBeat", 2, PaintTapSlapPop,
                                    [](cAccord& beat, int i) {
                                        TwelveTrilledOn(beat, i, 0b1111);
                                        BeatEffects(beat).TapSlapPop = i == 2 ? 1 : 0;
                                    }},
                    OverStringsCase{
                        "AccentOfATrilledBeat", 0, PaintBeatTechniqueText,
                        [](cAccord& beat, int i) { TwelveTrilledOn(beat, i, 0b0001)->Accent = 1; }},
                    OverStringsCase{"PalmMuteWithItsVibrato", 1, PaintPalmMute,
                                    [](cAccord& beat, int i) {
                                        cEffets_Note& effects = NoteEffects(*Play(beat, 1, 12));
                                        effects.PalmMute = 1;
                                        effects.Vibrato = i == 1;
                                    }},
                    // The widest label of the row after a vibrato: "A.H.12".
                    OverStringsCase{"HarmonicAfterAVibrato", 1, PaintBeatTechniqueText,
                                    [](cAccord& beat, int i) {
                                        cEffets_Note& effects = NoteEffects(*Play(beat, 1, 12));
                                        effects.Vibrato = i == 0;
                                        effects.Harmonic = i == 1 ? hkArtificial12 : hkNone;
                                    }},
                    OverStringsCase{"HarmonicWithAWideVibrato", 2, PaintBeatTechniqueText,
                                    [](cAccord& beat, int i) {
                                        NoteEffects(*Play(beat, 1, 12)).Harmonic = hkPitch;
                                        BeatEffects(beat).WideVibrato = i == 2;
                                    }},
                    OverStringsCase{"HarmonicOnADive", 0, PaintBeatTechniqueText,
                                    [](cAccord& beat, int i) {
                                        NoteEffects(*Play(beat, 1, 12)).Harmonic = i == 0 ? hkPitch : hkNone;
                                        if (i == 0) {
                                            TremoloBar(beat, cvDive);
                                        }
                                    }},
                    OverStringsCase{"PalmMuteBeforeADip", 0, PaintPalmMute,
                                    [](cAccord& beat, int i) {
                                        NoteEffects(*Play(beat, 1, 12)).PalmMute = 1;
                                        if (i == 1) {
                                            TremoloBar(beat, cvDip);
                                        }
                                    }},
                    // A vibrato beside a trill's wave, which rises over it.
                    OverStringsCase{"VibratoOfATrilledBeat", 1, PaintVibrato,
                                    [](cAccord& beat, int i) {
                                        NoteEffects(*TwelveTrilledOn(beat, i, 0b0010)).Vibrato = i == 1;
                                    }}),
    [](const testing::TestParamInfo<OverStringsCase>& info) { return std::string(info.param.Name); });

// ---- a legato arc under a number on the string above ----------------------------------------------

// A number on the string above stands over the ends of a hammer-on's or pull-off's arc: on the beat the
// arc leaves it stands over the arc's first columns, on the beat it reaches over its last. The arc and
// its label keep clear of it, a blank pixel between, on a staff of any number of strings. A bass: a
// pull-off from 5 to 3 on its third string, two quarters at the columns given, and a number (3 unless
// given) on the second string on the beat given (0 the one the arc leaves, 1 the one it reaches). No
// pixel the pull-off adds lies in or beside the box of what the number adds. A 1 and a 4 ink the last
// column of their cells: an arc starting right after the cell would touch them.
struct ArcUnderNumberCase
{
    const char* Name;
    int Spacing;
    int NumberBeat;
    int NumberFret = 3;
};

void PrintTo(const ArcUnderNumberCase& c, std::ostream* os)
{
    *os << c.Name;
}

class ArcUnderNumberTest : public LabelSpacingTest, public testing::WithParamInterface<ArcUnderNumberCase>
{
};

TEST_P(ArcUnderNumberTest, ArcAndLabelClearTheNumber)
{
    const ArcUnderNumberCase& c = GetParam();
    Score().FirstTrack->StringCount = 4;
    const std::vector<int> positions{0, c.Spacing, 2 * c.Spacing, 3 * c.Spacing};
    const auto picture = [&](bool pullOff, bool number) {
        Build(Cell(), {Q, Q, Q, Q}, [&](cAccord& beat, int i) {
            if (i < 2) {
                NoteEffects(*Play(beat, 3, i == 0 ? 5 : 3)).HammerOn = pullOff && i == 0 ? 1 : 0;
            }
            if (number && i == c.NumberBeat) {
                Play(beat, 2, c.NumberFret);
            }
        });
        LayOut();
        Paint(positions);
        return Pixels(Line);
    };
    const std::vector<TColor> whole = picture(true, true);
    const std::vector<TColor> plain = picture(false, true);
    const std::vector<TColor> bare = picture(false, false);
    const int width = Line.Width();

    const PixelBox number = DifferenceBox(plain, bare, width);
    ASSERT_GE(number.Right, number.Left) << "no 3 drawn";
    ExpectAddedPixelsClearOf(whole, plain, width, number);
}

INSTANTIATE_TEST_SUITE_P(Cases, ArcUnderNumberTest,
                         testing::Values(ArcUnderNumberCase{"OnTheBeatItLeaves", 20, 0},
                                         ArcUnderNumberCase{"OnTheBeatItReaches", 20, 1},
                                         ArcUnderNumberCase{"WideOnTheBeatItLeaves", 40, 0},
                                         ArcUnderNumberCase{"WideOnTheBeatItReaches", 40, 1},
                                         ArcUnderNumberCase{"OneOnTheBeatItLeaves", 20, 0, 1},
                                         ArcUnderNumberCase{"FourteenOnTheBeatItLeaves", 20, 0, 14}),
                         [](const testing::TestParamInfo<ArcUnderNumberCase>& info) {
                             return std::string(info.param.Name);
                         });

// ---- a legato label over the technique row ----------------------------------------------------------

// A hammer-on's or pull-off's label over an arc of the first string stands as high as the technique
// row's texts: where it meets one over a beat the arc spans ("P.M." here), it rises to end a blank row
// above it. Four quarters at the columns given, all on the first string; no pixel of what the labels
// add on or beside a pixel of the "P.M."s. Legato slides draw the arcs without labels, and lift the
// technique row alike: the labels are what hammer-ons add to them, the "P.M."s what the palm mutes add.
struct LegatoOverTechniqueCase
{
    const char* Name;
    int Spacing;
    std::array<int, 4> Frets;
    std::array<bool, 4> PalmMuted;
};

void PrintTo(const LegatoOverTechniqueCase& c, std::ostream* os)
{
    *os << c.Name;
}

class LegatoOverTechniqueTest : public LabelSpacingTest,
                                public testing::WithParamInterface<LegatoOverTechniqueCase>
{
};

TEST_P(LegatoOverTechniqueTest, TheLabelKeepsABlankPixelFromTheRowsTexts)
{
    const LegatoOverTechniqueCase& c = GetParam();
    const std::vector<int> positions{0, c.Spacing, 2 * c.Spacing, 3 * c.Spacing};
    const auto picture = [&](bool labelled, bool muted) {
        Build(Cell(), {Q, Q, Q, Q}, [&](cAccord& beat, int i) {
            cNote* note = Play(beat, 1, c.Frets[static_cast<std::size_t>(i)]);
            NoteEffects(*note).HammerOn = labelled && i < 3 ? 1 : 0;
            NoteEffects(*note).Slide = !labelled && i < 3 ? skLegato : skNone;
            NoteEffects(*note).PalmMute = muted && c.PalmMuted[static_cast<std::size_t>(i)] ? 1 : 0;
        });
        LayOut();
        Paint(positions);
        return Pixels(Line);
    };
    const std::vector<TColor> whole = picture(true, true);
    const std::vector<TColor> muted = picture(false, true);
    const std::vector<TColor> slides = picture(false, false);
    const int width = Line.Width();
    const auto at = [&](int x, int y) { return static_cast<std::size_t>(y * width + x); };
    int texts = 0;
    int touching = 0;
    for (int y = 1; y + 1 < Line.Height(); ++y) {
        for (int x = 1; x + 1 < width; ++x) {
            texts += muted[at(x, y)] != slides[at(x, y)] ? 1 : 0;
            if (whole[at(x, y)] == muted[at(x, y)] || y > F - LegatoArcAbove - 1) {
                continue;
            }
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    touching += muted[at(x + dx, y + dy)] != slides[at(x + dx, y + dy)] ? 1 : 0;
                }
            }
        }
    }
    ASSERT_GT(texts, 0) << "no P.M. drawn";
    EXPECT_EQ(touching, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LegatoOverTechniqueTest,
    testing::Values(
        // Beats 20 apart: each label, centred between two beats, meets both their "P.M."s.
        LegatoOverTechniqueCase{
            "HammerOnsAndPullOffsUnderPalmMutes", 20, {5, 7, 5, 7}, {true, true, true, true}},
        // A "P.M." on the second beat only, under the middle of the arc from the first to it... and
        // of the arc from it to the third.
        LegatoOverTechniqueCase{"OnePalmMuteBetweenTwoArcs", 24, {7, 5, 7, 5}, {false, true, false, false}}),
    [](const testing::TestParamInfo<LegatoOverTechniqueCase>& info) { return std::string(info.param.Name); });

// ---- an alternate ending over a bar with chord diagrams -------------------------------------------

// The ending's hook and label stand at the height of the chord diagrams, left of the bar's first one:
// the layout moves the beats right far enough for four blank columns to part the hook's stroke and the
// label from the diagram, so that the label's number never reads as one with a base fret number beside
// it; with the base fret number that widens the diagram to the left, a label of a range of passes, or a
// bar squeezed onto its line (the diagram's sizes alone are the bar painter's cases).
struct EndingCase
{
    const char* Name;
    int DiagramType; // "TypeDiag": 1 large, 2 medium, 3 small
    int BaseFret;
    int Ending; // after a first ending in the bar before: 2 reads "2", 4 reads "2 to 4"
    // The factor the bar's line spaces its beats by: below 1 where a bar wider than the view is
    // squeezed onto its line, which must not squeeze the room before the diagram.
    double Stretch = 1;
};

void PrintTo(const EndingCase& c, std::ostream* os)
{
    *os << c.Name;
}

class EndingOverDiagramsTest : public LabelSpacingTest, public testing::WithParamInterface<EndingCase>
{
};

TEST_P(EndingOverDiagramsTest, StandsApartFromTheFirstDiagram)
{
    const EndingCase& c = GetParam();
    ParamEcran.TypeDiag = c.DiagramType;
    GrowTo(3);
    Score().FirstBar->AlternateEnding = 1;
    cMesure& bar = *Score().FirstBar->Next;
    bar.AlternateEnding = static_cast<int8_t>(c.Ending);
    cMesurePiste* cell = Score().CellAt(2, 1);
    Build(cell, {Q, Q, Q, Q}, [&](cAccord& beat, int) {
        Play(beat, 1, 0);
        beat.Diagram() = std::make_unique<cDiagramme>();
        beat.Diagram()->Chord.Name = "Am";
        beat.Diagram()->Chord.BaseFret = c.BaseFret;
        beat.Diagram()->Chord.Frets = {0, 0, 1, 2, 2, 0, -1, -1};
    });
    Affichage->LayoutBar(&bar);
    bar.LayoutX = 100;
    bar.Stretch = c.Stretch;
    TBitmap& row = Row(cell);
    PaintBarCell(row, *cell, 0);

    // Above the first string, where the bar lines do not reach and the bar number stands lower. The
    // bracket's top stroke may pass over the diagrams, a blank row clear; its hook and label, under it,
    // stand before them.
    ClearLineBitmap(row);
    PaintBarLines(row, *cell, 0);
    int stroke = 0;
    while (stroke < F - 15 && InkBetween(row, stroke, stroke).Empty()) {
        ++stroke;
    }
    const Columns ending = InkBetween(row, stroke + 1, F - 15);
    const Columns strokeColumns = InkBetween(row, stroke, stroke);
    ClearLineBitmap(row);
    for (cAccord* beat = cell->FirstBeat; beat; beat = beat->Next) {
        PaintBeatChord(row, *cell, *beat);
    }
    const Columns diagrams = InkBetween(row, 0, F - 15);

    ASSERT_FALSE(ending.Empty());
    ASSERT_FALSE(diagrams.Empty());
    EXPECT_EQ(ending.Left, 100 + ParamEcran.MargeGaucheLignes) << "the hook left its bar line";
    EXPECT_GE(diagrams.Left - ending.Right - 1, 4) << "the ending nearly touches the diagram";
    if (strokeColumns.Right >= diagrams.Left) {
        EXPECT_TRUE(InkBetween(row, 0, stroke + 1).Empty()) << "the stroke runs into the diagram's marks";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EndingOverDiagramsTest,
    testing::Values(EndingCase{"BaseFretNumber", 3, 7, 2}, EndingCase{"MediumDiagramWithBaseFret", 2, 5, 2},
                    EndingCase{"LargeDiagramWithBaseFret", 1, 12, 2}, EndingCase{"RangeLabel", 3, 1, 4},
                    EndingCase{"SqueezedBar", 3, 5, 2, 0.45}, EndingCase{"SqueezedFar", 1, 9, 4, 0.2}),
    [](const testing::TestParamInfo<EndingCase>& info) { return std::string(info.param.Name); });

// The room an ending keeps before the diagrams of its bar moves the bar's beats right: the bar must be
// that much wider, or its last beat runs up to the line of the bar after it. Bars 1 to 3 of quarters on
// one line, bar 2 under ending 2 with a diagram on each beat: its last beat keeps the whole of its
// column (the bar's content past it, at the line's stretch) before bar 3's line, as bar 1's does.
TEST_F(LabelSpacingTest, ABarUnderAnEndingOverDiagramsMidLineKeepsItsBeatsInsideIt)
{
    GrowTo(3);
    Score().FirstBar->AlternateEnding = 1;
    Score().FirstBar->Next->AlternateEnding = 2;
    for (int n = 1; n <= 3; ++n) {
        Build(Score().CellAt(n, 1), {Q, Q, Q, Q}, [&](cAccord& beat, int) {
            Play(beat, 1, 0);
            if (n == 2) {
                beat.Diagram() = std::make_unique<cDiagramme>();
                beat.Diagram()->Chord.Name = "Am";
                beat.Diagram()->Chord.BaseFret = 5;
                beat.Diagram()->Chord.Frets = {0, 0, 1, 2, 2, 0, -1, -1};
            }
        });
    }
    Affichage->RelayoutTrack(Score().FirstTrack);
    const cMesure& third = *Score().Bars[3];
    ASSERT_EQ(third.LineNumber, 1) << "the three bars share a line";
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        const cMesurePiste& cell = *Score().CellAt(n, 1);
        const cMesure& next = *Score().Bars[static_cast<std::size_t>(n + 1)];
        const int nextLine = Round(next.LayoutX) + ParamEcran.MargeGaucheLignes;
        const cAccord& last = *cell.LastBeat();
        const int column = Round((cell.Bar->ContentWidth - last.LayoutX) * cell.Bar->Stretch);
        EXPECT_GE(nextLine - BeatScreenX(cell, last, 0), column - 1);
    }
}

// ---- a time signature on a staff of few strings --------------------------------------------------

// The two digits of a time signature stand one over the other on the staff, a blank pixel row between
// their ink and both inside the staff's lines (with a pixel's leeway), on a staff of any number of
// strings: ten pixels apart, a bass's four strings span 30 pixels where a guitar's six span 50.
struct SignatureCase
{
    const char* Name;
    int Strings;
    int Numerator;
    int Denominator;
};

void PrintTo(const SignatureCase& c, std::ostream* os)
{
    *os << c.Name;
}

class TimeSignatureOnStaffTest : public LabelSpacingTest, public testing::WithParamInterface<SignatureCase>
{
};

TEST_P(TimeSignatureOnStaffTest, ItsDigitsStandApartInsideTheStaff)
{
    const SignatureCase& c = GetParam();
    Score().FirstTrack->StringCount = c.Strings;
    Score().FirstBar->Numerator = static_cast<uint8_t>(c.Numerator);
    Score().FirstBar->Denominator = static_cast<uint8_t>(c.Denominator);
    TBitmap& row = Row(Cell());
    ClearLineBitmap(row);
    PaintTimeSignature(row, *Cell(), 0);

    const int last = F + 10 * (c.Strings - 1);
    std::vector<int> inked;
    for (int y = 0; y < row.Height(); ++y) {
        if (!InkBetween(row, y, y).Empty()) {
            inked.push_back(y);
        }
    }
    ASSERT_FALSE(inked.empty()) << "no time signature drawn";
    EXPECT_GE(inked.front(), F - 1) << "the upper digit rises over the first string";
    EXPECT_LE(inked.back(), last + 1) << "the lower digit sinks under the last string";
    int runs = 1;
    for (std::size_t i = 1; i < inked.size(); ++i) {
        runs += inked[i] > inked[i - 1] + 1 ? 1 : 0;
    }
    EXPECT_EQ(runs, 2) << "the digits' ink is not two blocks parted by a blank row";
}

INSTANTIATE_TEST_SUITE_P(Cases, TimeSignatureOnStaffTest,
                         testing::Values(SignatureCase{"FourStringsFourFour", 4, 4, 4},
                                         SignatureCase{"FourStringsTwelveEight", 4, 12, 8},
                                         SignatureCase{"FiveStringsSevenEight", 5, 7, 8},
                                         SignatureCase{"SixStringsThreeFour", 6, 3, 4},
                                         SignatureCase{"SevenStringsTwelveEight", 7, 12, 8}),
                         [](const testing::TestParamInfo<SignatureCase>& info) {
                             return std::string(info.param.Name);
                         });

// ---- bars without labels keep the spacing of their durations -------------------------------------

struct PlainCase
{
    const char* Name;
    std::vector<BeatSpec> Beats;
    BeatContent Content;
    bool TwoTracks;
    std::vector<int> Positions;
    double ContentWidth;
};

void PrintTo(const PlainCase& c, std::ostream* os)
{
    *os << c.Name;
}

class PlainBarTest : public LabelSpacingTest, public testing::WithParamInterface<PlainCase>
{
};

TEST_P(PlainBarTest, KeepsItsWidthToThePixel)
{
    const PlainCase& c = GetParam();
    if (c.TwoTracks) {
        AddTracks(1);
        Affichage->MultitrackView = 1;
        Affichage->CountVisibleTracks();
        Build(Cell(2), c.Beats, c.Content);
    }
    Build(Cell(), c.Beats, c.Content);

    LayOut();

    EXPECT_EQ(BeatPositions(Cell()), c.Positions);
    if (c.TwoTracks) {
        EXPECT_EQ(BeatPositions(Cell(2)), c.Positions);
    }
    EXPECT_NEAR(Score().FirstBar->ContentWidth, c.ContentWidth, 1e-3);
}

// Worked out from the columns of the durations alone: the shortest beat gives the column g (12 up
// to a thirty-second, 15 a sixteenth, 20 an eighth, 25 a quarter) and a beat of d times its length
// takes g x d^0.5 (one row) or g x d (two rows).
const std::vector<int> Sixteenths{0, 15, 30, 45, 60, 75, 90, 105, 120, 135, 150, 165, 180, 195, 210, 225};

INSTANTIATE_TEST_SUITE_P(
    Cases, PlainBarTest,
    testing::Values(PlainCase{"TwoDigitFrets", Repeat(S, 16),
                              [](cAccord& beat, int i) {
                                  Play(beat, 1, 10 + i);
                                  Play(beat, 6, 24 - i);
                              },
                              false, Sixteenths, 240},
                    // 20 for the eighths, 20 x sqrt(2) = 28.28 for the quarter, 40 for the half.
                    PlainCase{"Rests",
                              {E, E, Q, H},
                              [](cAccord& beat, int i) {
                                  if (i % 2 == 0) {
                                      beat.Status = 2;
                                  } else {
                                      Play(beat, 3, 7);
                                  }
                              },
                              false,
                              {0, 20, 40, 68},
                              108.284},
                    PlainCase{"DeadGhostAndTiedNotes", Repeat(S, 16),
                              [](cAccord& beat, int i) {
                                  cNote* note = Play(beat, 2, 12);
                                  note->Ghost = i % 3 == 0;
                                  note->Kind = static_cast<uint8_t>(i % 4 == 1 ? 3 : i % 4 == 3 ? 2 : 1);
                              },
                              false, Sixteenths, 240},
                    PlainCase{"Vibrato", Repeat(S, 16),
                              [](cAccord& beat, int) {
                                  NoteEffects(*Play(beat, 1, 12)).Vibrato = 1;
                                  BeatEffects(beat).WideVibrato = 1;
                              },
                              false, Sixteenths, 240},
                    PlainCase{"SlidesAndLetRing", Repeat(S, 16),
                              [](cAccord& beat, int i) {
                                  cEffets_Note& effects = NoteEffects(*Play(beat, 4, 12));
                                  effects.Slide = static_cast<int8_t>(1 + i % 4);
                                  effects.LetRing = 1;
                                  effects.Staccato = 1;
                              },
                              false, Sixteenths, 240},
                    PlainCase{"Strokes", Repeat(S, 16),
                              [](cAccord& beat, int i) {
                                  Play(beat, 1, 12);
                                  (i % 2 == 0 ? BeatEffects(beat).StrokeDown : BeatEffects(beat).StrokeUp) =
                                      4;
                                  BeatEffects(beat).Rasgueado = 1;
                              },
                              false, Sixteenths, 240},
                    // A text runs on over the beats that have none.
                    PlainCase{"ATextOverTheBeats", Repeat(S, 16),
                              [](cAccord& beat, int i) {
                                  Play(beat, 1, 12);
                                  if (i == 0) {
                                      beat.Text() =
                                          std::make_unique<cTexte>(cTexte{"a long text over the beats"});
                                  }
                              },
                              false, Sixteenths, 240},
                    // Diagrams of 26 columns with their names under them, two quarters apart.
                    PlainCase{"Chords",
                              {Q, Q, Q, Q},
                              [](cAccord& beat, int i) {
                                  Play(beat, 1, 0);
                                  if (i % 2 == 1) {
                                      return;
                                  }
                                  beat.Diagram() = std::make_unique<cDiagramme>();
                                  beat.Diagram()->Chord.Name = "Cmaj7";
                                  beat.Diagram()->Chord.Frets = {0, 0, 0, 0, 2, 3, -1, -1};
                              },
                              false,
                              {0, 25, 50, 75},
                              100},
                    // Two rows space strictly in proportion: 15 a sixteenth, 30 an eighth, 60 a quarter.
                    PlainCase{"TwoTracks",
                              {S, S, E, Q, H},
                              [](cAccord& beat, int i) {
                                  Play(beat, 1, 10 + i);
                                  NoteEffects(*Play(beat, 2, 3)).Vibrato = 1;
                              },
                              true,
                              {0, 15, 30, 60, 120},
                              240}),
    [](const testing::TestParamInfo<PlainCase>& info) { return std::string(info.param.Name); });

} // namespace
