/*
 * Gives a combo box type-ahead search and a painted frame, then builds a colour list and an
 * underlined box on it. Character handlers return true when the key is used up and false to let
 * the control process it. Two searches share searchText: one completes the edit and keeps the
 * completed rest selected, the other works from the keys alone and forgets them after a pause.
 * Both look entries up with FindItemPrefix and choose them with ChooseItem. The colour list keeps
 * a vector of colours parallel to its entries, so the two have to change together.
 */
#include "widgets/RzCmboBx.h"

#include "platform/os/Codec1252.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Messages.h"
#include "platform/ui/SystemSettings.h"
#include "platform/ui/Tracking.h"
#include "platform/ui/VirtualKeys.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

constexpr char Backspace = 8;
constexpr char Escape = 27;

// Keys arrive as characters of the single-byte code page; the texts are UTF-8.
std::string Typed(char key)
{
    return AnsiToUtf8(std::string_view(&key, 1));
}

// Where the UTF-8 character before the byte offset at starts.
std::size_t PreviousCharacter(const std::string& text, std::size_t at)
{
    // Needs at > 0, since 0 would wrap around. UTF-8 continuation bytes have the top bits 10 and
    // are stepped over: in a three-byte text of "a" and a two-byte letter, at 3 gives 1.
    std::size_t from = at - 1;
    while (from > 0 && (static_cast<unsigned char>(text[from]) & 0xC0) == 0x80)
        --from;
    return from;
}

bool BeginsWith(const std::string& text, const std::string& prefix)
{
    // Case is ignored byte by byte, and the empty prefix matches any text, which callers have to
    // allow for.
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

// The basic colours, as 0x00BBGGRR, in the order of their entries.
constexpr std::array<TColor, TRzColorNames::BasicCount> BasicColors{
    clBlack,  clMaroon, clGreen, clOlive,  clNavy, clPurple,  clTeal, clGray,
    clSilver, clRed,    clLime,  clYellow, clBlue, clFuchsia, clAqua, clWhite};

// Name k belongs to BasicColors[k]; reorder both or neither.
const std::array<const char*, TRzColorNames::BasicCount> BasicNames{
    "Black",  "Maroon", "Green", "Olive",  "Navy", "Purple",  "Teal", "Gray",
    "Silver", "Red",    "Lime",  "Yellow", "Blue", "Fuchsia", "Aqua", "White"};

// The position is the desktop's colour number that SystemColor receives: "Window" is entry 5 and
// so gets 0xFF000005.
const std::array<const char*, TRzColorNames::SystemCount> SystemNames{
    "ScrollBar",    "Background",     "ActiveCaption", "InactiveCaption", "Menu",
    "Window",       "WindowFrame",    "MenuText",      "WindowText",      "CaptionText",
    "ActiveBorder", "InactiveBorder", "AppWorkSpace",  "Highlight",       "HighlightText",
    "BtnFace",      "BtnShadow",      "GrayText",      "BtnText",         "InactiveCaptionText",
    "BtnHighlight", "3DDkShadow",     "3DLight",       "InfoText",        "InfoBk"};

// The desktop's colour of index k, as the colour constants name it.
TColor SystemColor(int k)
{
    return static_cast<TColor>(0xFF000000u | static_cast<unsigned>(k));
}

} // namespace

TRzCustomComboBox::TRzCustomComboBox(TComponent* AOwner)
    : TComboBox(AOwner), TRzFrameControllerClient(static_cast<TComponent&>(*this))
{
    PublishFrameProperties(*this);
    searchTimer.SetEnabled(false);
    searchTimer.SetInterval(SearchTimeout);
    // Fires once per pause: it forgets the keys typed so far and stops itself until CharTyped
    // starts it again.
    searchTimer.OnTimer = [this](TObject*) {
        searchText.clear();
        searchTimer.SetEnabled(false);
    };
}

// Chooses an entry with its click and change notifications, in that order and after the index is
// set, so handlers see the new choice. An index of -1 chooses none.
void TRzCustomComboBox::ChooseItem(int index)
{
    SetItemIndex(index);
    Click();
    TComboBox::Change();
}

void TRzCustomComboBox::RejectKey()
{
    if (beepOnInvalidKey)
        MessageBeep();
}

// The first match in list order wins, and -1 means none. Empty text finds entry 0 of a list that
// has one.
int TRzCustomComboBox::FindItemPrefix(const std::string& text) const
{
    for (int i = 0; i < ItemCount(); ++i)
        if (BeginsWith(Items(i), text))
            return i;
    return -1;
}

void TRzCustomComboBox::SelectMatch(const std::string& text)
{
    const int index = FindItemPrefix(text);
    if (index < 0) {
        RejectKey();
        return;
    }
    // Stored only after a match, so a rejected key does not spoil the search. With "Ma" on
    // "Maroon", an "x" is refused and a following "r" still searches for "Mar".
    searchText = text;
    ChooseItem(index);
}

// False means that no entry matched and nothing was changed, so the caller decides what becomes of
// the text. OnMatch comes last, when the edit already shows the completed entry.
bool TRzCustomComboBox::CompleteText(const std::string& text)
{
    const int index = FindItemPrefix(text);
    if (index < 0)
        return false;
    ChooseItem(index);
    ShowCompleted(index, text);
    if (OnMatch)
        OnMatch(this);
    return true;
}

// Typing "gr" with the entry "Green" shows "Green" with the caret at 2 and the last 3 characters
// selected, so the next key replaces them. The item must begin with text, or the length
// subtraction would go below zero.
void TRzCustomComboBox::ShowCompleted(int index, const std::string& text)
{
    const std::string item = Items(index);
    SetEditText(item);
    SetSelStart(static_cast<int>(text.size()));
    SetSelLength(static_cast<int>(item.size() - text.size()));
    // Keeps what was typed, not the completed entry.
    searchText = text;
}

bool TRzCustomComboBox::EnterMovesOn(char Key)
{
    // With the list open, Enter is left to the control.
    if (Key != '\r' || !tabOnEnter || DroppedDown())
        return false;
    PostTabKey();
    return true;
}

// A selection that reaches the end of the text counts as the completed rest and is cut off:
// "Green" with its last 3 characters selected gives "Gr". A selection that stops earlier is part
// of what was typed, so the whole text is returned.
std::string TRzCustomComboBox::TypedText() const
{
    const std::string text = Text();
    const int start = SelStart();
    const int length = SelLength();
    if (length > 0 && start + length == static_cast<int>(text.size()))
        return text.substr(0, static_cast<std::size_t>(start));
    return text;
}

bool TRzCustomComboBox::EditCharTyped(char Key)
{
    if (EnterMovesOn(Key))
        return true;
    switch (Key) {
    case Backspace:
        return EditBackspace();
    case Escape:
        ChooseItem(-1);
        return true;
    default:
        // The cast keeps characters above 127 from reading as negative, so accented letters count
        // as printable. Control characters go on to the edit.
        return static_cast<unsigned char>(Key) >= 32 && EditPrintable(Key);
    }
}

bool TRzCustomComboBox::EditPrintable(char Key)
{
    const int start = SelStart();
    const int length = SelLength();
    // A selection lifts the limit check, because the key replaces it; this covers the completed
    // rest too.
    if (MaxLength() > 0 && length == 0 && static_cast<int>(Text().size()) >= MaxLength()) {
        MessageBeep();
        return true;
    }
    // The key replaces the selection of what was typed, or goes in at the caret.
    std::string typed = TypedText();
    // When the selection is the completed rest, its start equals the length of the typed text, so
    // nothing is erased. "Green" with "een" selected and the key "a" gives "Gra", which completes
    // to "Gray".
    const std::size_t at = std::min(static_cast<std::size_t>(start), typed.size());
    if (length > 0 && at < typed.size())
        typed.erase(at, static_cast<std::size_t>(length));
    // The key goes into a copy; typed stays without it for the case where the edit inserts the key
    // itself.
    std::string search = typed;
    search.insert(at, Typed(Key));
    if (CompleteText(search))
        return true;
    if (!freeTextAllowed) {
        RejectKey();
        return true;
    }
    // The edit shows what was typed, without a completed rest, and takes the key itself.
    SetEditText(typed);
    SetSelStart(static_cast<int>(at));
    searchText = search;
    // The edit now inserts the key; putting it into the text here as well would double it.
    return false;
}

// Does the whole deletion itself and returns true on each path, so the edit does not delete a
// second time.
bool TRzCustomComboBox::EditBackspace()
{
    std::string typed = TypedText();
    const int start = SelStart();
    const int length = SelLength();
    if (typed.empty()) {
        RejectKey();
        return true;
    }
    // A selection within what was typed goes; otherwise the character before the caret, or
    // before the completed rest.
    std::size_t at = std::min(static_cast<std::size_t>(start), typed.size());
    // Equal sizes mean that TypedText cut nothing off, so the selection lies within the typed text
    // and not in a completed rest.
    if (length > 0 && typed.size() == Text().size()) {
        typed.erase(at, static_cast<std::size_t>(length));
    } else if (at > 0) {
        // With "Green" completed from "Gre", this leaves "Gr", and the completion below shows
        // "Green" again with one more character selected. Removing a whole UTF-8 character avoids
        // leaving half of one behind.
        const std::size_t from = PreviousCharacter(typed, at);
        typed.erase(from, at - from);
        at = from;
    }
    TComboBox::Change();
    if (typed.empty()) {
        // Nothing typed is nothing chosen: completing the empty text would bring back the first
        // entry, and the box could never be emptied.
        searchText.clear();
        ChooseItem(-1);
        SetEditText("");
        return true;
    }
    if (CompleteText(typed))
        return true;
    // No entry begins with what is left, so it is shown uncompleted with the caret where the
    // deletion took place.
    SetEditText(typed);
    SetSelStart(static_cast<int>(at));
    searchText = typed;
    return true;
}

// Searches by searchText alone, without looking at the edit. With the basic colours, "B" and "Bl"
// both choose "Black", and "Blu" moves on to "Blue".
bool TRzCustomComboBox::CharTyped(char Key)
{
    if (EnterMovesOn(Key))
        return true;
    const auto code = static_cast<unsigned char>(Key);
    if (Key == Backspace) {
        if (searchText.empty()) {
            RejectKey();
            // The empty search matches the first entry, so Backspace with nothing typed goes back
            // to the top of the list.
            SelectMatch("");
            return true;
        }
        const std::string shorter = searchText.substr(0, PreviousCharacter(searchText, searchText.size()));
        // Removing the only character ends the search and chooses the first entry directly.
        if (shorter.empty()) {
            searchText.clear();
            ChooseItem(0);
            return true;
        }
        SelectMatch(shorter);
        return true;
    }
    if (Key == Escape) {
        // Escape goes to the first entry here, while EditCharTyped chooses none. KeyWentDown
        // clears the search text for the same key.
        ChooseItem(0);
        return true;
    }
    if (code < 32)
        return false;
    SelectMatch(searchText + Typed(Key));
    // Restarting counts the time out from this key.
    searchTimer.SetEnabled(false);
    searchTimer.SetEnabled(true);
    return true;
}

// These keys move the choice or cancel, so the next letter begins a new search instead of
// extending the old one.
void TRzCustomComboBox::KeyWentDown(WORD Key)
{
    switch (Key) {
    case VK_ESCAPE:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        searchText.clear();
        break;
    default:
        break;
    }
}

// True swallows the key before the edit sees it. The pasting flag is reset on each key down, so it
// only ever speaks for the latest key.
bool TRzCustomComboBox::EditKeyWentDown(WORD Key, TShiftState Shift)
{
    pasting = false;
    switch (Key) {
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_RIGHT:
        // Moving the caret accepts the text as it stands, completed rest included, as the new
        // search text.
        searchText = Text();
        return false;
    case VK_INSERT:
        // Shift+Insert pastes. Without free text the key is swallowed with or without Shift.
        pasting = (Shift & ssShift) != 0;
        return !freeTextAllowed;
    case VK_DELETE:
        // Without free text only the whole text may go, which empties the box. What Delete leaves
        // becomes the search text as the edit's text changes.
        return !freeTextAllowed && SelLength() < static_cast<int>(Text().size());
    case 'V':
    case 'X':
        if (!(Shift & ssCtrl))
            return false;
        // Cut changes the text as paste does, so both wait for EditKeyTaken to look at the result.
        pasting = true;
        return !freeTextAllowed;
    default:
        return false;
    }
}

// Follows a paste or cut: the new text can only be read once the edit has handled the key. Taking
// and clearing the flag in one step lets each such key complete the text once.
void TRzCustomComboBox::EditKeyTaken()
{
    if (!std::exchange(pasting, false))
        return;
    searchText = Text();
    CompleteText(searchText);
}

void TRzCustomComboBox::EditTextChanged()
{
    // The open list shows its own choice; the text follows it when it closes.
    if (DroppedDown())
        return;
    searchText = Text();
    // Every entry begins with the empty text, yet an emptied edit chooses none.
    const int index = searchText.empty() ? -1 : FindItemPrefix(searchText);
    if (index < 0)
        return;
    // Sets the index directly, because ChooseItem would raise Click and Change for text that has
    // already changed.
    SetItemIndex(index);
    ShowCompleted(index, searchText);
}

void TRzCustomComboBox::FocusLost()
{
    searchText.clear();
    UpdateFrameHot();
}

// Moves one entry per call; turning down with nothing chosen (-1) picks entry 0. Returns true even
// at the ends of the list, so the wheel message is used up there as well.
bool TRzCustomComboBox::WheelTurned(bool Down)
{
    const int index = ItemIndex();
    if (Down) {
        // At the last entry there is nowhere further to go.
        if (index + 1 < ItemCount())
            ChooseItem(index + 1);
    } else if (index <= 0) {
        // Already at the top: the index is set without a click or change notification.
        SetItemIndex(0);
    } else {
        ChooseItem(index - 1);
    }
    return true;
}

void TRzCustomComboBox::DefaultHandler(TMessage& Message)
{
    TComboBox::DefaultHandler(Message);
    switch (Message.Msg) {
    case CM_MOUSEENTER:
        // Set before UpdateFrameHot, which reads it to pick the frame style.
        mouseOver = true;
        UpdateFrameHot();
        if (OnMouseEnter)
            OnMouseEnter(this);
        break;
    case CM_MOUSELEAVE:
        mouseOver = false;
        UpdateFrameHot();
        if (OnMouseLeave)
            OnMouseLeave(this);
        break;
    case CM_ENTER:
        UpdateFrameHot();
        break;
    case CM_PARENTCOLORCHANGED:
        // The parent took another colour after the box was put on it; the box, frame included,
        // is painted again in it.
        if (ParentColor())
            Change(color, ParentColorOf(*this));
        break;
    case CM_EXIT:
        // The open list takes the focus while the user is still in the box.
        if (Style() == csDropDown && !DroppedDown() && OnTextNotInList) {
            // Compares exactly, case included, unlike the prefix search: "green" is not in a list
            // that holds "Green". Empty text is not reported.
            const std::string text = Text();
            bool listed = false;
            for (int i = 0; i < ItemCount() && !listed; ++i)
                listed = Items(i) == text;
            if (!text.empty() && !listed)
                OnTextNotInList(this);
        }
        break;
    default:
        break;
    }
}

void TRzCustomComboBox::UpdateFrameHot()
{
    // A flat frame has two looks: the focus style while the box has the focus or the mouse is over
    // it, the flat style otherwise.
    if (frameFlat) {
        frameStyle = Focused() || mouseOver ? frameFocusStyle : frameFlatStyle;
        Invalidate();
        return;
    }
    // Otherwise only the flat button shows whether the box is under the mouse or has the focus.
    if (frameVisible && flatButtons)
        Invalidate();
}

void TRzCustomComboBox::SetFrameFlat(bool value)
{
    if (StoreFrameFlat(value, [this] { SetFrameVisible(true); }))
        UpdateFrameHot();
}

void TRzCustomComboBox::SetParentColor(bool value)
{
    // Turning the setting off keeps the colour the box has at that moment.
    StoreParentColor(value);
    if (value)
        Change(color, ParentColorOf(*this));
}

void TRzCustomComboBox::SetParent(TWinControl* AParent)
{
    // The base call comes first, so that the colour is read from the new parent.
    TComboBox::SetParent(AParent);
    if (ParentColor())
        Change(color, ParentColorOf(*this));
}

void TRzCustomComboBox::SetDropDownWidth(int value)
{
    dropDownWidth = value;
    SetDroppedWidth(value);
}

void TRzCustomComboBox::Notification(TComponent* AComponent)
{
    FrameControllerGone(AComponent);
    TComboBox::Notification(AComponent);
}

void TRzCustomComboBox::PaintOver(TCanvas& Canvas)
{
    if (!frameVisible)
        return;
    const int w = SystemSettings().VScrollWidth;
    // Covers the drop-down button, taken to be as wide as a scroll bar, with a plain arrow. When
    // the box has the focus or the mouse, this is skipped and the button already painted
    // underneath stays visible.
    if (flatButtons && !Focused() && !mouseOver) {
        const TRect area = Rect(Width() - w - 2, 2, Width() - 2, Height() - 2);
        FillWith(Canvas, area, color);
        // At width 100 and w 17 the area runs from 81 to 98 and x is 89, so the arrow is 10 wide,
        // from 83 to 93, with its tip 5 pixels lower at 88.
        const int x = area.Left + w / 2;
        const int y = area.Top + Height() / 2;
        Canvas.Pen().SetColor(clBlack);
        Canvas.Brush().SetColor(clBlack);
        Canvas.Polygon({Point(x - 1, y), Point(x - 6, y - 5), Point(x + 4, y - 5)});
    }
    PaintControlFrame(Canvas, Width(), Height(), frameStyle, color, frameColor, frameSides);
}

TRzColorNames::TRzColorNames() : defaultName("Default"), customName("Custom")
{
    // Copied, so that each colour box can rename its entries without touching the shared defaults.
    std::copy(BasicNames.begin(), BasicNames.end(), basic.begin());
    std::copy(SystemNames.begin(), SystemNames.end(), system.begin());
}

TRzColorNames& TRzColorNames::operator=(const TRzColorNames& other)
{
    // Goes through the setters so that entries already in the list are renamed too. The combo
    // pointer is not copied: the names stay with their own box.
    SetDefault(other.defaultName);
    SetCustom(other.customName);
    for (int k = 0; k < BasicCount; ++k)
        SetBasic(k, other.Basic(k));
    for (int k = 0; k < SystemCount; ++k)
        SetSystem(k, other.System(k));
    return *this;
}

// An item of -1 means that the name has no entry at present; it is still stored, and RebuildItems
// uses it when the entry appears.
void TRzColorNames::Rename(std::string& name, const std::string& value, int item)
{
    name = value;
    if (combo && item >= 0)
        combo->SetItemText(item, value);
}

void TRzColorNames::SetDefault(const std::string& value)
{
    Rename(defaultName, value, combo && combo->showDefaultColor ? 0 : -1);
}

void TRzColorNames::SetCustom(const std::string& value)
{
    // The custom entry, when shown, is the last one, as the default entry is the first.
    Rename(customName, value, combo && combo->showCustomColor ? combo->ItemCount() - 1 : -1);
}

void TRzColorNames::SetBasic(int k, const std::string& value)
{
    // The at() call throws for a k out of range before the name or the list is changed.
    Rename(basic.at(static_cast<size_t>(k)), value, combo ? combo->BasicBase() + k : -1);
}

void TRzColorNames::SetSystem(int k, const std::string& value)
{
    Rename(system.at(static_cast<size_t>(k)), value,
           combo && combo->showSysColors ? combo->SystemBase() + k : -1);
}

TRzColorComboBox::TRzColorComboBox(TComponent* AOwner) : TRzCustomComboBox(AOwner)
{
    SetStyle(csOwnerDrawFixed);
    colorNames.combo = this;
    OnDrawItem = [this](TWinControl*, int index, TRect rect, TOwnerDrawState state) {
        DrawColorItem(index, rect, state);
    };
    RebuildItems();
    SetItemIndex(0);
}

// Refills entries and colours in one fixed order: default, basic, system, custom. With all of them
// shown, the default is 0, the basic ones 1 to 16, the system ones 17 to 41 and the custom one 42.
// The setters rely on the first and last places.
void TRzColorComboBox::RebuildItems()
{
    // Read before ClearItems, which takes the entries the index refers to.
    const int chosen = ItemIndex();
    ClearItems();
    colors.clear();
    const auto add = [this](const std::string& name, TColor color) {
        AddItem(name);
        colors.push_back(color);
    };
    if (showDefaultColor)
        add(colorNames.Default(), defaultColor);
    for (int k = 0; k < TRzColorNames::BasicCount; ++k)
        add(colorNames.Basic(k), BasicColors[static_cast<size_t>(k)]);
    if (showSysColors)
        for (int k = 0; k < TRzColorNames::SystemCount; ++k)
            add(colorNames.System(k), SystemColor(k));
    if (showCustomColor)
        add(colorNames.Custom(), customColor);
    // The choice is kept by position, not by colour, and cut to the last entry if the list got
    // shorter; -1 stays -1.
    SetItemIndex(std::min(chosen, ItemCount() - 1));
    SetItemHeight(TextLineHeight(Font()) + 4);
}

TColor TRzColorComboBox::SelectedColor() const
{
    const int index = ItemIndex();
    return index < 0 ? defaultColor : colors.at(static_cast<size_t>(index));
}

void TRzColorComboBox::SetSelectedColor(TColor value)
{
    // Compares raw values and takes the first hit, so a default entry wins over a basic one of the
    // same colour. A system colour does not match a basic one that merely looks the same on
    // screen.
    const auto found = std::find(colors.begin(), colors.end(), value);
    if (found != colors.end()) {
        SetItemIndex(static_cast<int>(found - colors.begin()));
    } else if (showCustomColor) {
        // Gives the last entry the new colour first, so that choosing it shows the right one.
        SetCustomColor(value);
        SetItemIndex(ItemCount() - 1);
    } else {
        // No entry can show the colour; choosing some other entry would misstate it.
        customColor = value;
        SetItemIndex(-1);
    }
    TComboBox::Change();
}

void TRzColorComboBox::SetDefaultColor(TColor value)
{
    defaultColor = value;
    if (showDefaultColor) {
        // Valid only because RebuildItems puts the default first whenever it is shown; without it,
        // this would recolour a basic entry.
        colors.front() = value;
        Invalidate();
    }
}

void TRzColorComboBox::SetCustomColor(TColor value)
{
    customColor = value;
    if (showCustomColor) {
        colors.back() = value;
        Invalidate();
    }
}

void TRzColorComboBox::SetCustomColors(const std::vector<std::string>& value)
{
    customColors = value;
    NormalizeCustomColors();
}

// Brings the value of each "name=hex" line to six digits: "A=ff" becomes "A=0000FF". Lines without
// an equals sign stay as they are.
void TRzColorComboBox::NormalizeCustomColors()
{
    for (std::string& line : customColors) {
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        // Parsing stops at the first character that is no hex digit, so a value with none becomes
        // 000000. The mask keeps the low 24 bits, turning 1FF00FF into FF00FF, which also
        // guarantees that six digits and the terminator fit the buffer.
        const unsigned long value = std::strtoul(line.c_str() + equals + 1, nullptr, 16) & 0xFFFFFFul;
        char digits[8];
        std::snprintf(digits, sizeof digits, "%.6lX", value);
        line = line.substr(0, equals + 1) + digits;
    }
}

// Choosing the custom entry opens the colour dialog, starting from that entry's present colour.
// Cancelling leaves the colour unchanged.
void TRzColorComboBox::ListChosen()
{
    if (!IsCustomItem(ItemIndex()))
        return;
    TColorDialog dialog(nullptr);
    dialog.Color = SelectedColor();
    if (dialog.Execute())
        SetCustomColor(dialog.Color);
}

void TRzColorComboBox::DrawColorItem(int index, TRect rect, TOwnerDrawState state)
{
    TCanvas& canvas = Canvas();
    // Keeps the entry's full bounds for the dots, as rect gives up its left 24 pixels when names
    // are shown.
    const TRect item = rect;
    if (showColorNames)
        rect.Left += 24;
    canvas.FillRect(rect);
    // The "more" mark belongs to the list, where the custom entry opens the chooser; the chosen entry
    // shown in the box is a colour like any other, a swatch of the full width.
    const bool more = IsCustomItem(index) && !(state & odComboBoxEdit);
    TRect swatch = InsetRect(rect, (state & odComboBoxEdit) ? 2 : 4);
    if (showColorNames) {
        // Right is set from the old Left, so it has to come before Left moves. In the list the
        // swatch ends up from 4 to 18 pixels past the entry's left edge, in the space rect gave
        // up.
        swatch.Right = swatch.Left - 10;
        swatch.Left -= 24;
    } else if (more) {
        // Leaves room at the right for the dots, which start 16 pixels from the edge.
        swatch.Right -= 20;
    }
    const TColor color = ItemColor(index);
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(ColorToRGB(color));
    canvas.Pen().SetColor(ColorToRGB(clBtnShadow));
    canvas.Rectangle(swatch);
    const TColor rgb = ColorToRGB(color);
    // One channel above 128 is enough to count as light. Red (255) gets a gray ring, while maroon,
    // whose only channel is exactly 128, gets a black one.
    const bool light = (rgb & 0xFF) > 128 || ((rgb >> 8) & 0xFF) > 128 || ((rgb >> 16) & 0xFF) > 128;
    const TColor ring = light ? clGray : clBlack;
    PaintFrameSides(canvas, swatch, ring, ring, sdAllSides);
    const bool selected = state & odSelected;
    canvas.Brush().SetColor(ColorToRGB(selected ? clHighlight : Color()));
    canvas.Pen().SetColor(ColorToRGB(selected ? clHighlightText : Enabled() ? clBlack : clGrayText));
    if (more) {
        // Three dots: the entry opens the colour chooser.
        const int r = item.Right;
        const int b = item.Bottom;
        for (int left : {r - 16, r - 12, r - 8})
            canvas.Rectangle(left, b - 7, left + 2, b - 4);
    }
    if (showColorNames) {
        // A clear brush keeps the text from painting a box behind itself.
        canvas.Brush().SetStyle(bsClear);
        if (!Enabled())
            canvas.Font().SetColor(ColorToRGB(clGrayText));
        // "Yy" has both a tall and a descending letter, so names line up whatever letters they
        // contain.
        canvas.TextOut(rect.Left + 2, rect.Top + (rect.Height() - canvas.TextHeight("Yy")) / 2, Items(index));
    }
}

TRzLineComboBox::TRzLineComboBox(TComponent* AOwner) : TRzCustomComboBox(AOwner)
{
    SetStyle(csDropDownList);
    // The face colour until it is placed, then its parent's.
    SetParentColor(true);
}

// Replaces the inherited painting without calling it, so this box shows a line at its bottom
// instead of a frame.
void TRzLineComboBox::PaintOver(TCanvas& Canvas)
{
    const int w = SystemSettings().VScrollWidth;
    const int width = Width();
    const int height = Height();
    // The desktop's raised edge is erased in the box's colour.
    Canvas.Brush().SetStyle(bsClear);
    // With the brush clear, the rectangles below draw outlines only and leave the text alone. The
    // last one goes around the drop-down button.
    Canvas.Pen().SetColor(ColorToRGB(Color()));
    Canvas.Rectangle(0, 0, width, height);
    Canvas.Rectangle(1, 1, width - 1, height);
    Canvas.Rectangle(1, 1, width - 2, height);
    Canvas.Rectangle(width - w - 2, 2, width - 2, height - 2);
    // Both lines start in the box's colour, so a style that leaves one unset paints it invisibly:
    // lsNone shows neither and lsFlat only the bottom one.
    TColor bottom = Color();
    TColor above = Color();
    switch (lineStyle) {
    case lsNone:
        break;
    case lsFlat:
        bottom = lineColor;
        break;
    case lsGroove:
        // A groove is dark above light; the bump below swaps the two.
        bottom = clBtnHighlight;
        above = clBtnShadow;
        break;
    case lsBump:
        bottom = clBtnShadow;
        above = clBtnHighlight;
        break;
    }
    Canvas.Pen().SetColor(ColorToRGB(bottom));
    Canvas.MoveTo(0, height - 1);
    Canvas.LineTo(width - 2, height - 1);
    Canvas.Pen().SetColor(ColorToRGB(above));
    Canvas.MoveTo(0, height - 2);
    Canvas.LineTo(width - 2, height - 2);
}
