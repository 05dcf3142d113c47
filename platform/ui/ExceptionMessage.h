#pragma once

#include <exception>
#include <string>

// The text an exception carries, to be shown to the user; a fixed text for one that carries none.
std::string ExceptionMessage(const std::exception_ptr& Error);

// Whether the error says the system had no memory left: an allocation refused, or a thread that could
// not be started for want of the memory or the resources it takes.
bool IsOutOfMemory(const std::exception_ptr& Error);

// Ends an operation silently: the user was told already why it could not go on, and the
// application reports nothing when it reaches the message loop.
class EAbort : public std::exception
{
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};
[[noreturn]] void Abort();
bool IsAbort(const std::exception_ptr& Error);
