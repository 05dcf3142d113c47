#pragma once

#include "platform/vcl/Forms.h"

#include <vector>

class cMesurePiste;

// The piano keyboard view docked in the main window: 84 keys (MIDI notes 12 to 95) with the pitches of
// the beat under the cursor, and optionally those of its bar, of the next beat or of the scale chosen in
// the scales tool. A click on a key enters or deletes a note at the cursor.
class TFKeyBoard : public TForm
{
public:
    static constexpr int MaxNotes = 1000;

    explicit TFKeyBoard(TComponent* AOwner);

    // The cell whose notes the bar marks show; a relayout forgets it so that the next update collects
    // the bar again.
    cMesurePiste* ShownCell = nullptr;
    // The scale's notes, written by the scales tool, which then redraws.
    std::vector<int> ScaleNotes;

    // Whether the view's toolbar shows; hidden, the view collects and draws nothing.
    bool IsShown() const;
    void PrepareView();
    void CollectBeatNotes();
    void Redraw();
    // Shows the scale marks (as the menu item of that mode does).
    void ShowScaleMode();
};

// The docked view; nil until the main window creates it.
inline TFKeyBoard* KeyBoard = nullptr;
