/*
 * Records against a clock moved by hand. Each capture enters itself in the service's list when
 * made and leaves it when destroyed, and the service's Advance walks that list. A running capture
 * turns its total time into a frame count and makes the frames between the last count and the new
 * one.
 */
#include "platform/audio/FakeWaveIn.h"

#include <algorithm>
#include <cstring>

class TFakeWaveIn::TCapture final : public TWaveCapture
{
public:
    TCapture(TFakeWaveIn& Service, const TCaptureFormat& Format, HWND Window)
        : TWaveCapture(Format, Window), service(Service)
    {
        service.captures.push_back(this);
    }
    ~TCapture() override { std::erase(service.captures, this); }

    int Start() override
    {
        if (service.StartFailure)
            return service.StartFailure;
        // Starting a running capture leaves its clock alone; after a stop, frames count from 0
        // again.
        if (!running) {
            running = true;
            elapsed = std::chrono::microseconds(0);
            due = 0;
        }
        return CaptureDone;
    }

    void Stop() override
    {
        if (!running)
            return;
        running = false;
        HandBackPartial();
    }

    void Advance(std::chrono::microseconds Elapsed)
    {
        if (!running)
            return;
        elapsed += Elapsed;
        // Converting the total time, not each step, keeps fractions of a frame: at 44100 Hz three
        // steps of 10 microseconds give 0, 0 and then 1 frame, where steps converted singly would
        // give none.
        const std::uint64_t until =
            std::uint64_t(elapsed.count()) * std::uint64_t(Format().SampleRate) / 1000000;
        const std::size_t frameBytes = std::size_t(Format().FrameBytes());
        while (due < until) {
            TCaptureBuffer* buffer;
            {
                std::lock_guard lock(mutex);
                buffer = Current();
            }
            if (!buffer)
                break;
            const std::size_t frames = std::size_t(
                std::min<std::uint64_t>(until - due, (buffer->Size - buffer->Recorded) / frameBytes));
            for (std::size_t i = 0; i < frames; ++i) {
                std::uint8_t* bytes = buffer->Data + buffer->Recorded + i * frameBytes;
                // Without a generator, 8-bit samples are unsigned with silence at the midpoint,
                // 0x80; wider ones are signed with silence at 0.
                if (service.Generator)
                    service.Generator(due + i, bytes, Format());
                else
                    std::memset(bytes, Format().BitsPerSample == 8 ? 0x80 : 0, frameBytes);
            }
            due += frames;
            Filled(frames);
        }
        // Frames that found no buffer are dropped: if 100 fall due and 60 fit, the next call
        // starts at frame 100.
        due = until;
    }

private:
    TFakeWaveIn& service;
    bool running = false;
    std::chrono::microseconds elapsed{0};
    std::uint64_t due = 0; // frames that fell due since the start
};

TFakeWaveIn::TFakeWaveIn() : TFakeAudioDevices("Fake recording device")
{
    SetWaveInService(this);
}

TFakeWaveIn::~TFakeWaveIn()
{
    SetWaveInService(nullptr);
}

int TFakeWaveIn::Open(int Device, const TCaptureFormat& Format, HWND Window,
                      std::unique_ptr<TWaveCapture>& Capture)
{
    if (const int result = OpenResult(Device, Format); result != CaptureDone)
        return result;
    Capture = std::make_unique<TCapture>(*this, Format, Window);
    return CaptureDone;
}

void TFakeWaveIn::Advance(std::chrono::microseconds Elapsed)
{
    // Generator must not open or close a capture from here, since that changes the list being
    // walked.
    for (TCapture* capture : captures)
        capture->Advance(Elapsed);
}
