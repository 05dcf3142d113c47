#pragma once

// What menu items and flat buttons share in following an action.

#include "platform/ui/ActnList.h"

#include <functional>
#include <string>

// Keeps a client (an item, a button) in step with an action. It remembers the action's values as
// last seen, so that when the action changes the client can tell which properties it still
// mirrored (its value equals the action's old one): only those follow.
class TActionFollower
{
public:
    struct TValues
    {
        bool autoCheck;
        std::string caption;
        bool checked;
        bool enabled;
        int helpContext;
        std::string hint;
        int imageIndex;
        TShortCut shortCut;
        bool visible;
    };
    using TChanged = std::function<void(const TValues& Old, const TValues& Now)>;

    // Changed hears each change of the action; Freed hears its end, after which the follower must
    // only be freed.
    TActionFollower(TAction& action, TChanged changed, std::function<void()> freed);
    ~TActionFollower();
    TActionFollower(const TActionFollower&) = delete;
    TActionFollower& operator=(const TActionFollower&) = delete;

    const TValues& Seen() const { return seen; }

    // Applies the action's new value when it changed and the client still showed the old one.
    template <class T, class Apply>
    static void Follow(const T& clientValue, const T& old, const T& now, Apply apply)
    {
        if (now != old && clientValue == old)
            apply(now);
    }

private:
    void Remember();

    TAction& action;
    TValues seen;
};
