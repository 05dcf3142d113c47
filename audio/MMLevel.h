#pragma once

// A segmented level bar: small rectangles lit from one end in proportion to a signal level, in
// three colour zones over a dimmed image of the unlit segments, with a peak marker that is held
// for a while and then falls back.

#include "audio/MMCCon.h"
#include "audio/MMDIBCv.h"
#include "audio/MMPeakHold.h"
#include "audio/MMTimer.h"

#include <functional>
#include <memory>

enum TMMLevelOrientation
{
    loHorizontal,
    loVertical
};

class TMMCustomLevel;
using TMMDrawLevelEvent =
    std::function<void(TMMCustomLevel* Sender, TMMDIBCanvas& Canvas, const TRect& Rect, int Level, int Peak)>;

// A level connector feeds it.
class TMMCustomLevel : public TMMDIBGraphicControl, public TMMLevelTarget
{
public:
    // Indexes of SetLevelColor: the lit colours of the three zones, then the unlit ones.
    enum TLevelColor
    {
        lcColor1,
        lcColor2,
        lcColor3,
        lcInactiveColor1,
        lcInactiveColor2,
        lcInactiveColor3,
        LevelColorCount
    };

    // The value that lights every segment.
    static constexpr int FullScale = 32767;

    explicit TMMCustomLevel(TComponent* AOwner);
    ~TMMCustomLevel() override;

    std::string ClassName() const override { return "TMMCustomLevel"; }
    TComponent& TargetComponent() override { return *this; }

    // Shows a value: its magnitude on the decibel or linear scale.
    void SetValue(int Value) override;

    bool Active() const { return active; }
    void SetActive(bool Value) override;
    TMMLevelOrientation Orientation() const { return orientation; }
    // Turns the bar round when its shape does not fit the orientation.
    void SetOrientation(TMMLevelOrientation Value);
    int SegmentWidth() const { return segmentWidth; }
    void SetSegmentWidth(int Value);
    // Index 0 is the end of the first zone, 1 that of the second, in percent of the segments.
    int Point(int Index) const { return points[Index == 0 ? 0 : 1]; }
    void SetPoint(int Index, int Percent);
    TColor LevelColor(TLevelColor Index) const { return colors[Index]; }
    void SetLevelColor(int Index, TColor Value);
    // 0 to 5; 0 holds no peak.
    int PeakSegments() const { return peakSegments; }
    void SetPeakSegments(int Value);
    bool Logarithmic() const { return logarithmic; }
    void SetLogarithmic(bool Value);
    TMMBits BitLength() const { return bitLength; }
    void SetBitLength(TMMBits Value) override;
    // The background between and around the segments also colours the unlit image.
    void SetColor(TColor Value);

    void SetBitsPerPixel(int Value) override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

    int SegmentCount() const { return segments; }
    // Segments lit, and the segment the peak marker stands on (0: none).
    int Level() const { return level; }
    int Peak() const { return hold.Peak(); }

    TNotifyEvent OnBeforeDraw;
    TNotifyEvent OnOverflow;
    // Draws the whole frame in place of the segments when assigned.
    TMMDrawLevelEvent OnDrawLevel;

protected:
    void Changed() override;
    void Paint() override;
    // Designed, an active bar shows a sample level; run, it shows what it is given. A bar made while
    // designed has no peak timer until the state ends.
    void DesigningChanged(bool Value) override;

private:
    static void PeakTimer(TSharedTimerClient* Client, void* Data);
    void UpdateLayout();
    void BuildInactiveImage();
    // Clears the level and the peak and shows it at once.
    void ResetLevel();
    int ValueToLevel(int Value) const;
    int Zone(int Segment) const;
    TRect SegmentRect(int Segment) const;
    // Fills segments First..Last (at most the last segment) in their zones' lit colours, or the
    // unlit ones from lcInactiveColor1.
    void FillSegments(TMMDIBCanvas& Canvas, int First, int Last, int ColorOffset) const;
    void DrawFrame();

    bool active = true;
    TMMLevelOrientation orientation = loHorizontal;
    int segmentWidth = 1;
    int points[2] = {50, 85};
    TColor colors[LevelColorCount] = {clAqua, clAqua, clRed, clTeal, clTeal, clMaroon};
    int peakSegments = 1;
    bool logarithmic = true;
    TMMBits bitLength = b8Bit;

    TRect inner;
    int segments = 1;
    int margin = 0;
    int zone1 = 0;
    int zone2 = 0;
    int level = 0;
    int lastValue = 0;
    TMMPeakHold hold;
    std::unique_ptr<TMMDIBCanvas> inactive;
    TSharedTimerClient* timer = nullptr;
};
