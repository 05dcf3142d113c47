#pragma once

// A track bar: a groove with a thumb the user drags, clicks or moves with the keys between Min and
// Max, with an optional tick scale beside the groove, pictures at both ends of the track and a
// decibel mapping between the thumb and the value the program sees.

#include "audio/MMObj.h"
#include "audio/MMScale.h"

class TMMCustomSlider : public TMMCustomControl
{
public:
    explicit TMMCustomSlider(TComponent* AOwner);
    ~TMMCustomSlider() override;

    int Min() const { return min; }
    void SetMin(int Value) { SetRange(Value, max); }
    int Max() const { return max; }
    void SetMax(int Value) { SetRange(min, Value); }
    // Max stays at least Min + 1; the position is clamped into the new range.
    void SetRange(int AMin, int AMax);

    // The value the program sees: the raw thumb position, mapped through decibels when
    // Logarithmic is set.
    int Position() const;
    void SetPosition(int Value) { SetPositionEx(Value, false); }
    // The thumb's place between Min and Max.
    int RawPosition() const { return raw; }
    // Whether the position changed. A designed slider shows the new position without telling
    // OnChange (a mixer slider writes no mixer).
    bool SetRawPosition(int Value, bool Force = false);

    int LineSize() const { return lineSize; }
    void SetLineSize(int Value) { lineSize = Value; }
    int PageSize() const { return pageSize; }
    void SetPageSize(int Value) { pageSize = Value; }
    // Taken from the shape: a slider at least as wide as high runs left to right. A designed slider
    // that turns from one to the other exchanges its thumb's width and height.
    bool Horizontal() const { return Width() >= Height(); }

    enum TThumbSide
    {
        tsWidth,
        tsHeight
    };
    int ThumbWidth() const { return thumbWidth; }
    int ThumbHeight() const { return thumbHeight; }
    void SetThumbSize(TThumbSide Index, int Size);
    TColor ThumbColor() const { return thumbColor; }
    void SetThumbColor(TColor Value) { Store(thumbColor, Value); }
    TColor GrooveColor() const { return grooveColor; }
    void SetGrooveColor(TColor Value) { Store(grooveColor, Value); }
    int GrooveWidth() const { return grooveWidth; }
    void SetGrooveWidth(int Value);
    TMMBevel& GrooveBevel() { return grooveBevel; }

    // Where the scale stands beside the groove.
    enum TScalePosition
    {
        spAboveLeft,
        spBelowRight,
        spBoth
    };
    TScalePosition ScalePosition() const { return scalePosition; }
    void SetScalePosition(TScalePosition Value) { Store(scalePosition, Value); }
    int ScaleDistance() const { return scaleDistance; }
    void SetScaleDistance(int Value) { Store(scaleDistance, Value); }
    TMMScale& Scale() { return scale; }

    const TBitmap& StartImage() const { return startImage; }
    void SetStartImage(const TBitmap& Value);
    const TBitmap& EndImage() const { return endImage; }
    void SetEndImage(const TBitmap& Value);

    bool Logarithmic() const { return logarithmic; }
    // The thumb moves, the value stays.
    void SetLogarithmic(bool Value);

    // The client area inside the bevel, less the end pictures.
    TRect TrackRect() const;
    TRect ThumbRect() const;
    // The raw position a point of the track stands for.
    int PositionFromPoint(int X, int Y) const;

    // The work bitmap shared with every slider of the same size.
    const TBitmap* Bitmap() const { return bitmap; }

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

    TNotifyEvent OnChange;
    TNotifyEvent OnTrack;
    TNotifyEvent OnTrackEnd;
    TNotifyEvent OnFocusGained;
    TNotifyEvent OnFocusLost;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

protected:
    virtual void Change();
    virtual void Track();
    virtual void TrackEnd();

    void Paint() override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyUp(WORD& Key, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void DefaultHandler(TMessage& Message) override;

private:
    // A change of what the slider looks like shows at the next paint.
    template <class T> void Store(T& field, T value)
    {
        if (StoreChanged(field, value))
            Invalidate();
    }
    void SetPositionEx(int Value, bool Force);
    int Clamp(int Value) const;
    // The decibel mapping between the program's value and the raw position.
    int LogToRaw(int Value) const;
    int RawToLog(int Value) const;
    bool ScaleAt(TScalePosition Side) const;
    // Where the thumb starts across a track from Start to End.
    int AcrossTrack(int Start, int End, int Thumb) const;
    TRect GrooveRect(const TRect& Track) const;
    void DrawScales(TCanvas& Canvas, const TRect& Groove);
    void DrawThumb(TCanvas& Canvas, const TRect& Thumb) const;
    void DrawEndImages(TCanvas& Canvas, const TRect& Thumb) const;

    int min = 0;
    int max = 10;
    int raw = 0;
    int lineSize = 1;
    int pageSize = 5;
    int thumbWidth = 11;
    int thumbHeight = 23;
    TColor thumbColor = clBtnFace;
    TColor grooveColor = clBtnFace;
    int grooveWidth = 3;
    TMMBevel grooveBevel;
    TScalePosition scalePosition = spBelowRight;
    int scaleDistance = 10;
    TMMScale scale;
    TBitmap startImage;
    TBitmap endImage;
    bool logarithmic = false;

    TRect lastThumb;
    bool dragging = false;
    int dragStart = 0;
    int dragPosition = 0;
    bool tracking = false;
    TBitmap* bitmap = nullptr;
};
