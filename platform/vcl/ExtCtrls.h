#pragma once

#include "platform/vcl/Controls.h"
#include "platform/vcl/Graphics.h"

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

// An area the program paints itself: OnPaint draws on Canvas() whenever the area needs it.
class TPaintBox : public TControl
{
public:
    explicit TPaintBox(TComponent* AOwner);

    // Draws only while OnPaint runs; outside it the canvas measures text but draws nothing.
    TCanvas& Canvas() { return canvas; }

    TNotifyEvent OnPaint;

private:
    TCanvas canvas;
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

private:
    TBitmap picture;
    bool transparent = false;
};

// A raised panel that groups other controls.
class TPanel : public TWinControl
{
public:
    explicit TPanel(TComponent* AOwner);
};
