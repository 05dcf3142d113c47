#pragma once

class TMainFormLink;
class cPartition;
class cUndoRedo;

// Makes the commands follow the cursor: enables the actions and items that its beat and note allow,
// checks those whose state the beat, note and bar carry, and puts the cursor's duration, tuplet,
// dynamic, fingering, slide, tremolo picking and harmonic on the drop-down items. Does nothing without a
// bound window, while the score does not draw, while playing or when the cursor has no note.
void UpdateActionStates(const TMainFormLink& window, const cPartition& score, const cUndoRedo& undo,
                        bool noUndoRedo, bool playing);

// Switches the editing commands off (playback starts, on false) or back on (it stops, on true); the
// states that hang on the cursor come back with the next UpdateActionStates.
void EnableEditActions(const TMainFormLink& window, bool on, const cPartition& score);
