/*
 * Hands the shared curve editor the bend's value list and its five model shapes, then names the
 * buttons that editor made and applies the translated captions.
 */
#include "dialogs/DlgEffetBend.h"

namespace {

// The models must stay in the order of the Models indexes in the constructor. The values run
// downwards in steps of 25, so "Full", item 8 of 12, stands for (12 - 8) * 25 = 100.
const TCurveKind BendKind{
    "Bend Type",
    "Select the bend type:",
    {"3", "2 \u00be", "2 \u00bd", "2 \u00bc", "2", "1 \u00be", "1 \u00bd", "1 \u00bc", "Full", "\u00be",
     "\u00bd", "\u00bc"},
    25,
    false,
    -1,
    140,
    1006,
    false,
    {
        {cvBend, "Bend", {{0, 0}, {30, 1}, {60, 1}}},
        {cvBendRelease, "Bend/Release", {{0, 0}, {15, 1}, {30, 1}, {45, 0}, {60, 0}}},
        {cvBendReleaseBend,
         "Bend/Release/Bend",
         {{0, 0}, {10, 1}, {20, 1}, {30, 0}, {40, 0}, {50, 1}, {60, 1}}},
        {cvPreBend, "PreBend", {{0, 1}, {60, 1}}},
        {cvPreBendRelease, "PreBend/Release", {{0, 1}, {20, 1}, {40, 0}, {60, 0}}},
    },
};

} // namespace

TFEffetBend::TFEffetBend(TComponent* AOwner)
    : TFEffetCourbe(AOwner, BendKind), Model_Bend(Models[0]), Model_BendRelease(Models[1]),
      Model_BendReleaseBend(Models[2]), Model_PreBend(Models[3]), Model_PreBendRelease(Models[4])
{
    TranslateCaptions();
}

void TFEffetBend::TranslateCaptions()
{
    TranslateShared("DLG300_BEND_000", 1, 3);
}
