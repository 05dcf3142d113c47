#pragma once

#include "audio/MMObj.h"
#include "audio/MMSystem.h"
#include "audio/MMWaveIO.h"

#include <functional>
#include <string>

class TMMCustomDSPComponent : public TMMNonVisualComponent
{
public:
    using TMMNonVisualComponent::TMMNonVisualComponent;
};

using TMMBufferEvent = std::function<void(TObject* Sender, PWaveHdr lpWaveHdr)>;
using TMMBufferLoadEvent = std::function<void(TObject* Sender, PWaveHdr lpWaveHdr, bool& MoreBuffers)>;

// An element of a processing chain: it produces, changes or consumes wave data. Elements link one
// to one, each to its Input upstream and its Output downstream, into a line without cycles; the
// links are always mutual. The wave format moves downstream along the links, devices hand their
// buffer size and their state changes to the elements they drive, and buffers are pushed
// downstream (BufferReady) or pulled from upstream (BufferLoad).
class TMMDSPComponent : public TMMCustomDSPComponent
{
public:
    explicit TMMDSPComponent(TComponent* AOwner);
    ~TMMDSPComponent() override;

    // Called once a window has wired its components: pushes the element's format downstream.
    void Loaded() override;

    virtual void SetInput(TMMDSPComponent* Value);
    virtual TMMDSPComponent* GetInput() const { return input; }
    virtual void SetOutput(TMMDSPComponent* Value);
    virtual TMMDSPComponent* GetOutput() const { return output; }

    // The element's own copy of its format, none when it has none. Setting a format (none
    // included) copies it, stops the element first while it runs, and hands the copy downstream.
    virtual void SetPWaveFormat(PWaveFormatEx Value);
    virtual PWaveFormatEx GetPWaveFormat() const { return format.get(); }

    // The buffer size in effect while opened, the one asked for otherwise.
    virtual int GetBufferSize() const { return opened ? realBufferSize : bufferSize; }
    // Takes effect at the next Opened; a running element is stopped first.
    virtual void SetBufferSize(int Value);
    int RealBufferSize() const { return realBufferSize; }

    // The format arriving from the Input. An element that derives its own format from it (a
    // converter) overrides this.
    virtual void SetInputFormat(PWaveFormatEx Value) { SetPWaveFormat(Value); }

    // The state changes a device tells the elements it drives, and the element's own record of
    // them.
    virtual void Opened();
    virtual void Closed();
    virtual void Started();
    virtual void Paused();
    virtual void Restarted();
    virtual void Stopped();
    virtual void ResetDone() {}
    virtual void Looped() {}

    bool IsOpened() const { return opened; }
    bool IsStarted() const { return started; }
    bool IsPaused() const { return paused; }

    // Push: a filled buffer goes downstream. An element that works on the data overrides this,
    // changes the lpWaveHdr->dwBytesRecorded bytes at lpData in place and calls this to pass the
    // header on; the header stays the sender's and is not kept.
    virtual void BufferReady(PWaveHdr lpWaveHdr);
    // Pull: upstream fills the buffer, and clears MoreBuffers when no more data follows. An
    // element that works on the data calls this first, then works on what it got.
    virtual void BufferLoad(PWaveHdr lpWaveHdr, bool& MoreBuffers);

    TMMBufferEvent OnBufferReady;
    TMMBufferLoadEvent OnBufferLoad;

    // Let the element become an Output, or an Input, although it publishes no Input (or Output).
    // A composite component sets it while it links its inner element to itself.
    bool AcceptOutputLink = false;
    bool AcceptInputLink = false;

    const std::string& InputPeerProp() const { return inputPeerProp; }
    const std::string& OutputPeerProp() const { return outputPeerProp; }

protected:
    // Which link properties the element publishes, said by its constructor: the other elements
    // link only to those (or to elements that accept the link), and read them to see whether a
    // link still points back. They are kept as data, not asked of an override, because an
    // element being freed is unlinked after its own class has gone.
    void PublishLinks(bool Input, bool Output)
    {
        publishesInput = Input;
        publishesOutput = Output;
    }

    // Takes the format from the Input, or else hands the element's own to the Output.
    virtual void UpdateChainFormat();
    // Run by every element when C links or unlinks on one side: an element C is leaving drops its
    // half of the link (see NotifyPeerLinkChanged).
    virtual void PeerLinkChanged(TMMDSPComponent* C, bool InputSide, const std::string& Name);
    // Store one half of a link without telling anyone.
    virtual void SetInputPeer(TMMDSPComponent* Value, const std::string& Name);
    virtual void SetOutputPeer(TMMDSPComponent* Value, const std::string& Name);
    // Whether C may become the Input (or Output): not the element itself, publishing the
    // property that would point back (or accepting the link), and not already downstream (or
    // upstream), which would close a cycle.
    virtual bool CanLinkInput(TMMDSPComponent* C);
    virtual bool CanLinkOutput(TMMDSPComponent* C);

private:
    friend void NotifyPeerLinkChanged(TMMDSPComponent* C, bool InputSide, const std::string& Name);

    // Whether the element publishes the link property of that name and it refers to Element.
    bool PublishedLinkRefersTo(const std::string& Name, const TMMDSPComponent* Element) const;
    bool Publishes(const std::string& Name) const;

    bool publishesInput = false;
    bool publishesOutput = false;
    TMMDSPComponent* input = nullptr;
    TMMDSPComponent* output = nullptr;
    TWaveFormatCopy format;
    int bufferSize = 2048;
    int realBufferSize = 2048;
    bool opened = false;
    bool started = false;
    bool paused = false;
    std::string inputPeerProp;
    std::string outputPeerProp;
};

// Tells every existing element, oldest first, that C links or unlinks on one side.
void NotifyPeerLinkChanged(TMMDSPComponent* C, bool InputSide, const std::string& Name);

// A device element (wave input, wave output). It hands each of its state changes to the part of
// the chain it drives: from itself, or from the head of the chain when no other device lies
// upstream, down to the next device, which drives the rest.
class TMMCustomSoundComponent : public TMMDSPComponent
{
public:
    using TMMDSPComponent::TMMDSPComponent;
    // Unlinks while this is still a device, so that the part of the chain it drives is stopped the
    // way a device stops it.
    ~TMMCustomSoundComponent() override;

    // Whether the last Opened found another device upstream.
    bool FedByDevice() const { return fedByDevice; }

    void Opened() override;
    void Closed() override;
    void Started() override;
    void Paused() override;
    void Restarted() override;
    void Stopped() override;
    void ResetDone() override;
    void Looped() override;

private:
    // Whether another device lies upstream.
    bool DeviceUpstream() const;
    // Notification reaches every element of the driven part, and the next device after this one
    // too, before the others when NextDeviceFirst (stopping and closing go from the far end back).
    void Tell(void (TMMDSPComponent::*Notification)(), bool NextDeviceFirst);
    // Notify reaches every element of the driven part, and the next device after this one too
    // unless that device was told first (stopping and closing go from the far end back).
    void Propagate(const std::function<void(TMMDSPComponent&)>& Notify, bool NextDeviceFirst);

    bool fedByDevice = false;
};

// The worker thread of a sound component in the thread callback mode; the devices' workers descend
// from it and override Execute. Made suspended. While it exists an element may hand an event to the
// user-interface thread with SynchronizeFromDSPThread.
class TMMDSPThread : public TMMThreadEx
{
public:
    explicit TMMDSPThread(TMMCustomSoundComponent* AOwner);
    ~TMMDSPThread() override;

    TMMCustomSoundComponent* Owner() const { return owner; }

private:
    TMMCustomSoundComponent* owner;
};

// Runs Method on the user-interface thread when called on a DSP thread, through that thread's
// Synchronize; anywhere else it runs Method at once.
void SynchronizeFromDSPThread(const std::function<void()>& Method);
