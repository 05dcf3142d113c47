#include "toolbars/TB2Hook.h"

#include <algorithm>

THookRegistry::~THookRegistry()
{
    UninstallSystemHooks((1u << HookCount) - 1, true);
}

THookRegistry::THookSet THookRegistry::HookSetOfCodes(THookProcCodes Codes)
{
    static constexpr THookIndex hookOfCode[] = {hiCallWndProc, hiCallWndProc, hiCBT, hiGetMessage};
    THookSet set = 0;
    for (int code = hcActivateApp; code <= hcGetMessage; ++code)
        if (Codes & (1u << code))
            set |= 1u << hookOfCode[code];
    return set;
}

void THookRegistry::InstallHookClient(THookProc Proc, THookProcCodes Codes, bool RegisterOnly)
{
    auto client = std::ranges::find(clients, Proc, &THookClient::Proc);
    if (client == clients.end())
        client = clients.insert(clients.end(), THookClient{Proc, 0, Codes, 0});
    ++client->RefCount;
    if (RegisterOnly)
        return;
    // The hooks of the stored codes, not of this call's: the removal takes back those.
    ++client->Installed;
    InstallSystemHooks(HookSetOfCodes(client->Codes));
}

void THookRegistry::RemoveHookClient(THookProc Proc)
{
    const auto client = std::ranges::find(clients, Proc, &THookClient::Proc);
    if (client == clients.end())
        return;
    const THookSet set = HookSetOfCodes(client->Codes);
    // Register-only registrations go first, so that the hooks stay while the client can still
    // hear them.
    const bool installed = client->Installed >= client->RefCount;
    if (installed)
        --client->Installed;
    if (--client->RefCount == 0)
        clients.erase(client);
    if (installed)
        UninstallSystemHooks(set, false);
}

void THookRegistry::InstallSystemHooks(THookSet Set)
{
    for (int index = 0; index < HookCount; ++index) {
        if (!(Set & (1u << index)))
            continue;
        TSystemHook& hook = hooks[index];
        ++hook.UseCount;
        // A hook that could not be installed is tried again by the next client that needs it.
        if (hook.Handle == 0)
            hook.Handle = InstallHook(static_cast<THookIndex>(index));
    }
}

void THookRegistry::UninstallSystemHooks(THookSet Set, bool Force)
{
    for (int index = 0; index < HookCount; ++index) {
        if (!(Set & (1u << index)))
            continue;
        TSystemHook& hook = hooks[index];
        if (hook.UseCount > 0)
            --hook.UseCount;
        if ((Force || hook.UseCount == 0) && hook.Handle != 0) {
            HookInstaller().Uninstall(hook.Handle);
            hook.Handle = 0;
        }
    }
}

HHOOK THookRegistry::InstallHook(THookIndex Index)
{
    switch (Index) {
    case hiCallWndProc:
        return HookInstaller().Install(
            WH_CALLWNDPROC, [this](int Code, WPARAM, LPARAM LParam) { CallWndProcHookProc(Code, LParam); });
    case hiCBT:
        return HookInstaller().Install(
            WH_CBT, [this](int Code, WPARAM WParam, LPARAM) { CBTHookProc(Code, WParam); });
    case hiGetMessage:
        return HookInstaller().Install(WH_GETMESSAGE, [this](int Code, WPARAM WParam, LPARAM LParam) {
            getMessageHookProc(*this, Code, WParam, LParam);
        });
    case HookCount:
        break;
    }
    return 0;
}

void THookRegistry::Dispatch(THookProcCode Code, HWND Wnd, WPARAM WParam, LPARAM LParam)
{
    const THookProcCodes wanted = HookCodes({Code});
    // By index, up to the clients there were at the start: a client registered meanwhile is not
    // told of what happened before it came.
    const std::size_t count = clients.size();
    for (std::size_t i = 0; i < count && i < clients.size(); ++i) {
        if (!(clients[i].Codes & wanted))
            continue;
        try {
            clients[i].Proc(Code, Wnd, WParam, LParam);
        } catch (...) {
            // A client's failure must not reach the window whose message the hook watched.
        }
    }
}

void THookRegistry::CallWndProcHookProc(int Code, LPARAM LParam)
{
    if (Code != HC_ACTION)
        return;
    const auto& sent = *reinterpret_cast<const CWPSTRUCT*>(LParam);
    if (sent.message == WM_ACTIVATEAPP)
        Dispatch(hcActivateApp, sent.hwnd, sent.wParam, sent.lParam);
    else if (sent.message == WM_WINDOWPOSCHANGED)
        Dispatch(hcWindowPosChanged, sent.hwnd, sent.wParam, sent.lParam);
}

void THookRegistry::CBTHookProc(int Code, WPARAM WParam)
{
    if (Code == HCBT_DESTROYWND)
        Dispatch(hcDestroyWindow, WParam, 0, 0);
}

THookRegistry& TB2HookClients()
{
    static THookRegistry registry([](THookRegistry& registry, int Code, WPARAM WParam, LPARAM LParam) {
        if (Code == HC_ACTION)
            registry.Dispatch(hcGetMessage, 0, WParam, LParam);
    });
    return registry;
}
