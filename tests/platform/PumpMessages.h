#pragma once

#include "platform/vcl/Forms.h"

#include <chrono>
#include <thread>

// Handles messages until done() holds. The deadline only keeps a broken case from hanging the
// run; it is no measure of speed.
template <class Condition> bool PumpMessagesUntil(Condition done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        Application->ProcessMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
