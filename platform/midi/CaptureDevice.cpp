/*
 * Records what is sent to its output and passes fed messages to the input started last. The ports
 * refer back to the device and share its mutex, which guards both the event list and the listening
 * pointer.
 */
#include "platform/midi/CaptureDevice.h"

#include "platform/midi/MidiTimeSource.h"

class CaptureDevice::Output_ final : public MidiOutput
{
public:
    explicit Output_(CaptureDevice& device) : device_(device) {}

    void Send(const MidiMessage& message) override
    {
        // Read before locking, so that waiting for the mutex does not count into the time.
        const int64_t sent = SteadyTimeSource().NowMicroseconds();
        const std::lock_guard lock(device_.mutex_);
        device_.events_.push_back({message, sent});
    }

private:
    CaptureDevice& device_;
};

class CaptureDevice::Input_ final : public MidiInput
{
public:
    Input_(CaptureDevice& device, MidiInputSink sink) : device_(device), sink_(std::move(sink)) {}
    ~Input_() override { Stop(); }

    void Start() override
    {
        const std::lock_guard lock(device_.mutex_);
        device_.listening_ = this;
    }
    void Stop() override
    {
        const std::lock_guard lock(device_.mutex_);
        // An input displaced by another's Start leaves the newer one listening.
        if (device_.listening_ == this)
            device_.listening_ = nullptr;
    }
    void Deliver(uint8_t status, uint8_t data1, uint8_t data2) { sink_(status, data1, data2); }

private:
    CaptureDevice& device_;
    MidiInputSink sink_;
};

MidiOutDevice CaptureDevice::Output()
{
    return {name_, [this] { return std::make_unique<Output_>(*this); }};
}

MidiInDevice CaptureDevice::Input()
{
    return {name_, [this](MidiInputSink sink) { return std::make_unique<Input_>(*this, std::move(sink)); }};
}

std::vector<CaptureDevice::Captured> CaptureDevice::Events() const
{
    const std::lock_guard lock(mutex_);
    return events_;
}

void CaptureDevice::Clear()
{
    const std::lock_guard lock(mutex_);
    events_.clear();
}

bool CaptureDevice::Feed(uint8_t status, uint8_t data1, uint8_t data2)
{
    const std::lock_guard lock(mutex_);
    if (!listening_)
        return false;
    // The sink runs with the mutex held: Stop cannot return during a delivery, and a sink must not
    // call Send, Stop or Events on this device, which would deadlock.
    listening_->Deliver(status, data1, data2);
    return true;
}
