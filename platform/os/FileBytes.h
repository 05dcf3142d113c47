#pragma once

#include "platform/os/LargeBlocks.h"

#include <cstddef>
#include <functional>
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
// The same into the large blocks, for files that may be large.
ReadOutcome ReadFileBytes(std::string_view path, TLargeBytes& bytes, std::size_t maxBytes);

// Why the last ReadFileBytes of this thread that failed refused the file, as far as it can tell.
enum class ReadFault
{
    None,
    Folder,
    Pipe, // a named pipe or a socket
    Device,
    TooLarge, // larger than the reader allows
    Other     // not permitted, or the system failed to read it
};
ReadFault LastReadFault();

// Replaces the file's contents with bytes through a temporary file in the same folder, flushed to
// the disk and then renamed over it, so a crash, a power cut or a full disk never leaves half a
// file behind. The temporaries that killed saves left in the folder are removed first
// (RemoveStaleTemporaries). An existing file keeps its permissions. False when the file could not
// be written; the old contents then remain.
bool WriteFileBytes(std::string_view path, std::string_view bytes);

// A file name may hold at most NAME_MAX bytes. FittingName gives as much of name as leaves room for
// addedBytes more, cut where a character starts (the whole name when it fits); FittingPath adds tail
// (a number, an extension) to the file name of path, that name cut so that the whole still fits.
// The files a program makes from a user's name thus stay makeable however long that name is.
std::string_view FittingName(std::string_view name, std::size_t addedBytes);
std::string FittingPath(std::string_view path, std::string_view tail);

// Why the last WriteFileBytes of this thread failed, as far as the system told.
enum class WriteFault
{
    None,
    NameTooLong,
    DiskFull,
    NotPermitted,
    NoFolder, // the folder is missing
    Other
};
WriteFault LastWriteFault();

// A file that would grow past the process's file-size limit (ulimit -f) ends the process with
// SIGXFSZ unless the signal is ignored; ignored, the write fails with EFBIG, and the save or backup
// says so as it says a full disk. Called once as the process starts, before any file is written.
void IgnoreFileSizeSignal();

// Removes from the folder (ending with '/'; empty for the current folder) the temporaries of
// WriteFileBytes, of any file, whose writer no longer runs: a save of this user killed before its
// rename left them. A running writer's temporary is never touched, nor another user's.
void RemoveStaleTemporaries(std::string_view folder);

// The points of the two routines above that a test can watch: each whole-file read as it starts,
// and each save once the temporary holds the new bytes and only the rename is left.
enum class FileStep
{
    Read,
    Replacing
};
using FileStepObserver = std::function<void(FileStep, std::string_view path)>;
// Calls observer at each step from now on (an empty one stops it). For tests only.
void SetFileStepObserver(FileStepObserver observer);
