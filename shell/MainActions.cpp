/*
 * Builds the main window's commands from two constant tables, one of actions and one of named
 * toolbar and menu items. CreateMainActions walks the action table first, making each list when a
 * row first names it, then walks the item table and links items to the actions just made. The
 * table order carries meaning, because the returned lists and the actions in them are searched for
 * shortcuts in that order. The actions leave here without handlers; AttachAction supplies one for
 * a given action afterwards, reaching it through MainFormLink.
 */
#include "shell/MainActions.h"

#include "platform/ui/ActnList.h"
#include "platform/ui/VirtualKeys.h"
#include "score/Variables.h"
#include "shell/ActionImages.h"
#include "toolbars/TB2Item.h"

#include <map>
#include <optional>
#include <string>

namespace {

using A = TMainAction;
using I = TMainItem;

// One row describes one action, filled in by position. The last four columns may be left out, but
// setting a late one means spelling out those before it: Tempo_Coef050 writes 0, 50, "", true only
// to reach Checked. Put a new column at the end with a default, or the existing rows would shift
// their values into the wrong fields.
struct TActionRow
{
    // Name of the list the action joins, compared as text. A spelling that no earlier row used
    // creates a further list, so a typing slip gives an extra list rather than an error.
    const char* List;
    // A grouping inside the list, independent of it: ActionList_Fichier holds rows of Fichier,
    // Options and Aide. The rows of ActionList_Note leave it empty.
    const char* Category;
    TMainAction Name;
    // An ampersand marks the access letter of a menu text and a doubled one shows a single
    // ampersand, so "Reset Menu && Toolbar Positions" displays just one. An accented letter is
    // written as an escape, which keeps the table independent of the encoding of the source file.
    const char* Caption;
    // 0 means no shortcut. Some hints name a key, such as "(+/-)" or "(Spacebar)", while this
    // column stays 0; such a key is not found through the action and needs handling elsewhere.
    TShortCut ShortCut = 0;
    // A number whose meaning depends on the group, so the same value recurs in different groups.
    // Durations count halvings from the quarter note: -2 is the whole note (four quarters), 0 the
    // quarter, 1 the eighth, 4 the sixty-fourth. Tuplets carry their number, speed factors a
    // percentage (75 for x 0.75), and artificial harmonics 10 plus the semitones of the caption,
    // so +7 gives 17. The toolbar tags 1 to 11 equal the places of those toolbars in TMainToolbar,
    // so reordering that enumeration affects these rows too.
    int Tag = 0;
    const char* Hint = "";
    // The state at start, before any settings are applied here. Where an option is one of a set,
    // the rows have to agree: Tempo_Coef050 is the checked speed factor, and the caption of
    // Tempo_Coef, "x 0.50", shows the same value, so change the two together.
    bool Checked = false;
};

// The virtual-key code of a letter key equals the character code of its capital, so the cast is
// the whole conversion: 'L' gives 76. Pass capitals only, since a small letter lands on another
// key: 'p' is 112, which is the code of F1.
constexpr TShortCut Key(char letter)
{
    // The result holds no modifier. Rows add scCtrl or scShift to it, each at most once, because
    // these are flags combined by addition. The same key can thus serve several actions: Insert
    // alone, with Ctrl, with Shift and with both are four different commands in the table.
    return static_cast<TShortCut>(letter);
}

// The rows in the order of their lists, each list in its own order, which is the order shortcuts are
// looked up in.
const TActionRow ActionRows[] = {
    {"ActionList_Duree", "Duree_Accord", A::Duree_Accord_Ronde, "Whole Note", 0, -2,
     "Beat Duration: Whole Note (+/-)"},
    {"ActionList_Duree", "Duree_Accord", A::Duree_Accord_Blanche, "Half Note", 0, -1,
     "Beat Duration: Half Note (+/-)"},
    {"ActionList_Duree", "Duree_Accord", A::Duree_Accord_Noire, "Quarter Note", 0, 0,
     "Beat Duration: Quarter Note (+/-)"},
    {"ActionList_Duree", "Duree_Accord", A::Duree_Accord_Croche, "Eighth Note", 0, 1,
     "Beat Duration: Eighth Note (+/-)"},
    {"ActionList_Duree", "Duree_Accord", A::Duree_Accord_DCroche, "Sixteenth Note", 0, 2,
     "Beat Duration: Sixteenth Note (+/-)"},
    {"ActionList_Duree", "Duree_Accord", A::Duree_Accord_TCroche, "Thirty-second Note", 0, 3,
     "Beat Duration: Thirty-second Note (+/-)"},
    {"ActionList_Duree", "Duree_Accord", A::Duree_Accord_QCroche, "Sixty-fourth Note", 0, 4,
     "Beat Duration: Sixty-fourth Note (+/-)"},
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
     "Note Duration: Whole Note (Ctrl+'+/-')"},
    {"ActionList_Duree", "Duree_Note", A::Duree_Note_Blanche, "Half Note", 0, -1,
     "Note Duration: Half Note (Ctrl+'+/-')"},
    {"ActionList_Duree", "Duree_Note", A::Duree_Note_Noire, "Quarter Note", 0, 0,
     "Note Duration: Quarter Note (Ctrl+'+/-')"},
    {"ActionList_Duree", "Duree_Note", A::Duree_Note_Croche, "Eighth Note", 0, 1,
     "Note Duration: Eighth Note (Ctrl+'+/-')"},
    {"ActionList_Duree", "Duree_Note", A::Duree_Note_DCroche, "Sixteenth Note", 0, 2,
     "Note Duration: Sixteenth Note (Ctrl+'+/-')"},
    {"ActionList_Duree", "Duree_Note", A::Duree_Note_TCroche, "Thirty-second Note", 0, 3,
     "Note Duration: Thirty-second Note (Ctrl+'+/-')"},
    {"ActionList_Duree", "Duree_Note", A::Duree_Note_QCroche, "Sixty-fourth Note", 0, 4,
     "Note Duration: Sixty-fourth Note (Ctrl+'+/-')"},
    {"ActionList_Duree", "Duree_Note", A::Duree_Note_Pointe, "Dotted", 0, 0, "Dotted Note (Ctrl+*)"},
    {"ActionList_Duree", "Duree_Note", A::Duree_Note_XTuplet, "X-Tuplet", 0, 0, "X-Tuplet Note (Ctrl+/)"},
    {"ActionList_Duree", "Duree_Note", A::Duree_Note_Liee, "Link Note", Key('L')},
    {"ActionList_Duree", "Duree_Accord", A::Duree_Accord_Silence, "Rest", Key('R')},

    {"ActionList_Fichier", "Fichier", A::Fichier_Nouveau, "&New...", scCtrl + Key('N')},
    {"ActionList_Fichier", "Fichier", A::Fichier_Ouvrir, "&Open...", scCtrl + Key('O')},
    {"ActionList_Fichier", "Fichier", A::Fichier_Enregistrer, "&Save", scCtrl + Key('S')},
    {"ActionList_Fichier", "Fichier", A::Fichier_EnregistrerSous, "Save &As..."},
    {"ActionList_Fichier", "Fichier", A::Fichier_Proprietes, "&Information...", VK_F5},
    {"ActionList_Fichier", "Fichier", A::Fichier_Import_MIDI, "&MIDI..."},
    {"ActionList_Fichier", "Fichier", A::Fichier_Import_ASCII, "&ASCII Tab..."},
    {"ActionList_Fichier", "Fichier", A::Fichier_Export_MIDI, "&MIDI..."},
    {"ActionList_Fichier", "Fichier", A::Fichier_Export_FS220, "Fretscript 3.0 format..."},
    {"ActionList_Fichier", "Fichier", A::Fichier_Export_ASCII, "&ASCII Tab..."},
    {"ActionList_Fichier", "Fichier", A::Fichier_Imp_Config, "Print Set&up..."},
    {"ActionList_Fichier", "Fichier", A::Fichier_Imp_Apercu, "Print Previe&w..."},
    {"ActionList_Fichier", "Fichier", A::Fichier_Imprimer, "&Print...", scCtrl + Key('P')},
    {"ActionList_Fichier", "Fichier", A::Fichier_Quitter, "E&xit"},
    {"ActionList_Fichier", "Options", A::Options_Preferences, "Preferences...", VK_F7},
    {"ActionList_Fichier", "Fichier", A::Fichier_Parcourir, "&Browser...", scCtrl + Key('B')},
    {"ActionList_Fichier", "Fichier", A::Fichier_SearchOnTheWeb, "Search on the Web..."},
    {"ActionList_Fichier", "Fichier", A::Fichier_Export_WAVE, "WAVE File..."},
    {"ActionList_Fichier", "Fichier", A::Fichier_Export_BMP, "BMP Image File..."},
    {"ActionList_Fichier", "Options", A::Options_MIDISetup, "MIDI Setup..."},
    {"ActionList_Fichier", "Options", A::Options_WaveExportSetup, "WAVE Export Setup..."},
    {"ActionList_Fichier", "Options", A::Options_ControlVolume, "Volume Control..."},
    {"ActionList_Fichier", "Options", A::Options_LangueAide_US, "English", 0, 2},
    {"ActionList_Fichier", "Options", A::Options_LangueAide_FR, "Fran\u00E7ais", 0, 1},
    {"ActionList_Fichier", "Options", A::Options_LangueAide_DE, "Deutsch", 0, 3},
    {"ActionList_Fichier", "Aide", A::Aide_Index, "Index", VK_F1},
    {"ActionList_Fichier", "Aide", A::Aide_ZEDevore, "FS Online"},
    {"ActionList_Fichier", "Aide", A::Aide_Site, "Fretscript on the Web..."},
    {"ActionList_Fichier", "Aide", A::Aide_APropos, "APropos"},

    {"ActionList_Lecture", "Tempo", A::Tempo_Coef, "x 0.50", 0, 0, "Speed Factor"},
    {"ActionList_Lecture", "Lecture", A::Lecture_JouerPosEC, "&Play from the Current Position", 0, 1,
     "Play from the Current Position (Spacebar)"},
    {"ActionList_Lecture", "Lecture", A::Lecture_JouerDebut, "Play from the &Beginning", 0, 2,
     "Play from the Beginning (Spacebar)"},
    {"ActionList_Lecture", "Lecture", A::Lecture_JouerMesureEC, "Play the Current B&ar", 0, 3,
     "Play the Current Bar (Spacebar)"},
    {"ActionList_Lecture", "Lecture", A::Lecture_Stop, "&Stop", 0, 0, "Stop (Spacebar)"},
    {"ActionList_Lecture", "Lecture", A::Lecture_Debut, "Go to the Beginning", scCtrl + scShift + VK_LEFT},
    {"ActionList_Lecture", "Lecture", A::Lecture_Fin, "Go to the End", scCtrl + scShift + VK_RIGHT},
    {"ActionList_Lecture", "Lecture", A::Lecture_PasAPas_Ar, "Step Back"},
    {"ActionList_Lecture", "Lecture", A::Lecture_PasAPas_Av, "Step Forward"},
    {"ActionList_Lecture", "Lecture", A::Lecture_RetourRapide, "Fast Back"},
    {"ActionList_Lecture", "Lecture", A::Lecture_AvanceRapide, "Fast Forward"},
    {"ActionList_Lecture", "Lecture", A::Lecture_EnBoucle, "&Loop"},
    {"ActionList_Lecture", "Lecture", A::Lecture_Metronome, "M&etronome"},
    {"ActionList_Lecture", "Lecture", A::Lecture_CountDown, "Count Down"},
    {"ActionList_Lecture", "Lecture", A::Lecture_JouerPendantSaisie, "Play while Entering"},
    {"ActionList_Lecture", "Tempo", A::Tempo_Coef025, "x 0.25", 0, 25},
    {"ActionList_Lecture", "Tempo", A::Tempo_Coef050, "x 0.50", 0, 50, "", true},
    {"ActionList_Lecture", "Tempo", A::Tempo_Coef075, "x 0.75", 0, 75},
    {"ActionList_Lecture", "Tempo", A::Tempo_Coef125, "x 1.25", 0, 125},
    {"ActionList_Lecture", "Tempo", A::Tempo_Coef150, "x 1.50", 0, 150},
    {"ActionList_Lecture", "Tempo", A::Tempo_Coef175, "x 1.75", 0, 175},
    {"ActionList_Lecture", "Tempo", A::Tempo_Coef200, "x 2.00", 0, 200},
    {"ActionList_Lecture", "Tempo", A::Tempo_Tempo, "120", 0, 0, "Tempo"},
    {"ActionList_Lecture", "Lecture", A::Lecture_ActiverMidiIn, "MIDI Input Active"},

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
    {"ActionList_Affichage", "Affichage", A::Affichage_ResetToolBars, "Reset Menu && Toolbar Positions"},
    {"ActionList_Affichage", "Affichage", A::Affichage_CustomizeToolBars, "Customize Toolbars..."},
    {"ActionList_Affichage", "Affichage", A::Affichage_XPStyle, "Affichage_XPStyle"},
    {"ActionList_Affichage", "Affichage", A::Affichage_ToolBar_FretBoard, "Affichage_ToolBar_FretBoard"},
    {"ActionList_Affichage", "Affichage", A::Affichage_ToolBar_KeyBoard, "Affichage_ToolBar_KeyBoard"},
    {"ActionList_Affichage", "Affichage", A::Affichage_ToolBar_TBStandard, "Affichage_ToolBar_TBStandard", 0,
     1},
    {"ActionList_Affichage", "Affichage", A::Affichage_ToolBar_TBBar, "Affichage_ToolBar_TBBar", 0, 2},
    {"ActionList_Affichage", "Affichage", A::Affichage_ToolBar_TBNote, "Affichage_ToolBar_TBNote", 0, 3},
    {"ActionList_Affichage", "Affichage", A::Affichage_ToolBar_TBBeatDuration,
     "Affichage_ToolBar_TBBeatDuration", 0, 4},
    {"ActionList_Affichage", "Affichage", A::Affichage_ToolBar_TBNoteDuration,
     "Affichage_ToolBar_TBNoteDuration", 0, 5},
    {"ActionList_Affichage", "Affichage", A::Affichage_ToolBar_TBDynamic, "Affichage_ToolBar_TBDynamic", 0,
     6},
    {"ActionList_Affichage", "Affichage", A::Affichage_ToolBar_TBEffects, "Affichage_ToolBar_TBEffects", 0,
     7},
    {"ActionList_Affichage", "Affichage", A::Affichage_ToolBar_TBMarkers, "Affichage_ToolBar_TBMarkers", 0,
     8},
    {"ActionList_Affichage", "Affichage", A::Affichage_ToolBar_TBPlay, "Affichage_ToolBar_TBPlay", 0, 9},
    {"ActionList_Affichage", "Affichage", A::Affichage_ToolBar_TBView, "Affichage_ToolBar_TBView", 0, 10},
    {"ActionList_Affichage", "Affichage", A::Affichage_ToolBar_TBTrackselector,
     "Affichage_ToolBar_TBTrackselector", 0, 11},
    {"ActionList_Affichage", "Affichage", A::Affichage_ToolBar_All, "Affichage_ToolBar_All"},
    {"ActionList_Affichage", "Affichage", A::Affichage_ToolBar_None, "Affichage_ToolBar_None"},
    {"ActionList_Affichage", "Affichage", A::Affichage_ToolBar_DefaultPosition,
     "Affichage_ToolBar_DefaultPosition"},
    {"ActionList_Affichage", "Affichage", A::Affichage_FS3Buttons, "Affichage_FS3Buttons"},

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
    {"ActionList_Edition", "Piste", A::Track_First, "First", scCtrl + scShift + VK_UP},
    {"ActionList_Edition", "Piste", A::Track_Previous, "Previous", scCtrl + VK_UP},
    {"ActionList_Edition", "Piste", A::Track_GoToP, "<"},
    {"ActionList_Edition", "Piste", A::Track_Next, "Next", scCtrl + VK_DOWN},
    {"ActionList_Edition", "Piste", A::Track_GoToN, ">"},
    {"ActionList_Edition", "Piste", A::Track_Last, "Last", scCtrl + scShift + VK_DOWN},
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
    {"ActionList_Marker", "Marker", A::Marker_AllerPrec, "Previous", scShift + VK_LEFT},
    {"ActionList_Marker", "Marker", A::Marker_AllerSuiv, "Next", scShift + VK_RIGHT},
    // The handler of the go-to-marker items, which take its picture.
    {"ActionList_Marker", "Marker", A::Marker_AllerMarker, "", 0, 2},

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
    {"ActionList_Effets", "EffetNote", A::EffetNote_SlideOutDown, "Slide Out Downwards", 0, 3},
    {"ActionList_Effets", "EffetNote", A::EffetNote_SlideOutUp, "Slide Out Upwards", 0, 4},
    {"ActionList_Effets", "EffetNote", A::EffetNote_SlideIntoBelow, "Slide In from Below", 0, -1},
    {"ActionList_Effets", "EffetNote", A::EffetNote_SlideIntoAbove, "Slide In from Above", 0, -2},
    {"ActionList_Effets", "EffetNote", A::EffetNote_LetRing, "Let Ring", Key('I')},
    {"ActionList_Effets", "EffetNote", A::EffetNote_Staccato, "Staccato"},
    {"ActionList_Effets", "EffetNote", A::EffetNote_Sugeree, "Ghost Note", Key('O')},
    {"ActionList_Effets", "EffetNote", A::EffetNote_Accentued, "Accented Note"},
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

    {"ActionList_Tools", "Tools", A::Tools_CheckBarDuration, "Check Bar Duration", VK_F8},
    {"ActionList_Tools", "Tools", A::Tools_AssistantLetRing, "Let Ring Selector..."},
    {"ActionList_Tools", "Tools", A::Tools_AssistantPalmMute, "Palm Mute Selector..."},
    {"ActionList_Tools", "Tools", A::Tools_AssistantDynamic, "Tools_AssistantDynamic"},
    {"ActionList_Tools", "Tools", A::Tools_Transposer, "Transpose..."},
    {"ActionList_Tools", "Tools", A::Tools_Redecouper, "Tools_Redecouper"},
    {"ActionList_Tools", "Tools", A::Tools_CompleterReduire, "Tools_CompleterReduire"},
    {"ActionList_Tools", "Tools", A::Tools_PlacementAuto, "Tools_PlacementAuto"},
    {"ActionList_Tools", "Tools", A::Tools_PercussionAssistant, "Tools_PercussionAssistant"},
    {"ActionList_Tools", "Tools", A::Tools_SpeedTrainer, "Tools_SpeedTrainer", VK_F9},
    {"ActionList_Tools", "Tools", A::Tools_GuitarTuner, "Digital Guitar Tuner..."},
    {"ActionList_Tools", "Tools", A::Tools_Scales, "Scales..."},

    {"ActionList_Mesure", "Mesure", A::Mesure_KeySignature, "Key Signature..."},
    {"ActionList_Mesure", "Mesure", A::Mesure_Signature, "Time Signature..."},
    {"ActionList_Mesure", "Mesure", A::Mesure_RenvDeb, "Repeat Open"},
    {"ActionList_Mesure", "Mesure", A::Mesure_Repet, "Alternate Endings..."},
    {"ActionList_Mesure", "Mesure", A::Mesure_RenvFin, "Repeat Close..."},
    {"ActionList_Mesure", "Mesure", A::Mesure_DoubleBarre, "Double Bar"},
    {"ActionList_Mesure", "Mesure", A::Bar_First, "First", scCtrl + scShift + VK_LEFT},
    {"ActionList_Mesure", "Mesure", A::Bar_Previous, "Previous", scCtrl + VK_LEFT},
    {"ActionList_Mesure", "Mesure", A::Bar_GoTo, "Go To..."},
    {"ActionList_Mesure", "Mesure", A::Bar_Next, "Next", scCtrl + VK_RIGHT},
    {"ActionList_Mesure", "Mesure", A::Bar_Last, "Last", scCtrl + scShift + VK_RIGHT},

    {"ActionList_Note", "", A::Beat_Insert, "Insert Beat", VK_INSERT},
    {"ActionList_Note", "", A::Beat_Delete, "Delete Beat", scCtrl + VK_DELETE},
    {"ActionList_Note", "", A::Beat_CopyBeatToTheEnd, "Beat_CopyBeatToTheEnd", Key('C')},
    {"ActionList_Note", "", A::Beat_Link, "Link Beat", scCtrl + Key('L')},
    {"ActionList_Note", "", A::Note_MoveUp, "Note_MoveUp", scShift + VK_UP},
    {"ActionList_Note", "", A::Note_MoveDown, "Note_MoveDown", scShift + VK_DOWN},
    {"ActionList_Note", "", A::Note_NSUp, "One Semitone Up"},
    {"ActionList_Note", "", A::Note_NSDown, "One Semitone Down"},
};

// One row describes one named item that needs its own object. Members are initialised in the order
// of declaration, and the default of DropdownCombo reads Action, so Action has to stay declared
// before it.
struct TItemRow
{
    // Decides more than the component name: CreateMainActions compares it to choose between a
    // plain button and a submenu, and to pick the items that show text beside the picture.
    TMainItem Name;
    // Used only when the row has no action. Rows with an action leave it empty, and a text written
    // there would be ignored.
    const char* Caption;
    std::optional<TMainAction> Action = std::nullopt; // the action a drop-down button carries at first
    // A split button runs its action when pressed itself: every item that carries one at first,
    // and the note-duration button that gets one from the cursor.
    bool DropdownCombo = Action.has_value();
};

// The submenus and drop-down buttons whose picture or command follows the cursor, and the marker
// submenus.
const TItemRow ItemRows[] = {
    {I::TBSI_File, "File"},
    {I::TBSI_Bar, "Bar"},
    {I::TBSI_Track, "Track"},
    {I::TBSI_Note, "Note"},
    {I::TBSI_Effects, "Effects"},
    {I::TBSI_Markers, "Markers"},
    {I::TBSI_Tools, "Tools"},
    {I::TBSI_Sound, "Sound"},
    {I::TBSI_View, "View"},
    {I::TBSI_Options, "Options"},
    {I::TBSI_Help, "Help"},
    {I::TBSMI_Import, "Import"},
    {I::TBSMI_Export, "Export"},
    {I::TBSI_BeatDuration, "Beat Duration"},
    {I::TBSI_NoteDuration, "Note Duration"},
    {I::TBSI_Dynamic, "Dynamic"},
    {I::TBSI_LeftHandFingering, "Left Hand Fingering"},
    {I::TBSI_RightHandFingering, "Right Hand Fingering"},
    {I::TBSI_Harmonic, "Harmonic"},
    {I::TBSI_Slide, "Slide"},
    {I::TBSI_TremoloP, "Tremolo Picking"},
    {I::TBSI_GoToMarker, "Go To"},
    {I::TBSI_PlayFromMarker, "Play from the Marker"},
    {I::TBSI_MenusToolBars, "Menus && Toolbars"},
    {I::TBSI_Language, "Language"},
    {I::TBSI_HelpLanguage, "Help Language"},
    {I::TBSubmenuItem_Notes, "Note"},
    {I::TBSI_BTHarmonic, "", A::Effet_Note_Harmonic_Nat},
    {I::TBSI_BTTremoloP, "", A::EffetNote_TremoloP3},
    {I::TBS_BTLecture, "", A::Lecture_JouerPosEC},
    {I::TBSI_BTPlayFromMarker, "Play from the Marker"},
    {I::TBI_BTTempo, "", A::Tempo_Tempo},
    {I::TBI_CoefTempo, "", A::Tempo_Coef},
    {I::TBSI_BTDureeAccord, "", A::Duree_Accord_Triolet_3},
    {I::TBSI_BTNoteDuration, "Quarter Note", std::nullopt, true},
    {I::TBSI_BTDoigteMG, "", A::DoigteMG0},
    {I::TBSI_BTDoigteMD, "", A::DoigteMD0},
    {I::TBSI_BTGoToMarker, "Go To"},
    {I::TBI_BTLecture_PasAPas_Ar, "", A::Lecture_PasAPas_Ar},
    {I::TBI_BTLecture_PasAPas_Av, "", A::Lecture_PasAPas_Av},
};

} // namespace

// Call it once for an owner, since each call makes a complete new set of lists, actions and items
// under the same names. All of them are constructed with the owner given here, and this function
// deletes none of them; the returned vector holds plain pointers to the lists. The items are not
// returned, so a caller has to reach them through the owner or by name.
std::vector<TActionList*> CreateMainActions(TComponent& owner)
{
    // Keyed by the text of the name, so equal names in different rows meet in one list whatever
    // the addresses of their literals.
    std::map<std::string, TActionList*> lists;
    // Kept beside the map because the map sorts by name: iterating it would give
    // ActionList_Affichage first, whereas the table begins with ActionList_Duree. That order
    // settles shared shortcuts. Ctrl+Shift+Left belongs to both Lecture_Debut and Bar_First, and
    // since ActionList_Lecture comes before ActionList_Mesure, a search for the first enabled
    // match finds Lecture_Debut while it is enabled.
    std::vector<TActionList*> inOrder;
    // Lets the item loop find an action by its enumerator. It lives only as long as this call; the
    // actions themselves stay.
    std::map<TMainAction, TAction*> actions;
    for (const TActionRow& row : ActionRows) {
        // Looking up a new name inserts a null pointer, and the reference gives access to that
        // very slot. The assignment below therefore fills the map without a second lookup, and
        // later rows with the same name find the list there.
        TActionList*& list = lists[row.List];
        if (!list) {
            // Reached once for each distinct list name, at its first row. The rows of a list need
            // not stand together for this to work, but its place among the lists is fixed by that
            // first row.
            list = new TActionList(&owner);
            list->SetName(row.List);
            // Done only on creation, so a list appears once in the result however many rows it
            // has. The present table yields ten.
            inOrder.push_back(list);
        }
        auto* action = new TAction(&owner);
        // The name comes from the enumerator, not from a column of the table, so it cannot drift
        // from the identifier used in the code. The picture lookup below uses the same name.
        action->SetName(NameOf(row.Name));
        action->SetCategory(row.Category);
        action->SetCaption(row.Caption);
        action->SetHint(row.Hint);
        // Set as it stands, with no check for duplicates: two actions may share a shortcut, and
        // then the order of the lists and rows decides between them.
        action->SetShortCut(row.ShortCut);
        action->SetTag(row.Tag);
        action->SetChecked(row.Checked);
        // The picture is found by the action's name instead of a number in the table, so inserting
        // or moving a row does not disturb the pictures. Renaming an enumerator does affect the
        // lookup, and the picture table must follow.
        action->SetImageIndex(ActionImageIndex(NameOf(row.Name)));
        // The action enters its list with all its properties already in place. Because rows are
        // taken from top to bottom, moving a row within its list changes which action a shared
        // shortcut finds first.
        action->SetActionList(list);
        // An enumerator listed in two rows would leave only the later action here, and items would
        // link to that one.
        actions[row.Name] = action;
    }
    // Shown only while the cursor is on a drum track and nothing plays.
    TAction* percussion = actions.at(A::Tools_PercussionAssistant);
    // Checked and enabled say different things here: checked means the assistant is wanted,
    // enabled that it is currently possible. Starting with checked on and enabled off keeps it
    // hidden at first, yet lets it appear without a click once the action becomes enabled. This
    // overrides the unchecked default of its row.
    percussion->SetChecked(true);
    // The action table has no column for this state, so an action that must start disabled is
    // switched off after the loop, as here.
    percussion->SetEnabled(false);

    // This has to run after the action loop is complete, because a row may name an action from
    // anywhere in the other table.
    for (const TItemRow& row : ItemRows) {
        // Every named item is a submenu or drop-down button but the two step buttons and the tempo.
        const bool plain = row.Name == I::TBI_BTLecture_PasAPas_Ar ||
                           row.Name == I::TBI_BTLecture_PasAPas_Av || row.Name == I::TBI_BTTempo;
        // Held by the common base type, so that naming, linking and the display mode below are
        // written once for both kinds of item.
        TTBCustomItem* item = nullptr;
        if (plain) {
            // A plain button has no drop-down part, so the row's DropdownCombo is not used. It is
            // true for these three rows, since each carries an action, but has no effect on them.
            item = new TTBItem(&owner);
        } else {
            // The choice follows the enumerator and not the prefix of the name: TBI_CoefTempo
            // starts like the plain buttons but becomes a submenu, whose button carries the speed
            // factor. The variable keeps the derived type because the split setting is made on the
            // submenu before it is stored as a general item.
            auto* submenu = new TTBSubmenuItem(&owner);
            // TBSI_BTHarmonic, with an action, becomes a split button: pressing it runs
            // Effet_Note_Harmonic_Nat, and its arrow opens the choices. TBSI_BTPlayFromMarker has
            // none and gets false, so it only opens its menu. TBSI_BTNoteDuration has no action
            // yet but asks for true in its row, ready for the one it receives later.
            submenu->SetDropdownCombo(row.DropdownCombo);
            item = submenu;
        }
        item->SetName(NameOf(row.Name));
        if (row.Action) {
            // An action that has no row in the action table makes at() throw std::out_of_range, so
            // a missing row shows up at start instead of leaving a button that does nothing.
            item->SetAction(actions.at(*row.Action));
        } else {
            // Without an action there is nothing else to supply a text, so the row must give one.
            // For TBSI_BTNoteDuration it is the starting value, "Quarter Note".
            item->SetCaption(row.Caption);
        }
        // The tempo buttons show their numbers, the score's tempo and the speed factor, beside their
        // pictures.
        if (row.Name == I::TBI_BTTempo || row.Name == I::TBI_CoefTempo)
            item->SetDisplayMode(nbdmImageAndText);
    }
    // The two maps end here, but they hold only pointers, so the lists, actions and items they
    // refer to stay in existence.
    return inOrder;
}

// Connects a command to its code. The action is named by its enumerator, so callers need neither a
// pointer nor the text of the name. Call it only once the actions exist and MainFormLink can reach
// them, since the result of the lookup is used at once.
void AttachAction(TMainAction action, TNotifyEvent execute)
{
    // The assignment replaces the handler set before, so an action has one handler and the last
    // call decides. The parameter was taken by value and is not needed again, so it is moved in,
    // which spares a copy of whatever the handler captured.
    MainFormLink.Action(action)->OnExecute = std::move(execute);
}
