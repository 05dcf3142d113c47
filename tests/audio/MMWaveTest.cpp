/*
 * Exercises TMMWave on small WAVE files built byte by byte in temporary folders, and on the same
 * kind of bytes held in memory by TMemoryWave. A typical test writes a file, names it to the wave,
 * then checks sizes, positions, notifications and the bytes delivered. Reading and overwriting go
 * through OpenFile, ReadWaveData or WriteWaveData, then CloseFile, and written files are compared
 * byte for byte only after closing. Refused input is expected to raise an error and leave the wave
 * with what it held before.
 */
#include "audio/MMWave.h"

#include "tests/support/RiffBytes.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Block size and byte rate are derived from the arguments, so the chunk agrees with itself: 2
// channels of 16 bits at 11025 Hz give a block of 4 and 44100 bytes a second.
std::string PcmFormat(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits)
{
    const auto block = std::uint16_t(channels * bits / 8);
    return Chunk("fmt ",
                 Le16(1) + Le16(channels) + Le32(rate) + Le32(rate * block) + Le16(block) + Le16(bits));
}

// Gives bytes 1, 4, 7 and so on, wrapping at 256. As 3 and 256 share no factor, the pattern
// repeats only after 256 bytes, so data read from a slightly wrong offset does not match.
std::string Counting(std::size_t n)
{
    std::string bytes(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        bytes[i] = char(i * 3 + 1);
    return bytes;
}

// Counts what the wave tells its observers.
struct ChangeCounter
{
    // The wave is given the address of the observer member and the callback holds this, so a
    // counter must stay where it was built. Tests declare it after the wave, so it is destroyed
    // first.
    explicit ChangeCounter(TMMWave& wave)
    {
        observer.OnNotify = [this, &wave](TObject*, void* data) {
            EXPECT_EQ(data, &wave);
            ++Count;
        };
        wave.AddObserver(&observer);
    }
    TMMObserver observer;
    int Count = 0;
};

// Reads everything the wave delivers through its segments, in pieces of the given size.
std::string ReadAll(TMMWave& wave, int piece)
{
    std::string all;
    std::vector<char> buffer(std::size_t(piece), '\0');
    for (int n; (n = wave.ReadWaveData(buffer.data(), piece)) > 0;)
        all.append(buffer.data(), std::size_t(n));
    return all;
}

TEST(Wave, NamesAMissingFileWhenItNeedNotExist)
{
    const TempFolder folder;
    TMMWave wave;
    ChangeCounter changes(wave);
    // Without this a missing file raises "Error reading wave file", as the next test shows.
    wave.SetFileMustExist(false);
    wave.SetFileName(folder.File("new.wav"));
    EXPECT_EQ(wave.FileName(), folder.File("new.wav"));
    EXPECT_EQ(wave.DataSize(), 0);
    EXPECT_TRUE(wave.IsEmpty());
    EXPECT_EQ(wave.FormatString(), "Unknown");
    // With no format to ask, the rate is a fallback of 11025, and the position is -1 rather than
    // 0.
    EXPECT_EQ(wave.SampleRate(), 11025);
    EXPECT_EQ(wave.GetPosition(), -1);
    EXPECT_EQ(changes.Count, 1);
}

TEST(Wave, RefusesWhatIsNoWaveAndKeepsWhatItHeld)
{
    const TempFolder folder;
    const std::string good = folder.File("good.wav");
    WriteTestFile(good, Riff(PcmFormat(1, 8000, 8) + Chunk("data", Counting(10))));
    const std::string text = folder.File("text.wav");
    WriteTestFile(text, "just some text, long enough to be a header\n");
    TMMWave wave;
    wave.SetFileName(good);
    // The second case shows that SetFileMustExist(false) excuses only an absent file: one that
    // exists but is no wave is still refused.
    const struct
    {
        std::string name;
        bool mustExist;
        const char* message;
    } cases[] = {
        {text, true, "Invalid wave file..."},
        {text, false, "Invalid wave file..."},
        {folder.File("missing.wav"), true, "Error reading wave file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wave.SetFileMustExist(c.mustExist);
        try {
            wave.SetFileName(c.name);
            ADD_FAILURE() << "no error";
        } catch (const EMMWaveError& error) {
            // Both sides are C strings, so EXPECT_EQ would compare their addresses instead of
            // their text.
            EXPECT_STREQ(error.what(), c.message);
        }
        EXPECT_EQ(wave.FileName(), good);
        EXPECT_EQ(wave.DataSize(), 10);
    }
}

// Setting the name held changes nothing while the file keeps its size; a grown file is read again.
TEST(Wave, ReadsTheSameNameAgainOnlyWhenTheFileChanged)
{
    const TempFolder folder;
    const std::string path = folder.File("take.wav");
    WriteTestFile(path, Riff(PcmFormat(1, 8000, 8) + Chunk("data", Counting(10))));
    TMMWave wave;
    ChangeCounter changes(wave);
    wave.SetFileName(path);
    wave.SetFileName(path);
    EXPECT_EQ(changes.Count, 1);
    // Ten more data bytes take the file from 54 to 64 bytes, and that change of size is what makes
    // the same name count as new.
    WriteTestFile(path, Riff(PcmFormat(1, 8000, 8) + Chunk("data", Counting(20))));
    wave.SetFileName(path);
    EXPECT_EQ(changes.Count, 2);
    EXPECT_EQ(wave.DataSize(), 20);
}

TEST(Wave, GivesLengthsInItsTimeFormat)
{
    const TempFolder folder;
    const struct
    {
        std::string format;
        std::size_t bytes;
        // Milliseconds are rounded, not cut off: in the last case 1000 bytes are 250 frames of 4
        // bytes, and 250 / 44100 s is 5.67 ms, expected as 6.
        int inBytes, inMs, inSamples;
    } cases[] = {
        {PcmFormat(1, 11025, 8), 11025, 11025, 1000, 11025},
        {PcmFormat(2, 11025, 16), 44100, 44100, 1000, 11025},
        {PcmFormat(2, 44100, 16), 1000, 1000, 6, 250},
    };
    for (const auto& c : cases) {
        const std::string path = folder.File(std::to_string(c.bytes) + ".wav");
        WriteTestFile(path, Riff(c.format + Chunk("data", std::string(c.bytes, '\x80'))));
        TMMWave wave;
        wave.SetFileName(path);
        wave.SetTimeFormat(tfByte);
        EXPECT_EQ(wave.DataSize(), c.inBytes);
        wave.SetTimeFormat(tfMillisecond);
        EXPECT_EQ(wave.DataSize(), c.inMs);
        EXPECT_EQ(wave.PlayLength(), c.inMs);
        wave.SetTimeFormat(tfSample);
        EXPECT_EQ(wave.DataSize(), c.inSamples);
    }
}

TEST(Wave, KeepsAnIOBufferOfAtLeast8192Bytes)
{
    TMMWave wave;
    EXPECT_EQ(wave.IOBufferSize(), 32768);
    wave.SetIOBufferSize(4096);
    EXPECT_EQ(wave.IOBufferSize(), 8192);
    // A size above the minimum is kept exactly, not rounded up to some multiple.
    wave.SetIOBufferSize(10000);
    EXPECT_EQ(wave.IOBufferSize(), 10000);
}

// The cut regions are skipped: the segments are what is left, and reading delivers only them.
TEST(Wave, ReadsThroughTheSegmentsAroundTheCuts)
{
    const TempFolder folder;
    const std::string path = folder.File("cut.wav");
    // 1000 frames of 16-bit mono: frame f is bytes 2f and 2f + 1.
    const std::string data = Counting(2000);
    WriteTestFile(path, Riff(PcmFormat(1, 8000, 16) + Chunk("data", data)));
    const struct
    {
        const char* name;
        // Cuts are given by first frame and frame count alone, with the byte fields left 0.
        std::vector<TMMCutRegion> cuts;
        // Each segment holds first frame, first byte, frame count and byte count. With two cuts,
        // frames 10 to 19 and 500 to 998 go, leaving frames 0 to 9, 20 to 499 and the single frame
        // 999, which starts at byte 1998.
        std::vector<TMMCutRegion> segments;
        std::string read;
    } cases[] = {
        {"no cut", {}, {{0, 0, 1000, 2000, 0}}, data},
        {"one cut in the middle",
         {{100, 0, 50, 0, 0}},
         {{0, 0, 100, 200, 0}, {150, 300, 850, 1700, 0}},
         data.substr(0, 200) + data.substr(300)},
        {"a cut over the start", {{0, 0, 50, 0, 0}}, {{50, 100, 950, 1900, 0}}, data.substr(100)},
        {"a cut to the end", {{900, 0, 100, 0, 0}}, {{0, 0, 900, 1800, 0}}, data.substr(0, 1800)},
        {"two cuts",
         {{10, 0, 10, 0, 0}, {500, 0, 499, 0, 0}},
         {{0, 0, 10, 20, 0}, {20, 40, 480, 960, 0}, {999, 1998, 1, 2, 0}},
         data.substr(0, 20) + data.substr(40, 960) + data.substr(1998)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TMMCutList cuts;
        for (const TMMCutRegion& region : c.cuts)
            cuts.Add(region);
        TMMWave wave;
        wave.SetFileName(path);
        wave.SetCutList(&cuts);
        std::vector<TMMCutRegion> segments;
        for (int i = 0; i < wave.Segments().Count(); ++i)
            segments.push_back(wave.Segments().Get(i));
        EXPECT_EQ(segments, c.segments);
        wave.OpenFile();
        EXPECT_EQ(wave.BytesLeft(), int(c.read.size()));
        // Pieces of 300 bytes do not line up with the segments, so joins fall inside the span of a
        // piece; the 20-byte segment is shorter than one.
        EXPECT_EQ(ReadAll(wave, 300), c.read);
        // The position counts delivered frames and leaves out the cut ones: the cut in the middle
        // ends at 950, not 1000. No time format was set, so this also shows that samples are the
        // default.
        EXPECT_EQ(wave.GetPosition(), int(c.read.size() / 2));
        wave.CloseFile();
    }
}

// A file that delivers less than its record promised gives its last bytes, then one end marker of
// four zero bytes, then -1.
TEST(Wave, EndsWithOneMarkerWhenTheDataRunsShort)
{
    const TempFolder folder;
    const std::string path = folder.File("short.wav");
    const std::string data = Counting(10);
    WriteTestFile(path, Riff(PcmFormat(1, 8000, 8) + Chunk("data", data)));
    TMMWave wave;
    wave.SetFileName(path);
    // The header takes 44 bytes: 12 for RIFF, 24 for the format chunk and 8 for the data chunk's
    // header. Cutting the file after SetFileName leaves the wave's record still promising 10 bytes
    // when only 6 remain.
    std::filesystem::resize_file(path, 44 + 6);
    wave.OpenFile();
    std::string buffer(8, 'x');
    ASSERT_EQ(wave.ReadWaveData(buffer.data(), 8), 6);
    EXPECT_EQ(buffer.substr(0, 6), data.substr(0, 6));
    // Refilled so that zeros written by the marker stand out from bytes left alone.
    buffer.assign(8, 'x');
    ASSERT_EQ(wave.ReadWaveData(buffer.data(), 8), 4);
    EXPECT_EQ(buffer, std::string(4, '\0') + "xxxx");
    // The marker counts as data delivered: 6 + 4 = 10, the length first promised.
    EXPECT_EQ(wave.GetPosition(), 10);
    EXPECT_EQ(wave.ReadWaveData(buffer.data(), 8), -1);
}

TEST(Wave, RecordsANewFileAndOverwritesItWhenReopened)
{
    const TempFolder folder;
    const std::string path = folder.File("rec.wav");
    WriteTestFile(path, "an old file of the same name");
    const TWaveFormatEx format = {WAVE_FORMAT_PCM, 1, 8000, 8000, 1, 8, 0};
    const std::string header =
        "fmt " + Le32(16) + Le16(1) + Le16(1) + Le32(8000) + Le32(8000) + Le16(1) + Le16(8);
    TMMWave wave;
    wave.SetTimeFormat(tfByte);
    wave.CreateFile(path, &format);
    EXPECT_EQ(wave.FileName(), path);
    EXPECT_EQ(wave.WriteWaveData("hello", 5), 5);
    EXPECT_EQ(wave.WriteWaveData("world", 5), 5);
    EXPECT_EQ(wave.PlayLength(), 10);
    wave.CloseFile();
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk, 8 for
    // the data header and 10 of data make 46.
    EXPECT_EQ(ReadTestFile(path), "RIFF" + Le32(46) + "WAVE" + header + "data" + Le32(10) + "helloworld");

    TMMWave again;
    again.SetFileName(path);
    EXPECT_EQ(again.DataSize(), 10);
    again.OpenFile();
    // One frame is one byte here, so writing starts at the final "ld". Two of the four bytes
    // replace it and two extend the data, which takes the sizes to 12 and 48.
    again.SetPosition(8);
    EXPECT_EQ(again.WriteWaveData("LD!!", 4), 4);
    again.CloseFile();
    EXPECT_EQ(ReadTestFile(path), "RIFF" + Le32(48) + "WAVE" + header + "data" + Le32(12) + "helloworLD!!");
}

// The error names the file and the system's reason, so that the user can mend it.
TEST(Wave, ReportsAFileItCannotCreate)
{
    const TempFolder folder;
    // A directory already bearing the name makes creation fail for another reason than a missing
    // parent folder.
    std::filesystem::create_directory(folder.File("taken.wav"));
    const struct
    {
        std::string file;
        std::string error;
    } cases[] = {
        {folder.File("missing/rec.wav"),
         "Unable to create wave file " + folder.File("missing/rec.wav") + ": No such file or directory"},
        {folder.File("taken.wav"),
         "Unable to create wave file " + folder.File("taken.wav") + ": Is a directory"},
    };
    const TWaveFormatEx format = {WAVE_FORMAT_PCM, 1, 8000, 8000, 1, 8, 0};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        TMMWave wave;
        try {
            wave.CreateFile(c.file, &format);
            ADD_FAILURE() << "no error";
        } catch (const EMMWaveError& error) {
            EXPECT_EQ(error.what(), c.error);
        }
        EXPECT_EQ(wave.FileName(), "");
        // After the failed creation there is no open file, and writing reports -1 instead of
        // raising.
        EXPECT_EQ(wave.WriteWaveData("x", 1), -1);
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder.File("taken.wav")));
}

// A copy takes the file, the time format, the position and the cut list, and tells of itself once.
TEST(Wave, AssignsAnotherWave)
{
    const TempFolder folder;
    const std::string path = folder.File("a.wav");
    WriteTestFile(path, Riff(PcmFormat(1, 8000, 8) + Chunk("data", Counting(100))));
    TMMCutList cuts;
    cuts.Add({10, 0, 20, 0, 0});
    TMMWave source;
    source.SetFileName(path);
    source.SetTimeFormat(tfMillisecond);
    source.SetCutList(&cuts);
    // Neither the default of 32768 nor below the minimum of 8192, so the copy can show this value
    // only by taking it over.
    source.SetIOBufferSize(20000);
    TMMWave copy;
    ChangeCounter changes(copy);
    copy.Assign(&source);
    EXPECT_EQ(changes.Count, 1);
    EXPECT_EQ(copy.FileName(), path);
    EXPECT_EQ(copy.TimeFormat(), tfMillisecond);
    EXPECT_EQ(copy.IOBufferSize(), 20000);
    // The cut counts samples even though the time format is milliseconds: 100 - 20 = 80 samples at
    // 8000 Hz are 10 ms. The whole file would be 12.5 ms.
    EXPECT_EQ(copy.PlayLength(), 10);
    const TWaveFormatEx format = {2, 1, 8000, 4096, 256, 4, 0};
    // Giving the source a bare format drops its file, so the second Assign must also empty the
    // name the copy took before.
    source.AssignFormat(&format);
    copy.Assign(&source);
    EXPECT_EQ(copy.FileName(), "");
    EXPECT_EQ(copy.FormatTag(), 2);
    EXPECT_EQ(copy.FormatString(), "Microsoft ADPCM");
    // Assigning null empties the wave, down to its format.
    copy.Assign(nullptr);
    EXPECT_EQ(copy.PWaveFormat(), nullptr);
}

} // namespace

namespace {

// A wave that keeps its file in memory, as a descendant makes one.
class TMemoryWave : public TMMWave
{
public:
    // The image has to exist before anything is loaded, since a wave without one ignores what
    // ReadData offers.
    TMemoryWave() { CreateMemoryImage(); }
};

// The message of the exception of type E that Action raises; empty when it raises none.
template <class E, class Action> std::string RaisedBy(Action action)
{
    try {
        action();
    } catch (const E& error) {
        return error.what();
    }
    return "";
}

// 8000 Hz, 8-bit mono, ten bytes of data.
const std::string MemoryImage = Riff(PcmFormat(1, 8000, 8) + Chunk("data", Counting(10)));

} // namespace

// The image is read from the stream's position on, read through the record in place, and written
// back as it came.
TEST(WaveMemoryImage, LoadsReadsAndSavesTheImage)
{
    TMemoryWave wave;
    ChangeCounter changes(wave);
    std::istringstream in("skip" + MemoryImage);
    // Skips the four leading bytes; reading from the start of the stream would meet "skip" where
    // "RIFF" belongs.
    in.seekg(4);
    wave.LoadFromStream(in);
    EXPECT_TRUE(wave.HoldsMemoryImage());
    EXPECT_EQ(changes.Count, 1);
    EXPECT_EQ(wave.FileName(), "");
    EXPECT_EQ(wave.DataSize(), 10);
    EXPECT_EQ(wave.FileSize(), int(MemoryImage.size()));
    EXPECT_EQ(wave.GetPosition(), 0);
    wave.OpenFile();
    // Ten bytes in pieces of 4 arrive as 4, 4 and 2, so the last read is a partial one.
    EXPECT_EQ(ReadAll(wave, 4), Counting(10));
    wave.CloseFile();

    std::ostringstream out;
    wave.SaveToStream(out);
    EXPECT_EQ(out.str(), MemoryImage);

    // Emptied, the wave keeps its image, which then holds nothing to write.
    wave.Clear();
    EXPECT_EQ(changes.Count, 2);
    EXPECT_TRUE(wave.HoldsMemoryImage());
    EXPECT_EQ(wave.DataSize(), 0);
    std::ostringstream none;
    wave.SaveToStream(none);
    EXPECT_EQ(none.str(), "");
    // Clearing a wave that is already empty notifies nobody, so the count stays at 2.
    wave.Clear();
    EXPECT_EQ(changes.Count, 2);
}

TEST(WaveMemoryImage, RefusesWhatIsNoWaveAndIsNeverWritten)
{
    const TempFolder folder;
    TMemoryWave wave;
    std::istringstream good(MemoryImage);
    wave.ReadData(good);
    // The third image ends at byte 40, after the data chunk's name but before its size. The last
    // is whole but for its form type at byte 8, so a RIFF file of another kind is refused too.
    const std::string bad[] = {
        "", "just some text", MemoryImage.substr(0, 40),
        Riff(PcmFormat(1, 8000, 8) + Chunk("data", Counting(10))).replace(8, 4, "AVI ")};
    for (const std::string& image : bad) {
        SCOPED_TRACE(image.size());
        std::istringstream in(image);
        EXPECT_EQ(RaisedBy<EMMWaveError>([&] { wave.ReadData(in); }), "Error reading wave file");
        EXPECT_EQ(wave.DataSize(), 10) << "the wave keeps what it held";
    }

    const TWaveFormatEx format = {WAVE_FORMAT_PCM, 1, 8000, 8000, 1, 8, 0};
    // Each lambda has a type of its own; std::function lets them share one array.
    const std::function<void()> writes[] = {
        [&] { wave.CreateFile(folder.File("new.wav"), &format); },
        [&] { wave.WriteWaveData("ab", 2); },
        [&] { wave.AssignFormat(&format); },
    };
    for (const auto& write : writes)
        EXPECT_EQ(RaisedBy<EMMWaveError>(write), "Can't write to MemoryWave");
    EXPECT_FALSE(std::filesystem::exists(folder.File("new.wav")));
    // The request is ignored: a wave with a memory image goes on insisting that its file exist.
    wave.SetFileMustExist(false);
    EXPECT_TRUE(wave.FileMustExist());

    // A wave without an image ignores one offered.
    TMMWave plain;
    std::istringstream offered(MemoryImage);
    plain.ReadData(offered);
    EXPECT_EQ(plain.DataSize(), 0);
}

TEST(WaveMemoryImage, LoadsAFileByItsName)
{
    const TempFolder folder;
    WriteTestFile(folder.File("good.wav"), MemoryImage);
    WriteTestFile(folder.File("text.wav"), "just some text, long enough to be a header\n");
    TMemoryWave wave;
    wave.SetFileName(folder.File("good.wav"));
    EXPECT_EQ(wave.DataSize(), 10);
    std::ostringstream out;
    wave.SaveToStream(out);
    EXPECT_EQ(out.str(), MemoryImage);

    // Loading by name tells the two failures apart, whereas ReadData reports text that is no wave
    // as "Error reading wave file".
    EXPECT_EQ(RaisedBy<EMMWaveError>([&] { wave.SetFileName(folder.File("text.wav")); }),
              "Invalid wave file...");
    EXPECT_EQ(RaisedBy<EMMWaveError>([&] { wave.SetFileName(folder.File("missing.wav")); }),
              "Error reading wave file");
    EXPECT_EQ(wave.DataSize(), 10);
}

TEST(WaveMemoryImage, AssignTakesTheImageOrTheFile)
{
    const TempFolder folder;
    // Six bytes against the image's ten, so the size alone tells which source the copy holds.
    WriteTestFile(folder.File("good.wav"), Riff(PcmFormat(1, 8000, 8) + Chunk("data", Counting(6))));
    TMemoryWave source;
    std::istringstream in(MemoryImage);
    source.ReadData(in);

    TMemoryWave copy;
    copy.Assign(&source);
    EXPECT_EQ(copy.DataSize(), 10);
    std::ostringstream out;
    copy.SaveToStream(out);
    EXPECT_EQ(out.str(), MemoryImage);

    TMMWave named;
    named.SetFileName(folder.File("good.wav"));
    copy.Assign(&named);
    EXPECT_EQ(copy.DataSize(), 6);
    // The file's content goes into the copy's image, and its name is not taken along.
    EXPECT_EQ(copy.FileName(), "");

    TMMWave plain;
    // The other direction fails: a wave without an image cannot take one. Any message will do, as
    // a non-empty result already shows that EConvertError was raised.
    EXPECT_NE(RaisedBy<EConvertError>([&] { plain.Assign(&source); }), "");
}
