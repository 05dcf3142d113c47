#pragma once

#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "score/uDiagramme.h"
#include "tools/uChordBuilder.h"
#include "tools/uDiagramGeometry.h"

#include <array>
#include <string>
#include <vector>

class cPiste;

// The frets the editor's diagram shows from its base fret down.
inline constexpr int DiagramFretRows = 5;

// The chord diagram editor. It edits the chord of the cursor beat in CurrentChord, so that the score
// draws what the editor shows, and writes it back into the beat when OK is pressed. Its left half
// builds a chord by name, whose voicings the grid below lists; the middle shows the diagram, which
// the mouse edits and whose possible names the list on the right offers; three lists keep chords for
// later. While it exists the settings say so (ChordEditorOpen).
class TFDiagramme : public TForm
{
public:
    // The builder.
    TListBox* Fondamentale;
    TListBox* Typ;
    TComboBox* NeufOnzeTreize;
    TComboBox* DimAug;
    TCheckBox* Add;
    TComboBox* Quinte;
    TComboBox* Neuf;
    TComboBox* Onze;
    TLabel* Lab_Bass;
    TComboBox* Basse;
    TLabel* Lab_Renv;
    TComboBox* Renversement;
    TRadioButton* Simplifie;
    TRadioButton* Moyen;
    TRadioButton* Tout;
    TSpeedButton* BT_Diese;
    TSpeedButton* BT_Bemol;

    // The diagram, its degrees, name, barres, fingers and base fret.
    TEdit* Ed_Accord;
    TImage* ImDiag;
    std::array<TCheckBox*, TChordBuilder::DegreeCount + 1> DegreeBoxes{};   // C1 .. C13
    std::array<TLabel*, TChordBuilder::DegreeCount + 1> DegreeHeadings{};   // Lab1 .. Lab13
    std::array<TLabel*, TChordBuilder::DegreeCount + 1> DegreeNoteLabels{}; // Note1 .. Note13
    TLabel* LabOmissions;
    TScrollBar* ScrollFret;
    std::array<TCheckBox*, ChordRecord::MaxBarres + 1> BarreBoxes{}; // CB_B1 .. CB_B5
    std::array<TSpeedButton*, MaxStrings + 1> FingerButtons{};       // Dg_1 .. Dg_7

    // The voicings found.
    TScrollBox* ScrollBoxSol;
    TImage* ImListeDiag;
    TScrollBar* ScrollSol;
    TLabel* NbComb;

    // The names of the diagram, and the three lists of chords.
    TLabel* Lab_DiffNames;
    TListBox* DifferentsNoms;
    TLabel* Lab_DejaUsed;
    TListBox* DejaUtilises;
    TLabel* Lab_OnTop;
    TListBox* Imprimer;
    TLabel* Lab_Library;
    TListBox* Librairie;
    // Add, Delete, Update, Move up, Move down of each list.
    std::array<TSpeedButton*, 5> UsedButtons{};
    std::array<TSpeedButton*, 5> PrintButtons{};
    std::array<TSpeedButton*, 5> LibraryButtons{};
    TPanel* PanelImagePopup;
    TImage* PopupDiag;

    // Whether a chord with a fingering goes into the beat as a diagram, and whether its fingers show.
    TCheckBox* AddDiag;
    TCheckBox* ShowDiagFingering;
    TSpeedButton* BoutonSon;
    TButton* BT_OK;
    TButton* BT_Annuler;
    TButton* BT_Clear;
    TImage* BT_Aide;

    explicit TFDiagramme(TComponent* AOwner);
    ~TFDiagramme() override;

    // Bass and inversion to none, the name emptied, both pictures white.
    void ResetEditor();
    void FormActivate();
    void FormClose();
    // Writes the edited chord into the cursor beat, or takes the beat's chord away when the editor
    // holds neither a name nor (with AddDiag) a fingering.
    void BT_OKClick();

    // Builder handlers.
    void FondamentaleClick();
    void OptionChange();
    void DegreeBoxClick();
    void BasseChange();
    void RenversementChange();
    void LevelClick();
    void SharpsClick();
    void BT_ClearClick();
    void AddDiagClick();

    // Loads a stored chord: the diagram shows as stored, the builder shows its chord with its voicings
    // listed, none selected.
    void LoadStoredChord(const ChordRecord& chord);
    // Plays the diagram's strings one after the other when listening is on.
    void PlayChord();

    // The diagram and the voicing grid.
    void DrawEditorDiagram();
    void ShowSolutions();
    void HighlightSolution();
    void ImDiagMouseDown(TPoint point);
    void ImDiagMouseMove(TPoint point);
    void ImDiagMouseUp();
    void ScrollFretChange();
    void CB_B1Click();
    void ImListeDiagMouseDown(TPoint point);
    void ImListeDiagMouseMove(TPoint point);
    void ImListeDiagMouseUp();
    void ScrollSolChange();
    // Picks a finger for the string whose button was pressed last: 0 the thumb, 1..4.
    void FingerButtonClick(int string);
    void Mn_Doigt_TClick(int finger);
    // Applies a recognised name to the builder.
    void DifferentsNomsClick();

    // The three lists.
    enum TListKind
    {
        lkUsed,
        lkPrint,
        lkLibrary
    };
    void ListAddClick(TListKind kind);
    void ListDeleteClick(TListKind kind);
    void ListUpdateClick(TListKind kind);
    void ListMoveClick(TListKind kind, int direction);
    void ListClick(TListKind kind);
    void ListMouseMove(TListKind kind, TPoint point);
    void FillList(TListKind kind);
    void HidePreview();
    // Offers a chord written into the score to the used list, unless an equal one is there.
    void AddToUsedChords(const ChordRecord& chord);

private:
    void CreateBuilder();
    void CreateDiagram();
    void CreateSolutions();
    void CreateLists();
    void CreateButtons();
    void TranslateCaptions();

    // The builder's state from its controls, and back after a rebuild.
    void ReadBuilder();
    void WriteBuilder();
    void RespellLists();
    // Rebuilds the degrees, searches and names, as a change of the chord's choices does.
    void BuildSearchAndName();
    void BuildDegrees();
    void SearchFingerings();
    void ShowChordName();
    std::string ControlsChordName() const;
    // Turns a builder chord into a free diagram before the mouse or the base fret changes it.
    void SwitchToFreeEditing();
    // After an edit of the diagram: no voicing stays selected, barres and fingers follow.
    void DiagramEdited();
    void EditCell(const TDiagramGeometry::Cell& cell);
    void PickSolution(TPoint point);
    void LookupAndDraw();
    void DrawDiagramPicture(const std::vector<int>& pitches);
    void UpdateFingerButtons();
    // Sets the builder from the current chord, which stays as drawn, and lists the voicings of its
    // chord with none selected; the name field takes the builder's name when asked.
    void ShowChordInBuilder(bool nameFromBuilder);

    ChordRecord WithBuilderFields(const ChordRecord& chord) const;
    std::vector<ChordRecord>& Store(TListKind kind) const;
    TListBox* ListBox(TListKind kind) const;
    int Limit(TListKind kind) const;
    void ListChanged(TListKind kind);

    static void ErrorMessage(const char* key);
    // The selected entry of a list; -1 when the list is empty or, with the message, when none is.
    int SelectedEntry(TListKind kind, const char* missingMessage) const;

    const cPiste& CursorTrack() const;
    int StringCount() const;

    TChordBuilder Builder;
    TDiagramGeometry Geometry;
    int SavedTempo = 0;
    bool MouseHeld = false;
    int LastGridString = -1;
    int LastGridFret = -1;
    bool BarreBoxUpdate = false;
    bool SuppressFretScroll = false;
    bool SuppressDegreeClick = false;
    // Set while the builder writes its normalised choices back into the option controls.
    bool WritingBuilder = false;
    int FingerString = 1;
    int HighlightedSolution = 0;
    // The list and entry whose preview the hover panel shows.
    int PreviewList = -1;
    int PreviewEntry = -1;
};
