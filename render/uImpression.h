#pragma once

#include "render/uAffichage.h"

// The print layout parameters: margins and sizes in millimetres, spacing, what is printed and the
// print fonts. The live record and the user presets share these defaults.
struct TZoneImpression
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
    bool ScreenRendering = false; // print fonts realised at 96 pixels per inch, for the preview

    bool operator==(const TZoneImpression&) const = default;
};

// The live print parameters, the three user presets and the preferences dialog's working copy.
extern TZoneImpression ParamImp;
extern TZoneImpression ParamImp_US1;
extern TZoneImpression ParamImp_US2;
extern TZoneImpression ParamImp_US3;
extern TZoneImpression ParamImp_Mem;

// Stores the print layout's constants before the preview lays pages out.
void ResetPrintLayout();
