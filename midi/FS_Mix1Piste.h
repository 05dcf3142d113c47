#pragma once

#include "midi/FS_Common.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "widgets/RzLabel.h"

#include <array>

class TBevel;
class TFS_Jauge;
class TFS_MixCheckBox;
class TStringList;
class TTBPopupMenu;

// One row of the mixer: a track's number, view, solo and mute toggles, name, port, main and effect
// channels, instrument and six level gauges, laid out from left to right with the hidden columns
// left out. Every action of the user on a column comes out through OnActionIntercepted; the strip
// knows nothing of the score.
class TFS_Mix1Piste : public TPanel
{
public:
    explicit TFS_Mix1Piste(TComponent* AOwner);

    TVisibleMix VisibleMix() const { return visibleMix; }
    void SetVisibleMix(TVisibleMix value);
    TExtendedViewJauges ExtendedViewJauges() const { return extendedViewJauges; }
    void SetExtendedViewJauges(TExtendedViewJauges value);
    // Shades the row's background, and the gauges' with it.
    bool Selected() const { return selected; }
    void SetSelected(bool value);
    int LargeurNomPiste() const { return largeurNomPiste; }
    void SetLargeurNomPiste(int value);
    // The width the longest instrument name of the lists needs: the instrument column, shown wide,
    // grows to it and never shrinks below its own width.
    void SetInstrumentTextWidth(int value);

    // The values shown, the port, channels, instrument and levels within their ranges.
    const TFS_MixTable_Values_UnePiste& Values() const { return values; }
    // Shows every value (mMixLine, the drum flag included) or the one of a column. This raises no
    // action of its own, but a slider gauge tells its change even when it keeps its position: whoever
    // writes values detaches OnActionIntercepted meanwhile.
    void SetValues(const TFS_MixTable_Values_UnePiste& source, TMixList which);

    // The instrument names of port 1..4, owned by the MIDI engine; none for a port without them.
    void SetPatchList(int port, const TStringList* list);

    // Shown at the mouse on a click on the port, channel and effect-channel labels.
    TTBPopupMenu* Popup_Port = nullptr;
    TTBPopupMenu* Popup_Channel = nullptr;
    TTBPopupMenu* Popup_ChannelE = nullptr;

    TActionInterceptedEvent OnActionIntercepted;

    // The label, toggle or gauge of a column (the background for mMixLine); none for mSoloMute.
    TControl* ColumnControl(TMixList column) const { return controls[column]; }
    // The x after the last column shown: a click right of it selects the track.
    int ContentWidth() const { return contentWidth; }
    // The width a column takes when shown, its separator included.
    int ColumnSpan(TMixList column) const;
    // Enables the port, main-channel and effect-channel labels.
    void SetCanChangePort(bool value);

protected:
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

    // One step of the instrument held under the right button; the repeat timer's handler.
    virtual void InstrumentRepeatStep(TObject* Sender);
    virtual void ReportAction(TMixList Qui, TMixActionQuoi Quoi, int32_t Valeur);

private:
    TRzLabel* CreateLabel(TMixList column, bool bold, int width, TAlignment alignment);
    TBevel* CreateSeparator();
    void ColumnMouseDown(TMixList column, TMouseButton button, int x, int y, TControl& control);
    void ColumnMouseMove(TMixList column, int y);
    void ColumnMouseUp(TMixList column);
    void ShowValue(TMixList column);
    void ShowInstrument();
    void Layout();
    void DrawBackground();

    TFS_MixTable_Values_UnePiste values;
    TVisibleMix visibleMix;
    TExtendedViewJauges extendedViewJauges;
    bool selected = false;
    int largeurNomPiste = 50;
    int instrumentTextWidth = 0;
    int contentWidth = 0;
    std::array<const TStringList*, 5> patchLists{}; // [1..4]

    std::array<TControl*, mTremolo + 1> controls{};
    // The line after each column; the one after the toggles stands at mSoloMute.
    std::array<TBevel*, mTremolo + 1> separators{};

    TMixList repeatColumn = mMixLine;
    int repeatStep = 1;
    TTimer* repeatTimer = nullptr;
};
