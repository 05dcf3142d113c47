#pragma once

// The small frame a dockable window floats in: a tool window above the window's form, with a
// frame, a small caption and a close button drawn by the kit.

#include "platform/ui/Forms.h"
#include "toolbars/TB2Dock.h"

#include <functional>

class TTBFloatingWindowParent : public TForm
{
public:
    // A hidden frame above ParentForm, holding DockableWindow once the window takes it as parent.
    TTBFloatingWindowParent(TForm& ParentForm, TTBCustomDockableWindow& DockableWindow);

    TTBCustomDockableWindow& DockableWindow() const { return dockableWindow; }
    TForm& ParentForm() const { return parentForm; }

    // The caption bar: (0, 0) to (client width, small caption height - 1), less the close button's
    // square at its right end when asked; in window coordinates (from the frame's outer top-left)
    // when asked, else from the caption's own top-left.
    TRect GetCaptionRect(bool InWindowCoordinates, bool WithoutCloseButton) const;
    // The close button's square at the caption's right end.
    TRect GetCloseButtonRect(bool InWindowCoordinates) const;
    // The close button shows pressed.
    void SetCloseButtonDown(bool value);
    bool CloseButtonDown() const { return closeButtonDown; }
    // Paints the frame, caption and close button again.
    void RedrawNCArea() { InvalidateNonClient(); }
    // Takes the held window's frame sizes again (its caption was turned on or off).
    void UpdateNCArea();
    // Stands above the window the held window's FloatingMode names: its form, or no window, which
    // leaves it above every window while it stays on top. A new owner hides the frame.
    void UpdateOwner();
    // A press or double click on the frame is moving or docking the held window: the frame is
    // still in its own handler and may only be let go once that has returned.
    bool Handling() const { return handling > 0; }

protected:
    // WM_NCHITTEST; WM_NCLBUTTONDOWN on the edges (resizing), the caption (moving) and the close
    // button; a double click on the caption (docking); WM_CLOSE, which the frame hands to its
    // form instead of closing; and WM_MOUSEACTIVATE, a press that activates the form instead.
    void DefaultHandler(TMessage& Message) override;
    void PaintNonClient(TCanvas& Canvas) override;
    // The held window is placed by the kit, not aligned.
    void AlignControls() override {}

private:
    LRESULT HitTest(TPoint Screen) const;
    // Runs Action, which may take the held window out of this frame, as Handling.
    void WhileHandling(const std::function<void()>& Action);

    TForm& parentForm;
    TTBCustomDockableWindow& dockableWindow;
    bool closeButtonDown = false;
    int handling = 0;
};

// Follows the left button held down, Window holding the mouse capture: Moved hears each pointer
// position (the release's too), KeyEnds each key pressed (Down) or released, and ends the loop when
// it answers true; keys reach nothing else. True when the loop ended at the release of the left
// button; false at a press of it, a key that ends it or the loss of the capture. The capture is
// given back however the loop ends.
bool TrackLeftButton(TWinControl& Window, const std::function<void(TPoint Pos)>& Moved,
                     const std::function<bool(WORD Key, bool Down)>& KeyEnds);

// Follows the mouse over a close button (Button, on the screen) until the left button is released,
// another is pressed or Window loses the mouse capture: Pressed hears whether the pointer is inside,
// and false at the end. True when the button was released inside.
bool TrackCloseButton(TWinControl& Window, const TRect& Button,
                      const std::function<void(bool Inside)>& Pressed);
