// Feeds arbitrary bytes, as the tuning library, to the reader of its presets: for every string count
// a track may have, the presets kept must be a tuning the strings take, named within the name's length.
#include "dialogs/DlgNewTuning.h"
#include "dialogs/DlgPisteProprietes.h"
#include "fuzz/support/FuzzProgram.h"
#include "fuzz/support/FuzzScores.h"
#include "platform/os/Codec1252.h"

#include <cstdint>

namespace {

constexpr int FewestStrings = 4;
constexpr int HighestNote = 119;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PrepareFuzzProgram();
    WriteProgramFile("data/Tunings.dat", FuzzBytes(data, size));
    for (int strings = FewestStrings; strings <= MaxStrings; ++strings) {
        const std::vector<TTuningPreset> presets = LoadTuningPresets(strings);
        FuzzCheck(int(presets.size()) <= MaxTuningPresets);
        for (const TTuningPreset& preset : presets) {
            FuzzCheck(int(Utf8Characters(preset.Name).size()) <= TFNewTuning::MaxNameCharacters);
            for (int string = 1; string <= strings; ++string)
                FuzzCheck(preset.Tuning[std::size_t(string)] >= 0 &&
                          preset.Tuning[std::size_t(string)] <= HighestNote);
        }
    }
    return 0;
}
