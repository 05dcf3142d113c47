// Printed bars crowded with texts: the bar layout gives every text of a beat room up to the next
// text of its row, so that none is printed over another. The page is the preview's at zoom 1: 96 / 25.4
// pixels per print unit, the cell's first string line at y 40.
#include "InkSpans.h"
#include "PainterFixture.h"
#include "render/uImpression.h"
#include "render/uImpressionCellule.h"
#include "render/uImpressionEtiquettes.h"
#include "render/uImpressionNotes.h"
#include "render/uImpressionPage.h"
#include "render/uImpressionPortee.h"
#include "score/uDiagramme.h"
#include "tests/support/CaseName.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double LabelPixelsPerUnit = 96 / 25.4;
// Where the bar's content starts on the page, in print units from the left margin.
constexpr double ContentStart = 20;

const BeatSpec E{dcEighth};
const BeatSpec S{dcSixteenth};

using BeatContent = std::function<void(cAccord& beat, int index)>;

struct PrintCase
{
    const char* Name;
    std::vector<BeatSpec> Beats;
    BeatContent Content;
};

void PrintTo(const PrintCase& c, std::ostream* os)
{
    *os << c.Name;
}

class PrintLabelSpacingTest : public PainterFixture
{
protected:
    void SetUp() override
    {
        PainterFixture::SetUp();
        Bitmap.SetSize(752, 400);
        ClearBitmap();
        ParamImp = TZoneImpression();
        ResetPrintLayout();
        Affichage->ShowNotation = 0;
        Affichage->MultitrackView = 0;
        SystemFirstBar = 1;
        PrintCanvas = &Bitmap.Canvas();
        PageWidthPx = 752;
        PageHeightPx = 400;
        PreparePrintCanvas();
        ParamImp.AffRyt_Prt = false;
        ParamImp.PenY = 40;
        // A paper wider than any bar of these tests (some run past the page picture), so that no
        // text is moved in from its right margin.
        PaperWidthMM = 1000;
        GrowTo(2);
        PutCursor(2, 1);
    }
    void TearDown() override
    {
        PrintCanvas = nullptr;
        PaperWidthMM = 0;
        ParamImp = TZoneImpression();
        PainterFixture::TearDown();
    }

    void Build(const std::vector<BeatSpec>& beats, const BeatContent& content, int only = -1)
    {
        SetBeats(Cell(), beats);
        int index = 0;
        for (cAccord* beat = Cell()->FirstBeat; beat; beat = beat->Next, ++index) {
            if (only < 0 || index == only) {
                content(*beat, index);
            }
        }
        for (cAccord* beat = Cell()->FirstBeat; beat; beat = beat->Next) {
            beat->PropagateDuration();
        }
    }

    std::vector<double> Positions()
    {
        std::vector<double> positions;
        for (cAccord* beat = Cell()->FirstBeat; beat; beat = beat->Next) {
            positions.push_back(PrintValuesOf(*beat).PrintX);
        }
        return positions;
    }

    // Prints the cell with its beats at the positions given, from ContentStart on.
    void Print(const std::vector<double>& positions)
    {
        std::size_t i = 0;
        for (cAccord* beat = Cell()->FirstBeat; beat; beat = beat->Next) {
            PrintValuesOf(*beat).PrintX = ContentStart + positions[i++];
        }
        DrawPrintCell(*Cell(), 1);
    }

    // The page's pixels, row after row.
    std::vector<TColor> Pixels() const
    {
        std::vector<TColor> pixels;
        for (int y = 0; y < Bitmap.Height(); ++y) {
            for (int x = 0; x < Bitmap.Width(); ++x) {
                pixels.push_back(PixelAt(x, y));
            }
        }
        return pixels;
    }

    static int Column(double x) { return static_cast<int>(std::nearbyint((x + 10) * LabelPixelsPerUnit)); }
    static int Row(double y) { return static_cast<int>(std::nearbyint(y * LabelPixelsPerUnit)); }
};

// Text widths of the print fonts at zoom 1, in print units.
double UnitsWide(const char* face, int points, const std::string& text)
{
    TCanvas canvas;
    canvas.Font().SetName(face);
    canvas.Font().SetPixelsPerInch(96);
    canvas.Font().SetSize(points);
    return canvas.TextWidth(text) / LabelPixelsPerUnit;
}

void BendFull(cNote& note)
{
    cEffets_Note& effects = NoteEffects(note);
    effects.Bend = std::make_unique<cEffet_Bend>();
    effects.Bend->Type = static_cast<uint8_t>(cvBend);
    effects.Bend->Value = 100;
}

// A chord shown by its name alone: it has no fingering.
void NameChord(cAccord& beat, const char* name)
{
    beat.Diagram() = std::make_unique<cDiagramme>();
    beat.Diagram()->Chord.Name = name;
}

class CrowdedPrintedBarTest : public PrintLabelSpacingTest, public testing::WithParamInterface<PrintCase>
{
};

TEST_P(CrowdedPrintedBarTest, NoTwoTextsOfTheBarMeet)
{
    const PrintCase& c = GetParam();
    Build(c.Beats, c.Content);
    cMesure& bar = *Score().FirstBar;
    LayoutPrintBar(bar);
    // The bar is widened for its lyrics at their least size: the size they are printed at is chosen
    // as a system chooses it, here for the bar at its own width.
    bar.PrintLyricScale = SqueezedPrintLyricScale(bar);
    const std::vector<double> positions = Positions();
    const int barEnd = Column(ContentStart + Score().FirstBar->PrintContentWidth);

    // Rows above the strings (texts, chord names, the effect line), the strings with the fret numbers
    // and their marks (six strings 2.75 apart from y 40), and the rows under the rhythm (lyrics).
    struct Band
    {
        const char* Name;
        int Top;
        int Bottom;
    };
    const Band bands[] = {
        {"above", 0, Row(38.5)}, {"strings", Row(38.5) + 1, Row(55.5)}, {"below", Row(55.5) + 1, 399}};
    std::vector<std::vector<InkSpan>> ink(std::size(bands));
    for (std::size_t beat = 0; beat < c.Beats.size(); ++beat) {
        ClearBitmap();
        Build(c.Beats, c.Content, static_cast<int>(beat));
        Print(positions);
        for (std::size_t band = 0; band < std::size(bands) - 1; ++band) {
            const InkBox box = InkIn(0, bands[band].Top, 751, bands[band].Bottom);
            ink[band].push_back(box.Empty() ? InkSpan{} : InkSpan{box.Left, box.Right});
        }
    }
    for (std::size_t band = 0; band < std::size(bands) - 1; ++band) {
        SCOPED_TRACE(bands[band].Name);
        ExpectBlankColumnsBetween(ink[band], barEnd);
    }

    // Under the staff, syllables may stand on rows staggered under their line, which the line's
    // other syllables choose: each beat's lyrics are drawn with the whole bar in place, from
    // ContentStart. Each keeps a blank pixel all round from every other beat's, and a blank column
    // from the bar's end.
    Build(c.Beats, c.Content);
    std::size_t placed = 0;
    for (cAccord* beat = Cell()->FirstBeat; beat; beat = beat->Next) {
        PrintValuesOf(*beat).PrintX = ContentStart + positions[placed++];
    }
    bar.PrintContentWidth += ContentStart;
    std::vector<InkBox> below;
    for (cAccord* beat = Cell()->FirstBeat; beat; beat = beat->Next) {
        ClearBitmap();
        DrawPrintLyricsAndFingering(*Cell(), *beat, PrintValuesOf(*beat).PrintX + ParamImp.MargeGaucheLignes);
        below.push_back(InkIn(0, bands[2].Top, 751, bands[2].Bottom));
    }
    for (std::size_t a = 0; a < below.size(); ++a) {
        if (below[a].Empty()) {
            continue;
        }
        SCOPED_TRACE(testing::Message() << "below, beat " << a + 1);
        EXPECT_GE(barEnd - below[a].Right, 2);
        for (std::size_t b = a + 1; b < below.size(); ++b) {
            const InkBox& other = below[b];
            EXPECT_TRUE(other.Empty() || below[a].Right + 1 < other.Left || other.Right + 1 < below[a].Left ||
                        below[a].Bottom + 1 < other.Top || other.Bottom + 1 < below[a].Top)
                << "touches beat " << b + 1;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CrowdedPrintedBarTest,
    testing::Values(PrintCase{"LyricsOnSixteenths", std::vector<BeatSpec>(16, S),
                              [](cAccord& beat, int i) {
                                  static const char* const words[] = {"one",  "two", "three", "four",
                                                                      "five", "six", "seven", "eight"};
                                  Play(beat, 3, 5);
                                  beat.SetLyric(1, words[i % 8]);
                              }},
                    PrintCase{"LongSyllablesOverSilentBeats", std::vector<BeatSpec>(8, E),
                              [](cAccord& beat, int i) {
                                  Play(beat, 2, 3);
                                  if (i % 3 == 0) {
                                      beat.SetLyric(1, "everlasting");
                                  }
                              }},
                    PrintCase{"BeatTexts", std::vector<BeatSpec>(16, S),
                              [](cAccord& beat, int i) {
                                  Play(beat, 1, 0);
                                  if (i % 5 == 0) {
                                      beat.Text() = std::make_unique<cTexte>(cTexte{"a tempo, rit."});
                                  }
                              }},
                    // A chord without fingering prints its name.
                    PrintCase{"ChordNames", std::vector<BeatSpec>(8, E),
                              [](cAccord& beat, int) {
                                  Play(beat, 1, 0);
                                  beat.Diagram() = std::make_unique<cDiagramme>();
                                  beat.Diagram()->Chord.Name = "Cmaj7(add13)";
                              }},
                    // "13(15)13": a trill's fret in parentheses follows the note's.
                    PrintCase{"TrillsBeforeTwoDigitFrets", std::vector<BeatSpec>(16, S),
                              [](cAccord& beat, int i) {
                                  cNote* note = Play(beat, 3, 13);
                                  if (i % 2 == 0) {
                                      NoteEffects(*note).TrillFret = 15;
                                  }
                              }},
                    PrintCase{"GraceNotesAfterTwoDigitFrets", std::vector<BeatSpec>(16, S),
                              [](cAccord& beat, int i) {
                                  cNote* note = Play(beat, 3, 13);
                                  if (i % 2 == 1) {
                                      auto grace = std::make_unique<cEffet_Appogiature>();
                                      grace->Fret = 15;
                                      grace->Dynamic = 4;
                                      NoteEffects(*note).GraceNote = std::move(grace);
                                  }
                              }},
                    PrintCase{"BendsOnSixteenths", std::vector<BeatSpec>(16, S),
                              [](cAccord& beat, int i) {
                                  cNote* note = Play(beat, 4, 13);
                                  if (i % 2 == 0) {
                                      cEffets_Note& effects = NoteEffects(*note);
                                      effects.Bend = std::make_unique<cEffet_Bend>();
                                      effects.Bend->Type = static_cast<uint8_t>(cvBendReleaseBend);
                                      effects.Bend->Value = 150;
                                  }
                              }},
                    PrintCase{"ChordDiagrams", std::vector<BeatSpec>(8, E),
                              [](cAccord& beat, int) {
                                  Play(beat, 1, 3);
                                  GiveFingeredChord(beat);
                              }},
                    // Each "Full" moves right past its own beat's name, towards the next beat's "Full".
                    PrintCase{"BendsUnderEveryOtherChordName", std::vector<BeatSpec>(16, S),
                              [](cAccord& beat, int i) {
                                  BendFull(*Play(beat, 1, 3));
                                  if (i % 2 == 0) {
                                      NameChord(beat, "Am");
                                  }
                              }},
                    // Each "Full" moves right past its own beat's name, towards the next beat's diagram.
                    PrintCase{"BendsUnderChordNamesBeforeDiagrams", std::vector<BeatSpec>(8, E),
                              [](cAccord& beat, int i) {
                                  cNote* note = Play(beat, 1, 3);
                                  if (i % 2 == 0) {
                                      BendFull(*note);
                                      NameChord(beat, "Am");
                                  } else {
                                      GiveFingeredChord(beat);
                                  }
                              }},
                    PrintCase{"PalmMuteOnSixteenths", std::vector<BeatSpec>(16, S),
                              [](cAccord& beat, int) { NoteEffects(*Play(beat, 6, 3)).PalmMute = 1; }}),
    [](const testing::TestParamInfo<PrintCase>& info) { return std::string(info.param.Name); });

// A bend of 1 3/4 on the first beat, with marks of that beat beside its notes at the amount's height:
// the printed "1¾" keeps a blank pixel all round from every other mark of the bar, the bend's own
// curve aside.
struct BendMarkCase
{
    const char* Name;
    int BendString;
    BeatContent Marks; // plays the beats' notes, the bend's among them
    int Amount = 175;
    int PixelsPerInch = 96; // of the page picture
};

void PrintTo(const BendMarkCase& c, std::ostream* os)
{
    *os << c.Name;
}

class PrintedBendAmountTest : public PrintLabelSpacingTest, public testing::WithParamInterface<BendMarkCase>
{
};

TEST_P(PrintedBendAmountTest, StandsClearOfTheMarksBesideItsNotes)
{
    const BendMarkCase& c = GetParam();
    const auto content = [&c](int amount) {
        return [&c, amount](cAccord& beat, int i) {
            c.Marks(beat, i);
            if (i == 0 && amount >= 0) {
                cEffets_Note& effects = NoteEffects(*beat.Strings[c.BendString]);
                effects.Bend = std::make_unique<cEffet_Bend>();
                effects.Bend->Type = static_cast<uint8_t>(cvBend);
                effects.Bend->Value = amount;
            }
        };
    };
    if (c.PixelsPerInch != 96) {
        // As a printer prints it: the same page, more pixels to the inch.
        Bitmap.SetSize(752 * c.PixelsPerInch / 96, 400 * c.PixelsPerInch / 96);
        PageWidthPx = Bitmap.Width();
        PageHeightPx = Bitmap.Height();
        Bitmap.Canvas().Font().SetPixelsPerInch(c.PixelsPerInch);
        PreparePrintCanvas();
    }
    const std::vector<BeatSpec> beats(4, E);
    Build(beats, content(c.Amount));
    LayoutPrintBar(*Score().FirstBar);
    const std::vector<double> positions = Positions();

    // The marks without the bend; the bend's curve alone; the whole beat.
    const auto print = [&](int amount) {
        ClearBitmap();
        Build(beats, content(amount));
        Print(positions);
        return Pixels();
    };
    const std::vector<TColor> marks = print(-1);
    const std::vector<TColor> curve = print(0);
    const std::vector<TColor> whole = print(c.Amount);

    ExpectAddedMarkStandsClear(whole, curve, marks, Bitmap.Width(), clWhite);
    // And it rises no further than a text's cell over the highest mark: over a wave the music font's
    // cell reaches far above the ink, and the amount stood over that cell, two amounts higher.
    const PixelBox amount = DifferenceBox(whole, curve, Bitmap.Width());
    const auto inked = std::find_if(curve.begin(), curve.end(), [](TColor p) { return p != clWhite; });
    ASSERT_NE(inked, curve.end());
    SelectPrintFont(Bitmap.Canvas(), FontEff_Prt);
    EXPECT_GE(amount.Bottom,
              static_cast<int>(inked - curve.begin()) / Bitmap.Width() - Bitmap.Canvas().TextHeight("1"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrintedBendAmountTest,
    testing::Values(BendMarkCase{"Vibrato", 1,
                                 [](cAccord& beat, int i) {
                                     NoteEffects(*::Play(beat, 1, 12)).Vibrato = i == 0;
                                 }},
                    BendMarkCase{"Trill", 1,
                                 [](cAccord& beat, int i) {
                                     NoteEffects(*::Play(beat, 1, 12)).TrillFret = i == 0 ? 14 : -1;
                                 }},
                    BendMarkCase{"PullOffFromTheBentNote", 1,
                                 [](cAccord& beat, int i) {
                                     NoteEffects(*::Play(beat, 1, i == 0 ? 14 : 12)).HammerOn = i == 0;
                                 }},
                    BendMarkCase{"PullOffOnTheStringBelow", 1,
                                 [](cAccord& beat, int i) {
                                     ::Play(beat, 1, 12);
                                     NoteEffects(*::Play(beat, 2, i == 0 ? 15 : 13)).HammerOn = i == 0;
                                 }},
                    BendMarkCase{"LegatoSlideOnTheStringAbove", 3,
                                 [](cAccord& beat, int i) {
                                     NoteEffects(*::Play(beat, 2, i == 0 ? 13 : 15)).Slide =
                                         i == 0 ? skLegato : skNone;
                                     ::Play(beat, 3, 12);
                                 }},
                    // Two bends on the beat: the lower one's amount clear of the upper one's arrow and
                    // amount, over which it stood.
                    BendMarkCase{"ABendOnTheStringAbove", 3,
                                 [](cAccord& beat, int i) {
                                     ::Play(beat, 3, 9);
                                     cEffets_Note& above = NoteEffects(*::Play(beat, 2, 10));
                                     if (i == 0) {
                                         above.Bend = std::make_unique<cEffet_Bend>();
                                         above.Bend->Type = static_cast<uint8_t>(cvBend);
                                         above.Bend->Value = 50;
                                     }
                                 }},
                    // Over the bend above, the amount reaches the first string's fret text, with its
                    // trill's fret in brackets.
                    BendMarkCase{"ABendUnderATrilledFret", 3,
                                 [](cAccord& beat, int i) {
                                     NoteEffects(*::Play(beat, 1, 12)).TrillFret = i == 0 ? 15 : -1;
                                     ::Play(beat, 3, 10);
                                     cEffets_Note& above = NoteEffects(*::Play(beat, 2, 9));
                                     if (i == 0) {
                                         above.Bend = std::make_unique<cEffet_Bend>();
                                         above.Bend->Type = static_cast<uint8_t>(cvBend);
                                         above.Bend->Value = 50;
                                     }
                                 },
                                 100, 600},
                    // The beat's chord diagram prints its fingering row and its name where "Full" rises.
                    BendMarkCase{"ChordDiagram", 1,
                                 [](cAccord& beat, int i) {
                                     ::Play(beat, 1, 3);
                                     if (i == 0) {
                                         GiveFingeredChord(beat);
                                     }
                                 },
                                 100}),
    [](const testing::TestParamInfo<BendMarkCase>& info) { return std::string(info.param.Name); });

// A tremolo-bar dip of a half and a palm mute on one beat: the figure with its "1/2" stands centred on
// the beat at the height of the effect line, and the "P.M." keeps a blank pixel all round from them
// and from everything else of the bar.
TEST_F(PrintLabelSpacingTest, TheEffectTextStandsAfterTheTremoloBarFigure)
{
    const auto content = [](bool palmMute) {
        return [palmMute](cAccord& beat, int i) {
            NoteEffects(*::Play(beat, 1, 5)).PalmMute = palmMute && i == 1;
            if (i == 1) {
                cEffets_Accord& effects = BeatEffects(beat);
                effects.TremoloBar = std::make_unique<cEffet_Bend>();
                effects.TremoloBar->Type = static_cast<uint8_t>(cvDip);
                effects.TremoloBar->Value = 50;
            }
        };
    };
    const std::vector<BeatSpec> beats(4, E);
    Build(beats, content(true));
    LayoutPrintBar(*Score().FirstBar);
    const std::vector<double> positions = Positions();
    const auto print = [&](bool palmMute) {
        ClearBitmap();
        Build(beats, content(palmMute));
        Print(positions);
        return Pixels();
    };
    const std::vector<TColor> figure = print(false);
    ExpectAddedMarkStandsClear(print(true), figure, figure, Bitmap.Width(), clWhite);
}

// A trill prints the trilled fret in brackets after the note's own ("15(15)", centred on the beat).
// The arc of a hammer-on or pull-off keeps clear of that text, and so does its label: the arc of a
// trilled note leaves after the brackets, and a label over a trilled note on a higher string slides
// along its arc to the free place nearest its middle. Four eighths at the print units given.
struct PrintedTrillArcCase
{
    const char* Name;
    double Spacing;
    BeatContent Content;
};

void PrintTo(const PrintedTrillArcCase& c, std::ostream* os)
{
    *os << c.Name;
}

class PrintedTrillArcTest : public PrintLabelSpacingTest,
                            public testing::WithParamInterface<PrintedTrillArcCase>
{
};

TEST_P(PrintedTrillArcTest, ArcAndLabelClearTheTrilledFret)
{
    const PrintedTrillArcCase& c = GetParam();
    const std::vector<double> positions{0, c.Spacing, 2 * c.Spacing, 3 * c.Spacing};
    const auto print = [&](bool legato, bool trill) {
        ClearBitmap();
        Build(std::vector<BeatSpec>(4, E), [&](cAccord& beat, int i) {
            c.Content(beat, i);
            for (cNote* note = beat.FirstNote; note; note = note->Next) {
                if (note->Effects) {
                    note->Effects->HammerOn = legato && note->Effects->HammerOn;
                    note->Effects->TrillFret = trill ? note->Effects->TrillFret : -1;
                }
            }
        });
        Print(positions);
        return Pixels();
    };
    const std::vector<TColor> whole = print(true, true);
    const std::vector<TColor> plain = print(false, true);
    const std::vector<TColor> untrilled = print(false, false);
    const int width = Bitmap.Width();

    // The trilled note's text, centred on its beat with the brackets: what the trill changes from 2
    // units over the first string down, under the trill's sign.
    const PixelBox brackets = DifferenceBox(plain, untrilled, width, Row(38));
    ASSERT_GE(brackets.Right, brackets.Left) << "no trilled fret printed";
    // The arc and its label: what the legato adds, none of it in or beside the brackets' box.
    ExpectAddedPixelsClearOf(whole, plain, width, brackets);
}

INSTANTIATE_TEST_SUITE_P(Cases, PrintedTrillArcTest,
                         testing::Values(
                             // A pull-off from 14 to 13 on the third string, over a trilled 15 on the first
                             // string and a 12 on the second.
                             PrintedTrillArcCase{"PullOffUnderATrill", 12,
                                                 [](cAccord& beat, int i) {
                                                     static constexpr int strings[] = {3, 1, 2, 3};
                                                     static constexpr int frets[] = {14, 15, 12, 13};
                                                     cNote* note = ::Play(beat, strings[i], frets[i]);
                                                     NoteEffects(*note).HammerOn = i == 0;
                                                     NoteEffects(*note).TrillFret = i == 1 ? 15 : -1;
                                                 }},
                             PrintedTrillArcCase{"HammerOnFromATrilledNote", 14,
                                                 [](cAccord& beat, int i) {
                                                     cNote* note = ::Play(beat, 1, i == 1 ? 14 : 12);
                                                     NoteEffects(*note).HammerOn = i == 0;
                                                     NoteEffects(*note).TrillFret = i == 0 ? 15 : -1;
                                                 }}),
                         [](const testing::TestParamInfo<PrintedTrillArcCase>& info) {
                             return std::string(info.param.Name);
                         });

// A pull-off from 14 to 13 on the third string passes a 15 on the first and a bent 12 on the second,
// whose curve rises from that string's line, where the label over the arc stands: the label slides
// along the arc clear of the curve, its arrowhead and its amount as it does of the fret texts, and
// where the arc leaves no room between them it reaches out over the notes' places. Four eighths the
// units given apart, the bent note second; no pixel the pull-off adds in or beside the box of what the
// bend adds.
TEST_F(PrintLabelSpacingTest, ASlurLabelStandsClearOfTheBendsItPasses)
{
    for (const double spacing : {8.0, 6.0}) {
        SCOPED_TRACE(spacing);
        const std::vector<double> positions{0, spacing, 2 * spacing, 3 * spacing};
        const auto print = [&](bool pullOff, bool bend) {
            ClearBitmap();
            Build(std::vector<BeatSpec>(4, E), [&](cAccord& beat, int i) {
                static constexpr int strings[] = {3, 2, 1, 3};
                static constexpr int frets[] = {14, 12, 15, 13};
                cNote* note = ::Play(beat, strings[i], frets[i]);
                NoteEffects(*note).HammerOn = pullOff && i == 0;
                if (bend && i == 1) {
                    NoteEffects(*note).Bend = std::make_unique<cEffet_Bend>();
                    NoteEffects(*note).Bend->Type = static_cast<uint8_t>(cvBend);
                    NoteEffects(*note).Bend->Value = 175;
                }
            });
            Print(positions);
            return Pixels();
        };
        const std::vector<TColor> whole = print(true, true);
        const std::vector<TColor> bent = print(false, true);
        const std::vector<TColor> plain = print(false, false);
        const int width = Bitmap.Width();
        const PixelBox bend = DifferenceBox(bent, plain, width);
        ASSERT_GE(bend.Right, bend.Left) << "no bend printed";
        ExpectAddedPixelsClearOf(whole, bent, width, bend);
    }
}

// A hammer-on's or pull-off's label over a slur of the first string stands about as high as the effect
// line's texts: where it meets one over a beat the slur spans ("P.M." here), it rises to end a blank
// row above it. Four eighths the units given apart, all on the first string; no pixel of what the
// labels add on or beside a pixel of the "P.M."s. Legato slides print the arcs without labels: the
// labels are what hammer-ons add to them, the "P.M."s what the palm mutes add.
struct PrintedLegatoOverEffectsCase
{
    const char* Name;
    double Spacing;
    std::array<int, 4> Frets;
    std::array<bool, 4> PalmMuted;
};

void PrintTo(const PrintedLegatoOverEffectsCase& c, std::ostream* os)
{
    *os << c.Name;
}

class PrintedLegatoOverEffectsTest : public PrintLabelSpacingTest,
                                     public testing::WithParamInterface<PrintedLegatoOverEffectsCase>
{
};

TEST_P(PrintedLegatoOverEffectsTest, TheLabelKeepsABlankPixelFromTheLinesTexts)
{
    const PrintedLegatoOverEffectsCase& c = GetParam();
    const std::vector<double> positions{0, c.Spacing, 2 * c.Spacing, 3 * c.Spacing};
    const auto print = [&](bool labelled, bool muted) {
        ClearBitmap();
        Build(std::vector<BeatSpec>(4, E), [&](cAccord& beat, int i) {
            cNote* note = ::Play(beat, 1, c.Frets[static_cast<std::size_t>(i)]);
            NoteEffects(*note).HammerOn = labelled && i < 3 ? 1 : 0;
            NoteEffects(*note).Slide = !labelled && i < 3 ? skLegato : skNone;
            NoteEffects(*note).PalmMute = muted && c.PalmMuted[static_cast<std::size_t>(i)] ? 1 : 0;
        });
        Print(positions);
        return Pixels();
    };
    const std::vector<TColor> whole = print(true, true);
    const std::vector<TColor> muted = print(false, true);
    const std::vector<TColor> slides = print(false, false);
    const int width = Bitmap.Width();
    const auto at = [&](int x, int y) { return static_cast<std::size_t>(y * width + x); };
    // The labels stand over the arcs' tops, 0.35 string gaps over the first string.
    const int arcTop = Row(40 - 0.35 * ParamImp.StringGap_Prt);
    int texts = 0;
    int touching = 0;
    for (int y = 1; y < arcTop - 1; ++y) {
        for (int x = 1; x + 1 < width; ++x) {
            texts += muted[at(x, y)] != slides[at(x, y)] ? 1 : 0;
            if (whole[at(x, y)] == muted[at(x, y)]) {
                continue;
            }
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    touching += muted[at(x + dx, y + dy)] != slides[at(x + dx, y + dy)] ? 1 : 0;
                }
            }
        }
    }
    ASSERT_GT(texts, 0) << "no P.M. printed";
    EXPECT_EQ(touching, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, PrintedLegatoOverEffectsTest,
                         testing::Values(
                             // Each label, centred between two beats 6 units apart, meets both their "P.M."s.
                             PrintedLegatoOverEffectsCase{"HammerOnsAndPullOffsUnderPalmMutes",
                                                          6,
                                                          {5, 7, 5, 7},
                                                          {true, true, true, true}},
                             // "P.M." on the first and third beats only: the labels meet them on one side.
                             PrintedLegatoOverEffectsCase{
                                 "PalmMutesOnEveryOtherBeat", 6, {5, 7, 5, 7}, {true, false, true, false}}),
                         [](const testing::TestParamInfo<PrintedLegatoOverEffectsCase>& info) {
                             return std::string(info.param.Name);
                         });

// Sixteen sixteenths built alike stand Need print units apart: 5 for plain sixteenths, more where
// their texts need it. A text ends at its last glyph's place, the rounded sum of the advances before
// it, and that glyph's rounded advance: "Arial" is Liberation Sans (2048 units to the em), at 8 points
// 11 pixels; a pixel is 25.4 / 96 units.
struct PrintSixteenthsCase
{
    const char* Name;
    BeatContent Content;
    double Need;
};

void PrintTo(const PrintSixteenthsCase& c, std::ostream* os)
{
    *os << c.Name;
}

class PrintedSixteenthsTest : public PrintLabelSpacingTest,
                              public testing::WithParamInterface<PrintSixteenthsCase>
{
};

TEST_P(PrintedSixteenthsTest, EveryBeatWidensAlike)
{
    const PrintSixteenthsCase& c = GetParam();
    Build(std::vector<BeatSpec>(16, S), c.Content);

    LayoutPrintBar(*Score().FirstBar);

    const std::vector<double> positions = Positions();
    ASSERT_EQ(positions.size(), 16u);
    for (std::size_t i = 0; i < positions.size(); ++i) {
        EXPECT_NEAR(positions[i], static_cast<double>(i) * c.Need, 1e-9) << "beat " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrintedSixteenthsTest,
    testing::Values(PrintSixteenthsCase{"PlainFretNumbers",
                                        [](cAccord& beat, int i) { ::Play(beat, 1, 10 + i); }, 5},
                    // Lyrics are given room at their least size, 6 points (8 pixels to the em), on the
                    // line and two rows under it: a syllable needs room up to the third after it, which
                    // starts half an "A" left of its beat, so three sixteenths take the syllable's
                    // width, a blank's width and a pixel for rounding. "internationalisation": i l 455
                    // units, t 569, r 682, s 1024, n o a e 1139: 15,939 before its last n (62.3 pixels,
                    // 62), the n 4.45 (4): 66 pixels; the blank, 569 units (2.2), 2; 69 with the pixel
                    // for rounding, 23 a sixteenth. The last two sing "la", which ends well inside the
                    // bar; the third from the end has three sixteenths to the bar's end, more than the
                    // 66.5 pixels it takes there (from half an "A", 2.5, left of its beat: its width and
                    // the blank, less the text gap of half a unit, and the gap and the pixel again).
                    PrintSixteenthsCase{"Lyrics",
                                        [](cAccord& beat, int i) {
                                            ::Play(beat, 3, 5);
                                            beat.SetLyric(1, i < 14 ? "internationalisation" : "la");
                                        },
                                        23 * 25.4 / 96}),
    [](const testing::TestParamInfo<PrintSixteenthsCase>& info) { return std::string(info.param.Name); });

// A bar too narrow for its long syllables on sixteenths at full size prints them smaller, each ending
// before the next one of its line, and at full size again where the bar has their room. One bar a
// system, so that the system makes the bar as wide as its line.
TEST_F(PrintLabelSpacingTest, LongSyllablesOfABarSqueezedIntoItsSystemArePrintedSmaller)
{
    const char* const words[] = {"Extraordinarily", "counterrevolutionary"};
    const BeatContent lyrics = [&](cAccord& beat, int i) {
        ::Play(beat, 3, 5);
        beat.SetLyric(1, words[i % 2]);
        beat.SetLyric(2, "la");
    };
    Build(std::vector<BeatSpec>(16, S), lyrics);
    ParamImp.ForcerNbMesuresParLigne = 1;
    cMesure& bar = *Score().FirstBar;
    LayoutPrintBar(bar, true);
    const double fixed =
        ParamImp.BarLeftPad_Prt + ParamImp.BarRightPad_Prt + bar.PrintHeadWidth + bar.PrintTailWidth;
    // The bar is widened for its lyrics at their least size, 6 points (8 pixels to the em), only: there
    // the last word, "counterrevolutionary" on the last sixteenth, ends inside the bar. Arial is
    // Liberation Sans: i l 455 units of 2048, t 569, r 682, c v y 1024, o u n e a 1139: 17,532 before its
    // y (68.5 pixels, 68), the y 4: 72 pixels from half an "A" (2.5) left of the beat, then the blank
    // (2) less the text gap, the gap and a pixel for rounding: 72.5 pixels a sixteenth, 1160 the bar.
    EXPECT_NEAR(bar.PrintContentWidth, 1160 / LabelPixelsPerUnit, 1e-9);
    // At full size a sixteenth takes the wider word, the blank after it and a pixel for rounding (see
    // above), far more.
    const double content =
        16 * (UnitsWide("Arial", 8, words[1]) + UnitsWide("Arial", 8, " ") + 1 / LabelPixelsPerUnit);
    ASSERT_GT(content, 1.3 * bar.PrintContentWidth);
    const double paperWidth = PaperWidthMM;
    const auto system = [&](double lineContent) {
        PaperWidthMM = ParamImp.MargeGaucheLignes + ParamImp.MargeDroiteLignes + fixed + lineContent;
        DrawPrintSystem(1, false);
        PaperWidthMM = paperWidth;
    };
    system(0.85 * content);
    ASSERT_NEAR(bar.PrintContentWidth, 0.85 * content, 1e-9);

    // Some 15 % narrower, the words shrink about as much; the font is realised at whole pixels, so
    // a little more or less, but stay above their least size: they still fit on their line.
    EXPECT_GT(bar.PrintLyricScale, LeastPrintLyricScale);
    EXPECT_LT(bar.PrintLyricScale, 0.9);
    const std::vector<double> positions = Positions();
    const int barEnd = Column(ContentStart + bar.PrintContentWidth);
    std::vector<InkSpan> ink;
    for (int beat = 0; beat < 16; ++beat) {
        ClearBitmap();
        Build(std::vector<BeatSpec>(16, S), lyrics, beat);
        Print(positions);
        const InkBox box = InkIn(0, Row(55.5) + 1, 751, 399);
        ink.push_back(box.Empty() ? InkSpan{} : InkSpan{box.Left, box.Right});
    }
    ExpectBlankColumnsBetween(ink, barEnd);

    Build(std::vector<BeatSpec>(16, S), lyrics);
    system(content + 10);
    EXPECT_EQ(bar.PrintLyricScale, 1);
}

// Squeezed further, long words at half size still reach the next sixteenth: each that would is
// printed on a row staggered just under its line, and the second line stands under that row; the
// bar's last syllable, too long for the room left, goes there too, clear of the line on which the
// next bar's lyrics start. At the least size, 4 points, Arial (Liberation Sans) is 5 pixels to the em;
// a glyph stands at the rounded sum of the advances before it, and a text ends at the last glyph's
// place and its rounded advance: i l 455 units of 2048, t 569, r 682, c s v y k 1024 (2.5 pixels,
// rounded up), T 1251, n o u a e d h 1139. "internationalisation": 15,939 units before its n (38.9
// pixels), the n 3 wide: 42 pixels, 11.1 units; "counterrevolutionary": 17,532 before its y (42.8),
// the y 3: 46 pixels, 12.2 units; "Thunderstruck": 12,066 before its k (29.5), the k 3: 32 pixels,
// 8.5 units. Sixteenths 8 units apart cannot
// hold them on one row, but two apart (16) hold the longest with the gap after it. Sixteenths 5 units
// apart: the two longest reach past the next two syllables (10 units on), the first onto a row under
// the line, the second onto the row under that one, and end before the third (15).
struct StaggeredCase
{
    const char* Name;
    std::vector<std::string> First; // the first line's syllables, over and over
    std::vector<std::string> Second;
    double Spacing; // between the sixteenths, in print units
};

void PrintTo(const StaggeredCase& c, std::ostream* os)
{
    *os << c.Name;
}

class StaggeredPrintedLyricsTest : public PrintLabelSpacingTest,
                                   public testing::WithParamInterface<StaggeredCase>
{
};

TEST_P(StaggeredPrintedLyricsTest, NoTwoSyllablesMeetAndTheNextBandStartsUnderThem)
{
    const StaggeredCase& c = GetParam();
    Build(std::vector<BeatSpec>(16, S), [&](cAccord& beat, int i) {
        ::Play(beat, 3, 5);
        beat.SetLyric(1, c.First[static_cast<std::size_t>(i) % c.First.size()]);
        beat.SetLyric(2, c.Second[static_cast<std::size_t>(i) % c.Second.size()]);
    });
    ASSERT_NEAR(UnitsWide("Arial", 4, "internationalisation"), 42 / LabelPixelsPerUnit, 1e-9);
    ASSERT_NEAR(UnitsWide("Arial", 4, "counterrevolutionary"), 46 / LabelPixelsPerUnit, 1e-9);
    ASSERT_GT(UnitsWide("Arial", 4, "internationalisation"), 8 + PrintLabelGap);
    ASSERT_LT(UnitsWide("Arial", 4, "counterrevolutionary") + PrintLabelGap + 1, 16);
    cMesure& bar = *Score().FirstBar;
    // One bar a system, as wide as its line.
    ParamImp.ForcerNbMesuresParLigne = 1;
    LayoutPrintBar(bar, true);
    const double fixed =
        ParamImp.BarLeftPad_Prt + ParamImp.BarRightPad_Prt + bar.PrintHeadWidth + bar.PrintTailWidth;
    const double paperWidth = PaperWidthMM;
    PaperWidthMM = ParamImp.MargeGaucheLignes + ParamImp.MargeDroiteLignes + fixed + 16 * c.Spacing;
    DrawPrintSystem(1, false);
    PaperWidthMM = paperWidth;
    ASSERT_NEAR(bar.PrintContentWidth, 16 * c.Spacing, 1e-9);
    EXPECT_EQ(bar.PrintLyricScale, LeastPrintLyricScale);
    // Where the layout takes the lyrics to end: the next band or system starts under it.
    const int lyricsEnd = Row(40 + PrintLyricsBottom(*Cell()));

    // The bar as the system draws it, from ContentStart; each syllable drawn alone, the others of the
    // bar in place: the first line's with the beat's second syllable made blank, then the second
    // line's as what the whole beat adds to it.
    for (cAccord* beat = Cell()->FirstBeat; beat; beat = beat->Next) {
        PrintValuesOf(*beat).PrintX += ContentStart;
    }
    bar.PrintContentWidth += ContentStart;
    const int barEnd = Column(bar.PrintContentWidth);
    const auto drawBeat = [&](cAccord& beat) {
        ClearBitmap();
        DrawPrintLyricsAndFingering(*Cell(), beat, PrintValuesOf(beat).PrintX + ParamImp.MargeGaucheLignes);
        std::vector<bool> ink;
        for (int y = 0; y < Bitmap.Height(); ++y) {
            for (int x = 0; x < Bitmap.Width(); ++x) {
                ink.push_back(PixelAt(x, y) != clWhite);
            }
        }
        return ink;
    };
    struct Syllable
    {
        std::string Text;
        InkBox Box;
    };
    std::vector<Syllable> syllables;
    const auto boxOf = [&](const std::vector<bool>& ink, const std::vector<bool>& without) {
        InkBox box{Bitmap.Width(), Bitmap.Height(), -1, -1};
        for (std::size_t i = 0; i < ink.size(); ++i) {
            if (ink[i] && !without[i]) {
                const int x = static_cast<int>(i) % Bitmap.Width();
                const int y = static_cast<int>(i) / Bitmap.Width();
                box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x),
                       std::max(box.Bottom, y)};
            }
        }
        return box;
    };
    const std::vector<bool> blank(static_cast<std::size_t>(Bitmap.Width() * Bitmap.Height()), false);
    for (cAccord* beat = Cell()->FirstBeat; beat; beat = beat->Next) {
        const std::string sung = beat->Lyric(2);
        beat->SetLyric(2, " ");
        const std::vector<bool> firstLine = drawBeat(*beat);
        beat->SetLyric(2, sung);
        const std::vector<bool> whole = drawBeat(*beat);
        syllables.push_back({beat->Lyric(1), boxOf(firstLine, blank)});
        syllables.push_back({sung, boxOf(whole, firstLine)});
    }

    // The first syllable stands on the first line, where the next bar's first syllable will.
    const InkBox& firstLine = syllables.front().Box;
    for (std::size_t a = 0; a < syllables.size(); ++a) {
        const InkBox& box = syllables[a].Box;
        SCOPED_TRACE(syllables[a].Text + " of beat " + std::to_string(a / 2 + 1));
        ASSERT_FALSE(box.Empty());
        if (box.Right > barEnd - 2) {
            EXPECT_GT(box.Top, firstLine.Bottom + 1) << "runs past the bar's end on the first line";
        }
        EXPECT_LT(box.Bottom, lyricsEnd);
        for (std::size_t b = a + 1; b < syllables.size(); ++b) {
            const InkBox& other = syllables[b].Box;
            const bool apart = box.Right + 1 < other.Left || other.Right + 1 < box.Left ||
                               box.Bottom + 1 < other.Top || other.Bottom + 1 < box.Top;
            EXPECT_TRUE(apart) << "touches " << syllables[b].Text << " of beat " << b / 2 + 1;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StaggeredPrintedLyricsTest,
    testing::Values(StaggeredCase{"LongWordsOnEverySixteenth",
                                  {"internationalisation", "counterrevolutionary", "Thunderstruck", "la"},
                                  {"plays", "the", "blues", "to-"},
                                  8},
                    // Short syllables, and a long one on the bar's last sixteenth, 8 units before its end.
                    StaggeredCase{"LongLastSyllable",
                                  {"la", "la", "la", "la", "la", "la", "la", "la", "la", "la", "la", "la",
                                   "la", "la", "la", "internationalisation"},
                                  {"lo"},
                                  8},
                    StaggeredCase{"WordsPastTheNextTwo",
                                  {"internationalisation", "counterrevolutionary", "Thunderstruck", "la"},
                                  {"plays", "the", "blues", "to-"},
                                  5}),
    [](const testing::TestParamInfo<StaggeredCase>& info) { return std::string(info.param.Name); });

// An arc from bar 1 into bar 2 on the same system, bar 2 opening with 12/8, on a string whose arc
// rows reach into the digits: it breaks off over them as on screen, no pixel of it on or beside a
// pixel of the digits, and is printed on both sides of them. The "12" is centred a quarter of the
// tablature's height under the first string, the "8" three quarters: strings 2 and 3 run through the
// first, a legato slide's arc half a string gap higher on string 3 too.
struct PrintedArcOverSignatureCase
{
    const char* Name;
    int String;
    bool Slide; // a legato slide, else a hammer-on
};

void PrintTo(const PrintedArcOverSignatureCase& c, std::ostream* os)
{
    *os << c.Name;
}

class PrintedArcOverSignatureTest : public PrintLabelSpacingTest,
                                    public testing::WithParamInterface<PrintedArcOverSignatureCase>
{
};

TEST_P(PrintedArcOverSignatureTest, LeavesTheDigitsClear)
{
    const PrintedArcOverSignatureCase& c = GetParam();
    cMesure& second = *Score().Bars[2];
    second.Numerator = 12;
    second.Denominator = 8;
    second.ComputeLength();
    cMesurePiste* next = Score().CellAt(2, 1);
    // A page as wide as the bitmap holds both bars.
    const double paperWidth = PaperWidthMM;
    PaperWidthMM = Bitmap.Width() / LabelPixelsPerUnit;
    const auto print = [&](bool arc) {
        SetBeats(Cell(), {BeatSpec{dcHalf}, BeatSpec{dcHalf}});
        SetBeats(next, {BeatSpec{dcHalf}, BeatSpec{dcHalf}});
        ::Play(*Cell()->Beats[2], c.String, 7);
        ::Play(*next->Beats[1], c.String, 5);
        cEffets_Note& effects = NoteEffects(Cell()->Beats[2]->NoteAt(c.String));
        effects.HammerOn = arc && !c.Slide ? 1 : 0;
        effects.Slide = arc && c.Slide ? skLegato : skNone;
        ClearBitmap();
        ASSERT_EQ(DrawPrintSystem(1, true), 2) << "one system";
    };
    std::vector<TColor> plain;
    std::vector<TColor> whole;
    ASSERT_NO_FATAL_FAILURE(print(false));
    plain = Pixels();
    ASSERT_NO_FATAL_FAILURE(print(true));
    whole = Pixels();
    PaperWidthMM = paperWidth;

    // The digits alone, where bar 2's drawing starts: at bar 1's end.
    const cMesure& first = *Score().FirstBar;
    ClearBitmap();
    DrawPrintTimeSignature(*next, 2, 12, 8, ParamImp.PenY,
                           first.PrintContentWidth + ParamImp.BarRightPad_Prt + first.PrintTailWidth);
    const InkBox digits = AllInk();
    ASSERT_FALSE(digits.Empty());
    const int width = Bitmap.Width();
    const auto isDigit = [&](int x, int y) { return PixelAt(x, y) != clWhite; };
    int touching = 0;
    InkBox arc{width, Bitmap.Height(), -1, -1};
    for (int y = 1; y + 1 < Bitmap.Height(); ++y) {
        for (int x = 1; x + 1 < width; ++x) {
            const std::size_t at = static_cast<std::size_t>(y * width + x);
            if (whole[at] == plain[at]) {
                continue;
            }
            arc = {std::min(arc.Left, x), std::min(arc.Top, y), std::max(arc.Right, x),
                   std::max(arc.Bottom, y)};
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    touching += isDigit(x + dx, y + dy) ? 1 : 0;
                }
            }
        }
    }
    EXPECT_EQ(touching, 0);
    ASSERT_FALSE(arc.Empty()) << "no arc printed";
    EXPECT_LT(arc.Left, digits.Left - 1) << "no arc before the digits";
    EXPECT_GT(arc.Right, digits.Right + 1) << "no arc after the digits";
    EXPECT_GT(arc.Bottom, digits.Top) << "the arc passes over the digits: the case shows nothing";
}

INSTANTIATE_TEST_SUITE_P(Arcs, PrintedArcOverSignatureTest,
                         testing::Values(PrintedArcOverSignatureCase{"HammerOnOnString2", 2, false},
                                         PrintedArcOverSignatureCase{"HammerOnOnString3", 3, false},
                                         PrintedArcOverSignatureCase{"LegatoSlideOnString3", 3, true}),
                         [](const testing::TestParamInfo<PrintedArcOverSignatureCase>& info) {
                             return std::string(info.param.Name);
                         });

// With the notation staff shown, two lyric lines under beamed sixteenths: low notes beam their stems
// over the staff, towards the tablature, high ones hang theirs below it. The lyrics stand under all
// of it, so that no stem or beam crosses a syllable.
TEST_F(PrintLabelSpacingTest, LyricsStandUnderTheNotationStaffsStemsAndBeams)
{
    Affichage->ShowNotation = 1;
    Bitmap.SetSize(752, 700);
    const auto notes = [](cAccord& beat, int i) {
        // Open low E (stems up) in the first half, fret 12 of the first string (stems down) after.
        ::Play(beat, i < 8 ? 6 : 1, i < 8 ? 0 : 12);
    };
    const auto sung = [&](cAccord& beat, int i) {
        notes(beat, i);
        beat.SetLyric(1, "la");
        beat.SetLyric(2, "lo");
    };
    Build(std::vector<BeatSpec>(16, S), sung);
    // The system places its tracks' lyrics.
    DrawPrintSystem(1, false);
    const std::vector<double> positions = Positions();

    ClearBitmap();
    Build(std::vector<BeatSpec>(16, S), notes);
    Print(positions);
    std::vector<TColor> unsung;
    for (int y = 0; y < 700; ++y)
        for (int x = 0; x < 752; ++x)
            unsung.push_back(Bitmap.Canvas().Pixels(x, y));
    const InkBox music = AllInk();
    ASSERT_GT(music.Bottom, Row(40 + 40 + 4 * 2)) << "nothing hangs below the staff: the case shows nothing";

    ClearBitmap();
    Build(std::vector<BeatSpec>(16, S), sung);
    Print(positions);
    int lyricsTop = 700;
    for (int y = 0; y < 700 && lyricsTop == 700; ++y)
        for (int x = 0; x < 752; ++x)
            if (Bitmap.Canvas().Pixels(x, y) != unsung[static_cast<std::size_t>(y * 752 + x)]) {
                lyricsTop = y;
                break;
            }
    ASSERT_LT(lyricsTop, 700);
    EXPECT_GT(lyricsTop, music.Bottom + 1);
}

} // namespace
