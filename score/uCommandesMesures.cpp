// The bar commands of the score: inserting, clearing, cutting, copying and pasting bars through the
// clipboard score and its file; the bars' signatures, repeats, double bars and alternate endings.
#include "dialogs/DlgMesureColler.h"
#include "dialogs/DlgMesureCopier.h"
#include "dialogs/DlgMesureCouper.h"
#include "dialogs/DlgMesureKeySignature.h"
#include "dialogs/DlgMesureRenvoiFin.h"
#include "dialogs/DlgMesureRepet.h"
#include "dialogs/DlgMesureSignature.h"
#include "midi/uMidi.h"
#include "render/uAffichage.h"
#include "render/uDessinOrchestreDroite.h"
#include "score/Variables.h"
#include "score/uFichierFST.h"
#include "score/uPartition.h"
#include "score/uUndoRedo.h"
#include "shell/DlgMyMsg.h"
#include "shell/WriteFailure.h"
#include "shell/uTraduction.h"
#include "tools/DlgScales.h"

#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace {

// Paste modes, as the paste dialog numbers them.
enum TPasteMode
{
    pmAtCursor = 1,
    pmInsert = 2,
    pmAtEnd = 3
};

// False, after telling the user, when adding that many bars would pass the grid's limit: a paste
// count of thousands can be typed, and the grid would stop inserting half-way.
bool RoomForBars(const cPartition& score, long long added)
{
    if (score.BarCount + added <= MaxBars) {
        return true;
    }
    ShowErrorMessage(Translate("Gene-MaxMesures") + " " + std::to_string(MaxBars));
    return false;
}

// Every bar command leaves the cursor on beat 1 of its cell, on the same string.
void CursorToFirstBeat(cPartition& score)
{
    score.SetCursorBeat(1);
    score.SetCursorString(score.CursorStringNumber);
    score.EndPendingInput();
}

// A change beyond the cursor cell: the whole score is laid out and shown again.
void RelayoutScore(cPartition& score)
{
    CursorToFirstBeat(score);
    Affichage->RedrawAll = 1;
    Affichage->RelayoutTrack(score.CursorCell->Track);
    score.Refresh();
}

// The end of a command that changed bars beyond the cursor cell: the score is shown again, and the
// marker menus follow the bars their markers now stand on.
void FinishBarsChange(cPartition& score)
{
    RelayoutScore(score);
    RefreshOverviewHeader();
    RefreshOverview(nullptr, 0, 1);
    score.SetModified(false);
    if (Midi) {
        Midi->RebuildMarkerMenus();
    }
}

// The clipboard score becomes a copy of the score standing for the bounds given, and is written to the
// clipboard file; false, after telling the user, when the file could not be written.
bool CopyToClipboard(const cPartition& score, int firstBar, int lastBar, int firstTrack, int lastTrack)
{
    cPartition::CopyFrom(score, *ClipboardScore);
    ClipboardScore->ClipFirstBar = firstBar;
    ClipboardScore->ClipLastBar = lastBar;
    ClipboardScore->ClipFirstTrack = firstTrack;
    ClipboardScore->ClipLastTrack = lastTrack;
    if (WriteClipboardFile()) {
        return true;
    }
    ShowErrorMessage(
        TranslateWriteFailure("MidiExp-EcritureFichierImpossibleEnregAb", ClipboardPath(), LastWriteFault()));
    return false;
}

// A range dialog filled with the cursor bar and the bar count; true when it was answered OK with a range
// of the score.
bool AskRange(const cPartition& score, TBarRangeForm& dialog, int& from, int& to)
{
    const std::string bar = std::to_string(score.CursorBarNumber);
    dialog.MesDeb->SetText(bar);
    dialog.MesFin->SetText(bar);
    dialog.BarCount = score.BarCount;
    return dialog.ShowModal() == mrOk && dialog.ReadRange(from, to);
}

// Why the clipboard's bars cannot be pasted, each told by a text of its own but the track count.
enum class TPasteFault
{
    None,
    TrackCount,
    FromDrums,
    ToDrums,
    StringCount
};

// What keeps bars of the clipboard's track from going into the score's track.
TPasteFault TrackFault(const cPiste& clipboard, const cPiste& target)
{
    if ((clipboard.Drum != 0) != (target.Drum != 0)) {
        return clipboard.Drum != 0 ? TPasteFault::FromDrums : TPasteFault::ToDrums;
    }
    return clipboard.StringCount == target.StringCount ? TPasteFault::None : TPasteFault::StringCount;
}

// What keeps the clipboard's tracks from going into the score: a one-track clipboard goes into the
// cursor track, an all-tracks clipboard into a score of as many tracks, each into its namesake.
TPasteFault ClipboardFault(const cPartition& score, const cPartition& clipboard)
{
    const int first = clipboard.ClipFirstTrack;
    const int last = clipboard.ClipLastTrack;
    if (first == last) {
        return TrackFault(*clipboard.Tracks[first], *score.CursorCell->Track);
    }
    // Paste copies the bars whole, one cell per track.
    if (last - first + 1 != score.TrackCount) {
        return TPasteFault::TrackCount;
    }
    for (int i = first; i <= last; ++i) {
        if (const TPasteFault fault = TrackFault(*clipboard.Tracks[i], *score.Tracks[i]);
            fault != TPasteFault::None) {
            return fault;
        }
    }
    return TPasteFault::None;
}

// The refusal of a paste, with the reason where the language file has one.
std::string PasteFaultText(TPasteFault fault)
{
    const std::string refusal = Translate("Gene-ClipboardNotCompatible");
    switch (fault) {
    case TPasteFault::None:
    case TPasteFault::TrackCount:
        return refusal;
    case TPasteFault::FromDrums:
        return refusal + "\n" + Translate("Paste-ImpossibleCollerDepuisPercussions");
    case TPasteFault::ToDrums:
        return refusal + "\n" + Translate("Paste-ImpossibleCollerVersPercussions");
    case TPasteFault::StringCount:
        return refusal + "\n" + Translate("Paste-CollageImpNbCordesDiff");
    }
    return refusal;
}

// Bars of the clipboard pasted over a target bar: from a one-track clipboard the header's metre, key
// and double bar and the one cell into the cursor track's cell; otherwise the whole bar.
void PasteBar(cPartition& score, const cPartition& clipboard, const cMesure& source, cMesure& target)
{
    if (clipboard.ClipFirstTrack != clipboard.ClipLastTrack) {
        score.CopyBar(source, target);
        return;
    }
    target.CopyMetreAndKey(source);
    cMesure::CopyCell(*clipboard.CellAt(source.Number, clipboard.ClipFirstTrack),
                      *score.CellAt(target.Number, score.CursorTrackNumber));
}

// Makes room for `total` pasted bars and gives the number of the first bar they go to.
int MakeRoomForPaste(cPartition& score, int mode, int total)
{
    if (mode == pmInsert) {
        for (int i = 0; i < total; ++i) {
            score.InitBarHeader(score.InsertBarBefore(score.BarByNumber(score.CursorBarNumber)));
        }
        return score.CursorBarNumber;
    }
    const int start = mode == pmAtEnd ? score.BarCount + 1 : score.CursorBarNumber;
    while (score.BarCount < start + total - 1) {
        score.InitBarHeader(score.InsertBarAfter(score.LastBar()));
    }
    return start;
}

// The bars a paste adds to the score.
long long BarsAddedByPaste(const cPartition& score, int mode, long long total)
{
    if (mode != pmAtCursor) {
        return total;
    }
    return std::max(0LL, score.CursorBarNumber + total - 1 - score.BarCount);
}

// The end of a command that changed a mark of the cursor bar's header, which only its line shows.
void FinishBarMark(cPartition& score)
{
    score.EndPendingInput();
    // The later endings numbered from the bar are laid out again with it.
    cMesure* const bar = score.CursorCell->Bar;
    Affichage->RelayoutBars(std::span(&bar, 1));
    score.Refresh();
    score.SetModified(false);
    // The marks are the bar header's; no cell changes.
    UndoRedo->PushSnapshot(false, ccMarked);
}

// Changes the header of a bar. Its cells keep their beats, but a new length may change whether each
// is complete: those cells are marked for the undo ring.
template <class Change> void ChangeBarHeader(cMesure& bar, Change& change)
{
    std::vector<std::pair<double, uint8_t>> filled;
    for (const cMesurePiste* cell = bar.FirstCell; cell; cell = cell->NextInBar) {
        filled.emplace_back(cell->FilledTicks, cell->Complete);
    }
    change(bar);
    auto before = filled.begin();
    for (cMesurePiste* cell = bar.FirstCell; cell; cell = cell->NextInBar, ++before) {
        if (*before != std::pair(cell->FilledTicks, cell->Complete)) {
            cell->MarkChanged();
        }
    }
}

// Changes the cursor bar, or with `toTheEnd` every bar from it to the last; one undo step.
template <class Change> void ChangeBarsFromCursor(cPartition& score, bool toTheEnd, Change change)
{
    UndoRedo->StoreCursor();
    score.DropEmptyBeat();
    for (cMesure* bar = score.CursorCell->Bar; bar; bar = toTheEnd ? bar->Next : nullptr) {
        ChangeBarHeader(*bar, change);
    }
    RelayoutScore(score);
    score.SetModified(false);
    UndoRedo->PushSnapshot(false, ccMarked);
}

} // namespace

void cPartition::InsertBar()
{
    if (!RoomForBars(*this, 1)) {
        return;
    }
    UndoRedo->StoreCursor();
    DropEmptyBeat();
    InitBarHeader(InsertBarBefore(CursorCell->Bar));
    SetCursorBar(CursorBarNumber);
    CursorToFirstBeat(*this);
    Affichage->RelayoutCell(CursorCell);
    // Every bar after the new one takes the next number, on lines that did not move.
    Affichage->RedrawAll = 1;
    Refresh();
    RefreshOverviewHeader();
    RefreshOverview(nullptr, 0, 1);
    SetModified(false);
    if (Midi) {
        Midi->RebuildMarkerMenus();
    }
    // The new bar's cells are new to the ring; the others are left as they were.
    UndoRedo->PushSnapshot(false, ccMarked);
}

void cPartition::ClearBars()
{
    UndoRedo->StoreCursor();
    const auto dialog = std::make_unique<TFMesureCopier>(Application);
    dialog->CopyMode = 1;
    dialog->TranslateCaptions();
    int from = 0;
    int to = 0;
    if (AskRange(*this, *dialog, from, to)) {
        DropEmptyBeat();
        const bool cursorTrackOnly = dialog->PisteEnCours->Checked();
        for (int n = from; n <= to; ++n) {
            if (cursorTrackOnly) {
                cMesure::ResetCell(CellAt(n, CursorTrackNumber));
            } else {
                InitBarHeader(Bars[n]);
            }
        }
        FinishBarsChange(*this);
    }
    // The cells cleared are marked as their beats go; the others are left as they were.
    UndoRedo->PushSnapshot(false, ccMarked);
}

void cPartition::CutBars()
{
    UndoRedo->StoreCursor();
    const auto dialog = std::make_unique<TFMesureCouper>(Application);
    int from = 0;
    int to = 0;
    if (AskRange(*this, *dialog, from, to)) {
        DropEmptyBeat();
        if (CopyToClipboard(*this, from, to, 1, TrackCount)) {
            cMesure* bar = Bars[from];
            for (int n = from; n <= to; ++n) {
                cMesure* next = bar->Next;
                DeleteBar(bar);
                bar = next;
            }
            if (BarCount == 0) {
                InsertBarBefore(nullptr);
                InitAllBars();
            }
            SetCursorBar(std::min(CursorBarNumber, BarCount));
            FinishBarsChange(*this);
        }
    }
    // The cells of the bars left are as they were; a bar made anew has cells new to the ring.
    UndoRedo->PushSnapshot(false, ccMarked);
}

void cPartition::CopyBars()
{
    const auto dialog = std::make_unique<TFMesureCopier>(Application);
    dialog->CopyMode = 0;
    dialog->TranslateCaptions();
    int from = 0;
    int to = 0;
    if (!AskRange(*this, *dialog, from, to)) {
        return;
    }
    DropEmptyBeat();
    const bool cursorTrackOnly = dialog->PisteEnCours->Checked();
    const int firstTrack = cursorTrackOnly ? CursorTrackNumber : 1;
    const int lastTrack = cursorTrackOnly ? CursorTrackNumber : TrackCount;
    if (!CopyToClipboard(*this, from, to, firstTrack, lastTrack)) {
        return;
    }
    CursorToFirstBeat(*this);
    Affichage->RelayoutCell(CursorCell);
    Refresh();
    RefreshOverview(CursorCell->Track, CursorTrackNumber, 1);
    // Copying counts as a change for the modified flag and the automatic backup.
    SetModified(false);
}

void cPartition::PasteBars()
{
    if (!ReadClipboardFile()) {
        ShowErrorMessage(Translate("Gene-EmptyClipboard"));
        return;
    }
    const cPartition& clipboard = *ClipboardScore;
    if (const TPasteFault fault = ClipboardFault(*this, clipboard); fault != TPasteFault::None) {
        ShowErrorMessage(PasteFaultText(fault));
        return;
    }
    const int n = clipboard.ClipLastBar - clipboard.ClipFirstBar + 1;
    const bool oneTrack = clipboard.ClipFirstTrack == clipboard.ClipLastTrack;

    UndoRedo->StoreCursor();
    const auto dialog = std::make_unique<TFMesureColler>(Application);
    dialog->Confirm->SetCaption(FillPlaceholder(
        AgreeWithCount(oneTrack ? dialog->OneTrackText : dialog->AllTracksText, n), std::to_string(n)));
    int times = 0;
    if (dialog->ShowModal() == mrOk && dialog->ReadCount(times)) {
        const int mode = dialog->Mode();
        const long long total = static_cast<long long>(n) * times;
        if (RoomForBars(*this, BarsAddedByPaste(*this, mode, total))) {
            DropEmptyBeat();
            const int start = MakeRoomForPaste(*this, mode, static_cast<int>(total));
            for (int i = 0; i < total; ++i) {
                PasteBar(*this, clipboard, *clipboard.Bars[clipboard.ClipFirstBar + i % n], *Bars[start + i]);
            }
            SetCursorBar(CursorBarNumber);
            FinishBarsChange(*this);
        }
    }
    // The cells pasted over are marked as their beats are replaced, and the bars added are new to the
    // ring; a one-track paste leaves the other cells of its bars as they were, complete or not.
    UndoRedo->PushSnapshot(false, ccMarked);
}

void cPartition::EditTimeSignature()
{
    const auto dialog = std::make_unique<TFMesureSignature>(Application);
    const cMesure& bar = *CursorCell->Bar;
    dialog->ShowSignature(bar.Numerator, bar.Denominator);
    int numerator = 0;
    int denominator = 0;
    if (dialog->ShowModal() != mrOk || !dialog->ReadSignature(numerator, denominator)) {
        return;
    }
    ChangeBarsFromCursor(*this, dialog->ApplyAll->Checked(), [&](cMesure& changed) {
        changed.Numerator = static_cast<uint8_t>(numerator);
        changed.Denominator = static_cast<uint8_t>(denominator);
        changed.ComputeLength();
        changed.UpdateCompleteness();
    });
}

void cPartition::EditKeySignature()
{
    const auto dialog = std::make_unique<TFMesureKeySignature>(Application);
    const cMesure& bar = *CursorCell->Bar;
    dialog->NotationOctave = NotationOctave(*CursorCell->Track);
    dialog->Ed_Tonalite->SetItemIndex(bar.Key + 7);
    dialog->Ed_TonaliteMode->SetItemIndex(bar.KeyMode);
    dialog->ApplyAll->SetChecked(true);
    int key = 0;
    int mode = 0;
    if (dialog->ShowModal() != mrOk || !dialog->ReadKey(key, mode)) {
        return;
    }
    ChangeBarsFromCursor(*this, dialog->ApplyAll->Checked(), [&](cMesure& changed) {
        changed.Key = static_cast<int8_t>(key);
        changed.KeyMode = static_cast<uint8_t>(mode);
    });
    // The scales tool names its roots in flats or sharps after the first bar's key.
    if (Scales) {
        Scales->SetRootNames();
    }
}

void cPartition::ToggleRepeatOpen()
{
    UndoRedo->StoreCursor();
    cMesure& bar = *CursorCell->Bar;
    bar.RepeatStart = bar.RepeatStart ? 0 : 1;
    FinishBarMark(*this);
}

void cPartition::ToggleDoubleBar()
{
    UndoRedo->StoreCursor();
    cMesure& bar = *CursorCell->Bar;
    bar.DoubleBar = bar.DoubleBar ? 0 : 1;
    FinishBarMark(*this);
}

void cPartition::EditAlternateEnding()
{
    cMesure& bar = *CursorCell->Bar;
    // A bar that carries an ending loses it; otherwise the dialog asks for its last pass.
    int lastPass = 0;
    if (bar.AlternateEnding <= 0) {
        const auto dialog = std::make_unique<TFMesureRepet>(Application);
        const std::string firstPass = std::to_string(GetNextAlternateEndingNumber(&bar));
        dialog->Ed_De->SetText(firstPass);
        dialog->Ed_NbRepet->SetText(firstPass);
        if (dialog->ShowModal() != mrOk || !dialog->ReadLastPass(lastPass)) {
            // The action's check mark went with the click: it shows the bar again.
            Affichage->UpdateActionStates();
            return;
        }
    }
    UndoRedo->StoreCursor();
    bar.AlternateEnding = static_cast<int8_t>(lastPass);
    FinishBarMark(*this);
}

void cPartition::EditRepeatClose()
{
    UndoRedo->StoreCursor();
    cMesure& bar = *CursorCell->Bar;
    if (bar.RepeatEnd > 0) {
        bar.RepeatEnd = 0;
    } else if (GetNextAlternateEndingNumber(bar.Next) >= 2) {
        // The section's endings already say how often it is played.
        bar.RepeatEnd = 1;
    } else {
        const auto dialog = std::make_unique<TFMesureRenvoiFin>(Application);
        int count = 0;
        if (dialog->ShowModal() == mrOk && dialog->ReadRepeatCount(count)) {
            bar.RepeatEnd = static_cast<int8_t>(count);
        }
    }
    FinishBarMark(*this);
}
