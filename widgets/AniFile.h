#pragma once

// Animated cursor files: a RIFF form of type "ACON" holding a header ("anih"), the display time
// of each step ("rate"), the order in which the steps show the frames ("seq ") and the frames
// themselves, each an icon or cursor file, in a "fram" list. The bytes come from outside: every
// length and count they give is checked against what the file holds.

#include "widgets/RxGraph.h"

#include <string>
#include <string_view>
#include <vector>

inline constexpr char SAniInvalid[] = "Animated cursor is not valid";

// One step of the animation: the frame it shows and for how long, in 1/60 s.
struct TAniFrame
{
    int icon = 0;
    int rate = 0;
};

class TAnimatedCursor
{
public:
    // Refuses bytes that do not hold together with EInvalidGraphic, keeping what it held.
    void LoadFromBytes(std::string_view bytes);

    int FrameCount() const { return static_cast<int>(steps.size()); }
    // The bytes of the icon or cursor file the step shows.
    const std::string& FrameIcon(int index) const
    {
        return icons.at(static_cast<std::size_t>(Frame(index).icon));
    }
    const TAniFrame& Frame(int index) const { return steps.at(static_cast<std::size_t>(index)); }

private:
    std::vector<std::string> icons;
    std::vector<TAniFrame> steps;
};
