#include "midi/FS_MixTable.h"
#include "midi/uTableMixage.h"
#include "platform/vcl/StdCtrls.h"
#include "render/uAffichage.h"
#include "score/Variables.h"
#include "score/uPartition.h"
#include "tests/midi/MidiFixture.h"

#include <memory>
#include <string>

namespace {

constexpr TColor Face = 0xF0F0F0;

// A mixer 200 x 110 pixels registered as the main window's: a 23-pixel header, then rows of 20 from
// y 23, the fifth one cut at y 110.
class MixTableTest : public MidiFixture
{
protected:
    void SetUp() override
    {
        MidiFixture::SetUp();
        table = std::make_unique<TFS_MixTable>(nullptr);
        table->SetBounds(0, 0, 200, 110);
        SetMixerTable(table.get());
    }
    void TearDown() override
    {
        SetMixerTable(nullptr);
        table.reset();
        MidiFixture::TearDown();
    }

    void Name(int track, const std::string& name)
    {
        TFS_MixTable_Values_UnePiste values;
        values.NomPiste = name;
        table->SetRowValues(track, values, mNomPiste);
    }
    // Whether any text pixel (black) lies in the rectangle, right and bottom excluded.
    bool Ink(int left, int top, int right, int bottom)
    {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if (table->Canvas().Pixels(x, y) == clBlack)
                    return true;
        return false;
    }
    // Text in the number column, and in the name column, of the band of rows from y top.
    bool NumberInk(int top) { return Ink(0, top, 29, top + 20); }
    bool NameInk(int top) { return Ink(33, top, 200, top + 20); }
    TColor RightEdge(int y) { return table->Canvas().Pixels(198, y); }

    std::unique_ptr<TFS_MixTable> table;
};

TEST_F(MixTableTest, DrawsOneRowPerTrackFromTheFirstShownUnderTheHeader)
{
    table->SetNbPistes(6);
    const char* names[] = {"Lead", "Bass", "Keys", "", "Drums", "Pad"};
    for (int t = 1; t <= 6; ++t)
        Name(t, names[t - 1]);
    table->SetPremNumPiste(3);
    table->SetSelectedPiste(4);

    EXPECT_TRUE(Ink(33, 0, 200, 21)) << "the name title";
    // Tracks 3 to 6 at y 23, 43, 63 and 83; track 4 has no name.
    for (int top : {23, 43, 63, 83})
        EXPECT_TRUE(NumberInk(top)) << "row at " << top;
    EXPECT_TRUE(NameInk(23));
    EXPECT_FALSE(NameInk(43));
    EXPECT_TRUE(NameInk(63));
    EXPECT_TRUE(NameInk(83));
    EXPECT_FALSE(Ink(0, 103, 200, 110)) << "there is no track 7";

    // Track 4 is selected: its 20 lines shaded from the face colour x 1.2667 (capped) down to x 0.6333.
    EXPECT_EQ(RightEdge(42), Face);
    EXPECT_EQ(RightEdge(43), 0xFFFFFF);
    EXPECT_EQ(RightEdge(53), 0xE0E0E0);
    EXPECT_EQ(RightEdge(62), 0x989898);
    EXPECT_EQ(RightEdge(63), Face);
}

TEST_F(MixTableTest, TheFirstShownTrackMovesTheRows)
{
    table->SetNbPistes(8);
    Name(4, "");
    table->SetSelectedPiste(4);
    struct Case
    {
        int First;
        int SelectedTop; // -1: the selected row is not shown
    };
    for (const Case c : {Case{4, 23}, Case{1, 83}, Case{5, -1}, Case{3, 43}}) {
        SCOPED_TRACE(c.First);
        table->SetPremNumPiste(c.First);
        EXPECT_EQ(table->PremNumPiste(), c.First);
        for (int top : {23, 43, 63, 83}) {
            EXPECT_EQ(RightEdge(top + 10), top == c.SelectedTop ? 0xE0E0E0 : Face) << "row at " << top;
            // Only track 4's row lacks a name.
            EXPECT_EQ(NameInk(top), top != c.SelectedTop) << "row at " << top;
        }
    }
}

TEST_F(MixTableTest, CountFirstAndSelectedTrackStayInRange)
{
    table->SetNbPistes(0);
    EXPECT_EQ(table->NbPistes(), 1);
    table->SetNbPistes(10);
    table->SetPremNumPiste(8);
    table->SetNbPistes(5);
    EXPECT_EQ(table->PremNumPiste(), 5);
    table->SetPremNumPiste(9);
    EXPECT_EQ(table->PremNumPiste(), 5);
    table->SetPremNumPiste(-3);
    EXPECT_EQ(table->PremNumPiste(), 1);
    table->SetSelectedPiste(12);
    EXPECT_EQ(table->SelectedPiste(), 5);
    table->SetSelectedPiste(0);
    EXPECT_EQ(table->SelectedPiste(), 1);
}

// A score of five tracks, "T1" to "T5", the cursor on track 3; track 2 on port 2, channel 5,
// effect channel 6, soloed.
class MixerGlueTest : public MixTableTest
{
protected:
    void SetUp() override
    {
        MixTableTest::SetUp();
        cPartition& score = *CurrentScore;
        for (int i = 0; i < 4; ++i)
            score.InitTrack(score.InsertTrackAfter(score.LastTrack()), false);
        for (int t = 1; t <= 5; ++t)
            score.Tracks[t]->Name = "T" + std::to_string(t);
        score.CursorTrackNumber = 3;
        cPiste& second = *score.Tracks[2];
        second.Port = 2;
        second.Channel = 5;
        second.EffectChannel = 6;
        second.Solo = 1;
        TChannelEntry& entry = score.Channels[1][4];
        entry.Instrument = 33;
        entry.Volume = 13;
        entry.Pan = 8;
        entry.Chorus = 2;
        entry.Reverb = 0;
        entry.Phaser = 16;
        entry.Tremolo = 1;
    }
    void TearDown() override
    {
        Affichage->ScrollBarV_Orchestre_Droite = nullptr;
        MixTableTest::TearDown();
    }
    // The mixer as some other score left it.
    void Spoil()
    {
        table->SetNbPistes(9);
        table->SetPremNumPiste(7);
        table->SetSelectedPiste(9);
        Name(2, "old");
    }
};

TEST_F(MixerGlueTest, RefreshTakesTheTracksAndTheOverviewsFirstRow)
{
    TScrollBar bar(nullptr);
    bar.SetKind(sbVertical);
    struct Case
    {
        const char* Name;
        bool HasBar, Enabled;
        int Position, First;
    };
    const Case cases[] = {
        {"no overview bar", false, false, 0, 1},
        {"bar disabled", true, false, 2, 1},
        {"bar enabled at 0", true, true, 0, 1},
        {"bar enabled at 2", true, true, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Spoil();
        bar.SetParams(c.Position, 0, 4);
        bar.SetEnabled(c.Enabled);
        Affichage->ScrollBarV_Orchestre_Droite = c.HasBar ? &bar : nullptr;

        RefreshMixerTable();

        EXPECT_EQ(table->NbPistes(), 5);
        EXPECT_EQ(table->PremNumPiste(), c.First);
        EXPECT_EQ(table->SelectedPiste(), 3);
        EXPECT_EQ(table->RowValues(2).NomPiste, "T2");
    }
}

TEST_F(MixerGlueTest, ARowTakesTheTrackAndItsChannelOnTheGaugeScale)
{
    RefreshMixerTable();
    const TFS_MixTable_Values_UnePiste& row = table->RowValues(2);
    EXPECT_EQ(row.NumPiste, 2);
    EXPECT_EQ(row.Solo, 1);
    EXPECT_EQ(row.Mute, 0);
    EXPECT_EQ(row.View, 1);
    EXPECT_EQ(row.Port, 2);
    EXPECT_EQ(row.Channel, 5);
    EXPECT_EQ(row.ChannelE, 6);
    EXPECT_EQ(row.Instrument, 33);
    EXPECT_EQ(row.Volume, 39);
    EXPECT_EQ(row.Pan, 24);
    EXPECT_EQ(row.Chorus, 6);
    EXPECT_EQ(row.Reverb, 0);
    EXPECT_EQ(row.Phaser, 48);
    EXPECT_EQ(row.Tremolo, 3);
}

TEST_F(MixerGlueTest, TheNameFieldRefillsTheNameAlone)
{
    RefreshMixerTable();
    cPiste& second = *CurrentScore->Tracks[2];
    second.Name = "Cello";
    second.Solo = 0;
    second.Port = 3;

    FillMixerRow(&second, MixTrackNameField);

    EXPECT_EQ(table->RowValues(2).NomPiste, "Cello");
    EXPECT_EQ(table->RowValues(2).Solo, 1);
    EXPECT_EQ(table->RowValues(2).Port, 2);
}

TEST_F(MixerGlueTest, TheCursorsTrackIsSelected)
{
    RefreshMixerTable();
    CurrentScore->CursorTrackNumber = 5;
    SelectCurrentTrackInMixer();
    EXPECT_EQ(table->SelectedPiste(), 5);
}

TEST_F(MixerGlueTest, WithoutARegisteredMixerNothingChanges)
{
    Spoil();
    SetMixerTable(nullptr);
    RefreshMixerTable();
    SelectCurrentTrackInMixer();
    FillMixerRow(CurrentScore->Tracks[2], MixAllFields);
    UpdateMixerVisibleColumns(10);
    SetMixerTable(table.get());
    EXPECT_EQ(table->NbPistes(), 9);
    EXPECT_EQ(table->SelectedPiste(), 9);
    EXPECT_EQ(table->RowValues(2).NomPiste, "old");
    EXPECT_EQ(table->VisibleMix(),
              (MixBit(mNumPiste) | MixBit(mView) | MixBit(mSoloMute) | MixBit(mNomPiste) | MixBit(mPort) |
               MixBit(mChannel) | MixBit(mChannelE) | MixBit(mInstrument) | MixBit(mVolume) | MixBit(mPan) |
               MixBit(mChorus) | MixBit(mReverb) | MixBit(mPhaser) | MixBit(mTremolo)));
}

TEST_F(MixTableTest, EachScrollStepHidesOneMoreColumnFromThePortOn)
{
    // The columns outside the scrolled run stay as they are: here without the view column.
    const TVisibleMix others = MixBit(mNumPiste) | MixBit(mSoloMute) | MixBit(mNomPiste);
    table->SetVisibleMix(others);
    const TVisibleMix levels = MixBit(mVolume) | MixBit(mPan) | MixBit(mChorus) | MixBit(mReverb) |
                               MixBit(mPhaser) | MixBit(mTremolo);
    struct Case
    {
        int Position;
        TVisibleMix Visible;
    };
    const Case cases[] = {
        {0, others | MixBit(mPort) | MixBit(mChannel) | MixBit(mChannelE) | MixBit(mInstrument) | levels},
        {3, others | MixBit(mInstrument) | levels},
        {10, others},
        {1, others | MixBit(mChannel) | MixBit(mChannelE) | MixBit(mInstrument) | levels},
        {9, others | MixBit(mTremolo)},
        {4, others | levels},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Position);
        UpdateMixerVisibleColumns(c.Position);
        EXPECT_EQ(table->VisibleMix(), c.Visible);
    }
}

} // namespace
