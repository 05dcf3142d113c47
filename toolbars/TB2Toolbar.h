#pragma once

#include "toolbars/TB2Dock.h"
#include "toolbars/TB2Item.h"

#include <vector>

class TToolButton;

// A toolbar: it shows the children of its root item as flat buttons in a row (a column on a side
// dock) and keeps them current as the items and their actions change. A command shows its image,
// or its caption when it has none, with its hint as tooltip, down while checked and greyed while
// disabled; a separator is a gap with a line; a submenu is a drop-down button, or a split button
// with DropdownCombo. On the menu bar the submenus are text titles that drop their menus down.
// Instead of items a toolbar may hold one control (a view docked in it).
class TTBToolbar : public TTBCustomDockableWindow
{
public:
    explicit TTBToolbar(TComponent* AOwner);
    ~TTBToolbar() override;

    static constexpr int ButtonHeight = 22;
    static constexpr int ImageButtonWidth = 23;
    // A text button is this much wider than its caption.
    static constexpr int TextMargin = 12;
    static constexpr int SeparatorSize = 6;

    TTBRootItem* Items() { return &items; }
    // The images of the buttons whose items have none of their own.
    void SetImages(TTBImageList* value) { items.SetSubMenuImages(value); }

    bool MenuBar() const { return menuBar; }
    void SetMenuBar(bool value);

    // The control takes the toolbar's whole client area; the toolbar takes the control's size,
    // now and whenever the control changes its size.
    TControl* Content() const { return content; }
    void SetContent(TControl* value);

    // The width a floating toolbar wraps its buttons to; 0 keeps them in one row. It is kept with
    // the toolbar's stored position.
    int FloatingWidth() const { return floatingWidth; }
    void SetFloatingWidth(int value);
    void ReadPositionData(const TTBReadPositionData& Data) override;
    void WritePositionData(const TTBWritePositionData& Data) override;

    void ChildResized(TControl* child) override;
    TSize GetBaseSize() override { return ContentSize(); }
    TSize CalcContentSize(bool Arrange, TTBDockType DockType, bool Floating, TTBDock* Dock) override;

protected:
    void AlignControls() override;

private:
    struct TButtonView
    {
        TTBCustomItem* item;
        TToolButton* button;
    };

    void ItemsChanged(TTBCustomItem* item, TTBItemChangeKind kind);
    void Rebuild();
    // Shows the item's state on its button; true when the button's size or visibility changed.
    bool Sync(TButtonView& view);
    TSize ButtonSize(const TButtonView& view) const;
    // The size of the buttons in a row (a column on a side dock), or of the content.
    TSize ContentSize() const;

    TTBRootItem items;
    std::vector<TButtonView> views;
    TControl* content = nullptr;
    bool menuBar = false;
    int floatingWidth = 0;
};
