// The main window's translation: which item of which patch section becomes the caption or hint of
// which action, submenu or toolbar. The patch files are written against this order item by item, so
// the table below is a contract with every patch and must keep its numbers.

#include "shell/MainTranslation.h"

#include "midi/FS_MixTable.h"
#include "midi/uTableMixage.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/DrawText.h"
#include "score/Variables.h"
#include "shell/Main.h"
#include "shell/uConfig.h"
#include "shell/uRoutines.h"
#include "shell/uTraduction.h"
#include "toolbars/TB2Item.h"

#include <array>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using A = TMainAction;
using I = TMainItem;
using T = TMainToolbar;
using M = TMixerMenuItem;

// What a row does with its item's value, or with the texts the rows before it set.
enum class Code
{
    // The text is empty in most of these rows. It is used where one item serves several targets:
    // item 22 of "MN400_000" gives three captions that end in " (+5)", " (+7)" and " (+12)".
    C,              // caption = value + text
    CPlus,          // caption = value + "..."
    H,              // hint = value
    CH,             // caption and hint = value
    HC,             // the same as CH
    // The hint stays without the dots: a value "New" gives the hint "New" and the caption
    // "New...".
    HCPlus,         // hint = value, caption = value + "..."
    // This copies the composed caption, not the item's value, so a copy made after a CPlus row
    // ends in "..." as well. The row must therefore stand after the row it copies, with no other
    // caption row between them.
    CaptionCopied,  // caption = the caption the last caption row set
    // The row's own item plays no part in the result. Its number only records which item the
    // caption came from, so changing it alone changes nothing on the screen.
    HintIsCaption,  // hint = that caption + text
    SameHint,       // hint = the hint the last hint row composed
    // This lets a later section build on a caption that an earlier one set, when the section being
    // read has no item for it. The target must already have its caption in the current language.
    TakeCaption,    // that caption := the target's current caption
    // If the translation ends before "MN300_000", the two dotted actions keep these English hints.
    // Otherwise the TakeCaption group of that section overwrites them.
    FixedHint,      // hint = text, a fixed English text that the later sections replace
    DictionaryEntry // appends "text=value" to the message dictionary
};

// Selects the enum that a target's number belongs to, and with it the lookup that finds the
// object. The four enums number their members independently, so the number alone would be
// ambiguous.
enum class Kind
{
    // For rows that put text on no control, such as the DictionaryEntry rows, which write {} as
    // their target.
    None,
    Action,
    Item,
    Toolbar,
    MixerMenuItem
};

// A small value that can stand in the table before any window exists: it names an object by kind
// and number and holds no pointer to it. TargetTexts turns it into the object at the moment a text
// is set.
struct Target
{
    Kind kind = Kind::None;
    // The enum member as a plain number. It may be cast back only to the enum that the kind names.
    int id = 0;

    constexpr Target() = default;
    // These constructors are deliberately usable as implicit conversions: a table row writes just
    // the enum member, and its type picks the kind. Marking them explicit would stop the rows from
    // compiling.
    constexpr Target(A action) : kind(Kind::Action), id(static_cast<int>(action)) {}
    constexpr Target(I item) : kind(Kind::Item), id(static_cast<int>(item)) {}
    constexpr Target(T toolbar) : kind(Kind::Toolbar), id(static_cast<int>(toolbar)) {}
    constexpr Target(M item) : kind(Kind::MixerMenuItem), id(static_cast<int>(item)) {}
};

// In a row's text, "{item}" stands for the value of the row's second item, "{shift}" for the name
// of the shift key in the current language and "{own}" for the target's own caption.
struct Row
{
    // The item's number within the section being read, not across the whole patch. The rows are
    // filled by position, so the order of these fields is also the order of the values in each
    // table line.
    int item;
    Target target;
    Code code;
    // Must not be null, because Apply appends it to a string or builds a string from it. The empty
    // default suits the rows that need no text.
    const char* text = "";
    // Zero means that the row has no second item. A row whose text contains "{item}" has to give a
    // number here, as the tuplet rows do with 23 and 24.
    int secondItem = 0;
};

// The sections in the order they are read; each one's rows in patch order. A section that is missing
// ends the translation there, so its hook (what follows the section) is skipped too.
struct Section
{
    // The key under which PatchSection looks the section up, so it has to match the patch files
    // exactly.
    const char* name;
    std::vector<Row> rows;
    // Runs after the last row of the section, with that section still open for reading. Null means
    // that nothing follows.
    void (*after)(const PatchSection&) = nullptr;
};

// The help-language actions in the order of their submenu, which is also the order of its flags.
constexpr std::array<std::pair<A, int>, 3> HelpLanguageActions = {{
    {A::Options_LangueAide_US, HelpEnglish},
    {A::Options_LangueAide_FR, HelpFrench},
    {A::Options_LangueAide_DE, HelpGerman},
}};

// Hook of "MN_000". The section parameter goes unused and is there to fit the type of
// Section::after.
void TranslateFileDialogs(const PatchSection&)
{
    // The translation may run while there is no main window, in which case there are no dialogs to
    // give texts to.
    if (MainForm)
        MainForm->ApplyFileDialogTexts();
}

// The mixer's header texts, all 26 items of its section, some of which its menus' titles take too.
void TranslateMixer(const PatchSection& section)
{
    // The list counts from 0 and the patch from 1, so item n lands at index n - 1. Item 10, for
    // example, is texts[9], and the section's rows also make it the caption of
    // PopupMenu_Port_Titre.
    std::vector<std::string> texts;
    for (int item = 1; item <= 26; ++item)
        texts.push_back(section.Item(item));
    // The window can exist without its mixer, so both are tested before the texts are handed over
    // in one call.
    if (MainForm && MainForm->TableMixage)
        MainForm->TableMixage->SetTranslatedTexts(texts);
}

// A help language is offered only when its help is installed; without any help the help commands
// have nothing to open.
void ShowInstalledHelpLanguages(const PatchSection&)
{
    // This is the hook of the last section, so it runs only when every section before it was
    // found. With a shorter patch these actions keep the state they had.
    for (const auto& [action, language] : HelpLanguageActions) {
        if (TAction* helpAction = MainFormLink.Action(action)) {
            // Each language is tested by itself. With only the French help installed, the French
            // entry stays visible and enabled, and the English and German ones are hidden and
            // disabled.
            const bool installed = HelpFileExists(language);
            helpAction->SetEnabled(installed);
            helpAction->SetVisible(installed);
        }
    }
    // Asked once and used for the path, the index and the site's entry, so that the three agree
    // with each other.
    const bool anyHelp = AnyHelpFileExists();
    // An existing path is left alone as long as some help is installed, even if that help is in
    // another language.
    if (!anyHelp)
        HelpFilePath.clear();
    if (TAction* index = MainFormLink.Action(A::Aide_Index))
        index->SetEnabled(anyHelp);
    // Without a site named, the site's entry shows a page of the help.
    if (TAction* site = MainFormLink.Action(A::Aide_Site))
        site->SetEnabled(anyHelp || !WebSiteAddress().empty());
}

// The order of the sections matters as well as that of the rows, because a later row overwrites an
// earlier one for the same target. Bar_Insert takes its caption and hint from item 21 of "MN_000",
// then a new hint from item 4 of "MN400_000". A patch that ends before "MN400_000" keeps the first
// hint. Rows with "{own}" or TakeCaption also read captions that "MN_000" has set.
const std::vector<Section>& Sections()
{
    // Built on the first call and kept for the life of the program. The rows hold enum members and
    // string literals, nothing that depends on the language, so the same table serves each
    // translation.
    static const std::vector<Section> sections = {
        {"DLG_DYNA_000",
         {
             {2, A::Dynamic_SetDefault, Code::C},
             {3, A::Dynamic_SetDefault, Code::H},
             {4, A::Dynamic_Accord, Code::C},
             {5, A::Dynamic_Accord, Code::H},
         }},
        {"MN_000",
         {
             {1, I::TBSI_File, Code::C},
             {2, A::Fichier_Nouveau, Code::HCPlus},
             {3, A::Fichier_Ouvrir, Code::HCPlus},
             {4, A::Fichier_Parcourir, Code::CPlus},
             {5, A::Fichier_Enregistrer, Code::CH},
             {6, A::Fichier_EnregistrerSous, Code::CPlus},
             {8, A::Options_Preferences, Code::HCPlus},
             {9, I::TBSMI_Import, Code::C},
             {10, I::TBSMI_Export, Code::C},
             {11, A::Fichier_Import_MIDI, Code::CPlus},
             {11, A::Fichier_Export_MIDI, Code::CaptionCopied},
             {12, A::Fichier_Import_ASCII, Code::CPlus},
             {12, A::Fichier_Export_ASCII, Code::CaptionCopied},
             {13, A::Fichier_Imprimer, Code::HCPlus},
             {14, A::Fichier_Imp_Apercu, Code::HCPlus},
             {15, A::Fichier_Imp_Config, Code::CPlus},
             {16, A::Fichier_Quitter, Code::C},
             {18, A::Edition_Couper, Code::CH},
             {19, A::Edition_Copier, Code::CH},
             {20, A::Edition_Coller, Code::CH},
             {21, A::Bar_Insert, Code::CH},
             {22, A::Bar_Clear, Code::HCPlus},
             {23, A::Edition_Inserer_MixTableChange, Code::HCPlus},
             {24, I::TBSI_Track, Code::C},
             {25, I::TBSI_Bar, Code::C},
             {26, A::Bar_First, Code::C},
             {28, A::Bar_Previous, Code::C},
             {32, A::Bar_Next, Code::C},
             {34, A::Bar_Last, Code::C},
             {36, A::Mesure_Signature, Code::HCPlus},
             {38, A::Mesure_RenvDeb, Code::HC},
             {39, A::Mesure_RenvFin, Code::HCPlus},
             {40, A::Mesure_Repet, Code::HCPlus},
             {41, I::TBSI_Note, Code::C},
             {41, I::TBSubmenuItem_Notes, Code::CaptionCopied},
             {42, A::Duree_Note_Ronde, Code::C},
             {42, A::Duree_Accord_Ronde, Code::CaptionCopied},
             {43, A::Duree_Note_Blanche, Code::C},
             {43, A::Duree_Accord_Blanche, Code::CaptionCopied},
             {44, A::Duree_Note_Noire, Code::C},
             {44, A::Duree_Accord_Noire, Code::CaptionCopied},
             {45, A::Duree_Note_Croche, Code::C},
             {45, A::Duree_Accord_Croche, Code::CaptionCopied},
             {45, A::EffetNote_TremoloP1, Code::CaptionCopied},
             {46, A::Duree_Note_DCroche, Code::C},
             {46, A::Duree_Accord_DCroche, Code::CaptionCopied},
             {46, A::EffetNote_TremoloP2, Code::CaptionCopied},
             {47, A::Duree_Note_TCroche, Code::C},
             {47, A::Duree_Accord_TCroche, Code::CaptionCopied},
             {47, A::EffetNote_TremoloP3, Code::CaptionCopied},
             {48, A::Duree_Note_QCroche, Code::C},
             {48, A::Duree_Accord_QCroche, Code::CaptionCopied},
             {49, A::Duree_Note_Pointe, Code::C},
             {49, A::Duree_Accord_Pointe, Code::CaptionCopied},
             {49, A::Duree_Note_Pointe, Code::FixedHint, "Dotted Note (Ctrl+*)"},
             {49, A::Duree_Accord_Pointe, Code::FixedHint, "Dotted Beat (*)"},
             {50, A::Accord_Diagramme, Code::HCPlus},
             {51, A::Accord_Texte, Code::HCPlus},
             {52, A::EffetNote_DeadNote, Code::HC},
             {53, A::Duree_Accord_Silence, Code::HC},
             {56, A::Beat_Insert, Code::HC},
             {57, A::Beat_Delete, Code::HC},
             {58, A::Beat_CopyBeatToTheEnd, Code::C},
             {59, A::Note_MoveUp, Code::CH},
             {61, A::Note_MoveDown, Code::CH},
             {63, I::TBSI_Effects, Code::C},
             {70, A::EffetNote_LetRing, Code::HC},
             {71, A::EffetNote_Appogiature, Code::HCPlus},
             {72, A::EffetNote_Sugeree, Code::HC},
             {73, A::EffetNote_Vibrato, Code::HC},
             {76, A::EffetAccord_HarmN, Code::HC},
             {77, A::EffetAccord_HarmA, Code::HC},
             {78, A::EffetAccord_FadeIn, Code::HC},
             {79, A::EffetAccord_Tapping, Code::HC},
             {80, A::EffetAccord_Slap, Code::HC},
             {81, A::EffetAccord_Pop, Code::HC},
             {82, A::EffetAccord_BrushDown, Code::HCPlus},
             {83, A::EffetAccord_BrushUp, Code::HCPlus},
             {84, I::TBSI_Dynamic, Code::C},
             {86, A::Tools_Transposer, Code::CPlus},
             {87, A::Tools_Redecouper, Code::CPlus},
             {88, A::Tools_CompleterReduire, Code::C},
             {89, A::Tools_PlacementAuto, Code::CPlus},
             {90, A::Tools_AssistantLetRing, Code::CPlus},
             {91, A::Tools_CheckBarDuration, Code::CPlus},
             {93, A::Tools_PercussionAssistant, Code::CH},
             {94, A::Tools_SpeedTrainer, Code::CPlus},
             {95, I::TBSI_Sound, Code::C},
             {96, A::Lecture_JouerDebut, Code::C},
             {97, A::Lecture_JouerDebut, Code::H},
             {100, A::Lecture_JouerMesureEC, Code::C},
             {101, A::Lecture_JouerMesureEC, Code::H},
             {102, A::Lecture_Stop, Code::C},
             {103, A::Lecture_Stop, Code::H},
             {104, A::Lecture_EnBoucle, Code::HC},
             {105, A::Lecture_Metronome, Code::HC},
             {106, A::Lecture_JouerPendantSaisie, Code::C},
             {107, I::TBSI_View, Code::C},
             {109, A::Affichage_MontrerLetRing, Code::C},
             {110, A::Affichage_MontrerDynamique, Code::C},
             {111, I::TBSI_Language, Code::C},
             {112, I::TBSI_HelpLanguage, Code::C},
             {113, I::TBSI_Help, Code::C},
             {114, A::Aide_Index, Code::C},
             {117, A::Aide_APropos, Code::CPlus},
         },
         TranslateFileDialogs},
        {"MIXT300_000",
         {
             {10, M::PopupMenu_Port_Titre, Code::C},
             {13, M::MainChannelSelection1, Code::C},
             {16, M::MainChannelSelection2, Code::C},
         },
         TranslateMixer},
        {"MN300_000",
         {
             {1, A::Fichier_Proprietes, Code::HCPlus},
             {2, A::Track_First, Code::C},
             {3, A::Track_Previous, Code::C},
             {4, A::Track_Next, Code::C},
             {5, A::Track_Last, Code::C},
             {8, A::Track_Properties, Code::CPlus},
             {9, A::Track_Properties, Code::H},
             {10, A::Track_Insert, Code::CPlus},
             {11, A::Track_Insert, Code::H},
             {12, A::Track_Remove, Code::C},
             {17, A::Beat_Link, Code::C},
             {18, A::Duree_Note_Liee, Code::CH},
             {19, I::TBSI_BeatDuration, Code::C},
             // Each duration button names its own duration after the group's name and before
             // its keys, so that no two buttons of a toolbar say the same.
             {19, A::Duree_Accord_Ronde, Code::HintIsCaption, ": {own} (+/-)"},
             {19, A::Duree_Accord_Blanche, Code::HintIsCaption, ": {own} (+/-)"},
             {19, A::Duree_Accord_Noire, Code::HintIsCaption, ": {own} (+/-)"},
             {19, A::Duree_Accord_Croche, Code::HintIsCaption, ": {own} (+/-)"},
             {19, A::Duree_Accord_DCroche, Code::HintIsCaption, ": {own} (+/-)"},
             {19, A::Duree_Accord_TCroche, Code::HintIsCaption, ": {own} (+/-)"},
             {19, A::Duree_Accord_QCroche, Code::HintIsCaption, ": {own} (+/-)"},
             {20, I::TBSI_NoteDuration, Code::C},
             {20, A::Duree_Note_Ronde, Code::HintIsCaption, ": {own} (Ctrl+'+/-')"},
             {20, A::Duree_Note_Blanche, Code::HintIsCaption, ": {own} (Ctrl+'+/-')"},
             {20, A::Duree_Note_Noire, Code::HintIsCaption, ": {own} (Ctrl+'+/-')"},
             {20, A::Duree_Note_Croche, Code::HintIsCaption, ": {own} (Ctrl+'+/-')"},
             {20, A::Duree_Note_DCroche, Code::HintIsCaption, ": {own} (Ctrl+'+/-')"},
             {20, A::Duree_Note_TCroche, Code::HintIsCaption, ": {own} (Ctrl+'+/-')"},
             {20, A::Duree_Note_QCroche, Code::HintIsCaption, ": {own} (Ctrl+'+/-')"},
             // The nine tuplets of the beat share one handler, and so one hint.
             {22, A::Duree_Note_XTuplet, Code::CH},
             {22, A::Duree_Accord_Triolet_3, Code::HintIsCaption, " {item} (/)", 23},
             {22, A::Duree_Accord_Triolet_5, Code::SameHint},
             {22, A::Duree_Accord_Triolet_6, Code::SameHint},
             {22, A::Duree_Accord_Triolet_7, Code::SameHint},
             {22, A::Duree_Accord_Triolet_9, Code::SameHint},
             {22, A::Duree_Accord_Triolet_10, Code::SameHint},
             {22, A::Duree_Accord_Triolet_11, Code::SameHint},
             {22, A::Duree_Accord_Triolet_12, Code::SameHint},
             {22, A::Duree_Accord_Triolet_13, Code::SameHint},
             {22, A::Duree_Note_XTuplet, Code::HintIsCaption, " {item} (Ctrl+/)", 24},
             // Both dotted hints are made of the dotted beat's caption, which "MN_000" set.
             {23, A::Duree_Accord_Pointe, Code::TakeCaption},
             {23, A::Duree_Accord_Pointe, Code::HintIsCaption, " {item} (*)", 23},
             {24, A::Duree_Note_Pointe, Code::HintIsCaption, " {item} (Ctrl+*)", 24},
             {25, A::EffetNote_BendType, Code::HCPlus},
             {26, I::TBSI_Markers, Code::C},
             {27, A::Marker_Ajouter, Code::H},
             {28, A::Marker_Ajouter, Code::CPlus},
             {29, A::Marker_Liste, Code::H},
             {30, A::Marker_Liste, Code::CPlus},
             {31, A::Marker_AllerPrec, Code::H},
             {32, A::Marker_AllerPrec, Code::C},
             {34, I::TBSI_GoToMarker, Code::C},
             {35, A::Marker_AllerSuiv, Code::H},
             {36, A::Marker_AllerSuiv, Code::C},
             {37, {}, Code::DictionaryEntry, "Gene-NoMarker"},
             {38, I::TBSI_PlayFromMarker, Code::C},
             {38, I::TBSI_BTPlayFromMarker, Code::CaptionCopied},
             {39, A::Lecture_JouerPosEC, Code::CH},
             {40, I::TBSI_Tools, Code::C},
             {41, A::Lecture_CountDown, Code::CH},
             {43, A::Affichage_Vue_Multipiste, Code::CH},
             {44, A::Affichage_Scrolling_Vertical, Code::CH},
             {45, A::Affichage_Scrolling_Horizontal, Code::CH},
             {46, A::Affichage_Esp_Regulier, Code::CH},
             {47, A::Affichage_PermuterVue, Code::CH},
             {49, T::TBToolbar_Standard, Code::C},
             {49, A::Affichage_ToolBar_TBStandard, Code::CaptionCopied},
             {50, T::TBToolbar_Bar, Code::C},
             {50, A::Affichage_ToolBar_TBBar, Code::CaptionCopied},
             {51, T::TBToolbar_Markers, Code::C},
             {51, A::Affichage_ToolBar_TBMarkers, Code::CaptionCopied},
             {52, T::TBToolbar_View, Code::C},
             {52, A::Affichage_ToolBar_TBView, Code::CaptionCopied},
             {53, T::TBToolbar_BeatDuration, Code::C},
             {53, A::Affichage_ToolBar_TBBeatDuration, Code::CaptionCopied},
             {54, T::TBToolbar_NoteDuration, Code::C},
             {54, A::Affichage_ToolBar_TBNoteDuration, Code::CaptionCopied},
             {55, T::TBToolbar_Play, Code::C},
             {55, A::Affichage_ToolBar_TBPlay, Code::CaptionCopied},
             {57, T::TBToolbar_Effects, Code::C},
             {57, A::Affichage_ToolBar_TBEffects, Code::CaptionCopied},
             {58, T::TBToolbar_Dynamic, Code::C},
             {58, A::Affichage_ToolBar_TBDynamic, Code::CaptionCopied},
             {59, A::Affichage_ToolBar_All, Code::C},
             {60, A::Affichage_ToolBar_None, Code::C},
             {61, A::Affichage_ToolBar_DefaultPosition, Code::C},
             {62, A::Options_MIDISetup, Code::CPlus},
             {62, M::PortsConfiguration, Code::CaptionCopied},
             {65, I::TBSI_Options, Code::C},
             {66, A::EffetNote_HOPO, Code::HC},
             {69, A::Tools_AssistantDynamic, Code::CPlus},
             {70, A::Lecture_Debut, Code::H},
             {71, A::Lecture_Fin, Code::H},
             {72, A::Lecture_RetourRapide, Code::H},
             {73, A::Lecture_AvanceRapide, Code::H},
             {74, A::Lecture_PasAPas_Ar, Code::H},
             {75, A::Lecture_PasAPas_Av, Code::H},
         }},
        {"DLG300_ZEDEVORE_000",
         {
             {1, A::Aide_ZEDevore, Code::C},
         }},
        {"MN400_000",
         {
             {3, A::Track_Remove, Code::H},
             {4, A::Bar_Insert, Code::H},
             {5, A::Edition_Couper, Code::H},
             {6, A::Edition_Copier, Code::H},
             {7, A::Edition_Coller, Code::H},
             {8, A::Bar_Clear, Code::H},
             {9, A::Mesure_KeySignature, Code::HCPlus},
             {10, A::Mesure_DoubleBarre, Code::H},
             {10, A::Mesure_DoubleBarre, Code::C},
             {11, A::Edition_Annuler, Code::CH},
             {12, A::Edition_Retablir, Code::CH},
             {13, A::Note_NSUp, Code::C},
             {13, A::Note_NSUp, Code::HintIsCaption, " ({shift}+'+')"},
             {14, A::Note_NSDown, Code::C},
             {14, A::Note_NSDown, Code::HintIsCaption, " ({shift}+'-')"},
             {15, I::TBSI_LeftHandFingering, Code::C},
             {15, A::DoigteMG0, Code::HintIsCaption},
             {15, A::DoigteMG1, Code::HintIsCaption},
             {15, A::DoigteMG2, Code::HintIsCaption},
             {15, A::DoigteMG3, Code::HintIsCaption},
             {15, A::DoigteMG4, Code::HintIsCaption},
             {16, I::TBSI_RightHandFingering, Code::C},
             {16, A::DoigteMD0, Code::HintIsCaption},
             {16, A::DoigteMD1, Code::HintIsCaption},
             {16, A::DoigteMD2, Code::HintIsCaption},
             {16, A::DoigteMD3, Code::HintIsCaption},
             {16, A::DoigteMD4, Code::HintIsCaption},
             {17, A::EffetAccord_PickStroke_Up, Code::CH},
             {18, A::EffetAccord_PickStroke_Down, Code::CH},
             {19, A::EffetNote_Accentued, Code::CH},
             {20, I::TBSI_Harmonic, Code::C},
             {21, A::Effet_Note_Harmonic_Nat, Code::CH},
             {22, A::Effet_Note_Harmonic_Art5, Code::C, " (+5)"},
             {22, A::Effet_Note_Harmonic_Art5, Code::HintIsCaption},
             {22, A::Effet_Note_Harmonic_Art7, Code::C, " (+7)"},
             {22, A::Effet_Note_Harmonic_Art7, Code::HintIsCaption},
             {22, A::Effet_Note_Harmonic_Art12, Code::C, " (+12)"},
             {22, A::Effet_Note_Harmonic_Art12, Code::HintIsCaption},
             {23, A::Effet_Note_Harmonic_Tap, Code::CH},
             {24, A::Effet_Note_Harmonic_Pitch, Code::CH},
             {25, A::Effet_Note_Harmonic_Semi, Code::CH},
             {26, A::EffetNote_BendType, Code::HCPlus},
             {27, A::EffetAccord_TremoloBar, Code::HCPlus},
             {28, I::TBSI_Slide, Code::C},
             {29, A::EffetNote_ShiftSlide, Code::C},
             {30, A::EffetNote_LegatoSlide, Code::C},
             {31, A::EffetNote_SlideIntoBelow, Code::C},
             {32, A::EffetNote_SlideIntoAbove, Code::C},
             {33, A::EffetNote_SlideOutDown, Code::C},
             {34, A::EffetNote_SlideOutUp, Code::C},
             {35, A::EffetAccord_WideVibrato, Code::C},
             {36, A::EffetNote_Trill, Code::HCPlus},
             {37, I::TBSI_TremoloP, Code::C},
             {37, A::EffetNote_TremoloP1, Code::HintIsCaption},
             {37, A::EffetNote_TremoloP2, Code::HintIsCaption},
             {37, A::EffetNote_TremoloP3, Code::HintIsCaption},
             {38, A::EffetNote_PM, Code::C},
             {39, A::EffetNote_Staccato, Code::C},
             {40, A::Tools_GuitarTuner, Code::C},
             {41, A::Tools_Scales, Code::C},
             {42, A::Tools_AssistantPalmMute, Code::CPlus},
             {43, A::Affichage_StandardNotation, Code::CH},
             {44, A::Affichage_ToolBar_FretBoard, Code::CH},
             {45, A::Affichage_ToolBar_KeyBoard, Code::CH},
             {46, I::TBSI_MenusToolBars, Code::C},
             {47, A::Affichage_CustomizeToolBars, Code::CPlus},
             {48, A::Affichage_ResetToolBars, Code::C},
             {49, A::Affichage_FS3Buttons, Code::C},
             {51, A::Fichier_Export_FS220, Code::CPlus},
             {52, A::Fichier_Export_WAVE, Code::CPlus},
             {53, A::Fichier_Export_BMP, Code::CPlus},
             {54, T::TBToolbar_MainMenu, Code::C},
             {55, T::TBToolbar_Note, Code::C},
             {55, A::Affichage_ToolBar_TBNote, Code::CaptionCopied},
             {56, T::TBToolbar_Fretboard, Code::C},
             {57, T::TBToolbar_Keyboard, Code::C},
             {58, T::TBToolbar_TrackSelector, Code::C},
             {58, A::Affichage_ToolBar_TBTrackselector, Code::CaptionCopied},
             {60, A::Options_ControlVolume, Code::CPlus},
             {61, A::Tempo_Tempo, Code::H},
             {62, A::Tempo_Coef, Code::H},
         }},
        {"DLG400_SEARCHONWEB_000",
         {
             {1, A::Fichier_SearchOnTheWeb, Code::CPlus},
         }},
        {"MI410_000",
         {
             {1, A::Lecture_ActiverMidiIn, Code::C},
             {2, {}, Code::DictionaryEntry, "Gene-CannotOpenMidiIn"},
         },
         ShowInstalledHelpLanguages},
    };
    return sections;
}

// Sets the caption and hint of whatever a row targets. Submenus have no hint of their own, and a
// target the window does not have (yet) is passed over.
class TargetTexts
{
public:
    // Copies the target and looks nothing up yet. Each method below finds the object anew, so an
    // instance never keeps a pointer to a control.
    explicit TargetTexts(Target target) : target(target) {}

    // The lookup depends on the kind: actions and items are reached through MainFormLink, toolbars
    // through the main window and the mixer's menu items through their own function. Each result
    // is tested for null before use, so a row for an absent object has no effect on the rows after
    // it.
    void SetCaption(const std::string& caption) const
    {
        switch (target.kind) {
        case Kind::Action:
            if (TAction* action = MainFormLink.Action(static_cast<A>(target.id)))
                action->SetCaption(caption);
            break;
        case Kind::Item:
            if (TTBCustomItem* item = MainFormLink.Item(static_cast<I>(target.id)))
                item->SetCaption(caption);
            break;
        case Kind::Toolbar:
            // Toolbars are asked of the window itself, so the window has to be tested before the
            // toolbar it returns.
            if (TControl* toolbar = MainForm ? MainForm->ToolbarControl(static_cast<T>(target.id)) : nullptr)
                toolbar->SetCaption(caption);
            break;
        case Kind::MixerMenuItem:
            if (TTBCustomItem* item = MixerMenuItem(static_cast<M>(target.id)))
                item->SetCaption(caption);
            break;
        // Nothing to caption. The case is written out so that the switch names each kind and a
        // compiler that checks enum switches can point out a new one.
        case Kind::None:
            break;
        }
    }

    // Only actions take a hint here. For an item, a toolbar or a mixer menu item the call does
    // nothing, so a hint code in such a row would be lost without a message.
    void SetHint(const std::string& hint) const
    {
        if (TAction* action = Action())
            action->SetHint(hint);
    }

    // Gives the caption as it is now, accelerator marks and dots included. A target that is no
    // action, or whose action is not found, gives an empty string: "{own}" then vanishes from a
    // hint, and TakeCaption empties the carried caption.
    std::string Caption() const
    {
        const TAction* action = Action();
        return action ? action->Caption() : std::string();
    }

private:
    // The kind is tested before the cast. Without that, the number of a toolbar or submenu would
    // be taken for some unrelated action.
    TAction* Action() const
    {
        return target.kind == Kind::Action ? MainFormLink.Action(static_cast<A>(target.id)) : nullptr;
    }

    Target target;
};

// The texts the rows of a section pass on to the rows after them.
struct Carried
{
    // Written by C, CPlus, CH, HC, HCPlus and TakeCaption. H, HintIsCaption and SameHint leave it
    // alone, which is why a whole run of hint rows can build on one group name.
    std::string caption;
    // Written by H, CH, HC, HCPlus and HintIsCaption. FixedHint bypasses it, so a fixed text is
    // not what a following SameHint would repeat.
    std::string hint;
};

// Returns only the part that follows the carried caption; Apply puts the two together. If item 19
// reads "Duration" and the button's caption is "Quarter", the text ": {own} (+/-)" becomes ":
// Quarter (+/-)" and the full hint "Duration: Quarter (+/-)".
std::string ComposedText(const Row& row, const PatchSection& section, const std::string& shiftKey,
                         const TargetTexts& target)
{
    // One replacement for each placeholder is enough, since no text in the table uses the same
    // placeholder twice.
    std::string text = ReplaceFirst(row.text, "{item}", section.Item(row.secondItem));
    // The caption is written for a menu and may mark an accelerator key, which has no place in the
    // middle of a hint. It is read from the target at this moment, so the row that sets it must
    // have run before.
    text = ReplaceFirst(text, "{own}", StripAccelerators(target.Caption()).text);
    return ReplaceFirst(text, "{shift}", shiftKey);
}

// Carries out one row. What it leaves in carried is input for the rows that follow, so rows cannot
// be moved, added or removed without looking at their neighbours.
void Apply(const Row& row, const PatchSection& section, const std::string& shiftKey, Carried& carried)
{
    const TargetTexts target(row.target);
    // Read for each row, though CaptionCopied, HintIsCaption, SameHint, TakeCaption and FixedHint
    // make no use of it.
    const std::string value = section.Item(row.item);
    switch (row.code) {
    case Code::C:
        // The added text becomes part of the carried caption. After the row for " (+5)", a
        // HintIsCaption row without text therefore gives a hint that ends in " (+5)" too.
        carried.caption = value + row.text;
        target.SetCaption(carried.caption);
        break;
    case Code::CPlus:
        carried.caption = value + "...";
        target.SetCaption(carried.caption);
        break;
    case Code::H:
        // The carried caption stays as it was, so a hint row may stand between a caption row and
        // the rows that use its caption.
        carried.hint = value;
        target.SetHint(value);
        break;
    case Code::CH:
    case Code::HC:
        carried.caption = carried.hint = value;
        target.SetCaption(value);
        target.SetHint(value);
        break;
    case Code::HCPlus:
        carried.hint = value;
        carried.caption = value + "...";
        target.SetHint(carried.hint);
        target.SetCaption(carried.caption);
        break;
    case Code::CaptionCopied:
        target.SetCaption(carried.caption);
        break;
    case Code::HintIsCaption:
        // Only the carried hint changes. If the composed text went into the carried caption as
        // well, the next button of the group would start with the name of the one before it.
        carried.hint = carried.caption + ComposedText(row, section, shiftKey, target);
        target.SetHint(carried.hint);
        break;
    case Code::SameHint:
        // Repeats the finished hint, second item and keys included. The eight tuplet rows after
        // Duree_Accord_Triolet_3 get its hint this way without composing it again.
        target.SetHint(carried.hint);
        break;
    case Code::TakeCaption:
        // Changes nothing on the target. It makes the dotted beat's caption the start of the two
        // dotted hints that follow, of which the second belongs to another action,
        // Duree_Note_Pointe.
        carried.caption = target.Caption();
        break;
    case Code::FixedHint:
        target.SetHint(row.text);
        break;
    case Code::DictionaryEntry:
        // Here the row's text is the key, not something to show: item 37 of "MN300_000" is entered
        // as "Gene-NoMarker=" followed by its value.
        LanguageDictionary.Add(std::string(row.text) + "=" + value);
        break;
    }
}

} // namespace

// A filter is a list of pairs, each a description, a bar and its patterns. This one has no bar at
// either end, so a caller that puts it after another pair must write the bar between them.
std::string AllFilesFilter()
{
    return Translate("Fichier-TousLesFichiers") + " (*.*)|*.*";
}

// The text is put together at each call and not stored here, so a caller that keeps the result has
// to ask again after a change of language.
std::string FileDialogFilter(TFileDialogKind kind)
{
    switch (kind) {
    case TFileDialogKind::OpenScore:
        // The extensions appear twice on purpose: in parentheses for the user to read, and after
        // the bar as the patterns that select files, with semicolons between them. All three score
        // extensions form one entry, so they are listed together.
        return Translate("Fichier-Fretscript") + " (*.fs4;*.fs3;*.fst)|*.fs4;*.fs3;*.fst|" + AllFilesFilter();
    case TFileDialogKind::SaveScore:
        // Saving offers a single format and no entry for all files, unlike opening.
        return Translate("Fichier-Fretscript") + " (*.fs4)|*.fs4";
    case TFileDialogKind::SaveScore300:
        return Translate("Fichier-Fretscript300") + " (*.fs3)|*.fs3";
    case TFileDialogKind::Midi:
        // Standard MIDI Files come named both ways.
        return Translate("Fichier-MIDI") + " (*.mid;*.midi)|*.mid;*.midi|" + AllFilesFilter();
    case TFileDialogKind::Ascii:
        return Translate("Fichier-ASCII") + " (*.tab)|*.tab|" + AllFilesFilter();
    case TFileDialogKind::Pdf:
        // The format's name is the whole description, so there is nothing to translate.
        return "PDF (*.pdf)|*.pdf";
    case TFileDialogKind::Bmp:
        return "BMP (*.bmp)|*.bmp";
    }
    // Reached only by a kind that has no case above; the result is then an empty filter.
    return {};
}

// Goes through the whole table from the top, and a change of language needs the whole pass. The
// hints of "MN300_000" contain captions set by "MN_000", so running the later section alone could
// mix two languages in one hint.
void TranslateMainWindow()
{
    // Fills "{shift}" in the hints of Note_NSUp and Note_NSDown: " ({shift}+'+')" becomes "
    // (Maj+'+')" in French and " (Shift+'+')" in any other language.
    const std::string shiftKey = CurrentLanguage == "Francais" ? "Maj" : "Shift";
    // Declared outside the loop, so the texts also outlive the section that set them. No section
    // in the table relies on that: each sets or takes a caption of its own before its first row
    // that uses the carried one.
    Carried carried;
    for (const Section& entry : Sections()) {
        const PatchSection section(entry.name);
        // Returns instead of going on to the next section. What the earlier sections set stays in
        // place, and the later targets keep the texts they had.
        if (!section.Found())
            return;
        for (const Row& row : entry.rows)
            Apply(row, section, shiftKey, carried);
        // Called only once all rows of the section are applied, so a hook finds their captions and
        // hints already set.
        if (entry.after)
            entry.after(section);
    }
}

// Sets the check marks of the help-language actions and the submenu's flag from HelpLanguage. It
// is not part of TranslateMainWindow, so it has to be called separately when the choice changes.
void UpdateHelpLanguageChecks()
{
    // Counts by index because the position in the array is also the number of the flag's image.
    // Reordering HelpLanguageActions without reordering the images would show the wrong flag.
    for (std::size_t flag = 0; flag < HelpLanguageActions.size(); ++flag) {
        const auto& [action, language] = HelpLanguageActions[flag];
        const bool chosen = HelpLanguage == language;
        // Each action is set both ways, checked or unchecked, so the mark of the previous choice
        // goes away in the same pass.
        if (TAction* helpAction = MainFormLink.Action(action))
            helpAction->SetChecked(chosen);
        // Only the chosen language sets the image: for HelpFrench, at position 1, the submenu gets
        // image 1. If HelpLanguage matches none of the three, all marks are cleared and the
        // submenu keeps the image it had.
        if (TTBCustomItem* submenu = MainFormLink.Item(I::TBSI_HelpLanguage); submenu && chosen)
            submenu->SetImageIndex(static_cast<int>(flag));
    }
}
