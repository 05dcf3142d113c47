/*
 * Puts a paint box, and scroll bars if asked for, behind the global display state for as long as
 * the object lives. The state holds plain pointers to controls that the object owns, so the
 * destructor unlinks them before they are freed. The second constructor also chooses the display
 * settings and lays out the current score, which therefore has to exist first.
 */
#include "bench/support/BenchScoreView.h"

#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "render/uAffichage.h"
#include "score/Variables.h"
#include "score/uPartition.h"

BenchScoreView::BenchScoreView(int width, int height, bool scrollBars)
    : paintBox(std::make_unique<TPaintBox>(nullptr))
{
    paintBox->SetBounds(0, 0, width, height);
    Affichage->PaintBox_Partition = paintBox.get();
    if (scrollBars) {
        scrollV = std::make_unique<TScrollBar>(nullptr);
        scrollH = std::make_unique<TScrollBar>(nullptr);
        scrollV->SetKind(sbVertical);
        Affichage->ScrollBar_TablatureV = scrollV.get();
        Affichage->ScrollBar_TablatureH = scrollH.get();
    }
}

BenchScoreView::BenchScoreView(bool notation) : BenchScoreView(1600, 1000, true)
{
    setsDisplay = true;
    Affichage->KeepCurrentBarVisible = true;
    Affichage->PageView = 1;
    Affichage->MultitrackView = 1;
    Affichage->ShowNotation = notation ? 1 : 0;
    ParamEcran.AffEff = ParamEcran.AffRyt = ParamEcran.AffTxt = ParamEcran.AffDiag = true;
    Affichage->CountVisibleTracks();
    Affichage->RelayoutTrack(CurrentScore->FirstTrack);
}

BenchScoreView::~BenchScoreView()
{
    Affichage->PaintBox_Partition = nullptr;
    // Unlinked only if this view made them; without scroll bars the display state keeps whatever
    // it had.
    if (scrollV) {
        Affichage->ScrollBar_TablatureV = nullptr;
        Affichage->ScrollBar_TablatureH = nullptr;
    }
    if (setsDisplay) {
        Affichage->KeepCurrentBarVisible = false;
        Affichage->MultitrackView = 0;
        Affichage->ShowNotation = 1;
    }
}
