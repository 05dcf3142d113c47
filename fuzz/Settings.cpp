// Feeds arbitrary bytes, as the settings file, to the settings reader and writer: what the program
// takes from the file and writes back at its close must read again to the same values, so that a
// second read and write gives the same bytes.
#include "fuzz/support/FuzzProgram.h"
#include "fuzz/support/FuzzScores.h"
#include "platform/os/FileBytes.h"
#include "shell/uConfig.h"

#include <cstdint>
#include <string>

namespace {

// The settings file never grows past this; what does is no settings file.
constexpr std::size_t MaxSettingsBytes = std::size_t(1) << 20;

// Reads the settings as the start does and writes them as the close does; returns what was written.
std::string ReadAndWrite()
{
    FuzzCheck(LoadSettings());
    SaveSettings();
    std::string written;
    ReadFileBytes(SettingsFilePath(), written, MaxSettingsBytes);
    return written;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PrepareFuzzProgram();
    WriteProgramFile("data/Frsc400.ini", FuzzBytes(data, size));
    const std::string first = ReadAndWrite();
    FuzzCheck(ReadAndWrite() == first);
    return 0;
}
