#pragma once

#include <functional>

class cMesurePiste;
class cPiste;

// The score operations of the Tools menu and the note commands that work on the current score, its
// cursor and the views. They keep nothing between calls.

// Places the sounding pitches of every beat in a range of bars (1-based) of a track on strings again,
// keeping tied and dead notes where they are; a beat none of whose pitches can be played becomes a
// rest. Drum tracks are left alone. The caller takes the undo step.
void OptimizeFingerPlacement(cPiste* track, int firstBar, int lastBar);

// Places every beat of the range whose work area the caller filled: a beat whose area marks a rest,
// or none of whose pitches can be played, becomes a rest; a beat with no pitch stays as it is. The
// range is clamped to the track's bars and an empty one does nothing. A progress window follows the
// bars; the work areas are freed at the end.
void PlaceFingersWithProgress(cPiste* track, int firstBar, int lastBar);
// The same walk without a window: after each bar, progress gets the bars done and the bars of the
// clamped range.
void PlaceFingers(cPiste& track, int firstBar, int lastBar, const std::function<void(int, int)>& progress);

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

// Asks for the speed trainer's bars, tempos and change per pass (the last ones offered again) and,
// on OK, plays those bars over and over from the start bar, the tempo moving by the change after
// each pass until it reaches the end tempo. No undo step: only playback changes.
void StartSpeedTrainer();

// Asks for a number of semitones and whether every track goes: the pitches of the normal notes of
// the beats with notes of the cursor track, or of every track, move by it and are placed on strings
// again; a beat none of whose pitches can be played becomes a rest. Drum tracks stay. One undo step
// on OK.
void RunTransposition();

// After the user confirms, pours all beats of the cursor track back into its bars by their lengths:
// beats that cross a bar line are split, their notes tied over, bars appended as needed, and the end
// of the track completed with rests; the cursor goes to bar 1. When the result would pass the score's
// bars or a bar's beats, says so and changes nothing. One undo step.
void RecutTrackBars();

// The note-range assistants. Each shows its dialog; the let-ring, palm-mute and dynamic dialogs change
// the notes themselves before they close with OK, and the fingering dialog's range is placed again
// (OptimizeFingerPlacement) on the cursor's track. OK is one undo step; Cancel changes nothing.
void RunLetRingAssistant();
void RunPalmMuteAssistant();
void RunDynamicAssistant();
void RunFingeringAssistant();
