// Drawing one linear tablature row of 1,000 bars into a bitmap, the way the score view paints a
// line: the string lines, a bar line per bar and one fret number per beat with the string line
// erased behind it. Reports the time per bar.

#include "platform/ui/Graphics.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

constexpr int barCount = 1000;
constexpr int beatsPerBar = 8;
constexpr int beatWidth = 24;
// Eight beats of 24 pixels plus 8 spare make 200. The first beat is centred 12 pixels in and the
// last at 180, short of the next bar line.
constexpr int barWidth = beatsPerBar * beatWidth + 8;
constexpr int stringCount = 6;
constexpr int stringGap = 10;
constexpr int firstStringY = 20;

void PaintRow(TCanvas& canvas, int width)
{
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(clWhite);
    canvas.FillRect(Rect(0, 0, width, firstStringY * 2 + stringGap * stringCount));
    canvas.Pen().SetColor(clGray);
    for (int s = 0; s < stringCount; ++s) {
        canvas.MoveTo(0, firstStringY + s * stringGap);
        canvas.LineTo(width, firstStringY + s * stringGap);
    }
    canvas.Font().SetName("Arial");
    canvas.Font().SetSize(8);
    const int lastStringY = firstStringY + (stringCount - 1) * stringGap;
    for (int bar = 0; bar < barCount; ++bar) {
        const int barX = bar * barWidth;
        // The previous bar's last fret left the brush clear and the pen white, so both are set
        // again for each bar line.
        canvas.Brush().SetStyle(bsSolid);
        canvas.Brush().SetColor(clBlack);
        canvas.Pen().SetColor(clBlack);
        canvas.Rectangle(barX, firstStringY, barX + 1, lastStringY + 1);
        for (int beat = 0; beat < beatsPerBar; ++beat) {
            const int x = barX + 12 + beat * beatWidth;
            // Shifts one string per beat and per bar: bar 3, beat 4 gives 7 % 6 = 1, so y is 30.
            const int y = firstStringY + ((bar + beat) % stringCount) * stringGap;
            // Runs from 0 to 24, mixing one-digit and two-digit texts: bar 3, beat 2 gives 27 % 25
            // = 2.
            const std::string fret = std::to_string((bar * 7 + beat * 3) % 25);
            const int w = canvas.TextWidth(fret);
            const int h = canvas.TextHeight(fret);
            canvas.Pen().SetColor(clWhite);
            canvas.MoveTo(x - w / 2 - 2, y);
            canvas.LineTo(x + w / 2 + 1, y);
            // The brush is still solid black from the bar line; cleared, it puts no box behind the
            // digits.
            canvas.Brush().SetStyle(bsClear);
            canvas.TextOut(x - w / 2, y - h / 2 + 1, fret);
        }
    }
}

void BM_CanvasRow(benchmark::State& state)
{
    TBitmap bitmap;
    const int width = barCount * barWidth;
    // Sized once, outside the timed loop: 200,000 by 100 pixels, which each pass fills white
    // before drawing.
    bitmap.SetSize(width, firstStringY * 2 + stringGap * stringCount);
    for (auto _ : state) {
        PaintRow(bitmap.Canvas(), width);
        benchmark::DoNotOptimize(bitmap.Canvas().Pixels(12, firstStringY));
    }
    // Bars painted per second, inverted to seconds per bar: a 50 ms pass reports 50 microseconds.
    state.counters["time_per_bar"] = benchmark::Counter(
        double(state.iterations()) * barCount, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_CanvasRow)->Unit(benchmark::kMillisecond);

} // namespace
