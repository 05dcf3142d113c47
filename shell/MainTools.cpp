// The main window's launchers of the score operations of the Tools menu and of the note moves
// between strings.

#include "midi/uMidi.h"
#include "score/Variables.h"
#include "score/uFichierFST.h"
#include "score/uMesurePiste.h"
#include "score/uPartition.h"
#include "score/uPiste.h"
#include "score/uUndoRedo.h"
#include "shell/Main.h"
#include "shell/MainActions.h"
#include "toolbars/TB2Dock.h"
#include "tools/DlgBatterie.h"
#include "tools/DlgBrowser.h"
#include "tools/DlgSearchOnWeb.h"
#include "tools/DlgTuner.h"
#include "tools/uTools.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace {

// Stops playback, then shows a tool's dialog modally and releases it.
template <class Dialog> void ShowToolModal()
{
    MainFormLink.ExecuteAction(TMainAction::Lecture_Stop);
    std::make_unique<Dialog>(Application)->ShowModal();
}

} // namespace

void TMainForm::AttachToolCommands()
{
    using A = TMainAction;
    // Completing rewrites a whole track, which must not change under a playing engine.
    AttachAction(A::Tools_CompleterReduire, [](TObject*) {
        MainFormLink.ExecuteAction(A::Lecture_Stop);
        UndoRedo->StoreCursor();
        CompleteOrReduceBars(nullptr);
        // The cells it completed or reduced are marked as their beats went or came; no other cell
        // changed.
        UndoRedo->PushSnapshot(false, ccMarked);
    });
    AttachAction(A::Tools_CheckBarDuration, [](TObject*) { CheckBarDurations(); });
    // These rewrite notes that a playing engine would be reading, or start a playback of their own.
    for (const auto& [action, routine] :
         {std::pair{A::Tools_SpeedTrainer, &StartSpeedTrainer},
          std::pair{A::Tools_Transposer, &RunTransposition}, std::pair{A::Tools_Redecouper, &RecutTrackBars},
          std::pair{A::Tools_AssistantLetRing, &RunLetRingAssistant},
          std::pair{A::Tools_AssistantPalmMute, &RunPalmMuteAssistant},
          std::pair{A::Tools_AssistantDynamic, &RunDynamicAssistant},
          std::pair{A::Tools_PlacementAuto, &RunFingeringAssistant}}) {
        AttachAction(action, [routine = routine](TObject*) {
            MainFormLink.ExecuteAction(A::Lecture_Stop);
            routine();
        });
    }
    AttachAction(A::Note_MoveUp, [](TObject*) { MoveNoteToNeighbourString(1); });
    AttachAction(A::Note_MoveDown, [](TObject*) { MoveNoteToNeighbourString(2); });
    // The score browser replaces the current score with each file it shows.
    AttachAction(A::Fichier_Parcourir, [](TObject*) {
        if (!ConfirmSaveChanges())
            return;
        MainFormLink.ExecuteAction(A::Lecture_Stop);
        const auto browser = std::make_unique<TFBrowser>(Application);
        BrowserOpen = true;
        browser->ShowModal();
        BrowserOpen = false;
    });
    // The browser opened from the web search would play along with the score, and the tuner
    // listens to the sound card, which the score's sound would drown.
    AttachAction(A::Fichier_SearchOnTheWeb, [](TObject*) { ShowToolModal<TFSearchOnWeb>(); });
    AttachAction(A::Tools_GuitarTuner, [](TObject*) { ShowToolModal<TFTuner>(); });
    AttachAction(A::Tools_PercussionAssistant, [this](TObject* sender) {
        auto* action = static_cast<TAction*>(sender);
        action->SetChecked(!action->Checked());
        UpdatePercussionAssistant();
    });
    MainFormLink.OnUpdatePercussionAssistant = [this] { UpdatePercussionAssistant(); };
}

void TMainForm::UpdatePercussionAssistant()
{
    const TAction* action = MainFormLink.Action(TMainAction::Tools_PercussionAssistant);
    const cMesurePiste* cell = CurrentScore ? CurrentScore->CursorCell : nullptr;
    const bool wanted =
        action->Checked() && action->Enabled() && cell && cell->Track->Drum && Midi && !Midi->Playing;
    if (!wanted) {
        if (Batterie)
            Batterie->Hide();
        return;
    }
    // Created once and kept while hidden; it forgets itself when the user closes it.
    if (!Batterie) {
        Batterie = new TFBatterie(Application);
        PlaceToolWindow(*Batterie);
    }
    // It comes with the cursor: the keys stay with the score the user is typing in. Showing a form
    // activates it, so a shown assistant is not shown again.
    if (Batterie->Visible())
        return;
    Batterie->Show();
    if (!ModalForm())
        SetFocus();
}

void TMainForm::PlaceToolWindow(TForm& Tool) const
{
    // Room for the window system's frame beside the window, and a gap to the docks.
    constexpr int margin = 8;
    const TPoint roomTopLeft = ClientToScreen(
        Point(TBDock_Left->Left() + TBDock_Left->Width(), TBDock_Top->Top() + TBDock_Top->Height()));
    const TPoint roomRight = ClientToScreen(Point(TBDock_Right->Left(), 0));
    const int left = std::max(roomTopLeft.X + margin, roomRight.X - Tool.Width() - margin);
    Tool.SetBounds(left, roomTopLeft.Y + margin, Tool.Width(), Tool.Height());
}
