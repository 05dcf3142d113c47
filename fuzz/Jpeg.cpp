// Feeds arbitrary bytes to the JPEG decoder: it must refuse what it cannot decode in full, never
// end the process or read outside the bytes, and a picture it accepts must have a size.
#include "fuzz/support/FuzzScores.h"
#include "platform/ui/Graphics.h"
#include "shell/uJpeg.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TBitmap bitmap;
    if (DecodeJpeg(FuzzBytes(data, size), bitmap) && (bitmap.Width() <= 0 || bitmap.Height() <= 0))
        std::abort();
    return 0;
}
