// Feeds arbitrary bytes, as a port's patch file, to its reader: the port offers the names of the file's
// lines, at most one for each of the 128 programs, numbered in order, whatever the file holds.
#include "fuzz/support/FuzzProgram.h"
#include "fuzz/support/FuzzScores.h"
#include "midi/uMidi.h"
#include "platform/os/Codec1252.h"
#include "platform/ui/StringList.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

constexpr int ProgramCount = 128;
// A larger file is no patch file: the port says its patch was not found.
constexpr std::size_t MaxPatchFileBytes = 64 * 1024;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > MaxPatchFileBytes)
        return 0;
    PrepareFuzzProgram();
    WriteProgramFile("fsp/Fuzz.fsp", FuzzBytes(data, size));
    cPatchInstrument patch;
    patch.Name = "Fuzz";
    patch.Load();
    TStringList lines;
    lines.SetText(AnsiToUtf8(FuzzBytes(data, size)));
    FuzzCheck(patch.Lines.Count() == std::min(lines.Count(), ProgramCount));
    for (int n = 0; n < patch.Lines.Count(); ++n)
        FuzzCheck(patch.Lines[n].starts_with(std::to_string(n) + " - "));
    return 0;
}
