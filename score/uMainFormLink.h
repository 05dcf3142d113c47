#pragma once

#include <functional>
#include <string>

// What the score document asks of the main window: the state and captions of its actions by name, its
// own caption, the captions of its status panes, the repaint of its paint boxes, the percussion
// assistant and its playback timers. The main window installs the handlers when it exists; before
// that, and for a handler it leaves empty, a request goes nowhere.
class TMainFormLink
{
public:
    std::function<void(const std::string& action, bool enabled)> OnActionEnabled;
    std::function<void(const std::string& action, const std::string& caption)> OnActionCaption;
    std::function<bool(const std::string& action)> OnActionChecked;
    std::function<void(const std::string& action)> OnExecuteAction;
    std::function<void(const std::string& caption)> OnCaption;
    std::function<void(const std::string& pane, const std::string& caption)> OnPaneCaption;
    std::function<void(const std::string& paintBox)> OnRepaint;
    std::function<void()> OnUpdatePercussionAssistant;
    std::function<void()> OnDisablePlaybackTimers;
    std::function<void(const std::string& path)> OnAddRecentFile;
    std::function<void(const std::string& folder)> OnOpenDialogFolder;

    void SetActionEnabled(const std::string& action, bool enabled) const
    {
        if (OnActionEnabled) {
            OnActionEnabled(action, enabled);
        }
    }
    // Whether the action is checked; false before the main window exists.
    bool ActionChecked(const std::string& action) const { return OnActionChecked && OnActionChecked(action); }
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
    // Shows or hides the percussion assistant after the cursor track or the playing state changed.
    void UpdatePercussionAssistant() const
    {
        if (OnUpdatePercussionAssistant) {
            OnUpdatePercussionAssistant();
        }
    }
    // Disables the MIDI timer, then the display timer, before the score stops playback itself.
    void DisablePlaybackTimers() const
    {
        if (OnDisablePlaybackTimers) {
            OnDisablePlaybackTimers();
        }
    }
    // Puts the file at the top of the recent-files list.
    void AddRecentFile(const std::string& path) const
    {
        if (OnAddRecentFile) {
            OnAddRecentFile(path);
        }
    }
    // The folder the score open dialog starts in.
    void SetOpenDialogFolder(const std::string& folder) const
    {
        if (OnOpenDialogFolder) {
            OnOpenDialogFolder(folder);
        }
    }
};
