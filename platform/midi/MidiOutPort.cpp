/*
 * Turns a stream of delta-timed events into a queue of absolute ticks and sends each one on once
 * the clock has reached it. Put fills the queue, NextDue tells when to wake and PlayDue drains it,
 * while PlayNow goes round the queue. Both playing paths end in Play, which records the notes that
 * sound, so that Stop and the destructor can end them through Silence.
 */
#include "platform/midi/MidiOutPort.h"

#include <algorithm>
#include <cmath>

MidiOutPort::MidiOutPort(int32_t handle, HWND window, std::unique_ptr<MidiOutput> output, MidiClock& clock)
    : handle_(handle), window_(window), output_(std::move(output)), clock_(clock)
{
}

MidiOutPort::~MidiOutPort()
{
    Silence();
}

bool MidiOutPort::Put(const MidiRecord& record, MidiEventTag tag)
{
    // Deltas 10, -5 and 20 give ticks 10, 10 and 30: ticks never fall until Stop, so the front of
    // the queue is the earliest.
    lastTick_ += std::max<int32_t>(record.Delta, 0);
    queue_.push_back({lastTick_, record.Status, record.Data1, record.Data2, tag});
    return queue_.size() == 1;
}

void MidiOutPort::PlayNow(const MidiRecord& record)
{
    const auto tick = int64_t(std::floor(std::max(0.0, clock_.Position())));
    // Goes straight to Play, so silencing never drops it.
    Play({tick, record.Status, record.Data1, record.Data2, nullptr}, clock_.Now());
}

void MidiOutPort::SetSilenced(const std::vector<MidiEventTag>& tags)
{
    // Replaces the whole set: a tag missing from the new list sounds again.
    silenced_ = {tags.begin(), tags.end()};
}

bool MidiOutPort::Silenced(const Event& event) const
{
    // A note-on of velocity 0 ends a note: like every note-off it plays, so nothing hangs.
    const uint8_t kind = event.Status & 0xF0;
    const bool starts = (kind == 0x90 && event.Data2 > 0) || kind == 0xE0;
    return starts && event.Tag && silenced_.contains(event.Tag);
}

void MidiOutPort::PlayDue()
{
    if (!clock_.Running() || queue_.empty())
        return;
    const double position = clock_.Position();
    const std::size_t before = queue_.size();
    while (!queue_.empty() && double(queue_.front().Tick) <= position) {
        const Event& event = queue_.front();
        if (!Silenced(event))
            Play(event, clock_.TimeOfTick(double(event.Tick)));
        queue_.pop_front();
    }
    if (queue_.size() == before)
        return;
    playedRun_ = clock_.Run();
    // Posted only on crossing the mark: 70 down to 60 posts, 60 down to 50 does not.
    if (before > LowWater && queue_.size() <= LowWater)
        PostMessage(window_, MidiOutCanTakeMore, WPARAM(handle_), 0);
    // Said once per run: the receiver checks that the port is still empty when it gets the message.
    if (queue_.empty() && allPlayedRun_ != playedRun_) {
        allPlayedRun_ = playedRun_;
        PostMessage(window_, MidiOutAllPlayed, WPARAM(handle_), 0);
    }
}

bool MidiOutPort::NextDue(int64_t& time) const
{
    if (!clock_.Running() || queue_.empty())
        return false;
    time = clock_.TimeOfTick(double(queue_.front().Tick));
    return true;
}

void MidiOutPort::Stop()
{
    queue_.clear();
    lastTick_ = 0;
    Silence();
}

void MidiOutPort::Play(const Event& event, int64_t due)
{
    const uint8_t kind = event.Status & 0xF0;
    // Channel 1, note 60 gives 188, which Silence splits back into 188 / 128 = 1 and 188 % 128 =
    // 60.
    const std::size_t key = std::size_t(event.Status & 0x0F) * 128 + (event.Data1 & 0x7F);
    if (kind == 0x90 && event.Data2 > 0)
        sounding_.set(key);
    else if (kind == 0x80 || kind == 0x90)
        sounding_.reset(key);
    output_->Send({event.Status, event.Data1, event.Data2, event.Tick, due});
}

void MidiOutPort::Silence()
{
    for (std::size_t key = 0; key < sounding_.size(); ++key)
        if (sounding_.test(key))
            output_->Send({uint8_t(0x80 | (key / 128)), uint8_t(key % 128), 0, lastTick_, 0});
    sounding_.reset();
}
