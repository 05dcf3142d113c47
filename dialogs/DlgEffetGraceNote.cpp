/*
 * Builds the grace-note dialog and carries a grace note between its controls and the object the
 * opener supplies. ShowGraceNote goes from the note to the controls, and ApplyToGraceNote goes
 * back, reached from the control handlers and from each activation. The opener fills the controls
 * while Filling is true, since ApplyToGraceNote then writes nothing. Durations and dynamics are
 * stored as the control's index plus 1, transitions as the bare item index, so the order of the
 * controls is part of the data.
 */
#include "dialogs/DlgEffetGraceNote.h"

#include "dialogs/uBoutonsRadio.h"
#include "midi/uMidi.h"
#include "score/Variables.h"
#include "score/uEffets_Note.h"
#include "shell/uConfig.h"
#include "shell/uTraduction.h"

#include <algorithm>
#include <string>

namespace {

constexpr int GraceNoteHelpTopic = 1005;
constexpr int Forte = 6;
constexpr int ThirtySecond = 2;
constexpr int TransitionCount = 4;

// The fret typed in the edit; false unless it is a whole number a note can hold.
bool ReadNoteFret(const std::string& text, int& fret)
{
    // 127 is the largest value an int8_t holds, so the cast in ApplyToGraceNote keeps the fret
    // intact. A typed -1 is refused, that value being the mark of a dead note.
    return ReadWholeNumber(text, fret) && fret >= 0 && fret <= 127;
}

} // namespace

TFEffetGraceNote::TFEffetGraceNote(TComponent* AOwner)
    : TFretEffectForm(AOwner, "Grace Note", 392, 290, 74, 48, GraceNoteHelpTopic),
      Radio1(new TRadioButton(GBNote)), Radio2(new TRadioButton(GBNote)),
      CDuration1(new TRadioButton(GBDuration)), CDuration2(new TRadioButton(GBDuration)),
      CDuration3(new TRadioButton(GBDuration)),
      // A sixty-fourth, a thirty-second and a sixteenth note: four, three and two flags.
      Image4(PlaceNoteValueOption(GBDuration, CDuration1, 4, 40, 24)),
      Image5(PlaceNoteValueOption(GBDuration, CDuration2, 3, 160, 24)),
      Image6(PlaceNoteValueOption(GBDuration, CDuration3, 2, 280, 24)), GDyna(new TGroupBox(this)),
      CTransition(new TRadioGroup(this)), BT_Clear(AddControl<TButton>(this, "&Clear", 8, 224, 75, 25)),
      Ecouter(MakeListenButton(this, 92, 224))
{
    GBNote->SetCaption(" Note ");
    GBNote->SetBounds(8, 8, 180, 80);
    Radio1->SetParent(GBNote);
    Radio1->SetCaption("Dead note: X");
    Radio1->SetBounds(10, 22, 160, 17);
    Radio2->SetParent(GBNote);
    Radio2->SetCaption("Fret:");
    Radio2->SetBounds(10, 50, 62, 17);
    Radio2->SetChecked(true);
    for (TRadioButton* kind : {Radio1, Radio2})
        kind->OnClick = [this](TObject*) { ApplyToGraceNote(); };
    // Typing a fret chooses a fretted grace note, whose click applies it.
    NbFrets->OnChange = [this](TObject*) {
        // With Radio2 already checked there is no new click to rely on, so the fret is applied
        // here.
        if (Radio2->Checked())
            ApplyToGraceNote();
        else
            Radio2->SetChecked(true);
    };

    CTransition->SetParent(this);
    CTransition->SetCaption(" Transition ");
    CTransition->SetBounds(196, 8, 180, 80);
    for (const char* transition : {"None", "Slide", "Bend", "Hammer"})
        CTransition->AddItem(transition);
    CTransition->SetColumns(2);
    CTransition->SetItemIndex(0);
    CTransition->OnClick = [this](TObject*) { ApplyToGraceNote(); };

    GBDuration->SetCaption(" Duration ");
    GBDuration->SetBounds(8, 94, 368, 56);
    CDuration2->SetChecked(true);
    for (TRadioButton* duration : durations())
        duration->OnClick = [this](TObject*) { ApplyToGraceNote(); };

    GDyna->SetParent(this);
    GDyna->SetCaption(" Dynamic ");
    GDyna->SetBounds(8, 156, 368, 58);
    static constexpr const char* dynamics[] = {"ppp", "pp", "p", "mp", "mf", "f", "ff", "fff"};
    static constexpr const char* hints[] = {"(very) pianissimo", "pianissimo",       "piano",
                                            "mezzo piano",       "mezzo forte",      "forte",
                                            "fortissimo",        "(very) fortissimo"};
    // The buttons are 44 pixels apart and 40 wide: the eighth starts at 12 + 7 * 44 = 320 and ends
    // at 360, inside the box's 368. The shared group index lets one be down at a time.
    for (std::size_t i = 0; i < BT_DynaNote.size(); ++i) {
        TSpeedButton* button = new TSpeedButton(GDyna);
        button->SetParent(GDyna);
        button->SetName("BT_DynaNote_" + std::to_string(i + 1));
        button->SetHint(hints[i]);
        button->SetGroupIndex(1);
        button->SetBounds(12 + static_cast<int>(i) * 44, 20, 40, 28);
        DrawDynamicGlyph(button, dynamics[i]);
        button->OnClick = [this](TObject*) { ApplyToGraceNote(); };
        BT_DynaNote[i] = button;
    }
    BT_DynaNote[Forte - 1]->SetDown(true);

    BT_Clear->SetModalResult(mrCancel);
    BT_Clear->OnClick = [this](TObject*) { ClearRequested = true; };
    Ecouter->OnClick = [this](TObject*) { ApplyToGraceNote(); };
    BT_Aide->SetBounds(126, 228, 16, 16);
    BT_OK->SetBounds(216, 224, 75, 25);
    BT_Annuler->SetBounds(300, 224, 75, 25);

    OnEachActivation([this] {
        // Reset here so that a Clear from an earlier showing does not count for this one.
        ClearRequested = false;
        const bool known = PresetDynamic >= 1 && PresetDynamic <= static_cast<int>(BT_DynaNote.size());
        // ShowGraceNote only stores the dynamic, so its button must go down before
        // ApplyToGraceNote reads the buttons below. A preset of 3 presses index 2, "p"; 0 or 9
        // presses forte.
        BT_DynaNote[std::size_t(known ? PresetDynamic : Forte) - 1]->SetDown(true);
        Ecouter->SetDown(Config->EcouterGraceNote);
        ApplyToGraceNote();
    });
    OnClose = [this](TObject*, TCloseAction&) { RememberListening(Ecouter, Config->EcouterGraceNote); };
    TranslateCaptions();
}

void TFEffetGraceNote::ShowGraceNote(const cEffet_Appogiature& grace)
{
    PresetDynamic = grace.Dynamic;
    NbFrets->SetText(std::to_string(grace.Fret));
    if (grace.Fret == -1) {
        // The text is emptied before Radio1 is checked, because a change of the text checks Radio2
        // and would undo the choice.
        NbFrets->SetText("");
        Radio1->SetChecked(true);
    }
    CTransition->SetItemIndex(grace.Transition < TransitionCount ? grace.Transition : 0);
    // Durations count from 1: 3 checks CDuration3, while 0 or 4 falls back to ThirtySecond, which
    // is CDuration2.
    const bool known = grace.Duration >= 1 && grace.Duration <= static_cast<int>(durations().size());
    durations()[std::size_t(known ? grace.Duration : ThirtySecond) - 1]->SetChecked(true);
}

void TFEffetGraceNote::ApplyToGraceNote()
{
    // Filling the controls can fire their handlers; without this test a half-filled dialog would
    // overwrite the grace note.
    if (Filling || !GraceNote)
        return;
    // A fret that cannot be read, such as an empty text or 200, leaves the note's present one in
    // place while the other fields are still written.
    int fret = 0;
    if (Radio1->Checked())
        GraceNote->Fret = -1;
    else if (ReadNoteFret(NbFrets->Text(), fret))
        GraceNote->Fret = static_cast<int8_t>(fret);
    // No choice gives index -1, which is stored as 0, no transition.
    GraceNote->Transition = static_cast<uint8_t>(std::max(0, CTransition->ItemIndex()));
    for (std::size_t i = 0; i < durations().size(); ++i)
        if (durations()[i]->Checked())
            GraceNote->Duration = static_cast<uint8_t>(i + 1);
    for (std::size_t i = 0; i < BT_DynaNote.size(); ++i)
        if (BT_DynaNote[i]->Down())
            GraceNote->Dynamic = static_cast<uint8_t>(i + 1);
    // Played last, so that the beat is heard with the values just written.
    if (Ecouter->Down())
        Midi->PlayBeat(CurrentScore);
}

bool TFEffetGraceNote::ValidateInput()
{
    return Radio1->Checked() || TFretEffectForm::ValidateInput();
}

TEdit* TFEffetGraceNote::FirstEdit() const
{
    return Radio2->Checked() ? NbFrets : nullptr;
}

void TFEffetGraceNote::TranslateCaptions()
{
    if (!TranslateDialogButtons(BT_OK, BT_Annuler, BT_Aide))
        return;
    BT_Clear->SetCaption(PatchSection("DLG_000").Item(6));
    const PatchSection grace("DLG_GRACE_000");
    if (!grace.Found())
        return;
    SetCaption(grace.Item(1));
    GBNote->SetCaption(grace.Item(2));
    GBDuration->SetCaption(grace.Item(3));
    GDyna->SetCaption(grace.Item(4));
    Radio1->SetCaption(grace.Item(5));
    Radio2->SetCaption(grace.Item(6));
    const PatchSection transition("DLG300_GRACE_000");
    if (!transition.Found())
        return;
    CTransition->SetCaption(transition.Item(1));
    // Clearing the list loses the choice, so it is kept and set again. Items 2 to 5 of the section
    // must come in the order of the stored values 0 to 3.
    const int chosen = CTransition->ItemIndex();
    CTransition->ClearItems();
    for (int item = 2; item <= TransitionCount + 1; ++item)
        CTransition->AddItem(transition.Item(item));
    CTransition->SetItemIndex(chosen);
    AddAccelerators({BT_OK, BT_Annuler, BT_Clear, GBNote, GBDuration, CTransition});
    PadCaptions({GBNote, GBDuration, GDyna, CTransition});
}
