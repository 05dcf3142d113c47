// Feeds arbitrary bytes, as the scales file, to the scales tool: it lists the scales of the language's
// section, each chosen scale is described and drawn on a root the input chooses, and the finder looks
// for the scales that hold a few notes. A kept scale has positions the tool can show: distinct, 1..12.
#include "fuzz/support/FuzzProgram.h"
#include "fuzz/support/FuzzScores.h"
#include "shell/uConfig.h"
#include "tools/DlgScales.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

// Drawing every one of a thousand scales would make each run slow; the first ones show the same.
constexpr int ScalesShown = 8;
constexpr int PitchClasses = 12;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    PrepareFuzzScore();
    static TFScales* const tool = [] {
        CurrentLanguage = "English";
        auto* made = new TFScales(nullptr);
        made->SetRootNames();
        KeepUntilExit(made);
        return made;
    }();
    WriteProgramFile("data/Scales.dat", FuzzBytes(data + 1, size - 1));
    tool->LoadScales();
    tool->ListTonique->SetItemIndex(data[0] % PitchClasses);
    const std::vector<TGamme>& scales = tool->ScaleTable();
    FuzzCheck(int(scales.size()) <= TFScales::MaxScales &&
              tool->ListGamme->ItemCount() == int(scales.size()));
    for (const TGamme& scale : scales) {
        FuzzCheck(int(scale.Positions.size()) <= TFScales::MaxPositions &&
                  scale.Labels.size() == scale.Positions.size());
        for (const int position : scale.Positions)
            FuzzCheck(position >= 1 && position <= TFScales::MaxPositions &&
                      std::count(scale.Positions.begin(), scale.Positions.end(), position) == 1);
    }
    for (int i = 0; i < std::min(int(scales.size()), ScalesShown); ++i) {
        tool->ListGamme->SetItemIndex(i);
        tool->ApplyScale(false);
    }
    // The notes of a C major chord, counted as the finder counts the notes of bars.
    std::array<int, PitchClasses> counts{};
    counts[0] = counts[4] = counts[7] = 1;
    FuzzCheck(int(FindScales(scales, counts, [](int, int) {}).size()) <= TFScales::MaxResults);
    return 0;
}
