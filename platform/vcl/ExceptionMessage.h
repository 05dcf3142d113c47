#pragma once

#include <exception>
#include <string>

// The text an exception carries, to be shown to the user; a fixed text for one that carries none.
std::string ExceptionMessage(const std::exception_ptr& Error);
