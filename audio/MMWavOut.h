#pragma once

#include "audio/MMAlloc.h"
#include "audio/MMDSPObj.h"
#include "platform/audio/WaveOut.h"

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

class TWinControl;

class EMMWaveOutError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The kit's descriptor that follows the header of each buffer block a wave output plays, before
// the block's data.
struct TMMBufferDescriptor
{
    std::uint32_t Reserved;
    // The header's byte count as written, given back to it when the buffer returns.
    std::uint32_t SavedBytes;
    // The block that plays after this one.
    TWaveHdr* NextBuffer;
    // -1 while the output loops, else 0.
    std::int32_t LoopingFlag;
    std::uint32_t LoopCount;
    std::uint32_t LoopsRemaining;
    // Set to -1 by a looping source when it wrapped to its start while filling the block.
    std::int32_t Looped;
};

struct TMMWaveBlock
{
    TWaveHdr Header;
    TMMBufferDescriptor Descriptor;
    // The data follows.
    char* Data() { return reinterpret_cast<char*>(this + 1); }
};

// The descriptor of the block a pulled buffer belongs to: every buffer pulled along a chain is the
// header of a block, so that a source can read and answer the output's loop request.
inline TMMBufferDescriptor& DescriptorOf(PWaveHdr Header)
{
    return reinterpret_cast<TMMWaveBlock*>(Header)->Descriptor;
}

// Pulls from Component's input into Own, a converter's own block of Bytes bytes at Data, on behalf
// of the caller's buffer: the caller's loop request travels up with it and its answer comes back.
int PullOnBehalf(TMMDSPComponent& Component, TMMWaveBlock& Own, void* Data, int Bytes, PWaveHdr Caller,
                 bool& More);

// What every wave output device does; the wave player drives its output through these.
class TMMCustomWaveOutComponent : public TMMCustomSoundComponent
{
public:
    using TMMCustomSoundComponent::TMMCustomSoundComponent;

    // The play position in the output's time format.
    virtual std::int64_t GetPosition() = 0;
    virtual void Open() = 0;
    virtual void Close() = 0;
    // Drops what is queued and plays on from the source's current place (a seek).
    virtual void Reset() = 0;
    virtual void Start() = 0;
    virtual void Pause() = 0;
    virtual void Restart() = 0;
    virtual void Stop() = 0;
};

// The device states, as bits of State().
constexpr unsigned wosClosed = 1;
constexpr unsigned wosOpen = 2;
constexpr unsigned wosStarted = 4;
constexpr unsigned wosPaused = 8;

// Posted to the output's own window once the last buffer has played, so that the stop runs after
// the handler that found the end. WParam is the playback's handle.
constexpr UINT MM_WOM_ENDPLAYBACK = 0x8001;

// Plays what its Input gives through a playing device: a ring of NumBuffers buffers of BufferSize
// bytes is filled from the Input and queued, each buffer filled again and queued again as the
// device hands it back, until the Input has no more. The device's notices come to a window of the
// output's own, so that its handling and the events run on the user-interface thread.
class TMMWaveOut : public TMMCustomWaveOutComponent
{
public:
    explicit TMMWaveOut(TComponent* AOwner);
    ~TMMWaveOut() override;

    // At least 32; not while open.
    void SetBufferSize(int Value) override;
    int NumBuffers() const { return numBuffers; }
    // 2 to 500; not while open.
    void SetNumBuffers(int Value);
    TMMDeviceId DeviceID() const { return deviceId; }
    // A number that names no device becomes InvalidId; not while open.
    void SetDeviceID(TMMDeviceId Value);
    const std::string& ProductName() const { return productName; }
    TMMCBMode CallBackMode() const { return callBackMode; }
    // Not while open; cmCallback is refused (see ShowCallbackRefusal). The device's notices are
    // handled on the user-interface thread in every mode: the platform's playback posts them.
    void SetCallBackMode(TMMCBMode Value);
    TMMTimeFormats TimeFormat() const { return timeFormat; }
    void SetTimeFormat(TMMTimeFormats Value) { timeFormat = Value; }
    bool Looping() const { return looping; }
    void SetLooping(bool Value);
    std::uint16_t LoopCount() const { return loopCount; }
    void SetLoopCount(std::uint16_t Value);
    bool ShowHourGlass() const { return showHourGlass; }
    void SetShowHourGlass(bool Value) { showHourGlass = Value; }
    unsigned State() const { return state; }

    TNotifyEvent OnError, OnOpen, OnStart, OnPause, OnRestart, OnStop, OnClose, OnLooping;
    TMMBufferEvent OnBufferFilled;

    // Whether the device (MapperId or a number) can play the format.
    static bool CanPlay(TMMDeviceId Device, const TWaveFormatEx* Format);
    // The device's text for a result code.
    static std::string ErrorText(int Code);

    // A new format closes the device.
    void SetPWaveFormat(PWaveFormatEx Value) override;
    // The chain's notifications drive the device.
    void Opened() override { Open(); }
    void Closed() override { Close(); }
    void Started() override { Start(); }
    void Paused() override { Pause(); }
    void Restarted() override { Restart(); }
    void Stopped() override { Stop(); }
    // The output takes no pushed buffers.
    void BufferReady(PWaveHdr) override {}

    std::int64_t GetPosition() override;
    void Open() override;
    // Never raises: a failure reaches OnError only.
    void Close() override;
    void Reset() override;
    void Start() override;
    void Pause() override;
    void Restart() override;
    void Stop() override;

protected:
    // OnError, then raises EMMWaveOutError with Message.
    [[noreturn]] virtual void Error(const std::string& Message);

private:
    // Error with the operation's prefix and the device's text for Code, unless Code is 0.
    void Check(const char* Operation, int Code);
    // What to do when an operation failed: OnError when the failure did not come through Error,
    // then the device, seen in FailedState too, closes.
    void Failed(std::exception_ptr Failure, unsigned FailedState);
    // Runs an operation; a failure closes the device (Failed) and goes on.
    template <class TBody> void Guarded(TBody Body, unsigned FailedState = 0);
    void HandleMessage(TMessage& Message);
    void BufferDone();
    void EndTest();
    void DoStop();
    // Fills block Index from the Input; the bytes got.
    int LoadBuffer(int Index);
    void WriteBuffer(int Index);
    // Queues from block 0 on while the Input gives data; the blocks queued.
    int FillRing();
    // Forgets the buffers a reset of the device handed back.
    void DropDone();
    // Frames the device has played since it was opened or reset.
    std::int64_t DevicePosition() const;

    TWinControl* window = nullptr;
    TMMDeviceId deviceId = 0;
    std::unique_ptr<TWavePlayback> playback;
    unsigned state = wosClosed;
    std::array<TMMWaveBlock*, 500> blocks{};
    std::array<TPlaybackBuffer, 500> buffers{};
    int current = 0;
    TMMCBMode callBackMode = cmWindow;
    int deviceCount = 0;
    std::string productName;
    int handlersRunning = 0;
    bool stopPending = false;
    bool closeDeferred = false;
    bool stopping = false;
    bool closing = false;
    bool resetting = false;
    bool endReached = false;
    // The load meter counts this device as running: from the chain's start until its stop, which
    // a failed start may reach without the start.
    bool metered = false;
    bool looping = false;
    std::uint16_t loopCount = 0;
    std::uint32_t loopsRemaining = 0;
    std::int64_t loopStart = 0;
    std::int64_t carriedPosition = 0;
    bool moreBuffers = false;
    int ringLength = 0;
    int numBuffers = 10;
    TMMTimeFormats timeFormat = tfByte;
    bool showHourGlass = true;
    TMMAllocator allocator;
};
