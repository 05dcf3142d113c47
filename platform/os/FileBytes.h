#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Whole-file reading and writing for the readers and writers of text files.

enum class ReadOutcome
{
    Read,    // the bytes are in the output
    Missing, // no such file: callers treat it as empty
    Failed   // it exists but cannot be read (not a regular file, no permission, larger than allowed)
};

// Reads the whole file into bytes (emptied first). Only a regular file (or a link to one) is read:
// a folder, pipe, socket or device is refused without waiting on it, so a wrong name never freezes
// the program. A file larger than maxBytes is refused rather than read, so a huge or foreign file
// never exhausts memory.
ReadOutcome ReadFileBytes(std::string_view path, std::string& bytes, std::size_t maxBytes);

// Replaces the file's contents with bytes through a temporary file in the same folder that is
// renamed over it, so a crash or a full disk never leaves half a file behind. An existing file
// keeps its permissions. False when the file could not be written; the old contents then remain.
bool WriteFileBytes(std::string_view path, std::string_view bytes);
