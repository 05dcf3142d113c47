#include "shell/uJpeg.h"

#include "platform/ui/Graphics.h"

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <jpeglib.h>
#include <vector>

namespace {

// More pixels than any picture of the program has; a header that claims more is refused before
// its rows are allocated.
constexpr unsigned long MaxPixels = 1ul << 24;

// libjpeg ends the process on an error unless its error handler returns elsewhere: this one jumps
// back to the decoder, which then reports the failure.
struct TJpegDecoder
{
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    std::jmp_buf failed{};
    std::vector<std::uint8_t> rgb;
};

[[noreturn]] void JumpOnError(j_common_ptr info)
{
    std::longjmp(static_cast<TJpegDecoder*>(info->client_data)->failed, 1);
}

// Warnings (level -1) tell of damaged data that libjpeg would paper over; trace messages are
// ignored.
void JumpOnWarning(j_common_ptr info, int level)
{
    if (level < 0)
        JumpOnError(info);
}

// Between setjmp and a jump back, every value that must survive lives in the decoder, never in a
// local variable, and no object with a destructor is created.
bool DecodeRows(TJpegDecoder& decoder, std::string_view bytes)
{
    jpeg_decompress_struct& info = decoder.info;
    if (setjmp(decoder.failed))
        return false;
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK)
        return false;
    info.out_color_space = JCS_RGB;
    if (static_cast<unsigned long>(info.image_width) * info.image_height > MaxPixels)
        return false;
    jpeg_start_decompress(&info);
    if (info.output_components != 3)
        return false;
    decoder.rgb.resize(std::size_t(info.output_width) * info.output_height * 3);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = decoder.rgb.data() + std::size_t(info.output_scanline) * info.output_width * 3;
        if (jpeg_read_scanlines(&info, &row, 1) != 1)
            return false;
    }
    return jpeg_finish_decompress(&info) == TRUE;
}

} // namespace

bool DecodeJpeg(std::string_view bytes, TBitmap& bitmap)
{
    TJpegDecoder decoder;
    decoder.info.err = jpeg_std_error(&decoder.errors);
    decoder.errors.error_exit = JumpOnError;
    decoder.errors.emit_message = JumpOnWarning;
    decoder.info.client_data = &decoder;
    jpeg_create_decompress(&decoder.info);
    const bool decoded = !bytes.empty() && DecodeRows(decoder, bytes);
    jpeg_destroy_decompress(&decoder.info);
    if (decoded)
        bitmap.SetPixelsRGB(int(decoder.info.output_width), int(decoder.info.output_height),
                            decoder.rgb.data());
    return decoded;
}
