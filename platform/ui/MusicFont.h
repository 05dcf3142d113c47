#pragma once

// The music-symbol font: face "Fretscript", made at build time from the map in resources/fonts
// and loaded by the layer when the toolkit starts. Without it, text in that face falls back to
// an ordinary font.

#include <string>
#include <string_view>

inline constexpr const char* MusicFontFace = "Fretscript";
// The font file, below the program folder.
inline constexpr const char* MusicFontFile = "fonts/Fretscript.otf";

// Makes the font file at path available under its face name; false when it cannot be read.
// Loading the same file again does nothing more.
bool LoadMusicFont(const std::string& path);

// Forgets every file LoadMusicFont made available, so that text in the face falls back to an
// ordinary font until a file is loaded again: for a run that reads many files in turn, which would
// otherwise keep them all.
void UnloadMusicFonts();

// True when the loaded music font itself has a glyph for the character (fallback fonts do not
// count).
bool MusicFontSupports(char32_t character);
// True when it has one for each of the characters: false without the font.
bool MusicFontSupportsAll(std::u32string_view characters);
