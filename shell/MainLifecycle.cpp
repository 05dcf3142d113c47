// The main window's first activation and its close, with the start-up and shutdown routines around
// them: the program folders, the running marker, crash recovery and the temporary files.

#include "midi/DlgMIDIImport.h"
#include "midi/uMidi.h"
#include "platform/os/FileBytes.h"
#include "platform/os/InstanceLock.h"
#include "platform/os/Paths.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/IniFiles.h"
#include "platform/ui/MusicFont.h"
#include "platform/ui/ToolkitThreads.h"
#include "render/uDessinPartition.h"
#include "render/uImpression.h"
#include "score/Constantes.h"
#include "score/Variables.h"
#include "score/uFichierFST.h"
#include "score/uPartition.h"
#include "score/uUndoRedo.h"
#include "shell/DlgMyMsg.h"
#include "shell/DlgSplash.h"
#include "shell/Main.h"
#include "shell/MainTranslation.h"
#include "shell/uConfig.h"
#include "shell/uRoutines.h"
#include "shell/uTraduction.h"
#include "toolbars/TB2DockPositions.h"
#include "tools/DlgBatterie.h"
#include "tools/DlgScales.h"
#include "tools/uFretBoard.h"
#include "tools/uKeyBoard.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <new>

bool StartAllowed = false;
bool StartUnderWay = false;

namespace {

constexpr const char* MarkerSection = "General";
constexpr const char* MarkerKey = "SoftIsOpen";

// The automatic backup the score's change counter writes, offered back after a run that did not
// end cleanly.
constexpr const char* BackupFileName = "backup.tmp";
// The files of tmp/ that live only as long as a run.
constexpr const char* TempFileNames[] = {"clipboard.tmp", BackupFileName, "sample.wav"};

void AskToTerminate()
{
    StartAllowed = false;
    Application->Terminate();
}

bool RecoveryWanted()
{
    const std::string text = Translate("Gene-NotWellCloseda") + "\r\r" + Translate("Gene-NotWellClosedb");
    return ShowMessageBox(Translate("Dlg-Avertissement"), text, MsgIconWarning, false, MsgDefaultYes,
                          MsgButtonYes | MsgButtonNo) == mrYes;
}

// Opens the backup as the current score; false when it cannot be read (the user has been told).
bool RecoverBackup(const std::string& backup)
{
    // A backup being written is read once it is whole.
    if (UndoRedo) {
        UndoRedo->FinishBackup();
    }
    if (!OpenScoreFile(backup)) {
        return false;
    }
    // The backup is no file of the user's: the first save asks for a name.
    CurrentScore->FilePath.clear();
    CurrentScore->FileName.clear();
    CurrentScore->AfterLoad();
    CurrentScore->SetModified(false);
    // The score is what the backup holds: the changes are counted from here, as after an open.
    CurrentScore->ChangeCount = 0;
    CurrentScore->BackupDue = false;
    UndoRedo->Restart();
    return true;
}

// The backups in the private folders of other instances that were killed or crashed, offered one
// after the other until one is taken: the program holds one score, so the rest wait for a later
// start. A folder is removed once its question is answered, or at once when it holds nothing to
// offer; one whose backup cannot be read stays, to be offered again. A backup taken lives on in this
// instance's own backup, written at once: its folder goes only then, so that a kill of this instance
// before its first backup still leaves the score for the next start. Where it cannot be written (the
// user is told), the folder stays for a later start to offer.
void OfferBackupsLeftBehind()
{
    if (!InstanceLock) {
        return;
    }
    for (const std::unique_ptr<TOrphanFolder>& orphan : InstanceLock->TakeOrphanFolders()) {
        const std::string backup = orphan->Path() + BackupFileName;
        if (Config->AutoBackup && FileExists(backup) && RecoveryWanted()) {
            if (RecoverBackup(backup) && WriteBackup(CurrentScore)) {
                orphan->Remove();
            }
            return;
        }
        orphan->Remove();
    }
}

} // namespace

void EnsureFolderExists(const std::string& folder)
{
    if (DirectoryExists(folder) || ForceDirectories(folder)) {
        return;
    }
    ReportStartRefusal(Translate("Dlg-Erreur"), ReplaceFirst(Translate("Gene-CreateDir"), "%s", folder));
    AskToTerminate();
}

void CheckMusicFont()
{
    if (MusicFontSupportsAll(NotationGlyphs)) {
        return;
    }
    ReportStartRefusal(Translate("Dlg-Erreur"),
                       Translate("Gene-FontFS") + "\n" + ProgramFolder() + MusicFontFile);
    AskToTerminate();
}

void EndStartForWantOfMemory(bool canShowBox)
{
    // No patch may be loaded yet, so the text is the program's own.
    constexpr const char* text = "There is not enough memory to start the program.";
    if (!canShowBox) {
        std::fprintf(stderr, "%s\n", text);
    } else {
        try {
            ReportStartRefusal(ProductName, text);
        } catch (const std::exception&) {
            // The box found no memory to be made in: the error output has the reason already.
        }
    }
    EndWithoutTeardown(EXIT_FAILURE);
}

void FinishStart(const std::function<void()>& readSoundFont)
{
    StartUnderWay = false;
    if (!readSoundFont) {
        return;
    }
    try {
        readSoundFont();
    } catch (const std::bad_alloc&) {
        // The program goes on without the synthesizer's sound.
        ShowErrorMessage(Translate("Gene-SynthMemoireInsuffisante"));
    }
}

void CreateProgramFolders()
{
    for (const char* folder : {"data/", "fsp/", "fsl/", "Help/", "tmp/"}) {
        EnsureFolderExists(ProgramFolder() + folder);
    }
}

bool ReadRunningMarker()
{
    return TMemIniFile(SettingsFilePath()).ReadBool(MarkerSection, MarkerKey, false);
}

bool UncleanEndPossible()
{
    const TMemIniFile ini(SettingsFilePath());
    return !ini.Readable() || ini.ReadBool(MarkerSection, MarkerKey, false);
}

void WriteRunningMarker(bool on)
{
    TMemIniFile ini(SettingsFilePath());
    ini.WriteBool(MarkerSection, MarkerKey, on);
    ini.UpdateFile();
}

bool FindOtherInstance()
{
    return InstanceLock && !InstanceLock->Owned();
}

std::optional<int> DaysSinceUpdateCheck(std::chrono::sys_days today)
{
    using namespace std::chrono;
    if (!Config || Config->ZEDevorePeriod == 0) {
        return std::nullopt;
    }
    const std::string& stored = Config->DateLastZEDevore;
    if (stored.size() < 8 ||
        !std::all_of(stored.begin(), stored.begin() + 8, [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    const year_month_day lastCheck{year{std::stoi(stored.substr(0, 4))},
                                   month{static_cast<unsigned>(std::stoi(stored.substr(4, 2)))},
                                   day{static_cast<unsigned>(std::stoi(stored.substr(6, 2)))}};
    if (!lastCheck.ok()) {
        return std::nullopt;
    }
    int period = 180;
    switch (Config->ZEDevorePeriod) {
    case 1:
        period = 14;
        break;
    case 2:
        period = 30;
        break;
    case 3:
        period = 90;
        break;
    }
    const int days = (today - sys_days{lastCheck}).count();
    if (days < period) {
        return std::nullopt;
    }
    return days;
}

void RemindOnlineUpdate(std::chrono::sys_days today)
{
    const std::optional<int> days = DaysSinceUpdateCheck(today);
    if (!days) {
        return;
    }
    const std::string text = FillPlaceholder(Translate("Mess4ZEDevore"), std::to_string(*days)) + " " +
                             Translate("Mess2ZEDevore") + "\r\r" + Translate("Mess5ZEDevore");
    if (ShowMessageBox(Translate("ZEDevore"), text, MsgIconInformation, false, MsgDefaultYes,
                       MsgButtonYes | MsgButtonNo) == mrYes) {
        MainFormLink.ExecuteAction(TMainAction::Aide_ZEDevore);
    }
}

void DeleteTempFiles()
{
    // A backup still being written would put its file back after it was deleted.
    if (UndoRedo) {
        UndoRedo->FinishBackup();
    }
    for (const char* name : TempFileNames) {
        DeleteFile(TempFilesFolder() + name);
    }
}

void TMainForm::FormActivate()
{
    // Each question of this activation is modal, and the window is activated again as it closes,
    // while this activation is still under way: that activation must not run the work a second time.
    if (!FirstActivation || firstActivationRunning) {
        return;
    }
    firstActivationRunning = true;
    // What this activation tells or asks stands in front of the window as the user will work in it.
    SetWindowState(wsMaximized);
    FocusScoreView();
    CurrentScore->UpdateTitle();

    MainFormLink.Action(TMainAction::Affichage_MontrerLetRing)->SetChecked(Config->ShowLetRingNotes);
    MainFormLink.Action(TMainAction::Affichage_MontrerDynamique)->SetChecked(Config->ShowDynamic);
    if (Config->Metronome) {
        MainFormLink.Action(TMainAction::Lecture_Metronome)->SetChecked(true);
        Midi->SetMetronome(true);
    }
    if (Config->CountDown) {
        MainFormLink.Action(TMainAction::Lecture_CountDown)->SetChecked(true);
        Midi->SetCountDown(true);
    }

    OpenCommandLineScore();
    Midi->RebuildMarkerMenus();
    ChangeToStartFolder();
    BuildLanguageMenu();
    UpdateHelpLanguageChecks();
    if (FSplash) {
        FSplash->SplashReady = true;
    }
    SyncToolbarMenuChecks();
    // The first print preview of a run fits the page's width; later ones keep the last zoom.
    ParamImp.FitWidthOnOpen = true;
    // Saves of the backup or the clipboard killed before their rename leave their temporaries in tmp/.
    RemoveStaleTemporaries(ProgramFolder() + "tmp/");
    OfferCrashRecovery();
    // A second instance leaves the marker to the instance that owns the program folder.
    if (!FindOtherInstance()) {
        WriteRunningMarker(true);
    }
    // The scales tool keeps its choices from one opening to the next.
    Scales = new TFScales(Application);
    FirstActivation = false;
    firstActivationRunning = false;
    if (Config->PremMidiSetup) {
        Config->PremMidiSetup = false;
        HideSplashForQuestion();
        Midi->RunMidiSetup();
    }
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
    // The open itself tells a missing file, and a folder, pipe, device or file too large there, in
    // the words it uses for the File menu's Open: a check of its own here could only differ.
    if (!OpenScoreFile(path)) {
        return;
    }
    CurrentScore->ResetCursor();
    CurrentScore->AfterLoad();
    UndoRedo->Restart();
}

void TMainForm::ChangeToStartFolder()
{
    // The choosers without a score's folder to start in start in the current folder, the last one
    // used; a score opened from the command line has made its folder the Open chooser's already.
    std::error_code error;
    std::filesystem::current_path(LastFolder, error);
    if (LastFolder.empty() || error) {
        std::filesystem::current_path(ProgramFolder(), error);
    }
}

void TMainForm::OfferCrashRecovery()
{
    // The change counter writes the backup only after some changes: a run that ended sooner left
    // nothing to offer. A clean close removes it: one found where the marker cannot be read was left
    // by a run that did not end cleanly.
    if (Config->AutoBackup && !FindOtherInstance() && UncleanEndPossible()) {
        const std::string backup = TempFilesFolder() + BackupFileName;
        if (FileExists(backup) && RecoveryWanted()) {
            // One score at a time: what other instances left waits for a later start.
            RecoverBackup(backup);
            return;
        }
    }
    OfferBackupsLeftBehind();
}

void TMainForm::FormCloseQuery(bool& CanClose)
{
    CanClose = ConfirmSaveChanges();
    if (CanClose) {
        RemindOnlineUpdate(Today());
    }
}

void TMainForm::FormClose()
{
    MainFormLink.ExecuteAction(TMainAction::Lecture_Stop);
    SaveToolbarPositionsToIni(*this, SettingsFilePath(), "ToolBars");
    delete FretBoard;
    FretBoard = nullptr;
    delete KeyBoard;
    KeyBoard = nullptr;
    delete Batterie;
    delete MIDIImport;
    // tmp/ and the marker belong to the instance that owns the program folder; another one only
    // clears its own files.
    if (!FindOtherInstance()) {
        WriteRunningMarker(false);
    }
    DeleteTempFiles();
}
