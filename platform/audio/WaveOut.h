#pragma once

#include "platform/audio/WaveIn.h"
#include "platform/ui/Messages.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

// Playing through a sound card. The program queues buffers on an open playback, which plays them
// in the order queued and hands each one back once its last frame has been played, or at once
// when the playback is reset, posting MM_WOM_DONE to the playback's window. Opening, pausing,
// restarting, resetting and closing are done when the call returns: nothing waits for a message.

// Posted once for every buffer handed back; WParam is the playback's handle. The buffer itself is
// taken with TWavePlayback::NextDone, so a notice that arrives after the playback was reset or
// closed finds nothing and refers to no freed buffer.
constexpr UINT MM_WOM_DONE = 0x3BD;

// The device number of the system's choice of playing device: ALSA's "default".
constexpr int WaveOutMapper = WaveInMapper;

// Linear PCM as a playing device takes it, laid out as the recording line delivers it.
using TPlaybackFormat = TCaptureFormat;

// A buffer queued on a playback: Size bytes at Data, whole frames, which the playback only reads.
struct TPlaybackBuffer
{
    const std::uint8_t* Data = nullptr;
    std::size_t Size = 0;
};

// Result codes: 0 is success; any other code is the device's, which TWaveOutService::ErrorText
// explains.
constexpr int PlaybackDone = 0;

// An open playback. It plays as soon as it is opened, and whenever it is not paused, what is
// queued; its calls come from the user-interface thread, and only the playing may run on a
// thread of the device's own.
class TWavePlayback
{
public:
    TWavePlayback(const TPlaybackFormat& Format, HWND Window);
    // A device stops before it goes: buffers still queued are simply forgotten.
    virtual ~TWavePlayback() = default;
    TWavePlayback(const TWavePlayback&) = delete;
    TWavePlayback& operator=(const TWavePlayback&) = delete;

    // Never the same for two playbacks, and never 0.
    WPARAM Handle() const { return handle; }
    const TPlaybackFormat& Format() const { return format; }

    // Queues a buffer to play after those queued before it. A buffer without data, or whose size
    // is not a whole number of frames above 0, is refused.
    int Write(TPlaybackBuffer* Buffer);
    // Stops playing where it is; the queued buffers stay queued and the position stays.
    void Pause();
    // Plays on from where it paused.
    void Restart();
    bool Paused() const { return paused; }
    // Stops playing and hands back every buffer queued, in order, and counts frames from 0 again;
    // a paused playback stays paused.
    void Reset();
    // The next buffer handed back, in the order queued; none when no more are back.
    TPlaybackBuffer* NextDone();
    // Frames played since the playback was opened or reset.
    std::uint64_t Position() const { return position; }
    // Buffers queued and not yet handed back; the device's thread counts them down.
    int Queued() const { return queued; }

protected:
    // Stops the device's playing and returns once nothing more plays: the frames not played are
    // played again on the next Resume, from the position.
    virtual void Halt() = 0;
    // Plays on from the position.
    virtual void Resume() = 0;

    // The bytes of the frame at Frame (counted as the position) and how many follow in the same
    // buffer; none when no buffer queued holds that frame. With the mutex held.
    const std::uint8_t* FramesAt(std::uint64_t Frame, std::size_t& Bytes) const;
    // The frame after the last one queued. With the mutex held.
    std::uint64_t QueuedEnd() const { return queuedEnd; }
    // Moves the position to Frames, and hands back every buffer played through.
    void Played(std::uint64_t Frames);

    // Guards the queued and handed-back buffers; queuedChanged is notified whenever a buffer is
    // queued.
    mutable std::mutex mutex;
    std::condition_variable queuedChanged;

private:
    struct TQueuedBuffer
    {
        TPlaybackBuffer* Buffer;
        std::uint64_t Start, End; // frames, counted as the position
    };

    void HandBack(TPlaybackBuffer* Buffer);

    const TPlaybackFormat format;
    const HWND window;
    const WPARAM handle;
    bool paused = false;
    std::deque<TQueuedBuffer> queue;
    std::deque<TPlaybackBuffer*> done;
    std::uint64_t queuedEnd = 0;
    std::atomic<std::uint64_t> position{0};
    std::atomic<int> queued{0};
};

class TWaveOutService
{
public:
    virtual ~TWaveOutService() = default;

    // The playing devices are numbered from 0; WaveOutMapper stands beside them.
    virtual int DeviceCount() = 0;
    // Empty for a number that names no device.
    virtual std::string DeviceName(int Device) = 0;
    // Whether the device can play the format, as its hardware parameters answer, without playing.
    virtual bool Supports(int Device, const TPlaybackFormat& Format) = 0;
    // Opens the device for playing, telling Window of each buffer handed back. On failure
    // Playback stays empty.
    virtual int Open(int Device, const TPlaybackFormat& Format, HWND Window,
                     std::unique_ptr<TWavePlayback>& Playback) = 0;
    // The text for a result code; empty for a code the device does not know.
    virtual std::string ErrorText(int Code) = 0;
};

// The service in use: the system's, unless a test has put its own in place.
TWaveOutService& WaveOutService();
// For tests: none brings the system's service back.
void SetWaveOutService(TWaveOutService* Service);

// The service over ALSA, with the devices of TAlsaPcmDevices; a configuration, when given, stands
// in place of the system's.
std::unique_ptr<TWaveOutService> MakeAlsaWaveOut(std::string_view Configuration = {});
