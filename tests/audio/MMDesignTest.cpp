#include "audio/MMDesign.h"

#include "audio/MMDesignForm.h"
#include "tests/support/FilledBitmap.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A control that feeds another, named by its Feeds, or is fed by one, named by its FedBy.
struct TFeeder : TGraphicControl
{
    using TGraphicControl::TGraphicControl;
    void Paint() override {}
    const TComponent* Feeds = nullptr;
    const TComponent* FedBy = nullptr;
};

// The same, without bounds: a form designer shows it as an icon.
struct TIconFeeder : TMMNonVisualComponent
{
    using TMMNonVisualComponent::TMMNonVisualComponent;
    const TComponent* Feeds = nullptr;
};

// A feeder whose Feeds means something else: no connection.
struct TTapFeeder : TFeeder
{
    using TFeeder::TFeeder;
};

const TComponent* FeedsOf(const TComponent& Holder)
{
    if (const auto* icon = dynamic_cast<const TIconFeeder*>(&Holder))
        return icon->Feeds;
    return static_cast<const TFeeder&>(Holder).Feeds;
}

bool IsFeeder(const TComponent& Component)
{
    return IsA<TFeeder>(Component) || IsA<TIconFeeder>(Component);
}

TMMConnectionKind FeedsKind()
{
    return {cdOutput, "Feeds", IsFeeder, "Feeds", FeedsOf, IsFeeder, {}};
}

TMMConnectionKind FedByKind()
{
    return {cdInput,
            "Fed by",
            IsA<TFeeder>,
            "FedBy",
            [](const TComponent& Holder) { return static_cast<const TFeeder&>(Holder).FedBy; },
            IsA<TFeeder>,
            {}};
}

// A form of 300 x 200 with a designer whose icon lies in its bottom-right corner.
struct TDesignedForm
{
    TDesignedForm()
    {
        form.SetBounds(0, 0, 300, 200);
        designer->SetDesignPosition({250, 150});
    }

    TFeeder* Add(int Left, int Top, int Width, int Height)
    {
        auto* feeder = new TFeeder(&form);
        feeder->SetParent(&form);
        feeder->SetBounds(Left, Top, Width, Height);
        return feeder;
    }
    const TMMDesignDrawing& Drawn()
    {
        designer->SetDesigning(true);
        designer->SetUpdate(true);
        return designer->Drawing();
    }

    TForm form{nullptr};
    TMMDesigner* designer = new TMMDesigner(&form);
};

// A designed form, with the two kinds registered while it lives.
struct MMDesign : testing::Test, TDesignedForm
{
    MMDesign()
    {
        RegisterConnectionKind(FeedsKind());
        RegisterConnectionKind(FedByKind());
    }
    ~MMDesign() override
    {
        UnregisterConnectionKinds("Feeds");
        UnregisterConnectionKinds("Fed by");
        UnregisterConnectionKinds("Taps");
    }
};

using TPoints = std::vector<TPoint>;
using TRects = std::vector<TRect>;

// A feeds B: A's output marker on its right edge at its middle row, 40 + (30 - 1) div 2 = 54, B's
// input on its left edge at 100 + (20 - 1) div 2 = 109, and a line straight across to 6 pixels
// short of B, down, and into B under an arrow head.
TEST_F(MMDesign, DrawsTheMarkersTheRouteAndTheArrowOfALink)
{
    TFeeder* a = Add(20, 40, 60, 30);
    TFeeder* b = Add(150, 100, 40, 20);
    a->Feeds = b;
    const TMMDesignDrawing& drawing = Drawn();
    ASSERT_EQ(designer->Connections().size(), 1u);
    EXPECT_EQ(designer->Connections()[0].first, a);
    EXPECT_EQ(drawing.Markers, (TRects{Rect(78, 52, 83, 57), Rect(148, 107, 153, 112)}));
    ASSERT_EQ(drawing.Lines.size(), 3u);
    EXPECT_EQ(drawing.Lines[0], (TPoints{{80, 54}, {144, 54}, {144, 109}, {150, 109}}));
    EXPECT_EQ(drawing.Lines[1], (TPoints{{149, 108}, {149, 111}}));
    EXPECT_EQ(drawing.Lines[2], (TPoints{{148, 107}, {148, 112}}));

    TBitmap canvas;
    FillBitmap(canvas, 300, 200, clWhite);
    designer->Draw(canvas.Canvas());
    const struct
    {
        int x, y;
        TColor colour;
    } pixels[] = {
        {82, 52, clNavy},  {152, 111, clNavy}, {100, 54, clRed},   {144, 80, clRed},   {146, 109, clRed},
        {149, 110, clRed}, {148, 111, clRed},  {149, 107, clNavy}, {100, 60, clWhite}, {145, 80, clWhite},
    };
    for (const auto& p : pixels)
        EXPECT_EQ(canvas.Canvas().Pixels(p.x, p.y), p.colour) << p.x << ", " << p.y;
}

// A target that is not far enough to the right is reached round the right of both, then over it
// when it lies clear below, or under it otherwise.
TEST_F(MMDesign, RoutesRoundATargetThatIsNotToTheRight)
{
    const struct
    {
        const char* name;
        TRect source, target;
        TPoints route;
    } cases[] = {
        {"clear below to the left",
         Rect(100, 20, 160, 50),
         Rect(20, 100, 60, 130),
         {{160, 34}, {166, 34}, {166, 94}, {14, 94}, {14, 114}, {20, 114}}},
        {"level to the left",
         Rect(100, 20, 160, 50),
         Rect(20, 30, 60, 60),
         {{160, 34}, {166, 34}, {166, 66}, {14, 66}, {14, 44}, {20, 44}}},
        {"close beside at the same top",
         Rect(20, 20, 60, 50),
         Rect(66, 20, 100, 50),
         {{60, 34}, {60, 34}, {60, 34}, {66, 34}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDesignedForm fixture;
        TFeeder* source = fixture.Add(c.source.Left, c.source.Top, c.source.Width(), c.source.Height());
        source->Feeds = fixture.Add(c.target.Left, c.target.Top, c.target.Width(), c.target.Height());
        const TMMDesignDrawing& drawing = fixture.Drawn();
        ASSERT_FALSE(drawing.Lines.empty());
        EXPECT_EQ(drawing.Lines[0], c.route);
    }
}

// Which links are drawn, and where their ends are.
TEST_F(MMDesign, DrawsTheLinksOfShownComponentsOfVisibleGroups)
{
    TFeeder* a = Add(20, 40, 60, 30);
    TFeeder* b = Add(150, 100, 40, 20);
    // Read from the fed component, the link still runs from the feeding one.
    b->FedBy = a;
    EXPECT_EQ(Drawn().Lines.size(), 3u);
    EXPECT_EQ(designer->Connections(),
              (std::vector<std::pair<const TComponent*, const TComponent*>>{{a, b}}));

    designer->SetHiddenGroups({"Fed by"});
    EXPECT_TRUE(designer->Connections().empty());
    EXPECT_TRUE(designer->Drawing().Markers.empty());

    // An icon at (20, 150) is 28 pixels square: its middle row is 150 + 27 div 2 = 163.
    auto* icon = new TIconFeeder(&form);
    icon->SetDesignPosition({20, 150});
    icon->Feeds = b;
    designer->SetUpdate(true);
    ASSERT_FALSE(designer->Drawing().Lines.empty());
    EXPECT_EQ(designer->Drawing().Lines[0].front(), (TPoint{48, 163}));

    // A hidden target is linked but not drawn.
    b->Hide();
    designer->SetUpdate(true);
    EXPECT_EQ(designer->Connections().size(), 1u);
    EXPECT_EQ(designer->Drawing().Markers, (TRects{Rect(46, 161, 51, 166)}));
    EXPECT_TRUE(designer->Drawing().Lines.empty());
}

TEST_F(MMDesign, AnExcludedKindIsNotDrawn)
{
    auto* tap = new TTapFeeder(&form);
    tap->SetParent(&form);
    tap->Feeds = Add(150, 100, 40, 20);
    TMMConnectionKind excluded = FeedsKind();
    excluded.Group = "Taps";
    excluded.IsSource = IsA<TTapFeeder>;
    RegisterExcludedConnectionKind(excluded);
    Drawn();
    EXPECT_TRUE(designer->Connections().empty());
    UnregisterConnectionKinds("Taps");
    designer->SetUpdate(true);
    EXPECT_EQ(designer->Connections().size(), 1u);
}

// The designer draws only while its icon lies whole in the client area and no progress window of
// the form designer shows.
TEST_F(MMDesign, DrawsOnlyWithItsIconInsideAndNoProgressShown)
{
    Add(20, 40, 60, 30)->Feeds = Add(150, 100, 40, 20);
    Drawn();
    const int drawings = designer->Drawings();
    const struct
    {
        const char* name;
        TPoint icon;
        bool progress;
        bool draws;
    } cases[] = {
        {"inside", {272, 172}, false, true},
        {"one pixel out", {273, 172}, false, false},
        {"above", {10, -1}, false, false},
        {"progress shown", {250, 150}, true, false},
    };
    int expected = drawings;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        designer->SetDesignPosition(c.icon);
        SetDesignProgressShown(c.progress);
        designer->SetUpdate(true);
        SetDesignProgressShown(false);
        expected += c.draws ? 1 : 0;
        EXPECT_EQ(designer->Drawings(), expected);
        // A drawing that was due is erased: nothing stays of the links.
        EXPECT_EQ(designer->Drawing().Lines.empty(), !c.draws);
    }
}

// The settings window shows the designer's settings and every group, and writes back what the user
// changed: the boxes at once, the groups as it closes.
TEST_F(MMDesign, TheSettingsWindowShowsAndWritesTheDesignersSettings)
{
    designer->SetAutoUpdate(false);
    designer->SetHiddenGroups({"Fed by"});
    TMMDesignerForm window(*designer);
    SetModalResponder([&](TForm&) {
        EXPECT_TRUE(window.ckbActive->Checked());
        EXPECT_FALSE(window.ckbAuto->Checked());
        EXPECT_TRUE(window.ckbSound->Checked());
        EXPECT_TRUE(window.btnHeight->Enabled());
        EXPECT_EQ(window.GroupBox->ItemCount(), 2);
        EXPECT_EQ(window.GroupBox->Items(0), "Feeds");
        EXPECT_TRUE(window.GroupBox->Selected(0));
        EXPECT_FALSE(window.GroupBox->Selected(1));

        window.ckbActive->SetChecked(false);
        EXPECT_FALSE(designer->Active());
        EXPECT_FALSE(window.btnHeight->Enabled());
        window.ckbAuto->SetChecked(true);
        window.ckbSound->SetChecked(false);
        window.btnAll->Click();
        EXPECT_TRUE(window.GroupBox->Selected(1));
        window.btnNone->Click();
        window.GroupBox->SetSelected(1, true);
        window.btnClose->Click();
        return window.ModalResult();
    });
    EXPECT_EQ(window.ShowModal(), mrOk);
    SetModalResponder({});
    EXPECT_EQ(window.Caption(), "Designer");
    EXPECT_EQ(window.ClientWidth(), 131);
    EXPECT_EQ(window.ClientHeight(), 236);
    EXPECT_FALSE(designer->Active());
    EXPECT_TRUE(designer->AutoUpdate());
    EXPECT_FALSE(designer->Sound());
    EXPECT_EQ(designer->HiddenGroups(), std::vector<std::string>{"Feeds"});
    EXPECT_FALSE(window.HeightRequested());
}

} // namespace
