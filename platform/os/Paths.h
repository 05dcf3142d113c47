#pragma once

#include <string>
#include <string_view>
#include <vector>

// Paths are the file system's bytes, with '/' as the only separator: mostly UTF-8, but a name
// may hold any byte but '/' and NUL, and is kept as it is so that it still names its file (shown
// to the user, a byte that is no UTF-8 becomes U+FFFD). A folder returned by these functions ends
// with '/', so that a file below it is the folder followed by the relative name, the way the
// program builds "the program folder + data/Frsc400.ini".

// The folder of the running executable, ending with '/'. Tests replace it with SetProgramFolder
// so that each case works in a folder of its own.
std::string ProgramFolder();
void SetProgramFolder(std::string_view folder);

// a and b with exactly one '/' between them (b alone when a is empty).
std::string JoinPath(std::string_view a, std::string_view b);

// The full path of a file name: a relative one is taken from the current folder, and "." and ".."
// are resolved by the names alone (links are not followed), so one file gets one name.
std::string ExpandFileName(std::string_view path);

// The extension of the file name, with its dot ("score.fs4" -> ".fs4"), empty when the name part
// has no dot; a dot in a folder name does not count.
std::string ExtractFileExt(std::string_view path);
// path with its extension replaced by ext (which carries its own dot, or is empty to remove it).
std::string ChangeFileExt(std::string_view path, std::string_view ext);
// Whether the file name's extension is ext (with its dot; empty for a name without one), letters
// compared in any case, as the choosers list files: SONG.FST is a ".fst" file. Blanks after the
// name, which the desktop does not show, are no part of its extension.
bool HasFileExt(std::string_view path, std::string_view ext);
// The folder part, up to and including the last '/'; empty for a bare file name.
std::string ExtractFilePath(std::string_view path);
// The name after the last '/'.
std::string ExtractFileName(std::string_view path);

// The names without their extension of the regular files in the folder whose extension is ext (which
// carries its dot, see HasFileExt) and that have more before it, sorted, each once; empty when the
// folder cannot be read.
std::vector<std::string> ListFileStems(std::string_view folder, std::string_view ext);
// The file of the folder whose name is stem with the extension ext in whatever letter case it was
// written (stem + ext itself first); stem + ext when there is none, so that a caller can report it.
std::string FileOfStem(std::string_view folder, std::string_view stem, std::string_view ext);

// The user's home folder, ending with '/'; empty when HOME names no folder.
std::string HomeFolder();

// True for a regular file or a link to one, the only kind the readers open: a folder, pipe,
// socket or device is no file here.
bool FileExists(std::string_view path);
bool DirectoryExists(std::string_view path);
// Creates the folder and every missing folder above it; true when it exists afterwards.
bool ForceDirectories(std::string_view path);
// Removes a file (never a folder); false when it did not exist or could not be removed.
bool DeleteFile(std::string_view path);
// Renames or moves a file; like the desktop's own move, it refuses to replace an existing file.
bool RenameFile(std::string_view oldPath, std::string_view newPath);
