#include "dialogs/DlgMesureRepet.h"

#include "dialogs/uBoutonsRadio.h"

#include <cstdint>
#include <limits>

TFMesureRepet::TFMesureRepet(TComponent* AOwner)
    : TOkCancelForm(AOwner, "Alternate ending", 240, 150), Lab_De(new TLabel(this)), Ed_De(new TEdit(this)),
      Lab_NbRepet(new TLabel(this)), Ed_NbRepet(new TEdit(this))
{
    PlaceLabelledEdit(Lab_De, "From pass", Ed_De, 16);
    Ed_De->SetReadOnly(true);
    PlaceLabelledEdit(Lab_NbRepet, "To pass", Ed_NbRepet, 46);
}

bool TFMesureRepet::ReadLastPass(int& pass) const
{
    return ReadWholeNumber(Ed_NbRepet->Text(), pass) && pass > 0 &&
           pass <= std::numeric_limits<int8_t>::max();
}

bool TFMesureRepet::ValidateInput()
{
    int pass = 0;
    return ReadLastPass(pass) || Refuse(Ed_NbRepet);
}
