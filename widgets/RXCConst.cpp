/*
 * Draws two small cursors from text pictures, one character a pixel, and hands them to the screen.
 * RegisterRxCursors pairs each drawing with its slot and hot spot, and RegisterArt paints it on a
 * bitmap. Screen must exist by then.
 */
#include "widgets/RXCConst.h"

#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"

#include <string_view>

namespace {

// A row must hold exactly 16 characters, since RegisterArt indexes x from 0 to 15. The last row
// stays blank so that the bottom-left pixel is ground.
constexpr int cursorSize = 16;
using TCursorArt = std::string_view[cursorSize];

// '#' black, '.' white, ' ' left out.
constexpr TCursorArt hand = {"     ##         ", "    #..#        ", "    #..#        ", "    #..#        ",
                             "    #..###      ", "    #..#..###   ", " ## #..#..#..## ", "#..##..#..#..#.#",
                             "#...#........#.#", " #..#..........#", "  #............#", "  #...........# ",
                             "   #..........# ", "    #........#  ", "     #.......#  ", "                "};
constexpr TCursorArt dragSheet = {
    "#               ", "##              ", "#.#             ", "#..#            ",
    "#...#           ", "#....#          ", "#.....#         ", "#..####         ",
    "#.#             ", "##   #########  ", "#    #.......#  ", "     #.......#  ",
    "     #.......#  ", "     #.......#  ", "     #########  ", "                "};

void RegisterArt(TCursor slot, const TCursorArt& art, TPoint hotSpot)
{
    // The ground is left out of the cursor as the colour of its bottom-left pixel.
    TBitmap picture;
    picture.Canvas().Brush().SetColor(clFuchsia);
    picture.SetSize(cursorSize, cursorSize);
    for (int y = 0; y < cursorSize; ++y)
        for (int x = 0; x < cursorSize; ++x)
            if (art[y][x] != ' ')
                picture.Canvas().SetPixels(x, y, art[y][x] == '#' ? clBlack : clWhite);
    Screen->SetCursorPicture(slot, picture, hotSpot);
}

} // namespace

void RegisterRxCursors()
{
    // Column 5 of the top row is the left edge of the fingertip, and 0, 0 is the tip of the arrow.
    RegisterArt(crHand, hand, {5, 0});
    RegisterArt(crDragHand, dragSheet, {0, 0});
}
