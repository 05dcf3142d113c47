// A window to look at: a skin of its own making on a shaped form, with bitmap buttons on it. The
// skin's ground (magenta) is cut out of the window, and so is a round hole in its body; the buttons'
// olive pixels show the skin below them. Pressing anywhere on the skin drags the window. It stands
// at (100, 80) on the screen until it is closed. With the argument --whole the window keeps its
// rectangle, magenta and all, to compare a screenshot of it with one of the shaped window.

#include "platform/ui/Forms.h"
#include "platform/ui/Toolkit.h"
#include "widgets/RzBmpBtn.h"
#include "widgets/dxfShapedForm.h"

#include <string>

namespace {

constexpr TColor ground = clFuchsia;
constexpr TColor body = static_cast<TColor>(0x804020);

// The picture at the size, all of the colour; its canvas to draw on.
TCanvas& Filled(TBitmap& picture, int width, int height, TColor color)
{
    picture.SetSize(width, height);
    TCanvas& canvas = picture.Canvas();
    canvas.Brush().SetColor(color);
    canvas.FillRect(Rect(0, 0, width, height));
    return canvas;
}

void DrawSkin(TBitmap& skin)
{
    TCanvas& canvas = Filled(skin, 300, 150, ground);
    canvas.Pen().SetColor(body);
    canvas.Brush().SetColor(body);
    canvas.RoundRect(0, 0, 300, 150, 80, 80);
    // The band that a press drags by when only the caption colour moves the window.
    canvas.Brush().SetColor(clYellow);
    canvas.Pen().SetColor(clYellow);
    canvas.Rectangle(60, 10, 240, 30);
    canvas.Pen().SetColor(ground);
    canvas.Brush().SetColor(ground);
    canvas.Ellipse(40, 50, 80, 90);
}

// A string's button: a white ring on olive, which the button leaves out.
void DrawGlyph(TBitmap& glyph)
{
    TCanvas& canvas = Filled(glyph, 27, 26, clOlive);
    canvas.Pen().SetColor(clWhite);
    canvas.Brush().SetColor(clRed);
    canvas.Ellipse(3, 3, 24, 23);
}

} // namespace

int main(int argc, char** argv)
{
    Application->Initialize(argc, argv);
    TForm* form = nullptr;
    Application->CreateForm(form);
    form->SetBounds(100, 80, 300, 150);
    auto* shaped = new TdxfShapedForm(form);
    shaped->SetParent(form);
    // The picture gives the control its size.
    DrawSkin(shaped->Picture());
    shaped->PictureChanged();
    shaped->SetCaptionColor(clYellow);
    shaped->SetActive(argc < 2 || std::string(argv[1]) != "--whole");
    form->SetBorderStyle(bsNone);
    TBitmap glyph;
    DrawGlyph(glyph);
    for (int i = 0; i < 7; ++i) {
        auto* button = new TRzBmpButton(form);
        button->SetParent(form);
        button->SetBounds(100 + i * 27, 100, 27, 26);
        button->Bitmaps().SetUp(glyph);
        button->SetCaption("A");
        button->Font().SetColor(static_cast<TColor>(0xF0FBFF));
        button->OnClick = [form](TObject*) { form->Close(); };
    }
    form->Show();
    Application->Run();
    Application->DestroyComponents();
    FinalizeToolkit();
    return 0;
}
