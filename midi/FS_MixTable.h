#pragma once

#include "midi/FS_Common.h"
#include "platform/vcl/ExtCtrls.h"
#include "score/Constantes.h"

#include <array>
#include <string>
#include <vector>

// The mixer of the main window: the mixer values of up to 256 tracks, of which it shows one row per
// track from the first shown track on, under a header, with the selected track highlighted. Its rows
// have the height and start of the multitrack overview's rows, so that each row sits beside the
// overview row of the same track. It never reads the score: the mixer glue fills it.
//
// So far a row shows the track's number and name only.
class TFS_MixTable : public TPaintBox
{
public:
    explicit TFS_MixTable(TComponent* AOwner);

    // The number of tracks; at least 1, and never below the first shown track.
    int NbPistes() const { return nbPistes; }
    void SetNbPistes(int value);
    // The first track shown; 1..NbPistes.
    int PremNumPiste() const { return premNumPiste; }
    void SetPremNumPiste(int value);
    // The highlighted track; 1..NbPistes.
    int SelectedPiste() const { return selectedPiste; }
    void SetSelectedPiste(int value);
    // The columns of every row.
    TVisibleMix VisibleMix() const { return visibleMix; }
    void SetVisibleMix(TVisibleMix value);

    // Stores one track's values (which mMixLine) or one field of them, and redraws its row if shown.
    void SetRowValues(int track, const TFS_MixTable_Values_UnePiste& values, TMixList which);
    const TFS_MixTable_Values_UnePiste& RowValues(int track) const;

    // The header's captions and hints and the texts of the instrument labels in the loaded language,
    // the 26 mixer items of the patch in their order.
    void SetTranslatedTexts(const std::vector<std::string>& texts) { translatedTexts = texts; }
    const std::vector<std::string>& TranslatedTexts() const { return translatedTexts; }

    // Draws the header and every row that fits.
    void Paint();

private:
    // The top of the track's row, whether or not it fits.
    int RowTop(int track) const;
    void PaintRow(int track);

    int nbPistes = 1;
    int premNumPiste = 1;
    int selectedPiste = 1;
    TVisibleMix visibleMix;
    std::array<TFS_MixTable_Values_UnePiste, MaxTracks + 1> values; // [1..256]
    std::vector<std::string> translatedTexts;
};
