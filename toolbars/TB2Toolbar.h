#pragma once

#include "platform/ui/ExtCtrls.h"
#include "toolbars/TB2Dock.h"
#include "toolbars/TB2Item.h"
#include "toolbars/TB2ItemViewer.h"
#include "toolbars/TB2View.h"

#include <functional>
#include <memory>
#include <vector>

class TTBCustomToolbar;
struct THintInfo;

// The view of a toolbar's items: it lays them out in the room the toolbar's dock gives it (hiding
// what does not fit behind the chevron, or wrapping), and the toolbar takes the size it comes to.
class TTBToolbarView : public TTBView
{
public:
    explicit TTBToolbarView(TTBCustomToolbar& AToolbar);

    TTBCustomItem* GetChevronItem() const override;
    const TFont& GetFont() const override;
    void UpdatePositions() override;
    void SetSize(int AWidth, int AHeight) override;
    // A dock's background shows behind the buttons too.
    void EraseViewerBackground(TCanvas& Canvas, const TRect& ViewerRect) const override;

private:
    TTBCustomToolbar& toolbar;
};

// The button at the end of a toolbar too long for its row: its menu shows the buttons that did not
// fit. It is disabled when only controls are hidden.
class TTBChevronItem : public TTBCustomItem
{
public:
    explicit TTBChevronItem(TTBCustomToolbar& AToolbar);

    std::unique_ptr<TTBItemViewer> CreateViewer(TTBView* AView) override;
    TTBView* GetChevronParentView() const override;

private:
    TTBCustomToolbar& toolbar;
};

// Two small chevrons pointing along the toolbar, on a flat button.
class TTBChevronItemViewer : public TTBItemViewer
{
public:
    using TTBItemViewer::TTBItemViewer;

    void Paint(TCanvas& Canvas, const TRect& ClientAreaRect, bool IsSelected, bool IsPushed,
               bool UseDisabledShadow) override;
};

// A dockable window whose content is a tree of items, shown by a toolbar view: a row of buttons, a
// wrapped block of buttons, or the window's menu bar. A press on a button, Alt, F10 and the
// accelerators start the menu tracking on the view. Child controls stand among the buttons as
// control items.
class TTBCustomToolbar : public TTBCustomDockableWindow
{
public:
    // The chevron's length along the toolbar.
    static constexpr int ChevronSize = 12;

    explicit TTBCustomToolbar(TComponent* AOwner);
    ~TTBCustomToolbar() override;

    TTBRootItem* Items() { return &items; }
    TTBToolbarView& View() const { return *view; }
    TTBChevronItem& ChevronItem() const { return *chevronItem; }
    // The images of the buttons whose items have none of their own.
    void SetImages(TTBImageList* value) { items.SetSubMenuImages(value); }
    // The chevron's hint, short and long parts as an item's.
    const std::string& ChevronHint() const { return chevronItem->Hint(); }
    void SetChevronHint(const std::string& value) { chevronItem->SetHint(value); }
    // An item whose children the toolbar shows in place of its own items.
    TTBCustomItem* LinkSubitems() const { return items.LinkSubitems(); }
    void SetLinkSubitems(TTBCustomItem* value) { items.SetLinkSubitems(value); }
    // Options every item inherits from the root, such as tboNoRotation to keep captions level on a
    // vertical toolbar.
    TTBItemOptions Options() const { return items.Options(); }
    void SetOptions(TTBItemOptions value) { items.SetOptions(value); }

    // Whether the toolbar shows its buttons' hints, the buttons it had no room for in its chevron's
    // popup among them; on by default.
    bool ShowHint() const;
    void SetShowHint(bool value);

    // A menu bar hides its accelerator underlines until the keyboard is used, stands alone in its
    // row and wraps, and has no close button.
    bool MenuBar() const { return menuBar; }
    void SetMenuBar(bool value);
    TTBShrinkMode ShrinkMode() const { return shrinkMode; }
    void SetShrinkMode(TTBShrinkMode value);
    // Items use the menu font rather than the toolbar's Font.
    bool SystemFont() const { return systemFont; }
    void SetSystemFont(bool value);
    // The items' shortcuts work while the toolbar's form, or the main form, has the keyboard, even
    // for items in closed submenus.
    bool ProcessShortCuts() const { return processShortCuts; }
    void SetProcessShortCuts(bool value);
    // Offered each key before the items' shortcuts: setting Handled takes the key.
    std::function<void(TObject* Sender, WORD Key, TShiftState Shift, bool& Handled)> OnShortCut;

    // While showing, the toolbar's items take their actions' state each time the application idles.
    bool UpdateActions() const { return updateActions; }
    void SetUpdateActions(bool value) { updateActions = value; }

    // The width a floating toolbar wraps at; 0: one row.
    int FloatingWidth() const { return floatingWidth; }
    void SetFloatingWidth(int value);

    // Kept with the toolbar's stored position: its floating width.
    void ReadPositionData(const TTBReadPositionData& Data) override;
    void WritePositionData(const TTBWritePositionData& Data) override;

    // Opens the toolbar from the keyboard: Key 0 (Alt alone, F10) selects the first button and
    // tracks; another key acts on the button whose accelerator it is (or, unless
    // RequirePrimaryAccel, whose caption starts with it). False when nothing could act on it.
    bool KeyboardOpen(char Key, bool RequirePrimaryAccel);
    // Makes the control stand among the buttons at the index, through a control item.
    void AddControlItem(int Index, TControl* Control);

    // The chevron and wrap lengths of the view, from the toolbar's dock.
    void UpdateViewLimits();
    // The length at which the toolbar wraps in the dock: the dock's inner length in wrap mode,
    // else 0 (none).
    int WrapLimit(const TTBDock* Dock) const;
    // The length the dock shrank the toolbar to, in chevron mode and in that very dock, else 0.
    int ChevronLimit(const TTBDock* Dock, TTBViewOrientation Orientation) const;

    TSize GetBaseSize() override;
    TSize CalcContentSize(bool Arrange, TTBDockType DockType, bool Floating, TTBDock* Dock) override;
    int GetMinShrinkSize() override;
    TTBShrinkMode GetShrinkMode() override { return shrinkMode; }
    bool TakesMenuKeys() const override { return menuBar; }
    // A floating toolbar's frame snaps to the sizes at which its rows change.
    void SizingBegin(int SizeHandle) override;
    void SizingTrack(TRect& Frame) override;
    void SizingApply() override;
    void SizingEnd() override;
    // For each row count a floating toolbar can have, the narrowest content size giving it, the
    // widest (one row) first.
    std::vector<TSize> BuildPotentialSizesList();

protected:
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    // A button is pressed, not dragged: only the toolbar's empty spots (and items that take no
    // click) drag it.
    bool ContentHitTest(int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void DefaultHandler(TMessage& Message) override;
    void ChildResized(TControl* child) override;
    void ControlListChanged(TControl* control, bool inserted) override;

private:
    friend class TTBToolbarView;

    void Paint();
    // The keyboard asks a menu bar for its menu (Alt alone, F10, Alt and a character): non-zero
    // when the toolbar took the key.
    LRESULT KeyMenu(char Key);
    // The view came to a new size: the toolbar or its dock follows.
    void ViewResized();
    // The hovered item's hint becomes the toolbar's, for the status line.
    void UpdateHint();
    // The hint by the pointer is that of the button under it, and holds over that button only.
    void HintShow(THintInfo& Info) const;
    // A toolbar hears the keys of its form while its items' shortcuts work there: with
    // ProcessShortCuts or as a menu bar.
    void RegisterShortCuts();
    void UnregisterShortCuts();
    void UpdateShortCutRegistration();
    // The key, pressed in Form, reaches the shortcuts of the toolbars of that form, then of the
    // main form's: true when one took it.
    static bool ShortCutKeyDown(TForm& Form, WORD Key, TShiftState Shift);
    bool TakeShortCut(WORD Key, TShiftState Shift);

    // A resize of the floating frame under way: the handle, the frame at the start, how far the
    // client stands in from the frame's left, the frame sizes the frame snaps to (the one-row size
    // marked), the floating width the last one taken gives, and what decides the snapping back to
    // the start.
    struct TFloatingSizing
    {
        struct TEntry
        {
            TSize Frame;
            bool OneRow = false;
        };
        int handle = 0;
        TRect start;
        int clientOffset = 0;
        std::vector<TEntry> sizes;
        int floatingWidth = 0;
        bool changed = false;
        int lastDirection = 0;
        int tolerance = 0;
    };

    TTBRootItem items;
    std::unique_ptr<TTBChevronItem> chevronItem;
    std::unique_ptr<TTBToolbarView> view;
    TControlSurface surface;
    // Above 0 while the view lays out: the child controls it moves must not arrange it again.
    int layoutNesting = 0;
    // Set while the dock measures or arranges the toolbar, which then must not ask the dock again.
    bool dockSizing = false;
    TPoint reportedSize;
    bool menuBar = false;
    TTBShrinkMode shrinkMode = smChevron;
    bool systemFont = true;
    bool processShortCuts = false;
    bool updateActions = true;
    int floatingWidth = 0;
    int rowCount = 0;
    std::unique_ptr<TFloatingSizing> sizing;
    bool shortCutsRegistered = false;
};

// The toolbar the program places on its forms.
class TTBToolbar : public TTBCustomToolbar
{
public:
    using TTBCustomToolbar::TTBCustomToolbar;
};
