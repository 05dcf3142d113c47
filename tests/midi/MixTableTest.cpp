/*
 * Checks a mixer table that shows score tracks as strips of controls, and the free functions that
 * tie it to the current score. The fixtures build on each other: a bare registered table, then on
 * one branch a table whose events are recorded, on the other a five-track score, and on top of
 * that the engine, the menus and the real event handler. Data runs from tracks and channel entries
 * through RefreshMixerTable into row values and on to the strips; a control's change runs back
 * through OnMixActionIntercepted to HandleMixerEvent. The registered table is global state, so the
 * fixtures set it and clear it around each test.
 */
#include "midi/FS_Jauge.h"
#include "midi/FS_Mix1Piste.h"
#include "midi/FS_MixCheckBox.h"
#include "midi/FS_MixTable.h"
#include "midi/uTableMixage.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/SimulatedInput.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/StringList.h"
#include "render/uAffichage.h"
#include "score/Variables.h"
#include "score/uPartition.h"
#include "tests/midi/MidiFixture.h"
#include "tests/support/Translations.h"
#include "toolbars/TB2Item.h"
#include "tools/DlgInstruments.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// A mixer 200 x 110 pixels registered as the main window's: a 20-pixel header, then strips of 20
// from y 20, the fifth one cut at y 110.
class MixTableTest : public MidiFixture
{
protected:
    void SetUp() override
    {
        // The base fixture goes first. The registration at the end is what lets RefreshMixerTable
        // and the other free functions find this table, as they take no table argument.
        MidiFixture::SetUp();
        table = std::make_unique<TFS_MixTable>(nullptr);
        table->SetBounds(0, 0, 200, 110);
        SetMixerTable(table.get());
    }
    void TearDown() override
    {
        // Unregistered before it is destroyed, so that the global registration does not point at a
        // freed table while the base fixture is torn down.
        SetMixerTable(nullptr);
        table.reset();
        MidiFixture::TearDown();
    }

    // Gives one track its name through the same call that fills whole rows. The column argument
    // restricts the copy to the name, so the other fields of the default-built struct do not reach
    // the row.
    void Name(int track, const std::string& name)
    {
        TFS_MixTable_Values_UnePiste values;
        values.NomPiste = name;
        table->SetRowValues(track, values, mNomPiste);
    }
    std::unique_ptr<TFS_MixTable> table;
};

TEST_F(MixTableTest, StripsShowTheTracksFromTheFirstShownUnderTheHeader)
{
    table->SetNbPistes(6);
    const char* names[] = {"Lead", "Bass", "Keys", "", "Drums", "Pad"};
    for (int t = 1; t <= 6; ++t)
        Name(t, names[t - 1]);
    table->SetPremNumPiste(3);
    table->SetSelectedPiste(4);

    // Tracks 3 to 6 in strips at y 20, 40, 60 and 80; the table's 110 pixels would hold a fifth.
    ASSERT_EQ(table->StripCount(), 4);
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        const TFS_Mix1Piste& strip = *table->Strip(i);
        EXPECT_EQ(strip.Top(), i * 20);
        EXPECT_EQ(strip.Values().NumPiste, i + 2);
        // The array counts from 0 and strip 1 shows track 3, so strip i reads names[i + 1]: "Keys"
        // for strip 1, the empty name of track 4 for strip 2.
        EXPECT_EQ(strip.Values().NomPiste, names[i + 1]);
        // Selected track 4 with first shown track 3 lies in strip 4 - 3 + 1 = 2.
        EXPECT_EQ(strip.Selected(), i == 2);
    }
}

TEST_F(MixTableTest, TheFirstShownTrackMovesTheSelection)
{
    table->SetNbPistes(8);
    table->SetSelectedPiste(4);
    struct Case
    {
        int First;
        int SelectedStrip; // 0: the selected track is not shown
    };
    // The selection belongs to the track, not to the strip. With track 4 selected, first track 1
    // puts it in strip 4, and first track 5 scrolls it out of view; the last case then brings it
    // back in strip 2, which shows that it was kept while hidden.
    for (const Case c : {Case{4, 1}, Case{1, 4}, Case{5, 0}, Case{3, 2}}) {
        SCOPED_TRACE(c.First);
        table->SetPremNumPiste(c.First);
        EXPECT_EQ(table->PremNumPiste(), c.First);
        for (int i = 1; i <= table->StripCount(); ++i) {
            EXPECT_EQ(table->Strip(i)->Values().NumPiste, c.First + i - 1);
            EXPECT_EQ(table->Strip(i)->Selected(), i == c.SelectedStrip) << "strip " << i;
        }
    }
}

// The strip count is the smallest of three limits: 100, the strips that begin within the height
// below the header, and the tracks left from the first shown one. For height 138 and 10 tracks
// from track 8, the height allows 6 but only 10 - 8 + 1 = 3 tracks remain.
TEST_F(MixTableTest, TheHeightAndTheTracksLimitTheStrips)
{
    struct Case
    {
        int Height, Tracks, First, Strips;
    };
    const Case cases[] = {
        {20 + 150 * 20, 150, 1, 100}, // never more than 100
        {138, 10, 1, 6},              // Trunc(118 / 20) + 1
        {138, 10, 8, 3},              // tracks 8 to 10
        {10, 10, 1, 1},               // Trunc(-10 / 20) + 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Height);
        // The track count has to be set before the first shown track, which is held within that
        // count: with too few tracks, 8 would be cut down.
        table->SetNbPistes(c.Tracks);
        table->SetHeight(c.Height);
        table->SetPremNumPiste(c.First);
        EXPECT_EQ(table->StripCount(), c.Strips);
    }
}

// Tracks 2 and 5 on port 1, channel 3; track 4 on port 2, channel 3; the others elsewhere.
class MixTableEventsTest : public MixTableTest
{
protected:
    void SetUp() override
    {
        MixTableTest::SetUp();
        // Five tracks in a height of 200 all get a strip, Trunc(180 / 20) + 1 = 10 being more than
        // enough. With the first shown track at 1, strip numbers and track numbers are then the
        // same, which Gauge relies on.
        table->SetNbPistes(5);
        table->SetHeight(200);
        for (int t = 1; t <= 5; ++t) {
            TFS_MixTable_Values_UnePiste values;
            values.NumPiste = t;
            values.NomPiste = "T" + std::to_string(t);
            values.Port = t == 4 ? 2 : 1;
            // Tracks 1 and 3 get channels 6 and 8, away from the shared channel 3.
            values.Channel = t == 2 || t == 4 || t == 5 ? 3 : t + 5;
            // Track 5 alone has an effect channel that differs from its main one, so a match made
            // on the effect channel would miss it.
            values.ChannelE = t == 5 ? 9 : values.Channel;
            table->SetRowValues(t, values, mMixLine);
        }
        table->OnMixActionIntercepted = [this](TObject*, int32_t NumPiste, TMixList Qui, TMixActionQuoi Quoi,
                                               int32_t Valeur) {
            events.push_back({NumPiste, Qui, Quoi, Valeur});
        };
    }
    struct Event
    {
        int32_t NumPiste;
        TMixList Qui;
        TMixActionQuoi Quoi;
        int32_t Valeur;
        // Lets a test compare the whole list at once, which checks the number and the order of the
        // events as well as their contents.
        bool operator==(const Event&) const = default;
    };
    // Takes a track number as a strip number, which holds only while track 1 is the first shown
    // and all tracks have a strip. The cast is unchecked, so the column must be one whose control
    // is a gauge.
    TFS_Jauge& Gauge(int track, TMixList column)
    {
        return *static_cast<TFS_Jauge*>(table->Strip(track)->ColumnControl(column));
    }
    std::vector<Event> events;
};

TEST_F(MixTableEventsTest, AChannelValueReachesTheTracksOfThatChannelAndIsReportedOnce)
{
    // Setting the position of a gauge raises the event as a user's move would. The table itself
    // carries the value to the other rows of that port and channel, since the handler here only
    // records.
    Gauge(2, mVolume).SetPosition(30);

    EXPECT_EQ(events, (std::vector<Event>{{2, mVolume, maNouvelleValeur, 30}}));
    EXPECT_EQ(table->RowValues(2).Volume, 30);
    EXPECT_EQ(table->RowValues(5).Volume, 30) << "same port and main channel, whatever the effect channel";
    EXPECT_EQ(Gauge(5, mVolume).Position(), 30);
    // SetUp gave no volume, so 39 is the value a row starts with and shows that this one was left
    // alone.
    EXPECT_EQ(table->RowValues(4).Volume, 39) << "channel 3 of another port";
    EXPECT_EQ(table->RowValues(3).Volume, 39);
}

TEST_F(MixTableEventsTest, FillingTheRowsReportsNothing)
{
    TFS_MixTable_Values_UnePiste values;
    values.NumPiste = 2;
    values.Solo = 1;
    values.Volume = 12;
    values.Instrument = 70;
    table->SetRowValues(2, values, mMixLine);
    // The struct still holds instrument 70 and volume 12 from the row before. A copy wider than
    // the pan column would put 70 into row 5 in place of its starting 24.
    table->SetRowValues(5, values, mPan);

    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Gauge(2, mVolume).Position(), 12);
    EXPECT_EQ(table->Strip(2)->Values().Solo, 1);
    EXPECT_EQ(table->RowValues(5).Instrument, 24) << "only the pan was given";
}

TEST_F(MixTableEventsTest, AVolumeTitleClickNarrowsTheVolumeGaugesAndBack)
{
    TLabel& title = *table->Title(9);
    EXPECT_EQ(title.Caption(), "Volume");
    // The width changes on the press, before the button is released. Once the caption is
    // shortened, the hint carries the full word.
    SimulateMouse(title, maDown, mbLeft, 0, Point(2, 2));
    EXPECT_EQ(table->ExtendedViewJauges() & JaugeBit(jVolume), 0u);
    EXPECT_FALSE(Gauge(1, mVolume).ExtendedView());
    EXPECT_EQ(title.Caption(), "Vol");
    EXPECT_EQ(title.Hint(), "Volume");
    // The release ends the first click, so that the next press counts as a new one and widens the
    // gauges again.
    SimulateMouse(title, maUp, mbLeft, 0, Point(2, 2));
    SimulateMouse(title, maDown, mbLeft, 0, Point(2, 2));
    EXPECT_TRUE(Gauge(1, mVolume).ExtendedView());
    EXPECT_EQ(title.Caption(), "Volume");
}

// The headings of the narrow gauges stand apart in their columns, and the instrument column grows
// to the longest name of the lists, its heading with it, and back to its own width.
TEST_F(MixTableTest, HeadingsAndInstrumentNamesShowWhole)
{
    table->SetNbPistes(2);
    // Only the instrument, volume and pan gauges are wide here, so the titles tagged 11 to 14
    // belong to narrow columns and carry three-letter captions.
    table->SetExtendedViewJauges(JaugeBit(jInstrument) | JaugeBit(jVolume) | JaugeBit(jPan));
    // Text widths are measured on a separate bitmap. The comparisons hold only while this font
    // name and size match those the table draws with.
    TBitmap measure;
    TFont& font = measure.Canvas().Font();
    font.SetName("MS Sans Serif");
    font.SetSize(8);
    for (int tag = 11; tag <= 14; ++tag) {
        const TLabel& title = *table->Title(tag);
        SCOPED_TRACE(title.Caption());
        EXPECT_EQ(title.Caption().size(), 3u);
        // The 4 pixels are the gap that keeps neighbouring headings from running together.
        EXPECT_LE(measure.Canvas().TextWidth(title.Caption()), title.Width() - 4);
    }

    TStringList longNames;
    TStringList shortNames;
    for (int i = 0; i < 128; ++i) {
        // The long name sits at program 24, the instrument a row starts with, so the strips show
        // it as soon as the list is given.
        longNames.Add(std::to_string(i) + (i == 24 ? " - Acoustic Guitar (nylon) and more" : " - Piano"));
        shortNames.Add(std::to_string(i) + " - Piano");
    }
    const TControl& instrument = *table->Strip(1)->ColumnControl(mInstrument);
    const TLabel& heading = *table->Title(8);
    table->SetPatchList(1, &longNames);
    // The labels begin with a space, which counts toward the width the column needs.
    EXPECT_GE(instrument.Width(), measure.Canvas().TextWidth(" 24 - Acoustic Guitar (nylon) and more"));
    EXPECT_EQ(heading.Left(), instrument.Left());
    EXPECT_EQ(heading.Width(), instrument.Width());
    // The columns to the right have to move along when this one grows, or the volume gauge would
    // lie over the instrument label.
    EXPECT_GT(table->Strip(1)->ColumnControl(mVolume)->Left(), instrument.Left() + instrument.Width());
    table->SetPatchList(1, &shortNames);
    EXPECT_EQ(instrument.Width(), 140);
    EXPECT_EQ(heading.Width(), 140);
}

TEST_F(MixTableTest, AnotherLanguageShowsAtOnceInTheInstrumentLabels)
{
    // SetTranslatedTexts changes this global word, so it is saved here and put back at the end for
    // the tests that follow.
    const std::string drumsBefore = MixTextDrums;
    table->SetNbPistes(2);
    TFS_MixTable_Values_UnePiste drums;
    drums.NumPiste = 1;
    drums.Drum = 1;
    drums.Instrument = 30;
    table->SetRowValues(1, drums, mMixLine);
    const TControl& instrument = *table->Strip(1)->ColumnControl(mInstrument);
    // The 26th text is the drum tracks' word.
    std::vector<std::string> texts(26);
    for (const char* word : {"Kit", "Batterie"}) {
        texts[25] = word;
        table->SetTranslatedTexts(texts);
        // No row is refilled between the two languages: the table has to rebuild the labels
        // itself. The label joins the number, the drum word and the number again, as in " 30 - Kit
        // 30".
        EXPECT_EQ(instrument.Caption(), std::string(" 30 - ") + word + " 30");
    }
    MixTextDrums = drumsBefore;
}

// The name column follows the longest name, but not below the width of its own title plus 4
// pixels. One letter and an empty name leave the title as the limit.
TEST_F(MixTableTest, ShortNamesLeaveTheNameTitleWhole)
{
    table->SetNbPistes(2);
    Name(1, "A");
    Name(2, "");
    TBitmap measure;
    TFont& font = measure.Canvas().Font();
    font.SetName("MS Sans Serif");
    font.SetSize(8);
    const TLabel& title = *table->Title(4);
    EXPECT_EQ(title.Caption(), "Name");
    EXPECT_LE(measure.Canvas().TextWidth("Name"), title.Width() - 4);
    EXPECT_EQ(title.Width(), table->Strip(1)->ColumnControl(mNomPiste)->Width());
}

// The track count is held to 1 to 256, and the first shown and selected tracks to 1 up to the
// count. Lowering the count applies the limit again: first track 8 of 10 becomes 5 once only five
// tracks are left.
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
    table->SetNbPistes(300);
    EXPECT_EQ(table->NbPistes(), 256);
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
        // The base score already holds one track, so four insertions after the last make five.
        // Tracks are numbered from 1.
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
        // Channels counts from 0 in both indexes, so [1][4] is port 2, channel 5, the main channel
        // of track 2. The levels below are stored on a scale a third as fine as that of the
        // gauges.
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
        // The scroll bars are local to the test bodies and gone by now, so the pointer is cleared
        // before anything else is torn down.
        Affichage->ScrollBarV_Orchestre_Droite = nullptr;
        MixTableTest::TearDown();
    }
    // The mixer as some other score left it.
    void Spoil()
    {
        // The count comes first, because 7 and 9 would otherwise be cut to the old count. Each
        // value differs from what a refresh should give (5 tracks, first 1 or 3, track 3 selected,
        // name "T2"), so a step left out would show.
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
    // The bar counts rows from 0 and the mixer counts tracks from 1, so position 2 gives first
    // track 3. A disabled bar is ignored whatever its position: at 2 it still gives 1.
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

// A refresh leaves a mixer that already shows every row as it is; after each change in turn, the
// mixer shows what one filled afresh shows.
TEST_F(MixerGlueTest, ARefreshShowsWhatAFreshMixerShows)
{
    TScrollBar bar(nullptr);
    bar.SetKind(sbVertical);
    cPartition& score = *CurrentScore;
    struct Case
    {
        const char* Name;
        void (*Change)(cPartition&, TScrollBar&);
    };
    // The changes pile up, since nothing is undone between the cases. The score goes from five
    // tracks to four and back to five, and the case that replaces the last track works on the one
    // just added.
    const Case cases[] = {
        {"nothing", [](cPartition&, TScrollBar&) {}},
        {"a name", [](cPartition& s, TScrollBar&) { s.Tracks[4]->Name = "Horn"; }},
        {"the level of track 2's channel", [](cPartition& s, TScrollBar&) { s.Channels[1][4].Volume = 5; }},
        {"track 2's channel", [](cPartition& s, TScrollBar&) { s.Tracks[2]->Channel = 6; }},
        {"the last track removed", [](cPartition& s, TScrollBar&) { s.DeleteTrack(s.Tracks[5]); }},
        {"a track added",
         [](cPartition& s, TScrollBar&) { s.InitTrack(s.InsertTrackAfter(s.LastTrack()), false); }},
        // An undo gives back copies of the tracks, whose rows are the same.
        {"the last track replaced by its like",
         [](cPartition& s, TScrollBar&) {
             // The name is read before the track is deleted, as the new track has to bear it for
             // its row to come out the same.
             const std::string name = s.Tracks[5]->Name;
             s.DeleteTrack(s.Tracks[5]);
             cPiste* like = s.InsertTrackAfter(s.LastTrack());
             s.InitTrack(like, false);
             like->Name = name;
         }},
        {"the overview scrolled",
         [](cPartition&, TScrollBar& b) {
             b.SetParams(2, 0, 4);
             b.SetEnabled(true);
         }},
    };
    Affichage->ScrollBarV_Orchestre_Droite = &bar;
    // The bar stays disabled until the last case enables it, so scrolling plays no part in the
    // earlier ones.
    bar.SetEnabled(false);
    // Fills the mixer once, so that each refresh in the loop meets rows already shown and has to
    // find what changed.
    RefreshMixerTable();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Change(score, bar);
        RefreshMixerTable();
        // The same bounds as the fixture's table, as the height decides the strip count that is
        // compared below.
        TFS_MixTable fresh(nullptr);
        fresh.SetBounds(0, 0, 200, 110);
        SetMixerTable(&fresh);
        RefreshMixerTable();
        // The fixture's table is registered again before the fresh one goes out of scope at the
        // end of this pass.
        SetMixerTable(table.get());

        // A mismatch stops the test here, because the loop below reads the rows of both tables up
        // to this count.
        ASSERT_EQ(table->NbPistes(), fresh.NbPistes());
        EXPECT_EQ(table->PremNumPiste(), fresh.PremNumPiste());
        EXPECT_EQ(table->SelectedPiste(), fresh.SelectedPiste());
        for (int t = 1; t <= fresh.NbPistes(); ++t) {
            SCOPED_TRACE(t);
            EXPECT_TRUE(table->RowValues(t) == fresh.RowValues(t));
            // A replaced track has equal row values but is another object, so comparing the rows
            // would not reveal a reference to the deleted one. This compares the pointers
            // themselves.
            EXPECT_EQ(table->TrackRefs[std::size_t(t)], score.Tracks[t]);
        }
        ASSERT_EQ(table->StripCount(), fresh.StripCount());
        for (int strip = 1; strip <= fresh.StripCount(); ++strip)
            EXPECT_TRUE(table->Strip(strip)->Values() == fresh.Strip(strip)->Values()) << "strip " << strip;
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
    // The gauges show three steps for each stored level: 13 becomes 39, pan 8 becomes 24 and
    // phaser 16 becomes 48. The instrument number is taken as it is.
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

    // Solo and port changed as well, but the field argument lets only the name through; the row
    // keeps solo 1 and port 2 from the refresh.
    FillMixerRow(&second, MixTrackNameField);

    EXPECT_EQ(table->RowValues(2).NomPiste, "Cello");
    EXPECT_EQ(table->RowValues(2).Solo, 1);
    EXPECT_EQ(table->RowValues(2).Port, 2);
}

TEST_F(MixerGlueTest, TheCursorsTrackIsSelected)
{
    RefreshMixerTable();
    CurrentScore->CursorTrackNumber = 5;
    // Moving the score's cursor does not reach the mixer by itself; this call carries it over.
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
    // On a registered table, position 10 would hide the ten columns from the port on. The full set
    // checked at the end shows that the call did nothing.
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

// The glue acting on the mixer's events, with the engine and the mixer's menus: tracks 1 and 4 on
// port 1, channels 3 and 4 (effect channel 4 for track 1); track 3 on port 1, channel 1; track 5 on
// port 3, channel 7; track 2 as above.
class MixerEventsTest : public MixerGlueTest
{
protected:
    void SetUp() override
    {
        MixerGlueTest::SetUp();
        SetTranslation("Gene-Libre", "Free");
        SetTranslation("Gene-LieAvec", "Linked with %s");
        // The escaped bytes are the UTF-8 form of an accented letter. Neither letter that follows
        // an escape is a hexadecimal digit, so the escape ends where it should.
        SetTranslation("Gene-R\xC3\xA9serv\xC3\xA9Par", "Reserved by %s");
        SetTranslation("Gene-PisteBattUniquement", "Drums only");
        SetTranslation("Gene-DrumKit", "Kit");
        CreateEngine();
        table->SetHeight(200);
        table->OnMixActionIntercepted = [](TObject*, int32_t NumPiste, TMixList Qui, TMixActionQuoi Quoi,
                                           int32_t Valeur) { HandleMixerEvent(NumPiste, Qui, Quoi, Valeur); };
        CreateMixerPopups(owner);
        cPartition& score = *CurrentScore;
        // Each entry holds port, main channel and effect channel. The empty first one fills index
        // 0, as tracks count from 1.
        const int channels[6][3] = {{}, {1, 3, 4}, {2, 5, 6}, {1, 1, 1}, {1, 3, 3}, {3, 7, 7}};
        for (int t = 1; t <= 5; ++t) {
            score.Tracks[t]->Port = channels[t][0];
            score.Tracks[t]->Channel = channels[t][1];
            score.Tracks[t]->EffectChannel = channels[t][2];
        }
        RefreshMixerTable();
        // Cleared last, so that a test sees only the changes it makes itself.
        score.Modified = 0;
    }
    void TearDown() override
    {
        // A responder can hold references to a test's local variables, so it is dropped before the
        // rest is taken down.
        SetModalResponder({});
        MixerGlueTest::TearDown();
    }
    // Takes port and channel numbers counted from 1, as the tracks hold them, and shifts both to
    // the table's indexes from 0.
    TChannelEntry& Entry(int port, int channel) { return CurrentScore->Channels[port - 1][channel - 1]; }
    // Channel 1 is found at GetItem(2), so the numbered entries start one place further on than
    // their numbers. The port menu is read with the same shift.
    TTBCustomItem& Item(TTBPopupMenu* menu, int channel) { return *menu->Items()->GetItem(channel + 1); }

    TComponent owner{nullptr};
};

TEST_F(MixerEventsTest, ALevelIsStoredInBothEntriesOnlyWhenItsLevelChanges)
{
    struct Case
    {
        TMixList Qui;
        int Position;
        // A pointer to the member lets one loop check several levels without a branch for each.
        uint8_t TChannelEntry::*Level;
        int Stored; // the level before and, unless it changes, after
        int Expected;
    };
    const Case cases[] = {
        {mVolume, 40, &TChannelEntry::Volume, 13, 13}, // Round(40 / 3) = 13
        {mVolume, 41, &TChannelEntry::Volume, 13, 14},
        {mPan, 18, &TChannelEntry::Pan, 2, 6},
        {mTremolo, 48, &TChannelEntry::Tremolo, 1, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Position);
        // Track 2 has main channel 5 and effect channel 6, and both entries start from the same
        // level. Position 41 gives Round(41 / 3) = 14 and is stored in both; position 40 gives the
        // 13 already there, so the score is not marked as modified.
        Entry(2, 5).*c.Level = uint8_t(c.Stored);
        Entry(2, 6).*c.Level = uint8_t(c.Stored);
        CurrentScore->Modified = 0;
        HandleMixerEvent(2, c.Qui, maNouvelleValeur, c.Position);
        EXPECT_EQ(Entry(2, 5).*c.Level, c.Expected);
        EXPECT_EQ(Entry(2, 6).*c.Level, c.Expected);
        EXPECT_EQ(CurrentScore->Modified != 0, c.Expected != c.Stored);
    }
}

TEST_F(MixerEventsTest, SoloAndMuteClearEachOtherWithoutASecondEvent)
{
    int events = 0;
    // Replaces the fixture's handler with one that counts before passing the event on. When the
    // glue clears the opposite box, that must not come back as an event, so two clicks give
    // exactly two.
    table->OnMixActionIntercepted = [&events](TObject*, int32_t NumPiste, TMixList Qui, TMixActionQuoi Quoi,
                                              int32_t Valeur) {
        ++events;
        HandleMixerEvent(NumPiste, Qui, Quoi, Valeur);
    };
    cPiste& second = *CurrentScore->Tracks[2];
    auto& mute = *static_cast<TFS_MixCheckBox*>(table->Strip(2)->ColumnControl(mMute));
    auto& solo = *static_cast<TFS_MixCheckBox*>(table->Strip(2)->ColumnControl(mSolo));
    mute.SetChecked(true);
    EXPECT_EQ(second.Mute, 1);
    EXPECT_EQ(second.Solo, 0);
    EXPECT_FALSE(solo.Checked());
    EXPECT_EQ(table->RowValues(2).Solo, 0);
    solo.SetChecked(true);
    EXPECT_EQ(second.Solo, 1);
    EXPECT_EQ(second.Mute, 0);
    EXPECT_FALSE(mute.Checked());
    EXPECT_EQ(events, 2);
    // Solo and mute do not mark the score as modified, unlike a level that changes.
    EXPECT_EQ(CurrentScore->Modified, 0);
}

TEST_F(MixerEventsTest, TheChannelMenusMarkLinkedAndReservedChannels)
{
    // Track 4 would share port 1, channel 3 with track 1. Moved to another port, it leaves track 1
    // as the only one to be named there.
    CurrentScore->Tracks[4]->Port = 4;
    // One click on track 3's channel cell fills both menus. A main channel used by another track
    // can be joined, but its effect channel cannot; for the effect menu, both of them are
    // reserved.
    HandleMixerEvent(3, mChannel, maClicGauche, 0);
    TTBPopupMenu* mainMenu = table->Popup_Channel();
    TTBPopupMenu* effectMenu = table->Popup_ChannelE();
    struct Case
    {
        int Channel;
        const char* Main;
        bool MainEnabled, MainChecked;
        const char* Effect;
        bool EffectEnabled;
    };
    const Case cases[] = {
        {1, "01 - Free", true, true, "01 - Free", true},
        {3, "03 - Linked with T1", true, false, "03 - Reserved by T1", false},
        {4, "04 - Reserved by T1", false, false, "04 - Reserved by T1", false},
        {7, "07 - Free", true, false, "07 - Free", true}, // track 5 is on another port
        {10, "10 - Drums only", false, false, "10 - Drums only", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Channel);
        EXPECT_EQ(Item(mainMenu, c.Channel).Caption(), c.Main);
        EXPECT_EQ(Item(mainMenu, c.Channel).Enabled(), c.MainEnabled);
        EXPECT_EQ(Item(mainMenu, c.Channel).Checked(), c.MainChecked);
        EXPECT_EQ(Item(effectMenu, c.Channel).Caption(), c.Effect);
        EXPECT_EQ(Item(effectMenu, c.Channel).Enabled(), c.EffectEnabled);
        EXPECT_EQ(Item(effectMenu, c.Channel).Checked(), c.Channel == 1);
    }

    // Joining track 1's main channel brings its effect channel along.
    SetCurrentTrackChannel(3);
    EXPECT_EQ(CurrentScore->Tracks[3]->Channel, 3);
    EXPECT_EQ(CurrentScore->Tracks[3]->EffectChannel, 4);
    EXPECT_EQ(table->RowValues(3).ChannelE, 4);
}

TEST_F(MixerEventsTest, ADrumTrackHasChannelTenAloneAndTheOthersNeverHaveIt)
{
    for (const bool drum : {true, false}) {
        SCOPED_TRACE(drum);
        CurrentScore->Tracks[5]->Drum = drum;
        // Track 5 is alone on port 3, so no channel is reserved by another track and only the drum
        // rule decides: channel 10 alone for drums, the other fifteen otherwise.
        HandleMixerEvent(5, mChannelE, maClicGauche, 0);
        for (int c = 1; c <= 16; ++c) {
            EXPECT_EQ(Item(table->Popup_Channel(), c).Enabled(), drum == (c == 10)) << c;
            EXPECT_EQ(Item(table->Popup_ChannelE(), c).Enabled(), drum == (c == 10)) << c;
        }
    }
}

TEST_F(MixerEventsTest, APortMoveCarriesTheSoundOnlyToAFreeChannel)
{
    // Track 2 to port 3, where channel 5 is free: its instrument and levels go along, to both channels.
    HandleMixerEvent(2, mPort, maClicGauche, 0);
    EXPECT_FALSE(Item(table->Popup_Port(), 1).Checked());
    EXPECT_TRUE(Item(table->Popup_Port(), 2).Checked());
    // The score's cursor was put on track 3, yet the move lands on track 2: the click decides
    // which track the SetCurrentTrack functions act on.
    SetCurrentTrackPort(3);
    cPiste& second = *CurrentScore->Tracks[2];
    EXPECT_EQ(second.Port, 3);
    // Only the entry of port 2, channel 5 was given these values, so the effect channel's entry is
    // filled from the main channel's sound too.
    for (int channel : {5, 6}) {
        EXPECT_EQ(Entry(3, channel).Instrument, 33) << channel;
        EXPECT_EQ(Entry(3, channel).Volume, 13) << channel;
        EXPECT_EQ(Entry(3, channel).Phaser, 16) << channel;
    }
    EXPECT_EQ(table->RowValues(2).Port, 3);
    EXPECT_EQ(CurrentScore->Modified, 1);

    // Onto track 5's channel 7 of port 3: the track takes that channel's sound and effect channel.
    Entry(3, 7).Instrument = 90;
    CurrentScore->Tracks[5]->EffectChannel = 8;
    HandleMixerEvent(2, mChannel, maClicGauche, 0);
    SetCurrentTrackChannel(7);
    // Channel 7 was already in use, so its 90 stays and is not overwritten by the 33 that track 2
    // brought along.
    EXPECT_EQ(Entry(3, 7).Instrument, 90);
    EXPECT_EQ(second.EffectChannel, 8);
    EXPECT_EQ(table->RowValues(2).Instrument, 90);
}

TEST_F(MixerEventsTest, AnEffectChannelIsSharedByTheTracksOfTheMainChannel)
{
    // Put on port 1, channel 3, the main channel of both tracks 1 and 4, so that the copy to the
    // new effect channel can be recognised.
    Entry(1, 3).Instrument = 61;
    HandleMixerEvent(4, mChannelE, maClicGauche, 0);
    SetCurrentTrackEffectChannel(9);
    for (int t : {1, 4}) {
        EXPECT_EQ(CurrentScore->Tracks[t]->EffectChannel, 9) << t;
        EXPECT_EQ(table->RowValues(t).ChannelE, 9) << t;
    }
    // Track 3 is on the same port but has main channel 1, so its effect channel stays.
    EXPECT_EQ(CurrentScore->Tracks[3]->EffectChannel, 1);
    EXPECT_EQ(Entry(1, 9).Instrument, 61);
}

TEST_F(MixerEventsTest, TheChooserPutsBackTheInstrumentUnlessOneWasChosen)
{
    // Both of the track's entries start at 33, so the checks after the dialog can tell that each
    // one was put back.
    Entry(2, 6).Instrument = 33;
    struct Case
    {
        const char* Name;
        TModalResult Answer;
    };
    // OK without an instrument chosen (a family node, or nothing) counts as a cancel.
    for (const Case c : {Case{"cancel", mrCancel}, Case{"OK without an instrument", mrOk}}) {
        SCOPED_TRACE(c.Name);
        // Answers in the user's place when the chooser opens. The cast to a reference throws if
        // some other form is shown.
        SetModalResponder([&](TForm& form) {
            auto& chooser = dynamic_cast<TFInstruments&>(form);
            EXPECT_EQ(chooser.Track, CurrentScore->Tracks[2]);
            EXPECT_NE(chooser.List2->Selected(), nullptr) << "the current instrument is selected";
            EXPECT_EQ(chooser.SelectedInstrument(), 33);
            // Leaves the dialog with nothing chosen, so even an OK has no instrument to apply and
            // the earlier one must return.
            chooser.List2->SetSelected(nullptr);
            // Browsing sounds each instrument in the channel table.
            Entry(2, 5).Instrument = 50;
            Entry(2, 6).Instrument = 50;
            chooser.OkFlag = c.Answer == mrOk;
            return c.Answer;
        });
        HandleMixerEvent(2, mInstrument, maClicGauche, 0);
        EXPECT_EQ(Entry(2, 5).Instrument, 33);
        EXPECT_EQ(Entry(2, 6).Instrument, 33);
        EXPECT_EQ(table->RowValues(2).Instrument, 33);
        EXPECT_EQ(CurrentScore->Modified, 0);
    }
}

TEST_F(MixerEventsTest, TheChooserOffersFamiliesOnGeneralMidiAFlatListElseAndKitsOnDrums)
{
    // Unlike Channels, OutPorts is indexed by the port number itself: 2 for track 2's port.
    cPatchInstrument& patch = Midi->OutPorts[2].Patch;
    patch.Lines.Clear();
    for (int n = 0; n < 128; ++n)
        patch.Lines.Add(std::to_string(n) + " - sound " + std::to_string(n));
    cPiste& second = *CurrentScore->Tracks[2];

    patch.Name = "General MIDI";
    std::vector<TChooserNode> nodes = ChooserNodes(second);
    // The 128 programs fall into 16 families of 8. Family 3 begins at program 3 * 8 = 24, and the
    // last child of family 15 is 15 * 8 + 7 = 127.
    ASSERT_EQ(nodes.size(), 16u);
    EXPECT_EQ(nodes[3].Text, "Guitars");
    EXPECT_EQ(nodes[3].Program, -1);
    ASSERT_EQ(nodes[3].Children.size(), 8u);
    EXPECT_EQ(nodes[3].Children[0].Text, "24 - sound 24");
    EXPECT_EQ(nodes[15].Children[7].Text, "127 - sound 127");
    TTreeView tree(nullptr);
    FillChooserTree(tree, nullptr, nodes, 26);
    ASSERT_NE(tree.Selected(), nullptr);
    EXPECT_EQ(tree.Selected()->Text(), "26 - sound 26");
    EXPECT_EQ(tree.Selected()->Parent()->Text(), "Guitars");
    TTreeView none(nullptr);
    // A family carries program -1 as well, so a search that compared numbers alone would select
    // the first family here.
    FillChooserTree(none, nullptr, nodes, -1);
    EXPECT_EQ(none.Selected(), nullptr) << "a family is never selected";

    patch.Name = "Synth";
    // Programs 0 to 126 remain. Under a name other than General MIDI they come as one flat list
    // without children.
    patch.Lines.Delete(127);
    nodes = ChooserNodes(second);
    ASSERT_EQ(nodes.size(), 127u) << "the programs the file lacks are left out";
    EXPECT_EQ(nodes[40].Text, "40 - sound 40");
    EXPECT_TRUE(nodes[40].Children.empty());

    second.Drum = 1;
    // Drum kits do not depend on the patch lines: all 128 are offered although the list now has
    // 127, each text built from the translated word and its number.
    nodes = ChooserNodes(second);
    ASSERT_EQ(nodes.size(), 128u);
    EXPECT_EQ(nodes[35].Text, "35 - Kit 35");
    EXPECT_EQ(nodes[35].Program, 35);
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
    // The run goes from port through channel, effect channel, instrument and volume to tremolo,
    // ten columns in all, and position n hides the first n. Position 3 leaves the instrument and
    // the levels, 9 only the tremolo. The positions jump back and forth, so columns hidden by one
    // step must also return.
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
