/*
 * Gives a dockable toolbar its items, layout, painting, keyboard and mouse handling. Before a
 * layout the toolbar hands its view the orientation and the wrap and chevron limits; afterwards
 * the view reports back through ViewResized, which rearranges the dock or resizes the toolbar. The
 * dockSizing flag and the layoutNesting counter keep that round trip from starting itself again.
 * Sizing a floating toolbar runs from SizingBegin through SizingTrack and SizingApply to
 * SizingEnd, on state that exists only in between. Toolbars that take shortcuts share one
 * application-wide key hook.
 */
#include "toolbars/TB2Toolbar.h"

#include "platform/ui/Edges.h"
#include "platform/ui/FormInput.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Hints.h"
#include "platform/ui/Menus.h"
#include "platform/ui/SystemSettings.h"
#include "platform/ui/Tracking.h"
#include "toolbars/TB2FloatingWindow.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {
// The toolbars whose items take the keys of their forms, and the application's key hook that
// hands the keys to them while there is one.
struct TShortCutToolbars
{
    // Plain pointers, not owned: a toolbar takes itself out in its destructor.
    std::vector<TTBCustomToolbar*> toolbars;
    // Meaningful only while the vector has entries.
    int hook = 0;
};

TShortCutToolbars& ShortCutToolbars()
{
    // Built at the first call, so it does not depend on the order in which static objects are
    // initialised.
    static TShortCutToolbars registered;
    return registered;
}

TTBViewOrientation OrientationOf(TTBDockType type)
{
    if (type == dtFloating)
        return tbvoFloating;
    // A toolbar that is not docked counts as horizontal, like one in a top or bottom dock.
    return type == dtLeftRight ? tbvoVertical : tbvoHorizontal;
}

int Along(TSize size, bool vertical)
{
    return vertical ? size.cy : size.cx;
}

// Paints the set bits of a monochrome glyph, a byte a row with the leftmost pixel in the high bit.
template <size_t Rows>
void DrawGlyph(TCanvas& canvas, const std::array<std::uint8_t, Rows>& rows, int width, TPoint at,
               TColor color)
{
    // The mask 0x80 >> x tests column x, so a row of 0x80 paints just the first pixel, and width
    // can be 8 at most.
    for (size_t y = 0; y < Rows; ++y)
        for (int x = 0; x < width; ++x)
            if (rows[y] & (0x80 >> x))
                canvas.SetPixels(at.X + x, at.Y + static_cast<int>(y), color);
}
} // namespace

TTBToolbarView::TTBToolbarView(TTBCustomToolbar& AToolbar)
    : TTBView(&AToolbar, nullptr, AToolbar.Items(), &AToolbar, true, false, true), toolbar(AToolbar)
{
    SetBackgroundColor(clBtnFace);
    // The base class made its viewers before this class could add the chevron's.
    RecreateAllViewers();
}

TTBCustomItem* TTBToolbarView::GetChevronItem() const
{
    return &toolbar.ChevronItem();
}

const TFont& TTBToolbarView::GetFont() const
{
    // Looked up at each call, so a new menu font takes effect with the Arrange that follows a
    // settings change.
    return toolbar.SystemFont() ? SystemSettings().MenuFont : toolbar.Font();
}

void TTBToolbarView::UpdatePositions()
{
    // The dock or the floating state may have changed since the last layout, so the limits are
    // renewed first.
    toolbar.UpdateViewLimits();
    // Laying out resizes child controls, and ChildResized ignores that while this is above 0. It
    // is a counter so that the end of a nested layout does not lift the guard of the outer one.
    ++toolbar.layoutNesting;
    TTBView::UpdatePositions();
    --toolbar.layoutNesting;
}

void TTBToolbarView::SetSize(int, int)
{
    // The arguments are not needed: ViewResized reads the size from the view.
    toolbar.ViewResized();
}

void TTBToolbarView::EraseViewerBackground(TCanvas& Canvas, const TRect& ViewerRect) const
{
    if (!toolbar.DockBackgroundShown()) {
        TTBView::EraseViewerBackground(Canvas, ViewerRect);
        return;
    }
    // The viewer's corner is relative to the toolbar, which means nothing to the dock, so it is
    // passed in screen coordinates.
    toolbar.CurrentDock()->PaintBackground(Canvas,
                                           toolbar.ClientToScreen(Point(ViewerRect.Left, ViewerRect.Top)),
                                           TSize{ViewerRect.Width(), ViewerRect.Height()});
}

TTBChevronItem::TTBChevronItem(TTBCustomToolbar& AToolbar) : TTBCustomItem(nullptr), toolbar(AToolbar)
{
    itemStyle |= sfSubmenu | sfNoAutoOpen;
    // The chevron has no children of its own: its popup works on the toolbar's very items, not on
    // copies.
    SetLinkSubitems(AToolbar.Items());
    SetHint("More Buttons|");
}

std::unique_ptr<TTBItemViewer> TTBChevronItem::CreateViewer(TTBView* AView)
{
    return std::make_unique<TTBChevronItemViewer>(AView, this);
}

TTBView* TTBChevronItem::GetChevronParentView() const
{
    // A non-null result is what makes CreatePopup treat the popup as a chevron's.
    return &toolbar.View();
}

void TTBChevronItemViewer::Paint(TCanvas& Canvas, const TRect& ClientAreaRect, bool IsSelected, bool IsPushed,
                                 bool)
{
    TRect r = ClientAreaRect;
    const bool enabled = Item->Enabled();
    // Without BF_ADJUST the edge leaves r as it was, so the glyph's place does not depend on it.
    if (enabled && IsPushed)
        DrawEdge(Canvas, r, BDR_SUNKENOUTER, BF_RECT);
    else if (enabled && IsSelected)
        DrawEdge(Canvas, r, BDR_RAISEDINNER, BF_RECT);
    const bool vertical = View->Orientation() == tbvoVertical;
    // Two chevrons pointing right along a row, or down along a column.
    static constexpr std::array<std::uint8_t, 5> right{0xCC, 0x66, 0x33, 0x66, 0xCC};
    static constexpr std::array<std::uint8_t, 8> down{0x88, 0xD8, 0x70, 0x20, 0x88, 0xD8, 0x70, 0x20};
    TPoint at = vertical ? Point(r.Right - 9, r.Top + 2) : Point(r.Left + 2, r.Top + 4);
    // A pushed button's glyph moves one pixel right and down.
    if (IsPushed)
        at = Point(at.X + 1, at.Y + 1);
    const auto draw = [&](TPoint p, TColor color) {
        if (vertical)
            DrawGlyph(Canvas, down, 5, p, color);
        else
            DrawGlyph(Canvas, right, 8, p, color);
    };
    if (enabled) {
        draw(at, ColorToRGB(clBtnText));
        return;
    }
    // The highlight copy lies one pixel lower and has to come first: the shadow copy drawn over it
    // gives the engraved look of a disabled button.
    draw(Point(at.X, at.Y + 1), ColorToRGB(clBtnHighlight));
    draw(at, ColorToRGB(clBtnShadow));
}

TTBCustomToolbar::TTBCustomToolbar(TComponent* AOwner)
    : TTBCustomDockableWindow(AOwner), surface(*this, [this] {
          Paint();
          return true;
      })
{
    // The chevron item must exist before the view, whose constructor creates the viewers and asks
    // for it.
    chevronItem = std::make_unique<TTBChevronItem>(*this);
    view = std::make_unique<TTBToolbarView>(*this);
    // The setting is a style bit of the view, so the view must exist by now.
    SetShowHint(true);
    OnMouseUp = [this](TObject*, TMouseButton button, TShiftState, int X, int Y) {
        if (button == mbRight && CurrentDock())
            CurrentDock()->RightClicked(*this, X, Y);
    };
    SetBounds(Left(), Top(), 23, 22);
    // Actions are brought up to date when the application is idle, and only for a toolbar that is
    // showing.
    Application->AddIdleListener(this, [this] {
        if (updateActions && Showing())
            view->InitiateActionAll();
    });
    // The items may use the menu font, and their sizes the desktop's metrics.
    AddSystemSettingsListener(this, [this] { Arrange(); });
}

TTBCustomToolbar::~TTBCustomToolbar()
{
    // The order matters. The listeners capture this toolbar and go before the parts they use. The
    // view goes before the chevron item and the items, because its viewers refer to them.
    BeginDestroy();
    Application->RemoveIdleListener(this);
    RemoveSystemSettingsListener(this);
    UnregisterShortCuts();
    view.reset();
    chevronItem.reset();
    items.Clear();
}

// Switches a whole set of properties, not just the style: a menu bar fills its dock's length,
// wraps instead of showing a chevron, has no close button and takes shortcuts. Switching it off
// sets the opposite of each, whatever was chosen for them before.
void TTBCustomToolbar::SetMenuBar(bool value)
{
    if (value == menuBar)
        return;
    menuBar = value;
    view->SetStyle(value ? view->Style() | vsMenuBar : view->Style() & ~vsMenuBar);
    view->ShowAccels(false);
    SetFullSize(value);
    SetShrinkMode(value ? smWrap : smChevron);
    SetCloseButton(!value);
    SetProcessShortCuts(value);
    UpdateShortCutRegistration();
    // The layout is renewed explicitly because SetShrinkMode returns early when the mode is
    // already the wanted one.
    view->InvalidatePositions();
    view->TryValidatePositions();
}

void TTBCustomToolbar::SetProcessShortCuts(bool value)
{
    processShortCuts = value;
    UpdateShortCutRegistration();
}

void TTBCustomToolbar::UpdateShortCutRegistration()
{
    // Can be called at will: registering twice or unregistering twice has no effect, thanks to
    // shortCutsRegistered.
    if (processShortCuts || menuBar)
        RegisterShortCuts();
    else
        UnregisterShortCuts();
}

void TTBCustomToolbar::RegisterShortCuts()
{
    if (shortCutsRegistered)
        return;
    shortCutsRegistered = true;
    TShortCutToolbars& registered = ShortCutToolbars();
    // Tested before the toolbar is added: the first one to register installs the hook, and the
    // last one to leave removes it.
    if (registered.toolbars.empty())
        registered.hook = Application->HookKeyDown(&TTBCustomToolbar::ShortCutKeyDown);
    registered.toolbars.push_back(this);
}

void TTBCustomToolbar::UnregisterShortCuts()
{
    if (!shortCutsRegistered)
        return;
    shortCutsRegistered = false;
    TShortCutToolbars& registered = ShortCutToolbars();
    std::erase(registered.toolbars, this);
    if (registered.toolbars.empty())
        Application->UnhookKeyDown(registered.hook);
}

bool TTBCustomToolbar::ShortCutKeyDown(TForm& Form, WORD Key, TShiftState Shift)
{
    const auto offer = [Key, Shift](const TForm& form) {
        // A disabled form, such as one behind a modal dialog, gets no shortcuts.
        if (!FormWindowEnabled(form))
            return false;
        // Handling a key may free toolbars: the list is read as it was.
        const std::vector<TTBCustomToolbar*> toolbars = ShortCutToolbars().toolbars;
        // Toolbars are asked in the order they registered, and the first to handle the key ends
        // the search.
        return std::any_of(toolbars.begin(), toolbars.end(), [&](TTBCustomToolbar* toolbar) {
            return toolbar->processShortCuts && toolbar->ToolWindowParentForm() == &form &&
                   toolbar->TakeShortCut(Key, Shift);
        });
    };
    TForm* mainForm = Application->MainForm();
    // The form with the key comes first. The main form is asked only if it is another form, so its
    // toolbars are not offered the same key twice.
    return offer(Form) || (mainForm && mainForm != &Form && offer(*mainForm));
}

bool TTBCustomToolbar::TakeShortCut(WORD Key, TShiftState Shift)
{
    bool handled = false;
    if (OnShortCut)
        OnShortCut(this, Key, Shift, handled);
    // A key handled by OnShortCut does not reach the items.
    return handled || items.IsShortCut(ShortCut(Key, Shift));
}

void TTBCustomToolbar::SetShrinkMode(TTBShrinkMode value)
{
    if (value == shrinkMode)
        return;
    shrinkMode = value;
    // In a dock the neighbours are affected too, so the dock's arrangement is renewed and not just
    // this toolbar's.
    if (CurrentDock())
        Rearrange();
    else
        Arrange();
}

void TTBCustomToolbar::SetSystemFont(bool value)
{
    if (value == systemFont)
        return;
    systemFont = value;
    Arrange();
}

void TTBCustomToolbar::SetFloatingWidth(int value)
{
    if (value == floatingWidth)
        return;
    // Kept while docked as well, but it changes the layout only once the toolbar floats.
    floatingWidth = value;
    if (Floating()) {
        UpdateViewLimits();
        Arrange();
    }
}

void TTBCustomToolbar::UpdateViewLimits()
{
    // The cases are tested in this order so that Vertical is asked only of a dock that exists.
    const TTBDockType type = Floating()                  ? dtFloating
                             : !CurrentDock()            ? dtNotDocked
                             : CurrentDock()->Vertical() ? dtLeftRight
                                                         : dtTopBottom;
    view->SetOrientation(OrientationOf(type));
    view->SetChevronSize(ChevronSize);
    view->SetChevronOffset(ChevronLimit(CurrentDock(), view->Orientation()));
    view->SetWrapOffset(WrapLimit(CurrentDock()));
}

// The length at which rows wrap, with 0 for a single row. In a dock only smWrap sets a limit: a
// dock 400 long and a toolbar frame of 12 leave 388 for the items.
int TTBCustomToolbar::WrapLimit(const TTBDock* Dock) const
{
    if (!Dock)
        return floatingWidth;
    if (shrinkMode != smWrap)
        return 0;
    const bool vertical = Dock->Vertical();
    const int dockLength = vertical ? Dock->ClientHeight() : Dock->ClientWidth();
    return dockLength - Along(GetDockedNCAreaSize(), vertical);
}

int TTBCustomToolbar::ChevronLimit(const TTBDock* Dock, TTBViewOrientation Orientation) const
{
    // Items are hidden behind the chevron only in the current dock, since the shrunk length was
    // worked out for that one; 0 means no limit. A shrunk length of 200 with a frame of 12 gives
    // 188.
    if (shrinkMode != smChevron || !Dock || Dock != CurrentDock() || ShrunkLength() == 0)
        return 0;
    return std::max(0, ShrunkLength() - Along(GetDockedNCAreaSize(), Orientation == tbvoVertical));
}

TSize TTBCustomToolbar::GetBaseSize()
{
    // The base size is a result of the layout, so that has to be up to date.
    view->ValidatePositions();
    return TSize{view->BaseSize().X, view->BaseSize().Y};
}

// With Arrange the view is really laid out; without it the size is only calculated for the given
// dock type and dock, nothing moves, and rowCount is left for BuildPotentialSizesList to read.
TSize TTBCustomToolbar::CalcContentSize(bool Arrange, TTBDockType DockType, bool, TTBDock* Dock)
{
    // While the flag is set ViewResized does nothing, as the caller is already asking for the
    // size. The old value is put back rather than false, so that a nested call does not end the
    // guard early.
    const bool wasSizing = dockSizing;
    dockSizing = true;
    TPoint size;
    if (Arrange) {
        view->UpdatePositions();
        size = view->Size();
    } else {
        const TTBViewOrientation orientation = OrientationOf(DockType);
        const TTBLayoutResult layout = view->CalculatePositions(false, orientation, WrapLimit(Dock),
                                                                ChevronLimit(Dock, orientation), ChevronSize);
        size = layout.TotalSize;
        rowCount = layout.RowCount;
    }
    dockSizing = wasSizing;
    return TSize{size.X, size.Y};
}

// Lists the content sizes a floating toolbar can take, from a single row down to the narrowest,
// with one size for each run of widths that gives the same number of rows.
std::vector<TSize> TTBCustomToolbar::BuildPotentialSizesList()
{
    const int saved = floatingWidth;
    const auto contentSize = [this](int width) {
        // WrapLimit reads this field when there is no dock, so trying a width means setting it for
        // a moment; the saved value is restored at the end.
        floatingWidth = width;
        return CalcContentSize(false, dtFloating, true, nullptr);
    };
    std::vector<TSize> sizes{contentSize(0)};
    int rows = rowCount;
    const TRect margins = view->GetMargins(tbvoFloating);
    for (int width = sizes.front().cx - 1; width >= margins.Left + margins.Right;) {
        const TSize size = contentSize(width);
        // The items need more than the width offered, so nothing narrower is possible.
        if (size.cx > width)
            break;
        // Skips the widths that change nothing. If one row is 200 wide and 199 gives two rows 120
        // wide, the next try is 120.
        if (size.cx < width) {
            width = size.cx;
            continue;
        }
        // The same number of rows in less width replaces the last size, so the narrowest one for
        // that row count stays.
        if (rowCount == rows)
            sizes.back() = size;
        else
            sizes.push_back(size);
        rows = rowCount;
        --width;
    }
    floatingWidth = saved;
    return sizes;
}

namespace {
// The handles that size the frame's width: left, right and the corners; the top and bottom
// handles size its height.
bool SizesWidth(int handle)
{
    return handle != 2 && handle != 5;
}

int AlongHandle(TSize size, int handle)
{
    return SizesWidth(handle) ? size.cx : size.cy;
}
} // namespace

void TTBCustomToolbar::SizingBegin(int SizeHandle)
{
    sizing = std::make_unique<TFloatingSizing>();
    TFloatingSizing& state = *sizing;
    state.handle = SizeHandle;
    state.start = FloatingWindowParent()->BoundsRect();
    const TRect frame = GetFloatingNCArea();
    state.clientOffset = frame.Left;
    // Starting from the present width means that applying without a size taken changes nothing.
    state.floatingWidth = floatingWidth;
    const std::vector<TSize> sizes = BuildPotentialSizesList();
    for (size_t i = 0; i < sizes.size(); ++i)
        state.sizes.push_back(
            {TSize{sizes[i].cx + frame.Left + frame.Right, sizes[i].cy + frame.Top + frame.Bottom}, i == 0});
    // SizingTrack relies on the largest size coming first.
    std::ranges::stable_sort(state.sizes, [SizeHandle](const auto& a, const auto& b) {
        return AlongHandle(a.Frame, SizeHandle) > AlongHandle(b.Frame, SizeHandle);
    });
    // Near the start size the frame stays put, but never as far as the next size.
    state.tolerance = 12;
    const TSize current{state.start.Width(), state.start.Height()};
    for (size_t i = 0; i < state.sizes.size(); ++i) {
        if (state.sizes[i].Frame.cx != current.cx || state.sizes[i].Frame.cy != current.cy)
            continue;
        // For i = 0 the unsigned i - 1 wraps to a huge value, which the bounds check rejects. With
        // neighbours 30 and 8 pixels away the tolerance drops from 12 to 7.
        for (const size_t neighbour : {i - 1, i + 1})
            if (neighbour < state.sizes.size())
                state.tolerance =
                    std::min(state.tolerance, std::abs(AlongHandle(state.sizes[neighbour].Frame, SizeHandle) -
                                                       AlongHandle(current, SizeHandle)) -
                                                  1);
    }
    // A neighbour of equal length would give -1.
    state.tolerance = std::max(state.tolerance, 0);
}

// Takes the frame proposed by the drag and replaces it by one that fits a possible size, or by the
// start frame. SizingBegin must have run.
void TTBCustomToolbar::SizingTrack(TRect& Frame)
{
    TFloatingSizing& state = *sizing;
    const int handle = state.handle;
    const int startSize = AlongHandle(TSize{state.start.Width(), state.start.Height()}, handle);
    int newSize = AlongHandle(TSize{Frame.Width(), Frame.Height()}, handle);
    // 1 for larger than at the start, -1 for smaller, 0 for equal.
    const int direction = (newSize > startSize) - (newSize < startSize);
    // With a start size of 200 and a tolerance of 7, proposals from 193 to 206 count as 200. This
    // holds while the last frame was accepted as proposed or when the direction has just turned.
    if ((!state.changed || direction != state.lastDirection) && newSize >= startSize - state.tolerance &&
        newSize < startSize + state.tolerance)
        newSize = startSize;
    state.lastDirection = direction;
    // Growing takes the smallest size still larger, shrinking the largest not larger.
    const TFloatingSizing::TEntry* taken = nullptr;
    const auto larger = [&](const TFloatingSizing::TEntry& entry) {
        return AlongHandle(entry.Frame, handle) > newSize;
    };
    // The list runs downwards, so the last entry that is still larger is the nearest one. With
    // sizes 300, 200 and 120 and a start of 200, a proposal of 210 takes 300; one of 310 finds
    // none larger and takes the first, again 300.
    if (newSize > startSize) {
        for (const auto& entry : state.sizes)
            if (&entry == &state.sizes.front() || larger(entry))
                taken = &entry;
    } else if (newSize < startSize) {
        // Read from the small end: with the same sizes a proposal of 150 takes 120, and one of 100
        // also ends at 120, the smallest there is.
        for (auto entry = state.sizes.rbegin(); entry != state.sizes.rend(); ++entry)
            if (entry == state.sizes.rbegin() || !larger(*entry))
                taken = &*entry;
    }
    const TRect proposed = Frame;
    // Without a size taken, the frame goes back to where it started.
    Frame = state.start;
    if (taken) {
        const bool movesLeft = handle == 0 || handle == 3 || handle == 6;
        // The edge opposite the dragged one stays in place.
        if (movesLeft)
            Frame.Left = Frame.Right - taken->Frame.cx;
        else
            Frame.Right = Frame.Left + taken->Frame.cx;
        if (handle == 2)
            Frame.Top = Frame.Bottom - taken->Frame.cy;
        else
            Frame.Bottom = Frame.Top + taken->Frame.cy;
        // The single row is stored as 0, no limit, and others as the frame's width without its
        // sides: 126 with sides of 3 gives 120.
        state.floatingWidth = taken->OneRow ? 0 : taken->Frame.cx - 2 * state.clientOffset;
    }
    state.changed = Frame != proposed;
}

void TTBCustomToolbar::SizingApply()
{
    // The new width is laid out only here; tracking changes just the frame.
    SetFloatingWidth(sizing->floatingWidth);
}

void TTBCustomToolbar::SizingEnd()
{
    sizing.reset();
}

// The least length in a dock: the most important button, the toolbar's frame and the chevron.
// Without such a button its share is 0.
int TTBCustomToolbar::GetMinShrinkSize()
{
    const bool vertical = CurrentDock() && CurrentDock()->Vertical();
    view->ValidatePositions();
    const TTBItemViewer* first = view->HighestPriorityViewer();
    const int button = first ? (vertical ? first->BoundsRect.Height() : first->BoundsRect.Width()) : 0;
    return button + Along(GetDockedNCAreaSize(), vertical) + ChevronSize;
}

void TTBCustomToolbar::ViewResized()
{
    const TPoint size = view->Size();
    // A size already reported is dropped, which ends the round of layouts that Rearrange and
    // SetBounds can set off.
    if (dockSizing || size == reportedSize)
        return;
    // Stored before the dock is rearranged, since that may lay out the view and come back here.
    reportedSize = size;
    if (CurrentDock()) {
        Rearrange();
        return;
    }
    // Adds what the frame takes: a view 100 wide in a toolbar 8 wider than its client area gives
    // 108.
    SetBounds(Left(), Top(), size.X + Width() - ClientWidth(), size.Y + Height() - ClientHeight());
}

// Key 0 stands for the menu key alone and starts at the first selectable item. Otherwise the
// result is whether an enabled item matched; for a disabled one it is false.
bool TTBCustomToolbar::KeyboardOpen(char Key, bool RequirePrimaryAccel)
{
    view->ShowAccels(true);
    if (Key == 0) {
        TTBItemViewer* first = view->NextSelectable(nullptr, true);
        if (!first)
            return false;
        view->Select(first);
        view->EnterToolbarLoop(tlSelectFirst);
        return true;
    }
    bool unique = false;
    TTBItemViewer* found = view->FindAccel(nullptr, Key, RequirePrimaryAccel, unique);
    if (!found)
        return false;
    const bool enabled = found->Item->Enabled();
    // A plain button with a unique key is clicked at once, without entering the loop.
    if (enabled && unique && !(found->Item->ItemStyle() & sfSubmenu)) {
        found->Item->Click();
    } else if (enabled && (unique || menuBar)) {
        view->Select(found);
        // A unique match opens its menu; one of several is only selected, so the key may go on.
        view->EnterToolbarLoop(unique ? tlMenuMode | tlSelectFirst : tlSelectFirst);
    }
    view->ShowAccels(false);
    return enabled;
}

void TTBCustomToolbar::AddControlItem(int Index, TControl* Control)
{
    auto* item = new TTBControlItem(Owner(), Control);
    items.Insert(Index, item);
}

void TTBCustomToolbar::ControlListChanged(TControl* control, bool inserted)
{
    // While the toolbar is being destroyed its controls leave too, and the items are dealt with by
    // the destructor.
    if (Destroying())
        return;
    // Collected first, because deleting an item changes the list being walked.
    std::vector<TTBControlItem*> holding;
    for (int i = 0; i < items.Count(); ++i)
        if (auto* item = dynamic_cast<TTBControlItem*>(items.GetItem(i)); item && item->Control() == control)
            holding.push_back(item);
    // A control that was given an item beforehand, as by AddControlItem, does not get a second
    // one.
    if (inserted && holding.empty())
        AddControlItem(items.Count(), control);
    if (!inserted)
        for (TTBControlItem* item : holding)
            delete item;
}

void TTBCustomToolbar::ChildResized(TControl*)
{
    // Only a resize from outside a layout calls for a new one; the layout's own would recurse.
    if (layoutNesting == 0)
        Arrange();
}

void TTBCustomToolbar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TWinControl* parent = Parent();
    TTBCustomDockableWindow::MouseDown(Button, Shift, X, Y);
    // The base class may have moved the toolbar to another parent, and then X and Y no longer name
    // the same place.
    if (Button != mbLeft || Parent() != parent)
        return;
    const TPoint screen = ClientToScreen(Point(X, Y));
    // Selects the item under the pointer now, as the press may come without a move before it.
    view->UpdateSelection(&screen, true);
    const TTBItemViewer* under = view->ViewerAtPoint(Point(X, Y));
    if (under && !(under->Item->ItemStyle() & sfNoClick))
        view->EnterToolbarLoop(tlStartedByMouse);
}

bool TTBCustomToolbar::ContentHitTest(int X, int Y)
{
    if (TTBCustomDockableWindow::ContentHitTest(X, Y))
        return true;
    const TTBItemViewer* under = view->ViewerAtPoint(Point(X, Y));
    // The same test as in MouseDown, so a viewer counts as content just where a press would enter
    // its loop.
    return under && !(under->Item->ItemStyle() & sfNoClick);
}

void TTBCustomToolbar::MouseMove(TShiftState Shift, int X, int Y)
{
    TTBCustomDockableWindow::MouseMove(Shift, X, Y);
    const TPoint screen = ClientToScreen(Point(X, Y));
    view->UpdateSelection(&screen, true);
    // Comes after the selection is updated, because the hint is taken from the selected item.
    UpdateHint();
}

void TTBCustomToolbar::UpdateHint()
{
    const TTBItemViewer* hovered = view->Selected();
    const bool shown = hovered && !(hovered->Item->EffectiveOptions() & tboLongHintInMenuOnly);
    const std::string hint = shown ? hovered->Item->Hint() : std::string();
    if (hint != Hint())
        SetHint(hint);
}

bool TTBCustomToolbar::ShowHint() const
{
    return (view->Style() & vsShowHints) != 0;
}

void TTBCustomToolbar::SetShowHint(bool value)
{
    view->SetStyle(value ? view->Style() | vsShowHints : view->Style() & ~vsShowHints);
}

void TTBCustomToolbar::HintShow(THintInfo& Info) const
{
    // Emptied first, so that the early returns below mean no hint.
    Info.HintStr.clear();
    if (!ShowHint())
        return;
    const TTBItemViewer* under = view->ViewerAtPoint(Info.CursorPos);
    if (!under || under->BoundsRect.Width() <= 0 || under->BoundsRect.Height() <= 0)
        return;
    // A button whose menu is open shows no hint over that menu.
    if (under == view->OpenViewer())
        return;
    // Ties the hint to this button's area.
    Info.CursorRect = under->BoundsRect;
    Info.HintStr = under->GetHintText();
}

// Returns 1 when the key is used up and 0 when it should go on. Alt+Space is let through for the
// window's system menu, and nothing happens while the mouse is captured.
LRESULT TTBCustomToolbar::KeyMenu(char Key)
{
    if (!menuBar || !Enabled() || Key == ' ' || GetCapture() != 0)
        return 0;
    if (KeyboardOpen(Key, false))
        return 1;
    // Alt+- opens the system menu of a document window elsewhere: the key goes on.
    if (Key == '-')
        return 0;
    MessageBeep();
    return 1;
}

void TTBCustomToolbar::DefaultHandler(TMessage& Message)
{
    if (Message.Msg == WM_SYSCOMMAND && Message.WParam == SC_KEYMENU) {
        // The character arrives in LParam and is 0 when the menu key was pressed alone.
        Message.Result = KeyMenu(static_cast<char>(Message.LParam));
        return;
    }
    if (Message.Msg == CM_HINTSHOW) {
        HintShow(*reinterpret_cast<THintInfo*>(Message.LParam));
        return;
    }
    TTBCustomDockableWindow::DefaultHandler(Message);
    const bool leaving = Message.Msg == CM_MOUSELEAVE || Message.Msg == WM_NCMOUSEMOVE;
    // While the view has the mouse or runs its modal loop, the selection belongs to that loop and
    // must survive the pointer leaving.
    if (leaving && !view->Capture() && !(view->State() & vsModal)) {
        view->UpdateSelection(nullptr, true);
        if (Message.Msg == WM_NCMOUSEMOVE)
            SetHint("");
    }
}

void TTBCustomToolbar::Paint()
{
    TCanvas& canvas = surface.Canvas();
    PaintClientBackground(canvas);
    view->DrawAll(canvas);
}

void TTBCustomToolbar::ReadPositionData(const TTBReadPositionData& Data)
{
    // Without a stored value the width is 0, a single row. The toolbar's name identifies the
    // entry, so it has to be the same at saving and loading.
    SetFloatingWidth(Data.ReadIntProc(Name(), "FloatRightX", 0, Data.ExtraData));
}

void TTBCustomToolbar::WritePositionData(const TTBWritePositionData& Data)
{
    Data.WriteIntProc(Name(), "FloatRightX", floatingWidth, Data.ExtraData);
}
