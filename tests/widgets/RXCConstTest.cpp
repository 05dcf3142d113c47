/*
 * Registers the cursors, sets them in turn on a panel and inspects the picture the simulated
 * screen shows: the hot spot must lie on a drawn pixel.
 */
#include "widgets/RXCConst.h"

#include "platform/ui/ExtCtrls.h"
#include "platform/ui/SimulatedInput.h"

#include <gtest/gtest.h>

namespace {

TEST(RxCursors, HandAndDragCursorsPointWithAShownPixelOnALeftOutGround)
{
    RegisterRxCursors();
    TPanel panel(nullptr);
    for (const TCursor slot : {crHand, crDragHand}) {
        SCOPED_TRACE(slot);
        panel.SetCursor(slot);
        const TShownCursor cursor = ShownCursor(panel);
        // Stops the test on a wrong height, since row 15 is indexed next.
        ASSERT_EQ(16U, cursor.Picture.size());
        EXPECT_EQ('.', cursor.Picture[15][0]);
        EXPECT_EQ('#', cursor.Picture[cursor.HotSpot.Y][cursor.HotSpot.X]);
        // Nothing shows above the pixel it points with.
        for (int y = 0; y < cursor.HotSpot.Y; ++y)
            EXPECT_EQ(std::string::npos, cursor.Picture[y].find('#')) << y;
    }
}

} // namespace
