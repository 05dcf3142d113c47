#pragma once

// The toolkit's dock manager: how a dock site lays out the controls docked into it and draws the
// grabber beside each, with a button that closes it.

#include "platform/ui/Controls.h"

#include <vector>

// Lays the visible controls docked into one site out over the site's client area, each in a zone
// of its own: side by side in a site at the top or bottom of its parent, one under the other in
// any other. In each zone a grabber of GrabberSize pixels runs down the left edge (side by side)
// or across the top (one under the other), holding a close button; a click on that button hides
// the docked control, and the others share its room.
class TDockTree
{
public:
    explicit TDockTree(TWinControl* ADockSite);
    virtual ~TDockTree() = default;
    TDockTree(const TDockTree&) = delete;
    TDockTree& operator=(const TDockTree&) = delete;

    TWinControl* DockSite() const { return dockSite; }
    // Whether the grabbers run across the tops of the zones, as they do unless the site sits at
    // the top or bottom of its parent.
    bool GrabbersOnTop() const;

    // The docked controls, in the order they came.
    int ClientCount() const { return static_cast<int>(clients.size()); }
    TControl* Clients(int index) const { return clients.at(static_cast<size_t>(index)); }
    void InsertControl(TControl* Control);
    void RemoveControl(TControl* Control);

    // Places the visible docked controls over Area (site client coordinates), as the site lays
    // its children out.
    void ResetBounds(const TRect& Area);
    // The zone a visible docked control had at the last layout, its grabber included; empty for
    // any other control.
    TRect ZoneRect(const TControl* Control) const;
    // The close button of a zone.
    virtual TRect CloseButtonRect(const TRect& Zone) const;

    // Draws the frame of each visible docked control on the site's canvas, after the site painted.
    virtual void PaintSite(TCanvas& Canvas);

    // The site's left button pressed and released at (X, Y) in its client coordinates; true when
    // the manager took it (a press on a close button, and the release that follows it), so that
    // the site does not hear of it.
    bool MouseDown(int X, int Y);
    bool MouseUp(int X, int Y);

protected:
    // Makes Rect, a zone, the part its docked control takes: the zone less its grabber.
    virtual void AdjustDockRect(const TControl* Control, TRect& Rect) const;
    // Draws the grabber of a docked control whose zone is Rect.
    virtual void PaintDockFrame(TCanvas& Canvas, TControl* Control, const TRect& Rect);

    int GrabberSize = 12;

private:
    struct TZone
    {
        TControl* control;
        TRect rect;
    };
    // The docked control whose close button lies under (X, Y), or none.
    TControl* CloseButtonAt(int X, int Y) const;

    TWinControl* dockSite;
    std::vector<TControl*> clients;
    std::vector<TZone> zones;
    TControl* closePressed = nullptr;
};

// The close glyph of a caption bar, as the window system draws it in a title: a raised button in
// the button face with a black cross.
void DrawCaptionCloseButton(TCanvas& Canvas, const TRect& Rect);
