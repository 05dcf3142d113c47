#include "widgets/RzPanel.h"

#include "platform/ui/Forms.h"
#include "platform/ui/SimulatedInput.h"
#include "platform/ui/StdCtrls.h"

#include <gtest/gtest.h>
#include <set>
#include <utility>
#include <vector>

namespace {

// A panel whose painting the test runs itself.
class PaintedPanel : public TRzPanel
{
public:
    PaintedPanel() : TRzPanel(nullptr) {}
    using TRzPanel::Paint;
};

struct ChildAreaCase
{
    const char* name;
    TFrameStyle outer;
    TFrameStyle inner;
    TSides frameSides;
    int borderWidth;
    TRect child;
};

class PanelChildArea : public testing::TestWithParam<ChildAreaCase>
{
};

} // namespace

TEST_P(PanelChildArea, ChildrenFillWhatTheEdgeLeaves)
{
    const ChildAreaCase& c = GetParam();
    TRzPanel panel(nullptr);
    panel.SetBounds(0, 0, 100, 60);
    panel.SetBorderOuter(c.outer);
    panel.SetBorderInner(c.inner);
    panel.SetFrameSides(c.frameSides);
    panel.SetBorderWidth(c.borderWidth);
    TPanel child(nullptr);
    child.SetParent(&panel);
    child.SetAlign(alClient);
    EXPECT_EQ(child.BoundsRect(), c.child);
    child.SetParent(nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, PanelChildArea,
    testing::Values(
        // The mixer's panel: a one-pixel status border all round.
        ChildAreaCase{"Status", fsStatus, fsNone, sdNoSides, 0, Rect(1, 1, 99, 59)},
        ChildAreaCase{"Nothing", fsNone, fsNone, sdNoSides, 0, Rect(0, 0, 100, 60)},
        // Frame on the top (1), raised outer border (2), band (3), lowered inner border (2).
        ChildAreaCase{"AllLayers", fsRaised, fsLowered, SideBit(sdTop), 3, Rect(7, 8, 93, 53)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Panel, WithoutBordersPaintsOnlyItsColour)
{
    PaintedPanel panel;
    panel.SetBounds(0, 0, 20, 10);
    panel.SetBorderOuter(fsNone);
    panel.SetColor(clWhite);
    panel.Paint();
    for (auto [x, y] : {std::pair{0, 0}, std::pair{19, 9}, std::pair{10, 5}, std::pair{19, 0}})
        EXPECT_EQ(panel.Canvas().Pixels(x, y), clWhite) << x << ", " << y;
}

TEST(Panel, KeepsItsBottomOrRightEdgeWhenAlignedThere)
{
    TRzPanel bottom(nullptr);
    bottom.SetBounds(0, 300, 100, 167);
    bottom.SetAlign(alBottom);
    bottom.SetHeight(200);
    EXPECT_EQ(bottom.BoundsRect(), Rect(0, 267, 100, 467));

    TRzPanel right(nullptr);
    right.SetBounds(400, 0, 100, 50);
    right.SetAlign(alRight);
    right.SetWidth(60);
    EXPECT_EQ(right.BoundsRect(), Rect(440, 0, 500, 50));

    // Aligned elsewhere, the top-left corner stays.
    TRzPanel top(nullptr);
    top.SetBounds(0, 300, 100, 167);
    top.SetAlign(alTop);
    top.SetHeight(200);
    EXPECT_EQ(top.BoundsRect(), Rect(0, 300, 100, 500));
}

TEST(Panel, ADisabledCaptionIsEmbossed)
{
    // The grey text lies where the enabled text lies; the light copy is the same text one pixel
    // down and right, showing where the grey one does not cover it.
    auto paint = [](bool enabled) {
        auto panel = std::make_unique<PaintedPanel>();
        panel->SetBounds(0, 0, 60, 24);
        panel->SetBorderOuter(fsNone);
        panel->SetColor(clBlue);
        panel->Font().SetColor(clBlack);
        panel->SetCaption("Ho");
        panel->SetEnabled(enabled);
        panel->Paint();
        return panel;
    };
    auto pixelsOf = [](PaintedPanel& panel, TColor color) {
        std::set<std::pair<int, int>> found;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 60; ++x)
                if (panel.Canvas().Pixels(x, y) == color)
                    found.insert({x, y});
        return found;
    };
    auto enabled = paint(true);
    auto disabled = paint(false);
    const auto text = pixelsOf(*enabled, clBlack);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(pixelsOf(*disabled, ColorToRGB(clGrayText)), text);
    const auto light = pixelsOf(*disabled, ColorToRGB(clBtnHighlight));
    ASSERT_FALSE(light.empty());
    for (auto [x, y] : light)
        EXPECT_TRUE(text.count({x - 1, y - 1})) << x << ", " << y;
    EXPECT_TRUE(pixelsOf(*disabled, clBlack).empty());
}

TEST(Panel, EnablingItEnablesEveryChild)
{
    TRzPanel panel(nullptr);
    TButton wasEnabled(nullptr);
    TButton wasDisabled(nullptr);
    wasEnabled.SetParent(&panel);
    wasDisabled.SetParent(&panel);
    wasDisabled.SetEnabled(false);
    panel.SetEnabled(false);
    EXPECT_FALSE(wasEnabled.Enabled());
    EXPECT_FALSE(wasDisabled.Enabled());
    panel.SetEnabled(true);
    EXPECT_TRUE(wasEnabled.Enabled());
    EXPECT_TRUE(wasDisabled.Enabled());
    wasEnabled.SetParent(nullptr);
    wasDisabled.SetParent(nullptr);
}

TEST(StatusBar, MadeInCodeIsBorderless19High)
{
    TRzStatusBar bar(nullptr);
    EXPECT_TRUE(bar.AutoStyle());
    EXPECT_EQ(bar.Height(), 19);
    EXPECT_EQ(bar.Align(), alBottom);
    EXPECT_EQ(bar.BorderOuter(), fsNone);
    EXPECT_EQ(bar.BorderInner(), fsNone);
    EXPECT_EQ(bar.FrameSides(), sdNoSides);
    EXPECT_EQ(bar.BorderWidth(), 0);

    bar.SetBorderOuter(fsNone);
    EXPECT_TRUE(bar.AutoStyle());
    bar.SetFrameSides(SideBit(sdTop));
    EXPECT_FALSE(bar.AutoStyle());
    bar.SetFrameSides(sdNoSides);
    EXPECT_FALSE(bar.AutoStyle());
}

TEST(StatusBar, PanesTouchTheEndsOfTheBar)
{
    TRzStatusBar bar(nullptr);
    bar.SetWidth(300);
    TPanel first(nullptr);
    first.SetWidth(40);
    first.SetAlign(alLeft);
    first.SetParent(&bar);
    TPanel rest(nullptr);
    rest.SetAlign(alClient);
    rest.SetParent(&bar);
    EXPECT_EQ(first.BoundsRect(), Rect(-1, 1, 39, 20));
    EXPECT_EQ(rest.BoundsRect(), Rect(39, 1, 301, 20));
    // In simple mode the panes hide and the caption shows alone.
    bar.SetSimpleStatus(true);
    EXPECT_FALSE(first.Visible());
    EXPECT_FALSE(rest.Visible());
    bar.SetSimpleStatus(false);
    EXPECT_TRUE(rest.Visible());
    first.SetParent(nullptr);
    rest.SetParent(nullptr);
}

TEST(StatusBar, ScalesPanesWithItsWidth)
{
    TRzStatusBar bar(nullptr);
    bar.SetAutoScalePanes(true);
    bar.SetWidth(400);
    TPanel pane(nullptr);
    pane.SetWidth(100);
    pane.SetParent(&bar);
    bar.SetWidth(440);
    EXPECT_EQ(pane.Width(), 110);

    // A bar that had no width has no proportion to keep: the pane keeps its own.
    bar.SetWidth(0);
    pane.SetWidth(50);
    bar.SetWidth(400);
    EXPECT_EQ(pane.Width(), 50);
    pane.SetParent(nullptr);
}

namespace {
// A form with a status bar, recording the presses that reach the bar and the sizing commands the
// form receives.
class StatusBarGrip : public testing::Test
{
protected:
    void SetUp() override
    {
        form.SetBounds(0, 0, 400, 300);
        bar = new TRzStatusBar(&form);
        bar->SetParent(&form);
        bar->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int x, int) { presses.push_back(x); };
        form.SetMessageHandler(WM_SYSCOMMAND, [this](TMessage& m) { commands.push_back(m.WParam); });
        form.Show();
    }

    void Press(int fromRight)
    {
        const TPoint at{bar->Width() - fromRight, 10};
        SimulateMouse(*bar, maDown, mbLeft, 0, at);
        SimulateMouse(*bar, maUp, mbLeft, ssLeft, at);
    }

    TForm form{nullptr};
    TRzStatusBar* bar = nullptr;
    std::vector<int> presses;
    std::vector<WPARAM> commands;
};
} // namespace

TEST_F(StatusBarGrip, APressInTheGripSizesTheForm)
{
    Press(13);
    EXPECT_EQ(commands, (std::vector<WPARAM>{SC_SIZE + WMSZ_BOTTOMRIGHT}));
    EXPECT_TRUE(presses.empty());
    // Left of the grip the press is the bar's own.
    Press(14);
    EXPECT_EQ(commands.size(), 1u);
    EXPECT_EQ(presses, (std::vector<int>{bar->Width() - 14}));
}

TEST_F(StatusBarGrip, WithoutAGripThePressIsAnOrdinaryOne)
{
    bar->SetShowSizeGrip(false);
    Press(5);
    form.SetWindowState(wsMaximized);
    bar->SetShowSizeGrip(true);
    // A maximized form shows no grip: what lies there takes the press.
    Press(5);
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(presses.size(), 2u);
}

namespace {
// A 400 x 300 window with a borderless panel along one side, a dock site holding the docked
// panels "One" and "Two".
struct PanelDockCase
{
    const char* name;
    TAlign side;
    // Where the docked panels stand, their caption bars left out.
    TRect one;
    TRect two;
    // The middle of One's close button, where its cross is black; a point of its caption bar
    // clear of the text.
    TPoint oneClose;
    TPoint oneBar;
    // Two alone, once One is closed.
    TRect twoAlone;
};

class PanelDocking : public testing::TestWithParam<PanelDockCase>
{
protected:
    void SetUp() override
    {
        form.SetBounds(0, 0, 400, 300);
        site = new TRzPanel(&form);
        site->SetBorderOuter(fsNone);
        site->SetBounds(0, 0, 200, 100);
        site->SetAlign(GetParam().side);
        site->SetParent(&form);
        site->SetDockSite(true);
        site->SetUseDockManager(true);
        for (const char* caption : {"One", "Two"}) {
            auto* docked = new TPanel(&form);
            docked->SetCaption(caption);
            docked->ManualDock(site);
            clients.push_back(docked);
        }
        form.Show();
    }

    void Click(TPoint at)
    {
        SimulateMouse(*site, maDown, mbLeft, 0, at);
        SimulateMouse(*site, maUp, mbLeft, ssLeft, at);
    }

    TForm form{nullptr};
    TRzPanel* site = nullptr;
    std::vector<TPanel*> clients;
};
} // namespace

TEST_P(PanelDocking, DockedControlsGetACaptionBarWhoseButtonClosesThem)
{
    const PanelDockCase& c = GetParam();
    ASSERT_NE(site->DockManager(), nullptr);
    EXPECT_EQ(clients[0]->HostDockSite(), site);
    EXPECT_EQ(clients[0]->BoundsRect(), c.one);
    EXPECT_EQ(clients[1]->BoundsRect(), c.two);
    EXPECT_EQ(ShownPixel(*site, c.oneBar), ColorToRGB(clActiveCaption));
    EXPECT_EQ(ShownPixel(*site, c.oneClose), ColorToRGB(clBlack));

    Click(c.oneClose);
    EXPECT_FALSE(clients[0]->Visible());
    EXPECT_EQ(clients[1]->BoundsRect(), c.twoAlone);
}

INSTANTIATE_TEST_SUITE_P(
    Sides, PanelDocking,
    testing::Values(
        // 200 x 300 down the left: the zones are stacked, each under a bar 13 high; One's close
        // button is (186, 1, 199, 12), its raised edge leaving (188, 3, 197, 10) and a 5-pixel
        // cross from (190, 4).
        PanelDockCase{"Left", alLeft, Rect(0, 13, 200, 150), Rect(0, 163, 200, 300), Point(192, 6),
                      Point(150, 6), Rect(0, 13, 200, 300)},
        // 400 x 100 at the top: the zones stand side by side, each right of a bar 13 wide; One's
        // close button is (1, 1, 12, 13), inside (3, 3, 10, 11), a 5-pixel cross from (4, 4).
        PanelDockCase{"Top", alTop, Rect(13, 0, 200, 100), Rect(213, 0, 400, 100), Point(6, 6), Point(6, 60),
                      Rect(13, 0, 400, 100)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PanelDockSite, WithoutItsDockManagerTakesDockedControlsAsTheyAre)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 400, 300);
    auto* site = new TRzPanel(&form);
    site->SetParent(&form);
    site->SetDockSite(true);
    auto* docked = new TPanel(&form);
    docked->SetBounds(5, 6, 50, 40);
    docked->ManualDock(site);
    EXPECT_EQ(site->DockManager(), nullptr);
    EXPECT_EQ(docked->Parent(), site);
    EXPECT_EQ(docked->BoundsRect(), Rect(5, 6, 55, 46));
    // Turning the manager on places it in a zone of the whole panel less its 2-pixel raised border.
    site->SetUseDockManager(true);
    EXPECT_EQ(docked->BoundsRect(), Rect(2, 15, 183, 39));
    // Without captions the toolkit's grabber shows: the bar's colour is gone.
    site->SetShowDockClientCaptions(false);
    form.Show();
    EXPECT_NE(ShownPixel(*site, Point(100, 8)), ColorToRGB(clActiveCaption));
}
