#pragma once

#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/StdCtrls.h"

#include <functional>
#include <memory>

class TTimerClock;

// Fires OnTimer every Interval milliseconds while enabled, on the user-interface thread, from
// the message loop. Changing Interval or Enabled starts the count again.
class TTimer : public TComponent
{
public:
    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    // 0 stops the timer.
    int Interval() const { return interval; }
    void SetInterval(int value);

    TNotifyEvent OnTimer;

private:
    void Restart();

    std::unique_ptr<TTimerClock> clock;
    bool enabled = true;
    int interval = 1000;
};

// Inside the layer: the picture a control keeps of its client area. Like a window's surface it keeps what
// was drawn on it: the canvas draws at any time, and what it draws shows at the next update of the
// screen. Paint draws the whole picture when it needs it: first shown, resized, or asked for by
// Invalidate or Repaint; it answers false when it had nothing to draw with, to be asked again.
class TControlSurface
{
public:
    TControlSurface(TControl& control, std::function<bool()> paint);

    // The surface at the control's current size; Pixels reads back what was drawn.
    TCanvas& Canvas();

    // A see-through surface starts each paint with every pixel clear, so that what lies below the
    // control shows wherever the paint draws nothing.
    void SetSeeThrough(bool value);

private:
    void Fit();

    TControl& control;
    TBitmap bitmap;
    bool needsPaint = true;
    bool updatePending = false;
    bool seeThrough = false;
};

// An area the program paints itself, through OnPaint, on a surface that keeps what was drawn.
class TPaintBox : public TControl
{
public:
    explicit TPaintBox(TComponent* AOwner);

    TCanvas& Canvas() { return surface.Canvas(); }

    TNotifyEvent OnPaint;

private:
    TControlSurface surface;
};

// A window that a class of the program paints itself, overriding Paint, on a surface that keeps
// what was drawn, and that hears of the mouse through the mouse overrides. While a button is held
// the mouse stays with the control, wherever the pointer goes.
class TCustomControl : public TWinControl
{
public:
    explicit TCustomControl(TComponent* AOwner);

    TCanvas& Canvas() { return surface.Canvas(); }

protected:
    // Draws the whole control on Canvas.
    virtual void Paint() = 0;
    // What lies below the control shows wherever Paint draws nothing.
    void SetSeeThrough(bool value) { surface.SetSeeThrough(value); }

private:
    TControlSurface surface;
};

// A control without a window of its own that a class of the program paints itself, overriding
// Paint, on a surface that keeps what was drawn. It hears of the mouse through the mouse overrides
// only: releasing the button over it clicks nothing by itself.
class TGraphicControl : public TControl
{
public:
    explicit TGraphicControl(TComponent* AOwner);

    TCanvas& Canvas() { return surface.Canvas(); }

protected:
    // Draws the whole control on Canvas.
    virtual void Paint() = 0;

private:
    TControlSurface surface;
};

// Shows a picture at its top-left corner. Draw on Picture().Canvas(), then Invalidate.
class TImage : public TControl
{
public:
    explicit TImage(TComponent* AOwner);

    TBitmap& Picture() { return picture; }
    const TBitmap& Picture() const { return picture; }

    // A transparent image leaves out every pixel of the colour of the picture's bottom-left
    // pixel, so what lies below shows through.
    bool Transparent() const { return transparent; }
    void SetTransparent(bool value);

    // An auto-sizing image takes the size of its picture, when there is one: as AutoSize is
    // turned on and at each PictureChanged.
    bool AutoSize() const { return autoSize; }
    void SetAutoSize(bool value);
    // Tell the image that its picture was loaded, resized or drawn on: it fits it and repaints.
    void PictureChanged();

private:
    void FitToPicture();

    TBitmap picture;
    bool transparent = false;
    bool autoSize = false;
};

// A bar beside a control aligned to the left or right of its parent: dragging it resizes that
// control, never to less than MinSize, and leaves at least MinSize to the controls beside it.
class TSplitter : public TControl
{
public:
    explicit TSplitter(TComponent* AOwner);

    int MinSize() const { return minSize; }
    void SetMinSize(int value) { minSize = value; }

protected:
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    // The control aligned on the same side whose edge the splitter touches; none when nothing is.
    TControl* Resized() const;

    int minSize = 30;
    TControl* dragged = nullptr;
    int dragStartX = 0;
    int dragStartWidth = 0;
};

// A raised panel that groups other controls.
class TPanel : public TWinControl
{
public:
    explicit TPanel(TComponent* AOwner);
};

// A rectangle filled with its brush and outlined with its pen. Pen and brush may be changed in
// place; Invalidate shows the change.
class TShape : public TControl
{
public:
    explicit TShape(TComponent* AOwner);

    TPen& Pen() { return pen; }
    TBrush& Brush() { return brush; }

private:
    TPen pen;
    TBrush brush;
};

// Which edges of its bounds a bevel draws: all four, or one line.
enum TBevelShape
{
    bsBox,
    bsTopLine,
    bsBottomLine,
    bsLeftLine,
    bsRightLine
};

// A sunken box or line that sets parts of a window apart; it only draws.
class TBevel : public TControl
{
public:
    explicit TBevel(TComponent* AOwner);

    TBevelShape Shape() const { return shape; }
    void SetShape(TBevelShape value);

private:
    TBevelShape shape = bsBox;
};

// A group box whose entries are radio buttons, laid out in Columns columns, filling each column
// from the top before the next. A change of ItemIndex, by a click or by SetItemIndex, fires OnClick.
class TRadioGroup : public TGroupBox
{
public:
    explicit TRadioGroup(TComponent* AOwner);

    int ItemCount() const { return static_cast<int>(buttons.size()); }
    std::string Items(int index) const;
    void AddItem(const std::string& text);
    // Leaves no entry chosen, without firing OnClick.
    void ClearItems();

    // The chosen entry, -1 for none; an index outside the entries chooses none.
    int ItemIndex() const { return itemIndex; }
    void SetItemIndex(int value);

    int Columns() const { return columns; }
    void SetColumns(int value);

protected:
    void AlignControls() override;

private:
    std::vector<TRadioButton*> buttons;
    int itemIndex = -1;
    int columns = 1;
};
