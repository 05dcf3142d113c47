#pragma once

#include "platform/ui/ActnList.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The main window. Its creation makes the program's singletons (display state, undo ring, current and
// clipboard scores, MIDI engine) and its destruction writes the settings and frees them. It holds the
// score view with its scroll bars over the track panel (the mixer beside the multitrack overview) and
// the status bar and its panes.
class TMMHiTimer;
class TMMWaveRecorder;
class TAction;
class TActionList;
class TFS_MixTable;
class TRzSizePanel;
class TRzPanel;
class TRzStatusBar;
class TRzStatusPane;
class TRzGlyphStatus;
class TRzLauncher;
class TMemIniFile;
class TOpenDialog;
class TSaveDialog;
class TPrinterSetupDialog;
class TTBMRUList;
class TSpeedButton;
class TTBCustomItem;
class TTBDock;
class TTBImageList;
class TTBPopupMenu;
class TTBToolbar;

// The toolbars of the window (the menu bar is one of them), each a toolbar of the toolbar kit.
#define FRETSCRIPT_MAIN_TOOLBARS(X)                                                                          \
    X(TBToolbar_MainMenu)                                                                                    \
    X(TBToolbar_Standard)                                                                                    \
    X(TBToolbar_Bar)                                                                                         \
    X(TBToolbar_Note)                                                                                        \
    X(TBToolbar_BeatDuration)                                                                                \
    X(TBToolbar_NoteDuration)                                                                                \
    X(TBToolbar_Dynamic)                                                                                     \
    X(TBToolbar_Effects)                                                                                     \
    X(TBToolbar_Markers)                                                                                     \
    X(TBToolbar_Play)                                                                                        \
    X(TBToolbar_View)                                                                                        \
    X(TBToolbar_TrackSelector)                                                                               \
    X(TBToolbar_Fretboard)                                                                                   \
    X(TBToolbar_Keyboard)

#define FRETSCRIPT_ENUMERATOR(name) name,
enum class TMainToolbar
{
    FRETSCRIPT_MAIN_TOOLBARS(FRETSCRIPT_ENUMERATOR)
};
#undef FRETSCRIPT_ENUMERATOR
inline constexpr std::size_t MainToolbarCount = 14;

class TMainForm : public TForm
{
public:
    explicit TMainForm(TComponent* AOwner);
    // Writes the settings while the font holders still exist, then frees the singletons.
    ~TMainForm() override;

    // The hidden labels whose fonts are the live display and print font settings, by label name
    // ("FontNotes", "FontNotes_US1", "FontTitle_Prt_Mem", "FontEff"...), on a panel kept off the
    // window. The painters and the preferences read and change these fonts.
    TPanel* Panel_FontHolders;
    std::map<std::string, TLabel*> FontHolderLabels;

    // Status bar: bar position, time of the cursor cell and of its bar, bar state (a glyph and a
    // text), cursor track and score title.
    TRzStatusBar* RzStatusBar1;
    TRzStatusPane* Status_Pos;
    TRzStatusPane* Status_Time;
    TRzGlyphStatus* Status_BarIs;
    TRzStatusPane* Status_Track;
    TRzStatusPane* Status_Title;
    // The bar-state pictures the status pane shows, kept off the window.
    TImage* Img_Mesure_Complete;
    TImage* Img_Mesure_Incomplete;
    TImage* Img_Mesure_Depassee;

    // Work area: the score panel with the score view and its scroll bars, and the track panel, below
    // it or, permuted, above it.
    TRzPanel* RzPanel_Fenetre;
    TRzPanel* RzPanel_Partition;
    TScrollBar* ScrollBar_TablatureV;
    TScrollBar* ScrollBar_TablatureH;
    TPaintBox* PaintBox_Partition;
    TSpeedButton* SpeedButton_GarderLaMesureEnCoursVisiblePA;
    // Repaints the linear view while its thumb is dragged, at most this often.
    TTimer* Timer_RefreshAffScrollingH;
    // Holds the keyboard focus for the score view, off the window.
    TEdit* Edit_Invisible;

    // The track panel: the mixer at the left, in a panel of its own size, and the multitrack overview
    // filling the rest: the bar-number header over the grid, with the scroll bars of its tracks and bars.
    TRzSizePanel* RzSizePanel_H;
    TRzPanel* RzPanel_FenetreBas;
    TRzSizePanel* RzSizePanel_V;
    TRzPanel* RzPanel_Orchestre_Gauche;
    TFS_MixTable* TableMixage;
    TScrollBar* ScrollBarH_Orchestre_Gauche;
    TRzPanel* RzPanel_Orchestre_Droite;
    TPaintBox* PaintBox_Orchestre_Droite_Entete;
    TPaintBox* PaintBox_Orchestre_Droite;
    TScrollBar* ScrollBarV_Orchestre_Droite;
    TScrollBar* ScrollBarH_Orchestre_Droite;
    TSpeedButton* SpeedButton_GarderLaMesureEnCoursVisibleVG;

    // What a mouse-down on the score found under the pointer, for the double-click that follows.
    uint8_t ChordClickIntent = 0;
    uint8_t TimeSignatureClickIntent = 0;
    uint8_t KeySignatureClickIntent = 0;

    // The playback timers: the display timer moves the playback cursor, the MIDI timer hands due events
    // to the output ports, the MIDI input timer groups incoming notes.
    TTimer* AffichageTimer;
    TMMHiTimer* MidiTimer;
    TMMHiTimer* MidiInTimer;
    // Stops playback: the timers first, then the engine.
    void Lecture_StopExecute();

    // The file choosers of scores (opening any format, saving the current one, exporting the 3.00 one),
    // of MIDI imports and exports and of ASCII tablature exports.
    TOpenDialog* OpenDialog_FST;
    TOpenDialog* OpenDialog_MIDI;
    TSaveDialog* SaveDialog_FST;
    TSaveDialog* SaveDialog_FS300;
    TSaveDialog* SaveDialog_MIDI;
    TSaveDialog* SaveDialog_ASCII;
    // The PDF file the pages are printed to when there is no printer, and the printer's page set-up.
    TSaveDialog* SaveDialog_PDF;
    // The pictures the pages are exported to.
    TSaveDialog* SaveDialog_BMP;
    TPrinterSetupDialog* PrinterSetupDialog1;
    // The recent files, shown below the Open commands.
    TTBMRUList* TBMRUList1;
    // Starts the update tool and waits for it on a worker of its own, reporting nothing.
    TRzLauncher* FSUpdateLauncher;
    void ApplyFileDialogTexts();
    void LoadRecentFiles();
    void SaveRecentFiles(TMemIniFile& ini) const;
    void TBMRUList1Click(const std::string& path);

    // The WAV export: the recorder that keeps the chosen format and file, and the flag that has the next
    // playback record into that file.
    TMMWaveRecorder* MMWaveRecorder1;
    uint8_t WaveExportArmed = 0;

    // The dock sites: the window's four edges, and the middle one inside the work area, between the
    // score and the track panel.
    TTBDock* TBDock_Top;
    TTBDock* TBDock_Bottom;
    TTBDock* TBDock_Left;
    TTBDock* TBDock_Right;
    TTBDock* TBDock_Middle;
    // The pictures of the actions (one of the two sets), and of the language flags.
    TTBImageList* TBImageList1;
    TTBImageList* ImageList_Drap;
    // The docks' menu of toolbars, and the score's right-click menu.
    TTBPopupMenu* PopMn_ToolBars;
    TTBPopupMenu* PopMn_ZoneSaisie;
    TTBToolbar* Toolbar(TMainToolbar toolbar) const;

    // Checks each toolbar-visibility action exactly when its toolbar shows.
    void SyncToolbarMenuChecks();
    // A toolbar shown or hidden: the menu checks follow, and a docked view shown again prepares and
    // draws itself.
    void ToolbarVisibleChanged(TObject* sender);
    // 3 or 4: the picture set of every action.
    void SetToolbarImageSet(int set);

    // A toolbar of the window as a control (its caption is its title when it floats); nil until the
    // toolbars exist.
    TControl* ToolbarControl(TMainToolbar toolbar) const
    {
        return toolbars[static_cast<std::size_t>(toolbar)];
    }

    // The ten action lists, in the order their shortcuts are looked up in.
    std::vector<TActionList*> ActionLists;
    // Runs the first enabled action of the lists with the shortcut; false when there is none.
    bool ExecuteShortCut(TShortCut shortCut);
    // The key map of the score view, for the window and for the tool windows that pass keys on.
    void FormKeyDown(WORD Key, TShiftState Shift);
    // Shows the percussion assistant while its action is checked and enabled, the cursor is on a drum
    // track and nothing plays; hides it otherwise.
    void UpdatePercussionAssistant();
    // Opens a tool window of the main window beside it, right or left, or else below it, where the
    // screen has room, by the top of the score; in a window that leaves no such room, at the bottom
    // right of the score, clear of the menus and toolbars.
    void PlaceToolWindow(TForm& Tool) const;

    // The lifecycle events: the first activation opens the command-line score and offers crash
    // recovery; closing asks to save, then stops playback and clears the marker and tmp/.
    void FormActivate();
    void FormCloseQuery(bool& CanClose);
    void FormClose();

    // The language and help commands: the Language submenu, one item per installed language with the
    // current one checked; the switch its items run (Sender is the item, whose Tag is the language's
    // place in LanguageList); and the help index, help-language and about-box actions.
    void BuildLanguageMenu();
    void Mn_Options_LangueLogNClick(TObject* Sender);
    void AttachHelpCommands();

private:
    // Shows the picture in the bar-state pane, unless the pane shows it already.
    void SetBarStateGlyph(const TImage& picture);
    void CreateStatusBar();
    void CreateWorkArea();
    void CreateScoreView();
    void CreateTrackPanel();
    void CreateMixerPanel();
    // Gives the mixer's panel its own width, as far as the track panel has room for it.
    void FitMixerPanel();
    void CreateOverviewPanel();
    void AttachScoreCommands();
    void AttachViewCommands();
    void AttachToolbarCommands();
    void AttachPlaybackCommands();
    void AttachFileCommands();
    void AttachToolCommands();
    void CreateFileDialogs();
    void NewScore();
    void OpenScore();
    void SaveScore();
    void SaveScoreUnderNewName();
    // Runs the save dialog and saves there, asking before replacing another file; false when nothing
    // was saved.
    bool SaveScoreAs(TSaveDialog& dialog);
    // Proposes a file with the extension beside the score (or named after its title) in the dialog.
    void ProposeExportFile(TSaveDialog& dialog, const std::string& extension);
    // Proposes the file, runs the dialog and asks before replacing a file; false when nothing was
    // chosen.
    bool ChooseExportFile(TSaveDialog& dialog, const std::string& extension);
    void ExportVersion300();
    void ExportMidi();
    // The printed pages as BMP pictures, one file a page, at the resolution the user chooses.
    void ExportPictures();
    // The print dialog, then the chosen pages to the printer, or to a PDF file when there is none.
    void PrintScore();
    void CreatePlaybackTimers();
    void DisablePlaybackTimers();
    void MidiTimerTimer();
    // The three play modes and the play-from-marker items (Sender's Tag is minus the marker's number).
    void Lecture_JouerPosECExecute(TObject* Sender);
    void StepOrFastMove(TObject* Sender);
    void ChooseTempoFactor(TObject* Sender);
    void CreateDocks();
    void CreateMiddleDock();
    std::vector<TTBDock*> Docks() const;
    void CreateMenusAndToolbars();
    void CreateScorePopup();
    void PlaceToolbarsByDefault();
    void SetAllToolbarsVisible(bool visible);
    void ApplyToolbarSettings();
    void PaintBox_PartitionMouseUp(TMouseButton Button, int X, int Y);
    void LinkToScore();
    void LinkDisplay();
    void ReadViewSettings();

    void OpenCommandLineScore();
    void ChangeToStartFolder();
    void OfferCrashRecovery();

    // The score view's handlers.
    void ScrollBar_TablatureHScroll(TScrollCode ScrollCode, int ScrollPos);
    void PaintBox_PartitionDblClick();
    void SpeedButton_GarderLaMesureEnCoursVisiblePAClick();
    // The wheel scrolls the overview when the pointer is over the track panel, else the score.
    void FormMouseWheel(TPoint MousePos, int step);
    // Repaints the score view once its horizontal position moved since it was last drawn.
    void RepaintWhenScrolledH();

    // The view commands.
    void ToggleMultitrackView(TAction& action);
    void ShowPageView();
    void ShowLinearView();
    void PermuteView();
    void ToggleStandardNotation(TAction& action);
    void RepaintScore();

    // The window's keys: the shortcut of an enabled action runs it, Tab moves between tablature and
    // staff, and the score view's key map takes the rest.
    void WindowKeyDown(WORD& Key, TShiftState Shift);
    void ToggleTablatureAndStaff();
    // Keys reach the score through the hidden edit, so a click on a view hands the focus to it.
    void FocusScoreView();

    const TImage* barStateShown = nullptr;
    std::array<TControl*, MainToolbarCount> toolbars{};
    // Set while the first activation's work runs.
    bool firstActivationRunning = false;
    // The folder of the score opened last, where the Open chooser starts; empty before the first.
    std::string openedScoresFolder;
    // The width of the mixer's panel when the track panel has room for it; set while a narrower
    // track panel narrows it.
    int mixerPanelWidth = 0;
    bool fittingMixerPanel = false;
};

extern TMainForm* MainForm;

// Start-up and shutdown, around the main window.

// Whether the program may bring its main window up: the settings and a language patch were loaded and
// every program folder exists.
extern bool StartAllowed;
// Set by the program block while the program starts, until the main window has come up, had its first
// activation and been painted, and the program waits for the user for the first time (FinishStart).
// Meanwhile a start that runs out of memory ends, as EndStartForWantOfMemory does, rather than go on with
// a window it cannot paint.
extern bool StartUnderWay;
// The start's last step, when the program first waits for the user after the main window's first
// activation: the start is no longer under way, and the synthesizer's sound font starts being read, when
// a port plays on it (readSoundFont). Without the memory for it (std::bad_alloc) the program goes on
// silent, and says so.
void FinishStart(const std::function<void()>& readSoundFont);
// Ends a start that found no memory to go on with: says so on the error output, and in a box where one
// can be shown (canShowBox: what a box needs could be had) and answered, then ends the process at once.
[[noreturn]] void EndStartForWantOfMemory(bool canShowBox);
// Creates data/, fsp/, fsl/, Help/ and tmp/ under the program folder, in this order.
void CreateProgramFolders();
// A folder that does not exist and cannot be created is reported, clears StartAllowed and ends the
// program.
void EnsureFolderExists(const std::string& folder);
// The notation is drawn in the music font of the program folder: without it, or with a font that
// lacks any of its glyphs, clefs, heads and time signatures would be missing or drawn as boxes. Such a
// start is refused with the reason and the font's path, as EnsureFolderExists refuses one.
void CheckMusicFont();

// The running marker "General"/"SoftIsOpen" of the settings file, each call one read or write of the
// file: 1 from the first activation to a clean close, so a 1 found at start tells of a run that did not
// end cleanly.
bool ReadRunningMarker();
void WriteRunningMarker(bool on);
// Whether the run before may not have ended cleanly: the marker says so, or the settings file cannot
// be read, and then the marker neither: what a killed run left is offered all the same.
bool UncleanEndPossible();
// True when another running instance owns the program folder: its tmp/ and the running marker are then
// not this instance's.
bool FindOtherInstance();

// The days since the last check for a new version when they reach the reminder period of the settings;
// nothing when no reminder is due, the reminder is off, or the stored date is no date.
std::optional<int> DaysSinceUpdateCheck(std::chrono::sys_days today);
// Offers to start the update tool when a reminder is due.
void RemindOnlineUpdate(std::chrono::sys_days today);
// Deletes this instance's clipboard, backup and recorded sample files; a missing or locked one is
// skipped silently.
void DeleteTempFiles();
