// Feeds arbitrary bytes to the clipboard-file reader. Whatever it accepts must write back into a file
// that reads again to the same bytes.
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
    if (!ReadClipboardBytes(first, FuzzBytes(data, size))) {
        return 0;
    }
    const std::string written = ClipboardFileBytes(first);
    cPartition& second = FreshFuzzScore(SecondScore);
    if (!ReadClipboardBytes(second, written) || ClipboardFileBytes(second) != written) {
        std::abort();
    }
    return 0;
}
