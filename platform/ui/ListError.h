#pragma once

// The runtime's error for a list used outside its bounds, shared by the kits' lists.

#include <stdexcept>
#include <string>

class EListError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The message of a list index outside the list.
std::string ListIndexError(int Index);
