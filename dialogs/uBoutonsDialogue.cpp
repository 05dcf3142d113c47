/*
 * Frames small dialogs, centres their OK and Cancel buttons, and refuses a typed bar number
 * outside the range it is given.
 */
#include "dialogs/uBoutonsDialogue.h"

#include "dialogs/uBoutonsRadio.h"
#include "shell/DlgMyMsg.h"

void ShapeDialog(TForm* form, const char* caption, int width, int height)
{
    form->SetCaption(caption);
    form->SetBorderStyle(bsDialog);
    form->SetPosition(poScreenCenter);
    form->SetBounds(0, 0, width, height);
}

void PlaceOkCancel(TForm* form, TButton* ok, TButton* cancel, int top)
{
    // The pair is 75 + 10 + 75 = 160 wide, so starting 80 left of the middle centres it: a form
    // 300 wide has it from 70 to 230.
    const int left = form->Width() / 2 - 80;
    ok->SetParent(form);
    ok->SetCaption("OK");
    ok->SetDefault(true);
    ok->SetModalResult(mrOk);
    ok->SetBounds(left, top, 75, 25);
    cancel->SetParent(form);
    cancel->SetCaption("Cancel");
    cancel->SetCancel(true);
    cancel->SetModalResult(mrCancel);
    cancel->SetBounds(left + 85, top, 75, 25);
}

bool ValidateBarNumber(TEdit& edit, int barCount)
{
    int n = 0;
    if (ReadWholeNumber(edit.Text(), n) && n >= 1 && n <= barCount) {
        return true;
    }
    ShowInvalidInputMessage();
    edit.SetFocus();
    edit.SelectAll();
    return false;
}
