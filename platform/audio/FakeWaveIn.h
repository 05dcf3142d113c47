#pragma once

#include "platform/audio/FakeAudioDevices.h"
#include "platform/audio/WaveIn.h"

#include <chrono>
#include <functional>
#include <vector>

// A recording service for tests, in place of the system's while it lives: devices of the test's
// choosing, recording what a generator makes as fast as the test moves a clock of its own, on the
// test's thread. Captures opened on it must be closed before it goes.
class TFakeWaveIn : public TWaveInService, public TFakeAudioDevices
{
public:
    // Fills the bytes of one frame; Frame counts the frames that fell due since the capture was
    // started, recorded or not.
    using TGenerator =
        std::function<void(std::uint64_t Frame, std::uint8_t* Bytes, const TCaptureFormat& Format)>;

    TFakeWaveIn();
    ~TFakeWaveIn() override;

    // By default silence.
    TGenerator Generator;
    // A code other than 0 makes every Start fail with it.
    int StartFailure = 0;

    int DeviceCount() override { return int(Devices.size()); }
    std::string DeviceName(int Device) override { return Name(Device); }
    bool Supports(int Device, const TCaptureFormat& Format) override { return Takes(Device, Format); }
    int Open(int Device, const TCaptureFormat& Format, HWND Window,
             std::unique_ptr<TWaveCapture>& Capture) override;
    std::string ErrorText(int Code) override { return Text(Code); }

    // Moves the clock: every started capture records the whole frames that fall due meanwhile at
    // its rate into the buffers lent to it, and loses those for which no buffer is lent, as a
    // device overrun loses them.
    void Advance(std::chrono::microseconds Elapsed);
    // How many captures are open.
    std::size_t OpenCaptures() const { return captures.size(); }

private:
    class TCapture;
    std::vector<TCapture*> captures;
};
