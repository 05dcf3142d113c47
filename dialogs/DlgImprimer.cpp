/*
 * Asks which pages to print and tells the user where they go. Prepare must run before the dialog
 * is shown: it fills in the destination, proposes the whole range and sets the limit that
 * ValidateInput checks against. FirstPage and LastPage read the edits afresh at each call.
 */
#include "dialogs/DlgImprimer.h"

#include "dialogs/uBoutonsRadio.h"
#include "platform/ui/Printers.h"
#include "score/Variables.h"
#include "score/uPartition.h"
#include "shell/uTraduction.h"

namespace {

// The dialog's texts in the language patch, by item of its section.
constexpr const char* PrintDialogSection = "DLG400_PRINT_000";
enum TPrintText
{
    ToPageText = 3,
    PreviewText = 4,
    PrinterText = 5,
    NoPrinterText = 6,
    PrintingProgressText = 7
};

int NumberIn(const TEdit* edit)
{
    // The reader's success flag is dropped, so the result counts only for text that ValidateInput
    // has accepted.
    int n = 0;
    ReadWholeNumber(edit->Text(), n);
    return n;
}

} // namespace

std::string PrintProgressText()
{
    return PatchSection(PrintDialogSection).Item(PrintingProgressText);
}

TFImprimer::TFImprimer(TComponent* AOwner)
    : TOkCancelForm(AOwner, "", 320, 170), Lib_Destination(new TLabel(this)), Label_From(new TLabel(this)),
      Ed_From(new TEdit(this)), Label_To(new TLabel(this)), Ed_To(new TEdit(this)),
      BT_Apercu(new TButton(this))
{
    Lib_Destination->SetParent(this);
    Lib_Destination->SetBounds(16, 12, 290, 13);
    PlaceLabelledEdit(Label_From, "", Ed_From, 36);
    PlaceLabelledEdit(Label_To, "", Ed_To, 64);
    BT_Apercu->SetParent(this);
    BT_Apercu->SetBounds(216, 50, 90, 25);
    // The preview runs on the current score and does not read the page range.
    BT_Apercu->OnClick = [](TObject*) { CurrentScore->RunPrintPreview(); };
    if (TranslateOwnSection(PrintDialogSection, nullptr, Label_From, false)) {
        Label_To->SetCaption(PatchSection(PrintDialogSection).Item(ToPageText));
        BT_Apercu->SetCaption(PatchSection(PrintDialogSection).Item(PreviewText));
    }
}

void TFImprimer::Prepare(const TPrinter& printer, int count)
{
    pageCount = count;
    Lib_Destination->SetCaption(
        printer.Exists()
            ? ReplaceFirst(PatchSection(PrintDialogSection).Item(PrinterText), "%s", printer.PrinterName())
            : PatchSection(PrintDialogSection).Item(NoPrinterText));
    Ed_From->SetText("1");
    Ed_To->SetText(std::to_string(count));
}

int TFImprimer::FirstPage() const
{
    return NumberIn(Ed_From);
}

int TFImprimer::LastPage() const
{
    return NumberIn(Ed_To);
}

// Each number is checked on its own first, so the comparison works on two valid pages. With 10
// pages, 8 to 3 passes both checks and is then refused at Ed_To.
bool TFImprimer::ValidateInput()
{
    // Pages are numbered like bars, from 1 to the last.
    return ValidateBarNumber(Ed_From, pageCount) && ValidateBarNumber(Ed_To, pageCount) &&
           (FirstPage() <= LastPage() || RefuseSelected(Ed_To, ReversedRangeText(FirstPage(), LastPage())));
}
