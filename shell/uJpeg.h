#pragma once

#include <string_view>

class TBitmap;

// Decodes a JPEG picture (baseline or progressive, colour or grey) into the bitmap. False, with
// the bitmap left as it was, for bytes that are not a whole, sound JPEG: a damaged or cut-off
// picture is refused rather than shown half grey.
bool DecodeJpeg(std::string_view bytes, TBitmap& bitmap);
