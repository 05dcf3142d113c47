// Feeds arbitrary bytes to the score-file reader. Whatever it accepts must write back into a file that
// reads again, and that second generation must write the same bytes (nothing read is lost twice).
#include "render/uAffichage.h"
#include "score/Variables.h"
#include "score/uFichierFST.h"
#include "score/uPartition.h"
#include "shell/uConfig.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace {

// The singletons a score needs to reset itself, made once for the whole run.
void Prepare()
{
    static bool prepared = false;
    if (!prepared) {
        Config = new cConfig;
        Affichage = new cAffichage;
        prepared = true;
    }
}

std::string_view Bytes(const uint8_t* data, size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

// A score fresh from Reset that the display does not follow: Reset keeps the clipboard score away
// from it, so each score read here takes that part in turn.
std::unique_ptr<cPartition> FirstScore;
std::unique_ptr<cPartition> SecondScore;

cPartition& FreshScore(std::unique_ptr<cPartition>& score)
{
    score = std::make_unique<cPartition>();
    ClipboardScore = score.get();
    score->Reset();
    return *score;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Prepare();
    cPartition& first = FreshScore(FirstScore);
    std::vector<ChordRecord> chords;
    if (!ReadScoreFile(first, Bytes(data, size), chords).empty()) {
        return 0;
    }
    const std::string written = ScoreFileBytes(first, Version406);
    cPartition& second = FreshScore(SecondScore);
    if (!ReadScoreFile(second, written, chords).empty() || ScoreFileBytes(second, Version406) != written) {
        std::abort();
    }
    return 0;
}
