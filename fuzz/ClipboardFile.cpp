// Feeds arbitrary bytes to the clipboard-file reader. Whatever it accepts must write back into a file
// that reads again to the same bytes.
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

void Prepare()
{
    static bool prepared = false;
    if (!prepared) {
        Config = new cConfig;
        Affichage = new cAffichage;
        prepared = true;
    }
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
    if (!ReadClipboardBytes(first, {reinterpret_cast<const char*>(data), size})) {
        return 0;
    }
    const std::string written = ClipboardFileBytes(first);
    cPartition& second = FreshScore(SecondScore);
    if (!ReadClipboardBytes(second, written) || ClipboardFileBytes(second) != written) {
        std::abort();
    }
    return 0;
}
