#pragma once

#include "widgets/RzCommon.h"

#include <functional>

using TProgressChangeEvent = std::function<void(TObject* Sender, int Percent)>;

// A windowless progress indicator: a solid bar with the percentage centred on it, whose text
// changes colour where the bar ends, or a row of separate segments. Progress is given as a percent
// or as parts complete out of total parts; rounded values round halves to even.
class TRzProgressBar : public TGraphicControl
{
public:
    explicit TRzProgressBar(TComponent* AOwner);

    int Percent() const { return percent; }
    void SetPercent(int value);
    // Writing the total starts again from nothing: no part complete, 0 percent.
    long TotalParts() const { return totalParts; }
    void SetTotalParts(long value);
    // Kept at most TotalParts; sets Percent when TotalParts is not 0.
    long PartsComplete() const { return partsComplete; }
    void SetPartsComplete(long value);

    // The traditional bar shows its percentage, the segmented one does not and keeps a one-pixel
    // margin in BackColor round its segments.
    TBarStyle BarStyle() const { return barStyle; }
    void SetBarStyle(TBarStyle value);
    // Follows the shape: a bar narrower than it is high fills from the bottom.
    TOrientation Orientation() const { return orientation; }
    void SetOrientation(TOrientation value) { Store(orientation, value); }
    int NumSegments() const { return numSegments; }
    void SetNumSegments(int value) { Store(numSegments, value); }
    bool ShowPercent() const { return showPercent; }
    void SetShowPercent(bool value) { Store(showPercent, value); }

    TColor BackColor() const { return backColor; }
    void SetBackColor(TColor value) { Store(backColor, value); }
    // The font takes the bar's colour too.
    TColor BarColor() const { return barColor; }
    void SetBarColor(TColor value);
    TFrameStyle BorderOuter() const { return borderOuter; }
    void SetBorderOuter(TFrameStyle value) { Store(borderOuter, value); }
    TFrameStyle BorderInner() const { return borderInner; }
    void SetBorderInner(TFrameStyle value) { Store(borderInner, value); }
    // A band of BorderColor between the outer and the inner border.
    int BorderWidth() const { return borderWidth; }
    void SetBorderWidth(int value) { Store(borderWidth, value); }
    TColor BorderColor() const { return borderColor; }
    void SetBorderColor(TColor value) { Store(borderColor, value); }
    // A margin in BackColor between the borders and the bar.
    int InteriorOffset() const { return interiorOffset; }
    void SetInteriorOffset(int value) { Store(interiorOffset, value); }

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

    // Fires when Percent changes, with the new value.
    TProgressChangeEvent OnChange;

protected:
    void Paint() override;

private:
    template <typename T> void Store(T& field, T value)
    {
        if (field != value) {
            field = value;
            Invalidate();
        }
    }
    void PaintPercentBar(const TRect& rect);
    void PaintLedBar(const TRect& rect);

    int percent = 0;
    long totalParts = 0;
    long partsComplete = 0;
    TBarStyle barStyle = bsTraditional;
    TOrientation orientation = orHorizontal;
    int numSegments = 20;
    bool showPercent = true;
    TColor backColor = clWhite;
    TColor barColor = clHighlight;
    TFrameStyle borderOuter = fsLowered;
    TFrameStyle borderInner = fsNone;
    int borderWidth = 0;
    TColor borderColor = clBtnFace;
    int interiorOffset = 0;
};
