/*
 * Timers and simple visual controls are built here on Qt's timers, widgets and painters. Each
 * timer enters itself in one shared map, through which AdvanceTimers can fire it by hand while
 * HoldTimers keeps the Qt clocks from doing so. Paint boxes, graphic controls and custom controls
 * draw into the bitmap of a TControlSurface, which calls their paint function only when the
 * picture is out of date and copies the bitmap to the widget at each paint event. Images, shapes
 * and bevels install a paint function of their own instead. Splitters and radio groups act on
 * other controls, through their bounds and checked state.
 */
#include "platform/ui/ExtCtrls.h"

#include "platform/ui/CanvasBackend.h"
#include "platform/ui/ControlImpl.h"
#include "platform/ui/DockTree.h"
#include "platform/ui/Reporting.h"
#include "platform/ui/TimerTicks.h"

#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <map>
#include <qdrawutil.h>
#include <vector>

// Completes the type that the header only declares, so that the header can hold a clock without
// including QTimer.
class TTimerClock : public QTimer
{
};

namespace {
// While this is set the Qt clocks go on running, but their timeouts fire nothing.
bool timersHeld = false;

// Every timer alive, with the milliseconds of held time since it was last started or fired.
std::map<TTimer*, int>& HeldElapsed()
{
    // The map does not own its timers: the constructor adds the entry and the destructor takes it
    // out.
    static std::map<TTimer*, int> elapsed;
    return elapsed;
}

void Fire(TTimer& timer)
{
    if (timer.OnTimer)
        timer.OnTimer(&timer);
}
} // namespace

void HoldTimers(bool Held)
{
    timersHeld = Held;
    // The counts are cleared when a hold begins and when it ends, so no part of an interval
    // carries over from one hold to another.
    for (auto& [timer, elapsed] : HeldElapsed())
        elapsed = 0;
}

void AdvanceTimers(int Milliseconds)
{
    // A handler may start, stop or free any timer, this one included: each is looked up afresh.
    std::vector<TTimer*> timers;
    for (const auto& [timer, elapsed] : HeldElapsed())
        timers.push_back(timer);
    for (TTimer* timer : timers) {
        auto found = HeldElapsed().find(timer);
        if (found == HeldElapsed().end() || !timer->Enabled() || timer->Interval() <= 0)
            continue;
        // With an interval of 300 and 100 already counted, advancing by 700 makes 800: two ticks
        // and 200 left over. The remainder is stored before firing because a handler may restart
        // the timer, which clears its count, or free it, which makes this entry invalid.
        found->second += Milliseconds;
        int ticks = found->second / timer->Interval();
        found->second %= timer->Interval();
        // The map is asked first, since a timer freed by its own handler must not be touched
        // again. Each timer catches up completely before the next one starts; their ticks are not
        // interleaved by time.
        while (ticks-- > 0 && HeldElapsed().contains(timer) && timer->Enabled())
            Fire(*timer);
    }
}

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner), clock(std::make_unique<TTimerClock>())
{
    HeldElapsed()[this] = 0;
    // The clock is also the context of the connection, so the connection ends with the clock,
    // which the timer owns.
    QObject::connect(clock.get(), &QTimer::timeout, clock.get(), Reporting([this] {
                         if (!timersHeld)
                             Fire(*this);
                     }));
    // With the defaults, enabled and 1000 milliseconds, a new timer runs from its construction.
    Restart();
}

// Defined here, where TTimerClock is complete, as the unique_ptr needs to delete it. Removing the
// entry is how AdvanceTimers learns that the timer is gone.
TTimer::~TTimer()
{
    HeldElapsed().erase(this);
}

void TTimer::SetEnabled(bool value)
{
    enabled = value;
    Restart();
}

void TTimer::SetInterval(int value)
{
    interval = value;
    Restart();
}

void TTimer::Restart()
{
    HeldElapsed()[this] = 0;
    clock->stop();
    // A QTimer started with 0 would fire at every pass of the event loop, so that interval leaves
    // the clock stopped.
    if (enabled && interval > 0)
        clock->start(interval);
}

// The functions installed here capture this surface by address, so it must not be moved while the
// control can still call them.
TControlSurface::TControlSurface(TControl& control, std::function<bool()> paint) : control(control)
{
    QWidget& widget = control.Impl().Widget();
    // Drawing between paint events asks for one update of the screen, however many calls it makes.
    WatchCanvasDrawing(bitmap.Canvas(), [this, &widget] {
        if (!updatePending) {
            updatePending = true;
            widget.update();
        }
    });
    // Invalidating only marks the picture; it is drawn again when the next paint event arrives.
    control.Impl().invalidated = [this] { needsPaint = true; };
    control.Impl().paint = [this, &widget, paint = std::move(paint)] {
        Fit();
        // What Paint draws now is shown by this very event.
        updatePending = true;
        // Fit has to run before this test, because a change of size sets needsPaint. A paint that
        // answers false leaves the flag set and is asked again at the next event.
        if (needsPaint) {
            if (seeThrough)
                bitmap.Clear();
            needsPaint = !paint();
        }
        QPainter painter(&widget);
        painter.drawImage(this->control.Impl().ClientOffset(), BitmapImage(bitmap));
        updatePending = false;
    };
}

TCanvas& TControlSurface::Canvas()
{
    // If the size has changed since the last use, the picture is also marked for a full paint,
    // which will run over whatever the caller draws now.
    Fit();
    return bitmap.Canvas();
}

void TControlSurface::SetSeeThrough(bool value)
{
    seeThrough = value;
    needsPaint = true;
    control.Invalidate();
}

void TControlSurface::Fit()
{
    if (bitmap.Width() == control.ClientWidth() && bitmap.Height() == control.ClientHeight())
        return;
    bitmap.SetSize(control.ClientWidth(), control.ClientHeight());
    needsPaint = true;
}

TPaintBox::TPaintBox(TComponent* AOwner)
    : TControl(AOwner), surface(*this, [this] {
          // Without a handler the answer is false, so the surface stays marked and a handler
          // assigned later is still called at the next paint event.
          if (OnPaint)
              OnPaint(this);
          return bool(OnPaint);
      })
{
    SetBounds(0, 0, 105, 105);
}

TGraphicControl::TGraphicControl(TComponent* AOwner)
    : TControl(AOwner), surface(*this, [this] {
          // Paint is pure virtual; it can be named here because the function runs at a paint
          // event, not during construction.
          Paint();
          return true;
      })
{
    Impl().clicksOnMouseUp = false;
}

TCustomControl::TCustomControl(TComponent* AOwner)
    : TWinControl(AOwner), surface(*this, [this] {
          Paint();
          // The grabbers of the docked controls lie over what the site painted.
          if (TDockTree* manager = DockManager())
              manager->PaintSite(Canvas());
          return true;
      })
{
}

TImage::TImage(TComponent* AOwner) : TControl(AOwner)
{
    QWidget& widget = Impl().Widget();
    Impl().paint = [this, &widget] {
        const QImage& image = BitmapImage(picture);
        if (image.isNull())
            return;
        QPainter painter(&widget);
        painter.drawImage(0, 0, transparent ? WithoutBottomLeftColour(image) : image);
    };
    SetBounds(0, 0, 105, 105);
}

void TImage::SetTransparent(bool value)
{
    transparent = value;
    Invalidate();
}

void TImage::SetAutoSize(bool value)
{
    autoSize = value;
    FitToPicture();
}

void TImage::PictureChanged()
{
    FitToPicture();
    Invalidate();
}

void TImage::FitToPicture()
{
    // An empty picture leaves the bounds alone, so the control does not shrink to nothing before a
    // picture is loaded.
    if (autoSize && picture.Width() > 0 && picture.Height() > 0)
        SetBounds(Left(), Top(), picture.Width(), picture.Height());
}

TSplitter::TSplitter(TComponent* AOwner) : TControl(AOwner)
{
    SetBounds(0, 0, 3, 100);
    SetAlign(alLeft);
    SetCursor(crHSplit);
}

TControl* TSplitter::Resized() const
{
    if (!Parent())
        return nullptr;
    for (int i = 0; i < Parent()->ControlCount(); ++i) {
        TControl* control = Parent()->Controls(i);
        if (control == this || !control->Visible() || control->Align() != Align())
            continue;
        // The edges must meet exactly: a left-aligned control at 0 with a width of 120 belongs to
        // a splitter whose Left is 120. Other alignments find nothing.
        if ((Align() == alLeft && control->Left() + control->Width() == Left()) ||
            (Align() == alRight && Left() + Width() == control->Left()))
            return control;
    }
    return nullptr;
}

void TSplitter::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TControl::MouseDown(Button, Shift, X, Y);
    // Pressing another button during a drag ends it, since dragged is then cleared.
    dragged = Button == mbLeft ? Resized() : nullptr;
    if (!dragged)
        return;
    // In screen coordinates: the splitter moves under the pointer as the control grows.
    dragStartX = ClientToScreen(Point(X, Y)).X;
    dragStartWidth = dragged->Width();
}

void TSplitter::MouseMove(TShiftState Shift, int X, int Y)
{
    TControl::MouseMove(Shift, X, Y);
    if (!dragged)
        return;
    const int moved = ClientToScreen(Point(X, Y)).X - dragStartX;
    // In a parent 400 wide, with a splitter of 3 and a minSize of 30, the control can grow to 367.
    // Parent cannot have been null when the drag began, as Resized would have found nothing.
    const int most = Parent()->ClientWidth() - Width() - minSize;
    // A control at the right grows as the pointer goes left: from a width of 100, moving by 50
    // gives 150 for alLeft and 50 for alRight.
    const int wanted = dragStartWidth + (Align() == alLeft ? moved : -moved);
    // The lower limit is applied last, so minSize wins when the parent is too narrow for both
    // limits.
    dragged->SetWidth(std::max(minSize, std::min(wanted, most)));
}

void TSplitter::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TControl::MouseUp(Button, Shift, X, Y);
    if (Button == mbLeft)
        dragged = nullptr;
}

TPanel::TPanel(TComponent* AOwner) : TWinControl(AOwner, std::make_unique<TControlImpl>(*this, new QFrame))
{
    // This access relies on the QFrame handed to the base class above.
    auto& frame = Native<QFrame>(*this);
    frame.setFrameStyle(QFrame::Panel | QFrame::Raised);
    frame.setLineWidth(1);
    SetBounds(0, 0, 185, 41);
}

TShape::TShape(TComponent* AOwner) : TControl(AOwner)
{
    QWidget& widget = Impl().Widget();
    Impl().paint = [this, &widget] {
        QPainter painter(&widget);
        TCanvas canvas;
        const CanvasBinding binding(canvas, painter);
        // Pen and brush are taken over at each paint, so changes made to them in place need only
        // an Invalidate.
        canvas.Pen() = pen;
        canvas.Brush() = brush;
        // A wide pen's outline stays inside the bounds.
        const int inset = pen.Width() / 2;
        // With a width of 65 and a pen of 5, inset is 2 and the right edge is 63; with a pen of 1
        // they are 0 and 65.
        canvas.Rectangle(inset, inset, inset + Width() - pen.Width() + 1, inset + Height() - pen.Width() + 1);
    };
    SetBounds(0, 0, 65, 65);
}

TBevel::TBevel(TComponent* AOwner) : TControl(AOwner)
{
    QWidget& widget = Impl().Widget();
    // The shape and the widget's size are read at each paint, so SetShape only has to invalidate.
    Impl().paint = [this, &widget] {
        QPainter painter(&widget);
        const QRect all = widget.rect();
        // A sunken line is a dark line with a light one below or right of it.
        switch (shape) {
        case bsBox:
            qDrawShadeRect(&painter, all, widget.palette(), true);
            break;
        case bsTopLine:
            qDrawShadeLine(&painter, 0, 0, all.right(), 0, widget.palette(), true);
            break;
        case bsBottomLine:
            qDrawShadeLine(&painter, 0, all.bottom() - 1, all.right(), all.bottom() - 1, widget.palette(),
                           true);
            break;
        case bsLeftLine:
            qDrawShadeLine(&painter, 0, 0, 0, all.bottom(), widget.palette(), true);
            break;
        case bsRightLine:
            qDrawShadeLine(&painter, all.right() - 1, 0, all.right() - 1, all.bottom(), widget.palette(),
                           true);
            break;
        }
    };
    // A bevel drawn over other controls leaves the mouse to them.
    widget.setAttribute(Qt::WA_TransparentForMouseEvents);
    SetBounds(0, 0, 50, 50);
}

void TBevel::SetShape(TBevelShape value)
{
    shape = value;
    Invalidate();
}

TRadioGroup::TRadioGroup(TComponent* AOwner) : TGroupBox(AOwner)
{
    // Only the entries click: the frame around them does not.
    Impl().clicksOnMouseUp = false;
}

std::string TRadioGroup::Items(int index) const
{
    return index >= 0 && index < ItemCount() ? buttons[static_cast<size_t>(index)]->Caption() : std::string();
}

void TRadioGroup::AddItem(const std::string& text)
{
    auto* button = new TRadioButton(this);
    button->SetCaption(text);
    button->SetParent(this);
    // Taken before the button is added, so it equals the button's place in the list. It stays
    // right because entries are only appended or cleared all together.
    const int index = ItemCount();
    button->OnClick = [this, index](TObject*) { SetItemIndex(index); };
    buttons.push_back(button);
    AlignControls();
}

void TRadioGroup::ClearItems()
{
    // Set directly instead of through SetItemIndex, which would call Click, and before the buttons
    // go, so the index never names a deleted one.
    itemIndex = -1;
    while (!buttons.empty()) {
        delete buttons.back();
        buttons.pop_back();
    }
}

void TRadioGroup::SetItemIndex(int value)
{
    const int index = value >= 0 && value < ItemCount() ? value : -1;
    // This ends the inner call that a checked button makes, so Click runs once for each change.
    // With three entries, a value of 5 becomes -1 and does nothing if none was chosen.
    if (index == itemIndex)
        return;
    itemIndex = index;
    // Checking a button unchecks the others and comes back here with the index already set.
    if (index >= 0)
        buttons[static_cast<size_t>(index)]->SetChecked(true);
    else
        for (TRadioButton* button : buttons)
            button->SetChecked(false);
    Click();
}

void TRadioGroup::SetColumns(int value)
{
    // At least 1, because AlignControls divides by it.
    columns = std::max(value, 1);
    AlignControls();
}

void TRadioGroup::AlignControls()
{
    // An empty group would give 0 rows, and the row height is divided by that number.
    if (buttons.empty() || Destroying())
        return;
    // The entries share what the frame and its caption leave.
    const QRect area = Native<QGroupBox>(*this).contentsRect().adjusted(4, 0, -4, -2);
    // Rounded up: 7 entries in 3 columns need 3 rows. Entry 4 then goes to column 1, row 1, and
    // entry 6 to column 2, row 0.
    const int rows = (ItemCount() + columns - 1) / columns;
    const int columnWidth = std::max(0, area.width() / columns);
    const int rowHeight = std::max(0, area.height() / rows);
    for (int i = 0; i < ItemCount(); ++i)
        buttons[static_cast<size_t>(i)]->SetBounds(area.left() + (i / rows) * columnWidth,
                                                   area.top() + (i % rows) * rowHeight, columnWidth,
                                                   rowHeight);
}
