/*
 * Draws a bar along the inner edge of an aligned panel and lets the mouse size the panel by it. A
 * press on the bar records the panel's size and the mouse position, each move turns the travel
 * into a bar position held between the margins, and the release sets the size. With real-time
 * dragging each move sets the size instead and no ghost is shown. A click on the hot spot that
 * does not move the bar closes the panel or restores it. The limits are measured in the parent, so
 * a panel needs one before its bar is moved.
 */
#include "widgets/RzSplit.h"

#include "platform/ui/Messages.h"
#include "widgets/RzSplitCursors.h"

#include <cmath>
#include <stdexcept>

// Where a dragged bar would go. The desktop has no drawing on the screen itself, so the ghost is a
// window of its own above every other, in the grey of the 8 x 8 pattern it stands for (white, black
// where x + y is odd), half see-through: nothing below it is laid out again before the release.
class TGhostBar : public TCustomControl
{
public:
    TGhostBar() : TCustomControl(nullptr)
    {
        MakePopup();
        SetPopupOpacity(128);
    }

protected:
    void Paint() override
    {
        TCanvas& canvas = Canvas();
        canvas.Brush().SetStyle(bsSolid);
        canvas.Brush().SetColor(clWhite);
        canvas.FillRect(Rect(0, 0, Width(), Height()));
        for (int y = 0; y < Height(); ++y)
            for (int x = 1 - y % 2; x < Width(); x += 2)
                canvas.SetPixels(x, y, clBlack);
    }
};

TRzCustomSizePanel::TRzCustomSizePanel(TComponent* AOwner) : TRzCustomPanel(AOwner)
{
    SetBorderOuter(fsNone);
    SetAlign(alLeft);
}

TRzCustomSizePanel::~TRzCustomSizePanel() = default;

void TRzCustomSizePanel::SetAlign(TAlign value)
{
    // The bar's side, the children's area and the borders all follow from the alignment, so the
    // base has to store it before the layout is done again.
    TControl::SetAlign(value);
    AlignControls();
    Invalidate();
}

// The room is measured at the moment of the call, and GetParentFreeRect throws without a parent,
// so the parent must be set first. With 300 pixels available and the other margin at 100, a value
// of 250 is stored as 200.
void TRzCustomSizePanel::SetMargin(int& margin, int value, int other)
{
    // The two margins together never ask for more than the parent has room for.
    margin = std::min(std::max(value, 0), GetAvailableExtent() - other);
}

void TRzCustomSizePanel::SetSizeBarStyle(TSplitterStyle value)
{
    if (value == sizeBarStyle)
        return;
    sizeBarStyle = value;
    // The two strips of a styled bar are 3 pixels each, so 6 is the least that holds them. Going
    // back to ssStandard leaves the width as it is.
    if (value != ssStandard && sizeBarWidth < 6)
        SetSizeBarWidth(6);
    Invalidate();
}

void TRzCustomSizePanel::SetHotSpotVisible(bool value)
{
    if (hotSpotVisible == value)
        return;
    hotSpotVisible = value;
    if (!hotSpotVisible)
        ClearHotSpotClosed();
    else if (sizeBarWidth < 7)
        SetSizeBarWidth(7);
    Invalidate();
}

bool TRzCustomSizePanel::HorizontalBar() const
{
    return Align() == alTop || Align() == alBottom;
}

int TRzCustomSizePanel::Extent() const
{
    return HorizontalBar() ? Height() : Width();
}

void TRzCustomSizePanel::SetExtent(int value)
{
    if (HorizontalBar())
        SetHeight(value);
    else
        SetWidth(value);
}

// The smallest size that still shows the bar: the least margin, the bar and the pixel between it
// and the children. A margin of 30 and a bar of 7 give 38, or 8 when margins are ignored.
int TRzCustomSizePanel::ClosedExtent(bool ignoreMargins) const
{
    return (ignoreMargins ? 0 : marginMin) + sizeBarWidth + 1;
}

void TRzCustomSizePanel::CloseHotSpot()
{
    // Closing a second time would overwrite the size to restore with the closed one.
    if (hotSpotClosed)
        return;
    hotSpotClosed = true;
    restoreExtent = Extent();
    SetExtent(ClosedExtent(false));
}

void TRzCustomSizePanel::RestoreHotSpot()
{
    if (!hotSpotClosed)
        return;
    hotSpotClosed = false;
    // Only for these two alignments is the panel's size also a bar position, which
    // ClampBarPosition can limit. The limit matters because the parent may have become smaller
    // since the panel was closed.
    if (Align() == alTop || Align() == alLeft)
        ClampBarPosition(restoreExtent);
    SetExtent(restoreExtent);
}

void TRzCustomSizePanel::ToggleHotSpot()
{
    if (hotSpotClosed) {
        RestoreHotSpot();
    } else {
        // CloseHotSpot always keeps the least margin, while a click may ignore it, so the closing
        // is done here. The event follows the resize, and its handler sees the new size.
        hotSpotClosed = true;
        restoreExtent = Extent();
        SetExtent(ClosedExtent(hotSpotIgnoreMargins));
    }
    if (OnHotSpotClick)
        OnHotSpotClick(this);
}

TRect TRzCustomSizePanel::GetSizeBarRect() const
{
    // A dock site's bar takes the pixel between it and the docked controls too.
    const int width = sizeBarWidth + (DockSite() ? 1 : 0);
    switch (Align()) {
    case alTop:
        return Rect(0, Height() - width, Width(), Height());
    case alBottom:
        return Rect(0, 0, Width(), width);
    case alLeft:
        return Rect(Width() - width, 0, Width(), Height());
    case alRight:
        return Rect(0, 0, width, Height());
    default:
        return TRect{};
    }
}

TRect TRzCustomSizePanel::HotSpotRect() const
{
    // The share of the bar's length is halved and laid off both ways from the middle: on a bar 300
    // long, 50 percent is 150, so the spot runs from 75 to 225.
    const TRect bar = GetSizeBarRect();
    const auto half = [this](int length) {
        return static_cast<int>(std::lround(hotSpotSizePercent / 100.0 * length)) / 2;
    };
    if (HorizontalBar()) {
        const int h = half(bar.Width());
        const int cx = bar.Left + bar.Width() / 2;
        return Rect(cx - h, bar.Top, cx + h, bar.Bottom);
    }
    const int h = half(bar.Height());
    const int cy = bar.Top + bar.Height() / 2;
    return Rect(bar.Left, cy - h, bar.Right, cy + h);
}

namespace {
// rect less by pixels on the side the bar of a panel aligned so takes.
TRect WithoutBarSide(TRect rect, TAlign align, int by)
{
    switch (align) {
    case alTop:
        rect.Bottom -= by;
        break;
    case alBottom:
        rect.Top += by;
        break;
    case alLeft:
        rect.Right -= by;
        break;
    case alRight:
        rect.Left += by;
        break;
    default:
        break;
    }
    return rect;
}
} // namespace

TRect TRzCustomSizePanel::ChildAreaRect() const
{
    // One pixel more than PaintRect gives up, so that the children stay clear of the bar while the
    // borders reach up to it.
    return WithoutBarSide(ClientRect(), Align(), sizeBarWidth + 1);
}

TRect TRzCustomSizePanel::PaintRect() const
{
    return WithoutBarSide(Rect(0, 0, Width(), Height()), Align(), sizeBarWidth);
}

// Throws without a parent. This panel is itself among the aligned children taken off, so the
// result leaves out the room it occupies.
TRect TRzCustomSizePanel::GetParentFreeRect() const
{
    const TWinControl* parent = Parent();
    if (!parent)
        throw std::runtime_error("No parent specified");
    TRect free = parent->ClientRect();
    for (int i = 0; i < parent->ControlCount(); ++i) {
        const TControl* child = parent->Controls(i);
        switch (child->Align()) {
        case alTop:
            free.Top += child->Height();
            break;
        case alBottom:
            free.Bottom -= child->Height();
            break;
        case alLeft:
            free.Left += child->Width();
            break;
        case alRight:
            free.Right -= child->Width();
            break;
        default:
            break;
        }
    }
    return free;
}

int TRzCustomSizePanel::GetAvailableExtent() const
{
    const TRect free = GetParentFreeRect();
    switch (Align()) {
    case alTop:
        return free.Bottom - Top();
    case alBottom:
        // The free area ends above this panel, so its own height is added back: 100 high in a
        // parent of 400, with 30 taken at the top, it can have 300 + 100 - 30 = 370.
        return free.Bottom + Height() - free.Top;
    case alLeft:
        return free.Right - Left();
    case alRight:
        return free.Right + Width() - free.Left;
    default:
        return 0;
    }
}

// For alTop and alLeft a position is the panel's new size; for alBottom and alRight it is the new
// place of the moving edge, negative when the panel grows. Take an alRight panel 200 wide at Left
// 400, with free.Left 0, marginMin 30, marginMax 50 and a bar of 4: the limits are 0 + 50 - 400 =
// -350 and 200 - 30 - 4 - 1 = 165, which leaves the panel 35 wide, its closed size.
void TRzCustomSizePanel::ClampBarPosition(int& position) const
{
    const TRect free = GetParentFreeRect();
    int lower = 0;
    int upper = 0;
    switch (Align()) {
    case alTop:
        lower = marginMin + sizeBarWidth + 1;
        upper = free.Bottom - marginMax - Top();
        break;
    case alBottom:
        lower = free.Top + marginMax - Top();
        upper = Height() - marginMin - sizeBarWidth - 1;
        break;
    case alLeft:
        lower = marginMin + sizeBarWidth + 1;
        upper = free.Right - marginMax - Left();
        break;
    case alRight:
        lower = free.Left + marginMax - Left();
        upper = Width() - marginMin - sizeBarWidth - 1;
        break;
    default:
        return;
    }
    // The upper limit wins when the two cross.
    position = std::min(std::max(position, lower), upper);
}

bool TRzCustomSizePanel::InHotSpot(int x, int y) const
{
    const TRect spot = HotSpotRect();
    return PtInRect(spot, Point(x, y));
}

void TRzCustomSizePanel::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TRzCustomPanel::MouseDown(Button, Shift, X, Y);
    const TRect bar = GetSizeBarRect();
    if (Button != mbLeft || lockBar || X < bar.Left || X >= bar.Right || Y < bar.Top || Y >= bar.Bottom)
        return;
    dragging = true;
    hotSpotPressed = hotSpotVisible && InHotSpot(X, Y);
    // The moving edge in panel coordinates: the far edge for alLeft and alTop, the origin for the
    // other two.
    startPosition = Align() == alLeft ? Width() : Align() == alTop ? Height() : 0;
    startWidth = Width();
    startHeight = Height();
    pressCoordinate = TravelCoordinate(X, Y);
    // Without a move, the release applies this position and so leaves the size as it was.
    lastPosition = startPosition;
    DrawGhostBar(startPosition);
}

void TRzCustomSizePanel::MouseMove(TShiftState Shift, int X, int Y)
{
    TRzCustomPanel::MouseMove(Shift, X, Y);
    if (!dragging) {
        TrackHotSpot(X, Y);
        return;
    }
    int position = startPosition + TravelCoordinate(X, Y) - pressCoordinate;
    ClampBarPosition(position);
    if (position == lastPosition)
        return;
    const bool growsForward = Align() == alTop || Align() == alLeft;
    // Pulling a closed panel larger opens it for good, so the next click on the hot spot closes it
    // again instead of restoring the old size.
    if (growsForward ? position > lastPosition : position < lastPosition)
        hotSpotClosed = false;
    // Once the bar has moved, the press is a drag, and its release no longer toggles the hot spot.
    hotSpotPressed = false;
    DrawGhostBar(position);
    if (realTimeDrag)
        ApplyBarPosition(position, 1);
    lastPosition = position;
}

// Measured in the parent, because the origin of an alRight or alBottom panel moves while it is
// sized. A mouse at X 2 in a panel at Left 400 is at 402, and still at 402 when the panel has
// moved to 380 and X is 22.
int TRzCustomSizePanel::TravelCoordinate(int X, int Y) const
{
    return HorizontalBar() ? Top() + Y : Left() + X;
}

// Positions count from the press, so the sizes recorded there are used, not the current ones,
// which would add up the travel of earlier moves. An alBottom panel 120 high with its edge at -30
// becomes 120 + 30 = 150 high.
void TRzCustomSizePanel::ApplyBarPosition(int position, int extra)
{
    switch (Align()) {
    case alTop:
        SetHeight(position + extra);
        break;
    case alBottom:
        SetHeight(startPosition + startHeight - position - extra);
        break;
    case alLeft:
        SetWidth(position + extra);
        break;
    case alRight:
        SetWidth(startPosition + startWidth - position - extra);
        break;
    default:
        break;
    }
}

void TRzCustomSizePanel::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TRzCustomPanel::MouseUp(Button, Shift, X, Y);
    if (!(dragging && Button == mbLeft) && !hotSpotPressed)
        return;
    dragging = false;
    ghost.reset();
    const int before = HorizontalBar() ? startHeight : startWidth;
    // The one change of layout of the whole drag, unless each move made its own.
    if (!realTimeDrag)
        ApplyBarPosition(lastPosition, 0);
    if (hotSpotPressed) {
        hotSpotPressed = false;
        if (InHotSpot(X, Y))
            ToggleHotSpot();
    }
    // Compared with the size at the press, so a hot spot toggle counts as well as a drag. Once set
    // here, the flag stays set.
    sizedByUser = sizedByUser || Extent() != before;
}

void TRzCustomSizePanel::DblClick()
{
    const int before = Extent();
    TRzCustomPanel::DblClick();
    sizedByUser = sizedByUser || Extent() != before;
}

void TRzCustomSizePanel::DrawGhostBar(int position)
{
    if (realTimeDrag)
        return;
    if (!ghost)
        ghost = std::make_unique<TGhostBar>();
    TPoint corner;
    switch (Align()) {
    case alTop:
        // The position is the bar's far edge, so the ghost starts one bar width before it: at 200
        // with a bar of 4, it starts at 196.
        corner = Point(0, position - sizeBarWidth);
        break;
    case alBottom:
        corner = Point(0, position + 1);
        break;
    case alLeft:
        corner = Point(position - sizeBarWidth, 0);
        break;
    default:
        corner = Point(position + 1, 0);
        break;
    }
    const TPoint at = ClientToScreen(corner);
    const TRect bar = GetSizeBarRect();
    ghost->SetBounds(at.X, at.Y, bar.Width(), bar.Height());
    ghost->Show();
}

void TRzCustomSizePanel::TrackHotSpot(int x, int y)
{
    const TRect bar = GetSizeBarRect();
    const bool onBar = PtInRect(bar, Point(x, y));
    const bool inSpot = hotSpotVisible && InHotSpot(x, y);
    TCursor wanted = crDefault;
    if (onBar && !lockBar)
        wanted = RzSplitCursor(!HorizontalBar(), inSpot);
    if (Cursor() != wanted)
        SetCursor(wanted);
    // Drawn only when the mouse enters or leaves the spot, not on each move within it.
    if (inSpot != overHotSpot) {
        overHotSpot = inSpot;
        DrawHotSpot(inSpot);
    }
}

void TRzCustomSizePanel::DefaultHandler(TMessage& Message)
{
    TRzCustomPanel::DefaultHandler(Message);
    // No further move arrives once the mouse has left the panel, so the highlight is taken off
    // here.
    if (Message.Msg == CM_MOUSELEAVE && overHotSpot) {
        overHotSpot = false;
        DrawHotSpot(false);
    }
}

std::unique_ptr<TDockTree> TRzCustomSizePanel::CreateDockManager()
{
    return std::make_unique<TRzSizePanelDockManager>(this);
}

void TRzCustomSizePanel::Paint()
{
    TRzCustomPanel::Paint();
    DrawSizeBar();
}

void TRzCustomSizePanel::DrawSizeBar()
{
    TCanvas& canvas = Canvas();
    const TRect bar = GetSizeBarRect();
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(ColorToRGB(Color()));
    canvas.FillRect(Rect(bar.Left, bar.Top, bar.Right + 1, bar.Bottom + 1));
    if (sizeBarStyle != ssStandard) {
        // Two 3-pixel strips meeting in the bar's middle.
        const TFrameStyle style = sizeBarStyle == ssGroove ? fsStatus : fsPopup;
        if (HorizontalBar()) {
            const int middle = bar.Top + (bar.Bottom - bar.Top) / 2;
            PaintStyledBorder(canvas, Rect(bar.Left, middle - 3, bar.Right, middle), style);
            PaintStyledBorder(canvas, Rect(bar.Left, middle, bar.Right, middle + 3), style);
        } else {
            const int middle = bar.Left + (bar.Right - bar.Left) / 2;
            PaintStyledBorder(canvas, Rect(middle - 3, bar.Top, middle, bar.Bottom), style);
            PaintStyledBorder(canvas, Rect(middle, bar.Top, middle + 3, bar.Bottom), style);
        }
    }
    if (hotSpotVisible)
        DrawHotSpot(false);
}

void TRzCustomSizePanel::DrawHotSpot(bool highlighted)
{
    TCanvas& canvas = Canvas();
    const TRect spot = HotSpotRect();
    canvas.Pen().SetWidth(1);
    const TRect inside = PaintFrameSides(canvas, spot, clBtnShadow, clBtnShadow, sdAllSides);
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(ColorToRGB(highlighted ? hotSpotHighlight : clBtnFace));
    canvas.FillRect(inside);
    PaintFrameSides(canvas, inside, clBtnHighlight, clBtnHighlight, SideBit(sdLeft) | SideBit(sdTop));

    const TColor arrow = ColorToRGB(clHighlight);
    canvas.Pen().SetColor(arrow);
    canvas.Brush().SetColor(arrow);
    // The arrows point the way a click moves the bar.
    const bool vertical = !HorizontalBar();
    // An open alLeft panel closes towards the left, so its arrows point there, and once closed
    // they point right. For alRight and alBottom both cases are reversed.
    const bool towardsOrigin =
        vertical ? (Align() == alLeft) != hotSpotClosed : (Align() == alTop) != hotSpotClosed;
    const int c = vertical ? spot.Left + spot.Width() / 2 : spot.Top + spot.Height() / 2;
    const int apex = towardsOrigin ? c - 1 : c + 1;
    const int base = towardsOrigin ? c + 1 : c - 1;
    const int start = vertical ? spot.Top : spot.Left;
    const int end = vertical ? spot.Bottom : spot.Right;
    // Along the bar a, across it b.
    const auto at = [vertical](int a, int b) { return vertical ? Point(b, a) : Point(a, b); };
    canvas.Polygon({at(start + 6, base), at(start + 8, apex), at(start + 10, base)});
    canvas.Polygon({at(end - 6, base), at(end - 8, apex), at(end - 10, base)});
    // A row of dots, each a light pixel with a dark one diagonally below, between the arrows: a
    // spot 62 long gets 11, starting 15 to 45 pixels in. The second test is needed because a
    // length of 30 gives -2 / 3, which is 0, and would still draw one.
    for (int e = 0; e <= (end - start - 32) / 3 && end - start >= 32; ++e) {
        const TPoint light = at(start + 3 * e + 15, c);
        const TPoint dark = at(start + 3 * e + 16, c + 1);
        canvas.SetPixels(light.X, light.Y, ColorToRGB(clHighlightText));
        canvas.SetPixels(dark.X, dark.Y, arrow);
    }
}
