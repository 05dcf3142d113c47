#pragma once

#include <cstdint>

class cPiste;

// Redraws the multitrack overview's row of a track (nil: every row). Not built yet: does nothing.
inline void RefreshOverview(cPiste* /*track*/, int /*number*/, uint8_t /*keepVisible*/) {}
// Redraws the multitrack overview's bar-number header. Not built yet: does nothing.
inline void RefreshOverviewHeader() {}
