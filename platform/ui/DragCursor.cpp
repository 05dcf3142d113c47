/*
 * Reads and writes the drag cursor kept in the control's implementation object.
 */
#include "platform/ui/DragCursor.h"

#include "platform/ui/ControlImpl.h"

TCursor DragCursor(const TControl& control)
{
    return control.Impl().dragCursor;
}

void SetDragCursor(TControl& control, TCursor cursor)
{
    control.Impl().dragCursor = cursor;
}
