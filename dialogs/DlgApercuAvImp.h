#pragma once

#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

#include <string>

class TScrollBox;

// The print preview window: one printed page at a time as a picture in a scroll box, with page
// navigation, zoom, fitting, dragging the page and scrolling by held keys. The zoom lives in the
// print record, so the next preview starts with it. While the window exists the settings say so
// (PrintPreviewOpen), which the preferences dialog looks at before opening a second preview.
class TFApercuAvImp : public TForm
{
public:
    TPanel* PanelBouton;
    TButton* BT_OK;
    TButton* BT_Setup;
    TButton* BT_PagePrec;
    TLabel* Lib_Page;
    TButton* BT_Page_Suiv;
    TBevel* Bevel1;
    TButton* BT_ZoomIn;
    TButton* BT_ZoomOut;
    TButton* BT_PageWidth;
    TButton* BT_FullScreen;
    TButton* BT_Aide;
    TScrollBox* ScrollBox1;
    TImage* Image;
    // The page's shadows, right and below it.
    TShape* BordD;
    TShape* BordB;
    // Steps the scrolling while a scrolling key is held.
    TTimer* KeyScrollTimer;

    int CurrentPage = 1;
    int LastPage = 0; // 0 while unknown
    // The printer's paper in picture pixels at zoom 1 (A4 until the first activation).
    int PageWidth = 794;
    int PageHeight = 1123;
    int DragStartX = 0;
    int DragStartY = 0;
    bool KeyScrolling = false;
    int KeyScrollStep = 0;
    bool KeyScrollVertical = true;

    explicit TFApercuAvImp(TComponent* AOwner);
    ~TFApercuAvImp() override;

    // Draws page CurrentPage into the picture; learns LastPage when the score ends on it.
    void RenderPage();
    // A white page inside a black border.
    void ClearPage();
    // Sizes the picture (and its bitmap) and the scroll ranges after the zoom, and places the page.
    void ApplyZoom();
    // Centres a page smaller than the scroll box, or places a larger one 10 pixels in from its
    // scrolled corner; the shadows follow.
    void PlacePage();

    void FormActivate();
    void FormKeyDown(WORD key);
    void FormKeyUp();
    void BT_PagePrecClick();
    void BT_Page_SuivClick();
    void BT_ZoomInClick();
    void BT_ZoomOutClick();
    void BT_PageWidthClick();
    void BT_FullScreenClick();
    void BT_SetupClick();
    void BT_AideClick();

    void TranslateCaptions();
    void LoadWindowPosition();
    void SaveWindowPosition();

private:
    // After a change of page: the label, the page, the scroll box back to its corner.
    void ShowPage(int page);
    // After a change of zoom: the picture's size and the page drawn again.
    void Rezoom(double zoom);
    // The page's right-click menu, with the commands of the zoom and page buttons.
    void ShowPopupMenu(TPoint at);
};

// The "Window Position" value of the preview: left, top, width, height and 1 when maximised (else
// 0), joined by commas.
std::string FormatPreviewPosition(int left, int top, int width, int height, bool maximised);
// Reads such a value: false, changing nothing, when it does not hold four whole numbers first.
bool ParsePreviewPosition(const std::string& value, int& left, int& top, int& width, int& height,
                          bool& maximised);
