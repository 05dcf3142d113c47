#pragma once

#include "platform/vcl/ActnList.h"
#include "platform/vcl/Classes.h"

#include <string>

// A menu or toolbar item. An item bound to an action has no state of its own: it shows its action's
// caption, image and states, and what is set on it is set on the action. An unbound item (a submenu,
// a drop-down button that carries no command) keeps its own. The action outlives the items bound to it.
class TTBCustomItem : public TComponent
{
public:
    explicit TTBCustomItem(TComponent* AOwner) : TComponent(AOwner) {}

    TAction* Action() const { return action; }
    void SetAction(TAction* value) { action = value; }

    const std::string& Caption() const { return action ? action->Caption() : caption; }
    void SetCaption(const std::string& value);
    bool Enabled() const { return action ? action->Enabled() : enabled; }
    void SetEnabled(bool value);
    bool Visible() const { return action ? action->Visible() : visible; }
    void SetVisible(bool value);
    bool Checked() const { return action ? action->Checked() : checked; }
    void SetChecked(bool value);
    int ImageIndex() const { return action ? action->ImageIndex() : imageIndex; }
    void SetImageIndex(int value);

    // A submenu's entries are the items it owns, in the order they were made.
    TTBCustomItem* AddItem();
    int Count() const { return ComponentCount(); }
    TTBCustomItem* Items(int index) const { return static_cast<TTBCustomItem*>(Components(index)); }
    void Clear() { DestroyComponents(); }

    // A click runs OnClick with the item as sender when the item is enabled.
    TNotifyEvent OnClick;
    void Click();

private:
    TAction* action = nullptr;
    std::string caption;
    bool enabled = true;
    bool visible = true;
    bool checked = false;
    int imageIndex = -1;
};
