#include "platform/midi/MidiFile.h"

#include "fuzz/support/FuzzScores.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Parses arbitrary bytes as a MIDI file; a file that parses is read through every track, then
// written and parsed again, which must succeed and write the same bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MidiFile file;
    if (!file.Parse(FuzzBytes(data, size)))
        return 0;
    MidiRecord record;
    const uint8_t* meta = nullptr;
    int length = 0;
    for (int track = 0; track < file.TrackCount(); ++track) {
        while (file.ReadEvent(track, record)) {
        }
        while (file.ReadMeta(track, 0x51, meta, length) >= 0) {
        }
    }
    const std::string written = file.Serialize();
    MidiFile again;
    if (!again.Parse(written) || again.Serialize() != written)
        __builtin_trap();
    return 0;
}
