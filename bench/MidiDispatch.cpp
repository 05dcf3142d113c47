/*
 * Plays notes in real time into a device that records them and reports how late they were sent.
 * Each round opens its own clock and port, queues everything before the clock starts, and waits
 * for the queue to drain; the figures pool the rounds.
 */
#include "platform/midi/CaptureDevice.h"
#include "platform/midi/MidiLibrary.h"
#include "platform/midi/SequencerDevices.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <thread>
#include <vector>

namespace {

// Scheduling accuracy of the dispatcher: 16 channels of dense notes (a note-on and a note-off per
// channel every sixteenth) played on the capture device, lateness = time sent - time due.
void BM_DispatchLateness(benchmark::State& state)
{
    const int bpm = int(state.range(0));
    const int sixteenths = 64; // four bars of 4/4
    CaptureDevice capture;
    MidiDeviceList devices;
    devices.Outputs.push_back(capture.Output());
    SetMidiDevices(std::move(devices));
    std::vector<double> lateness;
    for (auto _ : state) {
        // Lateness accumulates over the rounds, so events kept from the previous one would count
        // twice.
        capture.Clear();
        const int32_t clock = OpenMidiClock(0);
        // The tempo is in microseconds per quarter: 120 bpm gives 500000.
        SetMidiClockTempo(clock, uint32_t(60000000 / bpm));
        const int32_t port = OpenMidiOutPort(0, 0, clock);
        for (int step = 0; step < sixteenths; ++step)
            for (int channel = 0; channel < 16; ++channel) {
                // Times are deltas from the event before: only channel 0's note-on advances, by
                // 120 ticks from the second step on, so a step's 32 messages fall due together.
                PutMidiOutEvent(port,
                                {channel == 0 && step > 0 ? 120 : 0, uint8_t(0x90 | channel), 60, 100, 0});
                PutMidiOutEvent(port, {0, uint8_t(0x80 | channel), 60, 0, 0});
            }
        StartMidiClock(clock);
        while (MidiOutPending(port) > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        CloseMidiOutPort(port);
        CloseMidiClock(clock);
        for (const CaptureDevice::Captured& c : capture.Events())
            if (c.Message.Due > 0) // the closing note-offs have no due time
                lateness.push_back(double(c.Sent - c.Message.Due) / 1000.0);
    }
    // The percentiles below are picked by rank.
    std::sort(lateness.begin(), lateness.end());
    state.counters["median_ms"] = lateness[lateness.size() / 2];
    state.counters["p99_ms"] = lateness[lateness.size() * 99 / 100];
    state.counters["events"] = double(lateness.size());
    state.counters["p95_ms"] = lateness[lateness.size() * 95 / 100];
    state.counters["max_ms"] = lateness.back();
    // The capture device is local, so the list lets go of it before it is destroyed.
    SetMidiDevices(DefaultMidiDevices({}));
}
BENCHMARK(BM_DispatchLateness)->Arg(120)->Arg(240)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
