#pragma once

#include "audio/MMObj.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <stdexcept>

// A level connector polls a source at a fixed interval and feeds its values to up to two level
// bars and two meters. The polls come from the shared 25 ms timer, whose thread only posts a
// message; reading the source and feeding the values happen on the user-interface thread.

class EMMLevelConnectorError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// What a connector asks of a level bar or a meter it feeds.
class TMMLevelTarget
{
public:
    virtual ~TMMLevelTarget() = default;

    // The component that stands for the target, so that the connector hears when it is freed.
    virtual TComponent& TargetComponent() = 0;
    virtual void SetValue(int Value) = 0;
    virtual void SetActive(bool Value) = 0;
    virtual void SetBitLength(TMMBits Value) = 0;
};

struct TSharedTimerClient;

class TMMCustomLevelConnector : public TMMNonVisualComponent
{
public:
    // The places a target can take.
    enum TTargetSlot
    {
        tsLevel1,
        tsLevel2,
        tsMeter1,
        tsMeter2,
        TargetSlotCount
    };

    explicit TMMCustomLevelConnector(TComponent* AOwner);
    ~TMMCustomLevelConnector() override;

    // In milliseconds, above 0; the timer polls no faster than every 25 ms.
    int Interval() const { return interval; }
    void SetInterval(int Value);
    // Polls on the timer; otherwise once on every change of what the connector reads or feeds.
    bool AutoTrigger() const { return autoTrigger; }
    void SetAutoTrigger(bool Value);
    bool Enabled() const { return enabled; }
    void SetEnabled(bool Value);

    // With two levels (or meters) the first shows the left channel and the second the right; a
    // single first one shows both together. A target held by the other slot of its pair is refused.
    TMMLevelTarget* Target(TTargetSlot Slot) const { return targets[Slot].Target; }
    void SetTarget(TTargetSlot Slot, TMMLevelTarget* Value);
    TMMLevelTarget* Level1() const { return Target(tsLevel1); }
    void SetLevel1(TMMLevelTarget* Value) { SetTarget(tsLevel1, Value); }
    TMMLevelTarget* Level2() const { return Target(tsLevel2); }
    void SetLevel2(TMMLevelTarget* Value) { SetTarget(tsLevel2, Value); }
    TMMLevelTarget* Meter1() const { return Target(tsMeter1); }
    void SetMeter1(TMMLevelTarget* Value) { SetTarget(tsMeter1, Value); }
    TMMLevelTarget* Meter2() const { return Target(tsMeter2); }
    void SetMeter2(TMMLevelTarget* Value) { SetTarget(tsMeter2, Value); }

    // Reads the source and feeds the targets, then OnPoll.
    virtual void Trigger();
    virtual void GetValues(int& Left, int& Right, int& Both);

    void Loaded() override;

    TNotifyEvent OnPoll;

protected:
    void Notification(TComponent* AComponent) override;
    // Forgets the last reading.
    virtual void ResetConnector() { hasLastReading = false; }
    virtual void TriggerIfManual();
    // After any change of what the connector reads or feeds.
    virtual void ConnectorChanged();
    // A connector polls on the timer only outside the design state.
    void DesigningChanged(bool Value) override;

    // The last raw reading of the source, for telling a change.
    struct TReading
    {
        std::int32_t Both;
        std::int32_t Left;
        std::int32_t Right;
        bool operator==(const TReading&) const = default;
    };
    // Stores the reading; whether it differs from the last one or is the first.
    bool StoreReading(const TReading& Reading);

private:
    struct TSlot
    {
        TMMLevelTarget* Target = nullptr;
        TComponent* Component = nullptr;
    };
    static void Poll(TSharedTimerClient* Client, void* Data);
    void AddTimerClient();
    void HandlePoll();
    friend class TMMConnectorWindow;

    TSharedTimerClient* timerClient = nullptr;
    int interval = 25;
    std::array<TSlot, TargetSlotCount> targets;
    bool autoTrigger = true;
    // Read by the timer's thread.
    std::atomic<bool> enabled = true;
    std::atomic<bool> ready = true;
    // Names the connector in its poll messages, so that a message left queued for a freed
    // connector reaches no other one.
    std::uint64_t serial;
    TReading lastReading{};
    bool hasLastReading = false;
};
