/*
 * Builds, places, paints and runs the windows that show an item's children. CreatePopup lets the
 * items prepare themselves, makes the window with its client and view, has the view lay itself out
 * and moves the window to where PlacePopup puts it before showing it. Sizes travel outwards: the
 * view sizes the client, and ChildResized fits the window around it. A popup menu adds a tracking
 * loop around this and carries out the choice after its window is gone.
 */
#include "toolbars/TB2Popup.h"

#include "platform/ui/Edges.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Hints.h"
#include "platform/ui/SystemSettings.h"
#include "toolbars/TB2Anim.h"
#include "toolbars/TB2ItemViewer.h"

#include <memory>
#include <optional>

// The inside of a popup window: the view's viewers and the scroll arrows.
class TTBPopupClient : public TCustomControl
{
public:
    explicit TTBPopupClient(TComponent* AOwner) : TCustomControl(AOwner) {}

    void SetView(TTBView* value) { view = value; }

protected:
    void Paint() override;
    void DefaultHandler(TMessage& Message) override;

private:
    // A filled triangle in the menu-text colour, pointing up or down, centred in band.
    void DrawScrollArrow(const TRect& band, bool up);

    // Not owned. It is null until the window's constructor has made the view and again from the
    // window's destructor on, so painting and hints check it.
    TTBView* view = nullptr;
};

void TTBPopupClient::Paint()
{
    TCanvas& canvas = Canvas();
    canvas.Brush().SetStyle(bsSolid);
    // A chevron's popup shows toolbar buttons, on the toolbars' colour.
    canvas.Brush().SetColor(ColorToRGB(view && view->IsToolbar() ? clBtnFace : clMenu));
    canvas.FillRect(ClientRect());
    if (!view)
        return;
    // The entries come first: the arrows fill their bands and so cover whatever entry reaches
    // under them.
    view->DrawAll(canvas);
    if (view->ShowUpArrow())
        DrawScrollArrow(Rect(0, 0, ClientWidth(), tbMenuScrollArrowHeight), true);
    if (view->ShowDownArrow())
        DrawScrollArrow(Rect(0, ClientHeight() - tbMenuScrollArrowHeight, ClientWidth(), ClientHeight()),
                        false);
}

void TTBPopupClient::DefaultHandler(TMessage& Message)
{
    if (Message.Msg != CM_HINTSHOW) {
        TCustomControl::DefaultHandler(Message);
        return;
    }
    // The hint is the selected entry's, wherever the pointer rests, and stays over that entry.
    auto& info = *reinterpret_cast<THintInfo*>(Message.LParam);
    const TTBItemViewer* selected = view ? view->Selected() : nullptr;
    // With nothing selected the text is emptied, so that no hint left in the structure appears.
    info.HintStr = selected ? selected->GetHintText() : std::string();
    if (selected)
        info.CursorRect = selected->BoundsRect;
}

void TTBPopupClient::DrawScrollArrow(const TRect& band, bool up)
{
    TCanvas& canvas = Canvas();
    canvas.Brush().SetColor(ColorToRGB(clMenu));
    canvas.FillRect(band);
    // A band 100 wide and 12 high gives cx 50 and cy 5: the upward arrow has its tip at y 5 and
    // its base at y 8, from x 47 to 53.
    const int cx = (band.Left + band.Right) / 2;
    const int cy = (band.Top + band.Bottom) / 2 - 1;
    const TColor text = ColorToRGB(clMenuText);
    canvas.Pen().SetColor(text);
    canvas.Brush().SetColor(text);
    if (up)
        canvas.Polygon({Point(cx - 3, cy + 3), Point(cx + 3, cy + 3), Point(cx, cy)});
    else
        canvas.Polygon({Point(cx - 3, cy), Point(cx + 3, cy), Point(cx, cy + 3)});
}

TTBPopupView::TTBPopupView(TTBPopupWindow& AWindow, TTBView* AParentView, TTBCustomItem* AParentItem,
                           TWinControl* AClient, bool ACustomizing)
    : TTBView(nullptr, AParentView, AParentItem, AClient, false, ACustomizing, false), popupWindow(AWindow)
{
}

const TFont& TTBPopupView::GetFont() const
{
    return popupWindow.Font();
}

TTBPopupWindow::TTBPopupWindow(TTBView* AParentView, TTBCustomItem* AItem, bool ACustomizing)
    : TCustomControl(nullptr)
{
    MakePopup();
    SetBounds(0, 0, 320, 240);
    // A submenu takes over the font of the view that opens it; a menu without a parent view uses
    // the desktop's menu font. It is set before the view is made because the view's GetFont reads
    // it from here.
    Font() = AParentView ? AParentView->GetFont() : SystemSettings().MenuFont;
    client = new TTBPopupClient(this);
    client->SetParent(this);
    // The size is provisional: 320 by 240 leaves a client of 314 by 234 until the view's layout
    // sets the real one.
    client->SetBounds(FrameWidth, FrameWidth, Width() - 2 * FrameWidth, Height() - 2 * FrameWidth);
    view = std::make_unique<TTBPopupView>(*this, AParentView, AItem, client, ACustomizing);
    client->SetView(view.get());
    if (AParentView) {
        // Only the menu-bar style and the shown access keys pass down from the parent; the masks
        // keep its other bits out.
        view->SetStyle(view->Style() | (AParentView->Style() & vsMenuBar));
        view->SetState(view->State() | (AParentView->State() & vsShowAccels));
    }
}

TTBPopupWindow::~TTBPopupWindow()
{
    StopMenuAnimation(this);
    // The submenus opened from this one go first, then the timers that would open more.
    view->CloseChildPopups();
    view->StopAllTimers();
    // The parent must hear of this while the view still exists, as the view holds the pointer to
    // it.
    if (TTBView* parent = view->ParentView())
        parent->PopupDestroyed(this);
    // The view is destroyed right after this body, but the client, a component owned by this
    // window, only later in the base class; it must not keep the pointer.
    client->SetView(nullptr);
}

TWinControl* TTBPopupWindow::Client() const
{
    return client;
}

void TTBPopupWindow::SetVisible(bool value)
{
    if (value && !Visible()) {
        const TTBView* parent = view->ParentView();
        // This reads the selection and the direction, so both have to be set before the window is
        // shown.
        const std::optional<TTBMenuAnimation> animation =
            ChooseMenuAnimation({.ParentClosedPopup = parent && (parent->State() & vsPopupClosed),
                                 .SelectionMade = view->Selected() != nullptr,
                                 .Visible = Visible(),
                                 .MenuAnimation = SystemSettings().MenuAnimation,
                                 .MenuFade = SystemSettings().MenuFade,
                                 .Direction = animationDirection});
        if (animation) {
            StartMenuAnimation(*this, MenuAnimationDuration, animation->Fade, animation->Direction);
            // The base class is not called here: showing the window is left to the animation.
            return;
        }
    }
    // A window being hidden must not have an animation still working on it.
    if (!value)
        StopMenuAnimation(this);
    TCustomControl::SetVisible(value);
}

void TTBPopupWindow::ChildResized(TControl* child)
{
    // The position stays and only the size follows: a client of 100 by 50 gives a window of 106 by
    // 56.
    if (child == client)
        SetBounds(Left(), Top(), client->Width() + 2 * FrameWidth, client->Height() + 2 * FrameWidth);
}

void TTBPopupWindow::Paint()
{
    TCanvas& canvas = Canvas();
    TRect r = Rect(0, 0, Width(), Height());
    canvas.Brush().SetStyle(bsSolid);
    if (SystemSettings().FlatMenus) {
        canvas.Brush().SetColor(ColorToRGB(clBtnShadow));
        canvas.FrameRect(r);
        canvas.Brush().SetColor(ColorToRGB(clWindow));
        // One shadow line and two rings in the window colour make up the frame's 3 pixels.
        for (int ring = 1; ring <= 2; ++ring)
            canvas.FrameRect(Rect(ring, ring, Width() - ring, Height() - ring));
        return;
    }
    // BF_ADJUST shrinks r by the 2 pixels of the raised edge, so the FrameRect below fills the
    // third.
    DrawEdge(canvas, r, EDGE_RAISED, BF_RECT | BF_ADJUST);
    canvas.Brush().SetColor(ColorToRGB(clBtnFace));
    canvas.FrameRect(r);
}

namespace {
// The rectangle of a viewer on the screen.
TRect ScreenRect(const TTBView& view, const TTBItemViewer& viewer)
{
    const TRect& r = viewer.BoundsRect;
    const TPoint topLeft = view.Window()->ClientToScreen(Point(r.Left, r.Top));
    return Rect(topLeft.X, topLeft.Y, topLeft.X + r.Width(), topLeft.Y + r.Height());
}

TTBPopupOrigin OriginFor(const TTBView& parentView, bool positionAsSubmenu)
{
    if (positionAsSubmenu)
        return TTBPopupOrigin::Beside;
    return parentView.Orientation() == tbvoVertical ? TTBPopupOrigin::VerticalItem
                                                    : TTBPopupOrigin::BelowItem;
}
} // namespace

// Returns a shown window that the caller owns and must delete. With both a parent view and a
// parent viewer the popup is placed by that viewer; otherwise it opens at PopupPoint, in screen
// coordinates.
TTBPopupWindow* TTBCustomItem::CreatePopup(TTBView* ParentView, TTBItemViewer* ParentViewer,
                                           bool PositionAsSubmenu, bool SelectFirstItem, bool Customizing,
                                           TPoint PopupPoint, TTBPopupAlignment Alignment)
{
    // Both calls come before the view is made, so that changes they make to the children are there
    // when it lists them. A container other than this item goes first.
    if (EffectiveContainer() != this)
        EffectiveContainer()->DoPopup(this, true);
    DoPopup(this, false);

    // A chevron's popup shows the toolbar's own items, those the toolbar had no room for.
    TTBView* chevronParent = GetChevronParentView();
    // Held by a unique_ptr until the end, so that an exception on the way destroys the window.
    auto popup = std::make_unique<TTBPopupWindow>(
        ParentView, chevronParent ? chevronParent->ParentItem() : this, Customizing);
    TTBPopupView& view = *popup->View();
    if (chevronParent)
        view.SetChevronParentView(chevronParent);

    TTBPopupPlacementRequest request;
    if (ParentView && ParentViewer) {
        request.Origin = chevronParent ? TTBPopupOrigin::Chevron : OriginFor(*ParentView, PositionAsSubmenu);
        request.VerticalToolbar = ParentView->Orientation() == tbvoVertical;
        if (const TForm* form = chevronParent ? GetParentForm(ParentView->Window()) : nullptr) {
            const TPoint origin = form->ClientToScreen(Point(0, 0));
            request.Window =
                Rect(origin.X, origin.Y, origin.X + form->ClientWidth(), origin.Y + form->ClientHeight());
        }
        // The viewers' rectangles are right only after a finished layout, and the next line reads
        // one.
        ParentView->ValidatePositions();
        request.Item = ScreenRect(*ParentView, *ParentViewer);
        request.Monitor = ParentView->MonitorRect();
        // Falls back to the work area around the item when the parent view has no usable monitor
        // rectangle.
        if (request.Monitor.Width() <= 0 || request.Monitor.Height() <= 0)
            request.Monitor = MonitorWorkAreaAt(Point(request.Item.Left, request.Item.Top));
        request.ParentOpenedLeft = (ParentView->State() & vsOpenedLeft) != 0;
        if (!PositionAsSubmenu)
            for (int i = 0; i < ParentView->ViewerCount(); ++i)
                if (const TTBItemViewer* shown = ParentView->Viewers(i); shown->Show)
                    request.ParentViewers.push_back(ScreenRect(*ParentView, *shown));
    } else {
        request.Origin = TTBPopupOrigin::Point;
        // A point is passed on as an item without width or height.
        request.Item = Rect(PopupPoint.X, PopupPoint.Y, PopupPoint.X, PopupPoint.Y);
        request.Monitor = MonitorWorkAreaAt(PopupPoint);
    }
    request.Alignment = Alignment;
    view.SetMonitorRect(request.Monitor);
    // The chevron's buttons wrap into rows as wide as its window, else the screen; a menu scrolls past
    // its height.
    if (chevronParent)
        view.SetWrapOffset((request.Window.Width() > 0 ? request.Window.Width() : request.Monitor.Width()) -
                           2 * TTBPopupWindow::FrameWidth);
    else
        view.SetMaxHeight(request.Monitor.Height() - 2 * TTBPopupWindow::FrameWidth);

    if (SelectFirstItem)
        view.Select(view.FirstSelectable());
    // Lays out the entries, which sizes the client and through ChildResized the window; the
    // popup's size can be read only after this.
    view.UpdatePositions();
    request.Size = TSize{popup->Width(), popup->Height()};
    const TTBPopupPlacement placement = PlacePopup(request);
    // Remembered for submenus of this popup, whose requests read it as ParentOpenedLeft.
    if (placement.OpenedLeft)
        view.SetState(view.State() | vsOpenedLeft);
    popup->SetAnimationDirection(placement.AnimateDirection);
    popup->SetBounds(placement.Bounds.Left, placement.Bounds.Top, placement.Bounds.Width(),
                     placement.Bounds.Height());
    if (ParentView) {
        // The parent learns of its open popup before its toolbar is redrawn, and both happen
        // before the popup shows.
        ParentView->SetOpenPopup(ParentViewer, popup.get());
        if (ParentView->IsToolbar())
            ParentView->Window()->Repaint();
    }
    view.SetState(view.State() | vsDrawInOrder);
    popup->Show();
    // From here on the caller is the owner.
    return popup.release();
}

void TTBCustomItem::Popup(int X, int Y, bool TrackRightButton, TTBPopupAlignment Alignment,
                          bool SelectFirstItem)
{
    // Lives outside the block because the result is needed after the popup has been destroyed.
    TTBLoopState loop;
    {
        const std::unique_ptr<TTBPopupWindow> popup(
            CreatePopup(nullptr, nullptr, false, SelectFirstItem, false, Point(X, Y), Alignment));
        TTBView& view = *popup->View();
        loop.RootView = &view;
        // The button that popped the menu up is still held: its release is no choice.
        view.SetState(view.State() | vsIgnoreFirstMouseUp);
        view.TrackLoop(false, false, loop, TrackRightButton, SelectFirstItem);
    }
    // Runs the choice only now, so that its handler finds the menu window gone.
    ExecuteTrackResult(loop);
}

TTBPopupMenu::TTBPopupMenu(TComponent* AOwner) : TComponent(AOwner)
{
    // The root is clicked as its menu pops up.
    items.OnClick = [this](TObject*) {
        // The handler gets this component as sender, not the root item.
        if (OnPopup)
            OnPopup(this);
    };
}

void TTBPopupMenu::Popup(int X, int Y)
{
    items.Popup(X, Y, trackButton == tbRightButton, alignment, false);
}
