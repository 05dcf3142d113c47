#include "platform/ui/ControlImpl.h"

#include "platform/os/Codec1252.h"
#include "platform/ui/CanvasBackend.h"
#include "platform/ui/ColorConversion.h"
#include "platform/ui/DockTree.h"
#include "platform/ui/FontRealisation.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Hints.h"
#include "platform/ui/KeyMap.h"
#include "platform/ui/Reporting.h"
#include "platform/ui/Tracking.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QFont>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRawFont>
#include <QRegion>
#include <QVariant>
#include <QWheelEvent>
#include <algorithm>
#include <map>
#include <optional>

char TypedCharacter(const QString& text)
{
    if (text.isEmpty())
        return 0;
    const std::string bytes = Utf8ToAnsi(FromQString(text));
    return bytes.size() == 1 ? bytes[0] : 0;
}

namespace {
// Whether the widget types Tab into its text instead of moving the focus on.
bool TakesTabAsText(QWidget& widget)
{
    const auto* text = qobject_cast<QPlainTextEdit*>(&widget);
    return text && !text->isReadOnly() && !text->tabChangesFocus();
}

// Alt went down and nothing else has happened on the keyboard since: its release asks for the menu.
bool altAlone = false;

// The key that asks for the form's menu, as SC_KEYMENU carries it: F10 alone gives 0, Alt with a
// letter, a digit or the minus sign gives that character in lower case. None for other keys.
std::optional<char> KeyMenuChar(WORD key, TShiftState shift)
{
    const TShiftState modifiers = shift & (ssAlt | ssCtrl | ssShift);
    if (key == VK_F10 && modifiers == 0)
        return 0;
    if ((shift & (ssAlt | ssCtrl)) != ssAlt)
        return std::nullopt;
    if (key >= 'A' && key <= 'Z')
        return static_cast<char>(key - 'A' + 'a');
    if (key >= '0' && key <= '9')
        return static_cast<char>(key);
    if (key == VK_OEM_MINUS)
        return '-';
    return std::nullopt;
}

bool SameFont(const TFont& a, const TFont& b)
{
    return a.Name() == b.Name() && a.Height() == b.Height() && a.PixelsPerInch() == b.PixelsPerInch() &&
           a.Style() == b.Style() && a.Color() == b.Color();
}

// Fires a key event on the form first when it previews keys, then hands the key to the control;
// false when one of them swallowed the key.
template <class Key, class Event, class Handler>
bool FireKey(TForm* form, TWinControl& control, Event TWinControl::*event, Handler handler, Key& key,
             auto... extra)
{
    if (form && form != &control && form->KeyPreview() && form->*event) {
        (form->*event)(form, key, extra...);
        if (key == 0)
            return false;
    }
    (control.*handler)(key, extra...);
    return key != 0;
}

// Marks a widget with the control it stands for, so that the control under the pointer can be
// found from the widget there.
constexpr const char* ControlProperty = "fretscriptControl";

// The drag under way: one at a time, as there is one mouse.
struct Drag
{
    QPointer<QWidget> source;
    TControl* sourceControl = nullptr;
    QPoint start;
    bool started = false;
    // The widget of the control the pointer was last over, told when the pointer leaves it.
    QPointer<QWidget> over;
};

std::optional<Drag>& CurrentDrag()
{
    static std::optional<Drag> drag;
    return drag;
}

// How far the pointer moves before a drag that is not immediate starts.
constexpr int DragThreshold = 5;

// Tells control where the drag is; true when it would accept the drop.
bool TellDragOver(TControl& control, TControl* source, QPoint global, TDragState state)
{
    if (!control.OnDragOver)
        return false;
    const TPoint at = control.ScreenToClient(TPoint{global.x(), global.y()});
    bool accept = false;
    control.OnDragOver(&control, source, at.X, at.Y, state, accept);
    return accept;
}

void LeaveDragTarget(Drag& drag, QPoint global)
{
    if (TControl* left = drag.over ? ControlOfWidget(drag.over) : nullptr)
        TellDragOver(*left, drag.sourceControl, global, dsDragLeave);
    drag.over = nullptr;
}

// The control under the pointer within the source's window hears of the drag; the source shows
// whether it would accept it.
void MoveDrag(Drag& drag, QPoint global)
{
    QWidget* window = drag.source->window();
    const QPoint inWindow = window->mapFromGlobal(global);
    QWidget* hit = window->childAt(inWindow);
    if (!hit && window->rect().contains(inWindow))
        hit = window;
    TControl* target = hit ? ControlOfWidget(hit) : nullptr;
    QWidget* targetWidget = target ? &target->Impl().Widget() : nullptr;
    const bool entering = targetWidget != drag.over;
    if (entering)
        LeaveDragTarget(drag, global);
    drag.over = targetWidget;
    const bool accept =
        target && TellDragOver(*target, drag.sourceControl, global, entering ? dsDragEnter : dsDragMove);
    if (drag.source)
        drag.source->setCursor(QtCursor(accept ? drag.sourceControl->Impl().dragCursor : crNoDrop));
}
} // namespace

TControl* ControlOfWidget(QWidget* widget)
{
    for (; widget; widget = widget->parentWidget())
        if (const QVariant marked = widget->property(ControlProperty); marked.isValid())
            return static_cast<TControl*>(marked.value<void*>());
    return nullptr;
}

QString ToQString(const std::string& utf8)
{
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

namespace {
struct CursorPicture
{
    QImage picture;
    QPoint hotSpot;
};

// Kept as images: a pixmap must not outlive the toolkit, and the slots live as long as the program.
std::map<TCursor, CursorPicture>& CursorPictures()
{
    static std::map<TCursor, CursorPicture> pictures;
    return pictures;
}

} // namespace

QCursor QtCursor(TCursor cursor)
{
    if (cursor <= crDefault)
        return QCursor(CursorShape(cursor));
    const auto found = CursorPictures().find(cursor);
    if (found == CursorPictures().end())
        return QCursor(Qt::ArrowCursor);
    return QCursor(QPixmap::fromImage(found->second.picture), found->second.hotSpot.x(),
                   found->second.hotSpot.y());
}

void RegisterCursorPicture(TCursor slot, const QImage& picture, QPoint hotSpot)
{
    CursorPictures()[slot] = CursorPicture{picture, hotSpot};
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
    widget->setMouseTracking(true);
    // A control's mouse is its own: what it leaves unhandled never reaches its parent.
    widget->setAttribute(Qt::WA_NoMousePropagation);
    // Before the filter: the control may not be built yet, and must not hear of the change.
    widget->setProperty(ControlProperty, QVariant::fromValue(static_cast<void*>(&control)));
    widget->installEventFilter(this);
}

TControlImpl::~TControlImpl()
{
    // The widget's last events (focus moving away, hiding) must not reach a control that is
    // being freed.
    widget->removeEventFilter(this);
    widget->blockSignals(true);
    // A tool window kept above this one belongs to its own control, and outlives this window as a
    // window of no owner.
    for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (TControl* owned = ControlOfWidget(child); child->isWindow() && owned && owned != &control) {
            child->setParent(nullptr, child->windowFlags());
            child->setVisible(owned->Visible());
        }
    delete widget;
}

void TControlImpl::WatchClientAreaMouse()
{
    clientArea->installEventFilter(this);
}

void TControlImpl::FitNonClientBand(const TRect& insets)
{
    if (!nonClientBand) {
        if (insets == TRect{})
            return;
        nonClientBand = true;
        auto* inner = new QWidget(widget);
        inner->setMouseTracking(true);
        // The client area's mouse is the control's once, in client coordinates.
        inner->setAttribute(Qt::WA_NoMousePropagation);
        // The children's places are client coordinates already: they keep them inside.
        for (QObject* child : widget->children()) {
            auto* childWidget = qobject_cast<QWidget*>(child);
            if (!childWidget || childWidget == inner || !childWidget->property(ControlProperty).isValid())
                continue;
            const bool shown = !childWidget->isHidden();
            childWidget->setParent(inner);
            childWidget->setVisible(shown);
        }
        clientArea = inner;
        WatchClientAreaMouse();
        inner->show();
    }
    clientArea->setGeometry(insets.Left, insets.Top,
                            std::max(0, widget->width() - insets.Left - insets.Right),
                            std::max(0, widget->height() - insets.Top - insets.Bottom));
}

bool TControlImpl::eventFilter(QObject* watched, QEvent* event)
{
    bool taken = true;
    RunReporting([&] { taken = ControlEvent(watched, event); });
    return taken;
}

bool TControlImpl::ControlEvent(QObject* watched, QEvent* event)
{
    if (control.Destroying())
        return false;
    const QEvent::Type type = event->type();
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
                       type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove;
    if (watched == clientArea && watched != widget) {
        if (nonClientBand && (mouse || type == QEvent::Enter))
            LeaveNonClientBand();
        return mouse && MouseEvent(static_cast<QMouseEvent&>(*event));
    }
    if (watched != widget)
        return false;
    if (mouse && nonClientBand) {
        NonClientMouseEvent(static_cast<QMouseEvent&>(*event));
        return true;
    }
    if (mouse)
        return MouseEvent(static_cast<QMouseEvent&>(*event));
    switch (type) {
    case QEvent::Wheel:
        return WheelEvent(static_cast<QWheelEvent&>(*event));
    case QEvent::ToolTip:
        ShowHintAt(control, TPoint{static_cast<QHelpEvent&>(*event).globalX(),
                                   static_cast<QHelpEvent&>(*event).globalY()});
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return KeyEvent(static_cast<QKeyEvent&>(*event));
    case QEvent::Paint:
        if (!shownPicture.isNull()) {
            QPainter painter(widget);
            painter.drawImage(shownOffset, shownPicture);
            return true;
        }
        // A control with a band draws nothing of the widget's own, so the band may go first.
        if (nonClientBand)
            PaintNonClientBand();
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
        control.Perform(CM_ENTER);
        return false;
    case QEvent::FocusOut:
        control.Perform(CM_EXIT);
        return false;
    case QEvent::Resize:
    case QEvent::Move:
        GeometryChanged();
        return false;
    case QEvent::ApplicationPaletteChange:
        control.Perform(CM_SYSCOLORCHANGE);
        return false;
    case QEvent::Enter:
        control.Perform(CM_MOUSEENTER);
        return false;
    case QEvent::Leave:
        if (nonClientBand)
            LeaveNonClientBand();
        control.Perform(CM_MOUSELEAVE);
        return false;
    case QEvent::Close:
        if (auto* form = dynamic_cast<TForm*>(&control)) {
            // The form decides whether and how it closes.
            event->ignore();
            form->Perform(WM_CLOSE);
            return true;
        }
        return false;
    case QEvent::WindowStateChange:
        if (auto* form = dynamic_cast<TForm*>(&control))
            form->WindowStateChanged();
        return false;
    case QEvent::WindowActivate:
        // A window system that activates a tool window all the same (one that ignores the hint)
        // has the activation handed back to its owner, which keeps the keyboard.
        if (NeverActivated(*widget) && widget->parentWidget()) {
            widget->parentWidget()->activateWindow();
            return false;
        }
        // The form hears of it once the toolkit has finished activating: a handler that shows a
        // modal window (the first activation's questions) would otherwise make and free windows
        // while the toolkit is still walking its own list of them.
        if (dynamic_cast<TForm*>(&control))
            QMetaObject::invokeMethod(this, Reporting([this] {
                                          if (auto* form = dynamic_cast<TForm*>(&this->control))
                                              form->Activate();
                                      }),
                                      Qt::QueuedConnection);
        return false;
    default:
        return false;
    }
}

void TControlImpl::BeginDrag(bool immediate)
{
    CurrentDrag() = Drag{widget, &control, pressedAt, immediate, nullptr};
}

bool TControlImpl::Dragging() const
{
    const std::optional<Drag>& drag = CurrentDrag();
    return drag && drag->source == widget && drag->started;
}

void TControlImpl::CancelMode()
{
    leftPressed = false;
    if (std::optional<Drag>& drag = CurrentDrag(); drag && drag->source == widget) {
        Drag ended = *drag;
        drag.reset();
        LeaveDragTarget(ended, QCursor::pos());
        control.SetCursor(control.Cursor());
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget); button && button->isDown())
        button->setDown(false);
    if (auto* windowed = dynamic_cast<TWinControl*>(&control); windowed && GetCapture() == windowed->Handle())
        ReleaseCapture();
}

bool TControlImpl::DragEvent(QMouseEvent& event)
{
    std::optional<Drag>& drag = CurrentDrag();
    if (!drag || drag->source != widget)
        return false;
    const QPoint global = event.globalPosition().toPoint();
    if (event.type() == QEvent::MouseMove) {
        if (!drag->started && (global - drag->start).manhattanLength() < DragThreshold)
            return false;
        drag->started = true;
        MoveDrag(*drag, global);
        return true;
    }
    if (event.type() != QEvent::MouseButtonRelease || event.button() != Qt::LeftButton)
        return false;
    // A drag that never started leaves the release to the click it was.
    const bool started = drag->started;
    Drag ended = *drag;
    drag.reset();
    if (!started)
        return false;
    leftPressed = false;
    LeaveDragTarget(ended, global);
    // The control's own cursor again.
    if (ended.source)
        control.SetCursor(control.Cursor());
    return true;
}

bool TControlImpl::DockManagerTakes(bool press, const QPoint& at)
{
    // A dock site's manager hears of the left button first: its close buttons are not the site's.
    auto* site = dynamic_cast<TWinControl*>(&control);
    TDockTree* manager = site ? site->DockManager() : nullptr;
    if (!manager)
        return false;
    return press ? manager->MouseDown(at.x(), at.y()) : manager->MouseUp(at.x(), at.y());
}

bool TControlImpl::MouseEvent(QMouseEvent& event)
{
    if (DragEvent(event))
        return true;
    const QPoint at = event.position().toPoint();
    TShiftState shift = ShiftStateOf(event.modifiers(), event.buttons());
    const TMouseButton button = event.button() == Qt::RightButton    ? mbRight
                                : event.button() == Qt::MiddleButton ? mbMiddle
                                                                     : mbLeft;
    switch (event.type()) {
    case QEvent::MouseButtonPress:
        if (button == mbLeft && DockManagerTakes(true, at))
            return true;
        leftPressed = leftPressed || button == mbLeft;
        pressedAt = event.globalPosition().toPoint();
        control.MouseDown(button, shift, at.x(), at.y());
        return false;
    case QEvent::MouseButtonDblClick: {
        // The second press of a double click: no click follows it.
        leftPressed = false;
        QPointer<TControlImpl> alive(this);
        if (button == mbLeft)
            control.DblClick();
        if (alive)
            control.MouseDown(button, shift | ssDouble, at.x(), at.y());
        return false;
    }
    case QEvent::MouseButtonRelease: {
        if (button == mbLeft && DockManagerTakes(false, at))
            return true;
        QPointer<TControlImpl> alive(this);
        if (button == mbLeft && leftPressed) {
            leftPressed = false;
            if (clicksOnMouseUp && widget->rect().contains(at))
                control.Click();
        }
        // A click handler may have freed the control.
        if (alive)
            control.MouseUp(button, shift, at.x(), at.y());
        return false;
    }
    default:
        control.MouseMove(shift, at.x(), at.y());
        return false;
    }
}

void TControlImpl::NonClientMouseEvent(QMouseEvent& event)
{
    const QPoint global = event.globalPosition().toPoint();
    const LPARAM at = PointToLParam(global.x(), global.y());
    const bool left = event.button() == Qt::LeftButton;
    const bool right = event.button() == Qt::RightButton;
    UINT message = 0;
    switch (event.type()) {
    case QEvent::MouseButtonPress:
        message = left ? WM_NCLBUTTONDOWN : right ? WM_NCRBUTTONDOWN : 0;
        break;
    case QEvent::MouseButtonDblClick:
        message = left ? WM_NCLBUTTONDBLCLK : right ? WM_NCRBUTTONDOWN : 0;
        break;
    case QEvent::MouseButtonRelease:
        message = left ? WM_NCLBUTTONUP : right ? WM_NCRBUTTONUP : 0;
        break;
    default:
        message = WM_NCMOUSEMOVE;
        pointerInBand = true;
        break;
    }
    if (message == 0)
        return;
    const auto hit = static_cast<WPARAM>(control.Perform(WM_NCHITTEST, 0, at));
    control.Perform(message, hit, at);
}

void TControlImpl::LeaveNonClientBand()
{
    if (!pointerInBand)
        return;
    pointerInBand = false;
    control.Perform(WM_NCMOUSELEAVE);
}

void TControlImpl::PaintNonClientBand()
{
    auto& windowed = static_cast<TWinControl&>(control);
    TBitmap band;
    band.SetSize(widget->width(), widget->height());
    windowed.PaintNonClient(band.Canvas());
    QPainter painter(widget);
    QRegion outside(widget->rect());
    painter.setClipRegion(outside.subtracted(QRegion(clientArea->geometry())));
    painter.drawImage(0, 0, BitmapImage(band));
}

bool TControlImpl::WheelEvent(QWheelEvent& event)
{
    TForm* form = GetParentForm(&control);
    const int delta = event.angleDelta().y();
    if (!form || delta == 0)
        return false;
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
        QPointer<TControlImpl> alive(this);
        const bool handled =
            !FireKey(form, *windowed, &TWinControl::OnKeyUp, &TWinControl::KeyUp, key, shift);
        // Alt pressed and released with no other key between asks for the form's menu.
        if (alive && form && key == VK_MENU && altAlone && !handled)
            form->Perform(WM_SYSCOMMAND, SC_KEYMENU, 0);
        altAlone = false;
        return handled;
    }
    if (!event.isAutoRepeat())
        altAlone = key == VK_MENU;
    // The application's shortcuts come first, whatever control has the focus.
    if (form && key != 0 && Application->KeyDownHooked(*form, key, shift))
        return true;
    // Return and Escape press the form's default and cancel buttons before anyone else sees them.
    if (form && form->DialogKey(key, shift, *windowed))
        return true;
    QPointer<TControlImpl> alive(this);
    if (key != 0 && !FireKey(form, *windowed, &TWinControl::OnKeyDown, &TWinControl::KeyDown, key, shift))
        return true;
    // Alt+F4 closes the window it is typed in, as the window system's own shortcut does; a window
    // that must not close (a floating toolbar's frame) hands the close on from its WM_CLOSE.
    if (alive && form && key == VK_F4 && shift == ssAlt) {
        form->Perform(WM_CLOSE);
        return true;
    }
    // Alt with a letter or digit is a label's accelerator before it is a typed character.
    const bool alphanumeric = (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
    if (alive && form && alphanumeric && (shift & (ssAlt | ssCtrl)) == ssAlt && form->DialogChar(key))
        return true;
    // Then, as F10, it asks for the form's menu; a key the menu leaves goes on as typed.
    if (const std::optional<char> menuKey = KeyMenuChar(key, shift);
        alive && form && menuKey && form->Perform(WM_SYSCOMMAND, SC_KEYMENU, *menuKey) != 0)
        return true;
    char typed = TypedCharacter(event.text());
    if (!alive)
        return true;
    // Tab belongs to the focus chain, as the window system's dialog keys take it before a control sees
    // it typed: a key filter that refuses every character but digits must not keep the focus. Only a
    // text that takes Tab as a character of its own sees it.
    if (typed == '\t' && (shift & (ssAlt | ssCtrl)) == 0 && !TakesTabAsText(*widget))
        return false;
    if (typed != 0 && !FireKey(form, *windowed, &TWinControl::OnKeyPress, &TWinControl::KeyPress, typed))
        return true;
    // A button has nothing to type into: the letter alone is an accelerator, as Alt with it is.
    return alive && form && pressAccelerator && alphanumeric && (shift & (ssAlt | ssCtrl)) == 0 &&
           form->DialogChar(key);
}

void TControlImpl::SyncFont()
{
    const TFont& font = control.Font();
    if (fontShown && SameFont(font, *fontShown))
        return;
    fontShown = std::make_unique<TFont>(font);
    // The face and size the canvas would realise, so widget text matches painted text.
    const QRawFont& raw = RealizeFont(font).Raw();
    QFont shown(raw.familyName());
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

void TControlImpl::Place(const TRect& bounds)
{
    if (!widget->isWindow()) {
        widget->setGeometry(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
        return;
    }
    // Only a move places the frame; before the window is first shown its frame is not known yet,
    // and the window system is asked to place the frame there.
    placing = true;
    widget->resize(bounds.Width(), bounds.Height());
    widget->move(bounds.Left, bounds.Top);
    placing = false;
}

void TControlImpl::GeometryChanged()
{
    if (placing)
        return;
    // A window's position is its frame's.
    const QPoint position = widget->pos();
    const TRect before = control.bounds;
    control.bounds =
        Rect(position.x(), position.y(), position.x() + widget->width(), position.y() + widget->height());
    if (auto* windowed = dynamic_cast<TWinControl*>(&control)) {
        FitNonClientBand(windowed->NonClientInsets());
        windowed->AlignControls();
    }
    control.Resized(before);
}
