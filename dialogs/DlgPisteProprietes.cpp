#include "dialogs/DlgPisteProprietes.h"

#include "dialogs/uPisteControls.h"
#include "shell/uTraduction.h"

TFPisteProprietes::TFPisteProprietes(TComponent* AOwner)
    : TForm(AOwner), Name(MakeEdit(this, "Name :", 16)), NbCordes(PlaceControl<TListBox>(this, 48, 60, 64)),
      NbFrets(MakeEdit(this, "Frets :", 120, 60)), Capo(MakeEdit(this, "Capo :", 150, 60)),
      DouzeStrings(MakeCheck(this, "12 strings", 180)), Banjo5Cordes(MakeCheck(this, "5-string banjo", 200)),
      Couleur(new TRzColorComboBox(this)), ModeleList(PlaceControl<TListBox>(this, 256, 160, 40))
{
    SetCaption("Track properties");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetBounds(0, 0, 300, 350);
    for (const char* count : {"4", "5", "6", "7"}) {
        NbCordes->AddItem(count);
    }
    NbCordes->OnClick = [this](TObject*) { ApplyStringCount(); };
    Couleur->SetParent(this);
    Couleur->SetLeft(100);
    Couleur->SetTop(226);
    ModeleList->AddItem("Standard");
    std::tie(BT_OK, BT_Annuler) = MakeOkCancel(this, 304);

    const std::string question = PatchSection("DLG300_TRACK_INFO_000").Item(12);
    RefretQuestion = question.empty() ? "Refret the notes so that they keep their pitch?" : question;
}

void TFPisteProprietes::ApplyStringCount()
{
    StringCount = NbCordes->ItemIndex() + 4;
    DouzeStrings->SetEnabled(StringCount == 6);
    Banjo5Cordes->SetEnabled(StringCount == 5);
    if (StringCount != 6) {
        DouzeStrings->SetChecked(false);
    }
    if (StringCount != 5) {
        Banjo5Cordes->SetChecked(false);
    }
}
