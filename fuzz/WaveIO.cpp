// Feeds arbitrary bytes, as a file, to the audio kit's WAVE reader: it must refuse what it cannot
// trust, and a file it accepts must describe data inside the file, in whole frames, that reads to
// its end and can be written again, its INFO values reading back the same.
#include "audio/MMWaveIO.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Files of this process's own, rewritten for every input and removed when the run ends.
std::string FuzzFile(const char* suffix)
{
    struct Cleanup
    {
        ~Cleanup()
        {
            std::remove(FuzzFile(".in").c_str());
            std::remove(FuzzFile(".out").c_str());
        }
    };
    static const Cleanup cleanup;
    return "/tmp/fretscript-fuzz-wave-" + std::to_string(::getpid()) + suffix;
}

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = FuzzFile(".in");
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    PMMWaveIORec rec = nullptr;
    if (WaveIOOpen(rec, path, MakeFourCC('W', 'A', 'V', 'E'), wioNamedFile) != wioNoError) {
        Check(rec == nullptr);
        return 0;
    }
    const TWaveFormatEx& format = *rec->Format;
    Check(format.nBlockAlign != 0 && format.nSamplesPerSec != 0 && format.nAvgBytesPerSec != 0);
    Check(rec->DataLength % format.nBlockAlign == 0);
    Check(std::uint64_t(rec->DataOffset) + rec->DataLength <= size);
    Check(rec->LastSample == rec->SampleCount);

    if (WaveIOReopen(rec) == wioNoError) {
        std::vector<char> buffer(4096);
        std::uint64_t total = 0;
        for (std::int32_t n; (n = WaveIORead(rec, buffer.data(), std::int32_t(buffer.size()))) > 0;)
            total += std::uint64_t(n);
        Check(total <= rec->DataLength + format.nBlockAlign);
        WaveIOSeek(rec, std::int32_t(rec->SampleCount / 2));
        FinishWaveFile(rec);
    }

    // What was read is written again; the written file must read back with the same values.
    PMMWaveIORec copy = nullptr;
    const std::string out = FuzzFile(".out");
    Check(WaveIONew(copy, rec->Format.get()) == wioNoError);
    copy->InfoList = rec->InfoList;
    copy->DispList = rec->DispList;
    if (CreateWaveFile(copy, out) == wioNoError && FinishWaveFile(copy) == wioNoError) {
        PMMWaveIORec back = nullptr;
        Check(WaveIOOpen(back, out, MakeFourCC('W', 'A', 'V', 'E'), wioNamedFile) == wioNoError);
        for (int i = 0; i < InfoChunkCount; ++i)
            Check(InfoListGetValue(back->InfoList, i) == InfoListGetValue(rec->InfoList, i));
        WaveIOFree(back);
    }
    WaveIOFree(copy);
    WaveIOFree(rec);
    return 0;
}
