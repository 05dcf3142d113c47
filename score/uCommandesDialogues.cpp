// The score's commands that only open a dialog working on the whole program or score.
#include "dialogs/DlgApercuAvImp.h"
#include "dialogs/DlgExportASCII.h"
#include "dialogs/DlgImportASCII.h"
#include "dialogs/DlgPref.h"
#include "midi/uTableMixage.h"
#include "render/uAffichage.h"
#include "render/uDessinOrchestreDroite.h"
#include "render/uImpression.h"
#include "score/Variables.h"
#include "score/uMainFormLink.h"
#include "score/uPartition.h"
#include "score/uUndoRedo.h"

#include <memory>

bool cPartition::RunPreferences()
{
    // The dialog applies its changed pages itself before it closes.
    const auto dialog = std::make_unique<TFPref>(Application);
    return dialog->ShowModal() == mrOk;
}

bool cPartition::RunAsciiImport()
{
    const auto dialog = std::make_unique<TFImportASCII>(Application);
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
    UndoRedo->PushSnapshot(false);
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
