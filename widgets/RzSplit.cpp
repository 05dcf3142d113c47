#include "widgets/RzSplit.h"

#include <algorithm>
#include <limits>

TRzSizePanel::TRzSizePanel(TComponent* AOwner) : TPanel(AOwner), bar(new TPaintBox(this))
{
    bar->SetParent(this);
    bar->OnPaint = [this](TObject*) { PaintBar(); };
    bar->OnMouseDown = [this](TObject*, TMouseButton button, TShiftState, int x, int y) {
        StartDrag(button, x, y);
    };
    bar->OnMouseMove = [this](TObject*, TShiftState, int x, int y) { Drag(x, y); };
    bar->OnMouseUp = [this](TObject*, TMouseButton button, TShiftState, int, int) {
        if (button == mbLeft)
            dragging = false;
    };
    bar->OnDblClick = [this](TObject*) { DblClick(); };
    AlignControls();
}

void TRzSizePanel::SetSizeBarWidth(int value)
{
    sizeBarWidth = std::max(value, 0);
    AlignControls();
}

void TRzSizePanel::CloseHotSpot()
{
    if (hotSpotClosed)
        return;
    restoreExtent = Extent();
    hotSpotClosed = true;
    SetExtent(sizeBarWidth);
}

void TRzSizePanel::RestoreHotSpot()
{
    if (!hotSpotClosed)
        return;
    hotSpotClosed = false;
    SetExtent(restoreExtent);
}

void TRzSizePanel::AlignControls()
{
    // The bar takes the inner edge; what is left is the children's.
    TRect content = ClientRect();
    TRect strip = content;
    const int width = sizeBarWidth;
    switch (Align()) {
    case alTop:
        content.Bottom = strip.Top = std::max(content.Top, content.Bottom - width);
        break;
    case alBottom:
        content.Top = strip.Bottom = std::min(content.Bottom, content.Top + width);
        break;
    case alLeft:
        content.Right = strip.Left = std::max(content.Left, content.Right - width);
        break;
    case alRight:
        content.Left = strip.Right = std::min(content.Right, content.Left + width);
        break;
    default:
        strip = TRect{};
        break;
    }
    bar->SetBounds(strip.Left, strip.Top, strip.Width(), strip.Height());
    bar->SetVisible(strip.Width() > 0 && strip.Height() > 0);
    bar->SetCursor(ResizesHeight() ? crSizeNS : crSizeWE);
    AlignControlsWithin(content);
}

bool TRzSizePanel::ResizesHeight() const
{
    return Align() == alTop || Align() == alBottom;
}

int TRzSizePanel::Extent() const
{
    return ResizesHeight() ? Height() : Width();
}

void TRzSizePanel::SetExtent(int value)
{
    if (ResizesHeight())
        SetHeight(value);
    else
        SetWidth(value);
}

void TRzSizePanel::StartDrag(TMouseButton button, int x, int y)
{
    if (button != mbLeft)
        return;
    dragging = true;
    // In screen coordinates: the bar moves under the pointer as the panel grows.
    dragStart = bar->ClientToScreen(Point(x, y));
    dragStartExtent = Extent();
}

void TRzSizePanel::Drag(int x, int y)
{
    if (!dragging)
        return;
    const TPoint at = bar->ClientToScreen(Point(x, y));
    const int moved = ResizesHeight() ? at.Y - dragStart.Y : at.X - dragStart.X;
    // The bar of a panel at the top or left is its far edge, which grows away from the parent's
    // edge; at the bottom or right the panel grows towards the parent's origin.
    const int grown = Align() == alTop || Align() == alLeft ? moved : -moved;
    int most = std::numeric_limits<int>::max();
    if (Parent())
        most = (ResizesHeight() ? Parent()->ClientHeight() : Parent()->ClientWidth()) - ParentRoom;
    hotSpotClosed = false;
    SetExtent(std::max({sizeBarWidth, marginMin, std::min(dragStartExtent + grown, most)}));
}

void TRzSizePanel::PaintBar()
{
    // A raised strip: light on the top and left, shadow on the bottom and right.
    TCanvas& canvas = bar->Canvas();
    const int width = bar->Width();
    const int height = bar->Height();
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(clSilver);
    canvas.FillRect(Rect(0, 0, width, height));
    canvas.Pen().SetStyle(psSolid);
    canvas.Pen().SetColor(clWhite);
    canvas.MoveTo(0, height - 1);
    canvas.LineTo(0, 0);
    canvas.LineTo(width, 0);
    canvas.Pen().SetColor(clGray);
    canvas.MoveTo(width - 1, 0);
    canvas.LineTo(width - 1, height - 1);
    canvas.LineTo(-1, height - 1);
}
