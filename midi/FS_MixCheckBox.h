#pragma once

#include "platform/ui/ExtCtrls.h"

// The looks of a mixer toggle: the track shown in the overview, solo, mute.
enum TMixCheckBoxType
{
    mctView,
    mctSolo,
    mctMute
};

// A 12 x 12 toggle of a mixer row: a square lamp for the view, the letter S or M for solo and mute.
// Any mouse button turns it over.
class TFS_MixCheckBox : public TCustomControl
{
public:
    explicit TFS_MixCheckBox(TComponent* AOwner);

    bool Checked() const { return checked; }
    // Tells OnChange even when the value stays, so that setting it always reaches the row.
    void SetChecked(bool value);
    TMixCheckBoxType Style() const { return style; }
    void SetStyle(TMixCheckBoxType value);

    TNotifyEvent OnChange;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    bool checked = false;
    TMixCheckBoxType style = mctView;
};
