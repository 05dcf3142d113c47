// The small dialogs that ask for one property of a bar, a beat or the score: what OK takes and what it
// refuses, the spin buttons' limits, the key names of each mode and the key-signature preview.
#include "dialogs/DlgMesureKeySignature.h"
#include "dialogs/DlgMesureRenvoiFin.h"
#include "dialogs/DlgMesureRepet.h"
#include "dialogs/DlgMesureSignature.h"
#include "dialogs/DlgTempo.h"
#include "dialogs/DlgText.h"
#include "platform/ui/Forms.h"
#include "shell/DlgMyMsg.h"
#include "tests/support/Translations.h"

#include <algorithm>
#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Counts the invalid-input messages instead of showing them, and keeps the last one's text.
class BarPropertyDialogsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SetTranslation("Dlg-SaisieIncorrecte", "invalid");
        SetTranslation("Dlg-NombreEntre", "a number from #1 to #2");
        SetTranslation("Dlg-NombreParmi", "one of #1");
        SetModalResponder([this](TForm& form) {
            ++Refusals;
            if (const auto* box = dynamic_cast<TFMyMsg*>(&form))
                Said = box->Texte->Caption();
            return mrOk;
        });
    }
    void TearDown() override
    {
        SetModalResponder({});
        for (const char* key : {"Dlg-SaisieIncorrecte", "Dlg-NombreEntre", "Dlg-NombreParmi"})
            RemoveTranslation(key);
    }

    int Refusals = 0;
    std::string Said;
};

struct EntryCase
{
    const char* Name;
    std::function<std::unique_ptr<TValidatedForm>()> Fill;
    bool Taken;
    // The refusal's text; empty for an entry taken.
    const char* Said = "";
};

// A new dialog with text typed into one or two of its fields.
template <class Dialog, class First, class Second = TEdit>
std::function<std::unique_ptr<TValidatedForm>()> Typed(First* Dialog::*first, const char* firstText,
                                                       Second* Dialog::*second = nullptr,
                                                       const char* secondText = "")
{
    return [=] {
        auto dialog = std::make_unique<Dialog>(nullptr);
        ((*dialog).*first)->SetText(firstText);
        if (second)
            ((*dialog).*second)->SetText(secondText);
        return dialog;
    };
}

auto Signature(const char* numerator, const char* denominator)
{
    return Typed(&TFMesureSignature::SignNum, numerator, &TFMesureSignature::SignDen, denominator);
}
auto RepeatCount(const char* typed)
{
    return Typed(&TFMesureRenvoiFin::Ed_NbRenv, typed);
}
// The last pass, with the first pass the dialog shows.
auto LastPass(const char* first, const char* last)
{
    return Typed(&TFMesureRepet::Ed_De, first, &TFMesureRepet::Ed_NbRepet, last);
}
auto Tempo(const char* typed)
{
    return Typed(&TFTempo::Ed_NbRenv, typed);
}

TEST_F(BarPropertyDialogsTest, OkTakesOrRefusesTheEntry)
{
    const char* numerators = "invalid\na number from 1 to 32";
    const char* denominators = "invalid\none of 1, 2, 4, 8, 16, 32";
    const char* repeats = "invalid\na number from 0 to 99";
    const char* passes = "invalid\na number from 1 to 99";
    const char* tempos = "invalid\na number from 1 to 400";
    const EntryCase cases[] = {
        {"signature 33/4", Signature("33", "4"), false, numerators},
        {"signature 0/4", Signature("0", "4"), false, numerators},
        {"signature 4/3", Signature("4", "3"), false, denominators},
        {"signature 32/32", Signature("32", "32"), true},
        {"signature 1/1", Signature("1", "1"), true},
        {"signature 4/4", Signature("4", "4"), true},
        {"signature typed as words", Signature("four", "4"), false, numerators},
        {"signature without a denominator", Signature("4", ""), false, denominators},
        {"repeat count 0", RepeatCount("0"), true},
        {"repeat count empty", RepeatCount(""), false, repeats},
        {"repeat count pasted text", RepeatCount("3x"), false, repeats},
        {"last pass 0", LastPass("2", "0"), false, passes},
        {"last pass empty", LastPass("2", ""), false, passes},
        {"last pass below the first", LastPass("3", "2"), true},
        {"last pass not a number", LastPass("1", "+"), false, passes},
        {"tempo 401", Tempo("401"), false, tempos},
        {"tempo 999", Tempo("999"), false, tempos},
        {"tempo 0", Tempo("0"), false, tempos},
        {"tempo 400", Tempo("400"), true},
        {"tempo 1", Tempo("1"), true},
        {"tempo pasted text", Tempo("12a"), false, tempos},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Refusals = 0;
        Said.clear();
        const std::unique_ptr<TValidatedForm> dialog = c.Fill();
        EXPECT_EQ(dialog->ValidateInput(), c.Taken);
        EXPECT_EQ(Refusals, c.Taken ? 0 : 1);
        EXPECT_EQ(Said, c.Said);
    }
}

// On showing, each dialog gives the focus to its first input; the key dialog has drawn its preview.
TEST_F(BarPropertyDialogsTest, ShowingFocusesTheFirstInput)
{
    struct Case
    {
        const char* Name;
        std::unique_ptr<TForm> Dialog;
        std::function<TWinControl*(TForm&)> First;
    };
    auto key = std::make_unique<TFMesureKeySignature>(nullptr);
    TFMesureKeySignature* keyDialog = key.get();
    Case cases[] = {
        {"signature", std::make_unique<TFMesureSignature>(nullptr),
         [](TForm& f) { return dynamic_cast<TFMesureSignature&>(f).SignNum; }},
        {"key", std::move(key), [](TForm& f) { return dynamic_cast<TFMesureKeySignature&>(f).Ed_Tonalite; }},
        {"repeat close", std::make_unique<TFMesureRenvoiFin>(nullptr),
         [](TForm& f) { return dynamic_cast<TFMesureRenvoiFin&>(f).Ed_NbRenv; }},
        {"alternate ending", std::make_unique<TFMesureRepet>(nullptr),
         [](TForm& f) { return dynamic_cast<TFMesureRepet&>(f).Ed_NbRepet; }},
        {"text", std::make_unique<TFText>(nullptr),
         [](TForm& f) { return dynamic_cast<TFText&>(f).Ed_Text; }},
        {"tempo", std::make_unique<TFTempo>(nullptr),
         [](TForm& f) { return dynamic_cast<TFTempo&>(f).Ed_NbRenv; }},
    };
    // Three sharps in the treble clef: the third one, G#, stands above the staff.
    keyDialog->Ed_Tonalite->SetItemIndex(10);
    for (Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TWinControl* focused = nullptr;
        SetModalResponder([&](TForm& form) {
            focused = form.ActiveControl();
            return mrCancel;
        });
        c.Dialog->ShowModal();
        EXPECT_EQ(focused, c.First(*c.Dialog));
    }
    int inkedAboveTheStaff = 0;
    for (int y = 0; y < 18; ++y)
        for (int x = 34; x < 100; ++x)
            inkedAboveTheStaff += keyDialog->ImgCle->Picture().Canvas().Pixels(x, y) == clBlack;
    EXPECT_GT(inkedAboveTheStaff, 0);
}

// The spin buttons stop at the dialog's maximum, clicked or held.
TEST_F(BarPropertyDialogsTest, TheSpinButtonsStopAtTheirMaximum)
{
    struct Case
    {
        const char* Name;
        TEdit* Edit;
        TSpeedButton* Up;
        TTimer* Timer;
        const char* Start;
        const char* Top;
    };
    TFTempo tempo(nullptr);
    TFMesureRenvoiFin repeat(nullptr);
    TFMesureRepet ending(nullptr);
    const Case cases[] = {
        {"tempo", tempo.Ed_NbRenv, tempo.RenvUp, tempo.Timer1, "399", "400"},
        {"repeat count", repeat.Ed_NbRenv, repeat.RenvUp, repeat.Timer1, "98", "99"},
        {"last pass", ending.Ed_NbRepet, ending.RepetUp, ending.Timer1, "98", "99"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Edit->SetText(c.Start);
        c.Up->Click();
        c.Up->Click();
        EXPECT_EQ(c.Edit->Text(), c.Top);
        c.Edit->SetText("350");
        c.Up->OnMouseDown(c.Up, mbLeft, 0, 1, 1);
        for (int tick = 0; tick < 60; ++tick)
            c.Timer->OnTimer(c.Timer);
        c.Up->OnMouseUp(c.Up, mbLeft, 0, 1, 1);
        EXPECT_EQ(c.Edit->Text(), c.Top);
    }
}

// The tempo's edit is labelled by a picture before it, on its row: a quarter note and an equals sign
// drawn in black. An empty picture left the number without a word of what it counts.
TEST_F(BarPropertyDialogsTest, TheTempoEditIsLabelledByAQuarterNoteBeforeIt)
{
    TFTempo tempo(nullptr);
    const TImage& label = *tempo.Image1;
    const TEdit& edit = *tempo.Ed_NbRenv;
    EXPECT_LE(label.Left() + label.Width(), edit.Left());
    EXPECT_LT(label.Top(), edit.Top() + edit.Height());
    EXPECT_GT(label.Top() + label.Height(), edit.Top());
    const TBitmap& picture = label.Picture();
    ASSERT_EQ(picture.Width(), label.Width());
    ASSERT_EQ(picture.Height(), label.Height());
    // The note's head is inked in the bottom left corner, its stem reaches the second row, and the
    // equals sign's two bars cross the right half with a blank row between them.
    int head = 0;
    for (int y = 11; y < 16; ++y)
        for (int x = 0; x < 6; ++x)
            head += picture.Canvas().Pixels(x, y) == clBlack;
    EXPECT_GT(head, 10);
    EXPECT_EQ(picture.Canvas().Pixels(6, 1), clBlack);
    std::vector<bool> bars;
    for (int y = 0; y < 16; ++y)
        bars.push_back(picture.Canvas().Pixels(13, y) == clBlack);
    const auto first = std::find(bars.begin(), bars.end(), true);
    ASSERT_NE(first, bars.end());
    const auto gap = std::find(first, bars.end(), false);
    ASSERT_NE(gap, bars.end());
    EXPECT_NE(std::find(gap, bars.end(), true), bars.end());
}

TEST_F(BarPropertyDialogsTest, TheKeyKeepsItsPlaceWhenTheModeChanges)
{
    TFMesureKeySignature dialog(nullptr);
    dialog.Ed_Tonalite->SetItemIndex(9);
    EXPECT_EQ(dialog.Ed_Tonalite->Text(), "D (##)");
    dialog.Ed_TonaliteMode->SetItemIndex(1);
    EXPECT_EQ(dialog.Ed_Tonalite->ItemIndex(), 9);
    EXPECT_EQ(dialog.Ed_Tonalite->Text(), "Bm (##)");
    EXPECT_EQ(dialog.Ed_Tonalite->Items(0), "Abm (bbbbbbb)");
    EXPECT_EQ(dialog.Ed_Tonalite->Items(14), "A#m (#######)");
    dialog.Ed_TonaliteMode->SetItemIndex(0);
    EXPECT_EQ(dialog.Ed_Tonalite->Text(), "D (##)");
}

TEST_F(BarPropertyDialogsTest, ABeatTextOfFiftyCharactersIsKeptWhole)
{
    TFText dialog(nullptr);
    const std::string fifty = "Fifty characters of text over a beat, all of them.";
    ASSERT_EQ(fifty.size(), 50u);
    dialog.Ed_Text->SetText(fifty);
    EXPECT_EQ(dialog.Ed_Text->MaxLength(), 50);
    EXPECT_EQ(dialog.Ed_Text->Text(), fifty);
    EXPECT_TRUE(dialog.ValidateInput());
}

// The rows of the preview that a key's n-th accidental inks and the one before it leaves white.
struct Ink
{
    int Top = 99;
    int Bottom = -1;
};

Ink NewAccidentalInk(int notationOctave, int key, int previousKey)
{
    TFMesureKeySignature with(nullptr);
    TFMesureKeySignature without(nullptr);
    for (auto [dialog, shown] : {std::pair{&with, key}, std::pair{&without, previousKey}}) {
        dialog->NotationOctave = notationOctave;
        dialog->Ed_Tonalite->SetItemIndex(shown + 7);
        dialog->DrawPreview();
    }
    const TCanvas& a = with.ImgCle->Picture().Canvas();
    const TCanvas& b = without.ImgCle->Picture().Canvas();
    Ink ink;
    // Right of the clef.
    for (int y = 0; y < 63; ++y)
        for (int x = 34; x < 100; ++x)
            if (a.Pixels(x, y) == clBlack && b.Pixels(x, y) != clBlack) {
                ink.Top = std::min(ink.Top, y);
                ink.Bottom = std::max(ink.Bottom, y);
            }
    return ink;
}

// The staff's lines lie at y 18, 25, 32, 39 and 46: treble F5 D5 B4 G4 E4, bass A3 F3 D3 B2 G2. A sharp
// is centred on its note's line or space; a flat's bowl sits on it, its ink ending about half a space
// below. Twice the y of each note, in the order the accidentals are written.
TEST_F(BarPropertyDialogsTest, ThePreviewWritesEachAccidentalOnItsStep)
{
    struct Case
    {
        const char* Name;
        int NotationOctave;
        int Sign;
        std::array<int, 7> TwiceY;
    };
    const Case cases[] = {
        // F5 C5 G5 D5 A4 E5 B4
        {"treble sharps", 0, 1, {36, 57, 29, 50, 71, 43, 64}},
        // B4 E5 A4 D5 G4 C5 F4
        {"treble flats", 0, -1, {64, 43, 71, 50, 78, 57, 85}},
        // F3 C3 G3 D3 A2 E3 B2
        {"bass sharps", 1, 1, {50, 71, 43, 64, 85, 57, 78}},
        // B2 E3 A2 D3 G2 C3 F2
        {"bass flats", 1, -1, {78, 57, 85, 64, 92, 71, 99}},
    };
    for (const Case& c : cases) {
        for (int n = 1; n <= 7; ++n) {
            SCOPED_TRACE(std::string(c.Name) + " " + std::to_string(n));
            const Ink ink = NewAccidentalInk(c.NotationOctave, c.Sign * n, c.Sign * (n - 1));
            const int twiceY = c.TwiceY[static_cast<std::size_t>(n - 1)];
            if (c.Sign > 0) {
                EXPECT_NEAR(ink.Top + ink.Bottom, twiceY, 2);
            } else {
                EXPECT_GE(2 * ink.Bottom - twiceY, 5);
                EXPECT_LE(2 * ink.Bottom - twiceY, 10);
            }
        }
    }
}

TEST_F(BarPropertyDialogsTest, CMajorShowsOnlyTheClef)
{
    for (int octave : {0, 1}) {
        SCOPED_TRACE(octave);
        TFMesureKeySignature dialog(nullptr);
        dialog.NotationOctave = octave;
        dialog.Ed_Tonalite->SetItemIndex(7);
        dialog.DrawPreview();
        int inked = 0;
        for (int y = 0; y < 63; ++y)
            for (int x = 34; x < 100; ++x)
                inked += dialog.ImgCle->Picture().Canvas().Pixels(x, y) == clBlack;
        EXPECT_EQ(inked, 0);
    }
}

} // namespace
