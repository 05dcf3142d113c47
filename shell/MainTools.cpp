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
    // Room for the window system's title bar: a window's frame stands where its bounds say and
    // reaches this much further down.
    constexpr int titleRoom = 32;
    const TRect frame = FrameBounds();
    const int width = Tool.Width();
    const int height = Tool.Height();
    const TPoint score = PaintBox_Partition->ClientToScreen(Point(0, 0));
    const int scoreRight = score.X + PaintBox_Partition->Width();
    const int scoreBottom = score.Y + PaintBox_Partition->Height();
    // Where the screen has room beside the window or below it, the tool stands there, by the top of
    // the score, and hides none of it.
    // The frame stays whole on the screen, over the toolbars if it must.
    const auto onScreen = [&](int y) {
        return std::clamp(y, 0, std::max(0, Screen->Height() - height - titleRoom - margin));
    };
    const int top = onScreen(score.Y + margin);
    if (Screen->Width() - frame.Right >= width + 2 * margin) {
        Tool.SetBounds(frame.Right + margin, top, width, height);
    } else if (frame.Left >= width + 2 * margin) {
        Tool.SetBounds(frame.Left - margin - width, top, width, height);
    } else if (Screen->Height() - frame.Bottom >= height + titleRoom + 2 * margin) {
        Tool.SetBounds(
            std::clamp(scoreRight - width - margin, 0, std::max(0, Screen->Width() - width - margin)),
            frame.Bottom + margin, width, height);
    } else {
        // A window that fills the screen: the score's pages fill from the top, where the user writes,
        // and the tool keeps to the bottom right of the score, below the menus and toolbars.
        // The part of the score on the screen counts, as a window may run past its edges.
        const int bottom = std::min(scoreBottom, Screen->Height()) - height - titleRoom - margin;
        Tool.SetBounds(std::max(score.X + margin, std::min(scoreRight, Screen->Width()) - width - margin),
                       onScreen(std::max(score.Y + margin, bottom)), width, height);
    }
}
