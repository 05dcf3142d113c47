// The status bar after a cursor move: the five panes of the main window's bar told their captions
// (and the bar-state pane its picture) again, once with nothing changed, once with everything
// changed and repainted.
#include "platform/ui/Forms.h"
#include "widgets/RzPanel.h"
#include "widgets/RzStatus.h"

#include <array>
#include <benchmark/benchmark.h>
#include <string>

namespace {

// The main window's bar: four auto-sized panes, the glyph pane among them, and the title taking
// the rest.
struct StatusBar
{
    StatusBar()
    {
        form.SetBounds(0, 0, 792, 556);
        bar = new TRzStatusBar(&form);
        bar->SetParent(&form);
        for (int i = 0; i < 5; ++i) {
            TRzCustomStatusPane* pane = nullptr;
            if (i == 2)
                pane = glyphPane = new TRzGlyphStatus(&form);
            else
                pane = new TRzStatusPane(&form);
            pane->SetParent(bar);
            pane->SetAlign(i == 4 ? alClient : alLeft);
            pane->SetAlignment(taCenter);
            pane->SetCaptionOffset(5);
            pane->SetAutoSize(i != 4);
            panes[static_cast<size_t>(i)] = pane;
        }
        for (int i = 0; i < 2; ++i) {
            pictures[static_cast<size_t>(i)].Canvas().Brush().SetColor(i == 0 ? clLime : clRed);
            pictures[static_cast<size_t>(i)].SetSize(16, 16);
        }
        form.Show();
    }

    void SetCaptions(const std::array<std::string, 5>& texts)
    {
        for (size_t i = 0; i < panes.size(); ++i)
            panes[i]->SetCaption(texts[i]);
    }

    // What the status update writes after a move to one of two cursor places in bars of another
    // state.
    void Update(int place)
    {
        SetCaptions(place == 0 ? first : second);
        glyphPane->SetGlyph(pictures[static_cast<size_t>(place)]);
    }

    TForm form{nullptr};
    TRzStatusBar* bar = nullptr;
    std::array<TRzCustomStatusPane*, 5> panes{};
    TRzGlyphStatus* glyphPane = nullptr;
    std::array<TBitmap, 2> pictures;
    const std::array<std::string, 5> first{"001 : 012", "1.000 : 4.000", "Incomplete", "Bass",
                                           "Song - Artist"};
    const std::array<std::string, 5> second{"002 : 012", "4.000 : 4.000", "Complete", "Lead", "Song - Words"};
};

// The program gives the glyph pane a new picture only when the bar's state changes, and a pane
// whose caption is the same does nothing: this is the move within one bar of one track.
void BM_StatusUpdateUnchanged(benchmark::State& state)
{
    StatusBar status;
    status.Update(0);
    for (auto _ : state)
        status.SetCaptions(status.first);
}
BENCHMARK(BM_StatusUpdateUnchanged)->Unit(benchmark::kMicrosecond);

void BM_StatusUpdateAllChanged(benchmark::State& state)
{
    StatusBar status;
    int place = 0;
    for (auto _ : state) {
        place = 1 - place;
        status.Update(place);
        for (TRzCustomStatusPane* pane : status.panes)
            pane->Repaint();
    }
}
BENCHMARK(BM_StatusUpdateAllChanged)->Unit(benchmark::kMillisecond);

} // namespace
