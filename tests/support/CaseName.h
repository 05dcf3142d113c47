#pragma once

#include <cctype>
#include <sstream>
#include <string>

// A parameterised case's name made of its values, e.g. CaseName("Pitch", 61, "Key", -1) gives
// "Pitch61KeyMinus1" and CaseName("dead note") "dead_note". gtest takes only letters, digits and
// '_' in a name, so a space becomes '_', a minus sign is spelt out (two cases must not collide on
// it) and every other character is dropped.
template <typename... Parts> std::string CaseName(const Parts&... parts)
{
    std::ostringstream text;
    (text << ... << parts);
    std::string name;
    for (const char c : text.str()) {
        if (c == '-')
            name += "Minus";
        else if (c == ' ')
            name += '_';
        else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_')
            name += c;
    }
    return name;
}
