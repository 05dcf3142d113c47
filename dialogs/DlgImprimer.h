#pragma once

#include "dialogs/uDialogueValide.h"

#include <string>

class TPrinter;

// What the print's progress window says while the pages go out.
std::string PrintProgressText();

// The print dialog: where the pages go, and which of them. Its preview button shows the pages first.
class TFImprimer : public TOkCancelForm
{
public:
    TLabel* Lib_Destination;
    TLabel* Label_From;
    TEdit* Ed_From;
    TLabel* Label_To;
    TEdit* Ed_To;
    TButton* BT_Apercu;

    explicit TFImprimer(TComponent* AOwner);

    // Shows where the pages go, to the printer or without one to a PDF file, and proposes all
    // pageCount of them.
    void Prepare(const TPrinter& printer, int pageCount);
    // The chosen pages, once the entry is valid.
    int FirstPage() const;
    int LastPage() const;

    // Both numbers within 1..the page count, the first not after the last.
    bool ValidateInput() override;

protected:
    TEdit* FirstEdit() const override { return Ed_From; }

private:
    int pageCount = 1;
};
