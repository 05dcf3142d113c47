/*
 * Links elements into chains, passes formats and buffers along them, and spreads a device's state
 * changes over the part it drives. A link is a pair of plain pointers, one in each partner.
 * Relinking first asks all registered elements to drop halves that are about to go stale, then
 * stores the new halves and sends the format downstream. Devices override the state methods to
 * notify their part of the chain before recording the change themselves. A separate, locked list
 * of threads lets a call made on a DSP thread be handed to that thread's Synchronize.
 */
#include "audio/MMDSPObj.h"

#include "audio/MMUtils.h"
#include "audio/MMWaveIO.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

constexpr const char* InputName = "Input";
constexpr const char* OutputName = "Output";
// Peer property names are kept as short as the stored descriptions allow.
constexpr std::size_t PeerPropLength = 20;

// Every existing element, oldest first.
std::vector<TMMDSPComponent*>& Registry()
{
    // Built at the first call, so the list exists even for an element constructed during static
    // initialisation.
    static std::vector<TMMDSPComponent*> elements;
    return elements;
}

// Every existing DSP thread. A thread joins and leaves on the user-interface thread but is looked
// up from the threads themselves.
std::mutex dspThreadsLock;
std::vector<TMMDSPThread*> dspThreads;

bool IsSoundComponent(const TMMDSPComponent* Element)
{
    // Once an element's destructor has left its device class, the cast fails and it no longer
    // counts as a device.
    return dynamic_cast<const TMMCustomSoundComponent*>(Element) != nullptr;
}

} // namespace

void NotifyPeerLinkChanged(TMMDSPComponent* C, bool InputSide, const std::string& Name)
{
    // An element may leave the registry while it is walked only by being freed, which no link
    // change does; the index keeps the walk safe all the same.
    auto& elements = Registry();
    for (std::size_t i = 0; i < elements.size(); ++i)
        elements[i]->PeerLinkChanged(C, InputSide, Name);
}

TMMDSPComponent::TMMDSPComponent(TComponent* AOwner) : TMMCustomDSPComponent(AOwner)
{
    Registry().push_back(this);
}

TMMDSPComponent::~TMMDSPComponent()
{
    // Comes before the unlinking because SetPWaveFormat and UpdateChainFormat test Destroying
    // before they hand a format on.
    BeginDestroy();
    SetInput(nullptr);
    SetOutput(nullptr);
    SetPWaveFormat(nullptr);
    // A partner that publishes no link back kept its half: it is told that this element goes.
    auto& elements = Registry();
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (elements[i]->input == this)
            elements[i]->SetInput(nullptr);
        if (elements[i]->output == this)
            elements[i]->SetOutput(nullptr);
    }
    elements.erase(std::find(elements.begin(), elements.end(), this));
}

void TMMDSPComponent::Loaded()
{
    TMMCustomDSPComponent::Loaded();
    // Passing the element's own pointer skips the stop and the copy in SetPWaveFormat and leaves
    // only the hand-over to the output.
    SetPWaveFormat(format.get());
}

bool TMMDSPComponent::Publishes(const std::string& Name) const
{
    return Name == InputName ? publishesInput : Name == OutputName && publishesOutput;
}

bool TMMDSPComponent::PublishedLinkRefersTo(const std::string& Name, const TMMDSPComponent* Element) const
{
    if (!Publishes(Name))
        return false;
    return (Name == InputName ? GetInput() : GetOutput()) == Element;
}

bool TMMDSPComponent::CanLinkInput(TMMDSPComponent* C)
{
    if (C == this || !C || !(C->Publishes(OutputName) || C->AcceptInputLink))
        return false;
    // The question travels down the whole output side. In a chain A to B to C, making C the input
    // of A asks A, then B, then C, which finds itself and refuses.
    return !output || output->CanLinkInput(C);
}

bool TMMDSPComponent::CanLinkOutput(TMMDSPComponent* C)
{
    if (C == this || !C || !(C->Publishes(InputName) || C->AcceptOutputLink))
        return false;
    return !input || input->CanLinkOutput(C);
}

void TMMDSPComponent::SetInput(TMMDSPComponent* Value)
{
    // A refused partner leaves the present link untouched; null is not checked, so unlinking goes
    // through.
    if (Value == input || (Value && !CanLinkInput(Value)))
        return;
    // Runs while the old links still stand, so that a device can reach the elements it has to
    // stop.
    Stopped();
    if (input) {
        // The old input drops its half only if this element's Input still refers to it, so the
        // broadcast must come before the own half is cleared.
        NotifyPeerLinkChanged(this, false, InputName);
        SetInputPeer(nullptr, "");
        SetInputFormat(nullptr);
    }
    if (!Value)
        return;
    // Makes the element that Value fed until now drop its input, before Value's output is
    // overwritten below.
    NotifyPeerLinkChanged(Value, true, OutputName);
    SetInputPeer(Value, OutputName);
    Value->SetOutputPeer(this, InputName);
    UpdateChainFormat();
}

void TMMDSPComponent::SetOutput(TMMDSPComponent* Value)
{
    if (Value == output || (Value && !CanLinkOutput(Value)))
        return;
    Stopped();
    if (output) {
        NotifyPeerLinkChanged(this, true, OutputName);
        // Needs the old pointer, which the next line clears; the former output loses the format it
        // got from here.
        output->SetInputFormat(nullptr);
        SetOutputPeer(nullptr, "");
    }
    if (!Value)
        return;
    NotifyPeerLinkChanged(Value, false, InputName);
    SetOutputPeer(Value, InputName);
    Value->SetInputPeer(this, OutputName);
    UpdateChainFormat();
}

void TMMDSPComponent::SetInputPeer(TMMDSPComponent* Value, const std::string& Name)
{
    input = Value;
    // Both names in use fit the limit, so the comparison in PeerLinkChanged sees them whole.
    inputPeerProp = Name.substr(0, PeerPropLength);
}

void TMMDSPComponent::SetOutputPeer(TMMDSPComponent* Value, const std::string& Name)
{
    output = Value;
    outputPeerProp = Name.substr(0, PeerPropLength);
}

void TMMDSPComponent::PeerLinkChanged(TMMDSPComponent* C, bool InputSide, const std::string& Name)
{
    // InputSide means the side of this element, not of C: C is then its input, and Name is C's
    // property pointing back here.
    if (InputSide) {
        if (C == input && inputPeerProp == Name && C->PublishedLinkRefersTo(Name, this))
            SetInputPeer(nullptr, "");
    } else if (C == output && outputPeerProp == Name && C->PublishedLinkRefersTo(Name, this)) {
        SetOutputPeer(nullptr, "");
    }
}

void TMMDSPComponent::SetPWaveFormat(PWaveFormatEx Value)
{
    // Compares pointers, not contents: an equal format in another structure still stops a running
    // element and is copied.
    if (Value != format.get()) {
        if (started)
            Stopped();
        format = CopyWaveFormat(Value);
    }
    if (!Destroying() && output)
        output->SetInputFormat(GetPWaveFormat());
}

void TMMDSPComponent::UpdateChainFormat()
{
    if (Destroying())
        return;
    // Setting the input's format here also reaches the output, through SetPWaveFormat, unless an
    // override of SetInputFormat does otherwise.
    if (input)
        SetInputFormat(input->GetPWaveFormat());
    else if (output)
        output->SetInputFormat(GetPWaveFormat());
}

void TMMDSPComponent::SetBufferSize(int Value)
{
    if (Value == bufferSize)
        return;
    if (started)
        Stopped();
    bufferSize = Value;
}

void TMMDSPComponent::Opened()
{
    if (opened)
        return;
    // A format read from a file may give no frame size; it is no format to size buffers by.
    const int blockAlign = format ? format->nBlockAlign : 0;
    // Rounds down to whole frames, but to one frame at least: 2048 bytes with frames of 6 give
    // 2046, and 3 bytes with frames of 4 give 4.
    realBufferSize = blockAlign > 0 ? Max(bufferSize - bufferSize % blockAlign, blockAlign) : bufferSize;
    opened = true;
    started = false;
    paused = false;
}

void TMMDSPComponent::Closed()
{
    opened = false;
}

void TMMDSPComponent::Started()
{
    if (opened && !started)
        started = true;
}

void TMMDSPComponent::Paused()
{
    paused = true;
}

void TMMDSPComponent::Restarted()
{
    paused = false;
}

void TMMDSPComponent::Stopped()
{
    if (!started)
        return;
    started = false;
    paused = false;
}

void TMMDSPComponent::BufferReady(PWaveHdr lpWaveHdr)
{
    // The handler runs before the buffer goes on, so changes it makes to the data are seen
    // downstream.
    if (OnBufferReady)
        OnBufferReady(this, lpWaveHdr);
    if (output)
        output->BufferReady(lpWaveHdr);
}

void TMMDSPComponent::BufferLoad(PWaveHdr lpWaveHdr, bool& MoreBuffers)
{
    // The handler runs before the input is asked, so it sees the buffer before upstream has filled
    // it.
    if (OnBufferLoad)
        OnBufferLoad(this, lpWaveHdr, MoreBuffers);
    if (input)
        input->BufferLoad(lpWaveHdr, MoreBuffers);
}

TMMCustomSoundComponent::~TMMCustomSoundComponent()
{
    BeginDestroy();
    // Stopped still resolves to the device's version here; in the base destructor it would record
    // only this element's own state.
    SetInput(nullptr);
    SetOutput(nullptr);
}

bool TMMCustomSoundComponent::DeviceUpstream() const
{
    for (const TMMDSPComponent* e = GetInput(); e; e = e->GetInput())
        if (IsSoundComponent(e))
            return true;
    return false;
}

void TMMCustomSoundComponent::Propagate(const std::function<void(TMMDSPComponent&)>& Notify,
                                        bool NextDeviceFirst)
{
    // The driven part starts here when a device upstream drives what lies before, else at the
    // head of the chain (a wave file feeding this output), and ends before the next device.
    TMMDSPComponent* start = this;
    // With wave input, filter, wave output, the output starts at itself and leaves the filter to
    // the input device. With file, filter, wave output, it starts at the file.
    if (!DeviceUpstream())
        while (start->GetInput())
            start = start->GetInput();
    TMMDSPComponent* nextDevice = GetOutput();
    while (nextDevice && !IsSoundComponent(nextDevice))
        nextDevice = nextDevice->GetOutput();
    // The next device's own override carries the notification through the part behind it, so the
    // loop below stops short of it.
    if (nextDevice && NextDeviceFirst)
        Notify(*nextDevice);
    for (TMMDSPComponent* e = start; e != nextDevice; e = e->GetOutput())
        if (e != this)
            Notify(*e);
    if (nextDevice && !NextDeviceFirst)
        Notify(*nextDevice);
}

void TMMCustomSoundComponent::Tell(void (TMMDSPComponent::*Notification)(), bool NextDeviceFirst)
{
    // A call through a pointer to a virtual member still reaches the override.
    Propagate([Notification](TMMDSPComponent& e) { (e.*Notification)(); }, NextDeviceFirst);
}

void TMMCustomSoundComponent::Opened()
{
    fedByDevice = DeviceUpstream();
    // This device's own size still counts as asked for: its own record of the opening comes last.
    const int size = GetBufferSize();
    Propagate(
        [size](TMMDSPComponent& e) {
            // The size must be set before Opened, which derives the size in effect from it.
            e.SetBufferSize(size);
            e.Opened();
        },
        false);
    TMMDSPComponent::Opened();
}

void TMMCustomSoundComponent::Closed()
{
    Tell(&TMMDSPComponent::Closed, true);
    TMMDSPComponent::Closed();
}

void TMMCustomSoundComponent::Started()
{
    Tell(&TMMDSPComponent::Started, false);
    TMMDSPComponent::Started();
}

void TMMCustomSoundComponent::Paused()
{
    Tell(&TMMDSPComponent::Paused, false);
    TMMDSPComponent::Paused();
}

void TMMCustomSoundComponent::Restarted()
{
    Tell(&TMMDSPComponent::Restarted, false);
    TMMDSPComponent::Restarted();
}

void TMMCustomSoundComponent::Stopped()
{
    // Runs even when this device is not started; each element's own Stopped decides whether there
    // is anything to do.
    Tell(&TMMDSPComponent::Stopped, true);
    TMMDSPComponent::Stopped();
}

void TMMCustomSoundComponent::ResetDone()
{
    // No base call follows, as the base version does nothing.
    Tell(&TMMDSPComponent::ResetDone, false);
}

void TMMCustomSoundComponent::Looped()
{
    Tell(&TMMDSPComponent::Looped, false);
}

TMMDSPThread::TMMDSPThread(TMMCustomSoundComponent* AOwner) : owner(AOwner)
{
    const std::lock_guard lock(dspThreadsLock);
    dspThreads.push_back(this);
}

TMMDSPThread::~TMMDSPThread()
{
    // The thread may synchronize up to its last step: it stays known until it has ended.
    Terminate();
    // Waits without the lock, since a thread still finishing may need it in
    // SynchronizeFromDSPThread.
    WaitFor();
    const std::lock_guard lock(dspThreadsLock);
    dspThreads.erase(std::find(dspThreads.begin(), dspThreads.end(), this));
}

void SynchronizeFromDSPThread(const std::function<void()>& Method)
{
    if (!IsUserInterfaceThread()) {
        TMMDSPThread* found = nullptr;
        {
            const std::lock_guard lock(dspThreadsLock);
            const auto self = std::find_if(dspThreads.begin(), dspThreads.end(), [](TMMDSPThread* t) {
                return t->ThreadID() == std::this_thread::get_id();
            });
            if (self != dspThreads.end())
                found = *self;
        }
        if (found) {
            // The lock is released by now: Method may create or free a DSP thread, which takes it
            // again.
            found->Synchronize(Method);
            return;
        }
    }
    Method();
}
