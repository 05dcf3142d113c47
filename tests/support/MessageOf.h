#pragma once

#include <functional>
#include <string>

// The message of the exception that Action raises, empty when it raises none.
template <class Exception> std::string MessageOf(const std::function<void()>& Action)
{
    try {
        Action();
    } catch (const Exception& error) {
        return error.what();
    }
    return "";
}
