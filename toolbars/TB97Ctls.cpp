/*
 * Draws and runs toolbar buttons that react to the pointer, latch in groups, repeat while held and
 * drop menus. Mouse and dialog messages change state, mouseInControl, mouseIsDown and menuIsDown;
 * Paint turns these into edges and hands glyph, caption and arrow to TButtonGlyph::Draw, which
 * lays them out and draws from cached pixel lists. Glyphs of one size share a list, and a glyph
 * gives up its slots when its picture changes. One hot button at a time owns the shared timer;
 * MouseLeft gives that up but does nothing while mouseIsDown is set, so a press must be ended
 * first.
 */
#include "toolbars/TB97Ctls.h"

#include "platform/ui/DrawText.h"
#include "platform/ui/Edges.h"
#include "platform/ui/Tracking.h"
#include "platform/ui/VirtualKeys.h"
#include "toolbars/TB2ActionLink.h"
#include "toolbars/TB97Cmn.h"
#include "toolbars/TB97Vers.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace {

// What all flat buttons share: the one hot button, the timer that checks the mouse is still on
// it, and the count of buttons, so that the last one frees the timer; and the glyph cache with the
// count of glyphs, the last of which frees the cache once it is empty.
struct TButtonShared
{
    TToolbarButton97* hot = nullptr;
    TTimer* timer = nullptr;
    int count = 0;
    std::unique_ptr<TGlyphCache> glyphCache;
    int glyphs = 0;
};

TButtonShared& Shared()
{
    static TButtonShared shared;
    return shared;
}

// In milliseconds; the timer runs only while some button is hot.
constexpr int HoverCheckInterval = 125;
// The spacing and margin a centring value of -1 stands for where the caption is measured.
constexpr int DefaultSpacing = 4;

// Resolves both sides first, so a system colour matches the plain RGB value it currently stands
// for.
bool SameRGB(TColor a, TColor b)
{
    return ColorToRGB(a) == ColorToRGB(b);
}

// Indexes into a glyph's lists and slots. Disabled images are kept apart because their list is one
// pixel larger each way.
constexpr size_t DisabledList = 0;
constexpr size_t NormalList = 1;
} // namespace

// Fills the first freed slot before growing, so indexes already handed out stay valid. With slots
// 0 to 2 in use and 1 freed, the next image gets 1; with none free it gets 3.
int TGlyphList::AllocateIndex(TStateImage image)
{
    const auto free = std::find_if(slots.begin(), slots.end(), [](const auto& slot) { return !slot; });
    const auto index = static_cast<int>(free - slots.begin());
    if (free == slots.end())
        slots.emplace_back(std::move(image));
    else
        free->emplace(std::move(image));
    ++count;
    return index;
}

// Empties the slot without erasing it, since erasing would shift the indexes other glyphs hold.
// Deleting an empty slot leaves the count alone.
void TGlyphList::Delete(int index)
{
    std::optional<TStateImage>& slot = slots.at(static_cast<size_t>(index));
    if (!slot)
        return;
    slot.reset();
    --count;
}

// A list is added only when none has this size, so there is one per size. The lists are held by
// pointer, so a returned reference survives the vector of lists growing.
TGlyphList& TGlyphCache::GetList(int width, int height)
{
    for (auto list = lists.rbegin(); list != lists.rend(); ++list)
        if ((*list)->Width() == width && (*list)->Height() == height)
            return **list;
    return *lists.emplace_back(std::make_unique<TGlyphList>(width, height));
}

// A list that still holds images stays, because other glyphs may have slots in it. An empty one is
// destroyed here, so the caller must drop its pointer.
void TGlyphCache::ReturnList(TGlyphList& list)
{
    if (list.Count() == 0)
        std::erase_if(lists, [&list](const auto& held) { return held.get() == &list; });
}

// Null until a first image is built, and again once the last glyph has freed the cache.
TGlyphCache* GlyphCache()
{
    return Shared().glyphCache.get();
}

TButtonGlyph::TButtonGlyph()
{
    // -1 marks a state whose image has not been built; 0 is a real slot.
    for (auto& list : slots)
        list.fill(-1);
    ++Shared().glyphs;
}

TButtonGlyph::~TButtonGlyph()
{
    if (images)
        images->RemoveChangeListener(this);
    // Must come before the cache can be reset: it reaches the lists through GlyphCache(), and
    // returning them is what brings ListCount() down to 0.
    Invalidate();
    TButtonShared& shared = Shared();
    if (--shared.glyphs == 0 && shared.glyphCache && shared.glyphCache->ListCount() == 0)
        shared.glyphCache.reset();
}

void TButtonGlyph::SetOldDisabledStyle(bool value)
{
    if (value == oldDisabledStyle)
        return;
    oldDisabledStyle = value;
    Invalidate();
}

// Gives back the built images, to be rebuilt on the next draw. The cache exists whenever a list
// pointer is set, since it is freed only when it holds no lists.
void TButtonGlyph::Invalidate()
{
    for (size_t l = 0; l < lists.size(); ++l) {
        if (!lists[l])
            continue;
        for (int& slot : slots[l])
            if (slot >= 0) {
                lists[l]->Delete(slot);
                slot = -1;
            }
        // Only after the slots are deleted, as a list is let go only at count 0. It may be gone
        // after this call, hence the null pointer next.
        GlyphCache()->ReturnList(*lists[l]);
        lists[l] = nullptr;
    }
}

void TButtonGlyph::Changed()
{
    Invalidate();
    if (OnChange)
        OnChange(nullptr);
}

// Guesses the cell count from square cells: 64 by 16 gives 4. A width that doesn't divide, such as
// 40 by 16, or more than five cells, such as 96 by 16, counts as one picture. With neither an
// image list nor a bitmap the count is kept.
void TButtonGlyph::DeriveNumGlyphs()
{
    if (images) {
        numGlyphs = 1;
    } else if (glyph.Width() > 0 && glyph.Height() > 0) {
        const int cells = glyph.Width() / glyph.Height();
        numGlyphs = glyph.Width() % glyph.Height() == 0 && cells >= 1 && cells < 6 ? cells : 1;
    }
}

void TButtonGlyph::SetImages(TCustomImageList* value)
{
    if (value == images)
        return;
    if (images)
        images->RemoveChangeListener(this);
    images = value;
    // The listener is keyed by this glyph, which is how the destructor and the next SetImages take
    // it off. A list being freed comes back through SetImages, so the pointer is cleared and the
    // cell count derived from the bitmap again.
    if (images)
        images->AddChangeListener(this, [this](bool freed) {
            if (freed)
                SetImages(nullptr);
            else
                Changed();
        });
    DeriveNumGlyphs();
    Changed();
}

void TButtonGlyph::SetImageIndex(int value)
{
    if (value == imageIndex)
        return;
    imageIndex = value;
    // Without an image list the index is only stored; the built images come from the bitmap and
    // stay valid.
    if (images)
        Changed();
}

void TButtonGlyph::SetGlyph(const TBitmap& value)
{
    glyph.Assign(value);
    // The bottom left pixel gives the transparent colour. It is set before Changed, whose OnChange
    // may repaint at once; an empty bitmap keeps the former colour.
    if (glyph.Width() > 0 && glyph.Height() > 0)
        transparentColor = glyph.Canvas().Pixels(0, glyph.Height() - 1);
    DeriveNumGlyphs();
    Changed();
}

void TButtonGlyph::SetGlyphMask(const TBitmap& value)
{
    glyphMask.Assign(value);
    Changed();
}

void TButtonGlyph::SetNumGlyphs(int value)
{
    // Out of range falls back to 1 here, not to the nearest limit, and an image list has one
    // picture for every state.
    if (value < 1 || value > 5 || images)
        value = 1;
    if (value == numGlyphs)
        return;
    numGlyphs = value;
    Changed();
}

// Room for one cell. Columns left over by the division are ignored: 65 pixels in 4 cells gives 16.
// An image list reserves its size even when imageIndex has no picture, so the caption doesn't
// move.
TSize TButtonGlyph::GlyphSize() const
{
    if (images)
        return TSize{images->Width(), images->Height()};
    if (glyph.Width() == 0 || glyph.Height() == 0)
        return TSize{};
    return TSize{glyph.Width() / numGlyphs, glyph.Height()};
}

// The state's numeric value is its cell number, and a state past the last cell uses cell 0. With 4
// cells in 64 pixels, state value 2 starts at 32. No picture at all gives a null one, which
// callers must test.
TButtonGlyph::TSource TButtonGlyph::SourceOf(TButtonState97 state) const
{
    if (images) {
        const TBitmap* picture = images->Image(imageIndex);
        return picture ? TSource{picture, 0, picture->Width(), picture->Height(), true} : TSource{};
    }
    if (glyph.Width() == 0 || glyph.Height() == 0)
        return TSource{};
    const int cellWidth = glyph.Width() / numGlyphs;
    const int cell = state < numGlyphs ? state : 0;
    return TSource{&glyph, cell * cellWidth, cellWidth, glyph.Height(), false};
}

// The coordinates are those of the whole strip, not of a cell, so a mask must be laid out like the
// glyph. White in the mask is transparent; a pixel the mask doesn't reach is judged by the
// transparent colour instead.
bool TButtonGlyph::Opaque(const TSource& source, int x, int y) const
{
    if (source.fromList)
        return source.picture->Canvas().Pixels(x, y) != source.picture->TransparentColor();
    if (glyphMask.Width() > x && glyphMask.Height() > y)
        return !SameRGB(glyphMask.Canvas().Pixels(x, y), clWhite);
    return !SameRGB(glyph.Canvas().Pixels(x, y), transparentColor);
}

// Returns the state's image, building it on first request. The result belongs to the cache and
// goes when the glyph is invalidated, so use it at once.
const TStateImage& TButtonGlyph::CreateButtonGlyph(TButtonState97 state)
{
    // States without a cell share the up image's slot: with 3 cells, state value 4 is looked up as
    // up. Disabled keeps its own slot, since its image can be made from the up cell.
    int index = state;
    if (state != bsDisabled97 && index >= numGlyphs)
        index = bsUp97;
    const auto cell = static_cast<size_t>(index);
    for (const size_t l : {NormalList, DisabledList})
        if (lists[l] && slots[l][cell] >= 0)
            return lists[l]->Image(slots[l][cell]);
    const TSource source = SourceOf(static_cast<TButtonState97>(index));
    // Nothing is cached here, so a picture that turns up later is still found.
    if (!source.picture) {
        static const TStateImage none;
        return none;
    }
    const size_t l = state == bsDisabled97 ? DisabledList : NormalList;
    if (!lists[l]) {
        std::unique_ptr<TGlyphCache>& cache = Shared().glyphCache;
        if (!cache)
            cache = std::make_unique<TGlyphCache>();
        // The embossed image puts a highlight one pixel right and down, so a 16 by 16 cell needs
        // 17 by 17.
        const int larger = l == DisabledList ? 1 : 0;
        lists[l] = &cache->GetList(source.width + larger, source.height + larger);
    }
    slots[l][cell] = lists[l]->AllocateIndex(BuildImage(state, source));
    return lists[l]->Image(slots[l][cell]);
}

// Lists the pixels to set, in drawing order and relative to the cell's corner. Colours are stored
// already resolved, so an image made with highlight and shadow is out of date once the system
// colours change.
TStateImage TButtonGlyph::BuildImage(TButtonState97 state, const TSource& source) const
{
    TStateImage image;
    const TColor highlight = ColorToRGB(clBtnHighlight);
    const TColor shadow = ColorToRGB(clBtnShadow);
    const TCanvas& pixels = source.picture->Canvas();
    if (state != bsDisabled97 || numGlyphs >= 2) {
        // A picture's own disabled cell is drawn in the system's colours for its white and grey.
        for (int y = 0; y < source.height; ++y)
            for (int x = 0; x < source.width; ++x) {
                if (!Opaque(source, source.left + x, y))
                    continue;
                TColor color = pixels.Pixels(source.left + x, y);
                if (state == bsDisabled97 && SameRGB(color, clWhite))
                    color = highlight;
                else if (state == bsDisabled97 && SameRGB(color, static_cast<TColor>(0x808080)))
                    color = shadow;
                image.push_back({x, y, color});
            }
        return image;
    }
    // Made from the up image: its ink embossed, light below and right of the shadow. An image
    // list's mask alone says what is left out.
    std::vector<TPoint> ink;
    // Reached only for a disabled state with a single cell, so the source starts at column 0 and x
    // needs no left offset.
    for (int y = 0; y < source.height; ++y)
        for (int x = 0; x < source.width; ++x) {
            const TColor color = pixels.Pixels(x, y);
            // The old style embosses black pixels only. Otherwise any colour but white, silver and
            // the transparent one counts, and an image list skips the test for the glyph's
            // transparent colour because that belongs to the bitmap.
            const bool isInk = oldDisabledStyle ? SameRGB(color, clBlack)
                                                : (source.fromList || !SameRGB(color, transparentColor)) &&
                                                      !SameRGB(color, clWhite) && !SameRGB(color, clSilver);
            if (Opaque(source, x, y) && isInk)
                ink.push_back(Point(x, y));
        }
    // Highlights go first so that shadows win where they meet: for ink at 3,3 and 4,4 the first
    // highlight lands on 4,4 and is then covered by the shadow there.
    for (const TPoint& at : ink)
        image.push_back({at.X + 1, at.Y + 1, highlight});
    for (const TPoint& at : ink)
        image.push_back({at.X, at.Y, shadow});
    return image;
}

// Places glyph, caption and arrow as if the face began at 0,0, then shifts them together. A margin
// or spacing of -1 is worked out from the free room; other values are taken as given.
TButtonContentLayout TButtonGlyph::CalcButtonLayout(const TCanvas& canvas, const TRect& client, TPoint offset,
                                                    const std::string& caption, TButtonLayout layout,
                                                    int margin, int spacing, int arrowWidth, bool wordWrap,
                                                    bool drawGlyph, bool drawCaption) const
{
    const int W = client.Width();
    const int H = client.Height();
    const TSize glyphSize = drawGlyph ? GlyphSize() : TSize{};
    const bool hasGlyph = glyphSize.cx != 0 && glyphSize.cy != 0;
    const int aw = arrowWidth;
    const int ah = arrowWidth != 0 ? 3 : 0;
    // With no glyph to stand above or below, the caption is placed along the horizontal axis,
    // which also sets the arrow beside it.
    if ((layout == blGlyphTop || layout == blGlyphBottom) && !hasGlyph)
        layout = blGlyphLeft;
    const bool horizontal = layout == blGlyphLeft || layout == blGlyphRight;

    TSize textSize;
    if (drawCaption && !caption.empty()) {
        // The room a wrapped caption has: the face less the arrow, the glyph with the spacing
        // beside it, and a margin on either side.
        int room = W;
        int side = DefaultSpacing;
        if (horizontal) {
            room -= aw;
            if (hasGlyph) {
                room -= glyphSize.cx + (spacing == -1 ? DefaultSpacing : spacing);
                side = margin != -1 ? margin : spacing != -1 ? spacing : DefaultSpacing;
            }
        }
        // For a face 100 wide, a 16 pixel glyph, spacing 4, margin -1 and no arrow, room is 80 and
        // side is 4, so the caption wraps at 72.
        const TRect text = CalcTextRect(canvas, caption, Rect(0, 0, room - 2 * side, 0),
                                        wordWrap ? DT_WORDBREAK : DT_SINGLELINE);
        textSize = TSize{text.Width(), text.Height()};
    }

    TButtonContentLayout result;
    TPoint& glyphPos = result.GlyphPos;
    TPoint textPos;
    TPoint& arrowPos = result.ArrowPos;
    if (horizontal) {
        // The added 1 rounds an odd remainder up: a 16 pixel glyph in a height of 21 starts at 3,
        // not 2.
        glyphPos.Y = (H - glyphSize.cy + 1) / 2;
        textPos.Y = (H - textSize.cy + 1) / 2;
    } else {
        // The arrow stands beside the glyph here, so those two are centred as a pair and the
        // caption on its own.
        glyphPos.X = (W - glyphSize.cx - aw + 1) / 2;
        textPos.X = (W - textSize.cx + 1) / 2;
        arrowPos.X = hasGlyph ? glyphPos.X + glyphSize.cx : textPos.X + textSize.cx;
    }

    // Spacing separates two things; with one missing it would push the other off centre.
    if (textSize.cx == 0 || !hasGlyph)
        spacing = 0;
    // The free length along the layout's axis, before the margin and spacing.
    const int length = horizontal ? W : H;
    // In the vertical layouts the arrow takes no height of its own, so it isn't counted.
    const int content = horizontal ? glyphSize.cx + textSize.cx + aw : glyphSize.cy + textSize.cy;
    // Take width 100, glyph 16, caption 40 and no arrow. Both at -1 gives 44 / 3 = 14 for margin
    // and spacing. Margin -1 with spacing 4 gives 41 / 2 = 20, so the caption runs from 40 to 80.
    // Margin 4 with spacing -1 leaves 40, and half of that, 20, becomes the spacing.
    if (margin == -1 && spacing == -1) {
        margin = (length - content) / 3;
        spacing = margin;
    } else if (margin == -1) {
        margin = (length - content - spacing + 1) / 2;
    } else if (spacing == -1) {
        const int rest = horizontal ? W - margin - glyphSize.cx - aw - textSize.cx
                                    : H - margin - glyphSize.cy - textSize.cy;
        spacing = rest / 2;
    }

    switch (layout) {
    case blGlyphLeft:
        glyphPos.X = margin;
        textPos.X = glyphPos.X + glyphSize.cx + spacing;
        arrowPos.X = textPos.X + textSize.cx;
        break;
    // Works inward from the right edge. With width 100, margin 4, arrow 9, glyph 16, spacing 4 and
    // caption 40, the arrow starts at 87, the glyph at 71 and the caption at 27.
    case blGlyphRight:
        arrowPos.X = W - margin - aw;
        glyphPos.X = arrowPos.X - glyphSize.cx;
        textPos.X = glyphPos.X - spacing - textSize.cx;
        break;
    case blGlyphTop:
        glyphPos.Y = margin;
        textPos.Y = glyphPos.Y + glyphSize.cy + spacing;
        break;
    case blGlyphBottom:
        glyphPos.Y = H - margin - glyphSize.cy;
        textPos.Y = glyphPos.Y - spacing - textSize.cy;
        break;
    }
    // One pixel of air between the arrow and what it follows.
    arrowPos.X += 1;
    arrowPos.Y = hasGlyph ? glyphPos.Y + (glyphSize.cy - ah) / 2 : textPos.Y + (textSize.cy - ah) / 2;

    // The pressed offset is added after the layout is settled, so pressing moves the contents
    // without wrapping or centring them anew.
    const TPoint shift = Point(client.Left + offset.X, client.Top + offset.Y);
    glyphPos = Point(glyphPos.X + shift.X, glyphPos.Y + shift.Y);
    arrowPos = Point(arrowPos.X + shift.X, arrowPos.Y + shift.Y);
    result.TextBounds = Rect(textPos.X + shift.X, textPos.Y + shift.Y, textPos.X + shift.X + textSize.cx,
                             textPos.Y + shift.Y + textSize.cy);
    return result;
}

// A disabled caption is drawn twice, a highlight copy one pixel right and down and the shadow copy
// over it, to match the embossed glyph.
void TButtonGlyph::DrawButtonText(TCanvas& canvas, const std::string& caption, const TRect& bounds,
                                  TButtonState97 state, bool wordWrap, TAlignment alignment) const
{
    const unsigned format = (alignment == taLeftJustify    ? DT_LEFT
                             : alignment == taRightJustify ? DT_RIGHT
                                                           : DT_CENTER) |
                            (wordWrap ? DT_WORDBREAK : DT_SINGLELINE) | DT_VCENTER;
    // A filled background would wipe out the highlight copy when the shadow copy is drawn.
    canvas.Brush().SetStyle(bsClear);
    if (state != bsDisabled97) {
        DrawText(canvas, caption, bounds, format);
        return;
    }
    const TColor fontColor = canvas.Font().Color();
    canvas.Font().SetColor(ColorToRGB(clBtnHighlight));
    TRect moved = bounds;
    moved.Left += 1;
    moved.Top += 1;
    moved.Right += 1;
    moved.Bottom += 1;
    DrawText(canvas, caption, moved, format);
    canvas.Font().SetColor(ColorToRGB(clBtnShadow));
    DrawText(canvas, caption, bounds, format);
    // The canvas is the caller's, and an enabled arrow takes its colour from this font.
    canvas.Font().SetColor(fontColor);
}

// Draws a triangle three rows high, centred in arrowWidth: x 10 and width 9 put the centre at 14
// and the top row from 12 to 16. The canvas keeps the changed pen and brush.
void TButtonGlyph::DrawDropdownArrow(TCanvas& canvas, int x, int y, TButtonState97 state, int arrowWidth)
{
    const int c = x + arrowWidth / 2;
    const auto triangle = [&canvas](TColor color, std::vector<TPoint> points) {
        color = ColorToRGB(color);
        canvas.Pen().SetColor(color);
        // DrawButtonText leaves the brush clear, which would draw only the outline.
        canvas.Brush().SetStyle(bsSolid);
        canvas.Brush().SetColor(color);
        canvas.Polygon(points);
    };
    if (state == bsDisabled97) {
        triangle(clBtnHighlight, {Point(c - 1, y + 1), Point(c + 3, y + 1), Point(c + 1, y + 3)});
        triangle(clBtnShadow, {Point(c - 2, y), Point(c + 2, y), Point(c, y + 2)});
    } else {
        triangle(canvas.Font().Color(), {Point(c - 2, y), Point(c + 2, y), Point(c, y + 2)});
    }
}

void TButtonGlyph::Draw(TCanvas& canvas, const TRect& client, TPoint offset, const std::string& caption,
                        TButtonLayout layout, int margin, int spacing, int arrowWidth, TButtonState97 state,
                        bool wordWrap, TAlignment alignment, bool drawGlyph, bool drawCaption)
{
    const TButtonContentLayout placed =
        CalcButtonLayout(canvas, client, offset, caption, layout, margin, spacing, arrowWidth, wordWrap,
                         drawGlyph, drawCaption);
    // Only opaque pixels are in the list, so the face already painted shows through the rest.
    if (drawGlyph)
        for (const TGlyphPixel& pixel : CreateButtonGlyph(state))
            canvas.SetPixels(placed.GlyphPos.X + pixel.x, placed.GlyphPos.Y + pixel.y, pixel.color);
    if (drawCaption)
        DrawButtonText(canvas, caption, placed.TextBounds, state, wordWrap, alignment);
    if (arrowWidth != 0)
        DrawDropdownArrow(canvas, placed.ArrowPos.X, placed.ArrowPos.Y, state, arrowWidth);
}

// Keeps a button in step with its action: each property the action changes reaches the button
// when the button still shows the old value.
class TToolbarButton97ActionLink
{
public:
    // The last callback destroys this object from within, through SetAction, so nothing may use
    // the link after that call.
    TToolbarButton97ActionLink(TToolbarButton97& client, TAction& action)
        : client(client), follower(
                              action, [this](const auto& old, const auto& now) { ActionChanged(old, now); },
                              [this] { this->client.SetAction(nullptr); }) // frees this link
    {
    }

private:
    void ActionChanged(const TActionFollower::TValues& old, const TActionFollower::TValues& now)
    {
        TToolbarButton97& button = client;
        TActionFollower::Follow(button.Caption(), old.caption, now.caption,
                                [&button](const std::string& v) { button.SetCaption(v); });
        TActionFollower::Follow(button.Enabled(), old.enabled, now.enabled,
                                [&button](bool v) { button.SetEnabled(v); });
        TActionFollower::Follow(button.Hint(), old.hint, now.hint,
                                [&button](const std::string& v) { button.SetHint(v); });
        TActionFollower::Follow(button.Visible(), old.visible, now.visible,
                                [&button](bool v) { button.SetVisible(v); });
        TActionFollower::Follow(button.HelpContext(), old.helpContext, now.helpContext,
                                [&button](int v) { button.SetHelpContext(v); });
        // A button outside a group stays up whatever the action says, because SetDown turns the
        // value into false when groupIndex is 0.
        TActionFollower::Follow(button.Down(), old.checked, now.checked,
                                [&button](bool v) { button.SetDown(v); });
        TActionFollower::Follow(button.ImageIndex(), old.imageIndex, now.imageIndex,
                                [&button](int v) { button.SetImageIndex(v); });
    }

    // Declared before follower so that it is bound before the callbacks exist.
    TToolbarButton97& client;
    TActionFollower follower;
};

TToolbarButton97::TToolbarButton97(TComponent* AOwner) : TGraphicControl(AOwner)
{
    SetBounds(0, 0, 23, 22);
    // Links picture changes to the screen: TButtonGlyph drops its cached images first and then
    // calls this.
    glyph.OnChange = [this](TObject*) { Redraw(); };
    TButtonShared& shared = Shared();
    // The first button makes the timer, and it stays off until MouseMove makes some button hot.
    if (!shared.timer) {
        shared.timer = new TTimer(nullptr);
        shared.timer->SetEnabled(false);
        shared.timer->SetInterval(HoverCheckInterval);
    }
    ++shared.count;
    TB97HookClients().InstallHookClient(ButtonHookProc, HookCodes({hcActivateApp, hcGetMessage}), false);
}

TToolbarButton97::~TToolbarButton97()
{
    BeginDestroy();
    // The shared hot pointer and the timer's handler both refer to this button, so tracking has to
    // end before it goes, and before the last button deletes the timer.
    StopTracking();
    TB97HookClients().RemoveHookClient(ButtonHookProc);
    TButtonShared& shared = Shared();
    if (--shared.count == 0) {
        delete shared.timer;
        shared.timer = nullptr;
    }
}

void TToolbarButton97::SetAction(TAction* value)
{
    if (value == action)
        return;
    // The old link goes first, so the former action can no longer change the button. Setting null
    // leaves the caption and other properties as they were last copied.
    actionLink.reset();
    action = value;
    if (!value)
        return;
    actionLink = std::make_unique<TToolbarButton97ActionLink>(*this, *value);
    ActionChange(*value);
}

// Copies every followed property whatever the button held before; later changes come through the
// link, which spares values the button has overridden.
void TToolbarButton97::ActionChange(TAction& from)
{
    SetCaption(from.Caption());
    SetEnabled(from.Enabled());
    SetHint(from.Hint());
    SetVisible(from.Visible());
    SetHelpContext(from.HelpContext());
    SetDown(from.Checked());
    SetImageIndex(from.ImageIndex());
}

// A handler set on the button itself takes precedence over the action.
void TToolbarButton97::ToolkitClick()
{
    if (action && !OnClick)
        action->Execute();
    else
        TGraphicControl::Click();
}

std::string TToolbarButton97::Version() const
{
    return FlatButtonVersionText;
}

void TToolbarButton97::SetAllowAllUp(bool value)
{
    allowAllUp = value;
    UpdateGroup();
}

void TToolbarButton97::SetAlignment(TAlignment value)
{
    StoreAndRedraw(alignment, value);
}

void TToolbarButton97::SetDisplayMode(TButtonDisplayMode value)
{
    StoreAndRedraw(displayMode, value);
}

// Releasing the down button is refused unless allowAllUp is set, which keeps one button of a group
// down. When A is down and B is set down, B's UpdateGroup releases A directly.
void TToolbarButton97::SetDown(bool value)
{
    if (groupIndex == 0)
        value = false;
    if (value == down || (down && !allowAllUp))
        return;
    down = value;
    state = !Enabled() ? bsDisabled97 : down ? bsExclusive97 : bsUp97;
    Redraw();
    if (down)
        UpdateGroup();
}

// Keeps usesDropdown in step with the two properties it derives from. Only a button that shows an
// arrow looks different afterwards.
void TToolbarButton97::UpdateUsesDropdown()
{
    const bool uses = dropdownAlways || dropdownMenu;
    if (uses == usesDropdown)
        return;
    usesDropdown = uses;
    if (dropdownArrow || dropdownCombo)
        Redraw();
}

void TToolbarButton97::SetDropdownAlways(bool value)
{
    dropdownAlways = value;
    UpdateUsesDropdown();
}

void TToolbarButton97::SetDropdownMenu(TTBPopupMenu* value)
{
    dropdownMenu = value;
    UpdateUsesDropdown();
}

void TToolbarButton97::SetDropdownArrow(bool value)
{
    StoreAndRedraw(dropdownArrow, value);
}

void TToolbarButton97::SetDropdownArrowWidth(int value)
{
    // The arrow is at least 7 wide. A split button grows by the difference, so 9 to 12 adds 3 and
    // its face keeps its width.
    value = std::max(value, 7);
    if (value == dropdownArrowWidth)
        return;
    const int grown = value - dropdownArrowWidth;
    dropdownArrowWidth = value;
    if (dropdownCombo)
        SetWidth(Width() + grown);
    Redraw();
}

void TToolbarButton97::SetDropdownCombo(bool value)
{
    if (value == dropdownCombo)
        return;
    dropdownCombo = value;
    // By the same amount both ways, so that turning it on and off leaves the width as it was.
    SetWidth(value ? Width() + ComboWidth() : std::max(Width() - ComboWidth(), 1));
    Redraw();
}

void TToolbarButton97::SetFlat(bool value)
{
    StoreAndRedraw(flat, value);
}

void TToolbarButton97::SetGroupIndex(int value)
{
    // Joining a group while down releases whichever button was down there.
    groupIndex = value;
    UpdateGroup();
}

void TToolbarButton97::SetOldDisabledStyle(bool value)
{
    glyph.SetOldDisabledStyle(value);
    Redraw();
}

void TToolbarButton97::SetHighlightWhenDown(bool value)
{
    if (value == highlightWhenDown)
        return;
    highlightWhenDown = value;
    if (down)
        Redraw();
}

void TToolbarButton97::SetLayout(TButtonLayout value)
{
    StoreAndRedraw(layout, value);
}

void TToolbarButton97::SetMargin(int value)
{
    // -1 asks for centring; anything lower is ignored and the old margin stays.
    if (value >= -1)
        StoreAndRedraw(margin, value);
}

void TToolbarButton97::SetNoBorder(bool value)
{
    if (value == noBorder)
        return;
    noBorder = value;
    Invalidate();
}

void TToolbarButton97::SetNumGlyphs(int value)
{
    // Limits to the nearest end, so 9 becomes 5, where the glyph's own setter would turn it into
    // 1.
    glyph.SetNumGlyphs(std::clamp(value, 1, 5));
}

void TToolbarButton97::SetWordWrap(bool value)
{
    StoreAndRedraw(wordWrap, value);
}

void TToolbarButton97::SetSpacing(int value)
{
    StoreAndRedraw(spacing, value);
}

// Carries this button's state to the siblings in its group, which are buttons of the same parent
// with the same index. Without a group or a parent it does nothing.
void TToolbarButton97::UpdateGroup()
{
    if (groupIndex == 0 || !Parent())
        return;
    for (int i = 0; i < Parent()->ControlCount(); ++i) {
        auto* other = dynamic_cast<TToolbarButton97*>(Parent()->Controls(i));
        if (!other || other == this || other->groupIndex != groupIndex)
            continue;
        if (down && other->down) {
            // Written directly because SetDown refuses to release a down button when allowAllUp is
            // off.
            other->down = false;
            other->state = bsUp97;
            other->Redraw();
        }
        other->allowAllUp = allowAllUp;
    }
}

// Tests the face only: the arrow part of a split button is left out. With a client width of 40 and
// a ComboWidth of 11, x counts from 0 to 28.
bool TToolbarButton97::PointInButton(int x, int y) const
{
    const int width = dropdownCombo && usesDropdown ? ClientWidth() - ComboWidth() : ClientWidth();
    return x >= 0 && x < width && y >= 0 && y < ClientHeight();
}

// The mouseInControl test makes repeated calls harmless: OnMouseEnter fires once per stay. A
// pressed or latched button keeps its state and only gains the flag.
void TToolbarButton97::MouseEntered()
{
    if (!Enabled() || mouseInControl)
        return;
    mouseInControl = true;
    if (state == bsUp97)
        state = bsMouseIn97;
    if (flat || NumGlyphs() == 5)
        Redraw();
    if (OnMouseEnter)
        OnMouseEnter(this);
}

// Ends the hover and gives up the shared timer. While a press is held it does nothing, so callers
// that end a press clear mouseIsDown first.
void TToolbarButton97::MouseLeft()
{
    if (!Enabled() || !mouseInControl || mouseIsDown)
        return;
    mouseInControl = false;
    StopTracking();
    const TButtonState97 old = state;
    // During Click the pressed state is kept, since Click calls this before the handler or menu
    // runs.
    if (state == bsMouseIn97 || (state == bsDown97 && !inClick))
        state = RaisedState();
    // A raised button without five cells looks the same hovered or not, so losing only the hover
    // needs no repaint, while leaving the pressed look does.
    if (flat || NumGlyphs() == 5 || (old == bsMouseIn97) != (old != state))
        Redraw();
    if (OnMouseExit)
        OnMouseExit(this);
}

// Polled by the timer, because once the pointer is outside the application's windows no mouse move
// arrives to tell of it.
void TToolbarButton97::CheckMouseStillIn()
{
    if (FindDragTarget(GetCursorPos(), true) != this)
        MouseLeft();
}

void TToolbarButton97::StopTracking()
{
    TButtonShared& shared = Shared();
    // A button that isn't hot must not switch off the timer another one is using.
    if (shared.hot != this)
        return;
    shared.hot = nullptr;
    if (shared.timer)
        shared.timer->SetEnabled(false);
}

// One static procedure serves all the buttons and acts on the hot one. Activation with WParam 0
// means the application lost it; a mouse move ends the hover once another control is under the
// pointer.
void TToolbarButton97::ButtonHookProc(THookProcCode Code, HWND, WPARAM WParam, LPARAM)
{
    TToolbarButton97* hot = Shared().hot;
    if (!hot)
        return;
    if (Code == hcActivateApp && WParam == 0 && !hot->showBorderWhenInactive)
        hot->MouseLeft();
    else if (Code == hcGetMessage && FindDragTarget(GetCursorPos(), true) != hot)
        hot->MouseLeft();
}

void TToolbarButton97::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button != mbLeft || !Enabled()) {
        TGraphicControl::MouseDown(Button, Shift, X, Y);
        return;
    }
    MouseEntered();
    // A press on a drop-down button opens its menu at once, unless it is on a split button's face.
    menuIsDown = usesDropdown && !(dropdownCombo && X < Width() - ComboWidth());
    // A latched button keeps its state through the press; it is repainted only when a click could
    // release it.
    if (!down) {
        state = bsDown97;
        Redraw();
    } else if (allowAllUp) {
        Redraw();
    }
    // A menu press clicks right here, so it isn't recorded; MouseUp then finds no press and
    // doesn't click a second time.
    if (!menuIsDown)
        mouseIsDown = true;
    // Before Click, so a mouse-down handler runs ahead of the click handler.
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    if (menuIsDown) {
        Click();
    } else if (repeating) {
        // The first click comes at once, the second after repeatDelay, and later ones at
        // repeatInterval.
        Click();
        if (!repeatTimer) {
            repeatTimer = std::make_unique<TTimer>(nullptr);
            repeatTimer->OnTimer = [this](TObject*) { RepeatTimerTick(); };
        }
        repeatTimer->SetInterval(repeatDelay);
        repeatTimer->SetEnabled(true);
    }
    // Held until Click returns, because Click and Paint both read it to tell the arrow from the
    // face.
    menuIsDown = false;
}

void TToolbarButton97::MouseMove(TShiftState Shift, int X, int Y)
{
    TGraphicControl::MouseMove(Shift, X, Y);
    if (mouseIsDown) {
        const bool onFace = PointInButton(X, Y);
        // The tick switches its timer off when the pointer is off the face; coming back with the
        // press still held resumes the repeats.
        if (onFace && repeatTimer && !repeatTimer->Enabled())
            repeatTimer->SetEnabled(true);
        // Dragging off the face shows the button raised, and back on pressed, as a release would
        // act. A latched button shows latched throughout.
        const TButtonState97 moved = down ? bsExclusive97 : onFace ? bsDown97 : bsUp97;
        if (moved != state) {
            state = moved;
            Redraw();
        }
    }
    TButtonShared& shared = Shared();
    // A button holding the mouse also gets moves from outside itself, so the pointer's real target
    // is checked before it may become hot.
    if (shared.hot == this || FindDragTarget(GetCursorPos(), true) != this)
        return;
    // The former button leaves first, since its StopTracking clears hot and stops the timer that
    // are set for this one below.
    if (shared.hot)
        shared.hot->MouseLeft();
    if (showBorderWhenInactive || ApplicationIsActive()) {
        shared.hot = this;
        // The timer is shared, so its handler is bound anew to whichever button becomes hot.
        shared.timer->OnTimer = [this](TObject*) { CheckMouseStillIn(); };
        shared.timer->SetEnabled(true);
        MouseEntered();
    }
}

void TToolbarButton97::RepeatTimerTick()
{
    // The press must still be this button's: a window that took the mouse from it gets the
    // release, so the button would never hear that the repeats should end.
    const TPoint at = ScreenToClient(GetCursorPos());
    if (!repeating || !mouseIsDown || GetCaptureControl() != this || !PointInButton(at.X, at.Y)) {
        repeatTimer->SetEnabled(false);
        return;
    }
    // Replaces the longer repeatDelay that the press started with.
    repeatTimer->SetInterval(repeatInterval);
    Click();
}

void TToolbarButton97::StopRepeating()
{
    if (repeatTimer)
        repeatTimer->SetEnabled(false);
}

void TToolbarButton97::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    StopRepeating();
    // Releasing the right button abandons a press of the left one: the flag is cleared, so the
    // later left release doesn't click.
    if (Button == mbRight && Enabled()) {
        mouseIsDown = false;
        MouseLeft();
    }
    TGraphicControl::MouseUp(Button, Shift, X, Y);
    if (Button != mbLeft || !mouseIsDown)
        return;
    // Cleared before either branch, since MouseLeft does nothing while it is set and the button
    // would stay hot.
    mouseIsDown = false;
    // A repeating button clicked while it was held.
    if (PointInButton(X, Y) && !repeating)
        Click();
    else
        MouseLeft();
}

void TToolbarButton97::Click()
{
    // The repeats of a held button are plain clicks: the button stays pressed until released.
    if (repeating && !menuIsDown) {
        ToolkitClick();
        return;
    }
    // Tells MouseLeft to leave the pressed state alone until the handler or the menu is done.
    inClick = true;
    if (groupIndex != 0 && !menuIsDown)
        SetDown(!down);
    // A split button takes the menu path only when its arrow was pressed, so a click on its face
    // or from the keyboard is a plain one. Other drop-down buttons take it for any click.
    const bool dropdownPath = usesDropdown && !(dropdownCombo && !menuIsDown);
    // The button shows pressed while its click or its menu runs.
    if (state == bsUp97 || state == bsMouseIn97) {
        state = bsDown97;
        Redraw();
    }
    MouseLeft();
    if (dropdownPath) {
        // The arrow of a split button only opens the menu; a drop-down button that isn't split
        // runs its click handler first.
        if (!dropdownCombo)
            ToolkitClick();
        bool showMenu = dropdownMenu != nullptr;
        bool removeClicks = true;
        // Runs before the menu, and the menu and both flags are read only afterwards, so a handler
        // can still alter what happens.
        if (OnDropdown)
            OnDropdown(this, showMenu, removeClicks);
        if (dropdownMenu && showMenu) {
            const TPoint at = ClientToScreen(Point(0, Height()));
            dropdownMenu->Popup(at.X, at.Y);
        }
        // The click that closed the menu must not open it again.
        if (removeClicks)
            RemoveQueuedClicks(*this);
    } else {
        // Set before the click handler, so a handler that sets its own result has the last word.
        if (TForm* form = GetParentForm(this))
            form->SetModalResult(modalResult);
        ToolkitClick();
    }
    inClick = false;
    // Only a state still pressed is raised; one that SetDown latched or a handler disabled is
    // kept.
    if (state == bsDown97)
        state = bsUp97;
    // The handler may have started the button's destruction, and then it must not be repainted.
    if (!Destroying()) {
        Redraw();
        MouseLeft();
    }
}

bool TToolbarButton97::AnswersDialogMessage(const TMessage& Message) const
{
    if (!Enabled() || !Visible() || !Parent() || !Parent()->CanFocus())
        return false;
    const auto key = static_cast<unsigned>(Message.WParam);
    // A button that shows only its glyph has no visible underlined letter, so it answers no
    // accelerator.
    if (Message.Msg == CM_DIALOGCHAR)
        return displayMode != dmGlyphOnly && IsAccelerator(key, Caption());
    return (key == VK_RETURN && isDefault) || (key == VK_ESCAPE && isCancel);
}

void TToolbarButton97::DefaultHandler(TMessage& Message)
{
    switch (Message.Msg) {
    case CM_DIALOGCHAR:
    case CM_DIALOGKEY:
        // When the button doesn't answer, Result is left untouched.
        if (AnswersDialogMessage(Message)) {
            Click();
            Message.Result = 1;
        }
        return;
    case CM_ENABLEDCHANGED:
        if (!Enabled()) {
            // The flags are cleared before WM_CANCELMODE is performed, so that handler finds no
            // press and just drops the repeat timer.
            state = bsDisabled97;
            mouseInControl = false;
            mouseIsDown = false;
            StopTracking();
            Perform(WM_CANCELMODE);
        } else if (state == bsDisabled97) {
            state = RaisedState();
        }
        Redraw();
        return;
    case WM_CANCELMODE:
        // Whatever held the mouse is over: no more repeats, and a press ends without a click.
        repeatTimer.reset();
        if (mouseIsDown) {
            // Cleared first, or MouseLeft would return without ending the hover. MouseUp then sees
            // no press and doesn't click.
            mouseIsDown = false;
            if (state == bsDown97)
                state = RaisedState();
            MouseLeft();
            Redraw();
        }
        TGraphicControl::DefaultHandler(Message);
        return;
    case CM_SYSCOLORCHANGE:
        TGraphicControl::DefaultHandler(Message);
        // Embossed glyph images hold resolved highlight and shadow colours, so the glyph must hear
        // of the change before the repaint.
        glyph.SysColorChanged();
        Redraw();
        return;
    case CM_TEXTCHANGED:
        Redraw();
        return;
    default:
        TGraphicControl::DefaultHandler(Message);
    }
}

void TToolbarButton97::Paint()
{
    TCanvas& canvas = Canvas();
    canvas.Font().Assign(Font());
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(ColorToRGB(clBtnFace));
    canvas.FillRect(ClientRect());

    const bool drawDown = state == bsDown97 || state == bsExclusive97;
    const bool split = dropdownCombo && usesDropdown;
    // With the menu of a split button open, only the arrow part is sunken; the face stays raised
    // and its contents unshifted.
    const bool showDown = state == bsExclusive97 || (state == bsDown97 && !(split && menuIsDown));
    // A flat button has an edge only while pressed, latched or under the pointer.
    const bool border = !noBorder && (!flat || drawDown || (mouseInControl && state != bsDisabled97));
    const auto edgeOf = [this](bool pressed) {
        if (flat)
            return pressed ? BDR_SUNKENOUTER : BDR_RAISEDINNER;
        return pressed ? EDGE_SUNKEN : EDGE_RAISED;
    };
    const unsigned edgeFlags = flat ? BF_RECT : BF_RECT | BF_MIDDLE;

    TRect face = ClientRect();
    if (split) {
        if (border) {
            TRect arrowPart = Rect(Width() - ComboWidth(), 0, Width() - 2, Height());
            DrawEdge(canvas, arrowPart, edgeOf(drawDown && menuIsDown), edgeFlags);
        }
        face.Right -= ComboWidth();
    }
    if (border) {
        TRect edge = face;
        DrawEdge(canvas, edge, edgeOf(showDown), edgeFlags);
    }
    if (!noBorder) {
        // Keeps the contents inside the edge, one line when flat and two otherwise. A flat 23 by
        // 22 button leaves 21 by 20, where a lone centred 16 by 16 glyph starts at 4,3.
        const int inset = flat ? 1 : 2;
        face = Rect(face.Left + inset, face.Top + inset, face.Right - inset, face.Bottom - inset);
    }
    TPoint offset;
    if (showDown) {
        // The dither marks a latched button at rest; a flat one under the pointer goes without it.
        if (state == bsExclusive97 && !(flat && mouseInControl) && !menuIsDown && highlightWhenDown)
            FillDither(canvas, face, ColorToRGB(clBtnFace), ColorToRGB(clBtnHighlight));
        offset = Point(1, 1);
    }
    // This arrow is laid out with the glyph and caption, so it takes room from them; a split
    // button's arrow has its own part instead.
    const bool innerArrow = dropdownArrow && !dropdownCombo && usesDropdown;
    glyph.Draw(canvas, face, offset, Caption(), layout, margin, spacing, innerArrow ? dropdownArrowWidth : 0,
               state, wordWrap, alignment, displayMode != dmTextOnly, displayMode != dmGlyphOnly);
    // Half the height less 1 centres the three rows: a height of 22 puts them at 10 to 12.
    if (split)
        TButtonGlyph::DrawDropdownArrow(canvas, Width() - ComboWidth(), Height() / 2 - 1, state,
                                        dropdownArrowWidth);
}
