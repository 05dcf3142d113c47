/*
 * RequestStartWindowState copies the pid and the state into a detached thread, so nothing is
 * shared with the caller and no result comes back. The thread opens an X connection, reads the
 * root window's client list round by round and compares each window's process with the pid. The
 * first round that finds a match sends one request per matching window and ends the search, so
 * windows the process opens later are left as they are.
 */
#include "platform/os/StartWindowState.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <chrono>
#include <csignal>
#include <thread>
#include <vector>

namespace {

// How long the windows of a started program are looked for, and how often.
constexpr auto LookFor = std::chrono::seconds(10);
constexpr auto LookEvery = std::chrono::milliseconds(50);

// The _NET_WM_STATE action that adds states.
constexpr long NetWmStateAdd = 1;
// The source of a _NET_WM_STATE request: a normal application.
constexpr long SourceApplication = 1;

// The items of a window's property of format 32, as longs.
std::vector<unsigned long> CardinalsOf(Display* display, Window window, const char* name, Atom type)
{
    // These stay at None, zero and null when the call fails, and a missing property is reported
    // with format 0; both end in an empty result.
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    // The length limit counts 32-bit units, so at most 65536 items are read.
    if (::XGetWindowProperty(display, window, ::XInternAtom(display, name, False), 0, 1L << 16, False, type,
                             &actualType, &format, &count, &after, &data) == Success &&
        data && format == 32) {
        // Xlib hands over format 32 items as C longs, 8 bytes each on 64-bit Linux, so reading
        // them as 32-bit integers would split every item in two.
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        items.assign(values, values + count);
    }
    // Freed outside the test above, since Xlib may have allocated a buffer whose format was turned
    // down.
    if (data)
        ::XFree(data);
    return items;
}

// The managed top-level windows that name pid as their process.
std::vector<Window> WindowsOf(Display* display, pid_t pid)
{
    std::vector<Window> found;
    const Window root = DefaultRootWindow(display);
    for (unsigned long window : CardinalsOf(display, root, "_NET_CLIENT_LIST", XA_WINDOW)) {
        const auto owner = CardinalsOf(display, window, "_NET_WM_PID", XA_CARDINAL);
        if (!owner.empty() && owner.front() == static_cast<unsigned long>(pid))
            found.push_back(window);
    }
    return found;
}

void Maximize(Display* display, Window window)
{
    // A managed window's state is changed by a message to the root window, where the window
    // manager listens through the substructure masks.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = ::XInternAtom(display, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = NetWmStateAdd;
    // One message carries two states, so height and width are maximised in a single request.
    event.xclient.data.l[1] =
        static_cast<long>(::XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False));
    event.xclient.data.l[2] =
        static_cast<long>(::XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
    event.xclient.data.l[3] = SourceApplication;
    ::XSendEvent(display, DefaultRootWindow(display), False,
                 SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

void Apply(Display* display, Window window, TStartWindowState state)
{
    const int screen = DefaultScreen(display);
    switch (state) {
    case TStartWindowState::Maximized:
        Maximize(display, window);
        break;
    case TStartWindowState::Minimized:
        ::XIconifyWindow(display, window, screen);
        break;
    case TStartWindowState::Hidden:
        ::XWithdrawWindow(display, window, screen);
        break;
    // RequestStartWindowState returns before starting a thread for this value.
    case TStartWindowState::Normal:
        break;
    }
}

void WatchFor(pid_t pid, TStartWindowState state)
{
    Display* display = ::XOpenDisplay(nullptr);
    if (!display)
        return;
    // The steady clock ignores changes of the system time. With 50 ms between rounds, 10 seconds
    // allow about 200 rounds at most. Signal 0 in the loop's test sends nothing and only asks
    // whether the process exists.
    const auto deadline = std::chrono::steady_clock::now() + LookFor;
    // Until the process has ended (it is then no more, or a zombie until its waiter reaps it).
    while (std::chrono::steady_clock::now() < deadline && ::kill(pid, 0) == 0) {
        const std::vector<Window> windows = WindowsOf(display, pid);
        if (!windows.empty()) {
            for (Window window : windows)
                Apply(display, window, state);
            ::XFlush(display);
            break;
        }
        std::this_thread::sleep_for(LookEvery);
    }
    ::XCloseDisplay(display);
}

} // namespace

void RequestStartWindowState(pid_t pid, TStartWindowState state)
{
    if (state == TStartWindowState::Normal)
        return;
    std::thread([pid, state] { WatchFor(pid, state); }).detach();
}
