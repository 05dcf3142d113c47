/*
 * Feeds notes to the engine's MIDI input from a capture device and checks how they are grouped
 * into chords, when a chord is handed over and what is left out. A test opens a port, feeds keys
 * and drains them, then moves the clock by hand; the input queue is ticked only while the engine
 * has its timer switched on. Several cases replace the queue's EnterChord callback to record the
 * chords, and this must happen before the keys are played. The clock, the timer flag and the
 * recorded chords are fixture members shared by the helpers.
 */
#include "midi/uMidi.h"
#include "platform/midi/MidiLibrary.h"
#include "platform/ui/Forms.h"
#include "score/Variables.h"
#include "score/uMainFormLink.h"
#include "score/uUndoRedo.h"
#include "shell/uConfig.h"
#include "tests/midi/ManualTime.h"
#include "tests/midi/MidiFixture.h"
#include "tests/platform/PumpMessages.h"

#include <vector>

namespace {

// A played note: its status (note-on and channel), pitch and velocity.
struct Key
{
    uint8_t Status = 0x90;
    uint8_t Note = 60;
    uint8_t Velocity = 100;
};

// The engine listening to a capture device's input, on a clock moved by hand, with the main window
// active and MidiInTimer standing in for the main window's: a test ticks it as the time goes by.
class MidiInputTest : public MidiFixture
{
protected:
    void SetUp() override
    {
        MidiFixture::SetUp();
        MidiDeviceList devices;
        devices.Outputs.push_back(capture.Output());
        devices.Inputs.push_back(capture.Input());
        devices.Inputs.push_back(second.Input());
        // Device 2 is listed but gives no port when opened, for the case of a device that fails.
        devices.Inputs.push_back({"Broken", [](MidiInputSink) { return std::unique_ptr<MidiInput>(); }});
        ASSERT_TRUE(SetMidiDevices(std::move(devices)));
        UndoRedo = new cUndoRedo;
        UndoRedo->Clear();
        UndoRedo->PushSnapshot(true);
        Config->JouerPendantSaisie = false;
        CreateEngine();
        Midi->PileIn.Time = &time;
        // The closure reads the flag at each call, so a test can change the active window half-way
        // through.
        Application->SetMainFormActiveAnswer([this] { return active; });
        // Requests for other timers are ignored; only the input timer's state matters to Wait.
        MainFormLink.OnSetPlaybackTimer = [this](TPlaybackTimer timer, bool on) {
            if (timer == TPlaybackTimer::MidiInTimer)
                timerOn = on;
        };
    }
    void TearDown() override
    {
        // Both closures hold a pointer to this fixture, so they are removed before it goes away.
        MainFormLink.OnSetPlaybackTimer = nullptr;
        Application->SetMainFormActiveAnswer(nullptr);
        delete UndoRedo;
        UndoRedo = nullptr;
        MidiFixture::TearDown();
    }

    // Keeps the chords instead of entering them, each as its pitches and channels, with the time
    // (milliseconds from the start of the case) at which it was handed over.
    struct Chord
    {
        std::vector<int> Notes;
        std::vector<int> Channels;
        int64_t At = 0;
    };
    void RecordChords()
    {
        Midi->PileIn.EnterChord = [this](const cPartition::TCapturedChord& c) {
            Chord chord;
            // Only the first Count entries belong to the chord.
            chord.Notes.assign(c.Notes.begin(), c.Notes.begin() + c.Count);
            chord.Channels.assign(c.Channels.begin(), c.Channels.begin() + c.Count);
            chord.At = Elapsed();
            chords.push_back(chord);
        };
    }
    // The clock counts microseconds: 120000 past the start gives 120.
    int64_t Elapsed() const { return (time.Now - start) / 1000; }

    void Open(int device = 0)
    {
        Midi->InPort.Device = device;
        // A failed ASSERT leaves only this helper; the calling test still goes on.
        ASSERT_TRUE(Midi->OpenInputPort());
    }
    // The keys arrive together: the port holds them all when the engine drains it.
    void Play(const std::vector<Key>& keys)
    {
        for (const Key& k : keys)
            ASSERT_TRUE(capture.Feed(k.Status, k.Note, k.Velocity));
        Midi->PileIn.Drain();
    }
    // Lets the milliseconds pass, the input timer ticking every 10 ms while it runs.
    void Wait(int milliseconds)
    {
        // The clock moves before each tick, so the tick sees the new time. Lengths are rounded up
        // to whole steps: 95 would pass 100 ms. The timer flag is read again at each step, so
        // ticking stops as soon as the engine switches it off.
        for (int passed = 0; passed < milliseconds; passed += 10) {
            time.Now += 10000;
            if (timerOn)
                Midi->PileIn.ProcessInput();
        }
    }
    std::vector<int> ChordSizes() const
    {
        std::vector<int> sizes;
        for (const Chord& c : chords)
            sizes.push_back(int(c.Notes.size()));
        return sizes;
    }

    CaptureDevice second{"Second"};
    ManualTime time;
    // Initialised from the clock, so it must stay declared after it.
    const int64_t start = time.Now;
    bool active = true;
    bool timerOn = false;
    std::vector<Chord> chords;
};

TEST_F(MidiInputTest, NotesCloseTogetherMakeOneChordOnceTheSensibilityHasPassed)
{
    RecordChords();
    Midi->InputSensibility = 100;
    Open();
    // The notes fall at 0, 10 and 20 ms. Each one starts the 100 ms again, so the chord is due at
    // 120 and not at 100.
    Play({{0x90, 40}});
    Wait(10);
    Play({{0x90, 45}});
    Wait(10);
    Play({{0x90, 50}});
    EXPECT_TRUE(timerOn);
    // This brings the clock to 110 ms, one tick short of the chord.
    Wait(90);
    EXPECT_TRUE(chords.empty()) << "entered before the sensibility passed";
    Wait(10);
    ASSERT_EQ(chords.size(), 1u);
    EXPECT_EQ(chords[0].Notes, (std::vector<int>{40, 45, 50}));
    EXPECT_EQ(chords[0].At, 120); // 100 ms after the last note
    EXPECT_FALSE(timerOn);
}

TEST_F(MidiInputTest, GroupingFollowsTheSensibility)
{
    struct Batch
    {
        int After; // milliseconds after the batch before
        int Keys;
    };
    struct Case
    {
        const char* Name;
        int Sensibility;
        std::vector<Batch> Batches;
        // The expected number of notes in each chord, in the order they are handed over.
        std::vector<int> Sizes;
    };
    // A gap of 90 ms is within the sensibility of 100 and joins the notes, while 150 ms splits
    // them. The last case expects a chord to be cut at 100 notes, with the remaining 20 in a
    // second one.
    const Case cases[] = {
        {"150 ms apart with 100", 100, {{0, 1}, {150, 1}}, {1, 1}},
        {"90 ms apart with 100", 100, {{0, 1}, {90, 1}}, {2}},
        {"sensibility 0: each note alone", 0, {{0, 1}, {10, 1}, {10, 1}}, {1, 1, 1}},
        {"sensibility 0: the same millisecond together", 0, {{0, 2}, {10, 1}}, {2, 1}},
        {"120 notes at once", 100, {{0, 120}}, {100, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        chords.clear();
        RecordChords();
        Midi->InputSensibility = c.Sensibility;
        Open();
        for (const Batch& b : c.Batches) {
            Wait(b.After);
            // All keys of a batch have the same pitch, so repeated pitches must be counted one by
            // one.
            Play(std::vector<Key>(std::size_t(b.Keys), Key{}));
        }
        // Longer than the largest sensibility in the table, so the last chord has been handed over
        // too.
        Wait(400);
        EXPECT_EQ(ChordSizes(), c.Sizes);
        EXPECT_EQ(Midi->PileIn.Captured.First, nullptr);
    }
}

TEST_F(MidiInputTest, OnlyNoteOnsWithAVelocityAreCaptured)
{
    struct Case
    {
        const char* Name;
        Key Played;
        bool Captured;
    };
    const Case cases[] = {
        {"note-on", {0x90, 60, 1}, true},
        {"note-on on channel 16", {0x9F, 60, 127}, true},
        {"note-on without velocity", {0x90, 60, 0}, false},
        {"note-off", {0x80, 60, 64}, false},
        {"note-off on channel 16", {0x8F, 60, 0}, false},
        {"key pressure", {0xA0, 60, 64}, false},
        {"controller", {0xB0, 7, 100}, false},
        {"pitch wheel", {0xE0, 0, 64}, false},
    };
    RecordChords();
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        chords.clear();
        Play({c.Played});
        Wait(200);
        EXPECT_EQ(chords.size(), c.Captured ? 1u : 0u);
    }
}

TEST_F(MidiInputTest, NothingIsCapturedWhilePlayingOrWhileAnotherWindowIsActive)
{
    RecordChords();
    Open();
    // Input is refused when it is drained, not held back: neither 60 nor 62 may turn up in the
    // chord checked at the end.
    Midi->Playing = 1;
    Play({{0x90, 60}});
    Midi->Playing = 0;
    active = false;
    Play({{0x90, 62}});
    EXPECT_FALSE(timerOn);
    EXPECT_EQ(Midi->PileIn.Captured.First, nullptr);

    active = true;
    Play({{0x90, 64}});
    Wait(200);
    ASSERT_EQ(chords.size(), 1u);
    EXPECT_EQ(chords[0].Notes, (std::vector<int>{64}));
}

TEST_F(MidiInputTest, ChannelsAreTheStatusLessTheNoteOn)
{
    RecordChords();
    Open();
    Play({{0x90, 60}, {0x95, 62}, {0x9F, 64}});
    Wait(200);
    ASSERT_EQ(chords.size(), 1u);
    EXPECT_EQ(chords[0].Channels, (std::vector<int>{0, 5, 15}));
}

// The arrival message drains the port, and the chord goes to the score's cursor beat, its strings
// chosen by channel: with the first channel on the highest string, channels 1 and 5 are strings 2
// and 6.
TEST_F(MidiInputTest, AnArrivalEntersTheChordAtTheCursorByChannel)
{
    // With sensibility 0 only notes of the same millisecond join. The clock stands still here, so
    // both notes make one chord.
    Midi->InputSensibility = 0;
    Midi->ChannelDetection = 0;
    Open();
    // Taken before the notes arrive, so the checks look at the beat that was under the cursor
    // then.
    cAccord* beat = CurrentScore->CursorBeat;
    // Status 0x91 is channel 1, so string 2, whose open pitch is 59: pitch 62 gives fret 3.
    // Likewise 45 on string 6, open at 40, gives fret 5.
    ASSERT_TRUE(capture.Feed(0x91, 59 + 3, 90));
    ASSERT_TRUE(capture.Feed(0x95, 40 + 5, 90));
    // Nothing is drained by hand here; the pumped messages must do it.
    ASSERT_TRUE(PumpMessagesUntil([&] { return beat->Status == 1; }));
    EXPECT_EQ(beat->NoteAt(1).Kind, 0);
    EXPECT_EQ(beat->NoteAt(2).Kind, 1);
    EXPECT_EQ(beat->NoteAt(2).Fret, 3);
    EXPECT_EQ(beat->NoteAt(6).Kind, 1);
    EXPECT_EQ(beat->NoteAt(6).Fret, 5);
}

TEST_F(MidiInputTest, OpeningNeedsADeviceThatOpens)
{
    struct Case
    {
        const char* Name;
        int Device;
    };
    // Three inputs are listed, 0 to 2: device 2 is the one that gives no port, and 7 lies past the
    // end.
    const Case cases[] = {{"no device chosen", -1}, {"a device that fails", 2}, {"a device not listed", 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Midi->InPort.Device = c.Device;
        EXPECT_FALSE(Midi->OpenInputPort());
        EXPECT_EQ(Midi->PileIn.Handle, 0);
        EXPECT_EQ(Midi->PileIn.Open, 0);
    }
}

TEST_F(MidiInputTest, OpeningAgainClosesTheFirstPort)
{
    Open(0);
    EXPECT_EQ(Midi->PileIn.Open, 1);
    Open(1);
    // Feed returns false when no open port listens to the device.
    EXPECT_FALSE(capture.Feed(0x90, 60, 100)) << "the first port still listens";
    EXPECT_TRUE(second.Feed(0x90, 60, 100));
    Midi->CloseInputPort();
    EXPECT_FALSE(second.Feed(0x90, 60, 100));
    EXPECT_EQ(Midi->PileIn.Handle, 0);
    EXPECT_EQ(Midi->PileIn.Open, 0);
}

} // namespace
