#pragma once

#include "platform/ui/Controls.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// A push button. Clicking it gives its form the button's ModalResult, then fires OnClick; Return
// clicks the default button and Escape the cancel button of the form.
class TButton : public TWinControl
{
public:
    explicit TButton(TComponent* AOwner);

    void Click() override;

    TModalResult ModalResult() const { return modalResult; }
    void SetModalResult(TModalResult value) { modalResult = value; }

    bool Default() const { return isDefault; }
    void SetDefault(bool value) { isDefault = value; }

    bool Cancel() const { return isCancel; }
    void SetCancel(bool value) { isCancel = value; }

protected:
    // Answers CM_DIALOGKEY as the form's default or cancel button.
    void DefaultHandler(TMessage& Message) override;

private:
    TModalResult modalResult = 0;
    bool isDefault = false;
    bool isCancel = false;
};

// A text that is not a window of its own, painted in its Font. While ShowAccelChar is on (the
// default) an "&" in the caption underlines the character after it ("&&" shows one "&"), and Alt with
// that character focuses the FocusControl; line breaks in the caption start new lines. With AutoSize on (the
// default) a change of caption fits the label to its text: to its widest line, or, with WordWrap, to the
// lines it wraps into at its width, growing in height only.
class TLabel : public TControl
{
public:
    explicit TLabel(TComponent* AOwner);

    bool AutoSize() const { return autoSize; }
    void SetAutoSize(bool value);
    bool WordWrap() const { return wordWrap; }
    void SetWordWrap(bool value);
    TAlignment Alignment() const { return alignment; }
    void SetAlignment(TAlignment value);
    bool ShowAccelChar() const { return showAccelChar; }
    void SetShowAccelChar(bool value);

    // The control a label names, usually the edit beside it; none once that control is freed.
    TWinControl* FocusControl() const { return FindControl(focusControl); }
    void SetFocusControl(TWinControl* value) { focusControl = value ? value->Handle() : 0; }

    // Inside the layer: Alt and Key were typed in the label's form. True when Key is the label's
    // accelerator and its focus control took the focus.
    bool DialogChar(WORD Key);

    // Fits the label to its text now, as a caption change does; for a Font changed in place.
    void AdjustSize();

protected:
    // Draws the caption in TextArea, in the font's colour (grey while disabled).
    virtual void Paint();
    // Where the caption is laid out: the whole label here.
    virtual TRect TextArea() const { return ClientRect(); }
    // The label's width and height around a caption of textExtent.
    virtual TPoint SizeAround(TPoint textExtent) const { return textExtent; }
    // Gives the label the size AutoSize found for it: here from its left edge, and of the same
    // width while its words wrap.
    virtual void FitToSize(TPoint size);
    // What Paint draws on, while it draws.
    TCanvas& LabelCanvas() { return canvas; }
    // Draws the caption from the top of area down, each line placed in it by Alignment, with the
    // canvas's font.
    void DrawCaption(const TRect& area);
    // The height of the caption laid out in a width.
    int CaptionHeight(int width);

private:
    struct Line
    {
        std::size_t start;
        std::size_t length;
    };

    std::vector<Line> Layout(const std::string& text, int width);
    // How many bytes of word, in whole characters and at least one, fit in width.
    std::size_t FittingPrefix(std::string_view word, int width);

    bool autoSize = true;
    bool wordWrap = false;
    TAlignment alignment = taLeftJustify;
    bool showAccelChar = true;
    // By handle, so that a focus control freed before the label is not reached.
    HWND focusControl = 0;
    TCanvas canvas;
};

// A one-line edit. Its text changes, by the user or by SetText, fire OnChange.
class TEdit : public TWinControl
{
public:
    explicit TEdit(TComponent* AOwner);

    // While the edit shows the text SetText gave it, that very text: a file name given in bytes
    // that are no UTF-8, shown with U+FFFD in their place, still names its file.
    std::string Text() const;
    // Fires OnChange when the text differs from the one shown.
    void SetText(const std::string& value);

    // The most characters the user may type; 0 is no limit.
    int MaxLength() const { return maxLength; }
    void SetMaxLength(int value);

    bool ReadOnly() const;
    void SetReadOnly(bool value);

    void SelectAll();

    TNotifyEvent OnChange;

private:
    void Change();

    int maxLength = 0;
    std::string given;
};

enum TScrollStyle
{
    ssNone,
    ssHorizontal,
    ssVertical,
    ssBoth
};

// A text of several lines. Its text has its lines joined by CR LF; its changes, by the user, by
// SetText or by the clipboard operations, fire OnChange. Lines wider than the memo wrap at its
// width unless WordWrap is off; the scroll bars named by ScrollBars always show.
class TMemo : public TWinControl
{
public:
    explicit TMemo(TComponent* AOwner);

    std::string Text() const;
    // Takes lines ended by CR LF, LF or CR; fires OnChange when the text differs from the one shown.
    void SetText(const std::string& value);

    bool WordWrap() const { return wordWrap; }
    void SetWordWrap(bool value);
    TScrollStyle ScrollBars() const { return scrollBars; }
    void SetScrollBars(TScrollStyle value);
    // Whether Return typed in the memo starts a new line (as it does unless told otherwise) rather
    // than pressing the form's default button.
    bool WantReturns() const { return wantReturns; }
    void SetWantReturns(bool value) { wantReturns = value; }

    void SelectAll();
    // The selection to the system clipboard, and the clipboard's text in place of the selection.
    void CutToClipboard();
    void CopyToClipboard();
    void PasteFromClipboard();

    TNotifyEvent OnChange;

private:
    void Change();

    bool wordWrap = true;
    TScrollStyle scrollBars = ssNone;
    bool wantReturns = true;
};

enum TCheckBoxState
{
    cbUnchecked,
    cbChecked,
    cbGrayed
};

// A radio button: checking it, by a click or by SetChecked(true), unchecks the other radio buttons
// of the same parent and fires OnClick. A click on a checked button changes nothing.
class TRadioButton : public TWinControl
{
public:
    explicit TRadioButton(TComponent* AOwner);

    bool Checked() const;
    void SetChecked(bool value);
};

// A framed panel with its caption on the frame, grouping the controls placed on it.
class TGroupBox : public TWinControl
{
public:
    explicit TGroupBox(TComponent* AOwner);
};

// A check box. A change of its state, by a click or by SetChecked or SetState, fires OnClick.
class TCheckBox : public TWinControl
{
public:
    explicit TCheckBox(TComponent* AOwner);

    bool Checked() const { return State() == cbChecked; }
    void SetChecked(bool value) { SetState(value ? cbChecked : cbUnchecked); }

    TCheckBoxState State() const;
    void SetState(TCheckBoxState value);

    // Lets a click pass through the grayed state on its way from unchecked to checked.
    bool AllowGrayed() const { return allowGrayed; }
    void SetAllowGrayed(bool value);

private:
    bool allowGrayed = false;
};

enum TScrollBarKind
{
    sbHorizontal,
    sbVertical
};

enum TScrollCode
{
    scLineUp,
    scLineDown,
    scPageUp,
    scPageDown,
    scPosition,
    scTrack,
    scTop,
    scBottom,
    scEndScroll
};

// ScrollPos is where the move will take the bar; a handler may change it.
using TScrollEvent = std::function<void(TObject* Sender, TScrollCode ScrollCode, int& ScrollPos)>;

// A scroll bar. Its position runs from Min to Max - PageSize + 1 (to Max without a page size);
// a change of position, by the user or by SetPosition, SetMin or SetMax, fires OnChange.
class TScrollBar : public TWinControl
{
public:
    explicit TScrollBar(TComponent* AOwner);

    int Position() const { return position; }
    void SetPosition(int value) { SetParams(value, min, max); }
    int Min() const { return min; }
    void SetMin(int value) { SetParams(position, value, max); }
    int Max() const { return max; }
    void SetMax(int value) { SetParams(position, min, value); }
    // Sets all three at once, bringing the position inside the range.
    void SetParams(int APosition, int AMin, int AMax);

    int SmallChange() const { return smallChange; }
    void SetSmallChange(int value);
    int LargeChange() const { return largeChange; }
    void SetLargeChange(int value) { largeChange = value; }
    int PageSize() const { return pageSize; }
    void SetPageSize(int value);

    TScrollBarKind Kind() const { return kind; }
    void SetKind(TScrollBarKind value);

    TNotifyEvent OnChange;
    TScrollEvent OnScroll;

private:
    void UpdateRange();
    void UserAction(int action);
    void MoveTo(int value);

    int position = 0;
    int min = 0;
    int max = 100;
    int smallChange = 1;
    int largeChange = 1;
    int pageSize = 0;
    TScrollBarKind kind = sbHorizontal;
};

// What the controls that offer a list of texts to choose from share. SetItemIndex fires nothing.
class TItemChoice : public TWinControl
{
public:
    int ItemCount() const;
    std::string Items(int index) const;
    void AddItem(const std::string& text);
    // Replaces the text of an entry; the chosen entry stays chosen.
    void SetItemText(int index, const std::string& text);
    void ClearItems();

    // The chosen entry, -1 for none.
    int ItemIndex() const;
    void SetItemIndex(int value);

protected:
    using TWinControl::TWinControl;
};

// How an entry to draw stands: a set of these bits. odComboBoxEdit: the chosen entry shown in the
// closed box itself rather than in the open list.
enum TOwnerDrawStateBit : unsigned
{
    odSelected = 1,
    odComboBoxEdit = 2
};
using TOwnerDrawState = unsigned;

// Draws entry Index of the control inside Rect on the control's canvas, whose brush and font colour
// are those of a selected or a plain entry as State says.
using TDrawItemEvent =
    std::function<void(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State)>;

// A list of texts to choose from. The user's choice of an entry fires OnClick, a double click on
// one OnDblClick. Every entry is ItemHeight pixels tall and the list scrolls by whole entries, so
// the entry at y pixels below the list's top is y / ItemHeight + TopIndex.
class TListBox : public TItemChoice
{
public:
    explicit TListBox(TComponent* AOwner);

    int ItemHeight() const { return itemHeight; }
    void SetItemHeight(int value);

    // 0: one column of entries, as wide as the list. Above 0: entries run down the list and on into
    // the next column, that many columns sharing the list's width; a column holds the entries that
    // fit above the room of a horizontal scroll bar, which shows when the columns overflow.
    int Columns() const { return columns; }
    void SetColumns(int value);

    // Whether many entries may be chosen at once: a click then chooses one entry, with Ctrl adds or
    // drops one, with Shift adds the run from the entry last clicked. ItemIndex is then the entry that has
    // the focus, the caret, and setting it moves the caret alone.
    bool MultiSelect() const { return multiSelect; }
    void SetMultiSelect(bool value);
    // Whether an entry is chosen. Setting it fires nothing and leaves the caret where it is.
    bool Selected(int index) const;
    void SetSelected(int index, bool value);
    // Moves the caret to an entry, choosing nothing and firing nothing.
    void SetCaretIndex(int index);

    // The first entry shown, 0 for an empty list. Setting it scrolls the list, as far as it goes.
    int TopIndex() const;
    void SetTopIndex(int value);

    // What DrawEntry draws on, while it draws.
    TCanvas& Canvas() { return canvas; }

protected:
    // A list that draws its entries itself answers true: DrawEntry then draws each one inside Rect
    // on Canvas, whose brush and font colour are those of a selected or a plain entry as State
    // says.
    virtual bool DrawsEntries() const { return false; }
    virtual void DrawEntry(int Index, TRect Rect, TOwnerDrawState State)
    {
        (void)Index;
        (void)Rect;
        (void)State;
    }
    // Above 0: how wide the entries of a list of one column are, so that a horizontal scroll bar
    // reaches that far; 0: as wide as their texts.
    virtual int EntriesWidth() const { return 0; }

private:
    friend class TListBoxEntries;

    int itemHeight = 13;
    int columns = 0;
    bool multiSelect = false;
    TCanvas canvas;
};

// A drop-down list with an edit the user may type in, or (the default) without one: then only its
// entries can be chosen; an owner-drawn one is a list without an edit whose open list's entries
// OnDrawItem draws.
enum TComboBoxStyle
{
    csDropDown,
    csDropDownList,
    csOwnerDrawFixed
};

// A drop-down list of texts. The user's typing or choice of an entry, and SetText, fire OnChange
// when the text changes. An owner-drawn box draws its closed face with OnDrawItem too.
class TComboBox : public TItemChoice
{
public:
    explicit TComboBox(TComponent* AOwner);
    ~TComboBox() override;

    // The height of an owner-drawn box's entries in the open list.
    int ItemHeight() const { return itemHeight; }
    void SetItemHeight(int value) { itemHeight = value; }
    bool DroppedDown() const;

    TComboBoxStyle Style() const { return style; }
    void SetStyle(TComboBoxStyle value);

    // The edit's text, or without an edit the chosen entry's.
    std::string Text() const;
    // Without an edit, chooses the first entry of that text, or none.
    void SetText(const std::string& value);
    // Selects the edit's whole text, so that typing replaces it; nothing without an edit.
    void SelectAll();
    // How many entries the open list shows before it scrolls.
    int DropDownCount() const;
    void SetDropDownCount(int value);
    // The least width of the open list, in pixels; it is never narrower than the box.
    void SetDroppedWidth(int value);
    // The width of the open list as it shows now; 0 while it is closed.
    int DroppedListWidth() const;
    // The most bytes the user may type into the edit; 0 for no limit. The program's own texts and
    // the entries chosen may be longer.
    int MaxLength() const { return maxLength; }
    void SetMaxLength(int value);

    // The edit's selection, in bytes of its text: where it starts (the caret when nothing is
    // selected) and how long it is. 0 without an edit.
    int SelStart() const;
    int SelLength() const;
    // Puts the caret at start with nothing selected.
    void SetSelStart(int start);
    // Selects length bytes from SelStart.
    void SetSelLength(int length);

    // What OnDrawItem draws on, while it draws.
    TCanvas& Canvas() { return canvas; }

    TNotifyEvent OnChange;
    TDrawItemEvent OnDrawItem;

protected:
    friend class ChoiceBox;

    void Change();
    // A character typed into the box without an edit; true when it was dealt with here, so that the
    // toolkit's own choosing by typed letters does not follow.
    virtual bool CharTyped(char Key)
    {
        (void)Key;
        return false;
    }
    // A key went down on the box, before the toolkit handles it.
    virtual void KeyWentDown(WORD Key) { (void)Key; }
    virtual void FocusLost() {}
    // A character typed into the edit of a box that has one, before the edit takes it; true when it
    // was dealt with here, so that the edit does not take it.
    virtual bool EditCharTyped(char Key)
    {
        (void)Key;
        return false;
    }
    // A key went down on the edit of a box that has one, after KeyWentDown; true when it was dealt
    // with here, so that neither the edit nor the box takes it. Cut and Paste chosen in the edit's
    // own menu come here as Ctrl+X and Ctrl+V, and are refused in the same way.
    virtual bool EditKeyWentDown(WORD Key, TShiftState Shift)
    {
        (void)Key;
        (void)Shift;
        return false;
    }
    // The edit has taken a key that went down on it.
    virtual void EditKeyTaken() {}
    // The user changed the edit's text, not the program nor a choice of an entry.
    virtual void EditTextChanged() {}
    // Replaces the edit's text as the program's own change, without OnChange.
    void SetEditText(const std::string& value);
    // Hands the box a Tab key, once messages are next handled, as if the user had pressed it.
    void PostTabKey();
    // The wheel turned over the closed box, Down towards later entries; true when dealt with here.
    virtual bool WheelTurned(bool Down)
    {
        (void)Down;
        return false;
    }
    // The user chose an entry of the open list, which closed; a list closed by Escape chose none.
    virtual void ListChosen() {}
    // Paints on the whole box after the toolkit drew it.
    virtual void PaintOver(TCanvas& Canvas) { (void)Canvas; }

private:
    TComboBoxStyle style = csDropDownList;
    int itemHeight = 16;
    int maxLength = 0;
    TCanvas canvas;
};
