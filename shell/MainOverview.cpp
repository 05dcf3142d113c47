#include "render/uAffichage.h"
#include "render/uDessinOrchestreDroite.h"
#include "score/Variables.h"
#include "score/uPartition.h"
#include "shell/Main.h"

namespace {

constexpr int OverviewRowHeight = 20;

} // namespace

// The overview takes the whole track panel until the mixer strips stand at its left.
void TMainForm::CreateOverviewPanel()
{
    RzPanel_Orchestre_Droite = new TPanel(this);
    RzPanel_Orchestre_Droite->SetName("RzPanel_Orchestre_Droite");
    RzPanel_Orchestre_Droite->SetParent(RzSizePanel_H);
    RzPanel_Orchestre_Droite->SetAlign(alClient);

    PaintBox_Orchestre_Droite_Entete = new TPaintBox(this);
    PaintBox_Orchestre_Droite_Entete->SetName("PaintBox_Orchestre_Droite_Entete");
    PaintBox_Orchestre_Droite_Entete->SetParent(RzPanel_Orchestre_Droite);
    PaintBox_Orchestre_Droite_Entete->SetHeight(23);
    PaintBox_Orchestre_Droite_Entete->SetAlign(alTop);

    ScrollBarH_Orchestre_Droite = new TScrollBar(this);
    ScrollBarH_Orchestre_Droite->SetName("ScrollBarH_Orchestre_Droite");
    ScrollBarH_Orchestre_Droite->SetParent(RzPanel_Orchestre_Droite);
    ScrollBarH_Orchestre_Droite->SetHeight(16);
    ScrollBarH_Orchestre_Droite->SetAlign(alBottom);
    ScrollBarH_Orchestre_Droite->SetParams(0, 0, 200);

    ScrollBarV_Orchestre_Droite = new TScrollBar(this);
    ScrollBarV_Orchestre_Droite->SetName("ScrollBarV_Orchestre_Droite");
    ScrollBarV_Orchestre_Droite->SetKind(sbVertical);
    ScrollBarV_Orchestre_Droite->SetParent(RzPanel_Orchestre_Droite);
    ScrollBarV_Orchestre_Droite->SetWidth(16);
    ScrollBarV_Orchestre_Droite->SetAlign(alRight);

    PaintBox_Orchestre_Droite = new TPaintBox(this);
    PaintBox_Orchestre_Droite->SetName("PaintBox_Orchestre_Droite");
    PaintBox_Orchestre_Droite->SetParent(RzPanel_Orchestre_Droite);
    PaintBox_Orchestre_Droite->SetAlign(alClient);

    PaintBox_Orchestre_Droite->OnPaint = [](TObject*) { RefreshOverview(nullptr, 0, 0); };
    PaintBox_Orchestre_Droite_Entete->OnPaint = [](TObject*) { RefreshOverviewHeader(); };
    PaintBox_Orchestre_Droite->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int X, int Y) {
        FocusScoreView();
        MoveCursorToOverviewCell(X, Y);
    };
    PaintBox_Orchestre_Droite_Entete->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int X,
                                                           int Y) {
        FocusScoreView();
        StoreOverviewClick(X, Y);
    };
    PaintBox_Orchestre_Droite_Entete->OnDblClick = [](TObject*) { EditMarkerAtOverviewClick(); };

    // When every track fits, the bar rests at the top and is disabled; otherwise the rows follow it.
    ScrollBarV_Orchestre_Droite->OnChange = [this](TObject*) {
        if (!CurrentScore) {
            return;
        }
        const int visibleRows = PaintBox_Orchestre_Droite->Height() / OverviewRowHeight;
        if (CurrentScore->TrackCount < visibleRows + 1) {
            ScrollBarV_Orchestre_Droite->SetPosition(0);
            ScrollBarV_Orchestre_Droite->SetEnabled(false);
        } else {
            PaintBox_Orchestre_Droite->Invalidate();
        }
    };
    ScrollBarH_Orchestre_Droite->OnChange = [this](TObject*) {
        PaintBox_Orchestre_Droite->Invalidate();
        PaintBox_Orchestre_Droite_Entete->Invalidate();
    };
}
