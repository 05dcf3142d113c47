// One tick of the tuner, ten of which come every second: the 60 notes' and 41 fine steps'
// magnitudes read from the peak detector, the needle moved, and the lamps, spectrum and needle
// drawn into the off-screen picture. The detector holds the spectrum of a low E with its second
// harmonic, recorded from a fake device.
#include "bench/support/BenchScores.h"
#include "platform/audio/FakeWaveIn.h"
#include "platform/ui/Forms.h"
#include "tools/DlgTuner.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <numbers>

namespace {

void TunerTick(benchmark::State& state)
{
    UseWorld(1, 1);
    TFakeWaveIn service;
    service.Generator = [](std::uint64_t frame, std::uint8_t* bytes, const TCaptureFormat& format) {
        const double t = 2 * std::numbers::pi * 82.41 * double(frame) / format.SampleRate;
        *bytes = std::uint8_t(std::lround(128 + 40 * std::sin(t) + 60 * std::sin(2 * t)));
    };
    {
        TFTuner tuner(nullptr);
        tuner.FormActivate();
        service.Advance(std::chrono::milliseconds(256));
        Application->ProcessMessages();
        for (auto _ : state)
            tuner.Timer1Timer();
        state.counters["chosen"] = tuner.ChosenNote();
    }
    DropWorld();
}
BENCHMARK(TunerTick)->Unit(benchmark::kMicrosecond);

} // namespace
