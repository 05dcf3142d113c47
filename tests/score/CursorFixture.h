#pragma once

#include "ScoreFixture.h"

#include <initializer_list>

// A score fixture with helpers that lay out beats and place the cursor.
class CursorFixture : public ScoreFixture
{
protected:
    // Makes the score `bars` bars by `tracks` tracks of new cells.
    void MakeGrid(int bars, int tracks);
    // Refills a cell with one beat per duration code (0 quarter, 1 eighth, -1 half ...), each with a
    // normal note at fret 0 on string 1, and updates its completeness.
    void FillCell(int bar, int track, std::initializer_list<int> codes);
    // Appends one beat of the duration to a cell and gives it the status (0 empty, 1 notes, 2 rest).
    cAccord* AddBeat(int bar, int track, int code, int status);
    // A note of kind 1 normal, 2 tied or 3 dead on the string of the beat.
    // The cursor at that place, without a move.
    void PlaceCursor(int bar, int track, int beat, int string = 1);
    cAccord& BeatAt(int bar, int track, int beat) { return *Score().CellAt(bar, track)->Beats[beat]; }
    // Starts the undo ring again from the score as it stands.
    void RestartUndo();

    void ExpectCursor(int bar, int track, int beat) const;
};
