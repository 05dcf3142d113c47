/*
 * Draws a push button from up to five pictures and turns mouse and keyboard input into clicks.
 * Every write to the pictures fires a change event that the button uses to refit and redraw
 * itself. Mouse and Space input runs through Press, Release and FinishPress, which share the
 * tracking flag and the shown state; Paint then picks a picture for that state and lays it out
 * with the caption. Buttons in a group keep each other in step through a message sent to all
 * controls of the parent, so down and allowAllUp must be set before it goes out.
 */
#include "widgets/RzBmpBtn.h"

#include "platform/ui/DrawText.h"
#include "platform/ui/Edges.h"
#include "platform/ui/Messages.h"
#include "platform/ui/VirtualKeys.h"
#include "widgets/RzCommon.h"
#include "widgets/RzGrafx.h"

namespace {

// A face without width or height counts as not supplied; the fallbacks in Face and the sizing in
// FitToBitmap rest on this test.
bool IsEmpty(const TBitmap& bitmap)
{
    return bitmap.Width() <= 0 || bitmap.Height() <= 0;
}

// The disabled look of a picture: its ink (every pixel that is not white) in the shadow colour, with
// a highlight below and to the right of it, on the button face.
void MakeGreyFace(TBitmap& grey, const TBitmap& picture)
{
    const int width = picture.Width();
    const int height = picture.Height();
    grey.SetSize(width, height);
    TCanvas& canvas = grey.Canvas();
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(ColorToRGB(clBtnFace));
    canvas.FillRect(Rect(0, 0, width, height));
    TBitmap ink;
    ink.AssignMask(picture, clWhite, clWhite, clBlack);
    // The highlight goes one pixel down and right with black left out. The shadow pass must follow
    // it, so that the shadow wins where the two overlap.
    canvas.DrawTransparent(Rect(1, 1, width + 1, height + 1), ink, Rect(0, 0, width, height), clBlack);
    ink.AssignMask(picture, clWhite, clBtnShadow, clWhite);
    canvas.DrawTransparent(Rect(0, 0, width, height), ink, Rect(0, 0, width, height), clWhite);
}

// Where the picture and the caption lie along one axis of a face size long: their offsets from the
// face's start. first is true when the picture comes first (left or top).
struct TPlaces
{
    int picture;
    int caption;
};
// A margin or spacing of -1 is worked out here. With size 80, picture 16 and caption 30, margin -1
// and spacing 4 give margin 40 - 25 = 15, so the picture lies at 15 and the caption at 35. With
// both at -1, each of the three gaps is 34 / 3 = 11.
TPlaces PlaceAlong(int size, int picture, int caption, int margin, int spacing, bool first)
{
    if (margin == -1) {
        if (spacing == -1) {
            margin = spacing = (size - picture - caption) / 3;
        } else {
            margin = size / 2 - (picture + spacing + caption) / 2;
        }
    } else if (spacing == -1) {
        // Centres the caption in what the margin and picture leave: with size 80, margin 5,
        // picture 16 and caption 30 the gap is 29 - 15 = 14, so the caption starts at 35.
        spacing = (size - margin - picture) / 2 - caption / 2;
    }
    if (first)
        return TPlaces{margin, margin + picture + spacing};
    // With the picture last, the margin counts from the far end: size 80, margin 15, picture 16,
    // spacing 4 and caption 30 put the picture at 49 and the caption at 15.
    const int at = size - margin - picture;
    return TPlaces{at, at - spacing - caption};
}

} // namespace

void TRzButtonBitmaps::SetTransparentColor(TColor value)
{
    transparentColor = value;
    Changed();
}

void TRzButtonBitmaps::Store(TBitmap& face, const TBitmap& value)
{
    // Writing a face onto itself skips the copy but still notifies.
    if (&face != &value)
        face.Assign(value);
    Changed();
}

void TRzButtonBitmaps::Changed()
{
    if (OnChange)
        OnChange(nullptr);
}

TRzBmpButton::TRzBmpButton(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetBounds(0, 0, 80, 30);
    SetSeeThrough(true);
    // The button decides on its release whether it was clicked: a press that left it does not click.
    SetClickOnRelease(false);
    // This handler is what makes the button follow its pictures; code that puts another one in
    // Bitmaps().OnChange takes over both the refit and the redraw.
    bitmaps.OnChange = [this](TObject*) {
        if (buttonSize == bszButtonToBitmap)
            FitToBitmap();
        Invalidate();
    };
}

void TRzBmpButton::SetButtonBorder(TButtonBorder value)
{
    buttonBorder = value;
    // Without a border Paint fills no background, so the parent has to show through.
    SetSeeThrough(value == bbNone);
    FitToBitmap();
    Invalidate();
}

void TRzBmpButton::SetButtonSize(TBtnSize value)
{
    buttonSize = value;
    FitToBitmap();
    Invalidate();
}

void TRzBmpButton::SetButtonStyle(TButtonStyle value)
{
    buttonStyle = value;
    FitToBitmap();
    Invalidate();
}

void TRzBmpButton::SetMargin(int value)
{
    if (value >= -1)
        Store(margin, value);
}

void TRzBmpButton::SetGroupIndex(int value)
{
    groupIndex = value;
    // The announcement also hands this button's allowAllUp to the group it joins and, if this
    // button is down, raises the others there.
    AnnounceGroup();
}

void TRzBmpButton::SetAllowAllUp(bool value)
{
    allowAllUp = value;
    AnnounceGroup();
}

void TRzBmpButton::SetDown(bool value)
{
    if (groupIndex == 0)
        value = false;
    // While allowAllUp is false a button that is down refuses to be raised from here; it goes up
    // only when another button of the group goes down.
    if (value == down || (down && !allowAllUp))
        return;
    down = value;
    state = down ? stStaysDown : stUp;
    Invalidate();
    // Receivers read down from the sender, so it is set first. Going up concerns no other button
    // and is not announced.
    if (down)
        AnnounceGroup();
}

void TRzBmpButton::FitToBitmap()
{
    if (buttonSize != bszButtonToBitmap || IsEmpty(bitmaps.Up()))
        return;
    // The Up picture alone sets the size, and the other faces are stretched to it. A 16 x 16
    // picture with a raised border makes the button 20 x 20 in the new look and 22 x 22 in the
    // old.
    const int border = buttonBorder == bbNone ? 0 : buttonBorder == bbSingle ? 1 : NewLook() ? 2 : 3;
    SetBounds(Left(), Top(), bitmaps.Up().Width() + 2 * border, bitmaps.Up().Height() + 2 * border);
}

void TRzBmpButton::AnnounceGroup()
{
    if (groupIndex == 0 || !Parent())
        return;
    TWinControl& parent = *Parent();
    for (int i = 0; i < parent.ControlCount(); ++i)
        parent.Controls(i)->Perform(CM_GROUPBUTTONDOWN, static_cast<WPARAM>(groupIndex),
                                    reinterpret_cast<LPARAM>(this));
}

void TRzBmpButton::DefaultHandler(TMessage& Message)
{
    switch (Message.Msg) {
    case CM_GROUPBUTTONDOWN:
        break;
    case CM_DIALOGCHAR:
        if (Enabled() && IsAccelerator(static_cast<WORD>(Message.WParam), Caption())) {
            Click();
            Message.Result = 1;
        }
        return;
    // Both the focused picture and the focus rectangle depend on the focus, so gaining or losing
    // it needs a redraw.
    case CM_ENTER:
    case CM_EXIT:
    // The caption is part of the face: a button already shown draws a new one at once.
    case CM_TEXTCHANGED:
        Invalidate();
        TCustomControl::DefaultHandler(Message);
        return;
    default:
        TCustomControl::DefaultHandler(Message);
        return;
    }
    // LParam is taken to be a TRzBmpButton without a check, so whoever sends this message must
    // pass one.
    const auto* sender = reinterpret_cast<const TRzBmpButton*>(Message.LParam);
    if (sender == this || groupIndex == 0 || Message.WParam != static_cast<WPARAM>(groupIndex))
        return;
    // A sender that is up only passes on its settings. The fields are written directly because
    // SetDown would refuse to raise this button while allowAllUp is false.
    if (sender->down && down) {
        down = false;
        state = stUp;
        Invalidate();
    }
    // Copied without SetAllowAllUp, which would announce again and set the buttons answering each
    // other.
    allowAllUp = sender->allowAllUp;
}

void TRzBmpButton::Click()
{
    // The form gets the result before OnClick runs, so the handler can still change it. A
    // modalResult of mrNone is written too.
    if (TForm* form = GetParentForm(this))
        form->SetModalResult(modalResult);
    TCustomControl::Click();
}

void TRzBmpButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Enabled() && !down && !Focused() && CanFocus())
        SetFocus();
    if (Button == mbLeft)
        Press();
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TRzBmpButton::Press()
{
    if (!Enabled())
        return;
    if (!down) {
        state = stPressed;
        Repaint();
    }
    // A button that is down is tracked as well, without a change of look, so that a second click
    // can raise it when allowAllUp permits.
    tracking = true;
}

void TRzBmpButton::Release(bool clicked)
{
    // KeyUp calls this for whichever key is released, so a release without a preceding Press must
    // do nothing.
    if (!tracking)
        return;
    tracking = false;
    state = stUp;
    FinishPress(clicked);
}

void TRzBmpButton::MouseMove(TShiftState Shift, int X, int Y)
{
    if (tracking) {
        const bool inside = X >= 0 && X < ClientWidth() && Y >= 0 && Y <= ClientHeight();
        // Dragging off a pressed button shows it up and dragging back shows it pressed again; one
        // that stays down keeps its look throughout.
        const TFaceState wanted = down ? stStaysDown : inside ? stPressed : stUp;
        if (wanted != state) {
            state = wanted;
            Repaint();
        }
    }
    TCustomControl::MouseMove(Shift, X, Y);
}

void TRzBmpButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    Release(X >= 0 && X < ClientWidth() && Y >= 0 && Y <= ClientHeight());
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TRzBmpButton::KeyDown(WORD& Key, TShiftState Shift)
{
    TCustomControl::KeyDown(Key, Shift);
    // Enter goes straight to Click and leaves the group's down state alone, while Space passes
    // through Release and FinishPress, which toggle it.
    if (Key == VK_RETURN)
        Click();
    else if (Key == VK_SPACE)
        Press();
}

void TRzBmpButton::KeyUp(WORD& Key, TShiftState Shift)
{
    TCustomControl::KeyUp(Key, Shift);
    Release(true);
}

void TRzBmpButton::FinishPress(bool clicked)
{
    // The toggle comes before Click, so an OnClick handler sees the new Down. If SetDown refuses
    // to raise the button, down is still true and the state that Release set to up is put back.
    if (groupIndex != 0) {
        if (clicked)
            SetDown(!down);
        if (down)
            state = stStaysDown;
    }
    Invalidate();
    if (clicked)
        Click();
}

// Returns null when there is nothing to draw. A missing StayDown picture falls back to Down, and
// that to Up; a missing Disabled picture is replaced by a grey one made anew from Up at each call.
const TBitmap* TRzBmpButton::Face()
{
    const TBitmap& up = bitmaps.Up();
    switch (state) {
    case stDisabled:
        if (!IsEmpty(bitmaps.Disabled()))
            return &bitmaps.Disabled();
        if (IsEmpty(up))
            return nullptr;
        MakeGreyFace(grey, up);
        return &grey;
    case stUp:
        if (Focused() && showFocus && !IsEmpty(bitmaps.UpAndFocused()))
            return &bitmaps.UpAndFocused();
        break;
    case stStaysDown:
        if (!IsEmpty(bitmaps.StayDown()))
            return &bitmaps.StayDown();
        [[fallthrough]];
    case stPressed:
        if (!IsEmpty(bitmaps.Down()))
            return &bitmaps.Down();
        break;
    }
    return IsEmpty(up) ? nullptr : &up;
}

void TRzBmpButton::DrawPicture(const TBitmap& picture, const TRect& face, const TRect& laidOut)
{
    TCanvas& canvas = Canvas();
    const TColor transparent = bitmaps.TransparentColor();
    switch (buttonSize) {
    case bszNeither:
        DrawStretchedTransparent(canvas, picture, laidOut, transparent);
        break;
    case bszButtonToBitmap:
    case bszStretchToButton:
        DrawStretchedTransparent(canvas, picture, face, transparent);
        break;
    case bszTileToButton:
        DrawTiledTransparent(canvas, picture, face, transparent);
        break;
    }
}

void TRzBmpButton::Paint()
{
    // The state catches up with Enabled here, before Face and the borders read it. Disabling also
    // drops a press in progress, so its release no longer clicks.
    if (!Enabled()) {
        state = stDisabled;
        tracking = false;
    } else if (state == stDisabled) {
        state = stUp;
    }
    const int bevel = NewLook() ? 1 : 2;
    const bool pushed = state == stPressed || state == stStaysDown;
    TCanvas& canvas = Canvas();
    canvas.Brush().SetStyle(bsSolid);
    TRect face = Rect(0, 0, Width(), Height());
    switch (buttonBorder) {
    case bbNone:
        break;
    case bbSingle:
        canvas.Brush().SetColor(ColorToRGB(color));
        canvas.FillRect(face);
        canvas.Brush().SetColor(clBlack);
        canvas.FrameRect(face);
        face = Rect(face.Left + 1, face.Top + 1, face.Right - 1, face.Bottom - 1);
        break;
    case bbButton: {
        canvas.Brush().SetColor(ColorToRGB(color));
        canvas.FillRect(face);
        TRect edge = face;
        DrawEdge(canvas, edge, pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
        face = Rect(face.Left + 1, face.Top + 1, face.Right - 1, face.Bottom - 1);
        break;
    }
    }
    if (state == stStaysDown && buttonBorder != bbNone) {
        const int pull = NewLook() ? 2 : 1;
        const TRect pattern =
            Rect(face.Left - bevel, face.Top - bevel, face.Right - pull + bevel, face.Bottom - pull + bevel);
        if (showDownPattern) {
            FillDither(canvas, pattern, clBtnFace, clWhite);
        } else {
            canvas.Brush().SetColor(ColorToRGB(color));
            canvas.FillRect(pattern);
        }
    }

    const TBitmap* picture = Face();
    // Only a picture at its own size takes room in the layout. A stretched or tiled one counts as
    // zero, so a 30-pixel caption on an 80-pixel face is centred over it at 40 - 15 = 25.
    const TSize pictureSize =
        picture && buttonSize == bszNeither ? TSize{picture->Width(), picture->Height()} : TSize{0, 0};
    canvas.Font().Assign(Font());
    const TSize captionSize =
        Caption().empty() ? TSize{0, 0} : canvas.TextExtent(StripAccelerators(Caption()).text);
    const bool horizontal = layout == blGlyphLeft || layout == blGlyphRight;
    // The gap is dropped when picture or caption is missing, or the remaining one would be off
    // centre.
    const int spaced = pictureSize.cx == 0 || captionSize.cx == 0 ? 0 : spacing;
    const TPlaces along =
        horizontal
            ? PlaceAlong(face.Width(), pictureSize.cx, captionSize.cx, margin, spaced, layout == blGlyphLeft)
            : PlaceAlong(face.Height(), pictureSize.cy, captionSize.cy, margin, spaced, layout == blGlyphTop);
    const auto across = [&](int size, int own) { return size / 2 - own / 2; };
    const TPoint pictureAt = horizontal ? TPoint{along.picture, across(face.Height(), pictureSize.cy)}
                                        : TPoint{across(face.Width(), pictureSize.cx), along.picture};
    const TPoint captionAt = horizontal ? TPoint{along.caption, across(face.Height(), captionSize.cy)}
                                        : TPoint{across(face.Width(), captionSize.cx), along.caption};

    if (picture) {
        const int x = face.Left + pictureAt.X;
        const int y = face.Top + pictureAt.Y;
        DrawPicture(*picture, face, Rect(x, y, x + pictureSize.cx, y + pictureSize.cy));
    }
    // The focus rectangle is skipped too when there is no caption.
    if (Caption().empty())
        return;
    const int x = face.Left + captionAt.X;
    const int y = face.Top + captionAt.Y;
    const TRect caption = Rect(x, y, x + captionSize.cx, y + captionSize.cy);
    // A clear brush keeps the text from painting a background over the picture.
    canvas.Brush().SetStyle(bsClear);
    if (state == stDisabled) {
        canvas.Font().SetColor(clWhite);
        DrawText(canvas, Caption(), OffsetRect(caption, 1, 1), DT_LEFT);
        canvas.Font().SetColor(static_cast<TColor>(0x808080));
    }
    DrawText(canvas, Caption(), caption, DT_LEFT);
    if (Focused() && showFocus) {
        canvas.Brush().SetStyle(bsSolid);
        canvas.Brush().SetColor(ColorToRGB(clBtnFace));
        const TRect inside = InsetRect(face, 2);
        canvas.DrawFocusRect(!NewLook()           ? InsetRect(caption, -1)
                             : state == stPressed ? OffsetRect(inside, -1, -1)
                                                  : inside);
    }
}
