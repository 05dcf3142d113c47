#include "toolbars/TB2Common.h"

#include "platform/ui/SystemSettings.h"

#include <algorithm>

namespace {

// Desktops that do not say how long a submenu waits open it after this long.
constexpr int FallbackMenuShowDelay = 400;

bool Overlaps(const TRect& a, const TRect& b)
{
    return std::max(a.Left, b.Left) < std::min(a.Right, b.Right) &&
           std::max(a.Top, b.Top) < std::min(a.Bottom, b.Bottom);
}

bool Contains(const TRect& outer, const TRect& inner)
{
    return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right &&
           inner.Bottom <= outer.Bottom;
}

// How many of the opening toolbar's items a popup at bounds would hide entirely.
int CoveredViewers(const TTBPopupPlacementRequest& request, const TRect& bounds)
{
    return static_cast<int>(std::count_if(request.ParentViewers.begin(), request.ParentViewers.end(),
                                          [&](const TRect& viewer) { return Contains(bounds, viewer); }));
}

// A chevron's popup opens toward the inside of its window: left of a vertical toolbar's chevron
// unless the window ends there, below a horizontal one ending at the chevron unless the window's
// left edge comes first, in which case it starts at that edge.
TPoint InsideWindow(const TTBPopupPlacementRequest& request, TPoint at)
{
    const TRect& window = request.Window;
    if (window.Width() <= 0 || window.Height() <= 0)
        return at;
    const int width = request.Size.cx;
    if (request.VerticalToolbar) {
        if (at.X < window.Left)
            at.X = request.Item.Right;
    } else {
        at.X = std::max(std::min(at.X, window.Right - width), window.Left);
    }
    return at;
}

TPoint FirstPosition(const TTBPopupPlacementRequest& request)
{
    const TRect& item = request.Item;
    const int width = request.Size.cx;
    switch (request.Origin) {
    case TTBPopupOrigin::Point:
        if (request.Alignment == TTBPopupAlignment::Right)
            return Point(item.Left - width, item.Top);
        if (request.Alignment == TTBPopupAlignment::Centre)
            return Point(item.Left - width / 2, item.Top);
        return Point(item.Left, item.Top);
    case TTBPopupOrigin::Beside:
        return Point(item.Right - 3, item.Top - 3);
    case TTBPopupOrigin::Chevron:
        return InsideWindow(request, request.VerticalToolbar ? Point(item.Left - width, item.Top)
                                                             : Point(item.Right - width, item.Bottom));
    case TTBPopupOrigin::VerticalItem:
        return Point(item.Left - width, item.Top);
    case TTBPopupOrigin::BelowItem:
        return Point(request.MenuDropRight ? item.Right - width : item.Left, item.Bottom);
    }
    return {};
}

bool OpensFromVerticalToolbar(const TTBPopupPlacementRequest& request)
{
    return request.Origin == TTBPopupOrigin::VerticalItem ||
           (request.Origin == TTBPopupOrigin::Chevron && request.VerticalToolbar);
}

// Near the monitor's bottom a popup opens above its item when there is room there; in any case
// it ends up inside the monitor from top to bottom.
int FitVertically(const TTBPopupPlacementRequest& request, int y)
{
    const TRect& monitor = request.Monitor;
    const int height = request.Size.cy;
    if (!OpensFromVerticalToolbar(request) && y + height > monitor.Bottom) {
        const int bottom =
            request.Origin == TTBPopupOrigin::Beside ? request.Item.Bottom + 3 : request.Item.Top;
        if (bottom - height >= monitor.Top)
            y = bottom - height;
    }
    y = std::min(y, monitor.Bottom - height);
    return std::max(y, monitor.Top);
}

// A submenu opens right of its menu unless that passes the monitor or its menu opened left;
// once menus go left they keep going left, until the left edge sends one back to the right.
int FitBeside(const TTBPopupPlacementRequest& request, int x, bool& openedLeft)
{
    const TRect& item = request.Item;
    const TRect& monitor = request.Monitor;
    const int width = request.Size.cx;
    const int left = item.Left + 3 - width;
    openedLeft = x + width > monitor.Right || request.ParentOpenedLeft;
    if (openedLeft && request.ParentOpenedLeft && left < monitor.Left)
        openedLeft = x + width > monitor.Right;
    if (openedLeft)
        x = left;
    return std::max(x, monitor.Left);
}

int FitHorizontally(const TTBPopupPlacementRequest& request, int x)
{
    const TRect& monitor = request.Monitor;
    const int width = request.Size.cx;
    const bool atPoint = request.Origin == TTBPopupOrigin::Point;
    if (atPoint && request.Alignment == TTBPopupAlignment::Right && x < monitor.Left)
        x += width;
    if (x + width > monitor.Right)
        x = atPoint && request.Alignment == TTBPopupAlignment::Left ? x - width : monitor.Right - width;
    return std::max(x, monitor.Left);
}

// A popup should leave the toolbar that opened it usable: it moves to the other side of the
// item when that hides fewer of the toolbar's items or when it would cover the item itself.
TRect KeepToolbarVisible(const TTBPopupPlacementRequest& request, TRect bounds)
{
    const TRect& item = request.Item;
    const TRect& monitor = request.Monitor;
    const int width = request.Size.cx;
    const int height = request.Size.cy;
    const auto at = [&](int x, int y) { return Rect(x, y, x + width, y + height); };
    const auto better = [&](const TRect& other) {
        return CoveredViewers(request, other) < CoveredViewers(request, bounds) || Overlaps(bounds, item);
    };
    if (OpensFromVerticalToolbar(request)) {
        const TRect right = at(item.Right, bounds.Top);
        if (right.Left >= monitor.Left && right.Right <= monitor.Right && better(right))
            bounds = right;
        if (Overlaps(bounds, item)) {
            const int y = item.Bottom + height > monitor.Bottom ? item.Top - height : item.Bottom;
            bounds = at(bounds.Left, std::max(y, monitor.Top));
        }
    } else {
        const TRect above = at(bounds.Left, item.Top - height);
        if (above.Top >= monitor.Top && above.Bottom <= monitor.Bottom && better(above))
            bounds = above;
        if (Overlaps(bounds, item)) {
            const int x = item.Right + width > monitor.Right ? item.Left - width : item.Right;
            bounds = at(std::max(x, monitor.Left), bounds.Top);
        }
    }
    return bounds;
}

int AnimateDirection(const TTBPopupPlacementRequest& request, const TRect& bounds)
{
    const TRect& item = request.Item;
    if (request.Origin == TTBPopupOrigin::Beside)
        return bounds.Left + bounds.Right < item.Left + item.Right ? tbadLeft : tbadRight;
    int direction = 0;
    if (bounds.Top >= item.Bottom)
        direction = tbadDown;
    else if (bounds.Bottom <= item.Top)
        direction = tbadUp;
    if (bounds.Left >= item.Right)
        direction |= tbadRight;
    else if (bounds.Right <= item.Left)
        direction |= tbadLeft;
    return direction;
}

} // namespace

int GetMenuShowDelay()
{
    return std::max(0, SystemSettings().MenuShowDelay.value_or(FallbackMenuShowDelay));
}

TTBPopupPlacement PlacePopup(const TTBPopupPlacementRequest& request)
{
    TTBPopupPlacement placement;
    const TPoint first = FirstPosition(request);
    const int y = FitVertically(request, first.Y);
    const int x = request.Origin == TTBPopupOrigin::Beside ? FitBeside(request, first.X, placement.OpenedLeft)
                                                           : FitHorizontally(request, first.X);
    placement.Bounds = Rect(x, y, x + request.Size.cx, y + request.Size.cy);
    if (request.Origin != TTBPopupOrigin::Beside)
        placement.Bounds = KeepToolbarVisible(request, placement.Bounds);
    placement.AnimateDirection = AnimateDirection(request, placement.Bounds);
    return placement;
}
