#pragma once

#include <string>

// A text attached to a beat (up to 50 characters when stored).
class cTexte
{
public:
    std::string Text;

    bool operator==(const cTexte&) const = default;
};
