/*
 * Plays against a clock moved by hand, collecting the bytes in one string. Each playback enters
 * itself in the service's list when made and leaves it when destroyed, and the service's Advance
 * walks that list. A playback copies queued frames from its position up to what fell due, then
 * reports the new position to its base class.
 */
#include "platform/audio/FakeWaveOut.h"

#include <algorithm>

class TFakeWaveOut::TPlayback final : public TWavePlayback
{
public:
    TPlayback(TFakeWaveOut& Service, const TPlaybackFormat& Format, HWND Window)
        : TWavePlayback(Format, Window), service(Service)
    {
        service.playbacks.push_back(this);
    }
    ~TPlayback() override { std::erase(service.playbacks, this); }

    void Advance(std::chrono::microseconds Elapsed)
    {
        if (Paused())
            return;
        elapsed += Elapsed;
        const std::uint64_t until =
            std::uint64_t(elapsed.count()) * std::uint64_t(Format().SampleRate) / 1000000;
        std::uint64_t frame = Position();
        {
            std::lock_guard lock(mutex);
            // Both the time passed and the queue limit the step: at 8000 Hz, 10 ms make 80 frames
            // due, so from position 200 with the queue ending at 250 only 50 are played.
            const std::uint64_t end = std::min(frame + (until - due), QueuedEnd());
            while (frame < end) {
                std::size_t bytes;
                const std::uint8_t* data = FramesAt(frame, bytes);
                // One call of FramesAt may give fewer bytes than are due, so the loop asks again
                // from the new position.
                const std::size_t frames = std::min<std::size_t>(bytes / std::size_t(Format().FrameBytes()),
                                                                 std::size_t(end - frame));
                service.Played.append(reinterpret_cast<const char*>(data),
                                      frames * std::size_t(Format().FrameBytes()));
                frame += frames;
            }
        }
        // Frames that fell due with nothing queued are not owed later.
        due = until;
        Played(frame);
    }

protected:
    // The clock counts from the restart, so that a pause loses no frame.
    void Halt() override {}
    void Resume() override
    {
        // Both go back together: with only the time reset, until would fall below due and their
        // unsigned difference would wrap to a huge count.
        elapsed = std::chrono::microseconds(0);
        due = 0;
    }

private:
    TFakeWaveOut& service;
    std::chrono::microseconds elapsed{0};
    std::uint64_t due = 0; // frames that fell due since the playback was opened or restarted
};

TFakeWaveOut::TFakeWaveOut() : TFakeAudioDevices("Fake playing device")
{
    SetWaveOutService(this);
}

TFakeWaveOut::~TFakeWaveOut()
{
    SetWaveOutService(nullptr);
}

int TFakeWaveOut::Open(int Device, const TPlaybackFormat& Format, HWND Window,
                       std::unique_ptr<TWavePlayback>& Playback)
{
    if (const int result = OpenResult(Device, Format); result != PlaybackDone)
        return result;
    Playback = std::make_unique<TPlayback>(*this, Format, Window);
    return PlaybackDone;
}

void TFakeWaveOut::Advance(std::chrono::microseconds Elapsed)
{
    for (TPlayback* playback : playbacks)
        playback->Advance(Elapsed);
}
