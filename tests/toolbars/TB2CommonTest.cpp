/*
 * Checks where a popup lands on the screen and how long a menu waits before it shows. For
 * placement, small helpers build a request, PlacePopup turns it into bounds, a side and an
 * animation direction, and these are compared with literal values from one table. The cases cover
 * popups at a point, from toolbar items, from chevrons and beside menu items, mostly with the same
 * monitor and popup size so that the numbers can be followed by hand. The delay test instead
 * changes the shared system settings, and therefore puts the old value back at its end.
 */
#include "toolbars/TB2Common.h"

#include "platform/ui/SystemSettings.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

// Its edges turn up directly in the expected bounds: a popup 200 wide pushed back from the right
// edge starts at 1024 - 200 = 824, and one 300 high pushed up from the bottom starts at 768 - 300
// = 468.
constexpr TRect WorkArea{0, 0, 1024, 768};
constexpr TSize Popup{200, 300};

struct PlacementCase
{
    std::string Name;
    TTBPopupPlacementRequest Request;
    TRect Bounds;
    // Expected true just for submenus that end up on the left of their item. A popup that goes
    // left of a point or of a vertical toolbar still expects false, though its direction is
    // tbadLeft.
    bool OpenedLeft;
    // A set of tbad flags: popups aligned left or right at a point combine a vertical and a
    // horizontal one, the other cases have a single one.
    int Direction;
};

TTBPopupPlacementRequest AtPoint(TPoint point, TTBPopupAlignment alignment, TRect monitor = WorkArea)
{
    TTBPopupPlacementRequest request;
    request.Origin = TTBPopupOrigin::Point;
    // An item without width or height: both corners are the point, so its left and right edges
    // coincide and the alignment alone decides which way the popup extends.
    request.Item = Rect(point.X, point.Y, point.X, point.Y);
    request.Monitor = monitor;
    request.Size = Popup;
    request.Alignment = alignment;
    return request;
}

// Alignment keeps its default here. As the size comes before the monitor, a case that changes just
// the monitor has to pass Popup as well.
TTBPopupPlacementRequest From(TTBPopupOrigin origin, TRect item, TSize size = Popup, TRect monitor = WorkArea)
{
    TTBPopupPlacementRequest request;
    request.Origin = origin;
    request.Item = item;
    request.Monitor = monitor;
    request.Size = size;
    return request;
}

// Works on its own copy of the request, so a case can set the rarer fields inside the table. The
// change is a plain function pointer, to which only a lambda without captures converts.
TTBPopupPlacementRequest With(TTBPopupPlacementRequest request, void (*change)(TTBPopupPlacementRequest&))
{
    change(request);
    return request;
}

TEST(PopupPlacement, PopupsStayOnTheWorkAreaAndClearOfTheirToolbar)
{
    using O = TTBPopupOrigin;
    using A = TTBPopupAlignment;
    // Submenus overlap their item by 3 pixels and start 3 above it: for an item (100, 100)-(250,
    // 120) that is 250 - 3 = 247 and 100 - 3 = 97, and to the left of an item at 900 it is 900 + 3
    // - 200 = 703. With no room below, the bottom is aligned instead: 620 + 3 = 623, so the top is
    // 323.
    const std::vector<PlacementCase> cases = {
        // At a point: the alignment decides which corner sits on the point.
        {"point left", AtPoint({300, 200}, A::Left), {300, 200, 500, 500}, false, tbadDown | tbadRight},
        {"point right", AtPoint({300, 200}, A::Right), {100, 200, 300, 500}, false, tbadDown | tbadLeft},
        {"point centre", AtPoint({300, 200}, A::Centre), {200, 200, 400, 500}, false, tbadDown},
        {"point left past the right edge flips left of the point",
         AtPoint({900, 200}, A::Left),
         {700, 200, 900, 500},
         false,
         tbadDown | tbadLeft},
        {"point right past a left panel flips right of the point",
         AtPoint({100, 200}, A::Right, {64, 0, 1024, 768}),
         {100, 200, 300, 500},
         false,
         tbadDown | tbadRight},
        {"point centre past the right edge ends at it",
         AtPoint({1000, 200}, A::Centre),
         {824, 200, 1024, 500},
         false,
         tbadDown},
        {"point near the bottom opens above",
         AtPoint({300, 700}, A::Left),
         {300, 400, 500, 700},
         false,
         tbadUp | tbadRight},
        // Below a horizontal toolbar's button.
        {"below", From(O::BelowItem, {100, 20, 150, 40}), {100, 40, 300, 340}, false, tbadDown},
        {"below, right-aligned drop",
         With(From(O::BelowItem, {500, 20, 550, 40}),
              [](TTBPopupPlacementRequest& r) { r.MenuDropRight = true; }),
         {350, 40, 550, 340},
         false,
         tbadDown},
        {"below, past the right edge",
         From(O::BelowItem, {950, 20, 1000, 40}),
         {824, 40, 1024, 340},
         false,
         tbadDown},
        {"near the bottom opens above the button",
         From(O::BelowItem, {100, 700, 150, 720}),
         {100, 400, 300, 700},
         false,
         tbadUp},
        {"room neither below nor above: beside the button",
         From(O::BelowItem, {100, 300, 150, 320}, {200, 500}),
         {150, 268, 350, 768},
         false,
         tbadRight},
        {"above when below hides more of the toolbar's buttons",
         With(From(O::BelowItem, {100, 400, 150, 420}),
              [](TTBPopupPlacementRequest& r) {
                  // Below, the popup would fit, as 420 + 300 = 720 is within 768, but it would
                  // cover both of these buttons. Above, from 400 - 300 = 100 to 400, it covers
                  // neither.
                  r.ParentViewers = {{100, 422, 150, 442}, {160, 422, 210, 442}};
              }),
         {100, 100, 300, 400},
         false,
         tbadUp},
        // From a vertical toolbar: to the item's left, else its right.
        {"vertical toolbar",
         From(O::VerticalItem, {900, 100, 940, 120}),
         {700, 100, 900, 400},
         false,
         tbadLeft},
        {"vertical toolbar at the left edge opens right",
         From(O::VerticalItem, {64, 100, 104, 120}, Popup, {64, 0, 1024, 768}),
         {104, 100, 304, 400},
         false,
         tbadRight},
        // Chevrons.
        {"chevron", From(O::Chevron, {980, 10, 1000, 30}), {800, 30, 1000, 330}, false, tbadDown},
        // Inside the window the toolbar docks in, which starts at 100 and ends at 700.
        {"chevron near the window's left edge opens right to stay in the window",
         With(From(O::Chevron, {230, 10, 242, 30}),
              [](TTBPopupPlacementRequest& r) {
                  // Ending at the chevron's right edge, the popup would start at 242 - 200 = 42,
                  // outside the window. The expected left is the window's own edge, 100.
                  r.Window = {100, 0, 700, 600};
              }),
         {100, 30, 300, 330},
         false,
         tbadDown},
        {"chevron with room on its left keeps to it in the window",
         With(From(O::Chevron, {600, 10, 612, 30}),
              [](TTBPopupPlacementRequest& r) {
                  // Here 612 - 200 = 412 lies inside the window, so the popup keeps its right edge
                  // on the chevron's.
                  r.Window = {100, 0, 700, 600};
              }),
         {412, 30, 612, 330},
         false,
         tbadDown},
        {"vertical chevron at the window's left edge opens right",
         With(From(O::Chevron, {105, 300, 125, 312}),
              [](TTBPopupPlacementRequest& r) {
                  // To the left, the popup would start at 105 - 200 = -95, so it starts at the
                  // chevron's right edge, 125, and ends at 325, well before 700.
                  r.Window = {100, 0, 700, 700};
                  r.VerticalToolbar = true;
              }),
         {125, 300, 325, 600},
         false,
         tbadRight},
        {"vertical chevron near the bottom",
         With(From(O::Chevron, {10, 700, 30, 720}),
              [](TTBPopupPlacementRequest& r) { r.VerticalToolbar = true; }),
         {30, 468, 230, 768},
         false,
         tbadRight},
        // Submenus beside their menu's item.
        {"submenu", From(O::Beside, {100, 100, 250, 120}), {247, 97, 447, 397}, false, tbadRight},
        {"submenu with no room on the right",
         From(O::Beside, {900, 100, 1000, 120}),
         {703, 97, 903, 397},
         true,
         tbadLeft},
        {"submenu of a menu that opened left",
         With(From(O::Beside, {500, 100, 650, 120}),
              [](TTBPopupPlacementRequest& r) { r.ParentOpenedLeft = true; }),
         {303, 97, 503, 397},
         true,
         tbadLeft},
        {"submenu of a menu that opened left, at the left edge",
         With(From(O::Beside, {100, 100, 250, 120}),
              [](TTBPopupPlacementRequest& r) { r.ParentOpenedLeft = true; }),
         {247, 97, 447, 397},
         false,
         tbadRight},
        {"submenu near the bottom ends level with its item",
         From(O::Beside, {100, 600, 250, 620}),
         {247, 323, 447, 623},
         false,
         tbadRight},
        {"submenu fitting neither side",
         From(O::Beside, {100, 100, 250, 120}, {300, 300}, {0, 0, 400, 768}),
         {0, 97, 300, 397},
         true,
         tbadLeft},
    };
    for (const PlacementCase& c : cases) {
        // Adds the case's name to a failure of any of the three checks below, which don't stop the
        // loop.
        SCOPED_TRACE(c.Name);
        const TTBPopupPlacement placement = PlacePopup(c.Request);
        EXPECT_EQ(placement.Bounds, c.Bounds);
        EXPECT_EQ(placement.OpenedLeft, c.OpenedLeft);
        EXPECT_EQ(placement.AnimateDirection, c.Direction);
    }
}

TEST(MenuShowDelay, TheDesktopsDelayOr400WhenItHasNone)
{
    // A reference into the shared settings: assigning to it changes what GetMenuShowDelay reads.
    std::optional<int>& delay = SystemSettings().MenuShowDelay;
    // A copy, taken before the first case overwrites the setting.
    const std::optional<int> saved = delay;
    // An absent delay and a delay of 0 differ: the first gives 400, the second stays 0. A negative
    // one is raised to 0.
    const std::vector<std::pair<std::optional<int>, int>> cases = {
        {std::nullopt, 400}, {250, 250}, {0, 0}, {-20, 0}};
    for (const auto& [desktop, expected] : cases) {
        delay = desktop;
        EXPECT_EQ(GetMenuShowDelay(), expected) << desktop.value_or(-1);
    }
    // Without this, the last case's -20 would stay in the settings for tests that run later in the
    // same process.
    delay = saved;
}

} // namespace
