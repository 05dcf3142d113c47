/*
 * Builds the dialogs that take a first and a last bar, and checks what was typed. TBarSpanForm
 * holds the two edits with their spin buttons, and TBarRangeForm adds the choice of tracks and a
 * bar limit of its own. The limit comes from the barCount function, which is called anew at each
 * step and check. ReadRange decides whether a range holds; the message is worked out only after it
 * has failed.
 */
#include "dialogs/uPlageMesures.h"

#include "dialogs/uBoutonsRadio.h"

namespace {

TRadioButton* TrackChoice(TForm* form, const char* caption, int top)
{
    return AddControl<TRadioButton>(form, caption, 16, top, 230, 17);
}

} // namespace

// The spin edits are built from the edits, buttons and timers, so the class must declare those
// first. In the initialiser list barCount is the parameter, of which each spin edit takes a copy;
// the member is set last.
TBarSpanForm::TBarSpanForm(TComponent* AOwner, const char* caption, int width, int height, int rowTop,
                           int helpContext, int helpTopic, const std::function<int()>& barCount)
    : TOkCancelForm(AOwner, caption, width, height), Lab_Mesure(new TLabel(this)), MesDeb(new TEdit(this)),
      MesDebUp(MakeSpinButton(this, 1, 141, rowTop)), MesDebDown(MakeSpinButton(this, -1, 141, rowTop + 11)),
      Timer1(new TTimer(this)), Lab_a(new TLabel(this)), MesFin(new TEdit(this)),
      MesFinUp(MakeSpinButton(this, 1, 225, rowTop)), MesFinDown(MakeSpinButton(this, -1, 225, rowTop + 11)),
      Timer2(new TTimer(this)),
      BT_Aide(MakeHelpButton(this, width - 24, height - 62, helpContext, helpTopic)),
      FromSpin(MesDeb, MesDebUp, MesDebDown, Timer1, barCount, TSpinPace::Accelerating),
      ToSpin(MesFin, MesFinUp, MesFinDown, Timer2, barCount, TSpinPace::Accelerating), barCount(barCount)
{
    BT_OK->SetCaption("&OK");
    BT_Annuler->SetCaption("&Annuler");
    Lab_Mesure->SetParent(this);
    Lab_Mesure->SetFocusControl(MesDeb);
    Lab_Mesure->SetBounds(16, rowTop + 4, 70, 13);
    MesDeb->SetParent(this);
    MesDeb->SetBounds(90, rowTop, 50, 21);
    // Four digits: a score reaches bar 2048, which three would leave out of reach.
    MesDeb->SetMaxLength(4);
    Lab_a->SetParent(this);
    Lab_a->SetBounds(158, rowTop + 4, 14, 13);
    Lab_a->SetAlignment(taCenter);
    Lab_a->SetAutoSize(false);
    MesFin->SetParent(this);
    MesFin->SetBounds(174, rowTop, 50, 21);
    MesFin->SetMaxLength(4);
}

bool TBarSpanForm::ReadRange(int& from, int& to) const
{
    return ReadWholeNumber(MesDeb->Text(), from) && ReadWholeNumber(MesFin->Text(), to) && from >= 1 &&
           from <= to && to <= barCount();
}

bool TBarSpanForm::ValidateInput()
{
    // The second edit is checked only once the first has passed, so one refusal is reported at a
    // time.
    if (!ValidateBarNumber(MesDeb, barCount()) || !ValidateBarNumber(MesFin, barCount()))
        return false;
    // Both are bar numbers: only their order can be wrong.
    int from = 0;
    int to = 0;
    // The right side runs only after ReadRange has failed, when from and to hold the numbers read,
    // say 12 and 5.
    return ReadRange(from, to) || RefuseSelected(MesFin, ReversedRangeText(from, to));
}

// Meant for a range already refused, as a valid one would be called reversed too. With 50 bars, 0
// to 60 gives the text with the limits 1 and 50, and 20 to 10 the one about the order.
std::string TBarSpanForm::RangeFault() const
{
    int from = 0;
    int to = 0;
    const auto isBar = [this](int n) { return n >= 1 && n <= barCount(); };
    if (!ReadWholeNumber(MesDeb->Text(), from) || !ReadWholeNumber(MesFin->Text(), to) || !isBar(from) ||
        !isBar(to))
        return NumberRangeText(1, barCount());
    return ReversedRangeText(from, to);
}

// The base is constructed before BarCount is initialised, so the lambda captures only this and
// reads the field when a step or check asks. Until the opener sets it, the limit is 0 and no range
// passes.
TBarRangeForm::TBarRangeForm(TComponent* AOwner, const char* caption, int height)
    : TBarSpanForm(AOwner, caption, 270, height, 16, BarHelpContext, BarHelpTopic,
                   [this] { return BarCount; }),
      ToutesPistes(TrackChoice(this, "All tracks", 52)), PisteEnCours(TrackChoice(this, "Current track", 76))
{
    Lab_Mesure->SetCaption("&Mesures :");
    Lab_a->SetCaption("\u00E0");
    ToutesPistes->SetChecked(true);
}

bool TBarRangeForm::ValidateInput()
{
    // The first edit takes the focus whichever one was wrong; the message says which.
    int from = 0;
    int to = 0;
    return ReadRange(from, to) || RefuseSelected(MesDeb, RangeFault());
}
