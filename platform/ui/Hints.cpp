/*
 * Fills Info with the default hint first, so the control's CM_HINTSHOW handler can edit or refuse
 * it in place.
 */
#include "platform/ui/Hints.h"

std::string GetShortHint(const std::string& Hint)
{
    return Hint.substr(0, Hint.find('|'));
}

bool RequestHint(TControl& Control, TPoint At, THintInfo& Info)
{
    Info = THintInfo{At, Control.ClientRect(), GetShortHint(Control.Hint())};
    if (Control.Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&Info)) != 0)
        return false;
    return !Info.HintStr.empty();
}
