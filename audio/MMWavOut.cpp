/*
 * Plays the chain's data through a playback device from a ring of buffers. Open makes the device
 * and the window for its notices; Start queues the ring with the device paused, then lets it run.
 * After that a done notice goes through HandleMessage to BufferDone, which passes the played block
 * down the chain, loads it again and queues it. EndTest posts the end message when nothing is
 * left, and Stop then frees the ring. The state bits and flags order all this, since events and
 * the chain can call Stop or Close while a handler is still running.
 */
#include "audio/MMWavOut.h"

#include "audio/MMDSPMtr.h"
#include "audio/MMUtils.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"

#include <utility>

namespace {

// Between an operation's name and the device's text.
const std::string LineBreak = "\n\r";

std::string Failure(const char* Operation, const std::string& Text)
{
    return Operation + LineBreak + Text;
}

TPlaybackFormat PlaybackFormat(const TWaveFormatEx& Format)
{
    return {Format.nChannels, int(Format.nSamplesPerSec), Format.wBitsPerSample};
}

} // namespace

TMMWaveOut::TMMWaveOut(TComponent* AOwner) : TMMCustomWaveOutComponent(AOwner)
{
    PublishLinks(true, true);
    // Read before SetDeviceID, which checks the number against it; with no devices, 0 becomes
    // InvalidId.
    deviceCount = WaveOutService().DeviceCount();
    SetDeviceID(0);
}

TMMWaveOut::~TMMWaveOut()
{
    BeginDestroy();
    if (playback)
        Close();
}

void TMMWaveOut::Error(const std::string& Message)
{
    if (OnError)
        OnError(this);
    throw EMMWaveOutError(Message);
}

void TMMWaveOut::Check(const char* Operation, int Code)
{
    if (Code != PlaybackDone)
        Error(Failure(Operation, ErrorText(Code)));
}

// Rethrows the failure only to tell its type: an EMMWaveOutError has fired OnError already,
// anything else fires it here.
void TMMWaveOut::Failed(std::exception_ptr Failure, unsigned FailedState)
{
    // The output's own errors have been told already, by Error.
    try {
        std::rethrow_exception(Failure);
    } catch (const EMMWaveOutError&) {
    } catch (...) {
        if (OnError)
            OnError(this);
    }
    // Close ignores an output that is not open, so the bits are forced on. A failed Open has state
    // 1, which becomes 3 and lets Close undo the chain's Opened; a failed Start adds wosStarted,
    // so that Close also runs Stop.
    state |= wosOpen | FailedState;
    Close();
    state = wosClosed;
}

// The exception goes on to the caller after the device has closed, so every caller of a guarded
// operation must expect a closed output when it raises.
template <class TBody> void TMMWaveOut::Guarded(TBody Body, unsigned FailedState)
{
    try {
        Body();
    } catch (...) {
        Failed(std::current_exception(), FailedState);
        throw;
    }
}

void TMMWaveOut::SetBufferSize(int Value)
{
    if (Value == GetBufferSize())
        return;
    if (state & wosOpen)
        Error(LoadKitString(ktChangeWhileOpen));
    // The cached blocks were sized for the old value; FillRing allocates new ones at the next
    // start.
    allocator.FreeAll();
    TMMCustomWaveOutComponent::SetBufferSize(Max(Value, 32));
}

void TMMWaveOut::SetNumBuffers(int Value)
{
    // Values of 1 or less are ignored without an error, while those above 500 are cut to 500.
    if (Value == numBuffers || Value <= 1)
        return;
    if (state & wosOpen)
        Error(LoadKitString(ktChangeWhileOpen));
    numBuffers = Min(Value, int(blocks.size()));
}

void TMMWaveOut::SetDeviceID(TMMDeviceId Value)
{
    if (state & wosOpen)
        Error(LoadKitString(ktChangeWhileOpen));
    // MapperId counts as known. With two devices 0 and 1 are known too, and 2 becomes InvalidId.
    const bool known = Value >= MapperId && Value < deviceCount;
    productName = deviceCount > 0 && known ? WaveOutService().DeviceName(Value) : "";
    if (productName.empty())
        productName = LoadKitString(ktNoPlayingDevice);
    deviceId = known ? Value : InvalidId;
}

void TMMWaveOut::SetCallBackMode(TMMCBMode Value)
{
    if (state & wosOpen)
        Error(LoadKitString(ktChangeWhileOpen));
    if (Value == callBackMode)
        return;
    if (Value == cmCallback && !KitCallbackModeAllowed) {
        ShowCallbackRefusal("TMMWaveOut");
        return;
    }
    callBackMode = Value;
}

void TMMWaveOut::SetLooping(bool Value)
{
    if (Value == looping)
        return;
    looping = Value;
    // The count starts afresh, even in the middle of playing; the next block loaded carries it to
    // the source.
    loopsRemaining = loopCount;
}

void TMMWaveOut::SetLoopCount(std::uint16_t Value)
{
    if (Value == loopCount)
        return;
    loopCount = Value;
    loopsRemaining = loopCount;
}

bool TMMWaveOut::CanPlay(TMMDeviceId Device, const TWaveFormatEx* Format)
{
    return Device >= MapperId && Device < WaveOutService().DeviceCount() && Format &&
           Format->wFormatTag == WAVE_FORMAT_PCM &&
           WaveOutService().Supports(Device, PlaybackFormat(*Format));
}

std::string TMMWaveOut::ErrorText(int Code)
{
    const std::string text = WaveOutService().ErrorText(Code);
    return text.empty() ? LoadKitString(ktErrorOutOfRange) : text;
}

void TMMWaveOut::SetPWaveFormat(PWaveFormatEx Value)
{
    Close();
    TMMCustomWaveOutComponent::SetPWaveFormat(Value);
}

void TMMWaveOut::Open()
{
    // These first checks stand outside Guarded, so a failure here raises but does not itself close
    // a device that is already open.
    if (deviceCount == 0)
        Error(LoadKitString(ktNoPlayingDevice));
    if (deviceId == InvalidId)
        Error(LoadKitString(ktInvalidDeviceId));
    if (!GetPWaveFormat())
        Error(Failure("WaveOutOpen:", LoadKitString(ktInvalidFormat)));
    if (state & wosOpen)
        Close();
    // Close may have been put off by a running buffer handler, or this call may come from inside a
    // close. Open then returns without an error, which is why Start and Pause test the state again
    // after calling it.
    if ((state & wosOpen) || closing)
        return;
    closing = resetting = stopping = endReached = false;
    Guarded([&] {
        if (!CanPlay(deviceId, GetPWaveFormat()))
            Error(Failure("WaveOutOpen:", LoadKitString(ktCannotPlayFormat)));
        // The window is made at the first opening and serves later ones too.
        if (!window) {
            window = new TWinControl(this);
            window->SetMessageHandler(MM_WOM_DONE, [this](TMessage& Message) { HandleMessage(Message); });
            window->SetMessageHandler(MM_WOM_ENDPLAYBACK,
                                      [this](TMessage& Message) { HandleMessage(Message); });
        }
        closeDeferred = false;
        TMMCustomWaveOutComponent::Opened();
        // The platform's open is done when it returns: there is no opening notice to wait for.
        Check("WaveOutOpen:",
              WaveOutService().Open(deviceId, PlaybackFormat(*GetPWaveFormat()), window->Handle(), playback));
        state = wosOpen;
        if (OnOpen)
            OnOpen(this);
    });
}

void TMMWaveOut::Close()
{
    // While a close is under way, a nested call, say from OnStop, returns here. Only a deferred
    // close may enter again, when DoStop completes it.
    if (!(state & wosOpen) || (closing && !closeDeferred))
        return;
    try {
        closing = true;
        if (state & (wosStarted | wosPaused))
            Stop();
        // A stop that waits for a buffer handler closes the device when it completes.
        if (stopPending) {
            closeDeferred = true;
            return;
        }
        closeDeferred = false;
        playback.reset();
        state = wosClosed;
        TMMCustomWaveOutComponent::Closed();
        // Cleared before the event, because Open does nothing while it is set and an OnClose
        // handler may want to open again.
        closing = false;
        if (OnClose && !Destroying())
            OnClose(this);
    } catch (...) {
        // It has reached OnError already.
        closing = false;
    }
}

void TMMWaveOut::Start()
{
    Guarded(
        [&] {
            if (!(state & wosOpen))
                Open();
            if (!(state & wosOpen) || (state & wosStarted))
                return;
            carriedPosition = loopStart = 0;
            loopsRemaining = loopCount;
            handlersRunning = 0;
            stopPending = resetting = stopping = endReached = false;
            current = 0;
            // Nothing plays before the whole ring is queued.
            playback->Pause();
            TMMCustomWaveOutComponent::Started();
            MeterDeviceStarted();
            metered = true;
            {
                // The product is the ring's size in bytes: 10 buffers of 16384 make 163840 and
                // show the hourglass, 10 of 8192 make 81920 and do not.
                THourGlass hourGlass(showHourGlass && GetBufferSize() * numBuffers > 100000);
                ringLength = FillRing();
            }
            state |= wosStarted;
            if (ringLength == 0) {
                TMMCustomWaveOutComponent::Stopped();
                Error(Failure("WaveOutStart:", LoadKitString(ktCannotStartDevice)));
            }
            // A Pause made before Start leaves its bit set, so the ring stays queued and silent
            // until Restart.
            if (!(state & wosPaused))
                playback->Restart();
            if (OnStart)
                OnStart(this);
        },
        wosStarted);
}

// Stops early when the source runs out: with 10 buffers allowed and data for 3, it returns 3. That
// count becomes ringLength, and BufferDone wraps at it so that it meets just the queued blocks.
int TMMWaveOut::FillRing()
{
    moreBuffers = true;
    int i = 0;
    for (; i < numBuffers && moreBuffers; ++i) {
        // After a Reset the blocks are still there and are used again; only DoStop gives them
        // back.
        if (!blocks[std::size_t(i)]) {
            auto* block = static_cast<TMMWaveBlock*>(
                allocator.Alloc(sizeof(TMMWaveBlock) + std::size_t(GetBufferSize())));
            if (!block)
                Error(LoadKitString(ktNoHeaderMemory));
            *block = {};
            block->Header.lpData = block->Data();
            block->Header.dwBufferLength = std::uint32_t(GetBufferSize());
            blocks[std::size_t(i)] = block;
        }
        if (LoadBuffer(i) <= 0)
            break;
        WriteBuffer(i);
    }
    return i;
}

int TMMWaveOut::LoadBuffer(int Index)
{
    TMMWaveBlock& block = *blocks[std::size_t(Index)];
    TWaveHdr& header = block.Header;
    moreBuffers = false;
    // The previous load cut this length to the bytes it got, so the full size is set again before
    // the source sees it.
    header.dwBufferLength = std::uint32_t(GetBufferSize());
    header.dwBytesRecorded = 0;
    block.Descriptor.LoopingFlag = looping ? -1 : 0;
    if (looping) {
        block.Descriptor.LoopCount = loopCount;
        block.Descriptor.LoopsRemaining = loopsRemaining;
        block.Descriptor.Looped = 0;
    }
    {
        const TMeteredBuffer measured;
        TMMCustomWaveOutComponent::BufferLoad(&header, moreBuffers);
    }
    header.dwBufferLength = header.dwBytesRecorded;
    // The source's answer is kept for the next block, so the count of loops left runs on from
    // buffer to buffer.
    if (looping)
        loopsRemaining = block.Descriptor.LoopsRemaining;
    // An empty load ends the source even if it claimed to have more.
    if (header.dwBytesRecorded == 0)
        moreBuffers = false;
    return int(header.dwBytesRecorded);
}

void TMMWaveOut::WriteBuffer(int Index)
{
    TMMWaveBlock& block = *blocks[std::size_t(Index)];
    if (OnBufferFilled)
        OnBufferFilled(this, &block.Header);
    // The OnBufferFilled handler may have called Stop, after which nothing may be queued.
    if (stopping)
        return;
    block.Header.dwFlags = (block.Header.dwFlags & ~WHDR_DONE) | WHDR_PREPARED;
    block.Descriptor.SavedBytes = block.Header.dwBytesRecorded;
    // The device plays whole frames only.
    const std::size_t frame = std::size_t(Max(GetPWaveFormat()->nBlockAlign, 1));
    // The entry has the same index as its block, and HandleMessage finds the block again from the
    // entry's address.
    buffers[std::size_t(Index)] = {reinterpret_cast<const std::uint8_t*>(block.Header.lpData),
                                   block.Header.dwBytesRecorded - block.Header.dwBytesRecorded % frame};
    Check("WaveOutWrite:", playback->Write(&buffers[std::size_t(Index)]));
}

void TMMWaveOut::HandleMessage(TMessage& Message)
{
    // A notice still on its way from a playback since closed carries another handle and is
    // dropped.
    if (!playback || Message.WParam != playback->Handle())
        return;
    try {
        if (Message.Msg == MM_WOM_ENDPLAYBACK) {
            Stop();
            return;
        }
        // A notice whose buffer a reset already took finds nothing.
        TPlaybackBuffer* done = playback->NextDone();
        if (!done)
            return;
        blocks[std::size_t(done - buffers.data())]->Header.dwFlags |= WHDR_DONE;
        if (!stopping)
            BufferDone();
    } catch (...) {
        // The exception ends here: the device closes and the application reports it, since a
        // message handler has no caller to pass it to.
        Failed(std::current_exception(), 0);
        Application->HandleException();
    }
}

void TMMWaveOut::BufferDone()
{
    if (!(state & wosStarted) || resetting || stopping)
        return;
    // While this is above 0, DoStop only marks the stop as pending, because it would free the
    // blocks used below.
    ++handlersRunning;
    // The buffer played goes down the chain and the next is loaded: both are the device's work.
    const TMeteredBuffer measured;
    try {
        const int index = current;
        TMMWaveBlock& block = *blocks[std::size_t(index)];
        // Moved on before the chain is called, so that a notice handled meanwhile takes the
        // following block. In a ring of 3, index 2 is followed by 0.
        current = (current + 1) % ringLength;
        TMMWaveBlock& next = *blocks[std::size_t(current)];
        // The chain gets the byte count as it was queued, and through NextBuffer it can look ahead
        // to the block that plays next.
        block.Header.dwBytesRecorded = block.Descriptor.SavedBytes;
        block.Descriptor.NextBuffer = &next.Header;
        next.Header.dwBytesRecorded = next.Descriptor.SavedBytes;
        TMMDSPComponent::BufferReady(&block.Header);
        if (moreBuffers && !stopPending) {
            if (looping && block.Descriptor.Looped) {
                // The source started over: the position counts from here.
                loopStart = DevicePosition();
                block.Descriptor.Looped = 0;
                TMMCustomWaveOutComponent::Looped();
                if (OnLooping)
                    OnLooping(this);
            }
            // moreBuffers was still true, so an empty load here is an error: a source must clear
            // it along with its last data. FillRing, by contrast, takes an empty load as the end.
            if (LoadBuffer(index) <= 0) {
                if (!stopPending)
                    Error(LoadKitString(ktErrorFillingBuffer));
            } else if (!stopPending) {
                WriteBuffer(index);
            }
        }
    } catch (...) {
        // The count must drop on this path too, and before the exception leaves: the Close that
        // follows in Failed would otherwise find a handler running and defer its stop.
        EndTest();
        throw;
    }
    EndTest();
}

void TMMWaveOut::EndTest()
{
    --handlersRunning;
    // A buffer may come back before this handler ends, its notice still on the way: the device
    // holding none only means the end when the source has nothing more.
    if (handlersRunning > 0 || endReached || !(stopPending || (playback->Queued() == 0 && !moreBuffers)))
        return;
    // Lets the end message be posted once only; Start clears it.
    endReached = true;
    // From here HandleMessage takes returned buffers without refilling them.
    stopping = true;
    playback->Pause();
    PostMessage(window->Handle(), MM_WOM_ENDPLAYBACK, playback->Handle(), 0);
}

void TMMWaveOut::Pause()
{
    Guarded([&] {
        if (!(state & wosOpen))
            Open();
        if (!(state & wosOpen) || (state & wosPaused))
            return;
        if (state & wosStarted) {
            playback->Pause();
            state |= wosPaused;
            // A device upstream keeps recording: what is queued is dropped and the position kept.
            if (FedByDevice()) {
                // The device counts from 0 again after its reset. With 8000 frames played, 8000 is
                // carried over and GetPosition still gives 8000.
                carriedPosition += DevicePosition();
                // Stays set until Restart, so BufferDone ignores notices and Reset does nothing in
                // the meantime.
                resetting = true;
                playback->Reset();
                DropDone();
                current = 0;
            }
        }
        state |= wosPaused;
        TMMCustomWaveOutComponent::Paused();
        if (OnPause)
            OnPause(this);
    });
}

void TMMWaveOut::Restart()
{
    if (!(state & wosStarted) || !(state & wosPaused))
        return;
    resetting = false;
    Guarded([&] {
        TMMCustomWaveOutComponent::Restarted();
        playback->Restart();
        state &= ~wosPaused;
        if (OnRestart)
            OnRestart(this);
    });
}

void TMMWaveOut::Reset()
{
    if (!(state & (wosStarted | wosPaused)) || resetting)
        return;
    resetting = true;
    Guarded([&] {
        // The device's reset is done when it returns: every buffer is back.
        playback->Pause();
        playback->Reset();
        // Emptied before the refill, so that a late notice of an old buffer finds nothing and is
        // not taken for a new one.
        DropDone();
        resetting = false;
        current = 0;
        carriedPosition = loopStart = 0;
        TMMCustomWaveOutComponent::ResetDone();
        ringLength = FillRing();
        if (!(state & wosPaused))
            playback->Restart();
        // The source had nothing at its new place, so no notice would ever come to end the
        // playing.
        if (ringLength == 0)
            Stop();
    });
}

void TMMWaveOut::Stop()
{
    if (!(state & (wosStarted | wosPaused)))
        return;
    Guarded([&] {
        // Both flags are set before the device's reset, so that no buffer it hands back is loaded
        // and queued again. They stay set until the next Start or Open.
        stopping = true;
        resetting = true;
        // An output whose opening failed has no device to reset.
        if (playback) {
            playback->Reset();
            DropDone();
        }
        DoStop();
    });
}

void TMMWaveOut::DoStop()
{
    // A buffer handler is running further up this thread's stack: the end test stops again.
    if (handlersRunning > 0) {
        stopPending = true;
        return;
    }
    state &= ~(wosStarted | wosPaused);
    // The exchange makes the meter's stop match its start once, even when a stop is reached
    // without a completed start.
    if (std::exchange(metered, false))
        MeterDeviceStopped();
    TMMCustomWaveOutComponent::Stopped();
    // Goes over the whole array rather than ringLength, since FillRing can leave a block that was
    // allocated but got no data. The device must hold none of them by now, which the reset in Stop
    // sees to.
    for (TMMWaveBlock*& block : blocks)
        if (block) {
            void* p = block;
            allocator.Free(p);
            block = nullptr;
        }
    ringLength = 0;
    current = 0;
    stopPending = false;
    if (OnStop && !Destroying())
        OnStop(this);
    // The started and paused bits are already off, so this Close goes straight to releasing the
    // device.
    if (closeDeferred)
        Close();
}

void TMMWaveOut::DropDone()
{
    while (playback->NextDone())
        ;
}

std::int64_t TMMWaveOut::DevicePosition() const
{
    return playback ? std::int64_t(playback->Position()) : 0;
}

std::int64_t TMMWaveOut::GetPosition()
{
    const TWaveFormatEx* format = GetPWaveFormat();
    if (!(state & wosOpen) || !format || closeDeferred)
        return 0;
    // After a loop noted at device frame 30000, frame 30400 gives 400; after a pause that carried
    // 8000, frame 500 gives 8500.
    const std::int64_t samples = DevicePosition() + carriedPosition - loopStart;
    switch (timeFormat) {
    case tfMillisecond:
        // Multiplied first, in 64 bits, to keep the fraction of a second: 22050 frames at 44100
        // give 500.
        return format->nSamplesPerSec ? samples * 1000 / format->nSamplesPerSec : 0;
    case tfByte:
        return samples * format->nBlockAlign;
    case tfSample:
        return samples;
    }
    return samples;
}

// Caller must be the header of a TMMWaveBlock, because its descriptor is found by position, behind
// the header.
int PullOnBehalf(TMMDSPComponent& Component, TMMWaveBlock& Own, void* Data, int Bytes, PWaveHdr Caller,
                 bool& More)
{
    Own.Header = TWaveHdr{};
    Own.Header.lpData = static_cast<char*>(Data);
    Own.Header.dwBufferLength = std::uint32_t(Bytes);
    Own.Descriptor = DescriptorOf(Caller);
    More = true;
    // The qualified name bypasses Component's own BufferLoad, so a converter can call this from
    // its override without recursion.
    Component.TMMDSPComponent::BufferLoad(&Own.Header, More);
    DescriptorOf(Caller) = Own.Descriptor;
    return int(Own.Header.dwBytesRecorded);
}
