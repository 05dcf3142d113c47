#pragma once

#include "audio/MMAlloc.h"
#include "audio/MMDSPObj.h"
#include "audio/MMObj.h"
#include "platform/audio/WaveIn.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

// Raised for every failure of the wave input, after its OnError.
class EMMWaveInError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The device states, as bits of State().
constexpr unsigned wisClosed = 1;
constexpr unsigned wisOpen = 2;
constexpr unsigned wisStarted = 4;
constexpr unsigned wisPaused = 8;

class TMMCustomWaveIn;

// The worker of the thread callback mode: it takes each buffer the device hands back and passes it
// down the chain on its own thread. It lives while the device is open.
class TMMWaveInThread : public TMMDSPThread
{
public:
    explicit TMMWaveInThread(TMMCustomWaveIn* AOwner);
    // Ends the thread, after the buffer in hand.
    ~TMMWaveInThread() override;
    TMMWaveInThread(const TMMWaveInThread&) = delete;
    TMMWaveInThread& operator=(const TMMWaveInThread&) = delete;

    // From the device, with its lock held: one more buffer is back.
    void BufferBack();
    // Asks the loop to end once the buffer in hand is done.
    void Finish();

protected:
    void Execute() override;

private:
    TMMCustomWaveIn& wave;
    std::mutex mutex;
    std::condition_variable changed;
    int buffersBack = 0;
    bool finishing = false;
};

// Records from a recording device and pushes every filled buffer down its chain. The device
// opens, starts, stops and closes before the call returns; filled buffers arrive later, each as
// a message on the user-interface thread, where they pass down the chain, or, in the thread
// callback mode, on a worker thread of the device. Either way no buffer goes down the chain once
// Stop or Close has returned, unless the call came from the chain itself (below).
//
// States: closed -> Open -> open -> Start -> started <-> Pause / Restart -> Stop -> open ->
// Close -> closed; Start and Pause open a closed device, Close stops a running one. A stop asked
// for while a buffer passes down the chain (from OnBufferReady, or by reaching MaxRecordTime)
// completes once that buffer is done, through a message the device posts to itself; a close asked
// for meanwhile waits for that stop.
class TMMCustomWaveIn : public TMMCustomSoundComponent
{
public:
    explicit TMMCustomWaveIn(TComponent* AOwner);
    ~TMMCustomWaveIn() override;

    // Whether the device can record the format; false for a device that does not exist and for
    // any format but plain PCM, which is all the recording line delivers.
    static bool QueryFormat(TMMDeviceId Device, const TWaveFormatEx* Format);

    // MapperId records from the system's choice; a number naming no device becomes InvalidId.
    TMMDeviceId DeviceID() const { return deviceId; }
    void SetDeviceID(TMMDeviceId Value);
    const std::string& ProductName() const { return productName; }
    int SampleRate() const { return sampleRate; }
    void SetSampleRate(int Value);
    // mMultiChannel is refused.
    TMMMode Mode() const { return mode; }
    void SetMode(TMMMode Value);
    TMMBits BitLength() const { return bitLength; }
    void SetBitLength(TMMBits Value);
    // 2 to 500.
    int NumBuffers() const { return numBuffers; }
    void SetNumBuffers(int Value);
    // At least 32 bytes.
    void SetBufferSize(int Value) override;
    TMMTimeFormats TimeFormat() const { return timeFormat; }
    void SetTimeFormat(TMMTimeFormats Value);
    // Below 0 there is no limit; otherwise recording stops once this much, in TimeFormat units,
    // has gone down the chain, the last buffer cut to fit.
    int MaxRecordTime() const { return maxRecordTime; }
    void SetMaxRecordTime(int Value);
    // cmCallback would call back at interrupt time, which this system never allows: asking for it
    // tells the user so and keeps the mode. In cmThread the buffers reach the chain (and
    // OnBufferReady) on the device's worker thread; everything else, the device's other events
    // included, stays on the user-interface thread.
    TMMCBMode CallBackMode() const { return callBackMode; }
    void SetCallBackMode(TMMCBMode Value);
    // The worker thread's, applied at once to a running one.
    TThreadPriority Priority() const { return priority; }
    void SetPriority(TThreadPriority Value);

    // A format set from elsewhere closes the device and, when it is PCM, sets the rate, mode and
    // bit length from it.
    void SetPWaveFormat(PWaveFormatEx Value) override;

    virtual void Open();
    // Never raises.
    virtual void Close();
    virtual void Start();
    virtual void Pause();
    virtual void Restart();
    virtual void Stop();

    // wisClosed, or wisOpen with wisStarted and wisPaused as they hold.
    unsigned State() const;

    // Sample frames recorded since the device opened or last stopped; 0 while not open.
    std::int64_t GetPosition() const;

    TNotifyEvent OnOpen;
    TNotifyEvent OnStart;
    TNotifyEvent OnPause;
    TNotifyEvent OnRestart;
    TNotifyEvent OnStop;
    TNotifyEvent OnClose;
    TNotifyEvent OnError;

protected:
    // Fires OnError, then raises EMMWaveInError with the message.
    [[noreturn]] virtual void Error(const std::string& Message);

    void Started() override;
    void Paused() override;
    void Restarted() override;
    void Stopped() override;
    // Counts the bytes recorded, cuts the buffer at the recording limit and stops there.
    void BufferReady(PWaveHdr lpWaveHdr) override;

private:
    friend class TMMWaveInThread;

    // The platform's text for a result code, or the kit's for a code it does not know.
    std::string ErrorText(int Code) const;
    // A platform call's failure, named by the operation.
    void Check(int Result, const char* Operation);
    void BuildFormat();
    void UpdateRecordLimit();
    void RaiseIfOpen(int Current, int Value);
    // Runs Action; on an exception fires OnError, closes the device and passes the exception on.
    template <class Action> void Guarded(Action action, bool StartedOnFailure = false);
    void AllocateBuffers();
    void ReleaseBuffers();
    // Lends the buffer to the device, with the lock held; the device's result.
    int LendBuffer(PWaveHdr Header);
    void AddBuffer(PWaveHdr Header);
    // Takes the next buffer the device has handed back through BufferDone; false when none is back.
    bool TakeDoneBuffer();
    // Takes every buffer the device has handed back.
    void TakeDoneBuffers();
    void BufferDone(PWaveHdr Header);
    void WndProc(TMessage& Message);
    // Runs Action under the lock: the device is started and stopped under it, so that a stop
    // asked for by the chain on the worker never meets one asked for here.
    template <class Action> auto Locked(Action action)
    {
        const std::lock_guard guard(lock);
        return action();
    }
    // Whether a buffer is passing down the chain.
    bool Processing() const;
    // Whether the caller runs on the worker thread.
    bool OnWorker() const;
    void StartWorker();
    void StopWorker();
    // From the worker, which ends: the device closes on the user-interface thread, which reports
    // the exception.
    void WorkerFailed(std::exception_ptr Failure);

    TMMDeviceId deviceId = 0;
    std::string productName;
    int sampleRate = 11025;
    TMMMode mode = mMono;
    TMMBits bitLength = b8Bit;
    int numBuffers = 10;
    TMMTimeFormats timeFormat = tfByte;
    int maxRecordTime = -1;
    TMMCBMode callBackMode = cmWindow;
    TThreadPriority priority = tpHigher;

    HWND window = 0;
    std::unique_ptr<TWaveCapture> capture;
    bool deviceOpen = false;
    // The flags the worker reads are atomic; their changes that go together are made under the
    // lock.
    std::atomic<bool> deviceStarted = false;
    std::atomic<bool> devicePaused = false;
    // A block from the cache per buffer, its header first and its data after it; beside each, the
    // record through which it is lent to the device.
    std::vector<PWaveHdr> headers;
    std::vector<TCaptureBuffer> captureBuffers;
    int deviceCount = 0;
    int buffersInProcessing = 0;
    std::atomic<bool> stopDeferred = false;
    std::atomic<bool> closeDeferred = false;
    std::atomic<bool> stopping = false;
    std::atomic<bool> closing = false;
    std::atomic<bool> resetting = false;
    std::atomic<bool> stopPosted = false;
    std::int64_t totalBytes = 0;
    int queued = 0;
    TWaveFormatEx ownFormat{};
    int recordLimit = INT32_MAX;
    TMMAllocator bufferCache;
    // Guards the counts of buffers queued and in processing and the stop sequence, which the
    // worker and the user-interface thread share in cmThread.
    mutable std::mutex lock;
    std::unique_ptr<TMMWaveInThread> worker;
    std::exception_ptr workerFailure;
};

// The wave input over the system's recording devices.
class TMMWaveIn : public TMMCustomWaveIn
{
public:
    using TMMCustomWaveIn::TMMCustomWaveIn;
};
