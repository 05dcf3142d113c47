#pragma once

#include <cstdint>
#include <string>

// A moment, in seconds since 1970-01-01 00:00 UTC, as the user's locale writes it short in local
// time: the date, a blank and the time in hours and minutes; at midnight exactly, the date alone.
std::string ShortDateTimeText(std::int64_t seconds);
