/*
 * Joins each control to the Qt widget that shows it. TControlImpl owns the widget and filters its
 * events, turning them into the control's handlers, bounds, focus and closing. A filter result of
 * true ends the event there, while false lets the widget handle it as well. Handlers run in the
 * middle of this and may free the control, so code that goes on after one checks a QPointer first.
 * Fonts travel the other way, from control to widget, just before the widget paints.
 */
#include "platform/vcl/ControlImpl.h"

#include "platform/os/Codec1252.h"
#include "platform/vcl/ColorConversion.h"
#include "platform/vcl/FontRealisation.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/KeyMap.h"

#include <QCloseEvent>
#include <QFont>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QPointer>
#include <QRawFont>
#include <QWheelEvent>
#include <algorithm>

namespace {
// The typed character as the single byte the key-press handlers expect, or 0 when the key types
// nothing (or something the code page lacks).
char TypedCharacter(const QString& text)
{
    if (text.isEmpty())
        return 0;
    // One character can take several UTF-8 bytes, so the length is tested after conversion: "é" is
    // two bytes before it and one after. Text of several characters yields 0.
    const std::string bytes = Utf8ToAnsi(FromQString(text));
    return bytes.size() == 1 ? bytes[0] : 0;
}

bool SameFont(const TFont& a, const TFont& b)
{
    // Has to compare each font property that SyncFont uses; one left out here could change without
    // the widget showing it.
    return a.Name() == b.Name() && a.Height() == b.Height() && a.PixelsPerInch() == b.PixelsPerInch() &&
           a.Style() == b.Style() && a.Color() == b.Color();
}

// Fires a key event on the form first when it previews keys, then on the control; false when
// one of them swallowed the key.
template <class Key, class Event>
bool FireKey(TForm* form, TWinControl& control, Event TWinControl::*event, Key& key, auto... extra)
{
    // A form that has the focus itself is also the control, and the test against it keeps its
    // handler from firing twice. The key goes by reference, so the control sees whatever the
    // form's handler made of it, and 0 stops it.
    if (form && form != &control && form->KeyPreview() && form->*event) {
        (form->*event)(form, key, extra...);
        if (key == 0)
            return false;
    }
    if (control.*event)
        (control.*event)(&control, key, extra...);
    return key != 0;
}
} // namespace

QString ToQString(const std::string& utf8)
{
    // The explicit length keeps text after an embedded zero byte.
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string FromQString(const QString& text)
{
    return text.toUtf8().toStdString();
}

Qt::CursorShape CursorShape(TCursor cursor)
{
    switch (cursor) {
    case crNone:
        return Qt::BlankCursor;
    case crCross:
        return Qt::CrossCursor;
    case crIBeam:
        return Qt::IBeamCursor;
    case crSizeNESW:
        return Qt::SizeBDiagCursor;
    case crSizeNS:
        return Qt::SizeVerCursor;
    case crSizeNWSE:
        return Qt::SizeFDiagCursor;
    case crSizeWE:
        return Qt::SizeHorCursor;
    case crUpArrow:
        return Qt::UpArrowCursor;
    case crHourGlass:
        return Qt::WaitCursor;
    case crDrag:
    case crMultiDrag:
        return Qt::DragCopyCursor;
    case crNoDrop:
    case crNo:
        return Qt::ForbiddenCursor;
    case crHSplit:
        return Qt::SplitHCursor;
    case crVSplit:
        return Qt::SplitVCursor;
    case crAppStart:
        return Qt::BusyCursor;
    case crHelp:
        return Qt::WhatsThisCursor;
    case crHandPoint:
        return Qt::PointingHandCursor;
    case crSizeAll:
        return Qt::SizeAllCursor;
    default:
        return Qt::ArrowCursor;
    }
}

TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    TShiftState shift = 0;
    if (modifiers & Qt::ShiftModifier)
        shift |= ssShift;
    if (modifiers & Qt::AltModifier)
        shift |= ssAlt;
    if (modifiers & Qt::ControlModifier)
        shift |= ssCtrl;
    if (buttons & Qt::LeftButton)
        shift |= ssLeft;
    if (buttons & Qt::RightButton)
        shift |= ssRight;
    if (buttons & Qt::MiddleButton)
        shift |= ssMiddle;
    return shift;
}

TControlImpl::TControlImpl(TControl& control, QWidget* widget) : control(control), widget(widget)
{
    // Without tracking, Qt reports moves only while a button is held, and OnMouseMove would miss
    // plain hovering.
    widget->setMouseTracking(true);
    // A control's mouse is its own: what it leaves unhandled never reaches its parent.
    widget->setAttribute(Qt::WA_NoMousePropagation);
    widget->installEventFilter(this);
}

TControlImpl::~TControlImpl()
{
    // The widget's last events (focus moving away, hiding) must not reach a control that is
    // being freed.
    widget->removeEventFilter(this);
    // Slots connected to the widget's signals must not run during its deletion either.
    widget->blockSignals(true);
    delete widget;
}

bool TControlImpl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != widget || control.Destroying())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        return MouseEvent(static_cast<QMouseEvent&>(*event));
    case QEvent::Wheel:
        return WheelEvent(static_cast<QWheelEvent&>(*event));
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return KeyEvent(static_cast<QKeyEvent&>(*event));
    case QEvent::Paint:
        // A control with a paint function draws everything itself, and true keeps Qt's own drawing
        // out. Otherwise the widget draws itself, so its font is brought up to date first.
        if (!paint) {
            SyncFont();
            return false;
        }
        paint();
        return true;
    case QEvent::FocusIn:
        if (auto* windowed = dynamic_cast<TWinControl*>(&control))
            if (TForm* form = GetParentForm(windowed))
                form->activeControl = windowed;
        return false;
    case QEvent::Resize:
    case QEvent::Move:
        GeometryChanged();
        return false;
    case QEvent::Close:
        if (auto* form = dynamic_cast<TForm*>(&control)) {
            // The form decides whether and how it closes.
            event->ignore();
            form->Close();
            return true;
        }
        return false;
    case QEvent::WindowActivate:
        if (auto* form = dynamic_cast<TForm*>(&control))
            form->Activate();
        return false;
    default:
        return false;
    }
}

bool TControlImpl::MouseEvent(QMouseEvent& event)
{
    const QPoint at = event.position().toPoint();
    // Qt's buttons() is the state after the event: a left press carries ssLeft, the matching
    // release no longer does.
    TShiftState shift = ShiftStateOf(event.modifiers(), event.buttons());
    const TMouseButton button = event.button() == Qt::RightButton    ? mbRight
                                : event.button() == Qt::MiddleButton ? mbMiddle
                                                                     : mbLeft;
    switch (event.type()) {
    case QEvent::MouseButtonPress:
        // Another button pressed while the left one is held leaves the pending click in place.
        leftPressed = leftPressed || button == mbLeft;
        if (control.OnMouseDown)
            control.OnMouseDown(&control, button, shift, at.x(), at.y());
        return false;
    // Qt sends press, release, double click, release. The handlers hear OnMouseDown, Click,
    // OnMouseUp, then DblClick, OnMouseDown with ssDouble, and a last OnMouseUp without a Click.
    case QEvent::MouseButtonDblClick: {
        // The second press of a double click: no click follows it.
        leftPressed = false;
        QPointer<TControlImpl> alive(this);
        if (button == mbLeft)
            control.DblClick();
        if (alive && control.OnMouseDown)
            control.OnMouseDown(&control, button, shift | ssDouble, at.x(), at.y());
        return false;
    }
    case QEvent::MouseButtonRelease: {
        QPointer<TControlImpl> alive(this);
        if (button == mbLeft && leftPressed) {
            // Cleared before Click, since the handler may free this object and the field could not
            // be touched afterwards.
            leftPressed = false;
            // Letting go outside the widget cancels the click: at width 80, x may be 0 to 79.
            if (clicksOnMouseUp && widget->rect().contains(at))
                control.Click();
        }
        // A click handler may have freed the control.
        if (alive && control.OnMouseUp)
            control.OnMouseUp(&control, button, shift, at.x(), at.y());
        return false;
    }
    // Only moves arrive here, as eventFilter passes on no other mouse type.
    default:
        if (control.OnMouseMove)
            control.OnMouseMove(&control, shift, at.x(), at.y());
        return false;
    }
}

bool TControlImpl::WheelEvent(QWheelEvent& event)
{
    TForm* form = GetParentForm(&control);
    // Vertical turning only, in eighths of a degree: a usual notch of 15 degrees is 120. A purely
    // horizontal turn gives 0 and is left to the widget.
    const int delta = event.angleDelta().y();
    if (!form || delta == 0)
        return false;
    // Screen coordinates, unlike the widget-relative ones of the other mouse events.
    const QPoint at = event.globalPosition().toPoint();
    if (!form->MouseWheel(ShiftStateOf(event.modifiers(), event.buttons()), delta, TPoint{at.x(), at.y()}))
        return false;
    event.accept();
    return true;
}

bool TControlImpl::KeyEvent(QKeyEvent& event)
{
    auto* windowed = dynamic_cast<TWinControl*>(&control);
    if (!windowed)
        return false;
    TForm* form = GetParentForm(windowed);
    const TShiftState shift = ShiftStateOf(event.modifiers(), Qt::NoButton);
    WORD key = VirtualKeyFromQt(event.key(), event.modifiers().testFlag(Qt::KeypadModifier));
    if (event.type() == QEvent::KeyRelease) {
        // A held key repeats its key-down only.
        if (event.isAutoRepeat() || key == 0)
            return false;
        // Negated because FireKey returns false for a swallowed key, while the filter needs true
        // to stop it.
        return !FireKey(form, *windowed, &TWinControl::OnKeyUp, key, shift);
    }
    // Return and Escape press the form's default and cancel buttons before anyone else sees them.
    if (form && form->DialogKey(key, shift, *windowed))
        return true;
    QPointer<TControlImpl> alive(this);
    // Swallowing the key-down also suppresses the key press that would follow. A key without a
    // code skips this step but can still type a character below.
    if (key != 0 && !FireKey(form, *windowed, &TWinControl::OnKeyDown, key, shift))
        return true;
    char typed = TypedCharacter(event.text());
    // The widget went with the control, so the event must not travel on to it.
    if (!alive)
        return true;
    if (typed != 0 && !FireKey(form, *windowed, &TWinControl::OnKeyPress, typed))
        return true;
    return false;
}

void TControlImpl::SyncFont()
{
    const TFont& font = control.Font();
    // Runs at each paint of a self-drawing widget, so an unchanged font has to end here cheaply.
    if (fontShown && SameFont(font, *fontShown))
        return;
    fontShown = std::make_unique<TFont>(font);
    // The face and size the canvas would realise, so widget text matches painted text.
    const QRawFont& raw = RealizeFont(font).Raw();
    QFont shown(raw.familyName());
    // The fraction is dropped, 12.8 becoming 12, and Qt accepts only sizes above zero.
    shown.setPixelSize(std::max(1, int(raw.pixelSize())));
    shown.setBold(font.Style() & fsBold);
    shown.setItalic(font.Style() & fsItalic);
    shown.setUnderline(font.Style() & fsUnderline);
    widget->setFont(shown);
    QPalette palette = widget->palette();
    // Disabled text keeps the toolkit's grey.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            palette.setColor(group, role, ToQColor(font.Color()));
    widget->setPalette(palette);
}

void TControlImpl::GeometryChanged()
{
    // Right and bottom are computed as exclusive edges, because QRect::right() is one less: left
    // 10 and width 100 give 110, not 109.
    const QRect geometry = widget->geometry();
    const TRect before = control.bounds;
    control.bounds = Rect(geometry.left(), geometry.top(), geometry.left() + geometry.width(),
                          geometry.top() + geometry.height());
    if (auto* windowed = dynamic_cast<TWinControl*>(&control))
        windowed->AlignControls();
    // Told last, with the old bounds, once the new ones are stored and AlignControls has run.
    control.Resized(before);
}
