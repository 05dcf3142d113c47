// Feeds arbitrary bytes to the score-file reader. Whatever it accepts must write back, as a score and as
// a 3.00 export, into a file that reads again, and that second generation must write the same bytes
// (nothing read is lost twice). The undo ring reads a cell again alone from its record when it first
// needs it, so each record must read into the very cell the open made of it.
#include "fuzz/support/FuzzScores.h"
#include "score/uFichierFST.h"
#include "score/uMesure.h"
#include "score/uMesurePiste.h"
#include "score/uPartition.h"
#include "score/uSnapshot.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <utility>

namespace {
std::unique_ptr<cPartition> FirstScore;
std::unique_ptr<cPartition> SecondScore;

void CheckCellsReadAlone(const cPartition& score, std::string_view bytes, TCellStarts cellStarts)
{
    const cCellRecords records(TLargeBytes(bytes), FileVersion, std::move(cellStarts), score);
    int barNumber = 1;
    for (const cMesure* bar = score.FirstBar; bar; bar = bar->Next, ++barNumber) {
        int trackNumber = 1;
        for (const cMesurePiste* cell = bar->FirstCell; cell; cell = cell->NextInBar, ++trackNumber) {
            FuzzCheck(*records.ReadCell(barNumber, trackNumber) == *cell);
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cPartition& first = FreshFuzzScore(FirstScore);
    std::vector<ChordRecord> chords;
    TCellStarts cellStarts;
    if (!ReadScoreFile(first, FuzzBytes(data, size), chords, &cellStarts).empty()) {
        return 0;
    }
    if (!cellStarts.empty()) {
        CheckCellsReadAlone(first, FuzzBytes(data, size), std::move(cellStarts));
    }
    for (int version : {Version406, Version300}) {
        const std::string written = ScoreFileBytes(first, version);
        cPartition& second = FreshFuzzScore(SecondScore);
        if (!ReadScoreFile(second, written, chords).empty() || ScoreFileBytes(second, version) != written) {
            std::abort();
        }
    }
    return 0;
}
