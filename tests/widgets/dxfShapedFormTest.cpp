/*
 * Checks a control that cuts its form to the outline of a picture and lets the user drag the form
 * by it. The picture's pixels are first turned into rectangles, one for each unbroken stretch in a
 * row; activating the control leaves only those parts of the form showing and takes its border
 * away, and deactivating undoes both. Pictures are drawn from rows of letters, and presses are
 * judged by the system commands the form receives.
 */
#include "widgets/dxfShapedForm.h"

#include "platform/ui/Messages.h"
#include "platform/ui/SimulatedInput.h"

#include <gtest/gtest.h>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// A picture drawn from rows of letters: W white, B black, R red, Y yellow.
void Draw(TBitmap& picture, const std::vector<std::string>& rows)
{
    // The first row sets the width for all, so there must be at least one row and none may be
    // shorter than the first.
    picture.SetSize(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            const char letter = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            picture.Canvas().SetPixels(x, y,
                                       letter == 'W'   ? clWhite
                                       : letter == 'B' ? clBlack
                                       : letter == 'R' ? clRed
                                                       : clYellow);
        }
    }
}

TEST(ShapeRuns, EachStretchOfPictureInARowIsOneRectangle)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> rows;
        TPoint origin;
        std::vector<TRect> runs;
    };
    // The right and bottom edges lie one past the last pixel: in "WBBWRW" the stretch over columns
    // 1 and 2 is Rect(1, 0, 3, 1). A change of colour within a stretch does not split it, as "BR"
    // in the third case shows. The top-left pixel names the colour to leave out, so a picture of
    // one colour gives no rectangles.
    const Case cases[] = {
        {"middle column of a 3 x 2 picture", {"WBW", "WBW"}, {0, 0}, {Rect(1, 0, 2, 1), Rect(1, 1, 2, 2)}},
        {"moved by the origin", {"WBW", "WBW"}, {10, 20}, {Rect(11, 20, 12, 21), Rect(11, 21, 12, 22)}},
        {"a row ending in picture runs to the edge", {"WWBR"}, {0, 0}, {Rect(2, 0, 4, 1)}},
        {"two runs, one a single pixel", {"WBBWRW"}, {0, 0}, {Rect(1, 0, 3, 1), Rect(4, 0, 5, 1)}},
        {"the top-left colour is the transparent one",
         {"RWR", "WRR"},
         {0, 0},
         {Rect(1, 0, 2, 1), Rect(0, 1, 1, 2)}},
        {"one colour only", {"BBB", "BBB"}, {0, 0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBitmap picture;
        Draw(picture, c.rows);
        EXPECT_EQ(ShapeRuns(picture, c.origin), c.runs);
    }
}

// A form with the picture inside a panel, so that the picture's place on the form adds up.
class ShapedFormTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Form.SetBounds(0, 0, 60, 40);
        Panel->SetParent(&Form);
        Panel->SetBounds(5, 7, 40, 20);
        Shaped->SetParent(Panel);
        // The panel's (5, 7) and this (2, 3) put the picture at (7, 10) on the form. A mistake in
        // adding up the parents' offsets would shift the cut-out away from the points that Shown
        // reads.
        Shaped->SetBounds(2, 3, 3, 2);
        Draw(Shaped->Picture(), {"WBW", "WBW"});
        Form.SetMessageHandler(WM_SYSCOMMAND,
                               [this](TMessage& message) { Commands.push_back(message.WParam); });
    }

    // Which of the form's points (7, 10) .. (9, 11), the picture's place, show: one letter a point.
    std::string Shown() const
    {
        std::string shown;
        for (int y = 10; y < 12; ++y) {
            for (int x = 7; x < 10; ++x)
                shown += Form.WindowShows(x, y) ? '#' : '.';
            shown += y == 10 ? "|" : "";
        }
        return shown;
    }

    // The form comes first because the panel and the shaped control are both constructed with its
    // address.
    TForm Form{nullptr};
    TPanel* Panel = new TPanel(&Form);
    TdxfShapedForm* Shaped = new TdxfShapedForm(&Form);
    std::vector<WPARAM> Commands;
};

TEST_F(ShapedFormTest, StartsAsAPictureThatMovesItsFormWhenPressedAnywhere)
{
    TdxfShapedForm fresh(&Form);
    EXPECT_EQ(fresh.Width(), 105);
    EXPECT_EQ(fresh.Height(), 105);
    EXPECT_TRUE(fresh.AlwaysMove());
    EXPECT_FALSE(fresh.Active());
}

TEST_F(ShapedFormTest, TakesThePictureSizeUnlessAutoSizeIsOff)
{
    TdxfShapedForm fresh(&Form);
    EXPECT_TRUE(fresh.AutoSize());
    fresh.SetBounds(4, 6, 105, 105);
    Draw(fresh.Picture(), {"WBWB", "BWBW", "WWWW"});
    // Drawing goes straight into the control's picture, so the control is told afterwards. The 4 x
    // 3 picture then gives a right edge of 4 + 4 = 8 and a bottom edge of 6 + 3 = 9, while the
    // top-left corner stays put.
    fresh.PictureChanged();
    EXPECT_EQ(fresh.BoundsRect(), Rect(4, 6, 8, 9));
    fresh.SetAutoSize(false);
    Draw(fresh.Picture(), {"WB", "BW"});
    fresh.PictureChanged();
    EXPECT_EQ(fresh.BoundsRect(), Rect(4, 6, 8, 9));
    // Turned on again, it fits the picture at once.
    fresh.SetAutoSize(true);
    EXPECT_EQ(fresh.BoundsRect(), Rect(4, 6, 6, 8));
}

TEST_F(ShapedFormTest, TheOwnerMustBeAForm)
{
    // A panel is a control but not a form, so it is refused just as a null owner is, with the same
    // exception.
    EXPECT_THROW(TdxfShapedForm{Panel}, std::bad_cast);
    EXPECT_THROW(TdxfShapedForm{nullptr}, std::bad_cast);
}

TEST_F(ShapedFormTest, ActiveCutsTheTransparentPixelsOutOfABorderlessFormAndInactiveGivesItBack)
{
    Form.SetBorderStyle(bsSingle);
    EXPECT_EQ(Shown(), "###|###");
    Shaped->SetActive(true);
    EXPECT_EQ(Form.BorderStyle(), bsNone);
    // Only the black middle column of "WBW" is left. The form's corner, well outside the picture,
    // goes too, since nothing but the picture's stretches stays visible.
    EXPECT_EQ(Shown(), ".#.|.#.");
    EXPECT_FALSE(Form.WindowShows(0, 0));
    Shaped->SetActive(false);
    EXPECT_EQ(Form.BorderStyle(), bsSingle);
    EXPECT_EQ(Shown(), "###|###");
    EXPECT_TRUE(Form.WindowShows(0, 0));
}

// The second shaping saves the borderless style the first one gave.
TEST_F(ShapedFormTest, ActiveWrittenTwiceLeavesTheFormBorderless)
{
    Form.SetBorderStyle(bsSingle);
    Shaped->SetActive(true);
    Shaped->SetActive(true);
    Shaped->SetActive(false);
    EXPECT_EQ(Form.BorderStyle(), bsNone);
    EXPECT_EQ(Shown(), "###|###");
}

// Such a picture yields no rectangles, and the form is then left whole rather than cut down to
// nothing. The border still goes.
TEST_F(ShapedFormTest, APictureOfOneColourLeavesTheWholeFormShowing)
{
    Draw(Shaped->Picture(), {"BBB", "BBB"});
    Shaped->SetActive(true);
    EXPECT_EQ(Form.BorderStyle(), bsNone);
    EXPECT_EQ(Shown(), "###|###");
    EXPECT_TRUE(Form.WindowShows(0, 0));
}

TEST_F(ShapedFormTest, APressDragsTheFormAnywhereOrOnlyOnTheCaptionColour)
{
    // Black is the picture's middle column. With AlwaysMove off, a press at (1, 1) therefore drags
    // and one at (2, 1), on white, does not. The first case presses the transparent pixel (0, 0)
    // and still drags, because AlwaysMove ignores the colour.
    Shaped->SetCaptionColor(clBlack);
    struct Case
    {
        const char* name;
        bool active;
        bool alwaysMove;
        TMouseButton button;
        TPoint at;
        bool drags;
    };
    const Case cases[] = {
        {"anywhere", true, true, mbLeft, {0, 0}, true},
        {"on the caption colour", true, false, mbLeft, {1, 1}, true},
        {"off the caption colour", true, false, mbLeft, {2, 1}, false},
        {"with the right button", true, true, mbRight, {1, 1}, false},
        {"while inactive", false, true, mbLeft, {1, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one control, which keeps its settings between them, so each case writes
        // both switches before it presses.
        Shaped->SetActive(c.active);
        Shaped->SetAlwaysMove(c.alwaysMove);
        // Drops what earlier cases recorded, so the comparison sees this press alone: exactly one
        // command for a drag, none otherwise.
        Commands.clear();
        SimulateMouse(*Shaped, maDown, c.button, 0, c.at);
        SimulateMouse(*Shaped, maUp, c.button, 0, c.at);
        EXPECT_EQ(Commands, c.drags ? std::vector<WPARAM>{61458} : std::vector<WPARAM>{});
    }
}

} // namespace
