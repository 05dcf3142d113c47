// The two mouse loops of a dockable window: moving it between docks and floating, and resizing
// its floating frame.

#include "platform/ui/DragOutline.h"
#include "platform/ui/Forms.h"
#include "platform/ui/SystemSettings.h"
#include "platform/ui/Tracking.h"
#include "toolbars/TB2Dock.h"
#include "toolbars/TB2DockDrag.h"
#include "toolbars/TB2FloatingWindow.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {
bool Empty(const TRect& rect)
{
    return rect.Width() <= 0 || rect.Height() <= 0;
}

TRect ScreenBounds(const TControl& control)
{
    const TPoint at = control.Parent()
                          ? control.Parent()->ClientToScreen(Point(control.Left(), control.Top()))
                          : Point(control.Left(), control.Top());
    return Rect(at.X, at.Y, at.X + control.Width(), at.Y + control.Height());
}

// The control and every parent up to its window are visible.
bool Showing(const TControl& control)
{
    for (const TControl* at = &control; at; at = at->Parent())
        if (!at->Visible())
            return false;
    return true;
}

// One axis of a resize: the moving edge follows the cursor by Delta, and stops where the length
// would pass Minimum or a positive Maximum, so the opposite edge never moves.
void SizeAxis(int& low, int& high, bool movesLow, bool movesHigh, int delta, int minimum, int maximum)
{
    if (!movesLow && !movesHigh)
        return;
    (movesLow ? low : high) += delta;
    // The maximum is applied after the minimum, so it wins if the two conflict. Dragging the low
    // edge of 100..300 by 150 with a minimum of 120 first gives 250..300; the length is then
    // raised from 50 to 120 and the low edge lands at 180.
    int length = std::max(high - low, minimum);
    if (maximum > 0)
        length = std::min(length, maximum);
    if (movesLow)
        low = high - length;
    else
        high = low + length;
}
} // namespace

// One move of a dockable window by the mouse, from the press to the release.
class TTBDragMove
{
public:
    TTBDragMove(TTBCustomDockableWindow& Window, TPoint Pressed);
    ~TTBDragMove();
    TTBDragMove(const TTBDragMove&) = delete;
    TTBDragMove& operator=(const TTBDragMove&) = delete;

    void Run();

private:
    // Where the window would go: a dock (none for floating), and its outer size there.
    struct TTarget
    {
        TTBDock* Dock;
        TRect DockRect;
        TSize Size;
        // Read once, when the target is listed. Apply picks the row from this copy, so laying out
        // the dock during a smooth drag does not shift the rows under the pointer.
        std::vector<TTBDragRow> Rows;
    };

    bool Accepts(const TTBDock& dock) const;
    void CollectDocks(TWinControl& container);
    void AddTarget(TTBDock* dock);
    TTarget* FindTarget(TPoint cursor);
    TRect OutlineFor(const TTarget& candidate, TPoint cursor) const;
    void Step(TPoint cursor);
    void Apply();
    void ShowCursor(TCursor cursor);

    TTBCustomDockableWindow& window;
    TTBDock* const startDock;
    const int startRow;
    const int startPos;
    // Picked up by its floating frame's caption or border.
    const bool fromFloating;
    TTBDragGrab grab;
    bool ctrl = false;
    const bool cannotFloat;
    // False only for the first step of a window that starts without a dock, so that the press
    // alone does not dock it; Run sets it after that step.
    bool dockingAllowed;
    // Set if the starting row overflowed, and cleared once the window floats, changes dock or row,
    // asks for a new row or starts squeezing. It is not set again within the drag.
    bool maySqueeze = false;
    // Order matters, since FindTarget takes the first match. The list is filled in the constructor
    // only, which keeps the pointer in target valid during the drag.
    std::vector<TTarget> targets;
    TTarget floating;
    TTarget* target = nullptr;
    // Empty when the window cannot float and no dock takes it; neither Step nor Run then calls
    // Apply.
    TRect outline;
    TDragOutline outlineShown;
    TPoint startCursor;
    TPoint lastCursor;
    const TCursor cursorAtStart;
};

TTBDragMove::TTBDragMove(TTBCustomDockableWindow& Window, TPoint Pressed)
    : window(Window), startDock(Window.currentDock), startRow(Window.dockRow), startPos(Window.dockPos),
      fromFloating(Window.Floating()), cannotFloat(Window.dockMode != dmCanFloat),
      dockingAllowed(Window.currentDock != nullptr), cursorAtStart(Screen->Cursor())
{
    if (startDock) {
        // The rows and places the drag starts from are the ones shown.
        startDock->draggingWindow = &window;
        startDock->squeezeDrag = false;
        startDock->rowOverflowed = false;
        startDock->commitPositions = true;
        startDock->LayOutRows();
        // The flag is cleared before the layout and read after it, so maySqueeze tells of this
        // layout only.
        maySqueeze = startDock->rowOverflowed;
    }
    window.smoothDragging = window.smoothDrag;
    const TRect pressedOn = window.Floating() ? window.floatingParent->BoundsRect() : ScreenBounds(window);
    const TPoint at = window.ClientToScreen(Pressed);
    // The grab is measured on the whole floating frame or on the docked window, whichever was
    // pressed. Its size goes along because the outline may have a different size from what was
    // picked up.
    grab = TTBDragGrab{Point(at.X - pressedOn.Left, at.Y - pressedOn.Top),
                       TSize{pressedOn.Width(), pressedOn.Height()}};
    ctrl = (GetKeyShiftState() & ssCtrl) != 0;

    // The starting dock is listed first, so it wins where docks overlap; AddTarget drops the
    // repeat when CollectDocks meets it again.
    if (startDock && Accepts(*startDock))
        AddTarget(startDock);
    if (window.dockMode == dmCannotFloatOrChangeDocks) {
        if (targets.empty() && startDock)
            AddTarget(startDock);
    } else if (TForm* form = window.ToolWindowParentForm()) {
        CollectDocks(*form);
    }
    const TSize content = window.CalcContentSize(false, dtFloating, true, nullptr);
    const TRect frame = window.GetFloatingNCArea();
    floating = TTarget{nullptr,
                       TRect{},
                       TSize{content.cx + frame.Left + frame.Right, content.cy + frame.Top + frame.Bottom},
                       {}};
}

// Runs after Run has returned or thrown, so the dock, the window and the cursor do not stay in
// their drag state.
TTBDragMove::~TTBDragMove()
{
    window.smoothDragging = false;
    if (startDock && startDock->draggingWindow == &window) {
        startDock->draggingWindow = nullptr;
        startDock->squeezeDrag = false;
    }
    // A window that ends up floating keeps the row and place it had, to dock back there.
    if (!window.currentDock) {
        window.dockRow = startRow;
        window.dockPos = startPos;
    }
    ShowCursor(cursorAtStart);
}

bool TTBDragMove::Accepts(const TTBDock& dock) const
{
    return dock.AllowDrag() && (window.dockableTo & DockableToBit(dock.Position()));
}

void TTBDragMove::CollectDocks(TWinControl& container)
{
    // Skipping the window itself keeps docks inside it from becoming its own targets, and a hidden
    // container takes its whole subtree out of the search.
    if (&container == &window || !Showing(container))
        return;
    std::vector<TWinControl*> children;
    for (int i = 0; i < container.ControlCount(); ++i)
        if (auto* child = dynamic_cast<TWinControl*>(container.Controls(i)))
            children.push_back(child);
    // Sides are searched in this fixed order, and docks nested in a dock are listed before it, so
    // that FindTarget meets the inner one first where they overlap.
    for (const TTBDockPosition side : {dpTop, dpBottom, dpLeft, dpRight})
        for (TWinControl* child : children)
            if (auto* dock = dynamic_cast<TTBDock*>(child); dock && dock->Position() == side) {
                CollectDocks(*dock);
                AddTarget(dock);
            }
    for (TWinControl* child : children)
        if (!dynamic_cast<TTBDock*>(child))
            CollectDocks(*child);
    if (auto* dock = dynamic_cast<TTBDock*>(&container))
        AddTarget(dock);
}

void TTBDragMove::AddTarget(TTBDock* dock)
{
    if (!Showing(*dock) || !Accepts(*dock) ||
        std::ranges::any_of(targets, [dock](const TTarget& listed) { return listed.Dock == dock; }))
        return;
    // The rows and places a drop works from are the ones shown now.
    dock->FreezePositions();
    // In its own dock the window keeps its present size. For another dock it is measured in that
    // dock's orientation, with 4 added both ways and the grip added along the dock: a horizontal
    // content of 100 by 22 with a grip of 10 gives 114 by 26.
    TSize size{window.Width(), window.Height()};
    if (dock != window.currentDock) {
        const bool vertical = dock->Vertical();
        const TSize content =
            window.CalcContentSize(false, vertical ? dtLeftRight : dtTopBottom, false, dock);
        const int grip = window.GripSize();
        size = vertical ? TSize{content.cx + 4, content.cy + 4 + grip}
                        : TSize{content.cx + 4 + grip, content.cy + 4};
    }
    std::vector<TTBDragRow> rows;
    for (int row = 0; row <= dock->GetHighestRow(true); ++row)
        rows.push_back(TTBDragRow{dock->GetRowThickness(row), dock->RowHoldsFullSize(row)});
    targets.push_back(TTarget{dock, ScreenBounds(*dock), size, std::move(rows)});
}

TTBDragMove::TTarget* TTBDragMove::FindTarget(TPoint cursor)
{
    TTBDock* current = window.currentDock;
    // While squeezing, the window is held in its current dock wherever the pointer goes, even with
    // Ctrl down, as this comes before the other tests.
    if (current && current->squeezeDrag) {
        const auto found = std::ranges::find(targets, current, &TTarget::Dock);
        return found != targets.end() ? &*found : nullptr;
    }
    if (!dockingAllowed || ctrl)
        return nullptr;
    for (TTarget& candidate : targets) {
        if (!DockHitTest(candidate.DockRect, candidate.Dock->Vertical(), cursor,
                         OutlineFor(candidate, cursor), grab))
            continue;
        // The handler may refuse by clearing accept; the search then goes on to the next dock
        // under the pointer instead of floating at once.
        bool accept = true;
        if (candidate.Dock->OnRequestDock)
            candidate.Dock->OnRequestDock(candidate.Dock, &window, accept);
        if (accept)
            return &candidate;
    }
    return nullptr;
}

TRect TTBDragMove::OutlineFor(const TTarget& candidate, TPoint cursor) const
{
    const TRect outline = DragOutlineAt(cursor, candidate.Size, grab);
    if (!fromFloating || !candidate.Dock)
        return outline;
    // A caption has no place in a docked window: taken at its share of the frame, the docked
    // outline would hang below the pointer and a window dropped with the pointer on a row would
    // open a new one. Across the dock it stands centred on the pointer instead, so the row it
    // joins is the one pointed at.
    if (candidate.Dock->Vertical())
        return OffsetRect(outline, cursor.X - candidate.Size.cx / 2 - outline.Left, 0);
    return OffsetRect(outline, 0, cursor.Y - candidate.Size.cy / 2 - outline.Top);
}

void TTBDragMove::ShowCursor(TCursor cursor)
{
    if (Screen->Cursor() != cursor)
        Screen->SetCursor(cursor);
}

void TTBDragMove::Step(TPoint cursor)
{
    target = FindTarget(cursor);
    if (!target) {
        const TRect area = MonitorWorkAreaAt(cursor);
        cursor = Point(std::clamp(cursor.X, area.Left, area.Right - 1),
                       std::clamp(cursor.Y, area.Top, area.Bottom - 1));
    }
    outline = OutlineFor(target ? *target : floating, cursor);
    if (!target) {
        // A floating frame stays where its border and caption can be reached.
        const TRect area = MonitorWorkAreaAt(cursor);
        const TSize border = window.GetFloatingBorderSize();
        const TRect inner = Rect(area.Left + border.cx + 4, area.Top + border.cy + 4,
                                 area.Right - border.cx - 4, area.Bottom - border.cy - 4);
        // Part of the frame stays in reach. With the work area starting at 0 and a border of 4,
        // inner.Left is 8; an outline from -120 to -10 moves 18 to the right and keeps 8 pixels in
        // view.
        if (outline.Right <= inner.Left)
            outline = OffsetRect(outline, inner.Left - outline.Right, 0);
        else if (outline.Left >= inner.Right)
            outline = OffsetRect(outline, inner.Right - outline.Left, 0);
        if (outline.Bottom <= inner.Top)
            outline = OffsetRect(outline, 0, inner.Top - outline.Bottom);
        else if (outline.Top >= inner.Bottom)
            outline = OffsetRect(outline, 0, inner.Bottom - outline.Top);
        // The top may rise above the work area only until 4 pixels of border and caption are left:
        // with a border of 4, a caption of 19 and an area starting at 0, the limit is -19. It
        // comes last, so it overrides the vertical limits above.
        const int highest = area.Top - (border.cy + SystemSettings().SmallCaptionHeight) + 4;
        if (outline.Top < highest)
            outline = OffsetRect(outline, 0, highest - outline.Top);
    }
    const TTBDock* current = window.currentDock;
    if (!cannotFloat || target) {
        const bool squeezing = current && current->squeezeDrag;
        ShowCursor(!squeezing ? cursorAtStart : current->Vertical() ? crSizeNS : crSizeWE);
    } else {
        outline = TRect{};
        ShowCursor(crNo);
    }
    // Without smooth dragging only the outline moves here, and Run places the window at the
    // release; a smooth drag places the window at each step.
    if (!window.smoothDrag)
        outlineShown.Move(outline, target ? 1 : window.GetFloatingBorderSize().cx);
    else if (!Empty(outline))
        Apply();
}

void TTBDragMove::Apply()
{
    if (!target) {
        maySqueeze = false;
        window.SetFloatPoint(Point(outline.Left, outline.Top));
        window.SetFloating(true);
        window.MoveOnScreen(true);
        window.Invalidate();
        return;
    }
    TTBDock& dock = *target->Dock;
    const bool vertical = dock.Vertical();
    // Row and place are counted from the dock's own corner. With a horizontal dock at Y 100 and
    // the outline at 110 to 136, the outline lies at 10 to 36 and its middle, 23, chooses the row.
    const TRect inDock = OffsetRect(outline, -target->DockRect.Left, -target->DockRect.Top);
    TTBDropRow drop{window.dockRow, false};
    if (!dock.squeezeDrag) {
        const int across = vertical ? (inDock.Left + inDock.Right) / 2 : (inDock.Top + inDock.Bottom) / 2;
        drop = RowAtDragOffset(target->Rows, across, window.fullSize);
        if (drop.Insert)
            maySqueeze = false;
    }
    if (maySqueeze) {
        // The distance along the dock from the press to lastCursor; below ten pixels either way,
        // the window moves without squeezing.
        const int moved = vertical ? lastCursor.Y - startCursor.Y : lastCursor.X - startCursor.X;
        if (&dock != startDock || drop.Row != startRow) {
            maySqueeze = false;
        } else if (std::abs(moved) >= 10) {
            // Along its own overflowing row, the window now pushes its neighbours instead of
            // jumping past them.
            maySqueeze = false;
            // From here on FindTarget returns this dock until the drag ends; the destructor clears
            // the flag.
            dock.squeezeDrag = true;
            ShowCursor(vertical ? crSizeNS : crSizeWE);
        }
    }
    window.dockRow = drop.Row;
    window.dockPos = vertical ? inDock.Top : inDock.Left;
    window.ChangeDock(&dock, false);
    // The steps of a smooth drag are provisional. Outline drags, and the last Apply after Run has
    // cleared smoothDragging, commit the positions.
    if (!window.smoothDragging)
        dock.commitPositions = true;
    window.insertRowBefore = drop.Insert;
    dock.LayOutRows();
    // The request for a new row holds for this one layout; left set, it would still stand at the
    // next.
    window.insertRowBefore = false;
    window.Invalidate();
}

void TTBDragMove::Run()
{
    startCursor = GetCursorPos();
    lastCursor = startCursor;
    Step(startCursor);
    dockingAllowed = true;
    const bool accepted = TrackLeftButton(
        window,
        [this](TPoint cursor) {
            if (cursor == lastCursor)
                return;
            Step(cursor);
            lastCursor = cursor;
        },
        [this](WORD key, bool down) {
            // Key repeat sends further presses while Ctrl is held, and the comparison lets only a
            // change through. The step is repeated at the last position, so the target can change
            // without the mouse moving.
            if (key == VK_CONTROL && down != ctrl) {
                ctrl = down;
                Step(lastCursor);
            }
            return down && key == VK_ESCAPE;
        });
    outlineShown.Move(TRect{}, 1);
    window.smoothDragging = false;
    if (accepted && !Empty(outline))
        Apply();
}

void TTBCustomDockableWindow::TrackMove(int X, int Y)
{
    TTBDragMove(*this, Point(X, Y)).Run();
}

void TTBCustomDockableWindow::TrackSizing(int SizeHandle)
{
    if (!Floating())
        return;
    int minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
    GetMinMaxSize(minWidth, minHeight, maxWidth, maxHeight);
    // The limits are the client's: the frame adds its border and caption.
    const TRect insets = GetFloatingNCArea();
    const int frameWidth = insets.Left + insets.Right;
    const int frameHeight = insets.Top + insets.Bottom;
    minWidth += frameWidth;
    minHeight += frameHeight;
    // A maximum of 0 means no limit and must stay 0; with the frame added it would turn into a
    // limit.
    if (maxWidth > 0)
        maxWidth += frameWidth;
    if (maxHeight > 0)
        maxHeight += frameHeight;
    // Handles: left, right, top, top-left, top-right, bottom, bottom-left, bottom-right.
    const bool left = SizeHandle == 0 || SizeHandle == 3 || SizeHandle == 6;
    const bool right = SizeHandle == 1 || SizeHandle == 4 || SizeHandle == 7;
    const bool top = SizeHandle >= 2 && SizeHandle <= 4;
    const bool bottom = SizeHandle >= 5;

    const TRect start = floatingParent->BoundsRect();
    TRect current = start;
    const TPoint from = GetCursorPos();
    SizingBegin(SizeHandle);
    // The content's sizing state goes with the loop, however the loop ends.
    struct TSizingEnd
    {
        TTBCustomDockableWindow& window;
        ~TSizingEnd() { window.SizingEnd(); }
    } sizingEnd{*this};
    TDragOutline outline;
    const int thickness = GetFloatingBorderSize().cx;
    outline.Move(current, thickness);
    bool accept = false;
    try {
        accept = TrackLeftButton(
            *floatingParent,
            [&](TPoint pos) {
                // Each position is worked out from the starting frame, not from the previous one,
                // so an edge held at a limit follows the pointer again when it comes back.
                current = start;
                SizeAxis(current.Left, current.Right, left, right, pos.X - from.X, minWidth, maxWidth);
                SizeAxis(current.Top, current.Bottom, top, bottom, pos.Y - from.Y, minHeight, maxHeight);
                SizingTrack(current);
                outline.Move(current, thickness);
            },
            [](WORD key, bool down) { return down && key == VK_ESCAPE; });
    } catch (...) {
        outline.Move(TRect{}, thickness);
        throw;
    }
    outline.Move(TRect{}, thickness);
    if (!accept)
        return;
    SizingApply();
    // Frame and window are resized by two calls; the raised count marks both as part of one
    // change, and is lowered before MoveOnScreen.
    ++boundsUpdating;
    floatPoint = Point(current.Left, current.Top);
    floatingParent->SetBounds(current.Left, current.Top, current.Width(), current.Height());
    SetBounds(0, 0, current.Width() - frameWidth, current.Height() - frameHeight);
    --boundsUpdating;
    MoveOnScreen(true);
}
