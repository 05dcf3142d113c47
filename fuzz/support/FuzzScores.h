#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

class cPartition;

// The bytes a fuzzer hands over, as the readers take them.
std::string_view FuzzBytes(const uint8_t* data, size_t size);

// Ends the run as a finding when a property of what was read does not hold.
void FuzzCheck(bool condition);

// A score fresh from Reset that the display does not follow: Reset keeps the clipboard score away
// from the display, so each score read by a fuzz target takes that part in turn. The singletons a
// score needs to reset itself are made once for the whole run.
cPartition& FreshFuzzScore(std::unique_ptr<cPartition>& score);
