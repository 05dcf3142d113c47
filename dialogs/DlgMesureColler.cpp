#include "dialogs/DlgMesureColler.h"

#include "dialogs/uBoutonsRadio.h"
#include "score/Constantes.h"
#include "shell/uTraduction.h"

#include <array>

namespace {

template <class Control> Control* Place(TForm* form, const char* caption, int left, int top, int width)
{
    auto* control = new Control(form);
    control->SetParent(form);
    control->SetCaption(caption);
    control->SetBounds(left, top, width, 17);
    return control;
}

// A text of the patch with its "%s" made the placeholder "#1", or the built-in one.
std::string PatchText(const PatchSection& section, int item, const char* builtIn)
{
    const std::string text = section.Item(item);
    return text.empty() ? builtIn : ReplaceFirst(text, "%s", "#1");
}

} // namespace

TFMesureColler::TFMesureColler(TComponent* AOwner)
    : TValidatedForm(AOwner, "Paste", 330, 220), Confirm(Place<TLabel>(this, "", 16, 12, 300)),
      LibNbFois(Place<TLabel>(this, "Number of pasting", 16, 40, 120)), NbPasting(new TEdit(this)),
      NbPasteUp(Place<TSpeedButton>(this, "+", 201, 36, 15)),
      NbPasteDown(Place<TSpeedButton>(this, "-", 201, 47, 15)), Timer1(new TTimer(this)),
      OpAtSel(Place<TCheckBox>(this, "Place the clipboard at the selection", 16, 70, 280)),
      OpInsert(Place<TCheckBox>(this, "Insert the clipboard before the selection", 16, 94, 280)),
      OpEnd(Place<TCheckBox>(this, "Add the clipboard at the end of the score", 16, 118, 280)),
      BT_Oui(Place<TButton>(this, "&Oui", 70, 152, 75)), BT_Non(Place<TButton>(this, "&Non", 160, 152, 75)),
      CountSpin(
          NbPasting, NbPasteUp, NbPasteDown, Timer1, [] { return MaxBars; }, TSpinPace::Steady)
{
    NbPasting->SetParent(this);
    NbPasting->SetBounds(140, 36, 60, 21);
    NbPasting->SetText("1");
    NbPasting->SetMaxLength(4);
    LinkGroup(std::array{OpAtSel, OpInsert, OpEnd});
    OpAtSel->SetChecked(true);

    BT_Oui->SetDefault(true);
    BT_Oui->SetModalResult(mrOk);
    ValidateOn(BT_Oui);
    BT_Non->SetCancel(true);
    BT_Non->SetModalResult(mrNo);

    const PatchSection section("DLG_PASTE_000");
    OneTrackText = PatchText(section, 2, "Paste #1 bar(s) of one track?");
    AllTracksText = PatchText(section, 3, "Paste #1 bar(s) of every track?");
}

bool TFMesureColler::ReadCount(int& count) const
{
    return ReadWholeNumber(NbPasting->Text(), count) && count > 0;
}

int TFMesureColler::Mode() const
{
    return CheckedIndex(std::array{OpAtSel, OpInsert, OpEnd}) + 1;
}

bool TFMesureColler::ValidateInput()
{
    int count = 0;
    return ReadCount(count) || RefuseSelected(NbPasting);
}
