#pragma once

#include <cstdint>
#include <string>

// A moment, in seconds since 1970-01-01 00:00 UTC, as the user's locale writes it short in local
// time: the date, a blank and the time in hours and minutes; at midnight exactly, the date alone.
std::string ShortDateTimeText(std::int64_t seconds);

// The user's locale's pattern for short dates, as "dd/MM/yyyy": d, M and y repeated for the
// width of the day, month and year.
std::string ShortDateFormat();
