/*
 * Checks how a bar is split into beat groups and how the beats inside each group are beamed.
 * BuildBeatGroups reads the signature from the cell's bar and leaves its result in Affichage: a
 * count, a table that starts at index 1 and the unit of the sizes. ComputeBeams writes a beam
 * count and a side onto each beat, collected here by walking the list from FirstBeat. The
 * signature, and any beats a test needs, must be set before either call.
 */
#include "LayoutFixture.h"
#include "tests/support/CaseName.h"

#include <vector>

namespace {

struct GroupCase
{
    int Numerator;
    int Denominator;
    std::vector<int> Groups;
    int Unit;
    // The first group at 480 ticks to a quarter note. Unit is how many counted notes make a
    // quarter, so 7/16 gives 3 * 480 / 4 = 360.
    int FirstGroupTicks;
};

class BeatGroupTest : public LayoutFixture, public testing::WithParamInterface<GroupCase>
{
};

TEST_P(BeatGroupTest, AnalysesTheTimeSignature)
{
    const GroupCase& c = GetParam();
    cMesurePiste* cell = Score().FirstBar->FirstCell;
    cell->Bar->Numerator = static_cast<uint8_t>(c.Numerator);
    cell->Bar->Denominator = static_cast<uint8_t>(c.Denominator);

    Affichage->BuildBeatGroups(cell);

    // A wrong count ends the test here, because the loop uses it to index Groups, which starts at
    // 0.
    ASSERT_EQ(Affichage->BeatGroupCount, static_cast<int>(c.Groups.size()));
    for (int i = 1; i <= Affichage->BeatGroupCount; ++i) {
        EXPECT_EQ(Affichage->BeatGroups[i], c.Groups[i - 1]) << "group " << i;
    }
    EXPECT_EQ(Affichage->BeatGroupUnit, c.Unit);
    EXPECT_EQ(Affichage->BeatGroups[1] * 480 / Affichage->BeatGroupUnit, c.FirstGroupTicks);
}

// In eighths, threes come first and twos fill the rest, so 10/8 ends in 2, 2 and not in 3, 1; 4/8
// and 8/8 take twos alone.
INSTANTIATE_TEST_SUITE_P(
    Signatures, BeatGroupTest,
    testing::Values(GroupCase{4, 4, {2, 2, 2, 2}, 2, 480}, GroupCase{3, 4, {2, 2, 2}, 2, 480},
                    GroupCase{3, 2, {2, 2, 2, 2, 2, 2}, 2, 480},
                    GroupCase{2, 1, std::vector<int>(8, 2), 2, 480}, GroupCase{6, 8, {3, 3}, 2, 720},
                    GroupCase{8, 8, {2, 2, 2, 2}, 2, 480}, GroupCase{16, 8, std::vector<int>(8, 2), 2, 480},
                    GroupCase{4, 8, {2, 2}, 2, 480}, GroupCase{5, 8, {3, 2}, 2, 720},
                    GroupCase{7, 8, {3, 2, 2}, 2, 720}, GroupCase{9, 8, {3, 3, 3}, 2, 720},
                    GroupCase{10, 8, {3, 3, 2, 2}, 2, 720}, GroupCase{11, 8, {3, 3, 3, 2}, 2, 720},
                    GroupCase{12, 8, {3, 3, 3, 3}, 2, 720}, GroupCase{1, 8, {1}, 2, 240},
                    GroupCase{7, 16, {3, 2, 2}, 4, 360}),
    [](const auto& info) { return CaseName(info.param.Numerator, "_", info.param.Denominator); });

// A denominator of 3 leaves the count and first group of the 6/8 analysis in place.
TEST_F(LayoutFixture, AnOddDenominatorKeepsTheLastAnalysis)
{
    cMesurePiste* cell = Score().FirstBar->FirstCell;
    cell->Bar->Numerator = 6;
    cell->Bar->Denominator = 8;
    Affichage->BuildBeatGroups(cell);
    cell->Bar->Denominator = 3;
    Affichage->BuildBeatGroups(cell);
    EXPECT_EQ(Affichage->BeatGroupCount, 2);
    EXPECT_EQ(Affichage->BeatGroups[1], 3);
}

// A whole note splits into four groups (2/1 gives 8), so 255/1 would need 1020 entries; the count
// has to stop at MaxBeatGroups.
TEST_F(LayoutFixture, AHugeNumeratorFillsTheGroupTableAndNoMore)
{
    cMesurePiste* cell = Score().FirstBar->FirstCell;
    cell->Bar->Numerator = 255;
    cell->Bar->Denominator = 1;
    Affichage->BuildBeatGroups(cell);
    EXPECT_EQ(Affichage->BeatGroupCount, cAffichage::MaxBeatGroups);
}

struct BeamCase
{
    const char* Name;
    int Numerator;
    int Denominator;
    std::vector<BeatSpec> Beats;
    // Beams from a beat to the next one, so the last beat of a beamed group has 0.
    std::vector<int> Counts;
    std::vector<int> Sides;
};

class BeamTest : public LayoutFixture, public testing::WithParamInterface<BeamCase>
{
};

constexpr int Rest = 2;

TEST_P(BeamTest, JoinsTheBeatsOfEachGroup)
{
    const BeamCase& c = GetParam();
    cMesurePiste* cell = Score().FirstBar->FirstCell;
    cell->Bar->Numerator = static_cast<uint8_t>(c.Numerator);
    cell->Bar->Denominator = static_cast<uint8_t>(c.Denominator);
    SetBeats(cell, c.Beats);

    Affichage->ComputeBeams(cell);

    std::vector<int> counts;
    std::vector<int> sides;
    for (const cAccord* beat = cell->FirstBeat; beat; beat = beat->Next) {
        counts.push_back(std::max(int{beat->BeamCount}, 0));
        sides.push_back(beat->BeamSide);
    }
    EXPECT_EQ(counts, c.Counts);
    EXPECT_EQ(sides, c.Sides);
}

const BeatSpec R8{1, 1, 0, Rest};
const BeatSpec T8{1, 3};    // eighth triplet
const BeatSpec S7{2, 7};    // sixteenth in a 7-tuplet
const BeatSpec DE{1, 1, 1}; // dotted eighth

// Two neighbours share the smaller of their beam numbers: a dotted eighth and a sixteenth get 1,
// two sixteenths get 2. Seven septuplet sixteenths last 7 * 4/7 = 4 plain ones, so the beat after
// them opens the second group.
INSTANTIATE_TEST_SUITE_P(
    Cells, BeamTest,
    testing::Values(
        BeamCase{"EighthsInPairs",
                 4,
                 4,
                 {E, E, E, E, E, E, E, E},
                 {1, 0, 1, 0, 1, 0, 1, 0},
                 {2, 1, 2, 1, 2, 1, 2, 1}},
        BeamCase{"SixteenthsThenLongNotes", 4, 4, {S, S, S, S, Q, H}, {2, 2, 2, 0, 0, 0}, {2, 2, 2, 1, 2, 2}},
        BeamCase{
            "CompoundTimeBeamsInThrees", 6, 8, {E, E, E, E, E, E}, {1, 1, 0, 1, 1, 0}, {2, 2, 1, 2, 2, 1}},
        BeamCase{"RestStopsTheBeam", 6, 8, {E, E, R8, E}, {1, 0, 0, 0}, {2, 1, 2, 2}},
        BeamCase{"RestAtTheStartHasNoBeam", 4, 4, {R8, E, E, E}, {0, 0, 1, 0}, {2, 2, 2, 1}},
        BeamCase{"Triplets", 4, 4, {T8, T8, T8, T8, T8, T8}, {1, 1, 0, 1, 1, 0}, {2, 2, 1, 2, 2, 1}},
        BeamCase{"SeptupletFillsItsGroupExactly",
                 4,
                 4,
                 {S7, S7, S7, S7, S7, S7, S7, S},
                 {2, 2, 2, 2, 2, 2, 0, 0},
                 {2, 2, 2, 2, 2, 2, 1, 2}},
        BeamCase{"DottedEighthAndSixteenth", 2, 4, {DE, S, E, S, S}, {1, 0, 1, 2, 0}, {2, 1, 2, 2, 1}},
        BeamCase{
            "ABeatAcrossGroupsLandsWhereItEnds", 4, 4, {E, H, E, E, E}, {0, 0, 0, 1, 0}, {2, 1, 2, 2, 1}}),
    [](const testing::TestParamInfo<BeamCase>& info) { return std::string(info.param.Name); });

} // namespace
