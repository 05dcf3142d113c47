#pragma once

// The panes of a status bar: light controls side by side on a TRzStatusBar, each showing a
// caption in a frame, sizing itself to it when asked, and, for the glyph pane, a picture beside it.

#include "platform/ui/ExtCtrls.h"
#include "widgets/RzCommon.h"

#include <string>

class TRzStatusBar;

class TRzCustomStatusPane : public TGraphicControl
{
public:
    explicit TRzCustomStatusPane(TComponent* AOwner);
    ~TRzCustomStatusPane() override;

    TAlignment Alignment() const { return alignment; }
    virtual void SetAlignment(TAlignment value) { Change(alignment, value); }
    // The width follows the caption (DefaultWidth while it is empty).
    bool AutoSize() const { return autoSize; }
    void SetAutoSize(bool value) { ChangeAndFit(autoSize, value, false); }
    int DefaultWidth() const { return defaultWidth; }
    virtual void SetDefaultWidth(int value) { ChangeAndFit(defaultWidth, value, false); }
    // While blinking, the caption takes BlinkColor in every on phase of the shared blink timer.
    bool Blinking() const { return blinking; }
    virtual void SetBlinking(bool value);
    TColor BlinkColor() const { return blinkColor; }
    virtual void SetBlinkColor(TColor value) { Change(blinkColor, value); }
    // The phases of the timer every blinking control shares.
    virtual WORD BlinkIntervalOff() const;
    virtual void SetBlinkIntervalOff(WORD value);
    virtual WORD BlinkIntervalOn() const;
    virtual void SetBlinkIntervalOn(WORD value);
    // The gap between the pane's edge and its frame.
    int BorderWidth() const { return borderWidth; }
    virtual void SetBorderWidth(int value) { Change(borderWidth, value); }
    // The distance of a left or right aligned caption from the frame.
    int CaptionOffset() const { return captionOffset; }
    virtual void SetCaptionOffset(int value) { ChangeAndFit(captionOffset, value, true); }
    TColor FillColor() const { return fillColor; }
    virtual void SetFillColor(TColor value) { Change(fillColor, value); }
    TColor FlatColor() const { return flatColor; }
    virtual void SetFlatColor(TColor value) { Change(flatColor, value); }
    TFrameStyle FrameStyle() const { return frameStyle; }
    virtual void SetFrameStyle(TFrameStyle value) { Change(frameStyle, value); }

    // The width the caption needs.
    virtual int GetAutoWidth();
    // Where the caption goes: inside the border gap and the frame.
    virtual TRect GetTextRect() const;

    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

protected:
    void Paint() override;
    void DefaultHandler(TMessage& Message) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    virtual void DrawPaneCaption(const std::string& text);
    virtual void DrawPaneFrame();
    virtual void SetBlinkPhase(int state);
    // True when the pane's right edge is the bar's, where the bar's size grip lies under it.
    virtual bool IsAtBarEdge() const;
    // Sizes an auto-sized pane to GetAutoWidth.
    void AdjustPaneWidth();
    // The colour the pane shows outside its frame: its bar's.
    TColor PaneColor() const;

    template <class T> void Change(T& field, T value)
    {
        if (field == value)
            return;
        field = value;
        Invalidate();
    }
    // A change that alters the width the caption needs; repaint tells whether it shows too.
    template <class T> void ChangeAndFit(T& field, T value, bool repaint)
    {
        if (field == value)
            return;
        field = value;
        if (repaint)
            Invalidate();
        AdjustPaneWidth();
    }

private:
    TRzStatusBar* Bar() const;

    TAlignment alignment = taLeftJustify;
    bool autoSize = false;
    int defaultWidth = 40;
    bool blinking = false;
    TColor blinkColor = clHighlight;
    bool blinkPhase = false;
    int borderWidth = 1;
    int captionOffset = 2;
    TColor fillColor = clBtnFace;
    TColor flatColor = clBlack;
    TFrameStyle frameStyle = fsStatus;
    bool clickPending = false;
};

class TRzStatusPane : public TRzCustomStatusPane
{
public:
    using TRzCustomStatusPane::TRzCustomStatusPane;
};

enum TGlyphAlignment
{
    gaLeft,
    gaRight
};

// A pane with a picture beside its caption. The picture may be a strip of up to four equal images:
// the first shows while the pane is enabled, the second while it is disabled.
class TRzCustomGlyphStatus : public TRzCustomStatusPane
{
public:
    using TRzCustomStatusPane::TRzCustomStatusPane;

    const TBitmap& Glyph() const { return glyph; }
    // Copies the picture; a strip of square images (fewer than five) sets NumGlyphs to their count.
    virtual void SetGlyph(const TBitmap& value);
    TGlyphAlignment GlyphAlignment() const { return glyphAlignment; }
    virtual void SetGlyphAlignment(TGlyphAlignment value) { Change(glyphAlignment, value); }
    int GlyphOffset() const { return glyphOffset; }
    virtual void SetGlyphOffset(int value) { ChangeAndFit(glyphOffset, value, true); }
    // 1 to 4.
    int NumGlyphs() const { return numGlyphs; }
    virtual void SetNumGlyphs(int value) { Change(numGlyphs, value); }
    bool ShowGlyph() const { return showGlyph; }
    virtual void SetShowGlyph(bool value) { ChangeAndFit(showGlyph, value, true); }

    int GetAutoWidth() override;
    TRect GetTextRect() const override;

protected:
    void Paint() override;

private:
    // The width of one image of the strip.
    int ImageWidth() const { return glyph.Width() / numGlyphs; }
    void DrawGlyph();

    TBitmap glyph;
    TGlyphAlignment glyphAlignment = gaLeft;
    int glyphOffset = 2;
    int numGlyphs = 1;
    bool showGlyph = true;
};

class TRzGlyphStatus : public TRzCustomGlyphStatus
{
public:
    using TRzCustomGlyphStatus::TRzCustomGlyphStatus;
};
