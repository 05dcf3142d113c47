// The commands of the main window's editing, navigation, effect and marker actions: each a thin call
// into a score command, guarded as the action's pattern says.

#include "dialogs/DlgListMarkers.h"
#include "dialogs/DlgWaveExportSetup.h"
#include "midi/uMidi.h"
#include "platform/ui/ActnList.h"
#include "render/uAffichage.h"
#include "render/uDessinOrchestreDroite.h"
#include "score/Variables.h"
#include "score/uNote.h"
#include "score/uPartition.h"
#include "score/uUndoRedo.h"
#include "shell/Main.h"
#include "shell/MainActions.h"
#include "shell/uConfig.h"
#include "toolbars/TB2Toolbar.h"
#include "tools/DlgScales.h"

#include <functional>
#include <memory>

namespace {

using A = TMainAction;

// Plain: the command runs whether or not the score plays.
void Plain(TMainAction action, std::function<void()> command)
{
    // The sender is dropped here, so a command that needs its action's Tag or check can't go
    // through this helper and is attached with AttachAction directly. The closure takes the
    // command over by move and keeps it as long as the handler exists.
    AttachAction(action, [command = std::move(command)](TObject*) { command(); });
}

// Idle only: while the score plays nothing happens.
void IdleOnly(TMainAction action, std::function<void()> command)
{
    // The test for playing runs at each execution, not when the command is attached, so one
    // handler serves both states. During playback the command is skipped silently.
    AttachAction(action, [command = std::move(command)](TObject*) {
        if (!IsPlaying()) {
            command();
        }
    });
}

// Stopping: playback stops first.
void Stopping(TMainAction action, std::function<void()> command)
{
    AttachAction(action, [command = std::move(command)](TObject*) {
        // The stop goes through the main window's own stop action, and it runs before the command,
        // so a cursor move never starts from a position that playback is still advancing.
        MainFormLink.ExecuteAction(A::Lecture_Stop);
        command();
    });
}

// A guarded effect: when nothing plays, the effect; the beat sounds when the effect took.
void GuardedEffect(TMainAction action, TEffectCode code)
{
    // Builds on IdleOnly, so during playback neither the effect nor the sound happens.
    // ApplyEffect's result decides about the sound: false leaves the beat silent.
    IdleOnly(action, [code] {
        if (CurrentScore->ApplyEffect(code)) {
            Midi->PlayBeat(CurrentScore);
        }
    });
}

// A guarded dialog command: as a guarded effect, but a dialog that sounded the beat itself is not
// followed by the beat once more.
void DialogCommand(TMainAction action, std::function<bool()> command)
{
    IdleOnly(action, [command = std::move(command)] {
        // The order of the two tests matters: the command runs first and may set BeatAlreadyHeard
        // while its dialog is open, and only then is the flag read.
        if (command() && !BeatAlreadyHeard) {
            Midi->PlayBeat(CurrentScore);
        }
        // Cleared on every path, also when the command returned false. A flag left over from a
        // dialog that changed nothing would otherwise silence the beat after the next dialog
        // command.
        BeatAlreadyHeard = false;
    });
}

// Pairs an action with the effect code that its guarded command applies.
struct TEffectRow
{
    TMainAction Action;
    TEffectCode Code;
};

// Each row becomes one GuardedEffect call in AttachEffectCommands, so an effect without special
// handling needs only a row here. Effects whose dialog may sound the beat itself go through
// DialogCommand instead, which looks at BeatAlreadyHeard.
const TEffectRow GuardedEffects[] = {
    {A::EffetNote_BendType, ecBend},
    {A::EffetNote_HOPO, ecHammerOn},
    {A::EffetNote_ShiftSlide, ecShiftSlide},
    {A::EffetNote_LegatoSlide, ecLegatoSlide},
    {A::EffetNote_SlideOutDown, ecSlideOutDownwards},
    {A::EffetNote_SlideOutUp, ecSlideOutUpwards},
    {A::EffetNote_SlideIntoBelow, ecSlideIntoFromBelow},
    {A::EffetNote_SlideIntoAbove, ecSlideIntoFromAbove},
    {A::EffetNote_LetRing, ecLetRing},
    {A::EffetNote_Staccato, ecStaccato},
    {A::EffetNote_Sugeree, ecGhost},
    {A::EffetNote_Accentued, ecAccent},
    {A::EffetNote_Vibrato, ecVibrato},
    {A::EffetAccord_WideVibrato, ecWideVibrato},
    {A::EffetAccord_HarmN, ecNaturalHarmonicSummary},
    {A::EffetAccord_HarmA, ecArtificialHarmonicSummary},
    {A::EffetAccord_FadeIn, ecFadeIn},
    {A::EffetAccord_Tapping, ecTapping},
    {A::EffetAccord_Slap, ecSlap},
    {A::EffetAccord_Pop, ecPop},
    {A::EffetAccord_PickStroke_Up, ecPickStrokeUp},
    {A::EffetAccord_PickStroke_Down, ecPickStrokeDown},
    {A::EffetAccord_TremoloBar, ecTremoloBar},
    {A::EffetNote_PM, ecPalmMute},
    {A::EffetNote_Trill, ecTrill},
    {A::Effet_Note_Harmonic_Nat, ecNaturalHarmonic},
    {A::Effet_Note_Harmonic_Art5, ecArtificialHarmonic5},
    {A::Effet_Note_Harmonic_Art7, ecArtificialHarmonic7},
    {A::Effet_Note_Harmonic_Art12, ecArtificialHarmonic12},
    {A::Effet_Note_Harmonic_Tap, ecTappedHarmonic},
    {A::Effet_Note_Harmonic_Pitch, ecPitchHarmonic},
    {A::Effet_Note_Harmonic_Semi, ecSemiHarmonic},
    {A::EffetNote_TremoloP1, ecTremoloPickingEighth},
    {A::EffetNote_TremoloP2, ecTremoloPickingSixteenth},
    {A::EffetNote_TremoloP3, ecTremoloPickingThirtySecond},
};

// The actions whose Tag is the duration code or the tuplet they set.
const TMainAction BeatDurations[] = {A::Duree_Accord_Ronde,  A::Duree_Accord_Blanche, A::Duree_Accord_Noire,
                                     A::Duree_Accord_Croche, A::Duree_Accord_DCroche, A::Duree_Accord_TCroche,
                                     A::Duree_Accord_QCroche};
// The position in the list carries no meaning: the handler reads the duration from the action's
// Tag, so the Tags given when the actions are created must be right.
const TMainAction NoteDurations[] = {A::Duree_Note_Ronde,  A::Duree_Note_Blanche, A::Duree_Note_Noire,
                                     A::Duree_Note_Croche, A::Duree_Note_DCroche, A::Duree_Note_TCroche,
                                     A::Duree_Note_QCroche};
const TMainAction BeatTuplets[] = {
    A::Duree_Accord_Triolet_3,  A::Duree_Accord_Triolet_5,  A::Duree_Accord_Triolet_6,
    A::Duree_Accord_Triolet_7,  A::Duree_Accord_Triolet_9,  A::Duree_Accord_Triolet_10,
    A::Duree_Accord_Triolet_11, A::Duree_Accord_Triolet_12, A::Duree_Accord_Triolet_13};
// These are attached with a handler that passes the Tag to SetDynamic, so the order here has no
// effect on the result.
const TMainAction Dynamics[] = {A::Dynamic_ppp, A::Dynamic_pp, A::Dynamic_p,  A::Dynamic_mp,
                                A::Dynamic_mf,  A::Dynamic_f,  A::Dynamic_ff, A::Dynamic_fff};
const TMainAction LeftFingers[] = {A::DoigteMG0, A::DoigteMG1, A::DoigteMG2, A::DoigteMG3, A::DoigteMG4};
const TMainAction RightFingers[] = {A::DoigteMD0, A::DoigteMD1, A::DoigteMD2, A::DoigteMD3, A::DoigteMD4};

// None of these commands tests for playback, so durations, dots, tuplets, ties and rests can be
// entered while the score plays.
void AttachDurationCommands()
{
    for (TMainAction action : BeatDurations) {
        // One handler without captures serves the whole list; which duration is meant comes from
        // the sender's Tag at run time. The sender must therefore be the action itself, as
        // SenderAction casts without a check.
        AttachAction(action, [](TObject* sender) {
            CurrentScore->SetDuration(dtBeat, dkCode, SenderAction(sender).Tag());
        });
    }
    for (TMainAction action : NoteDurations) {
        AttachAction(action, [](TObject* sender) {
            CurrentScore->SetDuration(dtNote, dkCode, SenderAction(sender).Tag());
        });
    }
    // Choosing the tuplet the beat has already takes it away.
    for (TMainAction action : BeatTuplets) {
        AttachAction(action, [](TObject* sender) {
            const int tuplet = SenderAction(sender).Tag();
            // A tuplet of 1 stands for none. With the Tag 3, a beat whose tuplet is 5 gets 3,
            // while a beat that already has 3 gets 1 and is plain again.
            CurrentScore->SetDuration(dtBeat, dkTuplet,
                                      CurrentScore->CursorBeat->Tuplet == tuplet ? 1 : tuplet);
        });
    }
    Plain(A::Duree_Accord_Pointe, [] { CurrentScore->SetDuration(dtBeat, dkToggleDot, 0); });
    Plain(A::Duree_Note_Pointe, [] { CurrentScore->SetDuration(dtNote, dkToggleDot, 0); });
    Plain(A::Duree_Note_XTuplet, [] { CurrentScore->SetDuration(dtNote, dkTuplet, 0); });
    // A tied note is untied by clearing it.
    Plain(A::Duree_Note_Liee, [] {
        // The kind of the note at the cursor picks the direction, so the same action ties and
        // unties. Only the untying branch plays the beat from here.
        if (CurrentScore->CursorNote->Kind == nkTied) {
            CurrentScore->DeleteNote(false);
            Midi->PlayBeat(CurrentScore);
        } else {
            CurrentScore->SetTiedNote();
        }
    });
    Plain(A::Duree_Accord_Silence, [] { CurrentScore->SetRest(false); });
}

void AttachEditCommands()
{
    Plain(A::Edition_Annuler, [] {
        // Tested again at execution, so the command does nothing when there is no step to undo,
        // whatever state the action shows.
        if (UndoRedo->CanUndo()) {
            UndoRedo->Undo();
        }
    });
    Plain(A::Edition_Retablir, [] {
        // Undone above zero means that undone steps are waiting to be redone; at zero the command
        // does nothing.
        if (UndoRedo->Undone > 0) {
            UndoRedo->Redo();
        }
    });
    // The clipboard commands and the mix change wait for an idle score, whereas the track and bar
    // commands below run during playback too.
    IdleOnly(A::Edition_Couper, [] { CurrentScore->CutBars(); });
    IdleOnly(A::Edition_Copier, [] { CurrentScore->CopyBars(); });
    IdleOnly(A::Edition_Coller, [] { CurrentScore->PasteBars(); });
    IdleOnly(A::Edition_Inserer_MixTableChange, [] { CurrentScore->EditMixChange(); });
    Plain(A::Track_Properties, [] { CurrentScore->EditTrackProperties(); });
    Plain(A::Track_Insert, [] { CurrentScore->InsertTrack(); });
    Plain(A::Bar_Insert, [] { CurrentScore->InsertBar(); });
    Plain(A::Bar_Clear, [] { CurrentScore->ClearBars(); });
    Plain(A::Track_Remove, [] { CurrentScore->DeleteCurrentTrack(); });
}

// Track moves leave playback running, while bar moves stop it first. Marker steps are handled
// apart by StepToMarker, which stops and restarts.
void AttachNavigationCommands()
{
    Plain(A::Track_First, [] { CurrentScore->MoveCursor(ctTrack, cwFirst); });
    // Two actions share the one command, here and for the next track, so a change to the step
    // belongs in the loop body and reaches both.
    for (TMainAction previous : {A::Track_Previous, A::Track_GoToP}) {
        Plain(previous, [] { CurrentScore->MoveCursor(ctTrack, cwPrevious); });
    }
    for (TMainAction next : {A::Track_Next, A::Track_GoToN}) {
        Plain(next, [] { CurrentScore->MoveCursor(ctTrack, cwNext); });
    }
    Plain(A::Track_Last, [] { CurrentScore->MoveCursor(ctTrack, cwLast); });
    for (TMainAction quickSelect : TrackQuickSelect) {
        AttachAction(quickSelect, [](TObject* sender) {
            // The Tag is handed over as the number that goes with cwNumber, so each quick select
            // action leads to its own track.
            CurrentScore->MoveCursor(ctTrack, cwNumber, SenderAction(sender).Tag());
        });
    }
    Stopping(A::Bar_First, [] { CurrentScore->MoveCursor(ctBar, cwFirst); });
    Stopping(A::Bar_Previous, [] { CurrentScore->MoveCursor(ctBar, cwPrevious); });
    // Uses cwNumber without giving a number, unlike the quick select actions above, so the
    // parameter's default applies.
    Stopping(A::Bar_GoTo, [] { CurrentScore->MoveCursor(ctBar, cwNumber); });
    Stopping(A::Bar_Next, [] { CurrentScore->MoveCursor(ctBar, cwNext); });
    Stopping(A::Bar_Last, [] { CurrentScore->MoveCursor(ctBar, cwLast); });
}

// The marker step keeps playback going from the new marker.
void StepToMarker(TCursorWhere where)
{
    // Remembered before the stop, because the block below sets Midi->Playing to 0 and the restart
    // further down must still know that the score was playing.
    const bool playing = IsPlaying();
    if (playing) {
        // The timers go first and the queued messages are then processed, so timer messages
        // already waiting are handled before Playing is cleared and the output is stopped.
        MainFormLink.DisablePlaybackTimers();
        Application->ProcessMessages();
        Midi->Playing = 0;
        Midi->StopPlayback();
    }
    // Moves between stop and restart, so that StartPlayback finds the cursor at the new marker.
    CurrentScore->MoveCursor(ctMarker, where);
    if (playing) {
        Midi->StartPlayback(CurrentScore);
    }
    // Runs whether or not the score was playing, and after the move, so the cell and track passed
    // on are those of the new position.
    RefreshOverview(CurrentScore->CursorCell->Track, CurrentScore->CursorTrackNumber, 1);
}

void AttachMarkerCommands(TComponent& window)
{
    Plain(A::Marker_Ajouter, [] { CurrentScore->EditMarker(); });
    Plain(A::Marker_Liste, [&window] {
        // The temporary pointer lives until the end of this statement: ShowModal returns only when
        // the dialog is closed, and the dialog is destroyed before the menus are rebuilt.
        std::make_unique<TFListMarkers>(&window)->ShowModal();
        // Done after every closing, without looking at the dialog's result, so the menus follow
        // whatever was changed in the list.
        Midi->RebuildMarkerMenus();
    });
    Plain(A::Marker_AllerPrec, [] { StepToMarker(cwPrevious); });
    Plain(A::Marker_AllerSuiv, [] { StepToMarker(cwNext); });
    // The go-to-marker lines of the marker menus run this action with themselves as sender.
    AttachAction(A::Marker_AllerMarker,
                 [](TObject* sender) { CurrentScore->GoToMarker(static_cast<TComponent*>(sender)->Tag()); });
}

void AttachEffectCommands()
{
    for (TMainAction dynamic : Dynamics) {
        AttachAction(dynamic, [](TObject* sender) {
            // Has the same guard as IdleOnly, written out because the handler needs the sender for
            // its Tag.
            if (!IsPlaying()) {
                CurrentScore->SetDynamic(SenderAction(sender).Tag());
                Midi->PlayBeat(CurrentScore);
            }
        });
    }
    // The command only flips the action's check, so the check itself holds the setting.
    AttachAction(A::Dynamic_Accord, [](TObject* sender) { Toggle(sender); });
    // Takes the dynamic of the note at the cursor as the configured default.
    Plain(A::Dynamic_SetDefault, [] { Config->DefaultDynamic = CurrentScore->CursorNote->Dynamic; });
    // Fingerings are set during playback as well, and no beat is played afterwards.
    for (TMainAction finger : LeftFingers) {
        AttachAction(finger,
                     [](TObject* sender) { CurrentScore->SetLeftFinger(SenderAction(sender).Tag()); });
    }
    for (TMainAction finger : RightFingers) {
        AttachAction(finger,
                     [](TObject* sender) { CurrentScore->SetRightFinger(SenderAction(sender).Tag()); });
    }
    for (const TEffectRow& row : GuardedEffects) {
        GuardedEffect(row.Action, row.Code);
    }
    DialogCommand(A::EffetNote_Appogiature, [] { return CurrentScore->ApplyEffect(ecGraceNote); });
    DialogCommand(A::EffetAccord_BrushUp, [] { return CurrentScore->ApplyEffect(ecStrokeDown); });
    DialogCommand(A::EffetAccord_BrushDown, [] { return CurrentScore->ApplyEffect(ecStrokeUp); });
    DialogCommand(A::Accord_Diagramme, [] { return CurrentScore->EditChordDiagram(); });
    Plain(A::EffetNote_DeadNote, [] {
        // Gives no result to test, so the beat is played after each call.
        CurrentScore->SetDeadNote();
        Midi->PlayBeat(CurrentScore);
    });
    IdleOnly(A::Accord_Texte, [] { CurrentScore->EditBeatText(); });
}

// All bar commands wait for an idle score, and none plays the beat afterwards.
void AttachBarCommands()
{
    IdleOnly(A::Mesure_KeySignature, [] { CurrentScore->EditKeySignature(); });
    IdleOnly(A::Mesure_Signature, [] { CurrentScore->EditTimeSignature(); });
    IdleOnly(A::Mesure_RenvDeb, [] { CurrentScore->ToggleRepeatOpen(); });
    IdleOnly(A::Mesure_Repet, [] { CurrentScore->EditAlternateEnding(); });
    IdleOnly(A::Mesure_RenvFin, [] { CurrentScore->EditRepeatClose(); });
    IdleOnly(A::Mesure_DoubleBarre, [] { CurrentScore->ToggleDoubleBar(); });
}

void AttachBeatCommands()
{
    Plain(A::Beat_Insert, [] { CurrentScore->InsertBeat(); });
    Plain(A::Beat_Delete, [] { CurrentScore->DeleteBeat(false); });
    // The only command of this group that is refused during playback; the others run at any time.
    IdleOnly(A::Beat_CopyBeatToTheEnd, [] { CurrentScore->CopyBeatToTheEnd(); });
    Plain(A::Beat_Link, [] { CurrentScore->LinkBeat(); });
    Plain(A::Note_NSUp, [] { CurrentScore->ShiftFret(fdUp); });
    Plain(A::Note_NSDown, [] { CurrentScore->ShiftFret(fdDown); });
}

// The file and option commands that open a dialog of their own.
void AttachDialogCommands(TForm& window)
{
    Plain(A::Fichier_Proprietes, [] { CurrentScore->EditScoreInfo(); });
    Plain(A::Options_Preferences, [] {
        // The action states are recomputed only when RunPreferences returns true.
        if (CurrentScore->RunPreferences()) {
            Affichage->UpdateActionStates();
        }
    });
    Plain(A::Fichier_Import_ASCII, [] { CurrentScore->RunAsciiImport(); });
    IdleOnly(A::Fichier_Export_ASCII, [] { CurrentScore->RunAsciiExport(); });
    IdleOnly(A::Fichier_Export_WAVE, [] { CurrentScore->RunWaveExport(); });
    Plain(A::Options_WaveExportSetup, [] { std::make_unique<TFWaveExportSetup>(Application)->ShowModal(); });
    Plain(A::Fichier_Imp_Apercu, [] { CurrentScore->RunPrintPreview(); });
    Plain(A::Options_MIDISetup, [] { Midi->RunMidiSetup(); });
    // The window is captured by reference, so it must outlive the handler.
    Plain(A::Fichier_Quitter, [&window] { window.Close(); });
}

// The scales tool marks its scale on the keyboard view, which therefore shows while it is open.
void AttachScalesCommand(TMainForm& window)
{
    Stopping(A::Tools_Scales, [&window] {
        // Tested only after Stopping has run its stop, so playback ends even when there is no
        // scales tool to show.
        if (!Scales) {
            return;
        }
        // Must come before ShowModal, which blocks until the tool closes. The menu checks are
        // synchronised after the toolbar is shown, so that they match its new visibility.
        window.Toolbar(TMainToolbar::TBToolbar_Keyboard)->SetVisible(true);
        window.SyncToolbarMenuChecks();
        Scales->ShowModal();
    });
}

} // namespace

// Attaches every group once. The handlers look up CurrentScore when they run instead of capturing
// it, so switching to another score needs no new attaching. The window itself goes to the groups
// whose commands own a dialog by it, close it or show its toolbar.
void TMainForm::AttachScoreCommands()
{
    AttachDurationCommands();
    AttachEditCommands();
    AttachNavigationCommands();
    AttachMarkerCommands(*this);
    AttachEffectCommands();
    AttachBarCommands();
    AttachBeatCommands();
    AttachDialogCommands(*this);
    AttachScalesCommand(*this);
}
