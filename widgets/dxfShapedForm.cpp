/*
 * Cuts a form's window to the outline of a picture and lets a press on that picture drag it.
 * Switching on scans the picture into row rectangles, shifted to the form's coordinates, and hands
 * them over as the window shape. Switching off hands over an empty list and puts the saved border
 * back.
 */
#include "widgets/dxfShapedForm.h"

#include "platform/ui/Tracking.h"

#include <typeinfo>

namespace {

TForm& OwningForm(TComponent* owner)
{
    // Dereferencing null is undefined, so null is turned into the cast's own exception first.
    if (!owner)
        throw std::bad_cast();
    return dynamic_cast<TForm&>(*owner);
}

} // namespace

std::vector<TRect> ShapeRuns(const TBitmap& picture, TPoint origin)
{
    // The run table grows with the picture: a fixed store would cut a busy skin's outline short.
    std::vector<TRect> runs;
    const int width = picture.Width();
    const int height = picture.Height();
    if (width <= 0 || height <= 0)
        return runs;
    const TCanvas& canvas = picture.Canvas();
    const TColor transparent = canvas.Pixels(0, 0);
    for (int y = 0; y < height; ++y) {
        int x = 0;
        while (x < width) {
            // With T transparent, a row T T X X T X gives the spans 2 to 4 and 5 to 6, right ends
            // excluded.
            while (x < width && canvas.Pixels(x, y) == transparent)
                ++x;
            const int start = x;
            while (x < width && canvas.Pixels(x, y) != transparent)
                ++x;
            // A row ending in transparent pixels leaves start equal to width, which must add no
            // empty rectangle.
            if (x > start)
                runs.push_back(Rect(origin.X + start, origin.Y + y, origin.X + x, origin.Y + y + 1));
        }
    }
    return runs;
}

TdxfShapedForm::TdxfShapedForm(TComponent* AOwner)
    : TImage(AOwner), form(OwningForm(AOwner)), savedBorderStyle(form.BorderStyle())
{
    SetBounds(Left(), Top(), 105, 105);
    SetAutoSize(true);
}

void TdxfShapedForm::SetActive(bool value)
{
    active = value;
    if (active)
        ApplyShape();
    else
        RemoveShape();
}

void TdxfShapedForm::ApplyShape()
{
    savedBorderStyle = form.BorderStyle();
    if (Picture().Width() <= 0 || Picture().Height() <= 0)
        return;
    form.SetBorderStyle(bsNone);
    // Left and Top are relative to the parent: a picture at 10,5 in a panel at 20,30 starts at
    // 30,35.
    TPoint origin{Left(), Top()};
    for (TWinControl* parent = Parent(); parent && parent != &form; parent = parent->Parent()) {
        origin.X += parent->Left();
        origin.Y += parent->Top();
    }
    form.SetWindowShape(ShapeRuns(Picture(), origin));
}

void TdxfShapedForm::RemoveShape()
{
    form.SetWindowShape({});
    form.SetBorderStyle(savedBorderStyle);
}

void TdxfShapedForm::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TImage::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || !active)
        return;
    if (alwaysMove || Picture().Canvas().Pixels(X, Y) == captionColor) {
        // The press has captured the mouse, which must be let go before the system's move loop can
        // take over.
        ReleaseCapture();
        form.Perform(WM_SYSCOMMAND, SC_MOVE | HTCAPTION);
    }
}
