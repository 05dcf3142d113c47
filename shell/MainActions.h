#pragma once

#include "platform/ui/ActnList.h"
#include "platform/ui/Classes.h"
#include "score/uMainFormLink.h"

#include <vector>

class TActionList;
class TComponent;

// Creates, owned by the main window, the action lists with the actions whose availability follows the
// cursor (durations, effects, dynamics, fingerings, beat, bar, edit, track and marker commands) and
// the toolbar items that group them. Each action gets its list, category, built-in caption and hint,
// shortcut, Tag and its own image; the language patch replaces the texts later. The commands behind
// the actions are attached by the command table.
// Gives the lists in the order their shortcuts are looked up in.
std::vector<TActionList*> CreateMainActions(TComponent& owner);

// Gives the main window's action its command.
void AttachAction(TMainAction action, TNotifyEvent execute);

// The action a command of the main window's runs for: every command is attached to an action.
inline TAction& SenderAction(TObject* sender)
{
    return *static_cast<TAction*>(sender);
}

// Inverts the action's check, as every toggling command does first, and gives the new state.
inline bool Toggle(TObject* sender)
{
    TAction& action = SenderAction(sender);
    action.SetChecked(!action.Checked());
    return action.Checked();
}
