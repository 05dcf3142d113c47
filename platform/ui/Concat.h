#pragma once

#include <string>
#include <string_view>

// Joins the pieces into one string sized once. Preferred to `"(" + text + ")"`: that form
// inserts the literal in front of a temporary, which GCC 12 at -O3 takes for an overlapping copy
// and warns about.
template <class... Pieces> std::string Concat(const Pieces&... pieces)
{
    const std::string_view views[] = {std::string_view(pieces)...};
    std::size_t size = 0;
    for (std::string_view view : views) {
        size += view.size();
    }
    std::string joined;
    joined.reserve(size);
    for (std::string_view view : views) {
        joined.append(view);
    }
    return joined;
}
