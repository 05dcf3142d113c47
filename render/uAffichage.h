#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

// One font setting as the settings file keeps it: face name, size in points, style and colour.
struct TMyFont
{
    std::string Name;
    int Size = 8;
    bool Bold = false;
    bool Italic = false;
    int Col = 0; // red + 256 x green + 65536 x blue

    bool operator==(const TMyFont&) const = default;
};

// The screen display parameters: spacing in pixels, what is shown, colours and fonts. The
// defaults are those of the live record; the user presets start from Preset().
struct TParamEcran
{
    int MargeGaucheLignes = 15;
    int MargeDroiteLignes = 15;
    int EspLignes = 10;
    int EspPortees = 100;
    int EspDiagAc = 25;
    int EspNomAc = 18;
    int EspTexte = 31;
    int EpCroches = 2;
    // Derived from the settings and the shown staves, never stored: the height of a track row and the
    // vertical metrics inside it, in pixels from the row's top (cAffichage::ComputeVerticalMetrics).
    int LineHeight = 0;
    int TabBlockHeight = 0;
    int NotationBlockHeight = 0;
    int TrackRowHeight = 0;
    int FirstStringY = 0;
    int LastStringY = 0;
    int UnderTabY = 0;
    int UnderTabTextY = 0;
    int NotationTopY = 0;
    int NotationBottomY = 0;
    int NotationBaseY = 0;
    bool AffDiag = true;
    bool AffChordsName = true;
    bool AffTxt = true;
    bool AffEff = true;
    bool AffRyt = true;
    bool AffNum = true;
    bool AffListChord = true;
    int ColDiag = 0;
    int ColLines = 8421504;
    int ColRythm = 0;
    int ColEff = 0;
    int ColBackG = 16777215;
    int ColBadBar = 255;
    int ColSelect = 8421504;
    double CoefPImp = 1.5;
    int CoefEspAff = 5;
    int TypeDiag = 3;
    TMyFont FontNotes{"Arial", 8, true, false, 0};
    TMyFont FontAcc{"Arial", 8, true, false, 0};
    TMyFont FontTxt{"Arial", 8, false, true, 0};
    TMyFont FontSign{"Arial", 12, true, false, 0};
    TMyFont FontNum{"Small Fonts", 7, false, false, 255};
    TMyFont FontRenv{"Arial", 9, true, true, 0};
    TMyFont FontLyrics{"Small Fonts", 7, false, false, 0};

    // A user preset's defaults: wider line margins and black lines.
    static TParamEcran Preset();

    bool operator==(const TParamEcran&) const = default;
};

// The live screen parameters, the three user presets and the preferences dialog's working copy.
extern TParamEcran ParamEcran;
extern TParamEcran ParamEcran_US1;
extern TParamEcran ParamEcran_US2;
extern TParamEcran ParamEcran_US3;
extern TParamEcran ParamEcran_Mem;

class cMesurePiste;
class cPiste;

// The display state. Layout and painting are not built yet: the operations the score calls are
// accepted and do nothing, so that their callers stand as they will.
class cAffichage
{
public:
    uint8_t ShowNotation = 1; // the standard-notation staff is shown
    uint8_t RedrawAll = 0;
    cMesurePiste* LastCursorCell = nullptr; // the cursor cell at the last repaint

    void Reset();
    void CountVisibleTracks() {}
    void RelayoutCell(cMesurePiste*) {}
    void RelayoutTrack(cPiste*) {}
    void SetTrackPanelHeight(bool /*liftRowCap*/) {}
    void UpdateActionStates() {}
    void DrawPage() {}
};
