#pragma once

#include "midi/FS_Common.h"
#include "platform/ui/ExtCtrls.h"
#include "score/Constantes.h"

#include <array>
#include <string>
#include <vector>

class TFS_Mix1Piste;
class TRzLabel;
class TSpeedButton;
class TStringList;
class TTBPopupMenu;
class cPiste;

// The mixer of the main window: the mixer values of up to 256 tracks, of which it shows at most 100
// as strips from the first shown track on, under a header of column titles. It passes every action
// on a strip on through OnMixActionIntercepted, keeps its own copy of the values, and copies a new
// instrument or level to the other tracks of the same port and main channel. It never reads the
// score: the mixer glue fills it.
class TFS_MixTable : public TCustomControl
{
public:
    explicit TFS_MixTable(TComponent* AOwner);

    static constexpr int MaxStrips = 100;

    // The number of tracks; 1..256, and never below the first shown track.
    int NbPistes() const { return nbPistes; }
    void SetNbPistes(int value);
    // The first track shown; 1..NbPistes.
    int PremNumPiste() const { return premNumPiste; }
    void SetPremNumPiste(int value);
    // The highlighted track; 1..NbPistes.
    int SelectedPiste() const { return selectedPiste; }
    void SetSelectedPiste(int value);
    // The columns of every strip.
    TVisibleMix VisibleMix() const { return visibleMix; }
    void SetVisibleMix(TVisibleMix value);
    // The gauges shown as sliders in every strip.
    TExtendedViewJauges ExtendedViewJauges() const { return extendedViewJauges; }
    void SetExtendedViewJauges(TExtendedViewJauges value);
    // Enables the port and channel labels of every strip.
    bool CanChangePort() const { return canChangePort; }
    void SetCanChangePort(bool value);
    // The menus every strip shows on a click on its port, main-channel and effect-channel labels.
    TTBPopupMenu* Popup_Port() const { return popups[0]; }
    TTBPopupMenu* Popup_Channel() const { return popups[1]; }
    TTBPopupMenu* Popup_ChannelE() const { return popups[2]; }
    void SetPopup_Port(TTBPopupMenu* value);
    void SetPopup_Channel(TTBPopupMenu* value);
    void SetPopup_ChannelE(TTBPopupMenu* value);

    // Stores one track's values (which mMixLine) or one field of them, and shows it in the track's
    // strip if shown, without raising OnMixActionIntercepted.
    void SetRowValues(int track, const TFS_MixTable_Values_UnePiste& values, TMixList which);
    const TFS_MixTable_Values_UnePiste& RowValues(int track) const;

    // Port 1..4's instrument names, owned by the MIDI engine, for every strip.
    void SetPatchList(int port, const TStringList* list);
    void RefreshPatchLists();

    // The header's captions and hints and the texts of the instrument labels in the loaded language,
    // the 26 mixer items of the patch in their order.
    void SetTranslatedTexts(const std::vector<std::string>& texts);
    const std::vector<std::string>& TranslatedTexts() const { return translatedTexts; }

    // The score's track of each row [1..256], which the glue keeps here.
    std::array<cPiste*, MaxTracks + 1> TrackRefs{};
    // The width of the strips' name column, fitted to the longest name.
    int NameColumnWidth() const { return nameColumnWidth; }
    // The right edge of the name title: the mixer's panel keeps it in view.
    int NameHeaderRight() const { return nameHeaderRight; }

    int StripCount() const { return int(strips.size()); }
    // Strip 1..StripCount, which shows track PremNumPiste + index - 1.
    TFS_Mix1Piste* Strip(int index) const { return strips.at(std::size_t(index - 1)); }
    // The title label of a Tag 1..14.
    TRzLabel* Title(int tag) const { return titles.at(std::size_t(tag - 1)); }

    TMixActionInterceptedEvent OnMixActionIntercepted;

protected:
    void Paint() override;

    virtual void StripAction(TFS_Mix1Piste* strip, TMixList Qui, TMixActionQuoi Quoi, int32_t Valeur);
    virtual void ReportMixAction(int NumPiste, TMixList Qui, TMixActionQuoi Quoi, int32_t Valeur);
    virtual void TitleMouseDown(int tag);
    virtual void SizeButtonClick(int tag);

private:
    void Rebuild(bool reload);
    void AttachStrip(TFS_Mix1Piste* strip);
    // Writes values into a strip with its action detached.
    void LoadStrip(TFS_Mix1Piste* strip, int track, TMixList which);
    // Applies a change to every strip with the table hidden meanwhile, then lays the titles out.
    template <class Change> void ChangeStrips(Change change);
    void MeasureName(int track);
    void FitNameColumn();
    // Measures the longest instrument name of the four lists and widens the strips' column to it.
    void FitInstrumentColumn();
    void LayoutTitles();
    void PropagateChannelValue(int track, TMixList Qui, int32_t Valeur);

    int nbPistes = 1;
    int premNumPiste = 1;
    int selectedPiste = 1;
    TVisibleMix visibleMix;
    TExtendedViewJauges extendedViewJauges;
    bool canChangePort = true;
    std::array<TTBPopupMenu*, 3> popups{};                          // port, channel, effect channel
    std::array<const TStringList*, 5> patchLists{};                 // [1..4]
    std::array<TFS_MixTable_Values_UnePiste, MaxTracks + 1> values; // [1..256]
    std::array<int, MaxTracks + 1> nameWidths{};                    // [1..256]
    std::vector<TFS_Mix1Piste*> strips;
    int nameColumnWidth = 50;
    int instrumentTextWidth = 0;
    int nameHeaderRight = 0;
    std::vector<std::string> translatedTexts;

    std::array<TRzLabel*, 14> titles{};
    std::array<std::string, 14> titleHints;
    TBevel* topBevel = nullptr;
    TBevel* bottomBevel = nullptr;
};
