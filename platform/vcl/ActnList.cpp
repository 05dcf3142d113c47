/*
 * Passes an enabled action to its handler as the sender.
 */
#include "platform/vcl/ActnList.h"

bool TAction::Execute()
{
    if (!enabled || !OnExecute)
        return false;
    OnExecute(this);
    return true;
}
