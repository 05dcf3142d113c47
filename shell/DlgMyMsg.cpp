/*
 * Builds one modal box that carries every icon and button, then shows just those that a caller
 * asks for. ShowMessageBox makes such a box for a single call, sets its texts, icon, buttons and
 * focus, and runs it; the layout waits for OnShow because it depends on the final text and on
 * which buttons are visible. The error and file-replacing helpers go through that call with fixed
 * icons and buttons. Where no box can be answered, the text goes to the error output and the
 * result is mrCancel, which the file question takes as a refusal.
 */
#include "shell/DlgMyMsg.h"

#include "platform/os/MemoryRoom.h"
#include "platform/os/Paths.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Toolkit.h"
#include "shell/DlgSplash.h"
#include "shell/uTraduction.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <utility>

namespace {
constexpr int IconSize = 32;
// Painted where an icon shows nothing; the image leaves this colour out.
constexpr TColor IconBackground = clFuchsia;
} // namespace

TFMyMsg::TFMyMsg(TComponent* AOwner) : TForm(AOwner)
{
    SetBorderStyle(bsDialog);
    Image_Inf = MakeIcon(0xC07020, "i");
    Image_Err = MakeIcon(0x2020D0, "x");
    Image_War = MakeIcon(0x00A0F0, "!");
    Image_Conf = MakeIcon(0x30A030, "?");
    Texte = new TLabel(this);
    Texte->SetParent(this);
    Texte->SetWordWrap(true);
    // Messages quote file names, which may hold "&".
    Texte->SetShowAccelChar(false);
    BT_OK = MakeButton("OK", mrOk);
    BT_Oui = MakeButton("&Yes", mrYes);
    BT_Non = MakeButton("&No", mrNo);
    BT_Annuler = MakeButton("Cancel", mrCancel);
    BT_Annuler->SetCancel(true);
    TranslateButtons();
    // Laid out before it appears, so the first size is never seen.
    OnShow = [this](TObject*) { LayOut(); };
}

TImage* TFMyMsg::MakeIcon(TColor color, const char* sign)
{
    auto* image = new TImage(this);
    image->SetParent(this);
    image->SetBounds(16, 16, IconSize, IconSize);
    image->SetTransparent(true);
    TCanvas& canvas = image->Picture().Canvas();
    canvas.Brush().SetColor(IconBackground);
    image->Picture().SetSize(IconSize, IconSize);
    canvas.Pen().SetColor(color);
    canvas.Brush().SetColor(color);
    canvas.Ellipse(0, 0, IconSize, IconSize);
    canvas.Font().SetName("Arial");
    canvas.Font().SetHeight(-22);
    canvas.Font().SetStyle(fsBold);
    canvas.Font().SetColor(clWhite);
    // With a clear brush the text is drawn without its background, which would otherwise cover
    // part of the disc. The sign is centred by its measured size: one 10 wide starts at (32 - 10)
    // / 2 = 11.
    canvas.Brush().SetStyle(bsClear);
    canvas.TextOut((IconSize - canvas.TextWidth(sign)) / 2, (IconSize - canvas.TextHeight(sign)) / 2, sign);
    return image;
}

TButton* TFMyMsg::MakeButton(const char* caption, TModalResult result)
{
    auto* button = new TButton(this);
    button->SetParent(this);
    button->SetCaption(caption);
    button->SetModalResult(result);
    return button;
}

void TFMyMsg::TranslateButtons()
{
    // When the language patch has no such section, the English captions given by the constructor
    // stay.
    const PatchSection dialog("DLG_000");
    if (!dialog.Found())
        return;
    std::string used;
    BT_OK->SetCaption(AddAutoAccelerator(dialog.Item(1), used));
    BT_Annuler->SetCaption(AddAutoAccelerator(dialog.Item(2), used));
    BT_Oui->SetCaption(AddAutoAccelerator(dialog.Item(3), used));
    BT_Non->SetCaption(AddAutoAccelerator(dialog.Item(4), used));
}

// The layer shows every window at 96 dots per inch, so the lengths need no scaling.
void TFMyMsg::LayOut()
{
    // The first bounds set the width at which the text wraps; AdjustSize then fits the label to
    // its text. Everything below is placed from the size that results, so this must come first.
    Texte->SetBounds(64, 16, 425, 177);
    Texte->AdjustSize();
    int clientWidth = 16 + Texte->Left() + Texte->Width();
    for (TImage* icon : {Image_Inf, Image_Err, Image_War, Image_Conf})
        icon->SetTop(Texte->Top() + static_cast<int>(std::lround((Texte->Height() - icon->Height()) / 2.0)));

    TButton* const row[] = {BT_OK, BT_Oui, BT_Non, BT_Annuler};
    int shown = 0;
    for (TButton* button : row)
        shown += button->Visible() ? 1 : 0;
    // The width of BT_OK serves for the whole row, even when BT_OK itself is hidden.
    const int buttonWidth = BT_OK->Width();
    const int rowWidth = shown * buttonWidth + 10 * (shown - 1);
    // The 28 leaves at least 14 on each side of the row. Two buttons 75 wide make a row of 160, so
    // the box is at least 188 wide, however short the text.
    clientWidth = std::max(clientWidth, rowWidth + 28);
    int left = (clientWidth - rowWidth) / 2;
    const int top = Texte->Top() + Texte->Height() + 25;
    // Hidden buttons are placed too, but do not move left on, so they leave no gap in the row.
    for (TButton* button : row) {
        button->SetBounds(left, top, buttonWidth, button->Height());
        if (button->Visible())
            left += buttonWidth + 10;
    }
    // BT_OK can be measured here even when hidden, because the loop gave it the same top as the
    // others.
    const int clientHeight = BT_OK->Top() + BT_OK->Height() + 12;

    // This order is that of the MsgDefault values, which index it, and differs from the order of
    // the row. A value of 4 or more leaves the focus where it is.
    TButton* const byDefault[] = {BT_Oui, BT_Non, BT_OK, BT_Annuler};
    if (DefaultButton < std::size(byDefault))
        byDefault[DefaultButton]->SetFocus();
    BT_Non->SetCancel(!BT_Annuler->Visible());
    // A box that only informs closes on Escape as well; a question without Cancel or No does not.
    BT_OK->SetCancel(shown == 1);
    if (Centered)
        SetBounds((Screen->Width() - clientWidth) / 2, (Screen->Height() - clientHeight) / 2, clientWidth,
                  clientHeight);
    else
        SetBounds(8, 75, clientWidth, clientHeight);
}

namespace {

// A text for the error output: one line for each of its lines, whichever way they end (the patches end
// them with a carriage return alone, or with one before the line feed).
void WriteToErrorOutput(const std::string& text)
{
    // A carriage return becomes a line feed, unless a line feed follows, when it is dropped. Two
    // carriage returns in a row thus keep their blank line, while a return and line feed pair ends
    // just one line.
    std::string lines;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r')
            lines += text[i];
        else if (i + 1 == text.size() || text[i + 1] != '\n')
            lines += '\n';
    }
    std::fprintf(stderr, "%s\n", lines.c_str());
}

} // namespace

int ShowMessageBox(const std::string& title, const std::string& text, unsigned char icon, bool noCentre,
                   unsigned char defaultButton, int buttons)
{
    if (!ModalWindowsAnswerable()) {
        WriteToErrorOutput(text);
        return mrCancel;
    }
    // The message may be that memory ran out: the box is built in the memory set aside for it.
    const TMemoryReserveBreak room;
    // Declared after the reserve break, the box is destroyed before it when the function returns.
    // It has no owner, since its scope frees it.
    TFMyMsg box(nullptr);
    box.Centered = !noCentre;
    box.SetCaption(title);
    box.Texte->SetCaption(text);
    // The order follows the MsgIcon values, because icon is used as the index.
    TImage* const icons[] = {box.Image_War, box.Image_Err, box.Image_Inf, box.Image_Conf};
    for (TImage* image : icons)
        image->Hide();
    if (icon < std::size(icons))
        icons[icon]->Show();
    // Each button is tested against its own bit: MsgButtonYes | MsgButtonNo is 3, which shows Yes
    // and No and hides OK (4) and Cancel (8).
    const std::pair<TButton*, int> bits[] = {{box.BT_Oui, MsgButtonYes},
                                             {box.BT_Non, MsgButtonNo},
                                             {box.BT_OK, MsgButtonOk},
                                             {box.BT_Annuler, MsgButtonCancel}};
    for (const auto& [button, bit] : bits)
        button->SetVisible((buttons & bit) != 0);
    // Has to be set before ShowModal, like the text and the visible buttons: showing the box runs
    // LayOut, which reads them all.
    box.DefaultButton = defaultButton;
    HideSplashForQuestion();
    return box.ShowModal();
}

void ShowErrorMessage(const std::string& text)
{
    ShowMessageBox(Translate("Dlg-Erreur"), text, MsgIconError, false, MsgDefaultOk, MsgButtonOk);
}

void ReportStartRefusal(const std::string& title, const std::string& text)
{
    WriteToErrorOutput(text);
    // The condition repeats the test of ShowMessageBox on purpose: calling it where no box can be
    // answered would write the text a second time.
    if (ModalWindowsAnswerable() && (WindowsAreSeen() || ModalResponderSet()))
        ShowMessageBox(title, text, MsgIconError, false, MsgDefaultOk, MsgButtonOk);
}

bool ConfirmReplaceFile(const std::string& path)
{
    if (!FileExists(path)) {
        return true;
    }
    // The path takes the place of "#1", and the two carriage returns put an empty line before the
    // second sentence.
    const std::string question =
        ReplaceFirst(Translate("Fichier-ExisteDeja"), "#1", path) + "\r\r" + Translate("Fichier-Remplacer");
    // Anything but mrYes counts as a refusal, including the mrCancel returned when the box cannot
    // be shown.
    return ShowMessageBox(Translate("Dlg-Avertissement"), question, MsgIconWarning, false, MsgDefaultYes,
                          MsgButtonYes | MsgButtonNo) == mrYes;
}

bool ChooseFileToWrite(TSaveDialog& chooser, const std::string& ownPath)
{
    while (chooser.Execute()) {
        // The path is compared as plain text, so the same file spelled another way still brings up
        // the question.
        if (chooser.FileName == ownPath || ConfirmReplaceFile(chooser.FileName)) {
            return true;
        }
    }
    return false;
}

void ShowInvalidInputMessage(const std::string& detail)
{
    ShowErrorMessage(detail.empty() ? Translate("Dlg-SaisieIncorrecte")
                                    : Translate("Dlg-SaisieIncorrecte") + "\n" + detail);
}
