#include "dialogs/DlgImprimer.h"

#include "dialogs/uBoutonsRadio.h"
#include "score/Variables.h"
#include "score/uPartition.h"

namespace {

int NumberIn(const TEdit* edit)
{
    int n = 0;
    ReadWholeNumber(edit->Text(), n);
    return n;
}

} // namespace

TFImprimer::TFImprimer(TComponent* AOwner)
    : TOkCancelForm(AOwner, "Print", 320, 170), Lib_Destination(new TLabel(this)),
      Label_From(new TLabel(this)), Ed_From(new TEdit(this)), Label_To(new TLabel(this)),
      Ed_To(new TEdit(this)), BT_Apercu(new TButton(this))
{
    Lib_Destination->SetParent(this);
    Lib_Destination->SetBounds(16, 12, 290, 13);
    PlaceLabelledEdit(Label_From, "From page", Ed_From, 36);
    PlaceLabelledEdit(Label_To, "To page", Ed_To, 64);
    BT_Apercu->SetParent(this);
    BT_Apercu->SetCaption("Pre&view...");
    BT_Apercu->SetBounds(216, 50, 90, 25);
    BT_Apercu->OnClick = [](TObject*) { CurrentScore->RunPrintPreview(); };
}

void TFImprimer::Prepare(const std::string& destination, int count)
{
    pageCount = count;
    Lib_Destination->SetCaption(destination);
    Ed_From->SetText("1");
    Ed_To->SetText(std::to_string(count));
}

int TFImprimer::FirstPage() const
{
    return NumberIn(Ed_From);
}

int TFImprimer::LastPage() const
{
    return NumberIn(Ed_To);
}

bool TFImprimer::ValidateInput()
{
    // Pages are numbered like bars, from 1 to the last.
    return ValidateBarNumber(Ed_From, pageCount) && ValidateBarNumber(Ed_To, pageCount) &&
           (FirstPage() <= LastPage() || RefuseSelected(Ed_To));
}
