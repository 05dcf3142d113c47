// Our WAVE files as other programs read them, and other programs' files as we read them: Python's
// wave module and sox. Each test is skipped where the tool is not installed.
#include "audio/MMADPCM.h"
#include "audio/MMWRec.h"
#include "audio/MMWaveIO.h"
#include "platform/audio/FakeWaveIn.h"
#include "tests/platform/PumpMessages.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/RiffBytes.h"
#include "tests/support/TempFolder.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const char* const Python = "/usr/bin/python3";
const char* const Sox = "/usr/bin/sox";

std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (const char c : bytes) {
        hex += digits[std::uint8_t(c) >> 4];
        hex += digits[std::uint8_t(c) & 15];
    }
    return hex;
}

std::string Counting(std::size_t n)
{
    std::string bytes(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        bytes[i] = char(i * 13 + 5);
    return bytes;
}

// The record of a file, or nothing, and all the data it reads.
struct ReadBack
{
    explicit ReadBack(const std::string& path)
    {
        result = WaveIOOpen(rec, path, MakeFourCC('W', 'A', 'V', 'E'), wioNamedFile);
        if (result != wioNoError || WaveIOReopen(rec) != wioNoError)
            return;
        char buffer[1000];
        for (std::int32_t n; (n = WaveIORead(rec, buffer, sizeof buffer)) > 0;)
            data.append(buffer, std::size_t(n));
    }
    ~ReadBack() { WaveIOFree(rec); }
    PMMWaveIORec rec = nullptr;
    int result;
    std::string data;
};

// What sox says of a file: channels, rate, frames and bits, one a line.
std::optional<std::string> SoxInfo(const std::string& path)
{
    std::string info;
    for (const char* option : {"-c", "-r", "-s", "-b"}) {
        const std::optional<std::string> line =
            CommandOutput(std::string(Sox) + " --i " + option + " " + path);
        if (!line)
            return std::nullopt;
        info += *line;
    }
    return info;
}

// What python's wave module says of a file: channels, sample width, rate, frames and the frames'
// bytes in hex, on one line.
std::optional<std::string> PythonWaveInfo(const std::string& path)
{
    return CommandOutput(std::string(Python) +
                         " -c 'import sys, wave; w = wave.open(sys.argv[1]); print(w.getnchannels(), "
                         "w.getsampwidth(), w.getframerate(), w.getnframes(), "
                         "w.readframes(w.getnframes()).hex())' " +
                         path);
}

TEST(WaveExternal, PythonAndSoxReadOurFiles)
{
    if (::access(Python, X_OK) != 0 || ::access(Sox, X_OK) != 0)
        GTEST_SKIP() << "python3 or sox is not installed";
    const TempFolder folder;
    const struct
    {
        std::uint16_t channels;
        std::uint32_t rate;
        std::uint16_t bits;
        std::uint32_t frames;
    } cases[] = {{1, 11025, 8, 1001}, {2, 44100, 16, 1000}, {4, 8000, 16, 201}};
    for (const auto& c : cases) {
        const auto block = std::uint16_t(c.channels * c.bits / 8);
        const std::string name = std::to_string(c.channels) + "x" + std::to_string(c.bits);
        SCOPED_TRACE(name);
        const std::string path = folder.File(name + ".wav");
        const TWaveFormatEx format = {WAVE_FORMAT_PCM, c.channels, c.rate, c.rate * block, block, c.bits, 0};
        const std::string data = Counting(std::size_t(c.frames) * block);
        PMMWaveIORec rec = nullptr;
        ASSERT_EQ(WaveIONew(rec, &format), wioNoError);
        ASSERT_EQ(CreateWaveFile(rec, path), wioNoError);
        EXPECT_EQ(WaveIOWrite(rec, data.data(), std::int32_t(data.size())), std::int32_t(data.size()));
        EXPECT_EQ(FinishWaveFile(rec), wioNoError);
        WaveIOFree(rec);

        EXPECT_EQ(PythonWaveInfo(path),
                  std::to_string(c.channels) + " " + std::to_string(block / c.channels) + " " +
                      std::to_string(c.rate) + " " + std::to_string(c.frames) + " " + Hex(data) + "\n");
        EXPECT_EQ(SoxInfo(path), std::to_string(c.channels) + "\n" + std::to_string(c.rate) + "\n" +
                                     std::to_string(c.frames) + "\n" + std::to_string(c.bits) + "\n");
        EXPECT_EQ(CommandOutput(std::string(Sox) + " " + path + " -t raw -"), data);
    }
}

// Two buffers of 512 frames of 16-bit stereo from a device whose bytes count up, recorded into a
// file by the recorder.
TEST(WaveExternal, PythonAndSoxReadARecordersFile)
{
    if (::access(Python, X_OK) != 0 || ::access(Sox, X_OK) != 0)
        GTEST_SKIP() << "python3 or sox is not installed";
    TFakeWaveIn service;
    service.Devices = {"Line"};
    service.Generator = [](std::uint64_t frame, std::uint8_t* bytes, const TCaptureFormat&) {
        for (std::uint64_t i = 0; i < 4; ++i)
            bytes[i] = std::uint8_t(frame * 4 + i);
    };
    const TempFolder folder;
    const std::string path = folder.File("recorded.wav");
    {
        TMMWaveRecorder recorder(nullptr);
        std::size_t delivered = 0;
        recorder.OnData = [&](TObject*, PWaveHdr header) { delivered += header->dwBytesRecorded; };
        recorder.SetSampleRate(8000);
        recorder.SetMode(mStereo);
        recorder.SetBitLength(b16Bit);
        recorder.SetFileName(path);
        recorder.Record();
        service.Advance(std::chrono::milliseconds(128));
        ASSERT_TRUE(PumpMessagesUntil([&] { return delivered == 4096; }));
        recorder.Stop();
    }
    std::string data(4096, '\0');
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = char(std::uint8_t(i));
    EXPECT_EQ(PythonWaveInfo(path), "2 2 8000 1024 " + Hex(data) + "\n");
    EXPECT_EQ(SoxInfo(path), "2\n8000\n1024\n16\n");
    EXPECT_EQ(CommandOutput(std::string(Sox) + " " + path + " -t raw -"), data);
}

TEST(WaveExternal, SoxFilesOpenWithTheDataSoxReports)
{
    if (::access(Sox, X_OK) != 0)
        GTEST_SKIP() << "sox is not installed";
    const TempFolder folder;
    const struct
    {
        const char* name;
        const char* options;
        // Chunks added behind sox's own.
        std::string extra;
        const char* tagName;
    } cases[] = {
        {"mono 8-bit", "-c 1 -b 8", "", "PCM"},
        {"stereo 16-bit", "-c 2 -b 16", "", "PCM"},
        // Four channels come in the extensible format, a compressed tag to the reader.
        {"four channels", "-c 4 -b 16", "", "Unknown"},
        {"INFO and other chunks", "-c 1 -b 16",
         Chunk("LIST", "INFO" + Chunk("INAM", std::string("Take\0", 5))) + Chunk("junk", "xyz"), "PCM"},
        {"IMA ADPCM", "-c 1 -e ima-adpcm", "", "IMA ADPCM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.File("sox.wav");
        ASSERT_TRUE(CommandOutput(std::string(Sox) + " -r 8000 -n " + c.options + " " + path +
                                  " synth 1001s sine 440 vol 0.5"));
        if (!c.extra.empty()) {
            std::string bytes = ReadTestFile(path) + c.extra;
            bytes.replace(4, 4, Le32(std::uint32_t(bytes.size() - 8)));
            WriteTestFile(path, bytes);
        }
        const std::string file = ReadTestFile(path);
        const std::size_t dataHeader = file.find("data");
        ASSERT_NE(dataHeader, std::string::npos);
        std::uint32_t dataSize = 0;
        for (int i = 3; i >= 0; --i)
            dataSize = dataSize << 8 | std::uint8_t(file[dataHeader + 4 + std::size_t(i)]);
        const std::string soxData = file.substr(dataHeader + 8, dataSize);
        const ReadBack ours(path);
        ASSERT_EQ(ours.result, wioNoError);
        EXPECT_EQ(GetFormatTagName(ours.rec->Format.get()), c.tagName);
        EXPECT_EQ(ours.data, soxData);
        const std::optional<std::string> info = SoxInfo(path);
        ASSERT_TRUE(info);
        const TWaveFormatEx& format = *ours.rec->Format;
        EXPECT_EQ(*info, std::to_string(format.nChannels) + "\n" + std::to_string(format.nSamplesPerSec) +
                             "\n" + std::to_string(ours.rec->SampleCount) + "\n" +
                             std::to_string(format.wBitsPerSample) + "\n");
        // sox decodes compressed data, so only PCM data can be compared with what it gives out.
        if (format.wFormatTag != 0x11) {
            EXPECT_EQ(CommandOutput(std::string(Sox) + " " + path + " -t raw -"), ours.data);
        }
        if (!c.extra.empty()) {
            EXPECT_EQ(InfoListGetValue(ours.rec->InfoList, InfoChunkIndex(MakeFourCC('I', 'N', 'A', 'M'))),
                      "Take");
        }
    }
}

// 16-bit samples as stored: little-endian.
std::string Pcm16(const std::vector<int>& samples)
{
    std::string bytes;
    for (const int s : samples)
        bytes += Le16(std::uint16_t(s));
    return bytes;
}

std::vector<int> Samples16(const std::string& bytes)
{
    std::vector<int> samples;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        samples.push_back(std::int16_t(std::uint8_t(bytes[i]) | std::uint8_t(bytes[i + 1]) << 8));
    return samples;
}

// Codec B decoded by us from the zero state, one stream of mono bytes, high nibble first.
std::vector<int> DecodeB(const std::string& codes)
{
    TIMAState state{};
    std::string output(codes.size() * 4, '\0');
    IMADecodeMonoB(state, int(codes.size()), codes.data(), output.data());
    return Samples16(output);
}

// The root of the mean square of the differences.
double RmsError(const std::vector<int>& a, const std::vector<int>& b)
{
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        sum += double(a[i] - b[i]) * double(a[i] - b[i]);
    return std::sqrt(sum / double(a.size()));
}

// sox's raw IMA stream ("-t ima": mono, no headers, high nibble first, from step index 0 and
// prediction 0) is codec B: its decoder adds (2m + 1) x step / 8, truncated, and holds the 16-bit
// ends, as codec B's difference table does. So the two decoders agree sample for sample on any
// codes, ours or sox's, as long as no difference passes 32767, where codec B's 16-bit table stops
// and sox goes on (from step index 82 on): the tone stays well below that. The encoders may choose
// differently where a difference lies between two quantizer levels (ours halves the step by shifts), so what
// is compared there is how close each encoder's decoded sound comes to the input.
TEST(WaveExternal, SoxAndWeDecodeEachOthersIMACodesAlike)
{
    if (::access(Sox, X_OK) != 0)
        GTEST_SKIP() << "sox is not installed";
    const TempFolder folder;
    // A 440 Hz tone at 8000 Hz that grows to near full scale, then jumps between the ends.
    std::vector<int> input;
    for (int n = 0; n < 4000; ++n)
        input.push_back(
            int(std::lround(30000.0 * n / 4000 * std::sin(2 * std::numbers::pi * 440 * n / 8000))));
    const std::string raw = "-t raw -r 8000 -e signed -b 16 -c 1 -L";
    const std::string ima = "-t ima -r 8000 -c 1";

    std::string ours;
    TIMAChannelState state{};
    for (std::size_t i = 0; i < input.size(); i += 2) {
        const int high = IMAEncodeStepB(state, std::int16_t(input[i]));
        ours += char(high << 4 | IMAEncodeStepB(state, std::int16_t(input[i + 1])));
    }
    WriteTestFile(folder.File("ours.ima"), ours);
    const std::optional<std::string> soxDecodesOurs =
        CommandOutput(std::string(Sox) + " " + ima + " " + folder.File("ours.ima") + " " + raw + " -");
    ASSERT_TRUE(soxDecodesOurs);
    const std::vector<int> ourSound = DecodeB(ours);
    EXPECT_EQ(Samples16(*soxDecodesOurs), ourSound);

    WriteTestFile(folder.File("input.raw"), Pcm16(input));
    // Without -D sox dithers what it codes to four bits with noise of its own, different at every
    // run: its error would then differ from run to run.
    const std::optional<std::string> soxCodes =
        CommandOutput(std::string(Sox) + " -D " + raw + " " + folder.File("input.raw") + " " + ima + " -");
    ASSERT_TRUE(soxCodes);
    ASSERT_EQ(soxCodes->size(), ours.size());
    WriteTestFile(folder.File("sox.ima"), *soxCodes);
    const std::optional<std::string> soxDecodesSox =
        CommandOutput(std::string(Sox) + " " + ima + " " + folder.File("sox.ima") + " " + raw + " -");
    ASSERT_TRUE(soxDecodesSox);
    const std::vector<int> soxSound = Samples16(*soxDecodesSox);
    EXPECT_EQ(DecodeB(*soxCodes), soxSound);

    const double ourError = RmsError(ourSound, input);
    const double soxError = RmsError(soxSound, input);
    // Both encoders put code m on the differences from m to m + 1 quarters of the step; ours
    // halves the step by shifts, which moves a level by less than one unit, against steps in the
    // hundreds on this tone. Their errors may differ by a fraction of a percent (measured here:
    // 386.5 against 384.2), never by more than 2 %.
    EXPECT_LT(ourError, 1.02 * soxError);
}

} // namespace
