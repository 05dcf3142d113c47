// The commands that edit what is attached to a beat or a bar rather than its notes: the beat text and
// chord diagram, the bar's marker, the mix-table change and the score tempo.
#include "dialogs/DlgChgtParam.h"
#include "dialogs/DlgMesureMarker.h"
#include "dialogs/DlgTempo.h"
#include "dialogs/DlgText.h"
#include "dialogs/uBoutonsRadio.h"
#include "midi/uMidi.h"
#include "platform/os/Codec1252.h"
#include "render/uAffichage.h"
#include "render/uDessinOrchestreDroite.h"
#include "score/Variables.h"
#include "score/uMainFormLink.h"
#include "score/uPartition.h"
#include "score/uUndoRedo.h"
#include "shell/uConfig.h"
#include "tools/DlgDiagramme.h"

#include <memory>
#include <string>

namespace {

// What the score file keeps of a beat text and of a marker name, in characters.
constexpr std::size_t MaxTextLength = 50;
constexpr std::size_t MaxMarkerNameLength = 100;

std::string CutToLength(const std::string& text, std::size_t length)
{
    return text.substr(0, Utf8PrefixLength(text, length));
}

} // namespace

bool cPartition::EditBeatText()
{
    if (CursorBeat->Status == btEmpty) {
        return false;
    }
    UndoRedo->StoreCursor();
    const auto dialog = std::make_unique<TFText>(Application);
    if (CursorBeat->Text()) {
        dialog->Ed_Text->SetText(CursorBeat->Text()->Text);
    }
    const bool ok = dialog->ShowModal() == mrOk;
    if (ok) {
        const std::string text = CutToLength(dialog->Ed_Text->Text(), MaxTextLength);
        if (text.empty()) {
            CursorBeat->Text().reset();
        } else {
            if (!CursorBeat->Text()) {
                CursorBeat->Text() = std::make_unique<cTexte>();
            }
            CursorBeat->Text()->Text = text;
        }
        Affichage->RelayoutCell(CursorCell);
        Refresh();
        SetModified(false);
    } else {
        Affichage->UpdateActionStates();
    }
    // Even a cancelled dialog is a step, as the stored cursor says.
    CursorCell->MarkChanged();
    UndoRedo->PushSnapshot(false, ccMarked);
    return ok;
}

bool cPartition::EditChordDiagram()
{
    auto dialog = std::make_unique<TFDiagramme>(Application);
    dialog->ResetEditor();
    if (dialog->ShowModal() != mrOk) {
        Affichage->UpdateActionStates();
        return false;
    }
    UndoRedo->StoreCursor();
    // A diagram given to an empty beat or a rest is played: its fingering becomes the beat's notes.
    // A beat that holds notes keeps them.
    if ((CursorBeat->Status == btEmpty || CursorBeat->Status == btRest) && CursorBeat->Diagram()) {
        const ChordRecord& chord = CursorBeat->Diagram()->Chord;
        for (int s = 1; s <= CursorCell->Track->StringCount; ++s) {
            if (chord.Frets[s] == -1) {
                continue;
            }
            cNote& note = CursorBeat->NoteAt(s);
            if (note.Kind == nkNone) {
                note.Dynamic = static_cast<uint8_t>(Config->DefaultDynamic);
            }
            note.Kind = nkNormal;
            note.Fret = static_cast<int8_t>(chord.Frets[s]);
        }
        CursorBeat->Status = btNotes;
    }
    Affichage->RelayoutCell(CursorCell);
    Refresh();
    SetModified(false);
    CursorCell->MarkChanged();
    UndoRedo->PushSnapshot(false, ccMarked);
    return true;
}

void cPartition::EditMarker()
{
    EditBarMarker(CursorBarNumber);
}

void cPartition::EditBarMarker(int barNumber)
{
    cMesure* bar = BarByNumber(barNumber);
    auto dialog = std::make_unique<TFMesureMarker>(Application);
    dialog->ShowMarker(barNumber, bar->Marker, MarkerCount);
    // The marker belongs to the bar it was asked for; the dialog cannot move it.
    dialog->LockBar();
    if (dialog->ShowModal() == mrOk) {
        UndoRedo->StoreCursor();
        SetBarMarker(bar, dialog->NameMarker->Text(), dialog->Couleur->SelectedColor());
        RefreshOverviewHeader();
        SetModified(false);
        // A marker is part of its bar's header, not of a cell.
        UndoRedo->PushSnapshot(false, ccMarked);
    }
    dialog.reset();
    Midi->RebuildMarkerMenus();
}

void cPartition::SetBarMarker(cMesure* bar, const std::string& name, int colour)
{
    if (!bar->Marker) {
        auto* marker = new cMarker;
        marker->Bar = bar;
        AddMarker(marker);
    }
    bar->Marker->Name = CutToLength(name, MaxMarkerNameLength);
    bar->Marker->Colour = colour;
}

void cPartition::EditMixChange()
{
    const auto dialog = std::make_unique<TFChgtParam>(Application);
    if (dialog->ShowModal() != mrOk) {
        Affichage->UpdateActionStates();
        return;
    }
    UndoRedo->StoreCursor();
    // A dialog with no row checked removes the change.
    CursorBeat->MixEvent() = dialog->BuildMixEvent();
    PendingTensDigit = 0;
    Affichage->RelayoutCell(CursorCell);
    Refresh();
    SetModified(false);
    CursorCell->MarkChanged();
    UndoRedo->PushSnapshot(false, ccMarked);
}

void cPartition::EditTempo()
{
    const auto dialog = std::make_unique<TFTempo>(Application);
    dialog->Ed_NbRenv->SetText(std::to_string(Tempo));
    int tempo = 0;
    if (dialog->ShowModal() == mrOk && dialog->ReadTempo(tempo)) {
        Tempo = tempo;
        Midi->SetPlaybackTempo(Tempo);
        MainFormLink.SetActionCaption(TMainAction::Tempo_Tempo, std::to_string(Tempo));
        // The tempo travels with the score but is no editing step: nothing to undo.
        SetModified(false);
    }
}
