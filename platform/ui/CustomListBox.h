#pragma once

// The list box the widget kit builds on: it draws its entries itself, keeps a number with each
// entry, expands tabs at stops of its own (TabbedTextOut), reaches as far to the right as it is told, and may
// keep a frame of its own painting around its entries.

#include "platform/ui/FrameBand.h"
#include "platform/ui/StdCtrls.h"

#include <cstdint>
#include <string>
#include <vector>

// Expands the tabs of Text as it is drawn from X: a tab moves on to the first stop to the right of
// where the text stands, counted in pixels from Origin. A stop of 0 or more starts the next part
// there; a negative one ends the next part at its absolute value (right-aligned). Without stops
// a tab moves on to the next multiple of eight widths of "x"; past the last stop, by a blank.
void TabbedTextOut(TCanvas& Canvas, int X, int Y, const std::string& Text, const std::vector<int>& Stops,
                   int Origin);
// How far TabbedTextOut from Origin would reach, in pixels from Origin.
int TabbedTextWidth(TCanvas& Canvas, const std::string& Text, const std::vector<int>& Stops);

class TCustomListBox : public TListBox
{
public:
    explicit TCustomListBox(TComponent* AOwner);

    // Inserts Text before entry Index, or appends it when Index is outside 0..ItemCount; returns
    // where it went. The new entry's number is 0.
    int InsertItem(int Index, const std::string& Text);
    // Out-of-range indexes are ignored.
    void DeleteItem(int Index);
    void SetItemText(int Index, const std::string& Text);
    std::intptr_t ItemData(int Index) const;
    void SetItemData(int Index, std::intptr_t Value);

    // The first entry whose text begins with Text, letter case aside; -1 when none.
    int FindString(const std::string& Text) const;

    // The entry shown at a point of the client area, -1 where none is; the rectangle an entry
    // covers in client coordinates (rows above the top entry lie above the client area).
    int ItemAtPos(TPoint At) const;
    TRect ItemRect(int Index) const;

    // How wide the entries are, in pixels, for the horizontal scroll bar; 0 is the list's width.
    int HorzExtent() const { return horzExtent; }
    void SetHorzExtent(int value);
    // Whether the list shows a horizontal scroll bar when the entries reach beyond its width.
    bool HorzScrollBar() const { return horzScrollBar; }
    void SetHorzScrollBar(bool value);

    // The colour behind the entries that are not selected.
    TColor Color() const { return color; }
    void SetColor(TColor value);

    // A band of that many pixels on every side of the entries, which PaintFrame paints; 0 gives
    // the toolkit's own border back.
    int FrameWidth() const { return frameBand.Width(); }
    void SetFrameWidth(int value) { frameBand.SetWidth(value); }
    // Paints the band again.
    void RepaintFrame() { frameBand.Repaint(); }

    // Posts a press of Tab to the list, as the keyboard would, so that the focus moves on once
    // the message in hand is done.
    void PostTabKey();

protected:
    bool DrawsEntries() const override { return true; }
    // Fills Rect and draws the entry's text at its left, its tabs at the default stops.
    void DrawEntry(int Index, TRect Rect, TOwnerDrawState State) override;
    int EntriesWidth() const override { return horzExtent; }
    // Paints the band on a canvas over the whole list, (0, 0) at its top-left corner.
    virtual void PaintFrame(TCanvas& Canvas) { (void)Canvas; }

private:
    int horzExtent = 0;
    bool horzScrollBar = false;
    TColor color = clWindow;
    TFrameBand frameBand{*this, [this](TCanvas& Canvas) { PaintFrame(Canvas); }};
};
