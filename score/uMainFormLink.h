/*
 * Gives the score code a handle on the main window that works the same with or without a window.
 * Four name lists are expanded into enumerations here and into component names in the
 * implementation, which ties each enumerator to a position in the vectors that Bind fills.
 * Requests take one of two paths: those on a listed part go through these vectors to the
 * component, while those that need the window's own code go through handlers which the window
 * assigns separately. Both paths end quietly when their target is absent, so callers need no test
 * of their own. Unbind clears both.
 */
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Declared without their headers because this header only passes pointers to them around. The
// implementation includes the full definitions, which it needs for its casts by type and for its
// calls, and so a change in the component headers does not recompile every user of the link.
class TAction;
class TComponent;
class TControl;
// Handed out by FontHolder as a pointer into a label of the window, so the label keeps ownership
// and a caller must not delete it.
class TFont;
class TLabel;
// Known here as a name only: the link stores a pointer to the recorder and calls nothing on it, so
// code that uses the recorder must include its real definition itself.
class TMMWaveRecorder;
// The class that each name in the paint box list must have in the window. A component with the
// right name but another class counts as missing.
class TPaintBox;
// The class looked for under the pane names. SetPaneCaption uses nothing of it but its caption, so
// panes of different derived classes can stand in one list.
class TRzCustomStatusPane;
// The class of the one part that is looked up by a constant, TrackPanelName, instead of through a
// list.
class TRzSizePanel;
// The three save dialogs share this class, so the compiler cannot notice two of them being
// assigned the wrong way round.
class TSaveDialog;
// The common class under which submenus and other toolbar items are held. A caller that needs what
// only a submenu offers has to cast the pointer returned by Item.
class TTBCustomItem;

// The parts of the main window that the score document, the painters and the command-availability
// rules reach, each family in one list. The list gives both the name used in code (an enumerator) and
// the component name the window creates, so a misspelt part fails to compile instead of being dropped.

// Every action of the main window, in the order of its action lists (the order shortcuts are looked up
// in) and of the rows within each list.
#define FRETSCRIPT_MAIN_ACTIONS(X)                                                                           \
    X(Duree_Accord_Ronde)                                                                                    \
    X(Duree_Accord_Blanche)                                                                                  \
    X(Duree_Accord_Noire)                                                                                    \
    X(Duree_Accord_Croche)                                                                                   \
    X(Duree_Accord_DCroche)                                                                                  \
    X(Duree_Accord_TCroche)                                                                                  \
    X(Duree_Accord_QCroche)                                                                                  \
    X(Duree_Accord_Pointe)                                                                                   \
    X(Duree_Accord_Triolet_3)                                                                                \
    X(Duree_Accord_Triolet_5)                                                                                \
    X(Duree_Accord_Triolet_6)                                                                                \
    X(Duree_Accord_Triolet_7)                                                                                \
    X(Duree_Accord_Triolet_9)                                                                                \
    X(Duree_Accord_Triolet_10)                                                                               \
    X(Duree_Accord_Triolet_11)                                                                               \
    X(Duree_Accord_Triolet_12)                                                                               \
    X(Duree_Accord_Triolet_13)                                                                               \
    X(Duree_Note_Ronde)                                                                                      \
    X(Duree_Note_Blanche)                                                                                    \
    X(Duree_Note_Noire)                                                                                      \
    X(Duree_Note_Croche)                                                                                     \
    X(Duree_Note_DCroche)                                                                                    \
    X(Duree_Note_TCroche)                                                                                    \
    X(Duree_Note_QCroche)                                                                                    \
    X(Duree_Note_Pointe)                                                                                     \
    X(Duree_Note_XTuplet)                                                                                    \
    X(Duree_Note_Liee)                                                                                       \
    X(Duree_Accord_Silence)                                                                                  \
    X(Fichier_Nouveau)                                                                                       \
    X(Fichier_Ouvrir)                                                                                        \
    X(Fichier_Enregistrer)                                                                                   \
    X(Fichier_EnregistrerSous)                                                                               \
    X(Fichier_Proprietes)                                                                                    \
    X(Fichier_Import_MIDI)                                                                                   \
    X(Fichier_Import_ASCII)                                                                                  \
    X(Fichier_Export_MIDI)                                                                                   \
    X(Fichier_Export_FS220)                                                                                  \
    X(Fichier_Export_ASCII)                                                                                  \
    X(Fichier_Imp_Config)                                                                                    \
    X(Fichier_Imp_Apercu)                                                                                    \
    X(Fichier_Imprimer)                                                                                      \
    X(Fichier_Quitter)                                                                                       \
    X(Options_Preferences)                                                                                   \
    X(Fichier_Parcourir)                                                                                     \
    X(Fichier_SearchOnTheWeb)                                                                                \
    X(Fichier_Export_WAVE)                                                                                   \
    X(Fichier_Export_BMP)                                                                                    \
    X(Options_MIDISetup)                                                                                     \
    X(Options_WaveExportSetup)                                                                               \
    X(Options_ControlVolume)                                                                                 \
    X(Options_LangueAide_US)                                                                                 \
    X(Options_LangueAide_FR)                                                                                 \
    X(Options_LangueAide_DE)                                                                                 \
    X(Aide_Index)                                                                                            \
    X(Aide_ZEDevore)                                                                                         \
    X(Aide_Site)                                                                                             \
    X(Aide_APropos)                                                                                          \
    X(Tempo_Coef)                                                                                            \
    X(Lecture_JouerPosEC)                                                                                    \
    X(Lecture_JouerDebut)                                                                                    \
    X(Lecture_JouerMesureEC)                                                                                 \
    X(Lecture_Stop)                                                                                          \
    X(Lecture_Debut)                                                                                         \
    X(Lecture_Fin)                                                                                           \
    X(Lecture_PasAPas_Ar)                                                                                    \
    X(Lecture_PasAPas_Av)                                                                                    \
    X(Lecture_RetourRapide)                                                                                  \
    X(Lecture_AvanceRapide)                                                                                  \
    X(Lecture_EnBoucle)                                                                                      \
    X(Lecture_Metronome)                                                                                     \
    X(Lecture_CountDown)                                                                                     \
    X(Lecture_JouerPendantSaisie)                                                                            \
    X(Tempo_Coef025)                                                                                         \
    X(Tempo_Coef050)                                                                                         \
    X(Tempo_Coef075)                                                                                         \
    X(Tempo_Coef125)                                                                                         \
    X(Tempo_Coef150)                                                                                         \
    X(Tempo_Coef175)                                                                                         \
    X(Tempo_Coef200)                                                                                         \
    X(Tempo_Tempo)                                                                                           \
    X(Lecture_ActiverMidiIn)                                                                                 \
    X(Affichage_Vue_Multipiste)                                                                              \
    X(Affichage_Scrolling_Vertical)                                                                          \
    X(Affichage_Scrolling_Horizontal)                                                                        \
    X(Affichage_Esp_Regulier)                                                                                \
    X(Affichage_Proportions_Strictes)                                                                        \
    X(Affichage_PermuterVue)                                                                                 \
    X(Affichage_MontrerDynamique)                                                                            \
    X(Affichage_MontrerLetRing)                                                                              \
    X(Affichage_StandardNotation)                                                                            \
    X(Affichage_ResetToolBars)                                                                               \
    X(Affichage_CustomizeToolBars)                                                                           \
    X(Affichage_XPStyle)                                                                                     \
    X(Affichage_ToolBar_FretBoard)                                                                           \
    X(Affichage_ToolBar_KeyBoard)                                                                            \
    X(Affichage_ToolBar_TBStandard)                                                                          \
    X(Affichage_ToolBar_TBBar)                                                                               \
    X(Affichage_ToolBar_TBNote)                                                                              \
    X(Affichage_ToolBar_TBBeatDuration)                                                                      \
    X(Affichage_ToolBar_TBNoteDuration)                                                                      \
    X(Affichage_ToolBar_TBDynamic)                                                                           \
    X(Affichage_ToolBar_TBEffects)                                                                           \
    X(Affichage_ToolBar_TBMarkers)                                                                           \
    X(Affichage_ToolBar_TBPlay)                                                                              \
    X(Affichage_ToolBar_TBView)                                                                              \
    X(Affichage_ToolBar_TBTrackselector)                                                                     \
    X(Affichage_ToolBar_All)                                                                                 \
    X(Affichage_ToolBar_None)                                                                                \
    X(Affichage_ToolBar_DefaultPosition)                                                                     \
    X(Affichage_FS3Buttons)                                                                                  \
    X(Edition_Annuler)                                                                                       \
    X(Edition_Retablir)                                                                                      \
    X(Edition_Couper)                                                                                        \
    X(Edition_Copier)                                                                                        \
    X(Edition_Coller)                                                                                        \
    X(Edition_Inserer_MixTableChange)                                                                        \
    X(Track_Properties)                                                                                      \
    X(Track_Insert)                                                                                          \
    X(Bar_Insert)                                                                                            \
    X(Bar_Clear)                                                                                             \
    X(Track_Remove)                                                                                          \
    X(Track_First)                                                                                           \
    X(Track_Previous)                                                                                        \
    X(Track_GoToP)                                                                                           \
    X(Track_Next)                                                                                            \
    X(Track_GoToN)                                                                                           \
    X(Track_Last)                                                                                            \
    X(Track_GoTo1)                                                                                           \
    X(Track_GoTo2)                                                                                           \
    X(Track_GoTo3)                                                                                           \
    X(Track_GoTo4)                                                                                           \
    X(Track_GoTo5)                                                                                           \
    X(Track_GoTo6)                                                                                           \
    X(Track_GoTo7)                                                                                           \
    X(Track_GoTo8)                                                                                           \
    X(Marker_Ajouter)                                                                                        \
    X(Marker_Liste)                                                                                          \
    X(Marker_AllerPrec)                                                                                      \
    X(Marker_AllerSuiv)                                                                                      \
    X(Marker_AllerMarker)                                                                                    \
    X(Dynamic_ppp)                                                                                           \
    X(Dynamic_pp)                                                                                            \
    X(Dynamic_p)                                                                                             \
    X(Dynamic_mp)                                                                                            \
    X(Dynamic_mf)                                                                                            \
    X(Dynamic_f)                                                                                             \
    X(Dynamic_ff)                                                                                            \
    X(Dynamic_fff)                                                                                           \
    X(Dynamic_Accord)                                                                                        \
    X(Dynamic_SetDefault)                                                                                    \
    X(DoigteMG0)                                                                                             \
    X(DoigteMG1)                                                                                             \
    X(DoigteMG2)                                                                                             \
    X(DoigteMG3)                                                                                             \
    X(DoigteMG4)                                                                                             \
    X(DoigteMD0)                                                                                             \
    X(DoigteMD1)                                                                                             \
    X(DoigteMD2)                                                                                             \
    X(DoigteMD3)                                                                                             \
    X(DoigteMD4)                                                                                             \
    X(EffetNote_BendType)                                                                                    \
    X(EffetNote_HOPO)                                                                                        \
    X(EffetNote_ShiftSlide)                                                                                  \
    X(EffetNote_LegatoSlide)                                                                                 \
    X(EffetNote_SlideOutDown)                                                                                \
    X(EffetNote_SlideOutUp)                                                                                  \
    X(EffetNote_SlideIntoBelow)                                                                              \
    X(EffetNote_SlideIntoAbove)                                                                              \
    X(EffetNote_LetRing)                                                                                     \
    X(EffetNote_Staccato)                                                                                    \
    X(EffetNote_Sugeree)                                                                                     \
    X(EffetNote_Accentued)                                                                                   \
    X(EffetNote_Vibrato)                                                                                     \
    X(EffetAccord_WideVibrato)                                                                               \
    X(EffetAccord_HarmN)                                                                                     \
    X(EffetAccord_HarmA)                                                                                     \
    X(EffetAccord_FadeIn)                                                                                    \
    X(EffetAccord_Tapping)                                                                                   \
    X(EffetAccord_Slap)                                                                                      \
    X(EffetAccord_Pop)                                                                                       \
    X(EffetNote_Appogiature)                                                                                 \
    X(EffetAccord_BrushUp)                                                                                   \
    X(EffetAccord_BrushDown)                                                                                 \
    X(EffetAccord_PickStroke_Up)                                                                             \
    X(EffetAccord_PickStroke_Down)                                                                           \
    X(EffetAccord_TremoloBar)                                                                                \
    X(EffetNote_PM)                                                                                          \
    X(EffetNote_Trill)                                                                                       \
    X(Effet_Note_Harmonic_Nat)                                                                               \
    X(Effet_Note_Harmonic_Art5)                                                                              \
    X(Effet_Note_Harmonic_Art7)                                                                              \
    X(Effet_Note_Harmonic_Art12)                                                                             \
    X(Effet_Note_Harmonic_Tap)                                                                               \
    X(Effet_Note_Harmonic_Pitch)                                                                             \
    X(Effet_Note_Harmonic_Semi)                                                                              \
    X(EffetNote_TremoloP1)                                                                                   \
    X(EffetNote_TremoloP2)                                                                                   \
    X(EffetNote_TremoloP3)                                                                                   \
    X(EffetNote_DeadNote)                                                                                    \
    X(Accord_Texte)                                                                                          \
    X(Accord_Diagramme)                                                                                      \
    X(Tools_CheckBarDuration)                                                                                \
    X(Tools_AssistantLetRing)                                                                                \
    X(Tools_AssistantPalmMute)                                                                               \
    X(Tools_AssistantDynamic)                                                                                \
    X(Tools_Transposer)                                                                                      \
    X(Tools_Redecouper)                                                                                      \
    X(Tools_CompleterReduire)                                                                                \
    X(Tools_PlacementAuto)                                                                                   \
    X(Tools_PercussionAssistant)                                                                             \
    X(Tools_SpeedTrainer)                                                                                    \
    X(Tools_GuitarTuner)                                                                                     \
    X(Tools_Scales)                                                                                          \
    X(Mesure_KeySignature)                                                                                   \
    X(Mesure_Signature)                                                                                      \
    X(Mesure_RenvDeb)                                                                                        \
    X(Mesure_Repet)                                                                                          \
    X(Mesure_RenvFin)                                                                                        \
    X(Mesure_DoubleBarre)                                                                                    \
    X(Bar_First)                                                                                             \
    X(Bar_Previous)                                                                                          \
    X(Bar_GoTo)                                                                                              \
    X(Bar_Next)                                                                                              \
    X(Bar_Last)                                                                                              \
    X(Beat_Insert)                                                                                           \
    X(Beat_Delete)                                                                                           \
    X(Beat_CopyBeatToTheEnd)                                                                                 \
    X(Beat_Link)                                                                                             \
    X(Note_MoveUp)                                                                                           \
    X(Note_MoveDown)                                                                                         \
    X(Note_NSUp)                                                                                             \
    X(Note_NSDown)

// The submenus and drop-down buttons whose picture or command follows the cursor, and the marker
// submenus, which follow the score's markers.
#define FRETSCRIPT_MAIN_ITEMS(X)                                                                             \
    X(TBSI_File)                                                                                             \
    X(TBSI_Bar)                                                                                              \
    X(TBSI_Track)                                                                                            \
    X(TBSI_Note)                                                                                             \
    X(TBSI_Effects)                                                                                          \
    X(TBSI_Markers)                                                                                          \
    X(TBSI_Tools)                                                                                            \
    X(TBSI_Sound)                                                                                            \
    X(TBSI_View)                                                                                             \
    X(TBSI_Options)                                                                                          \
    X(TBSI_Help)                                                                                             \
    X(TBSMI_Import)                                                                                          \
    X(TBSMI_Export)                                                                                          \
    X(TBSI_BeatDuration)                                                                                     \
    X(TBSI_NoteDuration)                                                                                     \
    X(TBSI_Dynamic)                                                                                          \
    X(TBSI_LeftHandFingering)                                                                                \
    X(TBSI_RightHandFingering)                                                                               \
    X(TBSI_Harmonic)                                                                                         \
    X(TBSI_Slide)                                                                                            \
    X(TBSI_TremoloP)                                                                                         \
    X(TBSI_GoToMarker)                                                                                       \
    X(TBSI_PlayFromMarker)                                                                                   \
    X(TBSI_MenusToolBars)                                                                                    \
    X(TBSI_Language)                                                                                         \
    X(TBSI_HelpLanguage)                                                                                     \
    X(TBSubmenuItem_Notes)                                                                                   \
    X(TBSI_BTHarmonic)                                                                                       \
    X(TBSI_BTTremoloP)                                                                                       \
    X(TBS_BTLecture)                                                                                         \
    X(TBSI_BTPlayFromMarker)                                                                                 \
    X(TBI_BTTempo)                                                                                           \
    X(TBI_CoefTempo)                                                                                         \
    X(TBSI_BTDureeAccord)                                                                                    \
    X(TBSI_BTNoteDuration)                                                                                   \
    X(TBSI_BTDoigteMG)                                                                                       \
    X(TBSI_BTDoigteMD)                                                                                       \
    X(TBSI_BTGoToMarker)                                                                                     \
    X(TBI_BTLecture_PasAPas_Ar)                                                                              \
    X(TBI_BTLecture_PasAPas_Av)

// The status bar's text panes.
#define FRETSCRIPT_STATUS_PANES(X)                                                                           \
    X(Status_Pos) X(Status_Time) X(Status_BarIs) X(Status_Track) X(Status_Title)

// The paint boxes the score asks to repaint.
#define FRETSCRIPT_MAIN_PAINT_BOXES(X)                                                                       \
    X(PaintBox_Partition) X(PaintBox_Orchestre_Droite) X(PaintBox_Orchestre_Droite_Entete)

// Turns a list entry into an enumerator and a comma, so X(Bar_First) becomes "Bar_First,". The
// comma after the last entry is legal in an enumeration. The macro is undefined again after the
// four enumerations, which keeps its name out of the files that include this one.
#define FRETSCRIPT_ENUMERATOR(name) name,
// The values count up from 0 in list order: Duree_Accord_Ronde is 0 and Duree_Accord_Blanche is 1.
// They serve as indexes and change as soon as an entry is inserted or moved, so an action that
// must be remembered outside the running program is better kept by its name, from NameOf.
enum class TMainAction
{
    // A new action needs one new row in the list and a TAction of exactly that name in the window.
    // The enumerator, the name and the slot in the link then follow without further code, but Bind
    // throws in a debug build until the window has the component.
    FRETSCRIPT_MAIN_ACTIONS(FRETSCRIPT_ENUMERATOR)
};
// A separate type from TMainAction although both count from 0: TBSI_File and Duree_Accord_Ronde
// are both 0, and the scoped enumerations keep one from being passed where the other is meant.
enum class TMainItem
{
    // Order has no effect on finding the items, since they are searched by name. It sets only
    // their values and the order in which AllOf returns them.
    FRETSCRIPT_MAIN_ITEMS(FRETSCRIPT_ENUMERATOR)
};
// Status_Pos is 0 and Status_Title is 4. The numbers are places in the list, not positions on the
// screen, so moving a pane in the window needs no change here.
enum class TStatusPane
{
    // The bar-state picture is not reached through these values: a caption goes to a pane with
    // SetPaneCaption, the picture through ShowBarState and its handler.
    FRETSCRIPT_STATUS_PANES(FRETSCRIPT_ENUMERATOR)
};
// A further family would need, besides its list and enumeration, a name array, a NameOf overload,
// an AllOf specialisation, a vector in the link and a line in Bind.
enum class TMainPaintBox
{
    // The names become both enumerators and strings, so each must be a valid C++ identifier and
    // unique within its list.
    FRETSCRIPT_MAIN_PAINT_BOXES(FRETSCRIPT_ENUMERATOR)
};
#undef FRETSCRIPT_ENUMERATOR

// The panel under the score that holds the multitrack overview and the mixer.
inline constexpr const char* TrackPanelName = "RzSizePanel_H";

// The quick-select actions of tracks 1 to 8.
inline constexpr std::array<TMainAction, 8> TrackQuickSelect = {
    TMainAction::Track_GoTo1, TMainAction::Track_GoTo2, TMainAction::Track_GoTo3, TMainAction::Track_GoTo4,
    TMainAction::Track_GoTo5, TMainAction::Track_GoTo6, TMainAction::Track_GoTo7, TMainAction::Track_GoTo8};

// The component name of a part, as the window names it.
const char* NameOf(TMainAction action);
// The overload is chosen by the enumeration's type at compile time, which lets generic code call
// NameOf on a part of any family. The text is a string literal: it stays valid for the whole run
// and is never freed by the caller.
const char* NameOf(TMainItem item);
// Works without a bound window, as the names are compiled in. A test can thus compare the list
// with a window's components without a TMainFormLink.
const char* NameOf(TStatusPane pane);
// Only listed enumerators are allowed, as with the other overloads: the value is used directly as
// an index, with no range check behind it.
const char* NameOf(TMainPaintBox paintBox);

// Every part of a family, in list order.
template <class Part> const std::vector<Part>& AllOf();

// The picture the bar-state pane shows beside its text.
enum class TBarState
{
    // There is no value for an unknown state, so a caller of ShowBarState has to settle on one of
    // the three before it calls.
    Complete,
    Incomplete,
    Overfull
};
// What a mouse-down on the score found under the pointer, for the double-click that follows.
enum class TClickIntent
{
    // The list has no value for a click that found nothing, so the handler hears only of these
    // three. Clearing an earlier intent is up to the window's own code, as the link keeps no copy.
    Chord,
    TimeSignature,
    KeySignature
};

// The main window's timers that the engine switches: the one that hands due events to the output
// ports, the one that moves the playback cursor, and the one that finishes a chord played on the MIDI
// input once no further note follows.
enum class TPlaybackTimer
{
    // These values name timers that the link does not look up or hold. They only travel to the
    // handler of SetPlaybackTimer, which has to map each one to a timer of the window, so a value
    // added here needs a matching case there.
    MidiTimer,
    AffichageTimer,
    MidiInTimer
};

// The one way from the score document and the painters to the main window. The window binds it to
// itself once its parts exist; until then (and in tests of the model alone) every request goes
// nowhere. A part the bound window lacks is a programming error: in tests and debug builds it stops
// with an exception at once, in a release build the request is dropped.
class TMainFormLink
{
public:
    // Finds every action, item, pane and paint box among the window's components, and its track panel.
    void Bind(TComponent& window);
    // Puts the whole object back to its initial state: the parts, the remembered fonts, the
    // handlers, the dialogs, the recorder and the export flag. A window that binds again must
    // therefore assign its handlers and pointers again too. Call it before the window's components
    // are destroyed, because the link holds plain pointers that do not notice their going.
    void Unbind();
    bool Bound() const { return window != nullptr; }

    // The part, or nil while no window is bound.
    TAction* Action(TMainAction action) const;
    // In a release build the result can also be nil with a window bound, if that window lacks the
    // item, so a caller tests the pointer and not Bound().
    TTBCustomItem* Item(TMainItem item) const;

    // Const, like the other requests, because it changes the window's component and not the link.
    // Code that has only a const reference to the link can still send requests.
    void SetActionEnabled(TMainAction action, bool enabled) const;
    // Whether the action is checked; false while no window is bound.
    bool ActionChecked(TMainAction action) const;
    // Replaces the caption of the action itself, not of one button or menu row. The text is passed
    // on as it is, without translation or escaping.
    void SetActionCaption(TMainAction action, const std::string& caption) const;
    // Goes through the action's own Execute instead of calling a score routine directly. Nothing
    // is returned, so a caller that must know whether the request could reach a window has to ask
    // Bound() or test Action() first.
    void ExecuteAction(TMainAction action) const;

    // cInformations uses it for the title pane: a Title "Blues" with an Artist "Trio" arrives here
    // as "Blues - Trio". The text is not stored in the link, so a caption sent before Bind is lost
    // and has to be sent again afterwards.
    void SetPaneCaption(TStatusPane pane, const std::string& caption) const;
    // Invalidates the whole paint box, with no way to name a smaller area. It asks for painting
    // and does not draw by itself, so a caller should not count on the new picture being visible
    // when the call returns.
    void Repaint(TMainPaintBox paintBox) const;
    // The height of the panel under the score that holds the multitrack overview and the mixer. A
    // panel collapsed to its size bar stays so, and takes the height as the one to restore.
    void SetTrackPanelHeight(int height) const;
    // The font of a hidden font-holder label ("FontNotes", "FontTitle_Prt_Mem"...), which holds a live
    // display or print font setting; nil while no window is bound. The preferences write it.
    TFont* FontHolder(const std::string& name) const;

    // What only the window's own code does: its caption, the bar-state picture, the intents of a click
    // for the double-click handler, the percussion assistant, its playback timers (both disabled before
    // the score stops playback itself, or one switched by the engine), the recent-files list and the folder
    // of the open dialog. A handler left empty is a request that goes nowhere.
    std::function<void(const std::string& caption)> OnCaption;
    // Reached through ShowBarState. Bind does not set or test the handlers, so the window may
    // assign them before or after it, and an assigned handler is called even while Bound() is
    // still false.
    std::function<void(TBarState state)> OnShowBarState;
    // Receives the intent at the mouse-down, before it is known whether a double click follows.
    // The handler has to store the value for later, since the link does not.
    std::function<void(TClickIntent intent)> OnClickIntent;
    // Takes no arguments, so the handler has to fetch for itself what it wants to show.
    std::function<void()> OnUpdatePercussionAssistant;
    // A handler apart from OnSetPlaybackTimer: assigning one does not supply the other, and a
    // window with playback needs both.
    std::function<void()> OnDisablePlaybackTimers;
    // The flag gives the wanted state and is not a toggle, so the handler should accept being told
    // the same state twice.
    std::function<void(TPlaybackTimer timer, bool on)> OnSetPlaybackTimer;
    // The path is a reference to the caller's string and is sure to live only during the call. A
    // handler that keeps it for its list must take a copy.
    std::function<void(const std::string& path)> OnAddRecentFile;
    // Sets a folder through a handler because the open dialog, unlike the save dialogs below, is
    // not handed to the link as a pointer.
    std::function<void(const std::string& folder)> OnOpenDialogFolder;
    // The window's save dialog of score files (nil: a score without a file cannot be saved).
    TSaveDialog* SaveDialog_FST = nullptr;
    // The window's save dialog of ASCII tablature (nil: the export cannot save).
    TSaveDialog* SaveDialog_ASCII = nullptr;
    // The window's save dialog of PDF files, where text prints without a printer (nil: it cannot).
    TSaveDialog* SaveDialog_PDF = nullptr;
    // The window's wave recorder (nil: no WAV export is possible), and its WAV-export flag, set while
    // an export waits for playback from the current position and while it records (nil: none).
    TMMWaveRecorder* WaveRecorder = nullptr;
    // Points to a byte that belongs to the window, so that byte must live until the pointer is
    // cleared or Unbind is called. Code that holds the link can read and change the flag through
    // it, whereas ArmWaveExport only ever sets it.
    uint8_t* WaveExportArmed = nullptr;

    // Concerns the window's own caption and goes through a handler. The title pane of the status
    // bar is a listed part and is set with SetPaneCaption, so a change of score may need both
    // calls.
    void SetCaption(const std::string& caption) const { Call(OnCaption, caption); }
    // Reports the state each time it is called, even when it equals the last one, because the link
    // remembers nothing to compare it with.
    void ShowBarState(TBarState state) const { Call(OnShowBarState, state); }
    // Each call passes on one intent, and a later call reaches the handler as a new one. Which of
    // several intents wins is decided there.
    void SetClickIntent(TClickIntent intent) const { Call(OnClickIntent, intent); }
    // Runs the handler at once, on the calling thread, and returns when it has finished. Work done
    // in the handler therefore delays the score code that asked for the update.
    void UpdatePercussionAssistant() const { Call(OnUpdatePercussionAssistant); }
    // Does not pass through SetPlaybackTimer, so a handler that counts or logs timer changes sees
    // this request only in OnDisablePlaybackTimers.
    void DisablePlaybackTimers() const { Call(OnDisablePlaybackTimers); }
    // The engine switches each playback timer on and off itself as playback starts and stops.
    void SetPlaybackTimer(TPlaybackTimer timer, bool on) const { Call(OnSetPlaybackTimer, timer, on); }
    // Passes on any path, including an empty or repeated one: duplicates and the length of the
    // list are matters for the handler.
    void AddRecentFile(const std::string& path) const { Call(OnAddRecentFile, path); }
    // The folder is forwarded unchecked. Whether it exists and how it ends, with or without a
    // separator, is not looked at here.
    void SetOpenDialogFolder(const std::string& folder) const { Call(OnOpenDialogFolder, folder); }
    // Differs from the requests above in that it writes into the window's memory directly instead
    // of calling a handler, so no window code runs at this moment. The flag takes effect only
    // where it is read later.
    void ArmWaveExport() const
    {
        // Without a flag the request ends here without an error, as it does for an empty handler.
        // Arming twice is harmless, since the value is set to 1 and not counted up.
        if (WaveExportArmed) {
            *WaveExportArmed = 1;
        }
    }

private:
    // The one place where the rule for empty handlers is kept, so a new request should go through
    // it too. The variable argument list serves handlers with none, one or two arguments alike,
    // from UpdatePercussionAssistant to SetPlaybackTimer. An exception thrown by a handler is not
    // caught and reaches the score code that made the request.
    template <class Handler, class... Args> static void Call(const Handler& handler, Args&&... args)
    {
        // Calling an empty std::function throws std::bad_function_call, so this test is what makes
        // an unassigned handler harmless. The handler is called in place and not copied: it must
        // not reassign its own member or call Unbind while it runs, as either would destroy the
        // function being executed.
        if (handler) {
            handler(std::forward<Args>(args)...);
        }
    }

    // Borrowed, not owned. It tells whether a window is bound and is kept after Bind because
    // FontHolder still searches it by name on first use.
    TComponent* window = nullptr;
    // Indexed by the value of TMainAction. Empty until Bind, which makes every index out of range
    // and so yields nil; afterwards it has one slot per list entry, with nil in the slot of a part
    // missing in a release build. Elements must not be removed or sorted.
    std::vector<TAction*> actions;
    // Holds pointers to items owned by the window. An item destroyed and created again while the
    // program runs would not be noticed here until the next Bind.
    std::vector<TTBCustomItem*> items;
    // Follows the same index rule with the values of TStatusPane: the pane for Status_Title is in
    // slot 4. There is no public getter, so captions are all that code outside the class can
    // change on them.
    std::vector<TRzCustomStatusPane*> panes;
    // Reached only by Repaint. Code that draws on a paint box does not get the component from this
    // link.
    std::vector<TPaintBox*> paintBoxes;
    // Kept outside the vectors because it belongs to no list. It is nil before Bind and, in a
    // release build, when the window lacks the panel; SetTrackPanelHeight then returns without
    // doing anything.
    TRzSizePanel* trackPanel = nullptr;
    // Filled by FontHolder as names are asked for, and mutable because that method is const. A
    // const call can thus change the map, so calls from several threads would need a lock. The
    // pointers lead to fonts inside the labels, so a changed font setting shows through them
    // without a new search. Bind leaves the entries alone and Unbind drops them, so Unbind has to
    // come before binding another window.
    mutable std::map<std::string, TFont*, std::less<>> fontHolders;
};
