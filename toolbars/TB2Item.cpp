#include "toolbars/TB2Item.h"

void TTBCustomItem::SetCaption(const std::string& value)
{
    if (action) {
        action->SetCaption(value);
    } else {
        caption = value;
    }
}

void TTBCustomItem::SetEnabled(bool value)
{
    if (action) {
        action->SetEnabled(value);
    } else {
        enabled = value;
    }
}

void TTBCustomItem::SetVisible(bool value)
{
    if (action) {
        action->SetVisible(value);
    } else {
        visible = value;
    }
}

void TTBCustomItem::SetChecked(bool value)
{
    if (action) {
        action->SetChecked(value);
    } else {
        checked = value;
    }
}

void TTBCustomItem::SetImageIndex(int value)
{
    if (action) {
        action->SetImageIndex(value);
    } else {
        imageIndex = value;
    }
}

TTBCustomItem* TTBCustomItem::AddItem()
{
    return new TTBCustomItem(this);
}

void TTBCustomItem::Click()
{
    if (Enabled() && OnClick) {
        OnClick(this);
    }
}
