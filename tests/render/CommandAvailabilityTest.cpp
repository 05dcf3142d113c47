/*
 * Checks which commands are enabled, checked and pictured for a given cursor position, score
 * content and playback state. A test changes the score or the cursor, calls Update to run
 * UpdateActionStates, then reads the named actions and toolbar items back. Those components keep
 * their state between updates, and several tests rely on this to show that a button stays as it
 * was or that the rules did not run. EnableEditActions is the second path: it switches editing off
 * and on around playback, and Update then brings back what depends on the cursor.
 */
#include "LayoutFixture.h"
#include "platform/ui/ActnList.h"
#include "render/uEtatCommandes.h"
#include "shell/MainActions.h"
#include "tests/support/CaseName.h"
#include "toolbars/TB2Item.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The main window's actions and items on their own owner, over a one-track score whose first bar holds
// a triplet beat with a normal note (string 1), a dead note (2) and a tied note (3), then a rest and an
// empty beat.
class CommandAvailabilityTest : public LayoutFixture
{
protected:
    // The base set-up comes first because it provides the score. Put comes last because it stores
    // pointers to a beat and a note, which must already be in place.
    void SetUp() override
    {
        LayoutFixture::SetUp();
        GrowTo(3);
        cMesurePiste* cell = Score().CellAt(1, 1);
        SetBeats(cell, {{0, 3, 0, 1}, {0, 1, 0, 2}, {0, 1, 0, 0}});
        cAccord& chord = *cell->Beats[1];
        // Kind does not follow the string order: 1 is a normal note, 2 a tied one and 3 a dead
        // one.
        chord.NoteAt(1).Kind = 1;
        chord.NoteAt(2).Kind = 3;
        chord.NoteAt(3).Kind = 2;
        Put(1, 1);
    }

public:
    // The cursor on a beat of bar 1 and a string of it, without the cursor commands.
    void Put(int beat, int string)
    {
        // PutCursor has to run first, since the beat is looked up in CursorCell. Beats counts from
        // 1 here, so beat 1 is the triplet chord, 2 the rest and 3 the empty beat.
        PutCursor(1, 1);
        cPartition& score = Score();
        score.CursorBeatNumber = beat;
        score.CursorBeat = score.CursorCell->Beats[beat];
        score.CursorStringNumber = string;
        score.CursorNote = &score.CursorBeat->NoteAt(string);
    }
    // The cursor on a notation-staff step where the beat has no note.
    void PutOnEmptyStaffStep()
    {
        // Put supplies a valid cell and beat; the string and note are then replaced. The note
        // becomes the score's own scratch note and not null, because with a null cursor note the
        // rules would change nothing.
        Put(1, 1);
        Score().CursorStringNumber = -33;
        Score().CursorNote = Score().ScratchNote.get();
    }

protected:
    // Both helpers follow the cursor at the time of the call, so after another Put they give a
    // different note or beat. They need a cursor that is not null.
    cNote& Note() { return *Score().CursorNote; }
    cAccord& Beat() { return *Score().CursorBeat; }

    // The undo switch and the playing state are read afresh on each call, so a test can flip them
    // between two updates.
    void Update() { UpdateActionStates(MainFormLink, Score(), *UndoRedo, Config->NoUndoRedo, IsPlaying()); }
    // An action or a toolbar item of the stand-in window, by name.
    bool On(const std::string& name) const
    {
        // A toolbar item answers for itself. The cast gives null for other components and for a
        // name that is not found, and the name is then looked up as an action.
        TComponent* part = Window->Owner.FindComponent(name);
        auto* item = dynamic_cast<TTBCustomItem*>(part);
        return item ? item->Enabled() : ActionNamed(name).Enabled();
    }
    // Picks its target in the same way as On, so a state set here is the one On reads back.
    void SetOn(const std::string& name, bool value) const
    {
        TComponent* part = Window->Owner.FindComponent(name);
        if (auto* item = dynamic_cast<TTBCustomItem*>(part)) {
            item->SetEnabled(value);
        } else {
            ActionNamed(name).SetEnabled(value);
        }
    }
    bool Checked(const std::string& name) const { return ActionNamed(name).Checked(); }
    int Image(const std::string& name) const { return ActionNamed(name).ImageIndex(); }
    TTBCustomItem& Item(const std::string& name) const
    {
        // A cast to a reference throws std::bad_cast when the component is of another type, so the
        // name must be that of a toolbar item.
        return dynamic_cast<TTBCustomItem&>(*Window->Owner.FindComponent(name));
    }
};

struct PlaceCase
{
    const char* Place;
    // The cases are built before any fixture exists, so the cursor move is kept as a function and
    // run on the fixture inside the test. It is called from outside the class, which is why the
    // Put methods are public.
    std::function<void(CommandAvailabilityTest&)> Put;
    // 1 enabled, 0 greyed, in the order of Probes.
    std::vector<int> Expected;
};

// Position links this list to the Expected rows, which are indexed without a size check. A new
// name needs a value at the same place in each row.
const std::vector<std::string> Probes = {"Note_NSUp",
                                         "TBSI_LeftHandFingering",
                                         "Beat_Insert",
                                         "Beat_Delete",
                                         "Duree_Note_Pointe",
                                         "EffetNote_BendType",
                                         "TBSI_Slide",
                                         "Effet_Note_Harmonic_Nat",
                                         "EffetAccord_TremoloBar",
                                         "EffetAccord_Slap",
                                         "EffetNote_Appogiature",
                                         "EffetNote_DeadNote",
                                         "Duree_Note_Liee",
                                         "EffetNote_Sugeree",
                                         "Accord_Texte",
                                         "Dynamic_ppp",
                                         "TBSI_Dynamic",
                                         "DoigteMG0",
                                         "Duree_Note_XTuplet"};

class PlaceTest : public CommandAvailabilityTest, public testing::WithParamInterface<PlaceCase>
{
};

// For the rest, EffetAccord_Slap is expected to be 0, so it starts enabled and Update has to grey
// it. A rule that left it alone would fail.
TEST_P(PlaceTest, EnablesWhatTheCursorsBeatAndNoteAllow)
{
    const PlaceCase& c = GetParam();
    // Start from the opposite of what is expected, so that every state is seen to be set.
    for (size_t i = 0; i < Probes.size(); ++i) {
        SetOn(Probes[i], c.Expected[i] == 0);
    }
    c.Put(*this);
    Update();
    for (size_t i = 0; i < Probes.size(); ++i) {
        EXPECT_EQ(On(Probes[i]), c.Expected[i] == 1) << c.Place << ": " << Probes[i];
    }
}

// NSUp LHF Ins Del Pnt Bend Slide Harm TBar Slap Grace Dead Tie Ghost Text ppp Dyn MG0 XTup
INSTANTIATE_TEST_SUITE_P(
    CursorPlaces, PlaceTest,
    testing::Values(PlaceCase{"normal note",
                              [](auto& t) { t.Put(1, 1); },
                              {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
                    PlaceCase{"empty string of a chord",
                              [](auto& t) { t.Put(1, 4); },
                              {0, 0, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 1, 0, 0, 0, 0}},
                    PlaceCase{"dead note",
                              [](auto& t) { t.Put(1, 2); },
                              {0, 0, 1, 1, 1, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
                    PlaceCase{"tied note",
                              [](auto& t) { t.Put(1, 3); },
                              {0, 0, 1, 1, 1, 0, 0, 0, 1, 1, 1, 1, 1, 0, 1, 0, 0, 0, 1}},
                    PlaceCase{"rest",
                              [](auto& t) { t.Put(2, 1); },
                              {0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 1, 0, 0, 0, 0}},
                    PlaceCase{"empty beat",
                              [](auto& t) { t.Put(3, 1); },
                              {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0}},
                    PlaceCase{"staff step without a note",
                              [](auto& t) { t.PutOnEmptyStaffStep(); },
                              {0, 0, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0}}),
    [](const testing::TestParamInfo<PlaceCase>& info) { return CaseName(info.param.Place); });

TEST_F(CommandAvailabilityTest, UndoAndRedoFollowTheRingUnlessSwitchedOff)
{
    // The steps build on one another and must run in this order, each starting from the undo ring
    // the previous one left.
    struct Step
    {
        std::function<void()> Do;
        bool Undo, Redo;
    };
    // The edit makes undo available; undoing it leaves redo alone. The last step touches no
    // history, so redo goes grey purely because of NoUndoRedo.
    const std::vector<Step> steps = {
        {[] {}, false, false},
        {[this] { Edit([](cPartition& s) { s.CursorNote->Ghost = 1; }); }, true, false},
        {[] { UndoRedo->Undo(); }, false, true},
        {[] { Config->NoUndoRedo = true; }, false, false},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        steps[i].Do();
        // Fetches the beat and note again, so that Update does not depend on pointers taken before
        // an edit or an undo.
        Put(1, 1);
        Update();
        EXPECT_EQ(On("Edition_Annuler"), steps[i].Undo) << "step " << i;
        EXPECT_EQ(On("Edition_Retablir"), steps[i].Redo) << "step " << i;
    }
}

TEST_F(CommandAvailabilityTest, ALoneTrackCannotBeRemoved)
{
    Update();
    EXPECT_FALSE(On("Track_Remove"));
    // The second track alone does not change the action; its state moves with the Update that
    // follows.
    AddTracks(1);
    Update();
    EXPECT_TRUE(On("Track_Remove"));
}

// Each guard is tried on its own. The bend action is enabled by hand where the rules would grey
// it, so finding it still enabled shows that Update left the states untouched.
TEST_F(CommandAvailabilityTest, NothingChangesWhileTheScoreDoesNotDrawWhilePlayingOrWithoutACursorNote)
{
    const std::vector<std::function<void(cPartition&)>> guards = {
        [](cPartition& s) { s.NoDraw = 1; },
        [](cPartition&) { Midi->Playing = 1; },
        [](cPartition& s) { s.CursorNote = nullptr; },
    };
    for (const auto& guard : guards) {
        Put(1, 4); // an empty string greys the note effects when the rules run
        SetOn("EffetNote_BendType", true);
        guard(Score());
        Update();
        EXPECT_TRUE(On("EffetNote_BendType"));
        // Clears the two flags for the next guard. The null cursor note needs no such line, as Put
        // at the top of the loop sets it again.
        Score().NoDraw = 0;
        Midi->Playing = 0;
    }
}

TEST_F(CommandAvailabilityTest, DurationButtonsShowTheBeatAndTheNote)
{
    // Beat and note get different values so that mixed-up sources would show. Duration 1 is Croche
    // and 2 is DCroche; 0, the value from SetUp, is Noire.
    Beat().Duration = 1;
    Beat().Tuplet = 5;
    Beat().Dotted = 1;
    Note().Duration = 2;
    Note().Tuplet = 3;
    Update();
    EXPECT_TRUE(Checked("Duree_Accord_Croche"));
    EXPECT_FALSE(Checked("Duree_Accord_Noire"));
    EXPECT_TRUE(Checked("Duree_Accord_Pointe"));
    EXPECT_TRUE(Checked("Duree_Accord_Triolet_5"));
    EXPECT_FALSE(Checked("Duree_Accord_Triolet_3"));
    EXPECT_EQ(Item("TBSI_BTDureeAccord").Action(), &ActionNamed("Duree_Accord_Triolet_5"));
    // The beat's button borrows its picture from the note action of the same length, not from
    // Duree_Accord_Croche.
    EXPECT_EQ(Item("TBSI_BeatDuration").ImageIndex(), Image("Duree_Note_Croche"));
    EXPECT_TRUE(Checked("Duree_Note_DCroche"));
    EXPECT_FALSE(Checked("Duree_Note_Noire"));
    EXPECT_EQ(Item("TBSI_BTNoteDuration").ImageIndex(), Image("Duree_Note_DCroche"));
    EXPECT_EQ(Item("TBSI_NoteDuration").ImageIndex(), Image("Duree_Note_DCroche"));
    // The note's tuplet command takes its picture from the beat's tuplet, 5, and is checked
    // although the note itself holds 3.
    EXPECT_EQ(Image("Duree_Note_XTuplet"), Image("Duree_Accord_Triolet_5"));
    EXPECT_TRUE(Checked("Duree_Note_XTuplet"));

    // A beat without a tuplet leaves the tuplet button on the last tuplet shown.
    Beat().Tuplet = 1;
    Update();
    EXPECT_EQ(Item("TBSI_BTDureeAccord").Action(), &ActionNamed("Duree_Accord_Triolet_5"));
    EXPECT_FALSE(Checked("Duree_Accord_Triolet_5"));

    // The 4 or 8 a file holds times the plain value: no tuplet is shown, and the note has none to take.
    Beat().Tuplet = 3;
    // A real triplet first moves the button to Triolet_3 and enables the note command. Without
    // this step, the checks after the change to 4 could not tell a kept button from a changed one,
    // nor a command that has just been greyed.
    Update();
    ASSERT_TRUE(On("Duree_Note_XTuplet"));
    Beat().Tuplet = 4;
    Note().Tuplet = 8;
    Update();
    EXPECT_EQ(Item("TBSI_BTDureeAccord").Action(), &ActionNamed("Duree_Accord_Triolet_3"));
    EXPECT_FALSE(Checked("Duree_Accord_Triolet_3"));
    EXPECT_FALSE(On("Duree_Note_XTuplet"));
    EXPECT_FALSE(Checked("Duree_Note_XTuplet"));
}

TEST_F(CommandAvailabilityTest, DynamicsAndFingeringsShowTheNote)
{
    // Finger numbers match the action names, 2 to DoigteMG2 and 4 to DoigteMD4, while dynamic 7
    // stands for ff.
    Note().Dynamic = 7;
    Note().LeftFinger = 2;
    Note().RightFinger = 4;
    Update();
    EXPECT_TRUE(Checked("Dynamic_ff"));
    EXPECT_FALSE(Checked("Dynamic_f"));
    EXPECT_EQ(Item("TBSI_Dynamic").ImageIndex(), Image("Dynamic_ff"));
    EXPECT_TRUE(Checked("DoigteMG2"));
    EXPECT_EQ(Item("TBSI_BTDoigteMG").Action(), &ActionNamed("DoigteMG2"));
    EXPECT_TRUE(Checked("DoigteMD4"));
    EXPECT_EQ(Item("TBSI_BTDoigteMD").Action(), &ActionNamed("DoigteMD4"));

    // No finger leaves the buttons as they were; greyed dynamics are all unchecked.
    Put(1, 4);
    // Note() is now the empty string's note, so the finger and dynamic set earlier stay on string
    // 1.
    Note().LeftFinger = -1;
    Update();
    EXPECT_FALSE(Checked("DoigteMG2"));
    EXPECT_EQ(Item("TBSI_BTDoigteMG").Action(), &ActionNamed("DoigteMG2"));
    EXPECT_FALSE(Checked("Dynamic_ff"));
    EXPECT_FALSE(Checked("Dynamic_f")); // the empty note's default dynamic
}

TEST_F(CommandAvailabilityTest, BarBeatAndEffectMarksShowTheScore)
{
    cMesure& bar = *Score().CursorCell->Bar;
    bar.RepeatStart = 1;
    bar.AlternateEnding = 2;
    // An empty text object is enough to check Accord_Texte; its presence is what counts.
    Beat().Text() = std::make_unique<cTexte>();
    // Effects are held by an owning pointer, so the object has to be created before its fields can
    // be set.
    Beat().Effects() = std::make_unique<cEffets_Accord>();
    Beat().Effects()->StrokeDown = 3;
    Beat().Effects()->TapSlapPop = 2;
    Note().Ghost = 1;
    Note().Effects = std::make_unique<cEffets_Note>();
    // The values select one action out of a family: slide -1 is SlideIntoBelow, harmonic 17 is
    // Art7 and tremolo 2 is TremoloP2. The matching button takes over that action or its picture.
    Note().Effects->Slide = -1;
    Note().Effects->Harmonic = 17;
    Note().Effects->TremoloPicking = 2;
    Note().Effects->TrillFret = 5;
    Update();

    EXPECT_TRUE(Checked("Mesure_RenvDeb"));
    EXPECT_TRUE(Checked("Mesure_Repet"));
    EXPECT_FALSE(Checked("Mesure_RenvFin"));
    EXPECT_FALSE(Checked("Mesure_DoubleBarre"));
    EXPECT_TRUE(Checked("Accord_Texte"));
    EXPECT_FALSE(Checked("Accord_Diagramme"));
    // Each brush action shows the stroke its command sets: BrushUp runs the downward stroke.
    EXPECT_TRUE(Checked("EffetAccord_BrushUp"));
    EXPECT_FALSE(Checked("EffetAccord_BrushDown"));
    EXPECT_TRUE(Checked("EffetAccord_Slap"));
    EXPECT_FALSE(Checked("EffetAccord_Tapping"));
    EXPECT_TRUE(Checked("EffetNote_Sugeree"));
    EXPECT_TRUE(Checked("EffetNote_SlideIntoBelow"));
    EXPECT_FALSE(Checked("EffetNote_ShiftSlide"));
    EXPECT_EQ(Item("TBSI_Slide").ImageIndex(), Image("EffetNote_SlideIntoBelow"));
    EXPECT_TRUE(Checked("Effet_Note_Harmonic_Art7"));
    EXPECT_EQ(Item("TBSI_BTHarmonic").Action(), &ActionNamed("Effet_Note_Harmonic_Art7"));
    EXPECT_EQ(Item("TBSI_Harmonic").ImageIndex(), Image("Effet_Note_Harmonic_Art7"));
    EXPECT_TRUE(Checked("EffetNote_TremoloP2"));
    EXPECT_EQ(Item("TBSI_BTTremoloP").Action(), &ActionNamed("EffetNote_TremoloP2"));
    EXPECT_EQ(Item("TBSI_TremoloP").ImageIndex(), Image("EffetNote_TremoloP2"));
    EXPECT_TRUE(Checked("EffetNote_Trill"));
    EXPECT_FALSE(Checked("EffetNote_BendType"));

    // A note and beat without effects uncheck every effect.
    Put(1, 2);
    // String 2 belongs to the same beat, so the beat's effects are still there and only the note's
    // have gone. The dead note mark comes from the note's Kind, not from an effects object.
    Update();
    EXPECT_FALSE(Checked("EffetNote_SlideIntoBelow"));
    EXPECT_FALSE(Checked("Effet_Note_Harmonic_Art7"));
    EXPECT_TRUE(Checked("EffetNote_DeadNote"));
    // Dropping the beat's effects object clears the remaining marks at the next Update.
    Beat().Effects().reset();
    Update();
    EXPECT_FALSE(Checked("EffetAccord_Slap"));
}

TEST_F(CommandAvailabilityTest, PlaybackSwitchesEditingOffAndStoppingBringsItBack)
{
    Beat().Effects() = std::make_unique<cEffets_Accord>();
    Beat().Effects()->NaturalHarmonic = 1;
    Beat().Effects()->FadeIn = 1;
    ActionNamed("Dynamic_Accord").SetChecked(true);
    Update();
    // FadeIn has to be checked beforehand, or finding it unchecked after the switch-off would
    // prove nothing.
    ASSERT_TRUE(Checked("EffetAccord_FadeIn"));

    EnableEditActions(MainFormLink, false, Score());
    for (const char* name :
         {"Mesure_Signature", "Marker_Ajouter", "Edition_Coller", "Track_Insert", "Beat_Link", "Note_MoveUp",
          "Edition_Annuler", "Duree_Accord_Noire", "Duree_Accord_Triolet_3", "TBSI_BeatDuration",
          "TBSI_Slide", "EffetNote_DeadNote", "EffetAccord_HarmN", "Dynamic_Accord", "DoigteMD3",
          "TBSI_RightHandFingering", "Beat_Delete", "Tools_PercussionAssistant"}) {
        EXPECT_FALSE(On(name)) << name;
    }
    // Other tuplets stay as they were.
    EXPECT_TRUE(On("Duree_Accord_Triolet_5"));
    EXPECT_FALSE(Checked("EffetAccord_FadeIn"));
    EXPECT_FALSE(Checked("Duree_Accord_Noire"));
    // This one is greyed by the same call but keeps its check mark, unlike FadeIn.
    EXPECT_TRUE(Checked("EffetAccord_HarmN"));
    // How dynamics apply is the user's choice, not a state of the cursor: it outlives playback.
    EXPECT_TRUE(Checked("Dynamic_Accord"));

    // While playing the rules leave the playback states alone.
    Midi->Playing = 1;
    Update();
    // On a normal note the rules would enable the bend action, so its staying grey shows that they
    // did not run.
    EXPECT_FALSE(On("EffetNote_BendType"));
    Midi->Playing = 0;

    EnableEditActions(MainFormLink, true, Score());
    for (const char* name : {"Mesure_Signature", "Edition_Coller", "Duree_Accord_Noire", "EffetNote_DeadNote",
                             "Accord_Diagramme", "Note_MoveUp", "Note_MoveDown"}) {
        EXPECT_TRUE(On(name)) << name;
    }
    EXPECT_FALSE(On("Tools_PercussionAssistant")); // not a drum track
    // The bend action and the check marks depend on the cursor's note and beat, so they are read
    // after Update and not straight after editing is switched on.
    Update();
    EXPECT_TRUE(On("EffetNote_BendType"));
    EXPECT_TRUE(Checked("EffetAccord_FadeIn"));
    EXPECT_TRUE(Checked("Duree_Accord_Noire"));
}

// Needs both conditions: with Drum set, the command still goes grey when editing is switched off.
TEST_F(CommandAvailabilityTest, ThePercussionAssistantIsOfferedOnADrumTrackWhileStopped)
{
    Score().CursorCell->Track->Drum = 1;
    EnableEditActions(MainFormLink, true, Score());
    EXPECT_TRUE(On("Tools_PercussionAssistant"));
    EnableEditActions(MainFormLink, false, Score());
    EXPECT_FALSE(On("Tools_PercussionAssistant"));
}

TEST_F(CommandAvailabilityTest, TheDisplayStateDrivesTheLinkedCommands)
{
    Put(1, 4);
    // Update is not called here. The bend action, which an empty string does not allow, has to go
    // grey through the score's own refresh.
    Score().Refresh();
    EXPECT_FALSE(On("EffetNote_BendType"));
    // The display's method takes a number, 0 for off and 1 for on, and has to reach the same
    // window actions.
    Affichage->EnableEditActions(0);
    EXPECT_FALSE(On("Bar_Insert"));
    Affichage->EnableEditActions(1);
    EXPECT_TRUE(On("Bar_Insert"));
}

} // namespace
