#pragma once

#include "platform/vcl/Classes.h"

#include <string>

// A named command that menus, toolbars and keys show and run: its caption, hint and the enabled,
// visible and checked states they mirror. Executing a disabled action does nothing.
class TAction : public TComponent
{
public:
    explicit TAction(TComponent* AOwner) : TComponent(AOwner) {}

    const std::string& Caption() const { return caption; }
    void SetCaption(const std::string& value) { caption = value; }
    const std::string& Hint() const { return hint; }
    void SetHint(const std::string& value) { hint = value; }
    bool Enabled() const { return enabled; }
    void SetEnabled(bool value) { enabled = value; }
    bool Visible() const { return visible; }
    void SetVisible(bool value) { visible = value; }
    bool Checked() const { return checked; }
    void SetChecked(bool value) { checked = value; }

    // Runs OnExecute when the action is enabled; true when it ran.
    bool Execute();

    TNotifyEvent OnExecute;

private:
    std::string caption;
    std::string hint;
    bool enabled = true;
    bool visible = true;
    bool checked = false;
};
