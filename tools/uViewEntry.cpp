/*
 * Turns a click on a docked view into a note at the score's cursor, and builds and lays out the
 * buttons above those views. EnterViewNote writes the note, has ShowViewEdit display and play it,
 * then pushes the undo step. The strip helpers keep no state of their own.
 */
#include "tools/uViewEntry.h"

#include "midi/uMidi.h"
#include "platform/ui/Graphics.h"
#include "render/uAffichage.h"
#include "render/uDessinOrchestreDroite.h"
#include "score/Variables.h"
#include "score/uAccord.h"
#include "score/uNote.h"
#include "score/uPartition.h"
#include "score/uUndoRedo.h"

#include <algorithm>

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
    // StoreCursor comes before the first change and PushSnapshot after MarkChanged, so the two
    // enclose the whole edit.
    UndoRedo->StoreCursor();
    score.CursorBeat->Status = btNotes;
    score.CursorNote->Kind = nkNormal;
    score.CursorNote->Fret = static_cast<int8_t>(fret);
    score.LoopSelection = 0;
    ShowViewEdit();
    score.CursorCell->MarkChanged();
    UndoRedo->PushSnapshot(false, ccMarked);
    // The move waits until here because the edit, the redraw and the played beat all work at the
    // cursor.
    if (button == mbRight) {
        score.MoveCursor(ctBeat, cwNext, 0);
    }
}

TToolbarButton97* MakeViewButton(TWinControl* parent, const std::string& caption, int left, int width,
                                 int height)
{
    auto* button = new TToolbarButton97(parent);
    button->SetParent(parent);
    button->SetCaption(caption);
    button->SetBounds(left, 0, width, height);
    button->SetSpacing(-1);
    return button;
}

TToolbarButton97* MakeViewMenuButton(TWinControl* parent, int left, int width, int height)
{
    TToolbarButton97* button = MakeViewButton(parent, "", left, width, height);
    button->SetDropdownAlways(true);
    button->SetDropdownArrow(false);
    button->SetDropdownArrowWidth(20);
    button->SetMargin(5);
    // Replaces the -1 set by MakeViewButton; ViewMenuButtonWidth counts this gap in the width.
    button->SetSpacing(5);
    return button;
}

int ViewMenuButtonWidth(const TToolbarButton97& button, const std::vector<std::string>& captions, int least)
{
    // Measures in the button's own font. With margin and spacing 5 and a widest caption of 60, the
    // result is 5 + 5 + 60 + 5 = 75, unless least is larger.
    TBitmap measure;
    measure.Canvas().Font().Assign(button.Font());
    int widest = 0;
    for (const std::string& caption : captions)
        widest = std::max(widest, measure.Canvas().TextWidth(caption));
    // The caption stands after the margin and the spacing a glyph would take; a margin closes it.
    return std::max(least, button.Margin() + button.Spacing() + widest + button.Margin());
}

void PlaceViewStrip(int left, std::initializer_list<TViewStripPlace> places)
{
    for (const TViewStripPlace& place : places) {
        place.Control->SetBounds(left, place.Control->Top(), place.Width, place.Control->Height());
        // From left 4, a width of 30 and a gap of 6 put the next control at 40.
        left += place.Width + place.Gap;
    }
}
