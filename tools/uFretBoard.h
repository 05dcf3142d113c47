#pragma once

class cMesurePiste;

// The fretboard view docked in the main window. Not built yet: the stand-in keeps only the cell whose
// notes the view shows, which a relayout makes it forget so that its next update collects them again.
class TFFretBoard
{
public:
    cMesurePiste* ShownCell = nullptr;

    // Rebuilds the neck for the cursor track when the view is shown.
    void RefreshForTrack() {}
};

// The docked view; nil until the main window creates it.
inline TFFretBoard* FretBoard = nullptr;
