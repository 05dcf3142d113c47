#include "platform/ui/Controls.h"

#include "platform/ui/CanvasBackend.h"
#include "platform/ui/ControlImpl.h"
#include "platform/ui/DockTree.h"
#include "platform/ui/DrawText.h"
#include "platform/ui/Forms.h"

#include <QPixmap>
#include <QRegion>
#include <algorithm>

TControl::TControl(TComponent* AOwner) : TControl(AOwner, nullptr) {}

TControl::TControl(TComponent* AOwner, std::unique_ptr<TControlImpl> AImpl)
    : TComponent(AOwner), impl(AImpl ? std::move(AImpl) : std::make_unique<TControlImpl>(*this, new QWidget))
{
    SetWindowProc(nullptr);
}

TControl::~TControl()
{
    BeginDestroy();
    SetParent(nullptr);
}

void TControl::SetParent(TWinControl* AParent)
{
    if (AParent == parent)
        return;
    if (parent)
        parent->RemoveControl(this);
    parent = AParent;
    // Straight from the old parent's widget to the new one's, never a window of its own on the
    // way; the widget, and what stands on it, stay as they are. It arrives hidden and is shown
    // again as the control's flag says.
    QWidget& widget = impl->Widget();
    widget.setParent(parent ? &parent->Impl().ClientArea() : nullptr);
    if (parent) {
        widget.setGeometry(Left(), Top(), Width(), Height());
        widget.setVisible(visible);
        parent->InsertControl(this);
    }
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    const TRect before = bounds;
    bounds = Rect(ALeft, ATop, ALeft + std::max(AWidth, 0), ATop + std::max(AHeight, 0));
    impl->Place(bounds);
    // A hidden widget hears of its new size only when shown: lay the children out now.
    if (auto* windowed = dynamic_cast<TWinControl*>(this)) {
        impl->FitNonClientBand(windowed->insets);
        windowed->AlignControls();
    }
    if (parent && align != alNone)
        parent->AlignControls();
    else if (parent && (before.Width() != Width() || before.Height() != Height()))
        parent->ChildResized(this);
    Resized(before);
}

void TControl::Resized(const TRect& before)
{
    if (Destroying())
        return;
    if (before.Left != Left() || before.Top != Top())
        Perform(WM_MOVE, 0, 0);
    if ((before.Width() != Width() || before.Height() != Height()) && OnResize)
        OnResize(this);
}

TPoint TControl::ClientToScreen(const TPoint& Point) const
{
    const QPoint global = impl->ClientArea().mapToGlobal(QPoint(Point.X, Point.Y));
    return TPoint{global.x(), global.y()};
}

TPoint TControl::ScreenToClient(const TPoint& Point) const
{
    const QPoint local = impl->ClientArea().mapFromGlobal(QPoint(Point.X, Point.Y));
    return TPoint{local.x(), local.y()};
}

bool TControl::Showing() const
{
    for (const TControl* control = this; control; control = control->Parent())
        if (!control->Visible())
            return false;
    return true;
}

void TControl::SetVisible(bool value)
{
    if (visible == value)
        return;
    visible = value;
    impl->Widget().setVisible(value);
    // Aligned and docked controls share their parent's room with the others.
    if (parent && (align != alNone || hostDockSite == parent))
        parent->AlignControls();
}

void TControl::SetEnabled(bool value)
{
    if (enabled == value)
        return;
    enabled = value;
    impl->Widget().setEnabled(value);
    Perform(CM_ENABLEDCHANGED);
    // A control that paints itself shows the change.
    Invalidate();
}

void TControl::SetClickOnRelease(bool value)
{
    impl->clicksOnMouseUp = value;
}

void TControl::SetAlign(TAlign value)
{
    align = value;
    if (parent)
        parent->AlignControls();
}

void TControl::SetCaption(const std::string& value)
{
    // The widget is told even of the same text: an edit may show what the user typed since.
    const bool changed = caption != value;
    caption = value;
    if (impl->showCaption)
        impl->showCaption(ToQString(value));
    if (changed)
        Perform(CM_TEXTCHANGED);
}

void TControl::SetHint(const std::string& value)
{
    hint = value;
}

void TControl::SetCursor(TCursor value)
{
    cursor = value;
    if (value == crDefault)
        impl->Widget().unsetCursor();
    else
        impl->Widget().setCursor(QtCursor(value));
}

void TControl::Invalidate()
{
    if (impl->invalidated)
        impl->invalidated();
    impl->Widget().update();
}

void TControl::Repaint()
{
    if (impl->invalidated)
        impl->invalidated();
    impl->Widget().repaint();
}

LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam)
{
    TMessage message{Msg, WParam, LParam, 0};
    // A copy, since the procedure may replace itself.
    const TMessageHandler procedure = windowProc;
    procedure(message);
    return message.Result;
}

void TControl::SetWindowProc(TMessageHandler Value)
{
    windowProc = Value ? std::move(Value) : [this](TMessage& Message) { Dispatch(Message); };
}

void TControl::Dispatch(TMessage& Message)
{
    auto found = messageHandlers.find(Message.Msg);
    if (found == messageHandlers.end()) {
        DefaultHandler(Message);
        return;
    }
    // A copy, since the handler may replace or remove itself.
    const TMessageHandler handler = found->second;
    handler(Message);
}

void TControl::SetMessageHandler(UINT Msg, TMessageHandler Handler)
{
    if (Handler)
        messageHandlers[Msg] = std::move(Handler);
    else
        messageHandlers.erase(Msg);
}

void TControl::DefaultHandler(TMessage& Message)
{
    if (Message.Msg == WM_CANCELMODE)
        impl->CancelMode();
}

void TControl::Click()
{
    if (OnClick)
        OnClick(this);
}

void TControl::BeginDrag(bool Immediate)
{
    impl->BeginDrag(Immediate);
}

bool TControl::Dragging() const
{
    return impl->Dragging();
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (OnMouseDown)
        OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y)
{
    if (OnMouseMove)
        OnMouseMove(this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (OnMouseUp)
        OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::DblClick()
{
    if (OnDblClick)
        OnDblClick(this);
}

TWinControl::TWinControl(TComponent* AOwner) : TWinControl(AOwner, nullptr) {}

TWinControl::TWinControl(TComponent* AOwner, std::unique_ptr<TControlImpl> AImpl)
    : TControl(AOwner, std::move(AImpl)), handle(AllocateWindowHandle(*this))
{
    Impl().Widget().setFocusPolicy(Qt::ClickFocus);
}

TWinControl::~TWinControl()
{
    BeginDestroy();
    // A form that is being freed is no longer a form here, so it is never asked.
    if (TForm* form = GetParentForm(this); form && form->activeControl == this)
        form->activeControl = nullptr;
    ReleaseWindowHandle(handle);
    // Each child leaves the list as it goes; the newest goes first.
    while (!controls.empty())
        delete controls.back();
}

namespace {
// A window the window system neither decorates nor activates: showing it or clicking in it leaves
// the keyboard with the active form.
void MakeInactiveWindow(QWidget& widget, QWidget* owner, Qt::WindowType kind)
{
    widget.setParent(owner, kind | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    widget.setAttribute(Qt::WA_ShowWithoutActivating);
    widget.setFocusPolicy(Qt::NoFocus);
    widget.setVisible(false);
}
} // namespace

void TWinControl::MakePopup()
{
    // A tooltip-kind window is one the window system does not place either: the popup stands
    // exactly where it is put.
    MakeInactiveWindow(Impl().Widget(), nullptr, Qt::ToolTip);
    visible = false;
}

void TWinControl::MakeToolWindow(TWinControl* Owner)
{
    // The window system keeps a tool window above the window it is transient for and leaves it out
    // of the taskbar.
    MakeInactiveWindow(Impl().Widget(), Owner ? &Owner->Impl().Widget() : nullptr, Qt::Tool);
    visible = false;
}

TWinControl* TWinControl::ToolWindowOwner() const
{
    const QWidget& widget = Impl().Widget();
    if (!widget.isWindow() || !widget.parentWidget())
        return nullptr;
    return dynamic_cast<TWinControl*>(ControlOfWidget(widget.parentWidget()));
}

void TWinControl::SetToolWindowOnTop(bool value)
{
    QWidget& widget = Impl().Widget();
    // Changing the window's flags hides it.
    const bool shown = widget.isVisible();
    widget.setWindowFlag(Qt::WindowStaysOnTopHint, value);
    widget.setVisible(shown);
}

void TWinControl::PaintTo(TBitmap& Picture) const
{
    SetBitmapImage(Picture, Impl().Widget().grab().toImage());
}

void TWinControl::LockDrawing()
{
    if (drawingLocks++ == 0)
        Impl().Widget().setUpdatesEnabled(false);
}

void TWinControl::UnlockDrawing()
{
    // Updates enabled again ask for the whole widget to be painted.
    if (drawingLocks > 0 && --drawingLocks == 0)
        Impl().Widget().setUpdatesEnabled(true);
}

int TWinControl::PopupOpacity() const
{
    return qRound(Impl().Widget().windowOpacity() * 255);
}

void TWinControl::SetPopupOpacity(int value)
{
    Impl().Widget().setWindowOpacity(std::clamp(value, 0, 255) / 255.0);
}

void TWinControl::ShowPicture(const TBitmap& Picture, TPoint Offset)
{
    QWidget& widget = Impl().Widget();
    const QImage& image = BitmapImage(Picture);
    Impl().shownPicture = image;
    Impl().shownOffset = QPoint(Offset.X, Offset.Y);
    // The mask is the picture's rectangle itself, not its part inside the widget: an empty mask
    // would show the whole window, while a rectangle wholly outside it shows nothing.
    widget.setMask(QRegion(QRect(Offset.X, Offset.Y, image.width(), image.height())));
    widget.update();
}

void TWinControl::ShowOwnPicture()
{
    QWidget& widget = Impl().Widget();
    Impl().shownPicture = QImage();
    widget.clearMask();
    widget.update();
}

void TWinControl::SetNonClientInsets(const TRect& Insets)
{
    if (Insets == insets)
        return;
    insets = Insets;
    Impl().FitNonClientBand(insets);
    AlignControls();
    Invalidate();
}

void TWinControl::InvalidateNonClient()
{
    Impl().Widget().update();
}

TRect TWinControl::ClientRect() const
{
    return Rect(0, 0, std::max(0, Width() - insets.Left - insets.Right),
                std::max(0, Height() - insets.Top - insets.Bottom));
}

void TWinControl::NotifyControls(UINT Msg)
{
    // A copy: a child may leave its parent on hearing it.
    const std::vector<TControl*> children = controls;
    for (TControl* child : children)
        if (std::find(controls.begin(), controls.end(), child) != controls.end())
            child->Perform(Msg);
}

void TWinControl::DefaultHandler(TMessage& Message)
{
    if (Message.Msg == CM_COLORCHANGED) {
        NotifyControls(CM_PARENTCOLORCHANGED);
        return;
    }
    if (Message.Msg == CM_DIALOGCHAR && impl->pressAccelerator && CanFocus() &&
        IsAccelerator(static_cast<unsigned>(Message.WParam), Caption())) {
        impl->pressAccelerator();
        Message.Result = 1;
        return;
    }
    if (Message.Msg != WM_NCHITTEST) {
        TControl::DefaultHandler(Message);
        return;
    }
    const TPoint at = ScreenToClient(TPoint{LParamX(Message.LParam), LParamY(Message.LParam)});
    const TRect client = ClientRect();
    const bool inside = at.X >= 0 && at.Y >= 0 && at.X < client.Right && at.Y < client.Bottom;
    Message.Result = inside ? HTCLIENT : HTNOWHERE;
}

bool TWinControl::CanFocus() const
{
    for (const TControl* control = this; control; control = control->Parent())
        if (!control->Visible() || !control->Enabled())
            return false;
    return true;
}

bool TWinControl::Focused() const
{
    return Impl().Widget().hasFocus();
}

void TWinControl::SetFocus()
{
    TForm* form = GetParentForm(this);
    // A form given the focus becomes the active window, and its active control takes the keys again.
    if (form == this) {
        Impl().Widget().activateWindow();
        form->SetActiveControl(form->ActiveControl());
    } else if (form) {
        form->SetActiveControl(this);
    } else {
        Impl().Widget().setFocus(Qt::OtherFocusReason);
    }
}

void TWinControl::KeyDown(WORD& Key, TShiftState Shift)
{
    if (OnKeyDown)
        OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyPress(char& Key)
{
    if (OnKeyPress)
        OnKeyPress(this, Key);
}

void TWinControl::KeyUp(WORD& Key, TShiftState Shift)
{
    if (OnKeyUp)
        OnKeyUp(this, Key, Shift);
}

void TWinControl::InsertControl(TControl* control)
{
    controls.push_back(control);
    if (control->Align() != alNone)
        AlignControls();
    ControlListChanged(control, true);
}

void TWinControl::RemoveControl(TControl* control)
{
    controls.erase(std::remove(controls.begin(), controls.end(), control), controls.end());
    const bool docked = control->hostDockSite == this;
    if (docked) {
        control->hostDockSite = nullptr;
        if (dockManager)
            dockManager->RemoveControl(control);
    }
    if (control->Align() != alNone || docked)
        AlignControls();
    ControlListChanged(control, false);
}

void TWinControl::AlignControlsWithin(TRect Area)
{
    if (aligning || Destroying())
        return;
    aligning = true;
    TRect rest = Area;
    // A control may take another size than the one it is given (a dock that wraps its toolbars onto
    // more rows as it narrows, or back onto fewer as it widens): the controls after it share what
    // its real size leaves, and a pass in which one did so runs again, so that the controls before
    // it follow too (a bottom control's top, a client control's height).
    constexpr int MostPasses = 3;
    bool resized = true;
    for (int pass = 0; resized && pass < MostPasses; ++pass) {
        resized = false;
        rest = Area;
        for (TAlign side : {alTop, alBottom, alLeft, alRight, alClient}) {
            for (TControl* control : controls) {
                if (control->Align() != side || !control->Visible())
                    continue;
                const int width = control->Width();
                const int height = control->Height();
                switch (side) {
                case alTop:
                    control->SetBounds(rest.Left, rest.Top, rest.Width(), height);
                    rest.Top += control->Height();
                    resized |= control->Height() != height;
                    break;
                case alBottom:
                    control->SetBounds(rest.Left, rest.Bottom - height, rest.Width(), height);
                    rest.Bottom -= control->Height();
                    resized |= control->Height() != height;
                    break;
                case alLeft:
                    control->SetBounds(rest.Left, rest.Top, width, rest.Height());
                    rest.Left += control->Width();
                    resized |= control->Width() != width;
                    break;
                case alRight:
                    control->SetBounds(rest.Right - width, rest.Top, width, rest.Height());
                    rest.Right -= control->Width();
                    resized |= control->Width() != width;
                    break;
                case alClient:
                    control->SetBounds(rest.Left, rest.Top, rest.Width(), rest.Height());
                    break;
                case alNone:
                    break;
                }
            }
        }
    }
    if (dockManager)
        dockManager->ResetBounds(rest);
    aligning = false;
}
