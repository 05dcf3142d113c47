/*
 * Lets the user pick a key and a mode, and draws the matching clef and accidentals. The position
 * in the key list is the state the rest is derived from: the name tables, the preview and ReadKey
 * all take the key as item minus MaxAccidentals, so a change of mode only swaps the names. The
 * constructor draws the empty staff once into a second image, which DrawPreview copies before each
 * drawing. Activation rebuilds the list and redraws, so that what the opener set after
 * construction is shown.
 */
#include "dialogs/DlgMesureKeySignature.h"

#include "platform/ui/Concat.h"
#include "platform/ui/MusicFont.h"
#include "shell/uTraduction.h"

#include <array>
#include <cstdlib>

namespace {

// Sizes the name tables and the step tables alike: 2 * 7 + 1 = 15 keys, with the key without
// accidentals at index 7.
constexpr int MaxAccidentals = 7;
constexpr int PreviewWidth = 100;
constexpr int PreviewHeight = 63;

// By the number of flats (negative) or sharps.
constexpr std::array<const char*, 2 * MaxAccidentals + 1> MajorKeys{
    "Cb (bbbbbbb)", "Gb (bbbbbb)", "Db (bbbbb)", "Ab (bbbb)", "Eb (bbb)",  "Bb (bb)",     "F (b)",       "C",
    "G (#)",        "D (##)",      "A (###)",    "E (####)",  "B (#####)", "F# (######)", "C# (#######)"};
constexpr std::array<const char*, 2 * MaxAccidentals + 1> MinorKeys{
    "Abm (bbbbbbb)", "Ebm (bbbbbb)", "Bbm (bbbbb)", "Fm (bbbb)",    "Cm (bbb)",
    "Gm (bb)",       "Dm (b)",       "Am",          "Em (#)",       "Bm (##)",
    "F#m (###)",     "C#m (####)",   "G#m (#####)", "D#m (######)", "A#m (#######)"};

// Staff steps of the accidentals in the order they are written, two steps to a line, the treble
// staff's top line at step 38.
constexpr std::array<int, MaxAccidentals> SharpSteps{38, 35, 39, 36, 33, 37, 34};
constexpr std::array<int, MaxAccidentals> FlatSteps{34, 37, 33, 36, 32, 35, 31};
// The bass clef writes the same note names two steps lower.
constexpr int BassClefShift = 2;

constexpr TColor StaffGrey = 0x7D7D7D;
// The lines stand 7 pixels apart and a line is two steps, so one step is 3.5 pixels; this is why
// DrawPreview passes 7 * step as twice the height.
constexpr std::array StaffLines{18, 25, 32, 39, 46};

// Half of an odd number rounds to the even neighbour.
int HalfRoundedToEven(int twice)
{
    // Division truncates toward zero, so a negative value is lowered by one first to get the
    // floor: -7 gives -4, where -7 / 2 alone would give -3.
    const int down = twice >= 0 ? twice / 2 : (twice - 1) / 2;
    // Only an odd value lies midway between two integers: 245 gives 122, while 259 has the odd
    // floor 129 and gives 130.
    return twice % 2 != 0 && down % 2 != 0 ? down + 1 : down;
}

// The empty staff: five grey lines closed on the left by two black strokes.
void DrawTemplate(TBitmap& picture)
{
    picture.SetSize(PreviewWidth, PreviewHeight);
    TCanvas& canvas = picture.Canvas();
    canvas.Brush().SetColor(clWhite);
    canvas.FillRect(TRect{0, 0, PreviewWidth, PreviewHeight});
    canvas.Pen().SetColor(StaffGrey);
    for (int y : StaffLines) {
        canvas.MoveTo(5, y);
        canvas.LineTo(92, y);
    }
    canvas.Brush().SetColor(clBlack);
    // FillRect leaves out the bottom edge, so the + 1 carries the strokes over the lowest staff
    // line itself.
    canvas.FillRect(TRect{5, StaffLines.front(), 7, StaffLines.back() + 1});
    canvas.FillRect(TRect{8, StaffLines.front(), 10, StaffLines.back() + 1});
}

} // namespace

TFMesureKeySignature::TFMesureKeySignature(TComponent* AOwner)
    : TOkCancelForm(AOwner, "Key signature", 290, 200), ImgCle(new TImage(this)),
      ImgCleModele(new TImage(this)), Ed_Tonalite(new TComboBox(this)),
      Ed_TonaliteMode(new TRadioGroup(this)), ApplyAll(new TCheckBox(this))
{
    ImgCle->SetParent(this);
    ImgCle->SetBounds(16, 16, PreviewWidth, PreviewHeight);
    ImgCle->Picture().SetSize(PreviewWidth, PreviewHeight);
    ImgCleModele->SetParent(this);
    DrawTemplate(ImgCleModele->Picture());
    ImgCleModele->SetBounds(0, 0, PreviewWidth, PreviewHeight);
    Ed_Tonalite->SetParent(this);
    Ed_Tonalite->SetStyle(csDropDownList);
    Ed_Tonalite->SetBounds(130, 16, 140, 21);
    Ed_Tonalite->SetDropDownCount(15); // every key at once
    Ed_Tonalite->OnChange = [this](TObject*) { DrawPreview(); };
    Ed_TonaliteMode->SetParent(this);
    Ed_TonaliteMode->SetCaption("Mode");
    Ed_TonaliteMode->AddItem("major");
    Ed_TonaliteMode->AddItem("minor");
    Ed_TonaliteMode->SetItemIndex(0);
    Ed_TonaliteMode->SetBounds(130, 44, 140, 60);
    Ed_TonaliteMode->OnClick = [this](TObject*) { RebuildKeyList(); };
    ApplyAll->SetParent(this);
    ApplyAll->SetCaption("Until the end");
    ApplyAll->SetBounds(16, 108, 200, 17);
    RebuildKeyList();
    TranslateCaptions();
    // Hidden by its position alone: DrawPreview goes on copying from its picture.
    ImgCleModele->SetLeft(-500);
    FocusOnActivate(Ed_Tonalite);
    // The handler that moves the focus is kept by value, because the assignment below replaces it;
    // it runs last, once the list and the preview are up to date.
    const TNotifyEvent focus = OnActivate;
    OnActivate = [this, focus](TObject* sender) {
        RebuildKeyList();
        DrawPreview();
        focus(sender);
    };
}

void TFMesureKeySignature::TranslateCaptions()
{
    if (!TranslateOwnSection("DLG400_KEYSIGN_000", nullptr, ApplyAll, true))
        return;
    const PatchSection key("DLG400_KEYSIGN_000");
    Ed_TonaliteMode->SetCaption(Concat(" ", key.Item(3), " "));
    // The mode is read before the items are cleared and set again afterwards, so that translating
    // keeps the choice.
    const int mode = Ed_TonaliteMode->ItemIndex();
    Ed_TonaliteMode->ClearItems();
    Ed_TonaliteMode->AddItem(key.Item(4));
    Ed_TonaliteMode->AddItem(key.Item(5));
    Ed_TonaliteMode->SetItemIndex(mode);
}

void TFMesureKeySignature::RebuildKeyList()
{
    // Both tables hold the same signature at the same index, so the position carried over the
    // refill keeps its accidentals: item 8 is "G (#)" in major and "Em (#)" in minor.
    const int chosen = Ed_Tonalite->ItemIndex();
    Ed_Tonalite->ClearItems();
    for (const char* name : Ed_TonaliteMode->ItemIndex() == 0 ? MajorKeys : MinorKeys)
        Ed_Tonalite->AddItem(name);
    Ed_Tonalite->SetItemIndex(chosen);
}

void TFMesureKeySignature::DrawPreview()
{
    TCanvas& canvas = ImgCle->Picture().Canvas();
    const TRect whole{0, 0, ImgCle->Width(), ImgCle->Height()};
    // Copying the empty staff over the whole picture wipes the previous clef and accidentals,
    // which the transparent text drawn below would not do.
    canvas.CopyRect(whole, ImgCleModele->Picture().Canvas(), whole);
    TFont& font = canvas.Font();
    font.SetName(MusicFontFace);
    font.SetPixelsPerInch(96);
    font.SetColor(clBlack);
    font.SetStyle(0);
    font.SetSize(23);
    canvas.Brush().SetColor(clWhite);
    canvas.Brush().SetStyle(bsClear);
    const bool bass = NotationOctave > 0;
    if (bass)
        canvas.TextOut(12, -14, ";");
    else
        canvas.TextOut(12, -1, ":");

    font.SetSize(19);
    const int key = Ed_Tonalite->ItemIndex() - MaxAccidentals;
    const auto& steps = key > 0 ? SharpSteps : FlatSteps;
    for (int i = 1; i <= std::abs(key); ++i) {
        // For key 2 in the treble clef the steps are 38 and 35: y is 115 - 133 = -18, then 115 -
        // 122 = -7, each drawn 4 pixels lower, at x 36 and 42. In the bass clef the first step
        // becomes 36 and its y 115 - 126 = -11.
        const int step = steps[static_cast<std::size_t>(i - 1)] - (bass ? BassClefShift : 0);
        const int y = 115 - HalfRoundedToEven(7 * step);
        canvas.TextOut(30 + 6 * i, y + 4, key > 0 ? "D" : "E");
    }
    ImgCle->Invalidate();
}

bool TFMesureKeySignature::ReadKey(int& key, int& mode) const
{
    const int item = Ed_Tonalite->ItemIndex();
    // Without a choice, key and mode are left untouched, so the caller may use them only after
    // true.
    if (item < 0)
        return false;
    key = item - MaxAccidentals;
    mode = Ed_TonaliteMode->ItemIndex() == 1 ? 1 : 0;
    return true;
}
