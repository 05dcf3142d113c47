#include "midi/uMxMidiDef.h"
#include "score/Variables.h"
#include "score/uPartition.h"
#include "tests/midi/MidiFixture.h"

namespace {

class QueueTest : public MidiFixture
{
protected:
    void SetUp() override
    {
        MidiFixture::SetUp();
        CreateEngine();
        second = CurrentScore->InsertTrackAfter(CurrentScore->FirstTrack);
        CurrentScore->InitTrack(second, false);
        second->Channel = 2;
        second->EffectChannel = 2;
        CurrentScore->FirstTrack->Port = 1;
        second->Port = 1;
    }
    cPile& Port1() { return *Midi->Piles[1]; }
    cPiste* second = nullptr;
};

TEST_F(QueueTest, MergeKeepsTimeThenListThenInsertionOrder)
{
    cPile& pile = Port1();
    pile.BuildTrackLists(1, false);
    cBasePile* first = pile.First;
    cBasePile* other = first->Next;
    ASSERT_EQ(other->Track, second);
    ASSERT_EQ(other->Next->Track, &Midi->MetronomeTrack); // the metronome list comes last
    EXPECT_EQ(other->Next->Levels[0], 16);
    other->AddEvent(0x91, 1, 0, 0, 0);
    first->AddEvent(0x90, 2, 0, 0, 480);
    first->AddEvent(0x90, 3, 0, 0, 0);
    first->AddEvent(0x90, 4, 0, 0, 0); // same time: after the one inserted before it
    other->AddEvent(0x91, 5, 0, 0, -30);

    EXPECT_EQ(pile.MergeTrackQueues(nullptr), 5);
    std::vector<int> order;
    for (const cMyEvtMidiOut* node = pile.Output.First; node; node = node->Next)
        order.push_back(node->Data1);
    EXPECT_EQ(order, (std::vector<int>{5, 3, 4, 1, 2}));
    EXPECT_EQ(pile.Output.Last->Data1, 2);
    EXPECT_EQ(pile.Output.First->Track, second);
}

TEST_F(QueueTest, MergeOfOneTrackLeavesTheOthers)
{
    cPile& pile = Port1();
    pile.BuildTrackLists(1, false);
    pile.First->AddEvent(0x90, 1, 0, 0, 10);
    pile.First->Next->AddEvent(0x91, 2, 0, 0, 0);
    EXPECT_EQ(pile.MergeTrackQueues(CurrentScore->FirstTrack), 1);
    EXPECT_NE(pile.First->Next->First, nullptr);
}

TEST_F(QueueTest, OnlyFirstStopsAtTheFirstTrackOfThePort)
{
    cPile& pile = Port1();
    pile.BuildTrackLists(1, true);
    EXPECT_EQ(pile.First, pile.Last);
    CurrentScore->FirstTrack->Port = 2;
    second->Port = 2;
    pile.BuildTrackLists(1, true); // no track on port 1: still the metronome's list
    ASSERT_NE(pile.First, nullptr);
    EXPECT_EQ(pile.First->Track, &Midi->MetronomeTrack);
}

TEST_F(QueueTest, SendDueEventsHonoursTheLookAheadAndSilencing)
{
    StartFast();
    EXPECT_EQ(SentMessages().size(),
              13u); // the set-up: four messages per track, five levels for the cursor's track
    second->Mute = 1;
    Midi->ApplyMuteSolo(); // the port leaves out the muted track's notes from now on
    capture.Clear();
    cPile& pile = Port1();
    pile.BuildTrackLists(1, false);
    pile.First->AddEvent(0x90, 60, 100, 0, 100.5);    // rounds to 100
    pile.First->AddEvent(0x80, 60, 0, 0, 480);        // exactly position + 480: sent
    pile.First->AddEvent(0x90, 61, 100, 0, 481);      // waits for the next tick
    pile.First->Next->AddEvent(0x91, 62, 100, 0, 50); // muted: dropped
    pile.First->Next->AddEvent(0xB1, 7, 90, 0, 60);   // muted, but a controller: sent
    pile.First->Next->AddEvent(0xE1, 0, 70, 0, 70);   // muted: dropped
    pile.MergeTrackQueues(nullptr);
    pile.SendDueEvents(0);
    ASSERT_NE(pile.Output.First, nullptr);
    EXPECT_EQ(pile.Output.First->Data1, 61);

    std::vector<std::pair<int64_t, int>> got;
    for (const MidiMessage& m : SentMessages())
        got.emplace_back(m.Tick, m.Status);
    const std::vector<std::pair<int64_t, int>> expected{{60, 0xB1}, {100, 0x90}, {480, 0x80}};
    EXPECT_EQ(got, expected);
}

TEST_F(QueueTest, LateEventsGoWithDeltaZero)
{
    cPile& pile = Port1();
    pile.Output.LastTickSent = 500;
    pile.Output.Insert(new cMyEvtMidiOut{CurrentScore->FirstTrack, 100, 0xB0, 7, 1, 0, nullptr, nullptr});
    pile.SendAllEvents(); // starts from 0 again: delta 100
    EXPECT_EQ(pile.Output.LastTickSent, 100);
    pile.Output.LastTickSent = 500;
    pile.Output.Insert(new cMyEvtMidiOut{CurrentScore->FirstTrack, 100, 0xB0, 7, 1, 0, nullptr, nullptr});
    pile.SendEvents(1); // keeps the last tick: the event lies before it, so delta 0
    EXPECT_EQ(pile.Output.LastTickSent, 100);
    EXPECT_EQ(pile.Output.First, nullptr);
}

} // namespace
