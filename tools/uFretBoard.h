#pragma once

#include "platform/vcl/Forms.h"

#include <string>
#include <vector>

class cMesurePiste;

// One note of the chosen scale on the neck: its string and fret, its degree (1-based position in the
// scale) and the interval label of that degree.
struct TNoteGamme
{
    int String = 0;
    int Fret = 0;
    int Degree = 0;
    std::string Interval;
};

// The fretboard view docked in the main window: the neck of the cursor's track with the notes of the
// beat under the cursor, and optionally those of its bar, of the next beat, of its chord diagram or of
// the scale chosen in the scales tool. A click on the neck enters or deletes a note at the cursor.
class TFFretBoard : public TForm
{
public:
    // A scale of 12 positions on 7 strings of 31 frets gives at most 252 marks.
    static constexpr int MaxScaleMarks = 300;

    explicit TFFretBoard(TComponent* AOwner);

    // The cell whose notes the bar marks show; a relayout forgets it so that the next update collects
    // the bar again.
    cMesurePiste* ShownCell = nullptr;
    // The scale's marks, written by the scales tool, which then redraws.
    std::vector<TNoteGamme> ScaleMarks;

    // Whether the view's toolbar shows; hidden, the view collects and draws nothing.
    bool IsShown() const;
    void PrepareView();
    void CollectBeatNotes();
    void Redraw();
    // Rebuilds the neck for the cursor's track and shows its notes.
    void RefreshForTrack();
    // Shows the scale marks, with the label mode chosen last (as its menu item does).
    void ShowScaleMode();
};

// The docked view; nil until the main window creates it.
inline TFFretBoard* FretBoard = nullptr;
