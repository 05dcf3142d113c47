// The window region of a skin the size of the tuner's, 401 x 162: a rounded body on a transparent
// ground, with round windows and a row of slots cut out of it, so that most rows hold several runs.
// Measured twice: the runs alone, and the whole shaping of a form (runs and window region).

#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "widgets/dxfShapedForm.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int skinWidth = 401;
constexpr int skinHeight = 162;
constexpr TColor ground = clOlive;

void DrawSkin(TBitmap& skin)
{
    skin.SetSize(skinWidth, skinHeight);
    TCanvas& canvas = skin.Canvas();
    canvas.Brush().SetColor(ground);
    canvas.FillRect(Rect(0, 0, skinWidth, skinHeight));
    canvas.Pen().SetColor(clBlack);
    canvas.Brush().SetColor(clGray);
    canvas.RoundRect(4, 4, skinWidth - 4, skinHeight - 4, 60, 60);
    // Holes of the ground's colour, where the desktop shows through.
    canvas.Pen().SetColor(ground);
    canvas.Brush().SetColor(ground);
    for (int i = 0; i < 7; ++i)
        canvas.Ellipse(30 + i * 50, 20, 30 + i * 50 + 30, 50);
    for (int i = 0; i < 40; ++i)
        canvas.Rectangle(20 + i * 9, 90, 20 + i * 9 + 4, 140);
}

void BM_ShapeRuns(benchmark::State& state)
{
    TBitmap skin;
    DrawSkin(skin);
    std::size_t runs = 0;
    for (auto _ : state) {
        const std::vector<TRect> found = ShapeRuns(skin, TPoint{0, 0});
        runs = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["runs"] = static_cast<double>(runs);
}
BENCHMARK(BM_ShapeRuns)->Unit(benchmark::kMillisecond);

void BM_ShapeForm(benchmark::State& state)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, skinWidth, skinHeight);
    auto* shaped = new TdxfShapedForm(&form);
    shaped->SetParent(&form);
    shaped->SetBounds(0, 0, skinWidth, skinHeight);
    DrawSkin(shaped->Picture());
    for (auto _ : state)
        shaped->SetActive(true);
}
BENCHMARK(BM_ShapeForm)->Unit(benchmark::kMillisecond);

} // namespace
