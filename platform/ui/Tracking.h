#pragma once

// The modal loops of the toolbar kit (a menu that is open, a toolbar button held down): a nested
// message loop in which the loop's owner sees each input event before any control does, the
// mouse capture that keeps a loop alive, and the window timers that drive its delays.

#include "platform/ui/Controls.h"
#include "platform/ui/Messages.h"
#include "platform/ui/VirtualKeys.h"

#include <functional>

constexpr UINT WM_TIMER = 0x0113;

enum TTrackInputKind
{
    tiMouseDown,
    tiDblClick,
    tiMouseUp,
    tiMouseMove,
    tiMouseWheel,
    // A key press, with the character it types, if any.
    tiKeyDown,
    // A key release.
    tiKeyUp,
    // A window timer elapsed.
    tiTimer
};

// One input event as a loop sees it.
struct TTrackInput
{
    TTrackInputKind Kind = tiMouseMove;
    // The button pressed or released.
    TMouseButton Button = mbLeft;
    // The modifier keys, and the mouse buttons held before the event.
    TShiftState Shift = 0;
    // The pointer on the screen.
    TPoint Pos;
    // 120 a notch, positive away from the user.
    int WheelDelta = 0;
    WORD Key = 0;
    // The character the key types, a Windows-1252 byte; 0 for none.
    char Char = 0;
    // The window the event is for: under the mouse, with the keyboard focus, or the timer's. 0 when
    // it is no control's.
    HWND Window = 0;
    UINT TimerId = 0;
};

enum TTrackVerdict
{
    // The event goes on to its target (or to the filter of an enclosing loop first).
    tvDispatch,
    // The event is used up.
    tvSwallow,
    // The loop ends, and the event stays queued: once the loop has returned it goes on as for
    // tvDispatch (a timer's tick goes on at once).
    tvEnd
};

using TTrackFilter = std::function<TTrackVerdict(const TTrackInput& Input)>;

// Runs a nested message loop in which Filter sees every input event and every window timer before
// its target does; everything else (painting, posted messages) is handled as usual. The loop
// returns once Filter answers tvEnd, EndTracking is called, or the window that held the mouse
// capture when it began loses it. Loops nest: an inner loop's filter sees an event first; what it
// lets through goes to the outer loop's filter, what it ends on reaches that filter once the inner
// loop has returned. A modal window shown while a loop runs (a dialog opened by a command the
// loop started) takes the input: the loop sees none of it, nor its timers, until that window
// closes. Characters typed but not yet handled when a loop returns are dropped: they reach neither
// the loop nor the focused control. An exception thrown by Filter ends the loop and comes out of
// TrackInput.
void TrackInput(TTrackFilter Filter);
// Ends the innermost running loop once the event being handled is done.
void EndTracking();
// How many loops are running.
int TrackingDepth();

// The window that takes the mouse; 0 for none. Taking it from another window, or releasing it,
// ends the loops that began while that window held it. The application losing the activation (a
// press in another program's window) cancels the mouse mode, which releases it.
void SetCapture(HWND Window);
HWND GetCapture();
void ReleaseCapture();

// The control that holds the mouse: the window that took the capture, else the control that took
// the press of a mouse button still held; none otherwise.
TControl* GetCaptureControl();
// What takes the mouse from the control that holds it: the release of the button would never reach
// it.
enum TCancelModeCause
{
    // A modal window opens, and takes the input until it closes.
    cmModalWindow,
    // The application loses the activation to another program.
    cmDeactivated
};
// Sends WM_CANCELMODE to the control that holds the mouse, whose default handling ends its press
// without a click and its drag without a drop, and releases the capture it holds. A running loop
// keeps it through a modal window that a command it ran opens: the window takes the input until it
// closes, and the loop goes on after.
void CancelMouseMode(TCancelModeCause Cause);

// Drops the presses and double clicks that wait in the queue for the control, such as the click that
// closed a menu the control opened; the other mouse events keep their order.
void RemoveQueuedClicks(TControl& Control);

// The control under the screen point, the innermost one, disabled ones included when AllowDisabled;
// none when the point is on no window of the program.
TControl* FindDragTarget(TPoint Pos, bool AllowDisabled);

// Where the pointer was at the last mouse event, on the screen. Callable from any thread.
TPoint GetCursorPos();
// The modifier keys held (ssShift, ssAlt, ssCtrl), as of the last key or mouse event.
TShiftState GetKeyShiftState();

// Inside the layer: starts following the mouse for GetCursorPos; the toolkit's start calls it.
void WatchInput();

// Posts WM_TIMER with the identifier to the window every Milliseconds, until killed; setting a
// running timer again starts its count anew. A running loop's filter sees the tick first.
void SetTimer(HWND Window, UINT Id, UINT Milliseconds);
void KillTimer(HWND Window, UINT Id);
bool TimerRunning(HWND Window, UINT Id);

// Sounds the default beep.
void MessageBeep();
// For tests: the responder hears each beep in place of the speaker; an empty one restores it.
void SetBeepResponder(std::function<void()> Responder);
