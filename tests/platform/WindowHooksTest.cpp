/*
 * Checks that the layer's window hooks report what happens to windows and messages. The fixture
 * installs three hooks that copy each report into a list; a test then acts on forms and controls,
 * pumps messages where the report may come later, and searches the lists. Hook data is copied
 * because the pointers are good only during the call. Activation is tested apart, in a fresh
 * process with a hook of its own.
 */
#include "platform/ui/WindowHooks.h"

#include "PumpMessages.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/SimulatedInput.h"
#include "platform/ui/StdCtrls.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// What the layer's hooks reported, each kind in its own list.
class WindowHooks : public testing::Test
{
protected:
    struct Sent
    {
        HWND hwnd;
        UINT message;
        WPARAM wParam;
        // Filled only for WM_WINDOWPOSCHANGED, so message has to be checked before this is read,
        // as PosChanged does.
        WINDOWPOS pos;
    };

    void SetUp() override
    {
        hooks = {HookInstaller().Install(WH_CALLWNDPROC,
                                         [this](int code, WPARAM, LPARAM lParam) {
                                             ASSERT_EQ(code, HC_ACTION);
                                             const auto& cwp = *reinterpret_cast<const CWPSTRUCT*>(lParam);
                                             WINDOWPOS pos;
                                             if (cwp.message == WM_WINDOWPOSCHANGED)
                                                 pos = *reinterpret_cast<const WINDOWPOS*>(cwp.lParam);
                                             sent.push_back({cwp.hwnd, cwp.message, cwp.wParam, pos});
                                         }),
                 HookInstaller().Install(WH_CBT,
                                         [this](int code, WPARAM wParam, LPARAM) {
                                             // Other CBT codes are passed over; for this one
                                             // wParam is the handle of the window.
                                             if (code == HCBT_DESTROYWND)
                                                 destroyed.push_back(wParam);
                                         }),
                 HookInstaller().Install(WH_GETMESSAGE, [this](int code, WPARAM wParam, LPARAM lParam) {
                     ASSERT_EQ(code, HC_ACTION);
                     // The message is being taken off the queue, not merely peeked at, so a
                     // message counts once in the list.
                     ASSERT_EQ(wParam, PM_REMOVE);
                     retrieved.push_back(*reinterpret_cast<const MSG*>(lParam));
                 })};
        for (HHOOK hook : hooks)
            ASSERT_NE(hook, 0u);
    }
    void TearDown() override
    {
        // The callbacks hold this fixture's address, so they must be gone before it is.
        for (HHOOK hook : hooks)
            HookInstaller().Uninstall(hook);
    }

    // Whether the window was told of a change of place whose flags hold all of flags.
    bool PosChanged(HWND window, UINT flags, int x = -1) const
    {
        // Further flags may be set beside the wanted ones. A negative x, the default, leaves the
        // place unchecked, so a negative position cannot be asked for.
        return std::ranges::any_of(sent, [&](const Sent& s) {
            return s.hwnd == window && s.message == WM_WINDOWPOSCHANGED && s.pos.hwnd == window &&
                   (s.pos.flags & flags) == flags && (x < 0 || s.pos.x == x);
        });
    }
    bool ActivateApp(HWND window, WPARAM active) const
    {
        return std::ranges::any_of(sent, [&](const Sent& s) {
            return s.hwnd == window && s.message == WM_ACTIVATEAPP && s.wParam == active;
        });
    }
    bool Retrieved(HWND window, UINT message, WPARAM wParam, LPARAM lParam) const
    {
        return std::ranges::any_of(retrieved, [&](const MSG& m) {
            return m.hwnd == window && m.message == message && m.wParam == wParam && m.lParam == lParam;
        });
    }

    std::vector<HHOOK> hooks;
    std::vector<Sent> sent;
    std::vector<HWND> destroyed;
    std::vector<MSG> retrieved;
};

TEST_F(WindowHooks, AWindowShownMovedHiddenAndDestroyedIsReported)
{
    auto form = std::make_unique<TForm>(nullptr);
    // Kept in a variable because it is compared after the form is gone.
    const HWND window = form->Handle();
    form->SetBounds(10, 20, 200, 100);

    form->Show();
    EXPECT_TRUE(PumpMessagesUntil([&] { return PosChanged(window, SWP_SHOWWINDOW); }));

    form->SetLeft(50);
    // Moving alone leaves the size, hence SWP_NOSIZE; the 50 tells this change from the earlier
    // place at 10.
    EXPECT_TRUE(PumpMessagesUntil([&] { return PosChanged(window, SWP_NOSIZE, 50); }));

    form->Hide();
    EXPECT_TRUE(PumpMessagesUntil([&] { return PosChanged(window, SWP_HIDEWINDOW); }));

    // Hiding must not count as destroying.
    EXPECT_TRUE(destroyed.empty());
    form.reset();
    // No pumping here: the report has to arrive while the form is being destroyed.
    EXPECT_EQ(destroyed, std::vector<HWND>{window});
}

TEST_F(WindowHooks, MouseMessagesGoToTheWindowUnderThePointerInItsClientCoordinates)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 200, 100);
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    panel->SetBounds(20, 10, 100, 60);
    // A windowless control: its mouse messages are its parent window's.
    auto* label = new TLabel(panel);
    label->SetParent(panel);
    label->SetBounds(30, 40, 50, 15);
    form.Show();

    SimulateMouse(form, maMove, mbLeft, 0, {25, 16});
    // The point less the panel's origin: (25 - 20, 16 - 10) = (5, 6), packed with y in the high
    // word and x in the low one. The button given with a move leaves wParam at 0.
    EXPECT_TRUE(Retrieved(panel->Handle(), WM_MOUSEMOVE, 0, 0x00060005));
    SimulateMouse(*label, maMove, mbLeft, ssShift, {2, 3});
    // The label's origin is added to reach the panel's coordinates: (2 + 30, 3 + 40) = (32, 43),
    // or 0x20 and 0x2B.
    EXPECT_TRUE(Retrieved(panel->Handle(), WM_MOUSEMOVE, MK_SHIFT, 0x002B0020));
    // Right of the panel, which ends at x = 120, so the form itself gets the message: 150 is 0x96
    // and 80 is 0x50.
    SimulateMouse(form, maDown, mbLeft, 0, {150, 80});
    EXPECT_TRUE(Retrieved(form.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, 0x00500096));
    SimulateMouse(form, maUp, mbLeft, 0, {150, 80});
    // The button is no longer held once it is released, so its flag is missing from wParam.
    EXPECT_TRUE(Retrieved(form.Handle(), WM_LBUTTONUP, 0, 0x00500096));
    // Each message once, though the toolkit shows it to every widget it passes.
    EXPECT_EQ(retrieved.size(), 4u);
}

TEST_F(WindowHooks, APostedMessageIsRetrievedBeforeItsWindowHandlesIt)
{
    bool handledAfter = false;
    const HWND window = AllocateHWnd([&](TMessage& message) {
        // The message number is compared first, so window is read only for the message posted
        // below, after its initialisation has finished.
        handledAfter = message.Msg == WM_USER + 1 && Retrieved(window, WM_USER + 1, 2, 3);
    });
    PostMessage(window, WM_USER + 1, 2, 3);
    EXPECT_TRUE(PumpMessagesUntil([&] { return handledAfter; }));
    DeallocateHWnd(window);
    // A bare message window reports its end just as a form does.
    EXPECT_EQ(destroyed, std::vector<HWND>{window});
}

// Shows a window and tells whether its activation reached the hooks: 0 when it did.
int ActivationReported()
{
    std::vector<CWPSTRUCT> sent;
    const HHOOK hook = HookInstaller().Install(WH_CALLWNDPROC, [&](int, WPARAM, LPARAM lParam) {
        sent.push_back(*reinterpret_cast<const CWPSTRUCT*>(lParam));
    });
    TForm form(nullptr);
    // Has to be read before Show: if a window were already active, there would be no activation
    // left to observe.
    const bool inactiveBefore = GetActiveWindow() == 0;
    form.Show();
    const bool reported = PumpMessagesUntil([&] {
        return std::ranges::any_of(sent, [&](const CWPSTRUCT& s) {
            return s.hwnd == form.Handle() && s.message == WM_ACTIVATEAPP && s.wParam == 1;
        });
    });
    const bool active = GetActiveWindow() == form.Handle();
    // The callback writes to the local vector, so it must not outlive this function.
    HookInstaller().Uninstall(hook);
    return inactiveBefore && reported && active ? 0 : 1;
}

// An offscreen application becomes active once, with the first window it shows, and stays active:
// a fresh run of this program sees that moment.
TEST(WindowHooksActivation, TheApplicationBeingActivatedIsReportedToItsWindows)
{
    // This style starts the program anew for the child instead of only forking, so the child has
    // no window shown by an earlier test.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // _Exit ends the child at once, without static destructors or exit handlers, so the code the
    // parent sees is the function's result.
    EXPECT_EXIT(std::_Exit(ActivationReported()), testing::ExitedWithCode(0), "");
}

} // namespace
