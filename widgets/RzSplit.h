#pragma once

#include "widgets/RzPanel.h"

#include <memory>

class TGhostBar;

// How the size bar looks: plain, or with a pair of grooves or of bumps along its middle.
enum TSplitterStyle
{
    ssStandard,
    ssGroove,
    ssBump
};

// A panel the user resizes by the size bar along its inner edge: the bottom edge of a panel
// aligned to the top, the top edge of one aligned to the bottom, the right edge of one aligned to
// the left, the left edge of one aligned to the right (aligned otherwise, it has no bar).
// Dragging the bar with the left button shows where it goes and resizes the panel, within its
// margins, once the button is released. The hot spot in the middle of the bar collapses the panel
// to the bar with one click and restores it with the next.
class TRzCustomSizePanel : public TRzCustomPanel
{
public:
    explicit TRzCustomSizePanel(TComponent* AOwner);
    ~TRzCustomSizePanel() override;

    // The toolkit's alignment, after which the bar follows to the new inner edge.
    void SetAlign(TAlign value);

    int SizeBarWidth() const { return sizeBarWidth; }
    virtual void SetSizeBarWidth(int value) { ChangeLayout(sizeBarWidth, value); }
    // Grooves and bumps need a bar of at least 6 pixels, which they widen a thinner one to.
    TSplitterStyle SizeBarStyle() const { return sizeBarStyle; }
    virtual void SetSizeBarStyle(TSplitterStyle value);
    // A drag resizes the panel at each move instead of showing where the bar goes.
    bool RealTimeDrag() const { return realTimeDrag; }
    void SetRealTimeDrag(bool value) { realTimeDrag = value; }
    // The bar cannot be dragged.
    bool LockBar() const { return lockBar; }
    void SetLockBar(bool value) { lockBar = value; }
    // The panel's least extent beyond its bar; negative counts as 0.
    int MarginMin() const { return marginMin; }
    virtual void SetMarginMin(int value) { SetMargin(marginMin, value, marginMax); }
    // The room the panel leaves free in its parent.
    int MarginMax() const { return marginMax; }
    virtual void SetMarginMax(int value) { SetMargin(marginMax, value, marginMin); }

    // Showing the hot spot widens a thinner bar to 7 pixels; hiding it forgets that the panel
    // was collapsed, without resizing it.
    bool HotSpotVisible() const { return hotSpotVisible; }
    virtual void SetHotSpotVisible(bool value);
    // The hot spot's fill while the mouse is over it.
    TColor HotSpotHighlight() const { return hotSpotHighlight; }
    virtual void SetHotSpotHighlight(TColor value) { Change(hotSpotHighlight, value); }
    // The hot spot's length as a percentage of the bar's.
    int HotSpotSizePercent() const { return hotSpotSizePercent; }
    virtual void SetHotSpotSizePercent(int value) { Change(hotSpotSizePercent, value); }
    // A hot-spot click collapses the panel to the bar alone, ignoring MarginMin.
    bool HotSpotIgnoreMargins() const { return hotSpotIgnoreMargins; }
    void SetHotSpotIgnoreMargins(bool value) { hotSpotIgnoreMargins = value; }

    // Collapses the panel to MarginMin and its bar, remembering its size; RestoreHotSpot gives it
    // back. Each does nothing when the panel already is so.
    void CloseHotSpot();
    void RestoreHotSpot();
    bool HotSpotClosed() const { return hotSpotClosed; }
    // Forgets the collapse without resizing.
    virtual void ClearHotSpotClosed() { hotSpotClosed = false; }
    // The size a restore gives.
    int HotSpotPosition() const { return restoreExtent; }

    // In the panel's coordinates.
    virtual TRect GetSizeBarRect() const;
    // The middle HotSpotSizePercent of the bar.
    TRect HotSpotRect() const;
    // The parent's client area less every panel aligned to one of its edges, this one included.
    virtual TRect GetParentFreeRect() const;
    // How far the panel could reach into its parent.
    virtual int GetAvailableExtent() const;
    // Keeps a bar position, measured from the panel's top or left edge, within the margins.
    virtual void ClampBarPosition(int& position) const;

    // After a hot-spot click has collapsed or restored the panel.
    TNotifyEvent OnHotSpotClick;

    // True once the user has changed the panel's size: by dragging its bar, by a hot-spot click, or
    // by a double click whose handler resized it. Sizes the program gives it do not count, so that
    // what is kept of a size across runs is the user's.
    bool SizedByUser() const { return sizedByUser; }
    void DblClick() override;

protected:
    void Paint() override;
    TRect PaintRect() const override;
    // What the bar and the pixel beside it leave.
    TRect ChildAreaRect() const override;
    void DefaultHandler(TMessage& Message) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    std::unique_ptr<TDockTree> CreateDockManager() override;

    virtual void DrawGhostBar(int position);
    virtual void DrawHotSpot(bool highlighted);
    virtual void DrawSizeBar();

private:
    // True for a bar across the panel (a panel at the top or bottom), which sizes its height.
    bool HorizontalBar() const;
    void SetMargin(int& margin, int value, int other);
    int Extent() const;
    void SetExtent(int value);
    // Gives the panel the size the bar at Position makes; Extra is the pixel a live drag adds.
    void ApplyBarPosition(int position, int extra);
    // Where the pointer is along the bar's direction of travel, in the parent's coordinates, which
    // stay put while a live drag moves the panel.
    int TravelCoordinate(int X, int Y) const;
    // The extent a collapse leaves.
    int ClosedExtent(bool ignoreMargins) const;
    // Collapses or reopens the panel, as a hot-spot click does.
    void ToggleHotSpot();
    void TrackHotSpot(int x, int y);
    bool InHotSpot(int x, int y) const;

    int sizeBarWidth = 4;
    TSplitterStyle sizeBarStyle = ssStandard;
    bool realTimeDrag = false;
    bool lockBar = false;
    int marginMin = 0;
    int marginMax = 0;
    bool hotSpotVisible = false;
    TColor hotSpotHighlight = clWindow;
    int hotSpotSizePercent = 40;
    bool hotSpotIgnoreMargins = false;
    bool hotSpotClosed = false;
    bool sizedByUser = false;
    int restoreExtent = 100;

    bool dragging = false;
    bool hotSpotPressed = false;
    bool overHotSpot = false;
    int startPosition = 0;
    int startWidth = 0;
    int startHeight = 0;
    int pressCoordinate = 0;
    int lastPosition = 0;
    std::unique_ptr<TGhostBar> ghost;
};

// The dock manager of a size panel that is a dock site. The docked controls share the area the
// bar leaves (the children's area), so their caption bars never reach into the size bar, which
// the panel paints before them.
class TRzSizePanelDockManager : public TRzPanelDockManager
{
public:
    explicit TRzSizePanelDockManager(TRzCustomSizePanel* APanel) : TRzPanelDockManager(APanel, "Arial") {}
};

class TRzSizePanel : public TRzCustomSizePanel
{
public:
    using TRzCustomSizePanel::TRzCustomSizePanel;
};
