#include "midi/uMidi.h"

#include "score/uAccord.h"
#include "score/uMesurePiste.h"

void cMidi::SeekInBar(double ticks)
{
    cAccord* beat = CurrentCell->FirstBeat;
    double start = 0;
    while (beat->Next && start + beat->Ticks <= ticks) {
        start += beat->Ticks;
        beat = beat->Next;
    }
    CurrentBeat = beat;
    CurrentBeatNumber = beat->Index;
}
