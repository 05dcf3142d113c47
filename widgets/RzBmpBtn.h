#pragma once

#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"

// The five faces of a bitmap button, drawn with TransparentColor left out. Writing a face copies
// the picture; OnChange fires after any write.
class TRzButtonBitmaps
{
public:
    const TBitmap& Up() const { return up; }
    void SetUp(const TBitmap& value) { Store(up, value); }
    const TBitmap& UpAndFocused() const { return upAndFocused; }
    void SetUpAndFocused(const TBitmap& value) { Store(upAndFocused, value); }
    const TBitmap& Disabled() const { return disabled; }
    void SetDisabled(const TBitmap& value) { Store(disabled, value); }
    const TBitmap& Down() const { return down; }
    void SetDown(const TBitmap& value) { Store(down, value); }
    const TBitmap& StayDown() const { return stayDown; }
    void SetStayDown(const TBitmap& value) { Store(stayDown, value); }

    TColor TransparentColor() const { return transparentColor; }
    void SetTransparentColor(TColor value);

    TNotifyEvent OnChange;

private:
    void Store(TBitmap& face, const TBitmap& value);
    void Changed();

    TBitmap up;
    TBitmap upAndFocused;
    TBitmap disabled;
    TBitmap down;
    TBitmap stayDown;
    TColor transparentColor = clOlive;
};

// No border (what lies below shows around the picture), a black frame of one pixel, or a raised
// button face.
enum TButtonBorder
{
    bbNone,
    bbSingle,
    bbButton
};

// The picture at its size beside the caption; the button sized to the picture; the picture
// stretched over the face; the picture tiled over the face.
enum TBtnSize
{
    bszNeither,
    bszButtonToBitmap,
    bszStretchToButton,
    bszTileToButton
};

// The look of the raised face: the new one (a bevel of one pixel) or the old one (two pixels).
enum TButtonStyle
{
    bsAutoDetect,
    bsWin31,
    bsNew
};

// What the button sends every control of its parent when it goes down in a group: WParam is the
// group index, LParam the button.
constexpr UINT CM_GROUPBUTTONDOWN = 0x2420;

// A push button whose face is a picture. Buttons of one parent with the same GroupIndex other than
// 0 form a group in which a click leaves the button down and raises the others. The caption's
// accelerator ("&Apply": Alt+A) clicks an enabled button.
class TRzBmpButton : public TCustomControl
{
public:
    explicit TRzBmpButton(TComponent* AOwner);

    TRzButtonBitmaps& Bitmaps() { return bitmaps; }

    TButtonBorder ButtonBorder() const { return buttonBorder; }
    void SetButtonBorder(TButtonBorder value);
    TBtnSize ButtonSize() const { return buttonSize; }
    void SetButtonSize(TBtnSize value);
    TButtonStyle ButtonStyle() const { return buttonStyle; }
    void SetButtonStyle(TButtonStyle value);
    TColor Color() const { return color; }
    void SetColor(TColor value) { Store(color, value); }
    TButtonLayout Layout() const { return layout; }
    void SetLayout(TButtonLayout value) { Store(layout, value); }
    // The picture's and caption's distance from the edge; -1 centres them. Below -1 is ignored.
    int Margin() const { return margin; }
    void SetMargin(int value);
    // The gap between picture and caption; -1 spreads them.
    int Spacing() const { return spacing; }
    void SetSpacing(int value) { Store(spacing, value); }
    int GroupIndex() const { return groupIndex; }
    void SetGroupIndex(int value);
    // Only a button of a group stays down.
    bool Down() const { return down; }
    void SetDown(bool value);
    bool AllowAllUp() const { return allowAllUp; }
    void SetAllowAllUp(bool value);
    bool ShowDownPattern() const { return showDownPattern; }
    void SetShowDownPattern(bool value) { Store(showDownPattern, value); }
    bool ShowFocus() const { return showFocus; }
    void SetShowFocus(bool value) { Store(showFocus, value); }
    TModalResult ModalResult() const { return modalResult; }
    void SetModalResult(TModalResult value) { modalResult = value; }

    // Gives the owning form the button's ModalResult, then fires OnClick.
    void Click() override;

protected:
    void Paint() override;
    void DefaultHandler(TMessage& Message) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    // Enter clicks; Space presses the button as the left button does, and the key's release
    // releases it as a click.
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyUp(WORD& Key, TShiftState Shift) override;

private:
    // The face shown: up, disabled, pressed, or staying down in its group.
    enum TFaceState
    {
        stUp,
        stDisabled,
        stPressed,
        stStaysDown
    };

    template <class T> void Store(T& field, T value)
    {
        if (field == value)
            return;
        field = value;
        Invalidate();
    }
    bool NewLook() const { return buttonStyle != bsWin31; }
    void FitToBitmap();
    void AnnounceGroup();
    // Shows an enabled button pressed, unless it stays down, and follows the mouse or the key.
    void Press();
    // Ends following the mouse or the key: clicked when released on the button.
    void Release(bool clicked);
    void FinishPress(bool clicked);
    const TBitmap* Face();
    void DrawPicture(const TBitmap& picture, const TRect& face, const TRect& laidOut);

    TRzButtonBitmaps bitmaps;
    TBitmap grey;
    TButtonBorder buttonBorder = bbNone;
    TBtnSize buttonSize = bszButtonToBitmap;
    TButtonStyle buttonStyle = bsAutoDetect;
    TColor color = clBtnFace;
    TButtonLayout layout = blGlyphLeft;
    int margin = -1;
    int spacing = 4;
    int groupIndex = 0;
    bool down = false;
    bool allowAllUp = false;
    bool showDownPattern = true;
    bool showFocus = true;
    TModalResult modalResult = mrNone;
    TFaceState state = stUp;
    bool tracking = false;
};
