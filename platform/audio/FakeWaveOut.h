#pragma once

#include "platform/audio/FakeAudioDevices.h"
#include "platform/audio/WaveOut.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

// A playing service for tests, in place of the system's while it lives: devices of the test's
// choosing, playing what is queued as fast as the test moves a clock of its own, on the test's
// thread. Playbacks opened on it must be closed before it goes.
class TFakeWaveOut : public TWaveOutService, public TFakeAudioDevices
{
public:
    TFakeWaveOut();
    ~TFakeWaveOut() override;

    // Every byte played so far, by any playback, in the order played.
    std::string Played;

    int DeviceCount() override { return int(Devices.size()); }
    std::string DeviceName(int Device) override { return Name(Device); }
    bool Supports(int Device, const TPlaybackFormat& Format) override { return Takes(Device, Format); }
    int Open(int Device, const TPlaybackFormat& Format, HWND Window,
             std::unique_ptr<TWavePlayback>& Playback) override;
    std::string ErrorText(int Code) override { return Text(Code); }

    // Moves the clock: every playback that is not paused plays the whole frames that fall due
    // meanwhile at its rate, as far as its queued buffers reach; while nothing is queued the
    // position stands still, as on a device that ran dry.
    void Advance(std::chrono::microseconds Elapsed);
    // How many playbacks are open.
    std::size_t OpenPlaybacks() const { return playbacks.size(); }

private:
    class TPlayback;
    std::vector<TPlayback*> playbacks;
};
