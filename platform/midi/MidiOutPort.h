#pragma once

#include "platform/midi/MidiClock.h"
#include "platform/midi/MidiDevice.h"
#include "platform/midi/MidiRecord.h"

#include <bitset>
#include <deque>
#include <memory>
#include <unordered_set>
#include <vector>

// An open output port: the events handed to it wait, each at its tick on the port's clock, until
// the dispatcher plays them. Deltas add up from tick 0 of the clock's run; events put while the
// clock stands wait for its next start. Each event may carry a tag, and the port drops the note-ons
// and pitch wheel of a silenced tag when they fall due, so silencing takes effect at once even for
// what was handed over long before. The port remembers which notes sound, so that stopping can
// silence them. Not thread-safe: the library calls it under its own lock.
class MidiOutPort
{
public:
    // When the backlog falls to this many events the port says it can take more.
    static constexpr std::size_t LowWater = 64;

    MidiOutPort(int32_t handle, HWND window, std::unique_ptr<MidiOutput> output, MidiClock& clock);
    // Closing silences what still sounds.
    ~MidiOutPort();
    MidiOutPort(const MidiOutPort&) = delete;
    MidiOutPort& operator=(const MidiOutPort&) = delete;

    MidiClock& Clock() const { return clock_; }
    std::size_t Pending() const { return queue_.size(); }

    // Queues the event at the previous event's tick plus its delta (a negative delta counts as 0).
    // True when it is the only event waiting, so that the port's next deadline changed.
    bool Put(const MidiRecord& record, MidiEventTag tag);
    // Plays the event at once, ahead of those that wait; its delta is ignored.
    void PlayNow(const MidiRecord& record);
    // From now on, the note-ons and pitch wheel of these tags are dropped when they fall due.
    void SetSilenced(const std::vector<MidiEventTag>& tags);
    // Plays every event due at the clock's position, posting the port's notifications.
    void PlayDue();
    // The time at which the next event falls due; false when nothing waits or the clock stands.
    bool NextDue(int64_t& time) const;
    // The clock stopped: drops what waits, silences sounding notes and counts from tick 0 again.
    void Stop();

private:
    struct Event
    {
        int64_t Tick;
        uint8_t Status, Data1, Data2;
        MidiEventTag Tag;
    };

    bool Silenced(const Event& event) const;
    // Sends the event, which was due at the time given (on the clock's time source).
    void Play(const Event& event, int64_t due);
    void Silence();

    int32_t handle_;
    HWND window_;
    std::unique_ptr<MidiOutput> output_;
    MidiClock& clock_;
    std::deque<Event> queue_;
    std::unordered_set<MidiEventTag> silenced_;
    int64_t lastTick_ = 0;
    std::bitset<16 * 128> sounding_; // channel * 128 + note
    int playedRun_ = 0;              // the run in which the port last played an event
    int allPlayedRun_ = 0;           // the run for which "all played" was posted
};
