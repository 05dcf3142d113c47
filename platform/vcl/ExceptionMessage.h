#pragma once

#include <exception>
#include <string>

// The text an exception carries, to be shown to the user; a fixed text for one that carries none.
std::string ExceptionMessage(const std::exception_ptr& Error);

// Whether the error says the system had no memory left: an allocation refused, or a thread that could
// not be started for want of the memory or the resources it takes.
bool IsOutOfMemory(const std::exception_ptr& Error);
