/*
 * Turns notes from a MIDI input port into chords for the score. Drain takes the port's waiting
 * records and queues the note-ons, timed in milliseconds from the first one queued. ProcessInput
 * holds them until the player pauses, then cuts the queue into chords for EnterChord. The zero
 * point of those times, CaptureStart, moves only while the queue is empty.
 */
#include "midi/uMidi.h"
#include "midi/uMxMidiDef.h"
#include "platform/ui/Forms.h"
#include "score/Variables.h"
#include "score/uMainFormLink.h"

#include <memory>

namespace {

// The input's mode flags as the library expects them.
constexpr int InputModeFlags = 0x3000;

} // namespace

bool IsNoteOn(const MidiRecord& event)
{
    // A note-on with velocity 0 is a note-off in MIDI, so it is refused. The mask drops the
    // channel: 0x93 passes like 0x90.
    return (event.Status & 0xF0) == 0x90 && event.Data2 > 0;
}

cPileIn::cPileIn()
    : EnterChord([](const cPartition::TCapturedChord& chord) { CurrentScore->EnterMidiChord(chord); })
{
}

cPileIn::~cPileIn()
{
    Close();
}

int64_t cPileIn::Milliseconds() const
{
    return Time->NowMicroseconds() / 1000;
}

void cPileIn::Close()
{
    if (Handle != 0) {
        StopMidiIn(Handle);
        CloseMidiIn(Handle);
    }
    Handle = 0;
    Open = 0;
}

void cPileIn::Drain()
{
    bool captured = false;
    while (const TMidiEvent* event = GetMidiIn(Handle)) {
        if (!IsNoteOn(*event))
            continue;
        const int64_t now = Milliseconds();
        if (!Captured.First)
            CaptureStart = now;
        // Notes that come during playback or without the main form active are already off the
        // port, so they are dropped, not entered late.
        if (Application->MainFormActive() && !Midi->Playing) {
            Captured.AddEvent(event->Status, event->Data1, event->Data2, event->Data3,
                              double(now - CaptureStart));
            captured = true;
        }
    }
    // Grouping runs once the batch is in, not after each note: notes that arrived in the same
    // millisecond then make one chord even with a sensibility of 0.
    if (captured)
        ProcessInput();
}

void cPileIn::ProcessInput()
{
    if (!Captured.First)
        return;
    MainFormLink.SetPlaybackTimer(TPlaybackTimer::MidiInTimer, false);
    const double sensibility = Midi->InputSensibility;
    const double now = double(Milliseconds() - CaptureStart);
    // At a sensibility of 50, a last note 30 ms old keeps the whole queue waiting for the timer;
    // one 50 ms old does not.
    if (sensibility > now - Captured.Last->Time) {
        MainFormLink.SetPlaybackTimer(TPlaybackTimer::MidiInTimer, true);
        return;
    }
    cPartition::TCapturedChord group;
    double previous = Captured.First->Time;
    while (const std::unique_ptr<cEvtPile> note{Captured.PopFirst()}) {
        // The gap runs from note to note, not from the chord's first: at 50, notes at 0, 40 and 80
        // make one chord, notes at 0, 40 and 100 two.
        if (group.Count > 0 &&
            (note->Time - previous > sensibility || group.Count == cPartition::TCapturedChord::MaxNotes)) {
            EnterChord(group);
            group = {};
        }
        group.Notes[std::size_t(group.Count)] = note->Data1;
        group.Channels[std::size_t(group.Count)] = note->Status - 0x90;
        ++group.Count;
        previous = note->Time;
    }
    if (group.Count > 0)
        EnterChord(group);
}

bool cMidi::OpenInputPort()
{
    // Opening again (after MIDI setup) must not leave the first port open and listening.
    CloseInputPort();
    if (InPort.Device < 0)
        return false;
    PileIn.Handle = OpenMidiIn(NotificationWindow(), WORD(InPort.Device), 0, InputModeFlags);
    if (PileIn.Handle == 0)
        return false;
    StartMidiIn(PileIn.Handle);
    PileIn.Open = 1;
    return true;
}

void cMidi::CloseInputPort()
{
    PileIn.Close();
}
