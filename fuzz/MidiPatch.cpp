// Feeds arbitrary bytes, as a port's patch file, to its reader: the port must offer a name for each
// of the 128 programs, numbered in order, whatever the file holds.
#include "fuzz/support/FuzzProgram.h"
#include "fuzz/support/FuzzScores.h"
#include "midi/uMidi.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

constexpr int ProgramCount = 128;

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PrepareFuzzProgram();
    WriteProgramFile("fsp/Fuzz.fsp", FuzzBytes(data, size));
    cPatchInstrument patch;
    patch.Name = "Fuzz";
    patch.Load();
    Check(patch.Lines.Count() == ProgramCount);
    for (int n = 0; n < ProgramCount; ++n)
        Check(patch.Lines[n].starts_with(std::to_string(n) + " - "));
    return 0;
}
