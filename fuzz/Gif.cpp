// Feeds arbitrary bytes to the GIF reader: it must refuse what it cannot read, never end the
// process or read outside the bytes, and every frame it keeps must decode within its own size and
// write out again.
#include "widgets/RxGIF.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TGIFImage image;
    try {
        image.LoadFromBytes(std::string_view(reinterpret_cast<const char*>(data), size));
        // Each frame is bounded on its own; a file of many large frames decoded all at once is
        // not, so the run decodes frames up to the bound of one.
        std::uint64_t area = 0;
        for (const auto& frame : image.Frames()) {
            area += static_cast<std::uint64_t>(frame->Width()) * static_cast<std::uint64_t>(frame->Height());
            if (area > (256u << 20))
                break;
            const TPalettePixels& pixels = frame->Pixels();
            if (pixels.indices.size() != static_cast<std::size_t>(pixels.width) * pixels.height)
                std::abort();
        }
        if (image.FrameCount() > 0)
            image.SaveToBytes();
    } catch (const EInvalidGraphicOperation&) {
    }
    return 0;
}
