#include "audio/MMCCon.h"

#include "audio/MMTimer.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Messages.h"

#include <map>
#include <utility>

namespace {

// Asks the user-interface thread to poll the connector named in LParam.
constexpr UINT MM_CONNECTOR_POLL = 0x800A;

} // namespace

// The one hidden window through which every connector's polls reach the user-interface thread.
// It exists while a connector does.
class TMMConnectorWindow
{
public:
    static std::uint64_t Join(TMMCustomLevelConnector* Connector)
    {
        if (connectors.empty())
            handle = AllocateHWnd([](TMessage& Message) { Handle(Message); });
        connectors[++lastSerial] = Connector;
        return lastSerial;
    }

    // Polls still queued for the connector find it gone and are dropped; those of the others
    // stay queued.
    static void Leave(std::uint64_t Serial)
    {
        connectors.erase(Serial);
        if (connectors.empty())
            DeallocateHWnd(std::exchange(handle, 0));
    }

    static bool Post(std::uint64_t Serial)
    {
        return PostMessage(handle, MM_CONNECTOR_POLL, 0, static_cast<LPARAM>(Serial));
    }

private:
    static void Handle(TMessage& Message)
    {
        if (Message.Msg != MM_CONNECTOR_POLL)
            return;
        const auto found = connectors.find(static_cast<std::uint64_t>(Message.LParam));
        if (found != connectors.end())
            found->second->HandlePoll();
    }

    static inline HWND handle = 0;
    // User-interface thread only. Serials are never used again.
    static inline std::map<std::uint64_t, TMMCustomLevelConnector*> connectors;
    static inline std::uint64_t lastSerial = 0;
};

TMMCustomLevelConnector::TMMCustomLevelConnector(TComponent* AOwner)
    : TMMNonVisualComponent(AOwner), serial(TMMConnectorWindow::Join(this))
{
    if (!Designing())
        AddTimerClient();
}

void TMMCustomLevelConnector::AddTimerClient()
{
    timerClient = AddSharedTimerClient(interval, !autoTrigger, &Poll, this);
}

void TMMCustomLevelConnector::DesigningChanged(bool Value)
{
    TMMNonVisualComponent::DesigningChanged(Value);
    // Designed, the connector rests: its polls would cover the sample levels its bars show, and the
    // writers leave the timer alone. Run again, it polls as Interval and AutoTrigger now say.
    if (Value) {
        RemoveSharedTimerClient(std::exchange(timerClient, nullptr));
    } else if (!timerClient) {
        AddTimerClient();
    }
}

TMMCustomLevelConnector::~TMMCustomLevelConnector()
{
    BeginDestroy();
    // Once removed the timer calls Poll no more: its calls run under the lock that removing takes.
    RemoveSharedTimerClient(timerClient);
    TMMConnectorWindow::Leave(serial);
}

void TMMCustomLevelConnector::Poll(TSharedTimerClient*, void* Data)
{
    auto* connector = static_cast<TMMCustomLevelConnector*>(Data);
    if (connector->enabled && connector->ready.exchange(false) &&
        !TMMConnectorWindow::Post(connector->serial))
        connector->ready = true;
}

void TMMCustomLevelConnector::HandlePoll()
{
    try {
        Trigger();
    } catch (...) {
        // A poll that fails stops this connector's polling: its ready flag stays cleared.
        Application->HandleException();
        return;
    }
    ready = true;
}

void TMMCustomLevelConnector::SetInterval(int Value)
{
    if (Value <= 0)
        throw EMMLevelConnectorError("Interval should be > 0");
    if (StoreChanged(interval, Value) && !Designing())
        SetSharedTimerClientInterval(timerClient, interval);
}

void TMMCustomLevelConnector::SetAutoTrigger(bool Value)
{
    if (!StoreChanged(autoTrigger, Value) || Designing())
        return;
    if (autoTrigger)
        ResumeSharedTimerClient(timerClient);
    else
        PauseSharedTimerClient(timerClient);
}

void TMMCustomLevelConnector::SetEnabled(bool Value)
{
    if (enabled.exchange(Value) != Value)
        ConnectorChanged();
}

void TMMCustomLevelConnector::SetTarget(TTargetSlot Slot, TMMLevelTarget* Value)
{
    // The other slot of the pair: level 1 and 2, meter 1 and 2.
    const TTargetSlot partner = TTargetSlot(Slot ^ 1);
    if (Value && targets[partner].Target == Value)
        return;
    targets[Slot] = {Value, Value ? &Value->TargetComponent() : nullptr};
    if (Value)
        targets[Slot].Component->FreeNotification(this);
    ConnectorChanged();
}

void TMMCustomLevelConnector::Notification(TComponent* AComponent)
{
    TMMNonVisualComponent::Notification(AComponent);
    for (int slot = 0; slot < TargetSlotCount; ++slot)
        if (targets[slot].Component == AComponent)
            SetTarget(TTargetSlot(slot), nullptr);
}

void TMMCustomLevelConnector::Loaded()
{
    TMMNonVisualComponent::Loaded();
    ConnectorChanged();
}

void TMMCustomLevelConnector::ConnectorChanged()
{
    for (const TSlot& slot : targets)
        if (slot.Target)
            slot.Target->SetBitLength(b16Bit);
    ResetConnector();
    TriggerIfManual();
}

void TMMCustomLevelConnector::TriggerIfManual()
{
    if (!autoTrigger)
        Trigger();
}

void TMMCustomLevelConnector::GetValues(int& Left, int& Right, int& Both)
{
    Left = Right = Both = 0;
}

void TMMCustomLevelConnector::Trigger()
{
    if (Loading())
        return;
    int left = 0;
    int right = 0;
    int both = 0;
    GetValues(left, right, both);
    // A single first target of a pair shows both channels together.
    const auto feed = [&](TTargetSlot first) {
        TMMLevelTarget* second = targets[first + 1].Target;
        if (TMMLevelTarget* target = targets[first].Target)
            target->SetValue(second ? left : both);
        if (second)
            second->SetValue(right);
    };
    feed(tsLevel1);
    feed(tsMeter1);
    if (OnPoll)
        OnPoll(this);
}

bool TMMCustomLevelConnector::StoreReading(const TReading& Reading)
{
    const bool changed = !hasLastReading || !(Reading == lastReading);
    lastReading = Reading;
    hasLastReading = true;
    return changed;
}
