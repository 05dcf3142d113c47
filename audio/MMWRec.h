#pragma once

#include "audio/MMWavIn.h"
#include "audio/MMWave.h"

#include <istream>
#include <ostream>
#include <string>

// Told to the user when a recording has stopped because its file reached the largest size a WAVE
// file can have; the file holds everything recorded up to there.
inline constexpr const char* RecordingSizeLimitText =
    "The recording has stopped: a WAVE file cannot grow beyond 4 GB. Everything recorded until then "
    "is in the file.";
// Told to the user who writes InputFormat.
inline constexpr const char* InputFormatReadOnlyText =
    "This is a read-only property, please use SelectFormat.";

// Records what the wave input delivers into a WAVE file, through a chain of its own: the wave
// input, the wave file, then the recorder itself, which passes the buffers on to its Output. Its
// device properties are the wave input's; every change of the wave (a new file name too) first
// stops a running recording, and a file that closes itself (disk full, refused write) stops the
// wave input.
class TMMWaveRecorder : public TMMDSPComponent
{
public:
    explicit TMMWaveRecorder(TComponent* AOwner);
    ~TMMWaveRecorder() override;

    TMMWave& GetWave() { return waveFile.Wave(); }
    // Copies the given wave into the recorder's own.
    void SetWave(const TMMWave* Value) { waveFile.SetWave(Value); }
    // The file component the recording goes through.
    TMMWaveFile& WaveFile() { return waveFile; }
    void SetFileName(const std::string& Value) { GetWave().SetFileName(Value); }
    const std::string& GetFileName() const { return waveFile.Wave().FileName(); }

    int GetBufferSize() const override { return waveIn.GetBufferSize(); }
    void SetBufferSize(int Value) override { waveIn.SetBufferSize(Value); }
    int NumBuffers() const { return waveIn.NumBuffers(); }
    void SetNumBuffers(int Value) { waveIn.SetNumBuffers(Value); }
    TMMDeviceId DeviceID() const { return waveIn.DeviceID(); }
    void SetDeviceID(TMMDeviceId Value) { waveIn.SetDeviceID(Value); }
    const std::string& ProductName() const { return waveIn.ProductName(); }
    TMMTimeFormats TimeFormat() const { return waveIn.TimeFormat(); }
    // Both the wave input's and the wave's.
    void SetTimeFormat(TMMTimeFormats Value);
    TMMCBMode CallBackMode() const { return waveIn.CallBackMode(); }
    void SetCallBackMode(TMMCBMode Value) { waveIn.SetCallBackMode(Value); }
    int MaxRecordTime() const { return waveIn.MaxRecordTime(); }
    void SetMaxRecordTime(int Value) { waveIn.SetMaxRecordTime(Value); }
    TMMMode Mode() const { return waveIn.Mode(); }
    void SetMode(TMMMode Value) { waveIn.SetMode(Value); }
    TMMBits BitLength() const { return waveIn.BitLength(); }
    void SetBitLength(TMMBits Value) { waveIn.SetBitLength(Value); }
    int SampleRate() const { return waveIn.SampleRate(); }
    void SetSampleRate(int Value) { waveIn.SetSampleRate(Value); }
    bool OverwriteExisting() const { return waveFile.OverwriteExisting(); }
    void SetOverwriteExisting(bool Value) { waveFile.SetOverwriteExisting(Value); }
    // The recording format's tag name and description, "Unknown" without one.
    std::string InputFormat() const;
    // Read-only: tells the user so and changes nothing.
    void SetInputFormat(const std::string& Value);
    using TMMDSPComponent::SetInputFormat;
    // The wave input's state: wisClosed, wisOpen, wisStarted, wisPaused.
    unsigned State() const { return waveIn.State(); }

    // A new recording format goes to the wave input, whence it comes back along the chain; the
    // format the wave input has already, or none, is only stored. Ignored while the wave file
    // follows a change of its wave.
    void SetPWaveFormat(PWaveFormatEx Value) override;
    // Lets the user choose the recording format among those a recording device can record, the
    // current one chosen first; false when the chooser is cancelled.
    bool SelectFormat();
    // Nothing while recording or without a file name.
    void Record();
    // Stops recording and completes the file.
    void Stop();

    // The streamed property "WaveFormatEx": the whole recording format, kept only when it is not
    // PCM (a PCM format is carried by Mode, BitLength and SampleRate alone).
    bool StoresWaveFormatEx() const;
    void ReadWaveFormatEx(std::istream& Stream);
    void WriteWaveFormatEx(std::ostream& Stream) const;

    TNotifyEvent OnStart, OnStop, OnPause, OnRestart, OnChange;
    // Every buffer the wave input delivers.
    TMMBufferEvent OnData;

private:
    // Declared in the order of the chain: the wave file is freed before the wave input.
    TMMWaveIn waveIn{nullptr};
    TMMWaveFile waveFile{nullptr};
    // Set while the wave file follows a change of its wave and hands the wave's format on.
    bool formatLocked = false;
};
