// The menu bar at work: from Alt+F typed in the window to the File menu painted on the screen, for
// a menu bar of nine titles whose menus hold 24 entries each, as the main window's do.
#include "platform/ui/Forms.h"
#include "platform/ui/Messages.h"
#include "platform/ui/SimulatedInput.h"
#include "platform/ui/VirtualKeys.h"
#include "toolbars/TB2Dock.h"
#include "toolbars/TB2Popup.h"
#include "toolbars/TB2Toolbar.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// A window whose menu bar stands in a top dock.
struct MenuBarWindow
{
    TForm form{nullptr};
    TTBDock* dock = new TTBDock(&form);
    TTBToolbar* bar = new TTBToolbar(&form);

    MenuBarWindow()
    {
        form.SetBounds(100, 100, 800, 600);
        dock->SetParent(&form);
        bar->SetCurrentDock(dock);
        bar->SetMenuBar(true);
        for (const char* title :
             {"&File", "&Edit", "&View", "&Track", "&Note", "Effe&cts", "T&ools", "O&ptions", "&Help"}) {
            auto* menu = new TTBSubmenuItem(&form);
            menu->SetCaption(title);
            for (int i = 0; i < 24; ++i) {
                if (i % 8 == 7) {
                    menu->Add(new TTBSeparatorItem(&form));
                    continue;
                }
                auto* item = new TTBItem(&form);
                item->SetCaption("&Command " + std::to_string(i));
                item->SetShortCut(static_cast<TShortCut>(scCtrl | ('A' + i)));
                menu->Add(item);
            }
            bar->Items()->Add(menu);
        }
        form.Show();
    }
};

// Once the menu the key opened tracks: paints it, takes the time, and closes it and the loop.
class MenuPainted
{
public:
    explicit MenuPainted(MenuBarWindow& window) : window(window)
    {
        handle = AllocateHWnd([this](TMessage&) { Paint(); });
    }
    ~MenuPainted() { DeallocateHWnd(handle); }
    MenuPainted(const MenuPainted&) = delete;
    MenuPainted& operator=(const MenuPainted&) = delete;

    // The time from now to the painted menu, once the key typed now is handled.
    double SecondsAfter(char key, TShiftState shift)
    {
        PostMessage(handle, WM_USER, 0, 0);
        start = Clock::now();
        SimulateKey(window.form, key, shift);
        return seconds;
    }

private:
    void Paint()
    {
        TTBPopupWindow* menu = window.bar->View().OpenPopup();
        if (!menu) {
            PostMessage(handle, WM_USER, 0, 0);
            return;
        }
        menu->Client()->Repaint();
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
        QueueKey(window.form, VK_ESCAPE, 0);
        QueueKey(window.form, VK_ESCAPE, 0);
    }

    MenuBarWindow& window;
    HWND handle = 0;
    Clock::time_point start;
    double seconds = 0;
};

void BM_AltFToPaintedFileMenu(benchmark::State& state)
{
    MenuBarWindow window;
    MenuPainted painted(window);
    for (auto _ : state)
        state.SetIterationTime(painted.SecondsAfter('f', ssAlt));
}
BENCHMARK(BM_AltFToPaintedFileMenu)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
