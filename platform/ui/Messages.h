#pragma once

#include <cstdint>
#include <functional>

// Window messages. All of the program's logic runs on the user-interface thread; other threads
// (the MIDI and audio layers, the timers of the audio kit) reach it only by posting a message
// to a window handle.

using UINT = unsigned int;
using WORD = std::uint16_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

// A window handle names a windowed control. Handles are never reused, so a handle kept after its
// window is freed names nothing, and a message posted to it is dropped. 0 is no window.
using HWND = std::uintptr_t;

struct TMessage
{
    UINT Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LRESULT Result = 0;
};

using TMessageHandler = std::function<void(TMessage& Message)>;

// The control's place changed, within its parent (or on the screen, for a window of its own).
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_CLOSE = 0x0010;
// Whatever the control was tracking with the mouse ends: a modal window came, or its own state
// changed under the mouse.
constexpr UINT WM_CANCELMODE = 0x001F;
// A command of the window's system menu; WParam is the command. SC_SIZE plus one of the WMSZ_
// edges sizes the window from that edge or corner with the mouse, as the window system does;
// SC_MOVE, combined with HTCAPTION as a press on the title bar makes it, moves the window with the
// mouse until the button is released.
constexpr UINT WM_SYSCOMMAND = 0x0112;
// A mouse button went down in a window that showing and clicking never activate (a tool window),
// before any control of it hears of the press: the window may hand the activation to another.
constexpr UINT WM_MOUSEACTIVATE = 0x0021;
constexpr WPARAM SC_SIZE = 0xF000;
constexpr WPARAM WMSZ_BOTTOMRIGHT = 8;
constexpr WPARAM SC_MOVE = 0xF010;
// The keyboard asks for the form's menu: LParam is the character typed with Alt, in lower case, or 0
// for Alt pressed and released alone or for F10. The form offers it to its showing, enabled
// controls, depth first, until one answers non-zero.
constexpr WPARAM SC_KEYMENU = 0xF100;
constexpr UINT WM_USER = 0x0400;

// Notices a control sends itself, after the change, for its own class to react to.
constexpr UINT CM_BASE = 0xB000;
// Return or Escape was typed, without shift keys, in the control's form, WParam the key: the
// form's default button (Return) or cancel button (Escape) clicks and answers 1.
constexpr UINT CM_DIALOGKEY = CM_BASE + 5;
// Alt and a letter or digit were typed in the control's form, or the letter or digit alone while a
// button had the focus, WParam the key (the upper-case letter): the control whose caption's
// accelerator it is acts on it and answers 1.
constexpr UINT CM_DIALOGCHAR = CM_BASE + 6;
// The control's parent changed its colour: a control that takes its parent's colour takes it again.
constexpr UINT CM_PARENTCOLORCHANGED = CM_BASE + 9;
constexpr UINT CM_ENABLEDCHANGED = CM_BASE + 12;
// The control's own colour changed; a windowed control tells its children (CM_PARENTCOLORCHANGED).
constexpr UINT CM_COLORCHANGED = CM_BASE + 13;
constexpr UINT CM_TEXTCHANGED = CM_BASE + 18;
// The desktop's colours changed: the control rebuilds what it made of them.
constexpr UINT CM_SYSCOLORCHANGE = CM_BASE + 25;
// The mouse pointer came over the control, or left it.
constexpr UINT CM_MOUSEENTER = CM_BASE + 19;
constexpr UINT CM_MOUSELEAVE = CM_BASE + 20;
// The control took the keyboard focus, or lost it.
constexpr UINT CM_ENTER = CM_BASE + 43;
constexpr UINT CM_EXIT = CM_BASE + 44;

// The mouse over the band a windowed control keeps around its client area (its non-client
// area, see TWinControl::SetNonClientInsets). WM_NCHITTEST asks what lies at the point; the
// others carry that answer in WParam. LParam holds the point on the screen (PointToLParam).
constexpr UINT WM_NCHITTEST = 0x0084;
constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
constexpr UINT WM_NCLBUTTONUP = 0x00A2;
constexpr UINT WM_NCLBUTTONDBLCLK = 0x00A3;
constexpr UINT WM_NCRBUTTONDOWN = 0x00A4;
constexpr UINT WM_NCRBUTTONUP = 0x00A5;
// The pointer left the band; no point comes with it.
constexpr UINT WM_NCMOUSELEAVE = 0x02A2;

// The answers to WM_NCHITTEST that the layer knows; a control may answer codes of its own.
constexpr LRESULT HTNOWHERE = 0;
constexpr LRESULT HTCLIENT = 1;
constexpr LRESULT HTCAPTION = 2;
constexpr LRESULT HTLEFT = 10;
constexpr LRESULT HTRIGHT = 11;
constexpr LRESULT HTTOP = 12;
constexpr LRESULT HTTOPLEFT = 13;
constexpr LRESULT HTTOPRIGHT = 14;
constexpr LRESULT HTBOTTOM = 15;
constexpr LRESULT HTBOTTOMLEFT = 16;
constexpr LRESULT HTBOTTOMRIGHT = 17;
constexpr LRESULT HTBORDER = 18;

// A point as a message carries it: X in the low 16 bits, Y in the next 16, each signed, so that
// points left of or above the screen's origin come back whole.
constexpr LPARAM PointToLParam(int X, int Y)
{
    return static_cast<LPARAM>((static_cast<std::uint32_t>(static_cast<std::uint16_t>(Y)) << 16) |
                               static_cast<std::uint16_t>(X));
}
constexpr int LParamX(LPARAM LParam)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(LParam & 0xFFFF));
}
constexpr int LParamY(LPARAM LParam)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>((LParam >> 16) & 0xFFFF));
}

// Queues the message for the window and returns at once; callable from any thread. Messages are
// delivered on the user-interface thread by its message loop, in the order they were posted.
// Returns false when there is no message loop to post to.
bool PostMessage(HWND Handle, UINT Msg, WPARAM WParam, LPARAM LParam);

// Delivers the message to the window and returns its result; from another thread, the caller
// waits until the user-interface thread has handled it. 0 when the window does not exist.
LRESULT SendMessage(HWND Handle, UINT Msg, WPARAM WParam, LPARAM LParam);

class TWinControl;

// The windowed control a handle names, or none once it is freed. User-interface thread only.
TWinControl* FindControl(HWND Handle);

// A window that is no control: it only receives the messages posted or sent to its handle, which
// the handler gets (its Result is the answer to a sent one). User-interface thread only. Once
// released, the messages still queued for it are dropped.
HWND AllocateHWnd(TMessageHandler Handler);
void DeallocateHWnd(HWND Handle);

// Inside the layer: a windowed control takes a handle when it is created and gives it back
// when it is freed.
HWND AllocateWindowHandle(TWinControl& Control);
void ReleaseWindowHandle(HWND Handle);
