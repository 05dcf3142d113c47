#include "toolbars/TB2Hook.h"

#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/SimulatedInput.h"
#include "toolbars/TB97Cmn.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <stdexcept>
#include <vector>

namespace {

// Stands in for the thread's hooks while it lives: the test raises the events by hand.
class TFakeHookInstaller : public THookInstaller
{
public:
    TFakeHookInstaller() { SetHookInstaller(this); }
    ~TFakeHookInstaller() override { SetHookInstaller(nullptr); }

    HHOOK Install(int IdHook, THookProcedure Proc) override
    {
        ++installCalls;
        if (refuse)
            return 0;
        hooks[++lastHook] = {IdHook, std::move(Proc)};
        return lastHook;
    }
    void Uninstall(HHOOK Hook) override { hooks.erase(Hook); }

    // How many hooks of the kind are in place.
    int Installed(int IdHook) const
    {
        int count = 0;
        for (const auto& [handle, hook] : hooks)
            count += hook.first == IdHook;
        return count;
    }
    bool Empty() const { return hooks.empty(); }

    void Fire(int IdHook, int Code, WPARAM WParam, LPARAM LParam) const
    {
        const auto copy = hooks;
        for (const auto& [handle, hook] : copy)
            if (hook.first == IdHook)
                hook.second(Code, WParam, LParam);
    }
    void Send(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) const
    {
        CWPSTRUCT sent{LParam, WParam, Msg, Wnd};
        Fire(WH_CALLWNDPROC, HC_ACTION, 0, reinterpret_cast<LPARAM>(&sent));
    }
    void ActivateApp(bool active) const { Send(7, WM_ACTIVATEAPP, active, 0); }
    void Destroy(HWND Wnd) const { Fire(WH_CBT, HCBT_DESTROYWND, Wnd, 0); }

    bool refuse = false;
    int installCalls = 0;

private:
    std::map<HHOOK, std::pair<int, THookProcedure>> hooks;
    HHOOK lastHook = 0;
};

struct Heard
{
    char client;
    THookProcCode code;
    HWND wnd;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Heard&) const = default;
};

std::vector<Heard> heard;

// Each name is a client procedure of its own.
template <char Name> void Client(THookProcCode Code, HWND Wnd, WPARAM WParam, LPARAM LParam)
{
    heard.push_back({Name, Code, Wnd, WParam, LParam});
}

void Throwing(THookProcCode, HWND, WPARAM, LPARAM)
{
    throw std::runtime_error("client failed");
}

constexpr THookProc A = Client<'A'>;
constexpr THookProc B = Client<'B'>;
constexpr THookProc C = Client<'C'>;

class HookRegistry : public testing::Test
{
protected:
    void SetUp() override { heard.clear(); }
    // Every case takes back what it registered: the registries live as long as the process.
    void TearDown() override { EXPECT_TRUE(installer.Empty()); }

    TFakeHookInstaller installer;
};

TEST_F(HookRegistry, ASecondRegistrationKeepsTheFirstCodesAndNeedsASecondRemoval)
{
    TB2HookClients().InstallHookClient(A, HookCodes({hcActivateApp}), false);
    TB2HookClients().InstallHookClient(A, HookCodes({hcGetMessage, hcDestroyWindow}), false);
    EXPECT_EQ(installer.Installed(WH_CALLWNDPROC), 1);
    EXPECT_EQ(installer.Installed(WH_GETMESSAGE), 0);
    EXPECT_EQ(installer.Installed(WH_CBT), 0);

    // One record: the client hears each event once.
    installer.ActivateApp(true);
    EXPECT_EQ(heard, (std::vector<Heard>{{'A', hcActivateApp, 7, 1, 0}}));

    TB2HookClients().RemoveHookClient(A);
    EXPECT_EQ(installer.Installed(WH_CALLWNDPROC), 1);
    installer.ActivateApp(false);
    EXPECT_EQ(heard.size(), 2u);

    // The second removal takes back the hooks of the stored codes: none stays behind.
    TB2HookClients().RemoveHookClient(A);
    EXPECT_TRUE(installer.Empty());
    installer.ActivateApp(true);
    EXPECT_EQ(heard.size(), 2u);

    // Neither an unknown client nor an empty registry minds a removal.
    TB2HookClients().RemoveHookClient(A);
    EXPECT_TRUE(installer.Empty());
}

TEST_F(HookRegistry, ARegisterOnlyClientHearsOnlyWhatOthersHookedAndTakesNothingAway)
{
    TB2HookClients().InstallHookClient(A, HookCodes({hcActivateApp}), true);
    EXPECT_TRUE(installer.Empty());

    TB2HookClients().InstallHookClient(B, HookCodes({hcActivateApp, hcDestroyWindow}), false);
    installer.ActivateApp(false);
    EXPECT_EQ(heard, (std::vector<Heard>{{'A', hcActivateApp, 7, 0, 0}, {'B', hcActivateApp, 7, 0, 0}}));

    // A never counted, so its going leaves B's hooks in place.
    TB2HookClients().RemoveHookClient(A);
    EXPECT_EQ(installer.Installed(WH_CALLWNDPROC), 1);
    EXPECT_EQ(installer.Installed(WH_CBT), 1);
    heard.clear();
    installer.ActivateApp(true);
    EXPECT_EQ(heard, (std::vector<Heard>{{'B', hcActivateApp, 7, 1, 0}}));

    TB2HookClients().RemoveHookClient(B);
}

TEST_F(HookRegistry, AClientRegisteredBothWaysKeepsItsHooksUntilItsLastRemoval)
{
    TB2HookClients().InstallHookClient(A, HookCodes({hcDestroyWindow}), true);
    TB2HookClients().InstallHookClient(A, HookCodes({hcDestroyWindow}), false);
    TB2HookClients().RemoveHookClient(A);
    installer.Destroy(12);
    EXPECT_EQ(heard, (std::vector<Heard>{{'A', hcDestroyWindow, 12, 0, 0}}));
    TB2HookClients().RemoveHookClient(A);
}

TEST_F(HookRegistry, AHookAnotherClientNeedsStaysAndCountsNeverGoBelowNothing)
{
    // A register-only client's removal finds the count at 0; had it gone below, C's going would
    // unhook the hook that B still needs.
    TB2HookClients().InstallHookClient(A, HookCodes({hcWindowPosChanged}), true);
    TB2HookClients().RemoveHookClient(A);
    TB2HookClients().InstallHookClient(B, HookCodes({hcWindowPosChanged}), false);
    TB2HookClients().InstallHookClient(C, HookCodes({hcActivateApp}), false);
    EXPECT_EQ(installer.Installed(WH_CALLWNDPROC), 1);

    TB2HookClients().RemoveHookClient(C);
    WINDOWPOS pos{5, 0, 1, 2, 3, 4, SWP_SHOWWINDOW};
    installer.Send(5, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    EXPECT_EQ(heard, (std::vector<Heard>{{'B', hcWindowPosChanged, 5, 0, reinterpret_cast<LPARAM>(&pos)}}));

    TB2HookClients().RemoveHookClient(B);
}

TEST_F(HookRegistry, EachEventReachesTheClientsOfItsCodeOnly)
{
    TB2HookClients().InstallHookClient(A, HookCodes({hcActivateApp, hcDestroyWindow}), false);
    TB2HookClients().InstallHookClient(B, HookCodes({hcWindowPosChanged, hcGetMessage}), false);
    MSG close{9, WM_CLOSE, 0, 0};

    installer.Send(3, WM_ACTIVATEAPP, 1, 77);
    installer.Send(4, WM_WINDOWPOSCHANGED, 0, 88);
    installer.Send(4, WM_CLOSE, 0, 0);
    installer.Fire(WH_CALLWNDPROC, 1, 0, 0);
    installer.Destroy(6);
    // HCBT_CREATEWND: only destruction is watched.
    installer.Fire(WH_CBT, 3, 6, 0);
    installer.Fire(WH_GETMESSAGE, HC_ACTION, PM_REMOVE, reinterpret_cast<LPARAM>(&close));
    installer.Fire(WH_GETMESSAGE, 1, PM_REMOVE, reinterpret_cast<LPARAM>(&close));

    EXPECT_EQ(heard,
              (std::vector<Heard>{{'A', hcActivateApp, 3, 1, 77},
                                  {'B', hcWindowPosChanged, 4, 0, 88},
                                  {'A', hcDestroyWindow, 6, 0, 0},
                                  {'B', hcGetMessage, 0, PM_REMOVE, reinterpret_cast<LPARAM>(&close)}}));

    TB2HookClients().RemoveHookClient(A);
    TB2HookClients().RemoveHookClient(B);
}

TEST_F(HookRegistry, AFailingClientIsPassedOver)
{
    TB2HookClients().InstallHookClient(Throwing, HookCodes({hcDestroyWindow}), false);
    TB2HookClients().InstallHookClient(A, HookCodes({hcDestroyWindow}), false);
    installer.Destroy(8);
    EXPECT_EQ(heard, (std::vector<Heard>{{'A', hcDestroyWindow, 8, 0, 0}}));
    TB2HookClients().RemoveHookClient(Throwing);
    TB2HookClients().RemoveHookClient(A);
}

TEST_F(HookRegistry, AHookThatCouldNotBeInstalledIsTriedAgainByTheNextClient)
{
    installer.refuse = true;
    TB2HookClients().InstallHookClient(A, HookCodes({hcDestroyWindow}), false);
    EXPECT_TRUE(installer.Empty());
    installer.refuse = false;
    TB2HookClients().InstallHookClient(B, HookCodes({hcDestroyWindow}), false);
    EXPECT_EQ(installer.installCalls, 2);
    installer.Destroy(2);
    EXPECT_EQ(heard.size(), 2u);

    // Both registrations counted: the hook goes with the last of them.
    TB2HookClients().RemoveHookClient(A);
    EXPECT_EQ(installer.Installed(WH_CBT), 1);
    TB2HookClients().RemoveHookClient(B);
}

TEST_F(HookRegistry, TheButtonRegistryHasHooksOfItsOwnAndHearsOnlyMouseMoves)
{
    TB2HookClients().InstallHookClient(A, HookCodes({hcGetMessage}), false);
    TB97HookClients().InstallHookClient(B, HookCodes({hcGetMessage, hcActivateApp}), false);
    EXPECT_EQ(installer.Installed(WH_GETMESSAGE), 2);
    EXPECT_EQ(installer.Installed(WH_CALLWNDPROC), 1);

    // x 10, y 20 in the window's client area, the left button held.
    MSG move{4, WM_MOUSEMOVE, MK_LBUTTON, 0x0014000A};
    MSG press{4, WM_LBUTTONDOWN, MK_LBUTTON, 0x0014000A};
    installer.Fire(WH_GETMESSAGE, HC_ACTION, PM_REMOVE, reinterpret_cast<LPARAM>(&press));
    installer.Fire(WH_GETMESSAGE, HC_ACTION, PM_REMOVE, reinterpret_cast<LPARAM>(&move));
    const auto pressed = reinterpret_cast<LPARAM>(&press);
    const auto moved = reinterpret_cast<LPARAM>(&move);
    EXPECT_EQ(heard, (std::vector<Heard>{{'A', hcGetMessage, 0, PM_REMOVE, pressed},
                                         {'A', hcGetMessage, 0, PM_REMOVE, moved},
                                         {'B', hcGetMessage, 4, MK_LBUTTON, 0x0014000A}}));

    // Each registry counts for itself: TB2Hook's client going leaves the buttons' hook.
    TB2HookClients().RemoveHookClient(A);
    EXPECT_EQ(installer.Installed(WH_GETMESSAGE), 1);
    TB97HookClients().RemoveHookClient(B);
}

// Over the layer's own hooks: what the pointer does reaches each registry's clients in its shape.
TEST(HookRegistryOverTheLayer, TheButtonsHearMouseMovesUnpackedAndTheMenuBarEveryMessage)
{
    heard.clear();
    TForm form(nullptr);
    form.SetBounds(0, 0, 200, 100);
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    panel->SetBounds(20, 10, 100, 60);
    form.Show();
    TB2HookClients().InstallHookClient(A, HookCodes({hcGetMessage}), false);
    TB97HookClients().InstallHookClient(B, HookCodes({hcGetMessage}), false);

    SimulateMouse(form, maMove, mbLeft, 0, {25, 16});
    SimulateClick(form, {150, 80});
    TB2HookClients().RemoveHookClient(A);
    TB97HookClients().RemoveHookClient(B);
    SimulateMouse(form, maMove, mbLeft, 0, {26, 16});

    // The move, the press and the release, each with no window and the removal flag.
    EXPECT_EQ(std::ranges::count_if(heard,
                                    [](const Heard& h) {
                                        return h.client == 'A' && h.code == hcGetMessage && h.wnd == 0 &&
                                               h.wParam == PM_REMOVE && h.lParam != 0;
                                    }),
              3);
    // Only the move: the panel under the pointer, no button held, x 5 and y 6 in the panel.
    std::erase_if(heard, [](const Heard& h) { return h.client != 'B'; });
    EXPECT_EQ(heard, (std::vector<Heard>{{'B', hcGetMessage, panel->Handle(), 0, 0x00060005}}));
}

} // namespace
