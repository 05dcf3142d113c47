/*
 * The constructor lists the semitones in Valeur in descending order, and Semitones turns the
 * chosen item's index back into an amount by subtracting it from MaxSemitones, so the fill order
 * and that subtraction must change together.
 */
#include "dialogs/DlgTransposition.h"

#include "platform/ui/Concat.h"
#include "shell/uTraduction.h"

#include <string>

namespace {

constexpr int TranspositionHelpContext = 21;
constexpr int TranspositionHelpTopic = 1217;
constexpr int MaxSemitones = 12;

} // namespace

TFTransposition::TFTransposition(TComponent* AOwner)
    : TOkCancelForm(AOwner, "Transposer", 300, 150),
      Lab_Transpo(AddControl<TLabel>(this, "&Transposition :", 16, 20, 90, 13)), Valeur(new TComboBox(this)),
      Lab_demiton(AddControl<TLabel>(this, "demi-tons", 180, 20, 80, 13)),
      CB_AllTracks(AddControl<TCheckBox>(this, "Transpose all tracks", 16, 50, 260, 17)),
      BT_Aide(MakeHelpButton(this, 276, 88, TranspositionHelpContext, TranspositionHelpTopic))
{
    Valeur->SetParent(this);
    Valeur->SetStyle(csDropDownList);
    Valeur->SetBounds(110, 16, 60, 21);
    // Only positive numbers need a sign added: to_string already writes the minus, and zero stays
    // bare.
    for (int n = MaxSemitones; n >= -MaxSemitones; --n)
        Valeur->AddItem(Concat(n > 0 ? "+" : "", std::to_string(n)));
    Lab_Transpo->SetFocusControl(Valeur);
    TranslateCaptions();
    // Assigning OnActivate replaces the handler already there, so that one is kept and run first.
    const TNotifyEvent arm = OnActivate;
    OnActivate = [this, arm](TObject* sender) {
        arm(sender);
        Valeur->SetItemIndex(MaxSemitones);
    };
}

void TFTransposition::TranslateCaptions()
{
    if (!TranslateDialogButtons(BT_OK, BT_Annuler, BT_Aide))
        return;
    const PatchSection own("DLG_ASS_TR_000");
    if (!own.Found())
        return;
    SetCaption(own.Item(1));
    Lab_Transpo->SetCaption(own.Item(2));
    Lab_demiton->SetCaption(own.Item(3));
    // Without this second section the captions set above stay, but the check box keeps its own and
    // no accelerators are added.
    const PatchSection allTracks("DLG400_ASS_TR_000");
    if (!allTracks.Found())
        return;
    CB_AllTracks->SetCaption(allTracks.Item(1));
    AddAccelerators({BT_OK, BT_Annuler, Lab_Transpo});
}

int TFTransposition::Semitones() const
{
    // The items count down from +12 one semitone at a time.
    const int item = Valeur->ItemIndex();
    // Item 0 gives 12 - 0 = 12 and item 24 gives 12 - 24 = -12.
    return item >= 0 ? MaxSemitones - item : 0;
}
