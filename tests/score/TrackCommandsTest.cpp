#include "EntryFixture.h"
#include "dialogs/DlgPartitionProprietes.h"
#include "dialogs/DlgPisteInserer.h"
#include "dialogs/DlgPisteProprietes.h"
#include "dialogs/DlgPisteProprietesBat.h"
#include "dialogs/uBoutonsRadio.h"
#include "score/uFichierFST.h"
#include "shell/DlgMyMsg.h"
#include "shell/uTraduction.h"

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

class LyricsTest : public EntryFixture
{
protected:
    // Two bars of one track: bar 1 holds a tied-only beat and two played beats, bar 2 a played beat, a
    // rest and a beat of a dead note. Every slot of lyric line 2 holds "old" and line 1 holds "keep".
    void SetUp() override
    {
        EntryFixture::SetUp();
        Prepare();
    }

    void Prepare()
    {
        MakeGrid(2, 1);
        cMesure::ClearCell(Score().CellAt(1, 1));
        cMesure::ClearCell(Score().CellAt(2, 1));
        Play(*AddBeat(1, 1, 0, 1), 1, 0, nkTied);
        Play(*AddBeat(1, 1, 0, 1), 1, 3);
        Play(*AddBeat(1, 1, 0, 1), 2, 5);
        Play(*AddBeat(2, 1, 0, 1), 1, 7);
        AddBeat(2, 1, 0, 2);
        Play(*AddBeat(2, 1, 0, 1), 3, 0, nkDead);
        for (int bar = 1; bar <= 2; ++bar) {
            for (int beat = 1; beat <= 3; ++beat) {
                BeatAt(bar, 1, beat).SetLyric(1, "keep");
                BeatAt(bar, 1, beat).SetLyric(2, "old");
            }
        }
    }

    std::array<std::string, 6> Line2()
    {
        std::array<std::string, 6> slots;
        for (int i = 0; i < 6; ++i) {
            slots[i] = BeatAt(i / 3 + 1, 1, i % 3 + 1).Lyric(2);
        }
        return slots;
    }
};

struct TLyricCase
{
    const char* Text;
    int StartBar;
    std::array<std::string, 6> Slots; // bar 1 beats 1..3 (tied, played, played), bar 2 (played, rest, dead)
};

TEST_F(LyricsTest, SpreadsOneSyllablePerPlayedBeat)
{
    const TLyricCase cases[] = {
        // The tied-only beat keeps its slot; the text runs out in bar 2, whose later beats are cleared.
        {"hel-lo world", 1, {"old", "hel-", "lo", "world", "", ""}},
        // Two blanks leave a played beat without a syllable.
        {"a  b", 1, {"old", "a", "", "b", "", ""}},
        // The blank left where the bracketed part was removed gives an empty syllable too.
        {"[Intro] la", 1, {"old", "", "la", "", "", ""}},
        {"[unclosed x", 1, {"old", "unclosed", "x", "", "", ""}},
        // Empty lines and leading line breaks give no syllables; a line break separates.
        {"\r\n\r\none\r\n\r\n\r\ntwo", 1, {"old", "one", "two", "", "", ""}},
        // A hyphen alone is no syllable; the rest inside the lyric keeps its slot, a dead note is played.
        {"a - b", 1, {"old", "a", "", "", "old", "b"}},
        // What does not fit on the track is dropped.
        {"a b c d e", 1, {"old", "a", "b", "c", "old", "d"}},
        // The bars before the start bar are cleared; a start bar beyond the score counts as bar 1.
        {"la", 2, {"", "", "", "la", "", ""}},
        {"la", 3, {"old", "la", "", "", "", ""}},
        // Blanks only: every slot from the start bar on is cleared.
        {"  ", 1, {"", "", "", "", "", ""}},
    };
    for (const TLyricCase& c : cases) {
        SCOPED_TRACE(c.Text);
        Prepare();
        Score().ApplyLyrics(c.Text, 1, c.StartBar, 2);
        EXPECT_EQ(Line2(), c.Slots);
        EXPECT_EQ(BeatAt(1, 1, 2).Lyric(1), "keep");
        EXPECT_EQ(Screen->Cursor(), crDefault);
    }
}

TEST_F(LyricsTest, ClearLyricsEmptiesEveryLineOfTheTrackOnly)
{
    MakeGrid(2, 2);
    BeatAt(1, 2, 1).SetLyric(4, "other");
    Score().ClearLyrics(1);
    for (int bar = 1; bar <= 2; ++bar) {
        for (int beat = 1; beat <= 3; ++beat) {
            for (int line = 1; line <= cAccord::LyricLines; ++line) {
                EXPECT_EQ(BeatAt(bar, 1, beat).Lyric(line), "");
            }
        }
    }
    EXPECT_EQ(BeatAt(1, 2, 1).Lyric(4), "other");
}

TEST_F(LyricsTest, OpeningAScoreSpreadsItsStoredLyricLines)
{
    cInformations& info = *Score().Informations;
    info.LyricsTrack = 1;
    info.Lyrics[0] = {2, "sing"};
    info.Lyrics[1] = {1, "one two"};
    BeatAt(2, 1, 3).SetLyric(5, "gone");
    Score().AfterLoad();
    EXPECT_EQ(BeatAt(2, 1, 1).Lyric(1), "sing");
    EXPECT_EQ(BeatAt(1, 1, 2).Lyric(1), "");
    EXPECT_EQ(Line2(), (std::array<std::string, 6>{"old", "one", "two", "", "", ""}));
    // Lines left empty clear their slots.
    EXPECT_EQ(BeatAt(2, 1, 3).Lyric(5), "");

    // A lyrics track the score does not have leaves the beats as they are.
    Prepare();
    info.LyricsTrack = 2;
    info.Lyrics[1] = {1, "one two"};
    Score().AfterLoad();
    EXPECT_EQ(BeatAt(1, 1, 2).Lyric(2), "old");
}

} // namespace

namespace {

// The track commands with their dialogs answered in turn by the test's answers.
class TrackCommandsTest : public EntryFixture
{
protected:
    using TAnswer = std::function<TModalResult(TForm&)>;

    // Each dialog shown takes the next answer; a dialog past them fails the test.
    void Answer(std::vector<TAnswer> answers)
    {
        Answers = std::move(answers);
        Shown = 0;
        SetModalResponder([this](TForm& form) {
            if (Shown >= Answers.size()) {
                ADD_FAILURE() << "unexpected dialog " << form.Caption();
                return mrCancel;
            }
            return Answers[Shown++](form);
        });
    }

    template <class Dialog> static TAnswer With(std::function<TModalResult(Dialog&)> answer)
    {
        return [answer](TForm& form) {
            auto* dialog = dynamic_cast<Dialog*>(&form);
            if (!dialog) {
                ADD_FAILURE() << "another dialog than expected: " << form.Caption();
                return mrCancel;
            }
            return answer(*dialog);
        };
    }
    static TAnswer Box(TModalResult answer, std::string* text = nullptr)
    {
        return With<TFMyMsg>([answer, text](TFMyMsg& box) {
            if (text) {
                *text = box.Texte->Caption();
            }
            return answer;
        });
    }
    // The add-a-track dialog answered OK with the kind (0 instrument, 1 percussion) and position.
    static std::vector<TAnswer> AddTrack(int kind, int position)
    {
        TAnswer second = kind == 1 ? With<TFPisteProprietesBat>([](auto&) { return mrOk; })
                                   : With<TFPisteProprietes>([](auto&) { return mrOk; });
        return {With<TFPisteInserer>([kind, position](TFPisteInserer& dialog) {
                    dialog.TypeI->SetItemIndex(kind);
                    dialog.Position->SetItemIndex(position);
                    return mrOk;
                }),
                second};
    }

    // Tracks of the given channel pairs on port 1, each with one bar.
    void MakeTracks(std::initializer_list<std::pair<int, int>> channels, int bars = 2)
    {
        MakeGrid(bars, static_cast<int>(channels.size()));
        int n = 0;
        for (auto [channel, effect] : channels) {
            cPiste& track = *Score().Tracks[++n];
            track.Port = 1;
            track.Channel = channel;
            track.EffectChannel = effect;
            track.Drum = channel == PercussionChannel;
            track.Name = "T" + std::to_string(n);
        }
    }

    // The score saved in memory reads back into a score of the same tracks.
    void ExpectReadsBack()
    {
        cPartition read;
        read.Reset();
        std::vector<ChordRecord> chords;
        EXPECT_EQ(ReadScoreFile(read, ScoreFileBytes(Score(), Version406), chords), "");
        EXPECT_EQ(read.TrackCount, Score().TrackCount);
    }

    std::vector<TAnswer> Answers;
    std::size_t Shown = 0;
};

TEST_F(TrackCommandsTest, AddingARefusedPast256TracksChangesNothing)
{
    MakeGrid(1, MaxTracks);
    std::string text;
    Answer({Box(mrOk, &text)});
    ExpectNoChange([&] { Score().InsertTrack(); });
    EXPECT_EQ(text, Translate("Gene-MaxPistes") + " 256");
    EXPECT_EQ(Shown, 1u);
}

TEST_F(TrackCommandsTest, AddsAnInstrumentTrackWhereAsked)
{
    const struct
    {
        int Position;
        int NewNumber; // with the cursor on track 2 of 3
    } cases[] = {{0, 1}, {1, 4}, {2, 2}, {3, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Position);
        MakeTracks({{1, 2}, {3, 4}, {5, 6}});
        PlaceCursor(2, 2, 1);
        Score().Informations->LyricsTrack = 3;
        Answer(AddTrack(0, c.Position));
        ExpectOneUndoStep([&] { Score().InsertTrack(); });
        ASSERT_EQ(Score().TrackCount, 4);
        const cPiste& added = *Score().Tracks[c.NewNumber];
        EXPECT_EQ(added.Name, Translate("Gene-Piste") + " 4");
        EXPECT_EQ(added.StringCount, 6);
        EXPECT_EQ(added.FretCount, 24);
        EXPECT_EQ(added.Colour, 255);
        EXPECT_FALSE(added.Drum);
        // The first channels of port 1 no track uses.
        EXPECT_EQ(added.Port, 1);
        EXPECT_EQ(added.Channel, 7);
        EXPECT_EQ(added.EffectChannel, 8);
        ExpectCursor(2, c.NewNumber, 1);
        // The lyrics stay on their track, which a track added before it moves down.
        EXPECT_EQ(Score().Informations->LyricsTrack, c.NewNumber <= 3 ? 4 : 3);
        ExpectConsistentGrid(Score());
        ExpectReadsBack();
        while (Score().TrackCount > 1) {
            Score().DeleteTrack(Score().LastTrack());
        }
    }
}

TEST_F(TrackCommandsTest, AddsAPercussionTrackOnTheDrumChannel)
{
    MakeTracks({{1, 2}});
    Answer(AddTrack(1, 1));
    Score().InsertTrack();
    ASSERT_EQ(Score().TrackCount, 2);
    const cPiste& added = *Score().Tracks[2];
    EXPECT_TRUE(added.Drum);
    EXPECT_EQ(added.Name, Translate("Gene-Percussions"));
    EXPECT_EQ(added.FretCount, 87);
    EXPECT_EQ(added.Colour, 0xFF0000);
    EXPECT_EQ(added.Channel, 10);
    EXPECT_EQ(added.EffectChannel, 10);
    ExpectReadsBack();
}

TEST_F(TrackCommandsTest, WithoutAFreeChannelTheNewTrackSharesAnInstrumentTracksChannels)
{
    const struct
    {
        int CursorTrack;
        int Channel, EffectChannel;
    } cases[] = {
        {3, 5, 6},   // the cursor track's
        {9, 16, 16}, // the cursor track is the drums: the last instrument track's
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.CursorTrack);
        MakeTracks({{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 11}, {12, 13}, {14, 15}, {16, 16}, {10, 10}}, 1);
        PlaceCursor(1, c.CursorTrack, 1);
        Answer(AddTrack(0, 1));
        Score().InsertTrack();
        ASSERT_EQ(Score().TrackCount, 10);
        EXPECT_EQ(Score().Tracks[10]->Channel, c.Channel);
        EXPECT_EQ(Score().Tracks[10]->EffectChannel, c.EffectChannel);
        Score().DeleteTrack(Score().LastTrack());
    }
}

TEST_F(TrackCommandsTest, CancellingTheAddTakesAnUndoStepOfAnUnchangedScore)
{
    MakeTracks({{1, 2}});
    RestartUndo();
    const std::unique_ptr<cPartition> before = CopyOf(Score());
    Score().Modified = 0;
    Answer({With<TFPisteInserer>([](auto&) { return mrCancel; })});
    Score().InsertTrack();
    EXPECT_EQ(UndoRedo->Count, 2);
    EXPECT_TRUE(Score() == *before);
    EXPECT_FALSE(Score().Modified);
}

TEST_F(TrackCommandsTest, DeletingATrackMovesTheCursorToAnotherTrack)
{
    const struct
    {
        int CursorTrack;
        int NewCursorTrack;
        int NextTrack; // the old number of the track the cursor goes to
    } cases[] = {{3, 2, 2}, {1, 1, 2}, {2, 2, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.CursorTrack);
        MakeTracks({{1, 2}, {3, 4}, {5, 6}});
        PlaceCursor(2, c.CursorTrack, 1);
        Score().Refresh();
        Answer({Box(mrYes)});
        Score().DeleteCurrentTrack();
        // The repaint records the new cursor cell, not the one that went with the track.
        EXPECT_EQ(Affichage->LastCursorCell, Score().CursorCell);
        ASSERT_EQ(Score().TrackCount, 2);
        ExpectCursor(2, c.NewCursorTrack, 1);
        EXPECT_EQ(Score().CursorCell->Track->Name, "T" + std::to_string(c.NextTrack));
        ExpectConsistentGrid(Score());
        ExpectReadsBack();
        Score().InitTrack(Score().InsertTrackAfter(Score().LastTrack()), false);
    }
}

TEST_F(TrackCommandsTest, DeletingTheLyricsTrackLeavesAScoreThatReadsBack)
{
    MakeTracks({{1, 2}, {3, 4}, {5, 6}});
    Score().Informations->LyricsTrack = 3;
    PlaceCursor(1, 3, 1);
    Answer({Box(mrYes)});
    Score().DeleteCurrentTrack();
    EXPECT_EQ(Score().Informations->LyricsTrack, 0);
    ExpectReadsBack();

    // Lyrics on a later track follow it to its new number.
    Score().Informations->LyricsTrack = 2;
    PlaceCursor(1, 1, 1);
    Answer({Box(mrYes)});
    ExpectOneUndoStep([&] { Score().DeleteCurrentTrack(); });
    EXPECT_EQ(Score().Informations->LyricsTrack, 1);
}

TEST_F(TrackCommandsTest, DeletingAskedNoOrTheOnlyTrackDoesNothing)
{
    MakeTracks({{1, 2}, {3, 4}});
    Answer({Box(mrNo)});
    ExpectNoChange([&] { Score().DeleteCurrentTrack(); });
    EXPECT_EQ(Shown, 1u);

    Score().DeleteTrack(Score().LastTrack());
    PlaceCursor(1, 1, 1);
    Answer({});
    ExpectNoChange([&] { Score().DeleteCurrentTrack(); });
}

TEST_F(TrackCommandsTest, PropertiesAskBeforeRefrettingATrackWithNotes)
{
    const struct
    {
        const char* Name;
        bool WithNote;
        int Tuning1;         // the new tuning of string 1, from 64
        TModalResult Refret; // 0: no question expected
        int Fret;            // of the note on string 1, from 5
    } cases[] = {
        {"name only", true, 64, 0, 5},
        {"tuning, yes", true, 66, mrYes, 3},
        {"tuning, no", true, 66, mrNo, 5},
        {"tuning of an empty track", false, 66, 0, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        MakeTracks({{1, 2}});
        // Undo and redo replace the tracks.
        const auto track = [this]() -> cPiste& { return *Score().Tracks[1]; };
        track().Tuning = {0, 64, 59, 55, 50, 45, 40, -1};
        FillCell(1, 1, {0});
        BeatAt(1, 1, 1).NoteAt(1).Fret = 5;
        if (!c.WithNote) {
            cMesure::ClearCell(Score().CellAt(1, 1));
            AddBeat(1, 1, 0, 0);
        }
        PlaceCursor(1, 1, 1);
        std::vector<TAnswer> answers{With<TFPisteProprietes>([&c](TFPisteProprietes& dialog) {
            EXPECT_EQ(dialog.Name->Text(), "Guitar");
            EXPECT_EQ(dialog.StringCount, 6);
            dialog.Name->SetText("Lead");
            dialog.Tuning[1] = c.Tuning1;
            return mrOk;
        })};
        if (c.Refret) {
            answers.push_back(Box(c.Refret));
        }
        track().Name = "Guitar";
        Answer(answers);
        ExpectOneUndoStep([&] { Score().EditTrackProperties(); });
        EXPECT_EQ(Shown, answers.size());
        EXPECT_EQ(track().Name, "Lead");
        EXPECT_EQ(track().Tuning[1], c.Tuning1);
        if (c.WithNote) {
            EXPECT_EQ(BeatAt(1, 1, 1).NoteAt(1).Fret, c.Fret);
        }
    }
}

TEST_F(TrackCommandsTest, FewerStringsMoveTheCursorToTheLastString)
{
    MakeTracks({{1, 2}});
    PlaceCursor(1, 1, 1, 6);
    Answer({With<TFPisteProprietes>([](TFPisteProprietes& dialog) {
        dialog.NbCordes->SetItemIndex(0);
        dialog.ApplyStringCount();
        return mrOk;
    })});
    Score().EditTrackProperties();
    EXPECT_EQ(Score().Tracks[1]->StringCount, 4);
    EXPECT_EQ(Score().CursorStringNumber, 4);
    EXPECT_EQ(Score().CursorNote, Score().CursorBeat->Strings[4]);
}

TEST_F(TrackCommandsTest, CancelledPropertiesPutTheColourBackAndTakeAnUndoStep)
{
    MakeTracks({{10, 10}});
    cPiste& track = *Score().Tracks[1];
    track.Colour = 255;
    RestartUndo();
    const std::unique_ptr<cPartition> before = CopyOf(Score());
    Answer({With<TFPisteProprietesBat>([](TFPisteProprietesBat& dialog) {
        // The colour shows on the track while the dialog is open.
        dialog.EditedTrack->Colour = 0xFF00;
        dialog.Name->SetText("Other");
        return mrCancel;
    })});
    Score().EditTrackProperties();
    EXPECT_EQ(track.Colour, 255);
    EXPECT_EQ(UndoRedo->Count, 2);
    EXPECT_TRUE(Score() == *before);
}

// The score information, with two tracks of two bars whose cells each hold one played beat (and
// track 1's bar 1 a second one), and lyric line 1 "la di" stored on track 1 and laid onto its beats.
class ScoreInfoTest : public TrackCommandsTest
{
protected:
    void SetUp() override
    {
        TrackCommandsTest::SetUp();
        MakeTracks({{1, 2}, {3, 4}});
        FillCell(1, 1, {0, 0});
        FillCell(2, 1, {0});
        FillCell(1, 2, {0});
        FillCell(2, 2, {0});
        PlaceCursor(1, 1, 1);
        cInformations& info = *Score().Informations;
        info.LyricsTrack = 1;
        info.Lyrics[0] = {1, "la di"};
        Score().ApplyLyrics("la di", 1, 1, 1);
    }

    // Line 1 of the first beat of each cell: bar 1 track 1 (two beats), bar 2 track 1, bar 1 track 2.
    std::array<std::string, 4> Line1()
    {
        return {BeatAt(1, 1, 1).Lyric(1), BeatAt(1, 1, 2).Lyric(1), BeatAt(2, 1, 1).Lyric(1),
                BeatAt(1, 2, 1).Lyric(1)};
    }
};

TEST_F(ScoreInfoTest, FillsTheDialogAndWritesEveryFieldBackOnOk)
{
    cInformations& info = *Score().Informations;
    info = {"Title", "Sub", "Artist", "Album", "Words", "(c)", "Tabber", "Slow", {"n1", "n2"}, 1, 1, {}};
    info.Lyrics[0] = {1, "la di"};
    info.Lyrics[4] = {2, "end"};
    cInformations& model = *Config->DefaultInformations;
    model = {"", "", "A0", "B0", "W0", "C0", "T0", "I0", {"m1"}, 0, 0, {}};
    const std::string longTitle(300, 'x');
    Answer({With<TFPartitionProprietes>([&](TFPartitionProprietes& dialog) {
        const std::vector<std::pair<TEdit*, std::string>> shown = {
            {dialog.Title, "Title"},  {dialog.SubTitle, "Sub"},       {dialog.Artist, "Artist"},
            {dialog.Album, "Album"},  {dialog.Author, "Words"},       {dialog.Copyright, "(c)"},
            {dialog.Tab, "Tabber"},   {dialog.Instructions, "Slow"},  {dialog.Artist_Def, "A0"},
            {dialog.Album_Def, "B0"}, {dialog.Author_Def, "W0"},      {dialog.Copyright_Def, "C0"},
            {dialog.Tab_Def, "T0"},   {dialog.Instructions_Def, "I0"}};
        for (const auto& [edit, text] : shown) {
            EXPECT_EQ(edit->Text(), text);
            edit->SetText(text + "!");
        }
        EXPECT_EQ(dialog.Notice->Text(), "n1\r\nn2");
        EXPECT_EQ(dialog.Notice_Def->Text(), "m1");
        EXPECT_TRUE(dialog.TripletFeel->Checked());
        EXPECT_FALSE(dialog.TripletFeel_Def->Checked());
        EXPECT_EQ(dialog.Ed_TrackNumber->ItemCount(), 3);
        EXPECT_EQ(dialog.Ed_TrackNumber->Items(0), "");
        EXPECT_EQ(dialog.Ed_TrackNumber->ItemIndex(), 1);
        EXPECT_EQ(dialog.Start[4]->ItemCount(), 2);
        EXPECT_EQ(dialog.Start[4]->Items(1), "2");
        EXPECT_EQ(dialog.Start[4]->ItemIndex(), 1);
        EXPECT_EQ(dialog.Lyrics[0]->Text(), "la di");
        EXPECT_EQ(dialog.Lyrics[4]->Text(), "end");

        dialog.Title->SetText(longTitle);
        dialog.Notice->SetText("one");
        dialog.Notice_Def->SetText("x\r\ny");
        dialog.TripletFeel->SetChecked(false);
        dialog.TripletFeel_Def->SetChecked(true);
        dialog.Ed_TrackNumber->SetItemIndex(2);
        dialog.Start[1]->SetItemIndex(1);
        dialog.Lyrics[1]->SetText("do");
        dialog.BT_OK->Click();
        return mrOk;
    })});
    ExpectOneUndoStep([&] { Score().EditScoreInfo(); });
    EXPECT_EQ(info.Title, std::string(255, 'x'));
    EXPECT_EQ(info.SubTitle, "Sub!");
    EXPECT_EQ(info.Artist, "Artist!");
    EXPECT_EQ(info.Album, "Album!");
    EXPECT_EQ(info.Author, "Words!");
    EXPECT_EQ(info.Copyright, "(c)!");
    EXPECT_EQ(info.Tab, "Tabber!");
    EXPECT_EQ(info.Instructions, "Slow!");
    EXPECT_EQ(info.Notice, std::vector<std::string>{"one"});
    EXPECT_EQ(info.TripletFeel, 0);
    EXPECT_EQ(info.LyricsTrack, 2);
    EXPECT_EQ(info.Lyrics[0], (cInformations::TLyricLine{1, "la di"}));
    EXPECT_EQ(info.Lyrics[1], (cInformations::TLyricLine{2, "do"}));
    EXPECT_EQ(info.Lyrics[4], (cInformations::TLyricLine{2, "end"}));
    EXPECT_EQ(model, (cInformations{"", "", "A0!", "B0!", "W0!", "C0!", "T0!", "I0!", {"x", "y"}, 1, 0, {}}));
    // OK laid the lines onto the new lyrics track and took them off the old one.
    EXPECT_EQ(Line1(), (std::array<std::string, 4>{"", "", "", "la"}));
    EXPECT_EQ(BeatAt(1, 2, 1).Lyric(2), "");
    EXPECT_EQ(BeatAt(2, 2, 1).Lyric(2), "do");
    EXPECT_EQ(BeatAt(2, 2, 1).Lyric(5), "end");
    EXPECT_EQ(StatusTitle(), std::string(255, 'x') + " - Artist!");
}

TEST_F(ScoreInfoTest, ListsTheTracksAndBarsWithTheStoredOnesSelected)
{
    const struct
    {
        int LyricsTrack;
        int StartBar;
        int TrackIndex; // of Ed_TrackNumber, whose item 0 is empty
        int StartIndex;
    } cases[] = {{0, 1, 0, 0}, {2, 2, 2, 1}, {3, 3, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.LyricsTrack);
        Score().Informations->LyricsTrack = c.LyricsTrack;
        Score().Informations->Lyrics[2].StartBar = c.StartBar;
        Answer({With<TFPartitionProprietes>([&c](TFPartitionProprietes& dialog) {
            EXPECT_EQ(dialog.Ed_TrackNumber->ItemIndex(), c.TrackIndex);
            EXPECT_EQ(dialog.Start[2]->ItemIndex(), c.StartIndex);
            return mrCancel;
        })});
        Score().EditScoreInfo();
        EXPECT_EQ(Shown, 1u);
    }
}

TEST_F(ScoreInfoTest, CancelPutsBackTheStoredLyricsWithoutAnUndoStep)
{
    BeatAt(1, 2, 1).SetLyric(3, "stray");
    const cInformations stored = *Score().Informations;
    Answer({With<TFPartitionProprietes>([this](TFPartitionProprietes& dialog) {
        dialog.Title->SetText("Changed");
        dialog.Lyrics[0]->SetText("a b c");
        dialog.BT_ApplyLyricsClick();
        // Laid onto the beats while the dialog is open.
        EXPECT_EQ(Line1(), (std::array<std::string, 4>{"a", "b", "c", ""}));
        return mrCancel;
    })});
    RestartUndo();
    Score().EditScoreInfo();
    EXPECT_EQ(*Score().Informations, stored);
    EXPECT_EQ(Line1(), (std::array<std::string, 4>{"la", "di", "", ""}));
    // Lyrics off the lyrics track go.
    EXPECT_EQ(BeatAt(1, 2, 1).Lyric(3), "");
    EXPECT_EQ(UndoRedo->Count, 1);
}

TEST_F(ScoreInfoTest, ApplyingToAnotherTrackClearsTheOldOneAndSkipsUnchangedLines)
{
    Answer({With<TFPartitionProprietes>([this](TFPartitionProprietes& dialog) {
        // Opened, every line with a text is due.
        EXPECT_EQ(dialog.LineChanged, (std::array<bool, 5>{true, false, false, false, false}));
        dialog.Ed_TrackNumber->SetItemIndex(2);
        dialog.BT_ApplyLyricsClick();
        EXPECT_EQ(Line1(), (std::array<std::string, 4>{"", "", "", "la"}));
        EXPECT_EQ(dialog.AppliedTrackIndex, 2);
        // A line already applied is not laid again.
        BeatAt(1, 2, 1).SetLyric(1, "mine");
        dialog.BT_ApplyLyricsClick();
        EXPECT_EQ(BeatAt(1, 2, 1).Lyric(1), "mine");
        // The empty item clears the track and lays nothing.
        dialog.Ed_TrackNumber->SetItemIndex(0);
        dialog.BT_ApplyLyricsClick();
        EXPECT_EQ(BeatAt(1, 2, 1).Lyric(1), "");
        return mrCancel;
    })});
    Score().EditScoreInfo();
    EXPECT_EQ(Line1(), (std::array<std::string, 4>{"la", "di", "", ""}));
}

TEST_F(ScoreInfoTest, ClosingKeepsTheAutoApplySetting)
{
    Config->AutoApplyLyrics = false;
    Answer({With<TFPartitionProprietes>([](TFPartitionProprietes& dialog) {
        // Checked on every opening.
        EXPECT_TRUE(dialog.CB_AutoApplyLyrics->Checked());
        return mrCancel;
    })});
    Score().EditScoreInfo();
    EXPECT_TRUE(Config->AutoApplyLyrics);
}

} // namespace
