/*
 * Keeps range and position in the control's own fields, with min <= position <= max, and copies
 * them to the Qt bar after each change.
 */
#include "platform/vcl/ComCtrls.h"

#include "platform/vcl/ControlImpl.h"

#include <QProgressBar>
#include <algorithm>

TProgressBar::TProgressBar(TComponent* AOwner)
    : TWinControl(AOwner, std::make_unique<TControlImpl>(*this, new QProgressBar))
{
    Native<QProgressBar>(*this).setTextVisible(false);
    UpdateBar();
    SetBounds(0, 0, 150, 16);
}

void TProgressBar::SetRange(int AMin, int AMax)
{
    min = AMin;
    // A reversed range collapses to its lower bound: SetRange(10, 5) gives 10..10.
    max = std::max(AMin, AMax);
    position = std::clamp(position, min, max);
    UpdateBar();
}

void TProgressBar::SetPosition(int value)
{
    position = std::clamp(value, min, max);
    UpdateBar();
}

void TProgressBar::UpdateBar()
{
    QProgressBar& bar = Native<QProgressBar>(*this);
    bar.setRange(min, max);
    bar.setValue(position);
}
