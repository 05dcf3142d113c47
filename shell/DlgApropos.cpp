/*
 * Builds the about box in code and shows it modally. The constructor first gives the controls
 * fixed texts, then TranslateCaptions replaces those for which it finds language texts, so the box
 * is complete without them. The picture is made before the labels because MakeLabel takes their
 * width from it.
 */
#include "shell/DlgApropos.h"

#include "shell/uConfig.h"
#include "shell/uRoutines.h"
#include "shell/uTraduction.h"

namespace {
// The day the program was built, as day, month and year.
constexpr const char* BuildDay = "15";
constexpr const char* BuildMonth = "09";
constexpr const char* BuildYear = "2004";
// Where the texts start in the panel, and the room they leave before the picture.
constexpr int TextLeft = 12;
constexpr int PictureGap = 8;
} // namespace

TFApropos::TFApropos(TComponent* AOwner) : TForm(AOwner)
{
    SetCaption("Fretscript");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetBounds(0, 0, 360, 220);

    Panel3 = new TPanel(this);
    Panel3->SetParent(this);
    Panel3->SetBounds(8, 8, 344, 160);
    Image2 = new TImage(Panel3);
    Image2->SetParent(Panel3);
    Image2->SetBounds(8, 8, 64, 64);
    DrawPicture();

    Version = MakeLabel(12, "Fretscript");
    SousVersion = MakeLabel(36, "");
    Droits = MakeLabel(60, "");
    PatcheAuteur = MakeLabel(124, "");

    BT_OK = new TButton(this);
    BT_OK->SetParent(this);
    BT_OK->SetBounds(142, 180, 75, 25);
    BT_OK->SetCaption("OK");
    // Enter and Escape both press this button, and its modal result ends ShowModal.
    BT_OK->SetModalResult(mrOk);
    BT_OK->SetDefault(true);
    BT_OK->SetCancel(true);

    TranslateCaptions();
    // The place is worked out from the widths, not from the current position, so activating again
    // changes nothing.
    OnActivate = [this](TObject*) {
        Image2->SetLeft(Panel3->Width() - Image2->Width() - 2);
        PatcheAuteur->SetCaption(PatchAuthor);
    };
}

TLabel* TFApropos::MakeLabel(int top, const char* caption)
{
    auto* label = new TLabel(Panel3);
    label->SetParent(Panel3);
    label->SetLeft(TextLeft);
    label->SetTop(top);
    // An ampersand in a text is shown as it is, not taken as an accelerator mark.
    label->SetShowAccelChar(false);
    // The texts wrap before the picture, which activation puts at the panel's right edge: the
    // patch's texts may be long.
    label->SetWordWrap(true);
    // With the sizes set in the constructor this is 344 - 64 - 2 - 8 - 12 = 258: texts end at x =
    // 270, and the picture starts at 278.
    label->SetWidth(Panel3->Width() - Image2->Width() - 2 - PictureGap - TextLeft);
    label->SetCaption(caption);
    return label;
}

// Six strings of a tablature staff with a few frets on them: a picture of our own.
void TFApropos::DrawPicture()
{
    TBitmap& picture = Image2->Picture();
    TCanvas& canvas = picture.Canvas();
    canvas.Brush().SetColor(clWhite);
    picture.SetSize(64, 64);
    canvas.Pen().SetColor(clGray);
    for (int string = 0; string < 6; ++string) {
        canvas.MoveTo(2, 10 + string * 9);
        canvas.LineTo(62, 10 + string * 9);
    }
    canvas.Font().SetName("Arial");
    canvas.Font().SetHeight(-9);
    canvas.Font().SetStyle(fsBold);
    const struct
    {
        int x, string;
        const char* fret;
    } notes[] = {{10, 0, "0"}, {24, 1, "3"}, {38, 2, "2"}, {52, 4, "5"}};
    // Half the text height is taken off to centre the fret on its string: string 4 lies at y = 10
    // + 4 * 9 = 46.
    for (const auto& note : notes)
        canvas.TextOut(note.x, 10 + note.string * 9 - canvas.TextHeight(note.fret) / 2, note.fret);
}

// Without DLG_000 every caption stays as the constructor set it; without GENE_000 only the
// button's changes.
void TFApropos::TranslateCaptions()
{
    const PatchSection dialog("DLG_000");
    if (!dialog.Found())
        return;
    BT_OK->SetCaption(dialog.Item(1));
    const PatchSection general("GENE_000");
    if (!general.Found())
        return;
    const std::string version = GetVersionText(0);
    Version->SetCaption(general.Item(1) + " " + version);
    // French and German show 15/09/2004, any other language 09/15/2004.
    const bool dayFirst = CurrentLanguage == "Francais" || CurrentLanguage == "Deutsch";
    const std::string date = dayFirst ? std::string(BuildDay) + "/" + BuildMonth + "/" + BuildYear
                                      : std::string(BuildMonth) + "/" + BuildDay + "/" + BuildYear;
    SousVersion->SetCaption(version + " (" + date + ")");
    Droits->SetCaption(general.Item(2));
    std::string used;
    BT_OK->SetCaption(AddAutoAccelerator(BT_OK->Caption(), used));
}

void ShowAboutBox()
{
    TFApropos box(nullptr);
    box.ShowModal();
}
