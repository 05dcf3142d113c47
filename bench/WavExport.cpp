// The WAV export without a sound card.
// The synthesizer loopback: the CPU time of rendering the built-in synthesizer and turning its output
// into 11025 Hz 8-bit mono, per second of sound, as a share of one core, while a six-note chord
// rings (goal: under 3 %).
// The recorder on the user-interface thread while the 2048 x 16 score plays: the time the thread
// spends on each recorded buffer of 2048 bytes, handed to it by the loopback (goal: under 50 us).
#include "audio/MMWRec.h"
#include "bench/support/BenchScores.h"
#include "dialogs/DlgWaveExportSetup.h"
#include "midi/uMidi.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/SynthLoopback.h"
#include "platform/midi/BuiltInSynth.h"
#include "platform/midi/CaptureDevice.h"
#include "platform/midi/MidiLibrary.h"
#include "platform/midi/SequencerDevices.h"
#include "platform/os/Paths.h"
#include "platform/ui/Forms.h"
#include "score/Variables.h"
#include "score/uPartition.h"
#include "tests/support/ManualPace.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;

// An open E chord on a nylon guitar, struck again every second.
void StrikeChord(MidiOutput& synth)
{
    synth.Send({0xC0, 24, 0});
    for (const std::uint8_t note : {40, 47, 52, 56, 59, 64}) {
        synth.Send({0x80, note, 0});
        synth.Send({0x90, note, 100});
    }
}

void BM_SynthLoopbackCpu(benchmark::State& state)
{
    TManualPace pace;
    const auto line = MakeRecordingLine(nullptr, pace.Maker());
    const std::unique_ptr<MidiOutput> synth = BuiltInSynthDevice().Open();
    std::unique_ptr<TWaveCapture> capture;
    if (!synth || line->Open(0, {1, 11025, 8}, 0, capture) != CaptureDone ||
        !BuiltInSoundFonts().WaitForFont()) {
        state.SkipWithError("no synthesizer");
        return;
    }
    std::vector<std::vector<std::uint8_t>> bytes(10, std::vector<std::uint8_t>(2048));
    std::vector<TCaptureBuffer> buffers(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        buffers[i] = {bytes[i].data(), bytes[i].size(), 0};
        capture->AddBuffer(&buffers[i]);
    }
    capture->Start();
    double cpu = 0;
    for (auto _ : state) {
        StrikeChord(*synth);
        const double before = ThreadCpuSeconds();
        for (int step = 0; step < 100; ++step) {
            pace.Advance(10ms);
            while (TCaptureBuffer* done = capture->NextDone())
                capture->AddBuffer(done);
        }
        cpu += ThreadCpuSeconds() - before;
    }
    capture->Stop();
    // Each iteration renders one second of sound.
    state.counters["core_percent"] = 100 * cpu / double(state.iterations());
}
BENCHMARK(BM_SynthLoopbackCpu)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_RecordedBufferUiTime(benchmark::State& state)
{
    CaptureDevice capture;
    MidiDeviceList devices;
    devices.Outputs.push_back(capture.Output());
    SetMidiDevices(std::move(devices));
    DropWorld();
    UseWorld(2048, 16);
    CurrentScore->Tempo = 120;
    CurrentScore->SetCursorBar(1);
    CurrentScore->SetCursorBeat(1);

    TManualPace pace;
    const auto mixer = MakeAlsaMixer("hw:99");
    const auto line = MakeRecordingLine(nullptr, pace.Maker());
    SetMixerService(mixer.get());
    SetWaveInService(line.get());
    const std::string file = "/tmp/bench-wav-export-" + std::to_string(getpid()) + ".wav";
    {
        TMMWaveRecorder recorder(nullptr);
        SetUpExportRecorder(recorder);
        recorder.SetFileName(file);
        recorder.Record();
        Midi->StartPlayback(CurrentScore);
        // One buffer of 2048 frames at 11025 Hz every 186 ms; the MIDI timers tick meanwhile.
        const auto bufferTime = std::chrono::microseconds(2048 * 1000000LL / 11025);
        double spent = 0;
        for (auto _ : state) {
            PlaybackTimerTicks();
            pace.Advance(bufferTime);
            const auto start = std::chrono::steady_clock::now();
            Application->ProcessMessages();
            spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            state.SetIterationTime(spent);
            spent = 0;
        }
        Midi->StopPlayback();
        recorder.Stop();
    }
    // The buffers the recorder wrote, to show that each iteration recorded one.
    state.counters["buffers_written"] = double(std::filesystem::file_size(file) / 2048);
    DeleteFile(file);
    SetWaveInService(nullptr);
    SetMixerService(nullptr);
    DropWorld();
    SetMidiDevices(DefaultMidiDevices({}));
}
BENCHMARK(BM_RecordedBufferUiTime)->Iterations(200)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
