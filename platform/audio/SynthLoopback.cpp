#include "platform/audio/SynthLoopback.h"

#include "platform/audio/Mixer.h"
#include "platform/audio/PeriodicTimer.h"
#include "platform/midi/BuiltInSynth.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

std::atomic<bool> synthesizerRecorded{false};

constexpr int LowestRate = 8000;
constexpr int HighestRate = 48000;
// The most frames rendered at once, so that a late tick does not ask for one huge buffer.
constexpr int RenderChunk = 4096;
// The synthesizer renders at a gain of 0.2, leaving room for many voices, so that a few notes take
// only a little of the recording's range (under two steps of an 8-bit sample for a single note):
// the loopback records at the level of a gain of 0.5, and clips what goes beyond.
constexpr double RecordingGain = 2.5;

class TSteadyPace final : public TLoopbackPace
{
public:
    void Start(TTick Tick) override
    {
        const auto start = std::chrono::steady_clock::now();
        timer = std::make_unique<TPeriodicTimer>([Tick = std::move(Tick), start] {
            Tick(std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                       start));
        });
        timer->Start(std::chrono::milliseconds(10));
    }
    void Stop() override { timer.reset(); }

private:
    std::unique_ptr<TPeriodicTimer> timer;
};

// Turns the synthesizer's stereo float frames into the recording's format. Each recorded frame is
// the mean of the synthesizer's frames that fall in its time, so that a lower rate does not fold
// the synthesizer's highs into audible tones; a higher rate repeats frames.
class TFrameConverter
{
public:
    TFrameConverter(const TCaptureFormat& Format, int SourceRate)
        : format(Format), step(double(SourceRate) / Format.SampleRate)
    {
    }

    // Appends the recorded frames' bytes to Out.
    void Convert(const float* Left, const float* Right, int Frames, std::vector<std::uint8_t>& Out)
    {
        for (int i = 0; i < Frames; ++i) {
            sumLeft += Left[i];
            sumRight += Right[i];
            ++summed;
            ++taken;
            while (double(taken) >= next) {
                if (summed > 0) {
                    lastLeft = float(sumLeft / summed);
                    lastRight = float(sumRight / summed);
                }
                Emit(Out);
                sumLeft = sumRight = 0;
                summed = 0;
                next += step;
            }
        }
    }

private:
    void Emit(std::vector<std::uint8_t>& Out) const
    {
        if (format.Channels == 1)
            Sample((lastLeft + lastRight) / 2, Out);
        else {
            Sample(lastLeft, Out);
            Sample(lastRight, Out);
        }
    }

    void Sample(float Value, std::vector<std::uint8_t>& Out) const
    {
        const double v = std::clamp(double(Value) * RecordingGain, -1.0, 1.0);
        if (format.BitsPerSample == 8)
            Out.push_back(std::uint8_t(std::lround(v * 127) + 128));
        else {
            const auto s = std::uint16_t(std::int16_t(std::lround(v * 32767)));
            Out.push_back(std::uint8_t(s & 0xFF));
            Out.push_back(std::uint8_t(s >> 8));
        }
    }

    const TCaptureFormat format;
    const double step;
    double next = step;
    std::uint64_t taken = 0;
    double sumLeft = 0, sumRight = 0;
    int summed = 0;
    float lastLeft = 0, lastRight = 0;
};

// Records the synthesizer: its frames come from the sound device's thread as it plays them, or,
// without one, are rendered on the pace's ticks as they fall due.
class TLoopbackCapture final : public TWaveCapture
{
public:
    TLoopbackCapture(const TCaptureFormat& Format, HWND Window, std::unique_ptr<TLoopbackPace> Pace)
        : TWaveCapture(Format, Window), pace(std::move(Pace))
    {
    }
    ~TLoopbackCapture() override
    {
        Stop();
        // Before the members the synthesizer's thread may still reach go.
        listening.reset();
    }

    // Listens from the opening on; the frames count only while started.
    bool Listen()
    {
        listening = ListenToBuiltInSynth(
            [this](const float* Left, const float* Right, int Frames) { Take(Left, Right, Frames); });
        return listening != nullptr;
    }

    int Start() override
    {
        // The recording starts from silence. Without a sound device nothing renders the
        // synthesizer between recordings, so every note of a playback stopped before still stands
        // at its start, and all of them would sound together in the first frames. Only the first
        // start: one after a pause goes on with what sounds. Outside the lock, which the
        // synthesizer's own thread takes with the frames it made.
        if (!begun) {
            listening->Silence();
            begun = true;
        }
        {
            const std::lock_guard lock(flowMutex);
            if (running)
                return CaptureDone;
            synthRate = listening->SampleRate();
            converter = std::make_unique<TFrameConverter>(Format(), synthRate);
            rendered = 0;
            running = true;
        }
        if (!listening->Driven())
            pace->Start([this](std::chrono::microseconds SinceStart) { RenderDue(SinceStart); });
        return CaptureDone;
    }

    void Stop() override
    {
        if (!listening)
            return;
        pace->Stop();
        {
            const std::lock_guard lock(flowMutex);
            if (!running)
                return;
            running = false;
        }
        HandBackPartial();
    }

private:
    void RenderDue(std::chrono::microseconds SinceStart)
    {
        const std::uint64_t due = std::uint64_t(SinceStart.count()) * std::uint64_t(synthRate) / 1000000;
        while (rendered < due) {
            const int frames = int(std::min<std::uint64_t>(due - rendered, RenderChunk));
            listening->Render(frames);
            rendered += std::uint64_t(frames);
        }
    }

    // On the thread that made the frames.
    void Take(const float* Left, const float* Right, int Frames)
    {
        const std::lock_guard lock(flowMutex);
        if (!running)
            return;
        staged.clear();
        converter->Convert(Left, Right, Frames, staged);
        const std::size_t frameBytes = std::size_t(Format().FrameBytes());
        std::size_t done = 0;
        while (done < staged.size()) {
            TCaptureBuffer* buffer;
            {
                const std::lock_guard bufferLock(mutex);
                buffer = Current();
            }
            // No buffer lent: the frames are lost, as a device overrun loses them.
            if (!buffer)
                return;
            const std::size_t frames =
                std::min((staged.size() - done) / frameBytes, (buffer->Size - buffer->Recorded) / frameBytes);
            std::memcpy(buffer->Data + buffer->Recorded, staged.data() + done, frames * frameBytes);
            done += frames * frameBytes;
            Filled(frames);
        }
    }

    std::unique_ptr<TLoopbackPace> pace;
    std::unique_ptr<TSynthListening> listening;
    // Keeps the frames' thread apart from starting and stopping.
    std::mutex flowMutex;
    bool running = false;
    // Whether the recording has started since the opening, on the user-interface thread.
    bool begun = false;
    std::unique_ptr<TFrameConverter> converter;
    std::vector<std::uint8_t> staged;
    // The synthesizer's rate, read once a recording starts, and the frames rendered since then
    // without a sound device.
    int synthRate = 0;
    std::uint64_t rendered = 0;
};

class TRecordingLine final : public TWaveInService
{
public:
    TRecordingLine(std::unique_ptr<TWaveInService> Card, TLoopbackPaceMaker Pace)
        : card(std::move(Card)), paceMaker(std::move(Pace))
    {
    }

    int DeviceCount() override { return std::max(CardDevices(), 1); }

    std::string DeviceName(int Device) override
    {
        if (CardDevices() > 0)
            return card->DeviceName(Device);
        return Device == 0 ? std::string(SynthesizerOutputName) : std::string();
    }

    bool Supports(int Device, const TCaptureFormat& Format) override
    {
        if (IsLine(Device) && LoopbackTakes(Format))
            return true;
        return CardDevices() > 0 && card->Supports(Device, Format);
    }

    int Open(int Device, const TCaptureFormat& Format, HWND Window,
             std::unique_ptr<TWaveCapture>& Capture) override
    {
        if (!IsLine(Device) || (CardDevices() > 0 && !SynthesizerRecorded())) {
            if (CardDevices() == 0)
                return -ENODEV;
            return card->Open(Device, Format, Window, Capture);
        }
        if (!LoopbackTakes(Format))
            return -EINVAL;
        auto loopback = std::make_unique<TLoopbackCapture>(Format, Window, paceMaker());
        if (!loopback->Listen())
            return -ENODEV;
        Capture = std::move(loopback);
        return CaptureDone;
    }

    std::string ErrorText(int Code) override
    {
        std::string text = card ? card->ErrorText(Code) : std::string();
        if (text.empty() && Code < 0)
            text = std::strerror(-Code);
        return text;
    }

private:
    int CardDevices() const { return card ? card->DeviceCount() : 0; }
    // The recording line is device 0, and the system's choice.
    static bool IsLine(int Device) { return Device == 0 || Device == WaveInMapper; }

    std::unique_ptr<TWaveInService> card;
    TLoopbackPaceMaker paceMaker;
};

} // namespace

void SetSynthesizerRecorded(bool Recorded)
{
    synthesizerRecorded = Recorded;
}

bool SynthesizerRecorded()
{
    return synthesizerRecorded;
}

std::unique_ptr<TLoopbackPace> MakeSteadyPace()
{
    return std::make_unique<TSteadyPace>();
}

bool LoopbackTakes(const TCaptureFormat& Format)
{
    return Format.Valid() && Format.SampleRate >= LowestRate && Format.SampleRate <= HighestRate;
}

std::unique_ptr<TWaveInService> MakeRecordingLine(std::unique_ptr<TWaveInService> Card,
                                                  TLoopbackPaceMaker Pace)
{
    return std::make_unique<TRecordingLine>(std::move(Card), std::move(Pace));
}
