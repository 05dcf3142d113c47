#pragma once

#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Types.h"

#include <memory>
#include <string>

class TTBCustomItem;
class TTBImageList;
class TTBView;
struct TTBLoopState;

// Viewer state bits: repaint through an off-screen bitmap next time, and a
// separator that the layout made a row break.
inline constexpr unsigned tbisInvalidated = 0x01;
inline constexpr unsigned tbisLineSep = 0x02;

// One item as one view shows it: a button on a toolbar or an entry in a menu.
// The view measures it, places it, and paints it through it.
class TTBItemViewer
{
public:
    TTBItemViewer(TTBView* AView, TTBCustomItem* AItem) : View(AView), Item(AItem) {}
    virtual ~TTBItemViewer() = default;
    TTBItemViewer(const TTBItemViewer&) = delete;
    TTBItemViewer& operator=(const TTBItemViewer&) = delete;

    // In the view window's client coordinates; set by the layout.
    TRect BoundsRect;
    // Partly outside the visible part of a scrolling popup.
    bool Clipped = false;
    TTBView* const View;
    TTBCustomItem* const Item;
    // Hidden by the chevron: it did not fit.
    bool OffEdge = false;
    bool Show = false;
    unsigned State = 0;

    // The size the item needs, measured with the canvas's font.
    virtual TSize CalcSize(const TCanvas& Canvas) const;
    // Paints the item into the canvas at ClientAreaRect, the viewer's rectangle
    // in its own coordinates. The canvas's font and brush are already those of
    // the item's state.
    virtual void Paint(TCanvas& Canvas, const TRect& ClientAreaRect, bool IsSelected, bool IsPushed,
                       bool UseDisabledShadow);
    virtual void DrawItemCaption(TCanvas& Canvas, const TRect& ARect, const std::string& ACaption,
                                 bool ADrawDisabledShadow, unsigned AFormat) const;
    // The caption up to its first TAB: what follows is the shortcut text.
    virtual std::string GetCaptionText() const;
    virtual bool CaptionShown() const;
    // The item's hint; a toolbar button without a hint of its own is named by its caption, without
    // accelerator marks or a trailing ellipsis or colon (a menu entry shows its caption already).
    std::string GetHintText() const;
    // For a split button, whether (X, Y), relative to the viewer, lies left of
    // its arrow part.
    virtual bool IsPtInButtonPart(int X, int Y) const;

    // The tracking loop's mouse, at X, Y relative to the viewer.
    virtual void MouseDown(TShiftState Shift, int X, int Y, TTBLoopState& Loop);
    virtual void MouseUp(int X, int Y, TTBLoopState& Loop);
    // The viewer became the selected one, or stopped being it.
    virtual void Entering();
    virtual void Leaving();
    // The view stopped holding the mouse for the viewer.
    virtual void LosingCapture();

    // Drawn as a toolbar button (on a toolbar, or asked for by the item's
    // options).
    bool IsToolbarStyle() const;
    // Sized as a toolbar button.
    bool IsToolbarSize() const;
    // On a vertical toolbar, with the caption turned to read downwards.
    bool IsRotated() const;
    bool ImageShown() const;
    // The item's own images, else those its parents give their submenus.
    TTBImageList* GetImageList() const;
    // A submenu item shown with an arrow: a split button, or a drop-down arrow
    // asked for.
    bool HasArrow() const;

protected:
    // The item is enabled, or the view shows it for editing.
    bool Usable() const;
};

// A line between groups: a gap on a toolbar, a row in a menu.
class TTBSeparatorItemViewer : public TTBItemViewer
{
public:
    using TTBItemViewer::TTBItemViewer;

    TSize CalcSize(const TCanvas& Canvas) const override;
    void Paint(TCanvas& Canvas, const TRect& ClientAreaRect, bool IsSelected, bool IsPushed,
               bool UseDisabledShadow) override;
};
