#include "platform/audio/WaveIn.h"
#include "platform/midi/SequencerDevices.h"

#include <alsa/asoundlib.h>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

struct TPcmCloser
{
    void operator()(snd_pcm_t* Pcm) const { snd_pcm_close(Pcm); }
};
using TPcm = std::unique_ptr<snd_pcm_t, TPcmCloser>;

snd_pcm_format_t PcmFormat(const TCaptureFormat& Format)
{
    return Format.BitsPerSample == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE;
}

// Records on a thread of its own while started. The device is opened non-blocking, so that the
// thread waits in poll, where a stop can wake it at once, and never inside a read.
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
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        lentChanged.notify_all();
        std::uint64_t count = 1;
        (void)!write(wake, &count, sizeof count);
        thread.join();
        (void)!read(wake, &count, sizeof count);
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
        const int pcmCount = snd_pcm_poll_descriptors_count(pcm.get());
        std::vector<pollfd> fds(std::size_t(1 + std::max(pcmCount, 0)));
        fds[0] = {wake, POLLIN, 0};
        snd_pcm_poll_descriptors(pcm.get(), fds.data() + 1, unsigned(fds.size() - 1));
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

class TAlsaWaveIn final : public TWaveInService
{
public:
    explicit TAlsaWaveIn(std::string_view Configuration)
    {
        QuietAlsaErrors();
        if (Configuration.empty())
            return;
        own = true;
        snd_input_t* input = nullptr;
        if (snd_config_top(&configuration) < 0)
            return;
        if (snd_input_buffer_open(&input, Configuration.data(), ssize_t(Configuration.size())) < 0 ||
            snd_config_load(configuration, input) < 0) {
            snd_config_delete(configuration);
            configuration = nullptr;
        }
        if (input)
            snd_input_close(input);
    }
    ~TAlsaWaveIn() override
    {
        if (configuration)
            snd_config_delete(configuration);
    }

    int DeviceCount() override { return int(Devices().size()); }

    std::string DeviceName(int Device) override
    {
        const auto& devices = Devices();
        return Device >= 0 && std::size_t(Device) < devices.size() ? devices[std::size_t(Device)].Name : "";
    }

    bool Supports(int Device, const TCaptureFormat& Format) override
    {
        TPcm pcm;
        if (!Format.Valid() || OpenPcm(Device, pcm) < 0)
            return false;
        snd_pcm_hw_params_t* params;
        snd_pcm_hw_params_alloca(&params);
        // Each setting narrows what the device offers, so the rate is tested with the others.
        return snd_pcm_hw_params_any(pcm.get(), params) >= 0 &&
               snd_pcm_hw_params_set_access(pcm.get(), params, SND_PCM_ACCESS_RW_INTERLEAVED) >= 0 &&
               snd_pcm_hw_params_set_format(pcm.get(), params, PcmFormat(Format)) >= 0 &&
               snd_pcm_hw_params_set_channels(pcm.get(), params, unsigned(Format.Channels)) >= 0 &&
               snd_pcm_hw_params_test_rate(pcm.get(), params, unsigned(Format.SampleRate), 0) >= 0;
    }

    int Open(int Device, const TCaptureFormat& Format, HWND Window,
             std::unique_ptr<TWaveCapture>& Capture) override
    {
        if (!Format.Valid())
            return -EINVAL;
        TPcm pcm;
        if (const int error = OpenPcm(Device, pcm); error < 0)
            return error;
        // Half a second of the device's own buffering rides out a busy user-interface thread.
        if (const int error =
                snd_pcm_set_params(pcm.get(), PcmFormat(Format), SND_PCM_ACCESS_RW_INTERLEAVED,
                                   unsigned(Format.Channels), unsigned(Format.SampleRate), 1, 500000);
            error < 0)
            return error;
        const int wake = eventfd(0, EFD_CLOEXEC);
        if (wake < 0)
            return -errno;
        Capture = std::make_unique<TAlsaCapture>(std::move(pcm), wake, Format, Window);
        return CaptureDone;
    }

    std::string ErrorText(int Code) override { return Code < 0 ? snd_strerror(Code) : ""; }

private:
    struct TDevice
    {
        std::string Pcm, Name;
    };

    // Made once, when first asked for.
    const std::vector<TDevice>& Devices()
    {
        if (listed)
            return devices;
        listed = true;
        TPcm probe;
        if (OpenNamed("default", probe) >= 0)
            devices.push_back({"default", "default"});
        // The cards' devices are named through the system's configuration only.
        if (!own)
            ListCards();
        return devices;
    }

    void ListCards()
    {
        for (int card = -1; snd_card_next(&card) >= 0 && card >= 0;) {
            snd_ctl_t* ctl = nullptr;
            if (snd_ctl_open(&ctl, ("hw:" + std::to_string(card)).c_str(), 0) < 0)
                continue;
            snd_ctl_card_info_t* cardInfo;
            snd_ctl_card_info_alloca(&cardInfo);
            const std::string cardName =
                snd_ctl_card_info(ctl, cardInfo) >= 0 ? snd_ctl_card_info_get_name(cardInfo) : "";
            snd_pcm_info_t* pcmInfo;
            snd_pcm_info_alloca(&pcmInfo);
            for (int device = -1; snd_ctl_pcm_next_device(ctl, &device) >= 0 && device >= 0;) {
                snd_pcm_info_set_device(pcmInfo, unsigned(device));
                snd_pcm_info_set_subdevice(pcmInfo, 0);
                snd_pcm_info_set_stream(pcmInfo, SND_PCM_STREAM_CAPTURE);
                if (snd_ctl_pcm_info(ctl, pcmInfo) < 0)
                    continue;
                // Through the plug layer, which converts what the card cannot record as asked.
                devices.push_back({"plughw:" + std::to_string(card) + "," + std::to_string(device),
                                   cardName + ": " + snd_pcm_info_get_name(pcmInfo)});
            }
            snd_ctl_close(ctl);
        }
    }

    int OpenPcm(int Device, TPcm& Pcm)
    {
        if (Device == WaveInMapper)
            return OpenNamed("default", Pcm);
        const auto& devices = Devices();
        if (Device < 0 || std::size_t(Device) >= devices.size())
            return -ENODEV;
        return OpenNamed(devices[std::size_t(Device)].Pcm, Pcm);
    }

    int OpenNamed(const std::string& Name, TPcm& Pcm)
    {
        if (own && !configuration)
            return -ENOENT;
        snd_pcm_t* pcm = nullptr;
        const int error = own ? snd_pcm_open_lconf(&pcm, Name.c_str(), SND_PCM_STREAM_CAPTURE,
                                                   SND_PCM_NONBLOCK, configuration)
                              : snd_pcm_open(&pcm, Name.c_str(), SND_PCM_STREAM_CAPTURE, SND_PCM_NONBLOCK);
        if (error < 0)
            return error;
        Pcm.reset(pcm);
        return CaptureDone;
    }

    bool own = false;
    snd_config_t* configuration = nullptr;
    bool listed = false;
    std::vector<TDevice> devices;
};

} // namespace

std::unique_ptr<TWaveInService> MakeAlsaWaveIn(std::string_view Configuration)
{
    return std::make_unique<TAlsaWaveIn>(Configuration);
}
