#include "shell/MainActions.h"

#include "platform/vcl/ActnList.h"
#include "platform/vcl/VirtualKeys.h"
#include "score/Variables.h"
#include "score/uMainFormLink.h"
#include "toolbars/TB2Item.h"

#include <map>
#include <optional>
#include <string>

namespace {

using A = TMainAction;
using I = TMainItem;

struct TActionRow
{
    const char* List;
    const char* Category;
    TMainAction Name;
    const char* Caption;
    TShortCut ShortCut = 0;
    int Tag = 0;
    const char* Hint = "";
    bool Checked = false;
};

constexpr TShortCut Key(char letter)
{
    return static_cast<TShortCut>(letter);
}

// The rows in the order of their lists, each list in its own order, which is the order shortcuts are
// looked up in. Every action takes the next image, so each duration and dynamic ladder has
// consecutive images.
const TActionRow ActionRows[] = {
    {"ActionList_Duree", "Duree_Accord", A::Duree_Accord_Ronde, "Whole Note", 0, -2, "Beat Duration (+/-)"},
    {"ActionList_Duree", "Duree_Accord", A::Duree_Accord_Blanche, "Half Note", 0, -1, "Beat Duration (+/-)"},
    {"ActionList_Duree", "Duree_Accord", A::Duree_Accord_Noire, "Quarter Note", 0, 0, "Beat Duration (+/-)"},
    {"ActionList_Duree", "Duree_Accord", A::Duree_Accord_Croche, "Eighth Note", 0, 1, "Beat Duration (+/-)"},
    {"ActionList_Duree", "Duree_Accord", A::Duree_Accord_DCroche, "Sixteenth Note", 0, 2,
     "Beat Duration (+/-)"},
    {"ActionList_Duree", "Duree_Accord", A::Duree_Accord_TCroche, "Thirty-second Note", 0, 3,
     "Beat Duration (+/-)"},
    {"ActionList_Duree", "Duree_Accord", A::Duree_Accord_QCroche, "Sixty-fourth Note", 0, 4,
     "Beat Duration (+/-)"},
    {"ActionList_Duree", "Duree_Accord", A::Duree_Accord_Pointe, "Dotted", 0, 0, "Dotted Beat (*)"},
    {"ActionList_Duree", "Duree_Accord", A::Duree_Accord_Triolet_3, "-3-", 0, 3, "X-Tuplet Beat (/)"},
    {"ActionList_Duree", "Duree_Accord", A::Duree_Accord_Triolet_5, "-5-", 0, 5, "X-Tuplet Beat (/)"},
    {"ActionList_Duree", "Duree_Accord", A::Duree_Accord_Triolet_6, "-6-", 0, 6, "X-Tuplet Beat (/)"},
    {"ActionList_Duree", "Duree_Accord", A::Duree_Accord_Triolet_7, "-7-", 0, 7, "X-Tuplet Beat (/)"},
    {"ActionList_Duree", "Duree_Accord", A::Duree_Accord_Triolet_9, "-9-", 0, 9, "X-Tuplet Beat (/)"},
    {"ActionList_Duree", "Duree_Accord", A::Duree_Accord_Triolet_10, "-10-", 0, 10, "X-Tuplet Beat (/)"},
    {"ActionList_Duree", "Duree_Accord", A::Duree_Accord_Triolet_11, "-11-", 0, 11, "X-Tuplet Beat (/)"},
    {"ActionList_Duree", "Duree_Accord", A::Duree_Accord_Triolet_12, "-12-", 0, 12, "X-Tuplet Beat (/)"},
    {"ActionList_Duree", "Duree_Accord", A::Duree_Accord_Triolet_13, "-13-", 0, 13, "X-Tuplet Beat (/)"},
    {"ActionList_Duree", "Duree_Note", A::Duree_Note_Ronde, "Whole Note", 0, -2,
     "Note Duration (Crtl+'+/-')"},
    {"ActionList_Duree", "Duree_Note", A::Duree_Note_Blanche, "Half Note", 0, -1,
     "Note Duration (Crtl+'+/-')"},
    {"ActionList_Duree", "Duree_Note", A::Duree_Note_Noire, "Quarter Note", 0, 0,
     "Note Duration (Crtl+'+/-')"},
    {"ActionList_Duree", "Duree_Note", A::Duree_Note_Croche, "Eighth Note", 0, 1,
     "Note Duration (Crtl+'+/-')"},
    {"ActionList_Duree", "Duree_Note", A::Duree_Note_DCroche, "Sixteenth Note", 0, 2,
     "Note Duration (Crtl+'+/-')"},
    {"ActionList_Duree", "Duree_Note", A::Duree_Note_TCroche, "Thirty-second Note", 0, 3,
     "Note Duration (Crtl+'+/-')"},
    {"ActionList_Duree", "Duree_Note", A::Duree_Note_QCroche, "Sixty-fourth Note", 0, 4,
     "Note Duration (Crtl+'+/-')"},
    {"ActionList_Duree", "Duree_Note", A::Duree_Note_Pointe, "Dotted", 0, 0, "Dotted Note (Ctrl+*)"},
    {"ActionList_Duree", "Duree_Note", A::Duree_Note_XTuplet, "X-Tuplet", 0, 0, "X-Tuplet Note (Ctrl+/)"},
    {"ActionList_Duree", "Duree_Note", A::Duree_Note_Liee, "Link Note", Key('L')},
    {"ActionList_Duree", "Duree_Accord", A::Duree_Accord_Silence, "Rest", Key('R')},

    {"ActionList_Edition", "Edition", A::Edition_Annuler, "&Undo", scCtrl + Key('Z')},
    {"ActionList_Edition", "Edition", A::Edition_Retablir, "&Redo", scCtrl + scShift + Key('Z')},
    {"ActionList_Edition", "Edition", A::Edition_Couper, "&Cut", scCtrl + Key('X')},
    {"ActionList_Edition", "Edition", A::Edition_Copier, "C&opy", scCtrl + Key('C')},
    {"ActionList_Edition", "Edition", A::Edition_Coller, "&Paste", scCtrl + Key('V')},
    {"ActionList_Edition", "Edition", A::Edition_Inserer_MixTableChange, "Mix Table Change Event...", VK_F10},
    {"ActionList_Edition", "Piste", A::Track_Properties, "Properties...", VK_F6},
    {"ActionList_Edition", "Piste", A::Track_Insert, "Add...", scCtrl + scShift + VK_INSERT},
    {"ActionList_Edition", "Edition", A::Bar_Insert, "Insert", scCtrl + VK_INSERT},
    {"ActionList_Edition", "Edition", A::Bar_Clear, "Clear..."},
    {"ActionList_Edition", "Piste", A::Track_Remove, "Delete", scCtrl + scShift + VK_DELETE},
    {"ActionList_Edition", "Piste", A::Track_GoToP, "<"},
    {"ActionList_Edition", "Piste", A::Track_GoToN, ">"},
    {"ActionList_Edition", "Piste", A::Track_GoTo1, "1", 0, 1},
    {"ActionList_Edition", "Piste", A::Track_GoTo2, "2", 0, 2},
    {"ActionList_Edition", "Piste", A::Track_GoTo3, "3", 0, 3},
    {"ActionList_Edition", "Piste", A::Track_GoTo4, "4", 0, 4},
    {"ActionList_Edition", "Piste", A::Track_GoTo5, "5", 0, 5},
    {"ActionList_Edition", "Piste", A::Track_GoTo6, "6", 0, 6},
    {"ActionList_Edition", "Piste", A::Track_GoTo7, "7", 0, 7},
    {"ActionList_Edition", "Piste", A::Track_GoTo8, "8", 0, 8},

    {"ActionList_Marker", "Marker", A::Marker_Ajouter, "Insert...", scShift + VK_INSERT, 0,
     "Insert a Marker"},
    {"ActionList_Marker", "Marker", A::Marker_Liste, "List...", 0, 0, "Maker List"},

    {"ActionList_Effets", "Dynamic", A::Dynamic_ppp, "piano pianissimo", 0, 1},
    {"ActionList_Effets", "Dynamic", A::Dynamic_pp, "pianissimo", 0, 2},
    {"ActionList_Effets", "Dynamic", A::Dynamic_p, "piano", 0, 3},
    {"ActionList_Effets", "Dynamic", A::Dynamic_mp, "mezzo piano", 0, 4},
    {"ActionList_Effets", "Dynamic", A::Dynamic_mf, "mezzo forte", 0, 5},
    {"ActionList_Effets", "Dynamic", A::Dynamic_f, "forte", 0, 6},
    {"ActionList_Effets", "Dynamic", A::Dynamic_ff, "fortissimo", 0, 7},
    {"ActionList_Effets", "Dynamic", A::Dynamic_fff, "forte fortissimo", 0, 8},
    {"ActionList_Effets", "Dynamic", A::Dynamic_Accord, "Dynamic_Accord"},
    {"ActionList_Effets", "Dynamic", A::Dynamic_SetDefault, "Dynamic_SetDefault"},
    {"ActionList_Effets", "Doigte", A::DoigteMG0, "T", 0, 0, "Left Hand Fingering"},
    {"ActionList_Effets", "Doigte", A::DoigteMG1, "1", 0, 1, "Left Hand Fingering"},
    {"ActionList_Effets", "Doigte", A::DoigteMG2, "2", 0, 2, "Left Hand Fingering"},
    {"ActionList_Effets", "Doigte", A::DoigteMG3, "3", 0, 3, "Left Hand Fingering"},
    {"ActionList_Effets", "Doigte", A::DoigteMG4, "4", 0, 4, "Left Hand Fingering"},
    {"ActionList_Effets", "Doigte", A::DoigteMD0, "T", 0, 0, "Right Hand Fingering"},
    {"ActionList_Effets", "Doigte", A::DoigteMD1, "I", 0, 1, "Right Hand Fingering"},
    {"ActionList_Effets", "Doigte", A::DoigteMD2, "M", 0, 2, "Right Hand Fingering"},
    {"ActionList_Effets", "Doigte", A::DoigteMD3, "A", 0, 3, "Right Hand Fingering"},
    {"ActionList_Effets", "Doigte", A::DoigteMD4, "O", 0, 4, "Right Hand Fingering"},
    {"ActionList_Effets", "EffetNote", A::EffetNote_BendType, "Bend Type...", Key('B')},
    {"ActionList_Effets", "EffetNote", A::EffetNote_HOPO, "Hammer On / Pull Off", Key('H')},
    {"ActionList_Effets", "EffetNote", A::EffetNote_ShiftSlide, "Shift Slide", Key('S'), 1},
    {"ActionList_Effets", "EffetNote", A::EffetNote_LegatoSlide, "Legato Slide", 0, 2},
    {"ActionList_Effets", "EffetNote", A::EffetNote_SlideOutDown, "Slide Out of Downwards", 0, 3},
    {"ActionList_Effets", "EffetNote", A::EffetNote_SlideOutUp, "Slide Out of Upwards", 0, 4},
    {"ActionList_Effets", "EffetNote", A::EffetNote_SlideIntoBelow, "Slide Into from Below", 0, -1},
    {"ActionList_Effets", "EffetNote", A::EffetNote_SlideIntoAbove, "Slide Into from Above", 0, -2},
    {"ActionList_Effets", "EffetNote", A::EffetNote_LetRing, "Let Ring", Key('I')},
    {"ActionList_Effets", "EffetNote", A::EffetNote_Staccato, "Staccato"},
    {"ActionList_Effets", "EffetNote", A::EffetNote_Sugeree, "Ghost Note", Key('O')},
    {"ActionList_Effets", "EffetNote", A::EffetNote_Accentued, "Accentued Note"},
    {"ActionList_Effets", "EffetNote", A::EffetNote_Vibrato, "Vibrato", Key('V')},
    {"ActionList_Effets", "EffetAccord", A::EffetAccord_WideVibrato, "Wide Vibrato"},
    {"ActionList_Effets", "EffetAccord", A::EffetAccord_HarmN, "Natural Harmonic"},
    {"ActionList_Effets", "EffetAccord", A::EffetAccord_HarmA, "Artificial Harmonic"},
    {"ActionList_Effets", "EffetAccord", A::EffetAccord_FadeIn, "Fade In", Key('F')},
    {"ActionList_Effets", "EffetAccord", A::EffetAccord_Tapping, "Tapping"},
    {"ActionList_Effets", "EffetAccord", A::EffetAccord_Slap, "Slap"},
    {"ActionList_Effets", "EffetAccord", A::EffetAccord_Pop, "Pop"},
    {"ActionList_Effets", "EffetNote", A::EffetNote_Appogiature, "Grace Note...", Key('G')},
    // The built-in captions name the opposite stroke direction from the action names.
    {"ActionList_Effets", "EffetAccord", A::EffetAccord_BrushUp, "Brush Down...", scCtrl + Key('D')},
    {"ActionList_Effets", "EffetAccord", A::EffetAccord_BrushDown, "Brush Up...", scCtrl + Key('U')},
    {"ActionList_Effets", "EffetAccord", A::EffetAccord_PickStroke_Up, "Pickstroke Up"},
    {"ActionList_Effets", "EffetAccord", A::EffetAccord_PickStroke_Down, "Pickstroke Down"},
    {"ActionList_Effets", "EffetAccord", A::EffetAccord_TremoloBar, "Tremolo Bar..."},
    {"ActionList_Effets", "EffetNote", A::EffetNote_PM, "Palm Mute", Key('P')},
    {"ActionList_Effets", "EffetNote", A::EffetNote_Trill, "Trill..."},
    {"ActionList_Effets", "EffetNote", A::Effet_Note_Harmonic_Nat, "Natural Harmonic", 0, 1},
    {"ActionList_Effets", "EffetNote", A::Effet_Note_Harmonic_Art5, "Artificial Harmonic (+5)", 0, 15},
    {"ActionList_Effets", "EffetNote", A::Effet_Note_Harmonic_Art7, "Artificial Harmonic (+7)", 0, 17},
    {"ActionList_Effets", "EffetNote", A::Effet_Note_Harmonic_Art12, "Artificial Harmonic (+12)", 0, 22},
    {"ActionList_Effets", "EffetNote", A::Effet_Note_Harmonic_Tap, "Tapped Harmonic", 0, 3},
    {"ActionList_Effets", "EffetNote", A::Effet_Note_Harmonic_Pitch, "Pitch Harmonic", 0, 4},
    {"ActionList_Effets", "EffetNote", A::Effet_Note_Harmonic_Semi, "Semi Harmonic", 0, 5},
    {"ActionList_Effets", "EffetNote", A::EffetNote_TremoloP1, "Eighth", 0, 1},
    {"ActionList_Effets", "EffetNote", A::EffetNote_TremoloP2, "Sixteenth", 0, 2},
    {"ActionList_Effets", "EffetNote", A::EffetNote_TremoloP3, "Thirty-second", 0, 3},
    {"ActionList_Effets", "EffetNote", A::EffetNote_DeadNote, "Dead Note", Key('X')},
    {"ActionList_Effets", "EffetAccord", A::Accord_Texte, "Text...", Key('T')},
    {"ActionList_Effets", "EffetAccord", A::Accord_Diagramme, "Chord...", Key('A')},

    {"ActionList_Tools", "Tools", A::Tools_PercussionAssistant, "Tools_PercussionAssistant"},

    {"ActionList_Mesure", "Mesure", A::Mesure_KeySignature, "Key Signature..."},
    {"ActionList_Mesure", "Mesure", A::Mesure_Signature, "Time Signature..."},
    {"ActionList_Mesure", "Mesure", A::Mesure_RenvDeb, "Repeat Open"},
    {"ActionList_Mesure", "Mesure", A::Mesure_Repet, "Alternate Endings..."},
    {"ActionList_Mesure", "Mesure", A::Mesure_RenvFin, "Repeat Close..."},
    {"ActionList_Mesure", "Mesure", A::Mesure_DoubleBarre, "Double Bar"},

    {"ActionList_Note", "", A::Beat_Insert, "Insert Beat", VK_INSERT},
    {"ActionList_Note", "", A::Beat_Delete, "Delete Beat", scCtrl + VK_DELETE},
    {"ActionList_Note", "", A::Beat_CopyBeatToTheEnd, "Beat_CopyBeatToTheEnd", Key('C')},
    {"ActionList_Note", "", A::Beat_Link, "Link Beat", scCtrl + Key('L')},
    {"ActionList_Note", "", A::Note_MoveUp, "Note_MoveUp", scShift + VK_UP},
    {"ActionList_Note", "", A::Note_MoveDown, "Note_MoveDown", scShift + VK_DOWN},
    {"ActionList_Note", "", A::Note_NSUp, "Up to one semitone"},
    {"ActionList_Note", "", A::Note_NSDown, "Down to one semitone"},

    {"ActionList_Fichier", "Fichier", A::Fichier_Enregistrer, "&Save", scCtrl + Key('S')},
    {"ActionList_Lecture", "Lecture", A::Lecture_Stop, "&Stop", 0, 0, "Stop (Spacebar)"},
    {"ActionList_Lecture", "Lecture", A::Tempo_Tempo, "120"},
    // The handler of the go-to-marker items, which take its picture.
    {"ActionList_Marker", "Marker", A::Marker_AllerMarker, "", 0, 2},
    {"ActionList_Lecture", "Lecture", A::Lecture_JouerPosEC, "&Play from the Current Position", 0, 1,
     "Play from the Current Position (Spacebar)"},
    {"ActionList_Lecture", "Lecture", A::Lecture_Metronome, "M&etronome"},
    {"ActionList_Lecture", "Lecture", A::Lecture_CountDown, "Count Down"},
    {"ActionList_Lecture", "Lecture", A::Lecture_JouerPendantSaisie, "Play while Entering"},

    {"ActionList_Affichage", "Affichage", A::Affichage_Vue_Multipiste, "&Multitrack View"},
    {"ActionList_Affichage", "Affichage", A::Affichage_Scrolling_Vertical, "&Vertical Scrolling", 0, 0, "",
     true},
    {"ActionList_Affichage", "Affichage", A::Affichage_Scrolling_Horizontal, "&Horizontal Scrolling"},
    {"ActionList_Affichage", "Affichage", A::Affichage_Esp_Regulier, "Regular Spacing in Edited Bar"},
    {"ActionList_Affichage", "Affichage", A::Affichage_Proportions_Strictes, "Always Strict Proportions"},
    {"ActionList_Affichage", "Affichage", A::Affichage_PermuterVue, "Permute View"},
    {"ActionList_Affichage", "Affichage", A::Affichage_MontrerDynamique, "Affichage_MontrerDynamique",
     VK_F12},
    {"ActionList_Affichage", "Affichage", A::Affichage_MontrerLetRing, "Affichage_MontrerLetRing", VK_F11},
    {"ActionList_Affichage", "Affichage", A::Affichage_StandardNotation, "Standard Notation", 0, 0, "", true},

    // Starts the update tool; the file commands give it its handler.
    {"ActionList_Fichier", "Aide", A::Aide_ZEDevore, "FS Online"},
};

struct TItemRow
{
    TMainItem Name;
    const char* Caption;
    std::optional<TMainAction> Action = std::nullopt; // the action a drop-down button carries at first
};

// The submenus and drop-down buttons whose picture or command follows the cursor, and the marker
// submenus.
const TItemRow ItemRows[] = {
    {I::TBSI_BeatDuration, "Beat Duration"},
    {I::TBSI_NoteDuration, "Note Duration"},
    {I::TBSI_BTNoteDuration, "Quarter Note"},
    {I::TBSI_BTDureeAccord, "", A::Duree_Accord_Triolet_3},
    {I::TBSI_Dynamic, "Dynamic"},
    {I::TBSI_LeftHandFingering, "Left Hand Fingering"},
    {I::TBSI_RightHandFingering, "Right Hand Fingering"},
    {I::TBSI_BTDoigteMG, "", A::DoigteMG0},
    {I::TBSI_BTDoigteMD, "", A::DoigteMD0},
    {I::TBSI_Harmonic, "Harmonic"},
    {I::TBSI_BTHarmonic, "", A::Effet_Note_Harmonic_Nat},
    {I::TBSI_Slide, "Slide"},
    {I::TBSI_TremoloP, "Tremolo Picking"},
    {I::TBSI_BTTremoloP, "", A::EffetNote_TremoloP3},
    {I::TBSI_GoToMarker, "Go To"},
    {I::TBSI_BTGoToMarker, "Go To"},
    {I::TBSI_PlayFromMarker, "Play from the Marker"},
    {I::TBSI_BTPlayFromMarker, "Play from the Marker"},
};

} // namespace

void CreateMainActions(TComponent& owner)
{
    std::map<std::string, TActionList*> lists;
    std::map<TMainAction, TAction*> actions;
    int image = 0;
    for (const TActionRow& row : ActionRows) {
        TActionList*& list = lists[row.List];
        if (!list) {
            list = new TActionList(&owner);
            list->SetName(row.List);
        }
        auto* action = new TAction(&owner);
        action->SetName(NameOf(row.Name));
        action->SetCategory(row.Category);
        action->SetCaption(row.Caption);
        action->SetHint(row.Hint);
        action->SetShortCut(row.ShortCut);
        action->SetTag(row.Tag);
        action->SetChecked(row.Checked);
        action->SetImageIndex(image++);
        action->SetActionList(list);
        actions[row.Name] = action;
    }
    // Shown only while the cursor is on a drum track and nothing plays.
    TAction* percussion = actions.at(A::Tools_PercussionAssistant);
    percussion->SetChecked(true);
    percussion->SetEnabled(false);

    for (const TItemRow& row : ItemRows) {
        auto* item = new TTBCustomItem(&owner);
        item->SetName(NameOf(row.Name));
        if (row.Action) {
            item->SetAction(actions.at(*row.Action));
        } else {
            item->SetCaption(row.Caption);
        }
    }
}

void AttachAction(TMainAction action, TNotifyEvent execute)
{
    MainFormLink.Action(action)->OnExecute = std::move(execute);
}
