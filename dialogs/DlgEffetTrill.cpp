/*
 * Builds the trill dialog and turns its three radio buttons into a period and back. ShowPeriod and
 * Period both go through periods(), whose order makes a period its index plus 1.
 */
#include "dialogs/DlgEffetTrill.h"

#include "shell/uTraduction.h"

int LastTrillPeriod = 1;

namespace {

constexpr int TrillHelpTopic = 1028;

} // namespace

TFEffetTrill::TFEffetTrill(TComponent* AOwner)
    : TFretEffectForm(AOwner, "Trill", 264, 206, 64, 22, TrillHelpTopic),
      Lab_Fret(AddControl<TLabel>(GBNote, "Fret:", 12, 26, 48, 13)), CDuration1(new TRadioButton(GBDuration)),
      CDuration2(new TRadioButton(GBDuration)), CDuration3(new TRadioButton(GBDuration)),
      // A thirty-second, a sixteenth and an eighth note: three, two and one flags.
      Image4(PlaceNoteValueOption(GBDuration, CDuration1, 3, 16, 24)),
      Image5(PlaceNoteValueOption(GBDuration, CDuration2, 2, 96, 24)),
      Image6(PlaceNoteValueOption(GBDuration, CDuration3, 1, 176, 24))
{
    GBNote->SetCaption(" Trill Note ");
    GBNote->SetBounds(8, 8, 240, 54);
    Lab_Fret->SetFocusControl(NbFrets);
    GBDuration->SetCaption(" Period ");
    GBDuration->SetBounds(8, 68, 240, 56);
    // Period 1, the eighth note, is chosen until ShowPeriod or the user picks another.
    CDuration3->SetChecked(true);
    BT_Aide->SetBounds(232, 144, 16, 16);
    TranslateCaptions();
}

void TFEffetTrill::ShowPeriod(int period)
{
    // The buttons stand in reverse order of the periods: 3 checks CDuration1. A period outside
    // 1..3 leaves the choice as it is.
    if (period >= 1 && period <= static_cast<int>(periods().size()))
        periods()[std::size_t(period) - 1]->SetChecked(true);
}

int TFEffetTrill::Period() const
{
    // CDuration2, found at index 1, gives period 2.
    for (std::size_t i = 0; i < periods().size(); ++i)
        if (periods()[i]->Checked())
            return static_cast<int>(i) + 1;
    return 1;
}

void TFEffetTrill::TranslateCaptions()
{
    // Each early return keeps the captions already set, in the constructor or above.
    if (!TranslateDialogButtons(BT_OK, BT_Annuler, BT_Aide))
        return;
    const PatchSection trill("DLG400_TRILL_000");
    if (!trill.Found())
        return;
    SetCaption(trill.Item(1));
    GBNote->SetCaption(trill.Item(2));
    GBDuration->SetCaption(trill.Item(3));
    Lab_Fret->SetCaption(trill.Item(4));
    AddAccelerators({BT_OK, BT_Annuler, GBNote, GBDuration});
    PadCaptions({GBNote, GBDuration});
}
