#pragma once

// The desktop rules the toolbar kit shares: how long a submenu waits before it opens and where
// a popup window goes on its monitor's work area.

#include "platform/ui/Types.h"

#include <vector>

// Milliseconds the pointer rests on a submenu item before its submenu opens: the desktop's own
// delay, or 400 when the desktop has none; never negative.
int GetMenuShowDelay();

// Where a popup opens against what opened it.
enum class TTBPopupOrigin
{
    Point,       // at a screen point (a popup menu)
    Beside,      // beside the item of a menu that opened it (a submenu)
    Chevron,     // from a toolbar's chevron
    BelowItem,   // from a horizontal toolbar or menu bar: below the item
    VerticalItem // from a vertical toolbar: left of the item
};

enum class TTBPopupAlignment
{
    Left,
    Right,
    Centre
};

// Slide directions of a popup's animation, combined as bits.
enum TTBAnimationDirection : int
{
    tbadLeft = 0x01,
    tbadRight = 0x02,
    tbadDown = 0x04,
    tbadUp = 0x08
};

struct TTBPopupPlacementRequest
{
    TTBPopupOrigin Origin = TTBPopupOrigin::Point;
    // The opening item's rectangle on the screen; for a point, the point as a rectangle of no size.
    TRect Item;
    // The work area the popup must stay in.
    TRect Monitor;
    // The popup's laid-out size.
    TSize Size;
    // Where the popup sits against the point (Point only).
    TTBPopupAlignment Alignment = TTBPopupAlignment::Left;
    // The chevron's toolbar is vertical (Chevron only).
    bool VerticalToolbar = false;
    // The client area, on the screen, of the window the chevron's toolbar docks in, which its popup
    // keeps inside as far as it fits; empty when the toolbar has no window (Chevron only).
    TRect Window;
    // The desktop drops menus right-aligned with their item (BelowItem only).
    bool MenuDropRight = false;
    // The menu this submenu opens from itself opened to the left (Beside only).
    bool ParentOpenedLeft = false;
    // The screen rectangles of the opening toolbar's shown items, which the popup should not cover.
    std::vector<TRect> ParentViewers;
};

struct TTBPopupPlacement
{
    TRect Bounds;
    // A submenu that went to the left of its menu: its own submenus prefer the left too.
    bool OpenedLeft = false;
    // The TTBAnimationDirection bits the popup slides in.
    int AnimateDirection = 0;
};

TTBPopupPlacement PlacePopup(const TTBPopupPlacementRequest& request);
