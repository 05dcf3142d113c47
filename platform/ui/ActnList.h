#pragma once

#include "platform/ui/Classes.h"
#include "platform/ui/Listeners.h"

#include <cstdint>
#include <string>
#include <vector>

// A key with its modifiers as one value: the virtual-key code plus scShift, scCtrl and scAlt; 0 is none.
using TShortCut = uint16_t;
inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;

class TActionList;

// A named command that menus, toolbars and keys show and run: its caption, hint, category, image,
// shortcut and the enabled, visible and checked states they mirror. Executing a disabled action does
// nothing. The owner frees the action; the list it sits in only groups it.
class TAction : public TComponent
{
public:
    explicit TAction(TComponent* AOwner) : TComponent(AOwner) {}
    // Leaves its list first, so a list never holds a freed action.
    ~TAction() override;

    // Each setter tells the action's listeners when, and only when, the value changes.
    const std::string& Caption() const { return caption; }
    void SetCaption(const std::string& value) { Change(caption, value); }
    const std::string& Hint() const { return hint; }
    void SetHint(const std::string& value) { Change(hint, value); }
    const std::string& Category() const { return category; }
    void SetCategory(const std::string& value) { category = value; }
    // An action without a command shows disabled when DisableIfNoHandler is set.
    bool Enabled() const { return enabled && !(disableIfNoHandler && !OnExecute); }
    void SetEnabled(bool value) { Change(enabled, value); }
    bool Visible() const { return visible; }
    void SetVisible(bool value) { Change(visible, value); }
    bool Checked() const { return checked; }
    void SetChecked(bool value) { Change(checked, value); }
    // Index into the toolbar image list; -1 shows no image.
    int ImageIndex() const { return imageIndex; }
    void SetImageIndex(int value) { Change(imageIndex, value); }
    TShortCut ShortCut() const { return shortCut; }
    // A click on an item of an auto-check action toggles the action's check mark.
    bool AutoCheck() const { return autoCheck; }
    void SetAutoCheck(bool value) { Change(autoCheck, value); }
    int HelpContext() const { return helpContext; }
    void SetHelpContext(int value) { Change(helpContext, value); }
    bool DisableIfNoHandler() const { return disableIfNoHandler; }
    void SetDisableIfNoHandler(bool value) { disableIfNoHandler = value; }
    void SetShortCut(TShortCut value) { Change(shortCut, value); }

    TActionList* ActionList() const { return actionList; }
    // Moves the action into the list (out of its previous one); nil takes it out of any.
    void SetActionList(TActionList* list);

    // Runs OnExecute with the action as sender when the action is enabled, after toggling the check
    // mark of an auto-check action; true when it ran.
    bool Execute();

    TNotifyEvent OnExecute;

    // The menus and buttons that show the action hear of every change of what they show (caption,
    // hint, image, shortcut, enabled, visible, checked, auto-check, help topic) with Freed false, and of the
    // action's end with Freed true. The state changes very often while the score is edited, so a setter that
    // changes nothing tells nobody.
    using TChangeListener = std::function<void(TAction& Action, bool Freed)>;
    void AddChangeListener(const void* key, TChangeListener listener)
    {
        listeners.Add(key, std::move(listener));
    }
    void RemoveChangeListener(const void* key) { listeners.Remove(key); }

private:
    friend class TActionList;

    template <class T> void Change(T& field, const T& value)
    {
        if (field == value)
            return;
        field = value;
        listeners.Call(*this, false);
    }

    std::string caption;
    std::string hint;
    std::string category;
    bool disableIfNoHandler = false;
    bool enabled = true;
    bool visible = true;
    bool checked = false;
    int imageIndex = -1;
    TShortCut shortCut = 0;
    bool autoCheck = false;
    int helpContext = 0;
    TActionList* actionList = nullptr;
    TListeners<TAction&, bool> listeners;
};

// An ordered group of actions, consulted in that order for a shortcut. It does not own its actions:
// whichever of list and action goes first, the other forgets it.
class TActionList : public TComponent
{
public:
    explicit TActionList(TComponent* AOwner) : TComponent(AOwner) {}
    ~TActionList() override;

    int ActionCount() const { return static_cast<int>(actions.size()); }
    TAction* Actions(int index) const { return actions.at(static_cast<size_t>(index)); }

    // The first action of the list that carries the shortcut is executed; true when it ran. A disabled
    // first match ends the search all the same, so a later action never steals the key of a greyed one.
    bool IsShortCut(TShortCut shortCut) const;

private:
    friend class TAction;

    std::vector<TAction*> actions;
};
