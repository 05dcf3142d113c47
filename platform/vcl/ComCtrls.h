#pragma once

#include "platform/vcl/Controls.h"

// A bar that fills as Position goes from Min to Max.
class TProgressBar : public TWinControl
{
public:
    explicit TProgressBar(TComponent* AOwner);

    int Min() const { return min; }
    int Max() const { return max; }
    // Sets the range, bringing the position inside it.
    void SetRange(int AMin, int AMax);
    int Position() const { return position; }
    // A value outside Min..Max is brought to the nearer end.
    void SetPosition(int value);

private:
    void UpdateBar();

    int min = 0;
    int max = 100;
    int position = 0;
};
