#include "toolbars/TB2Item.h"

#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Messages.h"
#include "toolbars/TB2ActionLink.h"

#include <algorithm>
#include <utility>

namespace {
// Posted to the thread's hidden window to click the pending item.
constexpr UINT WM_TB_CLICKITEM = WM_USER + 0x100;

// How many LinkSubitems hops one search path follows, and how many times the shortcut dispatch
// starts again from the root when a submenu's OnPopup took the match away.
constexpr int MaxLinkHops = 25;
constexpr int MaxShortCutRestarts = 25;

// Each thread that makes items clicks its own: the items alive, the window that receives the
// posted clicks, and the item whose click waits.
struct TThreadItems
{
    int count = 0;
    HWND clickWindow = 0;
    TTBCustomItem* pendingClick = nullptr;
};
thread_local TThreadItems threadItems;

void ClickPendingItem(TMessage& message)
{
    if (message.Msg != WM_TB_CLICKITEM)
        return;
    TTBCustomItem* item = std::exchange(threadItems.pendingClick, nullptr);
    if (!item)
        return;
    try {
        item->Click();
    } catch (...) {
        Application->HandleException();
    }
}

TTBItemOptions Normalized(TTBItemOptions options)
{
    return (options & tboToolbarStyle) ? options : static_cast<TTBItemOptions>(options & ~tboToolbarSize);
}

// Brackets a change of the children so that views lay out once, also when the change throws.
class TUpdateBracket
{
public:
    explicit TUpdateBracket(TTBCustomItem& item) : item(item)
    {
        item.NotifyViews(ickBeginUpdate, nullptr, -1);
    }
    ~TUpdateBracket() { item.NotifyViews(ickEndUpdate, nullptr, -1); }
    TUpdateBracket(const TUpdateBracket&) = delete;
    TUpdateBracket& operator=(const TUpdateBracket&) = delete;

private:
    TTBCustomItem& item;
};

// The click handler an item copies from its action: the action's handler, tagged with the action
// so that the item can tell it still mirrors it. The action is only compared, never reached.
struct TActionExecute
{
    const TAction* action;
    TNotifyEvent handler;
    void operator()(TObject* sender) const
    {
        if (handler)
            handler(sender);
    }
};

TNotifyEvent ActionHandler(const TAction& action)
{
    return action.OnExecute ? TNotifyEvent(TActionExecute{&action, action.OnExecute}) : TNotifyEvent();
}

bool IsActionHandler(const TNotifyEvent& handler, const TAction& action)
{
    const auto* copied = handler.target<TActionExecute>();
    return !handler || (copied && copied->action == &action);
}
} // namespace

// An image list as an item last saw it: a change of the images' size makes its views measure
// again, any other change only repaints them.
class TTBImageChangeLink
{
public:
    TTBImageChangeLink(TTBImageList& list, std::function<void(bool Freed)> changed)
        : list(list), width(list.Width()), height(list.Height())
    {
        list.AddChangeListener(this, std::move(changed));
    }
    ~TTBImageChangeLink() { list.RemoveChangeListener(this); }
    TTBImageChangeLink(const TTBImageChangeLink&) = delete;
    TTBImageChangeLink& operator=(const TTBImageChangeLink&) = delete;

    bool SameSize(const TTBImageChangeLink& other) const
    {
        return width == other.width && height == other.height;
    }
    // Takes the list's current size; true when it differs from the one last seen.
    bool Resized()
    {
        const int oldWidth = std::exchange(width, list.Width());
        const int oldHeight = std::exchange(height, list.Height());
        return width != oldWidth || height != oldHeight;
    }

private:
    TTBImageList& list;
    int width;
    int height;
};

// Keeps an item in step with its action: each property the action changes reaches the item when
// the item still shows the old value.
class TTBCustomItemActionLink
{
public:
    TTBCustomItemActionLink(TTBCustomItem& client, TAction& action)
        : client(client), follower(
                              action, [this](const auto& old, const auto& now) { ActionChanged(old, now); },
                              [this] { this->client.SetAction(nullptr); }) // frees this link
    {
    }

    bool AutoCheckLinked() const { return client.autoCheck == follower.Seen().autoCheck; }

private:
    using TValues = TActionFollower::TValues;

    void ActionChanged(const TValues& old, const TValues& now)
    {
        TTBCustomItem& item = client;
        TActionFollower::Follow(item.autoCheck, old.autoCheck, now.autoCheck,
                                [&item](bool v) { item.autoCheck = v; });
        TActionFollower::Follow(item.caption, old.caption, now.caption,
                                [&item](const std::string& v) { item.SetCaption(v); });
        TActionFollower::Follow(item.checked, old.checked, now.checked,
                                [&item](bool v) { item.SetChecked(v); });
        TActionFollower::Follow(item.enabled, old.enabled, now.enabled,
                                [&item](bool v) { item.SetEnabled(v); });
        TActionFollower::Follow(item.helpContext, old.helpContext, now.helpContext,
                                [&item](int v) { item.helpContext = v; });
        TActionFollower::Follow(item.hint, old.hint, now.hint,
                                [&item](const std::string& v) { item.hint = v; });
        TActionFollower::Follow(item.imageIndex, old.imageIndex, now.imageIndex,
                                [&item](int v) { item.SetImageIndex(v); });
        TActionFollower::Follow(item.shortCut, old.shortCut, now.shortCut,
                                [&item](TShortCut v) { item.shortCut = v; });
        TActionFollower::Follow(item.visible, old.visible, now.visible,
                                [&item](bool v) { item.SetVisible(v); });
    }

    TTBCustomItem& client;
    TActionFollower follower;
};

TTBCustomItem::TTBCustomItem(TComponent* AOwner) : TComponent(AOwner)
{
    ++threadItems.count;
}

TTBCustomItem::~TTBCustomItem()
{
    if (threadItems.pendingClick == this)
        threadItems.pendingClick = nullptr;
    Clear();
    if (parent)
        parent->Remove(this);
    actionLink.reset();
    imagesLink.reset();
    subMenuImagesLink.reset();
    SetLinkSubitems(nullptr);
    // Items that showed this one's children show their own again.
    while (!linkParents.empty())
        linkParents.back()->SetLinkSubitems(nullptr);
    viewLinks.clear();
    if (--threadItems.count == 0 && threadItems.clickWindow) {
        DeallocateHWnd(threadItems.clickWindow);
        threadItems.clickWindow = 0;
    }
}

void TTBCustomItem::SetAction(TAction* value)
{
    if (!value) {
        actionLink.reset();
        action = nullptr;
        return;
    }
    if (value == action)
        return;
    actionLink = std::make_unique<TTBCustomItemActionLink>(*this, *value);
    action = value;
    ActionChange(*value);
}

void TTBCustomItem::ActionChange(TAction& from)
{
    // In the order an action's properties are listed, through the writers, so that radio groups
    // and the views follow.
    autoCheck = from.AutoCheck();
    SetCaption(from.Caption());
    SetChecked(from.Checked());
    SetEnabled(from.Enabled());
    helpContext = from.HelpContext();
    hint = from.Hint();
    SetImageIndex(from.ImageIndex());
    shortCut = from.ShortCut();
    SetVisible(from.Visible());
    OnClick = ActionHandler(from);
}

void TTBCustomItem::InitiateAction()
{
    // The actions have no update event of their own: whoever owns them sets their state as it
    // changes, and the link has passed it on already.
}

void TTBCustomItem::SetCaption(const std::string& value)
{
    if (Store(caption, value))
        Changed(true);
}

void TTBCustomItem::SetChecked(bool value)
{
    if (!Store(checked, value))
        return;
    Changed(false);
    if (value)
        UncheckGroup();
}

void TTBCustomItem::SetDisplayMode(TTBItemDisplayMode value)
{
    if (Store(displayMode, value))
        Changed(true);
}

void TTBCustomItem::SetEnabled(bool value)
{
    if (Store(enabled, value))
        EnabledChanged();
}

void TTBCustomItem::EnabledChanged()
{
    Changed(false);
}

void TTBCustomItem::SetGroupIndex(int value)
{
    if (!Store(groupIndex, value))
        return;
    if (checked)
        UncheckGroup();
}

void TTBCustomItem::UncheckGroup()
{
    if (!parent || groupIndex == 0)
        return;
    for (TTBCustomItem* sibling : parent->children)
        if (sibling != this && sibling->groupIndex == groupIndex)
            sibling->SetChecked(false);
}

void TTBCustomItem::SetImageIndex(int value)
{
    if (value == imageIndex)
        return;
    const bool imageComesOrGoes = value == -1 || imageIndex == -1;
    imageIndex = value;
    Changed(imageComesOrGoes);
}

void TTBCustomItem::SetImages(TTBImageList* value)
{
    if (value == images)
        return;
    // Gaining or losing a list changes the size the images take.
    bool resized = true;
    if (value) {
        auto link =
            std::make_unique<TTBImageChangeLink>(*value, [this](bool freed) { ImagesChanged(freed); });
        resized = !imagesLink || !link->SameSize(*imagesLink);
        imagesLink = std::move(link);
    } else {
        imagesLink.reset();
    }
    images = value;
    Changed(resized);
}

void TTBCustomItem::ImagesChanged(bool freed)
{
    if (freed) {
        SetImages(nullptr);
        return;
    }
    Changed(imagesLink->Resized());
}

void TTBCustomItem::SetSubMenuImages(TTBImageList* value)
{
    if (value == subMenuImages)
        return;
    subMenuImagesLink.reset();
    if (value)
        subMenuImagesLink =
            std::make_unique<TTBImageChangeLink>(*value, [this](bool freed) { SubMenuImagesChanged(freed); });
    subMenuImages = value;
    NotifyViews(ickSubmenuImagesChanged, nullptr, -1);
}

void TTBCustomItem::SubMenuImagesChanged(bool freed)
{
    if (freed) {
        SetSubMenuImages(nullptr);
        return;
    }
    subMenuImagesLink->Resized();
    NotifyViews(ickSubmenuImagesChanged, nullptr, -1);
}

void TTBCustomItem::SetVisible(bool value)
{
    if (Store(visible, value))
        Changed(true);
}

void TTBCustomItem::SetInheritOptions(bool value)
{
    if (Store(inheritOptions, value))
        RecalcOptions();
}

void TTBCustomItem::SetMaskOptions(TTBItemOptions value)
{
    if (Store(maskOptions, value))
        RecalcOptions();
}

void TTBCustomItem::SetOptions(TTBItemOptions value)
{
    value = Normalized(value);
    if (Store(options, value))
        RecalcOptions();
}

void TTBCustomItem::RecalcOptions()
{
    TTBItemOptions inherited = 0;
    if (inheritOptions && parent)
        inherited = parent->effectiveOptions & ~tboDefault;
    const auto value = Normalized(static_cast<TTBItemOptions>((inherited & ~maskOptions) | options));
    if (value == effectiveOptions)
        return;
    // The hint options change no drawing.
    const bool redraw = ((value ^ effectiveOptions) & ~(tboLongHintInMenuOnly | tboShowHint)) != 0;
    effectiveOptions = value;
    if (redraw)
        Changed(true);
    for (TTBCustomItem* child : children)
        if (child->inheritOptions)
            child->RecalcOptions();
}

void TTBCustomItem::SetLinkSubitems(TTBCustomItem* value)
{
    if (value == this)
        value = nullptr;
    if (value == linkSubitems)
        return;
    if (linkSubitems)
        std::erase(linkSubitems->linkParents, this);
    linkSubitems = value;
    if (value)
        value->linkParents.push_back(this);
    NotifyViews(ickSubitemsChanged, nullptr, -1);
}

void TTBCustomItem::CheckIndex(int index, int count) const
{
    if (index < 0 || index >= count)
        throw ETBItemError("Toolbar item index out of range");
}

TTBCustomItem* TTBCustomItem::GetItem(int index) const
{
    CheckIndex(index, Count());
    return children[static_cast<size_t>(index)];
}

int TTBCustomItem::IndexOf(const TTBCustomItem* item) const
{
    const auto found = std::find(children.begin(), children.end(), item);
    return found == children.end() ? -1 : static_cast<int>(found - children.begin());
}

void TTBCustomItem::Insert(int index, TTBCustomItem* item)
{
    if (item->parent)
        throw ETBItemError("Toolbar item already inserted");
    CheckIndex(index, Count() + 1);
    children.insert(children.begin() + index, item);
    item->parent = this;
    TUpdateBracket update(*this);
    NotifyViews(ickInserted, item, index);
    item->RecalcOptions();
}

void TTBCustomItem::Delete(int index)
{
    CheckIndex(index, Count());
    TTBCustomItem* item = children[static_cast<size_t>(index)];
    NotifyViews(ickDeleting, item, index);
    item->parent = nullptr;
    children.erase(children.begin() + index);
}

void TTBCustomItem::Remove(TTBCustomItem* item)
{
    const int index = IndexOf(item);
    if (index >= 0)
        Delete(index);
}

void TTBCustomItem::Move(int curIndex, int newIndex)
{
    if (curIndex == newIndex)
        return;
    CheckIndex(curIndex, Count());
    CheckIndex(newIndex, Count());
    TTBCustomItem* item = children[static_cast<size_t>(curIndex)];
    TUpdateBracket update(*this);
    Delete(curIndex);
    Insert(newIndex, item);
}

void TTBCustomItem::Clear()
{
    // Each freed child leaves the array as it goes.
    while (!children.empty())
        delete children.back();
}

void TTBCustomItem::Changed(bool needResize)
{
    if (parent)
        parent->NotifyViews(needResize ? ickRemeasure : ickInvalidate, this, -1);
}

void TTBCustomItem::AddViewLink(const void* subscriber, TTBItemChangedProc proc)
{
    const auto found = std::find_if(viewLinks.begin(), viewLinks.end(), [subscriber](const TViewLink& link) {
        return link.subscriber == subscriber;
    });
    if (found != viewLinks.end())
        ++found->refCount;
    else
        viewLinks.push_back({subscriber, std::move(proc), 1});
}

void TTBCustomItem::RemoveViewLink(const void* subscriber)
{
    const auto found = std::find_if(viewLinks.begin(), viewLinks.end(), [subscriber](const TViewLink& link) {
        return link.subscriber == subscriber;
    });
    if (found != viewLinks.end() && --found->refCount == 0)
        viewLinks.erase(found);
}

void TTBCustomItem::NotifyViews(TTBItemChangeKind kind, TTBCustomItem* item, int index)
{
    // An embedded group's children stand in its parent's views, and in those of the parents of
    // the embedded groups that show them through LinkSubitems: those views hear of the change
    // from the group whose viewer they hold.
    if ((itemStyle & sfEmbeddedGroup) && parent)
        parent->DoNotifyViews(this, kind, item, index);
    for (size_t i = 0; i < linkParents.size(); ++i) {
        TTBCustomItem* linking = linkParents[i];
        if (linking != parent && (linking->itemStyle & sfEmbeddedGroup) && linking->parent)
            linking->parent->DoNotifyViews(linking, kind, item, index);
    }
    DoNotifyViews(this, kind, item, index);
}

void TTBCustomItem::DoNotifyViews(TTBCustomItem* sender, TTBItemChangeKind kind, TTBCustomItem* item,
                                  int index)
{
    // A view may unsubscribe while it is told: the next entry then moved into the place of the
    // one just called.
    size_t i = 0;
    while (i < viewLinks.size()) {
        const void* subscriber = viewLinks[i].subscriber;
        const TTBItemChangedProc proc = viewLinks[i].proc;
        proc(sender, sender != this, item, index, kind);
        if (i < viewLinks.size() && viewLinks[i].subscriber == subscriber)
            ++i;
    }
}

void TTBCustomItem::Click()
{
    if (autoCheck && !(actionLink && actionLink->AutoCheckLinked()))
        SetChecked(!checked);
    if (action && IsActionHandler(OnClick, *action)) {
        action->Execute();
        return;
    }
    if (OnClick)
        OnClick(this);
}

void TTBCustomItem::DoPopup(TTBCustomItem* sender, bool fromLink)
{
    if (OnPopup)
        OnPopup(sender, fromLink);
    if (!(itemStyle & sfCombo))
        Click();
}

void TTBCustomItem::PostClick()
{
    threadItems.pendingClick = this;
    if (!threadItems.clickWindow)
        threadItems.clickWindow = AllocateHWnd(ClickPendingItem);
    PostMessage(threadItems.clickWindow, WM_TB_CLICKITEM, 0, 0);
}

namespace {
// Depth first, a child before its own children; topLevel, when asked for, takes the child of item
// through which a deeper match was reached. hops counts the LinkSubitems followed on the way.
TTBCustomItem* FindShortCut(TTBCustomItem& item, TShortCut shortCut, int hops, TTBCustomItem** topLevel)
{
    TTBCustomItem& container = *item.EffectiveContainer();
    if (&container != &item && ++hops > MaxLinkHops)
        return nullptr;
    for (int i = 0; i < container.Count(); ++i) {
        TTBCustomItem* child = container.GetItem(i);
        if (child->ShortCut() == shortCut)
            return child;
        if (TTBCustomItem* found = FindShortCut(*child, shortCut, hops, nullptr)) {
            if (topLevel)
                *topLevel = child;
            return found;
        }
    }
    return nullptr;
}

// Runs an event handler of the dispatch; what it throws is reported and ends nothing.
template <class Call> void Guarded(Call call)
{
    try {
        call();
    } catch (...) {
        Application->HandleException();
    }
}
} // namespace

TTBCustomItem* TTBCustomItem::FindItemByShortCut(TShortCut shortCut, TTBCustomItem*& topLevel)
{
    topLevel = nullptr;
    return FindShortCut(*this, shortCut, 0, &topLevel);
}

bool TTBCustomItem::IsShortCut(TShortCut shortCut)
{
    if (shortCut == 0)
        return false;
    for (int restarts = 0; restarts <= MaxShortCutRestarts; ++restarts) {
        TTBCustomItem* topLevel = nullptr;
        if (!FindItemByShortCut(shortCut, topLevel))
            return false;
        TTBCustomItem* level = this;
        for (;;) {
            if (!level->Enabled())
                return false;
            TTBCustomItem* container = level->EffectiveContainer();
            for (int i = 0; i < container->Count(); ++i)
                container->GetItem(i)->InitiateAction();
            if (!(level->itemStyle & sfEmbeddedGroup)) {
                if (container != level)
                    Guarded([&] { container->DoPopup(level, true); });
                Guarded([&] { level->DoPopup(level, false); });
            }
            TTBCustomItem* match = level->FindItemByShortCut(shortCut, topLevel);
            if (!match)
                break; // the popup handlers took it away: look again from the root
            if (topLevel) {
                level = topLevel;
                continue;
            }
            if (!match->Enabled())
                return false;
            Guarded([match] { match->Click(); });
            return true;
        }
    }
    return false;
}

std::string TTBCustomItem::GetShortCutText() const
{
    const size_t tab = caption.find('\t');
    if (tab != std::string::npos)
        return caption.substr(tab + 1);
    return shortCut ? ShortCutToText(shortCut) : std::string();
}

std::string TTBCustomItem::GetHintText() const
{
    std::string text = hint.substr(0, hint.find('|'));
    if (!text.empty() && action && Application->HintShortCuts && action->ShortCut())
        text += " (" + ShortCutToText(action->ShortCut()) + ")";
    return text;
}

TTBSubmenuItem::TTBSubmenuItem(TComponent* AOwner) : TTBCustomItem(AOwner)
{
    itemStyle |= sfSubmenu | sfSubmenuKind;
}

void TTBSubmenuItem::SetDropdownCombo(bool value)
{
    if (value == DropdownCombo())
        return;
    itemStyle = value ? (itemStyle | sfCombo) : static_cast<TTBItemStyle>(itemStyle & ~sfCombo);
    Changed(true);
}

TTBSeparatorItem::TTBSeparatorItem(TComponent* AOwner) : TTBCustomItem(AOwner)
{
    itemStyle = sfSeparator | sfNoClick;
}

void TTBSeparatorItem::SetBlank(bool value)
{
    if (Store(blank, value))
        Changed(false);
}

TTBControlItem::TTBControlItem(TComponent* AOwner, TControl* AControl)
    : TTBCustomItem(AOwner), control(AControl)
{
    itemStyle = sfNoClick | sfRepaintOnSelect | sfRepaintOnPush;
}

void TTBControlItem::SetControl(TControl* value)
{
    if (Store(control, value))
        Changed(true);
}
