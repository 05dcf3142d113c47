#pragma once

class cMesurePiste;

// The piano keyboard view docked in the main window. Not built yet: the stand-in keeps only the cell
// whose notes the view shows, which a relayout makes it forget so that its next update collects them
// again.
class TFKeyBoard
{
public:
    cMesurePiste* ShownCell = nullptr;
};

// The docked view; nil until the main window creates it.
inline TFKeyBoard* KeyBoard = nullptr;
