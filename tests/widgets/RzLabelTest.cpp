#include "widgets/RzLabel.h"

#include "platform/os/Process.h"
#include "platform/ui/ExtCtrls.h"
#include "tests/platform/PumpMessages.h"
#include "tests/support/FakeDesktopOpener.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

TEST(RzLabel, AnAngleIsKeptWithinATurnAndTurnsTheTextFlat)
{
    struct Case
    {
        int written;
        int angle;
        TRotation rotation;
    };
    const Case cases[] = {
        {0, 0, roNone},      {90, 90, roFlat},    {359, 359, roFlat}, {360, 0, roNone},
        {725, 5, roFlat},    {-90, 270, roFlat},  {-1, 359, roFlat},  {-360, 0, roNone},
        {-450, 270, roFlat}, {-725, 355, roFlat}, {-720, 0, roNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        TRzLabel label(nullptr);
        label.SetAngle(c.written);
        EXPECT_EQ(label.Angle(), c.angle);
        EXPECT_EQ(label.Rotation(), c.rotation);
    }
}

TEST(RzLabel, ARotationWrittenResetsTheAngleAndTheArcCentre)
{
    struct Case
    {
        TRotation from;
        TRotation to;
        int angle;
        TCenterPoint centre;
    };
    // Each from a label turned by 45 degrees around its lower left corner.
    const Case cases[] = {
        {roCurve, roNone, 0, cpLowerLeft},
        {roCurve, roFlat, 0, cpCenter},
        {roFlat, roCurve, 45, cpLowerLeft},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        TRzLabel label(nullptr);
        label.SetRotation(c.from);
        label.SetAngle(45);
        label.SetCenterPoint(cpLowerLeft);
        label.SetRotation(c.to);
        EXPECT_EQ(label.Rotation(), c.to);
        EXPECT_EQ(label.Angle(), c.angle);
        EXPECT_EQ(label.CenterPoint(), c.centre);
    }
}

TEST(RzLabel, AutoSizeFitsTheTextAndTheEdgeAroundIt)
{
    // The plain label gives the size of the text alone.
    TLabel plain(nullptr);
    plain.SetCaption("Volume");
    TRzLabel label(nullptr);
    // Left and top only: frame 1 each side, band 3 all round, a raised outer border 2 and a flat
    // inner border 1 on the left and the top.
    label.SetFrameSides(sdAllSides);
    label.SetBorderWidth(3);
    label.SetBorderOuter(fsRaised);
    label.SetBorderInner(fsFlat);
    label.SetBorderSides(SideBit(sdLeft) | SideBit(sdTop));
    label.SetCaption("Volume");
    // The width has a pixel more.
    EXPECT_EQ(label.Width(), plain.Width() + 1 + 1 + 3 + 3 + 2 + 1 + 1);
    EXPECT_EQ(label.Height(), plain.Height() + 1 + 1 + 3 + 3 + 2 + 1);
    EXPECT_EQ(label.ShrinkLabelByBorders(Rect(0, 0, 50, 40)),
              Rect(1 + 3 + 2 + 1, 1 + 3 + 2 + 1, 50 - 1 - 3, 40 - 1 - 3));

    // fsStatus borders are BevelWidth wide.
    label.SetBorderWidth(0);
    label.SetFrameSides(sdNoSides);
    label.SetBorderSides(sdAllSides);
    label.SetBorderOuter(fsStatus);
    label.SetBorderInner(fsNone);
    label.SetBevelWidth(4);
    EXPECT_EQ(label.Width(), plain.Width() + 8 + 1);
    EXPECT_EQ(label.Height(), plain.Height() + 8);
    label.SetBevelWidth(1);
    EXPECT_EQ(label.Width(), plain.Width() + 3);
    EXPECT_EQ(label.Height(), plain.Height() + 2);
}

// The pixels of a painted label, white behind black text, as a set of points of each colour.
using TPixels = std::map<TColor, std::set<std::pair<int, int>>>;

TPixels Paint(const std::function<void(TRzLabel&)>& style, int width = 80, int height = 30)
{
    TPanel parent(nullptr);
    parent.SetBounds(0, 0, width, height);
    auto* label = new TRzLabel(&parent);
    label->SetParent(&parent);
    label->SetAutoSize(false);
    label->SetBounds(0, 0, width, height);
    label->SetColor(clWhite);
    label->Font().SetColor(clBlack);
    label->SetHighlightColor(clYellow);
    label->SetShadowColor(clRed);
    label->SetCaption("Wx");
    style(*label);
    TBitmap picture;
    parent.PaintTo(picture);
    TPixels pixels;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            pixels[picture.Canvas().Pixels(x, y)].insert({x, y});
    return pixels;
}

std::set<std::pair<int, int>> Moved(const std::set<std::pair<int, int>>& points, int dx, int dy)
{
    std::set<std::pair<int, int>> moved;
    for (const auto& [x, y] : points)
        moved.insert({x + dx, y + dy});
    return moved;
}

// What the copies drawn at (dx, dy) in colour, one over the other in this order, show on the
// 80 x 30 label: each copy covers what the ones before it left at its points.
TPixels Layered(const std::set<std::pair<int, int>>& text,
                const std::vector<std::tuple<int, int, TColor>>& copies)
{
    std::map<std::pair<int, int>, TColor> shown;
    for (const auto& [dx, dy, color] : copies)
        for (const auto& point : Moved(text, dx, dy))
            if (point.first >= 0 && point.first < 80 && point.second >= 0 && point.second < 30)
                shown[point] = color;
    TPixels pixels;
    for (const auto& [point, color] : shown)
        pixels[color].insert(point);
    return pixels;
}

TEST(RzLabel, RaisedRecessedAndShadowedTextDrawOffsetCopies)
{
    // Plain text is drawn in one colour only, so its points are known from a plain label.
    const std::set<std::pair<int, int>> text = Paint([](TRzLabel&) {})[clBlack];
    ASSERT_FALSE(text.empty());
    struct Case
    {
        const char* name;
        std::function<void(TRzLabel&)> style;
        std::vector<std::tuple<int, int, TColor>> copies;
    };
    const Case cases[] = {
        {"raised",
         [](TRzLabel& l) { l.SetTextStyle(tsRaised); },
         {{1, 1, clRed}, {-1, -1, clYellow}, {0, 0, clBlack}}},
        {"raised light",
         [](TRzLabel& l) {
             l.SetTextStyle(tsRaised);
             l.SetLightTextStyle(true);
         },
         {{-1, -1, clYellow}, {0, 0, clBlack}}},
        {"recessed",
         [](TRzLabel& l) { l.SetTextStyle(tsRecessed); },
         {{1, 1, clYellow}, {-1, -1, clRed}, {0, 0, clBlack}}},
        {"shadow 3",
         [](TRzLabel& l) {
             l.SetTextStyle(tsShadow);
             l.SetShadowDepth(3);
         },
         {{3, 3, clRed}, {0, 0, clBlack}}},
        // A right-aligned text keeps the room of its copy: 3 pixels for this shadow, against 1
        // for the plain right-aligned text, so 2 left of it.
        {"shadow right",
         [](TRzLabel& l) {
             l.SetTextStyle(tsShadow);
             l.SetShadowDepth(3);
             l.SetAlignment(taRightJustify);
         },
         {}},
    };
    const std::set<std::pair<int, int>> rightText =
        Paint([](TRzLabel& l) { l.SetAlignment(taRightJustify); })[clBlack];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TPixels expected = c.copies.empty()
                               ? Layered(Moved(rightText, -2, 0), {{3, 3, clRed}, {0, 0, clBlack}})
                               : Layered(text, c.copies);
        TPixels shown = Paint(c.style);
        shown.erase(clWhite);
        EXPECT_EQ(shown, expected);
    }
}

// The points of text drawn upright in the labels' font with the point align names at (100, 100),
// each then turned with the square it covers counter-clockwise about that point by quarter
// turns and moved with the point to at.
std::set<std::pair<int, int>> TurnedInk(const std::string& text, unsigned align, int quarters, TPoint at)
{
    TBitmap upright;
    upright.SetSize(200, 200);
    upright.Canvas().Brush().SetStyle(bsClear);
    upright.Canvas().SetTextAlign(align);
    upright.Canvas().TextOut(100, 100, text);
    std::set<std::pair<int, int>> ink;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            if (upright.Canvas().Pixels(x, y) == clWhite)
                continue;
            int u = x - 100;
            int v = y - 100;
            for (int q = 0; q < quarters; ++q)
                std::tie(u, v) = std::pair{v, -u - 1};
            ink.insert({at.X + u, at.Y + v});
        }
    return ink;
}

// Text measured in the labels' font.
TSize Measured(const std::string& text)
{
    TCanvas canvas;
    return canvas.TextExtent(text);
}

TEST(RzLabel, TurnedTextRunsAtItsAngleAboutItsPoint)
{
    // A 40 x 80 label. A quarter of the height of "Pp" is h / 4 and the label's centre (20, 40).
    const int h = Measured("Pp").cy;
    const int w = Measured("Wx").cx;
    const int quarter = static_cast<int>(std::nearbyint(h / 4.0));
    struct Case
    {
        const char* name;
        int angle;
        TAlignment alignment;
        unsigned align;
        int quarters;
        TPoint at;
    };
    const Case cases[] = {
        // Up from the bottom edge, the baseline a quarter of the text's height right of the
        // centre, so that the letters, which lie left of it, straddle the centre.
        {"90 left", 90, taLeftJustify, TA_BASELINE, 1, {20 + quarter, 80}},
        {"90 centred", 90, taCenter, TA_BASELINE, 1, {20 + quarter, 80 - (80 - w) / 2}},
        {"90 right", 90, taRightJustify, TA_BASELINE, 1, {20 + quarter, w}},
        // Down from the top edge, the baseline left of the centre.
        {"270 left", 270, taLeftJustify, TA_BASELINE, 3, {20 - quarter, 0}},
        // Upside down, leftwards from the right edge, the baseline a quarter of the text's height
        // above the centre.
        {"180 left", 180, taLeftJustify, TA_BASELINE, 2, {40, 40 - h / 4}},
        // Upright, the top of the cell half the text's height above the centre.
        {"0 centred", 0, taCenter, TA_CENTER | TA_TOP, 0, {20, 40 - h / 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TPixels shown = Paint(
            [&](TRzLabel& l) {
                l.SetRotation(roFlat);
                l.SetAngle(c.angle);
                l.SetAlignment(c.alignment);
            },
            40, 80);
        std::set<std::pair<int, int>> expected;
        for (const auto& point : TurnedInk("Wx", c.align, c.quarters, c.at))
            if (point.first >= 0 && point.first < 40 && point.second >= 0 && point.second < 80)
                expected.insert(point);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(shown[clBlack], expected);
    }
}

TEST(RzLabel, TurnedShadowedTextDrawsItsCopiesAroundThePoint)
{
    // ShadowDepth 4: the point keeps half the depth, 2, off the bottom edge; the shadow lies 2
    // pixels down and right of the point and the text 2 up and left of it.
    const int h = Measured("Pp").cy;
    const TPoint at{20 + static_cast<int>(std::nearbyint(h / 4.0)), 80 - 2};
    TPixels shown = Paint(
        [](TRzLabel& l) {
            l.SetAngle(90);
            l.SetTextStyle(tsShadow);
            l.SetShadowDepth(4);
        },
        40, 80);
    shown.erase(clWhite);
    const auto text = TurnedInk("Wx", TA_BASELINE, 1, at);
    TPixels expected;
    for (const auto& [x, y] : Moved(text, 2, 2))
        if (x < 40 && y < 80)
            expected[clRed].insert({x, y});
    for (const auto& [x, y] : Moved(text, -2, -2)) {
        expected[clRed].erase({x, y});
        expected[clBlack].insert({x, y});
    }
    EXPECT_EQ(shown, expected);
}

TEST(RzLabel, ArcTextLaysEachCharacterAlongTheArc)
{
    // An 80 x 60 label around its centre (40, 30): the radii are 40 and 30, and a character sits
    // on its baseline the height of "Yy" inside the arc, turned with the arc.
    const int t = Measured("Yy").cy;
    struct Case
    {
        int angle;
        int quarters;
        TPoint at;
    };
    // At 0 degrees the character stands at the top; at 90 it lies on its side at the left.
    const Case cases[] = {{0, 0, {40, 30 - (30 - t)}}, {90, 1, {40 - (40 - t), 30}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        TPixels shown = Paint(
            [&](TRzLabel& l) {
                l.SetCaption("W");
                l.SetRotation(roCurve);
                l.SetAngle(c.angle);
            },
            80, 60);
        EXPECT_EQ(shown[clBlack], TurnedInk("W", TA_CENTER | TA_BASELINE, c.quarters, c.at));
    }
}

TEST(RzLabel, ArcTextRunsClockwiseByTheWidthOfAW)
{
    // The second character lies (width of "w" + 2) / 40 radians further clockwise than the first,
    // so right of and below it, upright turned by that much less.
    TPixels one = Paint(
        [](TRzLabel& l) {
            l.SetCaption("l");
            l.SetRotation(roCurve);
        },
        80, 60);
    TPixels two = Paint(
        [](TRzLabel& l) {
            l.SetCaption("ll");
            l.SetRotation(roCurve);
        },
        80, 60);
    ASSERT_FALSE(one[clBlack].empty());
    std::set<std::pair<int, int>> second;
    std::set_difference(two[clBlack].begin(), two[clBlack].end(), one[clBlack].begin(), one[clBlack].end(),
                        std::inserter(second, second.begin()));
    ASSERT_FALSE(second.empty());
    EXPECT_GT(second.begin()->first, one[clBlack].rbegin()->first);
}

TEST(RzLabel, ArcTextWithoutRoomForAnArcDrawsNothing)
{
    // A band as wide as half the label leaves the arc no radius to step along.
    TPixels shown = Paint(
        [](TRzLabel& l) {
            l.SetBorderWidth(20);
            l.SetBorderColor(clWhite);
            l.SetRotation(roCurve);
        },
        80, 30);
    EXPECT_TRUE(shown[clBlack].empty());
}

TEST(RzLabel, AutoSizeFitsTheBoxOfTheTurnedText)
{
    TLabel plain(nullptr);
    plain.SetCaption("Volume");
    const int w = plain.Width();
    const int h = plain.Height();
    // cos 45 = sin 45 = 0.7071; cos 80 = sin 10 = 0.1736, sin 80 = cos 10 = 0.9848. The width has
    // one pixel more.
    struct Case
    {
        TRotation rotation;
        int angle;
        TTextStyle style;
        int width;
        int height;
    };
    const int d45 = static_cast<int>(std::nearbyint(0.70710678 * (w + h)));
    const int shadow45 = static_cast<int>(std::nearbyint(0.70710678 * (w + h + 4)));
    const Case cases[] = {
        {roFlat, 0, tsNormal, w + 1, h},
        // Straight shadowed text takes the whole depth, 4, on both axes; flat turned text at 0
        // degrees none.
        {roNone, 0, tsShadow, w + 4 + 1, h + 4},
        {roFlat, 0, tsShadow, w + 1, h},
        {roFlat, 90, tsNormal, h + 1, w},
        {roFlat, 270, tsNormal, h + 1, w},
        {roFlat, 180, tsNormal, w + 1, h},
        {roFlat, 45, tsNormal, d45 + 1, d45},
        // The shadow adds half its depth, 2, to both before the turn.
        {roFlat, 45, tsShadow, shadow45 + 1, shadow45},
        {roFlat, 80, tsNormal, static_cast<int>(std::nearbyint(0.98480775 * h + 0.17364818 * w)) + 1,
         static_cast<int>(std::nearbyint(0.17364818 * h + 0.98480775 * w))},
        // As tall as at 80 degrees: the text runs nearly upright either way.
        {roFlat, 100, tsNormal, static_cast<int>(std::nearbyint(0.98480775 * h + 0.17364818 * w)) + 1,
         static_cast<int>(std::nearbyint(0.17364818 * h + 0.98480775 * w))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rotation << " " << c.angle << " " << c.style);
        TRzLabel label(nullptr);
        label.SetTextStyle(c.style);
        label.SetShadowDepth(4);
        label.SetRotation(c.rotation);
        label.SetAngle(c.angle);
        label.SetCaption("Volume");
        EXPECT_EQ(label.Width(), c.width);
        EXPECT_EQ(label.Height(), c.height);
    }
}

TEST(RzLabel, AutoSizeOfARightAlignedLabelKeepsItsRightEdge)
{
    TLabel plain(nullptr);
    plain.SetCaption("Volume");
    TRzLabel right(nullptr);
    right.SetAutoSize(false);
    right.SetAlignment(taRightJustify);
    right.SetBounds(100, 10, 200, 20);
    right.SetCaption("Volume");
    right.SetAutoSize(true);
    EXPECT_EQ(right.Left() + right.Width(), 300);
    EXPECT_EQ(right.Width(), plain.Width() + 1);
}

// The desktop replaced by a record of the addresses handed to it and an answer the test chooses.
class URLLabelTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SetUrlOpenerHook([this](const std::string& url) {
            Opened.push_back(url);
            return DesktopTakes;
        });
    }
    void TearDown() override { SetUrlOpenerHook(nullptr); }

    std::vector<std::string> Opened;
    bool DesktopTakes = true;
};

TEST_F(URLLabelTest, LooksLikeAnUnvisitedLink)
{
    TRzURLLabel label(nullptr);
    EXPECT_FALSE(label.Visited());
    EXPECT_EQ(label.Font().Color(), clHighlight);
    EXPECT_TRUE(label.Font().Style() & fsUnderline);
    EXPECT_EQ(label.Cursor(), crHandPoint);
}

TEST_F(URLLabelTest, AClickOpensTheAddressOrElseTheCaptionAndMarksTheLinkVisited)
{
    struct Case
    {
        const char* url;
        const char* caption;
        std::vector<std::string> opened;
    };
    const Case cases[] = {
        {"http://site.test/a", "http://caption.test/", {"http://site.test/a"}},
        {"", "http://caption.test/", {"http://caption.test/"}},
        {"  ", "mailto:me@site.test", {"mailto:me@site.test"}},
        {" \t", " ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.url) + " / " + c.caption);
        Opened.clear();
        TRzURLLabel label(nullptr);
        label.SetURL(c.url);
        label.SetCaption(c.caption);
        bool clickedFirst = false;
        label.OnClick = [&](TObject*) { clickedFirst = Opened.empty(); };
        label.Click();
        EXPECT_TRUE(clickedFirst);
        EXPECT_EQ(Opened, c.opened);
        EXPECT_EQ(label.Visited(), !c.opened.empty());
        EXPECT_EQ(label.Font().Color(), c.opened.empty() ? clHighlight : clPurple);
    }
}

// The desktop's opener takes the address but finds no browser for it: the link is as it was
// before the click, and the click's handler hears of it, also when the label has gone since.
TEST_F(URLLabelTest, AnAddressTheDesktopFindsNoBrowserForIsToldAndLeavesTheLinkAsItWas)
{
    SetUrlOpenerHook(nullptr);
    const FakeDesktopOpener desktop("4");
    struct Case
    {
        const char* what;
        bool visitedBefore;
        bool labelStays;
    };
    const Case cases[] = {
        {"never visited", false, true}, {"visited before", true, true}, {"label gone", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto label = std::make_unique<TRzURLLabel>(nullptr);
        label->SetURL("http://site.test/");
        label->SetVisited(c.visitedBefore);
        std::vector<std::string> told;
        label->OnOpenFailed = [&told](const std::string& target) { told.push_back(target); };
        label->Click();
        EXPECT_TRUE(label->Visited());
        if (!c.labelStays)
            label.reset();
        EXPECT_TRUE(PumpMessagesUntil([&] { return !told.empty(); }));
        EXPECT_TRUE(HandleQueuedMessages());
        EXPECT_EQ(told, std::vector<std::string>{"http://site.test/"});
        if (label) {
            EXPECT_EQ(label->Visited(), c.visitedBefore);
        }
    }
}

// A page (".htm", in any letter case) that no program opened is offered to the desktop's chooser
// of a program for it, and once the chooser came up nothing more is said; other addresses, or a
// desktop without a chooser, tell the click's handler as before. The desktop refuses the address at
// once, or takes it and then finds no browser (its opener ends with 4).
TEST_F(URLLabelTest, APageNoProgramOpenedGoesToTheDesktopsChooserWhereItHasOne)
{
    struct Case
    {
        const char* url;
        bool refusedAtOnce;
        bool chooser;
        std::vector<std::string> offered;
        std::vector<std::string> told;
    };
    const std::string page = "http://site.test/index.htm";
    const std::string upper = "http://site.test/INDEX.HTM";
    const std::string other = "http://site.test/page.html";
    const Case cases[] = {
        {page.c_str(), true, true, {page}, {}},  {upper.c_str(), true, true, {upper}, {}},
        {page.c_str(), false, true, {page}, {}}, {page.c_str(), false, false, {page}, {page}},
        {other.c_str(), true, true, {}, {}},     {other.c_str(), false, true, {}, {other}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.url) + (c.refusedAtOnce ? ", refused" : ", no browser") +
                     (c.chooser ? ", chooser" : ", no chooser"));
        std::vector<std::string> offered;
        SetOpenWithHook([&](const std::string& url) {
            offered.push_back(url);
            return c.chooser;
        });
        std::optional<FakeDesktopOpener> desktop;
        if (c.refusedAtOnce) {
            DesktopTakes = false;
        } else {
            SetUrlOpenerHook(nullptr);
            desktop.emplace("4");
        }
        TRzURLLabel label(nullptr);
        label.SetURL(c.url);
        std::vector<std::string> told;
        label.OnOpenFailed = [&told](const std::string& target) { told.push_back(target); };
        label.Click();
        if (!c.refusedAtOnce) {
            EXPECT_TRUE(PumpMessagesUntil([&] { return !told.empty() || !offered.empty(); }));
        }
        EXPECT_TRUE(HandleQueuedMessages());
        EXPECT_EQ(offered, c.offered);
        EXPECT_EQ(told, c.told);
        EXPECT_FALSE(label.Visited());
        SetOpenWithHook(nullptr);
        SetUp();
        DesktopTakes = true;
    }
}

TEST_F(URLLabelTest, StaysUnvisitedWhenTheAddressIsNotOpened)
{
    struct Case
    {
        const char* url;
        bool desktopTakes;
    };
    // The desktop has no browser; or it would take anything, but a file is no web address.
    const Case cases[] = {{"http://site.test/", false}, {"file:///etc/passwd", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        DesktopTakes = c.desktopTakes;
        TRzURLLabel label(nullptr);
        label.SetURL(c.url);
        label.Click();
        EXPECT_FALSE(label.Visited());
    }
}

} // namespace
