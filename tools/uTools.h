#pragma once

class cMesurePiste;
class cPiste;

// The score operations of the Tools menu and the note commands that work on the current score, its
// cursor and the views. They keep nothing between calls.

// Places the sounding pitches of every beat in a range of bars (1-based) of a track on strings again,
// keeping tied and dead notes where they are; a beat none of whose pitches can be played becomes a
// rest. Drum tracks are left alone. The caller takes the undo step.
void OptimizeFingerPlacement(cPiste* track, int firstBar, int lastBar);

// Makes the beats of a cell fill exactly its bar: trailing empty beats and rests go, and missing
// ticks are filled with rests, largest first (a remainder below a sixty-fourth stays). Without a
// cell it works on every cell of the cursor's track and shows the track again, the cursor on beat 1
// of its cell. The caller takes the undo step; with a cell it also lays the cell out again.
void CompleteOrReduceBars(cMesurePiste* cell);

// Finds the first bar, over every track, whose beats do not fill its length; puts the cursor there
// and warns, or reports that every bar is right. Changes nothing in the score.
void CheckBarDurations();

// Towards string 1 when direction is 1, else towards the last string: moves the cursor note, keeping
// its pitch, to the nearest empty string that can play it at frets 0..30. One undo step when it moves.
void MoveNoteToNeighbourString(int direction);

// The note-range assistants. Each shows its dialog; the let-ring, palm-mute and dynamic dialogs change
// the notes themselves before they close with OK, and the fingering dialog's range is placed again
// (OptimizeFingerPlacement) on the cursor's track. OK is one undo step; Cancel changes nothing.
void RunLetRingAssistant();
void RunPalmMuteAssistant();
void RunDynamicAssistant();
void RunFingeringAssistant();
