#pragma once

#include <cstdint>

class cMesurePiste;
class cPiste;

// The display state. Layout and painting are not built yet: the operations the score calls are
// accepted and do nothing, so that their callers stand as they will.
class cAffichage
{
public:
    uint8_t ShowNotation = 1; // the standard-notation staff is shown
    uint8_t RedrawAll = 0;
    cMesurePiste* LastCursorCell = nullptr; // the cursor cell at the last repaint

    void Reset();
    void CountVisibleTracks() {}
    void RelayoutCell(cMesurePiste*) {}
    void RelayoutTrack(cPiste*) {}
    void SetTrackPanelHeight(bool /*liftRowCap*/) {}
    void UpdateActionStates() {}
    void DrawPage() {}
};
