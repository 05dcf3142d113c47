#include "dialogs/DlgMesureRenvoiFin.h"

#include "dialogs/uBoutonsRadio.h"

#include <cstdint>
#include <limits>

TFMesureRenvoiFin::TFMesureRenvoiFin(TComponent* AOwner)
    : TOkCancelForm(AOwner, "Repeat close", 240, 120), Lab_NbRenv(new TLabel(this)),
      Ed_NbRenv(new TEdit(this))
{
    PlaceLabelledEdit(Lab_NbRenv, "Number of repeats", Ed_NbRenv, 16);
    Ed_NbRenv->SetText("1");
}

bool TFMesureRenvoiFin::ReadRepeatCount(int& count) const
{
    return ReadWholeNumber(Ed_NbRenv->Text(), count) && count >= 0 &&
           count <= std::numeric_limits<int8_t>::max();
}

bool TFMesureRenvoiFin::ValidateInput()
{
    int count = 0;
    return ReadRepeatCount(count) || Refuse(Ed_NbRenv);
}
