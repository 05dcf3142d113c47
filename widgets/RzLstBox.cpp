/*
 * Paints list entries, finds them by typed letters and, in the tabbed box, lays out their texts in
 * columns. Printable keys go from KeyPress to SearchStep, which moves the selection and keeps the
 * longer search text once an entry matches; arrow keys, a left click or the timer clear it. Tab
 * stops are held in characters and turned into pixels for painting and measuring, so both follow
 * the current font. A cell is a stretch of the entry's text between tabs, cut out or replaced on
 * demand.
 */
#include "widgets/RzLstBox.h"

#include "platform/os/Codec1252.h"
#include "platform/ui/Tracking.h"
#include "platform/ui/VirtualKeys.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {
// Text without its last character, a whole UTF-8 sequence.
std::string WithoutLastCharacter(std::string text)
{
    // Takes bytes off the end up to and including the lead byte: 61 C3 A9 loses A9, then C3, and
    // leaves 61.
    while (!text.empty()) {
        const unsigned char last = static_cast<unsigned char>(text.back());
        text.pop_back();
        // Continuation bytes (10xxxxxx) belong to the character before them.
        if ((last & 0xC0) != 0x80)
            break;
    }
    return text;
}
} // namespace

TRzCustomListBox::TRzCustomListBox(TComponent* AOwner) : TRzFramed(AOwner), searchReset(new TTimer(this))
{
    searchReset->SetEnabled(false);
    searchReset->SetInterval(SearchResetMilliseconds);
    // OnMatch runs inside a key press, and a handler that pumps messages can let the timer fire
    // there. That tick is ignored and the timer left running, so the search text is not emptied
    // under SearchStep.
    searchReset->OnTimer = [this](TObject*) {
        if (inKey)
            return;
        searchReset->SetEnabled(false);
        ClearSearch();
    };
}

void TRzCustomListBox::KeyDown(WORD& Key, TShiftState Shift)
{
    // Moving through the list by keys leaves the typed letters behind.
    if (Key == VK_ESCAPE || (Key >= VK_PRIOR && Key <= VK_DOWN))
        ClearSearch();
    TCustomListBox::KeyDown(Key, Shift);
}

void TRzCustomListBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == mbLeft)
        ClearSearch();
    TCustomListBox::MouseDown(Button, Shift, X, Y);
}

void TRzCustomListBox::KeyPress(char& Key)
{
    const unsigned char typed = static_cast<unsigned char>(Key);
    if (typed == '\b') {
        if (searchText.empty()) {
            if (beepOnInvalidKey)
                MessageBeep();
            SearchStep(searchText, Key);
        } else if (const std::string rest = WithoutLastCharacter(searchText); !rest.empty()) {
            SearchStep(rest, Key);
        } else {
            SetItemIndex(0);
            ClearSearch();
            TCustomListBox::KeyPress(Key);
        }
    } else if (typed == '\r') {
        if (tabOnEnter)
            PostTabKey();
        else
            TCustomListBox::KeyPress(Key);
    } else if (typed == 27) {
        SetItemIndex(-1);
    } else if (typed >= 32) {
        inKey = true;
        SearchStep(searchText + AnsiToUtf8(std::string(1, Key)), Key);
        // Off and on again, so that the interval counts anew from this key, whether or not it
        // matched.
        searchReset->SetEnabled(false);
        searchReset->SetEnabled(true);
        inKey = false;
    }
    // The toolkit's own search never sees the key.
    Key = 0;
}

void TRzCustomListBox::SearchStep(const std::string& Text, char& Key)
{
    const int previous = ItemIndex();
    const int index = FindString(Text);
    if (index == -1) {
        if (beepOnInvalidKey)
            MessageBeep();
        return;
    }
    if (MultiSelect()) {
        // The match takes the place of the entry the caret was on; other chosen entries stay.
        SetSelected(previous, false);
        // Comes after the old entry is cleared: when both are the same entry, the reverse order
        // would leave it unselected.
        SetSelected(index, true);
        SetCaretIndex(index);
    } else {
        SetItemIndex(index);
    }
    // Kept only after a match: with "Ap" typed, an "x" that matches no entry leaves "Ap", and a
    // following "p" looks for "App". Selection and text are both set before the handlers run.
    searchText = Text;
    TCustomListBox::KeyPress(Key);
    if (OnMatch)
        OnMatch(this);
}

void TRzCustomListBox::DrawEntry(int Index, TRect Rect, TOwnerDrawState State)
{
    if (OnDrawItem)
        OnDrawItem(this, Index, Rect, State);
    else
        DefaultDrawItem(Index, Rect, State);
}

void TRzCustomListBox::DefaultDrawItem(int Index, TRect Rect, TOwnerDrawState State)
{
    (void)State;
    TCanvas& canvas = Canvas();
    canvas.FillRect(Rect);
    if (Index < GetItemCount())
        canvas.TextRect(Rect, Rect.Left + 2, Rect.Top, Items(Index));
}

namespace {
// The widest of the texts as Width measures them, cut to the 16 bits the platform keeps.
int WidestText(const TItemChoice& list, const std::function<int(const std::string&)>& Width)
{
    int widest = 0;
    for (int i = 0; i < list.ItemCount(); ++i)
        widest = std::max(widest, Width(list.Items(i) + "x"));
    // An empty list gives 0. Masking keeps the low bits, so 70000 comes out as 4464.
    return widest & 0xFFFF;
}
} // namespace

void TRzCustomListBox::UpdateHorzExtent()
{
    TCanvas screen;
    screen.Font() = Font();
    SetHorzExtent(WidestText(*this, [&](const std::string& text) { return screen.TextWidth(text); }));
}

void TRzCustomListBox::SelectAll()
{
    if (!MultiSelect())
        return;
    for (int i = 0; i < GetItemCount(); ++i)
        SetSelected(i, true);
}

TRzTabStopList::TRzTabStopList()
{
    // The lowest integer has no absolute value, which a right-aligned stop needs.
    SetMin(-INT_MAX);
    SetMax(INT_MAX);
}

void TRzTabStopList::Put(int Index, int Value)
{
    TIntegerList::Put(Index, Value);
    Apply();
}

void TRzTabStopList::Delete(int Index)
{
    TIntegerList::Delete(Index);
    Apply();
}

void TRzTabStopList::Insert(int Index, int Value)
{
    TIntegerList::Insert(Index, Value);
    Apply();
}

void TRzTabStopList::Apply()
{
    // Without an owner the list merely holds its values; the tabbed list box enters itself as
    // owner in its constructor.
    if (owner)
        owner->ApplyTabStops();
}

TRzTabbedListBox::TRzTabbedListBox(TComponent* AOwner) : TRzCustomListBox(AOwner)
{
    tabStops.owner = this;
}

void TRzTabbedListBox::SetTabStops(const TIntegerList& value)
{
    tabStops.Assign(value);
    ApplyTabStops();
}

std::vector<int> TRzTabbedListBox::GetTabStopArray() const
{
    std::vector<int> values;
    const int count = std::min(tabStops.Count(), MaxTabStops);
    for (int i = 0; i < count; ++i)
        values.push_back(tabStops.Values(i) * 4);
    return values;
}

std::vector<int> TRzTabbedListBox::PixelTabStops() const
{
    const int charWidth = AverageCharWidth(Font());
    std::vector<int> pixels = GetTabStopArray();
    // The product is formed in floating point, and negative stops keep their sign: at 7 pixels a
    // character, 40 units give 70 and -40 give -70.
    for (int& value : pixels)
        value = int(std::lround(double(value) * charWidth / 4));
    return pixels;
}

void TRzTabbedListBox::ApplyTabStops()
{
    // The stops are taken up at each painting, in the font the list has then.
    Invalidate();
}

void TRzTabbedListBox::DefaultDrawItem(int Index, TRect Rect, TOwnerDrawState State)
{
    (void)State;
    TCanvas& canvas = Canvas();
    canvas.FillRect(Rect);
    // Measured on fixed letters, so that the offset does not vary with an entry's text: 16 less 13
    // gives 1.
    const int offset = (ItemHeight() - canvas.TextHeight("Pp")) / 2;
    TabbedTextOut(canvas, Rect.Left + 2, Rect.Top + offset, Items(Index), PixelTabStops(), 0);
}

void TRzTabbedListBox::UpdateHorzExtent()
{
    TCanvas screen;
    screen.Font() = Font();
    const std::vector<int> stops = PixelTabStops();
    SetHorzExtent(
        WidestText(*this, [&](const std::string& text) { return TabbedTextWidth(screen, text, stops); }));
}

std::string TRzTabbedListBox::CheckedRowText(int Column, int Row) const
{
    if (Row < 0 || Row >= GetItemCount())
        throw EListError("Row parameter out of range");
    // Only the lower bound can be told here; CellSpan finds the upper one when it runs out of
    // tabs.
    if (Column < 0)
        throw EListError("Column parameter out of range");
    return Items(Row);
}

TRzTabbedListBox::TCellSpan TRzTabbedListBox::CellSpan(const std::string& Text, int Column) const
{
    // Skips one tab for each column to the left. With | for a tab, column 1 of "a|bc|d" starts at
    // 2 with length 2; in "a|" column 1 is empty and column 2 throws.
    std::size_t start = 0;
    for (int i = 0; i < Column; ++i) {
        const std::size_t tab = Text.find('\t', start);
        if (tab == std::string::npos)
            throw EListError("Column parameter out of range");
        start = tab + 1;
    }
    const std::size_t end = Text.find('\t', start);
    return {start, (end == std::string::npos ? Text.size() : end) - start};
}

std::string TRzTabbedListBox::GetCell(int Column, int Row) const
{
    const std::string text = CheckedRowText(Column, Row);
    const TCellSpan span = CellSpan(text, Column);
    return text.substr(span.start, span.length);
}

void TRzTabbedListBox::SetCell(int Column, int Row, const std::string& Value)
{
    std::string text = CheckedRowText(Column, Row);
    const TCellSpan span = CellSpan(text, Column);
    // Other columns keep their text; a tab inside Value parts it into further columns.
    text.replace(span.start, span.length, Value);
    SetItemText(Row, text);
}

void TRzTabbedListBox::UpdateFromHeader(TComponent* Header)
{
    const auto* header = dynamic_cast<const THeaderControl*>(Header);
    if (!header)
        throw EHeaderError("Only THeader and THeaderControl components can be passed to "
                           "TRzTabbedListBox.UpdateFromHeader");
    const int charWidth = AverageCharWidth(Font());
    const int last = header->SectionCount() - 1;
    // Pairs stops with sections as far as both go: surplus stops keep their values, and a header
    // without sections changes nothing.
    const int n = std::min(last, tabStops.Count() - 1);
    int sum = 0;
    for (int i = 0; i <= n; ++i) {
        sum += header->SectionWidth(i);
        // The old sign picks the alignment. With 7-pixel characters and sections of 70 and 100, a
        // first stop of 0 or more becomes 70 / 7 + 1 = 11, a negative one 1 - 170 / 7 = -23. The
        // last section has no successor to read, hence its own case.
        if (tabStops.Values(i) >= 0)
            tabStops.Put(i, sum / charWidth + 1);
        else if (i == last)
            tabStops.Put(i, 1 - Width() / charWidth);
        else
            tabStops.Put(i, 1 - (sum + header->SectionWidth(i + 1)) / charWidth);
    }
}
