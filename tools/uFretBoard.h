#pragma once

#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "score/Constantes.h"
#include "toolbars/TB97Ctls.h"
#include "tools/uFretBoardNeck.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class cAccord;
class cMesurePiste;
class cPiste;

// One note of the chosen scale on the neck: its string and fret, its degree (1-based position in the
// scale) and the interval label of that degree.
struct TNoteGamme
{
    int String = 0;
    int Fret = 0;
    int Degree = 0;
    std::string Interval;
};

// The fretboard view docked in the main window: the neck of the cursor's track with the notes of the
// beat under the cursor, and optionally those of its bar, of the next beat, of its chord diagram or of
// the scale chosen in the scales tool. A click on the neck enters or deletes a note at the cursor.
class TFFretBoard : public TForm
{
public:
    // A scale of 12 positions on 7 strings of 31 frets gives at most 252 marks.
    static constexpr int MaxScaleMarks = 300;
    // A fret value of a dead note.
    static constexpr int DeadNote = -100;
    // A fret value of a string without a mark.
    static constexpr int NoMark = -1;

    TPaintBox* Img;
    TToolbarButton97* BT_MoveLeft;
    TToolbarButton97* BT_MoveRight;
    // Drop-down buttons: a click opens their menu below them.
    TToolbarButton97* BT_DisplayMode;
    TToolbarButton97* BT_DisplayNom;
    TToolbarButton97* BT_DisplayManche;
    TToolbarButton97* BT_DisplaySens;
    TToolbarButton97* BT_Scales;
    TLabel* Lab_Survol;
    TImage* BT_Aide;

    // The menus as they go on screen. Mode items are Tags 1..5, item 5 holding the scale label modes
    // 1..3; name items Tags 0..2; look items Tags 1..4.
    std::vector<TMenuEntry> PopupMenu_DisplayMode;
    std::vector<TMenuEntry> PopupMenu_DisplayNom;
    std::vector<TMenuEntry> PopupMenu_DisplayManche;

    explicit TFFretBoard(TComponent* AOwner);

    // The cell whose notes the bar marks show; a relayout forgets it so that the next update collects
    // the bar again.
    cMesurePiste* ShownCell = nullptr;
    // The scale's marks, written by the scales tool, which then redraws.
    std::vector<TNoteGamme> ScaleMarks;

    // Whether the view's toolbar shows; hidden, the view collects and draws nothing.
    bool IsShown() const;
    void PrepareView();
    void CollectBeatNotes();
    void Redraw();
    // Rebuilds the neck for the cursor's track and shows its notes.
    void RefreshForTrack();
    // Shows the scale marks, with the label mode chosen last (as its menu item does).
    void ShowScaleMode();
    void ApplyLanguage();
    // Lays the strip above the neck out again, its menu buttons wide enough for their captions.
    void FitStrip();

    struct THit
    {
        int String;
        int Fret;
    };
    // The string and the fret to enter for a point of the neck.
    THit HitTest(int x, int y) const;
    static std::string NoteName(int pitch, bool sharps);

    // The user's actions.
    void ImgMouseDown(TMouseButton button, int x, int y);
    void ImgMouseMove(int x, int y);
    void Mn_DisplayModeClick(int tag);
    void Mn_DisplayMode5Click(int tag);
    void Mn_DisplayNomClick(int tag);
    void Mn_DisplayMancheClick(int tag);
    void BT_DisplaySensClick();
    void BT_ScalesClick();
    void BT_MoveLeftClick();
    void BT_MoveRightClick();
    void FormKeyDown(WORD& key, TShiftState shift);

private:
    using TStringFrets = std::array<int, MaxStrings + 1>;

    void CreateControls();
    void BuildNeckImage(int look);
    const TBitmap& NeckPicture(int strings, int look);
    void PaintOutBanjoString();

    void CollectStrings(const cAccord& beat, TStringFrets& frets) const;
    void CollectDiagram(const cAccord& beat);
    void CollectBar();
    void ClearMarks();

    void DrawCapo(int capo, TColor colour);
    void DrawFrets(const TStringFrets& frets, bool filled);
    void DrawBarMarks();
    void DrawScaleMarks();
    void DrawMark(int fret, int string, TColor colour, bool filled, bool forceLabel, const std::string& text);
    // The mark's x for a fret column, or the open fifth string of a banjo, mirrored with the picture.
    int MarkX(int column, int string) const;
    int StringY(int string) const;
    bool BanjoFifthString(int string) const;

    static TMenuPath OpenMenu(const TControl& button, const std::vector<TMenuEntry>& menu);

    const cPiste& Track() const;
    bool Sharps() const;

    int NeckWidth = 0;
    int NeckHeight = 0;
    Neck::TGeometry Geometry{};
    const TBitmap* Source = nullptr;
    TBitmap Img_Tmp;
    // Img_M4_1 .. Img_M7_4, painted when first needed.
    std::array<std::unique_ptr<TBitmap>, (Neck::MostStrings - Neck::FewestStrings + 1) * Neck::LookCount>
        NeckPictures;

    TStringFrets BeatFrets{};
    TStringFrets NextFrets{};
    TStringFrets DiagramFrets{};
    // 0 nothing, 1 a note at that fret, DeadNote a dead note on the string (at fret 0).
    std::array<std::array<int, Neck::FretColumns>, MaxStrings + 1> BarGrid{};

    int HoverString = NoMark;
    int HoverFret = NoMark;
    int LastHoverString = NoMark;
    int LastHoverFret = NoMark;

    int DisplayMode = 2;
    int ScaleLabelMode = 1;
    int NoteNameMode = 2;
    int Look = 1;
    int Orientation = 1; // 2: mirrored, the nut on the right
    TColor MarkColour = 0x0000FF;
};

// The docked view; nil until the main window creates it.
inline TFFretBoard* FretBoard = nullptr;
