#pragma once

#include "platform/midi/MidiClock.h"
#include "platform/midi/MidiDevice.h"
#include "platform/midi/MidiRecord.h"

#include <bitset>
#include <deque>
#include <memory>

// An open output port: the events handed to it wait, each at its tick on the port's clock, until
// the dispatcher plays them. Deltas add up from tick 0 of the clock's run; events put while the
// clock stands wait for its next start. The port remembers which notes sound, so that stopping can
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
    bool Put(const MidiRecord& record);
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
    };

    void Play(const Event& event);
    void Silence();

    int32_t handle_;
    HWND window_;
    std::unique_ptr<MidiOutput> output_;
    MidiClock& clock_;
    std::deque<Event> queue_;
    int64_t lastTick_ = 0;
    std::bitset<16 * 128> sounding_; // channel * 128 + note
    int playedRun_ = 0;              // the run in which the port last played an event
    int allPlayedRun_ = 0;           // the run for which "all played" was posted
};
