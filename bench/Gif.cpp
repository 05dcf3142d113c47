// GIF pictures: decoding and writing a 4096 x 4096 picture of 256 colours, and reducing a
// 1024 x 1024 true-colour picture by median cut and by popularity.
#include "widgets/RxGIF.h"
#include "widgets/RxGraph.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdlib>
#include <fstream>

namespace {

// Broad bands with grain, as a scanned or dithered picture has: long runs for the table to find,
// and enough noise that it fills and restarts.
TPalettePixels BandedPicture(int side)
{
    TPalettePixels pixels;
    pixels.width = pixels.height = side;
    for (int i = 0; i < 256; ++i)
        pixels.palette[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                             static_cast<std::uint8_t>(i * 7)};
    pixels.indices.resize(static_cast<std::size_t>(side) * side);
    std::uint32_t seed = 1;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            seed = seed * 1664525 + 1013904223;
            pixels.indices[static_cast<std::size_t>(y) * side + x] =
                static_cast<std::uint8_t>((x / 24 + y / 24) + (seed >> 30));
        }
    return pixels;
}

// A photograph-like picture: smooth gradients in all three channels with a little noise.
TTrueColorPixels PhotoPicture(int side)
{
    TTrueColorPixels pixels{side, side, {}};
    pixels.rgb.reserve(static_cast<std::size_t>(side) * side * 3);
    std::uint32_t seed = 7;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            seed = seed * 1664525 + 1013904223;
            const int noise = static_cast<int>(seed >> 29);
            pixels.rgb.push_back(static_cast<std::uint8_t>(x * 255 / side));
            pixels.rgb.push_back(static_cast<std::uint8_t>(y * 255 / side));
            pixels.rgb.push_back(static_cast<std::uint8_t>(((x + y) * 255 / (2 * side) + noise) & 0xFF));
        }
    return pixels;
}

std::string EncodedPicture()
{
    TGIFImage image;
    image.AppendFrame(BandedPicture(4096));
    return image.SaveToBytes();
}

void DecodeGif4096(benchmark::State& state)
{
    const std::string bytes = EncodedPicture();
    // Left for comparing other decoders on the same file.
    if (const char* path = std::getenv("FRETSCRIPT_GIF_BENCH_FILE"))
        std::ofstream(path, std::ios::binary) << bytes;
    for (auto _ : state) {
        TGIFImage image;
        image.LoadFromBytes(bytes);
        benchmark::DoNotOptimize(image.Frame(0).Pixels().indices.data());
    }
}
BENCHMARK(DecodeGif4096)->Unit(benchmark::kMillisecond);

void WriteGif4096(benchmark::State& state)
{
    const TPalettePixels pixels = BandedPicture(4096);
    for (auto _ : state) {
        TGIFImage image;
        image.AppendFrame(pixels);
        benchmark::DoNotOptimize(image.SaveToBytes());
    }
}
BENCHMARK(WriteGif4096)->Unit(benchmark::kMillisecond);

void Reduce1024(benchmark::State& state)
{
    const TTrueColorPixels pixels = PhotoPicture(1024);
    const auto method = static_cast<TReductionMethod>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(ReduceColors(pixels, method).indices.data());
}
BENCHMARK(Reduce1024)->Arg(rdMedianCut)->Arg(rdPopularity)->Unit(benchmark::kMillisecond);

} // namespace
