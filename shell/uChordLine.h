#pragma once

#include "score/uDiagramme.h"

#include <optional>
#include <string>
#include <string_view>

// The one-line text form in which the settings file keeps a chord library entry: flags as "O" or
// "N", numbers as letters counted from 'A' (or from 'B' where -1 must be written), the barres, then
// the name. The fingers and the show-fingering flag are not kept. Both sides are UTF-8, as the
// settings file's interface is; positions count in the file's single-byte characters.
std::string EncodeChordLine(const ChordRecord& chord);

// The entry a line holds, its unkept fields at a new diagram's defaults, the name cut to
// ChordNameLength characters and at most ChordRecord::MaxBarres barres. None when the line is
// malformed: shorter than its barre count claims, a number below its field's range, a root above
// 12, a bass pitch class above 11 or a barre string outside the strings.
std::optional<ChordRecord> DecodeChordLine(std::string_view line);

inline constexpr int ChordNameLength = 20;
