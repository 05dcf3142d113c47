// The score view of the main window, the mouse wheel and the view commands.

#include "midi/FS_MixTable.h"
#include "midi/uTableMixage.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Buttons.h"
#include "render/uAffichage.h"
#include "score/Variables.h"
#include "score/uAccord.h"
#include "score/uNote.h"
#include "score/uPartition.h"
#include "shell/Main.h"
#include "shell/MainActions.h"
#include "shell/MainLayout.h"
#include "shell/uConfig.h"
#include "widgets/RzSplit.h"

// Builds the score view's controls and wires their events. Creation order matters in places:
// RzPanel_Partition must exist before the scroll bars and the paint box that are placed in it. The
// paint and resize handlers test Affichage first, so the view can be shown and sized while there
// is nothing yet to draw.
void TMainForm::CreateScoreView()
{
    RzPanel_Partition = MakeBorderedPanel(this, "RzPanel_Partition", RzPanel_Fenetre, alClient, fsStatus);
    RzPanel_Partition->SetColor(clWhite);

    ScrollBar_TablatureV =
        MakeScrollBar(this, RzPanel_Partition, "ScrollBar_TablatureV", sbVertical, alRight);
    ScrollBar_TablatureV->SetLargeChange(120);
    ScrollBar_TablatureV->SetParams(0, 0, 0);

    const TBottomEdge bottomEdge = MakeBottomEdge(this, RzPanel_Partition, "ScrollBar_TablatureH",
                                                  "SpeedButton_GarderLaMesureEnCoursVisiblePA");
    ScrollBar_TablatureH = bottomEdge.ScrollBar;
    ScrollBar_TablatureH->SetSmallChange(25);
    ScrollBar_TablatureH->SetParams(0, 0, 0);
    ScrollBar_TablatureH->SetEnabled(false);
    SpeedButton_GarderLaMesureEnCoursVisiblePA = bottomEdge.KeepInView;

    PaintBox_Partition = new TPaintBox(this);
    PaintBox_Partition->SetName("PaintBox_Partition");
    PaintBox_Partition->SetParent(RzPanel_Partition);
    PaintBox_Partition->SetAlign(alClient);

    Edit_Invisible = new TEdit(this);
    Edit_Invisible->SetName("Edit_Invisible");
    Edit_Invisible->SetParent(this);
    // Spans x from -500 to -480, left of the form's client area: out of sight without being
    // hidden, since a hidden control cannot take the focus.
    Edit_Invisible->SetBounds(-500, 0, 20, 20);

    Timer_RefreshAffScrollingH = new TTimer(this);
    Timer_RefreshAffScrollingH->SetName("Timer_RefreshAffScrollingH");
    // Runs only during a thumb drag: ScrollBar_TablatureHScroll starts it on scTrack and stops it
    // on scEndScroll.
    Timer_RefreshAffScrollingH->SetEnabled(false);
    Timer_RefreshAffScrollingH->SetInterval(300);
    Timer_RefreshAffScrollingH->OnTimer = [this](TObject*) { RepaintWhenScrolledH(); };

    PaintBox_Partition->OnPaint = [this](TObject*) {
        if (Affichage && PaintBox_Partition->Height() > 0) {
            Affichage->RedrawAll = 1;
            Affichage->DrawPage();
        }
    };
    PaintBox_Partition->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int X, int Y) {
        FocusScoreView();
        // Cleared before ClickToCursor, so that a double-click finds only an intent set since this
        // press and never one left by an earlier click elsewhere.
        ChordClickIntent = 0;
        TimeSignatureClickIntent = 0;
        KeySignatureClickIntent = 0;
        Affichage->ClickToCursor(X, Y);
    };
    PaintBox_Partition->OnDblClick = [this](TObject*) { PaintBox_PartitionDblClick(); };
    PaintBox_Partition->OnMouseUp = [this](TObject*, TMouseButton Button, TShiftState, int X, int Y) {
        PaintBox_PartitionMouseUp(Button, X, Y);
    };
    ScrollBar_TablatureV->OnChange = [this](TObject*) { PaintBox_Partition->Invalidate(); };
    ScrollBar_TablatureH->OnScroll = [this](TObject*, TScrollCode ScrollCode, int& ScrollPos) {
        ScrollBar_TablatureHScroll(ScrollCode, ScrollPos);
    };
    SpeedButton_GarderLaMesureEnCoursVisiblePA->OnClick = [this](TObject*) {
        SpeedButton_GarderLaMesureEnCoursVisiblePAClick();
    };
    // Lines break at the view's width, and nothing else of the layout hangs on the view's size: a
    // change of height alone (the track panel sized to a loaded score's tracks) changes only what is in
    // sight, and laying a large score out again for it would cost as much as the open's own layout.
    // Every layout made since the last resize took the width that resize left.
    RzPanel_Partition->OnResize = [this, laidOutWidth = -1](TObject*) mutable {
        // The remembered width starts at -1, which no real width equals, so the first resize
        // counts as a change. It is stored even when the handler returns early for want of a
        // score. Going from 800 by 400 to 800 by 300 leaves widthChanged false and skips the
        // layout.
        const int width = PaintBox_Partition->Width();
        const bool widthChanged = width != laidOutWidth;
        laidOutWidth = width;
        if (!Affichage || !CurrentScore || !CurrentScore->CursorCell) {
            return;
        }
        if (widthChanged) {
            Affichage->RelayoutTrack(CurrentScore->CursorCell->Track);
        } else if (Affichage->PageView && Affichage->KeepCurrentBarVisible) {
            Affichage->ScrollToCursorPage();
        }
        Affichage->ScrollToCursorLinear();
        PaintBox_Partition->Invalidate();
    };
}

// Shares LastHScroll, the position last accounted for, with RepaintWhenScrolledH. With LastHScroll
// at 100, a move to 125 repaints and stores 125; a closing scEndScroll at 125 then repaints
// nothing and just stops the timer.
void TMainForm::ScrollBar_TablatureHScroll(TScrollCode ScrollCode, int ScrollPos)
{
    // While the thumb is dragged the timer repaints at its pace; every other move repaints at once.
    if (ScrollCode == scTrack) {
        // LastHScroll is left alone here: the next timer tick needs the difference to know that
        // the view must be repainted.
        Timer_RefreshAffScrollingH->SetEnabled(true);
        return;
    }
    // The position the move leads to: the bar itself takes it only after this handler.
    if (Affichage->LastHScroll != ScrollPos) {
        PaintBox_Partition->Invalidate();
    }
    Affichage->LastHScroll = ScrollPos;
    if (ScrollCode == scEndScroll) {
        Timer_RefreshAffScrollingH->SetEnabled(false);
    }
}

// The timer's half of the horizontal scrolling. It reads the bar's own position, which has settled
// by the time of a tick, and a thumb held still causes no further repaint.
void TMainForm::RepaintWhenScrolledH()
{
    if (Affichage->LastHScroll != ScrollBar_TablatureH->Position()) {
        PaintBox_Partition->Invalidate();
    }
    Affichage->LastHScroll = ScrollBar_TablatureH->Position();
}

// The first intent set wins, in the order chord, time signature, key signature. With none set the
// double-click runs the mix table command through its action, as the menu would.
void TMainForm::PaintBox_PartitionDblClick()
{
    if (ChordClickIntent) {
        CurrentScore->EditChordDiagram();
    } else if (TimeSignatureClickIntent) {
        CurrentScore->EditTimeSignature();
    } else if (KeySignatureClickIntent) {
        CurrentScore->EditKeySignature();
    } else {
        MainFormLink.ExecuteAction(TMainAction::Edition_Inserer_MixTableChange);
    }
}

// Releasing the button only clears the flag and leaves the view where it is. Pressing it brings
// the cursor into view at once; later the resize handler reads the same flag in page view.
void TMainForm::SpeedButton_GarderLaMesureEnCoursVisiblePAClick()
{
    const bool down = SpeedButton_GarderLaMesureEnCoursVisiblePA->Down();
    Affichage->KeepCurrentBarVisible = down;
    if (!down) {
        return;
    }
    if (!Affichage->PageView) {
        Affichage->ScrollToCursorLinear();
    }
    Affichage->ScrollToCursorPage();
    RepaintScore();
}

void TMainForm::FormMouseWheel(TPoint MousePos, int step)
{
    // Measured from the top of RzPanel_Fenetre, to compare with the track panel's bounds. With the
    // panel at the bottom and its top at 400, y = 450 scrolls the tracks and y = 300 the score.
    const int y = ScreenToClient(MousePos).Y - RzPanel_Fenetre->Top();
    const bool overTrackPanel = RzSizePanel_H->Align() == alBottom ? y >= RzSizePanel_H->Top()
                                                                   : y > 0 && y <= RzSizePanel_H->Height();
    TScrollBar& bar = overTrackPanel ? *ScrollBarV_Orchestre_Droite : *ScrollBar_TablatureV;
    // A positive step moves towards Max, a negative one towards 0; a bar already at that end is
    // left alone.
    if (step > 0 ? bar.Position() < bar.Max() : bar.Position() > 0) {
        bar.SetPosition(bar.Position() + step);
    }
}

// Only asks for a paint: the drawing happens later in OnPaint, which redraws everything, so
// several calls in one command cost one drawing.
void TMainForm::RepaintScore()
{
    PaintBox_Partition->Invalidate();
}

// The layout commands reach through CurrentScore to its cursor cell without a test, so they need a
// loaded score. The Config switches only change a setting, which SaveSettings later writes, and
// repaint.
void TMainForm::AttachViewCommands()
{
    using A = TMainAction;
    AttachAction(A::Affichage_Vue_Multipiste,
                 [this](TObject* sender) { ToggleMultitrackView(SenderAction(sender)); });
    AttachAction(A::Affichage_Scrolling_Vertical, [this](TObject*) { ShowPageView(); });
    AttachAction(A::Affichage_Scrolling_Horizontal, [this](TObject*) { ShowLinearView(); });
    AttachAction(A::Affichage_Esp_Regulier, [](TObject* sender) {
        Affichage->RegularSpacing = Toggle(sender) ? 1 : 0;
        Affichage->RelayoutCell(CurrentScore->CursorCell);
        Affichage->DrawPage();
    });
    AttachAction(A::Affichage_Proportions_Strictes, [this](TObject* sender) {
        Affichage->StrictProportions = Toggle(sender) ? 1 : 0;
        Affichage->RelayoutTrack(CurrentScore->CursorCell->Track);
        Affichage->RelayoutCell(CurrentScore->CursorCell);
        RepaintScore();
    });
    AttachAction(A::Affichage_PermuterVue, [this](TObject*) { PermuteView(); });
    AttachAction(A::Affichage_MontrerLetRing, [this](TObject* sender) {
        Config->ShowLetRingNotes = Toggle(sender);
        RepaintScore();
    });
    AttachAction(A::Affichage_MontrerDynamique, [this](TObject* sender) {
        Config->ShowDynamic = Toggle(sender);
        RepaintScore();
    });
    AttachAction(A::Affichage_StandardNotation,
                 [this](TObject* sender) { ToggleStandardNotation(SenderAction(sender)); });
}

void TMainForm::ToggleMultitrackView(TAction& action)
{
    action.SetChecked(!action.Checked());
    const bool on = action.Checked();
    Affichage->MultitrackView = on ? 1 : 0;
    const TVisibleMix columns = TableMixage->VisibleMix();
    // Sets or clears the mView bit alone; the other visible columns keep their state.
    TableMixage->SetVisibleMix(on ? columns | MixBit(mView) : columns & ~MixBit(mView));
    // The view column widens the mixer's columns, which its panel widens to show.
    UpdateMixerPanelMargin();
    cPiste* track = CurrentScore->CursorCell->Track;
    // The current track is marked as shown whichever way the view is switched. This comes before
    // CountVisibleTracks, which would otherwise miss the change.
    if (!track->ShownInMultitrack) {
        track->ShownInMultitrack = 1;
        FillMixerRow(track, mView);
    }
    Affichage->CountVisibleTracks();
    Affichage->RelayoutTrack(track);
    RepaintScore();
    SelectCurrentTrackInMixer();
}

void TMainForm::ShowPageView()
{
    // Both actions are set outright rather than toggled, so choosing the view already in use keeps
    // its check.
    MainFormLink.Action(TMainAction::Affichage_Scrolling_Vertical)->SetChecked(true);
    MainFormLink.Action(TMainAction::Affichage_Scrolling_Horizontal)->SetChecked(false);
    Affichage->PageView = 1;
    ScrollBar_TablatureH->SetEnabled(false);
    ScrollBar_TablatureH->SetParams(0, 0, 0);
    Affichage->RelayoutTrack(CurrentScore->CursorCell->Track);
    RepaintScore();
}

void TMainForm::ShowLinearView()
{
    MainFormLink.Action(TMainAction::Affichage_Scrolling_Horizontal)->SetChecked(true);
    MainFormLink.Action(TMainAction::Affichage_Scrolling_Vertical)->SetChecked(false);
    Affichage->PageView = 0;
    Affichage->RelayoutTrack(CurrentScore->CursorCell->Track);
    // Must follow the layout, which can move the cursor's bar.
    Affichage->ScrollToCursorLinear();
    RepaintScore();
}

void TMainForm::PermuteView()
{
    // FormMouseWheel reads this same alignment to tell which panel lies under the mouse.
    RzSizePanel_H->SetAlign(RzSizePanel_H->Align() == alBottom ? alTop : alBottom);
}

void TMainForm::ToggleStandardNotation(TAction& action)
{
    action.SetChecked(!action.Checked());
    const bool shown = action.Checked();
    Affichage->ShowNotation = shown ? 1 : 0;
    Config->StandardNotation = shown;
    cPartition& score = *CurrentScore;
    // The cursor cannot stay on a staff that is no longer drawn: it goes to the tablature, on the
    // string of the note it was on.
    if (!shown && score.CursorStringNumber < 0) {
        // A negative string number marks a cursor on the staff. The scratch note is no note of the
        // beat, so the cursor falls back to string 1; on a real note of string 4 it becomes 4.
        if (score.CursorNote == score.ScratchNote.get()) {
            score.CursorNote = &score.CursorBeat->NoteAt(1);
            score.CursorStringNumber = 1;
        } else {
            score.CursorStringNumber = score.CursorNote->String;
        }
    }
    Affichage->RedrawAll = 1;
    Affichage->DrawPage();
    Affichage->UpdateActionStates();
    Affichage->RelayoutTrack(score.CursorCell->Track);
    RepaintScore();
}
