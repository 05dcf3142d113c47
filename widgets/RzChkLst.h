#pragma once

// A tabbed list box with a check box glyph before every entry. Each entry has a check state and
// an enabled flag; a click on the glyph (or on the whole entry, with ToggleOnItemClick) or the
// space bar moves the state on, after OnChanging may refuse it.

#include "platform/ui/Graphics.h"
#include "widgets/RzLstBox.h"

#include <functional>
#include <string>
#include <vector>

class EStringListError : public EListError
{
public:
    using EListError::EListError;
};

// What an entry carries beside its text.
struct TPacket
{
    TCheckBoxState CheckState = cbUnchecked;
    bool Enabled = true;
};

class TRzCheckList;

// The entries of a check list: the texts live in the list box, the packets beside them, packet i
// with entry i through every change. Texts of any length are kept whole.
class TCheckListStrings
{
public:
    explicit TCheckListStrings(TRzCheckList& owner) : owner(owner) {}

    int Count() const;
    // An index the list does not have raises EStringListError.
    std::string Strings(int Index) const;
    // A new entry is unchecked and enabled.
    int Add(const std::string& S);
    void Insert(int Index, const std::string& S);
    void Delete(int Index);
    void Clear();
    // Replaces the text; the entry keeps its state.
    void Put(int Index, const std::string& S);
    // Moves the entry with its state.
    void Move(int CurIndex, int NewIndex);

    // An index outside the packets raises EListError.
    TPacket& Packet(int Index);
    const TPacket& Packet(int Index) const;

private:
    TRzCheckList& owner;
    std::vector<TPacket> packets;
};

using TStateChangingEvent =
    std::function<void(TObject* Sender, int Index, TCheckBoxState NewState, bool& AllowChange)>;
using TStateChangeEvent = std::function<void(TObject* Sender, int Index, TCheckBoxState NewState)>;

class TRzCheckList : public TRzTabbedListBox
{
public:
    // The glyph strip holds six cells side by side: unchecked, checked and grayed, enabled, then
    // the same disabled.
    static constexpr int GlyphCells = 6;

    explicit TRzCheckList(TComponent* AOwner);

    using TRzTabbedListBox::Items;
    TCheckListStrings& Items() { return items; }
    const TCheckListStrings& Items() const { return items; }

    // None of these setters fires OnChanging or OnChange. A grayed entry reads as not checked.
    bool ItemChecked(int Index) const { return ItemState(Index) == cbChecked; }
    void SetItemChecked(int Index, bool value) { SetItemState(Index, value ? cbChecked : cbUnchecked); }
    TCheckBoxState ItemState(int Index) const { return items.Packet(Index).CheckState; }
    void SetItemState(int Index, TCheckBoxState value);
    bool ItemEnabled(int Index) const { return items.Packet(Index).Enabled; }
    void SetItemEnabled(int Index, bool value);

    // A click then passes an unchecked entry through the grayed state on its way to checked.
    bool AllowGrayed() const { return allowGrayed; }
    void SetAllowGrayed(bool value) { allowGrayed = value; }
    // A click anywhere on an entry toggles it, not only on its glyph.
    bool ToggleOnItemClick() const { return toggleOnItemClick; }
    void SetToggleOnItemClick(bool value) { toggleOnItemClick = value; }

    // A strip of six cells to draw in place of the default glyphs; an empty one gives them back.
    const TBitmap& CustomGlyphs() const { return customGlyphs; }
    void SetCustomGlyphs(const TBitmap& value);
    bool UseCustomGlyphs() const { return useCustomGlyphs; }
    void SetUseCustomGlyphs(bool value);
    // The colour of the strip that lets the list's colour show through.
    TColor TransparentColor() const { return transparentColor; }
    void SetTransparentColor(TColor value);
    int GlyphWidth() const { return glyphWidth; }
    int GlyphHeight() const { return glyphHeight; }

    // Moves the selected entry's state on, when it is enabled and OnChanging allows it.
    virtual void ToggleItem();

    TStateChangingEvent OnChanging;
    TStateChangeEvent OnChange;

protected:
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void KeyUp(WORD& Key, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void DefaultHandler(TMessage& Message) override;
    void DrawEntry(int Index, TRect Rect, TOwnerDrawState State) override;

private:
    const TBitmap& ActiveGlyphs() const { return useCustomGlyphs ? customGlyphs : defaultGlyphs; }
    // Glyph size and entry height from the strip in use.
    void MeasureGlyphs();

    TCheckListStrings items;
    bool allowGrayed = false;
    bool toggleOnItemClick = false;
    int glyphWidth = 11;
    int glyphHeight = 11;
    TBitmap defaultGlyphs;
    TBitmap customGlyphs;
    bool useCustomGlyphs = false;
    TColor transparentColor = clOlive;
    // A press or the space bar that may toggle the entry it began on.
    bool pressed = false;
    int pressedItem = -1;
};
