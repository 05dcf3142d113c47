#include "dialogs/DlgMesureMarker.h"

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

// One of the two small arrows stacked beside the bar number.
TButton* MakeArrow(TForm* form, const char* caption, int top)
{
    auto* button = new TButton(form);
    button->SetParent(form);
    button->SetCaption(caption);
    button->SetBounds(142, top, 16, 11);
    return button;
}

} // namespace

TFMesureMarker::TFMesureMarker(TComponent* AOwner)
    : TOkCancelForm(AOwner, "Insert/Edit a Marker", 380, 186), Lab_Mesure(MakeLabel(this, "Bar :", 16)),
      MesDeb(new TEdit(this)), MesDebUp(MakeArrow(this, "+", 16)), MesDebDown(MakeArrow(this, "-", 27)),
      Lab_Couleur(MakeLabel(this, "Color :", 48)), Couleur(new TRzColorComboBox(this)),
      Lab_Nom(MakeLabel(this, "Name :", 80)), NameMarker(new TEdit(this))
{
    SetHelpContext(12);

    MesDeb->SetParent(this);
    MesDeb->SetBounds(84, 16, 56, 21);
    Couleur->SetParent(this);
    Couleur->SetLeft(84);
    Couleur->SetTop(50);
    NameMarker->SetParent(this);
    NameMarker->SetBounds(84, 80, 272, 21);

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

bool TFMesureMarker::ValidateInput()
{
    return !MesDeb->Enabled() || ValidateBarNumber(MesDeb, BarCount);
}

TEdit* TFMesureMarker::FirstEdit() const
{
    TEdit* first = MesDeb->Enabled() ? MesDeb : NameMarker;
    return first->CanFocus() ? first : nullptr;
}

void TFMesureMarker::LockBar()
{
    for (TControl* control : {static_cast<TControl*>(MesDeb), static_cast<TControl*>(MesDebUp),
                              static_cast<TControl*>(MesDebDown)}) {
        control->SetEnabled(false);
    }
}
