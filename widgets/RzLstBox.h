#pragma once

// The kit's list boxes: a frame in the kit's styles that may follow the focus, a search of the
// entries by the letters typed, Return as Tab, and, in the tabbed list box, columns of
// tab-separated texts at tab stops counted in average character widths.

#include "platform/ui/ComCtrls.h"
#include "platform/ui/CustomListBox.h"
#include "platform/ui/ExtCtrls.h"
#include "widgets/RzCommon.h"
#include "widgets/RzFramed.h"
#include "widgets/RzIntLst.h"

#include <stdexcept>
#include <string>
#include <vector>

// A header that UpdateFromHeader cannot take the columns of.
class EHeaderError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class TRzCustomListBox : public TRzFramed<TCustomListBox>
{
public:
    // How long after the last accepted letter the next one starts a new search.
    static constexpr int SearchResetMilliseconds = 1500;

    explicit TRzCustomListBox(TComponent* AOwner);

    int GetItemCount() const { return ItemCount(); }

    // A typed letter that matches no entry beeps when this is on.
    bool BeepOnInvalidKey() const { return beepOnInvalidKey; }
    void SetBeepOnInvalidKey(bool value) { beepOnInvalidKey = value; }
    // Return moves the focus on, as Tab does, instead of reaching OnKeyPress.
    bool TabOnEnter() const { return tabOnEnter; }
    void SetTabOnEnter(bool value) { tabOnEnter = value; }
    // The letters typed so far that matched an entry.
    const std::string& SearchText() const { return searchText; }

    // Makes the entries as wide as the widest text with one "x" more.
    virtual void UpdateHorzExtent();
    // Chooses every entry of a list of many chosen entries; nothing otherwise.
    void SelectAll();

    // Draws an entry in place of the default painting.
    TDrawItemEvent OnDrawItem;
    // A typed letter selected an entry.
    TNotifyEvent OnMatch;

protected:
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void DrawEntry(int Index, TRect Rect, TOwnerDrawState State) override;

    // Fills Rect and draws the entry's text at its left.
    virtual void DefaultDrawItem(int Index, TRect Rect, TOwnerDrawState State);

private:
    // Selects the first entry that begins with Text; a text that matches none is dropped.
    void SearchStep(const std::string& Text, char& Key);
    void ClearSearch() { searchText.clear(); }

    bool beepOnInvalidKey = true;
    bool tabOnEnter = false;
    std::string searchText;
    TTimer* searchReset;
    bool inKey = false;
};

class TRzListBox : public TRzCustomListBox
{
public:
    using TRzCustomListBox::TRzCustomListBox;
};

class TRzTabbedListBox;

// The tab stops of a tabbed list box, in average character widths from its left edge; a negative
// stop right-aligns the column before it at its absolute value. Every value but the lowest integer
// is accepted. Put, Delete and Insert show at once; other changes when the list applies its stops
// again.
class TRzTabStopList : public TIntegerList
{
public:
    TRzTabStopList();

    void Put(int Index, int Value) override;
    void Delete(int Index) override;
    void Insert(int Index, int Value) override;

private:
    friend class TRzTabbedListBox;
    void Apply();

    TRzTabbedListBox* owner = nullptr;
};

class TRzTabbedListBox : public TRzCustomListBox
{
public:
    // The platform takes no more stops than this.
    static constexpr int MaxTabStops = 1000;

    explicit TRzTabbedListBox(TComponent* AOwner);

    TRzTabStopList& TabStops() { return tabStops; }
    // Takes the values of the list and applies them.
    void SetTabStops(const TIntegerList& value);

    // The stops handed to the platform: at most MaxTabStops, four units to an average character.
    std::vector<int> GetTabStopArray() const;
    // The stops in pixels from the left edge.
    std::vector<int> PixelTabStops() const;
    // The pixel stops go to the entries' painting.
    void ApplyTabStops();

    // Column and row count from 0; the columns of an entry are parted by tabs.
    std::string GetCell(int Column, int Row) const;
    void SetCell(int Column, int Row, const std::string& Value);

    void UpdateHorzExtent() override;

    // Sets the stops to the header's columns: a stop of 0 or more starts its column one character
    // after the header's section ends, a negative one right-aligns it at the end of the next
    // section, or of the list for the last. Only a header control will do.
    void UpdateFromHeader(TComponent* Header);

protected:
    void DefaultDrawItem(int Index, TRect Rect, TOwnerDrawState State) override;

private:
    // Where the column starts in the entry's text, and how long it is.
    struct TCellSpan
    {
        std::size_t start;
        std::size_t length;
    };
    TCellSpan CellSpan(const std::string& Text, int Column) const;
    std::string CheckedRowText(int Column, int Row) const;

    TRzTabStopList tabStops;
};
