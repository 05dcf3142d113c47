#pragma once

#include "platform/ui/Graphics.h"
#include "render/uAffichage.h"
#include "score/uAccord.h"

#include <array>
#include <string>
#include <utility>

class cMesure;
class cMesurePiste;

// What the settings file keeps of the print layout: margins and sizes in millimetres, spacing, what
// is printed and the print fonts. The live record and the user presets share these defaults.
struct TPrintSettings
{
    double MargeHautePart = 15;
    double MargeBassePart = 10;
    double MargeGaucheLignes = 10;
    double MargeDroiteLignes = 10;
    bool FullPage = true;
    double Largeur_Prt = 100;
    double Hauteur_Prt = 100;
    bool Center_Prt = true;
    bool TracerCadre_Prt = true;
    int GlobalProportions_Prt = 0;
    int ChordSize_Prt = 0;
    int EspPortees_Prt = 0;
    int EspDiagAc_Prt = 0;
    int EspNomAc_Prt = 0;
    int EspTexte_Prt = 0;
    int Esp_Titre_Auteur_Prt = 0;
    int Esp_Auteur_Tab_Prt = 0;
    int CoefEspAff_Prt = 5;
    double CoefPImp = 1.5;
    bool AffTitre_Prt = true;
    bool AffAuteur_Prt = true;
    bool AffComment_Prt = true;
    bool AffTriplet_Prt = true;
    bool AffNumP_Prt = true;
    bool AffNum_Prt = true;
    bool AffDiag_Prt = true;
    bool AffChordsName_Prt = true;
    bool AffListChord_Prt = true;
    bool AffTxt_Prt = true;
    bool AffEff_Prt = true;
    bool AffRyt_Prt = true;
    int ForcerNbMesuresParLigne = 0; // bars per line forced, 0 none
    TMyFont FontTitle_Prt{"Arial", 20, true, false, 0};
    TMyFont FontAuteur_Prt{"Arial", 10, true, false, 0};
    TMyFont FontComment_Prt{"Arial", 10, false, true, 0};
    TMyFont FontNumPage_Prt{"Arial", 8, true, true, 0};
    TMyFont FontNotes_Prt{"Arial", 9, true, false, 0};
    TMyFont FontAcc_Prt{"Arial", 8, true, false, 0};
    TMyFont FontTxt_Prt{"Arial", 8, false, true, 0};
    TMyFont FontSign_Prt{"Arial", 12, true, false, 0};
    TMyFont FontAccDiag_Prt{"Arial", 7, false, false, 0};
    TMyFont FontRenv_Prt{"Arial", 9, true, true, 0};
    TMyFont FontLyrics_Prt{"Arial", 8, false, false, 0};

    bool operator==(const TPrintSettings&) const = default;
};

// The fixed sizes of the printed music, in print units, which ResetPrintLayout stores again.
struct TPrintConstants
{
    double SystemBase_Prt = 30; // base height of a track's band
    double StringGap_Prt = 2.75;
    double NotationBand_Prt = 40; // added to the band when the notation staff is shown
    double NotationTop_Prt = 40;  // the staff's top line below the first string line
    double NotationLineGap_Prt = 2;
    double NotationStepZero_Prt = 78;
    double ChordDiagramRaise_Prt = 8.5;
    double ChordNameRaise_Prt = 6.8;
    double TextRaise_Prt = 9.8;
    double DiagramGap_Prt = 1.6; // string and fret pitch of a printed chord diagram
    double LineThickness_Prt = 0.1;
    double ThinBarLine_Prt = 0.15;
    double ThickBarLine_Prt = 0.8;
    double BarLineGap_Prt = 0.5;
    double RepeatDot_Prt = 0.5;
    double RepeatDotNotation_Prt = 0.3;
    double RepeatDotGap_Prt = 1;
    double NotationDot_Prt = 0.25;
    double FretBoxMargin_Prt = 0.3;
    double RhythmDrop_Prt = 4;
    double BeamThickness_Prt = 0.5;
    double BeamGap_Prt = 1;
    double BeamStub_Prt = 2;
    double StemThickness_Prt = 0.15;
    double StemClearance_Prt = 0.2;
    double ShortStem_Prt = 2;
    double RhythmDotOffset_Prt = 1;
    double RhythmDot_Prt = 0.25;
    double SlideThickness_Prt = 0.15;
    double BendThickness_Prt = 0.15;
    double EffectRaise_Prt = 3.5;
    double WhammyThickness_Prt = 0.2;
    double RepeatCountRaise_Prt = 3;
    double EndingThickness_Prt = 0.2;
    double EndingHook_Prt = 4;
    double EndingLength_Prt = 10;
    double SignatureIndent_Prt = 1.5;
    double TupletThickness_Prt = 0.2;
    double TupletDrop_Prt = 1;
    double TupletBracket_Prt = 1.5;
    double TieThickness_Prt = 0.2;
    // The room a band's marks take inside the margins above its first string line, the least (the
    // effect row, bends, the bar number; more for texts, chord marks and an ending), and below its
    // staff (rhythm and lyrics).
    double BandHeadroom_Prt = 10;
    double BandFootroom_Prt = 22;
    double FirstBarIndent_Prt = 2;
    double RepeatStartIndent_Prt = 3.5;
    double TimeSignatureWidth_Prt = 3.5;
    double LastBarTrail_Prt = 2;
    double RepeatEndTrail_Prt = 3.5;
};

// The print layout record: the stored settings, then what a page render computes and the drawing
// constants ResetPrintLayout sets. Lengths are print units: millimetres on paper at proportion 1 and
// zoom 1.
struct TZoneImpression : TPrintSettings, TPrintConstants
{
    long double Scale = 1;        // pixels per print unit of the current render
    double Proportion = 1;        // from GlobalProportions_Prt
    double Zoom = 1;              // the preview's zoom, at most 2
    bool FitWidthOnOpen = false;  // the preview fits the page width at its next activation
    int CurrentBar = 1;           // the bar being drawn, for the painters
    double PenY = 0;              // the first string line of the track being drawn
    bool ScreenRendering = false; // print fonts realised at 96 pixels per inch, for the preview

    // The least space after a beat, by round(duration in ticks / 5); 0 sets no minimum. The longest
    // written duration is a dotted whole note of 2880 ticks.
    std::array<double, 577> MinBeatWidth_Prt{};
    double SpacingUnit_Prt = 5;     // the space after a beat of the bar's longest duration
    double ChordGridHeight_Prt = 0; // the chord grid's height on the first page
    double BarLeftPad_Prt = 5;      // fixed space before and after a bar's content
    double BarRightPad_Prt = 0;

    // Records are the same when their stored settings are: a render changes only what it computes.
    bool operator==(const TZoneImpression& other) const { return TPrintSettings::operator==(other); }
};

// The live print parameters, the three user presets and the preferences dialog's working copy.
extern TZoneImpression ParamImp;
extern TZoneImpression ParamImp_US1;
extern TZoneImpression ParamImp_US2;
extern TZoneImpression ParamImp_US3;
extern TZoneImpression ParamImp_Mem;

// The state of the page being rendered: its canvas, its size in pixels and the first bar of the
// system being drawn.
extern TCanvas* PrintCanvas;
extern int PageWidthPx;
extern int PageHeightPx;
extern int SystemFirstBar;
// The paper in millimetres. Systems and pages are laid out on it, not on the canvas's pixels, so
// that the preview at any zoom breaks them where the printer does.
extern double PaperWidthMM;
extern double PaperHeightMM;
// The paper's width and height in print units at the current proportion.
double PrintPaperWidth();
double PrintPaperHeight();

// While it lives, the texts of the beats are measured as on the preview at zoom 1, whatever canvas
// the page is drawn on: the bars' widths, and with them the systems and pages, then come out the
// same at every zoom and resolution.
class TLayoutMeasuring
{
public:
    TLayoutMeasuring();
    ~TLayoutMeasuring();
    TLayoutMeasuring(const TLayoutMeasuring&) = delete;
    TLayoutMeasuring& operator=(const TLayoutMeasuring&) = delete;

private:
    TCanvas measuring;
    TCanvas* canvas;
    long double scale;
    double zoom;
    int pixelsPerInch;
};

// Stores the drawing constants before the preview lays pages out, then the spacing values.
void ResetPrintLayout();
// The spacing values from CoefEspAff_Prt; the preferences call it again after a change.
void ComputePrintSpacing();
// Realises PrintCanvas's font and computes Proportion and Scale (pixels per millimetre of the
// canvas, times the proportion).
void PreparePrintCanvas();

// A length in pixels, and the pixel column and row of a position: x from the left margin, y from
// the page top.
int PrintLength(double length);
int PrintColumn(double x);
int PrintRow(double y);

// Selects a print font: the holder label's font (a print setting such as "FontTitle_Prt") or, without
// a main window, the setting itself. The layout measures it at round(size x Proportion) points at
// 96 pixels per inch; the page draws it at that em scaled to the page's resolution and zoom, in whole
// pixels rounded down, so that no text is drawn wider than the layout measured it. factor scales the
// size first (a half-size title).
void SelectPrintFont(TCanvas& canvas, const char* holder, const TMyFont& setting, double factor = 1);
// The fixed fonts of the effects, tuplets and bar numbers, which no setting changes.
struct TPrintFixedFont
{
    const char* Face;
    double Size;
    TFontStyles Style;
};
inline constexpr TPrintFixedFont FontEff_Prt{"Arial", 5, 0};
inline constexpr TPrintFixedFont FontEffItalic_Prt{"Arial", 6, fsItalic};
inline constexpr TPrintFixedFont FontValEff_Prt{"Arial", 6, 0};
inline constexpr TPrintFixedFont FontTriolet_Prt{"Arial", 8, fsItalic};
inline constexpr TPrintFixedFont FontNumM_Prt{"Arial", 6, 0};
// A plain font of the print, by face and base size, scaled the same way.
void SelectPrintFont(TCanvas& canvas, const TPrintFixedFont& font);
// The music-symbol font at a base size, scaled the same way.
void SelectPrintGlyphFont(TCanvas& canvas, double size);
// Text with its cell's top-left corner at the pixel (x, y): transparent, or on a white box when the
// settings ask for "BlackBlocks" (or when opaque is set).
void PrintText(TCanvas& canvas, int x, int y, const std::string& text, bool opaque = false);

// Black ink for lines and filled shapes, with a pen of the given width in pixels.
void BlackInk(TCanvas& canvas, int penWidth = 1);
// Black pixels over the columns left..right-1 and the rows top..bottom-1.
void FillBlack(TCanvas& canvas, int left, int top, int right, int bottom);
// Text whose cell's top is at the pixel row top, its right edge or its middle at the column x.
void TextRightAligned(TCanvas& canvas, int x, int top, const std::string& text, bool opaque = false);
void TextCentred(TCanvas& canvas, int x, int top, const std::string& text);
// The top row of a text cell whose middle is at y (print units), in the canvas's font.
int CentredTop(TCanvas& canvas, double y, const std::string& text);
// The first and last rows a text inks, from its cell's top, in the canvas's font; the cell's rows where
// it inks none.
std::pair<int, int> InkRows(TCanvas& canvas, const std::string& text);

// How far below PenY a notation staff step lies (30 the bottom line, 38 the top line).
double NotationStaffOffset(int step);
// The size factor of the printed chord diagrams, from ChordSize_Prt: 1/2 to 2 over -40 to 40.
double PrintChordScale();

// The pixels per inch of the page being rendered (96 under ScreenRendering).
int PrintPixelsPerInch();

// The print values of a beat, made on first use: most beats are never printed.
TPrintValues& PrintValuesOf(cAccord& beat);
// The x of a beat on the page, once the cell's beats were placed.
double PrintBeatX(cAccord& beat);
// The strings a cell's staff is printed with: its track's, one to the most a staff has.
int PrintStringCount(const cMesurePiste& cell);
