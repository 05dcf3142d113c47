/*
 * Docks controls into a site and lets a TDockTree arrange them, draw their grabbers and react to
 * their close buttons. Docking adds a control to the manager's client list, and the site's
 * alignment then has ResetBounds turn the visible clients into zones. Painting and mouse handling
 * work from those stored zones, so they reflect the last layout and not later changes. The manager
 * holds plain pointers and owns none of the controls, so a control that leaves the site must be
 * taken out through RemoveControl.
 */
#include "platform/ui/DockTree.h"

#include "platform/ui/Edges.h"

#include <algorithm>

void TControl::ManualDock(TWinControl* NewDockSite)
{
    // Docking again into the same site changes nothing, so the control keeps its place in the
    // order.
    if (NewDockSite == hostDockSite)
        return;
    // Leaving the old site (RemoveControl) makes its manager forget the control.
    SetParent(NewDockSite);
    if (!NewDockSite)
        return;
    hostDockSite = NewDockSite;
    // A site without a manager still becomes the host; the control is then just a child of it.
    if (TDockTree* manager = NewDockSite->DockManager()) {
        manager->InsertControl(this);
        NewDockSite->AlignControls();
    }
}

void TWinControl::SetDockSite(bool value)
{
    if (dockSite == value)
        return;
    dockSite = value;
    UpdateDockManager();
}

void TWinControl::SetUseDockManager(bool value)
{
    if (useDockManager == value)
        return;
    useDockManager = value;
    UpdateDockManager();
}

std::unique_ptr<TDockTree> TWinControl::CreateDockManager()
{
    return std::make_unique<TDockTree>(this);
}

void TWinControl::UpdateDockManager()
{
    // The old manager goes first, taking its zones and any pending press with it. The new one is
    // filled from the site's child list, so the docked controls now follow the order of the
    // children.
    dockManager.reset();
    if (dockSite && useDockManager) {
        dockManager = CreateDockManager();
        for (TControl* control : controls)
            if (control->HostDockSite() == this)
                dockManager->InsertControl(control);
    }
    // A site may keep room for its docked controls' frames (a size panel's bar grows by a pixel).
    AlignControls();
    Invalidate();
}

TDockTree::TDockTree(TWinControl* ADockSite) : dockSite(ADockSite) {}

bool TDockTree::GrabbersOnTop() const
{
    // Any other alignment, including none, stacks the zones from top to bottom.
    return dockSite->Align() != alTop && dockSite->Align() != alBottom;
}

void TDockTree::InsertControl(TControl* Control)
{
    // Inserting twice is harmless; a duplicate would otherwise be given two zones.
    if (std::find(clients.begin(), clients.end(), Control) == clients.end())
        clients.push_back(Control);
}

void TDockTree::RemoveControl(TControl* Control)
{
    // The pointer must leave all three places that hold it, clients, zones and closePressed, or
    // later painting or a mouse release would use a control that is no longer here. The remaining
    // zones keep their size until the next ResetBounds.
    clients.erase(std::remove(clients.begin(), clients.end(), Control), clients.end());
    zones.erase(std::remove_if(zones.begin(), zones.end(),
                               [Control](const TZone& zone) { return zone.control == Control; }),
                zones.end());
    if (closePressed == Control)
        closePressed = nullptr;
    dockSite->Invalidate();
}

void TDockTree::ResetBounds(const TRect& Area)
{
    // Hidden controls stay in clients but get no zone, so they return to their old position when
    // shown again. With none visible the loop is skipped and nothing is divided by zero.
    std::vector<TControl*> shown;
    std::copy_if(clients.begin(), clients.end(), std::back_inserter(shown),
                 [](const TControl* control) { return control->Visible(); });
    zones.clear();
    const int count = static_cast<int>(shown.size());
    for (int i = 0; i < count; ++i) {
        // Equal shares, the remainder spread so that the zones fill the area exactly.
        TRect zone = Area;
        if (GrabbersOnTop()) {
            // Multiplying before dividing makes each zone start exactly where the previous one
            // ended: a height of 100 shared by three gives 0 to 33, 33 to 66 and 66 to 100.
            zone.Top = Area.Top + Area.Height() * i / count;
            zone.Bottom = Area.Top + Area.Height() * (i + 1) / count;
        } else {
            zone.Left = Area.Left + Area.Width() * i / count;
            zone.Right = Area.Left + Area.Width() * (i + 1) / count;
        }
        TControl* control = shown[static_cast<size_t>(i)];
        // The whole zone is stored before AdjustDockRect cuts the grabber off, since painting and
        // hit testing need the grabber's strip too.
        zones.push_back(TZone{control, zone});
        AdjustDockRect(control, zone);
        control->SetBounds(zone.Left, zone.Top, zone.Width(), zone.Height());
    }
    // The grabbers moved with the zones.
    dockSite->Invalidate();
}

TRect TDockTree::ZoneRect(const TControl* Control) const
{
    for (const TZone& zone : zones)
        if (zone.control == Control)
            return zone.rect;
    return TRect{};
}

void TDockTree::AdjustDockRect(const TControl* Control, TRect& Rect) const
{
    (void)Control;
    if (GrabbersOnTop())
        Rect.Top += GrabberSize;
    else
        Rect.Left += GrabberSize;
}

TRect TDockTree::CloseButtonRect(const TRect& Zone) const
{
    // At the right end of the strip, one pixel in from its borders: a zone with Right 100 and Top
    // 0 and a grabber of 12 gives (89, 1, 99, 11), a square of 10.
    if (GrabbersOnTop())
        return Rect(Zone.Right - GrabberSize + 1, Zone.Top + 1, Zone.Right - 1, Zone.Top + GrabberSize - 1);
    return Rect(Zone.Left + 1, Zone.Top + 1, Zone.Left + GrabberSize - 1, Zone.Top + GrabberSize - 1);
}

void TDockTree::PaintSite(TCanvas& Canvas)
{
    for (const TZone& zone : zones)
        PaintDockFrame(Canvas, zone.control, zone.rect);
}

void TDockTree::PaintDockFrame(TCanvas& Canvas, TControl* Control, const TRect& Rect)
{
    (void)Control;
    const TRect close = CloseButtonRect(Rect);
    // Two ridges along the grabber, up to the close button.
    for (int i = 0; i < 2; ++i) {
        // Each ridge is three pixels thick and the second starts where the first ends, at offsets
        // 3 to 6 and 6 to 9. The leading :: is needed because the parameter Rect hides the
        // function of that name.
        TRect ridge =
            GrabbersOnTop()
                ? ::Rect(Rect.Left + 2, Rect.Top + 3 + 3 * i, close.Left - 2, Rect.Top + 6 + 3 * i)
                : ::Rect(Rect.Left + 3 + 3 * i, close.Bottom + 2, Rect.Left + 6 + 3 * i, Rect.Bottom - 2);
        DrawEdge(Canvas, ridge, BDR_RAISEDINNER, BF_RECT);
    }
    DrawCaptionCloseButton(Canvas, close);
}

TControl* TDockTree::CloseButtonAt(int X, int Y) const
{
    for (const TZone& zone : zones) {
        const TRect close = CloseButtonRect(zone.rect);
        // Right and bottom are exclusive, as in the rectangles that are drawn.
        if (X >= close.Left && X < close.Right && Y >= close.Top && Y < close.Bottom)
            return zone.control;
    }
    return nullptr;
}

bool TDockTree::MouseDown(int X, int Y)
{
    closePressed = CloseButtonAt(X, Y);
    return closePressed != nullptr;
}

bool TDockTree::MouseUp(int X, int Y)
{
    // Cleared before anything else, so the press is over whatever Hide sets off.
    TControl* pressed = closePressed;
    closePressed = nullptr;
    if (!pressed)
        return false;
    // Released elsewhere, the press is given up, as a button's is.
    if (CloseButtonAt(X, Y) == pressed)
        pressed->Hide();
    // The release is taken even when it hides nothing, because the site never heard of the press.
    return true;
}

void DrawCaptionCloseButton(TCanvas& Canvas, const TRect& Rect)
{
    TRect inside = Rect;
    Canvas.Brush().SetStyle(bsSolid);
    Canvas.Brush().SetColor(ColorToRGB(clBtnFace));
    Canvas.FillRect(inside);
    // BF_ADJUST shrinks inside to what the border leaves, and the cross is measured from that.
    DrawEdge(Canvas, inside, EDGE_RAISED, BF_RECT | BF_ADJUST);
    // A cross two pixels thick, one pixel in from the edge.
    Canvas.Pen().SetStyle(psSolid);
    Canvas.Pen().SetColor(ColorToRGB(clBlack));
    // One pixel is left free on each side, so 6 by 6 pixels inside give a cross of size 4. A
    // button too small for that keeps only its face and border.
    const int size = std::min(inside.Width(), inside.Height()) - 2;
    if (size <= 0)
        return;
    const int left = inside.Left + (inside.Width() - size) / 2;
    const int top = inside.Top + (inside.Height() - size) / 2;
    // The second pass shifts both diagonals sideways by one pixel, one to the right and the other
    // to the left, which makes them two pixels thick.
    for (int thick = 0; thick < 2; ++thick) {
        Canvas.MoveTo(left + thick, top);
        Canvas.LineTo(left + thick + size, top + size);
        Canvas.MoveTo(left + size - 1 - thick, top);
        Canvas.LineTo(left - 1 - thick, top + size);
    }
}
