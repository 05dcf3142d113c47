#include "platform/os/FileFind.h"

#include "platform/os/Paths.h"

#include <dirent.h>
#include <memory>
#include <sys/stat.h>

namespace {

struct DirCloser
{
    void operator()(DIR* dir) const { closedir(dir); }
};

std::string Child(std::string_view folder, const std::string& name)
{
    std::string path(folder);
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path + name;
}

// Calls visit(name, entry) for each entry of folder but "." and "..", until visit answers false.
template <class Visit> void ForEachEntry(std::string_view folder, Visit visit)
{
    const std::unique_ptr<DIR, DirCloser> dir(opendir(std::string(folder).c_str()));
    if (!dir)
        return;
    while (const dirent* entry = readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != ".." && !visit(std::string(name), *entry))
            return;
    }
}

// A folder itself, not a link to one. Most file systems tell the kind in the listing, which
// spares a lookup of each entry in a folder of thousands.
bool IsSubfolder(std::string_view folder, const std::string& name, const dirent& entry, bool withHidden)
{
    if (!withHidden && name.front() == '.')
        return false;
    if (entry.d_type != DT_UNKNOWN)
        return entry.d_type == DT_DIR;
    struct stat info;
    return lstat(Child(folder, name).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

std::vector<TFoundFile> FindFiles(std::string_view folder, std::string_view ext)
{
    std::vector<TFoundFile> found;
    // Appended rather than added with '+', which GCC 12 at -O3 misreads as an overlapping copy.
    std::string dotted = ".";
    dotted += ext;
    ForEachEntry(folder, [&](const std::string& name, const dirent&) {
        struct stat info;
        // A link to a file is that file, as the user sees it; stat follows it.
        if (!HasFileExt(name, dotted) || stat(Child(folder, name).c_str(), &info) != 0 ||
            !S_ISREG(info.st_mode))
            return true;
        found.push_back({name, std::int64_t(info.st_size), std::int64_t(info.st_mtim.tv_sec)});
        return true;
    });
    return found;
}

std::vector<TFolderEntry> ListFolder(std::string_view folder)
{
    std::vector<TFolderEntry> found;
    ForEachEntry(folder, [&](const std::string& name, const dirent&) {
        struct stat info;
        if (stat(Child(folder, name).c_str(), &info) != 0 ||
            !(S_ISREG(info.st_mode) || S_ISDIR(info.st_mode)))
            return true;
        const bool isFolder = S_ISDIR(info.st_mode);
        found.push_back(
            {name, isFolder, isFolder ? 0 : std::int64_t(info.st_size), std::int64_t(info.st_mtim.tv_sec)});
        return true;
    });
    return found;
}

std::vector<std::string> FindSubfolders(std::string_view folder, bool withHidden)
{
    std::vector<std::string> found;
    ForEachEntry(folder, [&](const std::string& name, const dirent& entry) {
        if (IsSubfolder(folder, name, entry, withHidden))
            found.push_back(name);
        return true;
    });
    return found;
}

bool HasSubfolder(std::string_view folder, bool withHidden)
{
    bool found = false;
    ForEachEntry(folder, [&](const std::string& name, const dirent& entry) {
        found = IsSubfolder(folder, name, entry, withHidden);
        return !found;
    });
    return found;
}
