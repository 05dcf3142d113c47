// The grace-note and stroke dialogs sound the cursor beat after each change while their listen toggle
// is down: what reaches the output port.
#include "dialogs/DlgEffetBrush.h"
#include "dialogs/DlgEffetGraceNote.h"
#include "score/uAccord.h"
#include "score/uPartition.h"
#include "shell/uConfig.h"
#include "tests/midi/EventsFixture.h"
#include "tests/score/ScoreFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// A quarter-note beat at the cursor, its note at fret 5 on string 1 (pitch 69, dynamic 6: velocity
// 95), played fast so that each preview is out at once.
class EffectDialogSoundTest : public EventsFixture
{
protected:
    void SetUp() override
    {
        EventsFixture::SetUp();
        Beat = AddBeat(0);
        Note = Play(*Beat, 1, 5);
        CurrentScore->ResetCursor();
        CurrentScore->Tempo = 60000;
        Config->JouerPendantSaisie = true;
    }
    void TearDown() override
    {
        SetModalResponder({});
        EventsFixture::TearDown();
    }

    // The note-ons that the port received since the last call, each as tick, pitch and velocity.
    std::vector<std::vector<int>> NoteOns()
    {
        std::vector<std::vector<int>> ons;
        for (const MidiMessage& m : SentMessages())
            if ((m.Status & 0xF0) == 0x90)
                ons.push_back({int(m.Tick), m.Data1, m.Data2});
        capture.Clear();
        return ons;
    }
    // The ticks from the first note-on to each, with pitch and velocity.
    static std::vector<std::vector<int>> FromFirst(std::vector<std::vector<int>> ons)
    {
        const int first = ons.empty() ? 0 : ons.front()[0];
        for (std::vector<int>& on : ons)
            on[0] -= first;
        return ons;
    }

    cAccord* Beat = nullptr;
    cNote* Note = nullptr;
};

TEST_F(EffectDialogSoundTest, TheGraceNoteDialogSoundsTheGraceNoteBeforeTheBeatAfterEachChange)
{
    Effects(Note).GraceNote = std::make_unique<cEffet_Appogiature>();
    cEffet_Appogiature& grace = *Effects(Note).GraceNote;
    grace.Fret = 3;
    grace.Dynamic = 4;
    grace.Duration = 2;
    Config->EcouterGraceNote = true;
    TFEffetGraceNote dialog(nullptr);
    dialog.ShowGraceNote(grace);
    dialog.GraceNote = &grace;
    dialog.Filling = false;
    std::vector<std::vector<int>> onOpening;
    std::vector<std::vector<int>> afterChange;
    SetModalResponder([&](TForm&) {
        onOpening = FromFirst(NoteOns());
        // Fortissimo, then a sixteenth: 120 ticks before the beat.
        dialog.BT_DynaNote[6]->UserClick();
        NoteOns();
        dialog.CDuration3->SetChecked(true);
        afterChange = FromFirst(NoteOns());
        return mrOk;
    });
    dialog.ShowModal();
    // A thirty-second before the beat: fret 3 on string 1 at dynamic 4 (velocity 63), 60 ticks early.
    EXPECT_EQ(onOpening, (std::vector<std::vector<int>>{{0, 67, 63}, {60, 69, 95}}));
    EXPECT_EQ(afterChange, (std::vector<std::vector<int>>{{0, 67, 111}, {120, 69, 95}}));
}

// Silent with the listen toggle up, and with it down while entering sounds no beats.
TEST_F(EffectDialogSoundTest, NoSoundWithoutListeningOrWithEnteringSoundsOff)
{
    struct Case
    {
        bool Listening;
        bool EnteringSounds;
    };
    BeatEffects(*Beat);
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.Listening);
        Config->EcouterBrush = c.Listening;
        Config->JouerPendantSaisie = c.EnteringSounds;
        TFEffetBrush dialog(nullptr);
        SetModalResponder([&](TForm&) {
            dialog.CDuration1->SetChecked(true);
            dialog.CB_Rasgueado->SetChecked(true);
            return mrOk;
        });
        dialog.ShowModal();
        EXPECT_EQ(Beat->Effects()->StrokeDown, 1);
        EXPECT_TRUE(NoteOns().empty());
    }
}

// A stroke down sounds the lowest string first; at speed 6 a quarter-note beat spreads its six strings
// over 0.8 x 480 = 384 ticks, 64 apart.
TEST_F(EffectDialogSoundTest, TheStrokeDialogSoundsTheStrokeAtTheChosenSpeed)
{
    Play(*Beat, 6, 0); // pitch 40
    BeatEffects(*Beat);
    Config->EcouterBrush = true;
    TFEffetBrush dialog(nullptr);
    std::vector<std::vector<int>> afterChange;
    SetModalResponder([&](TForm&) {
        NoteOns();
        dialog.CDuration6->SetChecked(true);
        afterChange = FromFirst(NoteOns());
        return mrOk;
    });
    dialog.ShowModal();
    EXPECT_EQ(afterChange, (std::vector<std::vector<int>>{{0, 40, 95}, {64, 69, 95}}));
}

} // namespace
