#pragma once

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

// The listeners of one object, each under the key of whoever registered it so that it can leave
// again. Calling goes over a copy: a listener may leave, or another join, while it is told.
template <class... Args> class TListeners
{
public:
    using Listener = std::function<void(Args...)>;

    // A key that is present already gets the new listener in place of its old one.
    void Add(const void* key, Listener listener)
    {
        Remove(key);
        entries.emplace_back(key, std::move(listener));
    }
    void Remove(const void* key)
    {
        std::erase_if(entries, [key](const auto& entry) { return entry.first == key; });
    }
    bool Empty() const { return entries.empty(); }
    void Call(Args... args) const
    {
        if (entries.empty())
            return;
        const auto copy = entries;
        for (const auto& entry : copy)
            entry.second(args...);
    }

private:
    std::vector<std::pair<const void*, Listener>> entries;
};
