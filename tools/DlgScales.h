#pragma once

#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

class cPiste;

// One scale of data/Scales.dat: its positions are semitones above the root plus one (1 the root, 12
// the major seventh), and each position's interval label is "-" until the scale is drawn on a root.
struct TGamme
{
    std::string Name;
    std::vector<int> Positions;
    std::vector<std::string> Labels;
};

// A scale that fits the notes of the analysed bars: its root (0..11, C first), its name, its number
// (1-based, in the list of scales) and how many notes it misses.
struct TScaleFinder
{
    int Root = 0;
    std::string Name;
    int Scale = 0;
    int Misses = 0;
};

// The step between two positions of a scale, in tones: the whole tones as digits (none for 0), then
// "½" for a half.
std::string StepText(int semitones);

// The notes of a range of bars of a track, counted by pitch class (C first). Only normal notes count:
// a tied note continues one already counted and a dead note has no pitch. First is the bar the range
// begins with; false when the track has no such bar.
bool CountPitchClasses(const cPiste& track, int first, int last, std::array<int, 12>& counts);

// The scales that hold the counted notes with at most 5 misses, on every root from C and in the
// scales' order within a root, skipping modes and the chromatic scale (which hold the same notes as
// another scale or every note); then put in order of misses, equal ones keeping that order. At most
// MaxResults. progress is told each root and scale number tried.
std::vector<TScaleFinder> FindScales(const std::vector<TGamme>& scales, const std::array<int, 12>& counts,
                                     const std::function<void(int root, int scale)>& progress);

// The scales tool: the scales of data/Scales.dat on a chosen root, drawn with their intervals and
// steps, marked on the fretboard and keyboard views, sounded, and found from the notes of a range of
// bars.
class TFScales : public TForm
{
public:
    static constexpr int MaxScales = 1000;
    static constexpr int MaxPositions = 12;
    static constexpr int MaxResults = 4999;

    TListBox* ListTonique;
    TListBox* ListGamme;
    TSpeedButton* BoutonSon;
    std::array<TSpeedButton*, MaxPositions + 1> DegreeButtons{}; // Dg01 .. Dg12
    TImage* Img;
    TButton* BT_Close;
    TSpeedButton* BT_ScaleFinder;
    TBevel* Sep_ScaleFinder;
    TLabel* Lab_From;
    TEdit* Ed_RechFrom;
    TLabel* Lab_To;
    TEdit* Ed_RechTo;
    TButton* BT_Analyse;
    TListBox* List_ScaleFinder;
    TProgressBar* ProgressBar1;
    TImage* BT_Aide;

    explicit TFScales(TComponent* AOwner);
    ~TFScales() override;

    // Reads the scales of the language's section of data/Scales.dat, else of its section "Scales",
    // keeping the chosen scale's place in the list.
    void LoadScales();
    // The roots in sharps or flats by the key signature of the score's first bar.
    void SetRootNames();
    // Describes, draws and marks the chosen scale in the views; with listen and the listen button down,
    // sounds it.
    void ApplyScale(bool listen);
    void DescribeScale();
    void DrawScaleDiagram();
    void PushMarks();
    // Sounds every position of the chosen scale in order (0), or the position given alone.
    void PlayScale(int index);
    void ApplyLanguage();

    void FormActivate();
    void FormClose();
    void BoutonSonClick();
    void BT_ScaleFinderClick();
    void BT_AnalyseClick();
    void List_ScaleFinderClick();

    const std::vector<TGamme>& ScaleTable() const { return Gammes; }
    const std::vector<TScaleFinder>& Results() const { return Found; }

private:
    // The chosen scale and root; nil and 0 while no scale is chosen.
    TGamme* ChosenScale();
    int Root() const;
    // The pitch class of a position of a scale on the chosen root.
    int PitchClass(int position) const;
    // The finder button's name with an arrow that points where a click folds the finder part.
    void ShowFinderCaption();

    std::string FinderName = "Scale Finder";
    std::vector<TGamme> Gammes;
    std::vector<TScaleFinder> Found;
};

// The tool; nil until the main window's first activation creates it.
inline TFScales* Scales = nullptr;
