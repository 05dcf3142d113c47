// Playback of the 2048 x 16 score at 120 bpm in real time, the main window's two 100 ms timers run by
// hand on this thread: the share of this thread's CPU time in the wall time (goal: under 5 %), and the
// lateness of the events at the capture port against a plain loop that sleeps to the same deadlines
// at the same time (goals: median under 0.5 ms, 99th percentile within 1.2 times the loop's).
#include "bench/support/BenchScores.h"
#include "midi/uMidi.h"
#include "midi/uMxMidiDef.h"
#include "platform/midi/CaptureDevice.h"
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

double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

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

void BM_PlaybackRealTime(benchmark::State& state)
{
    const auto seconds = std::chrono::seconds(state.range(0));
    CaptureDevice capture;
    MidiDeviceList devices;
    devices.Outputs.push_back(capture.Output());
    SetMidiDevices(std::move(devices));
    DropWorld(); // the engine chooses its device when it is created
    UseWorld(2048, 16);
    CurrentScore->Tempo = 120;
    CurrentScore->SetCursorBar(1);
    CurrentScore->SetCursorBeat(1);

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
            // The MIDI timer's tick, then the display timer's.
            const double position = GetPosition(Midi->Clock, 0);
            for (int port = 1; port <= MidiPortCount; ++port)
                if (Midi->Piles[std::size_t(port)]->TrackCount > 0)
                    Midi->Piles[std::size_t(port)]->SendDueEvents(position);
            Midi->PlaybackTick();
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
    DropWorld();
    SetMidiDevices(DefaultMidiDevices({}));
}
BENCHMARK(BM_PlaybackRealTime)->Arg(6)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace
