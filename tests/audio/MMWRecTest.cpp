#include "audio/MMWRec.h"

#include "platform/audio/FakeWaveIn.h"
#include "platform/ui/Dialogs.h"
#include "tests/audio/WaveBytes.h"
#include "tests/platform/PumpMessages.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

// The bytes the fake device records, counting up from 0 whatever the format.
std::string RecordedCounting(std::size_t n)
{
    std::string bytes(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        bytes[i] = char(std::uint8_t(i));
    return bytes;
}

std::vector<std::uint8_t> BytesOf(const TWaveFormatEx* format)
{
    const auto* p = reinterpret_cast<const std::uint8_t*>(format);
    return {p, p + WaveFormatSize(format)};
}

// A recorder over a fake recording device whose bytes count up; what the user is told and the
// recorder's events are kept.
class WaveRecorder : public ::testing::Test
{
protected:
    WaveRecorder()
    {
        service.Devices = {"Line"};
        service.Generator = [](std::uint64_t frame, std::uint8_t* bytes, const TCaptureFormat& format) {
            for (int i = 0; i < format.FrameBytes(); ++i)
                bytes[i] = std::uint8_t(frame * std::uint64_t(format.FrameBytes()) + std::uint64_t(i));
        };
        SetMessageDlgResponder([this](const std::string& text, TMsgDlgType type) {
            Told.push_back(text);
            EXPECT_EQ(type, mtInformation);
        });
        recorder = std::make_unique<TMMWaveRecorder>(nullptr);
        recorder->OnStart = [this](TObject*) { ++starts; };
        recorder->OnStop = [this](TObject*) { ++stops; };
        recorder->OnChange = [this](TObject*) { ++changes; };
        recorder->OnData = [this](TObject*, PWaveHdr header) { delivered += header->dwBytesRecorded; };
    }
    ~WaveRecorder() override
    {
        recorder.reset();
        SetMessageDlgResponder({});
    }

    TFakeWaveIn service;
    TempFolder folder;
    std::unique_ptr<TMMWaveRecorder> recorder;
    std::vector<std::string> Told;
    int starts = 0;
    int stops = 0;
    int changes = 0;
    std::size_t delivered = 0;
};

} // namespace

TEST_F(WaveRecorder, RecordsOnlyWithAFileNameAndOnlyOnce)
{
    recorder->Record();
    EXPECT_EQ(recorder->State(), wisClosed);
    EXPECT_EQ(service.OpenCaptures(), 0u);
    EXPECT_EQ(starts, 0);

    const std::string path = folder.File("take.wav");
    recorder->SetFileName(path);
    EXPECT_EQ(recorder->GetFileName(), path);
    recorder->Record();
    EXPECT_EQ(recorder->State(), wisOpen | wisStarted);
    recorder->Record();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(service.OpenCaptures(), 1u);

    // Stopped at once, the file holds its four bytes of 8-bit silence.
    recorder->Stop();
    EXPECT_EQ(recorder->State(), wisClosed);
    EXPECT_EQ(ReadTestFile(path), PcmFile(1, 11025, 8, std::string(4, char(0x80))));
    EXPECT_EQ(ReadTestFile(path).size(), 48u);
}

// Three buffers of 2048 bytes at 8000 bytes a second come in 768 ms.
TEST_F(WaveRecorder, TheFileHoldsExactlyWhatTheDeviceDelivered)
{
    const std::string path = folder.File("take.wav");
    recorder->SetSampleRate(8000);
    recorder->SetFileName(path);
    recorder->Record();
    service.Advance(768ms);
    ASSERT_TRUE(PumpMessagesUntil([&] { return delivered == 6144; }));
    recorder->Stop();
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(ReadTestFile(path), PcmFile(1, 8000, 8, RecordedCounting(6144)));

    // Recording again into the same name replaces the file.
    recorder->SetMode(mStereo);
    recorder->SetBitLength(b16Bit);
    recorder->Record();
    service.Advance(64ms);
    ASSERT_TRUE(PumpMessagesUntil([&] { return delivered == 6144 + 2048; }));
    recorder->Stop();
    EXPECT_EQ(ReadTestFile(path), PcmFile(2, 8000, 16, RecordedCounting(2048)));
}

TEST_F(WaveRecorder, ANewFileNameWhileRecordingCompletesTheOldFileFirst)
{
    const std::string first = folder.File("first.wav");
    const std::string second = folder.File("second.wav");
    recorder->SetSampleRate(8000);
    recorder->SetFileName(first);
    recorder->Record();
    service.Advance(256ms);
    ASSERT_TRUE(PumpMessagesUntil([&] { return delivered == 2048; }));
    const int changesBefore = changes;
    recorder->SetFileName(second);
    EXPECT_EQ(recorder->State(), wisClosed);
    EXPECT_EQ(stops, 1);
    EXPECT_GT(changes, changesBefore);
    EXPECT_EQ(ReadTestFile(first), PcmFile(1, 8000, 8, RecordedCounting(2048)));
    EXPECT_EQ(recorder->GetFileName(), second);
    EXPECT_FALSE(std::filesystem::exists(second));
}

// The format the wave input has already is only kept; another one goes to the wave input, which
// closes, takes it and hands it back along the chain.
TEST_F(WaveRecorder, ANewFormatGoesThroughTheWaveInput)
{
    recorder->SetFileName(folder.File("take.wav"));
    recorder->Record();
    TWaveFormatEx same = Pcm(1, 11025, 8);
    recorder->SetPWaveFormat(&same);
    EXPECT_EQ(recorder->State(), wisOpen | wisStarted);

    TWaveFormatEx other = Pcm(2, 22050, 16);
    recorder->SetPWaveFormat(&other);
    EXPECT_EQ(recorder->State(), wisClosed);
    EXPECT_EQ(recorder->SampleRate(), 22050);
    EXPECT_EQ(recorder->Mode(), mStereo);
    EXPECT_EQ(recorder->BitLength(), b16Bit);
    EXPECT_EQ(BytesOf(recorder->GetPWaveFormat()),
              (std::vector<std::uint8_t>{0x01, 0x00, 0x02, 0x00, 0x22, 0x56, 0x00, 0x00, 0x88, 0x58, 0x01,
                                         0x00, 0x04, 0x00, 0x10, 0x00, 0x00, 0x00}));
    EXPECT_EQ(recorder->InputFormat(), "PCM 22.050 kHz, 16 Bit, Stereo");
}

TEST_F(WaveRecorder, InputFormatIsReadOnly)
{
    EXPECT_EQ(recorder->InputFormat(), "PCM 11.025 kHz, 8 Bit, Mono");
    recorder->SetInputFormat("PCM 44.100 kHz, 16 Bit, Stereo");
    EXPECT_EQ(Told, std::vector<std::string>{"This is a read-only property, please use SelectFormat."});
    EXPECT_EQ(recorder->InputFormat(), "PCM 11.025 kHz, 8 Bit, Mono");
    EXPECT_EQ(recorder->SampleRate(), 11025);
}

// A PCM format lives in Mode, BitLength and SampleRate; another one is kept whole.
TEST_F(WaveRecorder, TheWholeFormatIsStreamedOnlyWhenItIsNotPcm)
{
    EXPECT_FALSE(recorder->StoresWaveFormatEx());
    // IMA ADPCM, mono at 8000 Hz, 505 samples a block in its two extra bytes.
    const std::string ima = {0x11, 0x00, 0x01, 0x00, 0x40, 0x1F, 0x00, 0x00, char(0xD7), 0x0F,
                             0x00, 0x00, 0x00, 0x01, 0x04, 0x00, 0x02, 0x00, char(0xF9), 0x01};
    std::istringstream in(ima);
    recorder->ReadWaveFormatEx(in);
    EXPECT_TRUE(recorder->StoresWaveFormatEx());
    EXPECT_EQ(recorder->InputFormat(), "IMA ADPCM 8.000 kHz, 4 Bit, Mono");
    std::ostringstream out;
    recorder->WriteWaveFormatEx(out);
    EXPECT_EQ(out.str(), ima);

    // Blocks too short for the record or for the extra bytes it announces are no format.
    for (const std::string& broken : {ima.substr(0, 10), ima.substr(0, 19)}) {
        TMMWaveRecorder other(nullptr);
        std::istringstream stream(broken);
        other.ReadWaveFormatEx(stream);
        EXPECT_FALSE(other.StoresWaveFormatEx());
        EXPECT_EQ(other.InputFormat(), "PCM 11.025 kHz, 8 Bit, Mono");
    }
}

// 3000 bytes at 8000 a second: the wave input stops itself and the recorder closes it, which
// completes the file.
TEST_F(WaveRecorder, MaxRecordTimeEndsTheRecordingWithACompleteFile)
{
    const std::string path = folder.File("take.wav");
    recorder->SetSampleRate(8000);
    recorder->SetMaxRecordTime(3000);
    recorder->SetFileName(path);
    recorder->Record();
    service.Advance(1s);
    ASSERT_TRUE(PumpMessagesUntil([&] { return stops == 1; }));
    EXPECT_EQ(recorder->State(), wisClosed);
    EXPECT_EQ(ReadTestFile(path), PcmFile(1, 8000, 8, RecordedCounting(3000)));
}

// A file that reaches the largest size a WAVE file can have refuses the next write: the recording
// stops, the file is complete and valid, and the user is told why. Kept from an existing file
// grown (as a hole) to just below the limit, the recording writes at its end.
TEST_F(WaveRecorder, AtTheSizeLimitTheRecordingStopsAndSaysSo)
{
    const std::string path = folder.File("huge.wav");
    const std::uint32_t oldData = 4294967000u;
    {
        std::ofstream(path, std::ios::binary)
            << "RIFF" << Le32(36 + oldData) << "WAVE" << FormatChunk(2, 8000, 16) << "data" << Le32(oldData);
    }
    std::error_code error;
    std::filesystem::resize_file(path, 44 + std::uintmax_t(oldData), error);
    if (error)
        GTEST_SKIP() << "this file system takes no file of 4 GiB";
    recorder->SetSampleRate(8000);
    recorder->SetMode(mStereo);
    recorder->SetBitLength(b16Bit);
    recorder->SetTimeFormat(tfSample);
    recorder->SetOverwriteExisting(false);
    recorder->SetFileName(path);
    // Ten frames before the end of the old data.
    recorder->GetWave().SetPosition(int(oldData / 4 - 10));
    recorder->Record();
    // Two buffers of 512 frames.
    service.Advance(128ms);
    ASSERT_TRUE(PumpMessagesUntil([&] { return recorder->State() == wisClosed; }));
    EXPECT_EQ(Told, std::vector<std::string>{RecordingSizeLimitText});
    EXPECT_EQ(stops, 1);

    // Behind the data's last whole block no byte more may lie than a pad byte and a fact chunk
    // would need: 276 of the first buffer's bytes fit, from 40 bytes before the old end.
    const std::uint32_t newData = oldData - 40 + 276;
    EXPECT_EQ(std::filesystem::file_size(path), 44 + std::uintmax_t(newData));
    std::ifstream file(path, std::ios::binary);
    std::string head(44, '\0');
    file.read(head.data(), 44);
    EXPECT_EQ(head, "RIFF" + Le32(36 + newData) + "WAVE" + FormatChunk(2, 8000, 16) + "data" + Le32(newData));
    std::string tail(276, '\0');
    file.seekg(std::streamoff(44) + oldData - 40);
    file.read(tail.data(), 276);
    EXPECT_EQ(tail, RecordedCounting(276));
    file.close();

    PMMWaveIORec rec = nullptr;
    ASSERT_EQ(WaveIOOpen(rec, path, MakeFourCC('W', 'A', 'V', 'E'), wioNamedFile), wioNoError);
    EXPECT_EQ(rec->SampleCount, newData / 4);
    WaveIOFree(rec);
}
