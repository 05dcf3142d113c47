#pragma once

#include "platform/audio/WaveIn.h"

#include <alsa/asoundlib.h>
#include <cerrno>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/eventfd.h>
#include <thread>
#include <vector>

struct TPcmCloser
{
    void operator()(snd_pcm_t* Pcm) const { snd_pcm_close(Pcm); }
};
using TPcm = std::unique_ptr<snd_pcm_t, TPcmCloser>;

// The ALSA sample format of a linear PCM format.
snd_pcm_format_t PcmFormat(const TCaptureFormat& Format);

// The devices of one direction, recording or playing, numbered as the wave services number them:
// "default" first when it opens, then those of each sound card. A configuration in ALSA's syntax,
// when given, stands in place of the system's, so that a test can use a device of its own making.
// Devices are opened non-blocking, so that a device's thread waits in poll, where a stop can wake
// it at once, and never inside a read or a write.
class TAlsaPcmDevices
{
public:
    TAlsaPcmDevices(snd_pcm_stream_t Stream, std::string_view Configuration);
    ~TAlsaPcmDevices();
    TAlsaPcmDevices(const TAlsaPcmDevices&) = delete;
    TAlsaPcmDevices& operator=(const TAlsaPcmDevices&) = delete;

    int Count() { return int(Devices().size()); }
    // Empty for a number that names no device.
    std::string Name(int Device);
    // Whether the device takes the format, as its hardware parameters answer.
    bool Supports(int Device, const TCaptureFormat& Format);
    // Opens the device (-1 for "default") set up for the format, with Latency microseconds of the
    // device's own buffering; the result is 0 or ALSA's negative error code.
    int Open(int Device, const TCaptureFormat& Format, unsigned Latency, TPcm& Pcm);

private:
    struct TDevice
    {
        std::string Pcm, Name;
    };

    // Made once, when first asked for.
    const std::vector<TDevice>& Devices();
    void ListCards();
    int OpenPcm(int Device, TPcm& Pcm);
    int OpenNamed(const std::string& Name, TPcm& Pcm);

    const snd_pcm_stream_t stream;
    bool own = false;
    snd_config_t* configuration = nullptr;
    bool listed = false;
    std::vector<TDevice> devices;
};

// What a device's thread polls: the wake-up event Wake first, then the device's own descriptors.
std::vector<pollfd> PollDescriptors(snd_pcm_t* Pcm, int Wake);

// Ends a device's thread, which waits either on Changed (under Mutex) or in poll on the event
// Wake: sets Stopping under the mutex, wakes both waits, and returns once the thread has ended.
void EndDeviceThread(std::thread& Thread, std::mutex& Mutex, std::condition_variable& Changed, bool& Stopping,
                     int Wake);

// The part of a wave service over ALSA that answers from the device list. Devices are opened
// through OpenDevice, which also makes the event that wakes a device's thread.
template <class TService> class TAlsaService : public TService
{
public:
    TAlsaService(snd_pcm_stream_t Stream, std::string_view Configuration) : devices(Stream, Configuration) {}

    int DeviceCount() override { return devices.Count(); }
    std::string DeviceName(int Device) override { return devices.Name(Device); }
    bool Supports(int Device, const TCaptureFormat& Format) override
    {
        return devices.Supports(Device, Format);
    }
    std::string ErrorText(int Code) override { return Code < 0 ? snd_strerror(Code) : ""; }

protected:
    // Opens the device and makes the device object of class TDevice (made from the device, the
    // wake-up event, the format and the window) when both succeed; Setup, when given, finishes
    // the device's set-up first.
    template <class TDevice, class TBase>
    int OpenDevice(int Device, const TCaptureFormat& Format, unsigned Latency, HWND Window,
                   std::unique_ptr<TBase>& Result, int (*Setup)(snd_pcm_t*) = nullptr)
    {
        TPcm pcm;
        int error = devices.Open(Device, Format, Latency, pcm);
        if (error >= 0 && Setup)
            error = Setup(pcm.get());
        if (error < 0)
            return error;
        const int wake = eventfd(0, EFD_CLOEXEC);
        if (wake < 0)
            return -errno;
        Result = std::make_unique<TDevice>(std::move(pcm), wake, Format, Window);
        return 0;
    }

private:
    TAlsaPcmDevices devices;
};
