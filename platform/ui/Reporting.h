#pragma once

// Inside the layer only: how the program's handlers are run from the toolkit's dispatch.
//
// An exception out of a handler is the application's to report (TApplication::HandleException),
// where the layer calls the handler: unwound through the toolkit, it would leave the toolkit's own
// state half changed. The event then counts as handled. The toolkit application reports whatever
// still reaches it, as the last resort.

#include "platform/ui/Forms.h"

#include <concepts>
#include <functional>
#include <utility>

// Runs call; false when it raised, which has then been reported.
template <class Call> bool RunReporting(Call&& call)
{
    try {
        std::forward<Call>(call)();
        return true;
    } catch (...) {
        Application->HandleException();
        return false;
    }
}

// A handler for a toolkit signal that reports what it raises. It takes as many of the signal's
// arguments as the handler does, as the toolkit's own connections do.
template <class Handler> class TReporting
{
public:
    explicit TReporting(Handler handler) : handler(std::move(handler)) {}

    template <class... Arguments>
    requires std::invocable<const Handler&, Arguments...>
    void operator()(Arguments&&... arguments) const
    {
        RunReporting([&] { std::invoke(handler, std::forward<Arguments>(arguments)...); });
    }

private:
    Handler handler;
};

template <class Handler> TReporting<Handler> Reporting(Handler handler)
{
    return TReporting<Handler>(std::move(handler));
}
