// Feeds arbitrary bytes to the score-file reader. Whatever it accepts must write back, as a score and as
// a 3.00 export, into a file that reads again, and that second generation must write the same bytes
// (nothing read is lost twice).
#include "fuzz/support/FuzzScores.h"
#include "score/uFichierFST.h"
#include "score/uPartition.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace {
std::unique_ptr<cPartition> FirstScore;
std::unique_ptr<cPartition> SecondScore;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cPartition& first = FreshFuzzScore(FirstScore);
    std::vector<ChordRecord> chords;
    if (!ReadScoreFile(first, FuzzBytes(data, size), chords).empty()) {
        return 0;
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
