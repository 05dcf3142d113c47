#pragma once

#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>

// A control of a dialog, owned and shown by the parent, with its caption and bounds.
template <class Control>
Control* AddControl(TWinControl* parent, const char* caption, int left, int top, int width, int height)
{
    auto* control = new Control(parent);
    control->SetParent(parent);
    control->SetCaption(caption);
    control->SetBounds(left, top, width, height);
    return control;
}

// Makes the form a fixed-size dialog of that caption and width, centred on the screen, as tall as
// its controls need when it shows (height is its size until then).
void ShapeDialog(TForm* form, const char* caption, int width, int height);

// Gives a dialog's OK and Cancel buttons their captions, places them side by side at the top given
// and makes them close the dialog with OK (the default button) and Cancel (the Escape key).
void PlaceOkCancel(TForm* form, TButton* ok, TButton* cancel, int top);

// The help of a dialog: the 16 x 16 help picture BT_Aide (a hand cursor) at (left, top), and F1,
// which the form previews so that it reaches the form before the focused control. Both open the
// dialog's topic when a help file was found, otherwise the help of the form's help context.
TImage* MakeHelpButton(TForm* form, int left, int top, int helpContext, int topic);
void OpenDialogHelp(const TForm& form, int topic);
// Escape closes a window that has no cancel button to answer it; the keys the form previewed
// before (F1 of its help) keep their handling.
void CloseOnEscape(TForm* form);

// A button that has no picture of its own: the text its picture stood for is both its hint and its
// caption, so that it can be read.
void SetButtonText(TControl* button, const std::string& text);

// Gives the controls' captions automatic '&' accelerators in the order given, one letter each (only
// when the patch asks for them).
void AddAccelerators(std::initializer_list<TControl*> controls);

// The shared dialog texts: the captions of OK and Cancel buttons (any of them may be nil) and the hint
// of the help picture, from the patch's "DLG_000". False when the patch lacks the section: the form
// keeps its built-in captions.
bool TranslateDialogButtons(TButton* ok, TButton* cancel, TImage* help);

// A dialog whose OK closes it only when its entry is valid: a refused entry is reported, its field gets
// the focus back, and the dialog stays open. Each time it shows, its first edit, if it names one, gets
// the focus with its text selected.
class TValidatedForm : public TForm
{
public:
    // Whether the next close request may succeed: a refused entry refuses one close only.
    uint8_t CanCloseFlag = 1;

    // True when the dialog's entry can be taken; otherwise reports the refusal.
    virtual bool ValidateInput() = 0;

protected:
    TValidatedForm(TComponent* AOwner, const char* caption, int width, int height);

    // Makes a click on the OK button check the entry before the dialog closes.
    void ValidateOn(TButton* ok);
    // The edit focused when the dialog shows; none by default.
    virtual TEdit* FirstEdit() const { return nullptr; }
    // Runs the step each time the dialog shows, after the steps given before it.
    void OnEachActivation(std::function<void()> step);
    // Gives the control the focus each time the dialog shows, after the first edit's turn.
    void FocusOnActivate(TWinControl* control);

    // Reports a refused entry, with the detail saying what was wrong where one is given, and gives
    // the focus back to its field; always false.
    static bool Refuse(TWinControl* field, const std::string& detail = {});
    // Like Refuse, and selects the edit's text so that typing replaces it.
    static bool RefuseSelected(TEdit* edit, const std::string& detail = {});
    // True when the edit holds a whole number from lowest to highest; otherwise refuses it, selected.
    static bool ValidateWholeNumber(TEdit* edit, int lowest, int highest);
    // True when the edit holds a bar number from 1 to barCount; otherwise refuses it, selected.
    static bool ValidateBarNumber(TEdit* edit, int barCount)
    {
        return ValidateWholeNumber(edit, 1, barCount);
    }
    // Places a label and its edit on one row of the form.
    void PlaceLabelledEdit(TLabel* label, const char* caption, TEdit* edit, int top);
};

// What a refused entry should have been: a whole number from lowest to highest; a range whose first
// number, from, is not after its last, to; one of the numbers given.
std::string NumberRangeText(int lowest, int highest);
std::string ReversedRangeText(int from, int to);
std::string NumberChoiceText(std::span<const int> choices);

// A validated dialog with OK and Cancel side by side near its bottom.
class TOkCancelForm : public TValidatedForm
{
public:
    TButton* BT_OK;
    TButton* BT_Annuler;

protected:
    TOkCancelForm(TComponent* AOwner, const char* caption, int width, int height);

    // The texts of a dialog with one section of its own: OK, Cancel and the help hint (help may be nil)
    // from "DLG_000", the window caption from item 1 of the section and the label's caption from item
    // 2; then accelerators for OK, Cancel and, when asked, the label. False when a section is missing.
    bool TranslateOwnSection(const char* section, TImage* help, TControl* label, bool acceleratedLabel);
};
