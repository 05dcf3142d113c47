// Starting playback of the 2048 x 16 score, as the window's thread pays for it: the play action's
// own work (play order, ports, channel set-ups, the first bars) from the first bar and from the last,
// and, on the built-in synthesizer while its GM sound font is still being read, the start, the first
// MIDI timer tick after it (the first call that meets the dispatcher playing) and the stop with the
// ports closed. All in milliseconds of wall time on this thread.
#include "bench/support/BenchScores.h"
#include "midi/uMidi.h"
#include "platform/midi/BuiltInSynth.h"
#include "platform/midi/CaptureDevice.h"
#include "platform/midi/MidiLibrary.h"
#include "platform/midi/SequencerDevices.h"
#include "score/Variables.h"
#include "score/uPartition.h"

#include <benchmark/benchmark.h>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The 2048 x 16 world at 120 bpm, playing on the one device given.
void UseWorldOn(MidiOutDevice device)
{
    // No port may be open while the devices change; the engine keeps playing on device 0.
    if (Midi)
        Midi->CloseOutputPorts();
    MidiDeviceList devices;
    devices.Outputs.push_back(std::move(device));
    SetMidiDevices(std::move(devices));
    UseWorld(2048, 16);
    CurrentScore->Tempo = 120;
}

void PutCursorAt(int bar)
{
    CurrentScore->SetCursorBar(bar);
    CurrentScore->SetCursorBeat(1);
}

void DropWorldOn()
{
    DropWorld();
    SetMidiDevices(DefaultMidiDevices({}));
}

// The play action's work, on a capture device that takes events at once: from bar 1, and from bar
// 2048 (after the mix changes of every bar before it).
void BM_PlaybackStartUiTime(benchmark::State& state)
{
    CaptureDevice capture;
    UseWorldOn(capture.Output());
    PutCursorAt(int(state.range(0)));
    const double cpuStart = ThreadCpuSeconds();
    for (auto _ : state) {
        const auto start = Clock::now();
        Midi->StartPlayback(CurrentScore);
        state.SetIterationTime(MillisecondsSince(start) / 1000);
        state.PauseTiming();
        Midi->StopPlayback();
        PutCursorAt(int(state.range(0)));
        state.ResumeTiming();
    }
    state.counters["cpu_ms_per_start_and_stop"] =
        1000 * (ThreadCpuSeconds() - cpuStart) / double(state.iterations());
    DropWorldOn();
}
BENCHMARK(BM_PlaybackStartUiTime)->Arg(1)->Arg(2048)->UseManualTime()->Unit(benchmark::kMillisecond);

// The first play after the program started: the built-in synthesizer's sound font is read afresh
// for each iteration, and the window's thread starts, ticks once and stops while it is read.
void BM_PlaybackStartWhileFontLoads(benchmark::State& state)
{
    double start = 0, tick = 0, stop = 0;
    for (auto _ : state) {
        const TSoundFontSource fonts(ReadGMSoundFont);
        UseWorldOn(TBuiltInSynth(fonts).Device());
        PutCursorAt(1);
        auto phase = Clock::now();
        Midi->StartPlayback(CurrentScore);
        start += MillisecondsSince(phase);
        phase = Clock::now();
        PlaybackTimerTicks();
        tick += MillisecondsSince(phase);
        phase = Clock::now();
        Midi->StopPlayback();
        Midi->CloseOutputPorts();
        stop += MillisecondsSince(phase);
        state.PauseTiming();
        fonts.WaitForFont();
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["start_ms"] = start / n;
    state.counters["first_tick_ms"] = tick / n;
    state.counters["stop_close_ms"] = stop / n;
    DropWorldOn();
}
BENCHMARK(BM_PlaybackStartWhileFontLoads)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
