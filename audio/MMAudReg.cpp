/*
 * Fills the two audio registries and empties them again; a repeated registration adds nothing,
 * since both ignore a name they already hold.
 */
#include "audio/MMAudReg.h"

#include "audio/MMAudio.h"
#include "audio/MMEnvelp.h"
#include "audio/MMWave.h"

namespace {

// Where the wave file stands among the file classes.
constexpr unsigned WaveFilePriority = 5;

void LoadEnvelopePoint(TObject& Point, std::istream& Stream)
{
    // The cast is unchecked, so Point must really be a TMMEnvelopePoint, the class name these
    // procedures are registered under.
    static_cast<TMMEnvelopePoint&>(Point).ReadFromStream(Stream);
}

void StoreEnvelopePoint(const TObject& Point, std::ostream& Stream)
{
    static_cast<const TMMEnvelopePoint&>(Point).WriteToStream(Stream);
}

} // namespace

void RegisterAudioClasses()
{
    RegisterFileClass(FileClassOf<TMMWaveFile>(), WaveFilePriority);
    RegisterStreamProcs(LoadEnvelopePoint, StoreEnvelopePoint, "TMMEnvelopePoint");
}

void FreeAudioClasses()
{
    FreeFileClasses();
    FreeStreamProcs();
}
