/*
 * Draws status bar panes and answers their mouse, blink and text messages. Painting goes frame
 * first, then caption, then the glyph pane's picture, all placed from the virtual GetTextRect, so
 * narrowing that rectangle moves the caption aside. A change of text or of a measured setting runs
 * through AdjustPaneWidth, which asks the virtual GetAutoWidth. Blinking is driven from outside: a
 * shared timer object holds the intervals, and messages tell each pane its phase.
 */
#include "widgets/RzStatus.h"

#include "platform/ui/Messages.h"
#include "widgets/RzPanel.h"

#include <algorithm>
#include <cstdlib>

namespace {
// The pixels left of the bar's right edge where a press belongs to the bar's size grip.
constexpr int GripReach = 12;
} // namespace

// Joins the blinking controls at once, though blinking starts off: until SetBlinking(true) the
// pane answers CM_QUERYBLINK with 0 and ignores CM_BLINKTOGGLE. The destructor must leave again,
// or the shared list would keep a dead pane.
TRzCustomStatusPane::TRzCustomStatusPane(TComponent* AOwner) : TGraphicControl(AOwner)
{
    SetBounds(0, 0, 100, 20);
    JoinBlinkingControls(this);
}

TRzCustomStatusPane::~TRzCustomStatusPane()
{
    LeaveBlinkingControls(this);
}

void TRzCustomStatusPane::SetBlinking(bool value)
{
    if (blinking == value)
        return;
    blinking = value;
    // Turned on, the pane waits for the next tick; turned off, it shows its own colour at once.
    if (!blinking) {
        blinkPhase = false;
        Invalidate();
    }
}

WORD TRzCustomStatusPane::BlinkIntervalOff() const
{
    return BlinkingControls->IntervalOff();
}

void TRzCustomStatusPane::SetBlinkIntervalOff(WORD value)
{
    BlinkingControls->SetIntervalOff(value);
}

WORD TRzCustomStatusPane::BlinkIntervalOn() const
{
    return BlinkingControls->IntervalOn();
}

void TRzCustomStatusPane::SetBlinkIntervalOn(WORD value)
{
    BlinkingControls->SetIntervalOn(value);
}

int TRzCustomStatusPane::GetAutoWidth()
{
    if (Caption().empty())
        return defaultWidth;
    TCanvas screen;
    screen.Font() = Font();
    // With the default border 1 and offset 2, a caption 50 pixels wide gives 50 + 2 + 2 + 6 = 60.
    return screen.TextWidth(Caption()) + 2 * borderWidth + captionOffset + 6;
}

TRect TRzCustomStatusPane::GetTextRect() const
{
    const int inset = borderWidth + FrameStyleWidth(frameStyle);
    return Rect(inset, inset, Width() - inset, Height() - inset);
}

void TRzCustomStatusPane::AdjustPaneWidth()
{
    if (autoSize)
        SetWidth(GetAutoWidth());
}

TColor TRzCustomStatusPane::PaneColor() const
{
    if (const auto* panel = dynamic_cast<const TRzCustomPanel*>(Parent()))
        return panel->Color();
    return clBtnFace;
}

TRzStatusBar* TRzCustomStatusPane::Bar() const
{
    return dynamic_cast<TRzStatusBar*>(Parent());
}

bool TRzCustomStatusPane::IsAtBarEdge() const
{
    const TRzStatusBar* bar = Bar();
    return bar && Left() + Width() >= bar->ClientRect().Right;
}

void TRzCustomStatusPane::Paint()
{
    DrawPaneFrame();
    DrawPaneCaption(Caption());
}

void TRzCustomStatusPane::DrawPaneFrame()
{
    TCanvas& canvas = Canvas();
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(ColorToRGB(PaneColor()));
    canvas.FillRect(Rect(0, 0, Width(), Height()));
    canvas.Pen().SetWidth(1);
    const TRect frame = Rect(borderWidth, borderWidth, Width() - borderWidth, Height() - borderWidth);
    if (frameStyle == fsFlat)
        PaintFrameSides(canvas, frame, flatColor, flatColor, sdAllSides);
    else
        PaintStyledBorder(canvas, frame, frameStyle);
}

// Colours are resolved by ColorToRGB at each paint, so a changed system colour shows at the next
// one. The blink colour replaces the font's only while the pane is enabled, since the disabled
// look sets its own two colours.
void TRzCustomStatusPane::DrawPaneCaption(const std::string& text)
{
    TCanvas& canvas = Canvas();
    canvas.Font() = Font();
    canvas.Font().SetColor(ColorToRGB(blinkPhase ? blinkColor : Font().Color()));
    const TRect r = GetTextRect();
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(ColorToRGB(fillColor));
    const int textWidth = canvas.TextWidth(text);
    int x = r.Left + captionOffset + 1;
    // In a text rectangle from 2 to 98, a centred caption 30 pixels wide starts at 2 + 48 - 15 =
    // 35.
    if (alignment == taRightJustify)
        x = r.Right - captionOffset - 1 - textWidth;
    else if (alignment == taCenter)
        x = r.Left + (r.Right - r.Left) / 2 - textWidth / 2;
    // Measured on a fixed sample with a capital and a descender, so the line keeps its height
    // whatever the caption says.
    const int y = r.Top + (r.Bottom - r.Top - canvas.TextHeight("Pp")) / 2;
    if (Enabled()) {
        canvas.TextRect(r, x, y, text);
        return;
    }
    // Embossed: a light copy down-right under the grey text.
    canvas.Font().SetColor(ColorToRGB(clBtnHighlight));
    canvas.TextRect(r, x + 1, y + 1, text);
    canvas.Font().SetColor(ColorToRGB(clGrayText));
    // A solid brush here would fill the rectangle again and wipe out the light copy just drawn.
    canvas.Brush().SetStyle(bsClear);
    canvas.TextRect(r, x, y, text);
}

// Only 1 means the on phase; any other state shows the font's own colour.
void TRzCustomStatusPane::SetBlinkPhase(int state)
{
    blinkPhase = state == 1;
    Repaint();
}

// The base class handles each message first, so the pane's answer to CM_QUERYBLINK is written last
// and stands.
void TRzCustomStatusPane::DefaultHandler(TMessage& Message)
{
    TGraphicControl::DefaultHandler(Message);
    FireMouseEnterLeave(Message, this, OnMouseEnter, OnMouseLeave);
    switch (Message.Msg) {
    case CM_TEXTCHANGED:
        Invalidate();
        AdjustPaneWidth();
        break;
    case CM_ENABLEDCHANGED:
        Invalidate();
        break;
    case CM_QUERYBLINK:
        Message.Result = blinking ? 1 : 0;
        break;
    case CM_BLINKTOGGLE:
        if (blinking)
            SetBlinkPhase(static_cast<int>(Message.WParam));
        break;
    default:
        break;
    }
}

void TRzCustomStatusPane::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // The bar's size grip lies under the end of the last pane; where it shows, a press there sizes
    // the form. Where it does not (a maximized form), the press is the pane's.
    TRzStatusBar* bar = Bar();
    // The grip is measured in the bar's coordinates, X in the pane's. The bar is used only after
    // IsAtBarEdge has found one, so the order of these tests matters for a pane with another
    // parent.
    const int barX = Left() + X;
    if (IsAtBarEdge() && bar->ClientRect().Right - barX <= GripReach && bar->PressGrip(Button, barX))
        return;
    // Pressing another button while the left one is held clears this, and the left release then
    // makes no click.
    clickPending = Button == mbLeft;
    TGraphicControl::MouseDown(Button, Shift, X, Y);
}

void TRzCustomStatusPane::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TGraphicControl::MouseUp(Button, Shift, X, Y);
    // Only a press the pane took clicks it: one that sized the form did not.
    if (Button != mbLeft || !clickPending)
        return;
    // Cleared before Click runs, and also when the release falls outside the pane, so one press
    // gives at most one click.
    clickPending = false;
    if (X >= 0 && X < Width() && Y >= 0 && Y < Height())
        Click();
}

void TRzCustomGlyphStatus::SetGlyph(const TBitmap& value)
{
    glyph.Assign(value);
    const int width = glyph.Width();
    // A 64 by 16 strip gives 4 images; 80 by 16 would give 5 and counts as a single picture. When
    // the width is no multiple of the height, as with 40 by 16, the count set before stays.
    const int height = glyph.Height();
    if (height != 0 && width % height == 0)
        numGlyphs = width / height < 5 ? width / height : 1;
    Invalidate();
    AdjustPaneWidth();
}

// A 16 pixel image with the default offset 2 adds 18 to the caption's width. The offset counts
// even while the glyph is hidden.
int TRzCustomGlyphStatus::GetAutoWidth()
{
    return TRzCustomStatusPane::GetAutoWidth() + glyphOffset + (showGlyph ? ImageWidth() : 0);
}

TRect TRzCustomGlyphStatus::GetTextRect() const
{
    TRect rect = TRzCustomStatusPane::GetTextRect();
    if (!showGlyph)
        return rect;
    if (glyphAlignment == gaLeft)
        rect.Left += ImageWidth() + glyphOffset;
    else
        rect.Right -= ImageWidth() + glyphOffset;
    return rect;
}

void TRzCustomGlyphStatus::Paint()
{
    TRzCustomStatusPane::Paint();
    if (showGlyph)
        DrawGlyph();
}

void TRzCustomGlyphStatus::DrawGlyph()
{
    TCanvas& canvas = Canvas();
    const int w = ImageWidth();
    const TRect textRect = GetTextRect();
    // A picture taller than the text rectangle loses its lower rows instead of being scaled.
    const int h = std::min(glyph.Height(), textRect.Bottom - textRect.Top);
    // Disabled, a strip of 16 pixel images is read from 16 to 32; a single picture is drawn the
    // same in both states.
    const int image = !Enabled() && numGlyphs >= 2 ? 1 : 0;
    const TRect source = Rect(image * w, 0, (image + 1) * w, h);
    int x = glyphAlignment == gaRight ? Width() - w - glyphOffset - BorderWidth() - 2
                                      : glyphOffset + BorderWidth();
    x += FrameStyleWidth(FrameStyle());
    const int y = BorderWidth() + std::abs(Height() - h - BorderWidth() - 1) / 2;
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(ColorToRGB(FillColor()));
    // The caption's rectangle begins right of the picture, so the strip between the frame and the
    // caption needs its own fill.
    if (glyphAlignment == gaLeft)
        canvas.FillRect(
            Rect(TRzCustomStatusPane::GetTextRect().Left, textRect.Top, textRect.Left, textRect.Bottom));
    // The strip's lower left pixel is its see-through colour: the fill shows there.
    canvas.FillRect(Rect(x, y, x + w, y + h));
    if (w > 0 && h > 0)
        canvas.DrawTransparent(Rect(x, y, x + w, y + h), glyph, source, glyph.Canvas().Pixels(0, h - 1));
}
