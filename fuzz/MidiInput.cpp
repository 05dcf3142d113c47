// Feeds arbitrary bytes to the engine's MIDI input as an input device delivers them, each message a
// status and two data bytes, and lets the arrival messages, the time and the input timer take them
// through to note entry at the cursor of a fresh score, as in the program.
//
// The first byte chooses the channel detection (by channel from the highest or the lowest string, or
// by placement), the second the input sensibility (any the settings file may hold, negative too).
// Then every four bytes are one delivery: a control byte, then the message. The control byte's low
// five bits are milliseconds that pass before the delivery (the input timer ticking every 10 ms
// while it runs); bit 5 has the arrival message handled after it; bits 6 and 7 have the main window
// inactive and the engine playing while the arrival is handled. A last delivery cut short never
// came. Once all came, the time passes until every chord is entered.
//
// Checked: every note-on captured is handed over once, in the order played, with its key and
// channel, in chords of 1 to 100 notes that break only where a note came more than the sensibility
// after the one before or the chord is full, handed over at the first tick after the newest note is
// the sensibility old; every arrival empties the port; and the score that the chords went into
// saves as a score file that reads again to the same bytes.
#include "fuzz/support/FuzzProgram.h"
#include "fuzz/support/FuzzScores.h"
#include "midi/DlgEvtRecipient.h"
#include "midi/uMidi.h"
#include "platform/midi/CaptureDevice.h"
#include "platform/midi/MidiLibrary.h"
#include "platform/ui/Forms.h"
#include "score/Variables.h"
#include "score/uFichierFST.h"
#include "score/uMainFormLink.h"
#include "score/uPartition.h"
#include "score/uUndoRedo.h"
#include "shell/uConfig.h"
#include "tests/midi/ManualTime.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int TimerInterval = cPileIn::TimerInterval;
constexpr uint8_t WaitBits = 0x1F;
constexpr uint8_t HandleArrival = 0x20;
constexpr uint8_t MainWindowInactive = 0x40;
constexpr uint8_t EnginePlaying = 0x80;

struct Note
{
    int Key = 0;
    int Channel = 0;
    int64_t Arrived = 0; // ms
};

struct Run
{
    ManualTime Time;
    CaptureDevice Device;
    bool TimerOn = false;
    bool Active = true;
    int Sensibility = 0;
    // What the engine captured, as this run counts it, and how many of those it handed over.
    std::vector<Note> Captured;
    std::size_t HandedOver = 0;
    // The chord handed over last, and whether it was the last of the notes captured until then.
    std::vector<Note> Previous;
    bool PreviousEndedBatch = true;
    // The messages waiting in the port; a note-on (Key of -1 for anything else) takes its arrival
    // time when it is captured.
    std::vector<Note> Waiting;
};

// The run's time in whole milliseconds, as the engine reads it.
int64_t Now(const Run& run)
{
    return run.Time.Now / 1000;
}

// A chord the engine hands over: the next notes captured, in order, that came no more than the
// sensibility apart. It ends at a note that came later than that, or where it is full. It goes
// once the newest note captured is the sensibility old, at the first tick of the timer after that
// (at once for a sensibility of 0 or less); a chord handed over later may begin at the sensibility.
void TakeChord(Run& run, const cPartition::TCapturedChord& chord)
{
    constexpr std::size_t full = cPartition::TCapturedChord::MaxNotes;
    FuzzCheck(chord.Count >= 1 && std::size_t(chord.Count) <= full);
    FuzzCheck(run.HandedOver + std::size_t(chord.Count) <= run.Captured.size());
    std::vector<Note> notes;
    for (int i = 0; i < chord.Count; ++i) {
        const Note& played = run.Captured[run.HandedOver + std::size_t(i)];
        FuzzCheck(chord.Notes[std::size_t(i)] == played.Key &&
                  chord.Channels[std::size_t(i)] == played.Channel);
        if (i > 0)
            FuzzCheck(played.Arrived - notes.back().Arrived <= run.Sensibility);
        notes.push_back(played);
    }
    if (!run.Previous.empty() && run.Previous.size() < full) {
        const int64_t gap = notes.front().Arrived - run.Previous.back().Arrived;
        FuzzCheck(run.PreviousEndedBatch ? gap >= run.Sensibility : gap > run.Sensibility);
    }
    run.HandedOver += notes.size();
    run.PreviousEndedBatch = run.HandedOver == run.Captured.size();
    // Every note captured so far goes in the same batch: the newest is the last of them.
    const int64_t age = Now(run) - run.Captured.back().Arrived;
    FuzzCheck(age >= run.Sensibility && age < std::max(run.Sensibility, 0) + TimerInterval);
    run.Previous = std::move(notes);
}

Run& TheRun()
{
    static Run* const run = [] {
        PrepareFuzzEngine();
        auto* made = new Run;
        MidiDeviceList devices;
        devices.Inputs.push_back(made->Device.Input());
        if (!SetMidiDevices(std::move(devices)))
            std::abort();
        KeepUntilExit(new TFEvtRecipient(nullptr));
        // The sound of an entered beat is output, no part of the input: without it no clock runs.
        Config->JouerPendantSaisie = false;
        Midi->PileIn.Time = &made->Time;
        Application->SetMainFormActiveAnswer([made] { return made->Active; });
        MainFormLink.OnSetPlaybackTimer = [made](TPlaybackTimer timer, bool on) {
            if (timer == TPlaybackTimer::MidiInTimer)
                made->TimerOn = on;
        };
        Midi->PileIn.EnterChord = [made](const cPartition::TCapturedChord& chord) {
            TakeChord(*made, chord);
            CurrentScore->EnterMidiChord(chord);
        };
        Midi->InPort.Device = 0;
        if (!Midi->OpenInputPort())
            std::abort();
        return made;
    }();
    return *run;
}

// The time passes by the millisecond, the input timer ticking as the main window's would.
void Pass(Run& run, int milliseconds)
{
    for (int ms = 0; ms < milliseconds; ++ms) {
        run.Time.Now += 1000;
        if (run.TimerOn && Now(run) % TimerInterval == 0)
            Midi->PileIn.ProcessInput();
    }
}

// The arrival message reaches the engine, which drains the port: the note-ons with a velocity are
// captured while the main window is active and nothing plays.
void HandleArrivals(Run& run, bool active, bool playing)
{
    run.Active = active;
    Midi->Playing = playing ? 1 : 0;
    for (Note& note : run.Waiting) {
        if (note.Key >= 0 && active && !playing) {
            note.Arrived = Now(run);
            run.Captured.push_back(note);
        }
    }
    run.Waiting.clear();
    Application->ProcessMessages();
    run.Active = true;
    Midi->Playing = 0;
    MidiRecord left;
    FuzzCheck(!NextMidiInEvent(Midi->PileIn.Handle, left));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    Run& run = TheRun();
    // A new score, as the File menu makes it.
    delete CurrentScore;
    CurrentScore = new cPartition;
    CurrentScore->NewScore();
    UndoRedo->Restart();
    run.Captured.clear();
    run.HandedOver = 0;
    run.Previous.clear();
    run.PreviousEndedBatch = true;
    Midi->ChannelDetection = data[0] % 3;
    run.Sensibility = static_cast<int8_t>(data[1]) * 4;
    Midi->InputSensibility = run.Sensibility;

    for (size_t at = 2; at + 4 <= size; at += 4) {
        const uint8_t control = data[at];
        const uint8_t status = data[at + 1];
        const uint8_t data1 = data[at + 2];
        const uint8_t data2 = data[at + 3];
        Pass(run, control & WaitBits);
        FuzzCheck(run.Device.Feed(status, data1, data2));
        const bool noteOn = (status & 0xF0) == 0x90 && data2 > 0;
        if (run.Waiting.size() < MidiInBacklog)
            run.Waiting.push_back({noteOn ? data1 : -1, status - 0x90, 0});
        if (control & HandleArrival)
            HandleArrivals(run, (control & MainWindowInactive) == 0, (control & EnginePlaying) != 0);
    }
    HandleArrivals(run, true, false);
    Pass(run, TimerInterval + std::max(run.Sensibility, 0));
    FuzzCheck(!run.TimerOn && Midi->PileIn.Captured.First == nullptr);
    FuzzCheck(run.HandedOver == run.Captured.size());

    static std::unique_ptr<cPartition> readAgain;
    const std::string written = ScoreFileBytes(*CurrentScore, Version406);
    std::vector<ChordRecord> chords;
    cPartition& again = FreshFuzzScore(readAgain);
    FuzzCheck(ReadScoreFile(again, written, chords).empty() && ScoreFileBytes(again, Version406) == written);
    return 0;
}
