#include "midi/FS_MixTable.h"
#include "midi/uTableMixage.h"
#include "platform/ui/Buttons.h"
#include "render/uAffichage.h"
#include "render/uDessinOrchestreDroite.h"
#include "score/Variables.h"
#include "score/uPartition.h"
#include "shell/Main.h"
#include "shell/MainLayout.h"
#include "widgets/RzSplit.h"

#include <algorithm>

namespace {

constexpr int OverviewRowHeight = 20;

} // namespace

void TMainForm::CreateTrackPanel()
{
    RzSizePanel_H = new TRzSizePanel(this);
    RzSizePanel_H->SetName(TrackPanelName);
    RzSizePanel_H->SetParent(RzPanel_Fenetre);
    RzSizePanel_H->SetAlign(alBottom);
    RzSizePanel_H->SetSizeBarWidth(8);
    RzSizePanel_H->SetHotSpotVisible(true);
    RzSizePanel_H->SetHotSpotHighlight(clGradientInactiveCaption);
    // A double click on the size bar gives every track a row, however many there are.
    RzSizePanel_H->OnDblClick = [](TObject*) { Affichage->SetTrackPanelHeight(true); };

    RzPanel_FenetreBas = MakeBorderedPanel(this, "RzPanel_FenetreBas", RzSizePanel_H, alClient, fsNone);

    CreateMixerPanel();
    TRzPanel* spacer = MakeBorderedPanel(this, "RzPanel_EspV", RzPanel_FenetreBas, alLeft, fsNone);
    spacer->SetWidth(1);
    CreateOverviewPanel();

    RzPanel_FenetreBas->OnResize = [this](TObject*) { FitMixerPanel(); };
}

void TMainForm::FitMixerPanel()
{
    // The mixer never takes more than the whole width, and takes its own width back as the window
    // grows again: a window made small and then large shows the mixer as it was.
    const int width = std::min(mixerPanelWidth, RzPanel_FenetreBas->Width());
    if (width == RzSizePanel_V->Width()) {
        return;
    }
    fittingMixerPanel = true;
    RzSizePanel_V->SetWidth(width);
    fittingMixerPanel = false;
}

void TMainForm::CreateMixerPanel()
{
    RzSizePanel_V = new TRzSizePanel(this);
    RzSizePanel_V->SetName("RzSizePanel_V");
    RzSizePanel_V->SetParent(RzPanel_FenetreBas);
    RzSizePanel_V->SetAlign(alLeft);
    RzSizePanel_V->SetSizeBarWidth(7);
    RzSizePanel_V->SetHotSpotVisible(true);
    RzSizePanel_V->SetHotSpotHighlight(clGradientInactiveCaption);

    // Any width but the one a narrow window imposes is the mixer's own: the user's drag of the size
    // bar, its hot spot, or the room the mixer's names need. A width the track panel has no room
    // for is none to come back to.
    RzSizePanel_V->OnResize = [this](TObject*) {
        if (!fittingMixerPanel && RzSizePanel_V->Width() <= RzPanel_FenetreBas->Width()) {
            mixerPanelWidth = RzSizePanel_V->Width();
        }
    };

    RzPanel_Orchestre_Gauche =
        MakeBorderedPanel(this, "RzPanel_Orchestre_Gauche", RzSizePanel_V, alClient, fsStatus);

    ScrollBarH_Orchestre_Gauche =
        MakeScrollBar(this, RzPanel_Orchestre_Gauche, "ScrollBarH_Orchestre_Gauche", sbHorizontal, alBottom);
    ScrollBarH_Orchestre_Gauche->SetPageSize(1);
    ScrollBarH_Orchestre_Gauche->SetParams(0, 0, 10);

    TableMixage = new TFS_MixTable(this);
    TableMixage->SetName("TableMixage");
    TableMixage->SetParent(RzPanel_Orchestre_Gauche);
    TableMixage->SetAlign(alClient);
    // The view column shows only in the multitrack view; the instrument, volume and pan are sliders.
    TableMixage->SetVisibleMix(MixBit(mNumPiste) | MixBit(mSoloMute) | MixBit(mNomPiste) | MixBit(mPort) |
                               MixBit(mChannel) | MixBit(mChannelE) | MixBit(mInstrument) | MixBit(mVolume) |
                               MixBit(mPan) | MixBit(mChorus) | MixBit(mReverb) | MixBit(mPhaser) |
                               MixBit(mTremolo));
    TableMixage->SetExtendedViewJauges(JaugeBit(jInstrument) | JaugeBit(jVolume) | JaugeBit(jPan));
    TableMixage->OnMixActionIntercepted = [](TObject*, int32_t NumPiste, TMixList Qui, TMixActionQuoi Quoi,
                                             int32_t Valeur) {
        HandleMixerEvent(NumPiste, Qui, Quoi, Valeur);
    };

    // The strips follow the mixer's width first; then the scroll bar goes as far as that width needs.
    TableMixage->OnResize = [rebuild = TableMixage->OnResize](TObject* sender) {
        rebuild(sender);
        FitMixerScrollRange();
    };
    ScrollBarH_Orchestre_Gauche->OnChange = [this](TObject*) {
        UpdateMixerVisibleColumns(ScrollBarH_Orchestre_Gauche->Position());
    };
    RzPanel_Orchestre_Gauche->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) {
        FocusScoreView();
    };
}

void TMainForm::CreateOverviewPanel()
{
    RzPanel_Orchestre_Droite =
        MakeBorderedPanel(this, "RzPanel_Orchestre_Droite", RzPanel_FenetreBas, alClient, fsStatus);

    PaintBox_Orchestre_Droite_Entete = new TPaintBox(this);
    PaintBox_Orchestre_Droite_Entete->SetName("PaintBox_Orchestre_Droite_Entete");
    PaintBox_Orchestre_Droite_Entete->SetParent(RzPanel_Orchestre_Droite);
    PaintBox_Orchestre_Droite_Entete->SetHeight(23);
    PaintBox_Orchestre_Droite_Entete->SetAlign(alTop);

    const TBottomEdge bottomEdge =
        MakeBottomEdge(this, RzPanel_Orchestre_Droite, "ScrollBarH_Orchestre_Droite",
                       "SpeedButton_GarderLaMesureEnCoursVisibleVG");
    ScrollBarH_Orchestre_Droite = bottomEdge.ScrollBar;
    ScrollBarH_Orchestre_Droite->SetParams(0, 0, 200);
    SpeedButton_GarderLaMesureEnCoursVisibleVG = bottomEdge.KeepInView;

    ScrollBarV_Orchestre_Droite =
        MakeScrollBar(this, RzPanel_Orchestre_Droite, "ScrollBarV_Orchestre_Droite", sbVertical, alRight);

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
    SpeedButton_GarderLaMesureEnCoursVisibleVG->OnClick = [this](TObject*) {
        Affichage->KeepOverviewBarVisible = SpeedButton_GarderLaMesureEnCoursVisibleVG->Down();
    };

    // When every track fits, the bar rests at the top and is disabled; otherwise the mixer strips and
    // the overview rows follow it together.
    ScrollBarV_Orchestre_Droite->OnChange = [this](TObject*) {
        if (!CurrentScore) {
            return;
        }
        const int visibleRows = PaintBox_Orchestre_Droite->Height() / OverviewRowHeight;
        if (CurrentScore->TrackCount < visibleRows + 1) {
            TableMixage->SetPremNumPiste(1);
            ScrollBarV_Orchestre_Droite->SetPosition(0);
            ScrollBarV_Orchestre_Droite->SetEnabled(false);
        } else {
            TableMixage->SetPremNumPiste(ScrollBarV_Orchestre_Droite->Position() + 1);
            PaintBox_Orchestre_Droite->Invalidate();
        }
    };
    ScrollBarH_Orchestre_Droite->OnChange = [this](TObject*) {
        PaintBox_Orchestre_Droite->Invalidate();
        PaintBox_Orchestre_Droite_Entete->Invalidate();
    };
}
