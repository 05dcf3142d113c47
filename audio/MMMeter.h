#pragma once

// An analogue VU meter: a white needle swinging over a 90-degree arc of ticks with decibel
// labels, a red needle holding the recent peak, and a caption under the arc.

#include "audio/MMCCon.h"
#include "audio/MMObj.h"
#include "audio/MMPeakHold.h"
#include "audio/MMTimer.h"

#include <atomic>

// A level connector feeds it.
class TMMCustomMeter : public TMMGraphicControl, public TMMLevelTarget
{
public:
    // The value that puts the needle at the right end, and the needle's range.
    static constexpr int FullScale = 32767;

    explicit TMMCustomMeter(TComponent* AOwner);
    ~TMMCustomMeter() override;

    TComponent& TargetComponent() override { return *this; }

    // Shows a value: its magnitude on the scale from -50 to 0 dB.
    void SetValue(int Value) override;

    bool Active() const { return active; }
    void SetActive(bool Value) override;
    TMMBits BitLength() const { return bitLength; }
    void SetBitLength(TMMBits Value) override;

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

    // The needles' positions, 0 (at rest, 45 degrees) to FullScale (135 degrees).
    int Needle() const { return needle; }
    int Peak() const { return hold.Peak(); }

    TNotifyEvent OnOverflow;
    TNotifyEvent OnAfterDraw;

protected:
    virtual void Overflow();
    void Changed() override;
    // A meter made while designed has no peak timer until the state ends.
    void DesigningChanged(bool Value) override;
    void Paint() override;
    void DefaultHandler(TMessage& Message) override;

private:
    static void PeakTimer(TSharedTimerClient* Client, void* Data);
    // Puts both needles at rest.
    void Reset();
    // The point at Radius from the pivot along the needle at Position.
    TPoint NeedlePoint(int Position, int Radius) const;
    int NeedleLength() const { return inner.Height() + 16; }
    TPoint Pivot() const;
    void BuildStaticImage();
    void DrawTicks(TCanvas& Canvas) const;
    void DrawLabels(TCanvas& Canvas) const;
    void DrawCaption(TCanvas& Canvas);
    // The saved image under both needles, shown on the control.
    void DrawFrame();

    bool active = true;
    TMMBits bitLength = b8Bit;
    TRect inner;
    // The peak timer reads the needle on its own thread.
    std::atomic<int> needle{0};
    TMMPeakHold hold;
    int lastValue = 0;
    TBitmap staticImage;
    TBitmap frame;
    TSharedTimerClient* timer = nullptr;
};
