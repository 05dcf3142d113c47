/*
 * Converts between written durations and ticks in both directions, and applies that to single
 * notes. Going to ticks, a table filled at compile time answers for the usual codes and tuplets,
 * and the same computation runs directly for the rest, so both routes agree. Going back, ticks are
 * first matched exactly against triplet and quintuplet lengths, then placed on a ladder of plain
 * and dotted values. The note methods pass their narrow fields through TWrittenDuration, while
 * note equality compares the stored ticks as well as the written value.
 */
#include "score/uNote.h"

#include "score/Constantes.h"

#include <cmath>

namespace {

// The exact ticks, in long double so that the tuplet ratios round once, on the way to double.
constexpr double ComputeDurationTicks(const TWrittenDuration& duration)
{
    // Each code halves the value: exact scalings by two.
    long double ticks = TicksPerQuarter;
    // At most one of these two loops runs: code 1 gives 480 / 2 = 240, code -2 gives 480 * 4 =
    // 1920.
    for (int code = duration.Code; code > 0; --code) {
        ticks /= 2;
    }
    for (int code = duration.Code; code < 0; ++code) {
        ticks *= 2;
    }
    if (duration.Dotted) {
        ticks *= 1.5L;
    }
    switch (duration.Tuplet) {
    case tuTriplet:
    case tuSextuplet:
    case tuDodecuplet:
        ticks = ticks * 2 / 3;
        break;
    case tuQuintuplet:
    case tuDecuplet:
        ticks = ticks * 4 / 5;
        break;
    case tuSeptuplet:
        ticks = ticks * 4 / 7;
        break;
    case tuNonuplet:
        ticks = ticks * 8 / 9;
        break;
    case tuUndecuplet:
        ticks = ticks * 8 / 11;
        break;
    case tuTredecuplet:
        ticks = ticks * 8 / 13;
        break;
    default: // no tuplet, and the 4 and 8 that some files hold
        break;
    }
    return static_cast<double>(ticks);
}

// The durations files hold, computed by the compiler with the computation above: opening a large score
// asks for the ticks of every beat and note, and computing each one shows there.
class TDurationTickTable
{
public:
    static constexpr int FirstCode = -2;
    static constexpr int LastCode = 7;
    static constexpr int LastTuplet = tuTredecuplet;

    constexpr TDurationTickTable()
    {
        // Tuplet values without a ratio, 0 among them, get entries too, holding the plain ticks.
        for (int code = FirstCode; code <= LastCode; ++code)
            for (int dotted = 0; dotted <= 1; ++dotted)
                for (int tuplet = 0; tuplet <= LastTuplet; ++tuplet)
                    ticks[code - FirstCode][dotted][tuplet] = ComputeDurationTicks({code, dotted, tuplet});
    }

    // Dotted needs no range check, since the lookup folds every nonzero flag to 1.
    static constexpr bool Holds(const TWrittenDuration& duration)
    {
        return duration.Code >= FirstCode && duration.Code <= LastCode && duration.Tuplet >= 0 &&
               duration.Tuplet <= LastTuplet;
    }

    constexpr double Ticks(const TWrittenDuration& duration) const
    {
        return ticks[duration.Code - FirstCode][duration.Dotted != 0 ? 1 : 0][duration.Tuplet];
    }

private:
    double ticks[LastCode - FirstCode + 1][2][LastTuplet + 1] = {};
};

constexpr TDurationTickTable DurationTickTable;

} // namespace

double DurationTicks(const TWrittenDuration& duration)
{
    return TDurationTickTable::Holds(duration) ? DurationTickTable.Ticks(duration)
                                               : ComputeDurationTicks(duration);
}

TWrittenDuration SnapTicks(double ticks, TWrittenDuration current)
{
    // Halves go to the even neighbour under the default rounding mode. One unit is a 128th note.
    current.Tuplet = tuNone;
    double units = std::nearbyint(ticks / 15);
    const double thirtySeconds = ticks / TicksPerQuarter * 32;
    // True only when the ticks are not a multiple of 15, so a length that a plain or dotted value
    // can express is not taken for a tuplet.
    if (thirtySeconds != std::nearbyint(thirtySeconds)) {
        for (double triplet : {1280.0, 640.0, 320.0, 160.0, 80.0, 40.0, 20.0}) {
            if (ticks == triplet) {
                current.Tuplet = tuTriplet;
                // Scales back to the plain value the tuplet is written with: 320 * 3 / 2 / 15 = 32
                // units, a quarter.
                units = std::nearbyint(ticks * 3 / 2 / 15);
            }
        }
        for (double quintuplet : {1536.0, 768.0, 384.0, 192.0, 96.0, 48.0, 24.0}) {
            if (ticks == quintuplet) {
                current.Tuplet = tuQuintuplet;
                units = std::nearbyint(ticks * 5 / 4 / 15);
            }
        }
    }
    struct Threshold
    {
        double Units;
        int Code;
        int Dotted;
    };
    static constexpr Threshold thresholds[] = {
        {0, dcSixtyFourth, 0}, {3, dcSixtyFourth, 1}, {4, dcThirtySecond, 0}, {6, dcThirtySecond, 1},
        {8, dcSixteenth, 0},   {12, dcSixteenth, 1},  {16, dcEighth, 0},      {24, dcEighth, 1},
        {32, dcQuarter, 0},    {48, dcQuarter, 1},    {64, dcHalf, 0},        {96, dcHalf, 1},
        {128, dcWhole, 0}};
    // The last threshold reached wins, so the table must stay in ascending order. 100 ticks round
    // to 7 units, pass 0, 3, 4 and 6, and end as a dotted thirty-second; anything above 128 units
    // stays a whole note.
    for (const Threshold& t : thresholds) {
        if (units >= t.Units) {
            current.Code = t.Code;
            current.Dotted = t.Dotted;
        }
    }
    return current;
}

void cNote::ComputeTicks()
{
    Ticks = DurationTicks(WrittenDuration());
}

// Ticks itself is left as it was, so it can differ from the snapped value until ComputeTicks runs.
void cNote::SnapDuration()
{
    const TWrittenDuration snapped = SnapTicks(Ticks, WrittenDuration());
    Duration = static_cast<int8_t>(snapped.Code);
    Dotted = static_cast<uint8_t>(snapped.Dotted);
    Tuplet = static_cast<uint8_t>(snapped.Tuplet);
}

void cNote::DropEmptyEffects()
{
    if (Effects && Effects->IsEmpty()) {
        Effects.reset();
    }
}

bool cNote::operator==(const cNote& other) const
{
    // The effects come after the plain fields, so notes that differ in one of those are told apart
    // without following the pointers.
    return Kind == other.Kind && OwnDuration == other.OwnDuration && Duration == other.Duration &&
           Dotted == other.Dotted && Tuplet == other.Tuplet && Ghost == other.Ghost &&
           Accent == other.Accent && Dynamic == other.Dynamic && LeftFinger == other.LeftFinger &&
           RightFinger == other.RightFinger && DrumVariant == other.DrumVariant && Fret == other.Fret &&
           SamePart(Effects, other.Effects) && Ticks == other.Ticks;
}
