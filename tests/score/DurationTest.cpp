/*
 * Checks the arithmetic of durations at 480 ticks to a quarter note: written values into ticks,
 * ticks back into written values, time signatures into bar lengths, and whether a cell's beats
 * fill its bar. The table tests run once for each listed case, while the completeness tests refill
 * one cell of the fixture's score. Tuplet ticks from DurationTicks also feed the completeness
 * tests, where their rounding has to be tolerated.
 */
#include "ScoreFixture.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

namespace {

struct TicksCase
{
    // Each step up halves the length: -2 is a whole note of 1920 ticks, 0 a quarter and 1 an
    // eighth.
    int Code;
    // Anything but 0 lengthens by half, so 2 gives the same 720 as one dot on a quarter.
    int Dotted;
    // 1 means no tuplet. 3 scales by 2/3, 5 to 7 by 4/n and 9 to 13 by 8/n: an eighth with 5 is
    // 240 * 4 / 5 = 192.
    int Tuplet;
    double Ticks;
};

class DurationTicksTest : public testing::TestWithParam<TicksCase>
{
};

TEST_P(DurationTicksTest, WrittenDurationGivesItsTicks)
{
    const TicksCase c = GetParam();
    EXPECT_DOUBLE_EQ(DurationTicks({c.Code, c.Dotted, c.Tuplet}), c.Ticks);
}

INSTANTIATE_TEST_SUITE_P(
    Durations, DurationTicksTest,
    testing::Values(TicksCase{-2, 0, 1, 1920}, TicksCase{-1, 0, 1, 960}, TicksCase{0, 0, 1, 480},
                    TicksCase{1, 0, 1, 240}, TicksCase{2, 0, 1, 120}, TicksCase{3, 0, 1, 60},
                    TicksCase{4, 0, 1, 30}, TicksCase{-2, 1, 1, 2880}, TicksCase{1, 1, 1, 360},
                    TicksCase{4, 1, 1, 45}, TicksCase{0, 0, 3, 320}, TicksCase{2, 1, 3, 120},
                    TicksCase{1, 0, 5, 192}, TicksCase{1, 0, 6, 160}, TicksCase{0, 0, 7, 480.0 * 4 / 7},
                    TicksCase{0, 0, 9, 480.0 * 8 / 9}, TicksCase{1, 0, 10, 192},
                    TicksCase{0, 0, 11, 480.0 * 8 / 11}, TicksCase{2, 0, 12, 80},
                    TicksCase{0, 0, 13, 480.0 * 8 / 13},
                    // Tuplet values 4 and 8 that files may hold leave the plain duration.
                    TicksCase{0, 0, 4, 480}, TicksCase{0, 0, 8, 480},
                    // Values no file should hold are still worked out: a code past a 128th, a dot
                    // stored as 2, tuplet values 0 and 14.
                    TicksCase{-3, 0, 1, 3840}, TicksCase{7, 0, 1, 3.75}, TicksCase{8, 0, 1, 1.875},
                    TicksCase{0, 2, 1, 720}, TicksCase{0, 0, 0, 480}, TicksCase{0, 0, 14, 480}),
    [](const auto& info) {
        // Google Test needs a different name for each case. Dotted 1 and 2 read the same here, so
        // two cases differing only in that would clash.
        return CaseName("Code", info.param.Code, info.param.Dotted ? "Dotted" : "", "Tuplet",
                        info.param.Tuplet);
    });

struct SnapCase
{
    double Ticks;
    int Code;
    int Dotted;
    int Tuplet;
};

class SnapDurationTest : public testing::TestWithParam<SnapCase>
{
};

TEST_P(SnapDurationTest, TicksSnapToTheLongestWrittenValueNotLonger)
{
    const SnapCase c = GetParam();
    // The second argument is what the duration held before; the negative case keeps its code and
    // dot but not its tuplet 7. Tuplets come out for exact hits such as 320, 160 and 96, whereas
    // 100 gives a dotted 90, not the nearer 96. The 10-tick case falls below the shortest plain
    // value and still gives code 4.
    const TWrittenDuration snapped = SnapTicks(c.Ticks, {2, 1, 7});
    EXPECT_EQ(snapped.Code, c.Code);
    EXPECT_EQ(snapped.Dotted, c.Dotted);
    EXPECT_EQ(snapped.Tuplet, c.Tuplet);
}

INSTANTIATE_TEST_SUITE_P(Snapping, SnapDurationTest,
                         testing::Values(SnapCase{500, 0, 0, 1}, SnapCase{320, 0, 0, 3},
                                         SnapCase{1440, -1, 1, 1}, SnapCase{4000, -2, 0, 1},
                                         SnapCase{160, 1, 0, 3}, SnapCase{96, 2, 0, 5},
                                         SnapCase{100, 3, 1, 1}, SnapCase{10, 4, 0, 1},
                                         SnapCase{1920, -2, 0, 1},
                                         // A negative count keeps the code and dotted flag it had.
                                         SnapCase{-30, 2, 1, 1}),
                         [](const auto& info) { return CaseName("Ticks", info.param.Ticks); });

TEST(SnapDurationTest, BeatAndNoteSnapTheirOwnTicks)
{
    cAccord beat;
    beat.Ticks = 160;
    beat.SnapDuration();
    EXPECT_EQ(beat.Duration, 1);
    EXPECT_EQ(beat.Tuplet, 3);
    EXPECT_EQ(beat.Ticks, 160); // the ticks themselves stay
    cNote note;
    note.Ticks = 1440;
    note.SnapDuration();
    EXPECT_EQ(note.Duration, -1);
    EXPECT_EQ(note.Dotted, 1);
    EXPECT_EQ(note.Tuplet, 1);
}

class CompletenessTest : public ScoreFixture
{
protected:
    // Fills the first cell with beats of the given ticks and returns its complete flag.
    uint8_t FillWith(const std::vector<double>& ticks)
    {
        cMesurePiste* cell = Score().CellAt(1, 1);
        // Emptied first, so that several calls in one test do not add up.
        cell->DeleteAllBeats();
        for (double t : ticks) {
            // Appending after the last beat keeps the order of the list.
            cell->InsertBeatAfter(cell->LastBeat())->Ticks = t;
        }
        return cell->UpdateCompleteness();
    }
};

TEST_F(CompletenessTest, CellIsCompleteOnlyWhenItsBeatsFillTheBarToAThousandthOfAQuarter)
{
    // A thousandth of a quarter is 0.48 ticks. This sum falls 0.0004 short and passes; the next
    // falls 1 short and does not.
    EXPECT_TRUE(FillWith({480, 480, 480, 479.9996}));
    EXPECT_FALSE(FillWith({480, 480, 480, 479}));
    EXPECT_FALSE(FillWith({480, 480, 480, 480, 30})); // overfull
    EXPECT_FALSE(FillWith({}));
    // The empty fill also has to reset the total left by the overfull one before it.
    EXPECT_DOUBLE_EQ(Score().CellAt(1, 1)->FilledTicks, 0);
}

TEST_F(CompletenessTest, TwelveEighthTripletsFillAFourFourBar)
{
    // An eighth triplet is 240 * 2 / 3 = 160 ticks, and twelve of them make 1920.
    std::vector<double> ticks(12, DurationTicks({1, 0, 3}));
    EXPECT_TRUE(FillWith(ticks));
    EXPECT_DOUBLE_EQ(Score().CellAt(1, 1)->FilledTicks, 1920);
}

TEST_F(CompletenessTest, SevenSeptupletQuartersFillAFourFourBarAfterRounding)
{
    // 7 x 480 x 4/7 does not add up to exactly 1920 in floating point.
    std::vector<double> ticks(7, DurationTicks({0, 0, 7}));
    EXPECT_TRUE(FillWith(ticks));
}

struct LengthCase
{
    int Numerator;
    int Denominator;
    double Length;
};

class BarLengthTest : public testing::TestWithParam<LengthCase>
{
};

TEST_P(BarLengthTest, BarLengthFollowsTheTimeSignature)
{
    cMesure bar;
    // The fields are bytes, so the table's values have to stay within 0 to 255.
    bar.Numerator = static_cast<uint8_t>(GetParam().Numerator);
    bar.Denominator = static_cast<uint8_t>(GetParam().Denominator);
    bar.ComputeLength();
    // The length is numerator * 1920 / denominator: 7/16 gives 7 * 120 = 840.
    EXPECT_DOUBLE_EQ(bar.Length, GetParam().Length);
}

INSTANTIATE_TEST_SUITE_P(Signatures, BarLengthTest,
                         testing::Values(LengthCase{4, 4, 1920}, LengthCase{3, 8, 720},
                                         LengthCase{7, 16, 840}, LengthCase{7, 8, 1680},
                                         LengthCase{3, 2, 2880}, LengthCase{32, 1, 61440},
                                         // A damaged denominator gives an empty bar, not a division by 0.
                                         LengthCase{4, 0, 0}),
                         [](const auto& info) {
                             return CaseName(info.param.Numerator, "_", info.param.Denominator);
                         });

} // namespace
