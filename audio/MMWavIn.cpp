#include "audio/MMWavIn.h"

#include "audio/MMDSPMtr.h"
#include "audio/MMPCMSup.h"
#include "audio/MMUtils.h"
#include "audio/MMWaveIO.h"
#include "platform/ui/Forms.h"

#include <system_error>
#include <thread>
#include <utility>

namespace {

// Posted by the device to itself to complete a stop that was asked for while a buffer passed down
// the chain, or a close asked for on the worker thread.
constexpr UINT MM_WIM_STOP = 0x8002;
// Posted by the worker thread as it ends on an exception.
constexpr UINT MM_WIM_WORKERFAILED = 0x8003;

// Each buffer's block: the header, spare room, then the data.
constexpr std::size_t DataOffset = 60;

constexpr int MaxNumBuffers = 500;

TCaptureFormat CaptureFormatOf(const TWaveFormatEx& Format)
{
    return {Format.nChannels, int(Format.nSamplesPerSec), Format.wBitsPerSample};
}

} // namespace

TMMWaveInThread::TMMWaveInThread(TMMCustomWaveIn* AOwner) : TMMDSPThread(AOwner), wave(*AOwner) {}

TMMWaveInThread::~TMMWaveInThread()
{
    // Ended here, while the loop's members still exist.
    Finish();
    WaitFor();
}

void TMMWaveInThread::BufferBack()
{
    {
        const std::lock_guard guard(mutex);
        ++buffersBack;
    }
    changed.notify_one();
}

void TMMWaveInThread::Finish()
{
    {
        const std::lock_guard guard(mutex);
        finishing = true;
    }
    changed.notify_one();
}

void TMMWaveInThread::Execute()
{
    try {
        std::unique_lock guard(mutex);
        for (;;) {
            changed.wait(guard, [this] { return finishing || buffersBack > 0; });
            if (finishing)
                return;
            --buffersBack;
            guard.unlock();
            wave.TakeDoneBuffer();
            // A stop waiting for the buffers to be taken looks again.
            Wake();
            guard.lock();
        }
    } catch (...) {
        wave.WorkerFailed(std::current_exception());
    }
}

TMMCustomWaveIn::TMMCustomWaveIn(TComponent* AOwner) : TMMCustomSoundComponent(AOwner)
{
    PublishLinks(false, true);
    deviceCount = WaveInService().DeviceCount();
    BuildFormat();
    SetDeviceID(0);
    window = AllocateHWnd([this](TMessage& Message) { WndProc(Message); });
}

TMMCustomWaveIn::~TMMCustomWaveIn()
{
    BeginDestroy();
    if (capture)
        Close();
    DeallocateHWnd(window);
}

bool TMMCustomWaveIn::QueryFormat(TMMDeviceId Device, const TWaveFormatEx* Format)
{
    TWaveInService& service = WaveInService();
    if (Device < MapperId || Device >= service.DeviceCount() || !Format)
        return false;
    return Format->wFormatTag == WAVE_FORMAT_PCM && service.Supports(Device, CaptureFormatOf(*Format));
}

void TMMCustomWaveIn::Error(const std::string& Message)
{
    if (OnError)
        OnError(this);
    throw EMMWaveInError(Message);
}

std::string TMMCustomWaveIn::ErrorText(int Code) const
{
    const std::string text = WaveInService().ErrorText(Code);
    return text.empty() ? LoadKitString(ktErrorOutOfRange) : text;
}

void TMMCustomWaveIn::Check(int Result, const char* Operation)
{
    if (Result != CaptureDone)
        Error(std::string(Operation) + ":\n\r" + ErrorText(Result));
}

void TMMCustomWaveIn::RaiseIfOpen(int Current, int Value)
{
    if (Value != Current && deviceOpen)
        Error(LoadKitString(ktChangeWhileOpen));
}

void TMMCustomWaveIn::SetDeviceID(TMMDeviceId Value)
{
    if (deviceOpen)
        Error(LoadKitString(ktChangeWhileOpen));
    productName = LoadKitString(ktNoRecordingDevice);
    if (deviceCount > 0 && Value >= MapperId && Value < deviceCount) {
        // The mapper records from the system's default device, which the service lists first.
        productName = WaveInService().DeviceName(Value == MapperId ? 0 : Value);
        deviceId = Value;
    } else {
        deviceId = InvalidId;
    }
}

void TMMCustomWaveIn::SetSampleRate(int Value)
{
    if (Value == sampleRate)
        return;
    RaiseIfOpen(sampleRate, Value);
    sampleRate = Clamp(Value, 8000, 100000);
    BuildFormat();
}

void TMMCustomWaveIn::SetMode(TMMMode Value)
{
    if (Value == mode || Value == mMultiChannel)
        return;
    RaiseIfOpen(mode, Value);
    mode = Value;
    BuildFormat();
}

void TMMCustomWaveIn::SetBitLength(TMMBits Value)
{
    if (Value == bitLength)
        return;
    RaiseIfOpen(bitLength, Value);
    bitLength = Value;
    BuildFormat();
}

void TMMCustomWaveIn::SetNumBuffers(int Value)
{
    if (Value <= 1 || Value == numBuffers)
        return;
    RaiseIfOpen(numBuffers, Value);
    numBuffers = Min(Value, MaxNumBuffers);
}

void TMMCustomWaveIn::SetBufferSize(int Value)
{
    if (Value == GetBufferSize())
        return;
    RaiseIfOpen(GetBufferSize(), Value);
    bufferCache.FreeAll();
    TMMCustomSoundComponent::SetBufferSize(Max(Value, 32));
}

void TMMCustomWaveIn::SetTimeFormat(TMMTimeFormats Value)
{
    if (Value == timeFormat)
        return;
    timeFormat = Value;
    const TWaveFormatEx* format = GetPWaveFormat();
    if (maxRecordTime < 0 || !format)
        return;
    const auto limit = std::uint32_t(recordLimit);
    switch (timeFormat) {
    case tfMillisecond:
        maxRecordTime = int(BytesToMs(format, limit));
        break;
    case tfSample:
        maxRecordTime = int(BytesToSamples(format, limit));
        break;
    case tfByte:
        maxRecordTime = recordLimit;
        break;
    }
}

void TMMCustomWaveIn::SetMaxRecordTime(int Value)
{
    if (Value == maxRecordTime)
        return;
    maxRecordTime = Value;
    UpdateRecordLimit();
}

void TMMCustomWaveIn::UpdateRecordLimit()
{
    const TWaveFormatEx* format = GetPWaveFormat();
    if (maxRecordTime < 0 || !format) {
        recordLimit = INT32_MAX;
        return;
    }
    std::uint32_t bytes = std::uint32_t(maxRecordTime);
    if (timeFormat == tfMillisecond)
        bytes = MsToBytes(format, bytes);
    else if (timeFormat == tfSample)
        bytes = SamplesToBytes(format, bytes);
    recordLimit = bytes > INT32_MAX ? INT32_MAX : int(bytes);
    if (format->nBlockAlign > 0)
        recordLimit -= recordLimit % format->nBlockAlign;
}

void TMMCustomWaveIn::SetPriority(TThreadPriority Value)
{
    priority = Value;
    if (worker)
        worker->SetPriority(Value);
}

void TMMCustomWaveIn::SetCallBackMode(TMMCBMode Value)
{
    if (deviceOpen)
        Error(LoadKitString(ktChangeWhileOpen));
    if (Value == callBackMode)
        return;
    if (Value == cmCallback && !KitCallbackModeAllowed) {
        ShowCallbackRefusal("TMMWaveIn");
        return;
    }
    callBackMode = Value;
}

void TMMCustomWaveIn::BuildFormat()
{
    pcmBuildFormat(ownFormat, (bitLength + 1) * 8, mode + 1, sampleRate);
    SetPWaveFormat(&ownFormat);
}

void TMMCustomWaveIn::SetPWaveFormat(PWaveFormatEx Value)
{
    Close();
    if (pcmIsValidFormat(Value)) {
        SetSampleRate(int(Value->nSamplesPerSec));
        SetBitLength(TMMBits(Value->wBitsPerSample / 8 - 1));
        SetMode(TMMMode(Value->nChannels - 1));
    }
    TMMCustomSoundComponent::SetPWaveFormat(Value);
}

template <class Action> void TMMCustomWaveIn::Guarded(Action action, bool StartedOnFailure)
{
    try {
        action();
    } catch (...) {
        if (OnError)
            OnError(this);
        // Only an open device can have started: a start that failed to open leaves nothing to stop.
        deviceStarted = deviceStarted || (StartedOnFailure && deviceOpen);
        Close();
        throw;
    }
}

void TMMCustomWaveIn::Open()
{
    if (deviceCount == 0)
        Error(LoadKitString(ktNoRecordingDevice));
    if (deviceId == InvalidId)
        Error(LoadKitString(ktInvalidDeviceId));
    const TWaveFormatEx* format = GetPWaveFormat();
    if (!format)
        Error(LoadKitString(ktInvalidFormat));
    if (deviceOpen)
        Close();
    if (deviceOpen || closing)
        return;
    closing = resetting = stopping = stopPosted = false;
    try {
        if (!QueryFormat(deviceId, format))
            Error("WaveInOpen:\n\r" + LoadKitString(ktCannotRecordFormat));
        closeDeferred = false;
        if (callBackMode == cmThread)
            StartWorker();
        Check(WaveInService().Open(deviceId, CaptureFormatOf(*format), window, capture), "WaveInOpen");
        if (worker)
            capture->SetNotify([thread = worker.get()] { thread->BufferBack(); });
        TMMCustomSoundComponent::Opened();
        deviceOpen = true;
        AllocateBuffers();
    } catch (...) {
        if (OnError)
            OnError(this);
        deviceOpen = true;
        Close();
        deviceOpen = false;
        throw;
    }
    if (OnOpen)
        OnOpen(this);
}

void TMMCustomWaveIn::StartWorker()
{
    workerFailure = nullptr;
    try {
        worker = std::make_unique<TMMWaveInThread>(this);
        worker->SetPriority(priority);
        worker->Start();
    } catch (const std::system_error&) {
        worker.reset();
        Error("WaveIn:\n\r" + LoadKitString(ktCannotCreateThread));
    }
}

void TMMCustomWaveIn::StopWorker()
{
    // Waits for the buffer in hand, running the worker's calls to this thread meanwhile.
    worker.reset();
}

bool TMMCustomWaveIn::OnWorker() const
{
    return worker && worker->ThreadID() == std::this_thread::get_id();
}

void TMMCustomWaveIn::WorkerFailed(std::exception_ptr Failure)
{
    {
        const std::lock_guard guard(lock);
        workerFailure = Failure;
    }
    PostMessage(window, MM_WIM_WORKERFAILED, capture->Handle(), 0);
}

void TMMCustomWaveIn::AllocateBuffers()
{
    const int size = GetBufferSize();
    headers.assign(std::size_t(numBuffers), nullptr);
    captureBuffers.assign(std::size_t(numBuffers), {});
    for (std::size_t i = 0; i < headers.size(); ++i) {
        PWaveHdr header = static_cast<PWaveHdr>(bufferCache.Alloc(DataOffset + std::size_t(size)));
        if (!header)
            Error(LoadKitString(ktNoHeaderMemory));
        headers[i] = header;
        *header = {};
        header->lpData = reinterpret_cast<char*>(header) + DataOffset;
        header->dwBufferLength = std::uint32_t(size);
        // Which record lends it to the device.
        header->dwUser = std::uint32_t(i);
    }
}

void TMMCustomWaveIn::ReleaseBuffers()
{
    for (PWaveHdr header : headers) {
        void* block = header;
        bufferCache.Free(block);
    }
    headers.clear();
    captureBuffers.clear();
}

void TMMCustomWaveIn::Close()
{
    if (!deviceOpen || (closing && !closeDeferred))
        return;
    try {
        closing = true;
        if (deviceStarted || devicePaused)
            Stop();
        if (stopDeferred) {
            closeDeferred = true;
            return;
        }
        if (OnWorker()) {
            // The worker cannot end itself: the close completes on the user-interface thread.
            closeDeferred = true;
            PostMessage(window, MM_WIM_STOP, capture->Handle(), 0);
            return;
        }
        closeDeferred = false;
        // The worker goes first, since it takes its buffers from the capture (which from now on
        // tells the window of any buffer, as the worker will hear of none); buffers the device
        // still holds are forgotten with it.
        if (capture)
            capture->SetNotify({});
        StopWorker();
        capture.reset();
        deviceOpen = false;
        TMMCustomSoundComponent::Closed();
        ReleaseBuffers();
        closing = false;
        if (OnClose && !Destroying())
            OnClose(this);
    } catch (...) {
        closing = false;
    }
}

unsigned TMMCustomWaveIn::State() const
{
    if (!deviceOpen)
        return wisClosed;
    return wisOpen | (deviceStarted ? wisStarted : 0) | (devicePaused ? wisPaused : 0);
}

void TMMCustomWaveIn::Start()
{
    Guarded(
        [this] {
            if (!deviceOpen)
                Open();
            if (!deviceOpen || deviceStarted)
                return;
            totalBytes = 0;
            buffersInProcessing = 0;
            stopDeferred = stopping = resetting = stopPosted = false;
            queued = 0;
            UpdateRecordLimit();
            for (PWaveHdr header : headers)
                AddBuffer(header);
            Started();
        },
        true);
}

int TMMCustomWaveIn::LendBuffer(PWaveHdr Header)
{
    Header->dwFlags = (Header->dwFlags & ~WHDR_DONE) | WHDR_PREPARED;
    TCaptureBuffer& buffer = captureBuffers[Header->dwUser];
    buffer = {reinterpret_cast<std::uint8_t*>(Header->lpData), Header->dwBufferLength, 0};
    const int result = capture->AddBuffer(&buffer);
    if (result == CaptureDone)
        ++queued;
    return result;
}

void TMMCustomWaveIn::AddBuffer(PWaveHdr Header)
{
    int result;
    {
        const std::lock_guard guard(lock);
        result = LendBuffer(Header);
    }
    Check(result, "WaveInAddBuffer");
}

void TMMCustomWaveIn::Started()
{
    deviceStarted = true;
    if (!devicePaused)
        Check(Locked([this] { return capture->Start(); }), "WaveInStart");
    TMMCustomSoundComponent::Started();
    MeterDeviceStarted();
    if (OnStart)
        OnStart(this);
}

void TMMCustomWaveIn::Pause()
{
    Guarded([this] {
        if (!deviceOpen)
            Open();
        if (!deviceOpen || devicePaused)
            return;
        if (deviceStarted)
            Locked([this] { capture->Stop(); });
        Paused();
    });
}

void TMMCustomWaveIn::Paused()
{
    devicePaused = true;
    TMMCustomSoundComponent::Paused();
    if (OnPause)
        OnPause(this);
}

void TMMCustomWaveIn::Restart()
{
    if (!deviceStarted || !devicePaused)
        return;
    Guarded([this] {
        Check(Locked([this] { return capture->Start(); }), "WaveInRestart");
        Restarted();
    });
}

void TMMCustomWaveIn::Restarted()
{
    devicePaused = false;
    TMMCustomSoundComponent::Restarted();
    if (OnRestart)
        OnRestart(this);
}

void TMMCustomWaveIn::Stop()
{
    if (!deviceStarted && !devicePaused)
        return;
    Guarded([this] {
        {
            const std::lock_guard guard(lock);
            stopping = true;
            resetting = true;
            capture->Reset();
        }
        // The worker takes the buffers handed back by the reset: wait until it has, and has done
        // with the buffer in hand, unless this is the worker (a stop asked for by the chain).
        if (worker && !OnWorker())
            worker->WaitUntil([this] {
                const std::lock_guard guard(lock);
                return buffersInProcessing == 0 && queued == 0;
            });
        // What is left is taken now (all of it in the window mode, or when the worker has
        // failed), unless a buffer is still passing down the chain: then the stop completes once
        // it is done.
        if (!Processing())
            TakeDoneBuffers();
        Stopped();
    });
}

bool TMMCustomWaveIn::Processing() const
{
    const std::lock_guard guard(lock);
    return buffersInProcessing > 0;
}

void TMMCustomWaveIn::Stopped()
{
    {
        const std::lock_guard guard(lock);
        if (!deviceStarted && !devicePaused)
            return;
        if (buffersInProcessing > 0) {
            stopDeferred = true;
            return;
        }
        deviceStarted = devicePaused = false;
        queued = 0;
        stopDeferred = false;
    }
    MeterDeviceStopped();
    TMMCustomSoundComponent::Stopped();
    if (OnStop && !Destroying())
        OnStop(this);
    if (closeDeferred)
        Close();
}

void TMMCustomWaveIn::BufferReady(PWaveHdr lpWaveHdr)
{
    bool limitReached = false;
    {
        const TMeteredBuffer metered;
        totalBytes += lpWaveHdr->dwBytesRecorded;
        if (maxRecordTime > 0 && totalBytes >= recordLimit) {
            lpWaveHdr->dwBytesRecorded -= std::uint32_t(totalBytes - recordLimit);
            totalBytes = recordLimit;
            limitReached = true;
        }
        TMMCustomSoundComponent::BufferReady(lpWaveHdr);
    }
    if (limitReached && !stopping)
        Stop();
}

bool TMMCustomWaveIn::TakeDoneBuffer()
{
    TCaptureBuffer* buffer = capture ? capture->NextDone() : nullptr;
    if (!buffer)
        return false;
    PWaveHdr header = headers[std::size_t(buffer - captureBuffers.data())];
    header->dwBytesRecorded = std::uint32_t(buffer->Recorded);
    header->dwFlags |= WHDR_DONE;
    BufferDone(header);
    return true;
}

void TMMCustomWaveIn::TakeDoneBuffers()
{
    while (TakeDoneBuffer()) {
    }
}

void TMMCustomWaveIn::BufferDone(PWaveHdr Header)
{
    if (!deviceStarted)
        return;
    // Handed back by a stop: a reset discards what it holds. A buffer handed back while a stop
    // waits for the one in the chain takes this way too, so it is counted once and never lent
    // again.
    std::unique_lock guard(lock);
    if (resetting || stopping) {
        const bool deliver = !resetting && Header->dwBytesRecorded > 0;
        if (--queued == 0)
            resetting = false;
        guard.unlock();
        if (deliver)
            BufferReady(Header);
        return;
    }
    ++buffersInProcessing;
    --queued;
    guard.unlock();
    const auto finished = [this] {
        const std::lock_guard finishing(lock);
        return --buffersInProcessing == 0;
    };
    try {
        BufferReady(Header);
        // A stop asked for meanwhile, here or on another thread, keeps the buffer. Decided under
        // the lock under which a stop resets the device, so that no buffer is lent after it.
        int result = CaptureDone;
        {
            const std::lock_guard guard(lock);
            if (!stopDeferred && !stopping)
                result = LendBuffer(Header);
        }
        Check(result, "WaveInAddBuffer");
    } catch (...) {
        finished();
        if (OnError)
            OnError(this);
        throw;
    }
    if (finished() && stopDeferred && !stopPosted.exchange(true)) {
        stopping = true;
        PostMessage(window, MM_WIM_STOP, capture->Handle(), 0);
    }
}

std::int64_t TMMCustomWaveIn::GetPosition() const
{
    if (!capture || closing || !GetPWaveFormat())
        return 0;
    return std::int64_t(capture->Position());
}

void TMMCustomWaveIn::WndProc(TMessage& Message)
{
    if (!capture || Message.WParam != capture->Handle())
        return;
    try {
        // One buffer a message, as the device posts them: a device that fills each buffer as
        // soon as it is lent again would otherwise keep this one message going for as long as it
        // keeps up, and nothing else (timers, painting, the caller's loop) would run meanwhile.
        if (Message.Msg == MM_WIM_DATA) {
            TakeDoneBuffer();
        } else if (Message.Msg == MM_WIM_STOP) {
            Stop();
            // A close asked for on the worker while the device was not running.
            if (closeDeferred)
                Close();
        } else if (Message.Msg == MM_WIM_WORKERFAILED) {
            std::exception_ptr failure;
            {
                const std::lock_guard guard(lock);
                failure = std::exchange(workerFailure, nullptr);
            }
            if (failure)
                std::rethrow_exception(failure);
        }
    } catch (...) {
        Close();
        Application->HandleException();
    }
}
