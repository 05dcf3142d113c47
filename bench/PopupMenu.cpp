// Popup menus at work: from the request to the painted window, for a menu of 40 entries and for
// the score's "Note" submenu of 31 frets opened from its right-click menu; and how long after the
// pointer came to rest on "Note" its submenu stands painted, against the desktop's delay.
#include "platform/ui/Controls.h"
#include "platform/ui/Messages.h"
#include "platform/ui/SimulatedInput.h"
#include "platform/ui/Tracking.h"
#include "toolbars/TB2Common.h"
#include "toolbars/TB2Item.h"
#include "toolbars/TB2Popup.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <string>

namespace {

// The score's right-click menu: "Note" with its frets, then thirteen commands.
struct ScoreMenu
{
    ScoreMenu()
    {
        note = new TTBSubmenuItem(nullptr);
        note->SetCaption("Note");
        for (int fret = 0; fret <= 30; ++fret) {
            auto* item = new TTBItem(nullptr);
            item->SetCaption(std::to_string(fret));
            note->Add(item);
        }
        root.Add(note);
        for (int i = 0; i < 13; ++i) {
            auto* item = new TTBItem(nullptr);
            item->SetCaption("Command " + std::to_string(i) + "\tCtrl+" + std::to_string(i % 10));
            root.Add(item);
        }
    }

    TTBRootItem root;
    TTBSubmenuItem* note = nullptr;
};

void BM_PopupOf40EntriesPainted(benchmark::State& state)
{
    TTBRootItem root;
    for (int i = 0; i < 40; ++i) {
        auto* item = new TTBItem(nullptr);
        item->SetCaption("&Command " + std::to_string(i) + "\tCtrl+" + std::to_string(i % 10));
        root.Add(item);
    }
    for (auto _ : state) {
        TTBPopupWindow* popup = root.CreatePopup(nullptr, nullptr, false, false, false, TPoint{300, 100},
                                                 TTBPopupAlignment::Left);
        popup->Client()->Repaint();
        state.PauseTiming();
        delete popup;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PopupOf40EntriesPainted)->Unit(benchmark::kMillisecond);

void BM_NoteSubmenuPainted(benchmark::State& state)
{
    ScoreMenu menu;
    TTBPopupWindow* popup = menu.root.CreatePopup(nullptr, nullptr, false, false, false, TPoint{300, 100},
                                                  TTBPopupAlignment::Left);
    TTBView& view = *popup->View();
    view.Select(view.Viewers(0));
    for (auto _ : state) {
        view.OpenSubmenu(false);
        view.OpenPopup()->Client()->Repaint();
        state.PauseTiming();
        view.CloseChildPopups();
        state.ResumeTiming();
    }
    delete popup;
}
BENCHMARK(BM_NoteSubmenuPainted)->Unit(benchmark::kMillisecond);

// The pointer comes to rest on "Note" in the tracking loop of the open menu; the time runs until
// the submenu is painted. The "overDelay" counter is what the kit adds to the desktop's delay.
void BM_NoteSubmenuAfterTheDelay(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    ScoreMenu menu;
    Clock::time_point rested;
    Clock::time_point painted;
    int shift = 0;
    HWND measure = 0;
    measure = AllocateHWnd([&](TMessage& message) {
        auto* client = dynamic_cast<TWinControl*>(FindControl(GetCapture()));
        if (!client)
            return;
        auto* popup = dynamic_cast<TTBPopupWindow*>(client->Parent());
        if (message.WParam == 0) {
            // The loop runs: the pointer moves onto "Note" and rests there. It comes to another
            // point each time, or the loop would see no move.
            const TRect r = popup->View()->Viewers(0)->BoundsRect;
            rested = Clock::now();
            QueueMouse(*client, maMove, mbLeft, 0, TPoint{r.Left + 5 + shift, r.Top + 5});
            return;
        }
        popup->View()->OpenPopup()->Client()->Repaint();
        painted = Clock::now();
        EndTracking();
    });
    // Told once the submenu has been made and shown.
    menu.note->OnPopup = [&](TTBCustomItem*, bool) { PostMessage(measure, WM_USER, 1, 0); };
    double over = 0;
    for (auto _ : state) {
        ++shift;
        PostMessage(measure, WM_USER, 0, 0);
        menu.root.Popup(300, 100, false, TTBPopupAlignment::Left, false);
        const double elapsed = std::chrono::duration<double>(painted - rested).count();
        state.SetIterationTime(elapsed);
        over += elapsed * 1000 - GetMenuShowDelay();
    }
    DeallocateHWnd(measure);
    state.counters["delayMs"] = GetMenuShowDelay();
    state.counters["overDelayMs"] = over / static_cast<double>(state.iterations());
}
BENCHMARK(BM_NoteSubmenuAfterTheDelay)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
