#pragma once

#include "platform/os/FileBytes.h"

#include <string>
#include <string_view>

// The message of a file that could not be written: the text of key, the file's path on a line of its
// own (as TranslateAboutFile gives it) and, where the system told, why on the next.
std::string TranslateWriteFailure(std::string_view key, std::string_view path, WriteFault fault);
