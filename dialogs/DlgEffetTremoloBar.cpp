/*
 * Supplies the tremolo-bar texts, values and models to the shared curve editor and names its model
 * buttons.
 */
#include "dialogs/DlgEffetTremoloBar.h"

namespace {

// Twelve values 50 apart run from 600 down to 50, so -1000 lies below the lowest point, -600. Dip
// at amplitude 100 gives 0, -100 and 0 at positions 0, 30 and 60.
const TCurveKind TremoloBarKind{
    "Tremolo Bar",
    "Select the tremolo bar type:",
    {"\u00b1 6", "\u00b1 5 \u00bd", "\u00b1 5", "\u00b1 4 \u00bd", "\u00b1 4", "\u00b1 3 \u00bd", "\u00b1 3",
     "\u00b1 2 \u00bd", "\u00b1 2", "\u00b1 1 \u00bd", "\u00b1 1", "\u00b1 \u00bd"},
    50,
    true,
    -1000,
    255,
    1026,
    true,
    {
        {cvDip, "Dip", {{0, 0}, {30, -1}, {60, 0}}},
        {cvDive, "Dive", {{0, 0}, {45, -1}, {60, -1}}},
        {cvReleaseUp, "Release (up)", {{0, -1}, {45, -1}, {60, 0}}},
        {cvInvertedDip, "Inverted Dip", {{0, 0}, {30, 1}, {60, 0}}},
        {cvReturn, "Return", {{0, 0}, {45, 1}, {60, 1}}},
        {cvReleaseDown, "Release (down)", {{0, 1}, {45, 1}, {60, 0}}},
    },
};

} // namespace

// The indices follow the order of the models above, so both must change together.
TFEffetTremoloBar::TFEffetTremoloBar(TComponent* AOwner)
    : TFEffetCourbe(AOwner, TremoloBarKind), Model_Dip(Models[0]), Model_Dive(Models[1]),
      Model_ReleaseUp(Models[2]), Model_InvertedDip(Models[3]), Model_Return(Models[4]),
      Model_ReleaseDown(Models[5])
{
    TranslateCaptions();
}

void TFEffetTremoloBar::TranslateCaptions()
{
    TranslateShared("DLG400_TREMOLOBAR_000", 1, 2);
}
