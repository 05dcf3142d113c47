#include "widgets/RzLabel.h"

#include "platform/os/Process.h"
#include "platform/vcl/ExtCtrls.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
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
    EXPECT_EQ(label.Width(), plain.Width() + 1 + 1 + 3 + 3 + 2 + 1);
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
    EXPECT_EQ(label.Width(), plain.Width() + 8);
    EXPECT_EQ(label.Height(), plain.Height() + 8);
}

// The pixels of a painted label, white behind black text, as a set of points of each colour.
using TPixels = std::map<TColor, std::set<std::pair<int, int>>>;

TPixels Paint(const std::function<void(TRzLabel&)>& style)
{
    TPanel parent(nullptr);
    parent.SetBounds(0, 0, 80, 30);
    auto* label = new TRzLabel(&parent);
    label->SetParent(&parent);
    label->SetAutoSize(false);
    label->SetBounds(0, 0, 80, 30);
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
