#pragma once

#include "platform/ui/Messages.h"

#include <functional>

// Hooks of the user-interface thread: procedures that hear of what happens to every window of
// the layer, whoever owns it. Three kinds exist: the messages a window is sent (activation of the
// application, a window moved, resized, shown or hidden), the destruction of windows, and the
// messages the thread retrieves from its queue (input and posted messages).

constexpr int WH_GETMESSAGE = 3;
constexpr int WH_CALLWNDPROC = 4;
constexpr int WH_CBT = 5;

// The hook codes the procedures are called with.
constexpr int HC_ACTION = 0;
constexpr int HCBT_DESTROYWND = 4;

constexpr UINT WM_ACTIVATEAPP = 0x001C;
constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;

// The buttons and keys held, in the WParam of a mouse message.
constexpr WPARAM MK_LBUTTON = 0x01;
constexpr WPARAM MK_RBUTTON = 0x02;
constexpr WPARAM MK_SHIFT = 0x04;
constexpr WPARAM MK_CONTROL = 0x08;
constexpr WPARAM MK_MBUTTON = 0x10;

// What changed, in a WINDOWPOS.
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_FRAMECHANGED = 0x0020;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;

// A retrieved message leaves the queue: the WParam of every call of a message hook.
constexpr WPARAM PM_REMOVE = 0x0001;

// A message sent to a window; the LParam of a call-window-procedure hook points to it.
struct CWPSTRUCT
{
    LPARAM lParam = 0;
    WPARAM wParam = 0;
    UINT message = 0;
    HWND hwnd = 0;
};

// The LParam of WM_WINDOWPOSCHANGED points to it: the window's place in its parent's client area.
struct WINDOWPOS
{
    HWND hwnd = 0;
    HWND hwndInsertAfter = 0;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    UINT flags = 0;
};

// A retrieved message; the LParam of a message hook points to it. A mouse message's LParam holds
// the pointer in the window's client coordinates, x in its low 16 bits and y in the high ones.
struct MSG
{
    HWND hwnd = 0;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

using HHOOK = std::uintptr_t;
// The arguments are those of the hook kind: code, then its WParam and LParam.
using THookProcedure = std::function<void(int Code, WPARAM WParam, LPARAM LParam)>;

// Puts hooks in place and takes them away. Every installed hook of a kind hears each event of that
// kind, the newest hook first.
class THookInstaller
{
public:
    virtual ~THookInstaller() = default;

    // Returns the hook's handle, or 0 when it could not be installed.
    virtual HHOOK Install(int IdHook, THookProcedure Proc) = 0;
    // An unknown handle changes nothing.
    virtual void Uninstall(HHOOK Hook) = 0;
};

// The installer in use: the layer's, unless a test has put its own in place.
THookInstaller& HookInstaller();
// For tests: none brings the layer's installer back.
void SetHookInstaller(THookInstaller* Installer);

// The active top-level window of the thread, or 0 when the application is not active.
HWND GetActiveWindow();

// Inside the layer: a window is about to be destroyed, and a posted message is being retrieved.
void WindowDestroying(HWND Handle);
void MessageRetrieved(const MSG& Message);
