// The keyboard of the main window: action shortcuts first, then the key map of the score view.

#include "midi/uMidi.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Menus.h"
#include "platform/ui/VirtualKeys.h"
#include "render/uAffichage.h"
#include "score/Variables.h"
#include "score/uPartition.h"
#include "score/uPiste.h"
#include "shell/Main.h"
#include "toolbars/TB2Item.h"

#include <algorithm>
#include <iterator>

namespace {

using A = TMainAction;

// The modifier sets the key map tells apart.
constexpr TShiftState NoModifier = 0;
constexpr TShiftState CtrlOnly = ssCtrl;
constexpr TShiftState ShiftOnly = ssShift;
constexpr TShiftState ShiftCtrl = ssShift | ssCtrl;

// The duration ladders, whole to sixty-fourth; the command-availability rules keep the action of the
// cursor's duration checked.
constexpr TMainAction BeatLadder[] = {
    A::Duree_Accord_Ronde,   A::Duree_Accord_Blanche, A::Duree_Accord_Noire,  A::Duree_Accord_Croche,
    A::Duree_Accord_DCroche, A::Duree_Accord_TCroche, A::Duree_Accord_QCroche};
constexpr TMainAction NoteLadder[] = {A::Duree_Note_Ronde,  A::Duree_Note_Blanche, A::Duree_Note_Noire,
                                      A::Duree_Note_Croche, A::Duree_Note_DCroche, A::Duree_Note_TCroche,
                                      A::Duree_Note_QCroche};

// One step shorter (towards the sixty-fourth) or longer along a ladder, from its checked rung; nothing at
// either end or when no rung is checked.
template <std::size_t N> void StepDuration(const TMainAction (&ladder)[N], bool shorter)
{
    const auto checked = std::find_if(std::begin(ladder), std::end(ladder),
                                      [](TMainAction a) { return MainFormLink.ActionChecked(a); });
    if (checked == std::end(ladder)) {
        return;
    }
    const auto index = static_cast<std::size_t>(checked - std::begin(ladder));
    if (shorter && index + 1 < N) {
        MainFormLink.ExecuteAction(ladder[index + 1]);
    } else if (!shorter && index > 0) {
        MainFormLink.ExecuteAction(ladder[index - 1]);
    }
}

bool IsDigitKey(WORD key)
{
    return (key >= '0' && key <= '9') || (key >= VK_NUMPAD0 && key <= VK_NUMPAD9);
}

int DigitOf(WORD key)
{
    return key >= VK_NUMPAD0 ? key - VK_NUMPAD0 : key - '0';
}

} // namespace

bool TMainForm::ExecuteShortCut(TShortCut shortCut)
{
    // The lists in their order, each in its own: the first enabled action with the key runs.
    for (TActionList* list : ActionLists) {
        for (int i = 0; i < list->ActionCount(); ++i) {
            TAction& action = *list->Actions(i);
            if (action.ShortCut() == shortCut && action.Enabled()) {
                action.Execute();
                return true;
            }
        }
    }
    return false;
}

void TMainForm::WindowKeyDown(WORD& Key, TShiftState Shift)
{
    // Digits are never shortcuts: with Ctrl or Shift they still enter frets.
    if (!IsDigitKey(Key) && ExecuteShortCut(ShortCut(Key, Shift))) {
        Key = 0;
        return;
    }
    if (Key == VK_TAB) {
        ToggleTablatureAndStaff();
        Key = 0;
        return;
    }
    FormKeyDown(Key, Shift);
    // The score view takes every key but those of the menus, so that no focused control acts on it too.
    if (!(Shift & ssAlt)) {
        Key = 0;
    }
}

void TMainForm::ToggleTablatureAndStaff()
{
    if (!IsPlaying() && Affichage->ShowNotation && !CurrentScore->CursorCell->Track->Drum) {
        CurrentScore->MoveCursor(ctStaff, cwNext);
    }
}

void TMainForm::FormKeyDown(WORD Key, TShiftState Shift)
{
    cPartition& score = *CurrentScore;
    const TShiftState modifiers = Shift & (ssShift | ssAlt | ssCtrl);
    // While the score plays, the keys that change it do nothing: the beat they would change or free may
    // be the one being played. Moving, Space and Esc stay.
    const bool editing = !IsPlaying();
    const bool onStaff = score.CursorStringNumber < 0;
    const bool backspace = Key == VK_BACK;

    if (modifiers == NoModifier) {
        switch (Key) {
        case VK_UP:
            score.MoveCursor(ctString, cwPrevious);
            break;
        case VK_DOWN:
            score.MoveCursor(ctString, cwNext);
            break;
        case VK_HOME:
            score.MoveCursor(ctBeat, cwFirst);
            break;
        case VK_LEFT:
            score.MoveCursor(ctBeat, cwPrevious);
            break;
        case VK_RIGHT:
            score.MoveCursor(ctBeat, cwNext);
            break;
        case VK_END:
            score.MoveCursor(ctBeat, cwLast);
            break;
        case VK_PRIOR:
            if (ScrollBar_TablatureV->Position() > ScrollBar_TablatureV->Min()) {
                ScrollBar_TablatureV->SetPosition(ScrollBar_TablatureV->Position() - 1);
            }
            break;
        case VK_NEXT:
            if (ScrollBar_TablatureV->Position() < ScrollBar_TablatureV->Max()) {
                ScrollBar_TablatureV->SetPosition(ScrollBar_TablatureV->Position() + 1);
            }
            break;
        case VK_ADD:
            StepDuration(BeatLadder, true);
            break;
        case VK_SUBTRACT:
            StepDuration(BeatLadder, false);
            break;
        case VK_MULTIPLY:
        case VK_DECIMAL:
            MainFormLink.ExecuteAction(A::Duree_Accord_Pointe);
            break;
        case VK_DIVIDE:
            MainFormLink.Item(TMainItem::TBSI_BTDureeAccord)->Click();
            break;
        }
    }
    if (modifiers == CtrlOnly) {
        switch (Key) {
        case VK_HOME:
            score.MoveCursor(ctBar, cwFirst);
            break;
        case VK_END:
            score.MoveCursor(ctBar, cwLast);
            break;
        case VK_ADD:
            StepDuration(NoteLadder, true);
            break;
        case VK_SUBTRACT:
            StepDuration(NoteLadder, false);
            break;
        case VK_MULTIPLY:
        case VK_DECIMAL:
            MainFormLink.ExecuteAction(A::Duree_Note_Pointe);
            break;
        case VK_DIVIDE:
            MainFormLink.ExecuteAction(A::Duree_Note_XTuplet);
            break;
        }
    }
    if (modifiers == ShiftOnly && editing) {
        if (Key == VK_ADD) {
            score.ShiftFret(fdUp);
        } else if (Key == VK_SUBTRACT) {
            score.ShiftFret(fdDown);
        }
    }
    if (modifiers == ShiftCtrl && Key == VK_DIVIDE) {
        MainFormLink.ExecuteAction(A::Duree_Note_XTuplet);
    }

    if (Key == VK_RETURN) {
        if (onStaff) {
            if (editing) {
                score.EditStaffNote(snAdd);
            }
        } else {
            score.MoveCursor(ctBeat, cwNext);
        }
    }
    if ((Key == VK_DELETE || backspace) && modifiers == NoModifier && editing) {
        if (onStaff) {
            score.EditStaffNote(snRemove);
        } else {
            score.DeleteNote(false);
            Midi->PlayBeat(&score);
        }
        if (backspace) {
            score.MoveCursor(ctBeat, cwPrevious);
        }
    }
    if ((Key == VK_DELETE || backspace) && modifiers == CtrlOnly && editing) {
        MainFormLink.ExecuteAction(A::Beat_Delete);
        if (backspace) {
            score.MoveCursor(ctBeat, cwPrevious);
        }
    }
    if (IsDigitKey(Key) && editing) {
        // A string number of 0 counts as a staff position here.
        if (score.CursorStringNumber > 0) {
            score.EnterFret(DigitOf(Key), false);
        } else {
            score.EditStaffNote(snAdd);
        }
    }
    if (Key == VK_SPACE) {
        if (IsPlaying()) {
            MainFormLink.ExecuteAction(A::Lecture_Stop);
        } else {
            MainFormLink.Item(TMainItem::TBS_BTLecture)->Click();
        }
    }
    if (Key == VK_ESCAPE) {
        MainFormLink.ExecuteAction(A::Lecture_Stop);
    }
}
