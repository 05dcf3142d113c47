#pragma once

#include "platform/ui/Buttons.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/ImgList.h"
#include "toolbars/TB2Hook.h"
#include "toolbars/TB2Item.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

enum TButtonDisplayMode
{
    dmBoth,
    dmGlyphOnly,
    dmTextOnly
};

// The look of a flat button; the numbers are the cells of its glyph picture.
enum TButtonState97
{
    bsUp97,
    bsDisabled97,
    bsDown97,
    bsExclusive97,
    bsMouseIn97
};

// Before a drop-down menu shows: the handler may keep the menu from showing, and may keep the
// clicks that closed it.
using TButtonDropdownEvent = std::function<void(TObject* Sender, bool& ShowMenu, bool& RemoveClicks)>;

// Where the parts of a button's content go, in the button's coordinates.
struct TButtonContentLayout
{
    TPoint GlyphPos;
    TRect TextBounds;
    TPoint ArrowPos;
};

// One pixel a state image shows, from the image's top-left.
struct TGlyphPixel
{
    int x;
    int y;
    TColor color;
};
// The image of a glyph in one state: the pixels it shows.
using TStateImage = std::vector<TGlyphPixel>;

// State images of one size in numbered slots, which the glyphs that put them there free again.
class TGlyphList
{
public:
    TGlyphList(int AWidth, int AHeight) : width(AWidth), height(AHeight) {}

    int Width() const { return width; }
    int Height() const { return height; }
    // The slots in use.
    int Count() const { return count; }
    // Puts the image in the first free slot, or in a new one at the end, and gives its index.
    int AllocateIndex(TStateImage image);
    void Delete(int index);
    const TStateImage& Image(int index) const { return *slots.at(static_cast<size_t>(index)); }

private:
    int width;
    int height;
    std::vector<std::optional<TStateImage>> slots;
    int count = 0;
};

// The glyph lists of the process, one a size, shared by the glyphs of every flat button.
class TGlyphCache
{
public:
    // The list of that size, the newest first, or a new one.
    TGlyphList& GetList(int width, int height);
    // Frees the list once it holds no image.
    void ReturnList(TGlyphList& list);
    int ListCount() const { return static_cast<int>(lists.size()); }

private:
    std::vector<std::unique_ptr<TGlyphList>> lists;
};

// The process's glyph cache: made when a glyph first builds a state image, freed when the last
// glyph goes while it is empty; none in between.
TGlyphCache* GlyphCache();

// The glyph of a flat button: a picture holding NumGlyphs state images side by side, an optional
// monochrome mask (white is transparent), or else one picture of an image list, and the image of
// each state, built once when first drawn and kept in the glyph cache until the glyph changes.
class TButtonGlyph
{
public:
    TButtonGlyph();
    ~TButtonGlyph();
    TButtonGlyph(const TButtonGlyph&) = delete;
    TButtonGlyph& operator=(const TButtonGlyph&) = delete;

    // An image list's picture ImageIndex shows in place of the picture; the list's pictures have
    // one state each. A freed list is none.
    TCustomImageList* Images() const { return images; }
    void SetImages(TCustomImageList* value);
    int ImageIndex() const { return imageIndex; }
    void SetImageIndex(int value);

    const TBitmap& Glyph() const { return glyph; }
    // Takes a copy; a picture whose width is 1 to 5 times its height holds that many states.
    void SetGlyph(const TBitmap& value);
    const TBitmap& GlyphMask() const { return glyphMask; }
    void SetGlyphMask(const TBitmap& value);
    int NumGlyphs() const { return numGlyphs; }
    // 1 for a value outside 1..5.
    void SetNumGlyphs(int value);

    // Places glyph, caption and the inner drop-down arrow (when arrowWidth is not 0) within client
    // (the face), moved by offset. The caption is measured with the canvas's font, in lines broken
    // between words at the room the face leaves it when wordWrap is set.
    TButtonContentLayout CalcButtonLayout(const TCanvas& canvas, const TRect& client, TPoint offset,
                                          const std::string& caption, TButtonLayout layout, int margin,
                                          int spacing, int arrowWidth, bool wordWrap, bool drawGlyph,
                                          bool drawCaption) const;
    void Draw(TCanvas& canvas, const TRect& client, TPoint offset, const std::string& caption,
              TButtonLayout layout, int margin, int spacing, int arrowWidth, TButtonState97 state,
              bool wordWrap, TAlignment alignment, bool drawGlyph, bool drawCaption);
    // The small triangle of a drop-down button with its left edge at x.
    static void DrawDropdownArrow(TCanvas& canvas, int x, int y, TButtonState97 state, int arrowWidth);

    // The older look of generated disabled images: only the picture's black pixels embossed.
    bool OldDisabledStyle() const { return oldDisabledStyle; }
    void SetOldDisabledStyle(bool value);
    // The desktop's colours changed: the state images, built in them, are made again as needed.
    void SysColorChanged() { Invalidate(); }

    // After the picture, the mask or the number of images changed.
    TNotifyEvent OnChange;

private:
    // The pixels a state image is made from: the picture's cell for the state, or the image
    // list's picture.
    struct TSource
    {
        const TBitmap* picture = nullptr;
        int left = 0;
        int width = 0;
        int height = 0;
        bool fromList = false;
    };

    // Forgets the state images, to be built again from the current picture, and says so.
    void Changed();
    // Gives the state images back to the cache.
    void Invalidate();
    // The number of state images: one from an image list, else what the picture's shape says.
    void DeriveNumGlyphs();
    TSize GlyphSize() const;
    TSource SourceOf(TButtonState97 state) const;
    // The state's image, from the cache or built and put there.
    const TStateImage& CreateButtonGlyph(TButtonState97 state);
    TStateImage BuildImage(TButtonState97 state, const TSource& source) const;
    // Whether the source's pixel (x, y), x counted from the picture's left, shows.
    bool Opaque(const TSource& source, int x, int y) const;
    void DrawButtonText(TCanvas& canvas, const std::string& caption, const TRect& bounds,
                        TButtonState97 state, bool wordWrap, TAlignment alignment) const;

    TCustomImageList* images = nullptr;
    int imageIndex = -1;
    TBitmap glyph;
    TBitmap glyphMask;
    int numGlyphs = 1;
    TColor transparentColor = clBlack;
    bool oldDisabledStyle = false;
    // The lists holding the images: 0 the disabled one (a pixel larger both ways, for the
    // embossing), 1 the others; and each state's slot in them, -1 for none.
    std::array<TGlyphList*, 2> lists{};
    std::array<std::array<int, 5>, 2> slots;
};

class TToolbarButton97ActionLink;

// A windowless push button drawn flat until the mouse is over it, with a glyph, a caption beside,
// above or below it, optional radio groups, and an optional drop-down menu that is the button's
// whole action or, as a split button, the action of a separate arrow part.
class TToolbarButton97 : public TGraphicControl
{
public:
    explicit TToolbarButton97(TComponent* AOwner);
    ~TToolbarButton97() override;

    // Bound to an action the button takes its caption, hint, state, help topic, image and check
    // mark (as Down), and follows each while it still shows the action's value; a click runs the
    // action unless the button has an OnClick of its own.
    TAction* Action() const { return action; }
    void SetAction(TAction* value);

    // A down button of a group can be raised by clicking it.
    bool AllowAllUp() const { return allowAllUp; }
    void SetAllowAllUp(bool value);
    TAlignment Alignment() const { return alignment; }
    void SetAlignment(TAlignment value);
    // Escape, typed without shift keys in the button's form, clicks a cancel button; Return a
    // default one.
    bool Cancel() const { return isCancel; }
    void SetCancel(bool value) { isCancel = value; }
    bool Default() const { return isDefault; }
    void SetDefault(bool value) { isDefault = value; }
    TButtonDisplayMode DisplayMode() const { return displayMode; }
    void SetDisplayMode(TButtonDisplayMode value);
    // Held down; only a button of a group can be.
    bool Down() const { return down; }
    void SetDown(bool value);
    // Behaves as a drop-down button even without a menu.
    bool DropdownAlways() const { return dropdownAlways; }
    void SetDropdownAlways(bool value);
    // Draws a small arrow beside the caption of a drop-down button that is not split.
    bool DropdownArrow() const { return dropdownArrow; }
    void SetDropdownArrow(bool value);
    // The width of the arrow area; at least 7.
    int DropdownArrowWidth() const { return dropdownArrowWidth; }
    void SetDropdownArrowWidth(int value);
    // A split button: the arrow part opens the menu, the face clicks. Turning it on widens the
    // button by the arrow part, turning it off narrows it as much.
    bool DropdownCombo() const { return dropdownCombo; }
    void SetDropdownCombo(bool value);
    TTBPopupMenu* DropdownMenu() const { return dropdownMenu; }
    void SetDropdownMenu(TTBPopupMenu* value);
    // The border shows only when hot, pressed or held down.
    bool Flat() const { return flat; }
    void SetFlat(bool value);
    const TBitmap& Glyph() const { return glyph.Glyph(); }
    void SetGlyph(const TBitmap& value) { glyph.SetGlyph(value); }
    // The image list whose picture ImageIndex the button shows in place of Glyph.
    TCustomImageList* Images() const { return glyph.Images(); }
    void SetImages(TCustomImageList* value) { glyph.SetImages(value); }
    int ImageIndex() const { return glyph.ImageIndex(); }
    void SetImageIndex(int value) { glyph.SetImageIndex(value); }
    const TBitmap& GlyphMask() const { return glyph.GlyphMask(); }
    void SetGlyphMask(const TBitmap& value) { glyph.SetGlyphMask(value); }
    // Buttons of the same parent with the same value other than 0 form a radio group.
    int GroupIndex() const { return groupIndex; }
    void SetGroupIndex(int value);
    // A held-down button not under the mouse shows a checkered face.
    bool HighlightWhenDown() const { return highlightWhenDown; }
    // Disabled images generated from the picture emboss only its black pixels.
    bool OldDisabledStyle() const { return glyph.OldDisabledStyle(); }
    void SetOldDisabledStyle(bool value);
    void SetHighlightWhenDown(bool value);
    TButtonLayout Layout() const { return layout; }
    void SetLayout(TButtonLayout value);
    // From the edge to the content; -1 centres. Values below -1 are refused.
    int Margin() const { return margin; }
    void SetMargin(int value);
    // Given to the parent form by a click that opens no menu.
    TModalResult ModalResult() const { return modalResult; }
    void SetModalResult(TModalResult value) { modalResult = value; }
    bool NoBorder() const { return noBorder; }
    void SetNoBorder(bool value);
    int NumGlyphs() const { return glyph.NumGlyphs(); }
    // 0 becomes 1, values above 5 become 5.
    void SetNumGlyphs(int value);
    // Held on the face, the button clicks at the press, again after RepeatDelay and then every
    // RepeatInterval milliseconds; its release clicks no more.
    bool Repeating() const { return repeating; }
    void SetRepeating(bool value) { repeating = value; }
    int RepeatDelay() const { return repeatDelay; }
    void SetRepeatDelay(int value) { repeatDelay = value; }
    int RepeatInterval() const { return repeatInterval; }
    void SetRepeatInterval(int value) { repeatInterval = value; }
    // The hot border shows also while another program is active.
    bool ShowBorderWhenInactive() const { return showBorderWhenInactive; }
    void SetShowBorderWhenInactive(bool value) { showBorderWhenInactive = value; }
    // Between glyph and caption; -1 centres.
    int Spacing() const { return spacing; }
    void SetSpacing(int value);
    std::string Version() const;
    // The caption breaks into lines between words to fit beside the glyph.
    bool WordWrap() const { return wordWrap; }
    void SetWordWrap(bool value);

    TButtonState97 State() const { return state; }
    // The mouse is over the button (it is the hot one).
    bool MouseInControl() const { return mouseInControl; }

    void Click() override;

    TButtonDropdownEvent OnDropdown;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseExit;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void DefaultHandler(TMessage& Message) override;

private:
    friend class TToolbarButton97ActionLink;

    static void ButtonHookProc(THookProcCode Code, HWND Wnd, WPARAM WParam, LPARAM LParam);

    // Takes every property the action gives the button, as a button newly bound to it does.
    void ActionChange(TAction& from);
    // The toolkit's part of a click: OnClick, or else the action.
    void ToolkitClick();
    void Redraw() { Invalidate(); }
    // The writers of the properties that only change the look.
    template <class T> void StoreAndRedraw(T& field, T value)
    {
        if (field == value)
            return;
        field = value;
        Redraw();
    }
    void UpdateGroup();
    void UpdateUsesDropdown();
    // Whether the key of a dialog message (CM_DIALOGKEY or CM_DIALOGCHAR) is this button's.
    bool AnswersDialogMessage(const TMessage& Message) const;
    // The width of the arrow part of a split button.
    int ComboWidth() const { return dropdownArrowWidth + 2; }
    bool PointInButton(int x, int y) const;
    void MouseEntered();
    void MouseLeft();
    void CheckMouseStillIn();
    // A tick of the auto-repeat: a click while the left button is still held on the face.
    void RepeatTimerTick();
    // Stopped rather than freed: the release or the disabling that ends the repeats may come
    // from within a click the timer made.
    void StopRepeating();
    void StopTracking();
    // The up look, or held down in a group.
    TButtonState97 RaisedState() const { return down && groupIndex != 0 ? bsExclusive97 : bsUp97; }

    std::unique_ptr<TToolbarButton97ActionLink> actionLink;
    TAction* action = nullptr;
    TButtonGlyph glyph;
    TButtonState97 state = bsUp97;
    bool allowAllUp = false;
    TAlignment alignment = taCenter;
    bool isCancel = false;
    bool isDefault = false;
    TButtonDisplayMode displayMode = dmBoth;
    bool down = false;
    bool dropdownAlways = false;
    bool dropdownArrow = true;
    int dropdownArrowWidth = 9;
    bool dropdownCombo = false;
    TTBPopupMenu* dropdownMenu = nullptr;
    bool flat = true;
    int groupIndex = 0;
    bool highlightWhenDown = true;
    TButtonLayout layout = blGlyphLeft;
    int margin = -1;
    TModalResult modalResult = mrNone;
    bool noBorder = false;
    bool repeating = false;
    int repeatDelay = 400;
    int repeatInterval = 100;
    bool showBorderWhenInactive = false;
    int spacing = 4;
    bool wordWrap = false;
    std::unique_ptr<TTimer> repeatTimer;

    bool inClick = false;
    bool mouseInControl = false;
    bool mouseIsDown = false;
    bool menuIsDown = false;
    bool usesDropdown = false;
};
