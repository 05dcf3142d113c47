#include "shell/Main.h"

#include "dialogs/DlgListMarkers.h"
#include "audio/MMWRec.h"
#include "midi/uMidi.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/VirtualKeys.h"
#include "render/uAffichage.h"
#include "render/uDessinOrchestreDroite.h"
#include "render/uDessinPartition.h"
#include "score/Variables.h"
#include "score/uFichierFST.h"
#include "score/uPartition.h"
#include "score/uUndoRedo.h"
#include "shell/MainActions.h"
#include "shell/uConfig.h"

TMainForm* MainForm = nullptr;

namespace {

// A bar-state picture: a disc of the state's colour on the status bar's grey.
TImage* MakeStatePicture(TMainForm* form, const char* name, TColor colour)
{
    auto* image = new TImage(form);
    image->SetName(name);
    image->SetVisible(false);
    image->SetParent(form);
    image->SetBounds(-500, 0, 16, 16);
    TBitmap& picture = image->Picture();
    picture.Canvas().Brush().SetColor(MakeRGB(240, 240, 240));
    picture.SetSize(16, 16);
    TCanvas& canvas = picture.Canvas();
    canvas.Pen().SetColor(clGray);
    canvas.Brush().SetColor(colour);
    canvas.Ellipse(2, 2, 14, 14);
    return image;
}

TLabel* MakePane(TMainForm* form, TPanel* bar, const char* name, int width, TAlign align)
{
    auto* pane = new TLabel(form);
    pane->SetName(name);
    pane->SetAutoSize(false);
    pane->SetShowAccelChar(false);
    pane->SetParent(bar);
    pane->SetWidth(width);
    pane->SetAlign(align);
    return pane;
}

} // namespace

TMainForm::TMainForm(TComponent* AOwner) : TForm(AOwner)
{
    // As the program block's form creation does, the global names the window while it is created:
    // the score's first repaint already reaches the status bar and the font holders through it.
    MainForm = this;
    SetName("MainForm");
    SetCaption("Fretscript");
    SetBounds(0, 0, 792, 556);
    SetPosition(poScreenCenter);
    SetKeyPreview(true);

    MMWaveRecorder1 = new TMMWaveRecorder(this);
    MMWaveRecorder1->SetName("MMWaveRecorder1");

    Panel_FontHolders = new TPanel(this);
    Panel_FontHolders->SetName("Panel_FontHolders");
    Panel_FontHolders->SetParent(this);
    Panel_FontHolders->SetBounds(-500, 0, 100, 100);
    FontHolderLabels = CreateFontHolders(*this, Panel_FontHolders);

    CreateStatusBar();
    CreateWorkArea();
    CreateOverviewPanel();
    CreateMainActions(*this);
    LinkToScore();
    AttachTrackCommands();
    AttachMarkerCommands();

    Affichage = new cAffichage;
    Affichage->ShowNotation = Config && !Config->StandardNotation ? 0 : 1;
    Affichage->PaintBox_Partition = PaintBox_Partition;
    Affichage->ScrollBar_TablatureV = ScrollBar_TablatureV;
    Affichage->ScrollBar_TablatureH = ScrollBar_TablatureH;
    // The button that keeps the current bar in view starts down.
    Affichage->KeepCurrentBarVisible = true;
    Affichage->PaintBox_Orchestre_Droite_Entete = PaintBox_Orchestre_Droite_Entete;
    Affichage->PaintBox_Orchestre_Droite = PaintBox_Orchestre_Droite;
    Affichage->ScrollBarH_Orchestre_Droite = ScrollBarH_Orchestre_Droite;
    Affichage->ScrollBarV_Orchestre_Droite = ScrollBarV_Orchestre_Droite;
    CreateScoreSingletons();
    Affichage->SetTrackPanelHeight(false);

    OnActivate = [this](TObject*) { FormActivate(); };
    OnKeyDown = [this](TObject*, WORD& Key, TShiftState Shift) { FormKeyDown(Key, Shift); };
}

TMainForm::~TMainForm()
{
    SaveSettings();
    ChordLibrary.clear();
    MainFormLink.Unbind();
    FreeScoreSingletons();
    if (MainForm == this) {
        MainForm = nullptr;
    }
}

void TMainForm::CreateStatusBar()
{
    RzStatusBar1 = new TPanel(this);
    RzStatusBar1->SetName("RzStatusBar1");
    RzStatusBar1->SetParent(this);
    RzStatusBar1->SetHeight(20);
    RzStatusBar1->SetAlign(alBottom);
    Status_Pos = MakePane(this, RzStatusBar1, "Status_Pos", 70, alLeft);
    Status_Time = MakePane(this, RzStatusBar1, "Status_Time", 110, alLeft);
    Status_BarIsGlyph = new TImage(this);
    Status_BarIsGlyph->SetName("Status_BarIsGlyph");
    Status_BarIsGlyph->SetParent(RzStatusBar1);
    Status_BarIsGlyph->SetWidth(18);
    Status_BarIsGlyph->SetAlign(alLeft);
    Status_BarIs = MakePane(this, RzStatusBar1, "Status_BarIs", 130, alLeft);
    Status_Track = MakePane(this, RzStatusBar1, "Status_Track", 160, alLeft);
    Status_Title = MakePane(this, RzStatusBar1, "Status_Title", 100, alClient);

    Img_Mesure_Complete = MakeStatePicture(this, "Img_Mesure_Complete", MakeRGB(0, 176, 0));
    Img_Mesure_Incomplete = MakeStatePicture(this, "Img_Mesure_Incomplete", MakeRGB(255, 200, 0));
    Img_Mesure_Depassee = MakeStatePicture(this, "Img_Mesure_Depassee", MakeRGB(224, 0, 0));
}

void TMainForm::CreateWorkArea()
{
    RzPanel_Fenetre = new TPanel(this);
    RzPanel_Fenetre->SetName("RzPanel_Fenetre");
    RzPanel_Fenetre->SetParent(this);
    RzPanel_Fenetre->SetAlign(alClient);

    // The track panel: the multitrack overview and the mixer take it.
    RzSizePanel_H = new TPanel(this);
    RzSizePanel_H->SetName(TrackPanelName);
    RzSizePanel_H->SetParent(RzPanel_Fenetre);
    RzSizePanel_H->SetAlign(alBottom);

    RzPanel_Partition = new TPanel(this);
    RzPanel_Partition->SetName("RzPanel_Partition");
    RzPanel_Partition->SetParent(RzPanel_Fenetre);
    RzPanel_Partition->SetAlign(alClient);

    ScrollBar_TablatureV = new TScrollBar(this);
    ScrollBar_TablatureV->SetName("ScrollBar_TablatureV");
    ScrollBar_TablatureV->SetKind(sbVertical);
    ScrollBar_TablatureV->SetParent(RzPanel_Partition);
    ScrollBar_TablatureV->SetWidth(16);
    ScrollBar_TablatureV->SetAlign(alRight);
    ScrollBar_TablatureV->SetParams(0, 0, 0);

    ScrollBar_TablatureH = new TScrollBar(this);
    ScrollBar_TablatureH->SetName("ScrollBar_TablatureH");
    ScrollBar_TablatureH->SetParent(RzPanel_Partition);
    ScrollBar_TablatureH->SetHeight(16);
    ScrollBar_TablatureH->SetAlign(alBottom);
    ScrollBar_TablatureH->SetSmallChange(25);
    ScrollBar_TablatureH->SetParams(0, 0, 0);
    ScrollBar_TablatureH->SetEnabled(false);

    PaintBox_Partition = new TPaintBox(this);
    PaintBox_Partition->SetName("PaintBox_Partition");
    PaintBox_Partition->SetParent(RzPanel_Partition);
    PaintBox_Partition->SetAlign(alClient);

    Edit_Invisible = new TEdit(this);
    Edit_Invisible->SetName("Edit_Invisible");
    Edit_Invisible->SetParent(this);
    Edit_Invisible->SetBounds(-500, 0, 20, 20);

    PaintBox_Partition->OnPaint = [this](TObject*) {
        if (Affichage && PaintBox_Partition->Height() > 0) {
            Affichage->RedrawAll = 1;
            Affichage->DrawPage();
        }
    };
    PaintBox_Partition->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int X, int Y) {
        FocusScoreView();
        ChordClickIntent = 0;
        TimeSignatureClickIntent = 0;
        KeySignatureClickIntent = 0;
        Affichage->ClickToCursor(X, Y);
    };
    ScrollBar_TablatureV->OnChange = [this](TObject*) { PaintBox_Partition->Invalidate(); };
    // Every move of the linear view repaints it; the last position drawn is kept for the drag timer
    // of the playback controls.
    ScrollBar_TablatureH->OnChange = [this](TObject*) {
        if (Affichage && Affichage->LastHScroll != ScrollBar_TablatureH->Position()) {
            Affichage->LastHScroll = ScrollBar_TablatureH->Position();
            PaintBox_Partition->Invalidate();
        }
    };
    RzPanel_Partition->OnResize = [this](TObject*) {
        if (!Affichage || !CurrentScore || !CurrentScore->CursorCell) {
            return;
        }
        Affichage->RelayoutTrack(CurrentScore->CursorCell->Track);
        Affichage->ScrollToCursorLinear();
        PaintBox_Partition->Invalidate();
    };
}

namespace {

void AttachAction(TMainAction action, TNotifyEvent execute)
{
    MainFormLink.Action(action)->OnExecute = std::move(execute);
}

} // namespace

void TMainForm::AttachTrackCommands()
{
    AttachAction(TMainAction::Track_GoToN, [](TObject*) { CurrentScore->MoveCursor(ctTrack, cwNext); });
    AttachAction(TMainAction::Track_GoToP, [](TObject*) { CurrentScore->MoveCursor(ctTrack, cwPrevious); });
    for (TMainAction quickSelect : TrackQuickSelect) {
        AttachAction(quickSelect, [](TObject* sender) {
            CurrentScore->MoveCursor(ctTrack, cwNumber, static_cast<TAction*>(sender)->Tag());
        });
    }
}

void TMainForm::AttachMarkerCommands()
{
    AttachAction(TMainAction::Marker_Ajouter, [](TObject*) { CurrentScore->EditMarker(); });
    AttachAction(TMainAction::Marker_Liste, [this](TObject*) {
        std::make_unique<TFListMarkers>(this)->ShowModal();
        Midi->RebuildMarkerMenus();
    });
    // The go-to-marker lines of the marker menus run this action with themselves as sender.
    AttachAction(TMainAction::Marker_AllerMarker,
                 [](TObject* sender) { CurrentScore->GoToMarker(static_cast<TComponent*>(sender)->Tag()); });
}

void TMainForm::LinkToScore()
{
    MainFormLink.Bind(*this);
    MainFormLink.OnCaption = [this](const std::string& caption) { SetCaption(caption); };
    MainFormLink.WaveRecorder = MMWaveRecorder1;
    MainFormLink.OnArmWaveExport = [this] { WaveExportArmed = 1; };
    MainFormLink.OnShowBarState = [this](TBarState state) {
        switch (state) {
        case TBarState::Complete:
            SetBarStateGlyph(*Img_Mesure_Complete);
            break;
        case TBarState::Incomplete:
            SetBarStateGlyph(*Img_Mesure_Incomplete);
            break;
        case TBarState::Overfull:
            SetBarStateGlyph(*Img_Mesure_Depassee);
            break;
        }
    };
    MainFormLink.OnClickIntent = [this](TClickIntent intent) {
        switch (intent) {
        case TClickIntent::Chord:
            ChordClickIntent = 1;
            break;
        case TClickIntent::TimeSignature:
            TimeSignatureClickIntent = 1;
            break;
        case TClickIntent::KeySignature:
            KeySignatureClickIntent = 1;
            break;
        }
    };
}

void TMainForm::SetBarStateGlyph(const TImage& picture)
{
    if (barStateShown == &picture) {
        return;
    }
    barStateShown = &picture;
    TBitmap& glyph = Status_BarIsGlyph->Picture();
    glyph.SetSize(picture.Picture().Width(), picture.Picture().Height());
    glyph.Canvas().Draw(0, 0, picture.Picture());
    Status_BarIsGlyph->Invalidate();
}

void TMainForm::FormActivate()
{
    if (!FirstActivation) {
        return;
    }
    FocusScoreView();
    CurrentScore->UpdateTitle();
    OpenCommandLineScore();
    FirstActivation = false;
    // In place of maximising: the whole screen.
    SetBounds(0, 0, Screen->Width(), Screen->Height());
}

void TMainForm::OpenCommandLineScore()
{
    if (ParamCount() < 1) {
        return;
    }
    std::string path = ParamStr(1);
    for (int i = 2; i <= ParamCount(); ++i) {
        path.append(" ").append(ParamStr(i));
    }
    // A missing file gets the "cannot be found" message from the open itself; a folder, pipe or
    // device there gets "cannot be opened", so a check of its own here could only give the wrong one.
    if (!OpenScoreFile(path)) {
        return;
    }
    CurrentScore->ResetCursor();
    CurrentScore->AfterLoad();
    UndoRedo->Clear();
    UndoRedo->PushSnapshot(true);
}

void TMainForm::FocusScoreView()
{
    if (Edit_Invisible->CanFocus()) {
        Edit_Invisible->SetFocus();
    }
}

void TMainForm::FormKeyDown(WORD& Key, TShiftState Shift)
{
    // A stand-in for the keyboard map of the command table: arrows move the cursor and digits enter
    // frets, nothing more.
    if (Shift & (ssCtrl | ssAlt)) {
        return;
    }
    cPartition& score = *CurrentScore;
    switch (Key) {
    case VK_LEFT:
        score.MoveCursor(ctBeat, cwPrevious);
        break;
    case VK_RIGHT:
        score.MoveCursor(ctBeat, cwNext);
        break;
    case VK_UP:
        score.MoveCursor(ctString, cwPrevious);
        break;
    case VK_DOWN:
        score.MoveCursor(ctString, cwNext);
        break;
    default:
        if (Key >= '0' && Key <= '9' && !IsPlaying() && score.CursorStringNumber > 0) {
            score.EnterFret(Key - '0', false);
            break;
        }
        return;
    }
    Key = 0;
}
