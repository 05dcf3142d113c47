#pragma once

#include "platform/ui/ActnList.h"
#include "platform/ui/Classes.h"
#include "platform/ui/Types.h"
#include "toolbars/TB2Common.h"
#include "toolbars/TB2ImageList.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class TControl;
class TTBCustomItem;
class TTBItemViewer;
class TTBPopupWindow;
class TTBView;

// A failed tree operation; the tree is unchanged when it is raised.
class ETBItemError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// What kind of entry an item is, fixed by its class: how views lay it out, select it and click it.
using TTBItemStyle = std::uint16_t;
inline constexpr TTBItemStyle sfSubmenu = 0x0001;
inline constexpr TTBItemStyle sfSelectable = 0x0002;
inline constexpr TTBItemStyle sfSeparator = 0x0004;
// The item's children stand inline in its parent's views in place of the item.
inline constexpr TTBItemStyle sfEmbeddedGroup = 0x0008;
inline constexpr TTBItemStyle sfNoClick = 0x0010;
// A split button: a button part that clicks and an arrow part that opens the submenu.
inline constexpr TTBItemStyle sfCombo = 0x0020;
inline constexpr TTBItemStyle sfNoAutoOpen = 0x0040;
inline constexpr TTBItemStyle sfSubmenuKind = 0x0080;
inline constexpr TTBItemStyle sfKeepWithNext = 0x0100;
inline constexpr TTBItemStyle sfAlignEnd = 0x0200;
inline constexpr TTBItemStyle sfNotFirst = 0x0400;
inline constexpr TTBItemStyle sfRepaintOnSelect = 0x0800;
inline constexpr TTBItemStyle sfRepaintOnPush = 0x1000;

// How an item is drawn, given by itself or inherited from its parent.
using TTBItemOptions = std::uint8_t;
inline constexpr TTBItemOptions tboDefault = 0x01;
inline constexpr TTBItemOptions tboDropdownArrow = 0x02;
inline constexpr TTBItemOptions tboImageAboveCaption = 0x04;
inline constexpr TTBItemOptions tboLongHintInMenuOnly = 0x08;
inline constexpr TTBItemOptions tboNoRotation = 0x10;
inline constexpr TTBItemOptions tboShowHint = 0x20;
inline constexpr TTBItemOptions tboToolbarStyle = 0x40;
inline constexpr TTBItemOptions tboToolbarSize = 0x80;

enum TTBItemDisplayMode
{
    nbdmDefault,
    nbdmTextOnly,
    nbdmTextOnlyInMenus,
    nbdmImageAndText
};

// What the views of an item hear.
enum TTBItemChangeKind
{
    ickInserted,
    ickDeleting,
    ickSubitemsChanged,
    ickBeginUpdate,
    ickEndUpdate,
    ickInvalidate,
    ickRemeasure,
    ickRecreateViewers,
    ickNameChanged,
    ickSubmenuImagesChanged
};

// A view's subscription: the item whose change started the notification, whether it was relayed
// from an embedded group to the item notified, the item concerned and its index, and the kind.
using TTBItemChangedProc = std::function<void(TTBCustomItem* Sender, bool Relayed, TTBCustomItem* Item,
                                              int Index, TTBItemChangeKind Kind)>;
using TTBPopupEvent = std::function<void(TTBCustomItem* Sender, bool FromLink)>;
using TTBSelectEvent = std::function<void(TTBCustomItem* Sender, TTBItemViewer* Viewer, bool Selecting)>;

class TTBCustomItemActionLink;
class TTBImageChangeLink;

// A menu entry or toolbar button, and the tree of them that a menu bar, toolbar or popup menu
// shows. Items belong to their owner component; the tree is apart from that: destroying an item
// destroys its children and takes it out of its parent.
//
// An item keeps its own properties. Bound to an action it copies the action's, and follows later
// changes of the action for each property only while the item's value still equals the action's.
class TTBCustomItem : public TComponent
{
public:
    explicit TTBCustomItem(TComponent* AOwner);
    ~TTBCustomItem() override;

    TAction* Action() const { return action; }
    void SetAction(TAction* value);

    bool AutoCheck() const { return autoCheck; }
    void SetAutoCheck(bool value) { autoCheck = value; }
    // A TAB separates an explicit shortcut text; "&" marks the access key.
    const std::string& Caption() const { return caption; }
    void SetCaption(const std::string& value);
    bool Checked() const { return checked; }
    void SetChecked(bool value);
    TTBItemDisplayMode DisplayMode() const { return displayMode; }
    void SetDisplayMode(TTBItemDisplayMode value);
    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    // Siblings with the same non-zero group index form a radio group; 0 is none.
    int GroupIndex() const { return groupIndex; }
    void SetGroupIndex(int value);
    int HelpContext() const { return helpContext; }
    void SetHelpContext(int value) { helpContext = value; }
    // The short hint, then optionally a vertical bar and the long hint.
    const std::string& Hint() const { return hint; }
    void SetHint(const std::string& value) { hint = value; }
    // -1 is no image.
    int ImageIndex() const { return imageIndex; }
    void SetImageIndex(int value);
    TTBImageList* Images() const { return images; }
    void SetImages(TTBImageList* value);
    // The images of the children where they show in this item's submenu.
    TTBImageList* SubMenuImages() const { return subMenuImages; }
    void SetSubMenuImages(TTBImageList* value);
    bool InheritOptions() const { return inheritOptions; }
    void SetInheritOptions(bool value);
    TTBItemOptions MaskOptions() const { return maskOptions; }
    void SetMaskOptions(TTBItemOptions value);
    TTBItemOptions Options() const { return options; }
    void SetOptions(TTBItemOptions value);
    // Options with what the parent passes down: what views draw by.
    TTBItemOptions EffectiveOptions() const { return effectiveOptions; }
    TShortCut ShortCut() const { return shortCut; }
    void SetShortCut(TShortCut value) { shortCut = value; }
    bool Visible() const { return visible; }
    void SetVisible(bool value);
    // When set, views of this item show the children of that item instead of its own.
    TTBCustomItem* LinkSubitems() const { return linkSubitems; }
    void SetLinkSubitems(TTBCustomItem* value);
    // The item whose children this item's views show.
    TTBCustomItem* EffectiveContainer() { return linkSubitems ? linkSubitems : this; }
    TTBItemStyle ItemStyle() const { return itemStyle; }

    TNotifyEvent OnClick;
    TTBPopupEvent OnPopup;
    TTBSelectEvent OnSelect;

    TTBCustomItem* Parent() const { return parent; }
    int Count() const { return static_cast<int>(children.size()); }
    // ETBItemError outside 0..Count()-1.
    TTBCustomItem* GetItem(int index) const;
    int IndexOf(const TTBCustomItem* item) const;
    // Inserts at 0..Count() (Count() appends). ETBItemError for an item that has a parent, then
    // for an index outside that range.
    void Insert(int index, TTBCustomItem* item);
    void Add(TTBCustomItem* item) { Insert(Count(), item); }
    // Takes the child at the index out of the tree without freeing it.
    void Delete(int index);
    // Delete of the item when it is a child; nothing otherwise.
    void Remove(TTBCustomItem* item);
    void Move(int curIndex, int newIndex);
    // Frees every child, the last first.
    void Clear();

    // Tells the parent's views that the item changed: its size may have changed (needResize) or
    // only its appearance.
    virtual void Changed(bool needResize);
    // Runs the OnPopup handler; then, unless the item is a split button, clicks it.
    virtual void DoPopup(TTBCustomItem* sender, bool fromLink);
    // Toggles an auto-check item, then runs the action, or else OnClick.
    virtual void Click();
    // Lets the action update the item before it is shown.
    virtual void InitiateAction();
    // The viewer that shows the item in the view.
    virtual std::unique_ptr<TTBItemViewer> CreateViewer(TTBView* AView);
    // The toolbar view whose hidden items the item's submenu shows instead of its children (a
    // chevron); none for the others.
    virtual TTBView* GetChevronParentView() const { return nullptr; }
    // Clicks the item once the handler now running has returned (a menu's loop has ended). The
    // click is dropped when the item is freed before it runs.
    void PostClick();

    // Creates, places and shows the window of this item's submenu: beside ParentViewer of the menu
    // ParentView (below or beside a toolbar's button), or with no parent view at the screen point
    // PopupPoint, aligned to it as asked. The caller owns the window; a parent view records it as its
    // open popup.
    TTBPopupWindow* CreatePopup(TTBView* ParentView, TTBItemViewer* ParentViewer, bool PositionAsSubmenu,
                                bool SelectFirstItem, bool Customizing, TPoint PopupPoint,
                                TTBPopupAlignment Alignment);
    // Pops the children up at the screen point and tracks the menu until it is dismissed or a
    // choice is made, which is clicked once this has returned.
    void Popup(int X, int Y, bool TrackRightButton, TTBPopupAlignment Alignment, bool SelectFirstItem);
    // Looks for the shortcut in the items below this root and clicks the first match, depth first
    // in index order, after letting the submenus on the way update and open; true when one was
    // clicked.
    bool IsShortCut(TShortCut shortCut);
    // The first item below this one carrying the shortcut, and the child of this item through
    // which it was reached (none when the match is a child itself).
    TTBCustomItem* FindItemByShortCut(TShortCut shortCut, TTBCustomItem*& topLevel);
    // The text after the caption's first TAB, else the shortcut's text.
    std::string GetShortCutText() const;
    // The short hint, with the action's shortcut text when hints show shortcuts.
    std::string GetHintText() const;

    // A subscriber that subscribes again holds one more reference: its subscription stays until it
    // is removed as often as it was added.
    void AddViewLink(const void* subscriber, TTBItemChangedProc proc);
    void RemoveViewLink(const void* subscriber);
    // Tells the views of this item; an embedded group tells its parent's views too.
    void NotifyViews(TTBItemChangeKind kind, TTBCustomItem* item, int index);

protected:
    virtual void EnabledChanged();
    // Stores a changed value; false when it was the same already, and the writer then does nothing.
    template <class T> static bool Store(T& field, const T& value)
    {
        if (field == value)
            return false;
        field = value;
        return true;
    }

    TTBItemStyle itemStyle = sfSelectable | sfRepaintOnSelect | sfRepaintOnPush;

private:
    friend class TTBCustomItemActionLink;

    struct TViewLink
    {
        const void* subscriber;
        TTBItemChangedProc proc;
        int refCount;
    };

    // Takes every property of the action, as an item newly bound to it does.
    void ActionChange(TAction& from);
    void DoNotifyViews(TTBCustomItem* sender, TTBItemChangeKind kind, TTBCustomItem* item, int index);
    void UncheckGroup();
    void RecalcOptions();
    void CheckIndex(int index, int count) const;
    void ImagesChanged(bool freed);
    void SubMenuImagesChanged(bool freed);

    std::unique_ptr<TTBCustomItemActionLink> actionLink;
    TAction* action = nullptr;
    bool autoCheck = false;
    std::string caption;
    bool checked = false;
    TTBItemDisplayMode displayMode = nbdmDefault;
    bool enabled = true;
    TTBItemOptions effectiveOptions = 0;
    int groupIndex = 0;
    int helpContext = 0;
    std::string hint;
    int imageIndex = -1;
    TTBImageList* images = nullptr;
    std::unique_ptr<TTBImageChangeLink> imagesLink;
    std::vector<TTBCustomItem*> children;
    std::vector<TTBCustomItem*> linkParents;
    TTBItemOptions maskOptions = 0;
    TTBItemOptions options = 0;
    bool inheritOptions = true;
    std::vector<TViewLink> viewLinks;
    TTBCustomItem* parent = nullptr;
    TShortCut shortCut = 0;
    TTBImageList* subMenuImages = nullptr;
    std::unique_ptr<TTBImageChangeLink> subMenuImagesLink;
    TTBCustomItem* linkSubitems = nullptr;
    bool visible = true;
};

// A command: a menu entry or toolbar button.
class TTBItem : public TTBCustomItem
{
public:
    using TTBCustomItem::TTBCustomItem;
};

// An item that opens a submenu. With DropdownCombo it is a split button whose button part clicks
// the item and whose arrow opens the submenu.
class TTBSubmenuItem : public TTBCustomItem
{
public:
    explicit TTBSubmenuItem(TComponent* AOwner);

    bool DropdownCombo() const { return (itemStyle & sfCombo) != 0; }
    void SetDropdownCombo(bool value);
};

// A line between groups of entries; a blank one keeps the space without the line.
class TTBSeparatorItem : public TTBCustomItem
{
public:
    explicit TTBSeparatorItem(TComponent* AOwner);

    bool Blank() const { return blank; }
    void SetBlank(bool value);

private:
    bool blank = false;
};

// The top of the tree that a toolbar or popup menu owns and shows.
class TTBRootItem : public TTBCustomItem
{
public:
    TTBRootItem() : TTBCustomItem(nullptr) {}
};

// A control standing among the buttons of a toolbar.
class TTBControlItem : public TTBCustomItem
{
public:
    TTBControlItem(TComponent* AOwner, TControl* AControl);

    TControl* Control() const { return control; }
    void SetControl(TControl* value);

private:
    TControl* control = nullptr;
};

// Which button, besides the left one, chooses from a popup menu.
enum TTrackButton
{
    tbRightButton,
    tbLeftButton
};

// A menu that pops up on demand (a right-click menu).
class TTBPopupMenu : public TComponent
{
public:
    explicit TTBPopupMenu(TComponent* AOwner);

    TTBRootItem* Items() { return &items; }
    void SetImages(TTBImageList* value) { items.SetSubMenuImages(value); }
    TTBCustomItem* LinkSubitems() const { return items.LinkSubitems(); }
    void SetLinkSubitems(TTBCustomItem* value) { items.SetLinkSubitems(value); }
    TTBItemOptions Options() const { return items.Options(); }
    void SetOptions(TTBItemOptions value) { items.SetOptions(value); }
    // Where the menu stands against the point it pops up at.
    TTBPopupAlignment Alignment() const { return alignment; }
    void SetAlignment(TTBPopupAlignment value) { alignment = value; }
    TTrackButton TrackButton() const { return trackButton; }
    void SetTrackButton(TTrackButton value) { trackButton = value; }

    // Shows the menu at the screen point and tracks it until it closes; the chosen item is clicked
    // once this has returned.
    void Popup(int X, int Y);
    // Clicks the item below the menu that carries the shortcut; true when one did.
    bool IsShortCut(TShortCut shortCut) { return items.IsShortCut(shortCut); }

    // Fires as the menu pops up, before it shows.
    TNotifyEvent OnPopup;

private:
    TTBRootItem items;
    TTBPopupAlignment alignment = TTBPopupAlignment::Left;
    TTrackButton trackButton = tbRightButton;
};
