/*
 * Keeps one viewer for each item a toolbar or popup menu shows, works out where each goes, and
 * draws them. Links to the parent item report changes; these rebuild, insert or delete viewers and
 * mark the positions invalid. CalculatePositions then computes a whole layout in a scratch list of
 * placements and, on a real pass, copies it to the viewers and moves embedded controls.
 * UpdatePositions stores that result and resizes the window, while ValidatePositions runs it only
 * when the positions are invalid. Hit testing and DrawAll validate first, so they work on a
 * current layout. Between BeginUpdate and EndUpdate, item changes only mark the layout.
 */
#include "toolbars/TB2View.h"

#include "platform/ui/Controls.h"
#include "platform/ui/SystemSettings.h"

#include <algorithm>

namespace {

bool IsSeparator(const TTBItemViewer& viewer)
{
    return (viewer.Item->ItemStyle() & sfSeparator) != 0;
}

// Null has two meanings here: the item is not a control item, or it is one that holds no control.
// Callers that must tell these apart use IsControlItem.
TControl* ControlOf(const TTBItemViewer& viewer)
{
    const auto* controlItem = dynamic_cast<const TTBControlItem*>(viewer.Item);
    return controlItem ? controlItem->Control() : nullptr;
}

bool IsControlItem(const TTBItemViewer& viewer)
{
    return dynamic_cast<const TTBControlItem*>(viewer.Item) != nullptr;
}

// Whether a chevron popup shows its viewer at index: the toolbar's viewer at that index (both
// list the same items in the same order) went off its edge. Separators stay for the grouping.
bool ShownInChevronPopup(const TTBView& toolbar, size_t index)
{
    const int i = static_cast<int>(index);
    // The two lists are matched by index alone, so an index past the toolbar's own viewers counts
    // as not shown.
    if (i >= toolbar.ViewerCount())
        return false;
    const TTBItemViewer& viewer = *toolbar.Viewers(i);
    return viewer.OffEdge || IsSeparator(viewer);
}

// One viewer's place in a layout that is being worked out.
struct Placement
{
    TRect Rect;
    bool Show = false;
    // Hidden because the toolbar was too short for it. A chevron popup reads this flag, through
    // the viewer, to choose what it lists.
    bool OffEdge = false;
    // Marks a separator that became a break between rows; its rectangle is stretched over the
    // toolbar once the total size is known.
    bool LineSep = false;
    // Hidden only by the scroll position. The rectangle stays meaningful, since scrolling measures
    // from it how far to move.
    bool Clipped = false;
};

// The extent along the flow: items run downwards in a vertical view and to the right otherwise.
int Length(const TRect& r, bool vertical)
{
    return vertical ? r.Height() : r.Width();
}

using TViewerList = std::vector<std::unique_ptr<TTBItemViewer>>;

struct TScrollArrows
{
    bool Up = false;
    bool Down = false;
};

// A popup taller than maxHeight (when positive) scrolls: its placements move up by the offset,
// kept within what there is to scroll, the viewers reaching into an arrow band or past the end
// are hidden as clipped, and the height becomes maxHeight. Otherwise the offset returns to 0.
TScrollArrows ScrollPlacements(std::vector<Placement>& place, int maxHeight, int& offset, int& totalHeight)
{
    if (maxHeight <= 0 || maxHeight >= totalHeight) {
        offset = 0;
        return {};
    }
    const int limit = totalHeight - maxHeight;
    // The caller's offset may be out of range after a scroll step or a change of content. With 500
    // pixels of content and a maximum of 300 the limit is 200, so 250 becomes 200 and only the up
    // arrow shows.
    offset = std::clamp(offset, 0, limit);
    const TScrollArrows arrows{offset > 0, offset < limit};
    const int top = arrows.Up ? tbMenuScrollArrowHeight : 0;
    const int bottom = arrows.Down ? maxHeight - tbMenuScrollArrowHeight : maxHeight;
    for (Placement& placed : place) {
        // Viewers that were never measured have empty rectangles and nothing to move.
        if (placed.Rect.Width() <= 0 || placed.Rect.Height() <= 0)
            continue;
        placed.Rect.Top -= offset;
        placed.Rect.Bottom -= offset;
        // A viewer must fit wholly between the bands. With an offset of 50 and a band of 10
        // pixels, one at 55 to 75 moves to 5 to 25, starts above 10 and is clipped.
        if (placed.Show && (placed.Rect.Top < top || placed.Rect.Bottom > bottom)) {
            placed.Show = false;
            placed.Clipped = true;
        }
    }
    totalHeight = maxHeight;
    return arrows;
}

// Separators at the start, after another separator or at the end show nothing between groups.
void HideLooseSeparators(const TViewerList& viewers, std::vector<Placement>& place)
{
    // Starting as if a separator had just passed makes a leading one count as a repeat, so it is
    // hidden without a special case.
    bool previousWasSeparator = true;
    for (size_t i = 0; i < viewers.size(); ++i) {
        if (!place[i].Show)
            continue;
        if (IsSeparator(*viewers[i]) && previousWasSeparator)
            place[i].Show = false;
        else
            previousWasSeparator = IsSeparator(*viewers[i]);
    }
    // The backward pass stops at the first shown item that is not a separator, so separators
    // between groups survive.
    for (size_t i = viewers.size(); i-- > 0;) {
        if (!place[i].Show)
            continue;
        if (!IsSeparator(*viewers[i]))
            break;
        place[i].Show = false;
    }
}

// Hides viewers until the shown ones fit in the available length, while two buttons remain: a
// trailing separator first, else the button last in order (the least recently used). Returns
// whether a button that the chevron can show was hidden.
bool CutForChevron(const TViewerList& viewers, std::vector<Placement>& place,
                   const std::vector<size_t>& order, bool vertical, int available)
{
    // Measured afresh on each round, because hiding one button can also hide separators and
    // shorten the row by more than that button.
    const auto shownLength = [&] {
        int total = 0;
        for (const Placement& placed : place)
            if (placed.Show)
                total += Length(placed.Rect, vertical);
        return total;
    };
    const auto shownButtons = [&] {
        int buttons = 0;
        for (size_t i = 0; i < viewers.size(); ++i)
            buttons += place[i].Show && !IsSeparator(*viewers[i]);
        return buttons;
    };
    bool hasContent = false;
    // Buttons A, B and C of 20 with a separator of 6 after A take 66. With 50 available, hiding C
    // leaves 46 and the loop ends. With 40, B goes too, its separator is then loose, and 20
    // remain. The last button stays even when it is too long.
    while (shownLength() > available && shownButtons() >= 2) {
        const auto lastShown =
            std::find_if(place.rbegin(), place.rend(), [](const Placement& placed) { return placed.Show; });
        // Turns the reverse iterator into an index: with five places and the last shown one at 3,
        // the distance to rend is 4, less 1 gives 3. The loop condition guarantees that a shown
        // place exists.
        const size_t last = static_cast<size_t>(place.rend() - lastShown) - 1;
        if (IsSeparator(*viewers[last])) {
            place[last].Show = false;
        } else {
            // The order runs from most to least recently used, so it is searched from the back.
            // Places already hidden are passed over, which also keeps out the chevron's own
            // viewer, not shown at this stage.
            for (auto it = order.rbegin(); it != order.rend(); ++it)
                if (place[*it].Show && !IsSeparator(*viewers[*it])) {
                    place[*it].Show = false;
                    place[*it].OffEdge = true;
                    // Control items do not appear in a chevron popup, so hiding only controls
                    // leaves the chevron with nothing to offer.
                    hasContent = hasContent || !IsControlItem(*viewers[*it]);
                    break;
                }
        }
        HideLooseSeparators(viewers, place);
    }
    return hasContent;
}

} // namespace

TTBView::TTBView(TComponent* AOwner, TTBView* AParentView, TTBCustomItem* AParentItem, TWinControl* AWindow,
                 bool AIsToolbar, bool ACustomizing, bool AUsePriorityList)
    : TComponent(AOwner), parentView(AParentView), parentItem(AParentItem), window(AWindow),
      isToolbar(AIsToolbar), isPopup(!AIsToolbar), customizing(ACustomizing),
      usePriorityList(AUsePriorityList)
{
    if (parentItem) {
        // The parent item itself is watched for a new link target and for its
        // submenu images; the item whose children are shown is watched for
        // everything.
        parentItem->AddViewLink(
            &parentItem, [this](TTBCustomItem*, bool, TTBCustomItem*, int, TTBItemChangeKind kind) {
                // A new effective container replaces the whole viewer list. A change of submenu
                // images only affects sizes, and is handled here just when the shown container is
                // another item, whose own link would not report it.
                if (kind == ickSubitemsChanged) {
                    SetEffectiveParentItem(parentItem->EffectiveContainer());
                    TryValidatePositions();
                } else if (kind == ickSubmenuImagesChanged && parentItem != effectiveParentItem) {
                    InvalidatePositions();
                    TryValidatePositions();
                }
            });
        // This second link is registered under another key, this instead of &parentItem, so either
        // can be removed alone even when both sit on the same item.
        SetEffectiveParentItem(parentItem->EffectiveContainer());
    }
}

TTBView::~TTBView()
{
    // Both callbacks capture this, so the links must go before the view does.
    if (parentItem)
        parentItem->RemoveViewLink(&parentItem);
    if (effectiveParentItem)
        effectiveParentItem->RemoveViewLink(this);
}

void TTBView::SetEffectiveParentItem(TTBCustomItem* value)
{
    // Without this test an unchanged container would have its viewers rebuilt, losing the
    // selection and the order of use.
    if (value == effectiveParentItem)
        return;
    if (effectiveParentItem)
        effectiveParentItem->RemoveViewLink(this);
    effectiveParentItem = value;
    if (effectiveParentItem)
        effectiveParentItem->AddViewLink(
            this, [this](TTBCustomItem* sender, bool relayed, TTBCustomItem* item, int index,
                         TTBItemChangeKind kind) { LinkNotification(sender, relayed, item, index, kind); });
    RecreateAllViewers();
    // Actions bring the items up to date before they are shown.
    InitiateActionAll();
}

void TTBView::LinkNotification(TTBCustomItem* Sender, bool, TTBCustomItem* Item, int Index,
                               TTBItemChangeKind Kind)
{
    // Cases that break end in a layout attempt; those that return need none. The update cases must
    // not fall through, since EndUpdate makes its own attempt when the outermost update closes.
    switch (Kind) {
    case ickInserted:
        ItemInserted(Sender, Item, Index);
        break;
    case ickDeleting:
        ItemDeleting(Sender, Item);
        break;
    case ickSubitemsChanged:
        RecreateAllViewers();
        break;
    case ickBeginUpdate:
        BeginUpdate();
        return;
    case ickEndUpdate:
        EndUpdate();
        return;
    case ickInvalidate:
        // The loop does not stop at the first match, so any further viewer of the same item is
        // marked too.
        for (const auto& viewer : viewers)
            if (viewer->Item == Item)
                InvalidateViewer(viewer.get());
        break;
    case ickRemeasure:
    case ickSubmenuImagesChanged:
        InvalidatePositions();
        break;
    case ickRecreateViewers:
        InvalidatePositions();
        for (size_t i = 0; i < viewers.size(); ++i)
            if (viewers[i]->Item == Item)
                RecreateViewer(static_cast<int>(i));
        break;
    case ickNameChanged:
        return;
    }
    TryValidatePositions();
}

// Gives a new item its viewer at the place matching its index. Viewer and item indexes differ when
// embedded groups are expanded, so the place is found through the neighbouring item instead of
// computed from Index.
void TTBView::ItemInserted(TTBCustomItem* Sender, TTBCustomItem* Item, int Index)
{
    InvalidatePositions();
    // The run of viewers that show the children of the notifying container.
    size_t first = 0;
    // The chevron's viewer at the end is left out of the run, so an item appended to the toolbar
    // still lands before it.
    size_t last = viewers.size() - static_cast<size_t>(internalViewersAtEnd);
    TTBCustomItem* container = Sender;
    if (Sender != effectiveParentItem) {
        const auto group = std::find_if(viewers.begin(), viewers.end(),
                                        [&](const auto& viewer) { return viewer->Item == Sender; });
        // The sender is a group without a viewer here, so its children are not shown either.
        if (group == viewers.end())
            return;
        container = Sender->EffectiveContainer();
        // The children of an embedded group follow the group's own viewer directly. The run ends
        // at the first viewer whose item has another parent, and is empty if the group had no
        // children shown.
        first = static_cast<size_t>(group - viewers.begin()) + 1;
        last = first;
        while (last < viewers.size() && viewers[last]->Item->Parent() == container)
            ++last;
    }
    size_t at = last;
    // For an item inserted at index 1 of what are now three, the viewer of item 2 is looked up and
    // the new one goes before it. With no next item, or none found, it goes to the end of the run.
    if (Index + 1 < container->Count()) {
        const TTBCustomItem* next = container->GetItem(Index + 1);
        for (size_t i = first; i < last; ++i)
            if (viewers[i]->Item == next) {
                at = i;
                break;
            }
    }
    std::vector<std::unique_ptr<TTBItemViewer>> added;
    added.push_back(Item->CreateViewer(this));
    // Only a direct child of the shown container is expanded, which keeps embedding to one level.
    if (Sender == effectiveParentItem)
        AddEmbeddedViewers(Item, added);
    for (auto& viewer : added)
        InsertViewer(at++, std::move(viewer));
}

void TTBView::ItemDeleting(TTBCustomItem* Sender, TTBCustomItem* Item)
{
    // Going backwards keeps the indexes still to be visited valid while viewers are erased.
    for (size_t i = viewers.size(); i-- > 0;) {
        if (viewers[i]->Item != Item)
            continue;
        // A group takes the viewers of its children with it. They sit right after it, so deleting
        // at i + 1 until the parent differs removes them all before the group's own viewer goes.
        if (Item->Parent() == Sender) {
            TTBCustomItem* container = Item->EffectiveContainer();
            while (i + 1 < viewers.size() && viewers[i + 1]->Item->Parent() == container)
                DeleteViewer(i + 1);
        }
        DeleteViewer(i);
    }
}

void TTBView::InsertViewer(size_t index, std::unique_ptr<TTBItemViewer> viewer)
{
    // New viewers start as the least recently used, so they are the first to move behind the
    // chevron.
    if (usePriorityList)
        priorityList.push_back(viewer.get());
    viewers.insert(viewers.begin() + static_cast<std::ptrdiff_t>(index), std::move(viewer));
}

// Clears the plain pointers to a viewer. It must run before the viewer is destroyed, or selected,
// openViewer and priorityList would point to freed memory.
void TTBView::ForgetViewer(const TTBItemViewer* viewer)
{
    if (selected == viewer)
        selected = nullptr;
    if (openViewer == viewer)
        openViewer = nullptr;
    std::erase(priorityList, viewer);
}

void TTBView::DeleteViewer(size_t index)
{
    InvalidatePositions();
    ForgetViewer(viewers[index].get());
    viewers.erase(viewers.begin() + static_cast<std::ptrdiff_t>(index));
}

void TTBView::AddEmbeddedViewers(TTBCustomItem* group, std::vector<std::unique_ptr<TTBItemViewer>>& into)
{
    // One level only: a group inside a group shows as itself.
    if (!(group->ItemStyle() & sfEmbeddedGroup) || customizing)
        return;
    TTBCustomItem* container = group->EffectiveContainer();
    for (int i = 0; i < container->Count(); ++i)
        into.push_back(container->GetItem(i)->CreateViewer(this));
}

void TTBView::RecreateAllViewers()
{
    // These pointers refer to viewers owned by the list, so they are reset before the list is
    // cleared.
    selected = nullptr;
    openViewer = nullptr;
    InvalidatePositions();
    priorityList.clear();
    viewers.clear();
    internalViewersAtEnd = 0;
    if (effectiveParentItem)
        for (int i = 0; i < effectiveParentItem->Count(); ++i) {
            std::vector<std::unique_ptr<TTBItemViewer>> added;
            added.push_back(effectiveParentItem->GetItem(i)->CreateViewer(this));
            AddEmbeddedViewers(added.front()->Item, added);
            for (auto& viewer : added)
                InsertViewer(viewers.size(), std::move(viewer));
        }
    // Added without InsertViewer, so it never enters the priority list. It must stay last: the
    // layout finds its place with place.back(), and ItemInserted skips it by the count kept here.
    if (TTBCustomItem* chevron = GetChevronItem()) {
        viewers.push_back(chevron->CreateViewer(this));
        internalViewersAtEnd = 1;
    }
}

void TTBView::RecreateViewer(int index)
{
    auto& slot = viewers.at(static_cast<size_t>(index));
    auto replacement = slot->Item->CreateViewer(this);
    // The new viewer takes over the old one's rank, so recreating it does not change which button
    // is hidden first.
    std::replace(priorityList.begin(), priorityList.end(), slot.get(), replacement.get());
    if (selected == slot.get())
        selected = nullptr;
    if (openViewer == slot.get())
        openViewer = nullptr;
    // The assignment destroys the old viewer, so the pointers to it had to be replaced or cleared
    // above.
    slot = std::move(replacement);
}

void TTBView::BeginUpdate()
{
    ++updating;
}

void TTBView::EndUpdate()
{
    // Updates nest: only the call that brings the count back to 0 lays out, once for all changes
    // made meanwhile. Each BeginUpdate needs its EndUpdate.
    if (--updating == 0)
        TryValidatePositions();
}

void TTBView::ValidatePositions()
{
    if (!validated)
        UpdatePositions();
}

void TTBView::TryValidatePositions()
{
    if (updating == 0)
        ValidatePositions();
}

void TTBView::InvalidatePositions()
{
    // Positions already invalid need nothing more, so a series of changes invalidates the window
    // once. The layout itself waits for the next validation.
    if (!validated)
        return;
    validated = false;
    if (window)
        window->Invalidate();
}

void TTBView::UpdatePositions()
{
    const TTBLayoutResult result =
        CalculatePositions(true, orientation, wrapOffset, chevronOffset, chevronSize);
    baseSize = result.BaseSize;
    size = result.TotalSize;
    // Set before the window is resized, so a ValidatePositions reached during the resize would not
    // start a second layout.
    validated = true;
    SetSize(result.TotalSize.X, result.TotalSize.Y);
    if (result.Changed && window)
        window->Invalidate();
}

void TTBView::SetSize(int AWidth, int AHeight)
{
    // The layout gives a client size, while SetBounds takes the outer size. A window 104 wide with
    // a client width of 100 gets 204 for 200 pixels of content.
    if (window)
        window->SetBounds(window->Left(), window->Top(), AWidth + window->Width() - window->ClientWidth(),
                          AHeight + window->Height() - window->ClientHeight());
}

TRect TTBView::GetMargins(TTBViewOrientation AOrientation) const
{
    if (AOrientation == tbvoFloating)
        return Rect(4, 2, 4, 1);
    return Rect(0, 0, 0, 0);
}

const TFont& TTBView::GetFont() const
{
    return font;
}

void TTBView::SetChevronParentView(TTBView* value)
{
    chevronParentView = value;
    // From here on the popup is laid out and painted like a toolbar, with wrapping rows and the
    // toolbar's ground colour. This holds even when value is null.
    isToolbar = true;
    // The hidden buttons show their hints as they would on their toolbar.
    if (value)
        style = (style & ~vsShowHints) | (value->style & vsShowHints);
    InvalidatePositions();
}

void TTBView::SetFont(const TFont& value)
{
    font = value;
    InvalidatePositions();
}

// Computes a layout for the given orientation and limits. With CanMoveControls false it is a
// trial: viewers and controls stay as they are and Changed stays false, though the scroll offset
// and arrow flags are still updated. Steps build on each other: visibility, sizes, cuts for the
// chevron, rows, then the adjustments that need the total size.
TTBLayoutResult TTBView::CalculatePositions(bool CanMoveControls, TTBViewOrientation AOrientation,
                                            int AWrapOffset, int AChevronOffset, int AChevronSize)
{
    const TTBViewOrientation savedOrientation = orientation;
    // The field holds the requested orientation while the layout runs and gets its old value back
    // at the end.
    orientation = AOrientation;
    const bool vertical = AOrientation == tbvoVertical;
    TCanvas canvas;
    canvas.Font() = GetFont();
    const size_t count = viewers.size();
    TTBCustomItem* chevronItem = GetChevronItem();
    std::vector<Placement> place(count);

    const auto shownSeparator = [&](size_t i) { return place[i].Show && IsSeparator(*viewers[i]); };
    // 1-2. Which viewers show.
    for (size_t i = 0; i < count; ++i) {
        const TTBItemViewer& viewer = *viewers[i];
        // The chevron's viewer stays hidden until step 17, so it adds nothing to the lengths.
        if (viewer.Item == chevronItem)
            continue;
        if (chevronParentView && (IsControlItem(viewer) || !ShownInChevronPopup(*chevronParentView, i)))
            continue;
        if (IsControlItem(viewer)) {
            const TControl* control = ControlOf(viewer);
            // A control counts only while it sits in this view's window and is visible itself.
            place[i].Show = control && window && control->Parent() == window && control->Visible();
        } else if ((viewer.Item->ItemStyle() & sfEmbeddedGroup) && !customizing) {
            place[i].Show = false;
        } else {
            place[i].Show = viewer.Item->Visible();
        }
    }
    HideLooseSeparators(viewers, place);

    // 3. Sizes.
    TPoint base;
    int length = 0;
    for (size_t i = 0; i < count; ++i) {
        if (!place[i].Show)
            continue;
        const TTBItemViewer& viewer = *viewers[i];
        TSize size;
        if (const TControl* control = ControlOf(viewer)) {
            size = TSize{control->Width(), control->Height()};
        } else {
            // Default items are measured in bold. The style is put back afterwards so that the
            // next viewer is not measured bold as well.
            const TFontStyles style = canvas.Font().Style();
            if (viewer.Item->EffectiveOptions() & tboDefault)
                canvas.Font().SetStyle(style | fsBold);
            size = viewer.CalcSize(canvas);
            canvas.Font().SetStyle(style);
        }
        place[i].Rect = Rect(0, 0, size.cx, size.cy);
        length += Length(place[i].Rect, vertical);
    }
    (vertical ? base.Y : base.X) = length;

    // 4. The chevron takes what does not fit, the least recently used first.
    bool chevronNeeded = false;
    bool chevronHasContent = false;
    int available = 0;
    // An offset of 0 or less turns the chevron off. With 200 pixels of buttons, an offset of 150
    // and a chevron of 12, the cut starts and leaves 138 for buttons.
    if (chevronItem && AChevronOffset > 0 && AChevronOffset < length) {
        chevronNeeded = true;
        available = AChevronOffset - AChevronSize;
        std::vector<size_t> order;
        if (usePriorityList)
            for (const TTBItemViewer* viewer : priorityList)
                order.push_back(static_cast<size_t>(IndexOf(viewer)));
        else
            for (size_t i = 0; i < count; ++i)
                order.push_back(i);
        chevronHasContent = CutForChevron(viewers, place, order, vertical, available);
    }

    // 5. The natural size across the flow.
    HideLooseSeparators(viewers, place);
    int cross = 0;
    for (size_t i = 0; i < count; ++i)
        if (place[i].Show)
            cross = std::max(cross, vertical ? place[i].Rect.Width() : place[i].Rect.Height());
    (vertical ? base.X : base.Y) = cross;

    // 6-12. Placement, row by row.
    const TRect margins = GetMargins(AOrientation);
    int wrap = AWrapOffset;
    // The right margin comes off the wrap limit, so 200 becomes 196 when floating. At least 1 is
    // kept, because 0 would mean no wrapping.
    if (wrap > 0)
        wrap = std::max(1, wrap - margins.Right);
    TPoint pos = Point(margins.Left, margins.Top);
    TPoint total;
    int rows = 1;
    bool wrapped = false;
    bool wrapPending = false;
    size_t rowStart = 0;
    TPoint rowMax;
    bool previousToolbarSize = false;

    // Aligns the viewers from rowStart up to end once the row's thickness is known, then clears
    // rowMax for the next row. Total does not yet include the right and bottom margins here.
    const auto finishRow = [&](size_t end, bool lastRow) {
        TPoint rowSize = rowMax;
        if (isToolbar && lastRow && !wrapped && AOrientation != tbvoFloating)
            rowSize = total;
        int alignFrom = -1;
        int rowEnd = 0;
        for (size_t i = rowStart; i < end; ++i) {
            if (!place[i].Show)
                continue;
            TRect& r = place[i].Rect;
            if (isToolbar) {
                if (IsSeparator(*viewers[i])) {
                    if (vertical)
                        r.Right = r.Left + rowSize.X;
                    else
                        r.Bottom = r.Top + rowSize.Y;
                } else if (vertical) {
                    // Centres the item across the flow: an item 16 wide in a column of 22 moves by
                    // 3. Separators instead fill the full thickness.
                    const int shift = (rowSize.X - r.Width()) / 2;
                    r.Left += shift;
                    r.Right += shift;
                } else {
                    const int shift = (rowSize.Y - r.Height()) / 2;
                    r.Top += shift;
                    r.Bottom += shift;
                }
            } else if (!viewers[i]->IsToolbarSize()) {
                // Menu items stretch to the widest one, so their highlights line up.
                r.Right = r.Left + rowSize.X;
            }
            if (alignFrom < 0 && (viewers[i]->Item->ItemStyle() & sfAlignEnd))
                alignFrom = static_cast<int>(i);
            rowEnd = vertical ? r.Bottom : r.Right;
        }
        const int totalLength = vertical ? total.Y : total.X;
        if (alignFrom >= 0) {
            // The first viewer aligned to the end takes everything after it along. With a wrap of
            // 200, a total of 180 and a row ending at 120, they move by 60. A row that already
            // reaches the end does not move.
            const int shift = (wrap > 0 ? std::min(wrap, totalLength) : totalLength) - rowEnd;
            if (shift > 0)
                for (size_t i = static_cast<size_t>(alignFrom); i < end; ++i) {
                    TRect& r = place[i].Rect;
                    (vertical ? r.Top : r.Left) += shift;
                    (vertical ? r.Bottom : r.Right) += shift;
                }
        }
        // Once wrapped, a docked toolbar claims the full wrap length even if its rows are shorter.
        if (wrapped && AOrientation != tbvoFloating)
            (vertical ? total.Y : total.X) = std::max(vertical ? total.Y : total.X, wrap);
        rowMax = TPoint{};
    };
    // The arguments mean different things by direction: along the flow the value is the new
    // position, across it a step. In a horizontal view, (4, 22) sets X to 4 and moves Y down by
    // 22.
    const auto nextRow = [&](size_t start, int acrossX, int acrossY) {
        rowStart = start;
        ++rows;
        if (vertical) {
            pos.Y = acrossY;
            pos.X += acrossX;
        } else {
            pos.X = acrossX;
            pos.Y += acrossY;
        }
    };

    for (size_t i = 0; i < count; ++i) {
        if (!place[i].Show)
            continue;
        TRect& r = place[i].Rect;
        const TTBItemViewer& viewer = *viewers[i];
        const bool toolbarSize = isToolbar || viewer.IsToolbarSize();
        // Menu items after a run of toolbar-sized ones start at the left, below everything placed
        // so far.
        if (!toolbarSize && previousToolbarSize) {
            pos = Point(margins.Left, total.Y);
        }
        previousToolbarSize = toolbarSize;
        const int p = vertical ? pos.Y : pos.X;
        const int len = Length(r, vertical);
        bool lineBreak = false;
        // An item at position 0 is not wrapped, so one longer than the limit stays there.
        if (toolbarSize && wrap > 0 && p > 0) {
            if (IsSeparator(viewer)) {
                // Looks ahead over the group behind this separator, so that a group moves to the
                // next row as a whole. With a wrap of 100, a position of 60, a separator of 6 and
                // a group of 40, the sum of 106 forces the break.
                int group = 0;
                for (size_t j = i + 1; j < count && !shownSeparator(j); ++j)
                    if (place[j].Show)
                        group += Length(place[j].Rect, vertical);
                lineBreak =
                    (wrapPending && !(viewer.Item->ItemStyle() & sfKeepWithNext)) || wrap < p + len + group;
            }
            if (lineBreak) {
                // Copied first, because finishRow clears rowMax and the next row is offset by this
                // thickness.
                const TPoint rowSize = rowMax;
                finishRow(i, false);
                wrapped = true;
                if (vertical)
                    nextRow(i, rowSize.X, 0);
                else
                    nextRow(i, 0, rowSize.Y);
                if (vertical)
                    pos.Y = 0;
                // The separator becomes a strip 6 pixels thick with no length yet; step 16 gives
                // it the length.
                r = vertical ? Rect(pos.X, 0, pos.X + 6, 0) : Rect(0, pos.Y, 0, pos.Y + 6);
                place[i].LineSep = true;
                total.X = std::max(total.X, r.Right);
                total.Y = std::max(total.Y, r.Bottom);
                if (vertical)
                    pos = Point(pos.X + 6, margins.Top);
                else
                    pos = Point(margins.Left, pos.Y + 6);
                wrapPending = false;
                // The strip is left out of the new row, so finishRow does not stretch or centre
                // it.
                rowStart = i + 1;
                continue;
            }
            // A group too long for the row breaks in its middle. wrapPending then makes the next
            // separator start a fresh row, unless it is to be kept with the next item, so the rest
            // of this group stands alone.
            if (wrap < p + len) {
                const TPoint rowSize = rowMax;
                finishRow(i, false);
                wrapped = true;
                if (vertical)
                    nextRow(i, rowSize.X, margins.Top);
                else
                    nextRow(i, margins.Left, rowSize.Y);
                wrapPending = true;
            }
        }
        rowMax.X = std::max(rowMax.X, r.Width());
        rowMax.Y = std::max(rowMax.Y, r.Height());
        const int width = r.Width(), height = r.Height();
        r = Rect(std::max(0, pos.X), std::max(0, pos.Y), std::max(0, pos.X) + width,
                 std::max(0, pos.Y) + height);
        // Toolbar items in a horizontal view run to the right; vertical views and menu items go
        // downwards.
        if (!toolbarSize || vertical)
            pos.Y += height;
        else
            pos.X += width;
        total.X = std::max(total.X, r.Right);
        total.Y = std::max(total.Y, r.Bottom);
    }
    finishRow(count, true);
    total.X += margins.Right;
    total.Y += margins.Bottom;

    // 13. Columns run from the right edge.
    if (vertical)
        for (Placement& placed : place)
            if (placed.Show)
                placed.Rect = Rect(total.X - placed.Rect.Right, placed.Rect.Top, total.X - placed.Rect.Left,
                                   placed.Rect.Bottom);

    // 14. A popup taller than it may be scrolls.
    const TScrollArrows arrows = ScrollPlacements(place, maxHeight, scrollOffset, total.Y);
    showUpArrow = arrows.Up;
    showDownArrow = arrows.Down;

    // 15. Controls follow their places; those left out go out of sight.
    if (CanMoveControls)
        for (size_t i = 0; i < count; ++i)
            if (TControl* control = ControlOf(*viewers[i])) {
                if (place[i].Show) {
                    // Controls already in place are left alone, which spares them needless moves.
                    if (control->BoundsRect() != place[i].Rect)
                        control->SetBounds(place[i].Rect.Left, place[i].Rect.Top, place[i].Rect.Width(),
                                           place[i].Rect.Height());
                } else if ((place[i].OffEdge || place[i].Clipped) && window) {
                    // Moved just past the client area's lower right corner rather than made
                    // invisible: step 1 reads Visible, so a control hidden that way would drop out
                    // of the next layout as well.
                    control->SetBounds(window->ClientWidth(), window->ClientHeight(), control->Width(),
                                       control->Height());
                }
            }

    // 16. Row breaks run across the whole toolbar.
    if (isToolbar)
        for (Placement& placed : place)
            if (placed.Show && placed.LineSep) {
                if (vertical)
                    placed.Rect = Rect(placed.Rect.Left, 0, placed.Rect.Right, total.Y);
                else
                    placed.Rect = Rect(0, placed.Rect.Top, total.X, placed.Rect.Bottom);
            }

    // 17. The chevron after what fits.
    if (chevronNeeded) {
        if (CanMoveControls)
            chevronItem->SetEnabled(chevronHasContent);
        // The chevron's viewer is the last in the list, so its place is the last as well.
        Placement& chevron = place.back();
        // With 138 available and buttons ending at 130, the chevron sits at 138, flush with the
        // end of the toolbar. If the one remaining button ends at 160, it goes there instead of
        // over the button.
        const int at = std::max(available, vertical ? total.Y : total.X);
        chevron.Show = true;
        chevron.Rect =
            vertical ? Rect(0, at, total.X, at + AChevronSize) : Rect(at, 0, at + AChevronSize, total.Y);
    }

    // 18. The viewers take their places.
    TTBLayoutResult result;
    if (CanMoveControls)
        for (size_t i = 0; i < count; ++i) {
            TTBItemViewer& viewer = *viewers[i];
            const Placement& placed = place[i];
            // Compared before the new values are written. The result tells UpdatePositions whether
            // the window needs repainting.
            result.Changed = result.Changed || viewer.BoundsRect != placed.Rect ||
                             viewer.Show != placed.Show ||
                             ((viewer.State & tbisLineSep) != 0) != placed.LineSep;
            viewer.BoundsRect = placed.Rect;
            viewer.Show = placed.Show;
            viewer.OffEdge = placed.OffEdge;
            viewer.Clipped = placed.Clipped;
            viewer.State = placed.LineSep ? viewer.State | tbisLineSep : viewer.State & ~tbisLineSep;
        }

    // 19. An empty view keeps the size of one button.
    if (base.X == 0 || base.Y == 0) {
        base = Point(23, 22);
        total = Point(std::max(total.X, 23), std::max(total.Y, 22));
    }
    orientation = savedOrientation;
    result.RowCount = rows;
    result.TotalSize = total;
    result.BaseSize = base;
    return result;
}

int TTBView::IndexOf(const TTBItemViewer* viewer) const
{
    for (size_t i = 0; i < viewers.size(); ++i)
        if (viewers[i].get() == viewer)
            return static_cast<int>(i);
    return -1;
}

TTBItemViewer* TTBView::ViewerAtPoint(TPoint P)
{
    // The rectangles may be out of date after a change, so the layout is brought up to date before
    // they are tested.
    ValidatePositions();
    for (const auto& viewer : viewers) {
        const TRect& r = viewer->BoundsRect;
        if (viewer->Show && PtInRect(r, P))
            return viewer.get();
    }
    return nullptr;
}

TTBView* TTBView::GetToolbarView()
{
    for (TTBView* view = this; view; view = view->parentView)
        if (view->isToolbar)
            return view;
    return nullptr;
}

// A view counts as its own ancestor, and null gives false.
bool TTBView::IsAncestorOf(const TTBView* AView) const
{
    for (const TTBView* view = AView; view; view = view->parentView)
        if (view == this)
            return true;
    return false;
}

// Moves the viewer to the front of the order of use: A, B, C becomes C, A, B when C is used. It
// then does the same in the parent view for the item whose popup is open, and so on upwards.
void TTBView::GivePriority(TTBItemViewer* AViewer)
{
    if (usePriorityList) {
        std::erase(priorityList, AViewer);
        priorityList.insert(priorityList.begin(), AViewer);
        // A hidden button that was used comes back at once.
        if (!validated || AViewer->OffEdge)
            UpdatePositions();
    }
    if (parentView && parentView->openViewer)
        parentView->GivePriority(parentView->openViewer);
}

TTBItemViewer* TTBView::HighestPriorityViewer() const
{
    const auto usable = [](const TTBItemViewer* viewer) { return viewer->Show && !IsSeparator(*viewer); };
    if (usePriorityList) {
        for (TTBItemViewer* viewer : priorityList)
            if (usable(viewer))
                return viewer;
        return nullptr;
    }
    for (const auto& viewer : viewers)
        if (usable(viewer.get()))
            return viewer.get();
    return nullptr;
}

// Brings in the nearest clipped viewer on the chosen side. Rectangles already include the current
// offset, so the distance is simply added. With a maximum height of 300 and bands of 10, a bottom
// at 305 adds 15 and lands at 290, the edge of the band. UpdatePositions keeps the offset in
// range.
void TTBView::Scroll(bool ADown)
{
    const TTBItemViewer* target = nullptr;
    for (const auto& viewer : viewers) {
        if (!viewer->Clipped || IsSeparator(*viewer))
            continue;
        const TRect& r = viewer->BoundsRect;
        if (ADown && r.Bottom > maxHeight - tbMenuScrollArrowHeight &&
            (!target || r.Bottom < target->BoundsRect.Bottom))
            target = viewer.get();
        if (!ADown && r.Top < tbMenuScrollArrowHeight && (!target || r.Top > target->BoundsRect.Top))
            target = viewer.get();
    }
    if (!target)
        return;
    if (ADown)
        scrollOffset += target->BoundsRect.Bottom + tbMenuScrollArrowHeight - maxHeight;
    else
        scrollOffset += target->BoundsRect.Top - tbMenuScrollArrowHeight;
    UpdatePositions();
}

void TTBView::ScrollSelectedIntoView()
{
    if (!selected || !selected->Clipped)
        return;
    const TRect& r = selected->BoundsRect;
    // A viewer clipped at the top is moved down to the upper band's edge; otherwise its bottom is
    // moved up to the lower one.
    if (r.Top < tbMenuScrollArrowHeight)
        scrollOffset += r.Top - tbMenuScrollArrowHeight;
    else
        scrollOffset += r.Bottom - (maxHeight - tbMenuScrollArrowHeight);
    UpdatePositions();
}

void TTBView::InitiateActionAll()
{
    for (const auto& viewer : viewers)
        viewer->Item->InitiateAction();
}

void TTBView::SetSelected(TTBItemViewer* value)
{
    selected = value;
}

// Setters only mark the layout as stale. The new value takes effect at the next validation, so
// several can be set for the price of one layout.
template <class T> void TTBView::SetLayoutValue(T& field, T value)
{
    if (field != value) {
        field = value;
        InvalidatePositions();
    }
}

void TTBView::SetOrientation(TTBViewOrientation value)
{
    SetLayoutValue(orientation, value);
}

void TTBView::SetWrapOffset(int value)
{
    SetLayoutValue(wrapOffset, value);
}

void TTBView::SetChevronOffset(int value)
{
    SetLayoutValue(chevronOffset, value);
}

void TTBView::SetChevronSize(int value)
{
    SetLayoutValue(chevronSize, value);
}

void TTBView::SetMaxHeight(int value)
{
    SetLayoutValue(maxHeight, value);
}

void TTBView::InvalidateViewer(TTBItemViewer* AViewer)
{
    // With invalid positions the window has already been told to repaint. Hidden viewers have
    // nothing to draw, and control items are not drawn by this view.
    if (!validated || !window || !AViewer->Show || AViewer->BoundsRect.Width() <= 0 ||
        AViewer->BoundsRect.Height() <= 0 || IsControlItem(*AViewer))
        return;
    AViewer->State |= tbisInvalidated;
    window->Invalidate();
}

void TTBView::DrawAll(TCanvas& Canvas)
{
    ValidatePositions();
    for (const auto& viewer : viewers)
        if (viewer.get() != selected || (state & vsDrawInOrder))
            DrawItem(Canvas, viewer.get());
    // The selected viewer goes last, so its frame lies over its neighbours.
    if (selected && !(state & vsDrawInOrder))
        DrawItem(Canvas, selected);
    // Drawing in order applies to one call only and must be requested again for the next.
    state &= ~vsDrawInOrder;
}

TColor TTBView::GroundColor() const
{
    // An explicit background colour wins; otherwise toolbars and menus each take their own system
    // colour.
    return ColorToRGB(backgroundColor != clDefault ? backgroundColor : isToolbar ? clBtnFace : clMenu);
}

void TTBView::EraseViewerBackground(TCanvas& Canvas, const TRect& ViewerRect) const
{
    Canvas.Brush().SetStyle(bsSolid);
    Canvas.Brush().SetColor(GroundColor());
    // The canvas used here has its origin at the viewer's corner, so only the size of the
    // rectangle matters.
    Canvas.FillRect(Rect(0, 0, ViewerRect.Width(), ViewerRect.Height()));
}

void TTBView::DrawItem(TCanvas& Canvas, TTBItemViewer* Viewer)
{
    // Cleared even when the viewer turns out to need no drawing, so the flag does not stay set.
    Viewer->State &= ~tbisInvalidated;
    const TRect r = Viewer->BoundsRect;
    if (!Viewer->Show || r.Width() <= 0 || r.Height() <= 0 || IsControlItem(*Viewer))
        return;
    const TRect clip = Canvas.ClipRect();
    // A clip rectangle without width is taken as no clipping. Otherwise viewers wholly outside it
    // are skipped.
    if (clip.Width() > 0 &&
        (r.Right <= clip.Left || r.Left >= clip.Right || r.Bottom <= clip.Top || r.Top >= clip.Bottom))
        return;
    const bool isSelected = Viewer == selected;
    // Looks pressed while its popup is open, or while the mouse is captured and still over it.
    const bool isPushed = isSelected && (Viewer == openViewer || (mouseOverSelected && capture));
    const bool toolbarStyle = Viewer->IsToolbarStyle();
    const bool menuHighlight = isSelected && !toolbarStyle;
    const TColor ground = GroundColor();
    bool emboss = false;
    TColor textColor = menuHighlight ? clHighlightText : toolbarStyle ? clBtnText : clMenuText;
    if (!Viewer->Item->Enabled()) {
        textColor = clGrayText;
        const TColor gray = ColorToRGB(clGrayText);
        // Disabled toolbar items are always embossed. Menu items are embossed only where the
        // ground is as gray as the text, which would not show on it, or, when not selected, where
        // the ground matches the button face.
        emboss =
            toolbarStyle || (isSelected ? ground == gray : ground == ColorToRGB(clBtnFace) || ground == gray);
    }
    // Ground and item are composed away from the window, so the item is painted in coordinates
    // starting at 0, 0 and not at its place in the view.
    PaintOffScreen(
        Canvas, r, [&](TCanvas& offScreen) { EraseViewerBackground(offScreen, r); },
        [&](TCanvas& offScreen) {
            offScreen.Brush().SetStyle(menuHighlight ? bsSolid : bsClear);
            offScreen.Brush().SetColor(
                ColorToRGB(SystemSettings().FlatMenus ? clMenuHighlight : clHighlight));
            offScreen.Font() = GetFont();
            offScreen.Font().SetColor(ColorToRGB(textColor));
            Viewer->Paint(offScreen, Rect(0, 0, r.Width(), r.Height()), isSelected, isPushed, emboss);
        });
}
