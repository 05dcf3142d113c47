#include "platform/ui/MPlayer.h"

#include "platform/audio/WaveFile.h"
#include "platform/midi/SequencerDevices.h"
#include "platform/os/FileBytes.h"

#include <algorithm>
#include <alsa/asoundlib.h>
#include <atomic>
#include <thread>

namespace {

// Posted by the playing thread to the player's window: WParam the TMPNotifyValues, LParam the
// number of the playback it ends, so that the end of a playback already replaced is ignored.
constexpr UINT MM_PLAYBACKENDED = WM_USER + 0x3B9;

// A start-up sound is seconds long; a file past this size is no sound for the player.
constexpr std::size_t MaxSoundFileBytes = 64u << 20;
// How far ahead of the loudspeaker the device may be fed, and how much one write hands it: a
// stop request is seen between writes, so it takes effect within about this time.
constexpr unsigned DeviceLatencyMicroseconds = 100000;
constexpr snd_pcm_uframes_t FramesPerWrite = 1024;

std::string& DeviceName()
{
    static std::string name = "default";
    return name;
}

} // namespace

// One open sound on the device, and the thread that plays it.
class TSoundOutput
{
public:
    TSoundOutput(snd_pcm_t* pcm, TWaveSound sound) : pcm(pcm), sound(std::move(sound)) {}
    ~TSoundOutput()
    {
        Stop();
        snd_pcm_close(pcm);
    }

    // Tells the end to the window as the playing thread's last act.
    void Start(HWND window, LPARAM run)
    {
        Stop();
        stopping = false;
        worker = std::thread([this, window, run] {
            const TMPNotifyValues result = PlayAll();
            if (!stopping)
                PostMessage(window, MM_PLAYBACKENDED, WPARAM(result), run);
        });
    }

    void Stop()
    {
        stopping = true;
        if (worker.joinable())
            worker.join();
    }

private:
    TMPNotifyValues PlayAll()
    {
        if (snd_pcm_prepare(pcm) < 0)
            return nvFailure;
        const std::uint8_t* frames = sound.Samples.data();
        snd_pcm_uframes_t left = sound.FrameCount();
        while (left > 0 && !stopping) {
            const snd_pcm_sframes_t written = snd_pcm_writei(pcm, frames, std::min(left, FramesPerWrite));
            if (written < 0) {
                // An underrun or a suspended device is recovered once; anything else ends the sound.
                if (snd_pcm_recover(pcm, int(written), 1) < 0)
                    return nvFailure;
                continue;
            }
            frames += std::size_t(written) * std::size_t(sound.FrameBytes());
            left -= snd_pcm_uframes_t(written);
        }
        if (stopping) {
            snd_pcm_drop(pcm);
            return nvSuccessful;
        }
        return snd_pcm_drain(pcm) < 0 ? nvFailure : nvSuccessful;
    }

    snd_pcm_t* pcm;
    const TWaveSound sound;
    std::atomic<bool> stopping = false;
    std::thread worker;
};

TMediaPlayer::TMediaPlayer(TComponent* AOwner) : TWinControl(AOwner)
{
    SetMessageHandler(MM_PLAYBACKENDED, [this](TMessage& Message) { PlaybackEnded(Message); });
}

TMediaPlayer::~TMediaPlayer()
{
    BeginDestroy();
    Close();
}

bool TMediaPlayer::Open()
{
    Close();
    std::string bytes;
    TWaveSound sound;
    if (ReadFileBytes(fileName, bytes, MaxSoundFileBytes) != ReadOutcome::Read || !ParseWave(bytes, sound))
        return false;
    QuietAlsaErrors();
    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, DeviceName().c_str(), SND_PCM_STREAM_PLAYBACK, 0) < 0)
        return false;
    const snd_pcm_format_t format = sound.BitsPerSample == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE;
    if (snd_pcm_set_params(pcm, format, SND_PCM_ACCESS_RW_INTERLEAVED, unsigned(sound.Channels),
                           unsigned(sound.SampleRate), 1, DeviceLatencyMicroseconds) < 0) {
        snd_pcm_close(pcm);
        return false;
    }
    output = std::make_unique<TSoundOutput>(pcm, std::move(sound));
    return true;
}

bool TMediaPlayer::Play()
{
    if (!output)
        return false;
    output->Start(Handle(), ++run);
    return true;
}

void TMediaPlayer::Close()
{
    output.reset();
}

void TMediaPlayer::PlaybackEnded(TMessage& Message)
{
    if (!output || Message.LParam != run)
        return;
    notifyValue = TMPNotifyValues(Message.WParam);
    if (notify && OnNotify)
        OnNotify(this);
}

void SetSoundDeviceName(const std::string& name)
{
    DeviceName() = name;
}
