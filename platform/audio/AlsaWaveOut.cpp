#include "platform/audio/AlsaPcm.h"
#include "platform/audio/WaveOut.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// A tenth of a second of the device's own buffering: what plays on after a pause is dropped and
// written again on restart, so it only costs the refill.
constexpr unsigned Latency = 100000;
// How long the thread sleeps between looks at the device while the last frames written play out.
constexpr int DrainPollMilliseconds = 10;

// Plays on a thread of its own while not paused, writing the queued buffers in order; it waits in
// poll, never inside a write. The position is what the device has played: the frames written less
// those it still holds.
class TAlsaPlayback final : public TWavePlayback
{
public:
    TAlsaPlayback(TPcm Pcm, int Wake, const TPlaybackFormat& Format, HWND Window)
        : TWavePlayback(Format, Window), pcm(std::move(Pcm)), wake(Wake)
    {
        Resume();
    }
    ~TAlsaPlayback() override
    {
        Halt();
        close(wake);
    }

protected:
    void Halt() override
    {
        if (!thread.joinable())
            return;
        EndDeviceThread(thread, mutex, queuedChanged, stopping, wake);
        // What the device holds unplayed is dropped, to be written again from the position. A
        // device that has played all it was given drains instead, which costs no time and lets a
        // device that passes the frames on (to a file, say) finish passing them.
        UpdatePosition();
        if (Position() == written) {
            snd_pcm_nonblock(pcm.get(), 0);
            snd_pcm_drain(pcm.get());
            snd_pcm_nonblock(pcm.get(), 1);
        } else {
            snd_pcm_drop(pcm.get());
        }
        snd_pcm_prepare(pcm.get());
        written = Position();
    }

    void Resume() override
    {
        if (thread.joinable())
            return;
        // A halted device holds nothing, so it plays on from the position, which a reset meanwhile
        // took back to 0: counted from before, the frames of the buffers queued since would pass
        // for played and go back unwritten.
        written = Position();
        stopping = false;
        thread = std::thread([this] { Run(); });
    }

private:
    // The thread. A buffer leaves the queue only once played through, by this thread, or after
    // the thread has ended, so the frames found may be written outside the lock.
    void Run()
    {
        std::vector<pollfd> fds = PollDescriptors(pcm.get(), wake);
        const std::size_t frameBytes = std::size_t(Format().FrameBytes());
        for (;;) {
            const std::uint8_t* data;
            std::size_t bytes;
            {
                std::unique_lock lock(mutex);
                queuedChanged.wait(lock,
                                   [&] { return stopping || written < QueuedEnd() || Position() < written; });
                if (stopping)
                    return;
                data = FramesAt(written, bytes);
            }
            if (!data) {
                // All is written: only the wake-up ends the sleep early.
                if (poll(fds.data(), 1, DrainPollMilliseconds) < 0 && errno != EINTR)
                    return;
            } else if (const snd_pcm_sframes_t frames = snd_pcm_writei(pcm.get(), data, bytes / frameBytes);
                       frames == -EAGAIN) {
                if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR)
                    return;
            } else if (frames < 0) {
                // An underrun (nothing was queued for a while) starts the device again; a device
                // that cannot go on plays nothing more.
                if (snd_pcm_recover(pcm.get(), int(frames), 1) < 0)
                    return;
            } else {
                written += std::uint64_t(frames);
            }
            UpdatePosition();
        }
    }

    void UpdatePosition()
    {
        snd_pcm_sframes_t delay = 0;
        // A device that ran dry holds nothing.
        if (snd_pcm_delay(pcm.get(), &delay) < 0)
            delay = 0;
        const std::uint64_t held = std::min<std::uint64_t>(
            std::uint64_t(std::max<snd_pcm_sframes_t>(delay, 0)), written - Position());
        Played(written - held);
    }

    TPcm pcm;
    const int wake;
    std::thread thread;
    bool stopping = false;     // guarded by the mutex
    std::uint64_t written = 0; // frames, counted as the position; the thread's, or the halted device's
};

// Playing starts with the first frame written, so that a sound shorter than the device's buffer
// plays too.
int StartAtOnce(snd_pcm_t* Pcm)
{
    snd_pcm_sw_params_t* params;
    snd_pcm_sw_params_alloca(&params);
    int error = snd_pcm_sw_params_current(Pcm, params);
    if (error >= 0)
        error = snd_pcm_sw_params_set_start_threshold(Pcm, params, 1);
    if (error >= 0)
        error = snd_pcm_sw_params(Pcm, params);
    return error;
}

class TAlsaWaveOut final : public TAlsaService<TWaveOutService>
{
public:
    explicit TAlsaWaveOut(std::string_view Configuration)
        : TAlsaService(SND_PCM_STREAM_PLAYBACK, Configuration)
    {
    }

    int Open(int Device, const TPlaybackFormat& Format, HWND Window,
             std::unique_ptr<TWavePlayback>& Playback) override
    {
        return OpenDevice<TAlsaPlayback>(Device, Format, Latency, Window, Playback, StartAtOnce);
    }
};

} // namespace

std::unique_ptr<TWaveOutService> MakeAlsaWaveOut(std::string_view Configuration)
{
    return std::make_unique<TAlsaWaveOut>(Configuration);
}
