#pragma once

// Inside the layer only: the toolkit widget under a control, and the translation of the
// widget's events into the control's events.

#include "platform/ui/Controls.h"

#include <QCursor>
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

// Owns the widget and watches its events. The control reacts to them only while it is whole:
// once its destruction starts, events pass through untouched.
class TControlImpl : public QObject
{
public:
    TControlImpl(TControl& control, QWidget* widget);
    ~TControlImpl() override;

    QWidget& Widget() const { return *widget; }
    // Where the control's children's widgets go: the widget itself, unless the control keeps a
    // part of it for itself (a scroll box's bars) and sets an inner widget here.
    QWidget& ClientArea() const { return clientArea ? *clientArea : *widget; }
    void SetClientArea(QWidget* area) { clientArea = area; }
    // For a client area that takes the mouse itself (a list's viewport): its mouse events reach
    // the control as well, in the client area's coordinates.
    void WatchClientAreaMouse();
    // Where the client area starts within the widget.
    QPoint ClientOffset() const { return clientArea ? clientArea->pos() : QPoint(); }
    // Gives a windowed control an inner client area inside the band it keeps for itself
    // (TWinControl::SetNonClientInsets), the first time it asks for one: its children's widgets
    // move there, its client area's mouse comes in client coordinates, and the mouse over the band
    // becomes non-client messages. Places the inner area at the band's inner edge.
    void FitNonClientBand(const TRect& insets);

    // The control that began a drag, from its mouse-down handler.
    void BeginDrag(bool immediate);
    bool Dragging() const;
    // Gives the widget the control's bounds: a window's frame goes to their top-left corner, as the
    // window system frames it, around a client area of their size.
    void Place(const TRect& bounds);
    // The mouse is taken from the control: the press it holds ends without a click, the drag it
    // began ends without a drop, a button of the toolkit's comes up, and the capture its window
    // holds is released.
    void CancelMode();

    // How the control's caption reaches the widget; by default it is not shown.
    std::function<void(const QString&)> showCaption;
    // Paints the widget while its paint event runs; by default the widget paints itself.
    std::function<void()> paint;
    // A picture shown at shownOffset in place of the control's painting while it is not null.
    QImage shownPicture;
    QPoint shownOffset;
    // Told when the program asks for the control to be painted again (Invalidate, Repaint).
    std::function<void()> invalidated;
    // Plain controls fire OnClick when the left button goes up over them; controls whose widget
    // knows its own clicks (buttons, check boxes) fire it from that instead.
    bool clicksOnMouseUp = true;
    // Set for controls that take no typed characters and act on their caption's accelerator
    // (buttons, check boxes, radio buttons): does what the accelerator does. While such a control
    // has the focus, a letter or digit typed alone is an accelerator of its form.
    std::function<void()> pressAccelerator;
    // The cursor the pointer shows while the control is dragged over a control that would take it.
    TCursor dragCursor = crDrag;

    // Gives the widget the control's font, when it changed since the last time; widgets that
    // draw their own text take it before each paint.
    void SyncFont();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The event as the control sees it; true when the control took it.
    bool ControlEvent(QObject* watched, QEvent* event);
    bool MouseEvent(QMouseEvent& event);
    // True when the control is a dock site whose manager took the left button's press or release.
    bool DockManagerTakes(bool press, const QPoint& at);
    // The mouse over the band, as the non-client message its action makes.
    void NonClientMouseEvent(QMouseEvent& event);
    void LeaveNonClientBand();
    void PaintNonClientBand();
    // Moves and the release of a drag this control began; true when the event belonged to it.
    bool DragEvent(QMouseEvent& event);
    bool WheelEvent(QWheelEvent& event);
    bool KeyEvent(QKeyEvent& event);
    void GeometryChanged();

    TControl& control;
    QWidget* widget;
    QWidget* clientArea = nullptr;
    // Set once the control keeps a band around its client area.
    bool nonClientBand = false;
    // A window is being moved and sized in two steps: the bounds already hold where it goes.
    bool placing = false;
    // The pointer was last over the band: leaving it tells the control.
    bool pointerInBand = false;
    bool leftPressed = false;
    // Where the last press was, on the screen: a drag measures its start from there.
    QPoint pressedAt;
    std::unique_ptr<TFont> fontShown;
};

// The widget of a layer control, as the kind the control put there.
template <class Widget> Widget& Native(const TControl& control)
{
    return static_cast<Widget&>(control.Impl().Widget());
}

// A popup or a tool window: a window that showing never activates.
inline bool NeverActivated(const QWidget& widget)
{
    return widget.testAttribute(Qt::WA_ShowWithoutActivating);
}

// The control whose widget is widget or holds it, or none.
TControl* ControlOfWidget(QWidget* widget);

QString ToQString(const std::string& utf8);
std::string FromQString(const QString& text);
// The toolkit's shape for a built-in cursor (crDefault and below).
Qt::CursorShape CursorShape(TCursor cursor);
// The cursor a control or the screen shows for cursor: a built-in shape, or the picture
// registered in a positive slot (the arrow while the slot has none).
QCursor QtCursor(TCursor cursor);
// Keeps picture as the cursor of a positive slot, pointing with hotSpot.
void RegisterCursorPicture(TCursor slot, const QImage& picture, QPoint hotSpot);
TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
// The typed character as the single byte the key-press handlers expect, or 0 when the key types
// nothing (or something the code page lacks).
char TypedCharacter(const QString& text);
