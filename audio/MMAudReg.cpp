#include "audio/MMAudReg.h"

#include "audio/MMAudio.h"
#include "audio/MMWave.h"

namespace {

// Where the wave file stands among the file classes.
constexpr unsigned WaveFilePriority = 5;

} // namespace

void RegisterAudioClasses()
{
    RegisterFileClass(FileClassOf<TMMWaveFile>(), WaveFilePriority);
}

void FreeAudioClasses()
{
    FreeFileClasses();
    FreeStreamProcs();
}
