#pragma once

// The windows submenus and popup menus open in: a frameless window above every other, with a
// 3-pixel frame around the view of the item's children.

#include "platform/ui/ExtCtrls.h"
#include "toolbars/TB2Common.h"
#include "toolbars/TB2View.h"

#include <memory>

class TTBPopupWindow;
class TTBPopupClient;

// The view of a popup: it shows the popup window's font.
class TTBPopupView : public TTBView
{
public:
    TTBPopupView(TTBPopupWindow& AWindow, TTBView* AParentView, TTBCustomItem* AParentItem,
                 TWinControl* AClient, bool ACustomizing);

    const TFont& GetFont() const override;

private:
    TTBPopupWindow& popupWindow;
};

// A submenu or popup menu on the screen. The frame is the window's own; the view's viewers live in
// the client inside it, whose size the view sets and the window follows.
class TTBPopupWindow : public TCustomControl
{
public:
    // The frame's width on each side.
    static constexpr int FrameWidth = 3;

    TTBPopupWindow(TTBView* AParentView, TTBCustomItem* AItem, bool ACustomizing);
    ~TTBPopupWindow() override;

    TTBPopupView* View() const { return view.get(); }
    // The window that holds the viewers: the view's window.
    TWinControl* Client() const;
    // The TTBAnimationDirection bits the window slides in with, when menus are animated.
    int AnimationDirection() const { return animationDirection; }
    void SetAnimationDirection(int value) { animationDirection = value; }

    // A popup opened by the mouse slides or fades in when the desktop animates menus.
    void SetVisible(bool value) override;

protected:
    void Paint() override;
    void ChildResized(TControl* child) override;

private:
    TTBPopupClient* client;
    std::unique_ptr<TTBPopupView> view;
    int animationDirection = 0;
};
