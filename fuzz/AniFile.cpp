// Feeds arbitrary bytes to the animated cursor reader: it must refuse what does not hold together,
// never end the process or read outside the bytes, and every step it keeps must name an icon.
#include "widgets/AniFile.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TAnimatedCursor cursor;
    try {
        cursor.LoadFromBytes(std::string_view(reinterpret_cast<const char*>(data), size));
        for (int i = 0; i < cursor.FrameCount(); ++i)
            cursor.FrameIcon(i);
    } catch (const EInvalidGraphic&) {
    }
    return 0;
}
