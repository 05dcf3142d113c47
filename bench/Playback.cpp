// Playback of the 2048 x 16 score at 120 bpm in real time, the main window's two 100 ms timers run by
// hand on this thread: the share of this thread's CPU time in the wall time (goal: under 5 %), and the
// lateness of the events at the capture port against a plain loop that sleeps to the same deadlines
// at the same time (goals: median under 0.5 ms, 99th percentile within 1.2 times the loop's).
// And a mixer's volume change while that score plays: the time from the call to the capture port
// receiving it (goal: under 1 ms).
#include "bench/support/BenchScores.h"
#include "midi/uMidi.h"
#include "platform/midi/CaptureDevice.h"
#include "platform/midi/MidiLibrary.h"
#include "platform/midi/MidiTimeSource.h"
#include "platform/midi/SequencerDevices.h"
#include "score/Variables.h"
#include "score/uPartition.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto TimerPeriod = std::chrono::milliseconds(100);
constexpr auto EighthAt120 = std::chrono::milliseconds(250); // the world's beats are eighths

double Percentile(std::vector<double>& values, int percent)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() * std::size_t(percent) / 100];
}

// Sleeps to each eighth from the start until told to stop, and keeps how late each wake-up was.
void ReferenceLoop(Clock::time_point start, const std::atomic<bool>& stop, std::vector<double>& lateness)
{
    for (auto deadline = start + EighthAt120; !stop; deadline += EighthAt120) {
        std::this_thread::sleep_until(deadline);
        lateness.push_back(std::chrono::duration<double, std::milli>(Clock::now() - deadline).count());
    }
}

// The 2048 x 16 world at 120 bpm, its cursor on the first beat, with the capture device as the one
// output device.
void UseWorldOn(CaptureDevice& capture)
{
    MidiDeviceList devices;
    devices.Outputs.push_back(capture.Output());
    SetMidiDevices(std::move(devices));
    DropWorld(); // the engine chooses its device when it is created
    UseWorld(2048, 16);
    CurrentScore->Tempo = 120;
    CurrentScore->SetCursorBar(1);
    CurrentScore->SetCursorBeat(1);
}
// Frees the world before the capture device it plays on.
void DropWorldOn()
{
    DropWorld();
    SetMidiDevices(DefaultMidiDevices({}));
}

void BM_PlaybackRealTime(benchmark::State& state)
{
    const auto seconds = std::chrono::seconds(state.range(0));
    CaptureDevice capture;
    UseWorldOn(capture);

    double cpuShare = 0;
    std::vector<double> reference;
    for (auto _ : state) {
        capture.Clear();
        reference.clear();
        std::atomic<bool> stop = false;
        const double cpuStart = ThreadCpuSeconds();
        const auto wallStart = Clock::now();
        Midi->StartPlayback(CurrentScore);
        std::thread loop(ReferenceLoop, wallStart, std::cref(stop), std::ref(reference));
        for (auto next = wallStart + TimerPeriod; Clock::now() < wallStart + seconds; next += TimerPeriod) {
            std::this_thread::sleep_until(next);
            PlaybackTimerTicks();
        }
        const double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
        cpuShare = (ThreadCpuSeconds() - cpuStart) / wall;
        stop = true;
        loop.join();
        Midi->StopPlayback();
    }

    std::vector<double> lateness;
    for (const CaptureDevice::Captured& c : capture.Events())
        if (c.Message.Due > 0) // the notes silenced at the stop have no due time
            lateness.push_back(double(c.Sent - c.Message.Due) / 1000.0);
    state.counters["ui_cpu_percent"] = 100 * cpuShare;
    state.counters["events"] = double(lateness.size());
    state.counters["median_ms"] = Percentile(lateness, 50);
    state.counters["p99_ms"] = Percentile(lateness, 99);
    state.counters["ref_median_ms"] = Percentile(reference, 50);
    state.counters["ref_p99_ms"] = Percentile(reference, 99);
    DropWorldOn();
}
BENCHMARK(BM_PlaybackRealTime)->Arg(6)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

void BM_LiveVolumeWhilePlaying(benchmark::State& state)
{
    CaptureDevice capture;
    UseWorldOn(capture);
    Midi->StartPlayback(CurrentScore);
    const cPiste& track = *CurrentScore->FirstTrack;
    const MidiTimeSource& time = SteadyTimeSource();

    std::vector<double> delays;
    auto nextTick = Clock::now() + TimerPeriod;
    int level = 0;
    for (auto _ : state) {
        // A gauge drag: a change every 10 ms, with the dispatcher playing the dense score meanwhile.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (Clock::now() >= nextTick) {
            PlaybackTimerTicks();
            nextTick += TimerPeriod;
        }
        level = (level + 1) % 17;
        const int64_t called = time.NowMicroseconds();
        Midi->SendVolume(track, level);
        const std::vector<CaptureDevice::Captured> events = capture.Events();
        const auto received =
            std::find_if(events.rbegin(), events.rend(), [&](const CaptureDevice::Captured& c) {
                return (c.Message.Status & 0xF0) == 0xB0 && c.Message.Data1 == 7;
            });
        const double delay = received == events.rend() ? 1e9 : double(received->Sent - called);
        delays.push_back(delay);
        state.SetIterationTime(delay / 1e6);
        capture.Clear();
    }
    Midi->StopPlayback();
    state.counters["median_us"] = Percentile(delays, 50);
    state.counters["p99_us"] = Percentile(delays, 99);
    state.counters["max_us"] = delays.empty() ? 0 : delays.back();
    DropWorldOn();
}
BENCHMARK(BM_LiveVolumeWhilePlaying)->Iterations(300)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
