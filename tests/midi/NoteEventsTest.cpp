/*
 * Checks the MIDI events made for notes, beats, chord previews and scale previews. The first cases
 * build beats through the fixture, turn one beat (Generate) or the bar (GenerateBar) into rows of
 * time, status byte, pitch and velocity, and compare those rows with expected ones; a quarter
 * lasts 480 ticks and the low half of the status byte is the channel. The later cases call
 * PlayBeat, PlayChord and PlayScale on the engine and read what reached the capture device. For
 * those the score, its cursor and the track must be set up before the call.
 */
#include "midi/uEvenementsNotes.h"
#include "platform/midi/MidiLibrary.h"
#include "score/Variables.h"
#include "shell/uConfig.h"
#include "tests/midi/EventsFixture.h"
#include "tests/midi/ManualTime.h"
#include "tests/support/CaseName.h"

#include <array>
#include <string>
#include <vector>

namespace {

using NoteEventsTest = EventsFixture;

// Beat code 0 is a quarter, so a note started at 960 ends at 960 + 480 = 1440. No dynamic is set
// here: 95 is the velocity of a note as Play leaves it, and 80 is the release velocity.
TEST_F(NoteEventsTest, NoteSoundsForItsDurationOnTheMainChannel)
{
    cAccord* beat = AddBeat(0);
    Play(*beat, 2, 3); // 59 + 3
    EXPECT_EQ(Generate(beat, 960), (TEvents{{960, 0x90, 62, 95}, {1440, 0x80, 62, 80}}));
}

// A dynamic d is held to 1..8 and sounds at 16 * d - 1: 0 gives 15, 7 gives 111 and 9 gives 127.
// Palm mute takes about a tenth off (127 becomes 114), and both palm mute and staccato cut the 480
// ticks to a quarter, 120.
struct VelocityCase
{
    std::string Name;
    int Dynamic;
    // Sets attributes on the note's effects, or is null for a plain note. As a plain function
    // pointer it accepts only lambdas that capture nothing.
    void (*Shape)(cEffets_Note&);
    int Velocity;
    double End; // of a quarter note
};

class VelocityTest : public NoteEventsTest, public testing::WithParamInterface<VelocityCase>
{
};

const std::vector<VelocityCase> VelocityCases{
    {"DynamicZeroPlaysAsOne", 0, nullptr, 15, 480},
    {"DynamicNinePlaysAsEight", 9, nullptr, 127, 480},
    {"Forte", 7, nullptr, 111, 480},
    {"PalmMuteIsSofterAndShort", 8, [](cEffets_Note& e) { e.PalmMute = 1; }, 114, 120},
    {"StaccatoIsShort", 8, [](cEffets_Note& e) { e.Staccato = 1; }, 127, 120},
};

TEST_P(VelocityTest, VelocityAndLengthFollowDynamicAndAttributes)
{
    const VelocityCase& c = GetParam();
    cAccord* beat = AddBeat(0);
    cNote* note = Play(*beat, 1, 0);
    note->Dynamic = uint8_t(c.Dynamic);
    if (c.Shape)
        c.Shape(Effects(note));
    EXPECT_EQ(Generate(beat), (TEvents{{0, 0x90, 64, c.Velocity}, {c.End, 0x80, 64, 80}}));
}

// The case name becomes part of the test's name, so names must be unique within the list and use
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Notes, VelocityTest, testing::ValuesIn(VelocityCases),
                         [](const testing::TestParamInfo<VelocityCase>& info) { return info.param.Name; });

// Dynamic 4 gives 16 * 4 - 1 = 63, the same as for an ordinary note: the ghost flag takes nothing
// off the velocity.
TEST_F(NoteEventsTest, GhostNoteKeepsTheVelocityOfItsDynamic)
{
    cAccord* beat = AddBeat(0);
    cNote* note = Play(*beat, 1, 0);
    note->Ghost = 1;
    note->Dynamic = 4;
    EXPECT_EQ(OfKind(Generate(beat), 0x90), (TEvents{{0, 0x90, 64, 63}}));
}

// The hammer-on sits on string 1 of the first beat. Only the next note of that string drops from
// 127 to 114; string 2 in the same beat keeps 127, and so does string 1 one beat later, which
// shows that the softening is used up once.
TEST_F(NoteEventsTest, HammerOnSoftensOnlyTheNextNoteOfTheString)
{
    cAccord* first = AddBeat(0);
    Effects(Play(*first, 1, 5)).HammerOn = 1;
    Play(*first, 2, 5);
    cAccord* second = AddBeat(0);
    Play(*second, 1, 7)->Dynamic = 8;
    Play(*second, 2, 7)->Dynamic = 8;
    cAccord* third = AddBeat(0);
    Play(*third, 1, 8)->Dynamic = 8;
    EXPECT_EQ(OfKind(GenerateBar(), 0x90), (TEvents{{0, 0x90, 69, 95},
                                                    {0, 0x90, 64, 95},
                                                    {480, 0x90, 71, 114},
                                                    {480, 0x90, 66, 127},
                                                    {960, 0x90, 72, 127}}));
}

// The first note would normally end at 480. The second beat plays another string and does not stop
// it; the third beat, at 960, strikes string 1 again and ends it there.
TEST_F(NoteEventsTest, LetRingHoldsTheNoteUntilTheStringPlaysAgain)
{
    Effects(Play(*AddBeat(0), 1, 5)).LetRing = 1;
    Play(*AddBeat(0), 2, 5);
    Play(*AddBeat(0), 1, 7);
    const TEvents events = GenerateBar();
    EXPECT_EQ(OfKind(events, 0x80).front(), (TEvent{960, 0x80, 69, 80}));
}

TEST_F(NoteEventsTest, TiedNotesSoundAsOne)
{
    Play(*AddBeat(0), 1, 5);
    // The fourth argument 2 makes this a tied note. It brings no note-on of its own but moves the
    // end of the note before from 480 to 480 + 240 = 720; beat code 1 is an eighth.
    Play(*AddBeat(1), 1, 5, 2);
    Play(*AddBeat(1), 1, 7);
    EXPECT_EQ(GenerateBar(),
              (TEvents{{0, 0x90, 69, 95}, {720, 0x80, 69, 80}, {720, 0x90, 71, 95}, {960, 0x80, 71, 80}}));
}

// With harmonic 1 the fret chooses the interval above the open string: 12 gives 12 semitones, 7
// and 19 give 19, 5 and 24 give 24, and 4, 9 and 16 give 28. Fret 3 has no such interval and
// sounds as fretted, 64 + 3 = 67.
struct HarmonicCase
{
    int Harmonic;
    int Fret;
    int Pitch; // on string 1 (64)
};

class HarmonicTest : public NoteEventsTest, public testing::WithParamInterface<HarmonicCase>
{
};

TEST_P(HarmonicTest, HarmonicsSoundAtTheirInterval)
{
    cAccord* beat = AddBeat(0);
    Effects(Play(*beat, 1, GetParam().Fret)).Harmonic = uint8_t(GetParam().Harmonic);
    EXPECT_EQ(OfKind(Generate(beat), 0x90), (TEvents{{0, 0x90, GetParam().Pitch, 95}}));
}

// Codes 15, 17 and 22 carry their interval themselves (19, 24 and 12 semitones) and are tried on
// the open string. Codes 3 and 4 add an octave to the fretted note, 64 + 2 + 12 = 78, while 0
// leaves it at 66.
INSTANTIATE_TEST_SUITE_P(
    Notes, HarmonicTest,
    testing::Values(HarmonicCase{1, 12, 76}, HarmonicCase{1, 3, 67}, HarmonicCase{1, 5, 88},
                    HarmonicCase{1, 24, 88}, HarmonicCase{1, 7, 83}, HarmonicCase{1, 19, 83},
                    HarmonicCase{1, 4, 92}, HarmonicCase{1, 9, 92}, HarmonicCase{1, 16, 92},
                    HarmonicCase{15, 0, 83}, HarmonicCase{17, 0, 88}, HarmonicCase{22, 0, 76},
                    HarmonicCase{3, 2, 78}, HarmonicCase{4, 2, 78}, HarmonicCase{0, 2, 66}),
    [](const auto& info) { return CaseName("Harmonic", info.param.Harmonic, "Fret", info.param.Fret); });

// Two note-ons come from one note: the octave, 69 + 12 = 81, at 95 * 0.8 = 76, then the fretted
// pitch 69 at 86. The comparison depends on that order, although both start at 0.
TEST_F(NoteEventsTest, SemiHarmonicAlsoSoundsTheFundamental)
{
    cAccord* beat = AddBeat(0);
    Effects(Play(*beat, 1, 5)).Harmonic = 5;
    EXPECT_EQ(OfKind(Generate(beat), 0x90), (TEvents{{0, 0x90, 81, 76}, {0, 0x90, 69, 86}}));
}

// A down stroke runs from string 6 to string 1 and an up stroke the other way. The spacing is in
// ticks: at speed 4 on a quarter the last string starts at 5 * 20 = 100, and the fast stroke on an
// eighth at 5 * 32 = 160, still inside its 240 ticks.
struct StrokeCase
{
    std::string Name;
    int Code;
    int Down, Up;
    std::vector<int> Strings; // in the order struck, 10 apart ... per Spacing
    double Spacing;
};

class StrokeTest : public NoteEventsTest, public testing::WithParamInterface<StrokeCase>
{
};

const std::vector<StrokeCase> StrokeCases{
    {"DownSpeedFourOnAQuarter", 0, 4, 0, {6, 5, 4, 3, 2, 1}, 20},
    {"UpSpeedFourOnAQuarter", 0, 0, 4, {1, 2, 3, 4, 5, 6}, 20},
    {"FastStrokeLimitedToTheBeat", 1, 6, 0, {6, 5, 4, 3, 2, 1}, 32},
};

TEST_P(StrokeTest, StringsAreStruckInTurnAndEndTogether)
{
    const StrokeCase& c = GetParam();
    cAccord* beat = AddBeat(c.Code);
    for (int s = 1; s <= 6; ++s)
        Play(*beat, s, 0);
    Effects(beat).StrokeDown = uint8_t(c.Down);
    Effects(beat).StrokeUp = uint8_t(c.Up);
    const TEvents events = Generate(beat);
    TEvents expected;
    // Tuning is indexed by string number from 1, so the string numbers of the case index it
    // directly. The k-th string struck is expected k spacings after the beat.
    for (std::size_t k = 0; k < c.Strings.size(); ++k)
        expected.push_back({double(k) * c.Spacing, 0x90, Track().Tuning[std::size_t(c.Strings[k])], 95});
    EXPECT_EQ(OfKind(events, 0x90), expected);
    // The stagger delays only the starts. Each release stays at the end of the beat, so strings
    // struck later sound for a shorter time.
    for (const TEvent& off : OfKind(events, 0x80))
        EXPECT_EQ(off.Time, beat->Ticks);
}

INSTANTIATE_TEST_SUITE_P(Strokes, StrokeTest, testing::ValuesIn(StrokeCases),
                         [](const testing::TestParamInfo<StrokeCase>& info) { return info.param.Name; });

// String 3 gains a double an octave up, 55 + 12 = 67, struck 4 ticks later at 95 * 0.8 = 76, while
// string 2 gains none. The double ends together with its note at 480.
TEST_F(NoteEventsTest, TwelveStringDoublesTheUpperStringsAnOctaveUp)
{
    Track().TwelveString = 1;
    cAccord* beat = AddBeat(0);
    Play(*beat, 2, 0);
    Play(*beat, 3, 0);
    EXPECT_EQ(Generate(beat), (TEvents{{0, 0x90, 59, 95},
                                       {0, 0x90, 55, 95},
                                       {4, 0x90, 67, 76},
                                       {480, 0x80, 59, 80},
                                       {480, 0x80, 55, 80},
                                       {480, 0x80, 67, 80}}));
}

// On the banjo's fifth string, frets count from 5, so fret 7 adds 2 semitones and the capo another
// 2: 45 + 2 + 2 = 49. String 4 gives 50 + 2 = 52 and comes first in the result although string 5
// was entered first.
TEST_F(NoteEventsTest, CapoAndTheBanjosShortString)
{
    Track().Capo = 2;
    Track().Banjo5 = 1;
    cAccord* beat = AddBeat(0);
    Play(*beat, 5, 7); // the short string starts at fret 5
    Play(*beat, 4, 0);
    EXPECT_EQ(OfKind(Generate(beat), 0x90), (TEvents{{0, 0x90, 50 + 2, 95}, {0, 0x90, 45 + 2 + 2, 95}}));
}

// A tuning up to 119 with capo, fret and harmonic would pass 127: such a note is left out rather
// than corrupting the stream; its octave double alone may be the one left out.
struct RangeCase
{
    std::string Name;
    int Tuning, Capo, Fret, Harmonic;
    bool TwelveString;
    TEvents NoteOns;
};

class NoteRangeTest : public NoteEventsTest, public testing::WithParamInterface<RangeCase>
{
};

// The sums behind the cases: 119 + 8 = 127 just fits; 119 + 5 + 10 = 134 does not; the harmonic at
// fret 5 adds 24 to the open string, 110 + 24 = 134. In the last case the note itself sounds at
// 119 and only its double, at 131, is dropped.
const std::vector<RangeCase> RangeCases{
    {"HighestNote", 119, 0, 8, 0, false, {{0, 0x90, 127, 95}}},
    {"CapoAndFretPassTheTop", 119, 5, 10, 0, false, {}},
    {"HarmonicPassesTheTop", 110, 0, 5, 1, false, {}},
    {"OnlyTheDoublePassesTheTop", 119, 0, 0, 0, true, {{0, 0x90, 119, 95}}},
};

TEST_P(NoteRangeTest, NoNoteAbove127IsSent)
{
    const RangeCase& c = GetParam();
    // String 3 is used because the twelve-string case needs a string that gets an octave double.
    Track().Tuning[3] = c.Tuning;
    Track().Capo = c.Capo;
    Track().TwelveString = c.TwelveString;
    cAccord* beat = AddBeat(0);
    cNote* note = Play(*beat, 3, c.Fret);
    if (c.Harmonic)
        Effects(note).Harmonic = uint8_t(c.Harmonic);
    // The grace note and the trill lie 20 frets above the note, which takes their pitches past 127
    // in these cases too, so the limit is also tried on the notes added around the main one.
    Effects(note).GraceNote = std::make_unique<cEffet_Appogiature>();
    Effects(note).GraceNote->Fret = int8_t(c.Fret + 20);
    Effects(note).TrillFret = int8_t(c.Fret + 20);
    const TEvents events = Generate(beat);
    for (const TEvent& event : events) {
        EXPECT_LE(event.Data1, 127);
        EXPECT_LE(event.Data2, 127);
    }
    // The main note starts at 0 and its octave double at 4. Strikes at other times are covered by
    // the range check above and kept out of this comparison.
    TEvents mainOns;
    for (const TEvent& on : OfKind(events, 0x90))
        if (on.Time == 0 || on.Time == 4)
            mainOns.push_back(on);
    EXPECT_EQ(mainOns, c.NoteOns);
}

INSTANTIATE_TEST_SUITE_P(Notes, NoteRangeTest, testing::ValuesIn(RangeCases),
                         [](const testing::TestParamInfo<RangeCase>& info) { return info.param.Name; });

// The fourth argument 3 makes a dead note. Fret 9 is ignored: it sounds the open pitch 64 and
// lasts 20 ticks instead of 480.
TEST_F(NoteEventsTest, DeadNoteClicksAtTheOpenStringUnlessAnotherStringPlaysIt)
{
    cAccord* beat = AddBeat(0);
    Play(*beat, 1, 9, 3)->Dynamic = 8;
    EXPECT_EQ(Generate(beat, 100), (TEvents{{100, 0x90, 64, 127}, {120, 0x80, 64, 80}}));
    Play(*beat, 2, 5); // 59 + 5 = string 1's open pitch
    // Both strings now want pitch 64. The velocity tells which one is left: 95 belongs to string
    // 2, whereas the dead note would have sounded at 127.
    EXPECT_EQ(OfKind(Generate(beat), 0x90), (TEvents{{0, 0x90, 64, 95}}));
}

struct GraceCase
{
    std::string Name;
    int Duration;
    int Fret;
    TEvents Events;
};

class GraceNoteTest : public NoteEventsTest, public testing::WithParamInterface<GraceCase>
{
};

// Duration codes 1, 2 and 3 start the grace note 30, 60 and 120 ticks before the main note at
// 1000, and it ends one tick before it, at 999. Code 0 starts it at 1000 for 20 ticks. Dynamic 3
// gives 16 * 3 - 1 = 47, and fret -1 sounds the open string, 64.
const std::vector<GraceCase> GraceCases{
    {"Sixteenth", 2, 3, {{940, 0x90, 67, 47}, {999, 0x80, 67, 80}}},
    {"ThirtySecond", 1, 3, {{970, 0x90, 67, 47}, {999, 0x80, 67, 80}}},
    {"SixtyFourth", 3, -1, {{880, 0x90, 64, 47}, {999, 0x80, 64, 80}}},
    // Without a lead time the grace note would end before it began and hang on.
    {"NoLeadTime", 0, 3, {{1000, 0x90, 67, 47}, {1020, 0x80, 67, 80}}},
};

TEST_P(GraceNoteTest, GraceNoteEndsJustBeforeItsNote)
{
    cAccord* beat = AddBeat(0);
    cNote* note = Play(*beat, 1, 5);
    auto grace = std::make_unique<cEffet_Appogiature>();
    grace->Fret = int8_t(GetParam().Fret);
    grace->Dynamic = 3;
    grace->Duration = uint8_t(GetParam().Duration);
    Effects(note).GraceNote = std::move(grace);
    Config->PlayEffects = false; // grace notes sound regardless
    TEvents events = Generate(beat, 1000);
    std::erase_if(events, [](const TEvent& e) { return e.Data1 == 69; }); // the main note
    EXPECT_EQ(events, GetParam().Events);
}

INSTANTIATE_TEST_SUITE_P(Notes, GraceNoteTest, testing::ValuesIn(GraceCases),
                         [](const testing::TestParamInfo<GraceCase>& info) { return info.param.Name; });

// The bend still sends the note to the effect channel (0x91 instead of 0x90) when effects are off.
// The full list is compared, so any further event returned for the bend would fail the case.
TEST_F(NoteEventsTest, WithEffectsOffABentNoteSoundsUnbentOnTheEffectChannel)
{
    Config->PlayEffects = false;
    cAccord* beat = AddBeat(0);
    cNote* note = Play(*beat, 1, 5);
    Effects(note).Bend = std::make_unique<cEffet_Bend>();
    cEffet_Forme* point = cEffet_Forme::AppendAfter(nullptr);
    Effects(note).Bend->FirstPoint = point;
    // AppendAfter returns the point it adds, so Value goes to the second point. It must run before
    // the next line, which reaches that same point through Next.
    cEffet_Forme::AppendAfter(point)->Value = 100;
    point->Next->Position = 60;
    EXPECT_EQ(Generate(beat), (TEvents{{0, 0x91, 69, 95}, {480, 0x81, 69, 80}}));
}

// The slid-into notes at frets 7 and 9 get no note-on of their own. The one attack, on the effect
// channel, is released after all three quarters, at 3 * 480 = 1440.
TEST_F(NoteEventsTest, TwoLegatoSlidesInARowMakeOneAttackOverThreeNotes)
{
    Effects(Play(*AddBeat(0), 1, 5)).Slide = 2;
    Effects(Play(*AddBeat(0), 1, 7)).Slide = 2;
    Play(*AddBeat(0), 1, 9);
    const TEvents events = GenerateBar();
    EXPECT_EQ(OfKind(events, 0x90), (TEvents{{0, 0x91, 69, 95}}));
    EXPECT_EQ(OfKind(events, 0x80), (TEvents{{1440, 0x81, 69, 80}}));
}

// The slide moves the second note's start from 480 to 360, and the first note is cut to end there.
// The second still ends at 960, and only it uses the effect channel.
TEST_F(NoteEventsTest, ASlideIntoANoteStartsItEarlyAndShortensTheNoteBefore)
{
    Play(*AddBeat(0), 1, 5);
    Effects(Play(*AddBeat(0), 1, 9)).Slide = -1;
    const TEvents events = GenerateBar();
    EXPECT_EQ(OfKind(events, 0x90), (TEvents{{0, 0x90, 69, 95}, {360, 0x91, 73, 95}}));
    EXPECT_EQ(OfKind(events, 0x80), (TEvents{{360, 0x80, 69, 80}, {960, 0x81, 73, 80}}));
}

// A semi-harmonic normally gives two note-ons. When a legato slide leads into it, neither is sent,
// so the single one counted is that of the first note.
TEST_F(NoteEventsTest, ASemiHarmonicSlidInToIsNotStruckAgain)
{
    Effects(Play(*AddBeat(0), 1, 5)).Slide = 2;
    Effects(Play(*AddBeat(0), 1, 7)).Harmonic = 5;
    EXPECT_EQ(OfKind(GenerateBar(), 0x90).size(), 1u);
}

TEST_F(NoteEventsTest, PlayBeatSoundsTheCursorBeatWhenEnteringSoundsAreOn)
{
    cAccord* beat = AddBeat(0);
    Play(*beat, 1, 3);
    CurrentScore->ResetCursor();
    // PlayBeat receives only the score and finds its beat through the cursor, so the cursor has to
    // stand on this beat first.
    ASSERT_EQ(CurrentScore->CursorBeat, beat);
    Config->JouerPendantSaisie = false;
    Midi->PlayBeat(CurrentScore);
    EXPECT_TRUE(capture.Events().empty());

    Config->JouerPendantSaisie = true;
    Midi->PlayBeat(CurrentScore);
    const std::vector<MidiMessage> all = SentMessages();
    // After the set-up of both channels (4 messages each), the program and the six levels.
    EXPECT_EQ(all.size(), 2u * 4 + 2 * 7 + 2);
    std::vector<MidiMessage> sent;
    for (const MidiMessage& m : all)
        if ((m.Status & 0xE0) == 0x80)
            sent.push_back(m);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].Status, 0x90);
    EXPECT_EQ(sent[0].Data1, 67);
    EXPECT_EQ(sent[1].Tick - sent[0].Tick, 480);
    EXPECT_FALSE(Midi->Playing);
}

// The chord editor's preview on the cursor track: a standard-tuned six-string track with a capo at
// the second fret, on channel 3 (effect channel 2), at a quarter per millisecond so that the phrase
// is played out at once.
class ChordPreviewTest : public NoteEventsTest
{
protected:
    using TFrets = std::array<int32_t, MaxStrings + 1>;

    void SetUp() override
    {
        // The base set-up has to come first: Track() and CurrentScore are used straight after it.
        NoteEventsTest::SetUp();
        Track().StringCount = 6;
        Track().Tuning = {0, 64, 59, 55, 50, 45, 40, 0};
        Track().Capo = 2;
        Track().Channel = 3;
        CurrentScore->Tempo = 60000;
        // The beat is added before the cursor is reset, so that the cursor has one to stand on.
        AddBeat(0);
        CurrentScore->ResetCursor();
        // The chord editor sounds its chord whether or not entering sounds the beats.
        Config->JouerPendantSaisie = false;
    }

    // The notes of the kind (0x90, 0x80) that reached the capture device, with their ticks: once the
    // ports played all they were given, or (Captured) so far.
    TEvents Sent(int kind) { return OfKind(SentMessages(), kind); }
    TEvents Captured(int kind) const
    {
        std::vector<MidiMessage> messages;
        for (const CaptureDevice::Captured& c : capture.Events())
            messages.push_back(c.Message);
        return OfKind(messages, kind);
    }
    // Within this class and those derived from it, this overload hides the OfKind used on
    // generated events. It masks out the channel to match the kind but keeps the full status in
    // the row, so a wrong channel still shows.
    static TEvents OfKind(const std::vector<MidiMessage>& messages, int kind)
    {
        TEvents events;
        for (const MidiMessage& m : messages)
            if ((m.Status & 0xF0) == kind)
                events.push_back({double(m.Tick), m.Status, m.Data1, m.Data2});
        return events;
    }

    // The note-ons of the pitches on channel 3 at velocity 127 a quarter apart from 0, or (0x80)
    // their note-offs at velocity 50 a whole note after each.
    static TEvents Struck(const std::vector<int>& pitches, int kind)
    {
        TEvents events;
        for (std::size_t k = 0; k < pitches.size(); ++k)
            events.push_back(kind == 0x90 ? TEvent{480.0 * double(k), 0x92, pitches[k], 127}
                                          : TEvent{480.0 * double(k) + 1920, 0x82, pitches[k], 50});
        return events;
    }
};

// Each pitch is tuning + fret + capo, from string 6 up to string 1: 40 + 1 + 2 = 43 first, 64 + 0
// + 2 = 66 last. String 7 is marked unplayed.
TEST_F(ChordPreviewTest, StringsSoundFromTheLowestAQuarterApartAndRingForAWholeNote)
{
    Midi->PlayChord(CurrentScore, {0, 0, 1, 0, 2, 3, 1, -1});
    const std::vector<int> pitches{43, 50, 54, 57, 62, 66};
    EXPECT_EQ(Sent(0x90), Struck(pitches, 0x90));
    EXPECT_EQ(Sent(0x80), Struck(pitches, 0x80));
    // After the full set-up of both channels (4 messages each), the program and the six levels.
    EXPECT_EQ(SentMessages().size(), 2u * 4 + 2 * 7 + 12);
    EXPECT_FALSE(Midi->Playing);
}

struct ChordCase
{
    std::string Name;
    void (*Shape)(cPiste&); // beyond the standard six strings
    std::array<int32_t, MaxStrings + 1> Frets;
    std::vector<int> Pitches; // struck at 0, 480, 960 ..
};

class ChordPitchTest : public ChordPreviewTest, public testing::WithParamInterface<ChordCase>
{
};

void OpenGBanjo(cPiste& track)
{
    track.StringCount = 5;
    track.Tuning = {0, 62, 59, 55, 50, 67, 0, 0};
    track.Banjo5 = 1;
}

// Slots follow the string number from high to low, not the pitch: on the banjo the fifth string's
// 71 comes before the fourth string's 52. Unplayed strings close up, so strings 5, 3 and 1 sound
// at 0, 480 and 960.
const std::vector<ChordCase> ChordCases{
    {"AnUnplayedStringTakesNoSlot", nullptr, {0, 2, -1, 2, -1, 0, -1, -1}, {47, 59, 68}},
    {"TheSeventhStringComesFirst",
     [](cPiste& t) {
         t.StringCount = 7;
         t.Tuning[7] = 35;
     },
     {0, 0, -1, -1, -1, -1, -1, 0},
     {37, 66}},
    // 67 + (7 - 5) + 2
    {"BanjoFifthStringFromItsFifthFret", OpenGBanjo, {0, -1, -1, -1, 0, 7, -1, -1}, {71, 52}},
    // 67 + (3 - 5 + 12) + 2
    {"BanjoFifthStringBelowItsFifthFretIsAnOctaveUp", OpenGBanjo, {0, 0, -1, -1, -1, 3, -1, -1}, {79, 64}},
    {"BanjoOpenFifthString", OpenGBanjo, {0, -1, -1, -1, -1, 0, -1, -1}, {69}},
    {"OnlyABanjoLowersTheFifthString", nullptr, {0, -1, -1, -1, -1, 3, -1, -1}, {50}},
    // 120 + 7 + 2 = 129 is left out and takes no slot; 120 + 5 + 2 = 127 still sounds.
    {"APitchAbove127IsLeftOut", [](cPiste& t) { t.Tuning[1] = 120; }, {0, 7, 0, -1, 0, -1, -1, -1}, {52, 61}},
    {"APitchOf127Sounds", [](cPiste& t) { t.Tuning[1] = 120; }, {0, 5, -1, -1, -1, -1, -1, -1}, {127}},
};

TEST_P(ChordPitchTest, PlayedStringsSoundInTurn)
{
    const ChordCase& c = GetParam();
    if (c.Shape)
        c.Shape(Track());
    Midi->PlayChord(CurrentScore, c.Frets);
    EXPECT_EQ(Sent(0x90), Struck(c.Pitches, 0x90));
    EXPECT_EQ(Sent(0x80), Struck(c.Pitches, 0x80));
}

INSTANTIATE_TEST_SUITE_P(Chords, ChordPitchTest, testing::ValuesIn(ChordCases),
                         [](const testing::TestParamInfo<ChordCase>& info) { return info.param.Name; });

// One chord has no played string; the other has only 120 + 8 + 2 = 130, which is out of range. The
// device receives nothing at all, not even the channel set-up.
TEST_F(ChordPreviewTest, NothingIsSentWithoutAStringThatSounds)
{
    Track().Tuning[1] = 120;
    const std::vector<TFrets> silent{{0, -1, -1, -1, -1, -1, -1, -1}, {0, 8, -1, -1, -1, -1, -1, -1}};
    for (const TFrets& frets : silent)
        Midi->PlayChord(CurrentScore, frets);
    EXPECT_TRUE(capture.Events().empty());
}

// The scales tool's preview on the chord preview's track, under a clock the case moves, so that the
// scale's own tempo shows in when its notes come due.
class ScalePreviewTest : public ChordPreviewTest
{
protected:
    void SetUp() override
    {
        // The clock is installed before the base set-up, so that everything set up there already
        // runs on it.
        ASSERT_TRUE(SetMidiTimeSource(time));
        ChordPreviewTest::SetUp();
        CurrentScore->Tempo = 90;
    }
    void TearDown() override
    {
        ChordPreviewTest::TearDown();
        // The manual clock is a member of this fixture and must not stay in use after it is gone,
        // so the steady source is put back once the base has torn down.
        SetMidiTimeSource(SteadyTimeSource());
    }
    // Moving the clock sends nothing by itself; the due events go out only through the call that
    // follows.
    void Advance(int64_t microseconds)
    {
        time.Now += microseconds;
        PlayDueMidiEvents();
    }

    ManualTime time;
};

// Scale notes are sent as given: 48 stays 48 although the track has a capo at 2. Captured is used
// because Sent would play everything out and hide the timing.
TEST_F(ScalePreviewTest, NotesSoundAQuarterApartAt240WithoutTouchingTheScoreTempo)
{
    Midi->PlayScale(CurrentScore, {48, 50, 52, 53});
    EXPECT_EQ(Midi->PlayingTempo, 240);
    EXPECT_EQ(CurrentScore->Tempo, 90);
    EXPECT_FALSE(Midi->Playing);
    // At 240 a quarter (480 ticks) lasts 250 ms: 300 ms in, the first two notes have started (at the
    // score's tempo or the clock's first 120 only the first would have).
    Advance(300000);
    EXPECT_EQ(Captured(0x90), Struck({48, 50}, 0x90));
    // The last note-off is due at 3 * 250 + 1000 = 1750 ms, so ten more seconds cover the whole
    // phrase.
    Advance(10000000);
    EXPECT_EQ(Captured(0x90), Struck({48, 50, 52, 53}, 0x90));
    EXPECT_EQ(Captured(0x80), Struck({48, 50, 52, 53}, 0x80));
}

TEST_F(ScalePreviewTest, NothingIsSentWithoutNotes)
{
    Midi->PlayScale(CurrentScore, {});
    // The clock is still moved, so that an event queued for later would be caught as well.
    Advance(10000000);
    EXPECT_TRUE(capture.Events().empty());
}

} // namespace
