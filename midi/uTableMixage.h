#pragma once

// The mixer glue. The mixer is not built yet: refilling and selecting do nothing.
inline void RefreshMixerTable() {}
inline void SelectCurrentTrackInMixer() {}
