/*
 * Asks how many times and where to paste the clipboard, without pasting anything itself. The
 * opener fills Confirm from one of the two question texts, then reads ReadCount and Mode once the
 * dialog ends with mrOk. The count can be typed or changed with the spin buttons, which have a
 * lower limit than typing. ValidateInput checks the typed text when Yes is pressed.
 */
#include "dialogs/DlgMesureColler.h"

#include "dialogs/uBoutonsRadio.h"
#include "dialogs/uPlageMesures.h"
#include "score/Constantes.h"
#include "shell/uTraduction.h"

namespace {

// The count typed takes four digits, more than the spin buttons reach; the room for the bars is
// checked as they are pasted.
constexpr int MaxTypedCountDigits = 4;
// The largest number that fits in MaxTypedCountDigits digits; the two must change together.
constexpr int MaxTypedCount = 9999;

template <class Control> Control* Place(TForm* form, const char* caption, int left, int top, int width)
{
    return AddControl<Control>(form, caption, left, top, width, 17);
}

TBevel* Separator(TForm* form, int top)
{
    auto* bevel = new TBevel(form);
    bevel->SetParent(form);
    bevel->SetShape(bsTopLine);
    bevel->SetBounds(8, top, 334, 2);
    return bevel;
}

// A text of the patch with its "%s" made the placeholder "#1".
std::string WithPlaceholder(const std::string& text)
{
    // This gives a patch text the same form as the built-in ones, so the opener fills both alike:
    // "%s bars" becomes "#1 bars".
    return ReplaceFirst(text, "%s", "#1");
}

} // namespace

// CountSpin is declared after the edit, the buttons and the timer it is given. Members are
// initialised in the order of their declaration, so moving it up would hand it controls not yet
// made.
TFMesureColler::TFMesureColler(TComponent* AOwner)
    : TValidatedForm(AOwner, "Paste", 350, 250), Image_Conf(new TImage(this)),
      Confirm(Place<TLabel>(this, "", 56, 12, 280)),
      OpAtSel(Place<TRadioButton>(this, "Place the clipboard at the selection", 16, 64, 320)),
      OpInsert(Place<TRadioButton>(this, "Insert the clipboard before the selection", 16, 88, 320)),
      OpEnd(Place<TRadioButton>(this, "Add the clipboard at the end of the score", 16, 112, 320)),
      LibNbFois(Place<TLabel>(this, "Number of pasting", 16, 148, 130)), NbPasting(new TEdit(this)),
      NbPasteUp(MakeSpinButton(this, 1, 211, 144)), NbPasteDown(MakeSpinButton(this, -1, 211, 155)),
      Timer1(new TTimer(this)), BT_Oui(Place<TButton>(this, "&Oui", 90, 188, 75)),
      BT_Non(Place<TButton>(this, "&Non", 180, 188, 75)),
      BT_Aide(MakeHelpButton(this, 320, 192, BarHelpContext, BarHelpTopic)), Bevel1(Separator(this, 54)),
      Bevel2(Separator(this, 136)), Bevel3(Separator(this, 178)),
      OneTrackText("Paste #1 {bar|bars} of one track?"), AllTracksText("Paste #1 {bar|bars} of every track?"),
      CountSpin(
          NbPasting, NbPasteUp, NbPasteDown, Timer1, [] { return MaxBars; }, TSpinPace::Steady)
{
    Image_Conf->SetParent(this);
    Image_Conf->SetBounds(16, 12, 32, 32);
    Confirm->SetAutoSize(false);
    Confirm->SetWordWrap(true);
    Confirm->SetHeight(36);
    NbPasting->SetParent(this);
    NbPasting->SetBounds(150, 144, 60, 21);
    NbPasting->SetText("1");
    NbPasting->SetMaxLength(MaxTypedCountDigits);
    LibNbFois->SetFocusControl(NbPasting);
    OpAtSel->SetChecked(true);

    BT_Oui->SetDefault(true);
    BT_Oui->SetModalResult(mrOk);
    ValidateOn(BT_Oui);
    BT_Non->SetCancel(true);
    // No ends the dialog with mrNo, not mrCancel, so mrOk is the result to test for before
    // pasting.
    BT_Non->SetModalResult(mrNo);
    // The question is answered with Yes or No: Yes has the focus, not the count.
    FocusOnActivate(BT_Oui);
    TranslateCaptions();
}

void TFMesureColler::TranslateCaptions()
{
    // Yes and No have their own items in the shared section. Without that section the built-in
    // captions and questions all stay.
    const PatchSection dialog("DLG_000");
    if (!dialog.Found())
        return;
    BT_Oui->SetCaption(dialog.Item(3));
    BT_Non->SetCaption(dialog.Item(4));
    BT_Aide->SetHint(dialog.Item(5));
    const PatchSection paste("DLG_PASTE_000");
    if (!paste.Found())
        return;
    SetCaption(paste.Item(1));
    OneTrackText = WithPlaceholder(paste.Item(2));
    AllTracksText = WithPlaceholder(paste.Item(3));
    OpAtSel->SetCaption(paste.Item(4));
    OpInsert->SetCaption(paste.Item(5));
    OpEnd->SetCaption(paste.Item(6));
    LibNbFois->SetCaption(paste.Item(7));
    AddAccelerators({BT_Oui, BT_Non, OpAtSel, OpInsert, OpEnd, LibNbFois});
}

// The count may already have been written when this returns false: a text of "0" is a whole number
// but is refused.
bool TFMesureColler::ReadCount(int& count) const
{
    return ReadWholeNumber(NbPasting->Text(), count) && count > 0;
}

int TFMesureColler::Mode() const
{
    // The first choice is the fallback, so 1 also results if no button is checked.
    return OpInsert->Checked() ? 2 : OpEnd->Checked() ? 3 : 1;
}

bool TFMesureColler::ValidateInput()
{
    int count = 0;
    // Only the lower end is tested here. The upper end named in the message comes from the edit's
    // four-digit limit.
    return ReadCount(count) || RefuseSelected(NbPasting, NumberRangeText(1, MaxTypedCount));
}
