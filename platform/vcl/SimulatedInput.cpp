/*
 * Drives controls with made-up mouse, key and wheel input and reads back a pixel they paint. Each
 * event is built in Qt's terms and sent, not posted, so its handlers have run when the call
 * returns. Mouse events share the grabber: a press sets it, moves follow it, and a release clears
 * it.
 */
#include "platform/vcl/SimulatedInput.h"

#include "platform/vcl/ColorConversion.h"
#include "platform/vcl/ControlImpl.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QWheelEvent>

namespace {
// The widget that holds the mouse between a press and its release.
QPointer<QWidget>& Grabber()
{
    // Null once its widget is destroyed, so later events go to the widget under the point.
    static QPointer<QWidget> grabber;
    return grabber;
}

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
} // namespace

void SimulateMouse(TControl& Control, TMouseAction Action, TMouseButton Button, TShiftState Shift, TPoint At)
{
    const QPoint local(At.X, At.Y);
    const QPoint global = Control.Impl().Widget().mapToGlobal(local);
    // Chosen before the switch clears the grabber, so a release still reaches the pressed widget
    // after the pointer has left it.
    QWidget& target = Grabber() ? *Grabber() : WidgetUnder(Control, local);
    Qt::MouseButtons buttons = HeldButtons(Shift);
    Qt::MouseButton button = QtButton(Button);
    QEvent::Type type = QEvent::MouseMove;
    switch (Action) {
    case maDown:
    case maDblClick:
        type = Action == maDown ? QEvent::MouseButtonPress : QEvent::MouseButtonDblClick;
        // Qt counts a button as held during its own press and no longer during its release, so
        // Shift need not tell.
        buttons |= button;
        Grabber() = &target;
        break;
    case maUp:
        type = QEvent::MouseButtonRelease;
        buttons &= ~button;
        Grabber() = nullptr;
        break;
    case maMove:
        button = Qt::NoButton;
        break;
    }
    QMouseEvent event(type, target.mapFromGlobal(global), global, button, buttons, Modifiers(Shift));
    QApplication::sendEvent(&target, &event);
}

void SimulateClick(TControl& Control, TPoint At)
{
    SimulateMouse(Control, maDown, mbLeft, 0, At);
    SimulateMouse(Control, maUp, mbLeft, ssLeft, At);
}

void SimulateKey(TControl& Control, char Character, TShiftState Shift)
{
    QWidget* window = Control.Impl().Widget().window();
    // Control only picks the window: the key goes to that window's focus widget, which Qt knows
    // even while the window is inactive.
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    // The toolkit names letter keys by their capitals, and the other ASCII keys by their characters.
    const int key = Character >= 'a' && Character <= 'z' ? Character - 'a' + 'A' : Character;
    // With Alt or Ctrl held the key carries no text, so that an edit field does not take it for
    // typing.
    const QString text = Shift & (ssAlt | ssCtrl) ? QString() : QString(QChar(Character));
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, key, Modifiers(Shift), text);
        QApplication::sendEvent(target, &event);
    }
}

void SimulateWheel(TControl& Control, int Delta, TPoint At)
{
    const QPoint local(At.X, At.Y);
    const QPoint global = Control.Impl().Widget().mapToGlobal(local);
    QWidget& target = WidgetUnder(Control, local);
    // Delta is in eighths of a degree: 120 is one notch of a common wheel.
    QWheelEvent event(target.mapFromGlobal(global), global, QPoint(), QPoint(0, Delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&target, &event);
}

TColor ShownPixel(TControl& Control, TPoint At)
{
    // The widget is rendered afresh, so what covers it on the screen does not show in the pixel.
    const QImage image = Control.Impl().Widget().grab(QRect(At.X, At.Y, 1, 1)).toImage();
    return FromQRgb(image.pixel(0, 0));
}
