#include "EntryFixture.h"
#include "dialogs/DlgNewTuning.h"
#include "dialogs/DlgPartitionProprietes.h"
#include "dialogs/DlgPisteInserer.h"
#include "dialogs/DlgPisteProprietes.h"
#include "dialogs/DlgPisteProprietesBat.h"
#include "dialogs/uBoutonsRadio.h"
#include "platform/os/Paths.h"
#include "platform/ui/SimulatedInput.h"
#include "score/uFichierFST.h"
#include "shell/DlgMyMsg.h"
#include "shell/uTraduction.h"
#include "tests/support/SpinButtons.h"
#include "tests/support/TempProgramFolder.h"
#include "tests/support/Translations.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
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
        EXPECT_EQ(added.Name, "Track 4");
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
    SetTranslation("Gene-Percussions", "Drums");
    MakeTracks({{1, 2}});
    Answer(AddTrack(1, 1));
    Score().InsertTrack();
    ASSERT_EQ(Score().TrackCount, 2);
    const cPiste& added = *Score().Tracks[2];
    EXPECT_TRUE(added.Drum);
    EXPECT_EQ(added.Name, "Drums");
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

// The dialog after Add has no Cancel, for either kind of track: Escape there closes it as OK does,
// and the track comes with the name the dialog shows: a language without the word for drums leaves
// the name empty rather than naming the track with the missing translation's text.
TEST_F(TrackCommandsTest, EscapeClosesTheNewTracksDialogAsOk)
{
    const struct
    {
        int Kind;
        const char* DrumsWord; // none: the language lacks it
        std::string Name;
    } cases[] = {{0, nullptr, "Track 2"}, {1, "Drums", "Drums"}, {1, nullptr, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.Kind << " \"" << c.Name << "\"");
        if (c.DrumsWord)
            SetTranslation("Gene-Percussions", c.DrumsWord);
        else
            RemoveTranslation("Gene-Percussions");
        MakeTracks({{1, 2}});
        bool cancelEnabled = true;
        TModalResult escaped = mrNone;
        const auto escape = [&](TForm& dialog, const TButton& cancel) {
            cancelEnabled = cancel.Enabled();
            dialog.Show();
            SimulateKey(dialog, 27, 0);
            escaped = dialog.ModalResult();
            return escaped;
        };
        Answer({AddTrack(c.Kind, 1).front(),
                c.Kind == 1 ? With<TFPisteProprietesBat>([&](auto& d) { return escape(d, *d.BT_Annuler); })
                            : With<TFPisteProprietes>([&](auto& d) { return escape(d, *d.BT_Annuler); })});
        ExpectOneUndoStep([&] { Score().InsertTrack(); });
        EXPECT_FALSE(cancelEnabled);
        EXPECT_EQ(escaped, mrOk);
        ASSERT_EQ(Score().TrackCount, 2);
        EXPECT_EQ(Score().Tracks[2]->Name, c.Name);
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

// OK tells the undo ring of the beats the dialog laid lines onto and took them off, on the old lyrics
// track and on the new one: the step holds exactly the score OK left, and undo gives back the score
// before the dialog.
TEST_F(ScoreInfoTest, OkTellsTheUndoRingOfTheOldAndTheNewLyricsTrack)
{
    struct Case
    {
        const char* Name;
        // The stored lyrics track before the dialog, the item chosen and line 1 as typed.
        int StoredTrack;
        int Item;
        const char* Text;
        std::array<std::string, 4> Line1;
    };
    const Case cases[] = {
        {"a new line on the same track", 1, 1, "do re", {"do", "re", "", ""}},
        {"no track any more", 1, 0, "la di", {"", "", "", ""}},
        {"a track where there was none", 0, 2, "la di", {"", "", "", "la"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.StoredTrack == 0) {
            Score().Informations->LyricsTrack = 0;
            Score().ClearLyrics(1);
        }
        Answer({With<TFPartitionProprietes>([&c](TFPartitionProprietes& dialog) {
            dialog.Ed_TrackNumber->SetItemIndex(c.Item);
            dialog.Lyrics[0]->SetText(c.Text);
            dialog.BT_OK->Click();
            return mrOk;
        })});
        ExpectOneUndoStep([&] { Score().EditScoreInfo(); });
        EXPECT_EQ(Line1(), c.Line1);
        UndoRedo->Undo();
    }
}

TEST_F(ScoreInfoTest, ListsTheTracksAndBarsWithTheStoredOnesSelected)
{
    const struct
    {
        int LyricsTrack;
        int StartBar;
        int TrackIndex; // of Ed_TrackNumber, whose item 0 is empty
        int StartIndex;
    } cases[] = {{0, 1, 0, 0}, {2, 2, 2, 1}, {3, 3, 0, 0}, {-1, 0, 0, 0}, {1, -3, 1, 0}};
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

TEST_F(ScoreInfoTest, AStartBarOutsideTheScoreIsStoredAsBarOne)
{
    Score().Informations->Lyrics[2] = {-3, "lo"};
    Answer({With<TFPartitionProprietes>([](TFPartitionProprietes& dialog) {
        dialog.BT_OK->Click();
        return mrOk;
    })});
    Score().EditScoreInfo();
    EXPECT_EQ(Score().Informations->Lyrics[2], (cInformations::TLyricLine{1, "lo"}));
    EXPECT_EQ(BeatAt(1, 1, 1).Lyric(3), "lo");
}

TEST_F(ScoreInfoTest, ATypedLineIsLaidOntoTheTrackOnlyWhenAWordEnds)
{
    // Enter, Space, the 6 key and the keypad's minus end a word; a letter, the main minus and the
    // keypad's 6 do not.
    const struct
    {
        WORD Key;
        bool Applied;
    } cases[] = {{13, true}, {32, true}, {54, true}, {109, true}, {65, false}, {189, false}, {102, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Key);
        std::string shown;
        Answer({With<TFPartitionProprietes>([&](TFPartitionProprietes& dialog) {
            TMemo* memo = dialog.Lyrics[0];
            WORD key = c.Key;
            memo->OnKeyDown(memo, key, {});
            memo->SetText("do re mi");
            shown = BeatAt(1, 1, 1).Lyric(1);
            return mrCancel;
        })});
        Score().EditScoreInfo();
        EXPECT_EQ(shown, c.Applied ? "do" : "la");
        // Cancel lays the stored line back.
        EXPECT_EQ(Line1(), (std::array<std::string, 4>{"la", "di", "", ""}));
    }
}

TEST_F(ScoreInfoTest, AStartBarOrAnotherLinePageLaysTheTypedLines)
{
    Answer({With<TFPartitionProprietes>([this](TFPartitionProprietes& dialog) {
        for (int n : {0, 1}) {
            WORD letter = 'A';
            dialog.Lyrics[n]->OnKeyDown(dialog.Lyrics[n], letter, {});
            dialog.Lyrics[n]->SetText(n == 0 ? "do re" : "mi");
        }
        EXPECT_EQ(BeatAt(1, 1, 1).Lyric(1), "la");
        dialog.Start[0]->SetItemIndex(1);
        dialog.Start[0]->OnChange(dialog.Start[0]);
        // Line 1 now starts at bar 2: bar 1 loses it.
        EXPECT_EQ(Line1(), (std::array<std::string, 4>{"", "", "do", ""}));
        EXPECT_EQ(BeatAt(1, 1, 1).Lyric(2), "mi");
        return mrCancel;
    })});
    Score().EditScoreInfo();
    EXPECT_EQ(Line1(), (std::array<std::string, 4>{"la", "di", "", ""}));
    EXPECT_EQ(BeatAt(1, 1, 1).Lyric(2), "");

    Answer({With<TFPartitionProprietes>([this](TFPartitionProprietes& dialog) {
        WORD letter = 'A';
        dialog.Lyrics[1]->OnKeyDown(dialog.Lyrics[1], letter, {});
        dialog.Lyrics[1]->SetText("mi");
        EXPECT_EQ(BeatAt(1, 1, 1).Lyric(2), "");
        dialog.PageControl_Lyrics->SetActivePage(dialog.Line[1]);
        dialog.PageControl_Lyrics->OnChange(dialog.PageControl_Lyrics);
        EXPECT_EQ(BeatAt(1, 1, 1).Lyric(2), "mi");
        return mrCancel;
    })});
    Score().EditScoreInfo();
}

TEST_F(ScoreInfoTest, ChoosingALyricsTrackMovesTheCursorThereAndTheEmptyItemLaysNothing)
{
    std::array<std::string, 4> onTrack2;
    std::array<std::string, 4> onNone;
    int cursorTrack = 0;
    Answer({With<TFPartitionProprietes>([&](TFPartitionProprietes& dialog) {
        dialog.Ed_TrackNumber->SetItemIndex(2);
        dialog.Ed_TrackNumber->OnChange(dialog.Ed_TrackNumber);
        onTrack2 = Line1();
        cursorTrack = Score().CursorTrackNumber;
        dialog.Ed_TrackNumber->SetItemIndex(0);
        dialog.Ed_TrackNumber->OnChange(dialog.Ed_TrackNumber);
        WORD space = ' ';
        dialog.Lyrics[0]->OnKeyDown(dialog.Lyrics[0], space, {});
        dialog.Lyrics[0]->SetText("do re ");
        onNone = Line1();
        return mrCancel;
    })});
    Score().EditScoreInfo();
    EXPECT_EQ(onTrack2, (std::array<std::string, 4>{"", "", "", "la"}));
    EXPECT_EQ(cursorTrack, 2);
    EXPECT_EQ(onNone, (std::array<std::string, 4>{"", "", "", ""}));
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

namespace {

// The track properties and their tuning library, with a library file of the case's own.
class TrackDialogTest : public TrackCommandsTest
{
protected:
    // The library's sections of four and five strings, the six-string one with its first entry, and
    // the second six-string entry.
    inline static const std::string Bass = "[Tunings 4]\r\n"
                                           "Bass=28,33,38,43\r\n"
                                           "Bass Drop D=26,33,38,43\r\n"
                                           "\r\n"
                                           "[Tunings 5]\r\n"
                                           "Open G BaNjO=67,50,55,59,62\r\n";
    inline static const std::string Guitar = "\r\n"
                                             "[Tunings 6]\r\n"
                                             "Standard=40,45,50,55,59,64\r\n";
    inline static const std::string DropD = "Drop D=38,45,50,55,59,64\r\n";
    inline static const std::string Library = Bass + Guitar + DropD;

    void SetUp() override
    {
        TrackCommandsTest::SetUp();
        MakeTracks({{1, 2}});
        cPiste& track = *Score().Tracks[1];
        track.Tuning = {0, 64, 59, 55, 50, 45, 40, 0};
        track.Colour = 0x808080;
        PlaceCursor(1, 1, 1);
        WriteLibrary(Library);
    }
    void TearDown() override
    {
        Dialog.reset();
        TrackCommandsTest::TearDown();
    }

    static void WriteLibrary(const std::string& text)
    {
        std::filesystem::create_directories(ProgramFolder() + "data");
        std::ofstream(TuningsFileName(), std::ios::binary) << text;
    }
    static std::string LibraryText()
    {
        std::ostringstream text;
        text << std::ifstream(TuningsFileName(), std::ios::binary).rdbuf();
        return text.str();
    }

    // The dialog filled and shown as the edit command does, for the cursor's track.
    TFPisteProprietes& Open()
    {
        cPiste& track = *Score().Tracks[1];
        Dialog = std::make_unique<TFPisteProprietes>(Application);
        Dialog->EditedTrack = &track;
        Dialog->NbCordes->SetItemIndex(track.StringCount - 4);
        Dialog->StringCount = track.StringCount;
        Dialog->Tuning = track.Tuning;
        Dialog->NbFrets->SetText(std::to_string(track.FretCount));
        Dialog->Capo->SetText(std::to_string(track.Capo));
        Dialog->Couleur->SetSelectedColor(track.Colour);
        Dialog->OnActivate(Dialog.get());
        return *Dialog;
    }
    void ChooseStringCount(int n)
    {
        Dialog->NbCordes->SetItemIndex(n - 4);
        Dialog->ApplyStringCount();
    }
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        for (int i = 0; i < Dialog->ModeleList->ItemCount(); ++i)
            names.push_back(Dialog->ModeleList->Items(i));
        return names;
    }
    std::vector<std::string> Notes() const
    {
        std::vector<std::string> notes;
        for (const TEdit* edit : Dialog->NoteCorde)
            notes.push_back(edit->Text());
        return notes;
    }
    std::string Selected() const
    {
        const int index = Dialog->ModeleList->ItemIndex();
        return index < 0 ? "none" : Dialog->ModeleList->Items(index);
    }
    // The name typed and OK pressed; a refused name leaves the dialog open with it.
    TAnswer NewName(const std::string& name, bool* keptWhileRefused = nullptr)
    {
        return With<TFNewTuning>([this, name, keptWhileRefused](TFNewTuning& dialog) {
            dialog.Ed_Name->SetText(name);
            const std::size_t before = Shown;
            dialog.BT_OK->Click();
            if (keptWhileRefused)
                *keptWhileRefused = Shown == before + 1 && dialog.Ed_Name->Text() == name;
            return dialog.BT_OK->ModalResult();
        });
    }

    TempProgramFolder folder;
    std::unique_ptr<TFPisteProprietes> Dialog;
};

TEST_F(TrackDialogTest, TheLibraryKeepsOnlyWellFormedLinesOfItsStringCount)
{
    WriteLibrary("[Tunings 4]\r\n"
                 "Too long=28,33,38,43,48\r\n"
                 "Too short=28,33,38\r\n"
                 "Word=28,33,x,43\r\n"
                 "Blank value=28,,38,43\r\n"
                 "Negative=-1,33,38,43\r\n"
                 "Past the strings=28,33,38,120\r\n"
                 "Trailing comma=28,33,38,43,\r\n"
                 "Good=28,33,38,43\r\n");
    const std::vector<TTuningPreset> presets = LoadTuningPresets(4);
    ASSERT_EQ(presets.size(), 1u);
    EXPECT_EQ(presets[0].Name, "Good");
    // The first value is the lowest string, string 4.
    EXPECT_EQ(presets[0].Tuning, (std::array<int, MaxStrings + 1>{0, 43, 38, 33, 28, 0, 0, 0}));
    EXPECT_TRUE(LoadTuningPresets(7).empty());

    std::string many = "[Tunings 6]\r\n";
    for (int i = 1; i <= 53; ++i)
        many += "T" + std::to_string(i) + "=40,45,50,55,59,64\r\n";
    WriteLibrary(many);
    const std::vector<TTuningPreset> kept = LoadTuningPresets(6);
    ASSERT_EQ(kept.size(), 51u);
    EXPECT_EQ(kept.back().Name, "T51");

    std::filesystem::remove(TuningsFileName());
    EXPECT_TRUE(LoadTuningPresets(6).empty());
}

TEST_F(TrackDialogTest, ActivationShowsTheTuningWithItsLibraryEntry)
{
    Open();
    EXPECT_EQ(Entries(), (std::vector<std::string>{"Standard", "Drop D"}));
    EXPECT_EQ(Selected(), "Standard");
    // The list shows each entry's notes lowest string first.
    EXPECT_EQ(Dialog->PresetNotes(0), "EADGBE");
    EXPECT_EQ(Dialog->PresetNotes(1), "DADGBE");
    // Six strings use rows 2..7: the top row is hidden, string 1 on row 2, string 6 on row 7.
    EXPECT_FALSE(Dialog->NoteCorde[0]->Visible());
    EXPECT_EQ(Notes(), (std::vector<std::string>{"", "E5", "B4", "G4", "D4", "A3", "E3"}));

    // A flat key names the notes with flats.
    Score().CursorCell->Bar->Key = -2;
    Dialog->Tuning[1] = 61;
    Dialog->Tuning[5] = 46;
    Dialog->MoveString(1, 0);
    EXPECT_EQ(Notes()[1], "Db5");
    EXPECT_EQ(Notes()[5], "Bb3");
    EXPECT_EQ(Selected(), "none");
    // Back on a library tuning, its entry shows again.
    Dialog->Tuning = {0, 64, 59, 55, 50, 46, 38, 0};
    Dialog->MoveString(5, -1);
    EXPECT_EQ(Selected(), "Drop D");
}

TEST_F(TrackDialogTest, AStringCountStartsFromItsFirstLibraryTuning)
{
    Open();
    Dialog->DouzeStrings->SetChecked(true);
    ChooseStringCount(4);
    EXPECT_EQ(Dialog->StringCount, 4);
    EXPECT_EQ(Selected(), "Bass");
    EXPECT_EQ(Notes(), (std::vector<std::string>{"", "", "", "G3", "D3", "A2", "E2"}));
    EXPECT_EQ(Dialog->Couleur->SelectedColor(), 0x00FFFF);
    EXPECT_FALSE(Dialog->DouzeStrings->Checked());
    EXPECT_FALSE(Dialog->DouzeStrings->Enabled());
    EXPECT_FALSE(Dialog->Banjo5Cordes->Checked());

    ChooseStringCount(6);
    EXPECT_EQ(Selected(), "Standard");
    EXPECT_EQ(Dialog->Couleur->SelectedColor(), 0x0000FF);
    EXPECT_TRUE(Dialog->DouzeStrings->Enabled());
    EXPECT_EQ(Notes()[1], "E5");
}

// The tuning panel shows a row for each string and no empty one: the rows shown start at the panel's
// first row, 20 from its top, 26 apart; the "All" row follows the last string, the panel ends 8
// below it, and the frets row (400 under seven strings) rises with them. A 4-string bass left three
// empty rows above its strings.
TEST_F(TrackDialogTest, TheTuningPanelClosesUpOverTheStringsItShows)
{
    struct Case
    {
        int Strings;
        int AllTop;
        int PanelHeight;
        int FretsTop;
    };
    Open();
    for (const Case& c :
         {Case{4, 124, 158, 322}, Case{7, 202, 236, 400}, Case{5, 150, 184, 348}, Case{6, 176, 210, 374}}) {
        SCOPED_TRACE(c.Strings);
        ChooseStringCount(c.Strings);
        const int first = TFPisteProprietes::Rows - c.Strings;
        for (int r = first; r < TFPisteProprietes::Rows; ++r) {
            EXPECT_TRUE(Dialog->NoteCorde[std::size_t(r)]->Visible());
            EXPECT_EQ(Dialog->NoteCorde[std::size_t(r)]->Top(), 20 + (r - first) * 26) << "row " << r;
            EXPECT_EQ(Dialog->BT_CDown[std::size_t(r)]->Top(), 31 + (r - first) * 26) << "row " << r;
        }
        EXPECT_EQ(Dialog->EcouterTout->Top(), c.AllTop);
        EXPECT_EQ(Dialog->LabAccordage->Height(), c.PanelHeight);
        EXPECT_EQ(Dialog->Lab_NbFrets->Top(), c.FretsTop);
        EXPECT_LT(Dialog->LabAccordage->Top() + Dialog->LabAccordage->Height(), Dialog->NbFrets->Top());
        EXPECT_LT(Dialog->NbFrets->Top() + Dialog->NbFrets->Height(), Dialog->BT_OK->Top());
    }
}

TEST_F(TrackDialogTest, ABanjoEntryTicksTheBanjoBoxWhateverItsCase)
{
    Open();
    ChooseStringCount(5);
    EXPECT_EQ(Selected(), "Open G BaNjO");
    EXPECT_TRUE(Dialog->Banjo5Cordes->Checked());
    EXPECT_EQ(Dialog->Tuning[5], 67);

    ChooseStringCount(6);
    Dialog->Banjo5Cordes->SetChecked(true);
    Dialog->ModeleList->SetItemIndex(1);
    Dialog->ApplyPreset();
    EXPECT_FALSE(Dialog->Banjo5Cordes->Checked());
    EXPECT_EQ(Dialog->Tuning[6], 38);
}

TEST_F(TrackDialogTest, StringSpinsStayWithin0To119AndFollowTheLibrary)
{
    Open();
    const struct
    {
        int From, Step, To;
    } cases[] = {{119, 1, 119}, {118, 1, 119}, {0, -1, 0}, {1, -1, 0}};
    for (const auto& c : cases) {
        // Row 2 shows string 1.
        Dialog->Tuning[1] = c.From;
        (c.Step > 0 ? Dialog->BT_CUp[1] : Dialog->BT_CDown[1])->OnClick(nullptr);
        EXPECT_EQ(Dialog->Tuning[1], c.To) << c.From;
    }

    // Drop D, reached by the lowest string's down button, is found in the library; one more step is
    // in none.
    Dialog->Tuning[1] = 64;
    Dialog->BT_CDown[6]->OnClick(nullptr);
    Dialog->BT_CDown[6]->OnClick(nullptr);
    EXPECT_EQ(Selected(), "Drop D");
    Dialog->BT_CDown[6]->OnClick(nullptr);
    EXPECT_EQ(Selected(), "none");

    // All strings move by one, and the hidden row's string (none for six) stays as it was.
    Dialog->Tuning[7] = 33;
    Dialog->ToutUp->OnClick(nullptr);
    EXPECT_EQ(Dialog->Tuning, (std::array<int, MaxStrings + 1>{0, 65, 60, 56, 51, 46, 38, 33}));
    EXPECT_EQ(Notes()[6], "D3");

    // The up and down arrows in a note edit move that row's string.
    WORD key = 38;
    Dialog->NoteCorde[6]->OnKeyDown(nullptr, key, {});
    EXPECT_EQ(Dialog->Tuning[6], 39);
    char typed = 'C';
    Dialog->NoteCorde[6]->OnKeyPress(nullptr, typed);
    EXPECT_EQ(typed, 0);
}

TEST_F(TrackDialogTest, AHeldStringButtonRepeatsFasterAndDoublesItsStep)
{
    Open();
    Dialog->Tuning[6] = 40;
    PressSpin(Dialog->BT_CUp[6]);
    EXPECT_EQ(Dialog->Timer1->Interval(), 300);
    TickSpin(Dialog->Timer1);
    EXPECT_EQ(Dialog->Timer1->Interval(), 300);
    TickSpin(Dialog->Timer1);
    EXPECT_EQ(Dialog->Timer1->Interval(), 200);
    TickSpin(Dialog->Timer1, 9);
    EXPECT_EQ(Dialog->Timer1->Interval(), 150);
    EXPECT_EQ(Dialog->Tuning[6], 51);
    TickSpin(Dialog->Timer1, 18); // ticks 12..29 by one
    EXPECT_EQ(Dialog->Tuning[6], 69);
    TickSpin(Dialog->Timer1); // the thirtieth by two
    EXPECT_EQ(Dialog->Tuning[6], 71);
    ReleaseSpin(Dialog->BT_CUp[6]);
    EXPECT_FALSE(Dialog->Timer1->Enabled());
}

TEST_F(TrackDialogTest, CapoAndFretSpinsStopAtTheirLimits)
{
    Open();
    const struct
    {
        TEdit* Edit;
        TSpeedButton* Button;
        const char* From;
        const char* To;
    } cases[] = {
        {Dialog->Capo, Dialog->BT_CapoUp, "12", "12"},    {Dialog->Capo, Dialog->BT_CapoUp, "11", "12"},
        {Dialog->Capo, Dialog->BT_CapoDown, "0", "0"},    {Dialog->NbFrets, Dialog->BT_FretDown, "3", "3"},
        {Dialog->NbFrets, Dialog->BT_FretUp, "30", "30"}, {Dialog->NbFrets, Dialog->BT_FretUp, "29", "30"},
        {Dialog->Capo, Dialog->BT_CapoUp, "", ""},
    };
    for (const auto& c : cases) {
        c.Edit->SetText(c.From);
        c.Button->OnClick(nullptr);
        EXPECT_EQ(c.Edit->Text(), c.To) << c.From;
    }
}

TEST_F(TrackDialogTest, AddingATuningAppendsItsLineToTheSectionOfItsStringCount)
{
    Open();
    // Standard is in the library: nothing to add.
    std::string text;
    Answer({Box(mrOk, &text)});
    Dialog->Add_Lib->OnClick(nullptr);
    EXPECT_EQ(text, Dialog->MessageTexts[3]);
    EXPECT_EQ(LibraryText(), Library);

    Dialog->Tuning = {0, 62, 57, 53, 50, 45, 38, 0};
    Dialog->MoveString(1, 0);
    Answer({NewName("  D minor  ")});
    Dialog->Add_Lib->OnClick(nullptr);
    EXPECT_EQ(LibraryText(), Library + "D minor=38,45,50,53,57,62\r\n");
    EXPECT_EQ(Selected(), "D minor");

    // On five strings the line goes to their section, after its last key.
    ChooseStringCount(5);
    Dialog->MoveString(1, 1);
    Answer({NewName("Up")});
    Dialog->Add_Lib->OnClick(nullptr);
    EXPECT_EQ(LibraryText(),
              Bass + "Up=67,50,55,59,63\r\n" + Guitar + DropD + "D minor=38,45,50,53,57,62\r\n");
}

TEST_F(TrackDialogTest, AddingRefusesEmptyTakenAndKeyBreakingNamesInTheNameDialog)
{
    Open();
    Dialog->MoveString(1, 1);
    const struct
    {
        const char* Name;
        int Message; // of MessageTexts, 0 for the invalid-entry message
    } cases[] = {{"   ", 4}, {"Drop D", 5}, {"drop d", 5}, {"A=B", 0}, {"[Tunings 4]", 0}, {";x", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string text;
        bool kept = false;
        Answer({NewName(c.Name, &kept), Box(mrOk, &text)});
        Dialog->Add_Lib->OnClick(nullptr);
        EXPECT_EQ(Shown, 2u);
        // Refused while the name dialog still shows it, for the user to mend.
        EXPECT_TRUE(kept);
        EXPECT_EQ(text, c.Message > 0 ? Dialog->MessageTexts[std::size_t(c.Message)]
                                      : Translate("Dlg-SaisieIncorrecte"));
        EXPECT_EQ(LibraryText(), Library);
    }
    // Cancel adds nothing.
    Answer({With<TFNewTuning>([](TFNewTuning& dialog) {
        dialog.Ed_Name->SetText("Kept out");
        return mrCancel;
    })});
    Dialog->Add_Lib->OnClick(nullptr);
    EXPECT_EQ(LibraryText(), Library);
}

TEST_F(TrackDialogTest, RemovingATuningAsksWithItsName)
{
    Open();
    Dialog->ModeleList->SetItemIndex(1);
    std::string question;
    Answer({Box(mrNo, &question)});
    Dialog->Suppr_Lib->OnClick(nullptr);
    EXPECT_EQ(question, ReplaceFirst(Dialog->MessageTexts[2], "%s", "Drop D"));
    EXPECT_NE(question.find("Drop D"), std::string::npos);
    EXPECT_EQ(LibraryText(), Library);

    Answer({Box(mrYes)});
    Dialog->Suppr_Lib->OnClick(nullptr);
    EXPECT_EQ(LibraryText(), Bass + Guitar);
    // The tuning shown is standard, which stays chosen.
    EXPECT_EQ(Entries(), (std::vector<std::string>{"Standard"}));
    EXPECT_EQ(Selected(), "Standard");

    Dialog->MoveString(1, 1);
    std::string refusal;
    Answer({Box(mrOk, &refusal)});
    Dialog->Suppr_Lib->OnClick(nullptr);
    EXPECT_EQ(refusal, Dialog->MessageTexts[1]);
}

TEST_F(TrackDialogTest, ANewInstrumentTrackTakesTheFirstTuningOfTheStringCountShown)
{
    const struct
    {
        int CursorStrings;
        std::array<int, MaxStrings + 1> Tuning; // strings 1..n
        TColor Colour;
    } cases[] = {
        {6, {0, 64, 59, 55, 50, 45, 40, 0}, 0x0000FF},
        {4, {0, 43, 38, 33, 28, 0, 0, 0}, 0x00FFFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.CursorStrings);
        Score().Tracks[1]->StringCount = c.CursorStrings;
        Score().Tracks[1]->Tuning = {0, 41, 42, 43, 44, 45, 46, 47};
        Answer(AddTrack(0, 1));
        Score().InsertTrack();
        const cPiste& added = *Score().Tracks[2];
        EXPECT_EQ(added.StringCount, c.CursorStrings);
        EXPECT_TRUE(std::equal(c.Tuning.begin() + 1, c.Tuning.begin() + 1 + c.CursorStrings,
                               added.Tuning.begin() + 1));
        EXPECT_EQ(added.FretCount, 24);
        EXPECT_EQ(added.Capo, 0);
        EXPECT_EQ(added.Colour, c.Colour);
        Score().DeleteTrack(Score().LastTrack());
        PlaceCursor(1, 1, 1);
    }
}

TEST_F(TrackDialogTest, NeitherNewTrackDialogCanBeCancelled)
{
    for (int kind : {0, 1}) {
        bool cancellable = true;
        TAnswer chooser = AddTrack(kind, 1)[0];
        auto check = [&cancellable](TForm& form) {
            for (int i = 0; i < form.ComponentCount(); ++i)
                if (auto* button = dynamic_cast<TButton*>(form.Components(i)); button && button->Cancel())
                    cancellable = button->Enabled();
            return mrOk;
        };
        Answer({chooser, check});
        Score().InsertTrack();
        EXPECT_FALSE(cancellable) << kind;
        Score().DeleteTrack(Score().LastTrack());
        PlaceCursor(1, 1, 1);
    }
}

TEST_F(TrackDialogTest, CancelLeavesTheScoreAsBefore)
{
    RestartUndo();
    const std::unique_ptr<cPartition> before = CopyOf(Score());
    Answer({With<TFPisteProprietes>([](TFPisteProprietes& dialog) {
        dialog.Name->SetText("Other");
        dialog.NbCordes->SetItemIndex(0);
        dialog.ApplyStringCount();
        dialog.MoveString(1, 1);
        dialog.Capo->SetText("5");
        // The colour shows on the track while the dialog is open.
        dialog.Couleur->SetSelectedColor(0x00FF00);
        dialog.Couleur->OnClick(nullptr);
        EXPECT_EQ(dialog.EditedTrack->Colour, 0x00FF00);
        return mrCancel;
    })});
    Score().EditTrackProperties();
    EXPECT_TRUE(Score() == *before);
    EXPECT_FALSE(TrackDialogOpen);
}

} // namespace
