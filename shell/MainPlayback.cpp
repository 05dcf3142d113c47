// The main window's playback: the play, stop, step, loop, metronome, count-down and tempo commands,
// and the timers that feed the MIDI library and move the playback cursor.

#include "audio/MMHTimer.h"
#include "dialogs/DlgWaveExportSetup.h"
#include "midi/uMidi.h"
#include "midi/uMxMidiDef.h"
#include "platform/ui/ActnList.h"
#include "score/Variables.h"
#include "score/uAccord.h"
#include "score/uMesurePiste.h"
#include "score/uPartition.h"
#include "shell/Main.h"
#include "shell/MainActions.h"
#include "shell/uConfig.h"
#include "toolbars/TB2Item.h"

#include <cstdint>

namespace {

using A = TMainAction;

// AttachPlaybackCommands gives each of these the same play handler, and IsPlayMode tests a sender
// against them, so an action added here both starts playback and can become the play button's
// action.
constexpr TMainAction PlayModes[] = {A::Lecture_JouerPosEC, A::Lecture_JouerDebut, A::Lecture_JouerMesureEC};
// These form an exclusive group: ChooseTempoFactor unchecks the whole list before checking the
// chosen one. There is no entry for a factor of 1, which is reached by unchecking Tempo_Coef.
constexpr TMainAction TempoFactors[] = {A::Tempo_Coef025, A::Tempo_Coef050, A::Tempo_Coef075,
                                        A::Tempo_Coef125, A::Tempo_Coef150, A::Tempo_Coef175,
                                        A::Tempo_Coef200};

// Compares object identity, so a marker item that starts playback through the same handler yields
// false.
bool IsPlayMode(TObject* sender)
{
    for (TMainAction mode : PlayModes) {
        if (sender == MainFormLink.Action(mode)) {
            return true;
        }
    }
    return false;
}

} // namespace

// The timers are created disabled and run only once switched on through the MainFormLink hooks set
// at the end. The hooks read the timer members when called, so the timers must exist by then.
void TMainForm::CreatePlaybackTimers()
{
    AffichageTimer = new TTimer(this);
    AffichageTimer->SetName("AffichageTimer");
    AffichageTimer->SetEnabled(false);
    AffichageTimer->SetInterval(100);
    AffichageTimer->OnTimer = [](TObject*) { Midi->PlaybackTick(); };

    MidiTimer = new TMMHiTimer(this);
    MidiTimer->SetName("MidiTimer");
    MidiTimer->SetEnabled(false);
    MidiTimer->SetInterval(100);
    MidiTimer->SetPriority(tpHigher);
    MidiTimer->SetOnTimer([this](TObject*) { MidiTimerTimer(); });

    MidiInTimer = new TMMHiTimer(this);
    MidiInTimer->SetName("MidiInTimer");
    MidiInTimer->SetEnabled(false);
    MidiInTimer->SetInterval(cPileIn::TimerInterval);
    MidiInTimer->SetPriority(tpHigher);
    MidiInTimer->SetWaitForTerminate(true);
    MidiInTimer->SetOnTimer([](TObject*) { Midi->PileIn.ProcessInput(); });

    MainFormLink.OnDisablePlaybackTimers = [this] { DisablePlaybackTimers(); };
    MainFormLink.OnSetPlaybackTimer = [this](TPlaybackTimer timer, bool on) {
        switch (timer) {
        case TPlaybackTimer::MidiTimer:
            MidiTimer->SetEnabled(on);
            break;
        case TPlaybackTimer::AffichageTimer:
            AffichageTimer->SetEnabled(on);
            break;
        case TPlaybackTimer::MidiInTimer:
            MidiInTimer->SetEnabled(on);
            break;
        }
    };
}

// MidiInTimer is left as it is: stopping playback does not stop MIDI input from being processed.
void TMainForm::DisablePlaybackTimers()
{
    MidiTimer->SetEnabled(false);
    AffichageTimer->SetEnabled(false);
}

void TMainForm::MidiTimerTimer()
{
    // A tick delivered after the timer was stopped sends nothing.
    if (!MidiTimer->Enabled()) {
        return;
    }
    // The clock is read once per tick, so every port's queue is measured against the same
    // position.
    const double position = static_cast<double>(static_cast<uint64_t>(GetPosition(Midi->Clock, 0)));
    // Ports are numbered from 1, and the number is used directly as the index into Piles. Queues
    // without tracks are passed over.
    for (int port = 1; port <= MidiPortCount; ++port) {
        cPile& queue = *Midi->Piles[static_cast<std::size_t>(port)];
        if (queue.TrackCount > 0) {
            queue.SendDueEvents(position);
        }
    }
}

// Does nothing when playback is not running, so callers may execute the stop action
// unconditionally. Otherwise the order matters: timers off, pending messages delivered, playback
// stopped, and only then the wave recording finished.
void TMainForm::Lecture_StopExecute()
{
    if (!IsPlaying()) {
        return;
    }
    DisablePlaybackTimers();
    // Ticks already queued are delivered now and find their timer disabled.
    Application->ProcessMessages();
    Midi->StopPlayback();
    FinishWaveRecording();
}

// Shared by the three play modes and the marker items. It places the cursor first, then stops any
// running playback, and finally starts again from the score's cursor. The sender must be a
// TComponent, since its tag is read, and a score must be open.
void TMainForm::Lecture_JouerPosECExecute(TObject* sender)
{
    FocusScoreView();
    // A play mode becomes the play button's; a marker item changes nothing of it.
    if (IsPlayMode(sender)) {
        MainFormLink.Item(TMainItem::TBS_BTLecture)->SetAction(&SenderAction(sender));
        Config->BTLectureSur = SenderAction(sender).Tag();
    }
    Application->ProcessMessages();
    Midi->PlayCurrentBar = 0;
    Midi->LoopToMarker = 0;
    const int tag = static_cast<TComponent*>(sender)->Tag();
    if (sender == MainFormLink.Action(A::Lecture_JouerDebut)) {
        MainFormLink.ExecuteAction(A::Bar_First);
    }
    // A negative tag carries a marker number: -3 goes to marker 3. The loop bar is read after the
    // move, so it is the bar the cursor landed on.
    if (tag < 0) {
        CurrentScore->GoToMarker(-tag);
        Midi->LoopToMarker = 1;
        Midi->LoopToMarkerBar = CurrentScore->CursorBarNumber;
    }
    if (sender == MainFormLink.Action(A::Lecture_JouerMesureEC)) {
        Midi->PlayCurrentBar = 1;
        // Moving to the first beat drops an empty cursor beat: it goes first, so that the place the
        // cursor returns to after playback still exists.
        CurrentScore->DropEmptyBeat();
        // The position is saved before the cursor goes to the bar's first beat; saving it
        // afterwards would lose the place the user was at.
        Midi->SavedCursor = CurrentScore->SaveCursor();
        CurrentScore->MoveCursor(ctBeat, cwFirst);
    }
    MainFormLink.ExecuteAction(A::Lecture_Stop);
    Application->ProcessMessages();
    // This is read from the button and not from the sender, so after a marker item it is still the
    // play mode the button held before.
    Midi->SavedPlayAction = MainFormLink.Item(TMainItem::TBS_BTLecture)->Action();
    // The speed trainer starts playback by a way of its own and sets this there.
    Midi->SpeedTrainerOn = 0;
    // Only playing from the current position records an armed WAV export.
    if (WaveExportArmed && sender == MainFormLink.Action(A::Lecture_JouerPosEC)) {
        StartWaveRecording();
    }
    Application->ProcessMessages();
    Midi->StartPlayback(CurrentScore);
}

// Single steps move by a beat and sound it; fast moves go by a bar and restart playback from
// there, even if nothing was playing or the cursor could not move.
void TMainForm::StepOrFastMove(TObject* sender)
{
    const bool fastBack = sender == MainFormLink.Action(A::Lecture_RetourRapide);
    const bool fastForward = sender == MainFormLink.Action(A::Lecture_AvanceRapide);
    // The clock and timers are halted before the cursor moves, so that playback ticks do not
    // compete with the move.
    if ((fastBack || fastForward) && IsPlaying()) {
        StopSync(Midi->Clock);
        DisablePlaybackTimers();
    }
    cPartition& score = *CurrentScore;
    const cAccord* before = score.CursorBeat;
    // Stepping never appends beats or bars.
    if (sender == MainFormLink.Action(A::Lecture_PasAPas_Ar)) {
        score.MoveCursor(ctBeat, cwPrevious);
    } else if (fastBack) {
        score.MoveCursor(ctBar, cwPrevious);
    } else if (sender == MainFormLink.Action(A::Lecture_PasAPas_Av)) {
        // At the last beat of a bar the step goes on to the next bar. At the last beat of the last
        // bar neither branch applies, the cursor stays, and no beat is played.
        if (score.CursorBeat->Next) {
            score.MoveCursor(ctBeat, cwNext);
        } else if (score.CursorCell->NextInTrack) {
            score.MoveCursor(ctBar, cwNext);
        }
    } else if (fastForward && score.CursorCell->NextInTrack) {
        score.MoveCursor(ctBar, cwNext);
    }
    if (fastBack || fastForward) {
        Midi->Playing = 0;
        Midi->StopPlayback();
        Midi->StartPlayback(CurrentScore);
    } else if (score.CursorBeat != before) {
        Midi->PlayBeat(CurrentScore);
    }
}

void TMainForm::ChooseTempoFactor(TObject* sender)
{
    TAction& chosen = SenderAction(sender);
    // The tag is a percentage: 75 gives 0.75. Dividing by 100.0 keeps the fraction, which integer
    // division would drop.
    Midi->SpeedFactor = chosen.Tag() / 100.0;
    MainFormLink.Item(TMainItem::TBI_CoefTempo)->SetCaption(chosen.Caption());
    Midi->FactorOn = 1;
    MainFormLink.Action(A::Tempo_Coef)->SetChecked(true);
    // The score's own tempo is passed unscaled; the factor and its flag are already set by the
    // time of this call.
    Midi->SetPlaybackTempo(CurrentScore->Tempo);
    // The chosen action is unchecked here along with the others, so it has to be checked after the
    // loop.
    for (TMainAction factor : TempoFactors) {
        MainFormLink.Action(factor)->SetChecked(false);
    }
    chosen.SetChecked(true);
}

void TMainForm::AttachPlaybackCommands()
{
    for (TMainAction mode : PlayModes) {
        AttachAction(mode, [this](TObject* sender) { Lecture_JouerPosECExecute(sender); });
    }
    AttachAction(A::Lecture_Stop, [this](TObject*) { Lecture_StopExecute(); });
    // One handler serves all four moves and tells them apart by the sender.
    for (TMainAction move :
         {A::Lecture_PasAPas_Ar, A::Lecture_PasAPas_Av, A::Lecture_RetourRapide, A::Lecture_AvanceRapide}) {
        AttachAction(move, [this](TObject* sender) { StepOrFastMove(sender); });
    }
    // Playback is stopped before the cursor moves, here and in Lecture_Fin, so the cursor stays at
    // the bar asked for.
    AttachAction(A::Lecture_Debut, [](TObject*) {
        MainFormLink.ExecuteAction(A::Lecture_Stop);
        CurrentScore->MoveCursor(ctBar, cwFirst);
    });
    AttachAction(A::Lecture_Fin, [](TObject*) {
        MainFormLink.ExecuteAction(A::Lecture_Stop);
        CurrentScore->MoveCursor(ctBar, cwLast);
    });
    AttachAction(A::Lecture_EnBoucle, [](TObject* sender) { Midi->Loop = Toggle(sender) ? 1 : 0; });
    AttachAction(A::Lecture_Metronome, [](TObject* sender) {
        // The new state is kept in Config and passed on to Midi at once, so a change applies
        // without restarting playback. The count-down works the same way.
        Config->Metronome = Toggle(sender);
        Midi->SetMetronome(Config->Metronome);
    });
    AttachAction(A::Lecture_CountDown, [](TObject* sender) {
        Config->CountDown = Toggle(sender);
        Midi->SetCountDown(Config->CountDown);
    });
    // Input that cannot be opened leaves the action off; nothing else is said.
    AttachAction(A::Lecture_ActiverMidiIn, [](TObject* sender) {
        if (!Toggle(sender)) {
            Midi->CloseInputPort();
        } else if (!Midi->OpenInputPort()) {
            SenderAction(sender).SetChecked(false);
        }
    });
    AttachAction(A::Lecture_JouerPendantSaisie,
                 [](TObject* sender) { Config->JouerPendantSaisie = Toggle(sender); });
    AttachAction(A::Tempo_Tempo, [](TObject*) { CurrentScore->EditTempo(); });
    // A factor of 1 is the factor button unchecked.
    AttachAction(A::Tempo_Coef, [](TObject* sender) {
        // SpeedFactor is not touched here, so checking the button again brings back the factor
        // chosen last. The tempo is set again for the change to take effect.
        Midi->FactorOn = Toggle(sender) ? 1 : 0;
        Midi->SetPlaybackTempo(CurrentScore->Tempo);
    });
    for (TMainAction factor : TempoFactors) {
        AttachAction(factor, [this](TObject* sender) { ChooseTempoFactor(sender); });
    }
}
