// The bar commands: inserting, clearing, cutting, copying and pasting bars through the clipboard file,
// with their refusals and undo steps.
#include "EntryFixture.h"
#include "dialogs/DlgMesureColler.h"
#include "dialogs/DlgMesureCopier.h"
#include "dialogs/DlgMesureCouper.h"
#include "platform/os/Paths.h"
#include "score/uFichierFST.h"
#include "shell/DlgMyMsg.h"
#include "tests/support/TempProgramFolder.h"
#include "tests/support/Translations.h"

#include <filesystem>
#include <functional>

namespace {

class BarCommandsTest : public EntryFixture
{
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        ForceDirectories(Folder.File("tmp"));
        for (const char* key : {"Gene-MaxMesures", "Gene-EmptyClipboard", "Gene-ClipboardNotCompatible",
                                "MidiExp-EcritureFichierImpossibleEnregAb"}) {
            SetTranslation(key, key);
        }
        SetModalResponder([this](TForm& form) {
            if (const auto* box = dynamic_cast<TFMyMsg*>(&form)) {
                Messages.push_back(box->Texte->Caption());
                return mrOk;
            }
            ++DialogsShown;
            return Answer ? Answer(form) : mrCancel;
        });
    }

    // Answers a range dialog with the range and, for the copy dialog, the track choice.
    static std::function<TModalResult(TForm&)> Range(int from, int to, bool allTracks = false)
    {
        return [=](TForm& form) {
            auto& dialog = dynamic_cast<TBarRangeForm&>(form);
            dialog.MesDeb->SetText(std::to_string(from));
            dialog.MesFin->SetText(std::to_string(to));
            if (auto* copier = dynamic_cast<TFMesureCopier*>(&form); copier && allTracks) {
                copier->ToutesPistes->SetChecked(true);
                copier->PisteEnCours->SetChecked(false);
            }
            return mrOk;
        };
    }
    // Answers the paste dialog with the count and the mode (0 at the cursor, 1 insert, 2 at the end).
    std::function<TModalResult(TForm&)> Paste(const std::string& times, int mode)
    {
        return [this, times, mode](TForm& form) {
            auto& dialog = dynamic_cast<TFMesureColler&>(form);
            PasteConfirm = dialog.Confirm->Caption();
            dialog.NbPasting->SetText(times);
            TCheckBox* boxes[] = {dialog.OpAtSel, dialog.OpInsert, dialog.OpEnd};
            for (int i = 0; i < 3; ++i) {
                boxes[i]->SetChecked(i == mode);
            }
            return mrOk;
        };
    }

    // A grid whose tracks have channels of their own, as the clipboard file requires.
    void MakeScore(int bars, int tracks)
    {
        MakeGrid(bars, tracks);
        for (int t = 2; t <= tracks; ++t) {
            cPiste& track = *Score().Tracks[t];
            track.Channel = Score().FindFreeChannel(1);
            track.EffectChannel = Score().FindFreeChannel(1);
        }
    }

    // Gives every bar of the track one played quarter whose fret names the bar.
    void MarkBars(int track)
    {
        for (int bar = 1; bar <= Score().BarCount; ++bar) {
            MarkBar(bar, track, bar);
        }
    }
    void MarkBar(int bar, int track, int fret)
    {
        FillCell(bar, track, {0});
        BeatAt(bar, track, 1).NoteAt(1).Fret = static_cast<int8_t>(fret);
    }
    // The frets of the first notes of the track's bars, -1 for a bar whose first beat plays nothing.
    std::vector<int> Marks(int track)
    {
        std::vector<int> marks;
        for (int bar = 1; bar <= Score().BarCount; ++bar) {
            cAccord& beat = BeatAt(bar, track, 1);
            marks.push_back(beat.Status == btNotes ? beat.NoteAt(1).Fret : -1);
        }
        return marks;
    }

    TempProgramFolder Folder;
    std::function<TModalResult(TForm&)> Answer;
    std::vector<std::string> Messages;
    std::string PasteConfirm;
    int DialogsShown = 0;
};

TEST_F(BarCommandsTest, InsertBarTakesThePreviousMetreBeforeTheCursorBar)
{
    MakeScore(3, 2);
    MarkBars(1);
    Score().Bars[1]->Numerator = 3;
    Score().Bars[1]->ComputeLength();
    PlaceCursor(2, 2, 1);
    ExpectOneUndoStep([&] { Score().InsertBar(); });
    EXPECT_EQ(Marks(1), (std::vector<int>{1, -1, 2, 3}));
    const cMesure& inserted = *Score().Bars[2];
    EXPECT_EQ(inserted.Numerator, 3);
    EXPECT_EQ(inserted.Denominator, 4);
    EXPECT_EQ(inserted.Length, 1440);
    EXPECT_EQ(Score().CellAt(2, 2)->BeatCount, 1);
    ExpectCursor(2, 2, 1);
    ExpectConsistentGrid(Score());
}

TEST_F(BarCommandsTest, InsertBarIsRefusedAtTheBarLimit)
{
    MakeScore(MaxBars, 1);
    ExpectNoChange([&] { Score().InsertBar(); });
    EXPECT_EQ(Messages, (std::vector<std::string>{"Gene-MaxMesures 2048"}));
}

TEST_F(BarCommandsTest, CutBarsThenPasteInsertedGivesTheScoreBack)
{
    MakeScore(10, 2);
    MarkBars(1);
    MarkBars(2);
    const auto original = CopyOf(Score());
    PlaceCursor(9, 2, 1);
    Answer = Range(3, 5);
    ExpectOneUndoStep([&] { Score().CutBars(); });
    EXPECT_EQ(Marks(2), (std::vector<int>{1, 2, 6, 7, 8, 9, 10}));
    ExpectCursor(7, 2, 1);
    ExpectConsistentGrid(Score());

    PlaceCursor(3, 1, 1);
    Answer = Paste("1", 1);
    ExpectOneUndoStep([&] { Score().PasteBars(); });
    EXPECT_EQ(PasteConfirm, "Paste 3 bar(s) of every track?");
    EXPECT_TRUE(Score() == *original);
    ExpectCursor(3, 1, 1);
    ExpectConsistentGrid(Score());
}

TEST_F(BarCommandsTest, CuttingEveryBarLeavesOneDefaultBar)
{
    MakeScore(3, 2);
    MarkBars(1);
    Score().Bars[1]->Numerator = 6;
    Answer = Range(1, 3);
    Score().CutBars();
    ASSERT_EQ(Score().BarCount, 1);
    EXPECT_EQ(Score().Bars[1]->Numerator, 4);
    EXPECT_EQ(Score().Bars[1]->Denominator, 4);
    for (int track : {1, 2}) {
        EXPECT_EQ(Score().CellAt(1, track)->BeatCount, 1);
        EXPECT_EQ(BeatAt(1, track, 1).Status, btEmpty);
    }
    ExpectCursor(1, 1, 1);
}

TEST_F(BarCommandsTest, CutAndCopyReportAClipboardFileThatCannotBeWrittenAndCutKeepsTheBars)
{
    MakeScore(4, 1);
    MarkBars(1);
    // A file where the clipboard's folder should be.
    std::filesystem::remove_all(Folder.File("tmp"));
    WriteTestFile(Folder.File("tmp"), "x");
    const auto before = CopyOf(Score());
    Answer = Range(2, 3);
    Score().CutBars();
    EXPECT_TRUE(Score() == *before);
    Score().Modified = 0;
    Score().CopyBars();
    EXPECT_TRUE(Score() == *before);
    EXPECT_EQ(Score().Modified, 0);
    ASSERT_EQ(Messages.size(), 2u);
    for (const std::string& message : Messages) {
        EXPECT_EQ(message.rfind("MidiExp-EcritureFichierImpossibleEnregAb", 0), 0u) << message;
    }
}

TEST_F(BarCommandsTest, CopyMarksModifiedWithoutUndoStepAndCutCancelTakesAnUnchangedStep)
{
    MakeScore(3, 1);
    RestartUndo();
    Score().Modified = 0;
    Answer = Range(1, 2);
    Score().CopyBars();
    EXPECT_EQ(UndoRedo->Count, 1);
    EXPECT_EQ(Score().Modified, 1);

    Score().Modified = 0;
    Answer = nullptr; // Cancel
    const auto before = CopyOf(Score());
    Score().CutBars();
    EXPECT_EQ(UndoRedo->Count, 2);
    EXPECT_EQ(Score().Modified, 0);
    EXPECT_TRUE(Score() == *before);
}

TEST_F(BarCommandsTest, OneTrackCopyKeepsTheCursorTrackAndRefusesOtherKindsOfTrack)
{
    MakeScore(2, 3);
    Score().Tracks[2]->Drum = 1;
    Score().Tracks[3]->StringCount = 7;
    MarkBars(1);
    Answer = Range(1, 2);
    Score().CopyBars();
    ASSERT_TRUE(ReadClipboardFile());
    EXPECT_EQ(ClipboardScore->ClipFirstTrack, 1);
    EXPECT_EQ(ClipboardScore->ClipLastTrack, 1);
    EXPECT_EQ(ClipboardScore->ClipFirstBar, 1);
    EXPECT_EQ(ClipboardScore->ClipLastBar, 2);

    for (int track : {2, 3}) {
        PlaceCursor(1, track, 1);
        DialogsShown = 0;
        ExpectNoChange([&] { Score().PasteBars(); });
        EXPECT_EQ(DialogsShown, 0);
    }
    EXPECT_EQ(Messages, (std::vector<std::string>(2, "Gene-ClipboardNotCompatible")));
}

TEST_F(BarCommandsTest, AllTracksPasteIntoAScoreOfOtherTrackCountIsRefused)
{
    MakeScore(2, 2);
    MarkBars(1);
    Answer = Range(1, 2, true);
    Score().CopyBars();
    Score().InitTrack(Score().InsertTrackAfter(Score().LastTrack()), false);
    Answer = Paste("1", 0);
    ExpectNoChange([&] { Score().PasteBars(); });
    EXPECT_EQ(Messages, (std::vector<std::string>{"Gene-ClipboardNotCompatible"}));
}

TEST_F(BarCommandsTest, PasteWithoutClipboardFileReportsItEmpty)
{
    ExpectNoChange([&] { Score().PasteBars(); });
    EXPECT_EQ(Messages, (std::vector<std::string>{"Gene-EmptyClipboard"}));
}

TEST_F(BarCommandsTest, PasteModesPlaceTheClipboardBars)
{
    struct Case
    {
        int Bars, From, To, Cursor;
        const char* Times;
        int Mode; // 0 at the cursor, 1 insert, 2 at the end
        std::vector<int> Marks;
    };
    const Case cases[] = {
        // Two bars three times over the last bar: five bars appended, six filled.
        {4, 1, 2, 4, "3", 0, {1, 2, 3, 1, 2, 1, 2, 1, 2}},
        // Inserted: the bars at and after the cursor follow the pasted ones, the cursor on the first.
        {3, 3, 3, 2, "2", 1, {1, 3, 3, 2, 3}},
        {3, 2, 2, 1, "2", 2, {1, 2, 3, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Mode);
        const auto fresh = std::make_unique<cPartition>();
        fresh->Reset();
        cPartition::CopyFrom(*fresh, Score());
        // The display forgets the cells the copy freed.
        Affichage->Reset();
        MakeScore(c.Bars, 1);
        MarkBars(1);
        Answer = Range(c.From, c.To);
        Score().CopyBars();
        PlaceCursor(c.Cursor, 1, 1);
        Answer = Paste(c.Times, c.Mode);
        ExpectOneUndoStep([&] { Score().PasteBars(); });
        EXPECT_EQ(PasteConfirm, "Paste " + std::to_string(c.To - c.From + 1) + " bar(s) of one track?");
        EXPECT_EQ(Marks(1), c.Marks);
        ExpectCursor(c.Cursor, 1, 1);
        ExpectConsistentGrid(Score());
    }
}

TEST_F(BarCommandsTest, OneTrackPasteTakesTheMetreButNotRepeatsEndingsOrMarkers)
{
    MakeScore(2, 2);
    MarkBar(1, 1, 5);
    cMesure& source = *Score().Bars[1];
    source.Numerator = 3;
    source.Denominator = 8;
    source.ComputeLength();
    source.RepeatStart = 1;
    source.DoubleBar = 1;
    Answer = Range(1, 1);
    Score().CopyBars();

    cMesure& target = *Score().Bars[2];
    target.RepeatEnd = 2;
    target.AlternateEnding = 1;
    MarkBar(2, 2, 9);
    PlaceCursor(2, 1, 1);
    Answer = Paste("1", 0);
    Score().PasteBars();
    EXPECT_EQ(target.Numerator, 3);
    EXPECT_EQ(target.Denominator, 8);
    EXPECT_EQ(target.Length, 720);
    EXPECT_EQ(target.DoubleBar, 1);
    EXPECT_EQ(target.RepeatStart, 0);
    EXPECT_EQ(target.RepeatEnd, 2);
    EXPECT_EQ(target.AlternateEnding, 1);
    EXPECT_EQ(Marks(1), (std::vector<int>{5, 5}));
    EXPECT_EQ(Marks(2), (std::vector<int>{-1, 9}));
}

TEST_F(BarCommandsTest, PastePastTheBarLimitChangesNothing)
{
    MakeScore(2, 1);
    MarkBars(1);
    Answer = Range(1, 2);
    Score().CopyBars();
    const auto before = CopyOf(Score());
    for (int mode : {0, 1, 2}) {
        Answer = Paste("9999", mode);
        Score().PasteBars();
        EXPECT_TRUE(Score() == *before) << mode;
    }
    EXPECT_EQ(Messages, (std::vector<std::string>(3, "Gene-MaxMesures 2048")));
}

TEST_F(BarCommandsTest, ClearResetsTheCursorTrackOrWholeBars)
{
    MakeScore(4, 2);
    MarkBars(1);
    MarkBars(2);
    Score().Bars[3]->RepeatEnd = 2;
    PlaceCursor(1, 2, 1);
    Answer = Range(2, 3);
    ExpectOneUndoStep([&] { Score().ClearBars(); });
    EXPECT_EQ(Marks(1), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(Marks(2), (std::vector<int>{1, -1, -1, 4}));
    EXPECT_EQ(Score().Bars[3]->RepeatEnd, 2);

    Answer = Range(3, 4, true);
    ExpectOneUndoStep([&] { Score().ClearBars(); });
    EXPECT_EQ(Marks(1), (std::vector<int>{1, 2, -1, -1}));
    EXPECT_EQ(Score().Bars[3]->RepeatEnd, 0);
    ExpectCursor(1, 2, 1);
}

} // namespace
