#pragma once

#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"

#include <vector>

// The runs of a picture: for each row, every stretch of pixels not of the colour of the picture's
// top-left pixel, as a rectangle one pixel high moved by origin. A picture of one colour has none.
std::vector<TRect> ShapeRuns(const TBitmap& picture, TPoint origin);

// A picture that, while active, turns its form into a borderless window of the picture's outline:
// every pixel of the picture's top-left colour is cut out of the window. A left press on the
// picture drags the window. It takes its picture's size (AutoSize) unless told otherwise.
class TdxfShapedForm : public TImage
{
public:
    // The owner must be a form: any other owner fails with std::bad_cast.
    explicit TdxfShapedForm(TComponent* AOwner);

    // Writing shapes the form (True) or gives it back its rectangle and the border it had when last
    // shaped (False), also when the value does not change.
    bool Active() const { return active; }
    void SetActive(bool value);

    // A press on a picture pixel of this colour drags the form.
    TColor CaptionColor() const { return captionColor; }
    void SetCaptionColor(TColor value) { captionColor = value; }

    // A press anywhere on the picture drags the form.
    bool AlwaysMove() const { return alwaysMove; }
    void SetAlwaysMove(bool value) { alwaysMove = value; }

protected:
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    void ApplyShape();
    void RemoveShape();

    TForm& form;
    TFormBorderStyle savedBorderStyle;
    bool active = false;
    TColor captionColor = clBlack;
    bool alwaysMove = true;
};
