/*
 * Mirrors the cursor's beat, note and bar in the main window's actions and toolbar items, and
 * greys the editing commands around playback. UpdateActionStates is the path for a cursor change:
 * it first decides what is enabled, then sets check marks, images and button actions, and some of
 * those later steps read the enabled states just written. EnableEditActions is the path for
 * playback: it works through fixed lists of commands and looks at the score just for the cursor's
 * track. Both check that the window is bound before anything looks up a command, because the
 * lookups dereference without a test. Apart from constant tables nothing is kept here, so the
 * state lives in the window's own actions and items.
 */
#include "render/uEtatCommandes.h"

#include "platform/ui/ActnList.h"
#include "score/uMainFormLink.h"
#include "score/uPartition.h"
#include "score/uUndoRedo.h"
#include "toolbars/TB2Item.h"

#include <array>
#include <initializer_list>
#include <utility>

namespace {

using A = TMainAction;
using I = TMainItem;

// Binding stops at a part the window lacks, so a bound window has every action and item.
TAction& PartOf(const TMainFormLink& window, TMainAction action)
{
    // The pointer is dereferenced without a test, so a caller must have seen Bound() return true.
    // Both public functions return early otherwise.
    return *window.Action(action);
}
TTBCustomItem& PartOf(const TMainFormLink& window, TMainItem item)
{
    return *window.Item(item);
}

// An action or a toolbar item: the lists below mix them.
class TCommand
{
public:
    // Both constructors are left implicit so that one braced list can mix A:: and I:: names, and
    // so that a plain TMainAction can be passed wherever a TCommand is expected.
    constexpr TCommand(TMainAction action) : action(action) {}
    constexpr TCommand(TMainItem item) : item(item), isItem(true) {}

    // The visitor is called with either a TAction or a TTBCustomItem, so it has to be a generic
    // lambda using members that both classes have. Both calls stand in one conditional expression,
    // so they must also give the same result type, or both none.
    template <class Visitor> auto Visit(const TMainFormLink& window, Visitor visit) const
    {
        return isItem ? visit(PartOf(window, item)) : visit(PartOf(window, action));
    }

private:
    TMainAction action{};
    TMainItem item{};
    // Tells which of the two fields above counts; the other just holds its zero value and must not
    // be looked up.
    bool isItem = false;
};

// Reads the state back from the window. During an update the answer is therefore fresh only after
// UpdateEnabledStates has set that command.
bool Enabled(const TMainFormLink& window, TCommand command)
{
    return command.Visit(window, [](const auto& part) { return part.Enabled(); });
}
void SetEnabled(const TMainFormLink& window, TCommand command, bool value)
{
    command.Visit(window, [value](auto& part) { part.SetEnabled(value); });
}
void SetChecked(const TMainFormLink& window, TCommand command, bool value)
{
    command.Visit(window, [value](auto& part) { part.SetChecked(value); });
}

using Names = std::initializer_list<TCommand>;
// An action that stands for one value of a field of the beat or note.
using ValueAction = std::pair<int, TMainAction>;

// The duration ladders, whole (code -2) to sixty-fourth (code 4).
constexpr std::array<TMainAction, 7> BeatDurations = {
    A::Duree_Accord_Ronde,   A::Duree_Accord_Blanche, A::Duree_Accord_Noire,  A::Duree_Accord_Croche,
    A::Duree_Accord_DCroche, A::Duree_Accord_TCroche, A::Duree_Accord_QCroche};
// Must keep the order of BeatDurations. The image of the first entry is also the base from which
// the images of the beat and note duration items are counted.
constexpr std::array<TMainAction, 7> NoteDurations = {
    A::Duree_Note_Ronde,   A::Duree_Note_Blanche, A::Duree_Note_Noire,  A::Duree_Note_Croche,
    A::Duree_Note_DCroche, A::Duree_Note_TCroche, A::Duree_Note_QCroche};
// The code of a ladder's entry 0, so a code sits at index code + 2: a quarter note, code 0, is
// entry 2, and a sixty-fourth, code 4, is entry 6.
constexpr int FirstDurationCode = dcWhole;

// Looked up by value, so the order is free. A beat whose tuplet value is not listed matches no
// entry, which leaves all these actions unchecked.
constexpr std::array<ValueAction, 9> Tuplets = {{{tuTriplet, A::Duree_Accord_Triolet_3},
                                                 {tuQuintuplet, A::Duree_Accord_Triolet_5},
                                                 {tuSextuplet, A::Duree_Accord_Triolet_6},
                                                 {tuSeptuplet, A::Duree_Accord_Triolet_7},
                                                 {tuNonuplet, A::Duree_Accord_Triolet_9},
                                                 {tuDecuplet, A::Duree_Accord_Triolet_10},
                                                 {tuUndecuplet, A::Duree_Accord_Triolet_11},
                                                 {tuDodecuplet, A::Duree_Accord_Triolet_12},
                                                 {tuTredecuplet, A::Duree_Accord_Triolet_13}}};
constexpr std::array<ValueAction, 6> Slides = {{{skShift, A::EffetNote_ShiftSlide},
                                                {skLegato, A::EffetNote_LegatoSlide},
                                                {skOutDownwards, A::EffetNote_SlideOutDown},
                                                {skOutUpwards, A::EffetNote_SlideOutUp},
                                                {skIntoFromBelow, A::EffetNote_SlideIntoBelow},
                                                {skIntoFromAbove, A::EffetNote_SlideIntoAbove}}};
constexpr std::array<ValueAction, 3> TremoloPickings = {{{tpEighth, A::EffetNote_TremoloP1},
                                                         {tpSixteenth, A::EffetNote_TremoloP2},
                                                         {tpThirtySecond, A::EffetNote_TremoloP3}}};
constexpr std::array<ValueAction, 7> Harmonics = {{{hkNatural, A::Effet_Note_Harmonic_Nat},
                                                   {hkArtificial5, A::Effet_Note_Harmonic_Art5},
                                                   {hkArtificial7, A::Effet_Note_Harmonic_Art7},
                                                   {hkArtificial12, A::Effet_Note_Harmonic_Art12},
                                                   {hkTapped, A::Effet_Note_Harmonic_Tap},
                                                   {hkPitch, A::Effet_Note_Harmonic_Pitch},
                                                   {hkSemi, A::Effet_Note_Harmonic_Semi}}};
// ppp (1) to fff (8).
constexpr std::array<TMainAction, 8> Dynamics = {A::Dynamic_ppp, A::Dynamic_pp, A::Dynamic_p,
                                                 A::Dynamic_mp,  A::Dynamic_mf, A::Dynamic_f,
                                                 A::Dynamic_ff,  A::Dynamic_fff};
// Fingers 0 (thumb) to 4.
constexpr std::array<TMainAction, 5> LeftFingers = {A::DoigteMG0, A::DoigteMG1, A::DoigteMG2, A::DoigteMG3,
                                                    A::DoigteMG4};
constexpr std::array<TMainAction, 5> RightFingers = {A::DoigteMD0, A::DoigteMD1, A::DoigteMD2, A::DoigteMD3,
                                                     A::DoigteMD4};
// The beat effects besides the two beat harmonics, which playback leaves checked.
constexpr std::array<TMainAction, 10> BeatEffectActions = {
    A::EffetAccord_TremoloBar,     A::EffetAccord_WideVibrato, A::EffetAccord_BrushUp,
    A::EffetAccord_BrushDown,      A::EffetAccord_FadeIn,      A::EffetAccord_Tapping,
    A::EffetAccord_Slap,           A::EffetAccord_Pop,         A::EffetAccord_PickStroke_Up,
    A::EffetAccord_PickStroke_Down};
constexpr std::array<TMainAction, 2> BeatHarmonics = {A::EffetAccord_HarmN, A::EffetAccord_HarmA};
// The note effects that are neither slides, tremolo pickings nor harmonics.
constexpr std::array<TMainAction, 11> OtherNoteEffects = {
    A::EffetNote_BendType, A::EffetNote_HOPO,      A::EffetNote_Appogiature, A::EffetNote_LetRing,
    A::EffetNote_Staccato, A::EffetNote_PM,        A::EffetNote_Vibrato,     A::EffetNote_Trill,
    A::EffetNote_Sugeree,  A::EffetNote_Accentued, A::EffetNote_DeadNote};
// What playback start switches off besides the effects, dynamics and fingerings.
constexpr Names PlaybackDisabled = {A::Note_NSUp,
                                    A::Note_NSDown,
                                    A::Note_MoveUp,
                                    A::Note_MoveDown,
                                    A::Edition_Annuler,
                                    A::Edition_Retablir,
                                    I::TBSI_BeatDuration,
                                    A::Duree_Accord_Pointe,
                                    A::Duree_Accord_Triolet_3,
                                    A::Duree_Accord_Silence,
                                    I::TBSI_NoteDuration,
                                    I::TBSI_BTNoteDuration,
                                    A::Duree_Note_XTuplet,
                                    A::Duree_Note_Pointe,
                                    A::Duree_Note_Liee,
                                    I::TBSI_Slide,
                                    I::TBSI_TremoloP,
                                    I::TBSI_Harmonic,
                                    A::Accord_Diagramme,
                                    A::Accord_Texte,
                                    I::TBSI_Dynamic,
                                    A::Dynamic_Accord,
                                    A::Dynamic_SetDefault,
                                    I::TBSI_LeftHandFingering,
                                    I::TBSI_RightHandFingering,
                                    A::Beat_Insert,
                                    A::Beat_Delete,
                                    A::Beat_CopyBeatToTheEnd};
// What playback start unchecks besides the beat durations, effects, dynamics and fingerings.
constexpr Names PlaybackUnchecked = {A::Edition_Inserer_MixTableChange,
                                     A::Mesure_RenvDeb,
                                     A::Mesure_DoubleBarre,
                                     A::Mesure_RenvFin,
                                     A::Mesure_Repet,
                                     A::Duree_Accord_Pointe,
                                     I::TBSI_BTDureeAccord,
                                     A::Duree_Note_XTuplet,
                                     A::Duree_Note_Pointe,
                                     A::Duree_Note_Liee,
                                     A::Accord_Diagramme,
                                     A::Accord_Texte};
// What playback stop switches on again at once; the rest waits for the next UpdateActionStates. Moving a
// note to its neighbour string has no rule there, so it comes back here or it would stay greyed for good.
constexpr Names PlaybackReenabled = {
    I::TBSI_BeatDuration,    A::Duree_Accord_Pointe, A::Duree_Accord_Triolet_3,
    A::Duree_Accord_Silence, A::Duree_Note_Liee,     A::EffetNote_DeadNote,
    A::Accord_Diagramme,     A::Note_MoveUp,         A::Note_MoveDown};
// Commands that only make sense while nothing plays.
constexpr Names IdleCommands = {
    A::Mesure_KeySignature, A::Mesure_Signature, A::Mesure_RenvDeb, A::Mesure_DoubleBarre,
    A::Mesure_Repet,        A::Mesure_RenvFin,   A::Marker_Ajouter, A::Marker_Liste,
    A::Edition_Couper,      A::Edition_Copier,   A::Edition_Coller, A::Edition_Inserer_MixTableChange,
    A::Track_Properties,    A::Track_Insert,     A::Track_Remove,   A::Bar_Insert,
    A::Bar_Clear,           A::Beat_Link};

// This overload and the next let the list helpers walk a Names list, an array of TMainAction or an
// array of ValueAction with the same loop. A TMainAction arrives here through TCommand's implicit
// constructor.
TCommand CommandOf(TCommand command)
{
    return command;
}
// The value half of the pair plays no part in enabling or unchecking.
TCommand CommandOf(const ValueAction& action)
{
    return action.second;
}

// Takes the list by reference and is done with it on return, so a Names list built in the call
// itself is fine: its backing array lives until the end of that statement.
template <class List> void EnableAll(const TMainFormLink& window, const List& names, bool value)
{
    for (const auto& name : names) {
        SetEnabled(window, CommandOf(name), value);
    }
}

template <class List> void UncheckAll(const TMainFormLink& window, const List& names)
{
    for (const auto& name : names) {
        SetChecked(window, CommandOf(name), false);
    }
}

// Checks the action of each value that the field holds; with no field every action is unchecked.
template <size_t N>
void CheckValue(const TMainFormLink& window, const std::array<ValueAction, N>& actions, bool present,
                int value)
{
    // Every entry is written, not just the match, so the mark of the previous cursor position goes
    // away in the same pass.
    for (const auto& [number, name] : actions) {
        SetChecked(window, name, present && value == number);
    }
}

// The action of a value, or nil when no action stands for it.
template <size_t N>
TAction* ActionOf(const TMainFormLink& window, const std::array<ValueAction, N>& actions, int value)
{
    for (const auto& [number, name] : actions) {
        if (number == value) {
            return &PartOf(window, name);
        }
    }
    // Callers take nil as "leave the drop-down as it is", so a button goes on offering the value
    // it last showed.
    return nullptr;
}

// A ladder of actions for the values first, first + 1...: each is checked when it is enabled and the
// value is its own. Returns the action of the value, or nil.
template <size_t N>
TAction* CheckLadder(const TMainFormLink& window, const std::array<TMainAction, N>& ladder, int first,
                     int value)
{
    TAction* match = nullptr;
    for (size_t i = 0; i < N; ++i) {
        TAction& action = PartOf(window, ladder[i]);
        const bool mine = value == first + static_cast<int>(i);
        action.SetChecked(action.Enabled() && mine);
        // The match is returned even when its action is disabled and so stays unchecked; a button
        // can still take over that action.
        if (mine) {
            match = &action;
        }
    }
    return match;
}

// Has to run before the other update steps: CheckLadder and the dynamics read the enabled states
// written here. The caller guarantees that CursorBeat and CursorNote are set.
void UpdateEnabledStates(const TMainFormLink& window, const cPartition& score, const cUndoRedo& undo,
                         bool noUndoRedo)
{
    const cAccord& beat = *score.CursorBeat;
    const cNote& note = *score.CursorNote;
    const bool normal = note.Kind == nkNormal;
    // A dead note keeps its dynamics, finger actions, ghost and accent, but loses the effects that
    // need a normal note. A tied note passes neither this test nor the one above, though its
    // duration commands stay on because they ask just for a kind other than nkNone.
    const bool playedOrDead = note.Kind == nkNormal || note.Kind == nkDead;
    const bool withNotes = beat.Status == btNotes;
    // Compares addresses, not contents: the cursor may stand on the score's ScratchNote, and
    // commands that need another note than that one are then switched off.
    const bool realNote = score.CursorNote != score.ScratchNote.get();

    EnableAll(window, Names{A::Note_NSUp, A::Note_NSDown}, normal);
    EnableAll(window, Names{I::TBSI_LeftHandFingering, I::TBSI_RightHandFingering}, normal);
    // One entry must always remain that is not undone. With Count 5 and Undone 3 two are left and
    // undo is on; with Undone 4 one is left and it is off. Redo needs a single undone entry.
    SetEnabled(window, A::Edition_Annuler, !noUndoRedo && undo.Count - undo.Undone > 1);
    SetEnabled(window, A::Edition_Retablir, !noUndoRedo && undo.Undone > 0);
    EnableAll(window, Names{A::Beat_Insert, A::Beat_Delete, A::Beat_CopyBeatToTheEnd},
              beat.Status != btEmpty);
    EnableAll(window, Names{I::TBSI_BTNoteDuration, I::TBSI_NoteDuration, A::Duree_Note_Pointe},
              note.Kind != nkNone);
    // The effects of a played note: bends, slides, tremolo picking, let ring, staccato, palm mute, vibrato,
    // trill and harmonics.
    EnableAll(window,
              Names{A::EffetNote_BendType, A::EffetNote_HOPO, I::TBSI_Slide, I::TBSI_TremoloP,
                    A::EffetNote_LetRing, A::EffetNote_Staccato, A::EffetNote_PM, A::EffetNote_Vibrato,
                    A::EffetNote_Trill, I::TBSI_Harmonic},
              normal);
    // The actions are switched separately from the drop-down items in the list above; enabling
    // TBSI_Slide is not relied on to enable the slides behind it. The same goes for the two groups
    // that follow.
    EnableAll(window, Slides, normal);
    EnableAll(window, TremoloPickings, normal);
    EnableAll(window, Harmonics, normal);
    SetEnabled(window, A::EffetNote_Appogiature, withNotes && realNote);
    // These depend on the note being other than ScratchNote, not on its kind, so a note that is
    // already tied or dead keeps the command that shows this state.
    EnableAll(window, Names{A::EffetNote_DeadNote, A::Duree_Note_Liee}, realNote);
    EnableAll(window, Names{A::EffetNote_Sugeree, A::EffetNote_Accentued}, playedOrDead);
    // Every beat effect needs a beat with notes.
    EnableAll(window, BeatEffectActions, withNotes);
    EnableAll(window, BeatHarmonics, withNotes);
    SetEnabled(window, A::Accord_Texte, beat.Status == btNotes || beat.Status == btRest);
    EnableAll(window, Dynamics, playedOrDead);
    EnableAll(window, Names{A::Dynamic_SetDefault, I::TBSI_Dynamic, A::Dynamic_Accord}, playedOrDead);
    EnableAll(window, LeftFingers, playedOrDead);
    EnableAll(window, RightFingers, playedOrDead);
    // The last track cannot be removed. EnableEditActions switches this command on without looking
    // at the count, so this line is what narrows it again.
    SetEnabled(window, A::Track_Remove, score.TrackCount > 1);
    SetEnabled(window, A::Edition_Coller, true);
    // Reads back Duree_Note_Pointe, which was set above from the note's kind, so it must stay
    // after that line. The note's own tuplet command needs a beat with a timed tuplet as well as a
    // note with a duration.
    SetEnabled(window, A::Duree_Note_XTuplet,
               IsTimedTuplet(beat.Tuplet) && Enabled(window, A::Duree_Note_Pointe));
}

// Shows the durations of beat and note. Where a value has no action of its own, the button keeps
// the action it had, so the steps that copy from a button depend on what was set before them.
void UpdateDurationStates(const TMainFormLink& window, const cAccord& beat, const cNote& note)
{
    // The image that code 0 would have, so that adding a code gives its image. If the whole note's
    // image were 10, this is 12, and an eighth, code 1, gets 13. It works because the duration
    // images follow each other in ladder order; a new image in between would shift the rest.
    const int noteImages = PartOf(window, NoteDurations[0]).ImageIndex() - FirstDurationCode;
    CheckLadder(window, BeatDurations, FirstDurationCode, beat.Duration);
    // The beat's item is drawn from the note duration images too, so both drop-downs share one
    // base.
    PartOf(window, I::TBSI_BeatDuration).SetImageIndex(noteImages + beat.Duration);
    // A beat without a listed tuplet leaves the button on the last one used, while the check marks
    // below are all cleared.
    if (TAction* tuplet = ActionOf(window, Tuplets, beat.Tuplet)) {
        PartOf(window, I::TBSI_BTDureeAccord).SetAction(tuplet);
    }
    CheckValue(window, Tuplets, true, beat.Tuplet);
    SetChecked(window, A::Duree_Accord_Pointe, beat.Dotted != 0);

    CheckLadder(window, NoteDurations, FirstDurationCode, note.Duration);
    PartOf(window, I::TBSI_BTNoteDuration).SetImageIndex(noteImages + note.Duration);
    // Copied from the item set just above, so the two note duration items cannot differ.
    PartOf(window, I::TBSI_NoteDuration).SetImageIndex(PartOf(window, I::TBSI_BTNoteDuration).ImageIndex());
    TAction& noteTuplet = PartOf(window, A::Duree_Note_XTuplet);
    // Read after the button's action was set above. The note tuplet command thus wears the image
    // of the beat's tuplet button, even when the current beat has no tuplet and the button kept an
    // earlier one.
    noteTuplet.SetImageIndex(PartOf(window, I::TBSI_BTDureeAccord).ImageIndex());
    noteTuplet.SetChecked(IsTimedTuplet(note.Tuplet));
    SetChecked(window, A::Duree_Note_Pointe, note.Dotted != 0);
    // A tie is a kind of note rather than a flag, so this mark and the dead note mark exclude each
    // other.
    SetChecked(window, A::Duree_Note_Liee, note.Kind == nkTied);
}

// Relies on the enabled states of the dynamics and finger actions, so it belongs after
// UpdateEnabledStates.
void UpdateNoteMarkStates(const TMainFormLink& window, const cNote& note)
{
    // Dynamics count from 1, hence the base one below the first image: ppp (1) lands on the first
    // image and mf (5) on the fifth. The eight images must follow each other in that order.
    const int dynamicImages = PartOf(window, Dynamics[0]).ImageIndex() - 1;
    PartOf(window, I::TBSI_Dynamic).SetImageIndex(dynamicImages + note.Dynamic);
    // One read stands for all eight, because UpdateEnabledStates and EnableEditActions switch the
    // dynamics as a group.
    const bool dynamicsShown = Enabled(window, Dynamics[0]);
    for (size_t i = 0; i < Dynamics.size(); ++i) {
        SetChecked(window, Dynamics[i], dynamicsShown && note.Dynamic == static_cast<int>(i) + 1);
    }
    // The ladder starts at 0 for the thumb. A finger value outside 0 to 4 unchecks all five and
    // leaves the button with its earlier action; the right hand below works the same way.
    if (TAction* finger = CheckLadder(window, LeftFingers, 0, note.LeftFinger)) {
        PartOf(window, I::TBSI_BTDoigteMG).SetAction(finger);
    }
    if (TAction* finger = CheckLadder(window, RightFingers, 0, note.RightFinger)) {
        PartOf(window, I::TBSI_BTDoigteMD).SetAction(finger);
    }
}

void UpdateBarAndBeatStates(const TMainFormLink& window, const cMesure& bar, const cAccord& beat)
{
    SetChecked(window, A::Mesure_RenvDeb, bar.RepeatStart != 0);
    SetChecked(window, A::Mesure_DoubleBarre, bar.DoubleBar != 0);
    // RepeatEnd and AlternateEnding hold numbers, not flags, and count as present from 1 up.
    SetChecked(window, A::Mesure_RenvFin, bar.RepeatEnd > 0);
    SetChecked(window, A::Mesure_Repet, bar.AlternateEnding > 0);
    SetChecked(window, A::Accord_Diagramme, beat.Diagram() != nullptr);
    SetChecked(window, A::Accord_Texte, beat.Text() != nullptr);
    SetChecked(window, A::Edition_Inserer_MixTableChange, beat.MixEvent() != nullptr);

    // Null when the beat has no effects.
    const cEffets_Accord* effects = beat.Effects().get();
    // The pointer is tested first, so the predicates may dereference freely, and a beat without
    // effects gets each of these actions unchecked instead of skipped.
    auto check = [&window, effects](TMainAction name, auto holds) {
        SetChecked(window, name, effects && holds(*effects));
    };
    using E = const cEffets_Accord&;
    check(A::EffetAccord_TremoloBar, [](E e) { return e.TremoloBar != nullptr; });
    check(A::EffetAccord_WideVibrato, [](E e) { return e.WideVibrato != 0; });
    // Each brush action runs the stroke of its own name, so it shows that stroke's speed.
    check(A::EffetAccord_BrushUp, [](E e) { return e.StrokeDown > 0; });
    check(A::EffetAccord_BrushDown, [](E e) { return e.StrokeUp > 0; });
    check(A::EffetAccord_HarmN, [](E e) { return e.NaturalHarmonic != 0; });
    check(A::EffetAccord_HarmA, [](E e) { return e.ArtificialHarmonic != 0; });
    check(A::EffetAccord_FadeIn, [](E e) { return e.FadeIn != 0; });
    // Tapping, slap and pop are values of one field, so at most one of the three is checked. The
    // two pick strokes share a field in the same way.
    check(A::EffetAccord_Tapping, [](E e) { return e.TapSlapPop == tsTapping; });
    check(A::EffetAccord_Slap, [](E e) { return e.TapSlapPop == tsSlap; });
    check(A::EffetAccord_Pop, [](E e) { return e.TapSlapPop == tsPop; });
    check(A::EffetAccord_PickStroke_Up, [](E e) { return e.PickStroke == pkUp; });
    check(A::EffetAccord_PickStroke_Down, [](E e) { return e.PickStroke == pkDown; });
}

// Sets the marks for all the note effects first, whether or not the note has effects, and touches
// the drop-down images after that, when there is an effect to show.
void UpdateNoteEffectStates(const TMainFormLink& window, const cNote& note)
{
    SetChecked(window, A::EffetNote_Sugeree, note.Ghost != 0);
    SetChecked(window, A::EffetNote_Accentued, note.Accent != 0);
    SetChecked(window, A::EffetNote_DeadNote, note.Kind == nkDead);

    // May be null; ghost, accent and dead above are stored on the note itself and do not need it.
    const cEffets_Note* effects = note.Effects.get();
    auto check = [&window, effects](TMainAction name, auto holds) {
        SetChecked(window, name, effects && holds(*effects));
    };
    using E = const cEffets_Note&;
    check(A::EffetNote_BendType, [](E e) { return e.Bend != nullptr; });
    check(A::EffetNote_HOPO, [](E e) { return e.HammerOn != 0; });
    check(A::EffetNote_Appogiature, [](E e) { return e.GraceNote != nullptr; });
    check(A::EffetNote_LetRing, [](E e) { return e.LetRing != 0; });
    check(A::EffetNote_Staccato, [](E e) { return e.Staccato != 0; });
    check(A::EffetNote_PM, [](E e) { return e.PalmMute != 0; });
    check(A::EffetNote_Vibrato, [](E e) { return e.Vibrato != 0; });
    // -1 stands for no trill, so fret 0 is a real trill and a test against zero would lose it.
    check(A::EffetNote_Trill, [](E e) { return e.TrillFret != -1; });
    // The pointer itself serves as the "present" argument: when it is null all entries are
    // unchecked, and the skNone beside it merely fills the parameter without being dereferenced.
    // Tremolo picking and harmonics follow the same pattern.
    CheckValue(window, Slides, effects, effects ? static_cast<TSlideKind>(effects->Slide) : skNone);
    CheckValue(window, TremoloPickings, effects,
               effects ? static_cast<TTremoloPicking>(effects->TremoloPicking) : tpNone);
    CheckValue(window, Harmonics, effects, effects ? static_cast<THarmonicKind>(effects->Harmonic) : hkNone);
    // The check marks are already cleared at this point. Leaving here keeps the drop-downs on the
    // slide, picking and harmonic they last showed.
    if (!effects) {
        return;
    }
    // The slide drop-down takes over just the image. Tremolo picking and harmonics each have a
    // separate button as well, which takes the action itself, so those two set the button and then
    // the image of the enclosing item.
    if (const TAction* slide = ActionOf(window, Slides, effects->Slide)) {
        PartOf(window, I::TBSI_Slide).SetImageIndex(slide->ImageIndex());
    }
    if (TAction* picking = ActionOf(window, TremoloPickings, effects->TremoloPicking)) {
        PartOf(window, I::TBSI_BTTremoloP).SetAction(picking);
        PartOf(window, I::TBSI_TremoloP).SetImageIndex(picking->ImageIndex());
    }
    if (TAction* harmonic = ActionOf(window, Harmonics, effects->Harmonic)) {
        PartOf(window, I::TBSI_BTHarmonic).SetAction(harmonic);
        PartOf(window, I::TBSI_Harmonic).SetImageIndex(harmonic->ImageIndex());
    }
}

} // namespace

void UpdateActionStates(const TMainFormLink& window, const cPartition& score, const cUndoRedo& undo,
                        bool noUndoRedo, bool playing)
{
    // The three cursor pointers are tested because they are dereferenced below. The playing test
    // matters for another reason: an update during playback would switch on again what
    // EnableEditActions has switched off.
    if (!window.Bound() || score.NoDraw || playing || !score.CursorNote || !score.CursorBeat ||
        !score.CursorCell) {
        return;
    }
    // Enabled states come first, since the duration, dynamic and finger marks are shown only on
    // enabled actions. The steps after it write different commands and do not read each other's
    // results.
    UpdateEnabledStates(window, score, undo, noUndoRedo);
    UpdateDurationStates(window, *score.CursorBeat, *score.CursorNote);
    UpdateNoteMarkStates(window, *score.CursorNote);
    UpdateBarAndBeatStates(window, *score.CursorCell->Bar, *score.CursorBeat);
    UpdateNoteEffectStates(window, *score.CursorNote);
}

// Switching on is deliberately coarse: it enables fixed lists without asking whether the cursor's
// note allows them. UpdateActionStates has to follow with playing false to narrow them and to
// restore the check marks, which are not set here.
void EnableEditActions(const TMainFormLink& window, bool on, const cPartition& score)
{
    if (!window.Bound()) {
        return;
    }
    // Runs in both directions, so a command in this list needs no entry in PlaybackDisabled or
    // PlaybackReenabled.
    EnableAll(window, IdleCommands, on);
    if (on) {
        EnableAll(window, PlaybackReenabled, true);
        // UpdateEnabledStates has no rule for the beat durations, and CheckLadder would leave them
        // unchecked while disabled, so they have to be enabled here.
        EnableAll(window, BeatDurations, true);
    } else {
        EnableAll(window, PlaybackDisabled, false);
        // Kept apart from the groups handled by disableAndUncheck below, because these two are
        // disabled without losing their marks.
        EnableAll(window, BeatHarmonics, false);
        // Everything below is disabled and loses its check mark, save the beat harmonics above and
        // Dynamic_Accord, which is the user's own choice of how dynamics apply and must survive playback.
        UncheckAll(window, PlaybackUnchecked);
        // Generic because the groups are arrays of two element types, plain actions and value
        // pairs; CommandOf evens out the difference inside the helpers.
        auto disableAndUncheck = [&window](const auto& names) {
            EnableAll(window, names, false);
            UncheckAll(window, names);
        };
        disableAndUncheck(BeatDurations);
        disableAndUncheck(BeatEffectActions);
        disableAndUncheck(OtherNoteEffects);
        disableAndUncheck(Slides);
        disableAndUncheck(TremoloPickings);
        disableAndUncheck(Harmonics);
        disableAndUncheck(Dynamics);
        disableAndUncheck(LeftFingers);
        disableAndUncheck(RightFingers);
    }
    // Without a cursor cell there is no track, and the percussion assistant stays off. It is on
    // when playback is stopped and the cursor's track is a drum track. UpdateActionStates does not
    // touch this action, so its state is the one from the last call of this function.
    const cPiste* track = score.CursorCell ? score.CursorCell->Track : nullptr;
    SetEnabled(window, A::Tools_PercussionAssistant, on && track && track->Drum);
}
