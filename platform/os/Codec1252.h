#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The system keeps text as UTF-8 in memory; the files it shares with the outside world (settings,
// language patches, scores, tabs) hold Windows-1252 bytes. These two functions are the boundary.
//
// Every one of the 256 bytes survives AnsiToUtf8 followed by Utf8ToAnsi: the five bytes that the
// code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control characters of the
// same number, as Windows itself converts them.
std::string AnsiToUtf8(std::string_view bytes);

// A character the code page cannot hold becomes '?', and so does each byte of malformed UTF-8.
std::string Utf8ToAnsi(std::string_view utf8);

// The upper-case form of a Windows-1252 byte: ASCII letters and the accented letters the code page
// has in both cases (é -> É, œ -> Œ, ÿ -> Ÿ...); every other byte is returned unchanged.
unsigned char AnsiUpperByte(unsigned char byte);

// Case-insensitive equality of two UTF-8 texts, folding the letters of the Windows-1252 repertoire
// (the names users type in this program: tunings, files, keys). Characters outside it compare as
// they are, so two different non-Latin names never match.
bool AnsiSameText(std::string_view a, std::string_view b);

// The byte length of the first count characters of a UTF-8 text (all of it when shorter), so that a
// prefix never cuts a character in two.
std::size_t Utf8PrefixLength(std::string_view text, std::size_t count);

// The characters of a UTF-8 text, one entry each, so that a column of text is a column of
// characters whatever their byte lengths. Each byte of malformed UTF-8 becomes one U+FFFD.
std::u32string Utf8Characters(std::string_view utf8);

// One line of text that may come from anywhere (no line break in it): UTF-8 when it is valid UTF-8,
// else Windows-1252, in which every byte is a character.
std::string TextLineToUtf8(std::string_view bytes);

// The text of a file that may come from anywhere. UTF-16, told by its byte-order mark or by the
// zero bytes its ASCII characters carry, is decoded as such. Otherwise each line is taken as UTF-8
// when it is valid UTF-8 (a leading byte-order mark dropped), as most text shared today is, and
// else as Windows-1252, in which every byte is a character: one stray byte changes only its line.
std::string TextFileToUtf8(std::string_view bytes);
