#include "render/uEtatCommandes.h"

#include "platform/vcl/ActnList.h"
#include "score/uPartition.h"
#include "score/uUndoRedo.h"
#include "toolbars/TB2Item.h"

#include <array>
#include <initializer_list>
#include <stdexcept>
#include <utility>

namespace {

using Names = std::initializer_list<const char*>;
// An action that stands for one value of a field of the beat or note.
using ValueAction = std::pair<int, const char*>;

// The duration ladders, whole (code -2) to sixty-fourth (code 4).
constexpr std::array<const char*, 7> BeatDurations = {
    "Duree_Accord_Ronde",   "Duree_Accord_Blanche", "Duree_Accord_Noire",  "Duree_Accord_Croche",
    "Duree_Accord_DCroche", "Duree_Accord_TCroche", "Duree_Accord_QCroche"};
constexpr std::array<const char*, 7> NoteDurations = {
    "Duree_Note_Ronde",   "Duree_Note_Blanche", "Duree_Note_Noire",  "Duree_Note_Croche",
    "Duree_Note_DCroche", "Duree_Note_TCroche", "Duree_Note_QCroche"};
constexpr int FirstDurationCode = dcWhole;

constexpr std::array<ValueAction, 9> Tuplets = {{{tuTriplet, "Duree_Accord_Triolet_3"},
                                                 {tuQuintuplet, "Duree_Accord_Triolet_5"},
                                                 {tuSextuplet, "Duree_Accord_Triolet_6"},
                                                 {tuSeptuplet, "Duree_Accord_Triolet_7"},
                                                 {tuNonuplet, "Duree_Accord_Triolet_9"},
                                                 {tuDecuplet, "Duree_Accord_Triolet_10"},
                                                 {tuUndecuplet, "Duree_Accord_Triolet_11"},
                                                 {tuDodecuplet, "Duree_Accord_Triolet_12"},
                                                 {tuTredecuplet, "Duree_Accord_Triolet_13"}}};
constexpr std::array<ValueAction, 6> Slides = {{{skShift, "EffetNote_ShiftSlide"},
                                                {skLegato, "EffetNote_LegatoSlide"},
                                                {skOutDownwards, "EffetNote_SlideOutDown"},
                                                {skOutUpwards, "EffetNote_SlideOutUp"},
                                                {skIntoFromBelow, "EffetNote_SlideIntoBelow"},
                                                {skIntoFromAbove, "EffetNote_SlideIntoAbove"}}};
constexpr std::array<ValueAction, 3> TremoloPickings = {{{tpEighth, "EffetNote_TremoloP1"},
                                                         {tpSixteenth, "EffetNote_TremoloP2"},
                                                         {tpThirtySecond, "EffetNote_TremoloP3"}}};
constexpr std::array<ValueAction, 7> Harmonics = {{{hkNatural, "Effet_Note_Harmonic_Nat"},
                                                   {hkArtificial5, "Effet_Note_Harmonic_Art5"},
                                                   {hkArtificial7, "Effet_Note_Harmonic_Art7"},
                                                   {hkArtificial12, "Effet_Note_Harmonic_Art12"},
                                                   {hkTapped, "Effet_Note_Harmonic_Tap"},
                                                   {hkPitch, "Effet_Note_Harmonic_Pitch"},
                                                   {hkSemi, "Effet_Note_Harmonic_Semi"}}};
// ppp (1) to fff (8).
constexpr std::array<const char*, 8> Dynamics = {"Dynamic_ppp", "Dynamic_pp", "Dynamic_p",  "Dynamic_mp",
                                                 "Dynamic_mf",  "Dynamic_f",  "Dynamic_ff", "Dynamic_fff"};
// Fingers 0 (thumb) to 4.
constexpr std::array<const char*, 5> LeftFingers = {"DoigteMG0", "DoigteMG1", "DoigteMG2", "DoigteMG3",
                                                    "DoigteMG4"};
constexpr std::array<const char*, 5> RightFingers = {"DoigteMD0", "DoigteMD1", "DoigteMD2", "DoigteMD3",
                                                     "DoigteMD4"};
// The beat effects besides the two beat harmonics, which playback leaves checked.
constexpr std::array<const char*, 10> BeatEffectActions = {
    "EffetAccord_TremoloBar",    "EffetAccord_WideVibrato",    "EffetAccord_BrushUp", "EffetAccord_BrushDown",
    "EffetAccord_FadeIn",        "EffetAccord_Tapping",        "EffetAccord_Slap",    "EffetAccord_Pop",
    "EffetAccord_PickStroke_Up", "EffetAccord_PickStroke_Down"};
constexpr std::array<const char*, 2> BeatHarmonics = {"EffetAccord_HarmN", "EffetAccord_HarmA"};
// The note effects that are neither slides, tremolo pickings nor harmonics.
constexpr std::array<const char*, 11> OtherNoteEffects = {
    "EffetNote_BendType", "EffetNote_HOPO",      "EffetNote_Appogiature", "EffetNote_LetRing",
    "EffetNote_Staccato", "EffetNote_PM",        "EffetNote_Vibrato",     "EffetNote_Trill",
    "EffetNote_Sugeree",  "EffetNote_Accentued", "EffetNote_DeadNote"};
// What playback start switches off besides the effects, dynamics and fingerings.
constexpr Names PlaybackDisabled = {"Note_NSUp",
                                    "Note_NSDown",
                                    "Note_MoveUp",
                                    "Note_MoveDown",
                                    "Edition_Annuler",
                                    "Edition_Retablir",
                                    "TBSI_BeatDuration",
                                    "Duree_Accord_Pointe",
                                    "Duree_Accord_Triolet_3",
                                    "Duree_Accord_Silence",
                                    "TBSI_NoteDuration",
                                    "TBSI_BTNoteDuration",
                                    "Duree_Note_XTuplet",
                                    "Duree_Note_Pointe",
                                    "Duree_Note_Liee",
                                    "TBSI_Slide",
                                    "TBSI_TremoloP",
                                    "TBSI_Harmonic",
                                    "Accord_Diagramme",
                                    "Accord_Texte",
                                    "TBSI_Dynamic",
                                    "Dynamic_Accord",
                                    "Dynamic_SetDefault",
                                    "TBSI_LeftHandFingering",
                                    "TBSI_RightHandFingering",
                                    "Beat_Insert",
                                    "Beat_Delete",
                                    "Beat_CopyBeatToTheEnd"};
// What playback start unchecks besides the beat durations, effects, dynamics and fingerings.
constexpr Names PlaybackUnchecked = {"Edition_Inserer_MixTableChange",
                                     "Mesure_RenvDeb",
                                     "Mesure_DoubleBarre",
                                     "Mesure_RenvFin",
                                     "Mesure_Repet",
                                     "Duree_Accord_Pointe",
                                     "TBSI_BTDureeAccord",
                                     "Duree_Note_XTuplet",
                                     "Duree_Note_Pointe",
                                     "Duree_Note_Liee",
                                     "Accord_Diagramme",
                                     "Accord_Texte"};
// What playback stop switches on again at once; the rest waits for the next UpdateActionStates. Moving a
// note to its neighbour string has no rule there, so it comes back here or it would stay greyed for good.
constexpr Names PlaybackReenabled = {"TBSI_BeatDuration",    "Duree_Accord_Pointe", "Duree_Accord_Triolet_3",
                                     "Duree_Accord_Silence", "Duree_Note_Liee",     "EffetNote_DeadNote",
                                     "Accord_Diagramme",     "Note_MoveUp",         "Note_MoveDown"};
// Commands that only make sense while nothing plays.
constexpr Names IdleCommands = {"Mesure_KeySignature", "Mesure_Signature", "Mesure_RenvDeb",
                                "Mesure_DoubleBarre",  "Mesure_Repet",     "Mesure_RenvFin",
                                "Marker_Ajouter",      "Marker_Liste",     "Edition_Couper",
                                "Edition_Copier",      "Edition_Coller",   "Edition_Inserer_MixTableChange",
                                "Track_Properties",    "Track_Insert",     "Track_Remove",
                                "Bar_Insert",          "Bar_Clear",        "Beat_Link"};

const char* NameOf(const char* name)
{
    return name;
}
const char* NameOf(const ValueAction& action)
{
    return action.second;
}

template <class List> void EnableAll(const TCommandSet& commands, const List& names, bool value)
{
    for (const auto& name : names) {
        commands.SetEnabled(NameOf(name), value);
    }
}

template <class List> void UncheckAll(const TCommandSet& commands, const List& names)
{
    for (const auto& name : names) {
        commands.SetChecked(NameOf(name), false);
    }
}

// Checks the action of each value that the field holds; with no field every action is unchecked.
template <size_t N>
void CheckValue(const TCommandSet& commands, const std::array<ValueAction, N>& actions, bool present,
                int value)
{
    for (const auto& [number, name] : actions) {
        commands.SetChecked(name, present && value == number);
    }
}

// The action of a value, or nil when no action stands for it.
template <size_t N>
TAction* ActionOf(const TCommandSet& commands, const std::array<ValueAction, N>& actions, int value)
{
    for (const auto& [number, name] : actions) {
        if (number == value) {
            return &commands.Action(name);
        }
    }
    return nullptr;
}

// A ladder of actions for the values first, first + 1...: each is checked when it is enabled and the
// value is its own. Returns the action of the value, or nil.
template <size_t N>
TAction* CheckLadder(const TCommandSet& commands, const std::array<const char*, N>& ladder, int first,
                     int value)
{
    TAction* match = nullptr;
    for (size_t i = 0; i < N; ++i) {
        TAction& action = commands.Action(ladder[i]);
        const bool mine = value == first + static_cast<int>(i);
        action.SetChecked(action.Enabled() && mine);
        if (mine) {
            match = &action;
        }
    }
    return match;
}

void UpdateEnabledStates(const TCommandSet& commands, const cPartition& score, const cUndoRedo& undo,
                         bool noUndoRedo)
{
    const cAccord& beat = *score.CursorBeat;
    const cNote& note = *score.CursorNote;
    const bool normal = note.Kind == nkNormal;
    const bool playedOrDead = note.Kind == nkNormal || note.Kind == nkDead;
    const bool withNotes = beat.Status == btNotes;
    const bool realNote = score.CursorNote != score.ScratchNote.get();

    EnableAll(commands, Names{"Note_NSUp", "Note_NSDown"}, normal);
    EnableAll(commands, Names{"TBSI_LeftHandFingering", "TBSI_RightHandFingering"}, normal);
    commands.SetEnabled("Edition_Annuler", !noUndoRedo && undo.Count - undo.Undone > 1);
    commands.SetEnabled("Edition_Retablir", !noUndoRedo && undo.Undone > 0);
    EnableAll(commands, Names{"Beat_Insert", "Beat_Delete", "Beat_CopyBeatToTheEnd"}, beat.Status != btEmpty);
    EnableAll(commands, Names{"TBSI_BTNoteDuration", "TBSI_NoteDuration", "Duree_Note_Pointe"},
              note.Kind != nkNone);
    // The effects of a played note: bends, slides, tremolo picking, let ring, staccato, palm mute, vibrato,
    // trill and harmonics.
    EnableAll(commands,
              Names{"EffetNote_BendType", "EffetNote_HOPO", "TBSI_Slide", "TBSI_TremoloP",
                    "EffetNote_LetRing", "EffetNote_Staccato", "EffetNote_PM", "EffetNote_Vibrato",
                    "EffetNote_Trill", "TBSI_Harmonic"},
              normal);
    EnableAll(commands, Slides, normal);
    EnableAll(commands, TremoloPickings, normal);
    EnableAll(commands, Harmonics, normal);
    commands.SetEnabled("EffetNote_Appogiature", withNotes && realNote);
    EnableAll(commands, Names{"EffetNote_DeadNote", "Duree_Note_Liee"}, realNote);
    EnableAll(commands, Names{"EffetNote_Sugeree", "EffetNote_Accentued"}, playedOrDead);
    // Every beat effect needs a beat with notes.
    EnableAll(commands, BeatEffectActions, withNotes);
    EnableAll(commands, BeatHarmonics, withNotes);
    commands.SetEnabled("Accord_Texte", beat.Status == btNotes || beat.Status == btRest);
    EnableAll(commands, Dynamics, playedOrDead);
    EnableAll(commands, Names{"Dynamic_SetDefault", "TBSI_Dynamic", "Dynamic_Accord"}, playedOrDead);
    EnableAll(commands, LeftFingers, playedOrDead);
    EnableAll(commands, RightFingers, playedOrDead);
    commands.SetEnabled("Track_Remove", score.TrackCount > 1);
    commands.SetEnabled("Edition_Coller", true);
    commands.SetEnabled("Duree_Note_XTuplet", beat.Tuplet > tuNone && commands.Enabled("Duree_Note_Pointe"));
}

void UpdateDurationStates(const TCommandSet& commands, const cAccord& beat, const cNote& note)
{
    const int noteImages = commands.Action(NoteDurations[0]).ImageIndex() - FirstDurationCode;
    CheckLadder(commands, BeatDurations, FirstDurationCode, beat.Duration);
    commands.Item("TBSI_BeatDuration").SetImageIndex(noteImages + beat.Duration);
    if (TAction* tuplet = ActionOf(commands, Tuplets, beat.Tuplet)) {
        commands.Item("TBSI_BTDureeAccord").SetAction(tuplet);
    }
    CheckValue(commands, Tuplets, true, beat.Tuplet);
    commands.SetChecked("Duree_Accord_Pointe", beat.Dotted != 0);

    CheckLadder(commands, NoteDurations, FirstDurationCode, note.Duration);
    commands.Item("TBSI_BTNoteDuration").SetImageIndex(noteImages + note.Duration);
    commands.Item("TBSI_NoteDuration").SetImageIndex(commands.Item("TBSI_BTNoteDuration").ImageIndex());
    TAction& noteTuplet = commands.Action("Duree_Note_XTuplet");
    noteTuplet.SetImageIndex(commands.Item("TBSI_BTDureeAccord").ImageIndex());
    noteTuplet.SetChecked(note.Tuplet > tuNone);
    commands.SetChecked("Duree_Note_Pointe", note.Dotted != 0);
    commands.SetChecked("Duree_Note_Liee", note.Kind == nkTied);
}

void UpdateNoteMarkStates(const TCommandSet& commands, const cNote& note)
{
    const int dynamicImages = commands.Action(Dynamics[0]).ImageIndex() - 1;
    commands.Item("TBSI_Dynamic").SetImageIndex(dynamicImages + note.Dynamic);
    const bool dynamicsShown = commands.Enabled(Dynamics[0]);
    for (size_t i = 0; i < Dynamics.size(); ++i) {
        commands.SetChecked(Dynamics[i], dynamicsShown && note.Dynamic == static_cast<int>(i) + 1);
    }
    if (TAction* finger = CheckLadder(commands, LeftFingers, 0, note.LeftFinger)) {
        commands.Item("TBSI_BTDoigteMG").SetAction(finger);
    }
    if (TAction* finger = CheckLadder(commands, RightFingers, 0, note.RightFinger)) {
        commands.Item("TBSI_BTDoigteMD").SetAction(finger);
    }
}

void UpdateBarAndBeatStates(const TCommandSet& commands, const cMesure& bar, const cAccord& beat)
{
    commands.SetChecked("Mesure_RenvDeb", bar.RepeatStart != 0);
    commands.SetChecked("Mesure_DoubleBarre", bar.DoubleBar != 0);
    commands.SetChecked("Mesure_RenvFin", bar.RepeatEnd > 0);
    commands.SetChecked("Mesure_Repet", bar.AlternateEnding > 0);
    commands.SetChecked("Accord_Diagramme", beat.Diagram != nullptr);
    commands.SetChecked("Accord_Texte", beat.Text != nullptr);
    commands.SetChecked("Edition_Inserer_MixTableChange", beat.MixEvent != nullptr);

    const cEffets_Accord* effects = beat.Effects.get();
    auto check = [&commands, effects](const char* name, auto holds) {
        commands.SetChecked(name, effects && holds(*effects));
    };
    using E = const cEffets_Accord&;
    check("EffetAccord_TremoloBar", [](E e) { return e.TremoloBar != nullptr; });
    check("EffetAccord_WideVibrato", [](E e) { return e.WideVibrato != 0; });
    // Each brush action runs the stroke of its own name, so it shows that stroke's speed.
    check("EffetAccord_BrushUp", [](E e) { return e.StrokeDown > 0; });
    check("EffetAccord_BrushDown", [](E e) { return e.StrokeUp > 0; });
    check("EffetAccord_HarmN", [](E e) { return e.NaturalHarmonic != 0; });
    check("EffetAccord_HarmA", [](E e) { return e.ArtificialHarmonic != 0; });
    check("EffetAccord_FadeIn", [](E e) { return e.FadeIn != 0; });
    check("EffetAccord_Tapping", [](E e) { return e.TapSlapPop == tsTapping; });
    check("EffetAccord_Slap", [](E e) { return e.TapSlapPop == tsSlap; });
    check("EffetAccord_Pop", [](E e) { return e.TapSlapPop == tsPop; });
    check("EffetAccord_PickStroke_Up", [](E e) { return e.PickStroke == pkUp; });
    check("EffetAccord_PickStroke_Down", [](E e) { return e.PickStroke == pkDown; });
}

void UpdateNoteEffectStates(const TCommandSet& commands, const cNote& note)
{
    commands.SetChecked("EffetNote_Sugeree", note.Ghost != 0);
    commands.SetChecked("EffetNote_Accentued", note.Accent != 0);
    commands.SetChecked("EffetNote_DeadNote", note.Kind == nkDead);

    const cEffets_Note* effects = note.Effects.get();
    auto check = [&commands, effects](const char* name, auto holds) {
        commands.SetChecked(name, effects && holds(*effects));
    };
    using E = const cEffets_Note&;
    check("EffetNote_BendType", [](E e) { return e.Bend != nullptr; });
    check("EffetNote_HOPO", [](E e) { return e.HammerOn != 0; });
    check("EffetNote_Appogiature", [](E e) { return e.GraceNote != nullptr; });
    check("EffetNote_LetRing", [](E e) { return e.LetRing != 0; });
    check("EffetNote_Staccato", [](E e) { return e.Staccato != 0; });
    check("EffetNote_PM", [](E e) { return e.PalmMute != 0; });
    check("EffetNote_Vibrato", [](E e) { return e.Vibrato != 0; });
    check("EffetNote_Trill", [](E e) { return e.TrillFret != -1; });
    CheckValue(commands, Slides, effects, effects ? static_cast<TSlideKind>(effects->Slide) : skNone);
    CheckValue(commands, TremoloPickings, effects,
               effects ? static_cast<TTremoloPicking>(effects->TremoloPicking) : tpNone);
    CheckValue(commands, Harmonics, effects,
               effects ? static_cast<THarmonicKind>(effects->Harmonic) : hkNone);
    if (!effects) {
        return;
    }
    if (const TAction* slide = ActionOf(commands, Slides, effects->Slide)) {
        commands.Item("TBSI_Slide").SetImageIndex(slide->ImageIndex());
    }
    if (TAction* picking = ActionOf(commands, TremoloPickings, effects->TremoloPicking)) {
        commands.Item("TBSI_BTTremoloP").SetAction(picking);
        commands.Item("TBSI_TremoloP").SetImageIndex(picking->ImageIndex());
    }
    if (TAction* harmonic = ActionOf(commands, Harmonics, effects->Harmonic)) {
        commands.Item("TBSI_BTHarmonic").SetAction(harmonic);
        commands.Item("TBSI_Harmonic").SetImageIndex(harmonic->ImageIndex());
    }
}

} // namespace

TCommandSet::TCommandSet(const TComponent& owner)
{
    for (int i = 0; i < owner.ComponentCount(); ++i) {
        TComponent* component = owner.Components(i);
        if (auto* action = dynamic_cast<TAction*>(component)) {
            actions[action->Name()] = action;
        } else if (auto* item = dynamic_cast<TTBCustomItem*>(component)) {
            items[item->Name()] = item;
        }
    }
}

TAction& TCommandSet::Action(const std::string& name) const
{
    const auto found = actions.find(name);
    if (found == actions.end()) {
        throw std::out_of_range("no action " + name);
    }
    return *found->second;
}

TTBCustomItem& TCommandSet::Item(const std::string& name) const
{
    const auto found = items.find(name);
    if (found == items.end()) {
        throw std::out_of_range("no toolbar item " + name);
    }
    return *found->second;
}

bool TCommandSet::Enabled(const std::string& name) const
{
    const auto item = items.find(name);
    return item != items.end() ? item->second->Enabled() : Action(name).Enabled();
}

void TCommandSet::SetEnabled(const std::string& name, bool value) const
{
    const auto item = items.find(name);
    if (item != items.end()) {
        item->second->SetEnabled(value);
    } else {
        Action(name).SetEnabled(value);
    }
}

void TCommandSet::SetChecked(const std::string& name, bool value) const
{
    const auto item = items.find(name);
    if (item != items.end()) {
        item->second->SetChecked(value);
    } else {
        Action(name).SetChecked(value);
    }
}

void UpdateActionStates(const TCommandSet& commands, const cPartition& score, const cUndoRedo& undo,
                        bool noUndoRedo, bool playing)
{
    if (score.NoDraw || playing || !score.CursorNote || !score.CursorBeat || !score.CursorCell) {
        return;
    }
    UpdateEnabledStates(commands, score, undo, noUndoRedo);
    UpdateDurationStates(commands, *score.CursorBeat, *score.CursorNote);
    UpdateNoteMarkStates(commands, *score.CursorNote);
    UpdateBarAndBeatStates(commands, *score.CursorCell->Bar, *score.CursorBeat);
    UpdateNoteEffectStates(commands, *score.CursorNote);
}

void EnableEditActions(const TCommandSet& commands, bool on, const cPartition& score)
{
    EnableAll(commands, IdleCommands, on);
    if (on) {
        EnableAll(commands, PlaybackReenabled, true);
        EnableAll(commands, BeatDurations, true);
    } else {
        EnableAll(commands, PlaybackDisabled, false);
        EnableAll(commands, BeatHarmonics, false);
        // Everything below is disabled and loses its check mark, save the beat harmonics above and
        // Dynamic_Accord, which is the user's own choice of how dynamics apply and must survive playback.
        UncheckAll(commands, PlaybackUnchecked);
        auto disableAndUncheck = [&commands](const auto& names) {
            EnableAll(commands, names, false);
            UncheckAll(commands, names);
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
    const cPiste* track = score.CursorCell ? score.CursorCell->Track : nullptr;
    commands.SetEnabled("Tools_PercussionAssistant", on && track && track->Drum);
}
