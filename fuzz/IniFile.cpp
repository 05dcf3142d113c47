// Feeds arbitrary bytes to the INI reader as a file on disk, reads every section and key back,
// and performs one write, which must then read back as written; the same write again must leave
// the file's bytes as they are.
#include "fuzz/support/FuzzScores.h"
#include "platform/os/FileBytes.h"
#include "platform/vcl/IniFiles.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

const std::string& FuzzFilePath()
{
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("fuzz_IniFile_" + std::to_string(::getpid()) + ".ini"))
            .string();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = FuzzFilePath();
    if (!WriteFileBytes(path, FuzzBytes(data, size)))
        return 0;
    TIniFile ini(path);
    TStringList sections;
    TStringList keys;
    TStringList values;
    ini.ReadSections(sections);
    for (int s = 0; s < sections.Count(); ++s) {
        if (!ini.SectionExists(sections[s]))
            std::abort();
        ini.ReadSection(sections[s], keys);
        ini.ReadSectionValues(sections[s], values);
        if (values.Count() != keys.Count())
            std::abort();
        for (int k = 0; k < keys.Count(); ++k) {
            ini.ReadString(sections[s], keys[k], "");
            ini.ReadInteger(sections[s], keys[k], 0);
        }
    }
    if (ini.WriteString("Fuzz", "Key", "value \u00E9")) {
        std::string written;
        std::string rewritten;
        if (ini.ReadString("Fuzz", "Key", "") != "value \u00E9" ||
            ReadFileBytes(path, written, TIniFile::MaxFileBytes) != ReadOutcome::Read ||
            !ini.WriteString("Fuzz", "Key", "value \u00E9") ||
            ReadFileBytes(path, rewritten, TIniFile::MaxFileBytes) != ReadOutcome::Read ||
            rewritten != written)
            std::abort();
    }
    ::unlink(path.c_str());
    return 0;
}
