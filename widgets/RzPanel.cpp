/*
 * Lays out and paints a bordered panel, the caption bars of windows docked in it, and a status bar
 * built on it. The border settings are gathered into one TRzLayeredEdge on demand, so that child
 * alignment and painting start from the same values. The status bar's SetBounds compares the size
 * before and after the panel's own and passes a changed width on to its panes. GripActive decides
 * for painting, pressing and cursor alike whether the size grip is there.
 */
#include "widgets/RzPanel.h"

#include "platform/ui/DrawText.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Tracking.h"

#include <cmath>

TRzCustomPanel::TRzCustomPanel(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetBounds(0, 0, 185, 41);
}

void TRzCustomPanel::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    // A bottom-aligned panel grows upwards: the top passed in is replaced so that the bottom edge
    // stays. At Top 100 and Height 41, a new height of 61 gives Top 80. A right-aligned one keeps
    // its right edge in the same way.
    if (Align() == alBottom && AHeight != Height())
        ATop = Top() + Height() - AHeight;
    if (Align() == alRight && AWidth != Width())
        ALeft = Left() + Width() - AWidth;
    TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TRzCustomPanel::SetColor(TColor value)
{
    if (!StoreChanged(color, value))
        return;
    Invalidate();
    Perform(CM_COLORCHANGED);
}

TRzLayeredEdge TRzCustomPanel::Edge() const
{
    TRzLayeredEdge edge;
    edge.FrameSides = frameSides;
    edge.Outer = borderOuter;
    edge.Inner = borderInner;
    edge.Sides = borderSides;
    edge.BandWidth = borderWidth;
    edge.BandColor = borderColor;
    edge.Highlight = borderHighlight;
    edge.Shadow = borderShadow;
    edge.Flat = flatColor;
    edge.BevelWidth = bevelWidth;
    return edge;
}

int TRzCustomPanel::BorderWidthOf(TFrameStyle style) const
{
    return Edge().WidthOf(style);
}

TRect TRzCustomPanel::ShrinkByBorders(const TRect& rect) const
{
    return Edge().ShrinkByBorders(rect);
}

void TRzCustomPanel::AlignControls()
{
    AlignControlsWithin(ShrinkByBorders(InsetRect(ChildAreaRect(), borderWidth)));
}

void TRzCustomPanel::Paint()
{
    TCanvas& canvas = Canvas();
    // The edge returns the area left inside it, which is filled before the caption goes on top.
    // The clear brush keeps the text from painting a background of its own.
    const TRect rect = Edge().Paint(canvas, PaintRect());
    FillWith(canvas, rect, color);
    canvas.Brush().SetStyle(bsClear);
    DrawPanelCaption(rect);
}

void TRzCustomPanel::DrawPanelCaption(TRect rect)
{
    const std::string& text = Caption();
    if (text.empty())
        return;
    TCanvas& canvas = Canvas();
    canvas.Font() = Font();
    rect.Left += 1;
    const int height = canvas.TextHeight(text);
    switch (alignmentVertical) {
    case avCenter:
        // Floor differs from integer division when the caption is taller than its area: from 0 to
        // 10 with a height of 13, Top is -2, not -1.
        rect.Top = static_cast<int>(std::floor((rect.Top + rect.Bottom - height) / 2.0));
        rect.Bottom = rect.Top + height;
        break;
    case avBottom:
        rect.Top = rect.Bottom - height - 1;
        break;
    case avTop:
        break;
    }
    const unsigned format = alignment == taLeftJustify    ? DT_LEFT
                            : alignment == taRightJustify ? DT_RIGHT
                                                          : DT_CENTER;
    if (Enabled()) {
        canvas.Font().SetColor(ColorToRGB(Font().Color()));
        DrawText(canvas, text, rect, format);
        return;
    }
    // Embossed: a light copy one pixel down and right under the grey text.
    canvas.Font().SetColor(ColorToRGB(clBtnHighlight));
    DrawText(canvas, text, Rect(rect.Left + 1, rect.Top + 1, rect.Right + 1, rect.Bottom + 1), format);
    canvas.Font().SetColor(ColorToRGB(clGrayText));
    DrawText(canvas, text, rect, format);
}

void TRzCustomPanel::DefaultHandler(TMessage& Message)
{
    TCustomControl::DefaultHandler(Message);
    FireMouseEnterLeave(Message, this, OnMouseEnter, OnMouseLeave);
    switch (Message.Msg) {
    case CM_ENABLEDCHANGED:
        Invalidate();
        // The panel's state is written into each child and the child's earlier one is not kept: a
        // child disabled on its own is enabled again with the panel.
        for (int i = 0; i < ControlCount(); ++i)
            Controls(i)->SetEnabled(Enabled());
        break;
    default:
        break;
    }
}

std::unique_ptr<TDockTree> TRzCustomPanel::CreateDockManager()
{
    return std::make_unique<TRzPanelDockManager>(this, "Verdana");
}

TRzPanelDockManager::TRzPanelDockManager(TRzCustomPanel* APanel, const std::string& CaptionFace)
    : TDockTree(APanel), panel(APanel)
{
    // The close button's offsets in CloseButtonRect are fitted to this thickness, so the two must
    // change together.
    GrabberSize = 13;
    captionFont.SetName(CaptionFace);
    captionFont.SetSize(8);
    captionFont.SetColor(clCaptionText);
}

TRect TRzPanelDockManager::CaptionBarRect(const TRect& Zone) const
{
    if (GrabbersOnTop())
        return Rect(Zone.Left, Zone.Top, Zone.Right, Zone.Top + GrabberSize);
    return Rect(Zone.Left, Zone.Top, Zone.Left + GrabberSize, Zone.Bottom);
}

TRect TRzPanelDockManager::CloseButtonRect(const TRect& Zone) const
{
    if (!panel->ShowDockClientCaptions())
        return TDockTree::CloseButtonRect(Zone);
    const TRect bar = CaptionBarRect(Zone);
    if (GrabbersOnTop())
        return Rect(bar.Right - 14, bar.Top + 1, bar.Right - 1, bar.Top + 12);
    return Rect(bar.Left + 1, bar.Top + 1, bar.Left + 12, bar.Top + 13);
}

void TRzPanelDockManager::PaintDockFrame(TCanvas& Canvas, TControl* Control, const TRect& Rect)
{
    if (!panel->ShowDockClientCaptions()) {
        TDockTree::PaintDockFrame(Canvas, Control, Rect);
        return;
    }
    const TRect bar = CaptionBarRect(Rect);
    FillWith(Canvas, bar, clActiveCaption);
    Canvas.Brush().SetStyle(bsClear);
    // The canvas's text alignment is put back at the end; font and brush stay as set here.
    const unsigned align = Canvas.TextAlign();
    if (GrabbersOnTop()) {
        Canvas.Font() = captionFont;
        Canvas.Font().SetColor(ColorToRGB(clCaptionText));
        Canvas.SetTextAlign(TA_LEFT | TA_TOP);
        Canvas.TextOut(bar.Left + 2, bar.Top, Control->Caption());
    } else {
        // Upwards from the bar's foot, the baseline along its right side.
        Canvas.Font() = CreateAngledFont(captionFont, 90);
        Canvas.Font().SetColor(ColorToRGB(clCaptionText));
        Canvas.SetTextAlign(TA_LEFT | TA_BASELINE);
        Canvas.TextOut(bar.Right - 2, bar.Bottom - 3, Control->Caption());
    }
    Canvas.SetTextAlign(align);
    DrawCaptionCloseButton(Canvas, CloseButtonRect(Rect));
}

TRzStatusBar::TRzStatusBar(TComponent* AOwner) : TRzCustomPanel(AOwner)
{
    SetAlign(alBottom);
    ApplyAutoStyle();
}

TRect TRzStatusBar::ClientRect() const
{
    // From a base area of 0, 0, 400, 19 the simple bar gets 0, 2, 400, 20 and one with panes -1,
    // 1, 401, 20. Paint and PaintSizeGrip take the extra bottom pixel off again, so they depend on
    // it.
    TRect rect = TRzCustomPanel::ClientRect();
    rect.Bottom += 1;
    if (simpleStatus) {
        rect.Top = 2;
    } else {
        rect.Top = 1;
        rect.Left -= 1;
        rect.Right += 1;
    }
    return rect;
}

void TRzStatusBar::ApplyAutoStyle()
{
    // The panel's setters are named outright, because the bar's own would compare the values and
    // could switch autoStyle off.
    TRzCustomPanel::SetBorderInner(fsNone);
    TRzCustomPanel::SetBorderOuter(fsNone);
    TRzCustomPanel::SetBorderSides(sdAllSides);
    TRzCustomPanel::SetFrameSides(sdNoSides);
    SetHeight(19);
    SetBorderWidth(0);
}

void TRzStatusBar::SetBorderInner(TFrameStyle value)
{
    // Compared before the panel stores the value, while BorderInner still gives the old one. A
    // differing value turns autoStyle off, and none of the four style setters turns it on again.
    autoStyle = autoStyle && value == BorderInner();
    TRzCustomPanel::SetBorderInner(value);
}

void TRzStatusBar::SetBorderOuter(TFrameStyle value)
{
    autoStyle = autoStyle && value == BorderOuter();
    TRzCustomPanel::SetBorderOuter(value);
}

void TRzStatusBar::SetBorderSides(TSides value)
{
    autoStyle = autoStyle && value == BorderSides();
    TRzCustomPanel::SetBorderSides(value);
}

void TRzStatusBar::SetFrameSides(TSides value)
{
    autoStyle = autoStyle && value == FrameSides();
    TRzCustomPanel::SetFrameSides(value);
}

void TRzStatusBar::SetShowSizeGrip(bool value)
{
    showSizeGrip = value;
    Invalidate();
}

void TRzStatusBar::SetSimpleCaption(const std::string& value)
{
    simpleCaption = value;
    Invalidate();
}

void TRzStatusBar::SetSimpleStatus(bool value)
{
    if (simpleStatus == value)
        return;
    simpleStatus = value;
    // Each child's visibility is overwritten, so a pane hidden on its own shows again when the
    // simple mode ends. The early return above keeps a repeated call from doing this.
    for (int i = 0; i < ControlCount(); ++i)
        Controls(i)->SetVisible(!simpleStatus);
    Invalidate();
}

void TRzStatusBar::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    // Taken before the panel's call changes it. A mere move returns below, so it neither scales
    // the panes nor uses up firstResize, which lets the first change of size pass without scaling.
    const TRect before = BoundsRect();
    TRzCustomPanel::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (before.Width() == Width() && before.Height() == Height())
        return;
    if (firstResize)
        firstResize = false;
    else
        ScalePanes(before.Width());
}

void TRzStatusBar::ScalePanes(int previous)
{
    const int change = Width() - previous;
    // A bar that had no width gives no proportions to keep.
    if (!autoScalePanes || ControlCount() == 0 || change == 0 || previous <= 0)
        return;
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* pane = Controls(i);
        // Each pane takes its share of the change: from 400 to 500, a pane of 100 becomes 125.
        // Halves round to even by default, so a change of 10 gives that pane 2, and the panes
        // together may miss the whole change by some pixels.
        const float share = static_cast<float>(pane->Width()) / static_cast<float>(previous);
        pane->SetWidth(pane->Width() + static_cast<int>(std::nearbyint(change * share)));
    }
}

bool TRzStatusBar::InSizeGrip(int x) const
{
    // The height is not looked at, so the grip can be pressed over the bar's full height.
    return x >= Width() - GripWidth && x < Width();
}

bool TRzStatusBar::GripActive() const
{
    // Without a parent form there is no grip, which lets PressGrip use the form without a test of
    // its own.
    const TForm* form = GetParentForm(const_cast<TRzStatusBar*>(this));
    return showSizeGrip && form && form->WindowState() != wsMaximized;
}

void TRzStatusBar::Paint()
{
    TRzCustomPanel::Paint();
    TCanvas& canvas = Canvas();
    if (simpleStatus) {
        TRect rect = ClientRect();
        rect.Bottom -= 1;
        rect = PaintStyledBorder(canvas, rect, fsStatus);
        if (!simpleCaption.empty()) {
            canvas.Font() = Font();
            canvas.Font().SetColor(ColorToRGB(Font().Color()));
            // The panel's painting cleared the brush; it must be solid for TextRect to fill behind
            // the caption.
            canvas.Brush().SetStyle(bsSolid);
            canvas.Brush().SetColor(ColorToRGB(Color()));
            canvas.TextRect(rect, rect.Left + 2,
                            rect.Top + (rect.Bottom - rect.Top - canvas.TextHeight("Pp")) / 2, simpleCaption);
        }
    }
    if (GripActive())
        PaintSizeGrip();
}

void TRzStatusBar::PaintSizeGrip()
{
    TCanvas& canvas = Canvas();
    const int w = Width() - BorderWidth();
    const int h = Height() - BorderWidth();
    const int r = ClientRect().Right;
    const int b = ClientRect().Bottom - 1;
    FillWith(canvas, Rect(r - GripWidth, b - GripWidth, r, b), Color());
    // Three ridges, each a light line above two dark ones.
    for (int i = 0; i < 3; ++i) {
        // With no border and a size of 400 by 19, the first light line runs from 387, 17 to 399,
        // 5. Each step of i moves the start 4 right and the end 4 down, so the ridges shorten
        // towards the corner.
        canvas.Pen().SetColor(ColorToRGB(clBtnHighlight));
        canvas.MoveTo(w + 4 * i - 13, h - 2);
        canvas.LineTo(w - 1, h + 4 * i - 14);
        canvas.Pen().SetColor(ColorToRGB(clBtnShadow));
        for (int dark = 0; dark < 2; ++dark) {
            canvas.MoveTo(w + 4 * i - 12 + dark, h - 2);
            canvas.LineTo(w - 1, h + 4 * i - 13 + dark);
        }
    }
}

bool TRzStatusBar::PressGrip(TMouseButton Button, int X)
{
    // A maximized form has no grip to show: the press is an ordinary one there.
    if (Button != mbLeft || !GripActive() || !InSizeGrip(X))
        return false;
    // A mouse capture held since the press must be let go before the system's own sizing loop can
    // follow the pointer.
    ReleaseCapture();
    GetParentForm(this)->Perform(WM_SYSCOMMAND, SC_SIZE + WMSZ_BOTTOMRIGHT);
    return true;
}

void TRzStatusBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (!PressGrip(Button, X))
        TRzCustomPanel::MouseDown(Button, Shift, X, Y);
}

void TRzStatusBar::MouseMove(TShiftState Shift, int X, int Y)
{
    const TCursor wanted = GripActive() && InSizeGrip(X) ? crSizeNWSE : crDefault;
    // Outside the grip the wanted cursor is the default one, so another cursor set on the bar
    // lasts until the next mouse move.
    if (Cursor() != wanted)
        SetCursor(wanted);
    TRzCustomPanel::MouseMove(Shift, X, Y);
}
