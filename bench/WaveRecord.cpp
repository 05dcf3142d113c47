#include "audio/MMWRec.h"
#include "bench/allocations/CountedAllocations.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr std::int64_t RecordedBytes = 256 << 20;
constexpr std::uint32_t BufferBytes = 2048;

std::filesystem::path BenchFolder()
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "fretscript_bench_record";
    std::filesystem::create_directories(folder);
    return folder;
}

// 256 MiB recorded through the recorder's own chain, 2048 bytes a buffer as the wave input hands
// them on: the buffers are fed to the wave file directly, the fake device being slower than the
// disk. Each run creates the file, writes every buffer and completes it.
void BM_Record256MiBThroughTheRecordersChain(benchmark::State& state)
{
    const std::string path = (BenchFolder() / "recorded.wav").string();
    TMMWaveRecorder recorder(nullptr);
    recorder.SetSampleRate(44100);
    recorder.SetMode(mStereo);
    recorder.SetBitLength(b16Bit);
    recorder.SetFileName(path);
    TMMWaveFile& file = recorder.WaveFile();
    std::vector<char> data(BufferBytes);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = char(i * 31);
    TWaveHdr header{};
    header.lpData = data.data();
    header.dwBufferLength = BufferBytes;
    long perBuffer = 0;
    for (auto _ : state) {
        file.Opened();
        file.Started();
        const long before = AllocationsSoFar();
        for (std::int64_t written = 0; written < RecordedBytes; written += BufferBytes) {
            header.dwBytesRecorded = BufferBytes;
            file.BufferReady(&header);
        }
        perBuffer = AllocationsSoFar() - before;
        file.Closed();
    }
    state.SetBytesProcessed(state.iterations() * RecordedBytes);
    state.counters["allocations"] = double(perBuffer);
    std::filesystem::remove(path);
}
BENCHMARK(BM_Record256MiBThroughTheRecordersChain)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same 256 MiB written by dd into the same folder, for comparison.
void BM_Dd256MiB(benchmark::State& state)
{
    const std::string path = (BenchFolder() / "dd.bin").string();
    const std::string command = "dd if=/dev/zero of=" + path + " bs=1M count=256 2>/dev/null";
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("dd failed");
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetBytesProcessed(state.iterations() * RecordedBytes);
    std::filesystem::remove(path);
}
BENCHMARK(BM_Dd256MiB)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
