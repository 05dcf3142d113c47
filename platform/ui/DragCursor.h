#pragma once

#include "platform/ui/Controls.h"

// The cursor the pointer shows while the control is dragged (BeginDrag) over a control that would
// take it: crDrag until another is set. Over one that would not, it shows crNoDrop.
TCursor DragCursor(const TControl& control);
void SetDragCursor(TControl& control, TCursor cursor);
