// The score's commands that only open a dialog working on the whole program or score.
#include "audio/MMWRec.h"
#include "dialogs/DlgApercuAvImp.h"
#include "dialogs/DlgExportASCII.h"
#include "dialogs/DlgExportWAVE.h"
#include "dialogs/DlgImportASCII.h"
#include "dialogs/DlgPref.h"
#include "dialogs/DlgWaveExportSetup.h"
#include "midi/uTableMixage.h"
#include "platform/os/Paths.h"
#include "render/uAffichage.h"
#include "render/uDessinOrchestreDroite.h"
#include "render/uImpression.h"
#include "score/Variables.h"
#include "score/uFichierFST.h"
#include "score/uMainFormLink.h"
#include "score/uPartition.h"
#include "score/uUndoRedo.h"
#include "shell/DlgMyMsg.h"
#include "shell/uConfig.h"
#include "shell/uTraduction.h"

#include <algorithm>
#include <cctype>
#include <memory>

std::string ProposedExportFileName(const cPartition& score, const std::string& extension)
{
    if (score.FilePath.empty()) {
        return ProposedFileName(score, extension);
    }
    std::string name = ChangeFileExt(score.FileName, "");
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name + "." + extension;
}

bool cPartition::RunPreferences()
{
    // The dialog applies its changed pages itself before it closes.
    const auto dialog = std::make_unique<TFPref>(Application);
    return dialog->ShowModal() == mrOk;
}

bool cPartition::RunAsciiImport()
{
    const auto dialog = std::make_unique<TFImportASCII>(Application);
    // The dialog closes with OK only once it has read the whole text, so a faulty text leaves the
    // score as it was and stays in the dialog to be mended.
    if (dialog->ShowModal() != mrOk) {
        return false;
    }
    UndoRedo->StoreCursor();
    MainFormLink.ExecuteAction(TMainAction::Lecture_Stop);
    dialog->ImportTablature();
    Affichage->RelayoutTrack(CursorCell->Track);
    Affichage->RedrawAll = 1;
    Refresh();
    RefreshMixerTable();
    SelectCurrentTrackInMixer();
    RefreshOverview(nullptr, 0, 1);
    RefreshOverviewHeader();
    SetModified(false);
    // The import refills the cursor track, whose cells are marked as their beats go, and the bars it
    // adds are new to the ring.
    UndoRedo->PushSnapshot(false, ccMarked);
    return true;
}

bool cPartition::RunAsciiExport()
{
    const auto dialog = std::make_unique<TFExportASCII>(Application);
    dialog->SetStringCount(CursorCell->Track->StringCount);
    dialog->RenderTablature();
    return dialog->ShowModal() == mrOk;
}

void cPartition::RunPrintPreview()
{
    ParamImp.ScreenRendering = true;
    const auto dialog = std::make_unique<TFApercuAvImp>(Application);
    ResetPrintLayout();
    dialog->ShowModal();
}

bool cPartition::RunWaveExport()
{
    if (std::make_unique<TFWaveExportSetup>(Application)->ShowModal() != mrOk) {
        return false;
    }
    TMMWaveRecorder* recorder = MainFormLink.WaveRecorder;
    if (!recorder || !recorder->SelectFormat()) {
        return false;
    }
    // The format chosen is the one offered first next time, after a restart too.
    if (const int quality = WaveExportQuality(*recorder); quality >= 0) {
        Config->WAVEExportQuality = quality;
    }
    const auto form = std::make_unique<TFExportWAVE>(Application);
    TSaveDialog& chooser = *form->SaveDialog1;
    chooser.InitialDir = ChooserFolder();
    chooser.FileName = ProposedExportFileName(*this, "wav");
    if (!ChooseFileToWrite(chooser)) {
        return false;
    }
    recorder->SetFileName(chooser.FileName);
    MainFormLink.ArmWaveExport();
    ShowMessageBox(Translate("Dlg-Information"), Translate("Gene-ExportWAVEGo"), MsgIconInformation, false,
                   MsgDefaultOk, MsgButtonOk);
    return true;
}
