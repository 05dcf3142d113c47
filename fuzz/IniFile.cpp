// Feeds arbitrary bytes to the INI reader as a file on disk, reads every section and key back,
// and performs one write, which must then read back as written; the same write again must leave
// the section as it is.
#include "fuzz/support/FuzzScores.h"
#include "platform/ui/IniFiles.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
    {
        // A plain write: the program's own writer syncs the file to disk, which would cost more than
        // the rest of a run, and a fuzz input needs no crash safety.
        const std::string_view bytes = FuzzBytes(data, size);
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        if (!file.write(bytes.data(), std::streamsize(bytes.size())).flush())
            return 0;
    }
    TMemIniFile ini(path);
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
            // Whatever a value reads as, as a path it is stored so that it reads back the same.
            const std::string path = ini.ReadPath(sections[s], keys[k], "");
            if (!ini.WritePath("Fuzz", "Path", path) || ini.ReadPath("Fuzz", "Path", "") != path)
                std::abort();
        }
    }
    if (ini.WriteString("Fuzz", "Key", "value \u00E9")) {
        TStringList written;
        TStringList rewritten;
        ini.ReadSectionValues("Fuzz", written);
        if (ini.ReadString("Fuzz", "Key", "") != "value \u00E9" ||
            !ini.WriteString("Fuzz", "Key", "value \u00E9"))
            std::abort();
        ini.ReadSectionValues("Fuzz", rewritten);
        if (!(rewritten == written))
            std::abort();
    }
    ::unlink(path.c_str());
    return 0;
}
