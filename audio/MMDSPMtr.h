#pragma once

// The processing-load meter: the share of time the wave devices spend processing their buffers,
// sampled every 100 ms through the shared timer while a device runs and smoothed over the last
// second or so. The wave devices feed it through the four hooks below, which do nothing while no
// meter is in place; the program makes none, so they cost it nothing.

#include <cstdint>
#include <functional>
#include <mutex>

struct TSharedTimerClient;

// The time in milliseconds, as a count that wraps after 2^32.
using TMeterClock = std::function<std::uint32_t()>;

class TMMDSPMeter
{
public:
    // How often the load is sampled.
    static constexpr int UpdateInterval = 100;

    // Without a clock the meter reads the system's steady clock.
    explicit TMMDSPMeter(TMeterClock Clock = {});
    ~TMMDSPMeter();
    TMMDSPMeter(const TMMDSPMeter&) = delete;
    TMMDSPMeter& operator=(const TMMDSPMeter&) = delete;

    // The first device started starts the sampling from nothing; the last one stopped ends it.
    void DeviceStarted();
    void DeviceStopped();
    // A buffer's processing, which may nest; counted only while a device runs.
    void BufferBegin();
    void BufferEnd();

    // The smoothed load in percent of the time.
    int Load() const;

private:
    static void Update(TSharedTimerClient* Client, void* Data);
    void Update();

    TMeterClock clock;
    // Added and removed on the devices' thread, outside the lock: the shared timer calls Update
    // with its own lock held.
    TSharedTimerClient* client = nullptr;
    mutable std::mutex mutex;
    int activeCount = 0;
    // Milliseconds spent processing in the current sampling window.
    std::uint32_t busy = 0;
    // When the running measurement started, or was last sampled.
    std::uint32_t start = 0;
    int nesting = 0;
    float smoothed = 0;
    int load = 0;
};

// The meter the hooks feed; none takes it away.
void SetDSPMeter(TMMDSPMeter* Meter);

void MeterDeviceStarted();
void MeterDeviceStopped();
void MeterBufferBegin();
void MeterBufferEnd();

// Measures the processing of one buffer by the load meter, from its creation to its end, however
// the processing ends.
class TMeteredBuffer
{
public:
    TMeteredBuffer() { MeterBufferBegin(); }
    ~TMeteredBuffer() { MeterBufferEnd(); }
    TMeteredBuffer(const TMeteredBuffer&) = delete;
    TMeteredBuffer& operator=(const TMeteredBuffer&) = delete;
};
