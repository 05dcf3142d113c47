/*
 * Measures and paints a single item in one of two layouts, toolbar button or menu row, with
 * IsToolbarStyle choosing between them. CalcSize and Paint work the geometry out separately, so a
 * width or margin changed in one has to be changed in the other, and the arrow widths in
 * IsPtInButtonPart have to follow too. Menu rows share MeasureMenuRow for this reason. Paint lays
 * down frame and background first, then caption, submenu arrow and image, and hands the canvas
 * back with its brush and font restored. CreateViewer picks the separator's viewer or the general
 * one.
 */
#include "toolbars/TB2ItemViewer.h"

#include "platform/ui/DrawText.h"
#include "platform/ui/Edges.h"
#include "platform/ui/SystemSettings.h"
#include "toolbars/TB2ImageList.h"
#include "toolbars/TB2Item.h"
#include "toolbars/TB2View.h"

#include <algorithm>
#include <string_view>

namespace {

TSize ImageSize(const TTBImageList& list)
{
    return TSize{list.Width(), list.Height()};
}

// Menu rows: the row height and the width of the image column at the left.
struct MenuMetrics
{
    int RowHeight;
    int ImageColumn;
};

// Takes the list whether or not the entry shows an image, so entries sharing a list and a font get
// the same column and their captions line up. With a text height of 13, no leading and 16x16
// images, the row grows from 17 to 19 and the column is 19 * 19 / 19 = 19. Without a list the
// column is a square of the row's height.
MenuMetrics MeasureMenuRow(const TCanvas& canvas, const TTBImageList* images)
{
    const TTextMetric metric = GetTextMetric(canvas);
    MenuMetrics row{metric.Height + metric.ExternalLeading + 4, 0};
    row.ImageColumn = row.RowHeight;
    if (images) {
        const TSize image = ImageSize(*images);
        row.RowHeight = std::max(row.RowHeight, image.cy + 3);
        // The column keeps the image's proportions, stretched to the row's height.
        row.ImageColumn = (image.cx + 3) * row.RowHeight / (image.cy + 3);
    }
    return row;
}

int CaptionWidth(const TCanvas& canvas, const std::string& caption)
{
    return canvas.TextWidth(StripAccelerators(caption).text);
}

// Draws the shape in the colour, or embossed: in the highlight colour one pixel
// down and right, then in the shadow colour.
template <class Shape> void DrawMaybeEmbossed(bool embossed, TColor color, const Shape& shape)
{
    // The shadow pass has to come second, so that it covers the highlight copy where the two
    // overlap. The colour passed in is ignored when embossing.
    if (embossed) {
        shape(1, ColorToRGB(clBtnHighlight));
        shape(0, ColorToRGB(clBtnShadow));
    } else {
        shape(0, ColorToRGB(color));
    }
}

TRect Inflate(TRect r, int d)
{
    return Rect(r.Left - d, r.Top - d, r.Right + d, r.Bottom + d);
}

void Edge(TCanvas& canvas, TRect r, unsigned edge, unsigned flags)
{
    DrawEdge(canvas, r, edge, flags);
}

void FillPolygon(TCanvas& canvas, TColor color, const std::vector<TPoint>& points)
{
    // Pen and brush are copied first and put back at the end, so callers can draw arrows in the
    // middle of other work. The outline takes the fill's colour and so adds to the shape.
    const TPen pen = canvas.Pen();
    const TBrush brush = canvas.Brush();
    canvas.Pen() = TPen();
    canvas.Pen().SetColor(color);
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(color);
    canvas.Polygon(points);
    canvas.Pen() = pen;
    canvas.Brush() = brush;
}

} // namespace

bool TTBItemViewer::IsToolbarStyle() const
{
    return View->IsToolbar() || (Item->EffectiveOptions() & tboToolbarStyle);
}

// Separate from the style: a menu entry with tboToolbarStyle alone is drawn as a button, yet
// CaptionShown keeps its caption beside the image.
bool TTBItemViewer::IsToolbarSize() const
{
    return View->IsToolbar() || (Item->EffectiveOptions() & tboToolbarSize);
}

bool TTBItemViewer::IsRotated() const
{
    return View->Orientation() == tbvoVertical &&
           !(Item->EffectiveOptions() & (tboNoRotation | tboImageAboveCaption));
}

bool TTBItemViewer::ImageShown() const
{
    // A negative index means the item has no image. Whether a list exists is not checked here, so
    // CalcSize and Paint also test GetImageList before using the result.
    if (Item->ImageIndex() < 0)
        return false;
    switch (Item->DisplayMode()) {
    case nbdmDefault:
    case nbdmImageAndText:
        return true;
    case nbdmTextOnlyInMenus:
        return IsToolbarStyle();
    case nbdmTextOnly:
        return false;
    }
    return false;
}

bool TTBItemViewer::CaptionShown() const
{
    if (GetCaptionText().empty())
        return false;
    // What gets past this test is a toolbar-sized item with an image, in the default or
    // text-only-in-menus mode. Its image stands alone unless the caption goes below it.
    if (!IsToolbarSize() || Item->ImageIndex() < 0 || Item->DisplayMode() == nbdmTextOnly ||
        Item->DisplayMode() == nbdmImageAndText)
        return true;
    return (Item->EffectiveOptions() & tboImageAboveCaption) != 0;
}

TTBImageList* TTBItemViewer::GetImageList() const
{
    if (Item->Images())
        return Item->Images();
    // Walks from the innermost view outwards, so the nearest parent with submenu images wins. At
    // each level the effective parent item is asked before the plain one. Callers must handle a
    // null result.
    for (const TTBView* view = View; view; view = view->ParentView()) {
        if (view->EffectiveParentItem() && view->EffectiveParentItem()->SubMenuImages())
            return view->EffectiveParentItem()->SubMenuImages();
        if (view->ParentItem() && view->ParentItem()->SubMenuImages())
            return view->ParentItem()->SubMenuImages();
    }
    return nullptr;
}

std::string TTBItemViewer::GetCaptionText() const
{
    const std::string& caption = Item->Caption();
    // Without a TAB, find returns npos and substr takes the whole caption. "Open\tCtrl+O" gives
    // "Open".
    return caption.substr(0, caption.find('\t'));
}

std::string TTBItemViewer::GetHintText() const
{
    std::string hint = Item->GetHintText();
    if (!hint.empty() || !IsToolbarStyle())
        return hint;
    hint = StripAccelerators(GetCaptionText()).text;
    // Each ending is removed at most once, the ellipsis first: "Open..." becomes "Open" and
    // "Name:" becomes "Name".
    for (const std::string_view tail : {"...", ":"})
        if (hint.ends_with(tail))
            hint.erase(hint.size() - tail.size());
    return hint;
}

bool TTBItemViewer::HasArrow() const
{
    return (Item->ItemStyle() & sfSubmenu) &&
           ((Item->ItemStyle() & sfCombo) || (Item->EffectiveOptions() & tboDropdownArrow));
}

bool TTBItemViewer::Usable() const
{
    // While customizing, a disabled item counts as usable, so it still gets its frame when
    // selected.
    return Item->Enabled() || View->Customizing();
}

TSize TTBItemViewer::CalcSize(const TCanvas& Canvas) const
{
    const TTBImageList* images = GetImageList();
    const bool imageShown = ImageShown() && images;
    if (!IsToolbarStyle()) {
        const MenuMetrics row = MeasureMenuRow(Canvas, images);
        // With a caption of 50, a column and row of 19 and a shortcut of 40, the width is 50 + 19
        // + 6, plus 40 + 13, plus 19, which makes 147. The last row height is the strip at the
        // right that Paint keeps free of the shortcut.
        int width = CaptionWidth(Canvas, GetCaptionText()) + row.ImageColumn + 6;
        const std::string shortCut = Item->GetShortCutText();
        if (!shortCut.empty())
            width += Canvas.TextWidth(shortCut) + row.RowHeight - 6;
        return TSize{width + row.RowHeight, row.RowHeight};
    }
    // Six pixels each way are the button's margins. A horizontal button with a 40x13 caption, a
    // 16x16 image and a drop-down arrow grows to 52x19, then 69x22, then 77x22.
    TSize size{6, 6};
    const bool rotated = IsRotated();
    if (CaptionShown()) {
        const int textWidth = CaptionWidth(Canvas, GetCaptionText());
        const int charHeight = GetTextMetric(Canvas).Height;
        // Turned text swaps its extents: the line height adds to the width and the text's length
        // to the height.
        if (rotated) {
            size.cx += charHeight;
            size.cy += textWidth + 6;
        } else {
            size.cy += charHeight;
            size.cx += textWidth + 6;
        }
    }
    if (imageShown) {
        const TSize image = ImageSize(*images);
        // A rotated caption also has its image above it, so here the heights add up and the width
        // is the larger of the two.
        if (rotated || (Item->EffectiveOptions() & tboImageAboveCaption)) {
            size.cy += image.cy;
            size.cx = std::max(size.cx, image.cx + 7);
        } else {
            size.cx += image.cx + 1;
            size.cy = std::max(size.cy, image.cy + 6);
        }
    }
    // A split button's arrow part widens the item in either orientation. A plain drop-down arrow
    // sits at the bottom on a vertical view and so adds to the height there.
    if (Item->ItemStyle() & sfSubmenu) {
        if (Item->ItemStyle() & sfCombo)
            size.cx += 11;
        else if (Item->EffectiveOptions() & tboDropdownArrow)
            (View->Orientation() == tbvoVertical ? size.cy : size.cx) += 8;
    }
    return size;
}

void TTBItemViewer::DrawItemCaption(TCanvas& Canvas, const TRect& ARect, const std::string& ACaption,
                                    bool ADrawDisabledShadow, unsigned AFormat) const
{
    // Each pass sets the font's colour, so the original is kept here and put back after the last
    // one.
    const TColor color = Canvas.Font().Color();
    TFont rotatedFont = Canvas.Font();
    // The bitmap faces do not turn: their outline stand-in does.
    if (rotatedFont.Name() == "MS Sans Serif" || rotatedFont.Name() == "Microsoft Sans Serif")
        rotatedFont.SetName("Arial");
    const bool rotated = IsRotated();
    DrawMaybeEmbossed(ADrawDisabledShadow, color, [&](int offset, TColor ink) {
        const TRect r = OffsetRect(ARect, offset, offset);
        if (rotated) {
            const TFont saved = Canvas.Font();
            Canvas.Font() = rotatedFont;
            Canvas.Font().SetColor(ink);
            // Of the format flags, only DT_HIDEPREFIX reaches rotated text; alignment flags have
            // no effect on it.
            DrawRotatedText(Canvas, ACaption, r, (AFormat & DT_HIDEPREFIX) != 0);
            Canvas.Font() = saved;
        } else {
            Canvas.Font().SetColor(ink);
            DrawText(Canvas, ACaption, r, AFormat);
        }
    });
    Canvas.Font().SetColor(color);
}

bool TTBItemViewer::IsPtInButtonPart(int X, int) const
{
    // An item without a submenu is all button; one with a submenu but no split is all arrow, so
    // the position matters for split buttons alone.
    if (!(Item->ItemStyle() & sfSubmenu))
        return true;
    if (!(Item->ItemStyle() & sfCombo))
        return false;
    // Has to match the arrow part that Paint draws. On a toolbar button 60 wide, X from 0 to 48 is
    // the button and 49 onwards the arrow.
    const int arrowWidth = IsToolbarStyle() ? 11 : SystemSettings().MenuCheck.cx;
    return X < BoundsRect.Width() - arrowWidth;
}

void TTBItemViewer::Paint(TCanvas& Canvas, const TRect& ClientAreaRect, bool IsSelected, bool IsPushed,
                          bool UseDisabledShadow)
{
    const TTBImageList* images = GetImageList();
    const bool toolbarStyle = IsToolbarStyle();
    const bool usable = Usable();
    const bool hot = IsSelected && usable;
    const bool checked = Item->Checked();
    const bool combo = (Item->ItemStyle() & sfCombo) != 0;
    const bool submenu = (Item->ItemStyle() & sfSubmenu) != 0;
    const bool hasArrow = HasArrow();
    const bool vertical = View->Orientation() == tbvoVertical;
    const bool imageShown = ImageShown() && images;
    // Must agree with the stacking test in CalcSize, or image and caption would be placed in a
    // rectangle measured for the other arrangement.
    const bool aboveCaption = IsRotated() || (Item->EffectiveOptions() & tboImageAboveCaption);
    const TSize imageSize = images ? ImageSize(*images) : TSize{};
    const TRect r = ClientAreaRect;
    TRect content = r;
    MenuMetrics row{0, 0};

    if (toolbarStyle) {
        TRect buttonPart = r;
        TRect arrowPart;
        if (combo) {
            arrowPart = Rect(r.Right - 11, r.Top, r.Right - 2, r.Bottom);
            buttonPart.Right = r.Right - 11;
        } else if (hasArrow) {
            arrowPart = vertical ? Rect(r.Left, r.Bottom - 11, r.Right, r.Bottom - 3)
                                 : Rect(r.Right - 11, r.Top, r.Right - 3, r.Bottom);
        }
        if (hot || checked) {
            if (combo) {
                // Capture tells which half is pressed. While the view holds the mouse, a push
                // sinks the button part; a push without capture sinks the arrow part instead.
                const bool sunken = (IsPushed && View->Capture()) || checked;
                Edge(Canvas, buttonPart, sunken ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
                if (hot)
                    Edge(Canvas, arrowPart, IsPushed && !View->Capture() ? BDR_SUNKENOUTER : BDR_RAISEDINNER,
                         BF_RECT);
            } else {
                Edge(Canvas, r, IsPushed || checked ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
            }
        }
        if (hasArrow) {
            // A plain drop-down arrow moves with the pressed button, while a split button's arrow
            // stays where it is.
            const TRect a = !combo && IsPushed ? OffsetRect(arrowPart, 1, 1) : arrowPart;
            const int cx = (a.Left + a.Right) / 2, cy = (a.Top + a.Bottom) / 2;
            const bool pointsLeft = !combo && vertical;
            DrawMaybeEmbossed(UseDisabledShadow, Canvas.Font().Color(), [&](int o, TColor ink) {
                if (pointsLeft)
                    FillPolygon(Canvas, ink,
                                {{cx - 1 + o, cy + 2 + o}, {cx - 1 + o, cy - 2 + o}, {cx - 3 + o, cy + o}});
                else
                    FillPolygon(Canvas, ink,
                                {{cx - 2 + o, cy - 1 + o}, {cx + 2 + o, cy - 1 + o}, {cx + o, cy + 1 + o}});
            });
        }
        // The first pixel taken off keeps the dither inside the frame; the second, below, is a
        // margin for image and caption.
        content = Inflate(combo ? buttonPart : r, -1);
        if (checked && !hot)
            FillDither(Canvas, content, clBtnFace, clBtnHighlight);
        content = Inflate(content, -1);
        // Pressed or checked content moves one pixel down and right. A split button's content
        // moves for a push only while the mouse is held, as its frame does.
        if (checked || (IsSelected && IsPushed && (!combo || View->Capture())))
            content = OffsetRect(content, 1, 1);
        // Takes back the 8 pixels that CalcSize added for the arrow, so the caption is centred in
        // what remains.
        if (hasArrow && !combo)
            (vertical ? content.Bottom : content.Right) -= 8;
    } else {
        row = MeasureMenuRow(Canvas, images);
        if (IsSelected) {
            TRect fill = r;
            // The image column gets its own frame further down, so the selection starts to the
            // right of it. The offset counts from 0, as the rectangle is in the viewer's own
            // coordinates.
            if (imageShown || checked)
                fill.Left = row.ImageColumn + 1;
            // The arrow box of a hot split entry is filled with its own frame below.
            if (combo && hot)
                fill.Right -= SystemSettings().MenuCheck.cx;
            Canvas.FillRect(fill);
        }
    }

    // Comes after the selection fill, which needs the brush as the caller set it. From here on the
    // brush is clear, so that text does not paint over the background.
    const TBrush savedBrush = Canvas.Brush();
    const TFont savedFont = Canvas.Font();
    Canvas.Brush().SetStyle(bsClear);
    if (Item->EffectiveOptions() & tboDefault)
        Canvas.Font().SetStyle(Canvas.Font().Style() | fsBold);

    if (CaptionShown()) {
        unsigned format = DT_SINGLELINE | DT_VCENTER;
        // Accelerator underlines are hidden only when three things hold: the system turns keyboard
        // cues off, the toolbar view is a menu bar, and the view is not currently showing
        // accelerators.
        if (!SystemSettings().KeyboardCues &&
            (View->GetToolbarView() && (View->GetToolbarView()->Style() & vsMenuBar)) &&
            !(View->State() & vsShowAccels))
            format |= DT_HIDEPREFIX;
        TRect text = content;
        if (toolbarStyle) {
            if (imageShown) {
                if (aboveCaption)
                    text.Top += imageSize.cy + 1;
                else
                    text.Left += imageSize.cx + 1;
            }
            format |= DT_CENTER;
        } else {
            const TTextMetric metric = GetTextMetric(Canvas);
            text.Left += row.ImageColumn + 3;
            text.Top += metric.ExternalLeading;
            // A slack of exactly 4 means the font alone set the row's height, as with 13 in a row
            // of 17. The text is then centred in one pixel less, which raises it slightly.
            if (text.Height() - metric.Height == 4)
                --text.Bottom;
        }
        DrawItemCaption(Canvas, text, GetCaptionText(), UseDisabledShadow, format);
        if (!toolbarStyle) {
            const std::string shortCut = Item->GetShortCutText();
            if (!shortCut.empty()) {
                // Ends the shortcut one row height from the right edge, the strip CalcSize
                // reserved. DT_NOPREFIX draws an ampersand in it as it is.
                text.Right = r.Right - row.RowHeight;
                DrawItemCaption(Canvas, text, shortCut, UseDisabledShadow,
                                DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
            }
        }
    }

    // In a menu every submenu item gets an arrow, with or without tboDropdownArrow, so HasArrow is
    // not asked.
    if (!toolbarStyle && submenu) {
        const TSize check = SystemSettings().MenuCheck;
        const TRect box = Rect(r.Right - check.cx, r.Top, r.Right, r.Bottom);
        if (combo) {
            // A hot split entry shows its arrow in a filled, sunken box; otherwise a thin line at
            // the box's left edge marks the split.
            if (hot)
                Edge(Canvas, box, BDR_SUNKENOUTER, BF_RECT | BF_MIDDLE);
            else
                Edge(Canvas, Rect(box.Left - 1, r.Top, box.Left + 1, r.Bottom),
                     IsSelected ? BDR_SUNKENOUTER : EDGE_ETCHED, BF_LEFT);
        }
        // Centres the arrow vertically: a mark 13 high in a row of 19 starts 3 pixels down.
        const TRect arrow = Rect(box.Left, r.Top + (r.Height() - check.cy) / 2, box.Right,
                                 r.Top + (r.Height() - check.cy) / 2 + check.cy);
        if (combo && IsSelected && IsPushed)
            DrawMenuArrow(Canvas, OffsetRect(arrow, 1, 1), clBtnText);
        else
            DrawMaybeEmbossed(UseDisabledShadow, Canvas.Font().Color(), [&](int o, TColor ink) {
                DrawMenuArrow(Canvas, OffsetRect(arrow, o, o), ink);
            });
    }

    // A checked toolbar button without an image gets no check mark, as its sunken frame already
    // shows the state.
    if (imageShown || (checked && !toolbarStyle)) {
        TRect area;
        if (toolbarStyle) {
            area = aboveCaption
                       ? Rect(content.Left, content.Top, content.Right, content.Top + imageSize.cy + 2)
                       : Rect(content.Left, content.Top, content.Left + imageSize.cx + 2, content.Bottom);
        } else {
            area = Rect(r.Left, r.Top, r.Left + row.ImageColumn, r.Bottom);
            if (hot || checked)
                Edge(Canvas, area, checked ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT | BF_MIDDLE);
            // The menu's ground is the button face, on which a dither of the face and the highlight
            // barely shows: a checked entry's image, such as the current language's flag, read as
            // unchecked. Around an image the dither takes the shadow, which shows the box pressed; a
            // check mark shows the state itself.
            if (checked && !IsSelected)
                FillDither(Canvas, Inflate(area, -1), clBtnFace, imageShown ? clBtnShadow : clBtnHighlight);
            // Moves only what is drawn next; the frame and dither are already in place, so the
            // image looks pressed into its box.
            if (checked)
                area = OffsetRect(area, 1, 1);
        }
        if (imageShown) {
            images->DrawState(Canvas, area.Left + (area.Width() - imageSize.cx) / 2,
                              area.Top + (area.Height() - imageSize.cy) / 2, Item->ImageIndex(), usable,
                              IsSelected, checked);
        } else {
            // The check mark of an entry without an image.
            const int cx = (area.Left + area.Right) / 2 - 2, cy = (area.Top + area.Bottom) / 2 + 1;
            // Offsets count from the mark's centre. The first call draws a closed outline in the
            // text colour, the second a highlight along its lower side, which gives the mark
            // depth.
            const auto mark = [&](TColor color, std::initializer_list<TPoint> offsets) {
                std::vector<TPoint> points;
                for (const TPoint& p : offsets)
                    points.push_back(Point(cx + p.X, cy + p.Y));
                const TPen pen = Canvas.Pen();
                Canvas.Pen() = TPen();
                Canvas.Pen().SetColor(ColorToRGB(color));
                Canvas.Polyline(points);
                Canvas.Pen() = pen;
            };
            mark(clBtnText, {{-2, -2}, {0, 0}, {4, -4}, {4, -3}, {0, 1}, {-2, -1}, {-2, -2}});
            mark(clBtnHighlight, {{-3, -2}, {-3, -1}, {0, 2}, {5, -3}, {5, -5}});
        }
    }
    Canvas.Brush() = savedBrush;
    Canvas.Font() = savedFont;
}

TSize TTBSeparatorItemViewer::CalcSize(const TCanvas& Canvas) const
{
    if (IsToolbarStyle())
        return TSize{6, 6};
    // Asks for no width of its own, and for two thirds of the text height rounded up: a height of
    // 13 gives 28 / 3 = 9.
    return TSize{0, (GetTextMetric(Canvas).Height * 2 + 2) / 3};
}

void TTBSeparatorItemViewer::Paint(TCanvas& Canvas, const TRect& ClientAreaRect, bool, bool, bool)
{
    // The cast relies on CreateViewer's choice: an item with sfSeparator has to be a
    // TTBSeparatorItem. A blank one keeps its space but draws nothing.
    if (static_cast<TTBSeparatorItem*>(Item)->Blank())
        return;
    const TRect r = ClientAreaRect;
    const bool lineSep = (State & tbisLineSep) != 0;
    const bool vertical = View->Orientation() == tbvoVertical;
    const bool inMenu = !IsToolbarStyle();
    // The line runs across a menu or a vertical toolbar and upright on a horizontal one. A row
    // break made by the layout turns it the other way on a toolbar.
    const bool horizontalLine = ((inMenu || vertical) && !lineSep) || (lineSep && !vertical);
    if (horizontalLine) {
        int inset = 0;
        if (inMenu && !lineSep)
            inset = 12;
        else if (lineSep)
            inset = View->Orientation() == tbvoFloating ? 1 : 4;
        // Centres a strip two pixels high, the thickness of an etched edge: in a height of 6 it
        // starts at 2.
        const int y = r.Top + r.Height() / 2 - 1;
        Edge(Canvas, Rect(r.Left + inset, y, r.Right - inset, y + 2), EDGE_ETCHED, BF_TOP);
    } else {
        const int inset = lineSep ? 4 : 0;
        const int x = r.Left + r.Width() / 2 - 1;
        Edge(Canvas, Rect(x, r.Top + inset, x + 2, r.Bottom - inset), EDGE_ETCHED, BF_LEFT);
    }
}

std::unique_ptr<TTBItemViewer> TTBCustomItem::CreateViewer(TTBView* AView)
{
    // The caller owns the viewer, but the viewer keeps plain pointers to the view and this item,
    // so both must outlive it.
    if (itemStyle & sfSeparator)
        return std::make_unique<TTBSeparatorItemViewer>(AView, this);
    return std::make_unique<TTBItemViewer>(AView, this);
}
