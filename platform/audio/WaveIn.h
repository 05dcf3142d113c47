#pragma once

#include "platform/ui/Messages.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

// Recording from a sound card's recording line. The program lends buffers to an open capture,
// which fills them in the order lent and hands each one back when it is full, or cut short by a
// stop, posting MM_WIM_DATA to the capture's window (or telling a notifier of the program's). Opening,
// starting, stopping and closing are done when the call returns: nothing waits for a message.

// Posted once for every buffer handed back; WParam is the capture's handle. The buffer itself
// is taken with TWaveCapture::NextDone, so a message that arrives after the capture was reset
// or closed finds nothing and refers to no freed buffer.
constexpr UINT MM_WIM_DATA = 0x3C0;

// The device number of the system's choice of recording device: ALSA's "default".
constexpr int WaveInMapper = -1;

// Linear PCM as the recording line delivers it: 8-bit samples unsigned, 16-bit samples signed
// little-endian, the channels of a frame side by side.
struct TCaptureFormat
{
    int Channels = 1;
    int SampleRate = 8000;
    int BitsPerSample = 8;

    int FrameBytes() const { return Channels * BitsPerSample / 8; }
    // 1 or 2 channels of 8 or 16 bits, at a rate above 0.
    bool Valid() const;
};

// A buffer lent to a capture, which fills Data and counts in Recorded the bytes it filled, never
// more than Size.
struct TCaptureBuffer
{
    std::uint8_t* Data = nullptr;
    std::size_t Size = 0;
    std::size_t Recorded = 0;
};

// Result codes: 0 is success; any other code is the device's, which TWaveInService::ErrorText
// explains.
constexpr int CaptureDone = 0;

// An open capture. Its calls come from one thread at a time: the user-interface thread, or the
// program's worker that takes the buffers; only the filling may run on a thread of the device's
// own.
class TWaveCapture
{
public:
    TWaveCapture(const TCaptureFormat& Format, HWND Window);
    // A device stops before it goes: buffers still lent are simply forgotten.
    virtual ~TWaveCapture() = default;
    TWaveCapture(const TWaveCapture&) = delete;
    TWaveCapture& operator=(const TWaveCapture&) = delete;

    // Never the same for two captures, and never 0.
    WPARAM Handle() const { return handle; }
    const TCaptureFormat& Format() const { return format; }

    // Who hears of each buffer handed back, in place of the window: called on the thread that
    // hands it back (the device's, or the caller's of Stop and Reset) with the capture's lock
    // held, so it must only note the fact and wake whoever takes the buffer with NextDone.
    // Set before any buffer is lent.
    void SetNotify(std::function<void()> Notify);

    // Lends a buffer, to be filled from its start after those lent before it. A buffer without
    // data or without room for one whole frame is refused.
    int AddBuffer(TCaptureBuffer* Buffer);
    // Starts recording; recording that runs goes on.
    virtual int Start() = 0;
    // Stops recording and hands back the buffer being filled when it holds anything; the others
    // stay lent for the next start.
    virtual void Stop() = 0;
    // Stops recording and hands back every buffer lent, in order, and counts frames from 0 again.
    void Reset();
    // The next buffer handed back, in the order lent; none when no more are back.
    TCaptureBuffer* NextDone();
    // Frames recorded since the capture was opened or reset.
    std::uint64_t Position() const { return position; }

protected:
    // The buffer to fill now, or none. With the mutex held.
    TCaptureBuffer* Current() const { return lent.empty() ? nullptr : lent.front(); }
    // Counts frames just written into the current buffer's free room, and hands the buffer back
    // once no whole frame fits any more.
    void Filled(std::size_t Frames);
    // Hands back the current buffer when it holds anything.
    void HandBackPartial();

    // Guards the lent and handed-back buffers; lentChanged is notified whenever a buffer is lent.
    std::mutex mutex;
    std::condition_variable lentChanged;

private:
    void HandBack(TCaptureBuffer* Buffer);

    const TCaptureFormat format;
    const HWND window;
    std::function<void()> notify;
    const WPARAM handle;
    std::deque<TCaptureBuffer*> lent;
    std::deque<TCaptureBuffer*> done;
    std::atomic<std::uint64_t> position{0};
};

class TWaveInService
{
public:
    virtual ~TWaveInService() = default;

    // The recording devices are numbered from 0; WaveInMapper stands beside them.
    virtual int DeviceCount() = 0;
    // Empty for a number that names no device.
    virtual std::string DeviceName(int Device) = 0;
    // Whether the device can record in the format, as its hardware parameters answer, without
    // recording.
    virtual bool Supports(int Device, const TCaptureFormat& Format) = 0;
    // Opens the device for recording into buffers lent later, telling Window of each buffer
    // handed back. On failure Capture stays empty.
    virtual int Open(int Device, const TCaptureFormat& Format, HWND Window,
                     std::unique_ptr<TWaveCapture>& Capture) = 0;
    // The text for a result code; empty for a code the device does not know.
    virtual std::string ErrorText(int Code) = 0;
};

// The service in use: the system's, unless a test has put its own in place.
TWaveInService& WaveInService();
// For tests: none brings the system's service back.
void SetWaveInService(TWaveInService* Service);

// The service over ALSA. Its devices are "default", when it can record, then the recording
// devices of each sound card. A configuration in ALSA's syntax, when given, stands in place of
// the system's, so that a test can record from a device of its own making.
std::unique_ptr<TWaveInService> MakeAlsaWaveIn(std::string_view Configuration = {});
