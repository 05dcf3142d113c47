#include "dialogs/DlgMesureMarker.h"

#include "dialogs/uBoutonsDialogue.h"
#include "shell/uTraduction.h"

#include <utility>

namespace {

// A text of the patch, or the built-in one when the patch has none.
std::string PatchText(const PatchSection& section, int item, const char* builtIn)
{
    std::string text = section.Item(item);
    return text.empty() ? builtIn : text;
}

TLabel* MakeLabel(TForm* form, const char* caption, int top)
{
    auto* label = new TLabel(form);
    label->SetParent(form);
    label->SetCaption(caption);
    label->SetBounds(16, top + 4, 60, 13);
    return label;
}

TButton* MakeButton(TForm* form, const char* caption, int left, int top, int width)
{
    auto* button = new TButton(form);
    button->SetParent(form);
    button->SetCaption(caption);
    button->SetBounds(left, top, width, width < 30 ? 11 : 25);
    return button;
}

} // namespace

TFMesureMarker::TFMesureMarker(TComponent* AOwner)
    : TForm(AOwner), Lab_Mesure(MakeLabel(this, "Bar :", 16)), MesDeb(new TEdit(this)),
      MesDebUp(MakeButton(this, "+", 142, 16, 16)), MesDebDown(MakeButton(this, "-", 142, 27, 16)),
      Lab_Couleur(MakeLabel(this, "Color :", 48)), Couleur(new TRzColorComboBox(this)),
      Lab_Nom(MakeLabel(this, "Name :", 80)), NameMarker(new TEdit(this)),
      BT_OK(MakeButton(this, "OK", 60, 120, 75)), BT_Annuler(MakeButton(this, "Cancel", 150, 120, 75))
{
    SetCaption("Insert/Edit a Marker");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetBounds(0, 0, 380, 186);
    SetHelpContext(12);

    MesDeb->SetParent(this);
    MesDeb->SetBounds(84, 16, 56, 21);
    Couleur->SetParent(this);
    Couleur->SetLeft(84);
    Couleur->SetTop(50);
    NameMarker->SetParent(this);
    NameMarker->SetBounds(84, 80, 272, 21);

    BT_OK->SetDefault(true);
    BT_OK->SetModalResult(mrOk);
    BT_Annuler->SetCancel(true);
    BT_Annuler->SetModalResult(mrCancel);

    const PatchSection section("DLG300_MARKERS_000");
    InsertCaption = PatchText(section, 9, "Insert/Edit a Marker");
    EditCaption = PatchText(section, 10, "Insert/Edit a Marker");
    DefaultNamePrefix = PatchText(section, 14, "Marker");
    for (auto [label, item] :
         {std::pair{Lab_Mesure, 11}, std::pair{Lab_Couleur, 12}, std::pair{Lab_Nom, 13}}) {
        if (const std::string text = section.Item(item); !text.empty()) {
            label->SetCaption(text);
        }
    }

    // A locked bar needs no check: its opener chose it.
    BT_OK->OnClick = [this](TObject*) {
        CanCloseFlag = !MesDeb->Enabled() || ValidateBarNumber(*MesDeb, BarCount);
    };
    OnCloseQuery = [this](TObject*, bool& canClose) {
        canClose = CanCloseFlag != 0;
        CanCloseFlag = 1;
    };
    OnActivate = [this](TObject*) {
        CanCloseFlag = 1;
        TEdit* first = MesDeb->Enabled() ? MesDeb : NameMarker;
        if (first->CanFocus()) {
            first->SetFocus();
            first->SelectAll();
        }
    };
}

void TFMesureMarker::ShowMarker(int barNumber, const cMarker* marker, int markerCount)
{
    MesDeb->SetText(std::to_string(barNumber));
    if (marker) {
        SetCaption(EditCaption);
        NameMarker->SetText(marker->Name);
        Couleur->SetSelectedColor(marker->Colour);
    } else {
        SetCaption(InsertCaption);
        NameMarker->SetText(DefaultNamePrefix + " " + std::to_string(markerCount + 1));
        Couleur->SetSelectedColor(clRed);
    }
}

void TFMesureMarker::LockBar()
{
    for (TControl* control : {static_cast<TControl*>(MesDeb), static_cast<TControl*>(MesDebUp),
                              static_cast<TControl*>(MesDebDown)}) {
        control->SetEnabled(false);
    }
}
