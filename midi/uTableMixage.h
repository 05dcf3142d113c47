#pragma once

#include "midi/FS_Common.h"

class TFS_MixTable;
class cPiste;

// The mixer glue: fills the main window's mixer from the current score. The main window registers
// its mixer once created and unregisters it (nil) before freeing it; while none is registered, every
// routine here does nothing.
void SetMixerTable(TFS_MixTable* table);

// The fields of a mixer row that FillMixerRow refills.
constexpr int MixAllFields = mMixLine;
constexpr int MixTrackNameField = mNomPiste;

// Sets the mixer's track count and first shown track (the overview's first row while its vertical
// scroll bar is enabled, else track 1), refills every row and selects the cursor's track.
void RefreshMixerTable();
// Highlights the cursor's track.
void SelectCurrentTrackInMixer();
// Refills one row from the track and the score's channel table: every field (MixAllFields) or the
// field of a TMixList ordinal.
void FillMixerRow(cPiste* track, int which);
// Shows the columns from port to tremolo that the mixer's horizontal scroll position 0..10 leaves:
// each step hides one more of them, from the port on.
void UpdateMixerVisibleColumns(int position);
