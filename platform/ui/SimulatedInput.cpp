/*
 * Plays mouse, key, wheel and application events into the widgets behind controls, and reads back
 * what they show: pixels, list entries and the cursor. The Simulate functions act before they
 * return, while the Queue functions leave the event to the event loop. SimulateMouse remembers the
 * pressed widget between calls, so a press should be followed by its release, or later actions
 * keep going to that widget. Keys go to the focused widget of the control's window, which need not
 * be the control passed in.
 */
#include "platform/ui/SimulatedInput.h"

#include "platform/ui/ColorConversion.h"
#include "platform/ui/ControlImpl.h"
#include "platform/ui/DragOutlineEdges.h"
#include "platform/ui/KeyMap.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QImage>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QRegion>
#include <QWheelEvent>
#include <QWindow>
#include <map>
#include <memory>

namespace {
// The widget that holds the mouse between a press and its release.
QPointer<QWidget>& Grabber()
{
    // Becomes null by itself if the widget is freed before the release; the next action then goes
    // to the widget under the point.
    static QPointer<QWidget> grabber;
    return grabber;
}

// The point is in the coordinates of the control's outer widget, not its client area. childAt
// finds the innermost visible child; with none there, the control's own widget takes the event.
QWidget& WidgetUnder(TControl& control, QPoint at)
{
    QWidget& widget = control.Impl().Widget();
    QWidget* inner = widget.childAt(at);
    return inner ? *inner : widget;
}

Qt::MouseButton QtButton(TMouseButton button)
{
    switch (button) {
    case mbRight:
        return Qt::RightButton;
    case mbMiddle:
        return Qt::MiddleButton;
    case mbLeft:
        break;
    }
    return Qt::LeftButton;
}

Qt::MouseButtons HeldButtons(TShiftState shift)
{
    Qt::MouseButtons buttons;
    buttons.setFlag(Qt::LeftButton, shift & ssLeft);
    buttons.setFlag(Qt::RightButton, shift & ssRight);
    buttons.setFlag(Qt::MiddleButton, shift & ssMiddle);
    return buttons;
}

Qt::KeyboardModifiers Modifiers(TShiftState shift)
{
    Qt::KeyboardModifiers modifiers;
    modifiers.setFlag(Qt::ShiftModifier, shift & ssShift);
    modifiers.setFlag(Qt::ControlModifier, shift & ssCtrl);
    modifiers.setFlag(Qt::AltModifier, shift & ssAlt);
    return modifiers;
}

// The event of a mouse action at global for target.
std::unique_ptr<QMouseEvent> MouseEvent(QWidget& target, TMouseAction Action, TMouseButton Button,
                                        TShiftState Shift, QPoint global)
{
    // The toolkit expects the held buttons as they are after the event. A left press with an empty
    // Shift therefore carries left as held, a left release with ssLeft carries none, and a move
    // names no button of its own but keeps the held ones.
    Qt::MouseButtons buttons = HeldButtons(Shift);
    Qt::MouseButton button = QtButton(Button);
    QEvent::Type type = QEvent::MouseMove;
    switch (Action) {
    case maDown:
    case maDblClick:
        type = Action == maDown ? QEvent::MouseButtonPress : QEvent::MouseButtonDblClick;
        buttons |= button;
        break;
    case maUp:
        type = QEvent::MouseButtonRelease;
        buttons &= ~button;
        break;
    case maMove:
        button = Qt::NoButton;
        break;
    }
    return std::make_unique<QMouseEvent>(type, target.mapFromGlobal(global), global, button, buttons,
                                         Modifiers(Shift));
}

// At counts from the client area. Going through screen coordinates lets the event be mapped into
// whichever widget receives it, a child or the grabber.
QPoint GlobalOf(TControl& Control, TPoint At)
{
    return Control.Impl().ClientArea().mapToGlobal(QPoint(At.X, At.Y));
}

// Hands the mouse action to the widget. A press first focuses the widget, or the nearest of its
// parents, that a click focuses, as the window system's own presses do: the toolkit does so only
// for the events that come from the window system.
void Deliver(QWidget& target, TMouseAction Action, TMouseButton Button, TShiftState Shift, QPoint global)
{
    if (Action == maDown) {
        QWidget* focused = &target;
        // The climb stops at the window, which may not take click focus either, hence the second
        // test below. Focus moves before the press is sent, so the press handler already finds it
        // there; a double click leaves the focus alone.
        while (focused && !(focused->focusPolicy() & Qt::ClickFocus) && !focused->isWindow())
            focused = focused->parentWidget();
        if (focused && (focused->focusPolicy() & Qt::ClickFocus))
            focused->setFocus(Qt::MouseFocusReason);
    }
    QApplication::sendEvent(&target, MouseEvent(target, Action, Button, Shift, global).get());
}
} // namespace

void SimulateMouse(TControl& Control, TMouseAction Action, TMouseButton Button, TShiftState Shift, TPoint At)
{
    const QPoint global = GlobalOf(Control, At);
    // While a button is held, the pressed widget keeps getting the events even when the point lies
    // outside it, so drags and releases reach the widget where they began.
    QWidget& target =
        Grabber() ? *Grabber() : WidgetUnder(Control, Control.Impl().Widget().mapFromGlobal(global));
    // Changed before delivery, so a handler that simulates more mouse input while it runs finds
    // the new state. The target was chosen above, so a release still reaches the widget that held
    // the mouse.
    if (Action == maDown || Action == maDblClick)
        Grabber() = &target;
    else if (Action == maUp)
        Grabber() = nullptr;
    Deliver(target, Action, Button, Shift, global);
}

void QueueMouse(TControl& Control, TMouseAction Action, TMouseButton Button, TShiftState Shift, TPoint At)
{
    const QPoint global = GlobalOf(Control, At);
    // The widget is chosen now, by the layout at the time of queueing, and the event is dropped if
    // that widget is freed before delivery. The grabber is neither asked nor set, so a queued
    // release goes to whatever lay under its own point.
    QPointer<QWidget> target = &WidgetUnder(Control, Control.Impl().Widget().mapFromGlobal(global));
    // The event is made when it is delivered: mouse events made before then share one record of
    // the pointer, so queued ones would all arrive at the last position.
    QMetaObject::invokeMethod(
        qApp,
        [=] {
            if (target)
                Deliver(*target, Action, Button, Shift, global);
        },
        Qt::QueuedConnection);
}

// The toolkit's own entry for the mouse of the window system, which its test library uses.
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);

void QueueSystemMouse(TControl& Control, TMouseAction Action, TMouseButton Button, TShiftState Shift,
                      TPoint At)
{
    const QPoint global = GlobalOf(Control, At);
    // Sent to the whole window, not to a widget in it: the toolkit itself then finds the widget
    // under the point and does its own grabbing and focusing, which Deliver imitates for the other
    // two functions.
    QPointer<QWidget> window = Control.Impl().Widget().window();
    QMetaObject::invokeMethod(
        qApp,
        [=] {
            // By delivery the window may be freed or have no native window; the event is then
            // dropped.
            if (!window || !window->windowHandle())
                return;
            // Counts up across calls, so that each event is later than the one before.
            static int timestamp = 0;
            const std::unique_ptr<QMouseEvent> event = MouseEvent(*window, Action, Button, Shift, global);
            qt_handleMouseEvent(window->windowHandle(), event->position(), event->globalPosition(),
                                event->buttons(), event->button(), event->type(), event->modifiers(),
                                ++timestamp);
        },
        Qt::QueuedConnection);
}

namespace {
void PostKey(TControl& Control, WORD Key, TShiftState Shift, std::initializer_list<QEvent::Type> Types)
{
    QWidget* window = Control.Impl().Widget().window();
    // The focus is read when the key is queued. A focus change made by an earlier event still in
    // the queue does not redirect this one.
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    QString text;
    // Key is a virtual key, which names letters by their capitals, so the case comes from Shift:
    // 'A' (65) alone gives 65 - 65 + 97 = 97, 'a', and with ssShift stays 'A'. Digits stay digits
    // even with Shift. With Alt or Ctrl the text stays empty.
    if (!(Shift & (ssAlt | ssCtrl)) &&
        ((Key >= 'A' && Key <= 'Z') || (Key >= '0' && Key <= '9') || Key == VK_SPACE))
        text = QChar(Key >= 'A' && Key <= 'Z' && !(Shift & ssShift) ? Key - 'A' + 'a' : Key);
    // The keypad's keys type their digit or sign, which is the toolkit's key for them.
    if (!(Shift & (ssAlt | ssCtrl)) && IsKeypadKey(Key))
        text = QChar(QtKeyFromVirtualKey(Key));
    // Tab types its character, as the window system gives it; Shift+Tab is the left tab, which types
    // none.
    if (Key == VK_TAB && !(Shift & (ssAlt | ssCtrl | ssShift)))
        text = QChar('\t');
    Qt::KeyboardModifiers modifiers = Modifiers(Shift);
    modifiers.setFlag(Qt::KeypadModifier, IsKeypadKey(Key));
    for (QEvent::Type type : Types)
        QApplication::postEvent(target, new QKeyEvent(type, QtKeyFromVirtualKey(Key), modifiers, text));
}
} // namespace

void QueueKey(TControl& Control, WORD Key, TShiftState Shift)
{
    PostKey(Control, Key, Shift, {QEvent::KeyPress, QEvent::KeyRelease});
}

void QueueKeyChange(TControl& Control, WORD Key, bool Down, TShiftState Shift)
{
    PostKey(Control, Key, Shift, {Down ? QEvent::KeyPress : QEvent::KeyRelease});
}

namespace {
// Sends the notification alone: the toolkit's own record of the application's state does not
// change.
void SimulateApplicationState(Qt::ApplicationState state)
{
    QApplicationStateChangeEvent event(state);
    QApplication::sendEvent(QApplication::instance(), &event);
}
} // namespace

void SimulateOtherProgramActivated()
{
    SimulateApplicationState(Qt::ApplicationInactive);
}

void SimulateProgramActivated()
{
    SimulateApplicationState(Qt::ApplicationActive);
}

void SimulateDesktopFontChange()
{
    QEvent event(QEvent::ApplicationFontChange);
    QApplication::sendEvent(QApplication::instance(), &event);
}

void SimulateClick(TControl& Control, TPoint At)
{
    SimulateMouse(Control, maDown, mbLeft, 0, At);
    // ssLeft tells that the button was down until now; MouseEvent takes it out again for the
    // release.
    SimulateMouse(Control, maUp, mbLeft, ssLeft, At);
}

// Unlike QueueKey this takes the typed character, so its case is the caller's choice and Shift
// does not alter it. Press and release are both handled before it returns.
void SimulateKey(TControl& Control, char Character, TShiftState Shift)
{
    QWidget* window = Control.Impl().Widget().window();
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    // The toolkit names letter keys by their capitals, and the other ASCII keys by their characters.
    // The control keys that type a character name it by their keys.
    static const std::map<char, int> controlKeys = {
        {'\b', Qt::Key_Backspace}, {'\t', Qt::Key_Tab}, {'\r', Qt::Key_Return}, {'\x1b', Qt::Key_Escape}};
    const auto control = controlKeys.find(Character);
    // 'a' gives key 65, the toolkit's Key_A, while the text remains "a". '\r' is 13, which is no
    // toolkit key, so the map turns it into Key_Return.
    const int key = control != controlKeys.end()           ? control->second
                    : Character >= 'a' && Character <= 'z' ? Character - 'a' + 'A'
                                                           : Character;
    const QString text = Shift & (ssAlt | ssCtrl) ? QString() : QString(QChar(Character));
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, key, Modifiers(Shift), text);
        QApplication::sendEvent(target, &event);
    }
}

void SimulateContextMenu(TControl& Control, TPoint At)
{
    const QPoint global = GlobalOf(Control, At);
    QWidget& target = WidgetUnder(Control, Control.Impl().Widget().mapFromGlobal(global));
    QContextMenuEvent event(QContextMenuEvent::Mouse, target.mapFromGlobal(global), global);
    QApplication::sendEvent(&target, &event);
}

void SimulateWheel(TControl& Control, int Delta, TPoint At)
{
    const QPoint local(At.X, At.Y);
    const QPoint global = Control.Impl().Widget().mapToGlobal(local);
    QWidget& target = WidgetUnder(Control, local);
    // Delta is passed as the vertical angle, in the toolkit's eighths of a degree: 120 is one
    // notch of a common wheel, positive away from the user. The pixel distance stays empty.
    QWheelEvent event(target.mapFromGlobal(global), global, QPoint(), QPoint(0, Delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&target, &event);
}

void SimulateDropDown(TComboBox& Box)
{
    Native<QComboBox>(Box).showPopup();
}

void SimulateListChoice(TComboBox& Box, int Index)
{
    // The list must be open: Return typed in the open list is what makes the box take the entry,
    // whereas moving the view's current index alone chooses nothing. A negative Index types Escape
    // instead, which closes the list without a choice.
    SimulateDropDown(Box);
    QComboBox& box = Native<QComboBox>(Box);
    QAbstractItemView& view = *box.view();
    if (Index >= 0)
        view.setCurrentIndex(box.model()->index(Index, 0));
    QKeyEvent press(QEvent::KeyPress, Index >= 0 ? Qt::Key_Return : Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&view, &press);
}

namespace {

// Whether the mask of the widget's window hides the widget's point At.
bool MaskedOut(const QWidget& widget, const QRegion& windowMask, QPoint At)
{
    // An empty region means that the window has no mask, so nothing is hidden. The mask is in
    // window coordinates, hence the mapping.
    return !windowMask.isEmpty() && !windowMask.contains(widget.mapTo(widget.window(), At));
}

} // namespace

TColor ShownPixel(TControl& Control, TPoint At)
{
    QWidget& widget = Control.Impl().Widget();
    // At counts from the client area but grab works in the outer widget's coordinates, so the
    // client offset is added.
    const QPoint at = Control.Impl().ClientOffset() + QPoint(At.X, At.Y);
    if (MaskedOut(widget, widget.window()->mask(), at))
        return clNone;
    // grab renders the widget and its children afresh rather than copying the screen, so windows
    // lying above do not show in the result. It ignores the window's mask too, which is why that
    // is tested separately.
    const QImage image = widget.grab(QRect(at.x(), at.y(), 1, 1)).toImage();
    return FromQRgb(image.pixel(0, 0));
}

std::vector<std::vector<TColor>> ShownPixels(TControl& Control)
{
    QWidget& widget = Control.Impl().Widget();
    const QRegion mask = widget.window()->mask();
    const QPoint origin = Control.Impl().ClientOffset();
    // Rendered once for the whole control instead of calling ShownPixel for each point, which
    // would repaint each time. The result is indexed row first, rows[y][x].
    const QImage image = widget.grab(QRect(origin, QSize(Control.Width(), Control.Height()))).toImage();
    std::vector<std::vector<TColor>> rows(static_cast<std::size_t>(Control.Height()));
    for (int y = 0; y < Control.Height(); ++y) {
        rows[y].reserve(static_cast<std::size_t>(Control.Width()));
        for (int x = 0; x < Control.Width(); ++x) {
            const bool masked = MaskedOut(widget, mask, origin + QPoint(x, y));
            rows[y].push_back(masked ? clNone : FromQRgb(image.pixel(x, y)));
        }
    }
    return rows;
}

TColor ShownOutlinePixel(const TDragOutline& Outline, TPoint At)
{
    const QPoint screen(At.X, At.Y);
    // The outline consists of separate edge widgets, so a point inside the frame, between the
    // edges, gives clNone like one outside it.
    QWidget* edge = Outline.Edges().EdgeAt(screen);
    if (!edge)
        return clNone;
    const QImage image = edge->grab(QRect(edge->mapFromGlobal(screen), QSize(1, 1))).toImage();
    return FromQRgb(image.pixel(0, 0));
}

int ShownEntryAt(const TListBox& List, TPoint At)
{
    // A point below the last entry gives an invalid index, whose row is -1.
    return Native<QListWidget>(List).indexAt(QPoint(At.X, At.Y)).row();
}

TShownCursor ShownCursor(const TControl& Control)
{
    // An override cursor holds for the whole application and hides the widget's own, so it is
    // asked first.
    const QCursor* screen = QGuiApplication::overrideCursor();
    const QCursor cursor = screen ? *screen : Control.Impl().Widget().cursor();
    TShownCursor shown;
    if (cursor.shape() != Qt::BitmapCursor) {
        // The first of the built-in cursors that share a shape names it.
        for (TCursor builtIn = crNone; builtIn >= crSizeAll; --builtIn)
            if (CursorShape(builtIn) == cursor.shape())
                return TShownCursor{builtIn, {}, {}};
        return shown;
    }
    // Converted so that each pixel has an alpha value to test. Each row becomes a string with '#'
    // for a pixel that shows at all, however faintly, and '.' for a fully transparent one: a row
    // with only its middle pixel of three set reads ".#.".
    const QImage picture = cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y) {
        std::string& row = shown.Picture.emplace_back();
        for (int x = 0; x < picture.width(); ++x)
            row += qAlpha(picture.pixel(x, y)) ? '#' : '.';
    }
    shown.HotSpot = TPoint{cursor.hotSpot().x(), cursor.hotSpot().y()};
    return shown;
}
