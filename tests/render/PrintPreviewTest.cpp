// The print preview window: pages, zoom, fitting, held-key scrolling and its saved position. Without
// a printer the paper is A4, 297 mm high: the music ends 10 above its bottom and clear of the footer,
// at 282.56. The score prints one bar a system with the notation staff, bands of 83.75 whose marks
// reach 70 below their top: the systems at 62 and 145.75 on the first page (a third would reach
// 299.5) and three on the others from 25 (25, 108.75, 192.5), so eight bars make three pages.
#include "LayoutFixture.h"
#include "dialogs/DlgApercuAvImp.h"
#include "dialogs/DlgPref.h"
#include "platform/os/Paths.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/IniFiles.h"
#include "platform/ui/Printers.h"
#include "platform/ui/SimulatedInput.h"
#include "platform/ui/VirtualKeys.h"
#include "render/uImpression.h"
#include "render/uImpressionImprimante.h"
#include "render/uImpressionPage.h"
#include "score/uMesurePiste.h"
#include "shell/uConfig.h"
#include "shell/uCursors.h"
#include "tests/support/TempProgramFolder.h"

#include <memory>
#include <string>
#include <vector>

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
    // A4 turned, 297 x 210 mm at 96 / 25.4 pixels a millimetre: 1122.5 and 793.7, rounded.
    EXPECT_EQ(Preview->PageWidth, 1123);
    EXPECT_EQ(Preview->PageHeight, 794);
    EXPECT_EQ(Preview->Image->Picture().Width(), 1123);
    EXPECT_EQ(Preview->Image->Picture().Height(), 794);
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
    // The picture follows: the A4 page of 794 x 1123 at zoom 0.15 is 119.1 wide, rounded 119, and
    // 119 x 1123 / 794 = 168.3 high.
    EXPECT_EQ(Preview->Image->Width(), 119);
    EXPECT_EQ(Preview->Image->Picture().Width(), 119);
    EXPECT_EQ(Preview->Image->Height(), 168);
}

TEST_F(PrintPreviewTest, FittingUsesTheScrollBoxClientArea)
{
    // At zoom 1 the A4 page (with its 14-pixel margin, 808 x 1137) is taller and wider than the
    // box: both bars show and take 17 pixels of its width and of its height.
    const int width = Preview->ScrollBox1->Width() - 17;
    const int height = Preview->ScrollBox1->Height() - 17;
    ASSERT_EQ(Preview->ScrollBox1->ClientWidth(), width);
    Preview->BT_PageWidthClick();
    EXPECT_NEAR(ParamImp.Zoom, (width - 20) / 794.0, 1e-12);

    ParamImp.Zoom = 1;
    Preview->ApplyZoom();
    Preview->BT_FullScreenClick();
    EXPECT_NEAR(ParamImp.Zoom, std::min((width - 14) / 794.0, (height - 14) / 1123.0), 1e-12);
}

TEST_F(PrintPreviewTest, ASmallPageIsCentredAndALargeOneStartsTenPixelsIn)
{
    // The box fills the 800 x 600 window below the 37-pixel button bar. At zoom 0.2 the A4 page is
    // 159 x 225 and no bar shows: (800 - 159) / 2 = 320.5, rounded to the even 320, and
    // (563 - 225) / 2 = 169.
    ASSERT_EQ(Preview->ScrollBox1->Width(), 800);
    ASSERT_EQ(Preview->ScrollBox1->Height(), 563);
    ParamImp.Zoom = 0.2;
    Preview->ApplyZoom();
    EXPECT_EQ(Preview->Image->Left(), 320);
    EXPECT_EQ(Preview->Image->Top(), 169);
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

// What a render left of a page's layout: the first bar of its last system, whether the score ended
// there, and where every beat laid out so far stands, in print units.
struct PageLayout
{
    int LastSystem = 0;
    int LastPage = 0;
    std::vector<double> BeatsX;
};

PageLayout LayoutLeftBy(int lastPage)
{
    PageLayout layout{SystemFirstBar, lastPage, {}};
    for (int bar = 1; bar <= CurrentScore->BarCount; ++bar)
        for (const cAccord* beat = CurrentScore->CellAt(bar, 1)->FirstBeat; beat; beat = beat->Next)
            layout.BeatsX.push_back(beat->Print() ? beat->Print()->PrintX : -1);
    return layout;
}

TEST_F(PrintPreviewTest, EveryZoomShowsThePagesAsTheyPrint)
{
    // Bars of sixteenths under syllables of every length, laid out as many to a system as fit: the
    // syllables widen the bars by their widths, which the fonts' rounding at each zoom and resolution
    // would change by a pixel here and there, enough to move a bar to the next system.
    ParamImp.ForcerNbMesuresParLigne = 0;
    Affichage->ShowNotation = 0;
    GrowTo(40);
    static const char* const syllables[] = {"in", "ter", "na", "tio", "nal", "i", "sa", "tion", "Thunder"};
    for (int bar = 1; bar <= 40; ++bar) {
        SetBeats(
            Score().CellAt(bar, 1),
            std::vector<BeatSpec>(bar % 3 == 0 ? 16 : 8, BeatSpec{bar % 3 == 0 ? dcSixteenth : dcEighth}));
        int n = bar;
        for (cAccord* beat = Score().CellAt(bar, 1)->FirstBeat; beat; beat = beat->Next, ++n) {
            ::Play(*beat, 3, 12);
            beat->SetLyric(1, syllables[n % 9]);
        }
    }

    // The printed pages, as the picture export makes them at 200 pixels per inch.
    std::vector<PageLayout> printed;
    const int pages = CountPicturePages(Printer(), 200);
    ASSERT_GT(pages, 1);
    for (int page = 1; page <= pages; ++page) {
        TBitmap picture;
        RenderPagePicture(picture, Printer(), 200, page);
        printed.push_back(LayoutLeftBy(page == pages ? pages : 0));
    }

    // Every zoom the buttons reach, from the smallest to the largest.
    Preview->FormActivate();
    while (ParamImp.Zoom > 0.15)
        Preview->BT_ZoomOutClick();
    for (;;) {
        SCOPED_TRACE(ParamImp.Zoom);
        for (int page = 1; page <= pages; ++page) {
            SCOPED_TRACE(page);
            Preview->CurrentPage = page;
            Preview->RenderPage();
            const PageLayout shown = LayoutLeftBy(page == pages ? Preview->LastPage : 0);
            EXPECT_EQ(shown.LastSystem, printed[static_cast<std::size_t>(page - 1)].LastSystem);
            EXPECT_EQ(shown.LastPage, printed[static_cast<std::size_t>(page - 1)].LastPage);
            EXPECT_EQ(shown.BeatsX, printed[static_cast<std::size_t>(page - 1)].BeatsX);
        }
        if (ParamImp.Zoom == 2)
            break;
        Preview->BT_ZoomInClick();
    }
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
