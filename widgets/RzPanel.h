#pragma once

// A container panel whose edge is built of up to four layers, and the status bar made of it.

#include "platform/ui/DockTree.h"
#include "platform/ui/ExtCtrls.h"
#include "widgets/RzCommon.h"

#include <string>

// A panel whose edge is, from the outside in: a thin black frame, an outer border, a solid band
// and an inner border, each on its own sides and in a TFrameStyle. The children share what the
// edge leaves; the caption is drawn in it.
class TRzCustomPanel : public TCustomControl
{
public:
    explicit TRzCustomPanel(TComponent* AOwner);

    // An alBottom panel keeps its bottom edge when its height changes, an alRight one its right
    // edge when its width changes.
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

    TColor Color() const { return color; }
    // A change tells the children, so that those that take the panel's colour take it again.
    void SetColor(TColor value);
    TAlignment Alignment() const { return alignment; }
    void SetAlignment(TAlignment value) { Change(alignment, value); }
    TAlignmentVertical AlignmentVertical() const { return alignmentVertical; }
    virtual void SetAlignmentVertical(TAlignmentVertical value) { Change(alignmentVertical, value); }
    // The width of fsStatus and fsPopup borders.
    int BevelWidth() const { return bevelWidth; }
    void SetBevelWidth(int value) { ChangeLayout(bevelWidth, value); }
    // The width of the band between the borders.
    int BorderWidth() const { return borderWidth; }
    void SetBorderWidth(int value) { ChangeLayout(borderWidth, value); }
    TColor BorderColor() const { return borderColor; }
    virtual void SetBorderColor(TColor value) { Change(borderColor, value); }
    TFrameStyle BorderInner() const { return borderInner; }
    virtual void SetBorderInner(TFrameStyle value) { ChangeLayout(borderInner, value); }
    TFrameStyle BorderOuter() const { return borderOuter; }
    virtual void SetBorderOuter(TFrameStyle value) { ChangeLayout(borderOuter, value); }
    // The sides of both borders and of the band.
    TSides BorderSides() const { return borderSides; }
    virtual void SetBorderSides(TSides value) { ChangeLayout(borderSides, value); }
    // The light and dark colours of fsStatus and fsPopup borders.
    TColor BorderHighlight() const { return borderHighlight; }
    virtual void SetBorderHighlight(TColor value) { Change(borderHighlight, value); }
    TColor BorderShadow() const { return borderShadow; }
    virtual void SetBorderShadow(TColor value) { Change(borderShadow, value); }
    // The colour of an fsFlat border.
    TColor FlatColor() const { return flatColor; }
    virtual void SetFlatColor(TColor value) { Change(flatColor, value); }
    // The sides of the outermost one-pixel frame, drawn in black.
    TSides FrameSides() const { return frameSides; }
    virtual void SetFrameSides(TSides value) { ChangeLayout(frameSides, value); }

    // The area the edge leaves inside rect.
    virtual TRect ShrinkByBorders(const TRect& rect) const;

    // Controls docked into the panel, while it is a dock site using its dock manager, get a
    // caption bar with a close button; without, the toolkit's grabber.
    bool ShowDockClientCaptions() const { return showDockClientCaptions; }
    void SetShowDockClientCaptions(bool value) { Change(showDockClientCaptions, value); }

    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

protected:
    void Paint() override;
    void AlignControls() override;
    void DefaultHandler(TMessage& Message) override;
    std::unique_ptr<TDockTree> CreateDockManager() override;
    virtual void DrawPanelCaption(TRect rect);
    // Where the borders are drawn: the whole panel, unless it keeps a part for itself.
    virtual TRect PaintRect() const { return Rect(0, 0, Width(), Height()); }
    // What the borders and the band leave of it is the children's.
    virtual TRect ChildAreaRect() const { return ClientRect(); }
    // The width a border of this style takes on a side.
    int BorderWidthOf(TFrameStyle style) const;

    // Stores a changed value and repaints; ChangeLayout lays the children out again too.
    template <class T> void Change(T& field, T value)
    {
        if (StoreChanged(field, value))
            Invalidate();
    }
    template <class T> void ChangeLayout(T& field, T value)
    {
        if (!StoreChanged(field, value))
            return;
        AlignControls();
        Invalidate();
    }

    TRzLayeredEdge Edge() const;

private:
    TColor color = clBtnFace;
    TAlignment alignment = taCenter;
    TAlignmentVertical alignmentVertical = avCenter;
    int bevelWidth = 1;
    int borderWidth = 0;
    TColor borderColor = clBtnFace;
    TFrameStyle borderInner = fsNone;
    TFrameStyle borderOuter = fsRaised;
    TSides borderSides = sdAllSides;
    TColor borderHighlight = clBtnHighlight;
    TColor borderShadow = clBtnShadow;
    TColor flatColor = clBlack;
    TSides frameSides = sdNoSides;
    bool showDockClientCaptions = true;
};

// The dock manager of a panel: each docked control's zone has a 13-pixel caption bar with the
// control's caption and a close button, down its left edge in a panel at the top or bottom of
// its parent (the text turned to run upwards), across its top otherwise.
class TRzPanelDockManager : public TDockTree
{
public:
    TRzPanelDockManager(TRzCustomPanel* APanel, const std::string& CaptionFace);

    TRect CloseButtonRect(const TRect& Zone) const override;

protected:
    void PaintDockFrame(TCanvas& Canvas, TControl* Control, const TRect& Rect) override;
    // The caption bar of a zone.
    virtual TRect CaptionBarRect(const TRect& Zone) const;

    TRzCustomPanel* Panel() const { return panel; }

private:
    TRzCustomPanel* panel;
    TFont captionFont;
};

class TRzPanel : public TRzCustomPanel
{
public:
    using TRzCustomPanel::TRzCustomPanel;
};

// A panel at the bottom of its form that holds the status panes side by side, with a size grip
// in its lower right corner, or shows one caption instead of them. The desktop draws its controls
// in the new style, so the bar is 19 pixels high and borderless unless told otherwise.
class TRzStatusBar : public TRzCustomPanel
{
public:
    explicit TRzStatusBar(TComponent* AOwner);

    // The panel's client area, widened by one pixel at each end (so the panes touch the bar's ends)
    // and lowered by one; in simple mode only lowered by two.
    TRect ClientRect() const override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

    // The borderless style of the new-style desktop, 19 pixels high; AutoStyle stays True.
    virtual void ApplyAutoStyle();
    bool AutoStyle() const { return autoStyle; }
    void SetAutoStyle(bool value) { autoStyle = value; }
    // A write that changes a border leaves the automatic style for good.
    void SetBorderInner(TFrameStyle value) override;
    void SetBorderOuter(TFrameStyle value) override;
    void SetBorderSides(TSides value) override;
    void SetFrameSides(TSides value) override;

    bool AutoScalePanes() const { return autoScalePanes; }
    void SetAutoScalePanes(bool value) { autoScalePanes = value; }
    bool ShowSizeGrip() const { return showSizeGrip; }
    virtual void SetShowSizeGrip(bool value);
    const std::string& SimpleCaption() const { return simpleCaption; }
    virtual void SetSimpleCaption(const std::string& value);
    bool SimpleStatus() const { return simpleStatus; }
    virtual void SetSimpleStatus(bool value);

    // The grip: the rightmost pixels over the full height, which size the form from its lower
    // right corner while it is not maximized.
    static constexpr int GripWidth = 13;
    bool InSizeGrip(int x) const;
    // A left press at X (bar coordinates) in a grip that shows starts sizing the form; true then.
    // The panes over the grip pass their presses there.
    bool PressGrip(TMouseButton Button, int X);

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;

private:
    // The grip shows and works only while the form can be sized.
    bool GripActive() const;
    void PaintSizeGrip();
    void ScalePanes(int previous);

    bool autoScalePanes = false;
    bool autoStyle = true;
    bool showSizeGrip = true;
    std::string simpleCaption;
    bool simpleStatus = false;
    bool firstResize = true;
};
