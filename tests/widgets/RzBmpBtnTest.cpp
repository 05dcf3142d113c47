#include "widgets/RzBmpBtn.h"

#include "platform/vcl/SimulatedInput.h"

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
