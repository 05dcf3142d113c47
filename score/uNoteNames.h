#pragma once

#include <string>

// The name of a pitch's pitch class, spelt with sharps ("C#") or with flats ("Db"); any pitch, also one
// below 0 (a banjo's short string tuned low), names its pitch class.
std::string PitchClassName(int pitch, bool sharps);
