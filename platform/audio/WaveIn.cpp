/*
 * Carries lent buffers through an open capture and picks the recording service in use. AddBuffer
 * puts a buffer at the back of lent, the filling side reports frames written to the front one
 * through Filled, and HandBack puts it in done, where NextDone finds it. One mutex guards both
 * queues.
 */
#include "platform/audio/WaveIn.h"

#include "platform/audio/SynthLoopback.h"

#include <cerrno>

namespace {

std::atomic<WPARAM> lastWaveInHandle{0};
TWaveInService* waveInReplacement = nullptr;

} // namespace

bool TCaptureFormat::Valid() const
{
    return (Channels == 1 || Channels == 2) && (BitsPerSample == 8 || BitsPerSample == 16) && SampleRate > 0;
}

TWaveCapture::TWaveCapture(const TCaptureFormat& Format, HWND Window)
    : format(Format), window(Window), handle(++lastWaveInHandle)
{
}

int TWaveCapture::AddBuffer(TCaptureBuffer* Buffer)
{
    if (!Buffer || !Buffer->Data || Buffer->Size < std::size_t(format.FrameBytes()))
        return -EINVAL;
    // Cleared before the buffer is queued, since the filling thread may count in it from then on.
    Buffer->Recorded = 0;
    {
        std::lock_guard lock(mutex);
        lent.push_back(Buffer);
    }
    lentChanged.notify_all();
    return CaptureDone;
}

void TWaveCapture::Reset()
{
    // Stopped before the lock is taken: a stop may call HandBackPartial, which locks the same
    // non-recursive mutex.
    Stop();
    std::lock_guard lock(mutex);
    while (!lent.empty()) {
        HandBack(lent.front());
        lent.pop_front();
    }
    position = 0;
}

TCaptureBuffer* TWaveCapture::NextDone()
{
    std::lock_guard lock(mutex);
    if (done.empty())
        return nullptr;
    TCaptureBuffer* buffer = done.front();
    done.pop_front();
    return buffer;
}

// Locks the mutex itself, so the caller must have let go of it after Current, and a buffer must
// still be lent.
void TWaveCapture::Filled(std::size_t Frames)
{
    std::lock_guard lock(mutex);
    TCaptureBuffer* buffer = lent.front();
    buffer->Recorded += Frames * std::size_t(format.FrameBytes());
    position += Frames;
    // With 4-byte frames, a 10-byte buffer goes back at 8 bytes recorded.
    if (buffer->Size - buffer->Recorded < std::size_t(format.FrameBytes())) {
        HandBack(buffer);
        lent.pop_front();
    }
}

void TWaveCapture::HandBackPartial()
{
    std::lock_guard lock(mutex);
    if (!lent.empty() && lent.front()->Recorded > 0) {
        HandBack(lent.front());
        lent.pop_front();
    }
}

void TWaveCapture::SetNotify(std::function<void()> Notify)
{
    const std::lock_guard lock(mutex);
    notify = std::move(Notify);
}

// Runs with the mutex held. The buffer enters done before the notice goes out, so whoever it wakes
// can find it; the caller takes it off lent.
void TWaveCapture::HandBack(TCaptureBuffer* Buffer)
{
    done.push_back(Buffer);
    if (notify)
        notify();
    else
        PostMessage(window, MM_WIM_DATA, handle, 0);
}

TWaveInService& WaveInService()
{
    // Never freed: a capture may still be closing while the program's statics go.
    static TWaveInService* system = MakeRecordingLine(MakeAlsaWaveIn()).release();
    return waveInReplacement ? *waveInReplacement : *system;
}

void SetWaveInService(TWaveInService* Service)
{
    waveInReplacement = Service;
}
