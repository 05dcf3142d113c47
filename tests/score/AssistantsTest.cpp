// The note-range assistants: let ring, palm mute and dynamics over the ticked strings of a range of bars,
// and the range of the automatic finger placement; each launcher's OK is one undo step.
#include "EntryFixture.h"
#include "platform/ui/SimulatedInput.h"
#include "score/uEffets_Note.h"
#include "shell/DlgMyMsg.h"
#include "shell/uTraduction.h"
#include "tests/support/Translations.h"
#include "tools/DlgAssistantDoigte.h"
#include "tools/DlgAssistantDynamic.h"
#include "tools/DlgAssistantLetRing.h"
#include "tools/DlgAssistantPalmMute.h"
#include "tools/uTools.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// Three bars of one track, each holding two quarter beats with notes but no note yet; the cursor in
// bar 2.
class AssistantsTest : public EntryFixture
{
protected:
    // PatchLines and AutoShortcuts outlive a single test, so they are copied here before a test
    // body can replace them, and TearDown puts the copies back. Without that, the texts of one
    // test would show up in the dialogs of the next.
    void SetUp() override
    {
        EntryFixture::SetUp();
        SavedLines = PatchLines;
        SavedShortcuts = AutoShortcuts;
        // These two texts end up in the expected messages: "Error" is the caption in "Error: Tick
        // one.", and "Invalid entry" is the first line of a refused bar range.
        SetTranslation("Dlg-Erreur", "Error");
        SetTranslation("Dlg-SaisieIncorrecte", "Invalid entry");
        MakeGrid(3, 1);
        UseStrings(6);
    }
    void TearDown() override
    {
        PatchLines = SavedLines;
        AutoShortcuts = SavedShortcuts;
        EntryFixture::TearDown();
    }

    // Rebuilds the three bars from nothing, so a loop can call it before a case to drop the notes,
    // effects and dynamics the previous case left behind. The tests rely on beats 1 and 2 being
    // there in bars 1 to 3.
    void UseStrings(int n)
    {
        Score().Tracks[1]->StringCount = n;
        for (int bar = 1; bar <= 3; ++bar) {
            // Clearing comes before adding: a second call would otherwise leave the old beats in
            // place, and BeatAt(bar, 1, 1) would still find the notes of the previous case.
            cMesure::ClearCell(Score().CellAt(bar, 1));
            AddBeat(bar, 1, 0, btNotes);
            AddBeat(bar, 1, 0, btNotes);
        }
        PlaceCursor(2, 1, 1);
    }

    // Answers the dialog with the function and every message box with OK, keeping its title and text.
    template <class Dialog> void AnswerAssistant(std::function<TModalResult(Dialog&)> answer)
    {
        // The responder runs later, when a launcher shows its dialog, so it holds its own copy of
        // the answer; a reference to the parameter would dangle once this function has returned.
        SetModalResponder([this, answer](TForm& form) {
            // The message box is looked for first because it goes through the same responder as
            // the assistant, often while the assistant is still open. Further down it would be
            // counted as an unexpected dialog.
            if (const auto* box = dynamic_cast<TFMyMsg*>(&form)) {
                Messages.push_back(box->Caption() + ": " + box->Texte->Caption());
                return mrOk;
            }
            // The cast also accepts a derived form, so one answer written for TNoteFlagAssistant
            // serves both let ring and palm mute, and one for TBarSpanForm serves all four
            // launchers.
            auto* dialog = dynamic_cast<Dialog*>(&form);
            if (!dialog) {
                ADD_FAILURE() << "unexpected dialog";
                return mrCancel;
            }
            return answer(*dialog);
        });
    }

    // A click on the drawing of the row's string.
    static void ClickString(TStringRowsAssistant& dialog, int row)
    {
        // The row is the place in the dialog, from 1 to 7, and not the string number: with four
        // strings, row 5 is string 2.
        TShape& drawing = *dialog.StringDrawings[row];
        SimulateMouse(drawing, maDown, mbLeft, 0, Point(10, 0));
        SimulateMouse(drawing, maUp, mbLeft, ssLeft, Point(10, 0));
    }
    // Returns the button's result after the click, which is how a refusal shows: a bad bar range
    // gives mrNone. A missing string still gives mrOk here, since that check is made in
    // CloseQuery.
    static TModalResult PressOk(TOkCancelForm& dialog)
    {
        dialog.BT_OK->Click();
        return dialog.BT_OK->ModalResult();
    }
    // Takes texts and not numbers, so that a case can also type an empty field.
    static void SetRange(TBarSpanForm& dialog, const char* from, const char* to)
    {
        dialog.MesDeb->SetText(from);
        dialog.MesFin->SetText(to);
    }

    // NoteAt makes an empty note where the string has none, so this cannot show that a note is
    // absent. For that, read the beat's Strings directly.
    cNote& NoteOf(int bar, int beat, int string) { return BeatAt(bar, 1, beat).NoteAt(string); }
    // The flag of the note's effects, -1 when it has no effects object.
    static int FlagOf(const cNote& note, uint8_t cEffets_Note::*flag)
    {
        // A uint8_t flag cannot be -1, so an expected 0 also proves that the effects object is
        // still there with the flag cleared.
        return note.Effects ? (*note.Effects).*flag : -1;
    }

    // Messages pile up over a whole test. A loop that checks the messages of one case has to clear
    // the list before it.
    std::vector<std::string> Messages;
    TStringList SavedLines;
    bool SavedShortcuts = false;
};

// A choice made in a flag assistant (let ring or palm mute): ticks the row and answers Yes or No.
struct FlagRun
{
    const char* Name;
    std::function<void()> Run;
    // Flag is the effect the launcher writes and Other the one that keeps a note from getting it.
    // The two runs swap them, so the exclusion is tested in both directions.
    uint8_t cEffets_Note::*Flag;
    uint8_t cEffets_Note::*Other;
};

TEST_F(AssistantsTest, RowsAreAlignedOnTheLowestString)
{
    struct Case
    {
        int Strings;
        // The last string sits on row 7, so string 1 is on row 8 - Strings: 7 strings give row 1,
        // 6 give row 2, 4 give row 4 and a single string gives row 7.
        int FirstRow; // the row of string 1; the rows above it have no string
    };
    for (const Case c : {Case{7, 1}, Case{6, 2}, Case{4, 4}, Case{1, 7}}) {
        SCOPED_TRACE(c.Strings);
        UseStrings(c.Strings);
        AnswerAssistant<TFAssistantLetRing>([&](TFAssistantLetRing& dialog) {
            for (int row = 1; row <= 7; ++row)
                EXPECT_EQ(dialog.CB[row]->Enabled(), row >= c.FirstRow) << "row " << row;
            // String 1 is named beside its row, the last string beside row 7, and no label is left over.
            EXPECT_EQ(dialog.Lib[1]->Top(), dialog.CB[c.FirstRow]->Top() + 2);
            // Lib is indexed by string and CB by row, so the two indexes differ unless there are
            // seven strings. A label sits 2 pixels below the top of its check box.
            EXPECT_EQ(dialog.Lib[c.Strings]->Top(), dialog.CB[7]->Top() + 2);
            EXPECT_TRUE(dialog.Lib[c.Strings]->Visible());
            // With seven strings the label after the last would be number 8, beyond the seven
            // rows, so it is not looked at.
            if (c.Strings < 7) {
                EXPECT_FALSE(dialog.Lib[c.Strings + 1]->Visible());
            }
            return mrCancel;
        });
        RunLetRingAssistant();
    }
}

TEST_F(AssistantsTest, OnFourStringsRowsFourToSevenAreStringsOneToFour)
{
    UseStrings(4);
    for (int string = 1; string <= 4; ++string)
        Play(BeatAt(1, 1, 1), string, 2);
    AnswerAssistant<TFAssistantLetRing>([](TFAssistantLetRing& dialog) {
        // A row without a string cannot be ticked, not even through its drawing.
        ClickString(dialog, 3);
        EXPECT_FALSE(dialog.CB[3]->Checked());
        // A click on a string ticks its row, whose Yes is then chosen; a second one unticks it.
        ClickString(dialog, 5);
        EXPECT_TRUE(dialog.CB[5]->Checked());
        EXPECT_TRUE(dialog.RY[5]->Enabled() && dialog.RY[5]->Checked());
        EXPECT_TRUE(dialog.RN[5]->Enabled() && !dialog.RN[5]->Checked());
        ClickString(dialog, 5);
        EXPECT_FALSE(dialog.CB[5]->Checked());
        EXPECT_FALSE(dialog.RY[5]->Enabled() || dialog.RY[5]->Checked() || dialog.RN[5]->Enabled());
        // The range is left as the dialog proposes it. The notes are in bar 1 while the cursor is
        // in bar 2, so the expected result also needs a proposed range that reaches back to bar 1.
        dialog.CB[4]->SetChecked(true);
        dialog.CB[7]->SetChecked(true);
        return PressOk(dialog);
    });
    RunLetRingAssistant();
    // Rows 4 and 7 are strings 1 and 4. Row 5, string 2, was ticked and unticked again, so it must
    // come out like string 3, which was left alone.
    const std::vector<bool> expected{true, false, false, true};
    for (int string = 1; string <= 4; ++string) {
        const cNote& note = NoteOf(1, 1, string);
        EXPECT_EQ(note.Effects && note.Effects->LetRing, expected[string - 1]) << "string " << string;
    }
}

TEST_F(AssistantsTest, YesSkipsANoteWithTheOtherEffectAndNoFreesEmptiedEffects)
{
    const FlagRun runs[] = {
        {"let ring", &RunLetRingAssistant, &cEffets_Note::LetRing, &cEffets_Note::PalmMute},
        {"palm mute", &RunPalmMuteAssistant, &cEffets_Note::PalmMute, &cEffets_Note::LetRing},
    };
    for (const FlagRun& run : runs) {
        SCOPED_TRACE(run.Name);
        // The second run needs fresh bars, or the flags and effects left by the let ring run would
        // decide which notes palm mute may change.
        UseStrings(6);
        // Row 7 is string 6. Bar 1: a plain note, and one with the other effect. Bar 2: a note with only
        // the effect, and one with vibrato too. Bar 3, outside the range, has the effect alone.
        Play(BeatAt(1, 1, 1), 6, 3);
        NoteEffects(*Play(BeatAt(1, 1, 2), 6, 3)).*run.Other = 1;
        NoteEffects(*Play(BeatAt(2, 1, 1), 6, 3)).*run.Flag = 1;
        cEffets_Note& vibrato = NoteEffects(*Play(BeatAt(2, 1, 2), 6, 3));
        vibrato.*run.Flag = 1;
        vibrato.Vibrato = 1;
        NoteEffects(*Play(BeatAt(3, 1, 1), 6, 3)).*run.Flag = 1;
        const auto answer = [](bool yes) {
            return [yes](TNoteFlagAssistant& dialog) {
                // Yes covers bars 1 and 2, No covers bar 2 alone. Bar 3 stays outside both, so its
                // flag must survive the two launches.
                SetRange(dialog, yes ? "1" : "2", "2");
                // The tick has to come before the choice: ticking a row enables its buttons and
                // selects Yes, which would override a No chosen earlier.
                dialog.CB[7]->SetChecked(true);
                (yes ? dialog.RY[7] : dialog.RN[7])->SetChecked(true);
                return PressOk(dialog);
            };
        };

        AnswerAssistant<TNoteFlagAssistant>(answer(true));
        ExpectOneUndoStep(run.Run);
        EXPECT_EQ(FlagOf(NoteOf(1, 1, 6), run.Flag), 1);
        EXPECT_EQ(FlagOf(NoteOf(1, 1, 6), run.Other), 0);
        // Not eligible: the other effect stays, and the flag is not set beside it.
        EXPECT_EQ(FlagOf(NoteOf(1, 2, 6), run.Flag), 0);
        EXPECT_EQ(FlagOf(NoteOf(1, 2, 6), run.Other), 1);

        AnswerAssistant<TNoteFlagAssistant>(answer(false));
        ExpectOneUndoStep(run.Run);
        // This note had the flag and nothing else, so No leaves its effects empty and the object
        // is dropped. The next note also has vibrato, so it keeps its object and loses just the
        // flag.
        EXPECT_EQ(NoteOf(2, 1, 6).Effects, nullptr);
        EXPECT_EQ(FlagOf(NoteOf(2, 2, 6), run.Flag), 0);
        EXPECT_EQ(NoteOf(2, 2, 6).Effects->Vibrato, 1);
        EXPECT_EQ(FlagOf(NoteOf(3, 1, 6), run.Flag), 1);
        EXPECT_TRUE(Messages.empty());
    }
}

TEST_F(AssistantsTest, OnlyEffectsThatExcludeTheFlagMakeANoteIneligible)
{
    struct Case
    {
        const char* Name;
        // Left empty for the case without an effects object. The loop tests it before calling,
        // since calling an empty std::function throws.
        std::function<void(cEffets_Note&)> Set;
        bool Eligible;
    };
    // A trill on fret 0 still counts as a trill, so 0 must not be taken to mean that there is
    // none. A note that already has let ring stays eligible, so answering Yes again does not turn
    // it away.
    const Case cases[] = {
        {"no effects object", nullptr, true},
        {"grace note", [](cEffets_Note& e) { e.GraceNote = std::make_unique<cEffet_Appogiature>(); }, true},
        {"vibrato", [](cEffets_Note& e) { e.Vibrato = 1; }, true},
        {"harmonic", [](cEffets_Note& e) { e.Harmonic = hkNatural; }, true},
        {"let ring itself", [](cEffets_Note& e) { e.LetRing = 1; }, true},
        {"bend", [](cEffets_Note& e) { e.Bend = std::make_unique<cEffet_Bend>(); }, false},
        {"hammer-on", [](cEffets_Note& e) { e.HammerOn = 1; }, false},
        {"slide into from below", [](cEffets_Note& e) { e.Slide = skIntoFromBelow; }, false},
        {"staccato", [](cEffets_Note& e) { e.Staccato = 1; }, false},
        {"trill on fret 0", [](cEffets_Note& e) { e.TrillFret = 0; }, false},
        {"tremolo picking", [](cEffets_Note& e) { e.TremoloPicking = tpEighth; }, false},
        {"palm mute", [](cEffets_Note& e) { e.PalmMute = 1; }, false},
    };
    const TFAssistantLetRing dialog(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        cNote note;
        // The kind has to be set because let ring is for normal notes; otherwise a case could be
        // refused for its kind and not for the effect under test.
        note.Kind = nkNormal;
        if (c.Set)
            c.Set(NoteEffects(note));
        EXPECT_EQ(dialog.IsNoteEligible(note), c.Eligible);
    }
}

TEST_F(AssistantsTest, LetRingYesTouchesOnlyNormalNotes)
{
    Play(BeatAt(1, 1, 2), 6, 0, nkTied);
    Play(BeatAt(2, 1, 1), 6, 0, nkDead);
    BeatAt(2, 1, 2).NoteAt(6); // an empty note that exists
    // Bar 1's first beat holds nothing on string 6.
    AnswerAssistant<TFAssistantLetRing>([](TFAssistantLetRing& dialog) {
        SetRange(dialog, "1", "3");
        dialog.CB[7]->SetChecked(true);
        return PressOk(dialog);
    });
    RestartUndo();
    RunLetRingAssistant();
    // OK is expected to record its undo step even though the range holds no note that can take the
    // flag.
    EXPECT_EQ(UndoRedo->Count, 2);
    // Strings is read directly because NoteAt, and so NoteOf, would create the very note whose
    // absence is checked.
    EXPECT_EQ(BeatAt(1, 1, 1).Strings[6], nullptr);
    // These are the tied, the dead and the empty note, in that order. None may even get an empty
    // effects object.
    for (const auto& [bar, beat] : {std::pair{1, 2}, std::pair{2, 1}, std::pair{2, 2}})
        EXPECT_EQ(NoteOf(bar, beat, 6).Effects, nullptr) << "bar " << bar << " beat " << beat;
}

TEST_F(AssistantsTest, DynamicsReachEveryPositionOfTheTickedStrings)
{
    struct Case
    {
        // Values from 1 to 8 are taken as they are. Outside that range the dialog falls back on 6,
        // as the cases with 0 and 9 show at either end.
        int Default;
        int Pressed; // in every row when the dialog opens
    };
    for (const Case c : {Case{3, 3}, Case{8, 8}, Case{0, 6}, Case{9, 6}}) {
        SCOPED_TRACE(c.Default);
        UseStrings(6);
        Config->DefaultDynamic = c.Default;
        Play(BeatAt(1, 1, 1), 6, 5);
        Play(BeatAt(1, 1, 2), 6, 5, nkTied);
        Play(BeatAt(2, 1, 1), 6, 5, nkDead);
        Play(BeatAt(3, 1, 1), 6, 5);
        // Bar 2's second beat holds nothing on string 6; string 5 holds nothing anywhere.
        AnswerAssistant<TFAssistantDynamic>([&](TFAssistantDynamic& dialog) {
            // The buttons are indexed by dynamic first and row second. One dynamic is down in a
            // row, and this holds for all seven rows, ticked or not.
            for (int row = 1; row <= 7; ++row)
                for (int d = 1; d <= 8; ++d)
                    EXPECT_EQ(dialog.BT_DynaNote[d][row]->Down(), d == c.Pressed) << row << " " << d;
            EXPECT_FALSE(dialog.BT_DynaNote[1][7]->Enabled());
            SetRange(dialog, "1", "2");
            dialog.CB[7]->SetChecked(true);
            dialog.CB[6]->SetChecked(true);
            EXPECT_TRUE(dialog.BT_DynaNote[1][7]->Enabled());
            EXPECT_FALSE(dialog.BT_DynaNote[1][5]->Enabled());
            dialog.BT_DynaNote[2][7]->UserClick();
            dialog.BT_DynaNote[1][6]->UserClick();
            return PressOk(dialog);
        });
        ExpectOneUndoStep(&RunDynamicAssistant);
        // Unlike the flag assistants, this one also reaches tied and dead notes and positions
        // without a note, such as string 6 in bar 2, beat 2. NoteOf may create a missing note, but
        // that one would carry 6, so a 2 or a 1 must come from the assistant.
        for (const auto& [bar, beat] : {std::pair{1, 1}, std::pair{1, 2}, std::pair{2, 1}, std::pair{2, 2}}) {
            SCOPED_TRACE(std::to_string(bar) + "." + std::to_string(beat));
            EXPECT_EQ(NoteOf(bar, beat, 6).Dynamic, 2);
            EXPECT_EQ(NoteOf(bar, beat, 5).Dynamic, 1);
            // String 4 was not ticked. The 6 is the value a note starts with and not the
            // configured default: it is expected in the case with default 3 as well.
            EXPECT_EQ(NoteOf(bar, beat, 4).Dynamic, 6);
        }
        EXPECT_EQ(NoteOf(1, 1, 6).Kind, nkNormal);
        EXPECT_EQ(NoteOf(1, 2, 6).Kind, nkTied);
        EXPECT_EQ(NoteOf(2, 1, 6).Kind, nkDead);
        EXPECT_EQ(NoteOf(3, 1, 6).Dynamic, 6);
    }
}

TEST_F(AssistantsTest, BarRangeIsCheckedStartFirstThenEndThenOrder)
{
    struct Case
    {
        const char* From;
        const char* To;
        bool Accepted;
        bool EndFocused;  // when refused
        const char* Said; // why, when refused: the score has three bars
    };
    const char* const barNumber = "a whole number from 1 to 3";
    // In "4" to "9" both ends are out of range and the start gets the focus, so it is checked
    // first. In "3" to "2" both are valid bars, so the order is what fails, and the focus goes to
    // the end.
    const Case cases[] = {
        {"3", "2", false, true, "3 comes after 2"},
        {"1", "3", true, false, ""},
        {"3", "3", true, false, ""},
        {"0", "2", false, false, barNumber},
        {"", "2", false, false, barNumber},
        {"4", "9", false, false, barNumber},
        {"1", "4", false, true, barNumber},
        {"2", "", false, true, barNumber},
        {"2", "0", false, true, barNumber},
    };
    SetTranslation("Dlg-NombreEntre", "a whole number from #1 to #2");
    SetTranslation("Dlg-PlageInversee", "#1 comes after #2");
    using Make = std::function<std::unique_ptr<TBarSpanForm>()>;
    const std::pair<const char*, Make> dialogs[] = {
        {"let ring", [] { return std::make_unique<TFAssistantLetRing>(nullptr); }},
        {"dynamic", [] { return std::make_unique<TFAssistantDynamic>(nullptr); }},
        {"fingering", [] { return std::make_unique<TFAssistantDoigte>(nullptr); }},
    };
    for (const auto& [name, make] : dialogs) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(name) + " " + c.From + " to " + c.To);
            const std::unique_ptr<TBarSpanForm> dialog = make();
            TWinControl* focused = nullptr;
            // Pressing OK on a bad range opens a message box from inside this responder, which is
            // then entered a second time for the box and answers it through the first branch.
            SetModalResponder([&](TForm& form) {
                if (dynamic_cast<TFMyMsg*>(&form)) {
                    Messages.push_back(dynamic_cast<TFMyMsg&>(form).Texte->Caption());
                    return mrOk;
                }
                SetRange(*dialog, c.From, c.To);
                // A ticked row leaves the bar range as the sole reason to refuse. The fingering
                // dialog has no string rows, so the cast gives null and nothing is ticked.
                if (auto* rows = dynamic_cast<TStringRowsAssistant*>(dialog.get()))
                    rows->CB[7]->SetChecked(true);
                const TModalResult result = PressOk(*dialog);
                // The focus is read while the dialog is still being shown, right after the refused
                // OK has moved it to the faulty field.
                focused = dialog->ActiveControl();
                return result;
            });
            Messages.clear();
            EXPECT_EQ(dialog->ShowModal(), c.Accepted ? mrOk : mrNone);
            if (c.Accepted) {
                EXPECT_TRUE(Messages.empty());
            } else {
                EXPECT_EQ(Messages, std::vector<std::string>{std::string("Invalid entry\n") + c.Said});
                EXPECT_EQ(focused, c.EndFocused ? dialog->MesFin : dialog->MesDeb);
            }
        }
    }
}

TEST_F(AssistantsTest, TheSpinsKeepTheBarsWithinTheScoreEachWithItsOwnTimer)
{
    using Make = std::function<std::unique_ptr<TBarSpanForm>()>;
    const std::pair<const char*, Make> dialogs[] = {
        {"palm mute", [] { return std::make_unique<TFAssistantPalmMute>(nullptr); }},
        {"fingering", [] { return std::make_unique<TFAssistantDoigte>(nullptr); }},
    };
    for (const auto& [name, make] : dialogs) {
        SCOPED_TRACE(name);
        const std::unique_ptr<TBarSpanForm> dialog = make();
        SetModalResponder([&](TForm&) {
            // The end proposed is the last bar of the score, here bar 3.
            EXPECT_EQ(dialog->MesFin->Text(), "3");
            dialog->MesDeb->SetText("1");
            // The end is already on the last bar and the start on the first, so both clicks must
            // change nothing. The later click on MesDebUp shows that a spin does move when there
            // is room: 1 becomes 2.
            dialog->MesFinUp->Click();
            dialog->MesDebDown->Click();
            EXPECT_EQ(dialog->MesFin->Text(), "3");
            EXPECT_EQ(dialog->MesDeb->Text(), "1");
            dialog->MesDebUp->Click();
            EXPECT_EQ(dialog->MesDeb->Text(), "2");
            // The button is held down without a release, so that the timer can be seen running.
            // Timer2 belongs to the end of the range, and Timer1, for the start, must stay off.
            SimulateMouse(*dialog->MesFinDown, maDown, mbLeft, 0, Point(2, 2));
            EXPECT_TRUE(dialog->Timer2->Enabled());
            EXPECT_FALSE(dialog->Timer1->Enabled());
            SimulateMouse(*dialog->MesFinDown, maUp, mbLeft, ssLeft, Point(2, 2));
            EXPECT_FALSE(dialog->Timer2->Enabled());
            return mrCancel;
        });
        dialog->ShowModal();
    }
}

TEST_F(AssistantsTest, WithNoStringTickedOkWarnsAndCancelThenChangesNothing)
{
    // Dialog texts are found by their place in the section. The message for no string is the ninth
    // text after the section name for let ring and palm mute, and the seventh for dynamics, so the
    // entries before it have to be there.
    UsePatch(
        {{"DLG_000", "\"OK\"", "\"Cancel\""},
         {"DLG_ASS_LR_000", "\"\"", "\"\"", "\"\"", "\"\"", "\"\"", "\"\"", "\"\"", "\"\"", "\"Tick one.\""},
         {"DLG400_ASS_PM_000", "\"\"", "\"\"", "\"\"", "\"\"", "\"\"", "\"\"", "\"\"", "\"\"",
          "\"Pick one.\""},
         {"DLG300_ASS_DY_000", "\"\"", "\"\"", "\"\"", "\"\"", "\"\"", "\"\"", "\"Choose one.\""}});
    Play(BeatAt(2, 1, 1), 1, 3);
    struct Case
    {
        const char* Name;
        std::function<void()> Run;
        const char* Message;
    };
    const Case cases[] = {
        {"let ring", &RunLetRingAssistant, "Error: Tick one."},
        {"palm mute", &RunPalmMuteAssistant, "Error: Pick one."},
        {"dynamic", &RunDynamicAssistant, "Error: Choose one."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Messages.clear();
        AnswerAssistant<TStringRowsAssistant>([](TStringRowsAssistant& dialog) {
            // OK itself goes through here, because the range is valid; it is the close that is
            // refused for want of a string.
            EXPECT_EQ(PressOk(dialog), mrOk);
            // The refused close keeps the dialog open; the next close request goes through.
            EXPECT_FALSE(dialog.CloseQuery());
            return mrCancel;
        });
        ExpectNoChange(c.Run);
        // Exactly one message: neither the click on OK nor the later cancel may add a warning of
        // its own.
        EXPECT_EQ(Messages, std::vector<std::string>{c.Message});
    }
}

TEST_F(AssistantsTest, EachLauncherIsOneUndoStepOnOkAndNoneOnCancel)
{
    struct Case
    {
        const char* Name;
        std::function<void()> Run;
        std::function<void(TBarSpanForm&)> Choose;
    };
    const auto tickLastRow = [](TBarSpanForm& dialog) {
        SetRange(dialog, "1", "3");
        // The cast is to a reference, so using this choice with a dialog that has no string rows
        // throws and fails the test.
        dynamic_cast<TStringRowsAssistant&>(dialog).CB[7]->SetChecked(true);
    };
    const Case cases[] = {
        {"let ring", &RunLetRingAssistant, tickLastRow},
        {"palm mute", &RunPalmMuteAssistant, tickLastRow},
        {"dynamic", &RunDynamicAssistant,
         [&](TBarSpanForm& dialog) {
             tickLastRow(dialog);
             dynamic_cast<TFAssistantDynamic&>(dialog).BT_DynaNote[4][7]->UserClick();
         }},
        {"fingering", &RunFingeringAssistant, [](TBarSpanForm& dialog) { SetRange(dialog, "1", "3"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        UseStrings(6);
        // Pitches 45 and 64: the placement finds them on the open fifth and first strings, which cost
        // nothing.
        Play(BeatAt(1, 1, 1), 6, 5);
        // Fret 5 on string 6 is 40 + 5 = 45, the open fifth string; fret 5 on string 2 is 59 + 5 =
        // 64, the open first string.
        Play(BeatAt(1, 1, 1), 2, 5);
        Score().Modified = 0;
        // Cancel goes first on the same bars: it must leave them untouched, and OK then starts
        // from the notes just played. In the reverse order, Modified would already be set when
        // Cancel is checked.
        for (const TModalResult answer : {mrCancel, mrOk}) {
            AnswerAssistant<TBarSpanForm>([&](TBarSpanForm& dialog) {
                c.Choose(dialog);
                return answer == mrOk ? PressOk(dialog) : mrCancel;
            });
            if (answer == mrOk)
                ExpectOneUndoStep(c.Run);
            else
                ExpectNoChange(c.Run);
            EXPECT_EQ(Score().Modified != 0, answer == mrOk);
        }
    }
    // This reads what the last case left in the score, so fingering has to stay at the end of the
    // list. The two notes must have moved from strings 6 and 2 to strings 5 and 1, leaving the old
    // places empty.
    for (int string = 1; string <= 6; ++string) {
        const bool open = string == 1 || string == 5;
        EXPECT_EQ(NoteOf(1, 1, string).Kind, open ? nkNormal : nkNone) << "string " << string;
        if (open) {
            EXPECT_EQ(NoteOf(1, 1, string).Fret, 0) << "string " << string;
        }
    }
    // The assistants never move the cursor.
    ExpectCursor(2, 1, 1);
}

TEST_F(AssistantsTest, TextsComeFromTheSharedSectionAndTheDialogsOwn)
{
    const std::vector<std::string> shared{"DLG_000", "\"OK\"", "\"Cancel\"", "\"Yes\"", "\"No\"", "\"Help\""};
    // Builds the nine texts that the let ring and palm mute sections share in layout; the option
    // label in sixth place is what differs, apart from the section name.
    const auto flagSection = [](const char* name, const char* option) {
        return std::vector<std::string>{name,        "\"Flag\"",          "\"Intro text\"", "\"Range:\"",
                                        "\"until\"", "\"Which strings\"", option,           "\"Oui\"",
                                        "\"Non\"",   "\"No string.\""};
    };
    UsePatch({{"AUTOMATIC SHORTCUTS"},
              shared,
              flagSection("DLG_ASS_LR_000", "\"Ring:\""),
              flagSection("DLG400_ASS_PM_000", "\"Mute:\""),
              {"DLG300_ASS_DY_000", "\"Dynamics\"", "\"Intro text\"", "\"Range:\"", "\"until\"",
               "\"Which strings\"", "\"Level:\"", "\"No string.\""},
              {"DLG_ASS_FG_000", "\"Fingers\"", "\"Range:\"", "\"until\""}});
    // Has to be set before the dialogs are built, since they take their texts on construction;
    // none of them is shown in this test.
    AutoShortcuts = true;
    const auto expectShared = [](TBarSpanForm& dialog) {
        // The automatic shortcut puts "&" before the first letter of the buttons and of the range
        // label. The hint and the word between the two bar fields get none.
        EXPECT_EQ(dialog.BT_OK->Caption(), "&OK");
        EXPECT_EQ(dialog.BT_Annuler->Caption(), "&Cancel");
        EXPECT_EQ(dialog.BT_Aide->Hint(), "Help");
        EXPECT_EQ(dialog.Lab_Mesure->Caption(), "&Range:");
        EXPECT_EQ(dialog.Lab_a->Caption(), "until");
    };
    const auto expectRows = [&](TStringRowsAssistant& dialog) {
        expectShared(dialog);
        EXPECT_EQ(dialog.Intro->Caption(), "Intro text");
        EXPECT_EQ(dialog.Lab_Cordes->Caption(), "Which strings");
        EXPECT_EQ(dialog.NoStringMessage, "No string.");
    };

    TFAssistantLetRing letRing(nullptr);
    expectRows(letRing);
    EXPECT_EQ(letRing.Caption(), "Flag");
    EXPECT_EQ(letRing.Lab_LetRing->Caption(), "Ring:");
    TFAssistantPalmMute palmMute(nullptr);
    expectRows(palmMute);
    EXPECT_EQ(palmMute.Lab_PalmMute->Caption(), "Mute:");
    for (int row = 1; row <= 7; ++row) {
        // The dialog's own section wins over the shared "Yes" and "No" when it has these texts.
        EXPECT_EQ(palmMute.RY[row]->Caption(), "Oui");
        EXPECT_EQ(palmMute.RN[row]->Caption(), "Non");
    }
    TFAssistantDynamic dynamic(nullptr);
    expectRows(dynamic);
    EXPECT_EQ(dynamic.Caption(), "Dynamics");
    // In the dynamics dialog, Lab_LetRing is the label of the dynamic level, despite its name.
    EXPECT_EQ(dynamic.Lab_LetRing->Caption(), "Level:");
    // The hints of the dynamics are not translated.
    EXPECT_EQ(dynamic.BT_DynaNote[5][1]->Hint(), "mezzo forte");
    TFAssistantDoigte fingering(nullptr);
    expectShared(fingering);
    EXPECT_EQ(fingering.Caption(), "Fingers");

    // Without its own section a dialog keeps its built-in texts, and has no message for no string.
    UsePatch({shared});
    // Built after the patch was replaced, as the dialogs above keep the texts they were built
    // with. AutoShortcuts is still true, yet the built-in range label is expected without "&".
    TFAssistantPalmMute builtIn(nullptr);
    EXPECT_EQ(builtIn.Caption(), "Palm Mute Selector");
    EXPECT_EQ(builtIn.Lab_Mesure->Caption(), "Bar Range :");
    EXPECT_EQ(builtIn.Lab_a->Caption(), "to");
    EXPECT_EQ(builtIn.Lab_PalmMute->Caption(), "Palm Mute Option :");
    EXPECT_EQ(builtIn.RY[7]->Caption(), "Yes");
    EXPECT_EQ(builtIn.NoStringMessage, "");
}

} // namespace
