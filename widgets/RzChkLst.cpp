/*
 * Keeps a check state and an enabled flag for each list box entry, and turns clicks and the space
 * bar into state changes. The list box holds the texts while a vector holds the packets, so
 * entries have to be added and removed through TCheckListStrings, which changes both. A press only
 * arms the toggle; the release carries it out through ToggleItem, which asks OnChanging, stores
 * the state and then tells OnChange. Drawing picks a glyph cell from the packet and leaves the
 * text to the base class.
 */
#include "widgets/RzChkLst.h"

#include "platform/ui/VirtualKeys.h"

#include <algorithm>
#include <array>

namespace {
// The default glyph strip, RZCHKLST_CHECKS, 66 x 11 pixels, rows top down: g grey, w white,
// k black, s silver.
constexpr std::array<const char*, 11> ChecksRows = {
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg",
    "gwwwwwwwwwggwwwwwwwwwggwgwgwgwgwggsssssssssggsssssssssggsgsgsgsgsg",
    "gwwwwwwwwwggwwwwwwwkwgggwgwgwgwgggsssssssssggsssssssgsgggsgsgsgsgg",
    "gwwwwwwwwwggwwwwwwkkwggwgwgwgwgwggsssssssssggssssssggsggsgsgsgsgsg",
    "gwwwwwwwwwggwkwwwkkkwgggwgwgwgwgggsssssssssggsgsssgggsgggsgsgsgsgg",
    "gwwwwwwwwwggwkkwkkkwwggwgwgwgwgwggsssssssssggsggsgggssggsgsgsgsgsg",
    "gwwwwwwwwwggwkkkkkwwwgggwgwgwgwgggsssssssssggsgggggsssgggsgsgsgsgg",
    "gwwwwwwwwwggwwkkkwwwwggwgwgwgwgwggsssssssssggssgggssssggsgsgsgsgsg",
    "gwwwwwwwwwggwwwkwwwwwgggwgwgwgwgggsssssssssggsssgsssssgggsgsgsgsgg",
    "gwwwwwwwwwggwwwwwwwwwggwgwgwgwgwggsssssssssggsssssssssggsgsgsgsgsg",
    "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg",
};

// Made once and copied by every check list.
const TBitmap& SharedChecks()
{
    // Built on the first call and kept until the process ends, so the returned reference stays
    // valid.
    static const TBitmap* strip = [] {
        auto* made = new TBitmap;
        made->SetSize(66, int(ChecksRows.size()));
        for (int y = 0; y < made->Height(); ++y)
            for (int x = 0; x < made->Width(); ++x) {
                const char shade = ChecksRows[std::size_t(y)][x];
                // A letter other than g, w or k falls through to silver.
                const TColor color = shade == 'g'   ? TColor(0x808080)
                                     : shade == 'w' ? TColor(0xFFFFFF)
                                     : shade == 'k' ? TColor(0x000000)
                                                    : TColor(0xC0C0C0);
                made->Canvas().SetPixels(x, y, color);
            }
        return made;
    }();
    return *strip;
}
} // namespace

int TCheckListStrings::Count() const
{
    return owner.ItemCount();
}

std::string TCheckListStrings::Strings(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw EStringListError(ListIndexError(Index));
    return owner.Items(Index);
}

int TCheckListStrings::Add(const std::string& S)
{
    // The packet goes in where the list box says the entry landed, not where it was asked for, so
    // the pair stays together even if the two differ.
    const int index = owner.InsertItem(Count(), S);
    packets.insert(packets.begin() + index, TPacket{});
    return index;
}

void TCheckListStrings::Insert(int Index, const std::string& S)
{
    const int index = owner.InsertItem(Index, S);
    packets.insert(packets.begin() + index, TPacket{});
}

void TCheckListStrings::Delete(int Index)
{
    // Called for its range check alone: a bad index throws before the list box is touched, so
    // texts and packets keep the same count.
    Packet(Index);
    owner.DeleteItem(Index);
    packets.erase(packets.begin() + Index);
}

void TCheckListStrings::Clear()
{
    owner.ClearItems();
    packets.clear();
}

void TCheckListStrings::Put(int Index, const std::string& S)
{
    Packet(Index);
    owner.SetItemText(Index, S);
}

void TCheckListStrings::Move(int CurIndex, int NewIndex)
{
    if (CurIndex == NewIndex)
        return;
    // A copy, since Delete below erases the original.
    const TPacket packet = Packet(CurIndex);
    // Checks the target while nothing has been removed yet; a throw after Delete would lose the
    // entry.
    Packet(NewIndex);
    const std::string text = Strings(CurIndex);
    const std::intptr_t data = owner.ItemData(CurIndex);
    Delete(CurIndex);
    // NewIndex counts in the list without the moved entry. Moving 0 to 3 in A B C D first leaves B
    // C D, and inserting at 3 then appends, giving B C D A.
    Insert(NewIndex, text);
    // Insert made a fresh entry with a default packet, so the item data and the saved packet are
    // put back by hand.
    owner.SetItemData(NewIndex, data);
    packets[std::size_t(NewIndex)] = packet;
}

TPacket& TCheckListStrings::Packet(int Index)
{
    if (Index < 0 || Index >= int(packets.size()))
        throw EListError(ListIndexError(Index));
    return packets[std::size_t(Index)];
}

const TPacket& TCheckListStrings::Packet(int Index) const
{
    return const_cast<TCheckListStrings&>(*this).Packet(Index);
}

TRzCheckList::TRzCheckList(TComponent* AOwner) : TRzTabbedListBox(AOwner), items(*this)
{
    // The strip has to be in place before it is measured. The default one gives cells 66 / 6 = 11
    // wide and 11 high, so entries are at least 13 high.
    defaultGlyphs.Assign(SharedChecks());
    MeasureGlyphs();
}

void TRzCheckList::MeasureGlyphs()
{
    const TBitmap& strip = ActiveGlyphs();
    // Integer division: pixels beyond a multiple of six at the strip's right end belong to no
    // cell.
    glyphWidth = strip.Width() / GlyphCells;
    glyphHeight = strip.Height();
    SetItemHeight(std::max(glyphHeight + 2, TextLineHeight(Font())));
}

void TRzCheckList::SetItemState(int Index, TCheckBoxState value)
{
    TPacket& packet = items.Packet(Index);
    if (packet.CheckState == value)
        return;
    packet.CheckState = value;
    Invalidate();
}

void TRzCheckList::SetItemEnabled(int Index, bool value)
{
    TPacket& packet = items.Packet(Index);
    if (packet.Enabled == value)
        return;
    packet.Enabled = value;
    Invalidate();
}

void TRzCheckList::SetCustomGlyphs(const TBitmap& value)
{
    customGlyphs.Assign(value);
    // SetUseCustomGlyphs measures only when the flag changes. Replacing one custom strip by
    // another leaves the flag alone, so the measuring and repainting below are still needed.
    SetUseCustomGlyphs(customGlyphs.Width() > 0 && customGlyphs.Height() > 0);
    MeasureGlyphs();
    Invalidate();
}

void TRzCheckList::SetUseCustomGlyphs(bool value)
{
    if (value == useCustomGlyphs)
        return;
    useCustomGlyphs = value;
    MeasureGlyphs();
    Invalidate();
}

void TRzCheckList::SetTransparentColor(TColor value)
{
    if (value == transparentColor)
        return;
    transparentColor = value;
    Invalidate();
}

void TRzCheckList::ToggleItem()
{
    const int index = ItemIndex();
    if (index != -1 && ItemEnabled(index)) {
        const TCheckBoxState current = ItemState(index);
        // The cycle is unchecked, grayed if allowed, checked, unchecked. A grayed entry goes on to
        // checked even when AllowGrayed is off.
        const TCheckBoxState next = current == cbUnchecked ? (allowGrayed ? cbGrayed : cbChecked)
                                    : current == cbChecked ? cbUnchecked
                                                           : cbChecked;
        // Starts as true, so a handler that leaves it alone permits the change.
        bool allow = true;
        if (OnChanging)
            OnChanging(this, index, next, allow);
        if (allow) {
            // Stored before OnChange runs, so the handler already reads the new state from the
            // list.
            SetItemState(index, next);
            if (OnChange)
                OnChange(this, index, next);
        }
    }
    pressed = false;
}

void TRzCheckList::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == mbLeft) {
        const int index = ItemAtPos(TPoint{X, Y});
        if (index != -1) {
            const TRect rect = ItemRect(index);
            // DrawEntry puts the glyph 4 pixels in from the entry's left edge. With an 11 pixel
            // glyph it ends at Left + 15, and a press anywhere left of that counts as on the
            // glyph.
            if (toggleOnItemClick || X < rect.Left + glyphWidth + 4) {
                pressed = true;
                // The press selects the entry under it.
                pressedItem = index;
            }
        }
    }
    TRzTabbedListBox::MouseDown(Button, Shift, X, Y);
}

void TRzCheckList::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // The selection must still be the entry the press began on, and the release must fall inside
    // the client area; otherwise nothing toggles.
    if (Button == mbLeft && pressed && ItemIndex() == pressedItem && X >= 0 && Y >= 0 &&
        X < ClientRect().Right && Y < ClientRect().Bottom)
        ToggleItem();
    TRzTabbedListBox::MouseUp(Button, Shift, X, Y);
}

void TRzCheckList::KeyDown(WORD& Key, TShiftState Shift)
{
    // Only arms the toggle. Key repeat from a held space bar sets the same flag again, so one
    // press toggles once, in KeyUp.
    if (Key == VK_SPACE)
        pressed = true;
    pressedItem = ItemIndex();
    TRzTabbedListBox::KeyDown(Key, Shift);
}

void TRzCheckList::KeyUp(WORD& Key, TShiftState Shift)
{
    if (pressed && Key == VK_SPACE)
        ToggleItem();
    TRzTabbedListBox::KeyUp(Key, Shift);
}

void TRzCheckList::KeyPress(char& Key)
{
    // The space bar toggles; it is no letter to search for.
    if (Key == ' ') {
        Key = 0;
        return;
    }
    TRzTabbedListBox::KeyPress(Key);
}

// An enabled change overwrites each entry's own flag with the list's, so disabling the list marks
// its entries disabled too and earlier individual flags are not kept.
void TRzCheckList::DefaultHandler(TMessage& Message)
{
    TRzTabbedListBox::DefaultHandler(Message);
    // Enabling the list again enables every entry, also one disabled on its own.
    if (Message.Msg == CM_ENABLEDCHANGED)
        for (int i = 0; i < items.Count(); ++i)
            SetItemEnabled(i, Enabled());
}

void TRzCheckList::DrawEntry(int Index, TRect Bounds, TOwnerDrawState State)
{
    // The glyph stands left of the text, on the list's own colour.
    Bounds.Left += glyphWidth + 8;
    TCanvas& canvas = Canvas();
    const TPacket& packet = items.Packet(Index);
    // Disabled cells follow the three enabled ones. A checked, disabled entry is 1 + 3 = cell 4,
    // columns 44 to 54 of the default strip.
    const int cell = packet.CheckState + (packet.Enabled ? 0 : 3);
    canvas.FillRect(Bounds);
    TBitmap glyph;
    glyph.Canvas().Brush().SetColor(Color());
    glyph.SetSize(glyphWidth, glyphHeight);
    glyph.Canvas().DrawTransparent(Rect(0, 0, glyphWidth, glyphHeight), ActiveGlyphs(),
                                   Rect(glyphWidth * cell, 0, glyphWidth * (cell + 1), glyphHeight),
                                   transparentColor);
    // Gray text would vanish on a gray list, so silver is used there.
    if (!packet.Enabled)
        canvas.Font().SetColor(ColorToRGB(Color()) == clGray ? clSilver : clGrayText);
    // Bounds.Left has already moved right by the glyph width plus 8, so this steps back to 4
    // pixels from the entry's edge. The glyph is centred in the entry's height.
    canvas.Draw(Bounds.Left - glyphWidth - 4, Bounds.Top + (ItemHeight() - glyphHeight) / 2, glyph);
    TRzTabbedListBox::DrawEntry(Index, Bounds, State);
}
