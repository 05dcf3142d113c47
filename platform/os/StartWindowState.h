#pragma once

#include <sys/types.h>

// The window state a started program is asked to show its first windows in.
enum class TStartWindowState
{
    Normal,
    Maximized,
    Minimized,
    Hidden
};

// Asks, on a thread of its own, for the first top-level windows of process pid to be put in the
// state. X11 gives a program no way to choose the state of another program's windows before they
// appear: each program sets its own windows' initial state (WM_HINTS, _NET_WM_STATE) before it
// maps them. So the request goes to the window manager once the process's windows are managed:
// for a few seconds after the start the desktop's list of managed windows (_NET_CLIENT_LIST) is
// looked through for windows whose _NET_WM_PID is pid; the first ones found are maximised
// (_NET_WM_STATE), iconified (WM_CHANGE_STATE) or withdrawn. A program that names no process on
// its windows, a desktop without a window manager, a window manager that refuses the request, or a
// program that later sets its windows' state itself (shows a withdrawn window again, say) leaves
// the request without effect. Normal asks for nothing, and without an X display nothing is done.
void RequestStartWindowState(pid_t pid, TStartWindowState state);
