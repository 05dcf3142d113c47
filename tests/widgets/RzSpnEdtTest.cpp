/*
 * Fetches the six spin-edit pictures between one load and one free and compares their shapes. Each
 * picture is drawn over white and turned into rows of letters, so a wrong shape shows up as text.
 * After the free, the same lookups must give null.
 */
#include "widgets/RzSpnEdt.h"

#include "platform/ui/Graphics.h"
#include "tests/support/FilledBitmap.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The picture as it shows on a white face: '#' black, '.' the face, '?' anything else.
std::vector<std::string> ShownOnWhite(const TBitmap& picture)
{
    TBitmap face;
    // The face takes the picture's own size, so comparing the rows checks width and height as well
    // as shape. A pixel the picture leaves undrawn stays white and reads as '.'.
    FillBitmap(face, picture.Width(), picture.Height(), clWhite);
    face.Canvas().Draw(0, 0, picture);
    std::vector<std::string> rows;
    for (int y = 0; y < face.Height(); ++y) {
        std::string row;
        for (int x = 0; x < face.Width(); ++x) {
            const TColor shown = face.Canvas().Pixels(x, y);
            row += shown == clBlack ? '#' : shown == clWhite ? '.' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

struct TSpinPictureCase
{
    TRzSpinPicture picture;
    std::vector<std::string> rows;
};

TEST(SpinEditPictures, AreReadAtStartAsTheirSixPicturesAndFreedAtTheEnd)
{
    const std::vector<TSpinPictureCase> cases = {
        {spUpArrow, {"...#...", "..###..", ".#####.", "#######"}},
        {spDownArrow, {"#######", ".#####.", "..###..", "...#..."}},
        {spLeftArrow, {"...#", "..##", ".###", "####", ".###", "..##", "...#"}},
        {spRightArrow, {"#...", "##..", "###.", "####", "###.", "##..", "#..."}},
        {spMinus, {".......", ".......", ".......", "#######", ".......", ".......", "......."}},
        {spPlus, {"...#...", "...#...", "...#...", "#######", "...#...", "...#...", "...#..."}},
    };
    LoadSpinEditPictures();
    for (const TSpinPictureCase& c : cases) {
        SCOPED_TRACE(c.picture);
        const TBitmap* picture = SpinEditPicture(c.picture);
        // A null pointer has to end the test here, because the next line dereferences it.
        ASSERT_NE(nullptr, picture);
        EXPECT_EQ(c.rows, ShownOnWhite(*picture));
    }
    FreeSpinEditPictures();
    for (const TSpinPictureCase& c : cases)
        EXPECT_EQ(nullptr, SpinEditPicture(c.picture)) << c.picture;
}

} // namespace
