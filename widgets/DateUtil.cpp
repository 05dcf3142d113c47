/*
 * Upper-cases a copy of the date format and searches it for four Y's, once at program start, to
 * fill a constant.
 */
#include "widgets/DateUtil.h"

#include "platform/os/DateTime.h"

#include <algorithm>

bool HasFullYear(const std::string& shortDateFormat)
{
    std::string upper = shortDateFormat;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
    return upper.find("YYYY") != std::string::npos;
}

const bool DateFormatHasFullYear = HasFullYear(ShortDateFormat());
