// Feeds arbitrary bytes, as a text file loaded into the ASCII import window, to the tablature reader,
// and fills a track with what it reads as the window's Import does. The first byte chooses the
// track's string count, the duration mode and the dashes of a quarter. A refused text leaves no
// bars; a read note lies on one of the track's strings; the filled score must save as a file that
// reads again to the same bytes.
#include "dialogs/uAsciiTabReader.h"
#include "fuzz/support/FuzzScores.h"
#include "platform/os/Codec1252.h"
#include "score/uFichierFST.h"
#include "score/uPartition.h"
#include "score/uPiste.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace {

std::unique_ptr<cPartition> FilledScore;
std::unique_ptr<cPartition> ReadAgain;

constexpr int FewestStrings = 4;
constexpr int HighestReadFret = 99;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t options = data[0];
    cPartition& score = FreshFuzzScore(FilledScore);
    cPiste& track = *score.FirstTrack;
    track.StringCount = FewestStrings + options % 4;
    const auto mode = TAsciiDurationMode((options >> 2) % 5);
    const int dashesPerQuarter = (options >> 5) + 1;

    std::vector<TAsciiBar> bars;
    TAsciiTabFault fault;
    const bool read =
        ReadAsciiTab(TextFileToUtf8(FuzzBytes(data + 1, size - 1)), track.StringCount, bars, fault);
    FuzzCheck(read == (fault.Kind == TAsciiTabFault::None));
    if (!read) {
        FuzzCheck(bars.empty());
        return 0;
    }
    for (const TAsciiBar& bar : bars) {
        FuzzCheck(!bar.Beats.empty());
        for (const TAsciiBeat& beat : bar.Beats)
            for (const TAsciiNote& note : beat.Notes)
                FuzzCheck(note.String >= 1 && note.String <= track.StringCount && note.Fret >= 0 &&
                          note.Fret <= HighestReadFret);
    }
    FillTrackFromAsciiTab(score, track, bars, mode, dashesPerQuarter);

    const std::string written = ScoreFileBytes(score, Version406);
    std::vector<ChordRecord> chords;
    cPartition& again = FreshFuzzScore(ReadAgain);
    FuzzCheck(ReadScoreFile(again, written, chords).empty() && ScoreFileBytes(again, Version406) == written);
    return 0;
}
