#pragma once

// The version text the flat glyph button shows as its read-only Version.
inline constexpr const char* FlatButtonVersionText = "2.0";
