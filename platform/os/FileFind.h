#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A file found in a folder: its name, its size and when it was last written.
struct TFoundFile
{
    std::string Name;
    std::int64_t Size = 0;
    // Seconds since 1970-01-01 00:00 UTC.
    std::int64_t Modified = 0;
};

// The files of folder whose extension (given without its dot) is ext, as HasFileExt compares it:
// ordinary, read-only and hidden ones alike, never a folder. In the order the system lists
// them; empty when the folder cannot be read.
std::vector<TFoundFile> FindFiles(std::string_view folder, std::string_view ext);

// An entry of a folder as a user goes through it: a file to choose or a folder to open.
struct TFolderEntry
{
    std::string Name;
    bool IsFolder = false;
    // A file's size in bytes; 0 for a folder.
    std::int64_t Size = 0;
    // Seconds since 1970-01-01 00:00 UTC.
    std::int64_t Modified = 0;
};

// The files and subfolders of folder, hidden ones included, in the order the system lists them;
// empty when the folder cannot be read. A link stands for what it points to, as it does for a user
// who opens it; a link to nothing, and anything that is neither a regular file nor a folder (a
// pipe, a device), is left out.
std::vector<TFolderEntry> ListFolder(std::string_view folder);

// The names of folder's subfolders, in the order the system lists them, hidden ones (a leading
// dot) only when asked for. A symbolic link is never taken for a subfolder, so that a walk down
// the subfolders ends even where a link points back up.
std::vector<std::string> FindSubfolders(std::string_view folder, bool withHidden);
// Whether folder has a subfolder as FindSubfolders finds them; it stops at the first.
bool HasSubfolder(std::string_view folder, bool withHidden);
