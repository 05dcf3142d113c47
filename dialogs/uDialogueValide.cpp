/*
 * Builds dialogs that close through OK only once their entry is accepted, with their shared
 * buttons, help, messages and translated captions. A click on OK stores the answer of the derived
 * class's ValidateInput in CanCloseFlag; the close query then takes that answer and puts the flag
 * back to 1, so Cancel works after a refusal. Activation steps are chained, each new handler
 * wrapping the one before it. Captions are translated before accelerators are added, since these
 * are worked out from the current captions.
 */
#include "dialogs/uDialogueValide.h"

#include "dialogs/uBoutonsRadio.h"
#include "platform/ui/VirtualKeys.h"
#include "shell/DlgMyMsg.h"
#include "shell/uRoutines.h"
#include "shell/uTraduction.h"

#include <string>
#include <utility>

void SetButtonText(TControl* button, const std::string& text)
{
    button->SetHint(text);
    button->SetCaption(text);
}

void ShapeDialog(TForm* form, const char* caption, int width, int height)
{
    form->SetCaption(caption);
    form->SetBorderStyle(bsDialog);
    form->SetPosition(poScreenCenter);
    form->SetBounds(0, 0, width, height);
    // The sizes were given for the whole window, frame and title bar included: what the dialog
    // holds sets its height instead, with no band left empty under its lowest row.
    form->SetFitsControls(true);
}

void PlaceOkCancel(TForm* form, TButton* ok, TButton* cancel, int top)
{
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

TValidatedForm::TValidatedForm(TComponent* AOwner, const char* caption, int width, int height) : TForm(AOwner)
{
    ShapeDialog(this, caption, width, height);
    // FirstEdit is virtual and is asked at show time, when the derived form is complete; called
    // directly in this constructor, it would reach only the base version, which names no edit.
    OnActivate = [this](TObject*) {
        CanCloseFlag = 1;
        if (TEdit* first = FirstEdit()) {
            first->SetFocus();
            first->SelectAll();
        }
    };
    OnCloseQuery = [this](TObject*, bool& canClose) {
        canClose = CanCloseFlag != 0;
        CanCloseFlag = 1;
    };
}

void TValidatedForm::ValidateOn(TButton* ok)
{
    ok->OnClick = [this](TObject*) { CanCloseFlag = ValidateInput(); };
}

void TValidatedForm::OnEachActivation(std::function<void()> step)
{
    // The handler so far is copied before it is replaced, then called without a test, which relies
    // on the constructor having set one. Assigning OnActivate directly would drop the whole chain.
    const TNotifyEvent before = OnActivate;
    OnActivate = [before, step = std::move(step)](TObject* sender) {
        before(sender);
        step();
    };
}

void TValidatedForm::FocusOnActivate(TWinControl* control)
{
    OnEachActivation([control] { control->SetFocus(); });
}

bool TValidatedForm::Refuse(TWinControl* field, const std::string& detail)
{
    ShowInvalidInputMessage(detail);
    field->SetFocus();
    return false;
}

bool TValidatedForm::RefuseSelected(TEdit* edit, const std::string& detail)
{
    Refuse(edit, detail);
    edit->SelectAll();
    return false;
}

bool TValidatedForm::ValidateWholeNumber(TEdit* edit, int lowest, int highest)
{
    int n = 0;
    // n is compared only once the text has been read in full, so an empty edit or "12a" is refused
    // just as 25 is in a range of 1 to 24.
    return (ReadWholeNumber(edit->Text(), n) && n >= lowest && n <= highest) ||
           RefuseSelected(edit, NumberRangeText(lowest, highest));
}

std::string NumberRangeText(int lowest, int highest)
{
    return FillTwoPlaceholders(Translate("Dlg-NombreEntre"), std::to_string(lowest), std::to_string(highest));
}

std::string ReversedRangeText(int from, int to)
{
    return FillTwoPlaceholders(Translate("Dlg-PlageInversee"), std::to_string(from), std::to_string(to));
}

std::string NumberChoiceText(std::span<const int> choices)
{
    std::string list;
    // The separator goes in only when the list already holds a number: 4, 8 and 16 give "4, 8,
    // 16".
    for (const int choice : choices)
        list += (list.empty() ? "" : ", ") + std::to_string(choice);
    return FillPlaceholder(Translate("Dlg-NombreParmi"), list);
}

void TValidatedForm::PlaceLabelledEdit(TLabel* label, const char* caption, TEdit* edit, int top)
{
    label->SetParent(this);
    label->SetCaption(caption);
    // Four down centres the 13-high label on the 21-high edit: (21 - 13) / 2 = 4.
    label->SetBounds(16, top + 4, 120, 13);
    edit->SetParent(this);
    edit->SetBounds(140, top, 60, 21);
}

TOkCancelForm::TOkCancelForm(TComponent* AOwner, const char* caption, int width, int height)
    : TValidatedForm(AOwner, caption, width, height), BT_OK(new TButton(this)), BT_Annuler(new TButton(this))
{
    // The base constructor has already set the form's bounds, whose width PlaceOkCancel needs to
    // centre the pair.
    PlaceOkCancel(this, BT_OK, BT_Annuler, height - 66);
    ValidateOn(BT_OK);
}

bool TOkCancelForm::TranslateOwnSection(const char* section, TImage* help, TControl* label,
                                        bool acceleratedLabel)
{
    if (!TranslateDialogButtons(BT_OK, BT_Annuler, help))
        return false;
    // By now the buttons and the help hint are translated. If this section is missing they stay
    // so, while the window caption and the label keep their texts and no accelerators are added.
    const PatchSection own(section);
    if (!own.Found())
        return false;
    SetCaption(own.Item(1));
    label->SetCaption(own.Item(2));
    if (acceleratedLabel)
        AddAccelerators({BT_OK, BT_Annuler, label});
    else
        AddAccelerators({BT_OK, BT_Annuler});
    return true;
}

TImage* MakeHelpButton(TForm* form, int left, int top, int helpContext, int topic)
{
    auto* help = new TImage(form);
    help->SetParent(form);
    help->SetName("BT_Aide");
    help->SetBounds(left, top, 16, 16);
    help->SetCursor(crHandPoint);
    // A question mark in a blue disc; the corners, in the colour of the bottom-left one, are left out.
    TBitmap& picture = help->Picture();
    picture.SetSize(16, 16);
    TCanvas& canvas = picture.Canvas();
    canvas.Brush().SetColor(clFuchsia);
    canvas.FillRect(TRect{0, 0, 16, 16});
    help->SetTransparent(true);
    canvas.Brush().SetColor(clNavy);
    canvas.Pen().SetColor(clNavy);
    canvas.Ellipse(0, 0, 16, 16);
    canvas.Font().SetName("Arial");
    canvas.Font().SetSize(9);
    canvas.Font().SetStyle(fsBold);
    canvas.Font().SetColor(clWhite);
    canvas.Brush().SetStyle(bsClear);
    canvas.TextOut(8 - canvas.TextWidth("?") / 2, 8 - canvas.TextHeight("?") / 2, "?");
    help->OnClick = [form, topic](TObject*) { OpenDialogHelp(*form, topic); };

    form->SetHelpContext(helpContext);
    form->SetKeyPreview(true);
    // This replaces any key handler the form had, while CloseOnEscape keeps the earlier one and
    // passes other keys to it. A form that uses both must call MakeHelpButton first, or it loses
    // its Escape handling.
    form->OnKeyDown = [form, topic](TObject*, WORD& key, TShiftState) {
        if (key == VK_F1)
            OpenDialogHelp(*form, topic);
    };
    return help;
}

void CloseOnEscape(TForm* form)
{
    form->SetKeyPreview(true);
    const TKeyEvent before = form->OnKeyDown;
    form->OnKeyDown = [form, before](TObject* sender, WORD& key, TShiftState shift) {
        // Only a bare Escape closes the form; with Shift, Ctrl or Alt held it goes to the earlier
        // handler like other keys.
        if (key == VK_ESCAPE && shift == 0)
            form->Close();
        else if (before)
            before(sender, key, shift);
    };
}

void OpenDialogHelp(const TForm& form, int topic)
{
    ShowContextHelp(HelpFilePath.empty() ? form.HelpContext() : topic);
}

void AddAccelerators(std::initializer_list<TControl*> controls)
{
    // Carries the letters already taken from one control to the next, so the order of the list
    // decides who chooses first.
    std::string used;
    for (TControl* control : controls)
        control->SetCaption(AddAutoAccelerator(control->Caption(), used));
}

bool TranslateDialogButtons(TButton* ok, TButton* cancel, TImage* help)
{
    const PatchSection dialog("DLG_000");
    if (!dialog.Found())
        return false;
    if (ok)
        ok->SetCaption(dialog.Item(1));
    if (cancel)
        cancel->SetCaption(dialog.Item(2));
    if (help)
        help->SetHint(dialog.Item(5));
    return true;
}
