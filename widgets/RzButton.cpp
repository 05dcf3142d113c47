#include "widgets/RzButton.h"

#include <array>
#include <cstddef>

const std::string& ButtonKindCaption(TRzButtonKind Kind)
{
    static const std::array<std::string, bkAll + 1> captions = {
        "", "OK", "Cancel", "&Help", "&Yes", "&No", "&Close", "Abort", "&Retry", "&Ignore", "&All"};
    return captions[static_cast<std::size_t>(Kind)];
}
