#include "platform/ui/WindowHooks.h"

#include "platform/ui/ControlImpl.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace {
// The windowed control whose own widget widget is, or none: the inner widgets of a control are
// no windows of their own.
TWinControl* WindowOfWidget(QWidget* widget)
{
    auto* windowed = dynamic_cast<TWinControl*>(ControlOfWidget(widget));
    return windowed && &windowed->Impl().Widget() == widget ? windowed : nullptr;
}

// The window a mouse message over widget is addressed to: the windowed control under the
// pointer, or the parent of a windowless one.
TWinControl* MouseWindow(QWidget* widget)
{
    TControl* control = ControlOfWidget(widget);
    if (!control)
        return nullptr;
    if (auto* windowed = dynamic_cast<TWinControl*>(control))
        return windowed;
    return control->Parent();
}

LPARAM PointParam(QPoint point)
{
    const auto packed = (static_cast<std::uint32_t>(point.x()) & 0xFFFF) |
                        ((static_cast<std::uint32_t>(point.y()) & 0xFFFF) << 16);
    return static_cast<LPARAM>(packed);
}

WPARAM MouseKeys(const QMouseEvent& event)
{
    static constexpr std::pair<TShiftState, WPARAM> keyOfShift[] = {{ssLeft, MK_LBUTTON},
                                                                    {ssRight, MK_RBUTTON},
                                                                    {ssMiddle, MK_MBUTTON},
                                                                    {ssShift, MK_SHIFT},
                                                                    {ssCtrl, MK_CONTROL}};
    const TShiftState shift = ShiftStateOf(event.modifiers(), event.buttons());
    WPARAM keys = 0;
    for (const auto& [held, key] : keyOfShift)
        if (shift & held)
            keys |= key;
    return keys;
}

UINT MouseMessage(const QMouseEvent& event)
{
    const bool press = event.type() != QEvent::MouseButtonRelease;
    switch (event.button()) {
    case Qt::LeftButton:
        return press ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    case Qt::RightButton:
        return press ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case Qt::MiddleButton:
        return press ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    default:
        return 0;
    }
}

// The layer's hooks watch the whole application through one event filter, which stands for the
// thread's message loop: it sees every event of every window before the window does.
class TLayerHookInstaller : public QObject, public THookInstaller
{
public:
    HHOOK Install(int IdHook, THookProcedure Proc) override
    {
        QCoreApplication* application = QCoreApplication::instance();
        if (!application || (IdHook != WH_CALLWNDPROC && IdHook != WH_CBT && IdHook != WH_GETMESSAGE))
            return 0;
        if (hooks.empty())
            application->installEventFilter(this);
        hooks.push_back({++lastHook, IdHook, std::move(Proc)});
        return lastHook;
    }

    void Uninstall(HHOOK Hook) override
    {
        std::erase_if(hooks, [Hook](const InstalledHook& hook) { return hook.handle == Hook; });
        if (hooks.empty())
            if (QCoreApplication* application = QCoreApplication::instance())
                application->removeEventFilter(this);
    }

    void Call(int IdHook, int Code, WPARAM WParam, LPARAM LParam) const
    {
        // Over a copy: a procedure may install or remove hooks.
        const auto copy = hooks;
        for (auto hook = copy.rbegin(); hook != copy.rend(); ++hook)
            if (hook->idHook == IdHook)
                hook->proc(Code, WParam, LParam);
    }

    void Sent(HWND window, UINT message, WPARAM WParam, LPARAM LParam) const
    {
        CWPSTRUCT sent{LParam, WParam, message, window};
        Call(WH_CALLWNDPROC, HC_ACTION, 0, reinterpret_cast<LPARAM>(&sent));
    }

    void Retrieved(const MSG& message) const
    {
        Call(WH_GETMESSAGE, HC_ACTION, PM_REMOVE, reinterpret_cast<LPARAM>(&message));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ApplicationStateChange:
            if (watched == QCoreApplication::instance())
                ActivateApp(static_cast<QApplicationStateChangeEvent&>(*event).applicationState() ==
                            Qt::ApplicationActive);
            break;
        case QEvent::Show:
            PosChanged(watched, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE);
            break;
        case QEvent::Hide:
            PosChanged(watched, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE);
            break;
        case QEvent::Move:
            PosChanged(watched, SWP_NOSIZE);
            break;
        case QEvent::Resize:
            PosChanged(watched, SWP_NOMOVE);
            break;
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
            Mouse(watched, static_cast<QMouseEvent&>(*event));
            break;
        default:
            break;
        }
        return false;
    }

private:
    struct InstalledHook
    {
        HHOOK handle;
        int idHook;
        THookProcedure proc;
    };

    // Every top-level window hears that the application was activated or deactivated.
    void ActivateApp(bool active) const
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (TWinControl* window = WindowOfWidget(widget))
                Sent(window->Handle(), WM_ACTIVATEAPP, active ? 1 : 0, 0);
    }

    void PosChanged(QObject* watched, UINT flags) const
    {
        if (!watched->isWidgetType())
            return;
        auto* widget = static_cast<QWidget*>(watched);
        TWinControl* window = WindowOfWidget(widget);
        if (!window)
            return;
        // Where the control is, as its bounds say: a window by its frame.
        const QPoint place = widget->pos();
        WINDOWPOS pos{window->Handle(),
                      0,
                      place.x(),
                      place.y(),
                      widget->width(),
                      widget->height(),
                      flags | SWP_NOZORDER | SWP_NOACTIVATE};
        Sent(window->Handle(), WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    }

    void Mouse(QObject* watched, const QMouseEvent& event)
    {
        const UINT message = event.type() == QEvent::MouseMove ? WM_MOUSEMOVE : MouseMessage(event);
        if (!watched->isWidgetType() || message == 0)
            return;
        auto* widget = static_cast<QWidget*>(watched);
        // The toolkit hands an event that an inner widget left unhandled on to its parents, and
        // the filter sees each of those: the message was retrieved once.
        const QPoint global = event.globalPosition().toPoint();
        const bool passedOn = lastMouse.widget && widget->isAncestorOf(lastMouse.widget) &&
                              lastMouse.type == event.type() && lastMouse.global == global &&
                              lastMouse.timestamp == event.timestamp();
        lastMouse = {widget, event.type(), global, event.timestamp()};
        TWinControl* window = MouseWindow(widget);
        if (passedOn || !window)
            return;
        const QPoint client = window->Impl().Widget().mapFromGlobal(global);
        Retrieved({window->Handle(), message, MouseKeys(event), PointParam(client)});
    }

    struct LastMouse
    {
        QPointer<QWidget> widget;
        QEvent::Type type = QEvent::None;
        QPoint global;
        quint64 timestamp = 0;
    };

    std::vector<InstalledHook> hooks;
    HHOOK lastHook = 0;
    LastMouse lastMouse;
};

// Made the first time a hook is installed or a message handed to the hooks.
TLayerHookInstaller* madeLayer = nullptr;

TLayerHookInstaller& LayerInstaller()
{
    if (!madeLayer)
        madeLayer = new TLayerHookInstaller;
    return *madeLayer;
}

THookInstaller* replacement = nullptr;
} // namespace

THookInstaller& HookInstaller()
{
    return replacement ? *replacement : LayerInstaller();
}

void SetHookInstaller(THookInstaller* Installer)
{
    replacement = Installer;
}

HWND GetActiveWindow()
{
    TWinControl* window = WindowOfWidget(QApplication::activeWindow());
    return window ? window->Handle() : 0;
}

void WindowDestroying(HWND Handle)
{
    // Before any hook was installed there is none to tell, and nothing is made for it: a window goes
    // while a failure to make memory for another unwinds, and making the layer's then would end the
    // program.
    if (madeLayer)
        madeLayer->Call(WH_CBT, HCBT_DESTROYWND, Handle, 0);
}

void MessageRetrieved(const MSG& Message)
{
    LayerInstaller().Retrieved(Message);
}
