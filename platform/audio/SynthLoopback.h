#pragma once

#include "platform/audio/WaveIn.h"

#include <chrono>
#include <functional>
#include <memory>

// The built-in synthesizer's output, routed back to the recording line, so that a score played on
// it can be recorded with or without a sound card.

// Whether the recording line records the synthesizer's output: the mixer's recording selector sets
// it, and the recording device follows it when it is opened.
void SetSynthesizerRecorded(bool Recorded);
bool SynthesizerRecorded();

// What paces the synthesizer while no sound device does: from Start on, calls the tick with the
// time since Start, until Stop, which returns once no tick runs any more.
class TLoopbackPace
{
public:
    using TTick = std::function<void(std::chrono::microseconds SinceStart)>;

    virtual ~TLoopbackPace() = default;
    virtual void Start(TTick Tick) = 0;
    virtual void Stop() = 0;
};
using TLoopbackPaceMaker = std::function<std::unique_ptr<TLoopbackPace>()>;

// Ticks every 10 ms of the machine's steady clock, on a thread of its own.
std::unique_ptr<TLoopbackPace> MakeSteadyPace();

// The formats the loopback records: linear PCM of 1 or 2 channels, 8 or 16 bits, 8000 to 48000 Hz.
bool LoopbackTakes(const TCaptureFormat& Format);

// The program's recording devices over a card's (none when Card is empty). Device 0 is the
// recording line: it records what the mixer's recording selector chooses, the synthesizer's output
// or the card's own first device; without a card it is there all the same and records the
// synthesizer. The card's other devices follow under their own numbers.
std::unique_ptr<TWaveInService> MakeRecordingLine(std::unique_ptr<TWaveInService> Card,
                                                  TLoopbackPaceMaker Pace = MakeSteadyPace);
