#include "platform/audio/AlsaPcm.h"
#include "platform/audio/WaveIn.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Records on a thread of its own while started; it waits in poll, never inside a read.
class TAlsaCapture final : public TWaveCapture
{
public:
    TAlsaCapture(TPcm Pcm, int Wake, const TCaptureFormat& Format, HWND Window)
        : TWaveCapture(Format, Window), pcm(std::move(Pcm)), wake(Wake)
    {
    }
    ~TAlsaCapture() override
    {
        Stop();
        close(wake);
    }

    int Start() override
    {
        if (thread.joinable())
            return CaptureDone;
        if (const int error = snd_pcm_start(pcm.get()); error < 0)
            return error;
        stopping = false;
        thread = std::thread([this] { Run(); });
        return CaptureDone;
    }

    void Stop() override
    {
        if (!thread.joinable())
            return;
        EndDeviceThread(thread, mutex, lentChanged, stopping, wake);
        // What the device recorded meanwhile is dropped; it is ready to start again.
        snd_pcm_drop(pcm.get());
        snd_pcm_prepare(pcm.get());
        HandBackPartial();
    }

private:
    // The thread. A buffer is only ever taken off the front of the lent ones by this thread or,
    // after it has ended, by Stop and Reset, so it may be filled outside the lock.
    void Run()
    {
        std::vector<pollfd> fds = PollDescriptors(pcm.get(), wake);
        const std::size_t frameBytes = std::size_t(Format().FrameBytes());
        const int silence = Format().BitsPerSample == 8 ? 0x80 : 0;
        for (;;) {
            TCaptureBuffer* buffer;
            {
                std::unique_lock lock(mutex);
                lentChanged.wait(lock, [&] { return stopping || Current(); });
                if (stopping)
                    return;
                buffer = Current();
            }
            // A device may count frames it never wrote (the null device behind a file that has
            // ended does): they read as silence, not as the buffer's last round.
            if (buffer->Recorded == 0)
                std::memset(buffer->Data, silence, buffer->Size);
            const snd_pcm_sframes_t frames = snd_pcm_readi(pcm.get(), buffer->Data + buffer->Recorded,
                                                           (buffer->Size - buffer->Recorded) / frameBytes);
            if (frames == -EAGAIN) {
                if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR)
                    return;
                continue;
            }
            // An overrun (no buffer was lent for a while) starts the device again; a device that
            // cannot go on records nothing more.
            if (frames < 0) {
                if (snd_pcm_recover(pcm.get(), int(frames), 1) < 0)
                    return;
                continue;
            }
            Filled(std::size_t(frames));
        }
    }

    TPcm pcm;
    const int wake;
    std::thread thread;
    bool stopping = false; // guarded by the mutex
};

class TAlsaWaveIn final : public TAlsaService<TWaveInService>
{
public:
    explicit TAlsaWaveIn(std::string_view Configuration) : TAlsaService(SND_PCM_STREAM_CAPTURE, Configuration)
    {
    }

    int Open(int Device, const TCaptureFormat& Format, HWND Window,
             std::unique_ptr<TWaveCapture>& Capture) override
    {
        // Half a second of the device's own buffering rides out a busy user-interface thread.
        return OpenDevice<TAlsaCapture>(Device, Format, 500000, Window, Capture);
    }
};

} // namespace

std::unique_ptr<TWaveInService> MakeAlsaWaveIn(std::string_view Configuration)
{
    return std::make_unique<TAlsaWaveIn>(Configuration);
}
