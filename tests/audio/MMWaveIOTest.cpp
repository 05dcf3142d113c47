#include "audio/MMWaveIO.h"

#include "tests/support/RiffBytes.h"
#include "tests/support/TempFolder.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using ImageBytes = std::vector<std::uint8_t>;

ImageBytes BytesOf(const TWaveFormatEx* format, int size)
{
    ImageBytes bytes(size);
    std::memcpy(bytes.data(), format, size);
    return bytes;
}

// A copy holds the record and, for a compressed format only, the extra bytes that follow it.
TEST(WaveFormatCopy, TakesTheExtraBytesOfCompressedFormatsOnly)
{
    struct Case
    {
        const char* name;
        ImageBytes stored;
        int size;
        ImageBytes copied;
    };
    const Case cases[] = {
        // PCM, mono, 8000 a second, 8 bits, claiming 2 extra bytes: the copy says none.
        {"PCM",
         {0x01, 0x00, 0x01, 0x00, 0x40, 0x1F, 0x00, 0x00, 0x40, 0x1F,
          0x00, 0x00, 0x01, 0x00, 0x08, 0x00, 0x02, 0x00, 0xAA, 0xBB},
         18,
         {0x01, 0x00, 0x01, 0x00, 0x40, 0x1F, 0x00, 0x00, 0x40, 0x1F, 0x00, 0x00, 0x01, 0x00, 0x08, 0x00,
          0x00, 0x00}},
        // Tag 2 with 2 extra bytes: all 20 bytes.
        {"compressed",
         {0x02, 0x00, 0x01, 0x00, 0x40, 0x1F, 0x00, 0x00, 0x00, 0x10,
          0x00, 0x00, 0x00, 0x01, 0x04, 0x00, 0x02, 0x00, 0xF4, 0x01},
         20,
         {0x02, 0x00, 0x01, 0x00, 0x40, 0x1F, 0x00, 0x00, 0x00, 0x10,
          0x00, 0x00, 0x00, 0x01, 0x04, 0x00, 0x02, 0x00, 0xF4, 0x01}},
    };
    for (const Case& c : cases) {
        // Kept as a format is kept in memory: the record first, its extra bytes after it.
        std::vector<TWaveFormatEx> storage(2);
        std::memcpy(storage.data(), c.stored.data(), c.stored.size());
        EXPECT_EQ(WaveFormatSize(storage.data()), c.size) << c.name;
        const TWaveFormatCopy copy = CopyWaveFormat(storage.data());
        ASSERT_NE(copy, nullptr) << c.name;
        EXPECT_EQ(BytesOf(copy.get(), c.size), c.copied) << c.name;
    }
    EXPECT_EQ(WaveFormatSize(nullptr), 0);
    EXPECT_EQ(CopyWaveFormat(nullptr), nullptr);
}

constexpr FOURCC WaveForm = MakeFourCC('W', 'A', 'V', 'E');

// The six fields of a format as a format chunk stores them.
std::string Fields(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint32_t byteRate,
                   std::uint16_t blockAlign, std::uint16_t bits)
{
    return Le16(tag) + Le16(channels) + Le32(rate) + Le32(byteRate) + Le16(blockAlign) + Le16(bits);
}

TWaveFormatEx Pcm(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits)
{
    const auto block = std::uint16_t(channels * bits / 8);
    return {WAVE_FORMAT_PCM, channels, rate, rate * block, block, bits, 0};
}

// A record the test owns.
struct Record
{
    PMMWaveIORec Rec = nullptr;
    ~Record() { WaveIOFree(Rec); }
    TMMWaveIORec* operator->() const { return Rec; }
};

// Creates a file for the format, writes the data in two parts and completes it.
void WriteWave(const std::string& path, const TWaveFormatEx* format, const std::string& data)
{
    Record rec;
    ASSERT_EQ(WaveIONew(rec.Rec, format), wioNoError);
    ASSERT_EQ(CreateWaveFile(rec.Rec, path), wioNoError);
    const std::size_t half = data.size() / 2;
    if (half > 0) {
        ASSERT_EQ(WaveIOWrite(rec.Rec, data.data(), std::int32_t(half)), std::int32_t(half));
    }
    if (data.size() > half) {
        ASSERT_EQ(WaveIOWrite(rec.Rec, data.data() + half, std::int32_t(data.size() - half)),
                  std::int32_t(data.size() - half));
    }
    ASSERT_EQ(FinishWaveFile(rec.Rec), wioNoError);
}

std::string ImageCounting(std::size_t n)
{
    std::string bytes(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        bytes[i] = char(i * 7);
    return bytes;
}

// A written file is its header, its data and what the format asks after it, byte for byte.
TEST(WaveFileIO, WritesTheHeaderTheDataAndTheTrailingChunks)
{
    const TempFolder folder;
    const TWaveFormatEx mono8 = Pcm(1, 11025, 8);
    // A compressed format with 32 extra bytes: 8000 samples a second in 4096 bytes.
    std::vector<TWaveFormatEx> compressed(3);
    compressed[0] = {2, 1, 8000, 4096, 256, 4, 32};
    std::string extra = ImageCounting(32);
    std::memcpy(reinterpret_cast<char*>(compressed.data()) + 18, extra.data(), 32);
    const std::string odd = ImageCounting(1001);
    const std::string blocks = ImageCounting(512);
    const struct
    {
        const char* name;
        const TWaveFormatEx* format;
        std::string data;
        std::string file;
        // Read back: the data runs to the end of the file or the next chunk, but for a pad byte.
        std::uint32_t dataRead, samples;
    } cases[] = {
        {"odd PCM data gets a pad byte", &mono8, odd,
         "RIFF" + Le32(1038) + "WAVE" + "fmt " + Le32(16) + Fields(1, 1, 11025, 11025, 1, 8) + "data" +
             Le32(1001) + odd + std::string(1, '\0'),
         1001, 1001},
        {"no data", &mono8, "",
         "RIFF" + Le32(36) + "WAVE" + "fmt " + Le32(16) + Fields(1, 1, 11025, 11025, 1, 8) + "data" + Le32(0),
         0, 0},
        // 512 bytes are 1000 samples at 4096 bytes for 8000 samples.
        {"compressed", compressed.data(), blocks,
         "RIFF" + Le32(594) + "WAVE" + "fmt " + Le32(50) + Fields(2, 1, 8000, 4096, 256, 4) + Le16(32) +
             extra + "data" + Le32(512) + blocks + "fact" + Le32(4) + Le32(1000),
         512, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.File("out.wav");
        WriteWave(path, c.format, c.data);
        EXPECT_EQ(ReadTestFile(path), c.file);
        Record rec;
        ASSERT_EQ(WaveIOOpen(rec.Rec, path, WaveForm, wioNamedFile), wioNoError);
        EXPECT_EQ(rec->DataLength, c.dataRead);
        EXPECT_EQ(rec->SampleCount, c.samples);
        EXPECT_EQ(rec->FileSize, c.file.size());
    }
}

// The data runs to the next chunk or the end of the file, in whole blocks, whatever its size says.
TEST(WaveFileIO, MeasuresTheDataAndNormalisesPcmFormats)
{
    const TempFolder folder;
    const std::string fmt16 = Chunk("fmt ", Fields(1, 1, 8000, 16000, 2, 16));
    const struct
    {
        const char* name;
        std::string file;
        std::uint32_t dataOffset, dataLength, samples;
        std::uint16_t blockAlign;
        std::uint32_t byteRate;
    } cases[] = {
        // A recording never completed: RIFF and data sizes 0, 11 bytes that reached the disk.
        {"sizes never completed",
         "RIFF" + Le32(0) + "WAVE" + fmt16 + "data" + Le32(0) + std::string(11, '\xFF'), 44, 10, 5, 2, 16000},
        // Measured in blocks of 3 (9 and 6 bytes), then kept in whole frames of 4.
        {"block align 3 for 16-bit stereo",
         Riff(Chunk("fmt ", Fields(1, 2, 8000, 24000, 3, 16)) + Chunk("data", ImageCounting(10))), 44, 8, 2,
         4, 32000},
        {"block align 3, 8 bytes",
         Riff(Chunk("fmt ", Fields(1, 2, 8000, 24000, 3, 16)) + Chunk("data", ImageCounting(8))), 44, 4, 1, 4,
         32000},
        // The data runs to the next chunk's header, but for the pad byte of its odd size.
        {"odd data before another chunk",
         Riff(Chunk("data", ImageCounting(5)) + Chunk("cue ", "abcd") +
              Chunk("fmt ", Fields(1, 1, 8000, 8000, 1, 8))),
         20, 5, 5, 1, 8000},
        // 4 bytes stated and 10 to the end of the file: the header of a next chunk would need 8 of
        // the 6 behind the stated size, so the data runs to the end.
        {"data size short of the file's end", Riff(fmt16 + "data" + Le32(4) + ImageCounting(10)), 44, 10, 5,
         2, 16000},
        // A data size left at 0, and another chunk straight after its header: no data at all.
        {"data size 0 before another chunk", Riff(fmt16 + "data" + Le32(0) + Chunk("cue ", "abcd")), 44, 0, 0,
         2, 16000},
        {"data size beyond the file", Riff(fmt16 + "data" + Le32(5000) + ImageCounting(7)), 44, 6, 3, 2,
         16000},
        {"RIFF size beyond the file", "RIFF" + Le32(5000) + "WAVE" + fmt16 + Chunk("data", ImageCounting(6)),
         44, 6, 3, 2, 16000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.File("in.wav");
        WriteTestFile(path, c.file);
        Record rec;
        ASSERT_EQ(WaveIOOpen(rec.Rec, path, WaveForm, wioNamedFile), wioNoError);
        EXPECT_EQ(rec->DataOffset, c.dataOffset);
        EXPECT_EQ(rec->DataLength, c.dataLength);
        EXPECT_EQ(rec->SampleCount, c.samples);
        EXPECT_EQ(rec->LastSample, c.samples);
        EXPECT_EQ(rec->Format->nBlockAlign, c.blockAlign);
        EXPECT_EQ(rec->Format->nAvgBytesPerSec, c.byteRate);
        EXPECT_EQ(rec->FileSize, c.file.size());
        EXPECT_EQ(rec->Handle, nullptr);
    }
}

TEST(WaveFileIO, RefusesMalformedFiles)
{
    const TempFolder folder;
    const std::string fmt = Chunk("fmt ", Fields(1, 1, 8000, 8000, 1, 8));
    const std::string data = Chunk("data", ImageCounting(8));
    const auto compressed = [&](std::uint16_t channels, std::uint32_t rate, std::uint32_t byteRate,
                                std::uint16_t blockAlign) {
        return Riff(Chunk("fmt ", Fields(2, channels, rate, byteRate, blockAlign, 4) + Le16(0)) + data);
    };
    const struct
    {
        const char* name;
        std::string file;
        int result;
    } cases[] = {
        {"empty", "", wioFileError},
        {"not RIFF", "RIFX" + Riff(fmt + data).substr(4), wioFileError},
        {"not WAVE", Riff(fmt + data).replace(8, 4, "AVI "), wioFileError},
        {"no format", Riff(data), wioInvalidWave},
        {"format shorter than its fields", Riff(Chunk("fmt ", Le16(1) + Le16(1) + Le32(8000)) + data),
         wioInvalidWave},
        // cbSize 32 in an 18-byte chunk: a copy would read 32 bytes beyond it.
        {"extra bytes beyond the format chunk",
         Riff(Chunk("fmt ", Fields(2, 1, 8000, 4096, 256, 4) + Le16(32)) + data), wioInvalidWave},
        {"no data chunk", Riff(fmt), wioInvalidWave},
        {"no data chunk, bytes after the format", Riff(fmt + ImageCounting(8)), wioInvalidWave},
        {"no channel", compressed(0, 8000, 4096, 256), wioInvalidWave},
        {"rate 0", compressed(1, 0, 4096, 256), wioInvalidWave},
        {"byte rate 0", compressed(1, 8000, 0, 256), wioInvalidWave},
        {"block align 0", compressed(1, 8000, 4096, 0), wioInvalidWave},
        {"PCM of 0 bits", Riff(Chunk("fmt ", Fields(1, 1, 8000, 8000, 1, 0)) + data), wioInvalidWave},
        // 65535 channels of 65535 bits: a block of 536,805,378 bytes, beyond its 16-bit field.
        {"PCM block beyond its field", Riff(Chunk("fmt ", Fields(1, 65535, 8000, 8000, 1, 65535)) + data),
         wioInvalidWave},
        // Blocks of 8192 bytes at 4,294,967,295 Hz: a byte rate beyond 32 bits.
        {"PCM byte rate beyond its field",
         Riff(Chunk("fmt ", Fields(1, 4096, 0xFFFFFFFF, 8000, 1, 16)) + data), wioInvalidWave},
        {"format chunk claiming 4 GiB",
         Riff(Chunk("fmt ", Fields(1, 1, 8000, 8000, 1, 8), 0xFFFFFFF0) + data), wioInvalidWave},
        {"data header cut short", Riff(fmt) + "data" + Le16(2), wioInvalidWave},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.File("bad.wav");
        WriteTestFile(path, c.file);
        Record rec;
        EXPECT_EQ(WaveIOOpen(rec.Rec, path, WaveForm, wioNamedFile), c.result);
        EXPECT_EQ(rec.Rec, nullptr);
        EXPECT_FALSE(WaveIOIsWaveFile(path, wioNamedFile));
        // The same bytes as an image in memory, allocated to their exact length so that reading
        // beyond them shows.
        ImageBytes image(c.file.begin(), c.file.end());
        EXPECT_EQ(WaveIOOpenMemory(rec.Rec, image.data(), std::uint32_t(image.size())), c.result);
        EXPECT_EQ(rec.Rec, nullptr);
    }
    Record rec;
    EXPECT_EQ(WaveIOOpenMemory(rec.Rec, nullptr, 44), wioFileError);
    EXPECT_EQ(WaveIOOpen(rec.Rec, folder.File("missing.wav"), WaveForm, wioNamedFile), wioFileError);
    EXPECT_EQ(WaveIOOpen(rec.Rec, folder.Path(), WaveForm, wioNamedFile), wioFileError);
    EXPECT_EQ(WaveIOOpen(rec.Rec, "", WaveForm, wioNamedFile), wioFileError);
    // An image is reached by its address, never by a name.
    WriteTestFile(folder.File("good.wav"), Riff(fmt + data));
    EXPECT_EQ(WaveIOOpen(rec.Rec, folder.File("good.wav"), WaveForm, wioMemory), wioFileError);
}

// Known INFO values and the DISP chunks are carried to the file written from the record; unknown
// INFO ids are dropped, and no value reads beyond its list.
TEST(WaveFileIO, CarriesInfoValuesAndDisplayChunks)
{
    const TempFolder folder;
    const std::string fmt = Chunk("fmt ", Fields(1, 1, 8000, 8000, 1, 8));
    const std::string data = Chunk("data", "ab");
    const std::string source = folder.File("in.wav");
    WriteTestFile(source,
                  Riff(fmt + data +
                       Chunk("LIST", "INFO" + Chunk("IXYZ", "zz") + Chunk("INAM", std::string("Song\0", 5)) +
                                         "ICMT" + Le32(100) + "long") +
                       Chunk("DISP", Le32(1) + "hi") +
                       Chunk("LIST", "INFO" + std::string("IART") + Le32(3) + "abc")));
    Record read;
    ASSERT_EQ(WaveIOOpen(read.Rec, source, WaveForm, wioNamedFile), wioNoError);
    for (int i = 0; i < InfoChunkCount; ++i) {
        const std::string id = InfoChunkIds[i].Id;
        EXPECT_EQ(InfoListGetValue(read->InfoList, i), id == "INAM"   ? "Song"
                                                       : id == "IART" ? "abc"
                                                                      : "")
            << id;
    }
    ASSERT_EQ(read->DispList.size(), 1u);

    Record written;
    const TWaveFormatEx format = Pcm(1, 8000, 8);
    ASSERT_EQ(WaveIONew(written.Rec, &format), wioNoError);
    written->InfoList = read->InfoList;
    written->DispList = read->DispList;
    const std::string path = folder.File("out.wav");
    ASSERT_EQ(CreateWaveFile(written.Rec, path), wioNoError);
    ASSERT_EQ(FinishWaveFile(written.Rec), wioNoError);
    EXPECT_EQ(ReadTestFile(path), "RIFF" + Le32(36 + 16 + 38) + "WAVE" + "fmt " + Le32(16) +
                                      Fields(1, 1, 8000, 8000, 1, 8) + "data" + Le32(0) + "DISP" + Le32(7) +
                                      Le32(1) + std::string("hi\0\0", 4) + "LIST" + Le32(30) + "INFO" +
                                      "IART" + Le32(4) + std::string("abc\0", 4) + "INAM" + Le32(5) +
                                      std::string("Song\0\0", 6));
}

// An edited INFO value is written in place of the one read, a deleted one not at all; a DISP
// entry writes its replacing data, or else the data read unless it is deleted.
TEST(WaveFileIO, WritesEditedInfoValuesAndDisplayEntries)
{
    const TempFolder folder;
    const std::string source = folder.File("in.wav");
    WriteTestFile(source, Riff(Chunk("fmt ", Fields(1, 1, 8000, 8000, 1, 8)) + Chunk("data", "ab") +
                               Chunk("LIST", "INFO" + Chunk("INAM", std::string("Song\0", 5)) +
                                                 Chunk("IART", std::string("abc\0", 4)) +
                                                 Chunk("ICMT", std::string("Note\0", 5))) +
                               Chunk("DISP", Le32(1) + "hi") + Chunk("DISP", Le32(1) + "bye")));
    Record read;
    ASSERT_EQ(WaveIOOpen(read.Rec, source, WaveForm, wioNamedFile), wioNoError);
    TInfoList& info = read->InfoList;
    const int IART = 1, ICMT = 3, ICOP = 4, IGNR = 10, INAM = 14;
    const struct
    {
        int index;
        std::string value;
        const char* read;
        TInfoNodeState state;
    } edits[] = {
        {INAM, "Title", "Title", insEdited},
        {IART, "", "", insDeleted},
        {ICMT, "Note", "Note", insFromFile}, // the value it has: no edit
        {IGNR, "", "", insFromFile},         // no value taken from none
        {ICOP, std::string("(c) me\0tail", 11), "(c) me", insEdited},
        {INAM, "", "", insDeleted}, // an edited value taken away
        {INAM, "Title", "Title", insEdited},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(InfoChunkIds[e.index].Id + (": " + e.value));
        EXPECT_EQ(InfoListSetValue(info, e.index, e.value), rlNoError);
        EXPECT_EQ(InfoListGetValue(info, e.index), e.read);
        EXPECT_EQ(info.Nodes[e.index].State, e.state);
        EXPECT_EQ(info.Nodes[e.index].Replacement.has_value(), e.state == insEdited);
    }
    EXPECT_EQ(InfoListSetValue(info, -1, "x"), rlMissingArgument);
    EXPECT_EQ(InfoListSetValue(info, InfoChunkCount, "x"), rlMissingArgument);

    TDispList& disp = read->DispList;
    ASSERT_EQ(disp.size(), 2u);
    disp[0].Replacement = std::vector<char>{'n', 'e', 'w'};
    disp[1].Deleted = true;
    disp.push_back({1, {'o', 'l', 'd'}, std::vector<char>{'r', 'e', 'p'}, true});
    disp.push_back({1, {'g', 'o', 'n', 'e'}, std::vector<char>{}, false}); // empty replacing data

    Record written;
    const TWaveFormatEx format = Pcm(1, 8000, 8);
    ASSERT_EQ(WaveIONew(written.Rec, &format), wioNoError);
    written->InfoList = info;
    written->DispList = disp;
    const std::string path = folder.File("out.wav");
    ASSERT_EQ(CreateWaveFile(written.Rec, path), wioNoError);
    ASSERT_EQ(FinishWaveFile(written.Rec), wioNoError);
    // 36 + two DISP chunks of 16 + a LIST of 8 + 4 + 14 + 16 + 14, the values in table order.
    EXPECT_EQ(ReadTestFile(path),
              "RIFF" + Le32(124) + "WAVE" + "fmt " + Le32(16) + Fields(1, 1, 8000, 8000, 1, 8) + "data" +
                  Le32(0) + "DISP" + Le32(8) + Le32(1) + std::string("new\0", 4) + "DISP" + Le32(8) +
                  Le32(1) + std::string("rep\0", 4) + "LIST" + Le32(48) + "INFO" + "ICMT" + Le32(5) +
                  std::string("Note\0\0", 6) + "ICOP" + Le32(7) + std::string("(c) me\0\0", 8) + "INAM" +
                  Le32(6) + std::string("Title\0", 6));
}

// A display chunk of no more than its format holds nothing to show: it gives no entry, and the
// chunks after it are read as usual.
TEST(WaveFileIO, ADisplayChunkWithoutDataGivesNoEntry)
{
    const TempFolder folder;
    const std::string head = Chunk("fmt ", Fields(1, 1, 8000, 8000, 1, 8)) + Chunk("data", "ab");
    const std::string shown = Chunk("DISP", Le32(1) + "hi");
    const struct
    {
        const char* name;
        std::string chunk;
    } cases[] = {
        {"empty", Chunk("DISP", "")},
        {"shorter than a format", Chunk("DISP", "hi")},
        {"a format alone", Chunk("DISP", Le32(1))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string source = folder.File("in.wav");
        WriteTestFile(source, Riff(head + c.chunk + shown));
        Record read;
        ASSERT_EQ(WaveIOOpen(read.Rec, source, WaveForm, wioNamedFile), wioNoError);
        ASSERT_EQ(read->DispList.size(), 1u);
        EXPECT_EQ(read->DispList[0].Format, 1u);
        EXPECT_EQ(std::string(read->DispList[0].Data.begin(), read->DispList[0].Data.end()), "hi");
    }
}

// A header-only open reads a file's INFO and DISP lists whatever sound it holds, or none, and keeps
// nothing of the sound: no format, no data, nothing to stream.
TEST(WaveFileIO, AHeaderOnlyOpenKeepsTheListsAndNoSound)
{
    const TempFolder folder;
    const std::string fmt = Chunk("fmt ", Fields(1, 1, 8000, 8000, 1, 8));
    const std::string info = Chunk("LIST", "INFO" + Chunk("INAM", std::string("Song\0", 5)));
    const std::string disp = Chunk("DISP", Le32(1) + "hi");
    const struct
    {
        const char* name;
        std::string file;
        int result;
        // The lists found, when the open succeeds.
        const char* title;
        std::size_t displays;
    } cases[] = {
        {"a whole file", Riff(fmt + Chunk("data", "ab") + info + disp), wioNoError, "Song", 1},
        {"lists only", Riff(info + disp), wioNoError, "Song", 1},
        {"no chunk at all", Riff(""), wioNoError, "", 0},
        // A format no stream could use is not read.
        {"an unusable format", Riff(Chunk("fmt ", Le16(1)) + info), wioNoError, "Song", 0},
        {"not WAVE", Riff(info).replace(8, 4, "AVI "), wioFileError, "", 0},
        {"not RIFF", "RIFX" + Riff(info).substr(4), wioFileError, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.File("header.wav");
        WriteTestFile(path, c.file);
        Record rec;
        ASSERT_EQ(WaveIOOpen(rec.Rec, path, WaveForm, wioHeaderOnly), c.result);
        if (c.result != wioNoError) {
            EXPECT_EQ(rec.Rec, nullptr);
            continue;
        }
        ASSERT_NE(rec.Rec, nullptr);
        EXPECT_EQ(rec->Mode, wioHeaderOnly);
        EXPECT_EQ(rec->FileName, path);
        EXPECT_EQ(InfoListGetValue(rec->InfoList, 14), c.title); // INAM
        EXPECT_EQ(rec->DispList.size(), c.displays);
        EXPECT_EQ(rec->Format, nullptr);
        EXPECT_EQ(rec->Handle, nullptr);
        EXPECT_EQ(rec->FileSize, 0u);
        EXPECT_EQ(rec->DataLength, 0u);
        EXPECT_EQ(rec->DataOffset, 0u);
        EXPECT_EQ(rec->SampleCount, 0u);
        EXPECT_EQ(rec->LastSample, 0u);
        // Without a format there is nothing to seek, read or write.
        char buffer[4];
        EXPECT_EQ(WaveIOSeek(rec.Rec, 0), wioFileError);
        EXPECT_EQ(WaveIORead(rec.Rec, buffer, 4), -1);
        EXPECT_EQ(WaveIOWrite(rec.Rec, buffer, 4), -1);
    }
    // The lists alone are no wave file to play.
    EXPECT_FALSE(WaveIOIsWaveFile(folder.File("header.wav"), wioNamedFile));
}

// Reading delivers every byte of the data, the short tail too, then reports the end.
TEST(WaveFileIO, ReadsToTheLastByteAndSeeksByWholeFrames)
{
    const TempFolder folder;
    const std::string path = folder.File("in.wav");
    const std::string samples = ImageCounting(10);
    WriteTestFile(path, Riff(Chunk("fmt ", Fields(1, 1, 8000, 16000, 2, 16)) + Chunk("data", samples)));
    Record rec;
    ASSERT_EQ(WaveIOOpen(rec.Rec, path, WaveForm, wioNamedFile), wioNoError);
    char buffer[8] = {};
    EXPECT_EQ(WaveIORead(rec.Rec, buffer, 4), -1) << "a closed record reads nothing";
    ASSERT_EQ(WaveIOReopen(rec.Rec), wioNoError);
    std::string got;
    for (const int expected : {4, 4, 2}) {
        ASSERT_EQ(WaveIORead(rec.Rec, buffer, 4), expected);
        got.append(buffer, std::size_t(expected));
    }
    EXPECT_EQ(got, samples);
    EXPECT_EQ(rec->Position, 5u);
    EXPECT_EQ(WaveIORead(rec.Rec, buffer, 4), -1);

    ASSERT_EQ(WaveIOSeek(rec.Rec, 3), wioNoError);
    EXPECT_EQ(rec->Position, 3u);
    EXPECT_EQ(rec->BytesLeft, 4);
    ASSERT_EQ(WaveIORead(rec.Rec, buffer, 8), 4);
    EXPECT_EQ(std::string(buffer, 4), samples.substr(6));
    // Beyond the end a seek stands on the last frame.
    ASSERT_EQ(WaveIOSeek(rec.Rec, 99), wioNoError);
    EXPECT_EQ(rec->Position, 4u);
    EXPECT_EQ(WaveIOSeek(rec.Rec, -1), wioFileError);
}

// One sample a second in 4 bytes: 2 data bytes make round(0.5) = 1 sample, which stands for 4
// bytes. Reading stops at the data's end all the same, before the chunk that follows.
TEST(WaveFileIO, ReadsNoFurtherThanTheDataOfACompressedFormat)
{
    const TempFolder folder;
    const std::string path = folder.File("in.wav");
    WriteTestFile(path, Riff(Chunk("fmt ", Fields(2, 1, 1, 4, 1, 4) + Le16(0)) + Chunk("data", "\x01\x02") +
                             Chunk("cue ", "abcd")));
    Record rec;
    ASSERT_EQ(WaveIOOpen(rec.Rec, path, WaveForm, wioNamedFile), wioNoError);
    EXPECT_EQ(rec->SampleCount, 1u);
    ASSERT_EQ(WaveIOReopen(rec.Rec), wioNoError);
    char buffer[16] = {};
    ASSERT_EQ(WaveIORead(rec.Rec, buffer, 16), 2);
    EXPECT_EQ(std::string(buffer, 2), "\x01\x02");
    EXPECT_EQ(WaveIORead(rec.Rec, buffer, 16), -1);
}

// Writing into an existing file overwrites its data from the position; the data keeps the larger
// of its old length and the written end.
TEST(WaveFileIO, OverwritesAndExtendsAReopenedFile)
{
    const TempFolder folder;
    const std::string path = folder.File("rec.wav");
    const TWaveFormatEx format = Pcm(1, 8000, 8);
    WriteWave(path, &format, "0123456789");
    const struct
    {
        std::int32_t position;
        std::string written, data;
    } steps[] = {{0, "ab", "ab23456789"}, {8, "WXYZ", "ab234567WXYZ"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.written);
        Record rec;
        ASSERT_EQ(WaveIOOpen(rec.Rec, path, WaveForm, wioNamedFile), wioNoError);
        rec->Position = std::uint32_t(step.position);
        ASSERT_EQ(WaveIOReopen(rec.Rec), wioNoError);
        ASSERT_EQ(WaveIOWrite(rec.Rec, step.written.data(), std::int32_t(step.written.size())),
                  std::int32_t(step.written.size()));
        ASSERT_EQ(FinishWaveFile(rec.Rec), wioNoError);
        EXPECT_EQ(ReadTestFile(path), "RIFF" + Le32(std::uint32_t(36 + step.data.size())) + "WAVE" + "fmt " +
                                          Le32(16) + Fields(1, 1, 8000, 8000, 1, 8) + "data" +
                                          Le32(std::uint32_t(step.data.size())) + step.data);
        EXPECT_EQ(rec->SampleCount, step.data.size());
    }
}

// An image in memory opens, reads and seeks as a file does; its data runs no further than the
// image, whatever its data chunk claims.
TEST(WaveFileIO, ReadsAnImageInMemory)
{
    const std::string samples = "0123456789";
    const struct
    {
        const char* name;
        std::string image;
        std::uint32_t dataLength;
    } cases[] = {
        {"data and a chunk after it",
         Riff(Chunk("fmt ", Fields(1, 1, 8000, 8000, 1, 8)) + Chunk("data", samples) + Chunk("cue ", "abcd")),
         10},
        {"data claiming 1000 bytes",
         Riff(Chunk("fmt ", Fields(1, 1, 8000, 8000, 1, 8)) + Chunk("data", samples, 1000)), 10},
        {"RIFF claiming 4 GiB",
         "RIFF" + Le32(0xFFFFFFF0) + "WAVE" + Chunk("fmt ", Fields(1, 1, 8000, 8000, 1, 8)) +
             Chunk("data", samples),
         10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImageBytes image(c.image.begin(), c.image.end());
        Record rec;
        ASSERT_EQ(WaveIOOpenMemory(rec.Rec, image.data(), std::uint32_t(image.size())), wioNoError);
        EXPECT_EQ(rec->Mode, wioMemory);
        EXPECT_EQ(rec->FileSize, image.size());
        EXPECT_EQ(rec->DataOffset, 44u);
        EXPECT_EQ(rec->DataLength, c.dataLength);
        EXPECT_EQ(rec->SampleCount, c.dataLength);
        EXPECT_EQ(rec->Handle, nullptr);
        ASSERT_EQ(WaveIOReopen(rec.Rec), wioNoError);
        EXPECT_EQ(WaveIOSetBuffer(rec.Rec, 8192), wioNoError);
        char buffer[16] = {};
        ASSERT_EQ(WaveIORead(rec.Rec, buffer, 16), 10);
        EXPECT_EQ(std::string(buffer, 10), samples);
        EXPECT_EQ(WaveIORead(rec.Rec, buffer, 16), -1);
        ASSERT_EQ(WaveIOSeek(rec.Rec, 7), wioNoError);
        ASSERT_EQ(WaveIORead(rec.Rec, buffer, 16), 3);
        EXPECT_EQ(std::string(buffer, 3), "789");
        EXPECT_EQ(FinishWaveFile(rec.Rec), wioNoError);
        EXPECT_EQ(ImageBytes(c.image.begin(), c.image.end()), image) << "reading leaves the image as it was";
    }
}

// Writing goes into the image in place and completes its sizes there; the image cannot grow, so
// a write stops at its end.
TEST(WaveFileIO, WritesIntoAnImageInMemory)
{
    const std::string header =
        "RIFF" + Le32(46) + "WAVE" + "fmt " + Le32(16) + Fields(1, 1, 8000, 8000, 1, 8);
    const struct
    {
        std::uint32_t position;
        std::string written;
        std::int32_t result;
        std::string data;
    } steps[] = {{0, "ab", 2, "ab23456789"}, {8, "WXYZ", 2, "01234567WX"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.written);
        const std::string original = header + "data" + Le32(10) + "0123456789";
        ImageBytes image(original.begin(), original.end());
        Record rec;
        ASSERT_EQ(WaveIOOpenMemory(rec.Rec, image.data(), std::uint32_t(image.size())), wioNoError);
        rec->Position = step.position;
        ASSERT_EQ(WaveIOReopen(rec.Rec), wioNoError);
        EXPECT_EQ(WaveIOWrite(rec.Rec, step.written.data(), std::int32_t(step.written.size())), step.result);
        EXPECT_EQ(FinishWaveFile(rec.Rec), wioNoError);
        const std::string expected = header + "data" + Le32(10) + step.data;
        EXPECT_EQ(image, ImageBytes(expected.begin(), expected.end()));
        EXPECT_EQ(rec->SampleCount, 10u);
    }
}

// A RIFF file cannot pass 4 GiB: a write that would is cut to what fits, the next one fails, and
// the sizes written still describe the file.
TEST(WaveFileIO, StopsAtTheRiffLimit)
{
    const TempFolder folder;
    const std::string path = folder.File("big.wav");
    const TWaveFormatEx format = Pcm(1, 8000, 8);
    Record rec;
    ASSERT_EQ(WaveIONew(rec.Rec, &format), wioNoError);
    ASSERT_EQ(CreateWaveFile(rec.Rec, path), wioNoError);
    // The data's end may lie at 0xFFFFFFF2 at the most: behind it a pad byte and a fact chunk must
    // still fit. The gap before it stays a hole in the file.
    const std::int64_t last = 0xFFFFFFF2;
    ASSERT_EQ(rec->Handle->Seek(last - 5, TRiffSeek::Set), last - 5);
    const std::string bytes = "12345678";
    const std::int32_t written = WaveIOWrite(rec.Rec, bytes.data(), 8);
    EXPECT_EQ(written, 5);
    if (!rec->Handle->Flush())
        GTEST_SKIP() << "this file system takes no file of 4 GiB";
    EXPECT_EQ(WaveIOWrite(rec.Rec, bytes.data(), 1), -1);
    EXPECT_EQ(rec->DataLength, last - 44);
    ASSERT_EQ(FinishWaveFile(rec.Rec), wioNoError);
    std::string head(44, '\0');
    std::ifstream(path, std::ios::binary).read(head.data(), 44);
    EXPECT_EQ(head.substr(4, 4), Le32(std::uint32_t(last - 8)));
    EXPECT_EQ(head.substr(40, 4), Le32(std::uint32_t(last - 44)));
}

TEST(WaveFileIO, CreateRemovesAFileItCouldNotFinish)
{
    const TempFolder folder;
    const TWaveFormatEx format = Pcm(1, 8000, 8);
    Record rec;
    ASSERT_EQ(WaveIONew(rec.Rec, &format), wioNoError);
    EXPECT_EQ(CreateWaveFile(rec.Rec, folder.File("no/such/folder.wav")), wioFileError);
    EXPECT_EQ(CreateWaveFile(rec.Rec, ""), wioMissingArgument);
    EXPECT_EQ(CreateWaveFile(nullptr, folder.File("x.wav")), wioMissingArgument);
    EXPECT_FALSE(WaveFileExists(folder.File("x.wav")));
    PMMWaveIORec none = nullptr;
    EXPECT_EQ(WaveIONew(none, nullptr), wioMissingArgument);
    for (const TWaveFormatEx& unmeasurable :
         {TWaveFormatEx{1, 0, 8000, 8000, 1, 8, 0}, TWaveFormatEx{1, 1, 0, 8000, 1, 8, 0},
          TWaveFormatEx{2, 1, 8000, 0, 256, 4, 0}, TWaveFormatEx{2, 1, 8000, 4096, 0, 4, 0}}) {
        EXPECT_EQ(WaveIONew(none, &unmeasurable), wioInvalidWave);
        EXPECT_EQ(none, nullptr);
    }
    EXPECT_EQ(WaveIOFree(none), wioMissingArgument);
}

TEST(WaveFormatText, NamesAndDescribesFormats)
{
    const struct
    {
        TWaveFormatEx format;
        const char* name;
        const char* description;
    } cases[] = {
        {Pcm(1, 11025, 8), "PCM", "11.025 kHz, 8 Bit, Mono"},
        {Pcm(2, 44100, 16), "PCM", "44.100 kHz, 16 Bit, Stereo"},
        {Pcm(4, 22050, 16), "PCM", "22.050 kHz, 16 Bit, 4 Channels"},
        // The first of the two rows of tag 0x11 names it.
        {{0x11, 1, 8000, 4055, 256, 4, 2}, "IMA ADPCM", "8.000 kHz, 4 Bit, Mono"},
        {{0x99, 1, 8000, 8000, 1, 8, 0}, "Unknown", "8.000 kHz, 8 Bit, Mono"},
        {{0xFFFF, 1, 8000, 8000, 1, 8, 0}, "*DEVELOPMENT ONLY TAG*", "8.000 kHz, 8 Bit, Mono"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetFormatTagName(&c.format), c.name);
        EXPECT_EQ(GetFormatDescription(&c.format), c.description);
    }
    EXPECT_EQ(GetFormatTagName(nullptr), "Unknown");
    EXPECT_EQ(GetFormatDescription(nullptr), "Unknown");
}

TEST(WaveFormatConversions, RoundToTheNearestAndUpToWholeBlocks)
{
    const TWaveFormatEx stereo16 = Pcm(2, 44100, 16);
    const TWaveFormatEx mono8 = Pcm(1, 11025, 8);
    const TWaveFormatEx broken = {2, 0, 0, 0, 0, 4, 0};
    const struct
    {
        const char* name;
        std::uint32_t (*convert)(const TWaveFormatEx*, std::uint32_t);
        const TWaveFormatEx* format;
        std::uint32_t in, out;
    } cases[] = {
        {"bytes to samples, half away from zero", BytesToSamples, &stereo16, 6, 2},
        {"bytes to samples", BytesToSamples, &mono8, 11025, 11025},
        {"samples to bytes", SamplesToBytes, &stereo16, 3, 12},
        {"samples to ms", SamplesToMs, &mono8, 11025, 1000},
        {"samples to ms, rounded", SamplesToMs, &stereo16, 22, 0},
        {"ms to samples", MsToSamples, &stereo16, 1, 44},
        {"ms to bytes, up to a block", MsToBytes, &stereo16, 1, 176},
        {"ms to bytes past a 32-bit product", MsToBytes, &stereo16, 100000, 17640000},
        {"bytes to ms", BytesToMs, &stereo16, 176400, 1000},
        {"no format", BytesToSamples, nullptr, 100, 0},
        {"zero rates divide by nothing", BytesToMs, &broken, 100, 0},
        {"zero rates divide by nothing", SamplesToMs, &broken, 100, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.convert(c.format, c.in), c.out) << c.name;
    EXPECT_EQ(SamplesToBytes64(&stereo16, 3'000'000'000), 12'000'000'000);
    EXPECT_EQ(SamplesToMs64(&mono8, 11025LL * 1'000'000), 1'000'000'000);
    EXPECT_EQ(SamplesToMs64(&broken, 5), 0);
}

} // namespace

// 11025 Hz 16-bit stereo: 44100 bytes a second in frames of 4 bytes.
TEST(WaveFormatConversions, RoundToTheNearestAndBytesUpToAWholeFrame)
{
    TWaveFormatEx format{WAVE_FORMAT_PCM, 2, 11025, 44100, 4, 16, 0};
    const struct
    {
        const char* name;
        std::uint32_t (*convert)(const TWaveFormatEx*, std::uint32_t);
        std::uint32_t value, expected;
    } cases[] = {
        {"bytes to samples", BytesToSamples, 1001, 250},       // 250.25
        {"bytes to samples, half", BytesToSamples, 1002, 251}, // 250.5
        {"samples to bytes", SamplesToBytes, 3, 12},
        {"ms to bytes", MsToBytes, 1, 44},                 // 44.1
        {"ms to bytes, up to a frame", MsToBytes, 5, 224}, // 220.5 -> 221 -> 224
        {"ms to bytes, too many", MsToBytes, UINT32_MAX, UINT32_MAX},
        {"bytes to ms", BytesToMs, 22050, 500},
        {"bytes to ms, below half", BytesToMs, 22, 0}, // 0.4989
        {"bytes to ms, above half", BytesToMs, 23, 1}, // 0.5215
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.convert(&format, c.value), c.expected);
    }
    // A broken format with no byte rate gives 0, not a division fault.
    format.nAvgBytesPerSec = 0;
    EXPECT_EQ(BytesToSamples(&format, 1000), 0u);
    EXPECT_EQ(BytesToMs(&format, 1000), 0u);
}
