#include "platform/ui/Messages.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Reporting.h"
#include "platform/ui/WindowHooks.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <atomic>
#include <unordered_map>

namespace {
// Read and written on the user-interface thread only: posting does not look a handle up, so
// only delivery (on that thread) needs the table.
std::unordered_map<HWND, TWinControl*>& Windows()
{
    static std::unordered_map<HWND, TWinControl*> windows;
    return windows;
}

std::unordered_map<HWND, TMessageHandler>& MessageWindows()
{
    static std::unordered_map<HWND, TMessageHandler> windows;
    return windows;
}

std::atomic<HWND> lastWindowHandle{0};

LRESULT Deliver(HWND handle, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (TWinControl* control = FindControl(handle))
        return control->Perform(msg, wParam, lParam);
    const auto found = MessageWindows().find(handle);
    if (found == MessageWindows().end())
        return 0;
    // A copy: the handler may release its own window.
    const TMessageHandler handler = found->second;
    TMessage message{msg, wParam, lParam, 0};
    handler(message);
    return message.Result;
}
} // namespace

bool PostMessage(HWND Handle, UINT Msg, WPARAM WParam, LPARAM LParam)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return false;
    // Qt keeps one queue of posted events per thread and delivers it in posting order, so
    // messages stay in order whichever thread posts them.
    return QMetaObject::invokeMethod(application, Reporting([=] {
                                         MessageRetrieved({Handle, Msg, WParam, LParam});
                                         Deliver(Handle, Msg, WParam, LParam);
                                     }),
                                     Qt::QueuedConnection);
}

LRESULT SendMessage(HWND Handle, UINT Msg, WPARAM WParam, LPARAM LParam)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return 0;
    if (QThread::currentThread() == application->thread())
        return Deliver(Handle, Msg, WParam, LParam);
    LRESULT result = 0;
    // What the window raises is reported on its own thread; the sender hears 0.
    QMetaObject::invokeMethod(application, Reporting([&] { result = Deliver(Handle, Msg, WParam, LParam); }),
                              Qt::BlockingQueuedConnection);
    return result;
}

TWinControl* FindControl(HWND Handle)
{
    auto found = Windows().find(Handle);
    return found == Windows().end() ? nullptr : found->second;
}

HWND AllocateWindowHandle(TWinControl& Control)
{
    const HWND handle = ++lastWindowHandle;
    Windows().emplace(handle, &Control);
    return handle;
}

HWND AllocateHWnd(TMessageHandler Handler)
{
    const HWND handle = ++lastWindowHandle;
    MessageWindows().emplace(handle, std::move(Handler));
    return handle;
}

void DeallocateHWnd(HWND Handle)
{
    if (MessageWindows().contains(Handle))
        WindowDestroying(Handle);
    MessageWindows().erase(Handle);
}

void ReleaseWindowHandle(HWND Handle)
{
    // Before it leaves the table, so that whoever hears of it can still find the control.
    WindowDestroying(Handle);
    Windows().erase(Handle);
}
