#pragma once

#include "platform/ui/WindowHooks.h"

#include <array>
#include <initializer_list>
#include <vector>

// What a hook client wants to hear of.
enum THookProcCode
{
    hcActivateApp,
    hcWindowPosChanged,
    hcDestroyWindow,
    hcGetMessage
};

// A set of client codes: bit n stands for the code n.
using THookProcCodes = unsigned;

constexpr THookProcCodes HookCodes(std::initializer_list<THookProcCode> codes)
{
    THookProcCodes set = 0;
    for (THookProcCode code : codes)
        set |= 1u << code;
    return set;
}

// A client: a plain procedure, told the code it registered for and that code's window and
// arguments.
using THookProc = void (*)(THookProcCode Code, HWND Wnd, WPARAM WParam, LPARAM LParam);

// A registry of hook clients. Kit windows register here instead of hooking the thread
// themselves: each system hook is installed once, while some client needs it, and its
// notifications are handed out to the clients that asked for them. A procedure registered again
// only counts once more; it keeps the codes of its first registration.
class THookRegistry
{
public:
    // What the registry's message hook tells its clients of a retrieved message, through Dispatch.
    using TMessageHookProc = void (*)(THookRegistry& Registry, int Code, WPARAM WParam, LPARAM LParam);

    explicit THookRegistry(TMessageHookProc GetMessageHookProc) : getMessageHookProc(GetMessageHookProc) {}
    THookRegistry(const THookRegistry&) = delete;
    THookRegistry& operator=(const THookRegistry&) = delete;
    // Takes every hook away, whoever still counts on it.
    ~THookRegistry();

    // RegisterOnly records the client without installing anything: a component being designed
    // must not hook the thread. It hears only what hooks that other clients installed report.
    void InstallHookClient(THookProc Proc, THookProcCodes Codes, bool RegisterOnly);
    // Takes back one registration of Proc; an unknown procedure changes nothing.
    void RemoveHookClient(THookProc Proc);

    // Calls every client registered for Code, as the clients were when the call began. A client
    // that throws is passed over.
    void Dispatch(THookProcCode Code, HWND Wnd, WPARAM WParam, LPARAM LParam);

private:
    // The system hooks, in the order of their slots.
    enum THookIndex
    {
        hiCallWndProc,
        hiCBT,
        hiGetMessage,
        HookCount
    };
    // A set of hook indices: bit n stands for slot n.
    using THookSet = unsigned;
    static THookSet HookSetOfCodes(THookProcCodes Codes);

    struct THookClient
    {
        THookProc Proc;
        int RefCount;
        THookProcCodes Codes;
        // The registrations that installed hooks: a register-only one has nothing to take back.
        int Installed;
    };

    struct TSystemHook
    {
        HHOOK Handle = 0;
        int UseCount = 0;
    };

    void InstallSystemHooks(THookSet Set);
    void UninstallSystemHooks(THookSet Set, bool Force);
    HHOOK InstallHook(THookIndex Index);

    void CallWndProcHookProc(int Code, LPARAM LParam);
    void CBTHookProc(int Code, WPARAM WParam);

    TMessageHookProc getMessageHookProc;

    std::vector<THookClient> clients;
    std::array<TSystemHook, HookCount> hooks;
};

// The registry of the dockable windows and the menu bar. Its message hook passes on every
// retrieved message: no window, the removal flag as WParam and the MSG record as LParam.
THookRegistry& TB2HookClients();
