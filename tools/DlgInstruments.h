#pragma once

#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class cPiste;
class TTreeView;

// The instrument chooser: a tree of instruments from which the mixer picks one for a track. The mixer
// fills the tree, selects the current instrument, sets the track and shows it modally; browsing already
// applies the instrument, so the caller restores the old one when the choice is cancelled.
class TFInstruments : public TForm
{
public:
    explicit TFInstruments(TComponent* AOwner);

    TTreeView* List2 = nullptr;
    TButton* BT_OK = nullptr;
    TButton* BT_Annuler = nullptr;
    // The track whose instrument is chosen.
    cPiste* Track = nullptr;
    // Set when the dialog closed with a choice.
    bool OkFlag = false;

    // The program of the selected node, or -1 for none, for an instrument group and for a node whose
    // text does not start with a program number.
    int SelectedInstrument() const;

    void ApplyLanguage();
    void List2Click();
    void List2DblClick();
};
