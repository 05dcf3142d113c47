#pragma once

#include "platform/ui/Forms.h"
#include "platform/ui/Messages.h"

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

// Handles every message queued now, and what handling them queues before the last of them.
inline bool HandleQueuedMessages()
{
    bool handled = false;
    const HWND marker = AllocateHWnd([&](TMessage&) { handled = true; });
    PostMessage(marker, WM_USER, 0, 0);
    const bool done = PumpMessagesUntil([&] { return handled; });
    DeallocateHWnd(marker);
    return done;
}
