#pragma once

class cPiste;

// The fields of a mixer row that FillMixerRow refills.
constexpr int MixAllFields = 0;
constexpr int MixTrackNameField = 6;

// The mixer glue. The mixer is not built yet: refilling and selecting do nothing.
inline void RefreshMixerTable() {}
inline void SelectCurrentTrackInMixer() {}
inline void FillMixerRow(cPiste* /*track*/, int /*field*/) {}
