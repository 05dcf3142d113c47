#include "platform/ui/Forms.h"

#include "platform/ui/CanvasBackend.h"
#include "platform/ui/ControlImpl.h"
#include "platform/ui/ExceptionMessage.h"
#include "platform/ui/FirstFrame.h"
#include "platform/ui/FormInput.h"
#include "platform/ui/ModalWindows.h"
#include "platform/ui/Reporting.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Toolkit.h"
#include "platform/ui/Tracking.h"
#include "platform/ui/VirtualKeys.h"

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QMargins>
#include <QMetaObject>
#include <QPointer>
#include <QRegion>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWindow>
#include <cstdlib>
#include <iostream>

namespace {
// Asks a form to free itself once the messages queued before have been handled.
constexpr UINT CM_RELEASE = 0xB000 + 33;

TModalResponder& ModalResponder()
{
    static TModalResponder responder;
    return responder;
}

bool modalWindowsAnswerable = true;

// A form shown modally, and the window it was opened from, which it is tied to.
struct TModalEntry
{
    TForm* Form;
    QPointer<QWidget> Opener;
};

// The forms shown modally, the innermost last.
std::vector<TModalEntry>& ModalForms()
{
    static std::vector<TModalEntry> forms;
    return forms;
}

void ForgetModalForm(const TForm* form)
{
    std::erase_if(ModalForms(), [form](const TModalEntry& entry) { return entry.Form == form; });
}

// Wakes a message loop that waits for the next event, so that it sees a changed flag.
void WakeMessageLoop()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            application, [] {}, Qt::QueuedConnection);
}

// The first control of kind T inside parent, at any depth, that matches.
template <class T, class Matches> T* FindInside(const TWinControl& parent, const Matches& matches)
{
    for (int i = 0; i < parent.ControlCount(); ++i) {
        TControl* control = parent.Controls(i);
        if (auto* found = dynamic_cast<T*>(control); found && matches(*found))
            return found;
        if (auto* windowed = dynamic_cast<TWinControl*>(control))
            if (T* inner = FindInside<T>(*windowed, matches))
                return inner;
    }
    return nullptr;
}

TApplication applicationObject;
TScreen screenObject;
} // namespace

TApplication* Application = &applicationObject;
TScreen* Screen = &screenObject;

TForm* ModalForm()
{
    return ModalForms().empty() ? nullptr : ModalForms().back().Form;
}

void SetModalResponder(TModalResponder Responder)
{
    ModalResponder() = std::move(Responder);
}

bool ModalResponderSet()
{
    return static_cast<bool>(ModalResponder());
}

void SetModalWindowsAnswerable(bool Answerable)
{
    modalWindowsAnswerable = Answerable;
}

bool ModalWindowsAnswerable()
{
    return modalWindowsAnswerable;
}

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner)
{
    QWidget& window = Impl().Widget();
    window.setWindowFlags(Qt::Window);
    // With no control focused, keys go to the window itself.
    window.setFocusPolicy(Qt::NoFocus);
    Impl().showCaption = [&window](const QString& text) { window.setWindowTitle(text); };
    TControl::SetVisible(false);
}

TForm::~TForm()
{
    BeginDestroy();
    ForgetModalForm(this);
    Application->FormDestroyed(this);
}

void TForm::SetVisible(bool value)
{
    if (value && !Visible()) {
        // Placed before its native window is made for the tie, so that the window system puts the
        // frame where it was asked.
        PrepareToShow();
        const auto entry = std::ranges::find(ModalForms(), this, &TModalEntry::Form);
        if (entry != ModalForms().end())
            TieToWindow(Impl().Widget(), entry->Opener);
        else if (BelongsToMainForm())
            TieToWindow(Impl().Widget(), &Application->MainForm()->Impl().Widget());
    }
    TWinControl::SetVisible(value);
    if (value && !NeverActivated(Impl().Widget())) {
        Impl().Widget().activateWindow();
        if (activeControl)
            activeControl->Impl().Widget().setFocus(Qt::OtherFocusReason);
    }
}

void TForm::Close()
{
    if (modal) {
        modalResult = mrCancel;
        return;
    }
    const TCloseAction action = QueryCloseAction();
    if (action == caNone)
        return;
    if (Application->MainForm() == this) {
        Application->Terminate();
        return;
    }
    switch (action) {
    case caHide:
        Hide();
        break;
    case caMinimize:
        Impl().Widget().showMinimized();
        break;
    case caFree:
        Release();
        break;
    case caNone:
        break;
    }
}

bool TForm::CloseQuery()
{
    bool canClose = true;
    if (OnCloseQuery)
        OnCloseQuery(this, canClose);
    return canClose;
}

TModalResult TForm::ShowModal()
{
    if (!modalWindowsAnswerable)
        return mrCancel;
    // The release of a button held now would never reach its control.
    CancelMouseMode(cmModalWindow);
    modalResult = mrNone;
    modal = true;
    ModalForms().push_back({this, nullptr});
    // Whichever way the loop ends, the form is no longer the one the user answers.
    struct TModalEnd
    {
        TForm* Form;
        ~TModalEnd() { ForgetModalForm(Form); }
    } modalEnd{this};
    if (ModalResponder()) {
        PrepareToShow();
        Activate();
        modalResult = ModalResponder()(*this);
        if (modalResult != mrNone)
            CloseModal();
        modal = false;
        return modalResult;
    }
    QWidget& window = Impl().Widget();
    const QPointer<QWidget> opener = ModalOpener(window);
    ModalForms().back().Opener = opener;
    modalOnTop = formStyle != fsStayOnTop && ModalMustStayOnTop(window, opener);
    if (modalOnTop)
        ApplyWindowFlags();
    // The modality first: the native window made for the tie takes it as it is made.
    window.setWindowModality(Qt::ApplicationModal);
    Show();
    while (true) {
        if (Application->Terminated())
            modalResult = mrCancel;
        if (modalResult != mrNone) {
            CloseModal();
            if (modalResult != mrNone)
                break;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    Hide();
    window.setWindowModality(Qt::NonModal);
    ReactivateOpener(opener);
    if (modalOnTop) {
        modalOnTop = false;
        ApplyWindowFlags();
    }
    modal = false;
    return modalResult;
}

bool TForm::BelongsToMainForm() const
{
    const TForm* main = Application->MainForm();
    const bool dialogOrTool =
        borderStyle == bsDialog || borderStyle == bsToolWindow || borderStyle == bsSizeToolWin;
    return dialogOrTool && !modal && main && main != this && main->Impl().Widget().windowHandle() &&
           !NeverActivated(Impl().Widget());
}

bool TForm::StaysOnTop() const
{
    return ::StaysOnTop(Impl().Widget());
}

TForm* TForm::TransientFor() const
{
    return TransientOwnerOf(Impl().Widget());
}

TRect TForm::FrameBounds() const
{
    const QRect frame = Impl().Widget().frameGeometry();
    return Rect(frame.left(), frame.top(), frame.left() + frame.width(), frame.top() + frame.height());
}

void TForm::WindowStateChanged()
{
    TForm* shownModal = ModalForm();
    if (!shownModal)
        return;
    if (shownModal != this) {
        if (WindowState() != wsMinimized)
            shownModal->BringBack();
        return;
    }
    if (WindowState() != wsMinimized)
        return;
    // Ties left from earlier showings could lead round: each form is minimised once.
    std::vector<TForm*> minimised{this};
    for (TForm* owner = TransientFor(); owner && std::ranges::find(minimised, owner) == minimised.end();
         owner = owner->TransientFor()) {
        minimised.push_back(owner);
        owner->SetWindowState(wsMinimized);
    }
}

void TForm::BringBack()
{
    QWidget& window = Impl().Widget();
    if (window.isMinimized())
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

TCloseAction TForm::QueryCloseAction()
{
    if (!CloseQuery())
        return caNone;
    TCloseAction action = caHide;
    if (OnClose)
        OnClose(this, action);
    return action;
}

void TForm::CloseModal()
{
    const TCloseAction action = QueryCloseAction();
    if (action == caNone)
        modalResult = mrNone;
    else if (action == caFree)
        Release();
}

void TForm::Release()
{
    PostMessage(Handle(), CM_RELEASE, 0, 0);
}

void TForm::PrepareToShow()
{
    if (fitsControls)
        FitControls();
    if (position == poScreenCenter)
        Center();
    if (OnShow)
        OnShow(this);
}

void TForm::FitControls()
{
    // The margin a message box keeps under its buttons.
    constexpr int margin = 12;
    bool measured = false;
    int right = 0;
    int bottom = 0;
    for (int i = 0; i < ControlCount(); ++i) {
        const TControl* control = Controls(i);
        if (!control->Visible() || control->Align() != alNone)
            continue;
        measured = true;
        right = std::max(right, control->Left() + control->Width());
        bottom = std::max(bottom, control->Top() + control->Height());
    }
    if (!measured)
        return;
    // The width was chosen for the rows centred in it: it changes only for a control it cuts.
    const int width = right > ClientWidth() ? right + margin : ClientWidth();
    SetBounds(Left(), Top(), width, bottom + margin);
}

void TForm::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    const bool fixed = FixedSize();
    // The limits of the old size would hold the window at it: they go, and come back at the new one.
    if (fixed) {
        Impl().Widget().setMinimumSize(0, 0);
        Impl().Widget().setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (fixed)
        ApplySizeLimits();
}

void TForm::SetMinimumSize(int AWidth, int AHeight)
{
    minimumWidth = AWidth;
    minimumHeight = AHeight;
    ApplySizeLimits();
}

void TForm::ApplySizeLimits()
{
    QWidget& window = Impl().Widget();
    if (FixedSize()) {
        // Equal limits: the window manager offers neither resizing nor maximising.
        window.setFixedSize(Width(), Height());
        return;
    }
    window.setMinimumSize(minimumWidth, minimumHeight);
    window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

void TForm::SetBorderStyle(TFormBorderStyle value)
{
    borderStyle = value;
    ApplyWindowFlags();
    ApplySizeLimits();
}

TBorderIcons TForm::BorderIcons() const
{
    const Qt::WindowFlags flags = Impl().Widget().windowFlags();
    TBorderIcons icons = 0;
    if (flags & Qt::WindowSystemMenuHint)
        icons |= biSystemMenu;
    if (flags & Qt::WindowMinimizeButtonHint)
        icons |= biMinimize;
    if (flags & Qt::WindowMaximizeButtonHint)
        icons |= biMaximize;
    if (flags & Qt::WindowContextHelpButtonHint)
        icons |= biHelp;
    return icons;
}

void TForm::SetWindowShape(const std::vector<TRect>& Rects)
{
    QWidget& window = Impl().Widget();
    if (Rects.empty()) {
        window.clearMask();
        return;
    }
    std::vector<QRect> rects;
    rects.reserve(Rects.size());
    for (const TRect& r : Rects)
        rects.emplace_back(r.Left, r.Top, r.Width(), r.Height());
    QRegion region;
    region.setRects(rects.data(), static_cast<int>(rects.size()));
    window.setMask(region);
}

bool TForm::WindowShows(int X, int Y) const
{
    const QWidget& window = Impl().Widget();
    const QRect whole(0, 0, Width(), Height());
    return whole.contains(X, Y) && (window.mask().isEmpty() || window.mask().contains(QPoint(X, Y)));
}

void TForm::SetFormStyle(TFormStyle value)
{
    formStyle = value;
    ApplyWindowFlags();
}

void TForm::SetActiveControl(TWinControl* Control)
{
    activeControl = Control;
    if (Control)
        Control->Impl().Widget().setFocus(Qt::OtherFocusReason);
}

TWindowState TForm::WindowState() const
{
    const Qt::WindowStates state = Impl().Widget().windowState();
    if (state & Qt::WindowMinimized)
        return wsMinimized;
    if (state & Qt::WindowMaximized)
        return wsMaximized;
    return wsNormal;
}

void TForm::SetWindowState(TWindowState value)
{
    static constexpr Qt::WindowState states[] = {Qt::WindowNoState, Qt::WindowMinimized, Qt::WindowMaximized};
    QWidget& widget = Impl().Widget();
    if (value == WindowState())
        return;
    // Maximising is the window manager's work; a desktop without one would leave the window as it
    // was, so it is given the screen's work area first, less the frame the window system draws
    // around it: the size the window manager gives a maximised window, which then lays the window
    // out and paints it once, not at two sizes one after the other.
    if (value == wsMaximized) {
        if (const QScreen* screen = widget.screen()) {
            const QRect frame = widget.frameGeometry();
            const QRect client = widget.geometry();
            widget.setGeometry(screen->availableGeometry().marginsRemoved(
                QMargins(client.left() - frame.left(), client.top() - frame.top(),
                         frame.right() - client.right(), frame.bottom() - client.bottom())));
        }
    }
    widget.setWindowState(states[value]);
}

void TForm::ApplyWindowFlags()
{
    // A tool window draws its own frame: the border style is not the window system's to draw.
    if (NeverActivated(Impl().Widget()))
        return;
    Qt::WindowFlags flags = Qt::Window;
    switch (borderStyle) {
    case bsNone:
        flags = Qt::Window | Qt::FramelessWindowHint;
        break;
    case bsDialog:
        // Named hints replace the defaults, which some window managers read as every button.
        flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                Qt::WindowCloseButtonHint;
        break;
    case bsToolWindow:
    case bsSizeToolWin:
        flags = Qt::Tool;
        break;
    case bsSingle:
    case bsSizeable:
        break;
    }
    if (formStyle == fsStayOnTop || modalOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    // Changing the flags hides the window; a shown form stays shown.
    Impl().Widget().setWindowFlags(flags);
    Impl().Widget().setVisible(Visible());
}

void TForm::Activate()
{
    if (OnActivate)
        OnActivate(this);
}

bool TForm::MouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos)
{
    constexpr int notch = 120;
    if (!OnMouseWheelDown && !OnMouseWheelUp)
        return false;
    // A turn short of a notch counts towards the handlers' next notch, so the control under the
    // pointer does not scroll by it on its own.
    bool handled = std::abs(wheelAccumulator + WheelDelta) < notch;
    wheelAccumulator += WheelDelta;
    while (std::abs(wheelAccumulator) >= notch) {
        const bool down = wheelAccumulator < 0;
        wheelAccumulator += down ? notch : -notch;
        bool notchHandled = false;
        if (const TMouseWheelUpDownEvent& event = down ? OnMouseWheelDown : OnMouseWheelUp)
            event(this, Shift, MousePos, notchHandled);
        handled = handled || notchHandled;
    }
    return handled;
}

bool TForm::DialogKey(WORD Key, TShiftState Shift, TWinControl& Focused)
{
    if (Shift != 0 || (Key != VK_RETURN && Key != VK_ESCAPE))
        return false;
    // A multi-line text takes its own Return as a line break.
    if (const auto* memo = dynamic_cast<const TMemo*>(&Focused);
        Key == VK_RETURN && memo && memo->WantReturns())
        return false;
    // Return presses the focused button, whichever button is the default.
    if (auto* button = dynamic_cast<TButton*>(&Focused); button && Key == VK_RETURN) {
        button->Click();
        return true;
    }
    return FindInside<TControl>(*this, [Key](TControl& control) {
               return control.Perform(CM_DIALOGKEY, Key) != 0;
           }) != nullptr;
}

bool TForm::DialogChar(WORD Key)
{
    if (FindInside<TLabel>(*this, [Key](TLabel& label) { return label.DialogChar(Key); }))
        return true;
    return FindInside<TControl>(*this, [Key](TControl& control) {
               return control.Perform(CM_DIALOGCHAR, Key) != 0;
           }) != nullptr;
}

namespace {
// Where the window system does not move windows itself, the window follows the mouse until the
// left button, held now, is released.
void FollowMouse(TForm& form)
{
    // Only a press being held moves the window: its release ends the move.
    if (!(QGuiApplication::mouseButtons() & Qt::LeftButton))
        return;
    const TPoint start = GetCursorPos();
    const TPoint origin{form.Left(), form.Top()};
    TrackInput([&](const TTrackInput& input) {
        switch (input.Kind) {
        case tiMouseMove:
            form.SetBounds(origin.X + input.Pos.X - start.X, origin.Y + input.Pos.Y - start.Y, form.Width(),
                           form.Height());
            return tvSwallow;
        case tiMouseUp:
            return tvEnd;
        default:
            return tvSwallow;
        }
    });
}

} // namespace

namespace {
// Offers the key menu command to the showing, enabled controls inside parent, depth first; the
// first non-zero answer.
LRESULT OfferKeyMenu(const TWinControl& parent, LPARAM Key)
{
    for (int i = 0; i < parent.ControlCount(); ++i) {
        auto* child = dynamic_cast<TWinControl*>(parent.Controls(i));
        if (!child || !child->Visible() || !child->Enabled())
            continue;
        if (const LRESULT answer = child->Perform(WM_SYSCOMMAND, SC_KEYMENU, Key))
            return answer;
        // A form inside offered it to its own controls already.
        if (dynamic_cast<TForm*>(child))
            continue;
        if (const LRESULT answer = OfferKeyMenu(*child, Key))
            return answer;
    }
    return 0;
}
} // namespace

void TForm::DefaultHandler(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_CLOSE:
        Close();
        break;
    case CM_RELEASE:
        delete this;
        break;
    case WM_SYSCOMMAND:
        if (Message.WParam == SC_KEYMENU)
            Message.Result = OfferKeyMenu(*this, Message.LParam);
        if (Message.WParam == SC_SIZE + WMSZ_BOTTOMRIGHT)
            if (QWindow* window = Impl().Widget().windowHandle())
                window->startSystemResize(Qt::BottomEdge | Qt::RightEdge);
        // The window manager moves the window, following the mouse while the button is held; without
        // one that does, the window follows the mouse itself.
        if ((Message.WParam & 0xFFF0) == SC_MOVE) {
            QWindow* window = Impl().Widget().windowHandle();
            if (!window || !window->startSystemMove())
                FollowMouse(*this);
        }
        break;
    default:
        TWinControl::DefaultHandler(Message);
    }
}

void TForm::Center()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    // A window larger than the screen keeps its title bar on it: it runs past the right and bottom
    // edges instead.
    SetBounds(area.left() + std::max(0, (area.width() - Width()) / 2),
              area.top() + std::max(0, (area.height() - Height()) / 2), Width(), Height());
}

namespace {
// A scroll box's own widget: the wheel over it, and over its children that leave the wheel to
// it, turns the vertical bar, or the horizontal one while only that shows.
class ScrollBoxWidget : public QWidget
{
public:
    QScrollBar* horizontal = nullptr;
    QScrollBar* vertical = nullptr;

    void wheelEvent(QWheelEvent* event) override
    {
        QScrollBar* bar = vertical->isVisible() ? vertical : horizontal;
        if (bar->isVisible())
            QApplication::sendEvent(bar, event);
        else
            event->ignore();
    }
};

// Where a scroll box's children sit; the wheel over it turns the box's bars.
class ScrollBoxViewport : public QWidget
{
public:
    explicit ScrollBoxViewport(ScrollBoxWidget& box) : QWidget(&box), box(box) {}

protected:
    void wheelEvent(QWheelEvent* event) override { box.wheelEvent(event); }

private:
    ScrollBoxWidget& box;
};
} // namespace

// The toolkit's side of a scroll box. The connections to the bars end with it, before the box's
// widgets go.
class TScrollBoxBars : public QObject
{
public:
    ScrollBoxWidget* box = nullptr;
    // The children's widgets sit here, so that the bars are never covered and what scrolls out of
    // the client area is cut off.
    QWidget* viewport = nullptr;
};

void TControlScrollBar::SetRange(int value)
{
    range = std::max(0, value);
    box.UpdateBars();
}

void TControlScrollBar::SetPosition(int value)
{
    const TRect client = box.ClientRect();
    const int clamped = std::clamp(value, 0, MaxPosition(horizontal ? client.Width() : client.Height()));
    const int moved = clamped - position;
    if (moved == 0)
        return;
    position = clamped;
    box.ScrollChildren(horizontal ? moved : 0, horizontal ? 0 : moved);
    QScrollBar* bar = horizontal ? box.bars->box->horizontal : box.bars->box->vertical;
    const QSignalBlocker quiet(bar);
    bar->setValue(position);
}

TScrollBox::TScrollBox(TComponent* AOwner)
    : TWinControl(AOwner, std::make_unique<TControlImpl>(*this, new ScrollBoxWidget)),
      bars(std::make_unique<TScrollBoxBars>())
{
    auto& widget = Native<ScrollBoxWidget>(*this);
    bars->box = &widget;
    bars->viewport = new ScrollBoxViewport(widget);
    Impl().SetClientArea(bars->viewport);
    for (TControlScrollBar* scrollBar : {&horzScrollBar, &vertScrollBar}) {
        auto* bar = new QScrollBar(scrollBar == &horzScrollBar ? Qt::Horizontal : Qt::Vertical, &widget);
        bar->hide();
        // A click on an arrow moves by a few pixels, as the wheel does by a few of those.
        bar->setSingleStep(8);
        (scrollBar == &horzScrollBar ? widget.horizontal : widget.vertical) = bar;
        QObject::connect(bar, &QScrollBar::valueChanged, bars.get(),
                         Reporting([scrollBar](int value) { scrollBar->SetPosition(value); }));
    }
    SetBounds(0, 0, 185, 41);
}

TScrollBox::~TScrollBox() = default;

TRect TScrollBox::ClientRect() const
{
    return Rect(0, 0, Width() - (vertShown ? BarSize : 0), Height() - (horzShown ? BarSize : 0));
}

void TScrollBox::AlignControls()
{
    // The base constructor lays out before the bars exist.
    if (!bars)
        return;
    UpdateBars();
    AlignControlsWithin(ClientRect());
}

void TScrollBox::UpdateBars()
{
    // A bar that shows narrows the room across it, which may call for the other bar.
    vertShown = vertScrollBar.range > Height();
    horzShown = horzScrollBar.range > Width() - (vertShown ? BarSize : 0);
    vertShown = vertScrollBar.range > Height() - (horzShown ? BarSize : 0);
    const TRect client = ClientRect();
    bars->viewport->setGeometry(0, 0, client.Width(), client.Height());
    ScrollBoxWidget& widget = *bars->box;
    struct Placement
    {
        TControlScrollBar& scrollBar;
        QScrollBar* bar;
        bool shown;
        int clientSize;
        QRect geometry;
    };
    for (const Placement& placed : {Placement{horzScrollBar, widget.horizontal, horzShown, client.Width(),
                                              QRect(0, client.Height(), client.Width(), BarSize)},
                                    Placement{vertScrollBar, widget.vertical, vertShown, client.Height(),
                                              QRect(client.Width(), 0, BarSize, client.Height())}}) {
        {
            const QSignalBlocker quiet(placed.bar);
            placed.bar->setRange(0, placed.scrollBar.MaxPosition(placed.clientSize));
            placed.bar->setPageStep(std::max(1, placed.clientSize));
            placed.bar->setGeometry(placed.geometry);
            placed.bar->setVisible(placed.shown);
        }
        // A larger client area may leave the position beyond the end.
        placed.scrollBar.SetPosition(placed.scrollBar.position);
    }
}

void TScrollBox::ScrollChildren(int dx, int dy)
{
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* child = Controls(i);
        child->SetBounds(child->Left() - dx, child->Top() - dy, child->Width(), child->Height());
    }
}

TForm* GetParentForm(TControl* Control)
{
    TControl* top = Control;
    while (top && top->Parent())
        top = top->Parent();
    return dynamic_cast<TForm*>(top);
}

TApplication::TApplication() : TComponent(nullptr) {}

namespace {

std::vector<std::string>& Params()
{
    static std::vector<std::string> params;
    return params;
}

} // namespace

void TApplication::Initialize(int& argc, char** argv)
{
    InitializeToolkit(argc, argv);
    // A program whose windows no one sees (the offscreen platform) has no one to answer them.
    SetModalWindowsAnswerable(WindowsAreSeen());
    // Taken from what the toolkit left of argv rather than from its own list of the arguments,
    // which it decodes as UTF-8: a file name that is not would no longer name the file.
    SetParams(std::vector<std::string>(argv, argv + argc));
}

int ParamCount()
{
    return std::max(static_cast<int>(Params().size()) - 1, 0);
}

std::string ParamStr(int index)
{
    if (index < 0 || index >= static_cast<int>(Params().size()))
        return {};
    return Params()[static_cast<std::size_t>(index)];
}

void SetParams(std::vector<std::string> params)
{
    Params() = std::move(params);
}

void TApplication::SetTitle(const std::string& value)
{
    title = value;
    if (QCoreApplication::instance())
        QCoreApplication::setApplicationName(ToQString(value));
}

bool TApplication::MainFormActive() const
{
    if (mainFormActiveAnswer)
        return mainFormActiveAnswer();
    return mainForm && mainForm->Impl().Widget().isActiveWindow();
}

void TApplication::SetMainFormActiveAnswer(std::function<bool()> answer)
{
    mainFormActiveAnswer = std::move(answer);
}

bool FormWindowEnabled(const TForm& Form)
{
    const QWidget* modal = QApplication::activeModalWidget();
    return Form.Enabled() && (!modal || modal == &Form.Impl().Widget());
}

int TApplication::HookKeyDown(TKeyHook Hook)
{
    keyHooks.emplace_back(++lastKeyHook, std::move(Hook));
    return lastKeyHook;
}

void TApplication::UnhookKeyDown(int Hook)
{
    std::erase_if(keyHooks, [Hook](const auto& hook) { return hook.first == Hook; });
}

bool TApplication::KeyDownHooked(TForm& Form, WORD Key, TShiftState Shift)
{
    // A hook may unhook itself, or another, while it runs.
    const auto hooks = keyHooks;
    return std::any_of(hooks.begin(), hooks.end(),
                       [&](const auto& hook) { return hook.second(Form, Key, Shift); });
}

void TApplication::Run()
{
    if (!mainForm)
        return;
    ReportFirstMaximisedFrame(*mainForm);
    mainForm->Show();
    while (!terminated) {
        ProcessMessages();
        if (!terminated)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    // The request has ended this loop; a later loop (tests run several) starts afresh.
    terminated = false;
}

void TApplication::ProcessMessages()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (idling)
        return;
    idling = true;
    // What an idle listener raises is reported as a handler's is: thrown on, it would leave the
    // message loop and end the program.
    RunReporting([this] { idleListeners.Call(); });
    idling = false;
}

void TApplication::HandleException()
{
    const std::exception_ptr error = std::current_exception();
    if (IsAbort(error))
        return;
    // While one report is up, another exception goes to the standard error stream: a window that
    // fails each time the report's box makes it repaint must not stack boxes without end. So does
    // an exception of the report itself.
    static bool reporting = false;
    if (OnException && !reporting) {
        reporting = true;
        try {
            OnException(error);
            reporting = false;
            return;
        } catch (...) {
            std::cerr << ExceptionMessage(std::current_exception()) << '\n';
        }
        reporting = false;
    }
    std::cerr << ExceptionMessage(error) << '\n';
}

void TApplication::Terminate()
{
    terminated = true;
    WakeMessageLoop();
}

void TApplication::FormDestroyed(TForm* Form)
{
    if (mainForm == Form)
        mainForm = nullptr;
}

void TScreen::SetCursor(TCursor value)
{
    if (value == cursor)
        return;
    if (value == crDefault)
        QApplication::restoreOverrideCursor();
    else if (cursor == crDefault)
        QApplication::setOverrideCursor(QtCursor(value));
    else
        QApplication::changeOverrideCursor(QtCursor(value));
    cursor = value;
}

void TScreen::SetCursorPicture(TCursor Slot, const TBitmap& Picture, TPoint HotSpot)
{
    RegisterCursorPicture(Slot, WithoutBottomLeftColour(BitmapImage(Picture)), QPoint(HotSpot.X, HotSpot.Y));
}

int TScreen::Width() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 0;
}

int TScreen::Height() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 0;
}

TForm* TScreen::ActiveForm() const
{
    QWidget* window = QApplication::activeWindow();
    return window ? dynamic_cast<TForm*>(ControlOfWidget(window)) : nullptr;
}
