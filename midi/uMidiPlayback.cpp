/*
 * Plays the score against a running clock, with events generated one bar ahead of the bar being
 * heard. StartPlayback builds the play order, queues the cursor's bar and the one after it, and
 * starts the clock. PlaybackTick then compares the clock with BeatStart and BarEnd, moves the
 * cursor, and at each bar end calls AdvanceBar and then ScheduleNextBar. CurrentCell,
 * CurrentBarNumber and PlayOrder.Cursor follow the bar heard, while CurrentBarHeader is the bar
 * last queued. NextBarToSchedule and AdvanceBar must choose alike, or the cursor and the sound
 * part ways.
 */
#include "dialogs/DlgWaveExportSetup.h"
#include "midi/uCanauxMidi.h"
#include "midi/uMidi.h"
#include "midi/uMxMidiDef.h"
#include "platform/ui/Forms.h"
#include "render/uAffichage.h"
#include "render/uDessinOrchestreDroite.h"
#include "score/Variables.h"
#include "score/uMainFormLink.h"
#include "score/uPartition.h"
#include "shell/uConfig.h"
#include "toolbars/TB2Item.h"
#include "tools/DlgBrowser.h"

#include <algorithm>
#include <cmath>

namespace {

// The bars the browser lets each file play, by its jump-after choice.
int JumpAfterLimitOf(int choice)
{
    switch (TJumpAfter(choice)) {
    case jaOneBar:
        return 1;
    case jaTwoBars:
        return 2;
    case jaFiveBars:
        return 5;
    case jaTenBars:
        return 10;
    case jaTwentyFiveBars:
        return 25;
    case jaNoJump:
    case jaAfterScore:
        break;
    }
    return NoJumpLimit;
}

// Puts the actions on the play button and the two step buttons of the play toolbar; an action left
// nil keeps the button's own.
void SetPlayButtons(TAction* play, TMainAction back, TMainAction forward)
{
    const std::pair<TMainItem, TAction*> buttons[] = {
        {TMainItem::TBS_BTLecture, play},
        {TMainItem::TBI_BTLecture_PasAPas_Ar, MainFormLink.Action(back)},
        {TMainItem::TBI_BTLecture_PasAPas_Av, MainFormLink.Action(forward)},
    };
    for (const auto& [button, action] : buttons) {
        TTBCustomItem* item = MainFormLink.Item(button);
        if (item && action) {
            item->SetAction(action);
        }
    }
}

// The cell of the bar that belongs to the track.
cMesurePiste* CellOfTrack(const cMesure& bar, const cPiste* track)
{
    // The bar must have a cell. For a track without one here the walk ends on the bar's last cell,
    // not on null.
    cMesurePiste* cell = bar.FirstCell;
    while (cell->Track != track && cell->NextInBar) {
        cell = cell->NextInBar;
    }
    return cell;
}

// Re-lays out the bar of the cursor cell and repaints the score view.
void RelayoutAtCursor(cPartition& score)
{
    Affichage->RelayoutCell(score.CursorCell);
    score.Refresh();
}

} // namespace

bool cMidi::PortPlays(int port) const
{
    const cPile& pile = *Piles[std::size_t(port)];
    return pile.TrackCount > 0 && pile.Open;
}

// Asked about the bar now heard, so with an end bar of 8 it turns true as bar 8 begins, when the
// bar to follow it is queued.
bool cMidi::SpeedTrainerPassEnds() const
{
    // An order that runs out before the end bar (cut at its limit, or the end bar lies in a skipped
    // ending) ends the pass where it runs out.
    return SpeedTrainerOn && (CurrentBarNumber >= SpeedTrainerEndBar || PlayOrder.Cursor >= PlayOrder.Count);
}

bool cMidi::LoopsToMarkerNext() const
{
    if (!LoopToMarker || !Loop || SpeedTrainerOn) {
        return false;
    }
    if (PlayOrder.Cursor >= PlayOrder.Count) {
        return true;
    }
    // The order counts from 1 to Count, and the test above leaves Cursor below Count, so the entry
    // after it exists.
    const int next = PlayOrder.Bars[std::size_t(PlayOrder.Cursor + 1)];
    return CurrentScore->Bars[std::size_t(next)]->Marker != nullptr;
}

void cMidi::StartPlayback(cPartition* score)
{
    SetPlayButtons(MainFormLink.Action(TMainAction::Lecture_Stop), TMainAction::Lecture_RetourRapide,
                   TMainAction::Lecture_AvanceRapide);
    Application->ProcessMessages();
    BuildPlayOrder(Config->PlayRepeats);
    if (PlayCurrentBar) {
        int beats = 0;
        for (const cAccord* beat = score->CursorCell->FirstBeat; beat; beat = beat->Next) {
            ++beats;
        }
        score->LoopSelection = 1;
        score->LoopBeatCount = beats;
    }
    score->DropEmptyBeat();
    PreparePlayback(score, true);
    // BuildTrackLists empties each queue and makes its track lists anew, so it must come before
    // the first GenerateBarEvents.
    for (int port = 1; port <= MidiPortCount; ++port) {
        if (PortPlays(port)) {
            Piles[std::size_t(port)]->BuildTrackLists(port, false);
        }
    }
    // The speed trainer's first pass plays at its start tempo, not the score's.
    const int tempo = SpeedTrainerOn ? SpeedTrainerTempo : score->Tempo;
    SetPlaybackTempo(tempo);
    CurrentTempo = score->Tempo;

    CurrentCell = score->CursorCell;
    CurrentBeat = score->CursorBeat;
    CurrentBarNumber = score->CursorBarNumber;
    CurrentBeatNumber = score->CursorBeatNumber;
    CurrentBarHeader = CurrentCell->Bar;
    const double start = cPartition::BeatStartTicks(*CurrentBeat);
    const double length = CurrentBarHeader->Length;
    PlayOrder.Cursor = OrderIndexOf(CurrentBarNumber);

    // The mix changes of every bar played before the cursor's beat, all at time 0, so that the
    // channels sound as they would had play begun at the top.
    for (int port = 1; port <= MidiPortCount; ++port) {
        if (!PortPlays(port)) {
            continue;
        }
        // With the cursor at order entry 3, entries 1 and 2 are gone through whole and entry 3
        // only up to the cursor's beat.
        for (int k = 1; k <= PlayOrder.Cursor; ++k) {
            const cMesure& bar = *score->Bars[std::size_t(PlayOrder.Bars[std::size_t(k)])];
            GenerateBarEvents(*Piles[std::size_t(port)], bar, true, false,
                              k < PlayOrder.Cursor ? bar.Length : start, 0, port);
        }
    }

    // Time 0 is the cursor's beat, not the start of its bar: in a bar of 1920 ticks entered at
    // tick 960, BarEnd is 960.
    BeatStart = 0;
    BarEnd = length - start;
    Playing = 1;
    score->UpdateTitle();
    MainFormLink.UpdatePercussionAssistant();

    cPile& first = *Piles[1];
    first.BarOffset = 0;
    CountDownLength = 0;
    if (PortPlays(1) && CountDown && !BrowserOpen) {
        // The count-down lasts a whole bar even when play starts in mid-bar. Port 1 alone
        // generates it; the other ports take over its BarOffset below, so that all begin the music
        // together.
        GenerateBarEvents(first, *CurrentBarHeader, false, true, length, 0, 1);
        first.MergeTrackQueues(nullptr);
        CountDownLength = length;
    }
    CountDownThisRun = CountDown && !BrowserOpen;
    for (int port = 1; port <= MidiPortCount; ++port) {
        if (!PortPlays(port)) {
            continue;
        }
        cPile& pile = *Piles[std::size_t(port)];
        pile.BarOffset = first.BarOffset;
        GenerateBarEvents(pile, *CurrentBarHeader, false, false, length, start, port);
        pile.MergeTrackQueues(nullptr);
    }
    ApplyMuteSolo();
    BarsPlayed = 0;
    if (BrowserOpen && Browser)
        JumpAfterLimit = JumpAfterLimitOf(Browser->JumpAfter->ItemIndex());

    RelayoutAtCursor(*score);
    RefreshOverview(CurrentCell->Track, score->CursorTrackNumber, 1);
    Affichage->EnableEditActions(0);
    // The second bar is queued before the clock starts, which sets up the lead of one bar that
    // PlaybackTick keeps.
    ScheduleNextBar();
    MainFormLink.SetPlaybackTimer(TPlaybackTimer::MidiTimer, true);
    for (int port = 1; port <= MidiPortCount; ++port) {
        if (PortPlays(port)) {
            // Hands over the first 480 ticks of events while the clock still stands, so the
            // opening notes are in place when it starts.
            Piles[std::size_t(port)]->SendDueEvents(0);
        }
    }
    StartSync(Clock);
    MainFormLink.SetPlaybackTimer(TPlaybackTimer::AffichageTimer, true);
}

void cMidi::StopPlayback()
{
    if (Clock != 0) {
        StopSync(Clock);
    }
    if (Playing) {
        SetPlayButtons(SavedPlayAction, TMainAction::Lecture_PasAPas_Ar, TMainAction::Lecture_PasAPas_Av);
        Affichage->EnableEditActions(1);
        FinishWaveRecording();
        // Cleared before the messages are processed below, so a stop that comes in from there
        // skips this block.
        Playing = 0;
        MainFormLink.SetPlaybackTimer(TPlaybackTimer::MidiTimer, false);
        MainFormLink.SetPlaybackTimer(TPlaybackTimer::AffichageTimer, false);
        Application->ProcessMessages();
        if (CurrentScore) {
            if (PlayCurrentBar) {
                CurrentScore->RestoreCursor(SavedCursor);
            }
            RelayoutAtCursor(*CurrentScore);
        }
    }
    if (CurrentScore) {
        CurrentScore->UpdateTitle();
    }
    MainFormLink.UpdatePercussionAssistant();
}

// The cases are in order of precedence: a single bar repeats itself, then the speed trainer
// restarts its pass, then a marker loop closes, then the order goes on, and last a plain loop
// returns to bar 1. Null, also for a bar number outside the score, means that nothing more is
// queued.
cMesure* cMidi::NextBarToSchedule() const
{
    const TPlayOrder& order = PlayOrder;
    const bool more = order.Cursor < order.Count;
    const bool loop = Loop && !SpeedTrainerOn;
    int bar = 0;
    if (PlayCurrentBar) {
        return CurrentBarHeader;
    } else if (SpeedTrainerPassEnds()) {
        bar = order.Bars[std::size_t(OrderIndexOf(SpeedTrainerStartBar))];
    } else if (more && LoopsToMarkerNext()) {
        bar = LoopToMarkerBar;
    } else if (more) {
        bar = order.Bars[std::size_t(order.Cursor + 1)];
    } else if (loop) {
        bar = LoopToMarker ? LoopToMarkerBar : 1;
    }
    return bar >= 1 && bar <= CurrentScore->BarCount ? CurrentScore->Bars[std::size_t(bar)] : nullptr;
}

void cMidi::ScheduleNextBar()
{
    const bool goesOn = PlayOrder.Cursor < PlayOrder.Count || Loop || SpeedTrainerOn;
    cMesure* bar = goesOn ? NextBarToSchedule() : nullptr;
    if (!bar) {
        return;
    }
    CurrentBarHeader = bar;
    for (int port = 1; port <= MidiPortCount; ++port) {
        if (PortPlays(port)) {
            GenerateBarEvents(*Piles[std::size_t(port)], *bar, false, false, bar->Length, 0, port);
        }
    }
    for (int port = 1; port <= MidiPortCount; ++port) {
        if (PortPlays(port)) {
            Piles[std::size_t(port)]->MergeTrackQueues(nullptr);
        }
    }
}

// Moves the cursor's bar on and returns whether the new position is to be shown; only the plain
// loop back to bar 1 returns false. PlaybackTick adds the new bar's length to BarEnd afterwards,
// so BarEnd here is still the end of the bar just played.
bool cMidi::AdvanceBar()
{
    TPlayOrder& order = PlayOrder;
    const bool loop = Loop && !SpeedTrainerOn;
    BeatStart = BarEnd;
    if (PlayCurrentBar && loop) {
        return true;
    }
    if (order.Cursor < order.Count || SpeedTrainerOn || (LoopToMarker && loop)) {
        const int played = CurrentBarNumber;
        // Must be asked before Cursor and CurrentBarNumber change, since it judges the bar that
        // has just ended, as ScheduleNextBar did when that bar began.
        if (SpeedTrainerPassEnds()) {
            order.Cursor = OrderIndexOf(SpeedTrainerStartBar);
            // From 60 with a step of 25 and an end tempo of 100, the passes play at 60, 85 and
            // then 100, as 110 is cut back.
            SpeedTrainerTempo += SpeedTrainerStep;
            // Once reached or passed, in either direction, the end tempo holds. A step of 0 heads
            // nowhere: the start tempo holds, even when the end tempo lies below it.
            const bool reached = SpeedTrainerStep > 0
                                     ? SpeedTrainerTempo >= SpeedTrainerEndTempo
                                     : SpeedTrainerStep < 0 && SpeedTrainerTempo <= SpeedTrainerEndTempo;
            if (reached) {
                SpeedTrainerTempo = SpeedTrainerEndTempo;
            }
            SetPlaybackTempo(SpeedTrainerTempo);
        } else if (LoopsToMarkerNext()) {
            order.Cursor = OrderIndexOf(LoopToMarkerBar);
        } else {
            ++order.Cursor;
        }
        CurrentBarNumber = order.Bars[std::size_t(order.Cursor)];
        cMesurePiste* next = CurrentCell->NextInTrack;
        // From bar 4 to bar 5 the track's own link is enough; a repeat or jump, such as 4 to 1,
        // needs the search through the bar's cells.
        CurrentCell =
            CurrentBarNumber == played + 1 && next
                ? next
                : CellOfTrack(*CurrentScore->Bars[std::size_t(CurrentBarNumber)], CurrentCell->Track);
        return true;
    }
    // Reached only by a plain loop at the end of the order. The score's tempo is set again because
    // tempo changes on the way may have left another.
    order.Cursor = 1;
    CurrentBarNumber = 1;
    CurrentCell = CurrentCell->Track->FirstCell;
    SetPlaybackTempo(CurrentScore->Tempo);
    return false;
}

void cMidi::PlaybackTick()
{
    const long double p = GetPosition(Clock, 0);
    // Negative during the count-down, which keeps the cursor on its first beat until the music
    // begins.
    const long double t = p - RoundEven(double(CountDownLength));
    // Tempo changes are compared with the raw position p, count-down included, and at most one is
    // taken per tick.
    if (TempoList->First && TempoList->First->Time <= p) {
        cEvtPile* change = TempoList->PopFirst();
        // The three bytes are microseconds per quarter, high byte first: 7, 161, 32 make 500000,
        // which is 120 bpm.
        const int micro = change->Data1 * 65536 + change->Data2 * 256 + change->Data3;
        delete change;
        // The speed trainer sets its own tempo, so the score's changes are taken off the list but
        // not applied. The test for 0 guards the division.
        if (!SpeedTrainerOn && micro > 0) {
            SetPlaybackTempo(RoundEven(60000000.0 / micro));
        }
    }
    if (t >= BarEnd) {
        ++BarsPlayed;
        if (BrowserOpen && BarsPlayed >= JumpAfterLimit) {
            StopPlayback();
            JumpToNextFile();
            return;
        }
    }
    const bool loop = Loop && !SpeedTrainerOn;
    const bool more = PlayOrder.Cursor < PlayOrder.Count;
    // Stops once the bar is over and nothing follows. A single bar without a loop ends here even
    // if the order has more bars.
    if (!(t < BarEnd || loop || SpeedTrainerOn || (more && !PlayCurrentBar))) {
        StopPlayback();
        if (BrowserOpen) {
            JumpToNextFile();
        }
        return;
    }
    if (t < BeatStart + CurrentBeat->Ticks && t < BarEnd) {
        return;
    }
    if (CurrentBeat->Next && t < BarEnd) {
        // Adds the beat's length instead of taking the clock's position, so late ticks do not
        // build up drift. A tick moves one beat at most; the next ones catch up.
        BeatStart += CurrentBeat->Ticks;
        CurrentBeat = CurrentBeat->Next;
        ++CurrentBeatNumber;
        ShowPlaybackPosition(false);
        return;
    }
    // Beats may fill less than the bar: with 1440 ticks of beats in a bar of 1920, the cursor
    // waits on the last beat until 1920.
    if (t < BarEnd || !(more || loop || SpeedTrainerOn)) {
        return;
    }
    const int before = CurrentBarNumber;
    const bool show = AdvanceBar();
    // BarEnd keeps growing through loops and repeats, as the clock is not set back: after a bar
    // ending at 1920, one of 1440 ends at 3360.
    BarEnd += CurrentCell->Bar->Length;
    CurrentBeat = CurrentCell->FirstBeat;
    CurrentBeatNumber = 1;
    if (show) {
        ShowPlaybackPosition(CurrentBarNumber != before);
    }
    ScheduleNextBar();
}

void cMidi::ShowPlaybackPosition(bool barChanged)
{
    Application->ProcessMessages();
    cPartition& score = *CurrentScore;
    // Read before the bar and beat are set and put back last, so playback leaves the cursor on the
    // user's string.
    const int string = score.CursorStringNumber;
    score.SetCursorBar(CurrentBarNumber);
    score.SetCursorBeat(CurrentBeatNumber);
    score.SetCursorString(string);
    RelayoutAtCursor(score);
    if (barChanged) {
        RefreshOverview(score.CursorCell->Track, score.CursorTrackNumber, 1);
    }
}

// Expects BeatStart to hold the clock time of the point sought, and moves it back to where that
// point's beat began. With beats of 480, a seek to 700 picks the second beat and lowers BeatStart
// by 220. Ticks past the last beat stay on the last beat.
void cMidi::SeekInBar(double ticks)
{
    cAccord* beat = CurrentCell->FirstBeat;
    double start = 0;
    while (beat->Next && start + beat->Ticks <= ticks) {
        start += beat->Ticks;
        beat = beat->Next;
    }
    CurrentBeat = beat;
    CurrentBeatNumber = beat->Index;
    BeatStart += start - ticks;
}

void cMidi::JumpToNextFile()
{
    // Depends on the order of TJumpAfter: jaNoJump and whatever comes before it never jump.
    if (Browser && Browser->JumpAfter->ItemIndex() > jaNoJump && Browser->ListView1->Visible())
        Browser->SelectNextFile();
}
