#pragma once

#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Graphics.h"

// A level gauge of the mixer with 49 positions, 0..48, that shows the position divided by three, so
// that the MIDI levels 0..16 appear in thirds. Wide (ExtendedView) it is a slider whose thumb follows
// the mouse; narrow it is a number that steps by one level while the mouse is held on it, up on its
// upper half and down on its lower half.
class TFS_Jauge : public TCustomControl
{
public:
    explicit TFS_Jauge(TComponent* AOwner);

    int Position() const { return position; }
    // Clamps to 0..48. The slider tells OnChange on every call, the number only on a change.
    void SetPosition(int value);
    // Added to the position before it is shown, so that a pan gauge shows -8..8.
    int MinValue() const { return minValue; }
    void SetMinValue(int value);
    // A slider 67 pixels wide, or a number 27 pixels wide.
    bool ExtendedView() const { return extendedView; }
    void SetExtendedView(bool value);
    // The gauge of the selected track shades its background as the selected row does.
    bool Selected() const { return selected; }
    void SetSelected(bool value);
    // The colour of the thumb's frame and number while the mouse holds it.
    TColor ClickColor() const { return clickColor; }
    void SetClickColor(TColor value) { clickColor = value; }

    TNotifyEvent OnChange;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

    // One step of the number held under the mouse; the repeat timer's handler.
    virtual void RepeatStep(TObject* Sender);

private:
    // The number shown: the position plus MinValue, in levels.
    int ShownValue() const;
    // The whole picture, on a bitmap of the slider's size.
    void DrawPicture(TBitmap& picture);
    void DrawSlider(TCanvas& canvas, TColor background);
    // Shows the position: the bar and the thumb where it was and where it is, or, before the
    // slider has been painted whole and in the number's form, the whole gauge.
    void ShowPosition();

    int position = 39;
    int minValue = 0;
    bool extendedView = true;
    bool selected = false;
    TColor clickColor = 0xFF0000;
    bool dragging = false;
    int previousPosition = 39;
    int step = 3;
    TTimer* repeatTimer = nullptr;
    bool paintedOnce = false;
};
