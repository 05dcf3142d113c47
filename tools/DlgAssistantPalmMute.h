#pragma once

#include "tools/uAssistantCordes.h"

// Sets or clears palm mute on the notes of the chosen strings over a range of bars; a note with let
// ring keeps its own.
class TFAssistantPalmMute : public TNoteFlagAssistant
{
public:
    TLabel* Lab_PalmMute;

    explicit TFAssistantPalmMute(TComponent* AOwner);
};
