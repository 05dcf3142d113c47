// Feeds arbitrary bytes, as a MIDI file, to the import window's quick import: every listed item is
// converted into a track of a new score, with the file's title, tempos and time signatures. The first
// byte chooses the grids and the options as the window's controls do. Whatever it makes must save as
// a score file that reads again to the same bytes.
#include "fuzz/support/FuzzProgram.h"
#include "fuzz/support/FuzzScores.h"
#include "midi/DlgMIDIImport.h"
#include "score/Variables.h"
#include "score/uFichierFST.h"
#include "score/uPartition.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace {

std::unique_ptr<cPartition> ReadAgain;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    PrepareFuzzEngine();
    static TFMIDIImport* const window = [] {
        auto* made = new TFMIDIImport(nullptr);
        KeepUntilExit(made);
        return made;
    }();
    const uint8_t options = data[0];
    const std::array positions{window->CQuantizeP2, window->CQuantizeP4, window->CQuantizeP8,
                               window->CQuantizeP16};
    const std::array durations{window->CQuantizeD2, window->CQuantizeD4, window->CQuantizeD8,
                               window->CQuantizeD16};
    positions[options % 4]->SetChecked(true);
    durations[(options >> 2) % 4]->SetChecked(true);
    window->CB_OptionsTranspose->SetChecked((options & 0x10) != 0);
    window->CB_TwoChannels->SetChecked((options & 0x20) != 0);

    window->FilePath = WriteProgramFile("tmp/imported.mid", FuzzBytes(data + 1, size - 1));
    if (!window->LoadTrackList())
        return 0;
    window->VT_QuickImportClick();

    const std::string written = ScoreFileBytes(*CurrentScore, Version406);
    std::vector<ChordRecord> chords;
    cPartition& again = FreshFuzzScore(ReadAgain);
    FuzzCheck(ReadScoreFile(again, written, chords).empty() && ScoreFileBytes(again, Version406) == written);
    return 0;
}
