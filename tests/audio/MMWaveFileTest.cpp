#include "audio/MMWave.h"
#include "tests/audio/ChainEnds.h"
#include "tests/audio/WaveBytes.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::string SteppedCounting(std::size_t n, int step = 7)
{
    std::string bytes(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        bytes[i] = char(i * std::size_t(step) + 3);
    return bytes;
}

// A wave file recording what a source in the given format pushes into it, as a wave input's chain
// would: the test opens, starts, pushes buffers and closes. Everything passed on reaches the sink.
class Recording
{
public:
    explicit Recording(const TWaveFormatEx& format)
    {
        file.Wave().SetFileMustExist(false);
        file.SetInput(&source);
        file.SetOutput(&sink);
        source.SetPWaveFormat(const_cast<PWaveFormatEx>(&format));
        file.OnOpen = [this](TObject*) { ++opens; };
        file.OnClose = [this](TObject*) { ++closes; };
    }

    void Start()
    {
        file.Opened();
        file.Started();
    }

    void Push(const std::string& bytes)
    {
        std::string buffer = bytes;
        TWaveHdr header{};
        header.lpData = buffer.data();
        header.dwBufferLength = std::uint32_t(buffer.size());
        header.dwBytesRecorded = std::uint32_t(buffer.size());
        file.BufferReady(&header);
    }

    void Stop()
    {
        file.Stopped();
        file.Closed();
    }

    TBytesSource source;
    TMMWaveFile file{nullptr};
    TBytesSink sink;
    int opens = 0;
    int closes = 0;
};

} // namespace

// Started and at once stopped, a recording still leaves a valid file: one whole block of silence,
// at least four bytes (128 is silence in 8-bit data, 0 in 16-bit).
TEST(WaveFileRecording, AnEmptyRecordingHoldsFourBytesOfSilence)
{
    const TempFolder folder;
    {
        const std::string path = folder.File("empty.wav");
        Recording rec(Pcm(1, 11025, 8));
        rec.file.SetFileName(path);
        rec.Start();
        rec.Stop();
        EXPECT_EQ(rec.opens, 1);
        EXPECT_EQ(rec.closes, 1);
        const std::string expected = {
            'R',  'I',  'F', 'F', 40,   0,    0, 0, 'W',        'A',        'V',        'E',
            'f',  'm',  't', ' ', 16,   0,    0, 0, 1,          0,          1,          0,
            0x11, 0x2B, 0,   0,   0x11, 0x2B, 0, 0, 1,          0,          8,          0,
            'd',  'a',  't', 'a', 4,    0,    0, 0, char(0x80), char(0x80), char(0x80), char(0x80)};
        EXPECT_EQ(ReadTestFile(path), expected);
    }
    const struct
    {
        std::uint16_t channels, bits;
        std::string silence;
    } cases[] = {
        {2, 16, std::string(4, '\0')}, {3, 16, std::string(6, '\0')}, {2, 8, std::string(4, char(0x80))}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.channels) + "x" + std::to_string(c.bits));
        const std::string path =
            folder.File("empty" + std::to_string(c.channels) + std::to_string(c.bits) + ".wav");
        Recording rec(Pcm(c.channels, 8000, c.bits));
        rec.file.SetFileName(path);
        rec.Start();
        rec.Stop();
        EXPECT_EQ(ReadTestFile(path), PcmFile(c.channels, 8000, c.bits, c.silence));
    }
}

// 1001 data bytes take a pad byte: the file is 1046 bytes, its RIFF size 1038.
TEST(WaveFileRecording, WritesEveryBufferAndPassesItOn)
{
    const TempFolder folder;
    const std::string path = folder.File("odd.wav");
    Recording rec(Pcm(1, 11025, 8));
    rec.file.SetFileName(path);
    rec.Start();
    const std::string data = SteppedCounting(1001);
    rec.Push(data.substr(0, 600));
    rec.Push(data.substr(600));
    rec.Stop();
    const std::string file = ReadTestFile(path);
    ASSERT_EQ(file.size(), 1046u);
    EXPECT_EQ(file.substr(4, 4), Le32(1038));
    EXPECT_EQ(file, "RIFF" + Le32(1038) + "WAVE" + FormatChunk(1, 11025, 8) + "data" + Le32(1001) + data +
                        std::string(1, '\0'));
    EXPECT_EQ(rec.sink.Data, Bytes(data.begin(), data.end()));

    // Buffers pushed once the chain has stopped still pass on, but are not written.
    rec.Push("after");
    EXPECT_EQ(ReadTestFile(path), file);
    EXPECT_EQ(rec.sink.Data.size(), 1006u);
}

TEST(WaveFileRecording, OverwriteExistingReplacesAnyFileOfTheName)
{
    const TempFolder folder;
    const std::string path = folder.File("take.wav");
    const std::string data = SteppedCounting(10);
    const std::string recorded = PcmFile(1, 8000, 8, data);
    const struct
    {
        const char* name;
        std::string old;
    } cases[] = {
        {"a WAVE file of another format", PcmFile(2, 44100, 16, SteppedCounting(400))},
        // Once the user agreed to replace it, a file that is no WAVE file is replaced too.
        {"no WAVE file", "RIFF but not a wave"},
        {"an empty file", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteTestFile(path, c.old);
        Recording rec(Pcm(1, 8000, 8));
        rec.file.SetFileName(path);
        EXPECT_EQ(rec.file.GetFileName(), path);
        rec.Start();
        rec.Push(data);
        rec.Stop();
        EXPECT_EQ(ReadTestFile(path), recorded);
    }

    // A wave that is to keep what it finds refuses what it cannot reopen.
    WriteTestFile(path, "RIFF but not a wave");
    Recording keep(Pcm(1, 8000, 8));
    keep.file.SetOverwriteExisting(false);
    EXPECT_THROW(keep.file.SetFileName(path), EMMWaveError);
    EXPECT_EQ(keep.file.GetFileName(), "");
}

// Without OverwriteExisting a file with data is reopened: the recording overwrites it from the
// start and the data keeps the larger length.
TEST(WaveFileRecording, WithoutOverwriteExistingAFileWithDataIsOverwrittenFromTheStart)
{
    const TempFolder folder;
    const std::string path = folder.File("take.wav");
    WriteTestFile(path, PcmFile(1, 8000, 8, "0123456789"));
    Recording rec(Pcm(1, 8000, 8));
    rec.file.SetOverwriteExisting(false);
    rec.file.SetFileName(path);
    rec.Start();
    rec.Push("abc");
    rec.Stop();
    EXPECT_EQ(ReadTestFile(path), PcmFile(1, 8000, 8, "abc3456789"));

    rec.Start();
    rec.Push(SteppedCounting(12));
    rec.Stop();
    EXPECT_EQ(ReadTestFile(path), PcmFile(1, 8000, 8, SteppedCounting(12)));
}

// The free space is read once for every 32 KiB: each reading must find that much besides the
// 32768-byte I/O buffer and 10240 bytes to spare, 75776 in all. A disk that cannot give it ends the
// recording with the buffers written before.
TEST(WaveFileRecording, StopsWhereTheDiskHasNoRoomLeft)
{
    const TempFolder folder;
    const std::string path = folder.File("full.wav");
    const struct
    {
        std::vector<std::int64_t> free;
        std::size_t buffersKept;
    } cases[] = {
        {{75776, 75775}, 16},
        {{75776, 75776, 75775}, 32},
        {{75775}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.buffersKept);
        Recording rec(Pcm(1, 8000, 8));
        std::size_t readings = 0;
        rec.file.SetDiskFreeQuery(
            [&](const std::filesystem::path& disk, std::int64_t& free, std::int64_t& total) {
                EXPECT_EQ(disk, std::filesystem::path(path).parent_path());
                free = c.free.at(readings++);
                total = 1 << 30;
                return true;
            });
        rec.file.SetFileName(path);
        rec.Start();
        std::string data;
        for (int i = 0; i < 40; ++i) {
            const std::string buffer = SteppedCounting(2048, i + 1);
            if (std::size_t(i) < c.buffersKept)
                data += buffer;
            rec.Push(buffer);
        }
        EXPECT_EQ(readings, c.free.size());
        EXPECT_EQ(rec.closes, 1);
        EXPECT_FALSE(rec.file.ReachedSizeLimit());
        // Every buffer still went on along the chain.
        EXPECT_EQ(rec.sink.Data.size(), 40u * 2048);
        rec.Stop();
        EXPECT_EQ(rec.closes, 1);
        // A recording that could write nothing still ends with its silence.
        EXPECT_EQ(ReadTestFile(path), PcmFile(1, 8000, 8, data.empty() ? std::string(4, char(0x80)) : data));
    }

    // A disk whose free space cannot be read is no disk to record on.
    Recording rec(Pcm(1, 8000, 8));
    rec.file.SetDiskFreeQuery([](const std::filesystem::path&, std::int64_t& free, std::int64_t& total) {
        free = 0;
        total = 1;
        return false;
    });
    rec.file.SetFileName(path);
    rec.Start();
    rec.Push("abcd");
    EXPECT_EQ(rec.closes, 1);
}

// An element downstream that pulls through a recording wave file gets the source's bytes, which
// the file keeps; a disabled file lets them pass unwritten.
TEST(WaveFileRecording, WritesWhatIsPulledThroughIt)
{
    const TempFolder folder;
    const std::string path = folder.File("pulled.wav");
    Recording rec(Pcm(1, 8000, 8));
    rec.source.Give(Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    rec.file.SetFileName(path);
    rec.Start();
    bool more = false;
    EXPECT_EQ(PullBuffer(rec.file, 6, more), (Bytes{1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(more);
    rec.file.SetEnabled(false);
    EXPECT_EQ(PullBuffer(rec.file, 6, more), (Bytes{7, 8, 9, 10}));
    EXPECT_FALSE(more);
    rec.Stop();
    EXPECT_EQ(ReadTestFile(path), PcmFile(1, 8000, 8, "\x01\x02\x03\x04\x05\x06"));
}

// The wave given is copied into the file's own, which the file then follows.
TEST(WaveFilePlayback, TakesACopyOfTheWaveGiven)
{
    const TempFolder folder;
    const std::string path = folder.File("song.wav");
    WriteTestFile(path, PcmFile(2, 8000, 16, SteppedCounting(40)));
    TMMWave wave;
    wave.SetFileName(path);
    TMMWaveFile file(nullptr);
    int changes = 0;
    file.OnChanged = [&](TObject*) { ++changes; };
    file.SetWave(&wave);
    EXPECT_EQ(file.GetFileName(), path);
    EXPECT_NE(&file.Wave(), &wave);
    EXPECT_EQ(file.GetChannels(), 2);
    EXPECT_EQ(file.SilenceByte(), 0);
    EXPECT_EQ(changes, 1);
    file.SetWave(&file.Wave());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(file.GetFileName(), path);
}

// A disabled wave file plays silence: 128 in 8-bit data, 0 in 16-bit.
TEST(WaveFilePlayback, DisabledItGivesBuffersOfSilence)
{
    const TempFolder folder;
    const struct
    {
        std::uint16_t bits;
        std::uint8_t silence;
    } cases[] = {{8, 128}, {16, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bits);
        const std::string path = folder.File("play" + std::to_string(c.bits) + ".wav");
        WriteTestFile(path, PcmFile(1, 8000, c.bits, SteppedCounting(64)));
        TMMWaveFile file(nullptr);
        file.SetFileName(path);
        EXPECT_EQ(file.SilenceByte(), c.silence);
        file.Opened();
        file.Started();
        file.SetEnabled(false);
        bool more = false;
        EXPECT_EQ(PullBuffer(file, 16, more), Bytes(16, c.silence));
        EXPECT_TRUE(more);
        file.SetEnabled(true);
        const std::string first = SteppedCounting(64).substr(0, 16);
        EXPECT_EQ(PullBuffer(file, 16, more), Bytes(first.begin(), first.end()));
        file.Closed();
    }
}

TEST(WaveFileOperations, AnswerForAFileByItsName)
{
    const TempFolder folder;
    const std::string wave = PcmFile(1, 8000, 8, SteppedCounting(12000));
    for (const char* name : {"song.wav", "song.WAV", "song", "song.txt", "song.wa"})
        WriteTestFile(folder.File(name), wave);
    WriteTestFile(folder.File("text.wav"), "no wave");
    const struct
    {
        const char* name;
        bool valid;
    } cases[] = {
        {"song.wav", true},
        {"song.WAV", true},
        {"song", true},
        // An extension must be found in the mask, as a part of it is.
        {"song.txt", false},
        {"song.wa", true},
        {"text.wav", false},
        {"missing.wav", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TMMWaveFile::IsValidFile(folder.File(c.name)), c.valid) << c.name;

    TMMFileInfo info;
    EXPECT_TRUE(TMMWaveFile::GetFileInfo(folder.File("song.wav"), info));
    EXPECT_EQ(info.Kind, fkWave);
    EXPECT_EQ(info.LengthMs, 1500);
    EXPECT_EQ(info.Title, "song.wav");
    EXPECT_FALSE(TMMWaveFile::GetFileInfo(folder.File("text.wav"), info));

    EXPECT_EQ(TMMWaveFile::GetFilter(), "Wave Files(*.wav)|*.wav");
    EXPECT_EQ(TMMWaveFile::GetFileMask(), "*.wav");
    EXPECT_TRUE(TMMWaveFile::IsFileClass());
    EXPECT_FALSE(TMMCustomFile::IsFileClass());

    // The same answers through the class as the registry keeps it.
    const TMMFileClass& waveClass = FileClassOf<TMMWaveFile>();
    EXPECT_EQ(waveClass.Name, "TMMWaveFile");
    EXPECT_TRUE(waveClass.IsValidFile(folder.File("song.wav")));
    EXPECT_EQ(waveClass.GetFileMask(), "*.wav");
}

TEST(WaveFileOperations, LengthAndPositionInMilliseconds)
{
    const TempFolder folder;
    const std::string path = folder.File("song.wav");
    WriteTestFile(path, PcmFile(2, 8000, 16, SteppedCounting(4 * 8000 * 2)));
    TMMWaveFile file(nullptr);
    EXPECT_EQ(file.GetLengthMs(), 0);
    EXPECT_EQ(file.GetBlockAlign(), 0);
    file.Wave().SetTimeFormat(tfByte);
    file.SetFileName(path);
    EXPECT_EQ(file.GetLengthMs(), 2000);
    EXPECT_EQ(file.GetBlockAlign(), 4);
    EXPECT_EQ(file.GetSampleRate(), 8000);
    EXPECT_EQ(file.GetChannels(), 2);
    file.SetPositionMs(250);
    EXPECT_EQ(file.GetPosition(), 8000);
    EXPECT_EQ(file.GetPositionMs(), 250);
}
