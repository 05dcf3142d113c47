#include "audio/MMCursors.h"

#include "../support/PlaceControl.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/SimulatedInput.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

class KitCursors : public ::testing::Test
{
protected:
    KitCursors() { LoadKitCursors(); }

    TShownCursor Shown(TCursor slot)
    {
        panel->SetCursor(slot);
        return ShownCursor(*panel);
    }

    std::string Row(TCursor slot, int y) { return Shown(slot).Picture.at(y); }
    std::string Column(TCursor slot, int x)
    {
        std::string column;
        for (const std::string& row : Shown(slot).Picture)
            column += row.at(x);
        return column;
    }

    TForm form{nullptr};
    TPanel* panel = PlaceControl<TPanel>(form, 0, 0, 50, 50);
};

TEST_F(KitCursors, AreThirtyOneDistinctPictures)
{
    std::set<std::vector<std::string>> pictures;
    for (TCursor slot = 2001; slot <= 2031; ++slot) {
        const TShownCursor cursor = Shown(slot);
        ASSERT_EQ(cursor.Picture.size(), 32u) << slot;
        pictures.insert(cursor.Picture);
    }
    EXPECT_EQ(pictures.size(), 31u);
}

TEST_F(KitCursors, PointWhereTheirShapesPoint)
{
    // The pointer's tip, each arrow's head, the middle of the two-headed arrows and of the cross-hair,
    // the middle of the glass, the foot of the marker.
    const struct
    {
        TCursor slot;
        TPoint hotSpot;
    } cases[] = {{2001, {0, 0}},  {2005, {0, 0}},   {2006, {29, 15}}, {2008, {15, 29}}, {2010, {1, 15}},
                 {2012, {15, 1}}, {2014, {15, 15}}, {2019, {15, 15}}, {2022, {10, 10}}, {2029, {15, 29}}};
    for (const auto& c : cases)
        EXPECT_EQ(Shown(c.slot).HotSpot, c.hotSpot) << c.slot;
}

TEST_F(KitCursors, DrawTheirShapesAndSigns)
{
    // The pointer runs down the left edge from its tip, 18 pixels long.
    EXPECT_EQ(Column(2001, 0), std::string(18, '#') + std::string(14, '.'));
    // The two-headed arrow across spans x 1 to 29 through the middle row; upright, y 1 to 29.
    const std::string across = "." + std::string(29, '#') + "..";
    EXPECT_EQ(Row(2014, 15), across);
    EXPECT_EQ(Column(2015, 15), across);
    // The cross-hair leaves its middle open.
    EXPECT_EQ(Row(2019, 15), ".." + std::string(10, '#') + "......." + std::string(10, '#') + "...");
    // The marker's head narrows to its point at the foot: 3 pixels either side of the stem 3 rows up.
    EXPECT_EQ(Row(2029, 26), std::string(12, '.') + std::string(7, '#') + std::string(13, '.'));
    // The signs about (24, 24): a plus's upright runs from y 19 to 29, a minus is 3 pixels high.
    EXPECT_EQ(Column(2002, 24).substr(17), "..###########..");
    EXPECT_EQ(Column(2003, 24).substr(17), "......###......");
    EXPECT_EQ(Column(2001, 24).substr(17), "...............");
}

} // namespace
