// The print preview window: pages, zoom, fitting, held-key scrolling and its saved position. The
// score prints one bar a system with the notation staff: two systems on the first page and three on
// the others, so eight bars make three pages.
#include "LayoutFixture.h"
#include "dialogs/DlgApercuAvImp.h"
#include "dialogs/DlgPref.h"
#include "platform/os/Paths.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/IniFiles.h"
#include "platform/vcl/Printers.h"
#include "platform/vcl/SimulatedInput.h"
#include "platform/vcl/VirtualKeys.h"
#include "render/uImpression.h"
#include "shell/uConfig.h"
#include "shell/uCursors.h"
#include "tests/support/TempProgramFolder.h"

#include <memory>
#include <string>

namespace {

class PrintPreviewTest : public LayoutFixture
{
protected:
    void SetUp() override
    {
        LayoutFixture::SetUp();
        ForceDirectories(Folder.File("data")); // where the settings file lives
        ParamImp = TZoneImpression();
        ParamImp.ScreenRendering = true;
        ParamImp.ForcerNbMesuresParLigne = 1;
        Affichage->ShowNotation = 1;
        GrowTo(8);
        ResetPrintLayout();
        // As the main window does before any preview opens.
        RegisterProgramCursors();
        Preview = std::make_unique<TFApercuAvImp>(nullptr);
        Preview->SetBounds(0, 0, 800, 600);
        Preview->FormActivate();
    }
    void TearDown() override
    {
        Preview.reset();
        SetModalResponder(nullptr);
        ParamImp = TZoneImpression();
        LayoutFixture::TearDown();
    }

    TControlScrollBar& Vertical() { return Preview->ScrollBox1->VertScrollBar(); }
    TControlScrollBar& Horizontal() { return Preview->ScrollBox1->HorzScrollBar(); }
    void Tick(int times)
    {
        for (int i = 0; i < times; ++i)
            Preview->KeyScrollTimer->OnTimer(nullptr);
    }

    TempProgramFolder Folder;
    std::unique_ptr<TFApercuAvImp> Preview;
};

TEST_F(PrintPreviewTest, PagesStopAtTheFirstAndOnceKnownAtTheLast)
{
    EXPECT_EQ(Preview->CurrentPage, 1);
    EXPECT_EQ(Preview->LastPage, 0);
    Preview->BT_PagePrecClick();
    EXPECT_EQ(Preview->CurrentPage, 1);

    Preview->BT_Page_SuivClick();
    Preview->BT_Page_SuivClick();
    EXPECT_EQ(Preview->CurrentPage, 3);
    EXPECT_EQ(Preview->LastPage, 3); // page 3 ended the score
    EXPECT_EQ(Preview->Lib_Page->Caption(), "3");
    Preview->BT_Page_SuivClick();
    EXPECT_EQ(Preview->CurrentPage, 3);
}

TEST_F(PrintPreviewTest, TheLastPageStaysKnownWhenPagingBack)
{
    Preview->BT_Page_SuivClick();
    Preview->BT_Page_SuivClick();
    ASSERT_EQ(Preview->LastPage, 3);
    // Pages 2 and 1 do not end the score, which tells nothing new about where it ends.
    for (int page : {2, 1}) {
        Preview->BT_PagePrecClick();
        EXPECT_EQ(Preview->CurrentPage, page);
        EXPECT_EQ(Preview->LastPage, 3) << page;
    }
}

TEST_F(PrintPreviewTest, LandscapePaperTurnsThePage)
{
    Printer().SetLandscape(true);
    Preview->FormActivate();
    Printer().SetLandscape(false);
    EXPECT_EQ(Preview->PageWidth, 1080);
    EXPECT_EQ(Preview->PageHeight, 752);
    EXPECT_EQ(Preview->Image->Picture().Width(), 1080);
    EXPECT_EQ(Preview->Image->Picture().Height(), 752);
}

TEST_F(PrintPreviewTest, APagePastTheEndShowsTheLastAndMakesItKnown)
{
    Preview->CurrentPage = 7;
    Preview->RenderPage();
    EXPECT_EQ(Preview->LastPage, 3);
}

TEST_F(PrintPreviewTest, ZoomStaysBetweenItsLimits)
{
    struct Case
    {
        double From;
        void (TFApercuAvImp::*Click)();
        double To;
    };
    for (const Case c :
         {Case{1.8, &TFApercuAvImp::BT_ZoomInClick, 2}, Case{2, &TFApercuAvImp::BT_ZoomInClick, 2},
          Case{1, &TFApercuAvImp::BT_ZoomInClick, 1.3}, Case{1.3, &TFApercuAvImp::BT_ZoomOutClick, 1},
          Case{0.18, &TFApercuAvImp::BT_ZoomOutClick, 0.15},
          Case{0.15, &TFApercuAvImp::BT_ZoomOutClick, 0.15}}) {
        SCOPED_TRACE(c.From);
        ParamImp.Zoom = c.From;
        (Preview.get()->*c.Click)();
        EXPECT_NEAR(ParamImp.Zoom, c.To, 1e-12);
    }
    // The picture follows: 752 x 0.15 = 112.8 wide, 112.8 x 1080 / 752 = 162 high, rounded.
    EXPECT_EQ(Preview->Image->Width(), 113);
    EXPECT_EQ(Preview->Image->Picture().Width(), 113);
    EXPECT_EQ(Preview->Image->Height(), 162);
}

TEST_F(PrintPreviewTest, FittingUsesTheScrollBoxClientArea)
{
    // At zoom 1 the page (with its 14-pixel margin, 766 x 1094) is taller than the box: the
    // vertical bar shows and takes 17 pixels of its width.
    const int width = Preview->ScrollBox1->Width() - 17;
    const int height = Preview->ScrollBox1->Height();
    ASSERT_EQ(Preview->ScrollBox1->ClientWidth(), width);
    Preview->BT_PageWidthClick();
    EXPECT_NEAR(ParamImp.Zoom, (width - 20) / 752.0, 1e-12);

    ParamImp.Zoom = 1;
    Preview->ApplyZoom();
    Preview->BT_FullScreenClick();
    EXPECT_NEAR(ParamImp.Zoom, std::min((width - 14) / 752.0, (height - 14) / 1080.0), 1e-12);
}

TEST_F(PrintPreviewTest, ASmallPageIsCentredAndALargeOneStartsTenPixelsIn)
{
    // The box fills the 800 x 600 window below the 37-pixel button bar. At zoom 0.2 the page is
    // 150 x 215 and no bar shows: (800 - 150) / 2 = 325, (563 - 215) / 2 = 174.
    ASSERT_EQ(Preview->ScrollBox1->Width(), 800);
    ASSERT_EQ(Preview->ScrollBox1->Height(), 563);
    ParamImp.Zoom = 0.2;
    Preview->ApplyZoom();
    EXPECT_EQ(Preview->Image->Left(), 325);
    EXPECT_EQ(Preview->Image->Top(), 174);
    ParamImp.Zoom = 2;
    Preview->ApplyZoom();
    EXPECT_EQ(Preview->Image->Left(), 10);
    EXPECT_EQ(Preview->Image->Top(), 10);
    // The shadows lie right of and below the page, 2 pixels in.
    EXPECT_EQ(Preview->BordD->Left(), 10 + Preview->Image->Width());
    EXPECT_EQ(Preview->BordD->Top(), 12);
    EXPECT_EQ(Preview->BordB->Left(), 12);
    EXPECT_EQ(Preview->BordB->Top(), 10 + Preview->Image->Height());
}

TEST_F(PrintPreviewTest, AnOpenHandOverThePageClosesWhileItDragsThePage)
{
    const auto shownAs = [](TCursor cursor) {
        TPanel panel(nullptr);
        panel.SetCursor(cursor);
        return ShownCursor(panel).Picture;
    };
    ASSERT_NE(shownAs(crHandFlat), shownAs(crHandGrab));
    ParamImp.Zoom = 2;
    Preview->ApplyZoom();
    Preview->Show();
    EXPECT_EQ(ShownCursor(*Preview->Image).Picture, shownAs(crHandFlat));
    SimulateMouse(*Preview->Image, maDown, mbLeft, 0, Point(200, 200));
    SimulateMouse(*Preview->Image, maMove, mbLeft, ssLeft, Point(180, 170));
    EXPECT_TRUE(Preview->Image->Dragging());
    EXPECT_EQ(ShownCursor(*Preview->Image).Picture, shownAs(crHandGrab));
    SimulateMouse(*Preview->Image, maUp, mbLeft, ssLeft, Point(180, 170));
    EXPECT_EQ(ShownCursor(*Preview->Image).Picture, shownAs(crHandFlat));
}

TEST_F(PrintPreviewTest, AHeldKeyScrollsTwoPixelsAStepUntilReleasedAndStopsAtTheEdge)
{
    Preview->FormKeyDown(VK_NEXT);
    EXPECT_TRUE(Preview->KeyScrollTimer->Enabled());
    Tick(3);
    EXPECT_EQ(Vertical().Position(), 6);
    // The page is 1094 high with its margin: it cannot scroll past the box's bottom.
    const int end = Vertical().Range() - Preview->ScrollBox1->ClientHeight();
    Tick(1000);
    EXPECT_EQ(Vertical().Position(), end);
    Preview->FormKeyUp();
    EXPECT_FALSE(Preview->KeyScrollTimer->Enabled());

    Preview->FormKeyDown(VK_PRIOR);
    Tick(2);
    EXPECT_EQ(Vertical().Position(), end - 4);
    Preview->FormKeyUp();
    // Home at the left edge stays there.
    Preview->FormKeyDown(VK_HOME);
    Tick(5);
    EXPECT_EQ(Horizontal().Position(), 0);
    Preview->FormKeyUp();
}

TEST_F(PrintPreviewTest, ThePositionIsSavedAndReadBackThroughTheSettingsFile)
{
    Preview->SetBounds(30, 40, 640, 480);
    Preview->SaveWindowPosition();
    EXPECT_EQ(TMemIniFile(SettingsFilePath()).ReadString("Window Position", "PrintPreview", ""),
              "30,40,640,480,0");
    Preview.reset();
    Preview = std::make_unique<TFApercuAvImp>(nullptr);
    EXPECT_EQ(Preview->Left(), 30);
    EXPECT_EQ(Preview->Top(), 40);
    EXPECT_EQ(Preview->Width(), 640);
    EXPECT_EQ(Preview->Height(), 480);
}

TEST_F(PrintPreviewTest, PositionValuesAreReadOnlyWhenWellFormed)
{
    struct Case
    {
        const char* Value;
        bool Read;
        bool Maximised;
    };
    for (const Case c : {Case{"10,20,800,600,1", true, true}, Case{"10,20,800,600,0", true, false},
                         Case{"10,20,800,600,1,", true, false}, Case{"10,20,800,600", false, false},
                         Case{"10,x,800,600,1", false, false}, Case{"", false, false}}) {
        SCOPED_TRACE(c.Value);
        int left = -1, top = -1, width = -1, height = -1;
        bool maximised = false;
        EXPECT_EQ(ParsePreviewPosition(c.Value, left, top, width, height, maximised), c.Read);
        if (c.Read) {
            EXPECT_EQ(left, 10);
            EXPECT_EQ(height, 600);
            EXPECT_EQ(maximised, c.Maximised);
        }
    }
}

TEST_F(PrintPreviewTest, ThePreferencesOpenOnTheirPrintingPageAndOkCountsThePagesAgain)
{
    Preview->BT_Page_SuivClick();
    Preview->BT_Page_SuivClick();
    ASSERT_EQ(Preview->LastPage, 3);
    Preview->BT_PagePrecClick();
    bool onPrinting = false;
    SetModalResponder([&](TForm& form) {
        auto& preferences = dynamic_cast<TFPref&>(form);
        onPrinting = preferences.PageControle->ActivePage() == preferences.Printing;
        return mrOk;
    });
    Preview->BT_SetupClick();
    EXPECT_TRUE(onPrinting);
    // The settings may have changed the pages: the count is forgotten until a render reaches the end.
    EXPECT_EQ(Preview->LastPage, 0);
}

TEST_F(PrintPreviewTest, ExtremePrintSettingsFromThePreferencesStillPreview)
{
    for (const char* size : {"0", "999"}) {
        SCOPED_TRACE(size);
        SetModalResponder([size](TForm& form) {
            auto& preferences = dynamic_cast<TFPref&>(form);
            preferences.SelectedArea_Prt->SetChecked(true);
            for (TEdit* edit : {preferences.MargeHautePart_Prt, preferences.MargeBassePart_Prt,
                                preferences.MargeGaucheLignes_Prt, preferences.MargeDroiteLignes_Prt,
                                preferences.Largeur_Prt, preferences.Hauteur_Prt})
                edit->SetText(size);
            preferences.BT_OK->Click();
            return preferences.ModalResult();
        });
        Preview->BT_SetupClick();
        EXPECT_FALSE(ParamImp.FullPage);
        EXPECT_EQ(ParamImp.Largeur_Prt, std::stod(size));
        // The pages are laid out again with these settings, to the end of the score.
        for (int page = 0; page < 20 && Preview->LastPage == 0; ++page)
            Preview->BT_Page_SuivClick();
        EXPECT_GT(Preview->LastPage, 0);
    }
}

} // namespace
