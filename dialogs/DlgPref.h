#pragma once

#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "render/uImpression.h"

#include <array>
#include <utility>

// The preferences dialog: the general settings, the screen display and the print layout, one page
// each. Every activation loads the pages from the live settings; OK writes only the pages the user
// changed, so that an untouched page never re-lays the score out. While it exists the settings say
// so (PreferencesOpen), which the print preview and the commands that would open it again look at.
class TFPref : public TForm
{
public:
    TButton* BT_OK;
    TButton* BT_Annuler;
    TPageControl* PageControle;
    TTabSheet* General;
    TTabSheet* Display;
    // The print preview opens the dialog on this page.
    TTabSheet* Printing;

    // The General page.
    TGroupBox* StartingMusic;
    TRadioButton* Music_FS;
    TRadioButton* Music_WAV;
    TRadioButton* Music_Rien;
    TEdit* Music_File;
    TButton* BT_Ouvrir;
    TGroupBox* GroupScrolling;
    TRadioButton* ScrollingScreen;
    TRadioButton* ScrollingLine;
    TGroupBox* GroupMetronome;
    TLabel* Lab_Volume;
    TTrackBar* MetronomeVolume2;
    TCheckBox* DifferentMetronomeFirstSound;
    TGroupBox* GroupPlay;
    TCheckBox* PlayEffects;
    TCheckBox* PlayRepeats;
    TGroupBox* GroupExport;
    TCheckBox* ExportEffects;
    TCheckBox* ExportRepeats;
    TCheckBox* UseRMTF;
    TGroupBox* GroupChord;
    TCheckBox* AlwaysAddBass;
    TGroupBox* GroupNoteFollowing;
    TCheckBox* NoteFollowingRectangle;
    TCheckBox* NoteFollowingTriangle;
    TCheckBox* NoteFollowingColor;
    TGroupBox* GroupZEDevore;
    TButton* ZEDevoreGo;
    TLabel* Label_ZEDevoreReminder;
    TComboBox* ZEDevorePeriod;
    TCheckBox* ZEDevoreAuto;
    TGroupBox* GroupBackup;
    TCheckBox* AutoBackup;
    TComboBox* AutoBackupEvery;
    TLabel* Lab_actions;
    TGroupBox* GroupUndoRedo;
    TCheckBox* NoUndoRedo;
    TButton* GeneralDefault;
    TImage* BT_Aide1;
    TOpenDialog* OpenDialog1;

    // The Display page: line margins and spacings in pixels.
    TEdit* MargeGaucheLignes;
    TEdit* MargeDroiteLignes;
    TEdit* EspLignes;
    TEdit* EspPortees;
    TEdit* EspDiagAc;
    TEdit* EspNomAc;
    TEdit* EspTexte;
    TEdit* EpCroches;
    // What the score shows.
    TCheckBox* AffNum;
    TCheckBox* AffDiag;
    TCheckBox* AffChordsName;
    TCheckBox* AffTxt;
    TCheckBox* AffEff;
    TCheckBox* AffRyt;
    TCheckBox* AffListChord; // kept, not shown
    // The chord diagram size.
    TLabel* DiagSize_Lab;
    TRadioButton* TypeDiag1;
    TRadioButton* TypeDiag2;
    TRadioButton* TypeDiag3;
    // Rhythmic proportion (tenths) and note spacing.
    TLabel* CoefPAff_Lab;
    TTrackBar* CoefPAff;
    TLabel* CoefEspAff_Lab;
    TTrackBar* CoefEspAff;
    // The colours: a label, a swatch showing the colour and the button that opens the chooser.
    struct ColourRow
    {
        TLabel* label;
        TShape* swatch;
        TButton* button;
        int TParamEcran::*field;
    };
    std::array<ColourRow, 7> Colours;
    TColorDialog* ColorDialog;
    // A font of a page: the chooser holds the page's font, and the sample draws the face name and a
    // sample text in it. The signs' fonts have neither label, button nor sample: only Default and the
    // presets change them.
    template <class Settings> struct FontRow
    {
        TFontDialog* dialog;
        TLabel* label;
        TButton* button;
        TLabel* sample;
        const char* sampleText;
        const char* holder;
        TMyFont Settings::*field;
    };
    std::array<FontRow<TParamEcran>, 7> ScreenFonts;
    // Applies the page at once and shows the score with it.
    TButton* BT_Look;
    TButton* DisplayDefault;
    // Load the user presets, and (the small buttons beside them) store the page into them.
    std::array<TButton*, 3> DisplayUser;
    std::array<TSpeedButton*, 3> SaveDisplayUser;
    TImage* BT_Aide2;

    // The Printing page: margins and the print area in millimetres.
    TEdit* MargeHautePart_Prt;
    TEdit* MargeBassePart_Prt;
    TEdit* MargeGaucheLignes_Prt;
    TEdit* MargeDroiteLignes_Prt;
    TEdit* Largeur_Prt;
    TEdit* Hauteur_Prt;
    // The whole page or an area of that size, centred and framed as asked.
    TRadioButton* FullPage_Prt;
    TRadioButton* SelectedArea_Prt;
    TCheckBox* Center_Prt;
    TCheckBox* TracerCadre_Prt;
    // Bars per staff forced: entry 0 forces none, entry n forces n.
    TLabel* ForceNbBars_Prt_Lab;
    TComboBox* ForceNbBars_Prt;
    // The proportions and spacings, the last two as on the Display page.
    TLabel* GlobalProportions_Prt_Lab;
    TTrackBar* GlobalProportions_Prt;
    TLabel* ChordSize_Prt_Lab;
    TTrackBar* ChordSize_Prt;
    TLabel* EspPortees_Prt_Lab;
    TTrackBar* EspPortees_Prt;
    TLabel* EspDiagAc_Prt_Lab;
    TTrackBar* EspDiagAc_Prt;
    TLabel* EspNomAc_Prt_Lab;
    TTrackBar* EspNomAc_Prt;
    TLabel* EspTexte_Prt_Lab;
    TTrackBar* EspTexte_Prt;
    TLabel* Esp_Titre_Auteur_Prt_Lab;
    TTrackBar* Esp_Titre_Auteur_Prt;
    TLabel* Esp_Auteur_Tab_Prt_Lab;
    TTrackBar* Esp_Auteur_Tab_Prt;
    TLabel* CoefEspAff_Prt_Lab;
    TTrackBar* CoefEspAff_Prt;
    TLabel* CoefPAff_Prt_Lab;
    TTrackBar* CoefPAff_Prt;
    // What is printed.
    TCheckBox* AffTitre_Prt;
    TCheckBox* AffAuteur_Prt;
    TCheckBox* AffComment_Prt;
    TCheckBox* AffTriplet_Prt;
    TCheckBox* AffNumP_Prt;
    TCheckBox* AffNum_Prt;
    TCheckBox* AffDiag_Prt;
    TCheckBox* AffChordsName_Prt;
    TCheckBox* AffListChord_Prt;
    TCheckBox* AffTxt_Prt;
    TCheckBox* AffEff_Prt;
    TCheckBox* AffRyt_Prt;
    // Kept in the settings, not shown, and left out of the presets and of Default.
    TCheckBox* BlackBlocks;
    std::array<FontRow<TPrintSettings>, 11> PrintFonts;
    // Applies the page and shows the print preview with it.
    TButton* BT_Look_Prt;
    TButton* PrintDefault;
    std::array<TButton*, 3> PrintUser;
    std::array<TSpeedButton*, 3> SavePrintUser;
    TImage* BT_Aide3;

    // The labels of the numeric edits.
    TLabel* MargeGaucheLignes_Lab;
    TLabel* MargeDroiteLignes_Lab;
    TLabel* EspLignes_Lab;
    TLabel* EspPortees_Lab;
    TLabel* EspDiagAc_Lab;
    TLabel* EspNomAc_Lab;
    TLabel* EspTexte_Lab;
    TLabel* EpCroches_Lab;
    TLabel* MargeHautePart_Prt_Lab;
    TLabel* MargeBassePart_Prt_Lab;
    TLabel* MargeGaucheLignes_Prt_Lab;
    TLabel* MargeDroiteLignes_Prt_Lab;
    TLabel* Largeur_Prt_Lab;
    TLabel* Hauteur_Prt_Lab;

    // Which pages the user changed since the last activation.
    bool GeneralChanged = false;
    bool DisplayChanged = false;
    bool PrintingChanged = false;

    explicit TFPref(TComponent* AOwner);
    ~TFPref() override;

    // Loads every page from the live settings.
    void FormActivate();
    // Writes the changed pages; the button then closes the dialog.
    void BT_OKClick();
    void GeneralDefaultClick();
    // Applies the Display page and lays the score out with it; Cancel does not take it back.
    void BT_LookClick();
    // Applies the Printing page; opened from the print preview, acts as OK and goes back to it,
    // otherwise shows the preview and reloads the pages afterwards.
    void BT_Look_PrtClick();
    // The print area's size, centring and frame are offered only for a selected area.
    void UpdatePrintAreaControls();
    void BT_OuvrirClick();

    // Gives every empty numeric edit, or one holding text that is not a number, its fallback.
    void FillEmptyEdits();
    void ApplyGeneral();
    void ApplyDisplay();
    void ApplyPrinting();
    // The dialog's texts from the patch. Its sections are read in a chain: a missing one leaves it and
    // every later step (accelerators, padded group captions) out.
    void TranslateCaptions();

private:
    // The labelled edits of the screen and print pages, with the fields they edit.
    struct ScreenEdit
    {
        TEdit* edit;
        int TParamEcran::*field;
        const char* fallback;
    };
    struct PrintEdit
    {
        TEdit* edit;
        double TPrintSettings::*field;
        const char* fallback;
    };

    void BuildGeneralPage();
    void BuildDisplayPage();
    void BuildPrintingPage();
    // The help picture of a page, opening that help; F1 opens the active page's.
    TImage* AddPageHelp(TTabSheet* page, int context, int topic);
    // A numeric edit of a page: only digits and Backspace are typed, a change marks the page changed.
    TEdit* AddNumberEdit(TTabSheet* page, TLabel*& label, const char* caption, int top, int digits,
                         bool& changed);
    // The Default and the three user preset buttons of a page, with the small buttons that store the
    // page into the presets.
    template <class Settings>
    TButton* AddPresetButtons(TTabSheet* page, const std::array<Settings*, 3>& presets,
                              std::array<TButton*, 3>& load, std::array<TSpeedButton*, 3>& save,
                              bool& changed, void (TFPref::*show)(const Settings&),
                              void (TFPref::*store)(Settings&));

    // The font rows of a page, in a column at the page's right; a confirmed chooser marks the page
    // changed.
    template <class Settings> struct FontSpec
    {
        const char* caption; // nil for a font without row
        const char* sampleText;
        const char* holder;
        TMyFont Settings::*field;
    };
    template <class Settings, std::size_t N>
    void AddFontRows(TTabSheet* page, std::array<FontRow<Settings>, N>& rows,
                     const FontSpec<Settings> (&specs)[N], int rowHeight, bool& changed);
    // Redraws a font's sample in that font.
    template <class Settings> static void ShowFontSample(const FontRow<Settings>& row);
    template <class Settings, std::size_t N>
    static void ShowFonts(const std::array<FontRow<Settings>, N>& rows, const Settings& values);
    template <class Settings, std::size_t N>
    static void StoreFonts(const std::array<FontRow<Settings>, N>& rows, Settings& values);

    void ShowGeneral();
    void ShowDisplay(const TParamEcran& values);
    void StoreDisplay(TParamEcran& values);
    void ShowPrinting(const TPrintSettings& values);
    void StorePrinting(TPrintSettings& values);
    // Enables the WAV file controls while the WAV start-up sound is chosen.
    void UpdateStartingFileControls();
    // Lays the cursor's track out again and redraws the score, the overview and the mixer.
    void RefreshAfterDisplayChange();

    std::array<ScreenEdit, 8> screenEdits;
    std::array<std::pair<TCheckBox*, bool TParamEcran::*>, 7> screenChecks;
    std::array<std::pair<TCheckBox*, bool TPrintSettings::*>, 14> printChecks;
    std::array<std::pair<TTrackBar*, int TPrintSettings::*>, 9> printBars;
    std::array<PrintEdit, 6> printEdits;
    std::array<TImage*, 3> pageHelps;
};
