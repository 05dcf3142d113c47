#pragma once

#include "platform/ui/Graphics.h"

#include <functional>
#include <memory>

class TWinControl;

// A band of pixels on every side of a scrolling control's entries, in place of the toolkit's
// border, which the control paints itself: the painter gets a canvas over the whole control, (0, 0)
// at its top-left corner. The entries stay inside the band.
class TFrameBand
{
public:
    TFrameBand(TWinControl& control, std::function<void(TCanvas& Canvas)> painter);
    ~TFrameBand();
    TFrameBand(const TFrameBand&) = delete;
    TFrameBand& operator=(const TFrameBand&) = delete;

    int Width() const { return width; }
    // 0 gives the toolkit's own border back.
    void SetWidth(int value);
    // Paints the band again.
    void Repaint();

private:
    class Painter;

    TWinControl& control;
    // The control's widget owns it; the band takes it away when it goes first.
    Painter* filter;
    int width = 0;
    // The toolkit's own border, for when the band goes.
    int toolkitFrameStyle = 0;
    TCanvas canvas;
    std::function<void(TCanvas& Canvas)> painter;
};
