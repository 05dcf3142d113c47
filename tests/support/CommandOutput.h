#pragma once

#include <cstdio>
#include <optional>
#include <string>

// The standard output of a shell command, with its error output too when asked (where a tool
// writes its report there); nothing when the command fails.
inline std::optional<std::string> CommandOutput(const std::string& command, bool withErrors = false)
{
    std::FILE* pipe = ::popen((command + (withErrors ? " 2>&1" : " 2>/dev/null")).c_str(), "r");
    if (pipe == nullptr)
        return std::nullopt;
    std::string out;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    if (::pclose(pipe) != 0)
        return std::nullopt;
    return out;
}
