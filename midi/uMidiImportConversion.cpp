#include "midi/uMidiImportConversion.h"

// Being written: the conversion stages land here.
int ConvertMidiToTrack(const TMidiImportSource&, int, int, const TMidiImportGrids&, cBasePile&)
{
    return 0;
}

void AttachMixChange(cAccord&, const cTableMixEvent&) {}
