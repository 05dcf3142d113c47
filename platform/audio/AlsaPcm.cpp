/*
 * Finds, tests and opens ALSA devices of one direction, and provides the polling and stopping that
 * device threads share. A device number is turned into an ALSA name through a list made on first
 * use, and OpenNamed opens that name in the system's configuration or in the one given to the
 * constructor. A device thread polls what PollDescriptors returns, and EndDeviceThread wakes it
 * through the same event and joins it.
 */
#include "platform/audio/AlsaPcm.h"

#include "platform/midi/SequencerDevices.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

// Whatever is not 8 bits comes out as 16-bit samples, so Supports and Open check the format's
// validity first.
snd_pcm_format_t PcmFormat(const TCaptureFormat& Format)
{
    return Format.BitsPerSample == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE;
}

TAlsaPcmDevices::TAlsaPcmDevices(snd_pcm_stream_t Stream, std::string_view Configuration) : stream(Stream)
{
    QuietAlsaErrors();
    if (Configuration.empty())
        return;
    // Set before parsing, so that a configuration that fails to load leaves no devices at all:
    // OpenNamed then answers -ENOENT instead of turning to the system's.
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

TAlsaPcmDevices::~TAlsaPcmDevices()
{
    if (configuration)
        snd_config_delete(configuration);
}

std::string TAlsaPcmDevices::Name(int Device)
{
    const auto& list = Devices();
    return Device >= 0 && std::size_t(Device) < list.size() ? list[std::size_t(Device)].Name : "";
}

bool TAlsaPcmDevices::Supports(int Device, const TCaptureFormat& Format)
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

int TAlsaPcmDevices::Open(int Device, const TCaptureFormat& Format, unsigned Latency, TPcm& Pcm)
{
    if (!Format.Valid())
        return -EINVAL;
    TPcm pcm;
    if (const int error = OpenPcm(Device, pcm); error < 0)
        return error;
    // The 1 lets ALSA resample when the device lacks the rate. Pcm is assigned only on success, so
    // a failure leaves the caller's handle as it was.
    if (const int error =
            snd_pcm_set_params(pcm.get(), PcmFormat(Format), SND_PCM_ACCESS_RW_INTERLEAVED,
                               unsigned(Format.Channels), unsigned(Format.SampleRate), 1, Latency);
        error < 0)
        return error;
    Pcm = std::move(pcm);
    return 0;
}

const std::vector<TAlsaPcmDevices::TDevice>& TAlsaPcmDevices::Devices()
{
    if (listed)
        return devices;
    // Set before looking, so a search that finds nothing is not repeated. A device plugged in
    // later does not appear, and the numbers stay the same.
    listed = true;
    TPcm probe;
    if (OpenNamed("default", probe) >= 0)
        devices.push_back({"default", "default"});
    // The cards' devices are named through the system's configuration only.
    if (!own)
        ListCards();
    return devices;
}

void TAlsaPcmDevices::ListCards()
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
            // Asks for this direction only: a playback-only device fails the query when recording
            // devices are listed, and is left out.
            snd_pcm_info_set_stream(pcmInfo, stream);
            if (snd_ctl_pcm_info(ctl, pcmInfo) < 0)
                continue;
            // Through the plug layer, which converts what the card cannot take as asked.
            devices.push_back({"plughw:" + std::to_string(card) + "," + std::to_string(device),
                               cardName + ": " + snd_pcm_info_get_name(pcmInfo)});
        }
        snd_ctl_close(ctl);
    }
}

int TAlsaPcmDevices::OpenPcm(int Device, TPcm& Pcm)
{
    if (Device == WaveInMapper)
        return OpenNamed("default", Pcm);
    const auto& list = Devices();
    if (Device < 0 || std::size_t(Device) >= list.size())
        return -ENODEV;
    return OpenNamed(list[std::size_t(Device)].Pcm, Pcm);
}

int TAlsaPcmDevices::OpenNamed(const std::string& Name, TPcm& Pcm)
{
    if (own && !configuration)
        return -ENOENT;
    snd_pcm_t* pcm = nullptr;
    const int error = own ? snd_pcm_open_lconf(&pcm, Name.c_str(), stream, SND_PCM_NONBLOCK, configuration)
                          : snd_pcm_open(&pcm, Name.c_str(), stream, SND_PCM_NONBLOCK);
    if (error < 0)
        return error;
    Pcm.reset(pcm);
    return 0;
}

std::vector<pollfd> PollDescriptors(snd_pcm_t* Pcm, int Wake)
{
    const int pcmCount = snd_pcm_poll_descriptors_count(Pcm);
    std::vector<pollfd> fds(std::size_t(1 + std::max(pcmCount, 0)));
    // The event comes first so that a caller can poll it alone with a count of 1, as playback does
    // while its last frames play out.
    fds[0] = {Wake, POLLIN, 0};
    snd_pcm_poll_descriptors(Pcm, fds.data() + 1, unsigned(fds.size() - 1));
    return fds;
}

void EndDeviceThread(std::thread& Thread, std::mutex& Mutex, std::condition_variable& Changed, bool& Stopping,
                     int Wake)
{
    {
        std::lock_guard lock(Mutex);
        // Under the mutex, the flag cannot change between a waiting thread's test of it and its
        // sleep, so the notification is not missed.
        Stopping = true;
    }
    Changed.notify_all();
    std::uint64_t count = 1;
    (void)!write(Wake, &count, sizeof count);
    // The event stays readable until read, so a thread that has not reached poll yet still returns
    // from it at once. Reading after the join takes the count back to 0; otherwise the next
    // thread's polls would return at once.
    Thread.join();
    (void)!read(Wake, &count, sizeof count);
}
