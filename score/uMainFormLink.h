#pragma once

#include <functional>
#include <string>

// What the score document asks of the main window: the state and captions of its actions by name, its
// own caption, the captions of its status panes and the repaint of its paint boxes. The main window
// installs the handlers when it exists; before that, and for a handler it leaves empty, a request goes
// nowhere.
class TMainFormLink
{
public:
    std::function<void(const std::string& action, bool enabled)> OnActionEnabled;
    std::function<void(const std::string& action, const std::string& caption)> OnActionCaption;
    std::function<void(const std::string& action)> OnExecuteAction;
    std::function<void(const std::string& caption)> OnCaption;
    std::function<void(const std::string& pane, const std::string& caption)> OnPaneCaption;
    std::function<void(const std::string& paintBox)> OnRepaint;

    void SetActionEnabled(const std::string& action, bool enabled) const
    {
        if (OnActionEnabled) {
            OnActionEnabled(action, enabled);
        }
    }
    void SetActionCaption(const std::string& action, const std::string& caption) const
    {
        if (OnActionCaption) {
            OnActionCaption(action, caption);
        }
    }
    void ExecuteAction(const std::string& action) const
    {
        if (OnExecuteAction) {
            OnExecuteAction(action);
        }
    }
    void SetCaption(const std::string& caption) const
    {
        if (OnCaption) {
            OnCaption(caption);
        }
    }
    void SetPaneCaption(const std::string& pane, const std::string& caption) const
    {
        if (OnPaneCaption) {
            OnPaneCaption(pane, caption);
        }
    }
    void Repaint(const std::string& paintBox) const
    {
        if (OnRepaint) {
            OnRepaint(paintBox);
        }
    }
};
