#include "audio/MMDSPMtr.h"

#include "FakeTimerService.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The meter in place on a clock the test sets, under timers the test ticks: four 25 ms ticks of
// the shared timer make one 100 ms sample.
class DSPMeter : public ::testing::Test
{
protected:
    DSPMeter() { SetDSPMeter(&meter); }
    ~DSPMeter() override { SetDSPMeter(nullptr); }

    void Sample() { service.Fire(4); }

    TFakeTimerService service;
    std::uint32_t now = 0;
    TMMDSPMeter meter{[this] { return now; }};
};

// One step of a device's work: at a time, a buffer's processing begins or ends, or the meter
// takes its sample and shows the load.
struct TStep
{
    enum
    {
        Begin,
        End,
        Sample
    } what;
    std::uint32_t at;
    int load = 0;
};

// The loads below are worked out from smoothed = busy x 0.1 + smoothed x 0.9 + 0.05, truncated.
TEST_F(DSPMeter, MeasuresTheShareOfEachWindowSpentProcessing)
{
    const struct
    {
        std::string what;
        std::vector<TStep> steps;
    } cases[] = {
        // 5.05, then 5 + 4.545 + 0.05 = 9.595.
        {"half of two windows",
         {{TStep::Begin, 20},
          {TStep::End, 70},
          {TStep::Sample, 100, 5},
          {TStep::Begin, 150},
          {TStep::End, 200},
          {TStep::Sample, 200, 9}}},
        // 20 ms before the sample and 30 after it: 2.05, then 3 + 1.845 + 0.05 = 4.895.
        {"a buffer across a sample",
         {{TStep::Begin, 80}, {TStep::Sample, 100, 2}, {TStep::End, 130}, {TStep::Sample, 200, 4}}},
        // Only the outer pair counts: 50 ms, 5.05.
        {"nested buffers",
         {{TStep::Begin, 10},
          {TStep::Begin, 20},
          {TStep::End, 30},
          {TStep::End, 60},
          {TStep::Sample, 100, 5}}},
        // 10.05, 10 + 9.045 + 0.05 = 19.095, then an idle window: 17.1855 + 0.05.
        {"a full window, then an idle one",
         {{TStep::Begin, 0},
          {TStep::Sample, 100, 10},
          {TStep::Sample, 200, 19},
          {TStep::End, 200},
          {TStep::Sample, 300, 17}}},
        // The clock wraps inside the buffer: 40 ms, 4.05.
        {"across the clock's wrap", {{TStep::Begin, 0xFFFFFFEC}, {TStep::End, 20}, {TStep::Sample, 50, 4}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        now = 0;
        meter.DeviceStarted();
        for (const TStep& step : c.steps) {
            now = step.at;
            if (step.what == TStep::Begin)
                MeterBufferBegin();
            else if (step.what == TStep::End)
                MeterBufferEnd();
            else {
                Sample();
                EXPECT_EQ(meter.Load(), step.load) << "at " << step.at;
            }
        }
        meter.DeviceStopped();
        EXPECT_TRUE(service.Events().empty());
    }
}

TEST_F(DSPMeter, SamplesOnlyWhileADeviceRuns)
{
    // Before any device starts, buffers are not measured and no timer runs.
    MeterBufferBegin();
    now = 60;
    MeterBufferEnd();
    EXPECT_TRUE(service.Events().empty());

    // Two devices share the one sampling client, at 100 ms on the 25 ms timer.
    MeterDeviceStarted();
    MeterDeviceStarted();
    ASSERT_EQ(service.Events().size(), 1u);
    EXPECT_EQ(service.Events().begin()->second.PeriodMs, 25);
    service.Fire(3);
    MeterBufferBegin();
    now = 90;
    MeterBufferEnd();
    service.Fire(1);
    EXPECT_EQ(meter.Load(), 3); // 30 ms: 3.05

    // The first stop keeps it sampling; the second ends it.
    MeterDeviceStopped();
    EXPECT_EQ(service.Events().size(), 1u);
    MeterDeviceStopped();
    EXPECT_TRUE(service.Events().empty());
    // A stop too many changes nothing.
    MeterDeviceStopped();

    // Starting again starts from nothing: one idle window leaves 0.05.
    MeterDeviceStarted();
    Sample();
    EXPECT_EQ(meter.Load(), 0);
    MeterDeviceStopped();
}

// A steady load is shown rounded once the smoothing settles, not truncated: 57 ms of every window
// settles at 57 + 0.5 (the 0.05 a sample adds, over the 0.1 a sample takes of the new window), and
// after sixty windows stands at 57.5 x (1 - 0.9^60) = 57.397, shown as 57; truncated without the half,
// 57 x (1 - 0.9^60) = 56.898 would show 56.
TEST_F(DSPMeter, ASteadyLoadIsShownRounded)
{
    meter.DeviceStarted();
    for (std::uint32_t window = 0; window < 60; ++window) {
        now = window * 100;
        MeterBufferBegin();
        now += 57;
        MeterBufferEnd();
        now = window * 100 + 100;
        Sample();
    }
    EXPECT_EQ(meter.Load(), 57);
    meter.DeviceStopped();
}

// Once the meter is taken away, the hooks reach it no more: a device's start, a buffer and its stops
// neither measure nor stop the sampling the meter had started itself.
TEST_F(DSPMeter, HooksLeaveAMeterAloneOnceItIsTakenAway)
{
    meter.DeviceStarted();
    SetDSPMeter(nullptr);
    MeterDeviceStarted();
    MeterBufferBegin();
    now = 50;
    MeterBufferEnd();
    MeterDeviceStopped();
    MeterDeviceStopped();
    EXPECT_EQ(service.Events().size(), 1u);
    now = 100;
    Sample();
    // The idle window alone: 0.05.
    EXPECT_EQ(meter.Load(), 0);
    meter.DeviceStopped();
    EXPECT_TRUE(service.Events().empty());
}

} // namespace
