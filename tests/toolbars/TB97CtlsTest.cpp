#include "toolbars/TB97Ctls.h"

#include "platform/ui/DrawText.h"
#include "platform/ui/Forms.h"
#include "platform/ui/SimulatedInput.h"
#include "platform/ui/TimerTicks.h"
#include "platform/ui/Tracking.h"
#include "tests/platform/PumpMessages.h"
#include "tests/support/ModalKeys.h"
#include "tests/support/OpenMenu.h"
#include "tests/support/PlaceControl.h"
#include "toolbars/TB97Cmn.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// A picture of width x height pixels, all of one colour.
void Fill(TBitmap& picture, int width, int height, TColor color)
{
    picture.SetSize(width, height);
    picture.Canvas().Brush().SetColor(color);
    picture.Canvas().FillRect(Rect(0, 0, width, height));
}

TEST(FlatButtonGlyph, ThePictureSaysHowManyStatesItHolds)
{
    const struct
    {
        int width;
        int height;
        int numGlyphs;
    } cases[] = {{60, 20, 3}, {70, 20, 1}, {20, 20, 1}, {100, 20, 5}, {120, 20, 1}, {10, 20, 1}, {32, 16, 2}};
    for (const auto& c : cases) {
        TToolbarButton97 button(nullptr);
        TBitmap picture;
        Fill(picture, c.width, c.height, clRed);
        button.SetGlyph(picture);
        EXPECT_EQ(button.NumGlyphs(), c.numGlyphs) << c.width << " x " << c.height;
    }

    TToolbarButton97 button(nullptr);
    button.SetNumGlyphs(0);
    EXPECT_EQ(button.NumGlyphs(), 1);
    button.SetNumGlyphs(9);
    EXPECT_EQ(button.NumGlyphs(), 5);
}

TEST(FlatButtonGlyph, GlyphsOfOneSizeShareACacheListThatGoesWithItsLastImage)
{
    ASSERT_EQ(GlyphCache(), nullptr);
    TBitmap canvas;
    canvas.SetSize(40, 40);
    const auto draw = [&canvas](TButtonGlyph& glyph, TButtonState97 state) {
        glyph.Draw(canvas.Canvas(), Rect(0, 0, 40, 40), Point(0, 0), "", blGlyphLeft, -1, 4, 0, state, false,
                   taCenter, true, false);
    };
    const auto listCount = [](int width, int height) { return GlyphCache()->GetList(width, height).Count(); };
    TBitmap red16;
    Fill(red16, 16, 16, clRed);
    TBitmap blue16;
    Fill(blue16, 16, 16, clBlue);
    TBitmap red8;
    Fill(red8, 8, 8, clRed);
    auto first = std::make_unique<TButtonGlyph>();
    first->SetGlyph(red16);
    auto second = std::make_unique<TButtonGlyph>();
    second->SetGlyph(blue16);
    auto third = std::make_unique<TButtonGlyph>();
    third->SetGlyph(red8);

    draw(*first, bsUp97);
    draw(*second, bsUp97);
    // A picture of one cell shows its up image when hot: nothing new is built.
    draw(*second, bsMouseIn97);
    draw(*third, bsUp97);
    ASSERT_NE(GlyphCache(), nullptr);
    EXPECT_EQ(GlyphCache()->ListCount(), 2);
    EXPECT_EQ(listCount(16, 16), 2);
    EXPECT_EQ(listCount(8, 8), 1);
    // The disabled image is a pixel larger both ways.
    draw(*first, bsDisabled97);
    EXPECT_EQ(GlyphCache()->ListCount(), 3);
    EXPECT_EQ(listCount(17, 17), 1);

    // A new picture gives the old images back; a list goes with its last image.
    first->SetGlyph(red8);
    EXPECT_EQ(GlyphCache()->ListCount(), 2);
    EXPECT_EQ(listCount(16, 16), 1);
    draw(*first, bsUp97);
    EXPECT_EQ(listCount(8, 8), 2);
    second.reset();
    EXPECT_EQ(GlyphCache()->ListCount(), 1);
    first.reset();
    third.reset();
    EXPECT_EQ(GlyphCache(), nullptr);
}

TEST(FlatButtonProperties, DefaultsAndRefusedValues)
{
    TToolbarButton97 button(nullptr);
    EXPECT_EQ(button.Width(), 23);
    EXPECT_EQ(button.Height(), 22);
    EXPECT_EQ(button.Margin(), -1);
    EXPECT_EQ(button.Spacing(), 4);
    EXPECT_EQ(button.DropdownArrowWidth(), 9);
    EXPECT_TRUE(button.Flat());
    EXPECT_TRUE(button.DropdownArrow());
    EXPECT_FALSE(button.Version().empty());

    button.SetMargin(3);
    button.SetMargin(-2);
    EXPECT_EQ(button.Margin(), 3);
    button.SetMargin(-1);
    EXPECT_EQ(button.Margin(), -1);

    button.SetDropdownArrowWidth(3);
    EXPECT_EQ(button.DropdownArrowWidth(), 7);
    EXPECT_EQ(button.Width(), 23); // not a split button: the width stays
}

TEST(FlatButtonProperties, TheSplitPartWidensAndNarrowsByTheSameAmount)
{
    TToolbarButton97 button(nullptr);
    button.SetDropdownCombo(true);
    EXPECT_EQ(button.Width(), 23 + 9 + 2);
    button.SetDropdownCombo(false);
    EXPECT_EQ(button.Width(), 23);
    for (int i = 0; i < 5; ++i) {
        button.SetDropdownCombo(true);
        button.SetDropdownCombo(false);
    }
    EXPECT_EQ(button.Width(), 23);

    // A wider arrow part widens a split button by the difference.
    button.SetDropdownCombo(true);
    button.SetDropdownArrowWidth(15);
    EXPECT_EQ(button.Width(), 23 + 15 + 2);
    button.SetDropdownCombo(false);
    EXPECT_EQ(button.Width(), 23);

    // Never below one pixel.
    button.SetWidth(5);
    button.SetDropdownCombo(true);
    button.SetWidth(5);
    button.SetDropdownCombo(false);
    EXPECT_EQ(button.Width(), 1);
}

// Where the layout puts a 16 x 16 glyph, a caption and the inner arrow. The caption's size comes
// from the canvas; the arithmetic around it is the case's.
class FlatButtonLayout : public testing::Test
{
protected:
    FlatButtonLayout()
    {
        Fill(picture, 16, 16, clRed);
        glyph.SetGlyph(picture);
        canvasBitmap.SetSize(10, 10);
        w = canvasBitmap.Canvas().TextWidth("Scales");
        h = GetTextMetric(canvasBitmap.Canvas()).Height;
    }
    TButtonContentLayout Place(int width, int height, const std::string& caption, TButtonLayout layout,
                               int margin, int spacing, int arrowWidth = 0, bool drawGlyph = true,
                               bool wordWrap = false)
    {
        return glyph.CalcButtonLayout(canvasBitmap.Canvas(), Rect(0, 0, width, height), TPoint{}, caption,
                                      layout, margin, spacing, arrowWidth, wordWrap, drawGlyph, true);
    }

    TBitmap picture;
    TButtonGlyph glyph;
    TBitmap canvasBitmap;
    int w = 0;
    int h = 0;
};

TEST_F(FlatButtonLayout, AMarginOfFiveWithCentredSpacingCentresTheCaptionInTheRest)
{
    const TButtonContentLayout placed = Place(100, 22, "Scales", blGlyphLeft, 5, -1);
    EXPECT_EQ(placed.GlyphPos, Point(5, 3));
    const int spacing = (100 - 5 - 16 - w) / 2;
    EXPECT_EQ(placed.TextBounds,
              Rect(5 + 16 + spacing, (22 - h + 1) / 2, 5 + 16 + spacing + w, (22 - h + 1) / 2 + h));
}

TEST_F(FlatButtonLayout, CentredMarginAndSpacingShareTheFreeSpaceInThirds)
{
    const TButtonContentLayout placed = Place(100, 22, "Scales", blGlyphLeft, -1, -1);
    const int third = (100 - 16 - w) / 3;
    EXPECT_EQ(placed.GlyphPos.X, third);
    EXPECT_EQ(placed.TextBounds.Left, third + 16 + third);
}

TEST_F(FlatButtonLayout, WithoutCaptionOrGlyphThereIsNoSpacing)
{
    // The glyph alone, centred: the spacing of -1 is no spacing at all, and the margin halves.
    EXPECT_EQ(Place(40, 22, "", blGlyphLeft, -1, -1).GlyphPos, Point(12, 3));
    // The caption alone with a centred margin.
    const TButtonContentLayout captionOnly = Place(80, 18, "Scales", blGlyphLeft, -1, -1, 0, false);
    EXPECT_EQ(captionOnly.TextBounds.Left, (80 - w + 1) / 2);
    // A top layout without a glyph lays out as a left one.
    EXPECT_EQ(Place(80, 18, "Scales", blGlyphTop, 3, 7, 0, false).TextBounds.Left, 3);
}

TEST_F(FlatButtonLayout, RightTopAndBottomLayouts)
{
    const TButtonContentLayout right = Place(100, 22, "Scales", blGlyphRight, 2, 3, 9);
    EXPECT_EQ(right.ArrowPos.X, 100 - 2 - 9 + 1);
    EXPECT_EQ(right.GlyphPos.X, 100 - 2 - 9 - 16);
    EXPECT_EQ(right.TextBounds.Left, 100 - 2 - 9 - 16 - 3 - w);
    EXPECT_EQ(right.ArrowPos.Y, 3 + (16 - 3) / 2);

    const TButtonContentLayout top = Place(60, 50, "Scales", blGlyphTop, 2, 1);
    EXPECT_EQ(top.GlyphPos, Point((60 - 16 + 1) / 2, 2));
    EXPECT_EQ(top.TextBounds.Left, (60 - w + 1) / 2);
    EXPECT_EQ(top.TextBounds.Top, 2 + 16 + 1);

    const TButtonContentLayout bottom = Place(60, 50, "Scales", blGlyphBottom, 2, 1);
    EXPECT_EQ(bottom.GlyphPos.Y, 50 - 2 - 16);
    EXPECT_EQ(bottom.TextBounds.Top, 50 - 2 - 16 - 1 - h);
}

TEST_F(FlatButtonLayout, TheInnerArrowFollowsTheCaptionAndEverythingMovesWithTheFace)
{
    const TButtonContentLayout placed =
        glyph.CalcButtonLayout(canvasBitmap.Canvas(), Rect(1, 1, 81, 21), Point(1, 1), "Scales", blGlyphLeft,
                               -1, 4, 9, false, false, true);
    const int margin = (80 - w - 9 + 1) / 2;
    const int top = (20 - h + 1) / 2;
    EXPECT_EQ(placed.TextBounds.Left, 2 + margin);
    EXPECT_EQ(placed.TextBounds.Top, 2 + top);
    EXPECT_EQ(placed.ArrowPos, Point(2 + margin + w + 1, 2 + top + (h - 3) / 2));
}

TEST_F(FlatButtonLayout, AWrappedCaptionBreaksAtTheRoomBesideTheGlyphLessAMarginEachSide)
{
    // Beside a 16-pixel glyph with spacing 3 and margin 2 the caption has the width less 16 + 3 +
    // 2 x 2: one word and a little.
    const int width = 16 + 3 + 2 * 2 + w + 5;
    const std::string caption = "Scales Scales";
    const TButtonContentLayout wrapped = Place(width, 50, caption, blGlyphLeft, 2, 3, 0, true, true);
    EXPECT_EQ(wrapped.TextBounds,
              Rect(2 + 16 + 3, (50 - 2 * h + 1) / 2, 2 + 16 + 3 + w, (50 - 2 * h + 1) / 2 + 2 * h));

    const TButtonContentLayout oneLine = Place(width, 50, caption, blGlyphLeft, 2, 3);
    EXPECT_EQ(oneLine.TextBounds.Width(), canvasBitmap.Canvas().TextWidth(caption));
    EXPECT_EQ(oneLine.TextBounds.Height(), h);
}

// Buttons on a shown form, pressed as the user does.
class FlatButtonClicks : public testing::Test
{
protected:
    FlatButtonClicks()
    {
        form.SetBounds(100, 100, 300, 100);
        button = PlaceControl<TToolbarButton97>(form, 10, 10, 80, 22);
        button->SetCaption("Mode");
        button->OnClick = [this](TObject*) { log.push_back("click"); };
        menu.Items()->Add(new TTBItem(&menu));
        form.Show();
        // A button becomes hot only while the program is the active one.
        form.SetFocus();
        EXPECT_TRUE(PumpMessagesUntil([] { return ApplicationIsActive(); }));
        menu.OnPopup = [this](TObject*) {
            log.push_back("menu");
            statesWhileOpen.push_back(button->State());
            whileOpen = std::make_unique<TWhenMenuOpens>([this](TTBPopupWindow& window) {
                menuAt = Point(window.Left(), window.Top());
                if (closingClickOnButton) {
                    // The user closes the menu with a click on the button, which the queue still
                    // holds once the menu has closed.
                    QueueMouse(*button, maDown, mbLeft, 0, Point(5, 5));
                    QueueMouse(*button, maUp, mbLeft, 0, Point(5, 5));
                } else {
                    // Keys count once the button that opened the menu is up.
                    QueueMouse(*button, maUp, mbLeft, ssLeft, Point(5, 5));
                    QueueKey(form, VK_ESCAPE, 0);
                }
            });
        };
    }

    void Press(int x) { SimulateMouse(*button, maDown, mbLeft, 0, Point(x, 5)); }
    void Release(int x) { SimulateMouse(*button, maUp, mbLeft, 0, Point(x, 5)); }

    TForm form{nullptr};
    TToolbarButton97* button = nullptr;
    TTBPopupMenu menu{nullptr};
    std::vector<std::string> log;
    std::vector<TButtonState97> statesWhileOpen;
    TPoint menuAt;
    bool closingClickOnButton = false;
    std::unique_ptr<TWhenMenuOpens> whileOpen;
};

TEST_F(FlatButtonClicks, TheMenuOpensOnThePressBelowTheButtonAndTheClosingClickDoesNotReopenIt)
{
    button->SetDropdownMenu(&menu);
    button->SetDropdownArrow(false);
    closingClickOnButton = true;
    Press(5);
    EXPECT_EQ(log, (std::vector<std::string>{"click", "menu"}));
    EXPECT_EQ(menuAt, button->ClientToScreen(Point(0, 22)));
    EXPECT_EQ(statesWhileOpen, std::vector<TButtonState97>{bsDown97});
    Release(5);
    ASSERT_TRUE(HandleQueuedMessages());
    EXPECT_EQ(log, (std::vector<std::string>{"click", "menu"}));
    EXPECT_NE(button->State(), bsDown97);

    // A handler that keeps the clicks lets that press open the menu again.
    log.clear();
    button->OnDropdown = [](TObject*, bool&, bool& removeClicks) { removeClicks = false; };
    closingClickOnButton = true;
    Press(5);
    closingClickOnButton = false;
    Release(5);
    ASSERT_TRUE(HandleQueuedMessages());
    EXPECT_EQ(log, (std::vector<std::string>{"click", "menu", "click", "menu"}));
}

TEST_F(FlatButtonClicks, APlainClickGivesTheFormItsModalResultAndAMenuDoesNot)
{
    button->SetModalResult(mrOk);
    button->SetDropdownMenu(&menu);
    Press(5);
    Release(5);
    EXPECT_EQ(form.ModalResult(), mrNone);
    // The clicks that came in while the menu was open are gone once the queue has been handled.
    ASSERT_TRUE(HandleQueuedMessages());
    button->SetDropdownMenu(nullptr);
    Press(5);
    Release(5);
    EXPECT_EQ(form.ModalResult(), mrOk);
    EXPECT_EQ(log, (std::vector<std::string>{"click", "menu", "click"}));
}

TEST_F(FlatButtonClicks, AHandlerCanKeepTheMenuShut)
{
    button->SetDropdownMenu(&menu);
    button->OnDropdown = [](TObject* sender, bool& showMenu, bool&) {
        EXPECT_NE(sender, nullptr);
        showMenu = false;
    };
    Press(5);
    Release(5);
    EXPECT_EQ(log, std::vector<std::string>{"click"});
}

TEST_F(FlatButtonClicks, ASplitButtonClicksOnItsFaceAndOpensTheMenuFromItsArrow)
{
    button->SetDropdownMenu(&menu);
    button->SetDropdownCombo(true);
    ASSERT_EQ(button->Width(), 80 + 11);
    // The face ends where the arrow part of 9 + 2 pixels begins.
    Press(79);
    EXPECT_TRUE(log.empty());
    Release(79);
    EXPECT_EQ(log, std::vector<std::string>{"click"});

    log.clear();
    Press(80);
    Release(80);
    EXPECT_EQ(log, std::vector<std::string>{"menu"});
}

TEST_F(FlatButtonClicks, AReleaseOffTheFaceClicksNothing)
{
    Press(5);
    SimulateMouse(*button, maMove, mbLeft, ssLeft, Point(120, 5));
    EXPECT_EQ(button->State(), bsUp97);
    Release(120);
    EXPECT_TRUE(log.empty());
    Press(5);
    EXPECT_EQ(button->State(), bsDown97);
    Release(5);
    EXPECT_EQ(log, std::vector<std::string>{"click"});
    EXPECT_NE(button->State(), bsDown97);
}

TEST_F(FlatButtonClicks, GroupsHoldOneButtonDown)
{
    auto* other = PlaceControl<TToolbarButton97>(form, 100, 10, 80, 22);
    button->SetGroupIndex(1);
    other->SetGroupIndex(1);
    other->SetDown(true);
    EXPECT_EQ(other->State(), bsExclusive97);

    Press(5);
    Release(5);
    EXPECT_TRUE(button->Down());
    EXPECT_FALSE(other->Down());
    EXPECT_EQ(other->State(), bsUp97);

    // Clicked again it stays down, unless all may be up.
    Press(5);
    Release(5);
    EXPECT_TRUE(button->Down());
    button->SetAllowAllUp(true);
    EXPECT_TRUE(other->AllowAllUp());
    Press(5);
    Release(5);
    EXPECT_FALSE(button->Down());

    // Outside a group a button is never down.
    TToolbarButton97 lone(nullptr);
    lone.SetDown(true);
    EXPECT_FALSE(lone.Down());
}

TEST_F(FlatButtonClicks, DisablingDropsTheHotLookAndEnablingShowsAGroupButtonHeldDown)
{
    int exits = 0;
    button->OnMouseExit = [&exits](TObject*) { ++exits; };
    SimulateMouse(*button, maMove, mbLeft, 0, Point(5, 5));
    ASSERT_TRUE(button->MouseInControl());
    EXPECT_EQ(button->State(), bsMouseIn97);

    button->SetEnabled(false);
    EXPECT_FALSE(button->MouseInControl());
    EXPECT_EQ(button->State(), bsDisabled97);

    button->SetGroupIndex(2);
    button->SetAllowAllUp(true);
    button->SetDown(true);
    EXPECT_EQ(button->State(), bsDisabled97);
    button->SetEnabled(true);
    EXPECT_EQ(button->State(), bsExclusive97);
    EXPECT_EQ(exits, 0);
}

TEST_F(FlatButtonClicks, TheMouseLeavingToAnotherControlEndsTheHotState)
{
    auto* other = PlaceControl<TToolbarButton97>(form, 150, 10, 80, 22);
    std::vector<std::string> hover;
    button->OnMouseEnter = [&hover](TObject*) { hover.push_back("enter"); };
    button->OnMouseExit = [&hover](TObject*) { hover.push_back("exit"); };
    SimulateMouse(*button, maMove, mbLeft, 0, Point(5, 5));
    SimulateMouse(*other, maMove, mbLeft, 0, Point(5, 5));
    EXPECT_EQ(hover, (std::vector<std::string>{"enter", "exit"}));
    EXPECT_FALSE(button->MouseInControl());
    EXPECT_TRUE(other->MouseInControl());
    EXPECT_EQ(button->State(), bsUp97);
}

TEST_F(FlatButtonClicks, TheHoverEndsAtTheFirstCheckAfterThePointerLeftTheWindow)
{
    // Leaving every window of the program sends it no message: only the check every 125 ms that
    // started with the hover notices, so the button may stay lit until the next one.
    HoldTimers(true);
    SimulateMouse(*button, maMove, mbLeft, 0, Point(5, 5));
    EXPECT_EQ(button->State(), bsMouseIn97);
    AdvanceTimers(125);
    EXPECT_TRUE(button->MouseInControl());

    SimulateMouse(form, maMove, mbLeft, 0, Point(-40, -40));
    AdvanceTimers(124);
    EXPECT_TRUE(button->MouseInControl());
    EXPECT_EQ(button->State(), bsMouseIn97);
    AdvanceTimers(1);
    EXPECT_FALSE(button->MouseInControl());
    EXPECT_EQ(button->State(), bsUp97);
    HoldTimers(false);
}

TEST_F(FlatButtonClicks, AHeldRepeatingButtonClicksAtThePressAfterTheDelayAndThenEveryInterval)
{
    EXPECT_FALSE(button->Repeating());
    EXPECT_EQ(button->RepeatDelay(), 400);
    EXPECT_EQ(button->RepeatInterval(), 100);
    button->SetRepeating(true);
    HoldTimers(true);
    Press(5);
    EXPECT_EQ(log.size(), 1u);
    // Each step moves the held pointer (to x on the button's row, when not 0), then lets time pass.
    const struct
    {
        int moveTo;
        int milliseconds;
        size_t clicks;
    } steps[] = {
        {0, 399, 1},   {0, 1, 2},  // the delay has passed
        {0, 99, 2},    {0, 1, 3},  // one interval
        {0, 200, 5},               // two more
        {120, 100, 5},             // off the face the tick clicks no more and stops
        {0, 300, 5},   {5, 99, 5}, // back on the face the repeats start again
        {0, 1, 6},
    };
    for (const auto& step : steps) {
        if (step.moveTo != 0)
            SimulateMouse(*button, maMove, mbLeft, ssLeft, Point(step.moveTo, 5));
        AdvanceTimers(step.milliseconds);
        EXPECT_EQ(log.size(), step.clicks) << step.moveTo << ' ' << step.milliseconds;
    }
    EXPECT_EQ(button->State(), bsDown97);
    // The release clicks no more, and nor does the timer after it.
    Release(5);
    AdvanceTimers(500);
    HoldTimers(false);
    EXPECT_EQ(log.size(), 6u);
    EXPECT_NE(button->State(), bsDown97);
}

TEST_F(FlatButtonClicks, AHeldRepeatingButtonStopsWhenAnotherWindowTakesTheMouse)
{
    button->SetRepeating(true);
    HoldTimers(true);
    Press(5);
    AdvanceTimers(400);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(GetCaptureControl(), button);
    // The form takes the mouse while the button is still held on its face.
    SetCapture(form.Handle());
    AdvanceTimers(300);
    EXPECT_EQ(log.size(), 2u);
    ReleaseCapture();
    HoldTimers(false);
}

TEST_F(FlatButtonClicks, ABoundActionGivesItsStateAndChangesWhatTheButtonStillMirrors)
{
    auto* action = new TAction(&form);
    action->SetCaption("Loop");
    action->SetHint("Loop the bar");
    action->SetChecked(true);
    action->SetImageIndex(2);
    action->SetHelpContext(7);
    int executed = 0;
    action->OnExecute = [&](TObject*) { ++executed; };
    // Only a button of a group can be down.
    button->SetGroupIndex(1);
    button->SetAllowAllUp(true);
    button->OnClick = nullptr;
    button->SetAction(action);
    EXPECT_EQ(button->Caption(), "Loop");
    EXPECT_EQ(button->Hint(), "Loop the bar");
    EXPECT_TRUE(button->Down());
    EXPECT_EQ(button->ImageIndex(), 2);
    EXPECT_EQ(button->HelpContext(), 7);

    action->SetCaption("Boucle");
    EXPECT_EQ(button->Caption(), "Boucle");
    button->SetHint("Mine");
    action->SetHint("Boucler la mesure");
    EXPECT_EQ(button->Hint(), "Mine");
    action->SetChecked(false);
    EXPECT_FALSE(button->Down());
    action->SetImageIndex(3);
    EXPECT_EQ(button->ImageIndex(), 3);
    action->SetEnabled(false);
    EXPECT_EQ(button->State(), bsDisabled97);
    action->SetEnabled(true);

    // Without an OnClick of its own the button runs the action.
    Press(5);
    Release(5);
    EXPECT_EQ(executed, 1);
    delete action;
    EXPECT_EQ(button->Action(), nullptr);
}

// The face as painted: flat buttons show a border only when hot or pressed.
class FlatButtonPainting : public FlatButtonClicks
{
protected:
    TColor At(int x, int y) { return ShownPixel(*button, Point(x, y)); }
    static TColor System(TColor color) { return ColorToRGB(color); }
};

TEST_F(FlatButtonPainting, BordersByState)
{
    button->SetCaption("");
    EXPECT_EQ(At(0, 0), System(clBtnFace));
    EXPECT_EQ(At(79, 21), System(clBtnFace));

    SimulateMouse(*button, maMove, mbLeft, 0, Point(5, 5));
    EXPECT_EQ(At(0, 0), System(clBtnHighlight));
    EXPECT_EQ(At(79, 21), System(clBtnShadow));

    Press(5);
    EXPECT_EQ(At(0, 0), System(clBtnShadow));
    EXPECT_EQ(At(79, 21), System(clBtnHighlight));
    Release(5);

    button->SetNoBorder(true);
    SimulateMouse(*button, maMove, mbLeft, 0, Point(5, 5));
    EXPECT_EQ(At(0, 0), System(clBtnFace));
}

TEST_F(FlatButtonPainting, AHeldDownButtonAwayFromTheMouseIsCheckered)
{
    button->SetCaption("");
    button->SetGroupIndex(1);
    button->SetDown(true);
    // Sunken border, then the face inside it in the dither of highlight and face.
    EXPECT_EQ(At(0, 0), System(clBtnShadow));
    EXPECT_EQ(At(1, 1), System(clBtnHighlight));
    EXPECT_EQ(At(2, 1), System(clBtnFace));
    EXPECT_EQ(At(2, 2), System(clBtnHighlight));

    button->SetHighlightWhenDown(false);
    EXPECT_EQ(At(1, 1), System(clBtnFace));
}

TEST_F(FlatButtonPainting, TheGlyphShowsItsStateCellAndItsMaskKeepsTheFace)
{
    button->SetCaption("");
    button->SetBounds(10, 10, 24, 24);
    // Three 8 x 8 cells: up red, disabled green, down blue; the mask leaves the top row out.
    TBitmap picture;
    Fill(picture, 24, 8, clRed);
    picture.Canvas().Brush().SetColor(clLime);
    picture.Canvas().FillRect(Rect(8, 0, 16, 8));
    picture.Canvas().Brush().SetColor(clBlue);
    picture.Canvas().FillRect(Rect(16, 0, 24, 8));
    TBitmap mask;
    Fill(mask, 24, 8, clBlack);
    mask.Canvas().Brush().SetColor(clWhite);
    mask.Canvas().FillRect(Rect(0, 0, 24, 1));
    button->SetGlyph(picture);
    button->SetGlyphMask(mask);
    ASSERT_EQ(button->NumGlyphs(), 3);

    // Centred in the face of 22 x 22 within the 1-pixel border: (1 + 7, 1 + 7).
    EXPECT_EQ(At(8, 9), clRed);
    EXPECT_EQ(At(8, 8), System(clBtnFace));
    Press(3);
    // Pressed, the content moves one pixel down and right.
    EXPECT_EQ(At(9, 10), clBlue);
    Release(3);
    button->SetEnabled(false);
    EXPECT_EQ(At(8, 9), clLime);
}

} // namespace

TEST_F(FlatButtonPainting, TheOldDisabledStyleEmbossesOnlyThePicturesBlackPixels)
{
    button->SetCaption("");
    button->SetBounds(10, 10, 24, 24);
    // One 8 x 8 cell on fuchsia (its bottom-left pixel: transparent), black at (2, 2), red at (5, 2).
    TBitmap picture;
    Fill(picture, 8, 8, clFuchsia);
    picture.Canvas().SetPixels(2, 2, clBlack);
    picture.Canvas().SetPixels(5, 2, clRed);
    button->SetGlyph(picture);
    button->SetEnabled(false);
    // The glyph stands at (8, 8): each ink pixel in shadow, its light one pixel below and right.
    EXPECT_EQ(At(10, 10), System(clBtnShadow));
    EXPECT_EQ(At(11, 11), System(clBtnHighlight));
    EXPECT_EQ(At(13, 10), System(clBtnShadow));
    EXPECT_EQ(At(14, 11), System(clBtnHighlight));
    button->SetOldDisabledStyle(true);
    EXPECT_TRUE(button->OldDisabledStyle());
    EXPECT_EQ(At(10, 10), System(clBtnShadow));
    EXPECT_EQ(At(11, 11), System(clBtnHighlight));
    EXPECT_EQ(At(13, 10), System(clBtnFace));
    EXPECT_EQ(At(14, 11), System(clBtnFace));
}

TEST_F(FlatButtonClicks, CancelModeEndsAPressWithoutAClick)
{
    int clicks = 0;
    button->OnClick = [&clicks](TObject*) { ++clicks; };
    Press(5);
    ASSERT_EQ(button->State(), bsDown97);
    button->Perform(WM_CANCELMODE);
    EXPECT_EQ(button->State(), bsUp97);
    Release(5);
    EXPECT_EQ(clicks, 0);
    // The next press and release click as before.
    Press(5);
    Release(5);
    EXPECT_EQ(clicks, 1);
}

TEST_F(FlatButtonClicks, APressEndsWithoutAClickWhenAModalWindowOpensOrAnotherProgramIsActivated)
{
    int clicks = 0;
    button->OnClick = [&clicks](TObject*) { ++clicks; };
    const auto openAModalWindow = [] {
        TForm dialog(nullptr);
        SetModalResponder([](TForm&) { return mrCancel; });
        dialog.ShowModal();
        SetModalResponder(nullptr);
    };
    for (const auto& [what, takeTheMouse] :
         {std::pair<const char*, std::function<void()>>{"a modal window opens", openAModalWindow},
          {"another program is activated", &SimulateOtherProgramActivated}}) {
        SCOPED_TRACE(what);
        Press(5);
        ASSERT_EQ(button->State(), bsDown97);
        takeTheMouse();
        EXPECT_EQ(button->State(), bsUp97);
        Release(5);
        EXPECT_EQ(clicks, 0);
    }
}

TEST_F(FlatButtonPainting, AnImageListsPictureShowsInPlaceOfTheGlyphUntilTheListGoes)
{
    button->SetCaption("");
    button->SetBounds(10, 10, 24, 24);
    TBitmap picture;
    // Green, with a white bottom-left pixel: white is its transparent colour.
    Fill(picture, 24, 8, clGreen);
    picture.Canvas().SetPixels(0, 7, clWhite);
    button->SetGlyph(picture);
    ASSERT_EQ(button->NumGlyphs(), 3);
    // Two 8 x 8 pictures: red with a fuchsia (left out) top row, and blue.
    auto* list = new TImageList(&form);
    list->SetWidth(8);
    list->SetHeight(8);
    TBitmap strip;
    Fill(strip, 16, 8, clRed);
    strip.Canvas().Brush().SetColor(clFuchsia);
    strip.Canvas().FillRect(Rect(0, 0, 8, 1));
    strip.Canvas().Brush().SetColor(clBlue);
    strip.Canvas().FillRect(Rect(8, 0, 16, 8));
    list->AddMasked(strip, clFuchsia);
    button->SetImages(list);
    EXPECT_EQ(button->NumGlyphs(), 1);
    EXPECT_EQ(button->ImageIndex(), -1);

    // Centred in the face of 22 x 22 within the 1-pixel border: (1 + 7, 1 + 7).
    const struct
    {
        int index;
        TPoint at;
        TColor shown;
    } cases[] = {
        {-1, {8, 9}, System(clBtnFace)},
        {0, {8, 8}, System(clBtnFace)},
        {0, {8, 9}, clRed},
        {1, {8, 8}, clBlue},
        {2, {8, 9}, System(clBtnFace)},
    };
    for (const auto& c : cases) {
        button->SetImageIndex(c.index);
        EXPECT_EQ(At(c.at.X, c.at.Y), c.shown) << c.index;
    }

    // Disabled, the red picture's shape is embossed: shadow in place, highlight a pixel lower
    // right, where it shows alone at the bottom-right corner.
    button->SetImageIndex(0);
    button->SetEnabled(false);
    EXPECT_EQ(At(8, 9), System(clBtnShadow));
    EXPECT_EQ(At(16, 16), System(clBtnHighlight));
    EXPECT_EQ(At(8, 8), System(clBtnFace));
    button->SetEnabled(true);

    delete list;
    EXPECT_EQ(button->Images(), nullptr);
    EXPECT_EQ(button->NumGlyphs(), 3);
    EXPECT_EQ(At(8, 8), clGreen);
}

TEST(FlatButtonKeys, EscapeReturnAndTheCaptionsLetterPressTheButtonsOfAModalForm)
{
    const struct
    {
        const char* name;
        TQueuedKey key;
        TButtonDisplayMode mode;
        TModalResult result;
    } cases[] = {
        {"Escape presses the cancel button", {VK_ESCAPE}, dmBoth, mrCancel},
        {"Return presses the default button", {VK_RETURN}, dmBoth, mrOk},
        {"Alt and the accelerator", {'S', ssAlt}, dmBoth, mrAbort},
        {"a glyph alone has no accelerator", {'S', ssAlt}, dmGlyphOnly, mrKeysIgnored},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TForm form(nullptr);
        const auto place = [&form](const char* caption, TModalResult result, int left) {
            auto* button = PlaceControl<TToolbarButton97>(form, left, 10, 60, 22);
            button->SetCaption(caption);
            button->SetModalResult(result);
            return button;
        };
        place("OK", mrOk, 10)->SetDefault(true);
        place("Cancel", mrCancel, 80)->SetCancel(true);
        place("&Stop", mrAbort, 150)->SetDisplayMode(c.mode);
        EXPECT_EQ(ShowModalWithKeys(form, {c.key}), c.result);
    }
}
