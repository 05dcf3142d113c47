// The main window's file commands: new, open, recent files, save, save as, the export in the 3.00
// format and as pictures, printing, and the outside programs it starts.

#include "dialogs/DlgExportBMP.h"
#include "dialogs/DlgImprimer.h"
#include "midi/DlgMIDIImport.h"
#include "midi/uMidi.h"
#include "midi/uMidiImportExport.h"
#include "platform/os/FileBytes.h"
#include "platform/os/Paths.h"
#include "platform/os/Process.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/BitmapPixels.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/IniFiles.h"
#include "platform/ui/Printers.h"
#include "render/uAffichage.h"
#include "render/uDessinOutils.h"
#include "render/uImpressionImprimante.h"
#include "score/Variables.h"
#include "score/uFichierFST.h"
#include "score/uInformations.h"
#include "score/uPartition.h"
#include "score/uUndoRedo.h"
#include "shell/DlgAttenteJauge.h"
#include "shell/DlgMyMsg.h"
#include "shell/Main.h"
#include "shell/MainActions.h"
#include "shell/MainTranslation.h"
#include "shell/WriteFailure.h"
#include "shell/uConfig.h"
#include "shell/uRoutines.h"
#include "shell/uTraduction.h"
#include "toolbars/TB2MRU.h"
#include "widgets/RxGraph.h"
#include "widgets/RzLaunch.h"

#include <algorithm>
#include <new>
#include <utility>
#include <vector>

namespace {

using A = TMainAction;

// The file the update tool is looked for as, in the program folder: a program of this system,
// named without the extension programs carry elsewhere.
constexpr const char* UpdateToolFileName = "ZEDevore";

// A recent file that is gone is said by its name.
void ReportMissingFile(const std::string& name)
{
    ShowMessageBox(Translate("Dlg-Erreur"), FillPlaceholder(Translate("Fichier-Introuvable"), name),
                   MsgIconError, false, MsgDefaultOk, MsgButtonOk);
}

// The update tool lies outside the program, in its folder, and is told the build date and version.
// A file there that is no program is handed to the desktop, which chooses how to open it. Without
// one the user learns that the update tool is not installed, in which folder it was looked for and
// where else to look for a newer version; the tool's file name would tell a user nothing.
bool StartUpdateTool(TRzLauncher& launcher)
{
    const std::string tool = ProgramFolder() + UpdateToolFileName;
    if (!FileExists(tool)) {
        ShowErrorMessage(FillPlaceholder(Translate("Gene-UpdateToolMissing"), ProgramFolder()));
        return false;
    }
    launcher.SetFileName(tool);
    launcher.SetParameters("update 20040915 \"4.1.0\"");
    launcher.Launch();
    return true;
}

// The files of the pages' pictures: the chosen file for a score of one page; for more, the chosen
// name with each page's number added, padded so that the files list in the pages' order, and cut
// where the number would carry the name past what a file name may hold.
std::vector<std::string> PagePictureFiles(const std::string& chosen, int pages)
{
    if (pages <= 1) {
        return {chosen};
    }
    const std::string extension = ExtractFileExt(chosen);
    const std::string stem = chosen.substr(0, chosen.size() - extension.size());
    const std::size_t digits = std::to_string(pages).size();
    std::vector<std::string> files;
    for (int page = 1; page <= pages; ++page) {
        const std::string number = std::to_string(page);
        // Appended piece by piece rather than added with '+', which GCC 12 at -O3 misreads as an
        // overlapping copy.
        std::string tail = "_";
        tail.append(digits - number.size(), '0');
        tail += number;
        tail += extension;
        files.push_back(FittingPath(stem, tail));
    }
    return files;
}

// One page as a 24-bit picture that carries its resolution, so that it prints at the paper's size;
// the file is written whole or not at all. A page too large for the memory left is not written.
bool WritePagePicture(const TPrinter& printer, int dpi, int page, const std::string& file)
{
    constexpr double MetresPerInch = 0.0254;
    try {
        TBitmap picture;
        RenderPagePicture(picture, printer, dpi, page);
        const TTrueColorPixels pixels{picture.Width(), picture.Height(), BitmapPixelsRGB(picture)};
        return WriteFileBytes(file, TrueColorDib(pixels, Rnd(dpi / MetresPerInch)));
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const EInvalidGraphic&) {
        // The picture could not be made at that size.
        return false;
    }
}

void ShowLoaded(const std::string& path)
{
    OpenScoreFile(path);
    CurrentScore->ResetCursor();
    CurrentScore->AfterLoad();
}

} // namespace

void TMainForm::CreateFileDialogs()
{
    OpenDialog_FST = new TOpenDialog(this);
    OpenDialog_FST->SetName("OpenDialog_FST");
    OpenDialog_FST->DefaultExt = "fst";
    // The save dialogs offer the format they write.
    SaveDialog_FST->DefaultExt = "fs4";
    SaveDialog_FS300 = new TSaveDialog(this);
    SaveDialog_FS300->SetName("SaveDialog_FS300");
    SaveDialog_FS300->DefaultExt = "fs3";
    OpenDialog_MIDI = new TOpenDialog(this);
    OpenDialog_MIDI->SetName("OpenDialog_MIDI");
    OpenDialog_MIDI->DefaultExt = "mid";
    SaveDialog_MIDI = new TSaveDialog(this);
    SaveDialog_MIDI->SetName("SaveDialog_MIDI");
    SaveDialog_MIDI->DefaultExt = "mid";
    SaveDialog_ASCII->DefaultExt = "tab";
    SaveDialog_PDF->DefaultExt = "pdf";
    SaveDialog_BMP = new TSaveDialog(this);
    SaveDialog_BMP->SetName("SaveDialog_BMP");
    SaveDialog_BMP->DefaultExt = "bmp";
    PrinterSetupDialog1 = new TPrinterSetupDialog(this);
    PrinterSetupDialog1->SetName("PrinterSetupDialog1");
    ApplyFileDialogTexts();

    TBMRUList1 = new TTBMRUList(this);
    TBMRUList1->SetName("TBMRUList1");
    TBMRUList1->SetMaxItems(10);
    TBMRUList1->SetPrefix("MRUFiles");
    TBMRUList1->OnClick = [this](TObject*, const std::string& path) { TBMRUList1Click(path); };
    MainFormLink.OnAddRecentFile = [this](const std::string& path) { TBMRUList1->Add(path); };
    MainFormLink.OnOpenDialogFolder = [this](const std::string& folder) { openedScoresFolder = folder; };
    SetLastFolderListener(KeepLastFolder);
}

void TMainForm::ApplyFileDialogTexts()
{
    OpenDialog_FST->Filter = FileDialogFilter(TFileDialogKind::OpenScore);
    SaveDialog_FST->Filter = FileDialogFilter(TFileDialogKind::SaveScore);
    SaveDialog_FS300->Filter = FileDialogFilter(TFileDialogKind::SaveScore300);
    OpenDialog_MIDI->Filter = FileDialogFilter(TFileDialogKind::Midi);
    OpenDialog_MIDI->Title = Translate("Fichier-ImportMIDI");
    SaveDialog_MIDI->Filter = FileDialogFilter(TFileDialogKind::Midi);
    SaveDialog_MIDI->Title = Translate("Fichier-ExportMIDI");
    SaveDialog_ASCII->Filter = FileDialogFilter(TFileDialogKind::Ascii);
    SaveDialog_PDF->Filter = FileDialogFilter(TFileDialogKind::Pdf);
    SaveDialog_BMP->Filter = FileDialogFilter(TFileDialogKind::Bmp);
}

void TMainForm::LoadRecentFiles()
{
    TBMRUList1->LoadFromIni(TMemIniFile(SettingsFilePath()), "Config");
}

void TMainForm::SaveRecentFiles(TMemIniFile& ini) const
{
    TBMRUList1->SaveToIni(ini, "Config");
}

void TMainForm::NewScore()
{
    if (!ConfirmSaveChanges()) {
        return;
    }
    delete CurrentScore;
    CurrentScore = new cPartition;
    CurrentScore->NewScore();
    Midi->RebuildMarkerMenus();
    CurrentScore->UpdateTitle();
    CurrentScore->CursorChanged();
    MainFormLink.ExecuteAction(A::Fichier_Proprietes);
    UndoRedo->Restart();
}

void TMainForm::OpenScore()
{
    if (!ConfirmSaveChanges()) {
        return;
    }
    OpenDialog_FST->InitialDir = ChooserFolder(openedScoresFolder);
    OpenDialog_FST->FileName.clear();
    if (!OpenDialog_FST->Execute()) {
        return;
    }
    Application->ProcessMessages();
    const std::string path = OpenDialog_FST->FileName;
    ShowLoaded(path);
    // A file of an older format is saved under the current one: it counts as changed.
    if (HasFileExt(path, ".fst") || HasFileExt(path, ".fs3")) {
        CurrentScore->SetModified(false);
        CurrentScore->ChangedSinceOpen = 0;
    }
    UndoRedo->Restart();
}

void TMainForm::TBMRUList1Click(const std::string& path)
{
    if (!FileExists(path)) {
        ReportMissingFile(ExtractFileName(path));
        return;
    }
    if (!ConfirmSaveChanges()) {
        return;
    }
    ShowLoaded(path);
    UndoRedo->Restart();
}

bool TMainForm::SaveScoreAs(TSaveDialog& dialog)
{
    if (!SaveScoreThroughDialog(*CurrentScore, dialog)) {
        return false;
    }
    CurrentScore->SetSaved();
    return true;
}

void TMainForm::SaveScore()
{
    cPartition& score = *CurrentScore;
    if (!score.FileName.empty()) {
        if (SaveScoreToItsFile(score)) {
            score.SetSaved();
        }
        return;
    }
    SaveDialog_FST->InitialDir = ChooserFolder();
    SaveDialog_FST->FileName = ProposedFileName(score, "fs4");
    SaveScoreAs(*SaveDialog_FST);
}

void TMainForm::SaveScoreUnderNewName()
{
    const cPartition& score = *CurrentScore;
    SaveDialog_FST->InitialDir = ChooserFolder();
    SaveDialog_FST->FileName = score.FileName.empty() ? ProposedFileName(score, "fs4") : score.FileName;
    SaveScoreAs(*SaveDialog_FST);
}

void TMainForm::ProposeExportFile(TSaveDialog& dialog, const std::string& extension)
{
    const cPartition& score = *CurrentScore;
    dialog.InitialDir = ChooserFolder();
    // The score's own name may have no extension to give up for the new one: the name is cut then.
    const std::string& own = score.FileName;
    dialog.FileName =
        own.empty() ? ProposedFileName(score, extension)
                    : FittingPath(own.substr(0, own.size() - ExtractFileExt(own).size()), "." + extension);
}

bool TMainForm::ChooseExportFile(TSaveDialog& dialog, const std::string& extension)
{
    ProposeExportFile(dialog, extension);
    return ChooseFileToWrite(dialog);
}

void TMainForm::ExportVersion300()
{
    cPartition& score = *CurrentScore;
    if (score.ChangedSinceOpen) {
        ShowMessageBox(Translate("Dlg-Avertissement"),
                       Translate("Gene-LimitExport300a") + " " + Translate("Gene-LimitExport300b"),
                       MsgIconWarning, false, MsgDefaultOk, MsgButtonOk);
        return;
    }
    if (!ChooseExportFile(*SaveDialog_FS300, "fs3")) {
        return;
    }
    Application->ProcessMessages();
    SaveScoreFile(&score, SaveDialog_FS300->FileName, Version300, false);
}

void TMainForm::ExportMidi()
{
    if (!ChooseExportFile(*SaveDialog_MIDI, "mid")) {
        return;
    }
    MainFormLink.ExecuteAction(A::Lecture_Stop);
    ExportMidiFile(SaveDialog_MIDI->FileName);
}

void TMainForm::ExportPictures()
{
    // The pictures are the printed pages, which only the page view shows as such.
    if (!Affichage->PageView) {
        ShowMessageBox(Translate("Dlg-Avertissement"), Translate("Gene-ExportBMPVertical"), MsgIconWarning,
                       false, MsgDefaultOk, MsgButtonOk);
        return;
    }
    const TPrinter& printer = Printer();
    const auto dialog = std::make_unique<TFExportBMP>(this);
    dialog->Prepare(printer);
    if (dialog->ShowModal() != mrOk) {
        return;
    }
    const int dpi = dialog->Resolution();
    ProposeExportFile(*SaveDialog_BMP, "bmp");
    // A No to replacing any page's picture brings the chooser back for another name, as a save does.
    std::vector<std::string> files;
    do {
        if (!SaveDialog_BMP->Execute()) {
            return;
        }
        files = PagePictureFiles(SaveDialog_BMP->FileName, CountPicturePages(printer, dpi));
    } while (!std::ranges::all_of(files, ConfirmReplaceFile));
    MainFormLink.ExecuteAction(A::Lecture_Stop);
    auto progress = std::make_unique<TFAttenteJauge>(this);
    progress->Etat->SetCaption(PictureExportProgressText());
    progress->Show();
    for (std::size_t page = 0; page < files.size(); ++page) {
        if (!WritePagePicture(printer, dpi, static_cast<int>(page) + 1, files[page])) {
            progress.reset();
            ShowErrorMessage(TranslateWriteFailure("Fichier-AccesImpossible", files[page], LastWriteFault()));
            return;
        }
        progress->SetProgress(static_cast<int>(page) + 1, static_cast<int>(files.size()));
        Application->ProcessMessages();
    }
}

void TMainForm::PrintScore()
{
    TPrinter& printer = Printer();
    const auto dialog = std::make_unique<TFImprimer>(this);
    dialog->Prepare(printer, CountPrintedPages(printer));
    if (dialog->ShowModal() != mrOk) {
        return;
    }
    if (printer.Exists()) {
        printer.SetOutputFileName("");
    } else {
        if (!ChooseExportFile(*SaveDialog_PDF, "pdf")) {
            return;
        }
        printer.SetOutputFileName(SaveDialog_PDF->FileName);
    }
    MainFormLink.ExecuteAction(A::Lecture_Stop);
    auto progress = std::make_unique<TFAttenteJauge>(this);
    progress->Etat->SetCaption(PrintProgressText());
    progress->Show();
    const bool printed =
        PrintScorePages(printer, dialog->FirstPage(), dialog->LastPage(), [&](int done, int total) {
            progress->SetProgress(done, total);
            Application->ProcessMessages();
        });
    progress.reset();
    if (!printed) {
        ShowErrorMessage(TranslateAboutFile(
            "Fichier-AccesImpossible", printer.Exists() ? printer.PrinterName() : SaveDialog_PDF->FileName));
    }
}

void TMainForm::AttachFileCommands()
{
    AttachAction(A::Fichier_Nouveau, [this](TObject*) { NewScore(); });
    AttachAction(A::Fichier_Ouvrir, [this](TObject*) { OpenScore(); });
    AttachAction(A::Fichier_Enregistrer, [this](TObject*) { SaveScore(); });
    AttachAction(A::Fichier_EnregistrerSous, [this](TObject*) { SaveScoreUnderNewName(); });
    AttachAction(A::Fichier_Export_FS220, [this](TObject*) { ExportVersion300(); });
    AttachAction(A::Fichier_Import_MIDI, [this](TObject*) { RunMidiImport(*OpenDialog_MIDI); });
    AttachAction(A::Fichier_Export_MIDI, [this](TObject*) { ExportMidi(); });
    AttachAction(A::Fichier_Imprimer, [this](TObject*) { PrintScore(); });
    AttachAction(A::Fichier_Export_BMP, [this](TObject*) { ExportPictures(); });
    AttachAction(A::Fichier_Imp_Config, [this](TObject*) { PrinterSetupDialog1->Execute(); });
    FSUpdateLauncher = new TRzLauncher(this);
    FSUpdateLauncher->SetName("FSUpdateLauncher");
    // A tool that is there but that neither this system nor its desktop could start is said; the
    // desktop taking it leaves no process to wait for, which is no failure.
    FSUpdateLauncher->OnError = [this](TObject*, unsigned code) {
        if (code != ERROR_INVALID_HANDLE) {
            ShowErrorMessage(TranslateAboutFile("Fichier-AccesImpossible", FSUpdateLauncher->FileName()));
        }
    };
    AttachAction(A::Aide_ZEDevore, [this](TObject*) {
        if (StartUpdateTool(*FSUpdateLauncher)) {
            Config->DateLastZEDevore = DateDigits(Today());
        }
    });
    // The desktop's own volume control, when it has one; else the user learns which were tried.
    AttachAction(A::Options_ControlVolume, [](TObject*) {
        if (!StartVolumeControl()) {
            std::string tried;
            for (const char* name : VolumeControls) {
                tried += (tried.empty() ? "" : ", ") + std::string(name);
            }
            ShowErrorMessage(FillPlaceholder(Translate("Gene-NoVolumeControl"), tried));
        }
    });
}
