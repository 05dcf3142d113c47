/*
 * Lays the program's buffers end to end on one running count of frames and hands them back as
 * playing passes them. Write gives each buffer its range in that count, FramesAt turns a frame
 * number into sample bytes, and Played moves finished buffers to done for NextDone. The count
 * starts again from 0 on a reset.
 */
#include "platform/audio/WaveOut.h"

#include <cerrno>

namespace {

std::atomic<WPARAM> lastWaveOutHandle{0};
TWaveOutService* waveOutReplacement = nullptr;

} // namespace

TWavePlayback::TWavePlayback(const TPlaybackFormat& Format, HWND Window)
    : format(Format), window(Window), handle(++lastWaveOutHandle)
{
}

int TWavePlayback::Write(TPlaybackBuffer* Buffer)
{
    const std::size_t frameBytes = std::size_t(format.FrameBytes());
    if (!Buffer || !Buffer->Data || Buffer->Size == 0 || Buffer->Size % frameBytes != 0)
        return -EINVAL;
    {
        std::lock_guard lock(mutex);
        // With 4-byte frames, 400 bytes written when queuedEnd is 50 cover frames 50 to 149, and
        // end is 150.
        const std::uint64_t end = queuedEnd + Buffer->Size / frameBytes;
        queue.push_back({Buffer, queuedEnd, end});
        queuedEnd = end;
        ++queued;
    }
    queuedChanged.notify_all();
    return PlaybackDone;
}

void TWavePlayback::Pause()
{
    if (paused)
        return;
    paused = true;
    Halt();
}

void TWavePlayback::Restart()
{
    if (!paused)
        return;
    paused = false;
    Resume();
}

// A paused playback stays paused: Halt and Resume are called only when it was not, and the flag
// itself is left alone.
void TWavePlayback::Reset()
{
    if (!paused)
        Halt();
    {
        std::lock_guard lock(mutex);
        for (const TQueuedBuffer& q : queue)
            HandBack(q.Buffer);
        queue.clear();
        queuedEnd = 0;
        position = 0;
    }
    if (!paused)
        Resume();
}

TPlaybackBuffer* TWavePlayback::NextDone()
{
    std::lock_guard lock(mutex);
    if (done.empty())
        return nullptr;
    TPlaybackBuffer* buffer = done.front();
    done.pop_front();
    return buffer;
}

// Takes no lock, so the caller must keep the queue from changing meanwhile. Bytes reaches only to
// the end of the buffer found: in one covering 50 to 149 with 4-byte frames, frame 60 gives 360
// bytes from offset 40.
const std::uint8_t* TWavePlayback::FramesAt(std::uint64_t Frame, std::size_t& Bytes) const
{
    const std::size_t frameBytes = std::size_t(format.FrameBytes());
    for (const TQueuedBuffer& q : queue)
        if (Frame >= q.Start && Frame < q.End) {
            Bytes = std::size_t(q.End - Frame) * frameBytes;
            return q.Buffer->Data + std::size_t(Frame - q.Start) * frameBytes;
        }
    Bytes = 0;
    return nullptr;
}

// Frames is the total since the last reset, not an increment. With ends at 100 and 150, a total of
// 120 hands back only the first buffer.
void TWavePlayback::Played(std::uint64_t Frames)
{
    std::lock_guard lock(mutex);
    position = Frames;
    while (!queue.empty() && queue.front().End <= Frames) {
        HandBack(queue.front().Buffer);
        queue.pop_front();
    }
}

// Runs with the mutex held and balances the increment of queued in Write; the caller removes the
// buffer from the queue.
void TWavePlayback::HandBack(TPlaybackBuffer* Buffer)
{
    done.push_back(Buffer);
    --queued;
    PostMessage(window, MM_WOM_DONE, handle, 0);
}

TWaveOutService& WaveOutService()
{
    // Never freed: a playback may still be closing while the program's statics go.
    static TWaveOutService* system = MakeAlsaWaveOut().release();
    return waveOutReplacement ? *waveOutReplacement : *system;
}

void SetWaveOutService(TWaveOutService* Service)
{
    waveOutReplacement = Service;
}
