#pragma once

#include "platform/vcl/ExtCtrls.h"

// A panel the user resizes by the size bar along its inner edge: the bottom edge of a panel
// aligned to the top, the top edge of one aligned to the bottom, the right edge of one aligned to
// the left, the left edge of one aligned to the right (aligned otherwise, it has no bar).
// Dragging the bar with the left button changes the panel's height, or its width for a panel at
// a side; a double click on the bar fires the panel's OnDblClick. The children share the area
// beside the bar.
class TRzSizePanel : public TPanel
{
public:
    explicit TRzSizePanel(TComponent* AOwner);

    int SizeBarWidth() const { return sizeBarWidth; }
    void SetSizeBarWidth(int value);
    // The least size a drag of the bar leaves the panel, so that what it must show stays in view.
    int MarginMin() const { return marginMin; }
    void SetMarginMin(int value) { marginMin = value; }

    // Collapses the panel to its size bar and remembers its size; RestoreHotSpot gives it back.
    // Between the two, a size set by the program is the panel's size until the next close.
    void CloseHotSpot();
    void RestoreHotSpot();
    bool HotSpotClosed() const { return hotSpotClosed; }

    // What a drag leaves of the parent's client area beside the panel, so that the rest of the
    // parent stays in reach.
    static constexpr int ParentRoom = 20;

protected:
    void AlignControls() override;

private:
    // True for a panel at the top or bottom, which the bar makes taller or shorter.
    bool ResizesHeight() const;
    int Extent() const;
    void SetExtent(int value);
    void StartDrag(TMouseButton button, int x, int y);
    void Drag(int x, int y);
    void PaintBar();

    TPaintBox* bar = nullptr;
    int sizeBarWidth = 4;
    int marginMin = 0;
    bool hotSpotClosed = false;
    int restoreExtent = 0;
    bool dragging = false;
    TPoint dragStart;
    int dragStartExtent = 0;
};
