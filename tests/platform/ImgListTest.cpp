#include "platform/ui/ImgList.h"

#include "tests/support/FilledBitmap.h"

#include <gtest/gtest.h>

namespace {

// A green ground to draw pictures on: neither a picture's colour nor an embossing colour.
class ImageListTest : public testing::Test
{
protected:
    ImageListTest() { FillBitmap(ground, 24, 24, clGreen); }

    TColor At(int x, int y) const { return ground.Canvas().Pixels(x, y); }

    TComponent owner{nullptr};
    TImageList images{&owner};
    TBitmap ground;
};

TEST_F(ImageListTest, AStripIsCutIntoWholePicturesOfTheListsWidth)
{
    const struct
    {
        int stripWidth;
        int stripHeight;
        int imageWidth;
        int count;
    } cases[] = {
        {64, 16, 16, 4},
        {70, 16, 16, 4}, // the last 6 columns hold no whole picture
        {64, 16, 8, 8},
        {64, 15, 16, 0}, // lower than a picture
    };
    for (const auto& c : cases) {
        TBitmap strip;
        FillBitmap(strip, c.stripWidth, c.stripHeight, clRed);
        images.SetWidth(c.imageWidth);
        images.Clear();
        images.AddMasked(strip, clFuchsia);
        EXPECT_EQ(images.Count(), c.count) << c.stripWidth << " x " << c.stripHeight;
        EXPECT_EQ(images.Width(), c.imageWidth);
        EXPECT_EQ(images.Height(), 16);
    }
}

TEST_F(ImageListTest, DrawingLeavesTheMaskColourOutAndShowsTheRest)
{
    // Four pictures on a fuchsia ground, with a few pixels of their own.
    TBitmap strip;
    FillBitmap(strip, 64, 16, clFuchsia);
    strip.Canvas().SetPixels(2, 3, clRed);    // picture 0 at (2, 3)
    strip.Canvas().SetPixels(20, 0, clBlue);  // picture 1 at (4, 0)
    strip.Canvas().SetPixels(63, 15, clLime); // picture 3 at (15, 15)
    images.AddMasked(strip, clFuchsia);
    ASSERT_EQ(images.Count(), 4);

    images.Draw(ground.Canvas(), 5, 7, 3);
    EXPECT_EQ(At(20, 22), clLime);
    EXPECT_EQ(At(5, 7), clGreen);   // the picture's fuchsia corner
    EXPECT_EQ(At(19, 22), clGreen); // beside its own pixel
    images.Draw(ground.Canvas(), 0, 0, 0);
    EXPECT_EQ(At(2, 3), clRed);
    EXPECT_EQ(At(4, 0), clGreen); // picture 1's blue pixel is not picture 0's
    images.Draw(ground.Canvas(), 0, 0, 1);
    EXPECT_EQ(At(4, 0), clBlue);
    EXPECT_EQ(At(2, 3), clRed); // picture 1 is transparent there

    // Outside the list nothing is drawn.
    images.Draw(ground.Canvas(), 0, 0, 4);
    images.Draw(ground.Canvas(), 0, 0, -1);
    EXPECT_EQ(At(4, 0), clBlue);
    EXPECT_EQ(At(10, 10), clGreen);
}

TEST_F(ImageListTest, ADisabledPictureIsItsDarkShapeInHighlightOneDownRightThenInShadow)
{
    TBitmap picture;
    FillBitmap(picture, 16, 16, clFuchsia);
    picture.Canvas().SetPixels(1, 1, clBlack);
    picture.Canvas().SetPixels(4, 4, clRed);      // luminance 76: dark
    picture.Canvas().SetPixels(7, 7, 0xBFBFBF);   // luminance 191: still dark
    picture.Canvas().SetPixels(10, 10, clSilver); // luminance 192: light
    picture.Canvas().SetPixels(13, 13, clWhite);  // light
    // A diagonal pair: the second one's shadow covers the first one's highlight.
    picture.Canvas().SetPixels(14, 1, clBlack);
    picture.Canvas().SetPixels(15, 2, clBlack);
    images.AddMasked(picture, clFuchsia);

    images.Draw(ground.Canvas(), 3, 3, 0, false);
    const TColor highlight = ColorToRGB(clBtnHighlight);
    const TColor shadow = ColorToRGB(clBtnShadow);
    ASSERT_NE(highlight, shadow);
    const struct
    {
        int x;
        int y;
        TColor expected;
    } pixels[] = {
        {4, 4, shadow},     {5, 5, highlight}, {5, 4, clGreen},     {4, 5, clGreen},   {7, 7, shadow},
        {8, 8, highlight},  {10, 10, shadow},  {11, 11, highlight}, {13, 13, clGreen}, {14, 14, clGreen},
        {16, 16, clGreen},  {17, 17, clGreen}, {3, 3, clGreen},     {17, 4, shadow},   {18, 5, shadow},
        {19, 6, highlight}, {18, 4, clGreen},  {17, 5, clGreen},
    };
    for (const auto& p : pixels)
        EXPECT_EQ(At(p.x, p.y), p.expected) << p.x << ", " << p.y;
}

TEST_F(ImageListTest, UsersHearOfEachChangeOnceInAnUpdateAndOfTheListsEnd)
{
    std::vector<bool> heard;
    auto* list = new TImageList(&owner);
    list->AddChangeListener(&heard, [&heard](bool freed) { heard.push_back(freed); });
    TBitmap strip;
    FillBitmap(strip, 32, 16, clRed);

    list->AddMasked(strip, clFuchsia);
    list->Clear();
    EXPECT_EQ(heard, (std::vector<bool>{false, false}));
    list->BeginUpdate();
    list->AddMasked(strip, clFuchsia);
    list->Clear();
    list->AddMasked(strip, clFuchsia);
    EXPECT_EQ(heard.size(), 2u);
    list->EndUpdate();
    EXPECT_EQ(heard, (std::vector<bool>{false, false, false}));
    list->BeginUpdate();
    list->EndUpdate(); // nothing changed
    EXPECT_EQ(heard.size(), 3u);

    // Pictures of another size no longer fit.
    list->SetHeight(16);
    EXPECT_EQ(heard.size(), 3u);
    list->SetHeight(8);
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(heard.size(), 4u);

    delete list;
    EXPECT_EQ(heard, (std::vector<bool>{false, false, false, false, true}));
}

} // namespace
