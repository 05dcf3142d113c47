/*
 * Runs effect commands by number through Score().ApplyEffect on one known note and beat, then
 * checks the return value, the resulting effects and the undo history. A test first puts the
 * cursor's note or beat into a start state and registers an answer for the dialog or forbids
 * dialogs, because a dialog opens and closes inside the Apply call. Results are read from the
 * effects objects of the note and beat, which are null when no effects object is held. Config and
 * LastTrillPeriod carry a dialog's choices over to later commands, so they are checked along with
 * the score.
 */
#include "EntryFixture.h"
#include "dialogs/DlgEffetBend.h"
#include "dialogs/DlgEffetBrush.h"
#include "dialogs/DlgEffetGraceNote.h"
#include "dialogs/DlgEffetTremoloBar.h"
#include "dialogs/DlgEffetTrill.h"

#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

class EffectCommandsTest : public EntryFixture
{
protected:
    // One guitar track, one bar of four quarter notes at fret 0 on string 1; the cursor on beat 2,
    // whose note is at fret 5.
    void SetUp() override
    {
        EntryFixture::SetUp();
        // The trill test further down leaves this at 3, so it is set back here to keep the tests
        // independent of their order.
        LastTrillPeriod = 1;
        MakeGrid(1, 1);
        FillCell(1, 1, {0, 0, 0, 0});
        // Fret 5 differs from the 0 of the neighbouring notes, so a dialog that proposes the
        // cursor note's fret can be told from one that starts at 0.
        NoteAt(2).Fret = 5;
        PlaceCursor(1, 1, 2);
    }

    // Addresses bar 1 of track 1 by beat and string, both counted from 1, whatever the cursor
    // does. Note() and Beat() look the cursor up at every call and so follow PlaceCursor.
    cNote& NoteAt(int beat, int string = 1) { return BeatAt(1, 1, beat).NoteAt(string); }
    cNote& Note() { return *Score().CursorNote; }
    cAccord& Beat() { return *Score().CursorBeat; }
    // The leading :: is needed because this member hides the free function of the same name. The
    // result can be written to even when the note has no effects yet, so checks for "no effects"
    // read Note().Effects instead.
    cEffets_Note& NoteEffects() { return ::NoteEffects(Note()); }
    cEffets_Accord& BeatEffects() { return ::BeatEffects(Beat()); }

    // The cases give the codes by number, so the names are checked against the numbering too.
    bool Apply(int code) { return Score().ApplyEffect(static_cast<TEffectCode>(code)); }
};

// Applies each code twice: the first call must set the field to its value in one undo step, the
// second must bring it back to 0. Codes that open a dialog, set the dynamic or touch the harmonic
// summary have their own tests below.
TEST_F(EffectCommandsTest, TogglesSwitchOnAndOff)
{
    struct Case
    {
        int Code;
        // Reads 0 when the effects object is missing, so "switched off" looks the same whether the
        // object is gone or merely holds 0.
        std::function<int(const cNote&, const cAccord&)> Field;
        int On;
        bool KeepsEmptyNoteEffects = false;
    };
    // The generic parameter lets one helper take pointers to members of different integer types.
    // The conversion to int keeps the sign, which the slide values -1 and -2 depend on.
    const auto note = [](auto field) {
        return
            [field](const cNote& n, const cAccord&) { return n.Effects ? int(n.Effects.get()->*field) : 0; };
    };
    const auto beat = [](auto field) {
        return [field](const cNote&, const cAccord& b) {
            return b.Effects() ? int(b.Effects().get()->*field) : 0;
        };
    };
    // Several codes share a field and differ only in the value they write: codes 2 to 7 all set
    // Slide, to 1, 2, 3, 4, -1 and -2.
    const Case cases[] = {
        {1, note(&cEffets_Note::HammerOn), 1},
        {2, note(&cEffets_Note::Slide), 1},
        {3, note(&cEffets_Note::Slide), 2},
        {4, note(&cEffets_Note::Slide), 3},
        {5, note(&cEffets_Note::Slide), 4},
        {6, note(&cEffets_Note::Slide), -1},
        {7, note(&cEffets_Note::Slide), -2},
        {8, note(&cEffets_Note::LetRing), 1},
        {9, note(&cEffets_Note::Staccato), 1},
        {12, note(&cEffets_Note::Vibrato), 1},
        {13, beat(&cEffets_Accord::WideVibrato), 1},
        {16, beat(&cEffets_Accord::FadeIn), 1},
        {17, beat(&cEffets_Accord::TapSlapPop), 1},
        {18, beat(&cEffets_Accord::TapSlapPop), 2},
        {19, beat(&cEffets_Accord::TapSlapPop), 3},
        {23, beat(&cEffets_Accord::PickStroke), 1},
        {24, beat(&cEffets_Accord::PickStroke), 2},
        {26, note(&cEffets_Note::PalmMute), 1},
        {28, note(&cEffets_Note::Harmonic), 1, true},
        {29, note(&cEffets_Note::Harmonic), 15, true},
        {30, note(&cEffets_Note::Harmonic), 17, true},
        {31, note(&cEffets_Note::Harmonic), 22, true},
        {32, note(&cEffets_Note::Harmonic), 3, true},
        {33, note(&cEffets_Note::Harmonic), 4, true},
        {34, note(&cEffets_Note::Harmonic), 5, true},
        {35, note(&cEffets_Note::TremoloPicking), 1, true},
        {36, note(&cEffets_Note::TremoloPicking), 2, true},
        {37, note(&cEffets_Note::TremoloPicking), 3, true},
    };
    ForbidDialogs();
    for (const Case& c : cases) {
        SCOPED_TRACE("code " + std::to_string(c.Code));
        ExpectOneUndoStep([&] { EXPECT_TRUE(Apply(c.Code)); });
        EXPECT_EQ(c.Field(Note(), Beat()), c.On);

        EXPECT_TRUE(Apply(c.Code));
        EXPECT_EQ(c.Field(Note(), Beat()), 0);
        // Switched off, the effect leaves no empty effects object behind, except where the harmonic
        // and tremolo-picking toggles keep it.
        EXPECT_EQ(Note().Effects != nullptr, c.KeepsEmptyNoteEffects);
        EXPECT_EQ(Beat().Effects(), nullptr);
        // The harmonic and tremolo-picking rows leave an empty object behind, so it is dropped
        // here to start the next row from a note without effects.
        Note().Effects.reset();
    }
}

// A refused command must return false and leave score and undo history alone. With dialogs
// forbidden, the bend, trill, grace note, stroke and tremolo bar rows also prove that the refusal
// comes before a dialog would open.
TEST_F(EffectCommandsTest, GuardsRefuseWithoutAChange)
{
    struct Case
    {
        const char* Name;
        int Code;
        // As the rows use them, the kinds are 0 for an empty string, 1 for a plain note, 2 for a
        // tied and 3 for a dead one. The beat status is 0 for empty, 1 for a beat with notes and 2
        // for a rest.
        int NoteKind;
        int BeatStatus;
        bool Accepted;
    };
    // Neighbouring codes do not share their guards: pop (19) and the pick strokes (23, 24) are
    // accepted without a sounding note, while tapping (17) and slap (18) are not. The vibrato row
    // keeps a plain note, so the rest alone must cause the refusal. Code 38 follows the highest
    // valid code, 37, and is refused on an ordinary note.
    const Case cases[] = {
        {"hammer-on on an empty string", 1, 0, 1, false},
        {"hammer-on on a tied note", 1, 2, 1, false},
        {"hammer-on on a dead note", 1, 3, 1, true},
        {"palm mute on a tied note", 26, 2, 1, false},
        {"tremolo picking on an empty string", 37, 0, 1, false},
        {"bend on a tied note", 0, 2, 1, false},
        {"trill on an empty string", 27, 0, 1, false},
        {"vibrato on a note of a rest", 12, 1, 2, false},
        {"wide vibrato on a rest", 13, 0, 2, false},
        {"fade in on an empty beat", 16, 0, 0, false},
        {"tapping on a rest", 17, 0, 2, false},
        {"slap on a rest", 18, 0, 2, false},
        {"pop on a rest", 19, 0, 2, true},
        {"pick stroke up on a rest", 23, 0, 2, true},
        {"pick stroke down on an empty beat", 24, 0, 0, true},
        {"grace note on a rest", 20, 0, 2, false},
        {"stroke down on a rest", 21, 0, 2, false},
        {"stroke up on a rest", 22, 0, 2, false},
        {"tremolo bar on a rest", 25, 0, 2, false},
        {"a code past the table", 38, 1, 1, false},
    };
    ForbidDialogs();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        PlaceCursor(1, 1, 3);
        Note().Kind = static_cast<uint8_t>(c.NoteKind);
        Beat().Status = static_cast<uint8_t>(c.BeatStatus);
        if (c.Accepted) {
            ExpectOneUndoStep([&] { EXPECT_TRUE(Apply(c.Code)); });
            // Takes the accepted effect back, so that a pop set by one row is not still on the
            // beat when the next row runs.
            UndoRedo->Undo();
        } else {
            ExpectNoChange([&] { EXPECT_FALSE(Apply(c.Code)); });
        }
    }
}

// Code 2 stands for slide value 1 and the note starts with value 3, which belongs to code 4. The
// command must compare with its own value: a test for "any slide" would switch the slide off at
// the first call instead of replacing it.
TEST_F(EffectCommandsTest, ASlideReplacesAnotherAndTogglesOff)
{
    NoteEffects().Slide = 3;
    EXPECT_TRUE(Apply(2));
    EXPECT_EQ(Note().Effects->Slide, 1);
    EXPECT_TRUE(Apply(2));
    EXPECT_EQ(Note().Effects, nullptr);
}

// Code 1 finds the hammer-on set and switches it off, yet let ring and the harmonic are cleared
// too. The effects object is still there afterwards, unlike after the plain toggle in the first
// test, so callers cannot take a non-null object as a sign that an effect is set.
TEST_F(EffectCommandsTest, ExclusionRulesRunWhenAnEffectIsSwitchedOff)
{
    NoteEffects().HammerOn = 1;
    NoteEffects().LetRing = 1;
    NoteEffects().Harmonic = 15;
    EXPECT_TRUE(Apply(1));
    ASSERT_NE(Note().Effects, nullptr);
    EXPECT_EQ(Note().Effects->HammerOn, 0);
    EXPECT_EQ(Note().Effects->LetRing, 0);
    EXPECT_EQ(Note().Effects->Harmonic, 0);
}

// Exclusion works within the note's effects and within the beat's: vibrato clears palm mute and a
// slide, here one with a negative value, and wide vibrato clears the fade in.
TEST_F(EffectCommandsTest, ExclusionRulesClearWhatCannotStandBesideTheNewEffect)
{
    NoteEffects().PalmMute = 1;
    NoteEffects().Slide = -1;
    EXPECT_TRUE(Apply(12)); // vibrato
    EXPECT_EQ(Note().Effects->Vibrato, 1);
    EXPECT_EQ(Note().Effects->PalmMute, 0);
    EXPECT_EQ(Note().Effects->Slide, 0);

    BeatEffects().FadeIn = 1;
    EXPECT_TRUE(Apply(13)); // wide vibrato
    EXPECT_EQ(Beat().Effects()->WideVibrato, 1);
    EXPECT_EQ(Beat().Effects()->FadeIn, 0);
}

// The summary does not keep an effects object alive by itself: code 14 returns true on a bare beat
// but leaves no object. With a pick stroke beside it the object stays, and the value written by
// code 15 can be read.
TEST_F(EffectCommandsTest, HarmonicSummaryAloneGoesWithItsObject)
{
    EXPECT_TRUE(Apply(14));
    EXPECT_EQ(Beat().Effects(), nullptr);

    BeatEffects().PickStroke = 1;
    EXPECT_TRUE(Apply(15));
    EXPECT_EQ(Beat().Effects()->ArtificialHarmonic, 1);
}

TEST_F(EffectCommandsTest, GhostAndAccentSetTheDynamic)
{
    struct Case
    {
        int DefaultDynamic;
        int Ghost;
    };
    // Pairs of default dynamic and resulting ghost dynamic; 1 stays at 1 instead of falling to 0.
    // Switching off writes the configured default, not the note's earlier dynamic: the second case
    // starts with the note at 6, left by the first, and ends at 8.
    for (const Case c : {Case{6, 4}, Case{8, 5}, Case{2, 1}, Case{1, 1}}) {
        SCOPED_TRACE(c.DefaultDynamic);
        Config->DefaultDynamic = c.DefaultDynamic;
        EXPECT_TRUE(Apply(10));
        EXPECT_EQ(Note().Ghost, 1);
        EXPECT_EQ(Note().Dynamic, c.Ghost);
        EXPECT_TRUE(Apply(10));
        EXPECT_EQ(Note().Ghost, 0);
        EXPECT_EQ(Note().Dynamic, c.DefaultDynamic);
    }
    // The loop leaves the default at 1, so it is set again before the accent, which raises 6 to 8
    // and returns to 6 when switched off.
    Config->DefaultDynamic = 6;
    EXPECT_TRUE(Apply(11));
    EXPECT_EQ(Note().Accent, 1);
    EXPECT_EQ(Note().Dynamic, 8);
    EXPECT_TRUE(Apply(11));
    EXPECT_EQ(Note().Dynamic, 6);
}

TEST_F(EffectCommandsTest, BendDialogMakesACurveFromItsPoints)
{
    // Start values that the expected results below cannot match, so the checks fail if the dialog
    // is not shown. A list without a selection conventionally reports -1, hence -2 here.
    int shownItem = -2;
    int shownType = -1;
    std::vector<std::pair<int, int>> shownPoints;
    std::string shownDuration;
    Answer<TFEffetBend>([&](TFEffetBend& dialog) {
        shownItem = dialog.ValueList->ItemIndex();
        shownType = dialog.CurveType;
        for (int position = 0; position < TFEffetCourbe::PositionCount; ++position) {
            // In the bend dialog -1 marks a position without a point.
            if (dialog.CurveValues[position] != -1) {
                shownPoints.emplace_back(position, dialog.CurveValues[position]);
            }
        }
        shownDuration = dialog.LibNoteDuration->Caption();
        dialog.CurveType = 2;
        dialog.CurveAmplitude = 100;
        // The points are entered out of order, 60 before 0, and only the last has vibrato. The
        // stored list must still run 0, 30, 60 with the flag on 60.
        dialog.CurveValues[60] = 100;
        dialog.CurveValues[0] = 0;
        dialog.CurveValues[30] = 100;
        dialog.CurveVibrato[60] = 1;
        return mrOk;
    });
    ExpectOneUndoStep([this] { EXPECT_TRUE(Apply(0)); });
    EXPECT_EQ(shownItem, 8); // "Full"
    // A new bend shows the Bend model at that amplitude.
    EXPECT_EQ(shownType, 1);
    EXPECT_EQ(shownPoints, (std::vector<std::pair<int, int>>{{0, 0}, {30, 100}, {60, 100}}));
    EXPECT_EQ(shownDuration, "Note duration = 1.000");

    ASSERT_NE(Note().Effects, nullptr);
    const cEffet_Bend* bend = Note().Effects->Bend.get();
    ASSERT_NE(bend, nullptr);
    EXPECT_EQ(bend->Type, 2);
    EXPECT_EQ(bend->Value, 100);
    std::vector<std::tuple<int, int, int>> points;
    for (const cEffet_Forme* p = bend->FirstPoint; p; p = p->Next) {
        points.emplace_back(p->Position, p->Value, p->Vibrato);
    }
    EXPECT_EQ(points, (std::vector<std::tuple<int, int, int>>{{0, 0, 0}, {30, 100, 0}, {60, 100, 1}}));
}

TEST_F(EffectCommandsTest, BendDialogShowsTheCurveAndCancelChangesNothing)
{
    auto bend = std::make_unique<cEffet_Bend>();
    bend->Type = 1;
    bend->Value = 150;
    cEffet_Forme* last = nullptr;
    for (const auto& [position, value] : {std::pair{0, 0}, {12, 150}, {99, 150}}) {
        // AppendAfter with null starts a list and returns the new point, so the first result has
        // to be kept as FirstPoint or the curve would have no head. Position 99 lies beyond the
        // dialog's grid.
        last = cEffet_Forme::AppendAfter(last);
        if (!bend->FirstPoint) {
            bend->FirstPoint = last;
        }
        last->Position = position;
        last->Value = value;
    }
    NoteEffects().Bend = std::move(bend);
    // An effect beside the bend, which must also survive the cancel.
    NoteEffects().Vibrato = 1;

    Answer<TFEffetBend>([](TFEffetBend& dialog) {
        EXPECT_EQ(dialog.CurveType, 1);
        // The list runs downwards from 300 in steps of 25, so 150 is entry (300 - 150) / 25 = 6.
        EXPECT_EQ(dialog.ValueList->ItemIndex(), 6);
        EXPECT_EQ(dialog.CurveValues[0], 0);
        EXPECT_EQ(dialog.CurveValues[12], 150);
        EXPECT_EQ(dialog.CurveValues[13], -1);
        EXPECT_EQ(dialog.CurveValues[60], -1); // a point off the grid is not shown
        // A change made in the dialog before cancelling; it must not reach the score.
        dialog.CurveType = 0;
        return mrCancel;
    });
    ExpectNoChange([this] { EXPECT_FALSE(Apply(0)); });
    EXPECT_EQ(DialogsShown, 1);
}

// Accepting an emptied curve returns true but stores neither a bend nor an empty effects object.
TEST_F(EffectCommandsTest, BendDialogWithoutACurveLeavesNoEmptyEffects)
{
    Answer<TFEffetBend>([](TFEffetBend& dialog) {
        dialog.BT_clearClick();
        return mrOk;
    });
    EXPECT_TRUE(Apply(0));
    EXPECT_EQ(Note().Effects, nullptr);
}

TEST_F(EffectCommandsTest, CurveValuesSelectTheNearestListEntry)
{
    struct Case
    {
        int Code;
        int Value; // -1: no curve
        int Item;
    };
    // Bend entries run from 300 down to 25 in steps of 25, tremolo bar entries from 600 down to 50
    // in steps of 50: 250 gives (600 - 250) / 50 = 7. Values above the range select entry 0,
    // values below it entry 11. Without a curve both dialogs select the entry for 100, which is 8
    // for the bend and 10 for the tremolo bar.
    const Case cases[] = {
        {0, -1, 8},   {0, 100, 8},  {0, 300, 0},  {0, 25, 11},  {0, 0, 11},  {0, -50, 11}, {0, 400, 0},
        {25, -1, 10}, {25, 250, 7}, {25, 600, 0}, {25, 50, 11}, {25, 0, 11}, {25, 700, 0}, {25, -100, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("code " + std::to_string(c.Code) + " value " + std::to_string(c.Value));
        // Stays null for -1, and moving it in below then removes the curve left by the previous
        // case.
        std::unique_ptr<cEffet_Bend> curve;
        if (c.Value != -1) {
            curve = std::make_unique<cEffet_Bend>();
            curve->Type = 1;
            curve->Value = c.Value;
        }
        if (c.Code == 0) {
            NoteEffects().Bend = std::move(curve);
        } else {
            BeatEffects().TremoloBar = std::move(curve);
        }
        int shown = -2;
        // The two codes open different dialogs, so the responder works on their common base. The
        // reference cast throws if a form of another kind appears.
        SetModalResponder([&](TForm& form) {
            shown = dynamic_cast<TFEffetCourbe&>(form).ValueList->ItemIndex();
            return mrCancel;
        });
        EXPECT_FALSE(Apply(c.Code));
        EXPECT_EQ(shown, c.Item);
    }
}

TEST_F(EffectCommandsTest, TremoloBarDialogShowsTheLongestNoteAndKeepsNegativePoints)
{
    // String 2 holds a half note tied over beat 3; string 1 a quarter note.
    Play(Beat(), 2, 7);
    Play(BeatAt(1, 1, 3), 2, 7, 2);
    std::string shownDuration;
    Answer<TFEffetTremoloBar>([&](TFEffetTremoloBar& dialog) {
        shownDuration = dialog.LibNoteDuration->Caption();
        // This dialog marks a position without a point by -1000, since a tremolo bar point may
        // itself be negative and -1 would be ambiguous.
        EXPECT_EQ(dialog.CurveValues[5], -1000);
        // Removes the points the dialog proposes for a new curve; one left between 0 and 60 would
        // break the check that the second point is at 60.
        dialog.ClearPoints();
        dialog.CurveType = 1;
        dialog.CurveAmplitude = -100;
        dialog.CurveValues[0] = 0;
        dialog.CurveValues[60] = -100;
        return mrOk;
    });
    EXPECT_TRUE(Apply(25));
    // Two quarters joined by the tie on string 2 give 2.000; the quarter on string 1 alone would
    // give 1.000.
    EXPECT_EQ(shownDuration, "Note duration = 2.000");
    ASSERT_NE(Beat().Effects(), nullptr);
    const cEffet_Bend* curve = Beat().Effects()->TremoloBar.get();
    ASSERT_NE(curve, nullptr);
    ASSERT_NE(curve->FirstPoint, nullptr);
    ASSERT_NE(curve->FirstPoint->Next, nullptr);
    EXPECT_EQ(curve->FirstPoint->Next->Position, 60);
    EXPECT_EQ(curve->FirstPoint->Next->Value, -100);
}

TEST_F(EffectCommandsTest, StrokeDialogWritesWhileOpenAndOkKeepsIt)
{
    Answer<TFEffetBrush>([this](TFEffetBrush& dialog) {
        EXPECT_TRUE(dialog.StrokeDown);
        EXPECT_TRUE(dialog.CDuration3->Checked());
        // The stroke is already in the score before the dialog is answered, and the choices below
        // are written at once too. All these writes must still add up to one undo step.
        EXPECT_EQ(Beat().Effects()->StrokeDown, 3);
        dialog.CDuration5->SetChecked(true);
        dialog.CB_Rasgueado->SetChecked(true);
        EXPECT_FALSE(dialog.CDuration3->Checked());
        EXPECT_EQ(Beat().Effects()->StrokeDown, 5);
        EXPECT_EQ(Beat().Effects()->Rasgueado, 1);
        return mrOk;
    });
    BeatEffects().StrokeUp = 2;
    ExpectOneUndoStep([this] { EXPECT_TRUE(Apply(21)); });
    ASSERT_NE(Beat().Effects(), nullptr);
    EXPECT_EQ(Beat().Effects()->StrokeDown, 5);
    EXPECT_EQ(Beat().Effects()->Rasgueado, 1);
    EXPECT_EQ(Beat().Effects()->StrokeUp, 0); // a stroke down removes the stroke up
    EXPECT_EQ(Config->LastStrokeSpeed, 5);
    EXPECT_TRUE(Config->LastRasgueado);

    // The next command removes the stroke without asking.
    ForbidDialogs();
    EXPECT_TRUE(Apply(21));
    EXPECT_EQ(Beat().Effects(), nullptr);
}

// Opening the stroke-up dialog writes to the beat, so Cancel has to put back what was there: the
// stroke down of 4 in the first round, no effects object at all in the second. The speed and
// rasgueado in Config must keep their values, as a cancelled choice is not remembered.
TEST_F(EffectCommandsTest, CancelledStrokeDialogChangesNothing)
{
    Answer<TFEffetBrush>([](TFEffetBrush& dialog) {
        EXPECT_FALSE(dialog.StrokeDown);
        dialog.CDuration6->SetChecked(true);
        dialog.CB_Rasgueado->SetChecked(true);
        return mrCancel;
    });
    // On a beat with a stroke down, then on one without effects.
    BeatEffects().StrokeDown = 4;
    ExpectNoChange([this] { EXPECT_FALSE(Apply(22)); });
    EXPECT_EQ(Beat().Effects()->StrokeDown, 4);

    PlaceCursor(1, 1, 3);
    ExpectNoChange([this] { EXPECT_FALSE(Apply(22)); });
    EXPECT_EQ(Beat().Effects(), nullptr);
    EXPECT_EQ(Config->LastStrokeSpeed, 3);
    EXPECT_FALSE(Config->LastRasgueado);
    EXPECT_EQ(DialogsShown, 2);
}

TEST_F(EffectCommandsTest, NewGraceNoteTakesTheDialogsChoices)
{
    Note().Dynamic = 5;
    Answer<TFEffetGraceNote>([](TFEffetGraceNote& dialog) {
        EXPECT_EQ(dialog.NbFrets->Text(), "5");
        // Button index is the dynamic minus one: index 4 is dynamic 5, and the click on index 6
        // below gives dynamic 7.
        EXPECT_TRUE(dialog.BT_DynaNote[4]->Down());
        dialog.NbFrets->SetText("3");
        dialog.CDuration2->SetChecked(true);
        dialog.BT_DynaNote[6]->UserClick();
        return mrOk;
    });
    ExpectOneUndoStep([this] { EXPECT_TRUE(Apply(20)); });
    ASSERT_NE(Note().Effects, nullptr);
    const cEffet_Appogiature* grace = Note().Effects->GraceNote.get();
    ASSERT_NE(grace, nullptr);
    EXPECT_EQ(grace->Fret, 3);
    EXPECT_EQ(grace->Duration, 2);
    EXPECT_EQ(grace->Dynamic, 7);
}

TEST_F(EffectCommandsTest, NewGraceNoteKeepsTheFretTheDialogProposes)
{
    Answer<TFEffetGraceNote>([](TFEffetGraceNote&) { return mrOk; });
    EXPECT_TRUE(Apply(20));
    EXPECT_EQ(Note().Effects->GraceNote->Fret, 5);
}

TEST_F(EffectCommandsTest, CancelledNewGraceNoteLeavesNoneAndCountsAsAChange)
{
    Answer<TFEffetGraceNote>([](TFEffetGraceNote& dialog) {
        dialog.NbFrets->SetText("9");
        return mrCancel;
    });
    // Cancelling a new grace note restores the score but returns true and adds an undo state, so
    // ExpectNoChange does not fit here. The copy checks the score and the count checks the
    // history.
    RestartUndo();
    const std::unique_ptr<cPartition> before = CopyOf(Score());
    EXPECT_TRUE(Apply(20));
    EXPECT_EQ(Note().Effects, nullptr);
    EXPECT_TRUE(Score() == *before);
    EXPECT_EQ(UndoRedo->Count, 2);
}

// Unlike with a new grace note, cancelling on an existing one returns false and adds no undo step,
// although the dialog wrote to the grace note while open.
TEST_F(EffectCommandsTest, CancelledGraceNoteDialogRestoresTheGraceNote)
{
    NoteEffects().GraceNote = std::make_unique<cEffet_Appogiature>();
    cEffet_Appogiature& grace = *Note().Effects->GraceNote;
    grace.Fret = 2;
    grace.Transition = 1;
    grace.Duration = 3;
    grace.Dynamic = 4;
    Answer<TFEffetGraceNote>([](TFEffetGraceNote& dialog) {
        EXPECT_EQ(dialog.NbFrets->Text(), "2");
        EXPECT_EQ(dialog.CTransition->ItemIndex(), 1);
        EXPECT_TRUE(dialog.CDuration3->Checked());
        EXPECT_TRUE(dialog.BT_DynaNote[3]->Down());
        dialog.Radio1->SetChecked(true);
        dialog.BT_DynaNote[0]->UserClick();
        EXPECT_EQ(dialog.GraceNote->Fret, -1); // written while the dialog is open
        return mrCancel;
    });
    ExpectNoChange([this] { EXPECT_FALSE(Apply(20)); });
}

TEST_F(EffectCommandsTest, ClearRemovesADeadGraceNote)
{
    NoteEffects().GraceNote = std::make_unique<cEffet_Appogiature>();
    Note().Effects->GraceNote->Fret = -1;
    Answer<TFEffetGraceNote>([](TFEffetGraceNote& dialog) {
        EXPECT_TRUE(dialog.Radio1->Checked());
        EXPECT_FALSE(dialog.Radio2->Checked());
        EXPECT_EQ(dialog.NbFrets->Text(), "");
        dialog.BT_Clear->Click();
        // The clear request decides, not the modal result: the command removes the grace note and
        // returns true even though the dialog ends with Cancel.
        return mrCancel;
    });
    EXPECT_TRUE(Apply(20));
    EXPECT_EQ(Note().Effects, nullptr);
}

TEST_F(EffectCommandsTest, TrillDialogProposesTheNotesFretAndRemembersThePeriod)
{
    Answer<TFEffetTrill>([](TFEffetTrill& dialog) {
        EXPECT_EQ(dialog.NbFrets->Text(), "5");
        // The buttons count against the period: CDuration3 is period 1 and CDuration1, chosen
        // below, is period 3.
        EXPECT_TRUE(dialog.CDuration3->Checked()); // period 1
        EXPECT_EQ(dialog.FretCount, 24);
        dialog.NbFrets->SetText("7");
        dialog.CDuration1->SetChecked(true);
        return mrOk;
    });
    ExpectOneUndoStep([this] { EXPECT_TRUE(Apply(27)); });
    EXPECT_EQ(Note().Effects->TrillFret, 7);
    EXPECT_EQ(Note().Effects->TrillPeriod, 3);
    EXPECT_EQ(LastTrillPeriod, 3);

    // A second command removes the trill without asking.
    ForbidDialogs();
    EXPECT_TRUE(Apply(27));
    EXPECT_EQ(Note().Effects, nullptr);
}

// "7" is valid but cancelled, "25" exceeds the track's 24 frets and "x" is no number. The last two
// answer OK directly instead of clicking the button, and the trill must be refused all the same.
TEST_F(EffectCommandsTest, CancelledOrRefusedTrillChangesNothing)
{
    struct Case
    {
        const char* Typed;
        TModalResult Answer;
    };
    for (const Case c : {Case{"7", mrCancel}, Case{"25", mrOk}, Case{"x", mrOk}}) {
        SCOPED_TRACE(c.Typed);
        Answer<TFEffetTrill>([&](TFEffetTrill& dialog) {
            dialog.NbFrets->SetText(c.Typed);
            return c.Answer;
        });
        ExpectNoChange([this] { EXPECT_FALSE(Apply(27)); });
    }
}

} // namespace
