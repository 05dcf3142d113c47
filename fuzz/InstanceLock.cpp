// Feeds arbitrary bytes as what a shared temporary folder holds: a folder's name, then (after the
// first NUL byte) the lock file in it, as an instance that was killed leaves them and as anyone else
// sharing the folder may plant them. A start takes such a folder only when its name is one of a
// private folder and its lock file names this program folder, exactly; anything else stays. The run's
// program folder has a name of its own each run: a lock file beginning with '*' names it there, so
// that the seeds reach what a start takes.
#include "platform/os/InstanceLock.h"

#include "fuzz/support/FuzzProgram.h"
#include "fuzz/support/FuzzScores.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// The run's own folders: the program folder and the shared temporary folder.
struct TFolders
{
    std::string Program;
    std::string Shared;
};

const TFolders& Folders()
{
    static const TFolders folders = [] {
        const std::string base = MakeFolderOfRun("fuzz_InstanceLock");
        std::filesystem::create_directories(base + "program/tmp");
        std::filesystem::create_directories(base + "shared");
        return TFolders{base + "program/", base + "shared/"};
    }();
    return folders;
}

// What the start may take: "fretscript-" and six letters or digits.
bool IsPrivateFolderName(const std::string& name)
{
    return name.size() == 17 && name.starts_with("fretscript-") &&
           std::all_of(name.begin() + 11, name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const TFolders& folders = Folders();
    const std::string_view bytes = FuzzBytes(data, size);
    const std::size_t split = bytes.find('\0');
    const std::string name(bytes.substr(0, split));
    std::string lock(split == std::string_view::npos ? std::string_view() : bytes.substr(split + 1));
    if (lock.starts_with('*'))
        lock.replace(0, 1, folders.Program);
    // A name the file system cannot hold is no folder anyone could leave.
    if (name.empty() || name.size() > 255 || name.find('/') != std::string::npos || name == "." ||
        name == "..")
        return 0;
    const std::string planted = folders.Shared + name + "/";
    std::error_code error;
    if (!std::filesystem::create_directory(planted, error))
        return 0;
    std::ofstream(planted + TInstanceLock::LockFileName, std::ios::binary) << lock;

    bool taken = false;
    {
        // The first copy of the program holds the folder; this one is a second start.
        const TInstanceLock first(folders.Program, folders.Shared);
        TInstanceLock second(folders.Program, folders.Shared);
        for (const auto& orphan : second.TakeOrphanFolders()) {
            FuzzCheck(orphan->Path() == planted);
            taken = true;
        }
    }
    FuzzCheck(taken == (IsPrivateFolderName(name) && lock == folders.Program));
    std::filesystem::remove_all(planted, error);
    return 0;
}
