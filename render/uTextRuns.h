#pragma once

#include "score/uMesure.h"

#include <algorithm>
#include <limits>
#include <optional>

class TCanvas;

// A bar's last beat text of a row needs no room of its own past the bar's beats: it runs on over the
// bars after it on its line, above their staves, up to the first thing that stands at its height
// there, and ends inside its line. Only where that leaves it too little room does its bar widen, as
// far as it then must, up to the width that ends the text inside the bar.
//
// A line is filled at its bars' natural widths, then stretched to its full width (never squeezed
// once it holds two bars or more), which moves every following thing further from a text than it
// stands at the natural widths: the room a text finds at one stretch holds at any larger one. The bars
// it runs over are taken at their least widths (Compact), which they take at least.
//
// The screen and the print each give the walk what stands where on their lines, as a class Lines
// with:
//   const TBarTextRoom& Room(const cMesure& bar): what the layout found of the bar's texts;
//   double Content(const cMesure& bar, double factor): the width of the bar's content at the factor;
//   double Lead(const cMesure& bar): from the bar's start line to its content;
//   double Trail(const cMesure& bar): from its content's end to its end line;
//   bool EndingAt(const cMesure& bar): whether an alternate ending stands at the texts' height by the
//     bar's start line;
//   double EndLineLimit(const cMesure& bar, bool lineGoesOn): where the first thing that stands at the
//     texts' height by the bar's end line starts, from that line (a repeat count before it, the next
//     bar's number on it when the line goes on); infinity when none does.

inline constexpr double NoLimit = std::numeric_limits<double>::infinity();

// The pixels a text keeps past its gap from what it runs up to: its bar and the bar it reaches are
// each placed at whole pixels, which may bring the two two pixels closer.
inline constexpr int RunSlack = 2;

// How far past the end line of its bar the row's last text may reach on the line that ends with
// lineLast, its bars' content stretched by the stretch given, gap and slack included: where the first
// thing after it at its height starts, or the line's end.
template <class Lines>
double RunRoom(const Lines& lines, const cMesure& bar, const TBarTextRow& row, const cMesure& lineLast,
               double stretch)
{
    double limit = NoLimit;
    // The end line of the bar walked over, from the text's bar's end line.
    double x = 0;
    for (const cMesure* at = &bar;; at = at->Next) {
        const bool lineGoesOn = at != &lineLast && at->Next;
        limit = std::min(limit, x + lines.EndLineLimit(*at, lineGoesOn));
        if (!lineGoesOn || lines.EndingAt(*at->Next)) {
            return std::min(limit, x);
        }
        const cMesure& next = *at->Next;
        const double content = x + lines.Lead(next);
        const TBarTextRoom& room = lines.Room(next);
        if (const TBarTextRow* first = room.Row(row.Track)) {
            return std::min(limit, content + first->FirstAt * room.Compact * stretch - first->FirstLeft);
        }
        x = content + lines.Content(next, room.Compact) * stretch + lines.Trail(next);
    }
}

// The factor a bar's columns take on the line that ends with lineLast, stretched by at least the
// stretch given: Compact where its texts run on over the bars after it, more where they find too little
// room there, Full where it ends the line.
template <class Lines>
double LineFactor(const Lines& lines, const cMesure& bar, const cMesure& lineLast, double stretch = 1)
{
    const TBarTextRoom& room = lines.Room(bar);
    if (!room.RunsOn() || &bar == &lineLast) {
        return room.Full;
    }
    double factor = room.Compact;
    for (const TBarTextRow& row : room.Rows) {
        if (!row.Runs) {
            continue;
        }
        // The text ends LastNeed right of its beat, (Base - LastAt) x factor x stretch + Trail before
        // the end line: it stays inside the room at the factor that brings it back by what it would
        // reach past.
        const double span = (room.Base - row.LastAt) * stretch;
        const double past = row.LastNeed - lines.Trail(bar) - RunRoom(lines, bar, row, lineLast, stretch);
        const double needed = span > 0 ? past / span : row.InsideFactor;
        factor = std::max(factor, std::min(needed, row.InsideFactor));
    }
    return factor;
}

// The natural width of the content of the bars from first to last on one line, each at its LineFactor
// for the stretch given.
template <class Lines>
double LineContent(const Lines& lines, const cMesure& first, const cMesure& last, double stretch = 1)
{
    double content = 0;
    for (const cMesure* bar = &first;; bar = bar->Next) {
        content += lines.Content(*bar, LineFactor(lines, *bar, last, stretch));
        if (bar == &last) {
            return content;
        }
    }
}

// A line stretched to its room lets its texts run on further, which narrows their bars and stretches
// the line further: the stretch their factors are taken at, found in a few rounds, each of which
// leaves every text its room at the stretch the line then takes, which is larger. content is the
// line's natural content, which the function sets to the content at the stretch it returns.
inline constexpr int StretchRounds = 4;
template <class Lines>
double SettledStretch(const Lines& lines, const cMesure& first, const cMesure& last, double room,
                      double& content)
{
    double stretch = 1;
    for (int round = 0; round < StretchRounds && content > 0 && room / content > stretch; ++round) {
        stretch = room / content;
        content = LineContent(lines, first, last, stretch);
    }
    return stretch;
}

// The screen's lines: what stands at the height of the beat texts by the bar lines, measured with the
// canvas, whose font it changes, once for a layout of the lines when a text first runs on.
class TScreenTextRuns
{
public:
    explicit TScreenTextRuns(TCanvas& canvas) : canvas(canvas) {}

    const TBarTextRoom& Room(const cMesure& bar) const { return bar.TextRoom; }
    // A bar whose texts end inside it keeps the width it was laid out with.
    static double Content(const cMesure& bar, double factor)
    {
        return bar.TextRoom.RunsOn() ? bar.TextRoom.Base * factor : bar.ContentWidth;
    }
    double Lead(const cMesure& bar) const;
    static double Trail(const cMesure& bar);
    bool EndingAt(const cMesure& bar) const { return bar.AlternateEnding > 0 && Meets().Endings; }
    double EndLineLimit(const cMesure& bar, bool lineGoesOn) const;

private:
    // Whether the bar numbers, the repeat counts and the endings reach the rows of the texts.
    struct TMeets
    {
        bool Numbers;
        bool Counts;
        bool Endings;
    };
    const TMeets& Meets() const;

    TCanvas& canvas;
    mutable std::optional<TMeets> meets;
};

// How far past its end line a bar's texts reach at the factor its beats stand at, unstretched; 0 when
// they end inside it.
double TextOverhang(const cMesure& bar);
