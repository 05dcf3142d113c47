/*
 * Runs the score commands that edit beat text, markers, tempo, mix changes, chord diagrams and
 * preferences, with a scripted user answering the dialogs they open. A test first registers a
 * responder, then calls the command, because the command opens the dialog itself and the responder
 * runs inside that call. Responders write what the dialog showed into locals or fixture fields,
 * which are checked once the command has returned. Most commands run inside a helper that checks
 * the undo history as well. Undo and redo replace the score's objects, so results are looked up
 * again through the score rather than through earlier pointers.
 */
#include "EntryFixture.h"
#include "dialogs/DlgChgtParam.h"
#include "dialogs/DlgMesureMarker.h"
#include "dialogs/DlgPref.h"
#include "dialogs/DlgTempo.h"
#include "dialogs/DlgText.h"
#include "render/uDiagramme2.h"
#include "shell/DlgMyMsg.h"
#include "shell/uConfig.h"
#include "tests/support/Translations.h"
#include "tools/DlgDiagramme.h"

#include <optional>
#include <string>
#include <vector>

namespace {

class AttachmentCommandsTest : public EntryFixture
{
protected:
    // One guitar track of three bars, the first holding four quarter notes; the cursor on beat 2.
    void SetUp() override
    {
        EntryFixture::SetUp();
        MakeGrid(3, 1);
        // Fills bar 1 of the only track. Bars 2 and 3 stay empty, which is why tests that need an
        // empty beat move the cursor to bar 2.
        FillCell(1, 1, {0, 0, 0, 0});
        PlaceCursor(1, 1, 2);
    }

    // Looks the beat up on each call. A reference kept across a command could outlive its beat,
    // since undo and redo give the score new objects, and PlaceCursor moves to another beat.
    cAccord& Beat() { return *Score().CursorBeat; }
    // Returns a copy of the text, with nullopt for a beat that has no attachment. That keeps a
    // removed text apart from an attachment holding an empty string.
    std::optional<std::string> BeatText()
    {
        return Beat().Text() ? std::optional(Beat().Text()->Text) : std::nullopt;
    }

    // Answers the dialog with the text typed over what it showed.
    template <class Dialog, class Edit>
    void Type(Edit Dialog::*edit, const std::string& text, TModalResult answer, std::string& shown)
    {
        // The responder runs after Type has returned, so the text is captured by copy. Only shown
        // is held by reference, and the caller must keep it alive until the command is done. The
        // member pointer picks both the dialog class and its edit, so one helper serves TFText and
        // TFTempo.
        Answer<Dialog>([edit, text, answer, &shown](Dialog& dialog) {
            shown = (dialog.*edit)->Text();
            (dialog.*edit)->SetText(text);
            // The text is typed even when the answer is mrCancel, so a cancel test shows that
            // typed input is dropped.
            return answer;
        });
    }

    // A cancelled dialog that still takes its step: one unchanged copy, and the score not marked.
    template <class Command> void ExpectUnchangedStep(Command command)
    {
        // A restarted history counts 1, as the tempo test shows. One further step therefore gives
        // the 2 expected below.
        RestartUndo();
        Score().Modified = 0;
        const std::unique_ptr<cPartition> before = CopyOf(Score());
        command();
        EXPECT_EQ(UndoRedo->Count, 2);
        EXPECT_TRUE(Score() == *before);
        EXPECT_EQ(Score().Modified, 0);
    }
};

TEST_F(AttachmentCommandsTest, BeatTextIsWrittenCutAndCleared)
{
    // In Before and After, nullopt stands for a beat without a text attachment.
    struct Case
    {
        const char* Name;
        std::optional<std::string> Before;
        std::string Typed;
        std::optional<std::string> After;
    };
    const std::string fifty(50, 'a');
    // 50 characters of two bytes each: the cut counts characters, not bytes.
    std::string fiftyAccents;
    // Builds 50 characters in 100 bytes. The case that uses it types 52 characters, or 104 bytes,
    // and expects these 100 bytes back; a cut at 50 bytes would leave just 25 characters.
    for (int i = 0; i < 50; ++i) {
        fiftyAccents += "\xC3\xA9";
    }
    const Case cases[] = {
        {"new text", std::nullopt, "Intro", "Intro"},
        {"replaced text", "Intro", "Verse", "Verse"},
        {"long text cut to 50", std::nullopt, fifty + "bcd", fifty},
        {"accented text cut to 50 characters", std::nullopt, fiftyAccents + "\xC3\xA9\xC3\xA9", fiftyAccents},
        {"cleared text removes the attachment", "Intro", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Drops what the previous case left on the beat, so that each case starts from its own
        // Before.
        Beat().Text().reset();
        if (c.Before) {
            Beat().Text() = std::make_unique<cTexte>(cTexte{*c.Before});
        }
        std::string shown;
        Type(&TFText::Ed_Text, c.Typed, mrOk, shown);
        bool result = false;
        ExpectOneUndoStep([&] { result = Score().EditBeatText(); });
        EXPECT_TRUE(result);
        // A beat without text must open the dialog with an empty edit.
        EXPECT_EQ(shown, c.Before.value_or(""));
        EXPECT_EQ(BeatText(), c.After);
        EXPECT_EQ(Score().Modified, 1);
    }
}

TEST_F(AttachmentCommandsTest, CancelledBeatTextStillTakesAnUnchangedStep)
{
    Beat().Text() = std::make_unique<cTexte>(cTexte{"Intro"});
    std::string shown;
    Type(&TFText::Ed_Text, "Verse", mrCancel, shown);
    // Starts at the opposite of the expected value, so the check on false fails if the command
    // returns true or is not run.
    bool result = true;
    ExpectUnchangedStep([&] { result = Score().EditBeatText(); });
    EXPECT_FALSE(result);
    EXPECT_EQ(BeatText(), "Intro");
}

TEST_F(AttachmentCommandsTest, BeatTextOnAnEmptyBeatIsRefusedSilently)
{
    PlaceCursor(2, 1, 1);
    // Guards the precondition: on a beat with notes the command would open its dialog and the test
    // would check something else.
    ASSERT_EQ(Beat().Status, btEmpty);
    // The refusal has to come before a dialog is opened, so no responder is registered here.
    ForbidDialogs();
    bool result = true;
    ExpectNoChange([&] { result = Score().EditBeatText(); });
    EXPECT_FALSE(result);
}

TEST_F(AttachmentCommandsTest, MarkerIsInsertedAtTheCursorBarInChainOrder)
{
    // Placed on bar 3 before the command runs on bar 2, so the new marker has to go in front of an
    // existing one. Appending it to the chain would fail the checks on FirstMarker. Bars is
    // indexed by bar number, so Bars[3] is the last bar of the grid.
    auto* later = new cMarker;
    later->Bar = Score().Bars[3];
    later->Name = "Solo";
    Score().AddMarker(later);
    PlaceCursor(2, 1, 1);

    std::string shownBar, shownName;
    TColor shownColour = 0;
    bool barLocked = false;
    Answer<TFMesureMarker>([&](TFMesureMarker& dialog) {
        // The proposed values are read before the name and colour are overwritten further down.
        shownBar = dialog.MesDeb->Text();
        shownName = dialog.NameMarker->Text();
        shownColour = dialog.Couleur->SelectedColor();
        barLocked = !dialog.MesDeb->Enabled() && !dialog.MesDebUp->Enabled() && !dialog.MesDebDown->Enabled();
        dialog.NameMarker->SetText("Bridge");
        // TColor keeps red in its lowest byte, so 0xFF0000 is blue and differs from the proposed
        // red, 0x0000FF.
        dialog.Couleur->SetSelectedColor(0xFF0000);
        return mrOk;
    });
    ExpectOneUndoStep([&] { Score().EditMarker(); });

    // One marker before it: the next number is 2, and a new marker is proposed red.
    EXPECT_EQ(shownBar, "2");
    EXPECT_EQ(shownName, "Marker 2");
    EXPECT_EQ(shownColour, TColor(0x0000FF));
    EXPECT_TRUE(barLocked);
    const cMarker* first = Score().FirstMarker;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Bar, Score().Bars[2]);
    EXPECT_EQ(first->Name, "Bridge");
    EXPECT_EQ(first->Colour, TColor(0xFF0000));
    // Undo and redo gave the score new objects: the later marker is found again by its bar.
    ASSERT_NE(first->Next, nullptr);
    EXPECT_EQ(first->Next->Bar, Score().Bars[3]);
    EXPECT_EQ(first->Next->Name, "Solo");
    // The chain is linked both ways, so an insertion has to set the back link of the marker that
    // follows.
    EXPECT_EQ(first->Next->Previous, first);
    EXPECT_EQ(Score().MarkerCount, 2);
}

TEST_F(AttachmentCommandsTest, CancelledMarkerChangesNothing)
{
    Answer<TFMesureMarker>([](TFMesureMarker& dialog) {
        dialog.NameMarker->SetText("Bridge");
        return mrCancel;
    });
    ExpectNoChange([&] { Score().EditMarker(); });
    // Shows that the dialog did open. Without this, a command that returned at once would pass as
    // well.
    EXPECT_EQ(DialogsShown, 1);
    EXPECT_EQ(Score().FirstMarker, nullptr);
}

TEST_F(AttachmentCommandsTest, TempoChangesTheCaptionAndMarksTheScoreWithoutAStep)
{
    Score().Tempo = 120;
    // The tempo is set directly first, then the history and the modified mark are reset, so that
    // the checks below see the command's effect alone.
    RestartUndo();
    Score().Modified = 0;
    std::string shown;
    Type(&TFTempo::Ed_NbRenv, "140", mrOk, shown);
    Score().EditTempo();
    EXPECT_EQ(shown, "120");
    EXPECT_EQ(Score().Tempo, 140);
    EXPECT_EQ(ActionNamed("Tempo_Tempo").Caption(), "140");
    EXPECT_EQ(Score().Modified, 1);
    // Still the single entry of a restarted history: a tempo change marks the score as modified
    // but cannot be undone as a step.
    EXPECT_EQ(UndoRedo->Count, 1);
}

TEST_F(AttachmentCommandsTest, CancelledTempoChangesNothing)
{
    Score().Tempo = 120;
    // Gives the caption a known value, so the check after the cancel can tell that it was left
    // alone.
    ActionNamed("Tempo_Tempo").SetCaption("120");
    std::string shown;
    Type(&TFTempo::Ed_NbRenv, "140", mrCancel, shown);
    Score().Modified = 0;
    ExpectNoChange([&] { Score().EditTempo(); });
    EXPECT_EQ(ActionNamed("Tempo_Tempo").Caption(), "120");
    EXPECT_EQ(Score().Modified, 0);
}

TEST_F(AttachmentCommandsTest, MixChangeIsBuiltFromTheCheckedRows)
{
    Score().Tempo = 120;
    const cPiste& track = *Score().CursorCell->Track;
    // Port and channel numbers count from 1 on the track, while this table is indexed from 0.
    TChannelEntry& channel = Score().Channels[track.Port - 1][track.Channel - 1];
    // The gauges work in thirds of a level, so 13 must show as position 39 and the pan of 4 as
    // position 12.
    channel.Volume = 13;
    channel.Pan = 4;
    int shownVolume = 0;
    int shownPan = 0;
    std::string shownTempo;
    bool anyChecked = true;
    Answer<TFChgtParam>([&](TFChgtParam& dialog) {
        shownVolume = dialog.J_Volume->Position();
        shownPan = dialog.J_Pan->Position();
        shownTempo = dialog.J_Tempo->Text();
        // Asks for the event before a box is touched. With no row checked the result is null,
        // which is how the test learns that the dialog opened with its rows off.
        anyChecked = dialog.BuildMixEvent() != nullptr;
        dialog.CB_Volume->SetChecked(true);
        dialog.J_Volume->SetPosition(25);
        dialog.L_Volume->SetItemIndex(2);
        dialog.CB_Volume_All->SetChecked(true);
        dialog.CB_Tempo->SetChecked(true);
        dialog.J_Tempo->SetText("90");
        dialog.J_Pan->SetPosition(9); // its row stays unchecked
        // The click runs the dialog's own handler, which reads and validates the rows. Returning
        // mrOk alone would skip it.
        dialog.BT_OK->Click();
        return mrOk;
    });
    ExpectOneUndoStep([&] { Score().EditMixChange(); });

    // Without a change on the beat the rows show the channel (levels in thirds) and the score tempo,
    // none checked.
    EXPECT_FALSE(anyChecked);
    EXPECT_EQ(shownVolume, 39);
    EXPECT_EQ(shownPan, 12);
    EXPECT_EQ(shownTempo, "120");
    ASSERT_TRUE(Beat().MixEvent());
    // A new event has its values unset, shown as -1 for volume and tempo in the gauge test.
    // Comparing whole events therefore also proves that the pan gauge, moved to 9 with its row
    // unchecked, stored nothing.
    cTableMixEvent expected;
    expected.Volume = 8; // position 25 is 8 and a third
    expected.Tempo = 90;
    // Entry 0 of Transitions and AllTracks belongs to the volume row; in the tests below, 1 is pan
    // and 4 is phaser. The value is the index chosen in the row's list.
    expected.Transitions[0] = 2;
    expected.AllTracks[0] = 1;
    EXPECT_EQ(*Beat().MixEvent(), expected);
}

TEST_F(AttachmentCommandsTest, MixChangeWithNoRowCheckedIsRemoved)
{
    Beat().MixEvent() = std::make_unique<cTableMixEvent>();
    Beat().MixEvent()->Pan = 4;
    Beat().MixEvent()->Transitions[1] = 3;
    Beat().MixEvent()->Tempo = 100;
    std::vector<bool> checked;
    Answer<TFChgtParam>([&](TFChgtParam& dialog) {
        for (TCheckBox* box : {dialog.CB_Instrument, dialog.CB_Volume, dialog.CB_Pan, dialog.CB_Chorus,
                               dialog.CB_Reverb, dialog.CB_Phaser, dialog.CB_Tremolo, dialog.CB_Tempo}) {
            // The state is recorded before the box is cleared. The order of this list is the order
            // of the expected vector below, where pan is third and tempo last.
            checked.push_back(box->Checked());
            box->SetChecked(false);
        }
        EXPECT_EQ(dialog.J_Pan->Position(), 12);
        EXPECT_EQ(dialog.L_Pan->ItemIndex(), 3);
        EXPECT_EQ(dialog.J_Tempo->Text(), "100");
        dialog.BT_OK->Click();
        return mrOk;
    });
    ExpectOneUndoStep([&] { Score().EditMixChange(); });
    EXPECT_EQ(checked, (std::vector<bool>{false, false, true, false, false, false, false, true}));
    // The beat loses its event altogether instead of keeping one with nothing set.
    EXPECT_FALSE(Beat().MixEvent());
}

TEST_F(AttachmentCommandsTest, MixGaugePositionsStoreTheNearestLevel)
{
    // Position / 3 to the nearest whole level.
    const struct
    {
        int Position;
        int Level;
    } cases[] = {{0, 0}, {1, 0}, {2, 1}, {25, 8}, {26, 9}, {47, 16}, {48, 16}};
    // Thirds never fall halfway between two levels, so there is no tie to settle: 25 / 3 is 8.33
    // and gives 8, 26 / 3 is 8.67 and gives 9, and 47 / 3 is 15.67 and gives 16.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Position);
        // The dialog is built directly, without a command or a modal loop, since BuildMixEvent
        // needs just the state of the controls.
        TFChgtParam dialog(nullptr);
        dialog.CB_Reverb->SetChecked(true);
        dialog.J_Reverb->SetPosition(c.Position);
        const std::unique_ptr<cTableMixEvent> event = dialog.BuildMixEvent();
        ASSERT_TRUE(event);
        EXPECT_EQ(event->Reverb, c.Level);
        // Rows left unchecked stay at -1, which differs from a stored level of 0.
        EXPECT_EQ(event->Volume, -1);
        EXPECT_EQ(event->Tempo, -1);
    }
}

TEST_F(AttachmentCommandsTest, MixTempoMustBeFromOneTo999WhetherItsRowIsCheckedOrNot)
{
    const struct
    {
        const char* Typed;
        bool RowChecked;
        bool Accepted;
    } cases[] = {{"1", true, true},    {"999", true, true}, {"0", true, false},
                 {"-5", true, false},  {"", true, false},   {"12a", true, false},
                 {"-5", false, false}, {"", false, false},  {"140", false, true}};
    // Fixed texts make the message independent of the language in use. The markers #1 and #2 are
    // replaced by the limits, 1 and 999.
    SetTranslation("Dlg-SaisieIncorrecte", "invalid");
    SetTranslation("Dlg-NombreEntre", "a number from #1 to #2");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Typed) + (c.RowChecked ? " checked" : " unchecked"));
        // An event stored by an accepted case would otherwise make the next refused case fail.
        Beat().MixEvent().reset();
        int refusals = 0;
        TWinControl* focused = nullptr;
        TWinControl* tempoEdit = nullptr;
        // Two kinds of form arrive here. The mix dialog comes first, and a refused tempo opens the
        // message from within the click on OK, so this responder is entered again while its first
        // call is still running.
        SetModalResponder([&](TForm& form) {
            auto* dialog = dynamic_cast<TFChgtParam*>(&form);
            if (!dialog) {
                ++refusals; // the invalid-input message, which says the range whether the row shows or not
                EXPECT_EQ(dynamic_cast<TFMyMsg&>(form).Texte->Caption(), "invalid\na number from 1 to 999");
                return mrOk;
            }
            tempoEdit = dialog->J_Tempo;
            dialog->CB_Tempo->SetChecked(c.RowChecked);
            dialog->J_Tempo->SetText(c.Typed);
            dialog->BT_OK->Click();
            // Read while the dialog still exists. After the command the two pointers are just
            // compared, not followed.
            focused = dialog->ActiveControl();
            // Answers mrOk even after a refusal, and the checks below still expect no event on the
            // beat in that case.
            return mrOk;
        });
        Score().EditMixChange();
        EXPECT_EQ(refusals, c.Accepted ? 0 : 1);
        // An accepted tempo is stored only if its row is checked: 140 in an unchecked row passes
        // the range check but leaves the beat without an event.
        if (c.Accepted && c.RowChecked) {
            ASSERT_TRUE(Beat().MixEvent());
            EXPECT_EQ(Beat().MixEvent()->Tempo, std::stoi(c.Typed));
        } else {
            EXPECT_FALSE(Beat().MixEvent());
        }
        // A refused tempo the user can see gets the focus back.
        if (!c.Accepted && c.RowChecked) {
            EXPECT_EQ(focused, tempoEdit);
        }
    }
}

TEST_F(AttachmentCommandsTest, MixDialogShowsTheBeatsChangeAndHidesTheRowsNotChecked)
{
    // A phaser level of 5 must show as position 15. Entry 4 of both arrays is the phaser's, and
    // the transition value 4 selects the item "4 beats".
    Beat().MixEvent() = std::make_unique<cTableMixEvent>();
    Beat().MixEvent()->Phaser = 5;
    Beat().MixEvent()->Transitions[4] = 4;
    Beat().MixEvent()->AllTracks[4] = 1;
    Answer<TFChgtParam>([](TFChgtParam& dialog) {
        EXPECT_TRUE(dialog.CB_Phaser->Checked());
        EXPECT_EQ(dialog.J_Phaser->Position(), 15);
        EXPECT_EQ(dialog.L_Phaser->ItemIndex(), 4);
        EXPECT_EQ(dialog.L_Phaser->Items(4), "4 beats");
        EXPECT_TRUE(dialog.CB_Phaser_All->Checked());
        EXPECT_TRUE(dialog.J_Phaser->Visible());
        EXPECT_FALSE(dialog.J_Volume->Visible());
        EXPECT_FALSE(dialog.L_Volume->Visible());
        EXPECT_FALSE(dialog.J_Tempo->Visible());
        EXPECT_FALSE(dialog.BT_TempoUp->Visible());
        EXPECT_TRUE(dialog.Lab_Transition->Visible());

        // Clear hides every row but leaves the tempo's all-tracks box checked.
        dialog.CB_Tremolo_All->SetChecked(true);
        dialog.BT_Clear->Click();
        for (TCheckBox* box : {dialog.CB_Instrument, dialog.CB_Volume, dialog.CB_Pan, dialog.CB_Chorus,
                               dialog.CB_Reverb, dialog.CB_Phaser, dialog.CB_Tremolo, dialog.CB_Tempo,
                               dialog.CB_Phaser_All, dialog.CB_Tremolo_All}) {
            EXPECT_FALSE(box->Checked()) << box->Caption();
        }
        EXPECT_TRUE(dialog.CB_Tempo_All->Checked());
        EXPECT_FALSE(dialog.J_Phaser->Visible());
        EXPECT_FALSE(dialog.Lab_NewValue->Visible());

        // The instrument row alone shows no column labels, and stores the instrument only.
        dialog.CB_Instrument->SetChecked(true);
        EXPECT_TRUE(dialog.L_Instrument->Visible());
        EXPECT_FALSE(dialog.Lab_NewValue->Visible());
        EXPECT_FALSE(dialog.Lab_Transition->Visible());
        // Adds enough entries for index 30 to exist, whatever the list already held.
        for (int i = 0; i < 40; ++i) {
            dialog.L_Instrument->AddItem("instrument " + std::to_string(i));
        }
        dialog.L_Instrument->SetItemIndex(30);
        dialog.BT_OK->Click();
        return mrOk;
    });
    Score().EditMixChange();
    ASSERT_TRUE(Beat().MixEvent());
    // The phaser change the beat started with must be gone, because Clear unchecked its row before
    // OK built the new event.
    cTableMixEvent expected;
    expected.Instrument = 30;
    EXPECT_EQ(*Beat().MixEvent(), expected);
}

// A short patch file names fewer programs than a beat's change uses: that program is still listed,
// by its number, and OK keeps the change as it was.
TEST_F(AttachmentCommandsTest, MixDialogKeepsAnInstrumentTheShortPatchFileDoesNotName)
{
    // OutPorts is indexed by the port number itself, whereas Channels takes the port less one.
    TStringList& names = Midi->OutPorts[std::size_t(Score().CursorCell->Track->Port)].Patch.Lines;
    names.Clear();
    names.Add("0 - Piano");
    names.Add("1 - Organ");
    Beat().MixEvent() = std::make_unique<cTableMixEvent>();
    Beat().MixEvent()->Instrument = 100;
    Answer<TFChgtParam>([](TFChgtParam& dialog) {
        EXPECT_TRUE(dialog.CB_Instrument->Checked());
        // The list covers programs 0 to 127 although the file names two, so an item's index is its
        // program number. Program 100 gets the item "100 - ", with nothing after the dash, and can
        // still be selected.
        EXPECT_EQ(dialog.L_Instrument->ItemCount(), 128);
        EXPECT_EQ(dialog.L_Instrument->Items(1), "1 - Organ");
        EXPECT_EQ(dialog.L_Instrument->Items(100), "100 - ");
        EXPECT_EQ(dialog.L_Instrument->ItemIndex(), 100);
        dialog.BT_OK->Click();
        return mrOk;
    });
    Score().EditMixChange();
    ASSERT_TRUE(Beat().MixEvent());
    cTableMixEvent expected;
    expected.Instrument = 100;
    EXPECT_EQ(*Beat().MixEvent(), expected);
}

TEST_F(AttachmentCommandsTest, CancelledMixChangeChangesNothing)
{
    Beat().MixEvent() = std::make_unique<cTableMixEvent>();
    Beat().MixEvent()->Chorus = 2;
    Answer<TFChgtParam>([](TFChgtParam& dialog) {
        dialog.CB_Volume->SetChecked(true);
        // Checking and clearing act on the dialog's controls alone, so after the cancel the beat
        // must still hold its chorus level of 2.
        dialog.BT_Clear->Click();
        return mrCancel;
    });
    ExpectNoChange([&] { Score().EditMixChange(); });
    ASSERT_TRUE(Beat().MixEvent());
    EXPECT_EQ(Beat().MixEvent()->Chorus, 2);
}

// The chord editor answered with OK after a stored chord was loaded into it; what it showed is kept.
class ChordDiagramTest : public AttachmentCommandsTest
{
protected:
    void AnswerChord(const ChordRecord& chord, TModalResult answer)
    {
        // The chord is captured by copy because callers pass temporaries, which are gone by the
        // time the command opens the editor.
        Answer<TFDiagramme>([this, chord, answer](TFDiagramme& dialog) {
            // The name is read before the stored chord is loaded, so it is the one the command
            // prepared from the beat.
            shownName = CurrentChord.Name;
            editorMarkedOpen = Config->ChordEditorOpen;
            dialog.LoadStoredChord(chord);
            // On a cancel the chord is still loaded but OK is not clicked, so the test covers
            // leaving an editor that holds a chord.
            if (answer == mrOk) {
                dialog.BT_OK->Click();
            }
            return answer;
        });
    }
    // C major on strings 1 to 5, string 6 not played.
    static ChordRecord CMajor()
    {
        ChordRecord chord;
        chord.Name = "C";
        // The index is the string number: entries 1 to 5 hold frets 0, 1, 0, 2 and 3, and -1 marks
        // a string that is not played. Entry 0 belongs to no string.
        chord.Frets = {0, 0, 1, 0, 2, 3, -1, -1};
        return chord;
    }

    void TearDown() override
    {
        // Whatever the answer, the editor is marked open only while it exists.
        EXPECT_TRUE(editorMarkedOpen);
        EXPECT_FALSE(Config->ChordEditorOpen);
        AttachmentCommandsTest::TearDown();
    }

    // A start value that differs from the empty name, so a beat without a chord can be told from
    // an editor that did not open.
    std::string shownName = "?";
    bool editorMarkedOpen = false;
};

TEST_F(ChordDiagramTest, ChordOnAnEmptyBeatOrARestBecomesItsNotes)
{
    Config->DefaultDynamic = 5;
    // Both passes use the same beat, and the first one leaves a chord and notes on it. Status,
    // diagram and notes are therefore reset before the second.
    for (uint8_t status : {btEmpty, btRest}) {
        SCOPED_TRACE(int(status));
        PlaceCursor(2, 1, 1);
        Beat().Status = status;
        Beat().Diagram().reset();
        Beat().DeleteAllNotes();
        Beat().NoteAt(2).Dynamic = 3; // a note of the rest's slots that already has a dynamic
        Beat().NoteAt(2).Kind = nkNone;
        PlaceCursor(2, 1, 1); // onto the beat's new notes
        // With six strings, string 6 exists and its -1 can be checked as a string left without a
        // note.
        ASSERT_EQ(Score().CursorCell->Track->StringCount, 6);
        AnswerChord(CMajor(), mrOk);
        bool result = false;
        ExpectOneUndoStep([&] { result = Score().EditChordDiagram(); });
        EXPECT_TRUE(result);
        EXPECT_EQ(shownName, "");
        ASSERT_TRUE(Beat().Diagram());
        EXPECT_EQ(Beat().Diagram()->Chord.Name, "C");
        EXPECT_EQ(Beat().Diagram()->Chord.Frets, CMajor().Frets);
        EXPECT_EQ(Beat().Status, btNotes);
        // Indexed from 0 while strings count from 1, hence frets[s - 1]: string 5 is expected at
        // fret 3.
        const int frets[] = {0, 1, 0, 2, 3};
        for (int s = 1; s <= 5; ++s) {
            EXPECT_EQ(Beat().NoteAt(s).Kind, nkNormal) << "string " << s;
            EXPECT_EQ(Beat().NoteAt(s).Fret, frets[s - 1]) << "string " << s;
            // Includes string 2, whose earlier dynamic of 3 must give way to the default of 5.
            EXPECT_EQ(Beat().NoteAt(s).Dynamic, 5) << "string " << s;
        }
        EXPECT_EQ(Beat().NoteAt(6).Kind, nkNone);
    }
}

TEST_F(ChordDiagramTest, ChordOnABeatWithNotesKeepsThem)
{
    // The cursor beat holds a normal note at fret 0 on string 1 only.
    AnswerChord(CMajor(), mrOk);
    ExpectOneUndoStep([&] { Score().EditChordDiagram(); });
    ASSERT_TRUE(Beat().Diagram());
    EXPECT_EQ(Beat().NoteAt(1).Kind, nkNormal);
    EXPECT_EQ(Beat().NoteAt(1).Fret, 0);
    // C major has string 2 at fret 1, so a missing note here shows that the diagram was added
    // without writing its notes.
    EXPECT_EQ(Beat().NoteAt(2).Kind, nkNone);
}

TEST_F(ChordDiagramTest, EditorLeftWithoutAChordRemovesTheDiagram)
{
    ChordRecord am;
    am.Name = "Am";
    Beat().Diagram() = std::make_unique<cDiagramme>(cDiagramme{am});
    // A default record answered with OK stands for an editor left without a chord: the existing
    // diagram is removed, and this counts as an undo step.
    AnswerChord(ChordRecord(), mrOk);
    ExpectOneUndoStep([&] { Score().EditChordDiagram(); });
    EXPECT_EQ(shownName, "Am");
    EXPECT_FALSE(Beat().Diagram());
}

TEST_F(ChordDiagramTest, CancelledEditorChangesNothing)
{
    // Uses an empty beat, where OK would have written notes as well as the diagram.
    PlaceCursor(2, 1, 1);
    AnswerChord(CMajor(), mrCancel);
    bool result = true;
    ExpectNoChange([&] { result = Score().EditChordDiagram(); });
    EXPECT_FALSE(result);
    EXPECT_FALSE(Beat().Diagram());
}

TEST_F(AttachmentCommandsTest, PreferencesAreMarkedOpenWhileShown)
{
    // Both answers are tried because the open mark has to be cleared whichever way the dialog is
    // left.
    for (TModalResult answer : {mrOk, mrCancel}) {
        bool openWhileShown = false;
        Answer<TFPref>([&](TFPref&) {
            openWhileShown = Config->PreferencesOpen;
            return answer;
        });
        bool result = false;
        // Preferences are not part of the score, so even OK must leave it unchanged. The answer
        // shows only in the return value.
        ExpectNoChange([&] { result = Score().RunPreferences(); });
        EXPECT_EQ(result, answer == mrOk);
        EXPECT_TRUE(openWhileShown);
        EXPECT_FALSE(Config->PreferencesOpen);
    }
}

} // namespace
