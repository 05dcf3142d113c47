#pragma once

#include "tools/uAssistantCordes.h"

// Sets or clears let ring on the notes of the chosen strings over a range of bars; a note with palm
// mute keeps its own.
class TFAssistantLetRing : public TNoteFlagAssistant
{
public:
    TLabel* Lab_LetRing;

    explicit TFAssistantLetRing(TComponent* AOwner);
};
