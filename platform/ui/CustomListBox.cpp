/*
 * Entries, their texts and their numbers live in the QListWidget under the control, so the methods
 * here work on that widget and keep no second list that could fall out of step. Tabbed text is
 * measured and drawn from one shared layout, which makes a measured width agree with what is
 * painted. Hit testing and entry rectangles are both worked out from the top entry and one common
 * row height.
 */
#include "platform/ui/CustomListBox.h"

#include "platform/ui/ColorConversion.h"
#include "platform/ui/ControlImpl.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QSignalBlocker>
#include <cstdlib>

namespace {
// Where each tab-separated part of Text starts, in pixels from Origin, and where the last one
// ends, for text drawn from X.
struct TTabbedParts
{
    // texts and starts run in parallel, one element for each part; starts and end count from
    // Origin, so drawing has to add Origin back.
    std::vector<std::string> texts;
    std::vector<int> starts;
    int end = 0;
};

TTabbedParts LayOutTabbedText(TCanvas& Canvas, int X, const std::string& Text, const std::vector<int>& Stops,
                              int Origin)
{
    TTabbedParts parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t tab = Text.find('\t', from);
        // Empty parts are kept: n tabs give n + 1 parts, so two tabs in a row move on by two
        // stops.
        parts.texts.push_back(Text.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
        if (tab == std::string::npos)
            break;
        from = tab + 1;
    }
    int x = X - Origin;
    const int interval = 8 * Canvas.TextWidth("x");
    for (std::size_t i = 0; i < parts.texts.size(); ++i) {
        const int width = Canvas.TextWidth(parts.texts[i]);
        int start = x;
        if (i > 0 && Stops.empty()) {
            // A part ending exactly on a multiple still moves on: with an interval of 48, both x =
            // 48 and x = 50 give 96. The test for 0 prevents a division by zero.
            start = interval > 0 ? (x / interval + 1) * interval : x;
        } else if (i > 0) {
            // This blank's width holds only if the loop finds no stop beyond x.
            start = x + Canvas.TextWidth(" ");
            // The first match wins, so stops must ascend by absolute value. With stops 40 and
            // -120, text ending at 30 puts the next part at 40; if that ends at 65, a third part
            // 25 wide starts at 95 and ends at 120.
            for (int stop : Stops) {
                if (std::abs(stop) <= x)
                    continue;
                start = stop >= 0 ? stop : -stop - width;
                break;
            }
        }
        parts.starts.push_back(start);
        x = start + width;
    }
    parts.end = x;
    return parts;
}
} // namespace

void TabbedTextOut(TCanvas& Canvas, int X, int Y, const std::string& Text, const std::vector<int>& Stops,
                   int Origin)
{
    const TTabbedParts parts = LayOutTabbedText(Canvas, X, Text, Stops, Origin);
    for (std::size_t i = 0; i < parts.texts.size(); ++i)
        Canvas.TextOut(Origin + parts.starts[i], Y, parts.texts[i]);
}

int TabbedTextWidth(TCanvas& Canvas, const std::string& Text, const std::vector<int>& Stops)
{
    return LayOutTabbedText(Canvas, 0, Text, Stops, 0).end;
}

TCustomListBox::TCustomListBox(TComponent* AOwner) : TListBox(AOwner)
{
    Native<QListWidget>(*this).setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

int TCustomListBox::InsertItem(int Index, const std::string& Text)
{
    QListWidget& list = Native<QListWidget>(*this);
    const int at = Index >= 0 && Index <= list.count() ? Index : list.count();
    // Keeps the list widget's own signals, such as a change of the current row, from going out
    // while the entry is inserted.
    QSignalBlocker quiet(list);
    list.insertItem(at, ToQString(Text));
    return at;
}

void TCustomListBox::DeleteItem(int Index)
{
    QListWidget& list = Native<QListWidget>(*this);
    QSignalBlocker quiet(list);
    // takeItem hands the entry over to the caller, hence the delete; for an index out of range it
    // returns null, which delete ignores.
    delete list.takeItem(Index);
}

void TCustomListBox::SetItemText(int Index, const std::string& Text)
{
    if (QListWidgetItem* item = Native<QListWidget>(*this).item(Index))
        item->setText(ToQString(Text));
}

std::intptr_t TCustomListBox::ItemData(int Index) const
{
    const QListWidgetItem* item = Native<QListWidget>(*this).item(Index);
    // An entry whose number was never set holds an empty variant, which converts to 0, the same
    // answer as for an index out of range.
    return item ? std::intptr_t(item->data(Qt::UserRole).toLongLong()) : 0;
}

void TCustomListBox::SetItemData(int Index, std::intptr_t Value)
{
    if (QListWidgetItem* item = Native<QListWidget>(*this).item(Index))
        item->setData(Qt::UserRole, qlonglong(Value));
}

int TCustomListBox::FindString(const std::string& Text) const
{
    const QListWidget& list = Native<QListWidget>(*this);
    const QString prefix = ToQString(Text);
    for (int i = 0; i < list.count(); ++i)
        if (list.item(i)->text().startsWith(prefix, Qt::CaseInsensitive))
            return i;
    return -1;
}

namespace {
// The entries' area: the viewport, inside any frame.
int EntriesWidthShown(const TCustomListBox& box)
{
    return Native<QListWidget>(box).viewport()->width();
}
} // namespace

int TCustomListBox::ItemAtPos(TPoint At) const
{
    // A negative Y has to be caught here, since the division below rounds towards zero and would
    // report the top entry for a point just above it.
    if (At.Y < 0 || At.X < 0 || At.X >= EntriesWidthShown(*this))
        return -1;
    const int index = TopIndex() + At.Y / ItemHeight();
    return index < ItemCount() ? index : -1;
}

TRect TCustomListBox::ItemRect(int Index) const
{
    // With entry 3 on top and rows 16 high, entry 5 covers 32 to 48 and entry 2 covers -16 to 0.
    // Index is not checked against the count.
    const int top = (Index - TopIndex()) * ItemHeight();
    return Rect(0, top, EntriesWidthShown(*this), top + ItemHeight());
}

void TCustomListBox::SetHorzExtent(int value)
{
    // Stored before the layout is redone, so that EntriesWidth already answers with the new value.
    horzExtent = value;
    Native<QListWidget>(*this).doItemsLayout();
}

void TCustomListBox::SetHorzScrollBar(bool value)
{
    horzScrollBar = value;
    Native<QListWidget>(*this).setHorizontalScrollBarPolicy(value ? Qt::ScrollBarAsNeeded
                                                                  : Qt::ScrollBarAlwaysOff);
}

void TCustomListBox::SetColor(TColor value)
{
    if (value == color)
        return;
    // Stored before the message goes out, because Perform delivers at once and a handler may read
    // Color.
    color = value;
    SetEntriesColor(Native<QListWidget>(*this), value);
    Perform(CM_COLORCHANGED);
}

void TCustomListBox::PostTabKey()
{
    // The event queue takes ownership of the event and deletes it after delivery, so it must come
    // from new.
    QCoreApplication::postEvent(
        &Impl().Widget(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t")));
}

void TCustomListBox::DrawEntry(int Index, TRect Rect, TOwnerDrawState State)
{
    (void)State;
    TCanvas& canvas = Canvas();
    canvas.FillRect(Rect);
    // Origin 0 counts the tab stops from the canvas's left edge, not from the text's start two
    // pixels inside Rect.
    TabbedTextOut(canvas, Rect.Left + 2, Rect.Top, Items(Index), {}, 0);
}
