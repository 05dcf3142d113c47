#pragma once

#include "dialogs/uDialogueValide.h"

#include <string>
#include <vector>

class TPrinter;

// What the export's progress window says while it writes the pictures.
std::string PictureExportProgressText();

// The image export's dialog: the resolution the pages are drawn at, and what that makes of them.
class TFExportBMP : public TOkCancelForm
{
public:
    TLabel* Label_Resolution;
    TComboBox* CB_Resolution;
    TLabel* Lib_Pages;

    explicit TFExportBMP(TComponent* AOwner);

    // Offers the usual screen and print resolutions and the printer's own, and shows how many
    // pictures of which size the chosen one gives on the printer's paper.
    void Prepare(const TPrinter& printer);
    // The chosen resolution in pixels per inch.
    int Resolution() const;

    // Every choice of the list can be taken.
    bool ValidateInput() override { return true; }

private:
    void ShowPages();

    const TPrinter* paper = nullptr;
    std::vector<int> resolutions;
};
