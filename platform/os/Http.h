#pragma once

#include <functional>
#include <optional>
#include <string>

// One plain HTTP GET, waited for: the body of the reply, or nothing when the server cannot be
// reached or answers with an error status.
std::optional<std::string> HttpGet(const std::string& host, const std::string& path);

// For tests: while set, HttpGet hands each request to the responder and returns its answer instead
// of reaching the network. An empty responder restores the network.
using THttpResponder =
    std::function<std::optional<std::string>(const std::string& host, const std::string& path)>;
void SetHttpResponder(THttpResponder responder);
