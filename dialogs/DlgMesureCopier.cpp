#include "dialogs/DlgMesureCopier.h"

#include "dialogs/uBoutonsRadio.h"

#include <array>

namespace {

constexpr int FormHeight = 190;

TCheckBox* MakeChoice(TForm* form, const char* caption, int top)
{
    auto* box = new TCheckBox(form);
    box->SetParent(form);
    box->SetCaption(caption);
    box->SetBounds(16, top, 220, 17);
    return box;
}

} // namespace

TFMesureCopier::TFMesureCopier(TComponent* AOwner)
    : TBarRangeForm(AOwner, "Copy bars", FormHeight), ToutesPistes(MakeChoice(this, "All tracks", 52)),
      PisteEnCours(MakeChoice(this, "Current track", 76))
{
    LinkGroup(std::array{ToutesPistes, PisteEnCours});
    PisteEnCours->SetChecked(true);
}

void TFMesureCopier::TranslateCaptions()
{
    SetCaption(CopyMode == 0 ? "Copy bars" : "Clear bars");
}
