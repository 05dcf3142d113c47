/*
 * Cuts and joins path strings, and looks up, creates, renames and deletes files on disk. The name
 * functions work on the text alone through two helpers, one finding where the name starts and one
 * the extension's dot, so they agree on where a path divides. The changes on disk answer with true
 * or false and drop the reason for a failure. The two folder searches test and strip extensions
 * alike, so a stem listed by one can be turned back into its file by the other. The program folder
 * is the one state kept between calls.
 */
#include "platform/os/Paths.h"

#include "platform/os/Codec1252.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string WithTrailingSeparator(std::string folder)
{
    // An empty folder would become "/", the root, so JoinPath and HomeFolder deal with the empty
    // case before they call this.
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

std::string ExecutableFolder()
{
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (error)
        return WithTrailingSeparator(fs::current_path(error).string());
    return WithTrailingSeparator(executable.parent_path().string());
}

std::string& ProgramFolderSetting()
{
    // Worked out on the first call and then kept; the reference returned lets SetProgramFolder
    // overwrite it.
    static std::string folder = ExecutableFolder();
    return folder;
}

// Where the file name starts: after the last separator.
std::size_t NameStart(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? 0 : slash + 1;
}

// Position of the extension's dot, or npos.
std::size_t ExtensionDot(std::string_view path)
{
    const std::size_t dot = path.rfind('.');
    // In "a.b/song" the dot is at 1 and the name starts at 4, so the dot belongs to the folder and
    // does not count.
    return dot == std::string_view::npos || dot < NameStart(path) ? std::string_view::npos : dot;
}

} // namespace

std::string ProgramFolder()
{
    return ProgramFolderSetting();
}

void SetProgramFolder(std::string_view folder)
{
    ProgramFolderSetting() = WithTrailingSeparator(std::string(folder));
}

std::string JoinPath(std::string_view a, std::string_view b)
{
    if (a.empty())
        return std::string(b);
    // A leading '/' in b does not make it absolute: "/a" and "//b" give "/a/b".
    while (!b.empty() && b.front() == '/')
        b.remove_prefix(1);
    return WithTrailingSeparator(std::string(a)) + std::string(b);
}

std::string ExpandFileName(std::string_view path)
{
    std::error_code error;
    const fs::path full = fs::absolute(fs::path(path), error);
    return (error ? fs::path(path) : full).lexically_normal().string();
}

std::string ExtractFileExt(std::string_view path)
{
    const std::size_t dot = ExtensionDot(path);
    return dot == std::string_view::npos ? std::string() : std::string(path.substr(dot));
}

std::string ChangeFileExt(std::string_view path, std::string_view ext)
{
    // Without a dot the position is npos and substr keeps the whole path, so ext is simply
    // appended: "song" becomes "song.fst".
    return std::string(path.substr(0, ExtensionDot(path))) + std::string(ext);
}

bool HasFileExt(std::string_view path, std::string_view ext)
{
    const std::size_t last = path.find_last_not_of(' ');
    return AnsiSameText(ExtractFileExt(path.substr(0, last == std::string_view::npos ? 0 : last + 1)), ext);
}

std::string ExtractFilePath(std::string_view path)
{
    return std::string(path.substr(0, NameStart(path)));
}

std::string ExtractFileName(std::string_view path)
{
    return std::string(path.substr(NameStart(path)));
}

bool FileExists(std::string_view path)
{
    std::error_code error;
    return fs::is_regular_file(fs::path(path), error);
}

bool DirectoryExists(std::string_view path)
{
    std::error_code error;
    return fs::is_directory(fs::path(path), error);
}

bool ForceDirectories(std::string_view path)
{
    if (path.empty())
        return false;
    std::error_code error;
    fs::create_directories(fs::path(path), error);
    // Asks the disk, since create_directories also returns false for a folder that was already
    // there.
    return DirectoryExists(path);
}

bool DeleteFile(std::string_view path)
{
    return ::unlink(std::string(path).c_str()) == 0;
}

bool RenameFile(std::string_view oldPath, std::string_view newPath)
{
    const fs::path target(newPath);
    std::error_code error;
    // rename would silently replace an existing file. symlink_status does not follow links, so a
    // dangling link at the target counts as existing too.
    if (fs::exists(fs::symlink_status(target, error)))
        return false;
    fs::rename(fs::path(oldPath), target, error);
    return !error;
}

std::vector<std::string> ListFileStems(std::string_view folder, std::string_view ext)
{
    std::vector<std::string> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(fs::path(folder), error)) {
        const std::string file = entry.path().filename().string();
        if (!entry.is_regular_file(error) || !HasFileExt(file, ext))
            continue;
        // A file named just ".fst" is all extension and leaves an empty stem.
        if (std::string stem = ChangeFileExt(file, ""); !stem.empty())
            found.push_back(std::move(stem));
    }
    // unique drops only neighbouring duplicates, so the sort must come first; "Song.fst" and
    // "Song.FST" both give "Song".
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

std::string FileOfStem(std::string_view folder, std::string_view stem, std::string_view ext)
{
    const std::string named = JoinPath(folder, std::string(stem) + std::string(ext));
    if (FileExists(named))
        return named;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(fs::path(folder), error)) {
        const std::string file = entry.path().filename().string();
        // Only the extension is matched in any case; the stem must be equal byte for byte.
        if (entry.is_regular_file(error) && HasFileExt(file, ext) && ChangeFileExt(file, "") == stem)
            return JoinPath(folder, file);
    }
    return named;
}

std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    return home && *home && DirectoryExists(home) ? WithTrailingSeparator(home) : std::string();
}
