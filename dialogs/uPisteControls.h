#pragma once

#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "widgets/RzCmboBx.h"

#include <utility>

class cPiste;

// The controls of the track dialogs, each placed on its form at a row of the dialog's single column.

template <class Control> Control* PlaceControl(TForm* form, int top, int width, int height = 21)
{
    auto* control = new Control(form);
    control->SetParent(form);
    control->SetBounds(100, top, width, height);
    return control;
}

inline TEdit* MakeEdit(TForm* form, const char* label, int top, int width = 160)
{
    auto* caption = new TLabel(form);
    caption->SetParent(form);
    caption->SetCaption(label);
    caption->SetBounds(16, top + 4, 80, 13);
    return PlaceControl<TEdit>(form, top, width);
}

inline TCheckBox* MakeCheck(TForm* form, const char* caption, int top)
{
    auto* box = PlaceControl<TCheckBox>(form, top, 160, 17);
    box->SetCaption(caption);
    return box;
}

// The OK and Cancel buttons at the foot of a dialog.
inline std::pair<TButton*, TButton*> MakeOkCancel(TForm* form, int top)
{
    auto* ok = new TButton(form);
    ok->SetParent(form);
    ok->SetCaption("OK");
    ok->SetBounds(100, top, 75, 25);
    ok->SetDefault(true);
    ok->SetModalResult(mrOk);
    auto* cancel = new TButton(form);
    cancel->SetParent(form);
    cancel->SetCaption("Cancel");
    cancel->SetBounds(185, top, 75, 25);
    cancel->SetCancel(true);
    cancel->SetModalResult(mrCancel);
    return {ok, cancel};
}

// The colour box of the track and marker dialogs at (left, top) on form: swatches without names,
// the default and basic colours and a custom one, without the desktop's colours.
TRzColorComboBox* MakeColourBox(TForm* form, int left, int top);

// What the two track properties dialogs share: a colour chosen shows at once on the track being
// edited, in the multitrack overview too; a new track (none yet) just keeps the choice.
void ShowChosenColour(const TRzColorComboBox& couleur, cPiste* editedTrack);
