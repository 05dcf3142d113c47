#include "dialogs/DlgApercuAvImp.h"

#include "dialogs/uDialogueValide.h"
#include "render/uDessinOutils.h"
#include "render/uImpression.h"
#include "render/uImpressionPage.h"
#include "score/Variables.h"
#include "score/uHourglass.h"
#include "shell/uConfig.h"

TFApercuAvImp::TFApercuAvImp(TComponent* AOwner)
    : TForm(AOwner), BT_OK(new TButton(this)), Image(new TImage(this))
{
    ShapeDialog(this, "Print Preview", 800, 700);
    BT_OK->SetParent(this);
    BT_OK->SetCaption("&Close");
    BT_OK->SetCancel(true);
    BT_OK->SetModalResult(mrOk);
    BT_OK->SetBounds(8, 8, 75, 25);
    Image->SetParent(this);
    OnActivate = [this](TObject*) {
        const int width = Rnd(PageWidth * ParamImp.Zoom);
        const int height = Rnd(width * static_cast<double>(PageHeight) / PageWidth);
        Image->SetBounds(8, 40, width, height);
        Image->Picture().SetSize(width, height);
        RenderPage();
    };
    Config->PrintPreviewOpen = true;
}

TFApercuAvImp::~TFApercuAvImp()
{
    Config->PrintPreviewOpen = false;
}

void TFApercuAvImp::RenderPage()
{
    const THourglass busy;
    TBitmap& page = Image->Picture();
    const int last =
        RenderPrintPage(page.Canvas(), page.Width(), page.Height(), CurrentPage, [this] { ClearPage(); });
    if (last > 0)
        LastPage = last;
    Image->Invalidate();
}

void TFApercuAvImp::ClearPage()
{
    TCanvas& canvas = Image->Picture().Canvas();
    canvas.Pen().SetColor(clBlack);
    canvas.Pen().SetStyle(psSolid);
    canvas.Pen().SetWidth(1);
    canvas.Brush().SetColor(clWhite);
    canvas.Brush().SetStyle(bsSolid);
    canvas.Rectangle(0, 0, Image->Picture().Width() + 1, Image->Picture().Height() + 1);
}
