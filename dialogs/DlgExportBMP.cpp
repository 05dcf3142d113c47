/*
 * Lets the user choose the resolution of a picture export and shows how many pages, of what size
 * in pixels, it gives. Prepare must run before the dialog shows, as it supplies the printer and
 * fills the list; a change of the choice then runs ShowPages. The vector resolutions parallels the
 * combo box, so an item index leads to its value in Resolution.
 */
#include "dialogs/DlgExportBMP.h"

#include "platform/ui/Printers.h"
#include "render/uImpressionImprimante.h"
#include "score/uHourglass.h"
#include "shell/uTraduction.h"

#include <algorithm>
#include <string>

namespace {

// Screen resolutions and common print ones, in pixels per inch. The default keeps an A4 page near
// six megabytes: the printer's own resolution makes pictures of a hundred megabytes and more.
constexpr int UsualResolutions[] = {72, 96, 150, 200, 300};
// Must be one of UsualResolutions, because Prepare looks it up in the list built from them to
// preselect it.
constexpr int DefaultResolution = 150;

// The dialog's texts in the language patch, by item of its section.
constexpr const char* ExportBmpSection = "DLG400_EXPBMP_000";
enum TExportBMPText
{
    ResolutionText = 3,
    PrinterResolutionText = 4,
    OnePictureText = 5,
    PicturesText = 6,
    ProgressText = 7
};

} // namespace

std::string PictureExportProgressText()
{
    return PatchSection(ExportBmpSection).Item(ProgressText);
}

TFExportBMP::TFExportBMP(TComponent* AOwner)
    : TOkCancelForm(AOwner, "", 320, 150), Label_Resolution(new TLabel(this)),
      CB_Resolution(new TComboBox(this)), Lib_Pages(new TLabel(this))
{
    Label_Resolution->SetParent(this);
    Label_Resolution->SetBounds(16, 16, 100, 13);
    CB_Resolution->SetParent(this);
    CB_Resolution->SetStyle(csDropDownList);
    CB_Resolution->SetBounds(120, 12, 180, 21);
    CB_Resolution->OnChange = [this](TObject*) { ShowPages(); };
    Label_Resolution->SetFocusControl(CB_Resolution);
    Lib_Pages->SetParent(this);
    Lib_Pages->SetBounds(16, 48, 290, 13);
    TranslateOwnSection(ExportBmpSection, nullptr, Label_Resolution, true);
    FocusOnActivate(CB_Resolution);
}

void TFExportBMP::Prepare(const TPrinter& printer)
{
    // Only the address is kept, so the printer must outlive the use of this dialog.
    paper = &printer;
    const int own = printer.PixelsPerInch();
    resolutions.assign(std::begin(UsualResolutions), std::end(UsualResolutions));
    // Keeps the list ascending and free of duplicates: 120 goes between 96 and 150, which moves
    // 150 from index 2 to 3, while 300 adds nothing.
    if (std::ranges::find(resolutions, own) == resolutions.end()) {
        resolutions.insert(std::ranges::upper_bound(resolutions, own), own);
    }
    const PatchSection texts(ExportBmpSection);
    CB_Resolution->ClearItems();
    for (const int dpi : resolutions) {
        CB_Resolution->AddItem(ReplaceFirst(texts.Item(dpi == own ? PrinterResolutionText : ResolutionText),
                                            "%s", std::to_string(dpi)));
    }
    CB_Resolution->SetItemIndex(
        static_cast<int>(std::ranges::find(resolutions, DefaultResolution) - resolutions.begin()));
    ShowPages();
}

int TFExportBMP::Resolution() const
{
    // Index -1, when nothing is chosen, gives the default.
    const int index = CB_Resolution->ItemIndex();
    return index >= 0 && index < static_cast<int>(resolutions.size())
               ? resolutions[static_cast<std::size_t>(index)]
               : DefaultResolution;
}

void TFExportBMP::ShowPages()
{
    if (!paper) {
        return;
    }
    const THourglass busy;
    const int dpi = Resolution();
    const TSize size = PagePictureSize(*paper, dpi);
    const int pages = CountPicturePages(*paper, dpi);
    const PatchSection own(ExportBmpSection);
    const std::string pixels = std::to_string(size.cx) + " x " + std::to_string(size.cy);
    if (pages == 1) {
        Lib_Pages->SetCaption(ReplaceFirst(own.Item(OnePictureText), "%s", pixels));
    } else {
        // The inner call fills the first %s with the page count, leaving the next for the size, so
        // the text must name them in that order.
        Lib_Pages->SetCaption(
            ReplaceFirst(ReplaceFirst(own.Item(PicturesText), "%s", std::to_string(pages)), "%s", pixels));
    }
}
