// Where the track row puts its strings and its staff steps, worked out by hand from the spacings: the
// painters' tests take their rows from these metrics, so the metrics themselves are pinned here.
#include "PainterFixture.h"
#include "render/uDessinPartition.h"

namespace {

struct MetricsCase
{
    const char* Name;
    int EspPortees;
    int EspLignes;
    int Strings;
    bool Notation;
    // Expected: first and last string, the row under the tablature and its text row, the staff's top
    // line, bottom line and base (the y of step 0), and the row's height.
    int First;
    int Last;
    int UnderTab;
    int UnderTabText;
    int NotationTop;
    int NotationBottom;
    int NotationBase;
    int RowHeight;
};

void PrintTo(const MetricsCase& c, std::ostream* os)
{
    *os << c.Name;
}

class RowMetricsTest : public PainterFixture, public testing::WithParamInterface<MetricsCase>
{
};

TEST_P(RowMetricsTest, StringsAndStaffSitWhereTheSpacingsPutThem)
{
    const MetricsCase& c = GetParam();
    ParamEcran.EspPortees = c.EspPortees;
    ParamEcran.EspLignes = c.EspLignes;
    Affichage->ShowNotation = c.Notation ? 1 : 0;
    Score().FirstTrack->StringCount = c.Strings;
    Affichage->ComputeVerticalMetrics(Score().FirstTrack);
    EXPECT_EQ(ParamEcran.FirstStringY, c.First);
    EXPECT_EQ(ParamEcran.LastStringY, c.Last);
    EXPECT_EQ(ParamEcran.UnderTabY, c.UnderTab);
    EXPECT_EQ(ParamEcran.UnderTabTextY, c.UnderTabText);
    EXPECT_EQ(ParamEcran.NotationTopY, c.NotationTop);
    EXPECT_EQ(ParamEcran.NotationBottomY, c.NotationBottom);
    EXPECT_EQ(ParamEcran.NotationBaseY, c.NotationBase);
    EXPECT_EQ(ParamEcran.TrackRowHeight, c.RowHeight);
}

INSTANTIATE_TEST_SUITE_P(
    Spacings, RowMetricsTest,
    testing::Values(
        // 100 / 2 + 20 = 70; 70 + 5 x 10 = 120; +20, +27. Tablature block 100 + 100 = 200, staff top
        // 200 + 10 = 210, bottom 210 + 28, base 210 + 133; row 200 + 80.
        MetricsCase{"DefaultsWithTheStaff", 100, 10, 6, true, 70, 120, 140, 147, 210, 238, 343, 280},
        // rnd(61 / 2) = 30 (halves to even) + 20 = 50; 50 + 3 x 12 = 86. Block 61 + 70 = 131 is the row.
        MetricsCase{"OddSpacingWithoutTheStaff", 61, 12, 4, false, 50, 86, 106, 113, 0, 28, 133, 131},
        // rnd(63 / 2) = 32 + 20 = 52; 52 + 6 x 8 = 100. Block 63 + 100 = 163, staff top 173.
        MetricsCase{"SevenStringsWithTheStaff", 63, 8, 7, true, 52, 100, 120, 127, 173, 201, 306, 243}),
    [](const testing::TestParamInfo<MetricsCase>& info) { return std::string(info.param.Name); });

// The y of a staff step with the default spacings and the staff shown (base 343): 343 - trunc(7 x step
// / 2), one more up for a space.
TEST_F(PainterFixture, StaffStepsAreSevenPixelsPerLine)
{
    Affichage->ComputeVerticalMetrics(Score().FirstTrack);
    const std::pair<int, int> cases[] = {
        {38, 210}, // the top line: the staff's top
        {37, 213}, // the top space: 343 - 129 - 1
        {30, 238}, // the bottom line: the staff's bottom
        {31, 234}, // the bottom space: 343 - 108 - 1
        {29, 241}, // the space under the staff: 343 - 101 - 1
        {28, 245}, // the first ledger line below
        {23, 262}, // the low E of a guitar: 343 - 80 - 1
        {40, 203}, // the first ledger line above
        {45, 185}, // 343 - 157 - 1
        {0, 343},  // the base itself
    };
    for (const auto& [step, y] : cases) {
        EXPECT_EQ(StaffStepToY(step), y) << "step " << step;
    }
}

} // namespace
