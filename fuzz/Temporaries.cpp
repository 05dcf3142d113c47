// Feeds arbitrary bytes as the names in a folder a score is saved to, separated by '/': the first is
// the file saved, the others are files already there, among them what killed saves of this or other
// programs left. The save clears away only temporaries of its own kind whose writer is gone: every
// other name stays, and the file saved holds what was written, with no temporary of its own left.
#include "fuzz/support/FuzzProgram.h"
#include "fuzz/support/FuzzScores.h"
#include "platform/os/FileBytes.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

const std::string& FolderOfRun()
{
    static const std::string folder = MakeFolderOfRun("fuzz_Temporaries");
    return folder;
}

// The names a folder can hold: not empty, not "." or "..", at most 255 bytes, no NUL.
std::vector<std::string> NamesOf(std::string_view bytes)
{
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= bytes.size()) {
        const std::size_t end = std::min(bytes.find('/', start), bytes.size());
        const std::string name(bytes.substr(start, end - start));
        if (!name.empty() && name != "." && name != ".." && name.size() <= 255 &&
            name.find('\0') == std::string::npos)
            names.push_back(name);
        start = end + 1;
    }
    return names;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& folder = FolderOfRun();
    const std::vector<std::string> names = NamesOf(FuzzBytes(data, size));
    if (names.empty())
        return 0;
    for (std::size_t i = 1; i < names.size(); ++i)
        std::ofstream(folder + names[i], std::ios::binary) << "left";
    const std::string target = folder + names[0];
    const std::string written = "saved bytes";

    if (WriteFileBytes(target, written)) {
        std::string read;
        FuzzCheck(ReadFileBytes(target, read, 1024) == ReadOutcome::Read && read == written);
    }
    // Nothing but the file saved and what was there before: no temporary of this save outlives it.
    const std::set<std::string> known(names.begin(), names.end());
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        FuzzCheck(known.count(entry.path().filename().string()) == 1);
    // Only temporaries go, and only those whose writer is gone.
    for (std::size_t i = 1; i < names.size(); ++i)
        if (names[i] != names[0] && names[i].find(".~fretscript-") == std::string::npos)
            FuzzCheck(std::filesystem::exists(std::filesystem::symlink_status(folder + names[i])));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    return 0;
}
