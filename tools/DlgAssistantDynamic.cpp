#include "tools/DlgAssistantDynamic.h"

#include "score/Variables.h"
#include "score/uAccord.h"
#include "shell/uConfig.h"

#include <string>

namespace {

constexpr int ButtonWidth = 26;
constexpr int Forte = 6;

constexpr std::array<const char*, TFAssistantDynamic::Dynamics + 1> Marks{"",   "ppp", "pp", "p",  "mp",
                                                                          "mf", "f",   "ff", "fff"};
constexpr std::array<const char*, TFAssistantDynamic::Dynamics + 1> Hints{
    "",      "(very) pianissimo", "pianissimo",       "piano", "mezzo piano", "mezzo forte",
    "forte", "fortissimo",        "(very) fortissimo"};

// The mark of the dynamic in bold italics, as a score prints it; the ground, the colour of the
// bottom-left pixel, is left out where the button shows it.
void DrawMark(TBitmap& picture, int dynamic)
{
    picture.SetSize(ButtonWidth - 4, 14);
    TCanvas& canvas = picture.Canvas();
    canvas.Brush().SetColor(clFuchsia);
    canvas.FillRect(TRect{0, 0, picture.Width(), picture.Height()});
    canvas.Font().SetName("Arial");
    canvas.Font().SetSize(8);
    canvas.Font().SetStyle(fsBold | fsItalic);
    canvas.Font().SetColor(clBlack);
    canvas.Brush().SetStyle(bsClear);
    const char* mark = Marks[dynamic];
    canvas.TextOut((picture.Width() - canvas.TextWidth(mark)) / 2,
                   (picture.Height() - canvas.TextHeight(mark)) / 2, mark);
}

} // namespace

TFAssistantDynamic::TFAssistantDynamic(TComponent* AOwner)
    : TStringRowsAssistant(
          AOwner, "Dynamic Selector",
          "This assistant allows to change the dynamic value of a group of note in ones operation.",
          "Dynamic value :", Dynamics * ButtonWidth + 4, 23),
      Lab_LetRing(OptionLabel)
{
    for (int row = 1; row <= Rows; ++row) {
        for (int dynamic = 1; dynamic <= Dynamics; ++dynamic) {
            auto* button = new TSpeedButton(Panels[row]);
            button->SetParent(Panels[row]);
            button->SetName("BT_DynaNote_" + std::to_string(dynamic) + "_" + std::to_string(row));
            button->SetBounds(2 + (dynamic - 1) * ButtonWidth, 0, ButtonWidth, 18);
            button->SetTag(dynamic);
            button->SetHint(Hints[dynamic]);
            DrawMark(button->Glyph(), dynamic);
            button->SetGroupIndex(row);
            button->SetDown(dynamic == Forte);
            button->SetEnabled(false);
            BT_DynaNote[dynamic][row] = button;
        }
    }
    // The settings' default dynamic is the one new notes get: the likeliest choice here too.
    OnEachActivation([this] {
        const int chosen = Config->DefaultDynamic;
        if (chosen < 1 || chosen > Dynamics)
            return;
        for (int row = 1; row <= Rows; ++row)
            BT_DynaNote[chosen][row]->SetDown(true);
    });
    TranslateCaptions();
}

void TFAssistantDynamic::TranslateCaptions()
{
    if (const std::optional<PatchSection> own = TranslateRows("DLG300_ASS_DY_000"))
        NoStringMessage = own->Item(7);
}

void TFAssistantDynamic::RowTicked(int row)
{
    for (int dynamic = 1; dynamic <= Dynamics; ++dynamic)
        BT_DynaNote[dynamic][row]->SetEnabled(CB[row]->Checked());
}

void TFAssistantDynamic::ApplyToString(cAccord& beat, int string, int row)
{
    int dynamic = Forte;
    for (int d = 1; d <= Dynamics; ++d)
        if (BT_DynaNote[d][row]->Down())
            dynamic = d;
    // A string without a note holds an empty note of the default dynamic: only another one needs a note.
    if (beat.Strings[string] || dynamic != cNote().Dynamic)
        beat.NoteAt(string).Dynamic = static_cast<uint8_t>(dynamic);
}
