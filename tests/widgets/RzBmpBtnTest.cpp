#include "widgets/RzBmpBtn.h"

#include "platform/ui/SimulatedInput.h"
#include "tests/platform/PumpMessages.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A picture of the size in the colour, with a block of black at (2, 2) .. (3, 3).
void Fill(TBitmap& picture, int width, int height, TColor color)
{
    picture.SetSize(width, height);
    picture.Canvas().Brush().SetColor(color);
    picture.Canvas().FillRect(Rect(0, 0, width, height));
    for (int y = 2; y < 4; ++y)
        for (int x = 2; x < 4; ++x)
            picture.Canvas().SetPixels(x, y, clBlack);
}

// Buttons on a shown form.
class BmpButtonTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Form.SetBounds(0, 0, 200, 100);
        Form.Show();
    }
    TRzBmpButton* AddButton(int left)
    {
        auto* button = new TRzBmpButton(&Form);
        button->SetParent(&Form);
        button->SetBounds(left, 10, 40, 30);
        button->OnClick = [this, button](TObject*) { Clicked.push_back(button); };
        return button;
    }
    static void Press(TRzBmpButton& button, TPoint releasedAt)
    {
        SimulateMouse(button, maDown, mbLeft, 0, TPoint{5, 5});
        SimulateMouse(button, maMove, mbLeft, ssLeft, releasedAt);
        SimulateMouse(button, maUp, mbLeft, ssLeft, releasedAt);
    }

    TForm Form{nullptr};
    std::vector<TRzBmpButton*> Clicked;
};

TEST_F(BmpButtonTest, TheButtonTakesThePictureSizeAndItsBorder)
{
    struct Case
    {
        const char* name;
        TButtonBorder border;
        TButtonStyle style;
        TBtnSize size;
        int width;
        int height;
    };
    const Case cases[] = {
        {"no border", bbNone, bsAutoDetect, bszButtonToBitmap, 27, 26},
        {"single", bbSingle, bsAutoDetect, bszButtonToBitmap, 29, 28},
        {"button face, new look", bbButton, bsNew, bszButtonToBitmap, 31, 30},
        {"button face, old look", bbButton, bsWin31, bszButtonToBitmap, 33, 32},
        {"the button keeps its size", bbButton, bsNew, bszNeither, 80, 30},
    };
    TBitmap up;
    Fill(up, 27, 26, clOlive);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TRzBmpButton button(nullptr);
        button.SetButtonSize(c.size);
        button.SetButtonStyle(c.style);
        button.SetButtonBorder(c.border);
        button.Bitmaps().SetUp(up);
        EXPECT_EQ(button.Width(), c.width);
        EXPECT_EQ(button.Height(), c.height);
    }
}

TEST_F(BmpButtonTest, APressClicksOnlyWhenReleasedOnTheButton)
{
    TRzBmpButton* button = AddButton(10);
    Form.SetModalResult(mrNone);
    button->SetModalResult(mrOk);
    Press(*button, TPoint{60, 5});
    EXPECT_TRUE(Clicked.empty());
    EXPECT_EQ(Form.ModalResult(), mrNone);
    Press(*button, TPoint{39, 29});
    EXPECT_EQ(Clicked, std::vector<TRzBmpButton*>{button});
    EXPECT_EQ(Form.ModalResult(), mrOk);
}

TEST_F(BmpButtonTest, AButtonOfAGroupStaysDownUntilAnotherGoesDown)
{
    TRzBmpButton* first = AddButton(10);
    TRzBmpButton* second = AddButton(60);
    first->SetGroupIndex(1);
    second->SetGroupIndex(1);
    const auto downs = [&] { return std::string(first->Down() ? "D" : "u") + (second->Down() ? "D" : "u"); };

    Press(*first, TPoint{5, 5});
    EXPECT_EQ(downs(), "Du");
    Press(*second, TPoint{5, 5});
    EXPECT_EQ(downs(), "uD");
    // Clicked again, the button that is down stays down, and still clicks.
    Press(*second, TPoint{5, 5});
    EXPECT_EQ(downs(), "uD");
    EXPECT_EQ(Clicked.size(), 3u);
    // AllowAllUp, written on one button, holds for the group.
    first->SetAllowAllUp(true);
    EXPECT_TRUE(second->AllowAllUp());
    Press(*second, TPoint{5, 5});
    EXPECT_EQ(downs(), "uu");
}

TEST_F(BmpButtonTest, EnterClicksAndSpaceClicksOnItsRelease)
{
    TRzBmpButton* button = AddButton(10);
    button->SetGroupIndex(1);
    button->SetFocus();
    ASSERT_TRUE(PumpMessagesUntil([&] { return button->Focused(); }));
    SimulateKey(Form, '\r', 0);
    EXPECT_EQ(Clicked.size(), 1u);
    // Space is a press like the mouse's: in its group the button then stays down.
    SimulateKey(Form, ' ', 0);
    EXPECT_EQ(Clicked.size(), 2u);
    EXPECT_TRUE(button->Down());
    // Other keys click nothing.
    SimulateKey(Form, 'x', 0);
    EXPECT_EQ(Clicked.size(), 2u);
}

TEST_F(BmpButtonTest, TheAcceleratorOfTheCaptionClicksAnEnabledButton)
{
    TRzBmpButton* go = AddButton(10);
    go->SetCaption("&Go");
    TRzBmpButton* stop = AddButton(60);
    stop->SetCaption("S&top");
    SimulateKey(Form, 'g', ssAlt);
    SimulateKey(Form, 't', ssAlt);
    EXPECT_EQ(Clicked, (std::vector<TRzBmpButton*>{go, stop}));
    // A letter that is no accelerator, the marker's own letter, and a disabled button.
    SimulateKey(Form, 's', ssAlt);
    go->SetEnabled(false);
    SimulateKey(Form, 'g', ssAlt);
    EXPECT_EQ(Clicked.size(), 2u);
}

// On a 40 x 30 button with a one-pixel border, the face inside the border is (1, 1) .. (39, 29)
// and the focus rectangle lies 2 further in, (3, 3) .. (37, 27), its last column and row 36 and 26;
// every pixel of it whose x + y is even is inverted.
TEST_F(BmpButtonTest, AFocusedButtonShowsADottedFocusRectangleInsideItsFace)
{
    TRzBmpButton* button = AddButton(10);
    button->SetButtonBorder(bbSingle);
    button->SetCaption("A");
    const TColor face = ColorToRGB(clBtnFace);
    const TColor inverted = face ^ 0xFFFFFF;
    struct Case
    {
        TPoint at;
        TColor shown;
    };
    const std::vector<Case> up = {
        {{3, 3}, inverted},  {{4, 3}, face},  {{35, 3}, inverted}, {{36, 4}, inverted}, {{37, 4}, face},
        {{4, 26}, inverted}, {{3, 26}, face}, {{3, 5}, inverted},  {{2, 3}, face},      {{10, 10}, face},
    };
    // Pressed, the rectangle moves one pixel up and to the left: (2, 2) .. (36, 26).
    const std::vector<Case> pressed = {
        {{2, 2}, inverted}, {{3, 2}, face}, {{35, 25}, inverted}, {{36, 26}, face}, {{35, 26}, face},
    };
    for (const Case& c : up)
        EXPECT_EQ(ShownPixel(*button, c.at), face) << "unfocused at " << c.at.X << ", " << c.at.Y;
    button->SetFocus();
    ASSERT_TRUE(PumpMessagesUntil([&] { return button->Focused(); }));
    for (const Case& c : up)
        EXPECT_EQ(ShownPixel(*button, c.at), c.shown) << "at " << c.at.X << ", " << c.at.Y;
    SimulateMouse(*button, maDown, mbLeft, 0, TPoint{5, 5});
    for (const Case& c : pressed)
        EXPECT_EQ(ShownPixel(*button, c.at), c.shown) << "pressed at " << c.at.X << ", " << c.at.Y;
    SimulateMouse(*button, maUp, mbLeft, ssLeft, TPoint{5, 5});
    // Without ShowFocus, or without a caption, there is no rectangle.
    button->SetShowFocus(false);
    EXPECT_EQ(ShownPixel(*button, TPoint{3, 3}), face);
    button->SetShowFocus(true);
    button->SetCaption("");
    EXPECT_EQ(ShownPixel(*button, TPoint{3, 3}), face);
}

TEST_F(BmpButtonTest, OnlyAGroupButtonGoesDownAndMarginsBelowMinusOneAreIgnored)
{
    TRzBmpButton button(nullptr);
    button.SetDown(true);
    EXPECT_FALSE(button.Down());
    button.SetMargin(3);
    button.SetMargin(-2);
    EXPECT_EQ(button.Margin(), 3);
    button.SetMargin(-1);
    EXPECT_EQ(button.Margin(), -1);
}

// The ink of the picture (its black block at (2, 2) .. (3, 3)) turns the shadow colour, with a
// highlight one pixel below and to the right; white becomes the button face.
TEST_F(BmpButtonTest, ADisabledButtonWithoutItsOwnPictureShowsTheUpPictureEmbossedInGrey)
{
    TRzBmpButton* button = AddButton(10);
    TBitmap up;
    Fill(up, 6, 6, clWhite);
    button->Bitmaps().SetUp(up);
    button->SetEnabled(false);
    const TColor face = ColorToRGB(clBtnFace);
    const TColor shadow = ColorToRGB(clBtnShadow);
    struct Case
    {
        TPoint at;
        TColor shown;
    };
    const Case cases[] = {
        {{0, 0}, face},    {{2, 2}, shadow},  {{3, 3}, shadow}, {{4, 4}, clWhite},
        {{4, 3}, clWhite}, {{3, 4}, clWhite}, {{4, 2}, face},   {{5, 5}, face},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.X << ", " << c.at.Y);
        EXPECT_EQ(ShownPixel(*button, c.at), c.shown);
    }
}

// The tuner's string buttons: a picture that fills the 27 x 26 button, and a caption given once the
// button is shown. Without a picture beside it the caption is centred on the face, so the stem of
// a bold "I" crosses the face's middle, (13, 13); the corner keeps the picture's colour.
TEST_F(BmpButtonTest, ACaptionGivenLaterIsDrawnInTheMiddleOfAPictureThatFillsTheButton)
{
    const TColor key = static_cast<TColor>(0x505050);
    const TColor cream = static_cast<TColor>(0xF0FBFF);
    TBitmap up;
    Fill(up, 27, 26, key);
    for (const TBtnSize size : {bszButtonToBitmap, bszStretchToButton}) {
        SCOPED_TRACE(size);
        TRzBmpButton* button = AddButton(10);
        button->SetButtonSize(size);
        button->SetBounds(10, 10, 27, 26);
        button->Bitmaps().SetUp(up);
        button->Font().SetStyle(fsBold);
        button->Font().SetColor(cream);
        ASSERT_EQ(ShownPixel(*button, TPoint{13, 13}), key);
        button->SetCaption("I");
        EXPECT_EQ(ShownPixel(*button, TPoint{13, 13}), cream);
        EXPECT_EQ(ShownPixel(*button, TPoint{0, 25}), key);
        button->SetCaption("");
        EXPECT_EQ(ShownPixel(*button, TPoint{13, 13}), key);
        delete button;
    }
}

// Without a border the pixels of the transparent colour show what lies below the button.
TEST_F(BmpButtonTest, TheTransparentColourShowsTheParentThrough)
{
    const TColor below = ShownPixel(Form, TPoint{10, 10});
    TRzBmpButton* button = AddButton(10);
    TBitmap up;
    Fill(up, 6, 6, clOlive);
    button->Bitmaps().SetUp(up);
    EXPECT_EQ(ShownPixel(Form, TPoint{10, 10}), below);
    EXPECT_EQ(ShownPixel(Form, TPoint{12, 12}), clBlack);
    button->SetButtonBorder(bbSingle);
    EXPECT_EQ(ShownPixel(Form, TPoint{10, 10}), clBlack);
    EXPECT_EQ(ShownPixel(Form, TPoint{11, 11}), ColorToRGB(clBtnFace));
}

} // namespace
