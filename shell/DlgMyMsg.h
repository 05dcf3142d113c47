#pragma once

// The program's own message box, through which every subsystem reports to the user.

#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

#include <string>

// The icon beside the text; any other value shows none.
inline constexpr unsigned char MsgIconWarning = 0;
inline constexpr unsigned char MsgIconError = 1;
inline constexpr unsigned char MsgIconInformation = 2;
inline constexpr unsigned char MsgIconConfirmation = 3;

// The buttons shown, a set of bits; they stand in the order OK, Yes, No, Cancel.
inline constexpr int MsgButtonYes = 1;
inline constexpr int MsgButtonNo = 2;
inline constexpr int MsgButtonOk = 4;
inline constexpr int MsgButtonCancel = 8;

// The button that has the focus.
inline constexpr unsigned char MsgDefaultYes = 0;
inline constexpr unsigned char MsgDefaultNo = 1;
inline constexpr unsigned char MsgDefaultOk = 2;
inline constexpr unsigned char MsgDefaultCancel = 3;

// The box: an icon at the left, the word-wrapped text, and a centred row of buttons below it.
class TFMyMsg : public TForm
{
public:
    explicit TFMyMsg(TComponent* AOwner);

    TImage* Image_Inf;
    TImage* Image_Err;
    TImage* Image_War;
    TImage* Image_Conf;
    TLabel* Texte;
    TButton* BT_OK;
    TButton* BT_Oui;
    TButton* BT_Non;
    TButton* BT_Annuler;

    // Set before the box is shown: the button that gets the focus, and whether the box stands in
    // the middle of the screen rather than at its top left.
    unsigned char DefaultButton = MsgDefaultOk;
    bool Centered = true;

private:
    TImage* MakeIcon(TColor color, const char* sign);
    TButton* MakeButton(const char* caption, TModalResult result);
    void TranslateButtons();
    void LayOut();
};

// Shows the box with an already translated title and text and returns the button chosen: mrOk,
// mrYes, mrNo, or mrCancel (also for closing the box, and for Escape while Cancel is shown;
// without Cancel, Escape answers No, and OK when it is the only button). While a button has the
// focus, the letter of a button's accelerator alone presses it. Where no one can answer the box
// (ModalWindowsAnswerable), its text is written on the error output instead, and the answer is mrCancel.
int ShowMessageBox(const std::string& title, const std::string& text, unsigned char icon, bool noCentre,
                   unsigned char defaultButton, int buttons);

// An error with an OK button, the box centred, titled with the translated word for error.
void ShowErrorMessage(const std::string& text);

// An error that ends the start. It is written on the error output, where it is read when the program
// runs without a display, and shown in the box wherever the box can be answered: without a display
// nobody sees the box, and the start would wait for ever on it instead of ending.
void ReportStartRefusal(const std::string& title, const std::string& text);

// The question before a file is overwritten: true when nothing is at path, or when the user answers
// Yes to replacing it; any other answer abandons silently.
bool ConfirmReplaceFile(const std::string& path);

// Shows the save chooser until the user cancels it or chooses a file that may be written: ownPath
// (the file saved again under its name), one that is not there, or one the user agrees to replace.
// Declining to replace shows the chooser again, on the name chosen, for another.
class TSaveDialog;
bool ChooseFileToWrite(TSaveDialog& chooser, const std::string& ownPath = {});

// The refusal of an entry a dialog cannot take; the dialog then gives the field the focus again.
void ShowInvalidInputMessage(const std::string& detail = {});
