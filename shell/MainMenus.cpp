// The menus, toolbars, dock sites and popup menus of the main window, built from the action table, and
// the commands that show, hide and place the toolbars.

#include "platform/ui/ActnList.h"
#include "platform/ui/Graphics.h"
#include "score/Variables.h"
#include "score/uPartition.h"
#include "shell/ActionImages.h"
#include "shell/LanguageFlags.h"
#include "shell/Main.h"
#include "shell/MainActions.h"
#include "shell/uConfig.h"
#include "toolbars/TB2Dock.h"
#include "toolbars/TB2Item.h"
#include "toolbars/TB2MRU.h"
#include "toolbars/TB2Toolbar.h"
#include "tools/uFretBoard.h"
#include "tools/uKeyBoard.h"
#include "widgets/RzPanel.h"

#include <string>
#include <vector>

namespace {

using A = TMainAction;
using I = TMainItem;
using T = TMainToolbar;

// One entry of a menu or toolbar: a command, a separator, or a named submenu (or drop-down button)
// with its entries.
struct TMenuNode
{
    // Tells AddMenuNodes which of the other fields to read: Command and OpenWithRecentFiles use
    // Action, Submenu uses Item and Children, and Separator uses none of them. A kind added here
    // needs a case there, since that switch has no default and would drop the node silently.
    enum TKind
    {
        Command,
        Separator,
        Submenu,
        // The open command as a split entry, with the recent files below it.
        OpenWithRecentFiles
    };
    TKind Kind;
    // The defaults of Action and Item only keep the fields initialised. They mean nothing in a
    // node whose Kind does not read them.
    TMainAction Action = A::Duree_Accord_Ronde;
    TMainItem Item = I::TBSI_File;
    std::vector<TMenuNode> Children;
    // A command kept in the tree but never shown: the WAVE export setup, which the export itself opens.
    bool Hidden = false;
};

TMenuNode Cmd(TMainAction action)
{
    // The values go in by position, in the order of the fields, so a field added in the middle of
    // the struct shifts them. Hidden is left out and keeps its default of false.
    return {TMenuNode::Command, action, {}, {}};
}

TMenuNode HiddenCmd(TMainAction action)
{
    TMenuNode node = Cmd(action);
    node.Hidden = true;
    return node;
}

TMenuNode Sep()
{
    return {TMenuNode::Separator, {}, {}, {}};
}

TMenuNode OpenAndRecent()
{
    // Carries the open command but no children: AddMenuNodes itself adds the item that lists the
    // recent files.
    return {TMenuNode::OpenWithRecentFiles, A::Fichier_Ouvrir, {}, {}};
}

// Names an item that must already exist in MainFormLink. AddMenuNodes adds that very object, not a
// copy, so a name may stand only once in all these trees; like submenus therefore have separate
// names in the menu and on the toolbars, such as TBSI_Harmonic and TBSI_BTHarmonic. Without
// children the item is put in its place and gets no entries from the tree.
TMenuNode Sub(TMainItem item, std::vector<TMenuNode> children = {})
{
    return {TMenuNode::Submenu, {}, item, std::move(children)};
}

// A run of commands, for the long families.
std::vector<TMenuNode> Cmds(std::initializer_list<TMainAction> actions)
{
    std::vector<TMenuNode> nodes;
    for (TMainAction action : actions) {
        nodes.push_back(Cmd(action));
    }
    return nodes;
}

// nodes followed by more, for building lists out of families.
std::vector<TMenuNode> operator+(std::vector<TMenuNode> nodes, const std::vector<TMenuNode>& more)
{
    // The left operand arrives by value, so adding to a shared list such as BeatDurationNodes
    // leaves that list as it was. The left entries come first and the order within both lists is
    // kept. A bare braced list cannot be an operand of +, which is why the callers spell out
    // std::vector<TMenuNode> in front of one.
    nodes.insert(nodes.end(), more.begin(), more.end());
    return nodes;
}

// The families from here to SlideNodes each serve both a menu and a toolbar. They hold action
// identifiers and no menu items, so they need nothing of the window, and each use makes items of
// its own.
const std::vector<TMenuNode> BeatDurationNodes =
    Cmds({A::Duree_Accord_Ronde, A::Duree_Accord_Blanche, A::Duree_Accord_Noire, A::Duree_Accord_Croche,
          A::Duree_Accord_DCroche, A::Duree_Accord_TCroche, A::Duree_Accord_QCroche});
const std::vector<TMenuNode> BeatTupletNodes =
    Cmds({A::Duree_Accord_Triolet_3, A::Duree_Accord_Triolet_5, A::Duree_Accord_Triolet_6,
          A::Duree_Accord_Triolet_7, A::Duree_Accord_Triolet_9, A::Duree_Accord_Triolet_10,
          A::Duree_Accord_Triolet_11, A::Duree_Accord_Triolet_12, A::Duree_Accord_Triolet_13});
const std::vector<TMenuNode> NoteDurationNodes =
    Cmds({A::Duree_Note_Ronde, A::Duree_Note_Blanche, A::Duree_Note_Noire, A::Duree_Note_Croche,
          A::Duree_Note_DCroche, A::Duree_Note_TCroche, A::Duree_Note_QCroche});
// Unlike the plain families, this one brings its own separator and the two commands after it, so
// the menu and the toolbar that take it whole stay alike.
const std::vector<TMenuNode> DynamicNodes =
    Cmds({A::Dynamic_ppp, A::Dynamic_pp, A::Dynamic_p, A::Dynamic_mp, A::Dynamic_mf, A::Dynamic_f,
          A::Dynamic_ff, A::Dynamic_fff}) +
    std::vector<TMenuNode>{Sep(), Cmd(A::Dynamic_Accord), Cmd(A::Dynamic_SetDefault)};
const std::vector<TMenuNode> HarmonicNodes =
    Cmds({A::Effet_Note_Harmonic_Nat, A::Effet_Note_Harmonic_Art5, A::Effet_Note_Harmonic_Art7,
          A::Effet_Note_Harmonic_Art12, A::Effet_Note_Harmonic_Tap, A::Effet_Note_Harmonic_Pitch,
          A::Effet_Note_Harmonic_Semi});
const std::vector<TMenuNode> TremoloPickingNodes =
    Cmds({A::EffetNote_TremoloP1, A::EffetNote_TremoloP2, A::EffetNote_TremoloP3});
const std::vector<TMenuNode> LeftFingerNodes =
    Cmds({A::DoigteMG0, A::DoigteMG1, A::DoigteMG2, A::DoigteMG3, A::DoigteMG4});
const std::vector<TMenuNode> RightFingerNodes =
    Cmds({A::DoigteMD0, A::DoigteMD1, A::DoigteMD2, A::DoigteMD3, A::DoigteMD4});
const std::vector<TMenuNode> SlideNodes =
    Cmds({A::EffetNote_ShiftSlide, A::EffetNote_LegatoSlide, A::EffetNote_SlideIntoBelow,
          A::EffetNote_SlideIntoAbove, A::EffetNote_SlideOutDown, A::EffetNote_SlideOutUp});

// The Effects menu and the effects toolbar hold the same commands; the menu groups the slides in a
// submenu, and each has drop-downs of its own for the harmonics and the tremolo picking.
std::vector<TMenuNode> EffectNodes(TMainItem harmonics, const std::vector<TMenuNode>& slides,
                                   TMainItem tremolo)
{
    // The slides are spliced in as a list, so the caller decides their shape: the menu passes a
    // single submenu node, the toolbar the six slide commands themselves. Either way they land
    // between the tremolo bar and the vibrato.
    return Cmds({A::EffetNote_DeadNote, A::EffetNote_Appogiature, A::EffetNote_Sugeree,
                 A::EffetNote_Accentued, A::EffetNote_LetRing}) +
           std::vector<TMenuNode>{Sub(harmonics, HarmonicNodes), Sep(), Cmd(A::EffetNote_HOPO),
                                  Cmd(A::EffetNote_BendType), Cmd(A::EffetAccord_TremoloBar)} +
           slides +
           std::vector<TMenuNode>{Cmd(A::EffetNote_Vibrato),
                                  Cmd(A::EffetAccord_WideVibrato),
                                  Sep(),
                                  Cmd(A::EffetNote_Trill),
                                  Sub(tremolo, TremoloPickingNodes),
                                  Cmd(A::EffetNote_PM),
                                  Cmd(A::EffetNote_Staccato),
                                  Sep(),
                                  Cmd(A::EffetAccord_Tapping),
                                  Cmd(A::EffetAccord_Slap),
                                  Cmd(A::EffetAccord_Pop),
                                  Sep(),
                                  Cmd(A::EffetAccord_FadeIn)};
}

// The toolbar-visibility actions, in Tag order.
const std::vector<TMenuNode>& ToolbarVisibilityNodes()
{
    // Built on the first call and kept, so the reference returned stays valid. The order matches
    // TaggedToolbars and ToolbarVisibilityActions; a toolbar added to one of the three has to go
    // to the same place in the other two.
    static const std::vector<TMenuNode> nodes = Cmds(
        {A::Affichage_ToolBar_TBStandard, A::Affichage_ToolBar_TBBar, A::Affichage_ToolBar_TBNote,
         A::Affichage_ToolBar_TBBeatDuration, A::Affichage_ToolBar_TBNoteDuration,
         A::Affichage_ToolBar_TBDynamic, A::Affichage_ToolBar_TBEffects, A::Affichage_ToolBar_TBMarkers,
         A::Affichage_ToolBar_TBPlay, A::Affichage_ToolBar_TBView, A::Affichage_ToolBar_TBTrackselector});
    return nodes;
}
// Used twice, for the toolbar submenu of the View menu and for the popup menu of the docks. That
// works because it holds commands and separators only, for which AddMenuNodes makes new items at
// each use; a Sub node in it would put one and the same item into both menus.
const std::vector<TMenuNode> ToolbarMenuNodes =
    ToolbarVisibilityNodes() + std::vector<TMenuNode>{Sep(),
                                                      Cmd(A::Affichage_ToolBar_All),
                                                      Cmd(A::Affichage_ToolBar_None),
                                                      Sep(),
                                                      Cmd(A::Affichage_ToolBar_DefaultPosition),
                                                      Sep(),
                                                      Cmd(A::Affichage_FS3Buttons)};

// The menu bar, menu by menu.
std::vector<TMenuNode> MenuBarNodes()
{
    // Each top-level node is one menu of the bar, in the order shown. Submenus without children
    // here, such as TBSI_GoToMarker, TBSI_PlayFromMarker and TBSI_Language, are only given their
    // place: this tree puts no entries in them.
    return {
        Sub(I::TBSI_File,
            {Cmd(A::Fichier_Nouveau), OpenAndRecent(), Sep(), Cmd(A::Fichier_Parcourir),
             Cmd(A::Fichier_SearchOnTheWeb), Sep(), Cmd(A::Fichier_Enregistrer),
             Cmd(A::Fichier_EnregistrerSous), Sep(), Cmd(A::Fichier_Proprietes), Sep(),
             Sub(I::TBSMI_Import, Cmds({A::Fichier_Import_MIDI, A::Fichier_Import_ASCII})),
             Sub(I::TBSMI_Export, {Cmd(A::Fichier_Export_MIDI), Cmd(A::Fichier_Export_ASCII), Sep(),
                                   Cmd(A::Fichier_Export_WAVE), Cmd(A::Fichier_Export_BMP), Sep(),
                                   Cmd(A::Fichier_Export_FS220)}),
             Sep(), Cmd(A::Fichier_Imp_Config), Cmd(A::Fichier_Imprimer), Cmd(A::Fichier_Imp_Apercu), Sep(),
             Cmd(A::Fichier_Quitter)}),
        Sub(I::TBSI_Bar, Cmds({A::Bar_First, A::Bar_Previous, A::Bar_Next, A::Bar_Last}) +
                             std::vector<TMenuNode>{Sep(), Cmd(A::Bar_Insert), Cmd(A::Edition_Couper),
                                                    Cmd(A::Edition_Copier), Cmd(A::Edition_Coller), Sep(),
                                                    Cmd(A::Bar_Clear), Sep(), Cmd(A::Mesure_KeySignature),
                                                    Cmd(A::Mesure_Signature), Sep(), Cmd(A::Mesure_RenvDeb),
                                                    Cmd(A::Mesure_Repet), Cmd(A::Mesure_RenvFin), Sep(),
                                                    Cmd(A::Mesure_DoubleBarre)}),
        Sub(I::TBSI_Track, Cmds({A::Track_First, A::Track_Previous, A::Track_Next, A::Track_Last}) +
                               std::vector<TMenuNode>{Sep(), Cmd(A::Track_Properties), Sep(),
                                                      Cmd(A::Track_Insert), Cmd(A::Track_Remove)}),
        Sub(I::TBSI_Note,
            {Cmd(A::Beat_Insert),
             Cmd(A::Beat_Delete),
             Cmd(A::Beat_CopyBeatToTheEnd),
             Sep(),
             Cmd(A::Beat_Link),
             Cmd(A::Duree_Note_Liee),
             Sep(),
             Cmd(A::Duree_Accord_Silence),
             Sep(),
             Sub(I::TBSI_BeatDuration, BeatDurationNodes +
                                           std::vector<TMenuNode>{Sep(), Cmd(A::Duree_Accord_Pointe), Sep()} +
                                           BeatTupletNodes),
             Sub(I::TBSI_NoteDuration,
                 NoteDurationNodes + std::vector<TMenuNode>{Sep(), Cmd(A::Duree_Note_Pointe), Sep(),
                                                            Cmd(A::Duree_Note_XTuplet)}),
             Sep(),
             Sub(I::TBSI_Dynamic, DynamicNodes),
             Sep(),
             Cmd(A::Accord_Diagramme),
             Cmd(A::Accord_Texte),
             Cmd(A::Edition_Inserer_MixTableChange),
             Sep(),
             Sub(I::TBSI_LeftHandFingering, LeftFingerNodes),
             Sub(I::TBSI_RightHandFingering, RightFingerNodes),
             Sep(),
             Cmd(A::EffetAccord_BrushUp),
             Cmd(A::EffetAccord_BrushDown),
             Sep(),
             Cmd(A::EffetAccord_PickStroke_Down),
             Cmd(A::EffetAccord_PickStroke_Up),
             Sep(),
             Cmd(A::Note_NSUp),
             Cmd(A::Note_NSDown),
             Sep(),
             Cmd(A::Note_MoveUp),
             Cmd(A::Note_MoveDown)}),
        Sub(I::TBSI_Effects,
            EffectNodes(I::TBSI_Harmonic, {Sub(I::TBSI_Slide, SlideNodes)}, I::TBSI_TremoloP)),
        Sub(I::TBSI_Markers, {Cmd(A::Marker_Ajouter), Cmd(A::Marker_Liste), Sep(), Cmd(A::Marker_AllerPrec),
                              Sub(I::TBSI_GoToMarker), Cmd(A::Marker_AllerSuiv)}),
        Sub(I::TBSI_Tools,
            {Cmd(A::Tools_GuitarTuner), Cmd(A::Tools_Scales), Cmd(A::Tools_Transposer),
             Cmd(A::Tools_PlacementAuto), Sep(), Cmd(A::Tools_AssistantLetRing),
             Cmd(A::Tools_AssistantPalmMute), Cmd(A::Tools_AssistantDynamic), Sep(),
             Cmd(A::Tools_CheckBarDuration), Cmd(A::Tools_Redecouper), Cmd(A::Tools_CompleterReduire)}),
        Sub(I::TBSI_Sound,
            {Cmd(A::Lecture_JouerPosEC), Cmd(A::Lecture_JouerDebut), Cmd(A::Lecture_JouerMesureEC),
             Sub(I::TBSI_PlayFromMarker), Sep(), Cmd(A::Tools_SpeedTrainer), Sep(), Cmd(A::Lecture_Stop),
             Sep(), Cmd(A::Lecture_EnBoucle), Cmd(A::Lecture_Metronome), Cmd(A::Lecture_CountDown), Sep(),
             Cmd(A::Tempo_Tempo), Sep(), Cmd(A::Lecture_ActiverMidiIn), Sep(),
             Cmd(A::Lecture_JouerPendantSaisie)}),
        Sub(I::TBSI_View,
            {Cmd(A::Affichage_Vue_Multipiste), Sep(), Cmd(A::Affichage_Scrolling_Vertical),
             Cmd(A::Affichage_Scrolling_Horizontal), Sep(), Cmd(A::Affichage_PermuterVue), Sep(),
             Cmd(A::Affichage_Esp_Regulier), Sep(), Cmd(A::Affichage_MontrerLetRing),
             Cmd(A::Affichage_MontrerDynamique), Sep(), Cmd(A::Affichage_StandardNotation),
             Cmd(A::Tools_PercussionAssistant), Sep(), Cmd(A::Affichage_ToolBar_FretBoard),
             Cmd(A::Affichage_ToolBar_KeyBoard), Sep(), Sub(I::TBSI_MenusToolBars, ToolbarMenuNodes)}),
        Sub(I::TBSI_Options,
            {Cmd(A::Options_Preferences), Sep(), Cmd(A::Options_MIDISetup),
             HiddenCmd(A::Options_WaveExportSetup), Cmd(A::Options_ControlVolume), Sep(),
             Sub(I::TBSI_Language),
             Sub(I::TBSI_HelpLanguage,
                 Cmds({A::Options_LangueAide_US, A::Options_LangueAide_FR, A::Options_LangueAide_DE}))}),
        Sub(I::TBSI_Help, {Cmd(A::Aide_Index), Sep(), Cmd(A::Aide_ZEDevore), Cmd(A::Aide_Site), Sep(),
                           Cmd(A::Aide_APropos)}),
    };
}

// Pairs a toolbar with the entries it gets, so that one loop in CreateMenusAndToolbars can fill
// them all.
struct TToolbarLayout
{
    TMainToolbar Toolbar;
    std::vector<TMenuNode> Nodes;
};

std::vector<TToolbarLayout> ToolbarLayouts()
{
    // Gives entries to the same eleven toolbars that TaggedToolbars lists. The main menu takes its
    // nodes from MenuBarNodes instead, and the fretboard and keyboard toolbars get none here. The
    // order of the layouts is free, since each one is looked up by its identifier, but the order
    // of the nodes is the order of the buttons.
    return {
        {T::TBToolbar_Effects, EffectNodes(I::TBSI_BTHarmonic, SlideNodes, I::TBSI_BTTremoloP)},
        {T::TBToolbar_TrackSelector,
         Cmds({A::Track_GoToP, A::Track_GoTo1, A::Track_GoTo2, A::Track_GoTo3, A::Track_GoTo4, A::Track_GoTo5,
               A::Track_GoTo6, A::Track_GoTo7, A::Track_GoTo8, A::Track_GoToN})},
        {T::TBToolbar_Standard,
         {Cmd(A::Fichier_Nouveau),
          OpenAndRecent(),
          Cmd(A::Fichier_Enregistrer),
          Sep(),
          Cmd(A::Fichier_Proprietes),
          Cmd(A::Track_Properties),
          Sep(),
          Cmd(A::Fichier_Imprimer),
          Cmd(A::Fichier_Imp_Apercu),
          Sep(),
          Cmd(A::Edition_Annuler),
          Cmd(A::Edition_Retablir),
          Sep(),
          Cmd(A::Bar_Insert),
          Cmd(A::Edition_Couper),
          Cmd(A::Edition_Copier),
          Cmd(A::Edition_Coller),
          Sep(),
          Cmd(A::Track_Insert),
          Cmd(A::Track_Remove),
          Sep(),
          Cmd(A::Options_Preferences)}},
        {T::TBToolbar_Play,
         {Sub(I::TBS_BTLecture,
              {Cmd(A::Lecture_JouerPosEC), Cmd(A::Lecture_JouerDebut), Cmd(A::Lecture_JouerMesureEC), Sep(),
               Sub(I::TBSI_BTPlayFromMarker), Sep(), Cmd(A::Tools_SpeedTrainer)}),
          Cmd(A::Lecture_Debut), Cmd(A::Lecture_Fin), Sep(), Sub(I::TBI_BTLecture_PasAPas_Ar),
          Sub(I::TBI_BTLecture_PasAPas_Av), Sep(), Cmd(A::Lecture_EnBoucle), Sep(), Cmd(A::Lecture_Metronome),
          Cmd(A::Lecture_CountDown), Sep(), Sub(I::TBI_BTTempo),
          Sub(I::TBI_CoefTempo, Cmds({A::Tempo_Coef025, A::Tempo_Coef050, A::Tempo_Coef075, A::Tempo_Coef125,
                                      A::Tempo_Coef150, A::Tempo_Coef175, A::Tempo_Coef200}))}},
        {T::TBToolbar_BeatDuration,
         BeatDurationNodes + std::vector<TMenuNode>{Sep(), Cmd(A::Duree_Accord_Pointe),
                                                    Sub(I::TBSI_BTDureeAccord, BeatTupletNodes), Sep(),
                                                    Cmd(A::Duree_Accord_Silence)}},
        {T::TBToolbar_NoteDuration,
         {Sub(I::TBSI_BTNoteDuration, NoteDurationNodes), Sep(), Cmd(A::Duree_Note_Pointe),
          Cmd(A::Duree_Note_XTuplet), Sep(), Cmd(A::Duree_Note_Liee)}},
        {T::TBToolbar_Note,
         {Cmd(A::Accord_Diagramme), Cmd(A::Accord_Texte), Cmd(A::Edition_Inserer_MixTableChange), Sep(),
          Sub(I::TBSI_BTDoigteMG, LeftFingerNodes), Sub(I::TBSI_BTDoigteMD, RightFingerNodes), Sep(),
          Cmd(A::EffetAccord_BrushUp), Cmd(A::EffetAccord_BrushDown), Sep(),
          Cmd(A::EffetAccord_PickStroke_Up), Cmd(A::EffetAccord_PickStroke_Down), Sep(), Cmd(A::Note_NSUp),
          Cmd(A::Note_NSDown), Sep(), Cmd(A::Note_MoveUp), Cmd(A::Note_MoveDown)}},
        {T::TBToolbar_Bar,
         {Cmd(A::Mesure_KeySignature), Cmd(A::Mesure_Signature), Sep(), Cmd(A::Mesure_RenvDeb),
          Cmd(A::Mesure_Repet), Cmd(A::Mesure_RenvFin), Sep(), Cmd(A::Mesure_DoubleBarre)}},
        {T::TBToolbar_Markers,
         {Cmd(A::Marker_Ajouter), Cmd(A::Marker_Liste), Sep(), Cmd(A::Marker_AllerPrec),
          Sub(I::TBSI_BTGoToMarker), Cmd(A::Marker_AllerSuiv)}},
        {T::TBToolbar_Dynamic, DynamicNodes},
        {T::TBToolbar_View,
         {Cmd(A::Affichage_Vue_Multipiste), Sep(), Cmd(A::Affichage_Scrolling_Vertical),
          Cmd(A::Affichage_Scrolling_Horizontal), Sep(), Cmd(A::Affichage_PermuterVue), Sep(),
          Cmd(A::Affichage_StandardNotation), Cmd(A::Tools_PercussionAssistant), Sep(),
          Cmd(A::Affichage_ToolBar_FretBoard), Cmd(A::Affichage_ToolBar_KeyBoard)}},
    };
}

// Where the default layout puts each toolbar: dock, row, place in the row, in the order they are placed.
struct TToolbarPlace
{
    TMainToolbar Toolbar;
    bool Middle; // the dock inside the work area, else the top one
    // Rows count from 0 within their own dock, and toolbars that share a row are told apart by
    // Pos.
    int Row;
    int Pos;
};

// The fretboard and keyboard toolbars are listed although they start hidden, so rows 4 and 5 of
// the top dock are theirs when they are shown. The effects toolbar in row 0 does not meet the main
// menu in row 0, because the two are in different docks.
const TToolbarPlace DefaultPlaces[] = {
    {T::TBToolbar_MainMenu, false, 0, 0},     {T::TBToolbar_Standard, false, 1, 0},
    {T::TBToolbar_Play, false, 1, 1},         {T::TBToolbar_Bar, false, 2, 0},
    {T::TBToolbar_Markers, false, 2, 1},      {T::TBToolbar_Dynamic, false, 2, 2},
    {T::TBToolbar_View, false, 2, 3},         {T::TBToolbar_BeatDuration, false, 3, 0},
    {T::TBToolbar_NoteDuration, false, 3, 1}, {T::TBToolbar_Note, false, 3, 2},
    {T::TBToolbar_Fretboard, false, 4, 0},    {T::TBToolbar_Keyboard, false, 5, 0},
    {T::TBToolbar_Effects, true, 0, 0},       {T::TBToolbar_TrackSelector, true, 0, 1},
};

// The toolbars the visibility actions show and hide, in Tag order.
constexpr TMainToolbar TaggedToolbars[] = {
    T::TBToolbar_Standard,     T::TBToolbar_Bar,     T::TBToolbar_Note,         T::TBToolbar_BeatDuration,
    T::TBToolbar_NoteDuration, T::TBToolbar_Dynamic, T::TBToolbar_Effects,      T::TBToolbar_Markers,
    T::TBToolbar_Play,         T::TBToolbar_View,    T::TBToolbar_TrackSelector};

// Runs parallel to TaggedToolbars: entry i here is the command for toolbar i there, and
// SyncToolbarMenuChecks walks both with one index. Entry 6, for example, pairs
// Affichage_ToolBar_TBEffects with TBToolbar_Effects. If the orders differed, a menu entry would
// show the state of another toolbar.
constexpr TMainAction ToolbarVisibilityActions[] = {
    A::Affichage_ToolBar_TBStandard,     A::Affichage_ToolBar_TBBar,          A::Affichage_ToolBar_TBNote,
    A::Affichage_ToolBar_TBBeatDuration, A::Affichage_ToolBar_TBNoteDuration, A::Affichage_ToolBar_TBDynamic,
    A::Affichage_ToolBar_TBEffects,      A::Affichage_ToolBar_TBMarkers,      A::Affichage_ToolBar_TBPlay,
    A::Affichage_ToolBar_TBView,         A::Affichage_ToolBar_TBTrackselector};

// The macro turns each entry of the toolbar list into its own name as text. CreateMenusAndToolbars
// uses one index for this array, for the toolbars array and for the TMainToolbar value, so the
// three must keep the same order.
const char* const ToolbarNames[] = {
#define FRETSCRIPT_NAME(name) #name,
    FRETSCRIPT_MAIN_TOOLBARS(FRETSCRIPT_NAME)
#undef FRETSCRIPT_NAME
};

// Puts the nodes into parent: commands as items bound to their actions, owned by the window, and the
// named submenus, which exist already, filled in turn.
// A caption as it reads: without its accelerator mark and the "..." of a command that opens a dialog.
std::string ReadCaption(const std::string& caption)
{
    // "&Insert..." and "Insert" both read as "Insert". An & is dropped wherever it stands, full
    // stops only at the end, however many there are. A caption of nothing but dots comes out
    // empty, which the emptiness test in the loop allows for.
    std::string read;
    for (const char c : caption)
        if (c != '&')
            read += c;
    while (!read.empty() && read.back() == '.')
        read.pop_back();
    return read;
}

// The menus of the menu bar tell commands of the same name apart by the submenu they stand in (Bar
// and Marker both have an "Insert"); the score's menu lists them side by side, where such a command
// shows its hint, which names what it acts on, keeping the "..." of one that opens a dialog.
void TellEntriesApart(TTBCustomItem& menu)
{
    // Only the direct entries of the menu are looked at, not those inside its submenus. An entry
    // with an action gets its caption set on each run, shared or not, so a hint put there earlier
    // gives way once the captions no longer clash, for instance after a change of language.
    for (int i = 0; i < menu.Count(); ++i) {
        TTBCustomItem& item = *menu.GetItem(i);
        const TAction* action = item.Action();
        // Entries without an action, such as the separators, keep what they show.
        if (!action)
            continue;
        bool shared = false;
        // The comparison goes by the captions of the actions, not of the items, because the outer
        // loop overwrites the items' captions as it goes: once the first of two equal entries
        // showed its hint, the second would no longer find its twin. An entry is not compared with
        // itself, and the search ends at the first match.
        for (int j = 0; j < menu.Count() && !shared; ++j) {
            const TAction* other = menu.GetItem(j)->Action();
            shared = j != i && other && ReadCaption(other->Caption()) == ReadCaption(action->Caption());
        }
        // Tested on the raw caption, since ReadCaption takes the dots off. A shared "Insert..."
        // with the hint "Insert a marker" becomes "Insert a marker...". A shared caption whose
        // action has no hint stays as it is, so that no entry goes blank.
        const bool dialog = action->Caption().ends_with("...");
        item.SetCaption(shared && !action->Hint().empty() ? action->Hint() + (dialog ? "..." : "")
                                                          : action->Caption());
    }
}

// Walks the tree depth first and appends to the parent without clearing it, so filling the same
// menu twice would double its entries. The actions and the named submenus must be in MainFormLink
// before the call. The recursion ends at nodes without children. The new items have the window as
// their owner, and no pointer to them is handed back.
void AddMenuNodes(TMainForm& owner, TTBCustomItem& parent, const std::vector<TMenuNode>& nodes)
{
    for (const TMenuNode& node : nodes) {
        switch (node.Kind) {
        case TMenuNode::Command: {
            auto* item = new TTBItem(&owner);
            item->SetAction(MainFormLink.Action(node.Action));
            if (node.Hidden) {
                item->SetVisible(false);
            }
            parent.Add(item);
            break;
        }
        case TMenuNode::Separator:
            parent.Add(new TTBSeparatorItem(&owner));
            break;
        case TMenuNode::OpenWithRecentFiles: {
            auto* open = new TTBSubmenuItem(&owner);
            open->SetAction(MainFormLink.Action(node.Action));
            // A split entry: choosing it opens the open dialog, its arrow the recent files.
            // Without the split, showing the recent files would run the dialog too.
            open->SetDropdownCombo(true);
            // The File menu and the standard toolbar each get a list item of their own, and both
            // are given the window's one list. The pointer is read here, so TBMRUList1 has to be
            // set before the menus are built.
            auto* recent = new TTBMRUListItem(&owner);
            recent->SetMRUList(owner.TBMRUList1);
            open->Add(recent);
            parent.Add(open);
            break;
        }
        case TMenuNode::Submenu: {
            // The existing item joins its parent and is then filled from the node's own children,
            // so one call for the top level builds the whole depth, such as Export inside File.
            TTBCustomItem& submenu = *MainFormLink.Item(node.Item);
            parent.Add(&submenu);
            AddMenuNodes(owner, submenu, node.Children);
            break;
        }
        }
    }
}

} // namespace

// Makes the four docks along the edges of the window. The fifth is made apart, by
// CreateMiddleDock, because its parent is a panel and not the window itself. Both must have run
// before the toolbars are built.
void TMainForm::CreateDocks()
{
    auto makeDock = [this](const char* name, TTBDockPosition position, TWinControl* parent) {
        auto* dock = new TTBDock(this);
        dock->SetName(name);
        dock->SetParent(parent);
        dock->SetPosition(position);
        return dock;
    };
    TBDock_Top = makeDock("TBDock_Top", dpTop, this);
    TBDock_Bottom = makeDock("TBDock_Bottom", dpBottom, this);
    TBDock_Left = makeDock("TBDock_Left", dpLeft, this);
    TBDock_Right = makeDock("TBDock_Right", dpRight, this);
}

// Takes the bottom side of RzPanel_Fenetre, so that panel has to exist first. The default layout
// puts the effects and the track selector into this dock, which is why it must be there before
// CreateMenusAndToolbars runs.
void TMainForm::CreateMiddleDock()
{
    TBDock_Middle = new TTBDock(this);
    TBDock_Middle->SetName("TBDock_Middle");
    TBDock_Middle->SetParent(RzPanel_Fenetre);
    TBDock_Middle->SetPosition(dpBottom);
}

// The list is made anew from the members at each call. The callers use each entry without a test,
// so they may run only once all five docks have been created.
std::vector<TTBDock*> TMainForm::Docks() const
{
    return {TBDock_Top, TBDock_Left, TBDock_Right, TBDock_Bottom, TBDock_Middle};
}

// The value of the enumerator is the index. The cast holds because CreateMenusAndToolbars fills
// the array with TTBToolbar objects; until that method has made them there is no toolbar to ask
// for.
TTBToolbar* TMainForm::Toolbar(TMainToolbar toolbar) const
{
    return static_cast<TTBToolbar*>(toolbars[static_cast<std::size_t>(toolbar)]);
}

// The steps build on one another: the image lists, all the toolbars, their entries, the default
// layout, and last the popup menus. The docks have to exist by now, as do the actions and named
// items of MainFormLink. The entries are appended, so a second run would add them again.
void TMainForm::CreateMenusAndToolbars()
{
    TBImageList1 = new TTBImageList(this);
    TBImageList1->SetName("TBImageList1");
    // The language flags have a list of their own: the language submenu shows the current
    // language's flag, each of its entries its own, and the help language submenu the flag of the
    // help's language.
    ImageList_Drap = new TTBImageList(this);
    ImageList_Drap->SetName("ImageList_Drap");
    TBitmap flags;
    // A strip that cannot be loaded leaves the flag list without pictures, and the rest of the
    // window is still built.
    if (flags.LoadFromImageBytes(LanguageFlagStrip())) {
        ImageList_Drap->SetImagesBitmap(flags);
    }
    MainFormLink.Item(I::TBSI_Language)->SetImages(ImageList_Drap);
    MainFormLink.Item(I::TBSI_Language)->SetSubMenuImages(ImageList_Drap);
    MainFormLink.Item(I::TBSI_HelpLanguage)->SetImages(ImageList_Drap);

    // All the toolbars are made before one is shown, hidden or placed. Their handler reads the
    // visibility of many of them through SyncToolbarMenuChecks, so a change of visibility halfway
    // through this loop could reach for a toolbar that does not exist yet.
    for (std::size_t i = 0; i < MainToolbarCount; ++i) {
        auto* toolbar = new TTBToolbar(this);
        toolbar->SetName(ToolbarNames[i]);
        toolbar->SetImages(TBImageList1);
        toolbar->OnVisibleChanged = [this](TObject* sender) { ToolbarVisibleChanged(sender); };
        toolbar->SetSmoothDrag(false);
        toolbars[i] = toolbar;
    }
    // Only the effects and the track selector hide while another program is active.
    for (std::size_t i = 0; i < MainToolbarCount; ++i) {
        const auto which = static_cast<T>(i);
        Toolbar(which)->SetHideWhenInactive(which == T::TBToolbar_Effects ||
                                            which == T::TBToolbar_TrackSelector);
    }
    // The menu bar has its row to itself and no close button. It is also absent from
    // TaggedToolbars, so the commands that hide toolbars leave it alone.
    Toolbar(T::TBToolbar_MainMenu)->SetMenuBar(true);
    Toolbar(T::TBToolbar_MainMenu)->SetFullSize(true);
    Toolbar(T::TBToolbar_MainMenu)->SetCloseButton(false);
    Toolbar(T::TBToolbar_Standard)->SetDefaultDock(TBDock_Top);
    // The two bits joined together allow these toolbars the docks at the top and the bottom and
    // not those at the sides, which agrees with their default places in the top dock.
    for (const T toolbar : {T::TBToolbar_Play, T::TBToolbar_Fretboard, T::TBToolbar_Keyboard}) {
        Toolbar(toolbar)->SetDockableTo(DockableToBit(dpTop) | DockableToBit(dpBottom));
    }
    AddMenuNodes(*this, *Toolbar(T::TBToolbar_MainMenu)->Items(), MenuBarNodes());
    for (const TToolbarLayout& layout : ToolbarLayouts()) {
        AddMenuNodes(*this, *Toolbar(layout.Toolbar)->Items(), layout.Nodes);
    }
    // The fretboard and keyboard views show only when asked for, and close from their grip.
    for (const T toolbar : {T::TBToolbar_Fretboard, T::TBToolbar_Keyboard}) {
        // This lasts through the default placement below, because SetAllToolbarsVisible reaches
        // only the tagged toolbars and these two are not among them.
        Toolbar(toolbar)->SetVisible(false);
        Toolbar(toolbar)->SetCloseButtonWhenDocked(true);
        Toolbar(toolbar)->SetResizable(false);
    }
    PlaceToolbarsByDefault();

    // Its entries are items of their own, bound to the same actions as those in the View menu, so
    // a check set on an action serves both menus. The one popup is shared by all five docks.
    PopMn_ToolBars = new TTBPopupMenu(this);
    PopMn_ToolBars->SetName("PopMn_ToolBars");
    PopMn_ToolBars->SetImages(TBImageList1);
    AddMenuNodes(*this, *PopMn_ToolBars->Items(), ToolbarMenuNodes);
    for (TTBDock* dock : Docks()) {
        dock->SetPopupMenu(PopMn_ToolBars);
    }
    CreateScorePopup();
}

// Builds the popup menu of the score: the fret submenu first, then a flat list of commands. It
// uses the image list made at the start of CreateMenusAndToolbars, so it has to come after that.
// PaintBox_PartitionMouseUp adjusts the menu each time before showing it.
void TMainForm::CreateScorePopup()
{
    PopMn_ZoneSaisie = new TTBPopupMenu(this);
    PopMn_ZoneSaisie->SetName("PopMn_ZoneSaisie");
    PopMn_ZoneSaisie->SetImages(TBImageList1);
    TTBCustomItem& frets = *MainFormLink.Item(I::TBSubmenuItem_Notes);
    PopMn_ZoneSaisie->Items()->Add(&frets);
    // Frets 0 to 30 make thirty-one entries. The name is padded to two digits, giving NoteNum_07
    // and NoteNum_12, while the caption and the tag hold the plain number.
    for (int fret = 0; fret <= 30; ++fret) {
        auto* item = new TTBItem(this);
        item->SetName("NoteNum_" + std::string(fret < 10 ? "0" : "") + std::to_string(fret));
        item->SetCaption(std::to_string(fret));
        item->SetTag(fret);
        // The value is a whole fret, not one typed digit.
        item->OnClick = [](TObject* sender) {
            // The fret comes from the tag of the entry that was chosen, so one handler without
            // captures does for them all. CurrentScore is looked up at the click and not when the
            // menu is built, so the entry acts on whichever score is current by then.
            CurrentScore->EnterFret(static_cast<TComponent*>(sender)->Tag(), true);
        };
        frets.Add(item);
    }
    // Commands from several menus stand side by side here. Bar_Insert and Marker_Ajouter are the
    // kind of pair that TellEntriesApart rewords when their captions read the same.
    AddMenuNodes(*this, *PopMn_ZoneSaisie->Items(),
                 {Sep(), Cmd(A::Bar_Insert), Cmd(A::Edition_Couper), Cmd(A::Edition_Copier),
                  Cmd(A::Edition_Coller), Sep(), Cmd(A::Bar_Clear), Sep(), Cmd(A::Marker_Ajouter),
                  Cmd(A::Edition_Inserer_MixTableChange), Cmd(A::Accord_Diagramme), Cmd(A::Accord_Texte),
                  Sep(), Cmd(A::Lecture_JouerMesureEC)});
}

// Shows the score's menu when the right button is released, unless the score is playing. The
// method does not move the cursor: whether the fret list shows goes by the cursor's string number,
// not by X and Y.
void TMainForm::PaintBox_PartitionMouseUp(TMouseButton Button, int X, int Y)
{
    if (Button != mbRight || IsPlaying()) {
        return;
    }
    // The fret list serves a note on a string only.
    MainFormLink.Item(I::TBSubmenuItem_Notes)->SetVisible(CurrentScore->CursorStringNumber > 0);
    // The captions follow the language chosen since the last time.
    TellEntriesApart(*PopMn_ZoneSaisie->Items());
    // The mouse event gives a point relative to the paint box, while the popup needs one on the
    // screen.
    const TPoint at = PaintBox_Partition->ClientToScreen(Point(X, Y));
    PopMn_ZoneSaisie->Popup(at.X, at.Y);
}

// Restores the layout of DefaultPlaces, both at creation and on command. The tagged toolbars all
// become visible, but the fretboard and keyboard toolbars only move to their places and stay shown
// or hidden as they were. Between BeginUpdate and EndUpdate the docks put off their arranging, so
// moving fourteen toolbars does not rearrange the window at each step.
void TMainForm::PlaceToolbarsByDefault()
{
    for (TTBDock* dock : Docks()) {
        dock->BeginUpdate();
    }
    // This call has a BeginUpdate and EndUpdate of its own on the same docks, nested inside the
    // pair here, so each dock gets two of both in balance.
    SetAllToolbarsVisible(true);
    for (const TToolbarPlace& place : DefaultPlaces) {
        TTBToolbar& toolbar = *Toolbar(place.Toolbar);
        // The dock comes first because row and place count within the current dock. The play
        // toolbar, for example, goes to the top dock, row 1, place 1, beside the standard toolbar
        // at place 0 of that row.
        toolbar.SetCurrentDock(place.Middle ? TBDock_Middle : TBDock_Top);
        toolbar.SetDockRow(place.Row);
        toolbar.SetDockPos(place.Pos);
    }
    for (TTBDock* dock : Docks()) {
        dock->EndUpdate();
    }
}

// Reaches the eleven tagged toolbars only; the menu bar and the fretboard and keyboard toolbars
// keep their state. The checks in the menus are not set here but follow through the
// OnVisibleChanged handler of each toolbar.
void TMainForm::SetAllToolbarsVisible(bool visible)
{
    for (TTBDock* dock : Docks()) {
        dock->BeginUpdate();
    }
    for (TMainToolbar toolbar : TaggedToolbars) {
        Toolbar(toolbar)->SetVisible(visible);
    }
    for (TTBDock* dock : Docks()) {
        dock->EndUpdate();
    }
}

// Copies state one way, from the toolbars to the checks of their actions, so the toolbar decides
// when the two differ. It relies on TaggedToolbars and ToolbarVisibilityActions having the same
// length and order. FormActivate calls it as well, and calling it again with nothing changed gives
// the same checks.
void TMainForm::SyncToolbarMenuChecks()
{
    for (std::size_t i = 0; i < std::size(TaggedToolbars); ++i) {
        MainFormLink.Action(ToolbarVisibilityActions[i])->SetChecked(Toolbar(TaggedToolbars[i])->Visible());
    }
    MainFormLink.Action(A::Affichage_ToolBar_FretBoard)
        ->SetChecked(Toolbar(T::TBToolbar_Fretboard)->Visible());
    MainFormLink.Action(A::Affichage_ToolBar_KeyBoard)->SetChecked(Toolbar(T::TBToolbar_Keyboard)->Visible());
}

// Serves as the OnVisibleChanged handler of every main toolbar. The checks are all refreshed,
// whichever toolbar sent the event; only the two view toolbars need more done for them.
void TMainForm::ToolbarVisibleChanged(TObject* sender)
{
    SyncToolbarMenuChecks();
    // A view builds its picture only while its toolbar shows: the window's creation prepares it
    // hidden, and the saved layout showing its toolbar at start is what gives it its picture then.
    if (sender == Toolbar(T::TBToolbar_Fretboard) && FretBoard && FretBoard->IsShown()) {
        // FormClose deletes the view and sets the pointer to null, and the test above then lets a
        // late event pass. The redraw comes last, so that it draws what the two calls before it
        // have set up. The keyboard view below follows the same steps.
        FretBoard->PrepareView();
        FretBoard->CollectBeatNotes();
        FretBoard->Redraw();
    }
    if (sender == Toolbar(T::TBToolbar_Keyboard) && KeyBoard && KeyBoard->IsShown()) {
        KeyBoard->PrepareView();
        KeyBoard->CollectBeatNotes();
        KeyBoard->Redraw();
    }
}

// Accepts 3 or 4. Another number, or a strip that cannot be loaded, leaves the pictures in use as
// they are. The Affichage_FS3Buttons command passes 3 when it is checked and 4 when it is not.
void TMainForm::SetToolbarImageSet(int set)
{
    if (set != 3 && set != 4) {
        return;
    }
    TBitmap strip;
    // Pixel rows count from 0, so the bottom one is the height less one: row 15 in a strip 16
    // pixels high.
    if (strip.LoadFromImageBytes(ActionImageStrip(set))) {
        // The program's strips mark their ground by the colour of their bottom-left pixel; the
        // default mask colour would cut out the arrows of the bar navigation pictures.
        TBImageList1->SetImagesBitmapMaskColor(strip.Canvas().Pixels(0, strip.Height() - 1));
        TBImageList1->SetImagesBitmap(strip);
    }
}

// Connects the toolbar commands to what they do. The handlers look up their toolbar when they run,
// not when they are attached.
void TMainForm::AttachToolbarCommands()
{
    for (TMainAction action : ToolbarVisibilityActions) {
        AttachAction(action, [this](TObject* sender) {
            // One handler serves all eleven actions and tells them apart by tag. Tags count from 1
            // and the array from 0, hence the minus one: tag 7 gives TaggedToolbars[6], the
            // effects toolbar. With a tag outside 1 to 11 the command does nothing, which keeps
            // the index inside the array.
            const int tag = static_cast<TComponent*>(sender)->Tag();
            if (tag >= 1 && tag <= static_cast<int>(std::size(TaggedToolbars))) {
                TTBToolbar& toolbar = *Toolbar(TaggedToolbars[tag - 1]);
                toolbar.SetVisible(!toolbar.Visible());
            }
        });
    }
    for (auto [action, view] : {std::pair{A::Affichage_ToolBar_FretBoard, T::TBToolbar_Fretboard},
                                std::pair{A::Affichage_ToolBar_KeyBoard, T::TBToolbar_Keyboard}}) {
        // The identifier is copied into the lambda, so the handler keeps its own value after the
        // loop has moved on and ended.
        AttachAction(action, [this, view = view](TObject*) {
            TTBToolbar& toolbar = *Toolbar(view);
            toolbar.SetVisible(!toolbar.Visible());
            SyncToolbarMenuChecks();
        });
    }
    AttachAction(A::Affichage_ToolBar_All, [this](TObject*) { SetAllToolbarsVisible(true); });
    AttachAction(A::Affichage_ToolBar_None, [this](TObject*) { SetAllToolbarsVisible(false); });
    AttachAction(A::Affichage_ToolBar_DefaultPosition, [this](TObject*) { PlaceToolbarsByDefault(); });
    // The check is flipped first, then stored in the settings and used to pick the pictures, so
    // the three agree. From unchecked, one click sets FS3Buttons to true and asks for set 3; the
    // next sets it to false and asks for set 4.
    AttachAction(A::Affichage_FS3Buttons, [this](TObject* sender) {
        TAction& action = *static_cast<TAction*>(sender);
        action.SetChecked(!action.Checked());
        Config->FS3Buttons = action.Checked();
        SetToolbarImageSet(action.Checked() ? 3 : 4);
    });
}
