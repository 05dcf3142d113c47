#pragma once

#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/StdCtrls.h"

// Where a button's glyph stands beside its caption.
enum TButtonLayout
{
    blGlyphLeft,
    blGlyphRight,
    blGlyphTop,
    blGlyphBottom
};

// What a button shows in place of its caption: nothing, or an arrow pointing up or down, as on
// the buttons of a spin edit.
enum TButtonArrow
{
    baNone,
    baUp,
    baDown
};

// A flat button that shows its glyph, or its caption when it has none, and never takes the
// keyboard focus. A button with a GroupIndex above 0 stays down once clicked and raises the
// buttons of the same group on its parent; a click on it while it is down raises it only with
// AllowAllUp. The user's click changes Down first and then fires OnClick; SetDown fires nothing.
class TSpeedButton : public TControl
{
public:
    explicit TSpeedButton(TComponent* AOwner);

    // Drawn centred; every pixel of the colour of its bottom-left pixel is left out.
    TBitmap& Glyph() { return glyph; }

    // An arrow, filled and centred, drawn as large as the button allows, in place of the caption.
    TButtonArrow Arrow() const { return arrow; }
    void SetArrow(TButtonArrow value);

    int GroupIndex() const { return groupIndex; }
    // Setting it to 0 raises the button.
    void SetGroupIndex(int value);
    bool AllowAllUp() const { return allowAllUp; }
    void SetAllowAllUp(bool value) { allowAllUp = value; }

    // Only a button of a group can be down, and only with AllowAllUp can a down button be raised.
    bool Down() const { return down; }
    void SetDown(bool value);

    // Inside the layer: the user released the left button over the button after pressing it.
    void UserClick();

private:
    TBitmap glyph;
    TButtonArrow arrow = baNone;
    int groupIndex = 0;
    bool allowAllUp = false;
    bool down = false;
};

// A push button that shows a picture to the left of its caption, at the picture's own size; every
// pixel of the colour of the picture's bottom-left pixel is left out, so the button's face shows
// there.
class TBitBtn : public TButton
{
public:
    using TButton::TButton;

    const TBitmap& Glyph() const { return glyph; }
    // Takes a copy of the picture and shows it at once.
    void SetGlyph(const TBitmap& value);

private:
    TBitmap glyph;
};
