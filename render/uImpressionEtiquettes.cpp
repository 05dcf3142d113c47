#include "render/uImpressionEtiquettes.h"

#include "render/uEtiquettes.h"
#include "render/uImpression.h"
#include "render/uImpressionNotes.h"
#include "render/uImpressionPage.h"
#include "render/uImpressionRythme.h"
#include "score/uMesure.h"
#include "score/uMesurePiste.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace {

// Beats are placed at whole pixels: two of them may end up a pixel closer than their units say.
double PixelSlack()
{
    return 1 / static_cast<double>(ParamImp.Scale);
}

double PairNeed(const TPrintReach& left, const TPrintReach& right)
{
    return left.Labelled || right.Labelled ? left.Right + right.Left + PrintLabelGap + PixelSlack() : 0;
}

// The free texts of a beat, one row each, as the screen has them; the chord's row holds its name or its
// diagram, and the bends' amounts moved past either (reaching pastChord right of the beat). Lyrics are
// measured at the least size a squeezed bar gives them: the bar is widened for what stays legible, not
// for full size.
std::array<TPrintReach, TextRowCount> TextReaches(const cAccord& beat,
                                                  const std::optional<TPrintReach>& diagram, double pastChord)
{
    std::array<TPrintReach, TextRowCount> texts{};
    texts[trBeatText] = PrintBeatTextReach(beat);
    TPrintReach& chord = texts[trChordName];
    chord = diagram.value_or(PrintChordNameReach(beat));
    chord.Right = std::max(chord.Right, pastChord);
    for (int line = 1; line <= cAccord::LyricLines; ++line) {
        texts[static_cast<std::size_t>(trLyrics + line - 1)] =
            PrintLyricReach(beat, line, LeastPrintLyricScale);
    }
    return texts;
}

} // namespace

void PrintLabelSpacing(cMesure& bar)
{
    double factor = 1;
    const auto widen = [&](double need, double distance) {
        if (need > 0 && distance > 0) {
            factor = std::max(factor, need / distance);
        }
    };
    const double end = bar.PrintContentWidth;
    TBarTextRoom& room = bar.PrintTextRoom;
    room.Rows.clear();
    for (cMesurePiste* cell = FirstPrintedCell(bar); cell; cell = NextPrintedCell(*cell)) {
        std::optional<std::pair<double, TPrintReach>> strings;
        std::optional<std::pair<double, TPrintReach>> effect;
        TTextRowsSoFar<double> textsSoFar;
        // The row's latest beat text, which ends inside the bar unless it is the row's last and no
        // chord diagram of a later beat stops it there.
        std::optional<std::pair<double, TPrintReach>> latest;
        bool stopped = false;
        // The row of the cell's texts starts with its first beat that prints a text or a chord diagram
        // over the staff: where it stands and how far left of it what it prints starts.
        std::optional<TBarTextRow> row;
        for (int n = 1; n <= cell->BeatCount; ++n) {
            cAccord& beat = *cell->Beats[static_cast<std::size_t>(n)];
            const double x = PrintValuesOf(beat).PrintX;
            // An amount moved past the beat's chord stands over the next beat's notes and their bends'
            // amounts, and in the chord's row.
            const double pastChord = PrintBendAmountsPastChord(*cell, beat);
            TPrintReach fretsHere = PrintStringsReach(*cell, beat);
            fretsHere.Right = std::max(fretsHere.Right, pastChord);
            const TPrintReach effectHere = PrintEffectReach(*cell, beat);
            if (strings) {
                widen(PairNeed(strings->second, fretsHere), x - strings->first);
                widen(PairNeed(effect->second, effectHere), x - effect->first);
            }
            strings = std::make_pair(x, fretsHere);
            effect = std::make_pair(x, effectHere);
            // A diagram stands as high as the texts of the beats before it: they end before it.
            const std::optional<TPrintReach> diagram = PrintChordDiagramReach(*cell, beat);
            if (diagram && latest) {
                widen(latest->second.Right + diagram->Left + PrintLabelGap + PixelSlack(), x - latest->first);
                stopped = true;
            }
            const std::array<TPrintReach, TextRowCount> texts = TextReaches(beat, diagram, pastChord);
            const TPrintReach& text = texts[trBeatText];
            if (!row && (text.Labelled || diagram)) {
                const double left =
                    text.Labelled ? std::max(text.Left, diagram ? diagram->Left : text.Left) : diagram->Left;
                row = TBarTextRow{cell->Track, x, left};
            }
            for (std::size_t r = 0; r < texts.size(); ++r) {
                if (!texts[r].Labelled) {
                    continue;
                }
                if (const auto& cleared = textsSoFar.ToClear(r)) {
                    widen(cleared->second + texts[r].Left + PrintLabelGap + PixelSlack(), x - cleared->first);
                }
                textsSoFar.Add(r, x, texts[r].Right);
                if (r == trBeatText) {
                    if (latest) {
                        widen(latest->second.Right + PrintLabelGap + PixelSlack(), end - latest->first);
                    }
                    latest = std::make_pair(x, texts[r]);
                    stopped = false;
                    continue;
                }
                // Every text of the row ends inside the bar, on whichever row of a line it stands.
                widen(texts[r].Right + PrintLabelGap + PixelSlack(), end - x);
            }
        }
        // Labels and texts end inside the bar, before its closing line.
        for (const auto& last : {strings, effect}) {
            if (last && last->second.Labelled) {
                widen(last->second.Right + PrintLabelGap + PixelSlack(), end - last->first);
            }
        }
        if (latest && stopped) {
            widen(latest->second.Right + PrintLabelGap + PixelSlack(), end - latest->first);
        } else if (latest && end > latest->first) {
            // The row's last text may run on past the bar, a pixel's slack more for the bar it reaches
            // being placed at whole pixels too.
            row->Runs = true;
            row->LastAt = latest->first;
            row->LastNeed = latest->second.Right + PrintLabelGap + 2 * PixelSlack();
            row->InsideFactor = (latest->second.Right + PrintLabelGap + PixelSlack()) / (end - latest->first);
        }
        if (row) {
            room.Rows.push_back(*row);
        }
    }
    room.Settle(factor);
}

double SqueezedPrintLyricScale(cMesure& bar)
{
    // Text widths follow the size closely but not exactly, a font being realised at whole pixels:
    // the factor the full-size widths give is tried, then made smaller by steps until all fits.
    constexpr double Step = 0.95;
    const TLayoutMeasuring measuring;
    const double end = bar.PrintContentWidth;
    // The largest factor at which what the scale measures fits; 1 for any scale at which nothing meets.
    const auto largestFit = [&](double scale) {
        double fit = 1;
        const auto room = [&](double need, double distance) {
            const double free = distance - PrintLabelGap - PixelSlack();
            if (need > free) {
                fit = std::min(fit, std::max(free, 0.0) / need * scale);
            }
        };
        for (cMesurePiste* cell = FirstPrintedCell(bar); cell; cell = NextPrintedCell(*cell)) {
            for (int line = 1; line <= cAccord::LyricLines; ++line) {
                std::optional<std::pair<double, TPrintReach>> last;
                for (int n = 1; n <= cell->BeatCount; ++n) {
                    cAccord& beat = *cell->Beats[static_cast<std::size_t>(n)];
                    const TPrintReach here = PrintLyricReach(beat, line, scale);
                    if (!here.Labelled) {
                        continue;
                    }
                    const double x = PrintValuesOf(beat).PrintX;
                    if (last) {
                        room(last->second.Right + here.Left, x - last->first);
                    }
                    last = std::make_pair(x, here);
                }
                if (last) {
                    room(last->second.Right, end - last->first);
                }
            }
        }
        return fit;
    };
    double scale = largestFit(1);
    while (scale < 1 && scale > LeastPrintLyricScale) {
        const double fit = largestFit(scale);
        if (fit >= scale) {
            break;
        }
        scale = std::min(scale * Step, fit);
    }
    return std::max(scale, LeastPrintLyricScale);
}

TStaggeredLyrics StaggeredPrintLyrics(const cMesurePiste& cell)
{
    TStaggeredLyrics staggered;
    staggered.Beats.assign(static_cast<std::size_t>(cell.BeatCount) + 1, {});
    const cMesure& bar = *cell.Bar;
    if (bar.PrintLyricScale > LeastPrintLyricScale) {
        return staggered;
    }
    // Measured as the bar's size was chosen, so that the layout and the page agree.
    const TLayoutMeasuring measuring;
    const double gap = PrintLabelGap + PixelSlack();
    for (int line = 1; line <= cAccord::LyricLines; ++line) {
        TLyricLineStagger<double> stagger(staggered, line);
        for (int n = 1; n <= cell.BeatCount; ++n) {
            cAccord& beat = *cell.Beats[static_cast<std::size_t>(n)];
            const TPrintReach here = PrintLyricReach(beat, line, bar.PrintLyricScale);
            if (here.Labelled) {
                const double x = PrintValuesOf(beat).PrintX;
                stagger.Place(n, x - here.Left, x + here.Right + gap);
            }
        }
        stagger.End(bar.PrintContentWidth);
    }
    return staggered;
}
