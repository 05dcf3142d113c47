/*
 * Checks the MIDI events generated for one bar: metronome clicks, notes, mix changes and swung
 * eighths. Tests that drive the queue themselves first build its lists, one per track of the port
 * with the metronome's last, then set a bar offset if they need one, generate the bar and compare
 * the lists with literal events. One test goes further and merges the lists into the single output
 * queue. Times are in ticks, 480 to a quarter note.
 */
#include "midi/uMidi.h"
#include "score/Variables.h"
#include "shell/uConfig.h"
#include "tests/midi/EventsFixture.h"

#include <string>
#include <vector>

namespace {

class BarEventsTest : public EventsFixture
{
protected:
    // The clicks generated for the first bar from start on, at a bar offset of 1000.
    TEvents Clicks(int numerator, int denominator, double start = 0)
    {
        cMesure& bar = *CurrentScore->FirstBar;
        bar.Numerator = uint8_t(numerator);
        bar.Denominator = uint8_t(denominator);
        // The length has to follow the new signature before it is passed on below: 7/8 gives 7 x
        // 240 = 1680 ticks.
        bar.ComputeLength();
        Queue().BuildTrackLists(1, false);
        Queue().BarOffset = 1000;
        // The first flag limits the pass to mix changes, the second to clicks; here only clicks
        // are wanted.
        GenerateBarEvents(Queue(), bar, false, true, bar.Length, start, 1);
        // The metronome's list comes after those of the tracks, so the clicks are in the last one.
        return Take(*Queue().Last);
    }
};

struct MetronomeCase
{
    std::string Name;
    int Numerator, Denominator;
    // Scales the velocities: 16 keeps 127 and 90 as they are, 8 halves them.
    int Volume;
    bool Accent;
    // Ticks from the start of the bar; each entry pairs with the one at the same index in
    // Velocities.
    std::vector<double> Times;
    std::vector<int> Velocities;
};

class MetronomeTest : public BarEventsTest, public testing::WithParamInterface<MetronomeCase>
{
};

const std::vector<MetronomeCase> MetronomeCases{
    {"FourFour", 4, 4, 16, true, {0, 480, 960, 1440}, {127, 90, 90, 90}},
    {"ThreeFour", 3, 4, 16, true, {0, 480, 960}, {127, 90, 90}},
    {"SixEight", 6, 8, 16, true, {0, 240, 480, 720, 960, 1200}, {127, 90, 90, 90, 90, 90}},
    {"SevenEight", 7, 8, 16, true, {0, 240, 480, 720, 960, 1200, 1440}, {127, 90, 90, 90, 90, 90, 90}},
    // 63.5 and 45: halves go to the even neighbour.
    {"HalfVolume", 2, 4, 8, true, {0, 480}, {64, 45}},
    {"NoAccent", 2, 4, 16, false, {0, 480}, {90, 90}},
};

TEST_P(MetronomeTest, ClicksOncePerBeatOfTheSignature)
{
    const MetronomeCase& c = GetParam();
    Config->MetronomeVolume = c.Volume;
    Config->DifferentMetronomeFirstSound = c.Accent;
    TEvents expected;
    for (std::size_t k = 0; k < c.Times.size(); ++k) {
        expected.push_back({1000 + c.Times[k], 0x99, 37, c.Velocities[k]});
        // The click is released 60 ticks after it starts, with a velocity of 50 that follows
        // neither the volume nor the accent.
        expected.push_back({1060 + c.Times[k], 0x89, 37, 50});
    }
    EXPECT_EQ(Clicks(c.Numerator, c.Denominator), expected);
}

// GoogleTest adds the case name to the test name, so names must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Signatures, MetronomeTest, testing::ValuesIn(MetronomeCases),
                         [](const testing::TestParamInfo<MetronomeCase>& info) { return info.param.Name; });

TEST_F(BarEventsTest, ClicksFromAStartInsideTheBarCountFromThatStart)
{
    const TEvents clicks = OfKind(Clicks(4, 4, 500), 0x90);
    // The beats at 0 and 480 lie before the start. Those at 960 and 1440 move to 960 - 500 = 460
    // and 1440 - 500 = 940, and neither gets the accent, which belongs to the bar's first beat.
    EXPECT_EQ(clicks, (TEvents{{1000 + 460, 0x99, 37, 90}, {1000 + 940, 0x99, 37, 90}}));
}

TEST_F(BarEventsTest, AStartInsideABeatBeginsWithTheNextBeatAndTheOffsetGrows)
{
    for (int fret : {1, 2, 3, 4})
        Play(*AddBeat(0), 1, fret);
    Queue().BuildTrackLists(1, false);
    Queue().BarOffset = 100;
    // The length passed is that of the whole bar, not of what remains after the start.
    GenerateBarEvents(Queue(), *CurrentScore->FirstBar, false, false, 1920, 500, 1);
    const TEvents on = OfKind(Take(*Queue().First), 0x90);
    // Frets 1 and 2 start at 0 and 480, before tick 500, and are left out even though the second
    // would still be ringing. Frets 3 and 4 give pitches 64 + 3 and 64 + 4.
    EXPECT_EQ(on, (TEvents{{100 + 960 - 500, 0x90, 67, 95}, {100 + 1440 - 500, 0x90, 68, 95}}));
    EXPECT_EQ(Queue().BarOffset, 100 + 1920 - 500);
}

TEST_F(BarEventsTest, OnlyTheTracksOfThePortAndOnlyWhatThePassAsks)
{
    cPiste* other = CurrentScore->InsertTrackAfter(&Track());
    CurrentScore->InitTrack(other, false);
    // The port is set before the lists are built, because it decides which tracks get one.
    other->Port = 2;
    other->Channel = other->EffectChannel = 3;
    cAccord* beat = AddBeat(0);
    Play(*beat, 1, 0);
    beat->MixEvent() = std::make_unique<cTableMixEvent>();
    beat->MixEvent()->Volume = 5;
    cMesurePiste* otherCell = CurrentScore->CellAt(1, 2);
    Play(*otherCell->FirstBeat, 1, 0);

    Queue().BuildTrackLists(1, false);
    ASSERT_EQ(Queue().First->Next->Track, &Midi->MetronomeTrack); // port 2's track has no list here
    GenerateBarEvents(Queue(), *CurrentScore->FirstBar, true, false, 1920, 0, 1);
    // Volume 5 goes out as 5 x 8 = 40 on controller 7, once on the track's channel and once on its
    // effect channel. The beat's note is absent from this pass.
    EXPECT_EQ(Take(*Queue().First), (TEvents{{0, 0xB0, 7, 40}, {0, 0xB1, 7, 40}}));
    EXPECT_EQ(Queue().Last->First, nullptr); // no clicks in the mix-only pass

    GenerateBarEvents(Queue(), *CurrentScore->FirstBar, false, true, 1920, 0, 1);
    EXPECT_EQ(Queue().First->First, nullptr); // clicks only
    EXPECT_EQ(OfKind(Take(*Queue().Last), 0x90).size(), 4u);
}

TEST_F(BarEventsTest, ABarOfTwoTracksAndTheClicksMergesByTimeThenListThenInsertion)
{
    Config->MetronomeVolume = 16;
    Config->DifferentMetronomeFirstSound = true;
    cPiste* other = CurrentScore->InsertTrackAfter(&Track());
    CurrentScore->InitTrack(other, false);
    other->Port = 1;
    other->Channel = other->EffectChannel = 3;
    Cell().Bar->Numerator = 4;
    Cell().Bar->Denominator = 4;
    Cell().Bar->ComputeLength();
    // The first track: a chord of the two upper strings, then a quarter on the first string.
    cAccord* chord = AddBeat(0);
    Play(*chord, 1, 0);
    Play(*chord, 2, 0);
    Play(*AddBeat(0), 1, 2);
    // The second: an eighth, then a dotted quarter.
    CurrentScore->CellAt(1, 2)->DeleteAllBeats();
    // The new track's cell already holds a beat, hence the deletion above: this eighth has to
    // start at tick 0.
    Play(*AddBeat(1, 1, 2), 1, 5);
    cAccord* dotted = AddBeat(0, 1, 2);
    dotted->Dotted = 1;
    // Recomputed once the dot is set, so that the beat lasts 480 x 1.5 = 720 ticks, from 240 to
    // 960.
    dotted->ComputeTicks();
    dotted->PropagateDuration();
    Play(*dotted, 1, 7);

    Queue().BuildTrackLists(1, false);
    const cMesure& bar = *CurrentScore->FirstBar;
    GenerateBarEvents(Queue(), bar, false, false, bar.Length, 0, 1);
    // Five notes and four clicks, each with an on and an off: 2 x 9 = 18.
    EXPECT_EQ(Queue().MergeTrackQueues(nullptr), 18);
    TEvents merged;
    for (const cMyEvtMidiOut* node = Queue().Output.First; node; node = node->Next)
        merged.push_back({node->Time, node->Status, node->Data1, node->Data2});
    // Channel 3 appears as 0x92, since the status byte counts channels from 0. At 480 the first
    // track's two note-offs precede its new note-on because they were inserted earlier, and the
    // click comes after them as its list is last.
    const TEvents expected{
        {0, 0x90, 64, 95},    {0, 0x90, 59, 95},    {0, 0x92, 69, 95},   {0, 0x99, 37, 127},
        {60, 0x89, 37, 50},   {240, 0x82, 69, 80},  {240, 0x92, 71, 95}, {480, 0x80, 64, 80},
        {480, 0x80, 59, 80},  {480, 0x90, 66, 95},  {480, 0x99, 37, 90}, {540, 0x89, 37, 50},
        {960, 0x80, 66, 80},  {960, 0x82, 71, 80},  {960, 0x99, 37, 90}, {1020, 0x89, 37, 50},
        {1440, 0x99, 37, 90}, {1500, 0x89, 37, 50},
    };
    EXPECT_EQ(merged, expected);
}

// The triplet feel swings pairs of eighths while playing: 320 + 160 ticks.
struct SwingCase
{
    std::string Name;
    std::vector<std::pair<int, int>> Beats; // duration code, dotted
    bool Playing;
    // Both beats play the open first string, pitch 64, so only the times tell a swung pair from a
    // straight one.
    TEvents Notes; // note-ons and note-offs of string 1
};

class TripletFeelTest : public BarEventsTest, public testing::WithParamInterface<SwingCase>
{
};

const std::vector<SwingCase> SwingCases{
    {"EighthPairSwings",
     {{1, 0}, {1, 0}},
     true,
     {{0, 0x90, 64, 95}, {320, 0x80, 64, 80}, {320, 0x90, 64, 95}, {480, 0x80, 64, 80}}},
    {"SingleBeatsPlayStraight",
     {{1, 0}, {1, 0}},
     false,
     {{0, 0x90, 64, 95}, {240, 0x80, 64, 80}, {240, 0x90, 64, 95}, {480, 0x80, 64, 80}}},
    {"DottedEighthAndSixteenthStayStraight",
     {{1, 1}, {2, 0}},
     true,
     {{0, 0x90, 64, 95}, {360, 0x80, 64, 80}, {360, 0x90, 64, 95}, {480, 0x80, 64, 80}}},
    {"LoneEighthStaysStraight",
     {{1, 0}, {0, 0}},
     true,
     {{0, 0x90, 64, 95}, {240, 0x80, 64, 80}, {240, 0x90, 64, 95}, {720, 0x80, 64, 80}}},
};

TEST_P(TripletFeelTest, SwingsOnlyEighthPairsOnTheBeat)
{
    CurrentScore->Informations->TripletFeel = 1;
    Midi->Playing = GetParam().Playing;
    for (const auto& [code, dotted] : GetParam().Beats) {
        cAccord* beat = AddBeat(code);
        beat->Dotted = uint8_t(dotted);
        beat->ComputeTicks();
        beat->PropagateDuration();
        Play(*beat, 1, 0);
    }
    EXPECT_EQ(GenerateBar(), GetParam().Notes);
    // Midi is shared between tests, so the flag is put back here. The check above is an EXPECT,
    // which lets this line run even when it fails.
    Midi->Playing = 0;
}

INSTANTIATE_TEST_SUITE_P(Beats, TripletFeelTest, testing::ValuesIn(SwingCases),
                         [](const testing::TestParamInfo<SwingCase>& info) { return info.param.Name; });

} // namespace
