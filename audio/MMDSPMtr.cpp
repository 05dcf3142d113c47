/*
 * Turns the time spent between buffer begin and end calls into a smoothed percentage. The calls
 * add up busy milliseconds under the mutex, and the shared timer's Update folds each window into
 * the average and clears it. The hooks at the end forward to the meter last given to SetDSPMeter.
 * The timer client is added and removed outside the mutex, as taking the two locks in opposite
 * orders could deadlock.
 */
#include "audio/MMDSPMtr.h"

#include "audio/MMTimer.h"

#include <atomic>
#include <chrono>
#include <utility>

namespace {

std::atomic<TMMDSPMeter*> meter = nullptr;

std::uint32_t SteadyMilliseconds()
{
    using namespace std::chrono;
    // The unsigned difference of two readings survives the wrap: from 0xFFFFFFFE to 3 is 5.
    return std::uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace

TMMDSPMeter::TMMDSPMeter(TMeterClock Clock) : clock(Clock ? std::move(Clock) : SteadyMilliseconds) {}

TMMDSPMeter::~TMMDSPMeter()
{
    RemoveSharedTimerClient(client);
}

void TMMDSPMeter::DeviceStarted()
{
    {
        std::lock_guard lock(mutex);
        if (++activeCount > 1)
            return;
        busy = start = 0;
        nesting = 0;
        smoothed = 0;
        load = 0;
    }
    client = AddSharedTimerClient(UpdateInterval, false, &TMMDSPMeter::Update, this);
}

void TMMDSPMeter::DeviceStopped()
{
    {
        std::lock_guard lock(mutex);
        // A stop without a start is ignored, so the count never goes negative.
        if (activeCount == 0 || --activeCount > 0)
            return;
    }
    RemoveSharedTimerClient(std::exchange(client, nullptr));
}

void TMMDSPMeter::BufferBegin()
{
    std::lock_guard lock(mutex);
    if (activeCount > 0 && ++nesting == 1)
        start = clock();
}

void TMMDSPMeter::BufferEnd()
{
    std::lock_guard lock(mutex);
    // Only the outermost end adds time, so nested buffers are not counted twice.
    if (activeCount > 0 && nesting > 0 && --nesting == 0)
        busy += clock() - start;
}

int TMMDSPMeter::Load() const
{
    std::lock_guard lock(mutex);
    return load;
}

void TMMDSPMeter::Update(TSharedTimerClient*, void* Data)
{
    static_cast<TMMDSPMeter*>(Data)->Update();
}

void TMMDSPMeter::Update()
{
    std::lock_guard lock(mutex);
    // A buffer still in processing counts up to now, and on from now in the next window.
    if (nesting > 0) {
        const std::uint32_t now = clock();
        busy += now - start;
        start = now;
    }
    // Busy milliseconds of the 100 are the percentage. The 0.05 added at each sample settles at one
    // half, so that truncating a steady load rounds it.
    smoothed = float(busy) * 0.1f + smoothed * 0.9f + 0.05f;
    // A steady 50 busy milliseconds settles at 5.05 / 0.1 = 50.5, shown as 50.
    load = int(smoothed);
    busy = 0;
}

void SetDSPMeter(TMMDSPMeter* Meter)
{
    meter = Meter;
}

void MeterDeviceStarted()
{
    if (TMMDSPMeter* m = meter)
        m->DeviceStarted();
}

void MeterDeviceStopped()
{
    if (TMMDSPMeter* m = meter)
        m->DeviceStopped();
}

void MeterBufferBegin()
{
    if (TMMDSPMeter* m = meter)
        m->BufferBegin();
}

void MeterBufferEnd()
{
    if (TMMDSPMeter* m = meter)
        m->BufferEnd();
}
