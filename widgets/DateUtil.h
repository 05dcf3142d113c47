#pragma once

#include <string>

// Whether the user's short date format writes years with four digits; set as the program starts.
extern const bool DateFormatHasFullYear;

// Whether a date format writes years with four digits: it holds "yyyy" in any case.
bool HasFullYear(const std::string& shortDateFormat);
