// Feeds arbitrary bytes to the RIFF WAVE reader: a sound it accepts must hold whole frames of a
// format the player takes.
#include "platform/audio/WaveFile.h"

#include "fuzz/support/FuzzScores.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TWaveSound sound;
    if (!ParseWave(FuzzBytes(data, size), sound))
        return 0;
    if ((sound.Channels != 1 && sound.Channels != 2) ||
        (sound.BitsPerSample != 8 && sound.BitsPerSample != 16) || sound.SampleRate <= 0 ||
        sound.Samples.empty() || sound.Samples.size() % std::size_t(sound.FrameBytes()))
        std::abort();
    return 0;
}
