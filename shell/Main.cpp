#include "shell/Main.h"

#include "audio/MMAudReg.h"
#include "audio/MMCursors.h"
#include "audio/MMWRec.h"
#include "dialogs/DlgExportWAVE.h"
#include "dialogs/DlgListMarkers.h"
#include "dialogs/DlgWaveExportSetup.h"
#include "midi/DlgMIDIImport.h"
#include "midi/FS_Mix1Piste.h"
#include "midi/FS_MixTable.h"
#include "midi/uMidi.h"
#include "midi/uTableMixage.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExceptionMessage.h"
#include "platform/ui/VirtualKeys.h"
#include "render/uAffichage.h"
#include "render/uDessinOrchestreDroite.h"
#include "render/uDessinPartition.h"
#include "score/Variables.h"
#include "score/uFichierFST.h"
#include "score/uPartition.h"
#include "score/uUndoRedo.h"
#include "shell/DlgMyMsg.h"
#include "shell/MainActions.h"
#include "shell/MainLayout.h"
#include "shell/MainTranslation.h"
#include "shell/uConfig.h"
#include "shell/uCursors.h"
#include "shell/uTraduction.h"
#include "toolbars/TB2DockPositions.h"
#include "toolbars/TB2Item.h"
#include "toolbars/TB2Toolbar.h"
#include "tools/DlgBatterie.h"
#include "tools/DlgScales.h"
#include "tools/uFretBoard.h"
#include "tools/uKeyBoard.h"
#include "widgets/ClipIcon.h"
#include "widgets/RXCConst.h"
#include "widgets/RxGIF.h"
#include "widgets/RzButton.h"
#include "widgets/RzPanel.h"
#include "widgets/RzSplit.h"
#include "widgets/RzSpnEdt.h"
#include "widgets/RzStatus.h"

#include <algorithm>

TMainForm* MainForm = nullptr;

namespace {

// A failure that no command caught, out of a menu command, an event handler or an audio component,
// reaches the user as any other error of the program, with the text it carries.
void ShowUncaughtError(std::exception_ptr error)
{
    // The window cannot come up, or be painted, in the memory left: the start ends rather than leave a
    // window that tells of it at every paint.
    if (StartUnderWay && IsOutOfMemory(error)) {
        EndStartForWantOfMemory(true);
    }
    ShowErrorMessage(IsOutOfMemory(error) ? Translate("Gene-MemoireInsuffisante") : ExceptionMessage(error));
}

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

// A pane as the status bar's panes all are: centred text 5 pixels from the frame, blinking (never
// turned on) at the slow pace, sized to its text unless it takes the rest of the bar.
template <class Pane>
Pane* MakePane(TMainForm* form, TWinControl* bar, const char* name, int width, TAlign align)
{
    auto* pane = new Pane(form);
    pane->SetName(name);
    pane->SetParent(bar);
    pane->SetBounds(pane->Left(), pane->Top(), width, 19);
    pane->SetAlign(align);
    pane->SetAlignment(taCenter);
    pane->SetCaptionOffset(5);
    pane->SetBlinkIntervalOff(1000);
    pane->SetBlinkIntervalOn(1000);
    pane->SetAutoSize(align != alClient);
    return pane;
}

} // namespace

TMainForm::TMainForm(TComponent* AOwner) : TForm(AOwner)
{
    // As the program block's form creation does, the global names the window while it is created:
    // the score's first repaint already reaches the status bar and the font holders through it.
    MainForm = this;
    Application->OnException = ShowUncaughtError;
    SetName("MainForm");
    SetCaption("Fretscript");
    SetBounds(0, 0, 792, 556);
    SetPosition(poScreenCenter);
    SetKeyPreview(true);

    MMWaveRecorder1 = new TMMWaveRecorder(this);
    MMWaveRecorder1->SetName("MMWaveRecorder1");
    SetUpExportRecorder(*MMWaveRecorder1);
    SetWaveExportQuality(*MMWaveRecorder1, Config->WAVEExportQuality);
    SaveDialog_FST = new TSaveDialog(this);
    SaveDialog_FST->SetName("SaveDialog_FST");
    SaveDialog_ASCII = new TSaveDialog(this);
    SaveDialog_ASCII->SetName("SaveDialog_ASCII");
    SaveDialog_PDF = new TSaveDialog(this);
    SaveDialog_PDF->SetName("SaveDialog_PDF");

    RegisterProgramCursors();
    RegisterRxCursors();
    // The widget kit's kinds of picture, which the program registers but never loads.
    RegisterGifImage();
    RegisterClipIcon();
    // The kit reads the spin edit's button pictures at start, whether or not a spin edit shows.
    LoadSpinEditPictures();
    // The audio kit's cursors and file classes, as its start-up gives them.
    LoadKitCursors();
    RegisterAudioClasses();
    Panel_FontHolders = new TPanel(this);
    Panel_FontHolders->SetName("Panel_FontHolders");
    Panel_FontHolders->SetParent(this);
    Panel_FontHolders->SetBounds(-500, 0, 100, 100);
    FontHolderLabels = CreateFontHolders(*this, Panel_FontHolders);

    CreateStatusBar();
    CreateDocks();
    CreateWorkArea();
    ActionLists = CreateMainActions(*this);
    LinkToScore();
    CreatePlaybackTimers();
    CreateFileDialogs();
    AttachScoreCommands();
    AttachViewCommands();
    AttachHelpCommands();
    AttachToolbarCommands();
    AttachPlaybackCommands();
    AttachFileCommands();
    AttachToolCommands();
    // Whatever has no command yet is shown disabled.
    for (TActionList* list : ActionLists) {
        for (int i = 0; i < list->ActionCount(); ++i) {
            list->Actions(i)->SetDisableIfNoHandler(true);
        }
    }
    CreateMenusAndToolbars();

    Affichage = new cAffichage;
    LinkDisplay();
    CreateScoreSingletons();
    SetMixerTable(TableMixage);
    // The first score came before the mixer had its table and its patch lists.
    RefreshMixerTable();
    CreateMixerPopups(*this);

    // The track panel's height gives the mixer its strips, whose columns its width is fitted to.
    Affichage->SetTrackPanelHeight(false);
    // The mixer opens as wide as the settings say, and at least as wide as its columns: in this
    // system's fonts they reach further than the settings' width, which cut the phaser's title.
    const int mixerFrame = RzSizePanel_V->Width() - TableMixage->Width();
    const int mixerColumns = TableMixage->StripCount() > 0 ? TableMixage->Strip(1)->ContentWidth() : 0;
    mixerPanelWidth = std::max(Config->SidePanelWidth, mixerColumns + mixerFrame);
    FitMixerPanel();
    MainFormLink.Action(TMainAction::Lecture_JouerPendantSaisie)->SetChecked(Config->JouerPendantSaisie);
    LoadRecentFiles();
    // The docked fretboard and keyboard views live inside their toolbars.
    FretBoard = new TFFretBoard(this);
    FretBoard->PrepareView();
    FretBoard->SetParent(Toolbar(TMainToolbar::TBToolbar_Fretboard));
    FretBoard->Show();
    KeyBoard = new TFKeyBoard(this);
    KeyBoard->PrepareView();
    KeyBoard->SetParent(Toolbar(TMainToolbar::TBToolbar_Keyboard));
    KeyBoard->Show();
    ApplyToolbarSettings();
    TranslateMainWindow();
    ReadViewSettings();

    OnActivate = [this](TObject*) { FormActivate(); };
    OnCloseQuery = [this](TObject*, bool& CanClose) { FormCloseQuery(CanClose); };
    OnClose = [this](TObject*, TCloseAction&) { FormClose(); };
    OnKeyDown = [this](TObject*, WORD& Key, TShiftState Shift) { WindowKeyDown(Key, Shift); };
    OnMouseWheelDown = [this](TObject*, TShiftState, TPoint MousePos, bool& Handled) {
        FormMouseWheel(MousePos, 1);
        Handled = true;
    };
    OnMouseWheelUp = [this](TObject*, TShiftState, TPoint MousePos, bool& Handled) {
        FormMouseWheel(MousePos, -1);
        Handled = true;
    };
}

TMainForm::~TMainForm()
{
    SetLastFolderListener(nullptr);
    SaveSettings();
    ChordLibrary.clear();
    SetMixerTable(nullptr);
    MainFormLink.Unbind();
    FreeScoreSingletons();
    // A window freed without being closed (tests, a failed start) still lets its views and the scales
    // tool, which marks them, go.
    delete FretBoard;
    FretBoard = nullptr;
    delete KeyBoard;
    KeyBoard = nullptr;
    delete Scales;
    delete Batterie;
    delete MIDIImport;
    FreeAudioClasses();
    UnregisterGifImage();
    FreeSpinEditPictures();
    FreeButtonKindGlyphs();
    if (MainForm == this) {
        MainForm = nullptr;
        // What fails once the window has gone is no command of the user's: the standard error stream
        // takes it.
        Application->OnException = nullptr;
    }
}

void TMainForm::LinkDisplay()
{
    Affichage->PaintBox_Partition = PaintBox_Partition;
    Affichage->ScrollBar_TablatureV = ScrollBar_TablatureV;
    Affichage->ScrollBar_TablatureH = ScrollBar_TablatureH;
    // The buttons that keep the current bar in view start down.
    Affichage->KeepCurrentBarVisible = SpeedButton_GarderLaMesureEnCoursVisiblePA->Down();
    Affichage->KeepOverviewBarVisible = SpeedButton_GarderLaMesureEnCoursVisibleVG->Down();
    Affichage->PaintBox_Orchestre_Droite_Entete = PaintBox_Orchestre_Droite_Entete;
    Affichage->PaintBox_Orchestre_Droite = PaintBox_Orchestre_Droite;
    Affichage->ScrollBarH_Orchestre_Droite = ScrollBarH_Orchestre_Droite;
    Affichage->ScrollBarV_Orchestre_Droite = ScrollBarV_Orchestre_Droite;
}

void TMainForm::ApplyToolbarSettings()
{
    // The play button plays as it last did.
    static constexpr TMainAction playModes[] = {
        TMainAction::Lecture_JouerPosEC, TMainAction::Lecture_JouerDebut, TMainAction::Lecture_JouerMesureEC};
    if (Config->BTLectureSur >= 1 && Config->BTLectureSur <= 3) {
        MainFormLink.Item(TMainItem::TBS_BTLecture)
            ->SetAction(MainFormLink.Action(playModes[Config->BTLectureSur - 1]));
    }
    LoadToolbarPositionsFromIni(*this, SettingsFilePath(), "ToolBars");
    MainFormLink.Action(TMainAction::Affichage_XPStyle)->SetChecked(Config->XPStyle);
    MainFormLink.Action(TMainAction::Affichage_FS3Buttons)->SetChecked(Config->FS3Buttons);
    SetToolbarImageSet(Config->FS3Buttons ? 3 : 4);
}

void TMainForm::ReadViewSettings()
{
    MainFormLink.Action(TMainAction::Affichage_StandardNotation)->SetChecked(Config->StandardNotation);
    Affichage->ShowNotation = Config->StandardNotation ? 1 : 0;
}

void TMainForm::CreateStatusBar()
{
    RzStatusBar1 = new TRzStatusBar(this);
    RzStatusBar1->SetName("RzStatusBar1");
    RzStatusBar1->SetAutoStyle(false);
    RzStatusBar1->SetBorderInner(fsNone);
    RzStatusBar1->SetBorderOuter(fsNone);
    RzStatusBar1->SetBorderSides(sdAllSides);
    RzStatusBar1->SetBorderWidth(0);
    RzStatusBar1->SetFrameSides(sdNoSides);
    RzStatusBar1->SetHeight(19);
    RzStatusBar1->SetParent(this);
    Status_Pos = MakePane<TRzStatusPane>(this, RzStatusBar1, "Status_Pos", 40, alLeft);
    Status_Time = MakePane<TRzStatusPane>(this, RzStatusBar1, "Status_Time", 40, alLeft);
    Status_BarIs = MakePane<TRzGlyphStatus>(this, RzStatusBar1, "Status_BarIs", 45, alLeft);
    Status_BarIs->SetGlyphOffset(5);
    Status_Track = MakePane<TRzStatusPane>(this, RzStatusBar1, "Status_Track", 40, alLeft);
    Status_Title = MakePane<TRzStatusPane>(this, RzStatusBar1, "Status_Title", 100, alClient);
    Status_Track->SetCursor(crHandPoint);
    Status_Title->SetCursor(crHandPoint);
    Status_Track->OnClick = [](TObject*) { CurrentScore->EditTrackProperties(); };
    Status_Title->OnClick = [](TObject*) { CurrentScore->EditScoreInfo(); };

    Img_Mesure_Complete = MakeStatePicture(this, "Img_Mesure_Complete", MakeRGB(0, 176, 0));
    Img_Mesure_Incomplete = MakeStatePicture(this, "Img_Mesure_Incomplete", MakeRGB(255, 200, 0));
    Img_Mesure_Depassee = MakeStatePicture(this, "Img_Mesure_Depassee", MakeRGB(224, 0, 0));
}

void TMainForm::CreateWorkArea()
{
    RzPanel_Fenetre = MakeBorderedPanel(this, "RzPanel_Fenetre", this, alClient, fsNone);

    // The track panel and the middle dock first, so that the score panel fills what they leave.
    CreateTrackPanel();
    CreateMiddleDock();
    CreateScoreView();
}

void TMainForm::LinkToScore()
{
    MainFormLink.Bind(*this);
    MainFormLink.OnCaption = [this](const std::string& caption) { SetCaption(caption); };
    MainFormLink.WaveRecorder = MMWaveRecorder1;
    MainFormLink.SaveDialog_FST = SaveDialog_FST;
    MainFormLink.SaveDialog_ASCII = SaveDialog_ASCII;
    MainFormLink.SaveDialog_PDF = SaveDialog_PDF;
    MainFormLink.WaveExportArmed = &WaveExportArmed;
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
    Status_BarIs->SetGlyph(picture.Picture());
}

void TMainForm::FocusScoreView()
{
    if (Edit_Invisible->CanFocus()) {
        Edit_Invisible->SetFocus();
    }
}
