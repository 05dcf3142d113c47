/*
 * Keeps the link between an action and its list the same on both sides, so that either can be
 * destroyed first, and runs commands directly or by shortcut.
 */
#include "platform/ui/ActnList.h"

#include <algorithm>

TAction::~TAction()
{
    listeners.Call(*this, true);
    SetActionList(nullptr);
}

void TAction::SetActionList(TActionList* list)
{
    // Setting the same list again keeps the action's place in the shortcut order.
    if (list == actionList) {
        return;
    }
    if (actionList) {
        std::erase(actionList->actions, this);
    }
    actionList = list;
    if (list) {
        list->actions.push_back(this);
    }
}

bool TAction::Execute()
{
    if (!enabled || !OnExecute) {
        return false;
    }
    // Toggled before the handler runs, so OnExecute reads the new mark.
    if (autoCheck) {
        SetChecked(!checked);
    }
    OnExecute(this);
    return true;
}

TActionList::~TActionList()
{
    for (TAction* action : actions) {
        action->actionList = nullptr;
    }
}

bool TActionList::IsShortCut(TShortCut shortCut) const
{
    if (shortCut == 0) {
        return false;
    }
    const auto found = std::find_if(actions.begin(), actions.end(),
                                    [shortCut](TAction* a) { return a->ShortCut() == shortCut; });
    return found != actions.end() && (*found)->Execute();
}
