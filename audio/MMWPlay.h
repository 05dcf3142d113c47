#pragma once

#include "audio/MMACMCvt.h"
#include "audio/MMADCvt.h"
#include "audio/MMWavOut.h"
#include "audio/MMWave.h"

#include <stdexcept>

// Plays a wave file through a chain of its own: the wave file, an ADPCM converter and a PCM
// converter (both on while AutoConvert), the wave output, then the player itself, which passes the
// played buffers on to its Output. It keeps the play position across stops and seeks, and turns
// the output's events into its own.
class TMMWavePlayer : public TMMDSPComponent
{
public:
    explicit TMMWavePlayer(TComponent* AOwner);
    ~TMMWavePlayer() override;

    TMMWave& Wave() { return waveFile.Wave(); }
    // For pausing and restarting, which the wave output does.
    TMMWaveOut& WaveOut() { return waveOut; }

    // The device's properties are the wave output's.
    int GetBufferSize() const override { return waveOut.GetBufferSize(); }
    void SetBufferSize(int Value) override { waveOut.SetBufferSize(Value); }
    int NumBuffers() const { return waveOut.NumBuffers(); }
    void SetNumBuffers(int Value) { waveOut.SetNumBuffers(Value); }
    TMMDeviceId DeviceID() const { return waveOut.DeviceID(); }
    void SetDeviceID(TMMDeviceId Value) { waveOut.SetDeviceID(Value); }
    const std::string& ProductName() const { return waveOut.ProductName(); }
    TMMCBMode CallBackMode() const { return waveOut.CallBackMode(); }
    void SetCallBackMode(TMMCBMode Value) { waveOut.SetCallBackMode(Value); }
    bool Looping() const { return waveOut.Looping(); }
    void SetLooping(bool Value) { waveOut.SetLooping(Value); }
    std::uint16_t LoopCount() const { return waveOut.LoopCount(); }
    void SetLoopCount(std::uint16_t Value) { waveOut.SetLoopCount(Value); }
    TMMTimeFormats TimeFormat() const { return waveOut.TimeFormat(); }
    void SetTimeFormat(TMMTimeFormats Value);
    bool ResetPosition() const { return resetPosition; }
    void SetResetPosition(bool Value) { resetPosition = Value; }
    bool AutoConvert() const { return autoConvert; }
    // Not while the device is open.
    void SetAutoConvert(bool Value);

    // Plays from the current position, from the start once the end was reached; nothing while
    // playing or for an empty wave.
    void Play();
    // Stops playing and closes the device.
    void Stop();
    // In TimeFormat units: while playing, where the run began plus what has played since.
    int GetPosition();
    // While the device is open the output goes on from there, paused or playing as it was.
    void SetPosition(int Value);

    TNotifyEvent OnStart, OnStop, OnPause, OnRestart, OnChange;
    TMMBufferEvent OnData;

private:
    bool OutputIs(unsigned State) const { return (waveOut.State() & State) != 0; }

    // Declared in the order of the chain and freed from its head.
    TMMWaveOut waveOut{nullptr};
    TMMPCMConverter pcmConverter{nullptr};
    TMMADPCMConverter adpcmConverter{nullptr};
    TMMWaveFile waveFile{nullptr};
    // Where the current run or the last seek began, and where the last stop found the position
    // (-1 while playing).
    int startOffset = 0;
    int stopPosition = -1;
    bool seeking = false;
    bool resetPosition = true;
    bool autoConvert = true;
};
