#pragma once

#include "tools/uAssistantCordes.h"

// Gives every note of the chosen strings over a range of bars one dynamic, whatever the note is:
// empty, tied and dead positions keep theirs for when they are played.
class TFAssistantDynamic : public TStringRowsAssistant
{
public:
    static constexpr int Dynamics = 8;

    TLabel* Lab_LetRing;
    // BT_DynaNote[d][k]: the button of dynamic d (1 ppp .. 8 fff, also its Tag) in row k; the buttons of a
    // row form one group, disabled until the row is ticked.
    std::array<std::array<TSpeedButton*, Rows + 1>, Dynamics + 1> BT_DynaNote{};

    explicit TFAssistantDynamic(TComponent* AOwner);

    void TranslateCaptions();

protected:
    void RowTicked(int row) override;
    void ApplyToString(cAccord& beat, int string, int row) override;
};
