/*
 * Checks the MIDI events generated for effects on notes and beats and for mix and tempo changes. A
 * case adds beats to the fixture's score, sets effects on them, generates events into the track
 * lists of port 1 and compares what comes out, mostly filtered by status. Tempo changes are read
 * from the engine's own tempo list instead. Times are in ticks, 480 to a quarter note (duration
 * code 0). By default the track has channel 1 and effect channel 2, so a status ending in 1 shows
 * that an event went to the effect channel.
 */
#include "midi/uEvenementsEffets.h"
#include "midi/uEvenementsNotes.h"
#include "score/Variables.h"
#include "tests/midi/EventsFixture.h"

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

namespace {

class EffectEventsTest : public EventsFixture
{
protected:
    // A curve through the points (position, value, vibrato).
    static std::unique_ptr<cEffet_Bend> Curve(std::initializer_list<std::tuple<int, int, int>> points)
    {
        auto curve = std::make_unique<cEffet_Bend>();
        cEffet_Forme* last = nullptr;
        for (const auto& [position, value, vibrato] : points) {
            last = cEffet_Forme::AppendAfter(last);
            // Only the first point becomes the head; later ones are chained to the point before
            // them.
            if (!curve->FirstPoint)
                curve->FirstPoint = last;
            last->Position = position;
            last->Value = value;
            last->Vibrato = int8_t(vibrato);
        }
        return curve;
    }
    static TEvents Wheel(const TEvents& events) { return OfKind(events, 0xE0); }
};

// A wheel position on the effect channel.
TEvent At(double time, int position)
{
    // Data1 is the wheel's low seven bits, here 0, and Data2 the high seven, with 64 at the
    // centre. In the range of 12 semitones one semitone is 64 / 12 = 5.33, so one up is 69, two 75
    // and three 80.
    return {time, 0xE1, 0, position};
}

TEST_F(EffectEventsTest, NoteVibratoSwingsEvery80Ticks)
{
    // The wheel alternates between 64 and 66. The sixth swing falls on the note's end at 480, so
    // the centring has to follow it at the same time.
    cAccord* beat = AddBeat(0);
    Effects(Play(*beat, 1, 5)).Vibrato = 1;
    const TEvents events = Generate(beat);
    EXPECT_EQ(OfKind(events, 0x90), (TEvents{{0, 0x91, 69, 95}})); // on the effect channel
    EXPECT_EQ(Wheel(events), (TEvents{At(80, 64), At(160, 66), At(240, 64), At(320, 66), At(400, 64),
                                      At(480, 66), At(480, 64)}));
}

TEST_F(EffectEventsTest, WideVibratoSwingsTheWholeBeatEvery100Ticks)
{
    cAccord* beat = AddBeat(0);
    Play(*beat, 1, 5);
    Effects(beat).WideVibrato = 1;
    const TEvents events = Generate(beat);
    EXPECT_EQ(OfKind(events, 0x90), (TEvents{{0, 0x91, 69, 95}}));
    EXPECT_EQ(Wheel(events), (TEvents{At(100, 60), At(200, 68), At(300, 60), At(400, 68), At(480, 64)}));
}

struct SlideCase
{
    std::string Name;
    int Type;
    int From;
    int To; // the next note's fret, -1 for none
    TEvents Wheel;
};

class SlideTest : public EffectEventsTest, public testing::WithParamInterface<SlideCase>
{
};

// The second half of a quarter is 240 ticks. Four frets up take three steps 80 ticks apart, as the
// next note itself sounds the fourth. A one-fret shift steps after four fifths of the beat, 480 x
// 4 / 5 = 384. Sliding out downwards from fret 2 has two frets to go, so its steps are 120 apart.
const std::vector<SlideCase> SlideCases{
    {"ShiftUpFourFretsStepsInTheSecondHalf", 1, 5, 9, {At(240, 69), At(320, 75), At(400, 80), At(480, 64)}},
    {"ShiftOfOneFretStepsLate", 1, 5, 6, {At(384, 69), At(480, 64)}},
    {"ShiftWithoutANextNoteDoesNothing", 1, 5, -1, {}},
    {"OutDownwardsStopsBelowTheOpenString", 3, 2, -1, {At(240, 59), At(360, 53), At(480, 64)}},
    {"OutUpwards", 4, 2, -1, {At(240, 69), At(320, 75), At(400, 80), At(480, 64)}},
};

TEST_P(SlideTest, SlideWalksTheWheelTowardsItsTarget)
{
    const SlideCase& c = GetParam();
    Effects(Play(*AddBeat(0), 1, c.From)).Slide = int8_t(c.Type);
    // The next beat is added even when To is -1, so that case has a missing note, not a missing
    // beat.
    cAccord* next = AddBeat(0);
    if (c.To >= 0)
        Play(*next, 1, c.To);
    EXPECT_EQ(Wheel(GenerateBar()), c.Wheel);
}

INSTANTIATE_TEST_SUITE_P(Slides, SlideTest, testing::ValuesIn(SlideCases),
                         [](const testing::TestParamInfo<SlideCase>& info) { return info.param.Name; });

TEST_F(EffectEventsTest, ShiftSlideStrikesTheNextNoteSofter)
{
    Effects(Play(*AddBeat(0), 1, 5)).Slide = 1;
    Play(*AddBeat(0), 1, 9);
    EXPECT_EQ(OfKind(GenerateBar(), 0x90), (TEvents{{0, 0x91, 69, 95}, {480, 0x90, 73, 86}}));
}

TEST_F(EffectEventsTest, SlideInComesFromFourFretsAway)
{
    cAccord* below = AddBeat(0);
    Effects(Play(*below, 1, 5)).Slide = -1;
    // The approach is sent ahead of the beat: three steps of 40 ticks from 360, starting three
    // semitones off, so that the wheel is centred when the note starts at 480.
    EXPECT_EQ(Wheel(Generate(below, 480)), (TEvents{At(360, 48), At(400, 53), At(440, 59), At(480, 64)}));
    cAccord* above = AddBeat(0);
    Effects(Play(*above, 1, 5)).Slide = -2;
    EXPECT_EQ(Wheel(Generate(above, 480)), (TEvents{At(360, 80), At(400, 75), At(440, 69), At(480, 64)}));
}

TEST_F(EffectEventsTest, LegatoSlideLeavesTheWheelOnTheTargetForTheNextBeat)
{
    Effects(Play(*AddBeat(0), 1, 5)).Slide = 2;
    Effects(Play(*AddBeat(0), 1, 7)).Vibrato = 1;
    const TEvents wheel = Wheel(GenerateBar());
    // The slide holds two semitones until the end of both notes; the next beat swings around them.
    const TEvents expected{At(240, 69), At(240, 75), At(560, 75), At(640, 77), At(720, 75),
                           At(800, 77), At(880, 75), At(960, 64), At(960, 77), At(960, 64)};
    // The order at equal times counts: at 960 one centring comes before the last swing, and the
    // final event has to be 64 or the wheel would be left bent.
    EXPECT_EQ(wheel, expected);
}

struct BendCase
{
    std::string Name;
    bool Limit;
    // In hundredths of a whole tone, so 100 is two semitones.
    int Peak;
    int Highest; // wheel position; -1: the bend is not played
};

class BendTest : public EffectEventsTest, public testing::WithParamInterface<BendCase>
{
};

// The limited range spans two semitones, so 100 would give 64 + 64 = 128 and is capped at 127. In
// the range of 12 semitones 100 gives 64 + 10.67, rounded to 75, and 200 gives 85.
const std::vector<BendCase> BendCases{
    {"FullToneReachesTheTopOfTheLimitedRange", true, 100, 127},
    {"BeyondAFullToneIsNotPlayedWithTheLimit", true, 150, -1},
    {"FullToneInTheWideRange", false, 100, 75},
    {"TwoTonesInTheWideRange", false, 200, 85},
    {"ValuesFarOutOfRangeStayInsideTheWheel", false, 5000, 127},
};

TEST_P(BendTest, BendRisesToItsPeakAndReturnsToTheCentre)
{
    const BendCase& c = GetParam();
    Midi->LimitBend[1] = c.Limit;
    cAccord* beat = AddBeat(0);
    // Position 60 is the end of the beat, so on a quarter one position is 8 ticks.
    Effects(Play(*beat, 1, 5)).Bend = Curve({{0, 0, 0}, {60, c.Peak, 0}});
    const TEvents events = Generate(beat);
    EXPECT_EQ(OfKind(events, 0x90), (TEvents{{0, 0x91, 69, 95}}));
    const TEvents wheel = Wheel(events);
    if (c.Highest < 0) {
        EXPECT_TRUE(wheel.empty());
        return;
    }
    ASSERT_GE(wheel.size(), 3u);
    EXPECT_EQ(wheel.front(), At(0, 64));
    EXPECT_EQ(wheel[wheel.size() - 2].Data2, c.Highest);
    EXPECT_EQ(wheel.back(), At(480, 64));
    // The loop leaves out the first event, which has no predecessor, and the final centring, which
    // falls instead of rising.
    for (std::size_t k = 1; k + 1 < wheel.size(); ++k) {
        // Only changes are sent (a change beyond the range shows as the top once more).
        EXPECT_TRUE(wheel[k].Data2 > wheel[k - 1].Data2 || wheel[k].Data2 == 127) << k;
        EXPECT_EQ(std::fmod(wheel[k].Time, 16), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Bends, BendTest, testing::ValuesIn(BendCases),
                         [](const testing::TestParamInfo<BendCase>& info) { return info.param.Name; });

TEST_F(EffectEventsTest, BendInVibratoSwingsEvery32Ticks)
{
    Midi->LimitBend[1] = 1;
    cAccord* beat = AddBeat(0);
    // Both points have the value 100, so the movement comes from the vibrato of the first one
    // alone. It repeats 127, 122, 115, 122 every 4 x 32 = 128 ticks.
    Effects(Play(*beat, 1, 5)).Bend = Curve({{0, 100, 1}, {60, 100, 0}});
    const TEvents wheel = Wheel(Generate(beat));
    ASSERT_EQ(wheel.size(), 17u); // 0, 32, ..., 480 and the centre
    EXPECT_EQ((TEvents{wheel.begin(), wheel.begin() + 5}),
              (TEvents{At(0, 127), At(32, 122), At(64, 115), At(96, 122), At(128, 127)}));
    EXPECT_EQ(wheel.back(), At(480, 64));
}

TEST_F(EffectEventsTest, TremoloBarBendsTheWholeBeatOnTheEffectChannel)
{
    cAccord* beat = AddBeat(0);
    Play(*beat, 1, 5);
    Play(*beat, 2, 5);
    Effects(beat).TremoloBar = Curve({{0, 0, 0}, {60, -100, 0}});
    TEvents events = Generate(beat);
    EXPECT_EQ(OfKind(events, 0x90), (TEvents{{0, 0x91, 69, 95}, {0, 0x91, 64, 95}}));
    TEvents wheel = Wheel(events);
    EXPECT_EQ(wheel[wheel.size() - 2], At(480, 53));

    Midi->LimitBend[1] = 1;
    // The points still end at -100; it is the curve's own Value that is raised. The notes keep the
    // effect channel though no wheel event is sent.
    beat->Effects()->TremoloBar->Value = 150; // too deep for the limited range: not played
    events = Generate(beat);
    EXPECT_TRUE(Wheel(events).empty());
    EXPECT_EQ(OfKind(events, 0x90).front().Status, 0x91);
}

TEST_F(EffectEventsTest, TrillAlternatesEveryHalfCycle)
{
    cAccord* beat = AddBeat(0);
    cEffets_Note& effects = Effects(Play(*beat, 1, 5));
    effects.TrillFret = 7;
    effects.TrillPeriod = 2; // sixteenths: a cycle of 120
    // TrillFret is a fret, not a distance: 64 + 7 = 71. Repeats are struck at four fifths of the
    // first velocity, 95 x 0.8 = 76. At 480 both pitches get a note-off, so neither is left
    // sounding.
    const TEvents expected{{0, 0x90, 69, 95},   {60, 0x80, 69, 80},  {60, 0x90, 71, 76},  {120, 0x80, 71, 80},
                           {120, 0x90, 69, 76}, {180, 0x80, 69, 80}, {180, 0x90, 71, 76}, {240, 0x80, 71, 80},
                           {240, 0x90, 69, 76}, {300, 0x80, 69, 80}, {300, 0x90, 71, 76}, {360, 0x80, 71, 80},
                           {360, 0x90, 69, 76}, {420, 0x80, 69, 80}, {420, 0x90, 71, 76}, {480, 0x80, 69, 80},
                           {480, 0x80, 71, 80}};
    EXPECT_EQ(Generate(beat), expected);
}

TEST_F(EffectEventsTest, TremoloPickingRestrikesEachCycle)
{
    cAccord* beat = AddBeat(0);
    Effects(Play(*beat, 1, 5)).TremoloPicking = 1; // eighths
    EXPECT_EQ(Generate(beat), (TEvents{{0, 0x90, 69, 95},
                                       {240, 0x80, 69, 80},
                                       {240, 0x90, 69, 76},
                                       {480, 0x80, 69, 80},
                                       {480, 0x80, 69, 80}}));
}

TEST_F(EffectEventsTest, ARepeatCodeFromAFileCannotFloodTheList)
{
    cAccord* beat = AddBeat(-2); // a whole note
    cEffets_Note& effects = Effects(Play(*beat, 1, 5));
    effects.TrillFret = 7;
    effects.TrillPeriod = 250;
    effects.TremoloPicking = 200;
    const TEvents events = Generate(beat);
    // A sixty-fourth is 480 / 16 = 30 ticks, so a whole note of 1920 holds 64. The bound allows 2
    // events for the note, 4 for a trill cycle and 2 for a picked repeat: 2 + 256 + 128 = 386.
    EXPECT_LE(events.size(), 2u + 4 * 1920 / 30 + 2 * 1920 / 30); // at most a sixty-fourth apart
}

// A mix change at play time 1000 on a track whose levels start at the defaults (volume 13).
struct MixCase
{
    std::string Name;
    void (*Set)(cTableMixEvent&);
    // 1 is also the track's main channel, so a change is sent once; with 2 it goes to both
    // channels.
    int EffectChannel;
    bool MixOnly;
    TEvents Events;
};

class MixChangeTest : public EffectEventsTest, public testing::WithParamInterface<MixCase>
{
};

TEvents Both(std::initializer_list<std::pair<double, int>> steps, int controller)
{
    TEvents events;
    for (const auto& [time, value] : steps) {
        events.push_back({time, 0xB0, controller, value});
        events.push_back({time, 0xB1, controller, value});
    }
    return events;
}

// A level is sent as level x 8, capped at 127: 5 gives 40, and 16 would give 128. The ramp runs
// from 13 x 8 = 104 to 40 in five steps of -12.8, rounded: 91, 78, 66, 53, 40. The first is sent
// on the beat and the rest 120 ticks apart, ending at 1480. An instrument out of range sends
// nothing, while a level too high is capped.
const std::vector<MixCase> MixCases{
    {"VolumeAtOnce", [](cTableMixEvent& m) { m.Volume = 5; }, 2, false, Both({{1000, 40}}, 7)},
    {"VolumeOverAQuarter",
     [](cTableMixEvent& m) {
         m.Volume = 5;
         m.Transitions[0] = 1;
     },
     2, false, Both({{1000, 91}, {1120, 78}, {1240, 66}, {1360, 53}, {1480, 40}}, 7)},
    {"ReplayedBeforeTheStartHasNoRamp",
     [](cTableMixEvent& m) {
         m.Volume = 5;
         m.Transitions[0] = 1;
     },
     2, true, Both({{0, 40}}, 7)},
    {"LevelSixteenSends127", [](cTableMixEvent& m) { m.Reverb = 16; }, 2, false, Both({{1000, 127}}, 91)},
    {"PhaserOn92AndTremoloOn95",
     [](cTableMixEvent& m) {
         m.Phaser = 2;
         m.Tremolo = 3;
     },
     1,
     false,
     {{1000, 0xB0, 92, 16}, {1000, 0xB0, 95, 24}}},
    {"InstrumentOnOneChannel", [](cTableMixEvent& m) { m.Instrument = 30; }, 1, false, {{1000, 0xC0, 30, 0}}},
    {"InstrumentOnBothChannels",
     [](cTableMixEvent& m) { m.Instrument = 30; },
     2,
     false,
     {{1000, 0xC0, 30, 0}, {1000, 0xC1, 30, 0}}},
    {"InstrumentOutOfRangeFromAFile", [](cTableMixEvent& m) { m.Instrument = -7; }, 1, false, {}},
    {"LevelOutOfRangeFromAFileTopsOut",
     [](cTableMixEvent& m) { m.Pan = 100; },
     1,
     false,
     {{1000, 0xB0, 10, 127}}},
};

TEST_P(MixChangeTest, ChangesRampToTheNewValue)
{
    const MixCase& c = GetParam();
    Track().EffectChannel = c.EffectChannel;
    cAccord* beat = AddBeat(0);
    Play(*beat, 1, 0);
    beat->MixEvent() = std::make_unique<cTableMixEvent>();
    c.Set(*beat->MixEvent());
    // The lists are built first because the beat's events go into one of them. Generate() does not
    // fit here, as it always passes false for mix-only.
    Queue().BuildTrackLists(1, false);
    GenerateBeatEvents(Queue(), *beat, c.MixOnly, *Queue().First, c.MixOnly ? 0 : 1000, Cell());
    const TEvents events = Take(*Queue().First);
    TEvents changes;
    for (const TEvent& event : events)
        if ((event.Status & 0xF0) == 0xB0 || (event.Status & 0xF0) == 0xC0)
            changes.push_back(event);
    EXPECT_EQ(changes, c.Events);
    EXPECT_EQ(OfKind(events, 0x90).empty(), c.MixOnly);
}

INSTANTIATE_TEST_SUITE_P(Mix, MixChangeTest, testing::ValuesIn(MixCases),
                         [](const testing::TestParamInfo<MixCase>& info) { return info.param.Name; });

TEST_F(EffectEventsTest, MixChangeForAllTracksReachesEveryListOfThePort)
{
    cPiste* other = CurrentScore->InsertTrackAfter(&Track());
    CurrentScore->InitTrack(other, false);
    other->Port = 1;
    other->Channel = other->EffectChannel = 3;
    CurrentScore->Channels[0][2].Volume = 9;
    cAccord* beat = AddBeat(0);
    beat->MixEvent() = std::make_unique<cTableMixEvent>();
    beat->MixEvent()->Volume = 5;
    beat->MixEvent()->AllTracks[0] = 1;
    // Built after the second track is inserted, so that the port has a list for each track and,
    // last, one for the metronome.
    Queue().BuildTrackLists(1, false);
    GenerateBeatEvents(Queue(), *beat, false, *Queue().First, 0, Cell());
    cBasePile& second = *Queue().First->Next;
    cBasePile& metronome = *Queue().Last;
    EXPECT_EQ(Take(*Queue().First), Both({{0, 40}}, 7));
    EXPECT_EQ(Take(second), (TEvents{{0, 0xB2, 7, 40}}));
    EXPECT_EQ(Take(metronome), (TEvents{{0, 0xB9, 7, 40}}));
    EXPECT_EQ(second.Levels[0], 5);
    EXPECT_EQ(metronome.Levels[0], 5);
}

TEST_F(EffectEventsTest, FadeInRampsTheVolumeUpOverThreeQuartersOfTheBeat)
{
    cAccord* beat = AddBeat(0);
    Play(*beat, 1, 0);
    Effects(beat).FadeIn = 1;
    // The full volume is 13 x 8 = 104, reached in four steps of 26. They start on the beat, 120
    // ticks apart, so the last comes at 960 + 360 = 1320.
    EXPECT_EQ(OfKind(Generate(beat, 960), 0xB0), Both({{960, 26}, {1080, 52}, {1200, 78}, {1320, 104}}, 7));
}

struct TempoCase
{
    std::string Name;
    int Transition;
    bool MixOnly;
    std::vector<std::pair<double, int>> Tempos; // time, bpm
};

class TempoChangeTest : public EffectEventsTest, public testing::WithParamInterface<TempoCase>
{
};

// Going from 120 to 60 bpm over a quarter takes four steps of 15 bpm. Unlike a level's ramp, the
// first comes 120 ticks after the beat at 480, and the last at 960.
const std::vector<TempoCase> TempoCases{
    {"OverAQuarter", 1, false, {{600, 105}, {720, 90}, {840, 75}, {960, 60}}},
    {"AtOnce", 0, false, {{480, 60}}},
    {"ReplayedBeforeTheStart", 1, true, {{0, 60}}},
};

TEST_P(TempoChangeTest, TempoEventsGoToTheEnginesTempoList)
{
    const TempoCase& c = GetParam();
    Midi->CurrentTempo = 120;
    cAccord* beat = AddBeat(0);
    beat->MixEvent() = std::make_unique<cTableMixEvent>();
    beat->MixEvent()->Tempo = 60;
    beat->MixEvent()->Transitions[6] = uint8_t(c.Transition);
    Queue().BuildTrackLists(1, false);
    GenerateBeatEvents(Queue(), *beat, c.MixOnly, *Queue().First, 480, Cell());
    TEvents expected;
    for (const auto& [time, bpm] : c.Tempos) {
        // A tempo event carries microseconds per quarter in three bytes: 60 bpm is 1,000,000, or
        // 0F 42 40. TEvent holds two data bytes, so the third is compared while the list is
        // emptied.
        const int micro = 60000000 / bpm;
        expected.push_back({time, 0xFF, micro >> 16, (micro >> 8) & 0xFF});
    }
    TEvents tempos;
    while (cEvtPile* event = Midi->TempoList->PopFirst()) {
        EXPECT_EQ(event->Data3, (60000000 / c.Tempos[tempos.size()].second) & 0xFF);
        tempos.push_back({event->Time, event->Status, event->Data1, event->Data2});
        delete event;
    }
    EXPECT_EQ(tempos, expected);
    EXPECT_EQ(Midi->CurrentTempo, 60);
}

INSTANTIATE_TEST_SUITE_P(Tempo, TempoChangeTest, testing::ValuesIn(TempoCases),
                         [](const testing::TestParamInfo<TempoCase>& info) { return info.param.Name; });

TEST_F(EffectEventsTest, ATempoOfZeroFromAFileIsIgnored)
{
    Midi->CurrentTempo = 120;
    cAccord* beat = AddBeat(0);
    beat->MixEvent() = std::make_unique<cTableMixEvent>();
    beat->MixEvent()->Tempo = 0;
    Generate(beat);
    EXPECT_EQ(Midi->TempoList->First, nullptr);
    EXPECT_EQ(Midi->CurrentTempo, 120);
}

} // namespace
