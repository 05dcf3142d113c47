#include "tools/uViewEntry.h"

#include "midi/uMidi.h"
#include "render/uAffichage.h"
#include "render/uDessinOrchestreDroite.h"
#include "score/Variables.h"
#include "score/uAccord.h"
#include "score/uNote.h"
#include "score/uPartition.h"
#include "score/uUndoRedo.h"

void ShowViewEdit()
{
    cPartition& score = *CurrentScore;
    Affichage->RelayoutCell(score.CursorCell);
    score.Refresh();
    score.SetModified(false);
    RefreshOverview(score.CursorCell->Track, score.CursorTrackNumber, 1);
    Midi->PlayBeat(&score);
}

void EnterViewNote(int fret, TMouseButton button)
{
    cPartition& score = *CurrentScore;
    UndoRedo->StoreCursor();
    score.CursorBeat->Status = btNotes;
    score.CursorNote->Kind = nkNormal;
    score.CursorNote->Fret = static_cast<int8_t>(fret);
    score.LoopSelection = 0;
    ShowViewEdit();
    UndoRedo->PushSnapshot(false);
    if (button == mbRight) {
        score.MoveCursor(ctBeat, cwNext, 0);
    }
}
