#pragma once

// A row of tick marks along one edge of a rectangle, drawn by the control that owns it.

#include "audio/MMObj.h"

#include <stdexcept>

enum TMMScaleStyle
{
    stColor,
    stLowered,
    stRaised
};

// Which long edge of its rectangle the ticks stand on, together with the side the owner asks for.
enum TMMScaleOrigin
{
    soInner,
    soOuter
};

class EMMScaleError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// TickCount ticks from one end of the rectangle to the other, every EnlargeEvery-th one Size
// pixels long and the others half that, flat in Color or as a lowered or raised groove, joined by
// a line when Connect is set. Every change of a property that alters it calls OnChange; storing
// the value a property already has calls nothing. The owner assigns Canvas before each Draw.
class TMMCustomScale : public TObject
{
public:
    // Copies every property and notifies once.
    void Assign(const TMMCustomScale& Source);

    // The depth the scale takes across its edge.
    int GetScaleSize() const;
    // Horizontal when Rect is wider than high. Side is the owner's: true for the edge above or left
    // of what it scales.
    void Draw(const TRect& Rect, bool Side);
    // One tick or connecting line, its end pixel left out; lowered and raised styles add a light
    // or dark partner line beside it. Both raise EMMScaleError without a Canvas.
    void DrawTick(int X1, int Y1, int X2, int Y2, TColor Color);

    TCanvas* Canvas() const { return canvas; }
    void SetCanvas(TCanvas* Value) { canvas = Value; }

    bool Visible() const { return visible; }
    void SetVisible(bool Value) { Store(visible, Value); }
    TColor Color() const { return color; }
    void SetColor(TColor Value) { Store(color, Value); }
    TMMScaleStyle Style() const { return style; }
    void SetStyle(TMMScaleStyle Value) { Store(style, Value); }
    // At least 2.
    int TickCount() const { return tickCount; }
    void SetTickCount(int Value) { Store(tickCount, Value < 2 ? 2 : Value); }
    // At least 1.
    int EnlargeEvery() const { return enlargeEvery; }
    void SetEnlargeEvery(int Value) { Store(enlargeEvery, Value < 1 ? 1 : Value); }
    // The length of a large tick, at least 1.
    int Size() const { return size; }
    void SetSize(int Value) { Store(size, Value < 1 ? 1 : Value); }
    TMMScaleOrigin Origin() const { return origin; }
    void SetOrigin(TMMScaleOrigin Value) { Store(origin, Value); }
    bool Connect() const { return connect; }
    void SetConnect(bool Value) { Store(connect, Value); }

    TNotifyEvent OnChange;

protected:
    virtual void Changed();

private:
    template <class T> void Store(T& field, T value)
    {
        if (StoreChanged(field, value))
            Changed();
    }

    TCanvas& NeededCanvas() const;

    bool visible = true;
    // Every tick is drawn in it: the kit never splits a scale into coloured zones.
    TColor color = clBlack;
    TCanvas* canvas = nullptr;
    TMMScaleStyle style = stColor;
    int tickCount = 11;
    int enlargeEvery = 5;
    int size = 7;
    TMMScaleOrigin origin = soInner;
    bool connect = false;
};

class TMMScale : public TMMCustomScale
{
};
