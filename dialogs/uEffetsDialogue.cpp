/*
 * Draws the note and dynamic pictures of effect dialogs and builds the fret entry they share. Each
 * picture starts as a fuchsia ground that transparency leaves out when it is shown. In
 * TFretEffectForm the edit, its two spin buttons and a timer are handed to FretSpin, and the
 * buttons' click handlers are then wrapped to return the focus to the edit. OK reaches
 * ValidateInput through the base class, and ReadFret applies the same limits when the value is
 * fetched.
 */
#include "dialogs/uEffetsDialogue.h"

#include "dialogs/uBoutonsRadio.h"
#include "score/Variables.h"

namespace {

// The spin buttons reach the highest fret of the usual necks; a typed fret may go beyond.
constexpr int SpinHighestFret = 24;
constexpr int NotePictureWidth = 16;
constexpr int NotePictureHeight = 32;

// A picture's ground, left out where it is shown: every pixel of the bottom-left pixel's colour.
void ClearGround(TBitmap& picture, int width, int height)
{
    picture.SetSize(width, height);
    TCanvas& canvas = picture.Canvas();
    canvas.Brush().SetColor(clFuchsia);
    canvas.FillRect(TRect{0, 0, width, height});
}

} // namespace

void DrawNoteValue(TBitmap& picture, int flags)
{
    ClearGround(picture, NotePictureWidth, NotePictureHeight);
    TCanvas& canvas = picture.Canvas();
    canvas.Brush().SetColor(clBlack);
    canvas.Pen().SetColor(clBlack);
    canvas.Ellipse(1, 25, 10, 31);
    canvas.MoveTo(9, 27);
    canvas.LineTo(9, 1);
    // Flags hang from the top of the stem, one below the other, each two pixels thick.
    for (int flag = 0; flag < flags; ++flag) {
        for (int thick = 0; thick < 2; ++thick) {
            // Flags start 4 apart and fall 4 over their length: the second one (flag 1) runs from
            // y 5 to 9, then again from 6 to 10. With no flags, only the head and stem remain.
            canvas.MoveTo(9, 1 + 4 * flag + thick);
            canvas.LineTo(15, 5 + 4 * flag + thick);
        }
    }
}

TImage* PlaceNoteValueOption(TWinControl* box, TRadioButton* option, int flags, int left, int top)
{
    option->SetParent(box);
    option->SetCaption("");
    option->SetBounds(left, top, 18, 17);
    auto* picture = new TImage(box);
    picture->SetParent(box);
    // This comes to top - 12, so the picture spans top - 12 to top + 20 and its note head, near
    // the picture's bottom, lies beside the lower part of the button.
    picture->SetBounds(left + 20, top + 8 - NotePictureHeight / 2 - 4, NotePictureWidth, NotePictureHeight);
    DrawNoteValue(picture->Picture(), flags);
    picture->SetTransparent(true);
    picture->OnClick = [option](TObject*) { option->SetChecked(true); };
    return picture;
}

void DrawDynamicGlyph(TSpeedButton* button, const std::string& dynamic)
{
    TBitmap& glyph = button->Glyph();
    ClearGround(glyph, 28, 18);
    TCanvas& canvas = glyph.Canvas();
    canvas.Font().SetName("Times New Roman");
    canvas.Font().SetSize(11);
    canvas.Font().SetStyle(fsBold | fsItalic);
    canvas.Font().SetColor(clBlack);
    canvas.Brush().SetStyle(bsClear);
    canvas.TextOut((28 - canvas.TextWidth(dynamic)) / 2, (18 - canvas.TextHeight(dynamic)) / 2, dynamic);
    glyph.SetTransparent(true);
}

void PadCaptions(std::initializer_list<TControl*> boxes)
{
    // Each call adds another pair of blanks, so pad once after a caption is set.
    for (TControl* box : boxes)
        box->SetCaption(" " + box->Caption() + " ");
}

TSpeedButton* MakeListenButton(TWinControl* parent, int left, int top)
{
    auto* listen = new TSpeedButton(parent);
    listen->SetParent(parent);
    listen->SetName("Ecouter");
    listen->SetCaption("\xe2\x99\xaa");
    listen->SetBounds(left, top, 26, 25);
    // A group of its own that may be all up makes the button a toggle: one click holds it down,
    // the next releases it.
    listen->SetGroupIndex(1);
    listen->SetAllowAllUp(true);
    return listen;
}

void RememberListening(const TSpeedButton* listen, bool& setting)
{
    setting = listen->Down();
    // The flag is only ever raised here; switching listening off does not clear it.
    if (setting)
        BeatAlreadyHeard = true;
}

// Members are built in the order the class declares them, not the order listed here: GBNote has to
// exist before the controls placed in it, and those before FretSpin. The help picture, 16 high at
// height - 62, is centred on the 25-high buttons at height - 66.
TFretEffectForm::TFretEffectForm(TComponent* AOwner, const char* caption, int width, int height, int fretLeft,
                                 int fretTop, int helpTopic)
    : TOkCancelForm(AOwner, caption, width, height), GBNote(new TGroupBox(this)),
      NbFrets(MakeNumberEdit(GBNote, fretLeft, fretTop, 2)),
      BT_FretUp(MakeSpinButton(GBNote, 1, fretLeft + 41, fretTop)),
      BT_FretDown(MakeSpinButton(GBNote, -1, fretLeft + 41, fretTop + 11)), Timer5(new TTimer(this)),
      GBDuration(new TGroupBox(this)), BT_Aide(MakeHelpButton(this, width - 30, height - 62, 0, helpTopic)),
      FretSpin(
          NbFrets, BT_FretUp, BT_FretDown, Timer5, [] { return SpinHighestFret; }, TSpinPace::Accelerating, 0)
{
    GBNote->SetParent(this);
    GBDuration->SetParent(this);
    NbFrets->SetText("0");
    // A click leaves the edit ready for typing over.
    for (TSpeedButton* button : {BT_FretUp, BT_FretDown}) {
        // The button's present handler is copied before being replaced and runs first, so the
        // selection covers the text it leaves.
        button->OnClick = [this, step = button->OnClick](TObject* sender) {
            step(sender);
            NbFrets->SetFocus();
            NbFrets->SelectAll();
        };
    }
}

bool TFretEffectForm::ReadFret(int& fret) const
{
    // fret may be overwritten even when this returns false, as "12a" leaves 12 in it, so use it
    // only on true.
    return ReadWholeNumber(NbFrets->Text(), fret) && fret >= 0 && fret <= FretCount;
}

bool TFretEffectForm::ValidateInput()
{
    return ValidateWholeNumber(NbFrets, 0, FretCount);
}
