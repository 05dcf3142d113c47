#pragma once

class cPiste;

// Places the sounding pitches of every beat in a range of bars of a track on strings again. The tool
// is not built yet: the notes stay where the caller left them.
inline void OptimizeFingerPlacement(cPiste* /*track*/, int /*firstBar*/, int /*lastBar*/) {}
