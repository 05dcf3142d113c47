// The grace-note, stroke and trill dialogs as the effect commands open them: what they show, what they
// write into the score while open, their fret spin and check, their texts, and what Cancel leaves.
#include "EntryFixture.h"
#include "dialogs/DlgEffetBrush.h"
#include "dialogs/DlgEffetGraceNote.h"
#include "dialogs/DlgEffetTrill.h"
#include "shell/DlgMyMsg.h"
#include "shell/uConfig.h"
#include "shell/uTraduction.h"
#include "tests/support/SpinButtons.h"
#include "tests/support/Translations.h"

#include <functional>
#include <memory>
#include <string>

namespace {

constexpr int GraceNoteCode = 20;
constexpr int StrokeDownCode = 21;
constexpr int StrokeUpCode = 22;
constexpr int TrillCode = 27;

// A bar of two quarter notes on string 1 of one guitar track; the cursor on the second, at fret 7
// with dynamic 3.
class EffectDialogsTest : public EntryFixture
{
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        LastTrillPeriod = 1;
        MakeGrid(1, 1);
        FillCell(1, 1, {0, 0});
        PlaceCursor(1, 1, 2);
        Note().Fret = 7;
        Note().Dynamic = 3;
    }

    cNote& Note() { return *Score().CursorNote; }
    cEffet_Appogiature& AddGraceNote(int fret, int dynamic, int duration, int transition)
    {
        NoteEffects(Note()).GraceNote = std::make_unique<cEffet_Appogiature>();
        cEffet_Appogiature& grace = *Note().Effects->GraceNote;
        grace.Fret = static_cast<int8_t>(fret);
        grace.Dynamic = static_cast<uint8_t>(dynamic);
        grace.Duration = static_cast<uint8_t>(duration);
        grace.Transition = static_cast<uint8_t>(transition);
        return grace;
    }
    const cEffet_Appogiature* GraceNote()
    {
        return Note().Effects ? Note().Effects->GraceNote.get() : nullptr;
    }
    bool Apply(int code) { return Score().ApplyEffect(static_cast<TEffectCode>(code)); }

    // Answers the dialog of the type with the function, and every invalid-input message with OK,
    // counting those in Refusals.
    template <class Dialog> void AnswerWithMessages(std::function<TModalResult(Dialog&)> answer)
    {
        SetModalResponder([this, answer](TForm& form) {
            if (dynamic_cast<TFMyMsg*>(&form)) {
                ++Refusals;
                return mrOk;
            }
            auto* dialog = dynamic_cast<Dialog*>(&form);
            EXPECT_NE(dialog, nullptr);
            return dialog ? answer(*dialog) : mrCancel;
        });
    }
    // Clicks OK as the user would: a refused entry keeps the dialog open.
    static TModalResult ClickOk(TButton* ok)
    {
        ok->Click();
        return ok->ModalResult();
    }

    int Refusals = 0;
};

TEST_F(EffectDialogsTest, ANewGraceNoteIsInTheScoreWhileOpenAndCancelTakesItAway)
{
    const std::unique_ptr<cPartition> before = CopyOf(Score());
    Answer<TFEffetGraceNote>([this](TFEffetGraceNote& dialog) {
        const cEffet_Appogiature* grace = GraceNote();
        EXPECT_NE(grace, nullptr);
        if (grace) {
            // The note's fret and dynamic, no transition, a thirty-second.
            EXPECT_EQ(grace->Fret, 7);
            EXPECT_EQ(grace->Dynamic, 3);
            EXPECT_EQ(grace->Transition, 0);
            EXPECT_EQ(grace->Duration, 2);
        }
        EXPECT_EQ(dialog.NbFrets->Text(), "7");
        EXPECT_TRUE(dialog.Radio2->Checked());
        EXPECT_TRUE(dialog.BT_DynaNote[2]->Down());
        EXPECT_EQ(dialog.CTransition->ItemIndex(), 0);
        EXPECT_TRUE(dialog.CDuration2->Checked());
        return mrCancel;
    });
    EXPECT_TRUE(Apply(GraceNoteCode));
    EXPECT_TRUE(Score() == *before);
}

// A damaged file may hold values that are no button's: the dialog shows forte, a thirty-second and no
// transition, OK keeps what it shows, and Cancel puts the file's values back.
TEST_F(EffectDialogsTest, AGraceNoteWithValuesOutOfRangeShowsForteAThirtySecondAndNoTransition)
{
    struct Case
    {
        int Dynamic;
        int Duration;
        int Transition;
    };
    for (const Case c : {Case{0, 0, 4}, Case{9, 4, 255}, Case{255, 255, 200}}) {
        SCOPED_TRACE(std::to_string(c.Dynamic) + " " + std::to_string(c.Duration) + " " +
                     std::to_string(c.Transition));
        for (const TModalResult answer : {mrCancel, mrOk}) {
            Note().Effects.reset();
            AddGraceNote(2, c.Dynamic, c.Duration, c.Transition);
            const std::unique_ptr<cPartition> before = CopyOf(Score());
            Answer<TFEffetGraceNote>([answer](TFEffetGraceNote& dialog) {
                EXPECT_TRUE(dialog.BT_DynaNote[5]->Down());
                EXPECT_TRUE(dialog.CDuration2->Checked());
                EXPECT_EQ(dialog.CTransition->ItemIndex(), 0);
                return answer;
            });
            EXPECT_EQ(Apply(GraceNoteCode), answer == mrOk);
            if (answer == mrCancel) {
                EXPECT_TRUE(Score() == *before);
                continue;
            }
            ASSERT_NE(GraceNote(), nullptr);
            EXPECT_EQ(GraceNote()->Dynamic, 6);
            EXPECT_EQ(GraceNote()->Duration, 2);
            EXPECT_EQ(GraceNote()->Transition, 0);
            EXPECT_EQ(GraceNote()->Fret, 2);
        }
    }
}

TEST_F(EffectDialogsTest, CancelRestoresADeadGraceNoteExactlyAndClearRemovesIt)
{
    AddGraceNote(-1, 2, 3, 2);
    const std::unique_ptr<cPartition> before = CopyOf(Score());
    Answer<TFEffetGraceNote>([this](TFEffetGraceNote& dialog) {
        EXPECT_TRUE(dialog.Radio1->Checked());
        EXPECT_EQ(dialog.NbFrets->Text(), "");
        EXPECT_EQ(dialog.CTransition->ItemIndex(), 2);
        EXPECT_TRUE(dialog.CDuration3->Checked());
        EXPECT_TRUE(dialog.BT_DynaNote[1]->Down());
        // Typing a fret chooses "Fret :" and writes the fret at once.
        dialog.NbFrets->SetText("4");
        EXPECT_TRUE(dialog.Radio2->Checked());
        EXPECT_FALSE(dialog.Radio1->Checked());
        EXPECT_EQ(GraceNote()->Fret, 4);
        // A click on a picture chooses its duration.
        dialog.Image4->OnClick(dialog.Image4);
        EXPECT_TRUE(dialog.CDuration1->Checked());
        EXPECT_EQ(GraceNote()->Duration, 1);
        dialog.CTransition->SetItemIndex(3);
        dialog.BT_DynaNote[7]->UserClick();
        EXPECT_EQ(GraceNote()->Transition, 3);
        EXPECT_EQ(GraceNote()->Dynamic, 8);
        return mrCancel;
    });
    ExpectNoChange([this] { EXPECT_FALSE(Apply(GraceNoteCode)); });
    EXPECT_TRUE(Score() == *before);
    ASSERT_NE(GraceNote(), nullptr);
    EXPECT_EQ(GraceNote()->Fret, -1);

    Answer<TFEffetGraceNote>([](TFEffetGraceNote& dialog) {
        dialog.BT_Clear->Click();
        EXPECT_TRUE(dialog.ClearRequested);
        return dialog.BT_Clear->ModalResult();
    });
    ExpectOneUndoStep([this] { EXPECT_TRUE(Apply(GraceNoteCode)); });
    EXPECT_EQ(Note().Effects, nullptr);
}

// The spin keeps 0..24 whatever the neck; OK checks the track's own fret count.
TEST_F(EffectDialogsTest, TheFretSpinStaysWithinZeroAndTwentyFourAndOkChecksTheTracksFrets)
{
    struct Case
    {
        const char* Name;
        int FretCount;
        std::function<TSpeedButton*(TFretEffectForm&)> Button;
        const char* Start;
        const char* Held; // the fret after the button was held long
        const char* Typed;
        int Refusals; // of OK with the typed fret
    };
    const auto up = [](TFretEffectForm& d) { return d.BT_FretUp; };
    const auto down = [](TFretEffectForm& d) { return d.BT_FretDown; };
    const Case cases[] = {
        {"down from 5", 24, down, "5", "0", "", 1},
        {"up on a 30-fret neck", 30, up, "20", "24", "30", 0},
        {"up on a 20-fret neck", 20, up, "20", "24", "24", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        for (const int code : {GraceNoteCode, TrillCode}) {
            SCOPED_TRACE(code);
            Note().Effects.reset();
            Refusals = 0;
            Score().CursorCell->Track->FretCount = c.FretCount;
            AnswerWithMessages<TFretEffectForm>([&](TFretEffectForm& dialog) {
                dialog.NbFrets->SetText(c.Start);
                TSpeedButton* button = c.Button(dialog);
                PressSpin(button);
                TickSpin(dialog.Timer5, 40);
                ReleaseSpin(button);
                EXPECT_EQ(dialog.NbFrets->Text(), c.Held);
                EXPECT_FALSE(dialog.Timer5->Enabled());
                // A click goes no further either.
                button->OnClick(button);
                EXPECT_EQ(dialog.NbFrets->Text(), c.Held);
                dialog.NbFrets->SetText(c.Typed);
                return ClickOk(dialog.BT_OK);
            });
            Apply(code);
            EXPECT_EQ(Refusals, c.Refusals);
            // A refused fret leaves the dialog open, which only Cancel ends: nothing is set.
            const cEffets_Note* effects = Note().Effects.get();
            if (c.Refusals > 0) {
                EXPECT_EQ(effects, nullptr);
                continue;
            }
            ASSERT_NE(effects, nullptr);
            EXPECT_EQ(code == TrillCode ? effects->TrillFret : effects->GraceNote->Fret, std::stoi(c.Typed));
        }
    }
}

// A dead grace note needs no fret: OK takes it with the fret edit empty.
TEST_F(EffectDialogsTest, ADeadGraceNoteNeedsNoFret)
{
    Answer<TFEffetGraceNote>([](TFEffetGraceNote& dialog) {
        dialog.NbFrets->SetText("");
        dialog.Radio1->SetChecked(true);
        return ClickOk(dialog.BT_OK);
    });
    EXPECT_TRUE(Apply(GraceNoteCode));
    ASSERT_NE(GraceNote(), nullptr);
    EXPECT_EQ(GraceNote()->Fret, -1);
}

// A stroke or a trill already there is taken away without a dialog.
TEST_F(EffectDialogsTest, AStrokeOrTrillAlreadySetIsClearedWithoutADialog)
{
    struct Case
    {
        int Code;
        std::function<void()> Set;
    };
    const Case cases[] = {
        {StrokeDownCode, [this] { BeatEffects(*Score().CursorBeat).StrokeDown = 2; }},
        {StrokeUpCode, [this] { BeatEffects(*Score().CursorBeat).StrokeUp = 5; }},
        {TrillCode, [this] { NoteEffects(Note()).TrillFret = 9; }},
    };
    ForbidDialogs();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Code);
        c.Set();
        ExpectOneUndoStep([&] { EXPECT_TRUE(Apply(c.Code)); });
        EXPECT_EQ(Note().Effects, nullptr);
        EXPECT_EQ(Score().CursorBeat->Effects(), nullptr);
    }
}

TEST_F(EffectDialogsTest, TheStrokeDialogShowsTheRememberedSpeedAndWritesItsChoice)
{
    Config->LastStrokeSpeed = 2;
    Config->LastRasgueado = true;
    Answer<TFEffetBrush>([this](TFEffetBrush& dialog) {
        EXPECT_TRUE(dialog.CDuration2->Checked());
        EXPECT_TRUE(dialog.CB_Rasgueado->Checked());
        const cEffets_Accord& effects = *Score().CursorBeat->Effects();
        EXPECT_EQ(effects.StrokeUp, 2);
        EXPECT_EQ(effects.Rasgueado, 1);
        // The quarter note's picture chooses the slowest stroke.
        dialog.Image5->OnClick(dialog.Image5);
        EXPECT_TRUE(dialog.CDuration6->Checked());
        EXPECT_EQ(effects.StrokeUp, 6);
        EXPECT_EQ(effects.StrokeDown, 0);
        dialog.CB_Rasgueado->SetChecked(false);
        EXPECT_EQ(effects.Rasgueado, 0);
        return mrOk;
    });
    EXPECT_TRUE(Apply(StrokeUpCode));
    EXPECT_EQ(Score().CursorBeat->Effects()->StrokeUp, 6);
    EXPECT_EQ(Config->LastStrokeSpeed, 6);
    EXPECT_FALSE(Config->LastRasgueado);
}

TEST_F(EffectDialogsTest, TheTrillDialogOffersPeriodOneFirstThenThePeriodChosenLast)
{
    std::vector<std::string> shown;
    Answer<TFEffetTrill>([&](TFEffetTrill& dialog) {
        shown.push_back(dialog.CDuration1->Checked()   ? "1"
                        : dialog.CDuration2->Checked() ? "2"
                        : dialog.CDuration3->Checked() ? "3"
                                                       : "none");
        dialog.Image5->OnClick(dialog.Image5); // a sixteenth: period 2
        return ClickOk(dialog.BT_OK);
    });
    EXPECT_TRUE(Apply(TrillCode));
    EXPECT_EQ(Note().Effects->TrillPeriod, 2);
    EXPECT_EQ(Note().Effects->TrillFret, 7);
    EXPECT_TRUE(Apply(TrillCode)); // takes the trill away
    EXPECT_TRUE(Apply(TrillCode));
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2"}));
}

// With the listen toggle down the dialog has sounded the beat, so the main window does not sound it
// again; the toggle's state is kept for the next dialog.
TEST_F(EffectDialogsTest, ListeningIsKeptAndTellsTheMainWindowTheBeatWasHeard)
{
    struct Case
    {
        int Code;
        bool cConfig::*Setting;
    };
    for (const Case c :
         {Case{GraceNoteCode, &cConfig::EcouterGraceNote}, Case{StrokeDownCode, &cConfig::EcouterBrush}}) {
        SCOPED_TRACE(c.Code);
        for (const bool listening : {true, false}) {
            Note().Effects.reset();
            Score().CursorBeat->Effects().reset();
            Config->*c.Setting = listening;
            BeatAlreadyHeard = false;
            SetModalResponder([&](TForm& form) {
                auto* listen = dynamic_cast<TSpeedButton*>(form.FindComponent("Ecouter"));
                EXPECT_NE(listen, nullptr);
                if (!listen)
                    return mrCancel;
                EXPECT_EQ(listen->Down(), listening);
                listen->UserClick(); // the next dialog starts the other way
                return mrOk;
            });
            EXPECT_TRUE(Apply(c.Code));
            EXPECT_EQ(Config->*c.Setting, !listening);
            EXPECT_EQ(BeatAlreadyHeard, !listening);
        }
    }
    BeatAlreadyHeard = false;
}

TEST_F(EffectDialogsTest, TextsComeFromThePatchWithAcceleratorsAndPaddedGroupCaptions)
{
    const TStringList savedLines = PatchLines;
    const bool savedShortcuts = AutoShortcuts;
    AutoShortcuts = true;
    UsePatch({{"DLG_000", "\"Oui\"", "\"Annuler\"", "\"\"", "\"\"", "\"Aide\"", "\"Effacer\""},
              {"DLG_GRACE_000", "\"Appoggiature\"", "\"Note\"", "\"Durée\"", "\"Nuance\"", "\"Morte : X\"",
               "\"Case :\""},
              {"DLG300_GRACE_000", "\"Transition\"", "\"Aucune\"", "\"Glissé\"", "\"Tiré\"", "\"Lié\""},
              {"DLG_BRUSH_000", "\"Balayage\"", "\"Durée du balayage\""},
              {"DLG400_BRUSH_000", "\"Rasgueado\""},
              {"DLG400_TRILL_000", "\"Trille\"", "\"Note du trille\"", "\"Période\"", "\"Case :\""}});
    {
        TFEffetGraceNote grace(nullptr);
        EXPECT_EQ(grace.Caption(), "Appoggiature");
        EXPECT_EQ(grace.BT_OK->Caption(), "&Oui");
        EXPECT_EQ(grace.BT_Annuler->Caption(), "&Annuler");
        EXPECT_EQ(grace.BT_Clear->Caption(), "&Effacer");
        EXPECT_EQ(grace.BT_Aide->Hint(), "Aide");
        EXPECT_EQ(grace.GBNote->Caption(), " &Note ");
        EXPECT_EQ(grace.GBDuration->Caption(), " &Durée ");
        EXPECT_EQ(grace.GDyna->Caption(), " Nuance ");
        EXPECT_EQ(grace.CTransition->Caption(), " &Transition ");
        EXPECT_EQ(grace.CTransition->Items(3), "Lié");
        EXPECT_EQ(grace.Radio1->Caption(), "Morte : X");
        EXPECT_EQ(grace.Radio2->Caption(), "Case :");

        TFEffetBrush brush(nullptr);
        EXPECT_EQ(brush.Caption(), "Balayage");
        EXPECT_EQ(brush.GBDuration->Caption(), " Durée du balayage ");
        EXPECT_EQ(brush.CB_Rasgueado->Caption(), "Rasgueado");
        EXPECT_EQ(brush.BT_OK->Caption(), "&Oui");

        TFEffetTrill trill(nullptr);
        EXPECT_EQ(trill.Caption(), "Trille");
        EXPECT_EQ(trill.GBNote->Caption(), " &Note du trille ");
        EXPECT_EQ(trill.GBDuration->Caption(), " &Période ");
        EXPECT_EQ(trill.Lab_Fret->Caption(), "Case :");
    }
    // Without its own section a dialog keeps its built-in texts and gets no accelerators.
    UsePatch({{"DLG_000", "\"Oui\"", "\"Annuler\""}});
    {
        TFEffetGraceNote grace(nullptr);
        EXPECT_EQ(grace.Caption(), "Grace Note");
        EXPECT_EQ(grace.BT_OK->Caption(), "Oui");
        EXPECT_EQ(grace.GBNote->Caption(), " Note ");
        TFEffetTrill trill(nullptr);
        EXPECT_EQ(trill.GBDuration->Caption(), " Period ");
    }
    PatchLines = savedLines;
    AutoShortcuts = savedShortcuts;
}

} // namespace
