#pragma once

#include <chrono>
#include <optional>
#include <string>

// One plain HTTP GET of path on server ("host" or "host:port"), waited for: the body of the reply,
// or nothing when the server cannot be reached, answers with an error status, or lets timeout go
// by without a sign of life while the connection is made or the reply comes, so that a silent
// server cannot hold the program for ever.
std::optional<std::string> HttpGet(const std::string& server, const std::string& path,
                                   std::chrono::milliseconds timeout);
