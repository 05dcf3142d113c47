#include "platform/ui/Tracking.h"

#include "platform/ui/ControlImpl.h"
#include "platform/ui/KeyMap.h"
#include "platform/ui/Reporting.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWheelEvent>
#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {
struct TLoopLevel
{
    TTrackFilter filter;
    QEventLoop loop;
    // The window holding the capture when the loop began.
    HWND capture = 0;
    // The modal window that was up when the loop began, if any. A modal window shown later (a
    // dialog that a command run from the loop opens) takes the input until it closes: the loop
    // sees none of it meanwhile, as a loop waiting for the dialog to return sees nothing.
    QPointer<QWidget> modal;
    bool ended = false;
    // An exception may not cross the toolkit's event delivery: it ends the loop and is thrown
    // again once the loop has returned.
    std::exception_ptr error;
};

// An input event on its way again to its widget.
struct TRequeuedEvent : QEvent
{
    TRequeuedEvent(QWidget* target, const QEvent& input)
        : QEvent(Type()), target(target), input(input.clone())
    {
    }
    static QEvent::Type Type()
    {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }

    QPointer<QWidget> target;
    std::unique_ptr<QEvent> input;
};

// Sees every event of the user-interface thread and hands the input ones to the running loops.
class TInputFilter : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Delivers the event a loop ended on, queued again.
    bool event(QEvent* event) override;
    enum TOutcome
    {
        Swallowed,
        Passed,
        // A loop ended on it: it goes on to its target once that loop has returned.
        Ended
    };
    // Hands the input to the loops, innermost first.
    TOutcome Offer(const TTrackInput& input);
    void End(TLoopLevel& level);
    // Sets active to a new mark posted at the end of the queue as it is now, and clears it when
    // the mark comes round, unless a later mark took its place.
    void DropUntilMark(unsigned& active);

    std::vector<TLoopLevel*> levels;
    // An event the filter let through is being delivered: its trip up the parent widgets is not
    // new input.
    const QEvent* passing = nullptr;
    // A loop ended on an event, which is queued again; until it has arrived, input that comes
    // first is queued again behind it, keeping the order the user gave.
    bool requeued = false;
    // Characters typed before this mark was posted are dropped; 0 when none are.
    unsigned dropMark = 0;
    // Presses on this widget queued before this mark was posted are dropped; 0 when none are.
    QPointer<QWidget> clickDropWidget;
    unsigned clickDropMark = 0;
    unsigned lastMark = 0;
    Qt::MouseButtons held;
    // The widget that took the first press of the buttons held now: the toolkit hands it the
    // mouse until they are all released.
    QPointer<QWidget> pressHolder;
};

// Where the pointer was at the last mouse event. Atomic, since a popup's animation worker reads it
// from its own thread.
constinit std::atomic<TPoint> cursor{TPoint{}};
// The modifier keys as of the last input event.
TShiftState modifiers = 0;

TInputFilter& Filter()
{
    static TInputFilter* filter = [] {
        auto* made = new TInputFilter;
        made->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(made);
        return made;
    }();
    return *filter;
}

HWND& CaptureWindow()
{
    static HWND capture = 0;
    return capture;
}

HWND WindowOf(QWidget* widget)
{
    for (TControl* control = ControlOfWidget(widget); control; control = control->Parent())
        if (auto* windowed = dynamic_cast<TWinControl*>(control))
            return windowed->Handle();
    return 0;
}

TMouseButton ButtonOf(Qt::MouseButton button)
{
    if (button == Qt::RightButton)
        return mbRight;
    return button == Qt::MiddleButton ? mbMiddle : mbLeft;
}

std::optional<TTrackInputKind> MouseKind(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
        return tiMouseDown;
    case QEvent::MouseButtonDblClick:
        return tiDblClick;
    case QEvent::MouseButtonRelease:
        return tiMouseUp;
    case QEvent::MouseMove:
        return tiMouseMove;
    default:
        return std::nullopt;
    }
}

bool IsInput(const QEvent& event)
{
    return MouseKind(event.type()) || event.type() == QEvent::Wheel || event.type() == QEvent::KeyPress ||
           event.type() == QEvent::KeyRelease;
}

// A first press in a window that is never activated tells that window, before anything hears of
// the press.
void MouseActivate(QWidget& widget)
{
    QWidget* window = widget.window();
    if (!window || !NeverActivated(*window))
        return;
    if (auto* control = dynamic_cast<TWinControl*>(ControlOfWidget(window)))
        RunReporting([control] { control->Perform(WM_MOUSEACTIVATE); });
}

// The loops' view of an input event; none for events that are no input.
std::optional<TTrackInput> InputOf(QWidget& widget, QEvent& event, Qt::MouseButtons held)
{
    // The window is looked up for input only: other events also reach controls still being made.
    const auto input = [&](TTrackInputKind kind, Qt::KeyboardModifiers modifiers) {
        TTrackInput made;
        made.Kind = kind;
        made.Window = WindowOf(&widget);
        made.Shift = ShiftStateOf(modifiers, held);
        return made;
    };
    if (const std::optional<TTrackInputKind> kind = MouseKind(event.type())) {
        const auto& mouse = static_cast<QMouseEvent&>(event);
        TTrackInput made = input(*kind, mouse.modifiers());
        made.Button = ButtonOf(mouse.button());
        made.Pos = TPoint{mouse.globalPosition().toPoint().x(), mouse.globalPosition().toPoint().y()};
        return made;
    }
    if (event.type() == QEvent::Wheel) {
        const auto& wheel = static_cast<QWheelEvent&>(event);
        TTrackInput made = input(tiMouseWheel, wheel.modifiers());
        made.Pos = TPoint{wheel.globalPosition().toPoint().x(), wheel.globalPosition().toPoint().y()};
        made.WheelDelta = wheel.angleDelta().y();
        return made;
    }
    if (event.type() == QEvent::KeyPress || event.type() == QEvent::KeyRelease) {
        const auto& key = static_cast<QKeyEvent&>(event);
        TTrackInput made = input(event.type() == QEvent::KeyPress ? tiKeyDown : tiKeyUp, key.modifiers());
        made.Key = VirtualKeyFromQt(key.key(), key.modifiers().testFlag(Qt::KeypadModifier));
        if (made.Kind == tiKeyDown)
            made.Char = TypedCharacter(key.text());
        return made;
    }
    return std::nullopt;
}

// Keeps the modifier keys' state. The window system reports the state around a modifier key's
// own press or release inconsistently, so that key decides its own bit.
void NoteModifiers(const QEvent& event)
{
    constexpr TShiftState keep = ssShift | ssAlt | ssCtrl;
    if (event.type() == QEvent::KeyPress || event.type() == QEvent::KeyRelease) {
        const auto& key = static_cast<const QKeyEvent&>(event);
        modifiers = ShiftStateOf(key.modifiers(), Qt::NoButton) & keep;
        const TShiftState own = key.key() == Qt::Key_Shift     ? ssShift
                                : key.key() == Qt::Key_Control ? ssCtrl
                                : key.key() == Qt::Key_Alt     ? ssAlt
                                                               : 0;
        modifiers = event.type() == QEvent::KeyPress ? modifiers | own : modifiers & ~own;
    } else if (MouseKind(event.type())) {
        modifiers = ShiftStateOf(static_cast<const QMouseEvent&>(event).modifiers(), Qt::NoButton) & keep;
    }
}

bool TInputFilter::eventFilter(QObject* watched, QEvent* event)
{
    // A press in another program's window takes the mouse from ours, as it takes the activation.
    if (event->type() == QEvent::ApplicationStateChange &&
        static_cast<QApplicationStateChangeEvent*>(event)->applicationState() != Qt::ApplicationActive)
        CancelMouseMode(cmDeactivated);
    // A window hands its input on to the widget concerned: the widget's delivery is the one that
    // counts.
    if (event == passing || !watched->isWidgetType())
        return false;
    if (dropMark != 0 && event->type() == QEvent::KeyPress &&
        !static_cast<QKeyEvent*>(event)->text().isEmpty())
        return true;
    if (clickDropMark != 0 && clickDropWidget &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) &&
        (watched == clickDropWidget || clickDropWidget->isAncestorOf(static_cast<QWidget*>(watched))))
        return true;
    if (requeued && IsInput(*event)) {
        QCoreApplication::postEvent(watched, event->clone());
        return true;
    }
    // The buttons before this event and the pointer, since a posted event does not move the
    // toolkit's own record.
    const Qt::MouseButtons before = held;
    if (MouseKind(event->type())) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            if (held == Qt::NoButton) {
                pressHolder = static_cast<QWidget*>(watched);
                MouseActivate(*pressHolder);
            }
            held |= mouse->button();
        } else if (event->type() == QEvent::MouseButtonRelease) {
            held &= ~mouse->button();
            if (held == Qt::NoButton)
                pressHolder = nullptr;
        }
        cursor = TPoint{mouse->globalPosition().toPoint().x(), mouse->globalPosition().toPoint().y()};
    }
    NoteModifiers(*event);
    if (levels.empty())
        return false;
    const std::optional<TTrackInput> input = InputOf(*static_cast<QWidget*>(watched), *event, before);
    if (!input)
        return false;
    switch (Offer(*input)) {
    case Swallowed:
        return true;
    case Ended:
        // As the window system leaves it at the head of the queue: it arrives first once the loop
        // has returned, so that what started the loop is done with before the target acts on it
        // (and the loops still running see it then).
        held = before;
        requeued = true;
        QCoreApplication::postEvent(this, new TRequeuedEvent(static_cast<QWidget*>(watched), *event),
                                    Qt::HighEventPriority);
        return true;
    case Passed:
        break;
    }
    passing = event;
    QCoreApplication::sendEvent(watched, event);
    passing = nullptr;
    // Its trip up the parents is over: the toolkit must not start it again.
    event->accept();
    return true;
}

bool TInputFilter::event(QEvent* event)
{
    if (event->type() != TRequeuedEvent::Type())
        return QObject::event(event);
    requeued = false;
    auto& requeuedEvent = static_cast<TRequeuedEvent&>(*event);
    if (requeuedEvent.target)
        QCoreApplication::sendEvent(requeuedEvent.target, requeuedEvent.input.get());
    return true;
}

TInputFilter::TOutcome TInputFilter::Offer(const TTrackInput& input)
{
    // A filter may start a loop of its own, which grows the list: walk it by index.
    const QWidget* modal = QApplication::activeModalWidget();
    for (size_t i = levels.size(); i-- > 0;) {
        TLoopLevel& level = *levels[i];
        if (level.ended || level.modal != modal)
            continue;
        TTrackVerdict verdict = tvEnd;
        try {
            verdict = level.filter(input);
        } catch (...) {
            level.error = std::current_exception();
        }
        switch (verdict) {
        case tvSwallow:
            return Swallowed;
        case tvEnd:
            End(level);
            return Ended;
        case tvDispatch:
            return Passed;
        }
    }
    return Passed;
}

void TInputFilter::End(TLoopLevel& level)
{
    level.ended = true;
    level.loop.exit();
    // Characters still queued were typed for the loop: mark the end of the queue as it is now and
    // drop them until the mark comes round. This starts at once, since the toolkit goes on
    // delivering what it has taken from the queue before the loop returns.
    DropUntilMark(dropMark);
}

void TInputFilter::DropUntilMark(unsigned& active)
{
    const unsigned mark = ++lastMark;
    active = mark;
    QMetaObject::invokeMethod(
        this,
        [&active, mark] {
            if (active == mark)
                active = 0;
        },
        Qt::QueuedConnection);
}

struct TTimerKey
{
    HWND window;
    UINT id;
    auto operator<=>(const TTimerKey&) const = default;
};

// The timers belong to the filter, so that they go with the toolkit.
std::map<TTimerKey, QTimer*>& Timers()
{
    static std::map<TTimerKey, QTimer*> timers;
    return timers;
}

void TimerElapsed(HWND window, UINT id)
{
    TTrackInput tick;
    tick.Kind = tiTimer;
    tick.Window = window;
    tick.TimerId = id;
    if (Filter().Offer(tick) != TInputFilter::Swallowed)
        SendMessage(window, WM_TIMER, id, 0);
}

std::function<void()>& BeepResponder()
{
    static std::function<void()> responder;
    return responder;
}
} // namespace

void TrackInput(TTrackFilter Filter)
{
    TInputFilter& filter = ::Filter();
    TLoopLevel level;
    level.filter = std::move(Filter);
    level.capture = CaptureWindow();
    level.modal = QApplication::activeModalWidget();
    filter.levels.push_back(&level);
    // A loop started while the toolkit delivers posted events would otherwise see the events
    // already waiting behind that one only once something new is posted.
    QAbstractEventDispatcher::instance()->wakeUp();
    level.loop.exec();
    std::erase(filter.levels, &level);
    if (level.error)
        std::rethrow_exception(level.error);
}

void EndTracking()
{
    TInputFilter& filter = Filter();
    for (size_t i = filter.levels.size(); i-- > 0;)
        if (!filter.levels[i]->ended) {
            filter.End(*filter.levels[i]);
            return;
        }
}

int TrackingDepth()
{
    return static_cast<int>(Filter().levels.size());
}

void SetCapture(HWND Window)
{
    CaptureWindow() = Window;
    for (TLoopLevel* level : Filter().levels)
        if (level->capture != 0 && level->capture != Window && !level->ended)
            Filter().End(*level);
}

HWND GetCapture()
{
    return CaptureWindow();
}

void ReleaseCapture()
{
    SetCapture(0);
}

TControl* GetCaptureControl()
{
    if (const HWND capture = CaptureWindow())
        return FindControl(capture);
    const QPointer<QWidget>& holder = Filter().pressHolder;
    return holder ? ControlOfWidget(holder) : nullptr;
}

void CancelMouseMode(TCancelModeCause Cause)
{
    if (Cause == cmModalWindow && TrackingDepth() > 0)
        return;
    TControl* holder = GetCaptureControl();
    // Whatever the control makes of it, its press is over.
    Filter().pressHolder = nullptr;
    if (holder)
        holder->Perform(WM_CANCELMODE);
    else if (CaptureWindow() != 0)
        ReleaseCapture();
}

void RemoveQueuedClicks(TControl& Control)
{
    TInputFilter& filter = Filter();
    filter.clickDropWidget = &Control.Impl().Widget();
    filter.DropUntilMark(filter.clickDropMark);
}

TControl* FindDragTarget(TPoint Pos, bool AllowDisabled)
{
    QWidget* hit = QApplication::widgetAt(QPoint(Pos.X, Pos.Y));
    TControl* control = hit ? ControlOfWidget(hit) : nullptr;
    while (control && !AllowDisabled && !control->Enabled())
        control = control->Parent();
    return control;
}

TPoint GetCursorPos()
{
    return cursor.load();
}

TShiftState GetKeyShiftState()
{
    return modifiers;
}

void WatchInput()
{
    Filter();
}

void SetTimer(HWND Window, UINT Id, UINT Milliseconds)
{
    QTimer*& timer = Timers()[TTimerKey{Window, Id}];
    if (!timer) {
        timer = new QTimer(&Filter());
        // A coarse timer may fire 5 % late: a quarter of a second's submenu delay would drift by
        // more than a frame.
        timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer, &QTimer::timeout, Reporting([Window, Id] { TimerElapsed(Window, Id); }));
    }
    timer->start(static_cast<int>(Milliseconds));
}

void KillTimer(HWND Window, UINT Id)
{
    const auto found = Timers().find(TTimerKey{Window, Id});
    if (found == Timers().end())
        return;
    // The timer may be the one whose tick is running.
    found->second->stop();
    found->second->deleteLater();
    Timers().erase(found);
}

bool TimerRunning(HWND Window, UINT Id)
{
    return Timers().contains(TTimerKey{Window, Id});
}

void MessageBeep()
{
    if (BeepResponder())
        BeepResponder()();
    else
        QApplication::beep();
}

void SetBeepResponder(std::function<void()> Responder)
{
    BeepResponder() = std::move(Responder);
}
