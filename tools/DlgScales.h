#pragma once

#include "platform/vcl/Forms.h"

// The scales tool: the scales of data/Scales.dat on a chosen root, drawn with their intervals and
// steps, marked on the fretboard and keyboard views, sounded, and found from the notes of a range of
// bars.
class TFScales : public TForm
{
public:
    explicit TFScales(TComponent* AOwner);

    // Describes, draws and marks the chosen scale in the views; with listen and the listen button down,
    // sounds it.
    void ApplyScale(bool listen);
    // The roots in sharps or flats by the key signature of the score's first bar.
    void SetRootNames();
};

// The tool; nil until the main window's first activation creates it.
inline TFScales* Scales = nullptr;
