#pragma once

#include "platform/ui/Controls.h"

// A new control of kind T, owned by its parent and shown on it at the given bounds.
template <class T> T* PlaceControl(TWinControl& parent, int left, int top, int width, int height)
{
    auto* control = new T(&parent);
    control->SetParent(&parent);
    control->SetBounds(left, top, width, height);
    return control;
}
