#include "widgets/RzCmboBx.h"

#include <gtest/gtest.h>

TEST(ColorComboBox, KeepsABasicOrAnyOtherColourAndAClickChoosesASwatch)
{
    TRzColorComboBox combo(nullptr);
    combo.SetSelectedColor(clRed);
    EXPECT_EQ(combo.SelectedColor(), clRed);
    combo.SetSelectedColor(0x123456);
    EXPECT_EQ(combo.SelectedColor(), 0x123456);

    // The fifth swatch is navy; a point past the row chooses nothing.
    combo.OnMouseDown(&combo, mbLeft, 0, 4 * TRzColorComboBox::SwatchSize + 3, 5);
    EXPECT_EQ(combo.SelectedColor(), clNavy);
    combo.OnMouseDown(&combo, mbLeft, 0, TRzColorComboBox::SwatchCount * TRzColorComboBox::SwatchSize, 5);
    EXPECT_EQ(combo.SelectedColor(), clNavy);
    // The custom colour stays on offer.
    combo.OnMouseDown(&combo, mbLeft, 0, (TRzColorComboBox::SwatchCount - 1) * TRzColorComboBox::SwatchSize,
                      5);
    EXPECT_EQ(combo.SelectedColor(), 0x123456);
}
