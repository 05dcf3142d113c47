// The bar commands: inserting, clearing, cutting, copying and pasting bars through the clipboard file,
// with their refusals and undo steps; signatures, repeats, double bars and alternate endings.
#include "EntryFixture.h"
#include "dialogs/DlgMesureColler.h"
#include "dialogs/DlgMesureCopier.h"
#include "dialogs/DlgMesureCouper.h"
#include "dialogs/DlgMesureKeySignature.h"
#include "dialogs/DlgMesureRenvoiFin.h"
#include "dialogs/DlgMesureRepet.h"
#include "dialogs/DlgMesureSignature.h"
#include "platform/os/Paths.h"
#include "score/uFichierFST.h"
#include "shell/DlgMyMsg.h"
#include "tests/support/TempProgramFolder.h"
#include "tests/support/Translations.h"

#include <filesystem>
#include <functional>
#include <utility>

namespace {

// Each test runs a real score command and lets its dialog open: the modal responder set in SetUp
// hands the form to Answer, which types into it and returns the button pressed. Message boxes go
// to Messages instead. A test therefore sets Answer before the command, and checks the score, the
// cursor, the undo steps and the messages after it.
class BarCommandsTest : public EntryFixture
{
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        // The clipboard file is written in this folder, so copy and cut need it to exist before a
        // test runs.
        ForceDirectories(Folder.File("tmp"));
        // Each key is translated to itself, so the expected messages are written as keys and do
        // not depend on a language file.
        for (const char* key :
             {"Gene-MaxMesures", "Gene-EmptyClipboard", "Gene-ClipboardNotCompatible",
              "Paste-ImpossibleCollerDepuisPercussions", "Paste-ImpossibleCollerVersPercussions",
              "Paste-CollageImpNbCordesDiff", "MidiExp-EcritureFichierImpossibleEnregAb",
              "Dlg-SaisieIncorrecte", "Fichier-DossierIntrouvable"}) {
            SetTranslation(key, key);
        }
        // The message box is looked for first: it must not reach Answer, whose casts expect the
        // command's own dialog. It is not counted in DialogsShown either, so a refusal can be
        // checked as one message and no dialog.
        SetModalResponder([this](TForm& form) {
            if (const auto* box = dynamic_cast<TFMyMsg*>(&form)) {
                Messages.push_back(box->Texte->Caption());
                return mrOk;
            }
            ++DialogsShown;
            // With no Answer set, a dialog is cancelled. Tests rely on this both to cancel on
            // purpose and to have an unexpected dialog change nothing while it is still counted.
            return Answer ? Answer(form) : mrCancel;
        });
    }

    // Answers a range dialog with the range and, for the copy dialog, the track choice.
    static std::function<TModalResult(TForm&)> Range(int from, int to, bool allTracks = false)
    {
        // The values are captured by copy because the function runs later, when the command opens
        // its dialog. The cast to a reference throws if the command opens a form that is not a
        // range dialog.
        return [=](TForm& form) {
            auto& dialog = dynamic_cast<TBarRangeForm&>(form);
            dialog.MesDeb->SetText(std::to_string(from));
            dialog.MesFin->SetText(std::to_string(to));
            // The track choice exists only on this form, so allTracks has no effect on a range
            // dialog of another type. Both buttons are set, so the choice does not rest on one
            // unchecking the other.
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
            // The caption is read before anything is typed, so it is the question as the command
            // worded it from the clipboard.
            PasteConfirm = dialog.Confirm->Caption();
            dialog.NbPasting->SetText(times);
            // The mode is the index into this array, so it must be 0, 1 or 2.
            TRadioButton* choices[] = {dialog.OpAtSel, dialog.OpInsert, dialog.OpEnd};
            choices[mode]->SetChecked(true);
            return mrOk;
        };
    }

    // A new grid whose tracks have channels of their own, as the clipboard file requires; a case of a
    // table starts from a new score too.
    void MakeScore(int bars, int tracks)
    {
        // The score object stays the same and only its contents are replaced, from a freshly reset
        // one. Signatures, repeats or drum tracks left by the previous case of a table are gone
        // before the grid is made.
        const auto fresh = std::make_unique<cPartition>();
        fresh->Reset();
        cPartition::CopyFrom(*fresh, Score());
        // The display forgets the cells the copy freed.
        Affichage->Reset();
        MakeGrid(bars, tracks);
        // Track 1 keeps the channels it has. For the others each search runs after the channel
        // before it has been stored, so that it is made with that channel already in use.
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
        // The fret is held in eight signed bits, so a mark above 127 would not read back as the
        // same number. The tests mark at most ten bars by their number.
        BeatAt(bar, track, 1).NoteAt(1).Fret = static_cast<int8_t>(fret);
    }
    // The frets of the first notes of the track's bars, -1 for a bar whose first beat plays nothing.
    std::vector<int> Marks(int track)
    {
        std::vector<int> marks;
        for (int bar = 1; bar <= Score().BarCount; ++bar) {
            cAccord& beat = BeatAt(bar, track, 1);
            // The status decides, not the fret: a played open string would give 0, which stays
            // distinct from the -1 of an empty bar.
            marks.push_back(beat.Status == btNotes ? beat.NoteAt(1).Fret : -1);
        }
        return marks;
    }

    TempProgramFolder Folder;
    // Called for each dialog that is not a message box. It stays set until a test replaces it, so
    // a copy and the paste after it usually need one each.
    std::function<TModalResult(TForm&)> Answer;
    // The captions of the message boxes in the order they came. They add up over a whole test
    // unless it clears them between cases.
    std::vector<std::string> Messages;
    std::string PasteConfirm;
    // Counts the dialogs offered to Answer, cancelled ones included and message boxes left out. A
    // copy made to prepare a paste counts too, so some tests set it back to 0 first.
    int DialogsShown = 0;
};

TEST_F(BarCommandsTest, InsertBarTakesThePreviousMetreBeforeTheCursorBar)
{
    MakeScore(3, 2);
    MarkBars(1);
    // Only bar 1 becomes 3/4 while the cursor bar stays in 4/4, so the metre of the new bar shows
    // which neighbour it came from: 3 quarters of 480 make 1440, where 4/4 would give 1920.
    Score().Bars[1]->Numerator = 3;
    Score().Bars[1]->ComputeLength();
    PlaceCursor(2, 2, 1);
    ExpectOneUndoStep([&] { Score().InsertBar(); });
    EXPECT_EQ(Marks(1), (std::vector<int>{1, -1, 2, 3}));
    const cMesure& inserted = *Score().Bars[2];
    EXPECT_EQ(inserted.Numerator, 3);
    EXPECT_EQ(inserted.Denominator, 4);
    EXPECT_EQ(inserted.Length, 1440);
    // The new bar has a cell in the other track too, with a single beat in it.
    EXPECT_EQ(Score().CellAt(2, 2)->BeatCount, 1);
    // The cursor keeps its number, which is now that of the inserted bar; the bar it stood on has
    // become bar 3.
    ExpectCursor(2, 2, 1);
    ExpectConsistentGrid(Score());
}

TEST_F(BarCommandsTest, InsertBarIsRefusedAtTheBarLimit)
{
    MakeScore(MaxBars, 1);
    // The grid is already at MaxBars, so one more bar is refused, with the limit named in the
    // message and the score as it was.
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
    // Seven bars are left, so bar 9 no longer exists and the cursor goes to the last bar. It does
    // not follow its old bar, which is now the sixth.
    ExpectCursor(7, 2, 1);
    ExpectConsistentGrid(Score());

    // Bar 3 is where the cut began, and what was bar 6 stands there now. Inserting before it puts
    // the three bars back in their place.
    PlaceCursor(3, 1, 1);
    Answer = Paste("1", 1);
    ExpectOneUndoStep([&] { Score().PasteBars(); });
    // The range dialog of the cut was given no track choice, and the cursor was on track 2: a cut
    // takes the bars of every track.
    EXPECT_EQ(PasteConfirm, "Paste 3 bars of every track?");
    EXPECT_TRUE(Score() == *original);
    ExpectCursor(3, 1, 1);
    ExpectConsistentGrid(Score());
}

TEST_F(BarCommandsTest, CuttingEveryBarLeavesOneDefaultBar)
{
    MakeScore(3, 2);
    MarkBars(1);
    // Bar 1 is given another metre so that the bar left at the end can be told apart: 4/4 there
    // means a new default bar, not the old first bar emptied.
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
    // With a plain file under the folder's name, neither the folder nor the clipboard file inside
    // it can be made, so both commands meet a write failure.
    WriteTestFile(Folder.File("tmp"), "x");
    const auto before = CopyOf(Score());
    Answer = Range(2, 3);
    Score().CutBars();
    // The bars may be removed only once the clipboard holds them. A cut that removed them first
    // would lose them here.
    EXPECT_TRUE(Score() == *before);
    // Set back to 0 after the cut, so that the check below speaks of the copy alone. A copy that
    // succeeds sets it to 1, and a failed one must not.
    Score().Modified = 0;
    Score().CopyBars();
    EXPECT_TRUE(Score() == *before);
    EXPECT_EQ(Score().Modified, 0);
    ASSERT_EQ(Messages.size(), 2u);
    for (const std::string& message : Messages) {
        EXPECT_EQ(message, "MidiExp-EcritureFichierImpossibleEnregAb\n" + ClipboardPath() +
                               "\nFichier-DossierIntrouvable");
    }
}

TEST_F(BarCommandsTest, CopyMarksModifiedWithoutUndoStepAndCutCancelTakesAnUnchangedStep)
{
    MakeScore(3, 1);
    // The ring starts with one state, the score as it is now, so a count of 1 after the copy means
    // no step was pushed.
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
    // The cancelled cut still pushes a state, from 1 to 2, though the score is equal to the one
    // before and is not marked modified.
    EXPECT_EQ(UndoRedo->Count, 2);
    EXPECT_EQ(Score().Modified, 0);
    EXPECT_TRUE(Score() == *before);
}

TEST_F(BarCommandsTest, OneTrackCopyKeepsTheCursorTrackAndRefusesOtherKindsOfTrack)
{
    MakeScore(2, 3);
    // The three tracks differ in kind: track 1 is the source, track 2 is a drum track and track 3
    // has another string count. Each of the last two is refused for a reason of its own.
    Score().Tracks[2]->Drum = 1;
    Score().Tracks[3]->StringCount = 7;
    MarkBars(1);
    Answer = Range(1, 2);
    Score().CopyBars();
    ASSERT_TRUE(ReadClipboardFile());
    // Without the choice of all tracks the clipboard records the cursor's track as both first and
    // last, and the range typed as its bars.
    EXPECT_EQ(ClipboardScore->ClipFirstTrack, 1);
    EXPECT_EQ(ClipboardScore->ClipLastTrack, 1);
    EXPECT_EQ(ClipboardScore->ClipFirstBar, 1);
    EXPECT_EQ(ClipboardScore->ClipLastBar, 2);

    for (int track : {2, 3}) {
        PlaceCursor(1, track, 1);
        DialogsShown = 0;
        ExpectNoChange([&] { Score().PasteBars(); });
        // The refusal comes before the paste dialog opens, so the user is not asked for a count
        // that could not be used.
        EXPECT_EQ(DialogsShown, 0);
    }
    EXPECT_EQ(Messages,
              (std::vector<std::string>{"Gene-ClipboardNotCompatible\nPaste-ImpossibleCollerVersPercussions",
                                        "Gene-ClipboardNotCompatible\nPaste-CollageImpNbCordesDiff"}));
}

// A refused paste says why the tracks do not fit, from one track or from all of them; a score of
// another track count has no reason of its own.
TEST_F(BarCommandsTest, ARefusedPasteSaysWhyTheTracksDoNotFit)
{
    // One refused paste: the tracks as they are at the copy, then as they are at the paste, and
    // the message expected.
    struct Case
    {
        const char* Name;
        int CopiedTrack; // 0: all tracks
        int CursorTrack;
        // Made of the score's tracks after the copy: drum tracks, and a string count of a track.
        std::vector<int> DrumTracks;
        int SevenStrings;
        std::string Said;
    };
    const Case cases[] = {
        {"guitar bars into a drum track",
         1,
         2,
         {2},
         0,
         "Gene-ClipboardNotCompatible\nPaste-ImpossibleCollerVersPercussions"},
        {"drum bars into a guitar track",
         2,
         1,
         {},
         0,
         "Gene-ClipboardNotCompatible\nPaste-ImpossibleCollerDepuisPercussions"},
        {"six strings into seven", 1, 1, {}, 1, "Gene-ClipboardNotCompatible\nPaste-CollageImpNbCordesDiff"},
        {"all tracks, the second now a drum track",
         0,
         1,
         {2},
         0,
         "Gene-ClipboardNotCompatible\nPaste-ImpossibleCollerVersPercussions"},
        {"all tracks, the first now seven strings",
         0,
         1,
         {},
         1,
         "Gene-ClipboardNotCompatible\nPaste-CollageImpNbCordesDiff"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        MakeScore(2, 2);
        // The track must be a drum track while it is copied for the clipboard to hold drum bars.
        // It is set back to 0 after the copy, and DrumTracks then gives the kinds the paste meets.
        if (c.CopiedTrack == 2) {
            Score().Tracks[2]->Drum = 1;
        }
        PlaceCursor(1, c.CopiedTrack == 0 ? 1 : c.CopiedTrack, 1);
        Answer = Range(1, 2, c.CopiedTrack == 0);
        Score().CopyBars();
        Score().Tracks[2]->Drum = 0;
        for (int track : c.DrumTracks) {
            Score().Tracks[track]->Drum = 1;
        }
        // This is a track number, with 0 for none, and not a number of strings.
        if (c.SevenStrings > 0) {
            Score().Tracks[c.SevenStrings]->StringCount = 7;
        }
        PlaceCursor(1, c.CursorTrack, 1);
        // The copy above opened its range dialog and was counted, so both records start again here
        // and hold only what the paste does.
        Messages.clear();
        DialogsShown = 0;
        ExpectNoChange([&] { Score().PasteBars(); });
        EXPECT_EQ(DialogsShown, 0);
        EXPECT_EQ(Messages, std::vector<std::string>{c.Said});
    }
}

TEST_F(BarCommandsTest, AllTracksPasteIntoAScoreOfOtherTrackCountIsRefused)
{
    MakeScore(2, 2);
    MarkBars(1);
    Answer = Range(1, 2, true);
    Score().CopyBars();
    // The clipboard holds two tracks and the score now has three. The message has no second line,
    // unlike a misfit of drums or strings.
    Score().InitTrack(Score().InsertTrackAfter(Score().LastTrack()), false);
    Answer = Paste("1", 0);
    ExpectNoChange([&] { Score().PasteBars(); });
    EXPECT_EQ(Messages, (std::vector<std::string>{"Gene-ClipboardNotCompatible"}));
}

TEST_F(BarCommandsTest, PasteWithoutClipboardFileReportsItEmpty)
{
    // Nothing has been copied in this test's own folder, so there is no clipboard file to read.
    ExpectNoChange([&] { Score().PasteBars(); });
    EXPECT_EQ(Messages, (std::vector<std::string>{"Gene-EmptyClipboard"}));
}

TEST_F(BarCommandsTest, PasteModesPlaceTheClipboardBars)
{
    // One paste: the score's bar count, the range copied, the cursor bar, what is typed, and the
    // marks expected. A mark is the number the bar had before the paste, so the list shows where
    // each copy came from.
    struct Case
    {
        int Bars, From, To, Cursor;
        const char* Times;
        int Mode; // 0 at the cursor, 1 insert, 2 at the end
        std::vector<int> Marks;
        const char* Confirm;
    };
    const Case cases[] = {
        // Two bars three times over the last bar: five bars appended, six filled.
        {4, 1, 2, 4, "3", 0, {1, 2, 3, 1, 2, 1, 2, 1, 2}, "Paste 2 bars of one track?"},
        // Inserted: the bars at and after the cursor follow the pasted ones, the cursor on the first.
        {3, 3, 3, 2, "2", 1, {1, 3, 3, 2, 3}, "Paste 1 bar of one track?"},
        {3, 2, 2, 1, "2", 2, {1, 2, 3, 2, 2}, "Paste 1 bar of one track?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Mode);
        MakeScore(c.Bars, 1);
        MarkBars(1);
        Answer = Range(c.From, c.To);
        Score().CopyBars();
        PlaceCursor(c.Cursor, 1, 1);
        Answer = Paste(c.Times, c.Mode);
        // The whole paste is one undo step, even with several copies and with bars appended to
        // hold them.
        ExpectOneUndoStep([&] { Score().PasteBars(); });
        EXPECT_EQ(PasteConfirm, c.Confirm);
        EXPECT_EQ(Marks(1), c.Marks);
        // In the three modes the cursor keeps its bar number. After a paste at the end it stays on
        // bar 1 and does not go to the new bars.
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
    // Length is derived from the metre, so it is computed again after the two fields change: three
    // eighths of 240 make the 720 expected below.
    source.ComputeLength();
    source.RepeatStart = 1;
    source.DoubleBar = 1;
    Answer = Range(1, 1);
    Score().CopyBars();

    // The target has repeat marks of its own, which must outlive the paste, and track 2 has a note
    // there that a paste of one track must leave alone.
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
    // The double bar comes over with the metre, while the repeat opening of the source does not.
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
        // The dialog takes 9999, so the refusal comes from the command: two bars 9999 times are
        // 19998, far past the limit of 2048 in each of the modes. No part of the paste may remain.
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
    // A repeat belongs to the bar and not to one track's cell, so it shows the difference between
    // the two clears: the cursor track's leaves it at 2, the one of whole bars sets it to 0.
    Score().Bars[3]->RepeatEnd = 2;
    PlaceCursor(1, 2, 1);
    Answer = Range(2, 3);
    ExpectOneUndoStep([&] { Score().ClearBars(); });
    EXPECT_EQ(Marks(1), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(Marks(2), (std::vector<int>{1, -1, -1, 4}));
    EXPECT_EQ(Score().Bars[3]->RepeatEnd, 2);

    Answer = Range(3, 4, true);
    ExpectOneUndoStep([&] { Score().ClearBars(); });
    // Track 1 still had its four marks after the first clear. Now bars 3 and 4 lose them, though
    // the cursor is on track 2.
    EXPECT_EQ(Marks(1), (std::vector<int>{1, 2, -1, -1}));
    EXPECT_EQ(Score().Bars[3]->RepeatEnd, 0);
    ExpectCursor(1, 2, 1);
}

TEST_F(BarCommandsTest, TimeSignatureChangesTheCursorBarOrEveryBarToTheEnd)
{
    struct Case
    {
        bool UntilTheEnd;
        std::vector<int> Numerators, Denominators;
        std::vector<double> Lengths;
        std::vector<int> CompleteTrack1; // bars 1 to 3
    };
    const Case cases[] = {
        // The bar after keeps 4/4, so its half note stays short; the last bar keeps its 6/8.
        {false, {4, 2, 4, 6}, {4, 4, 4, 8}, {1920, 960, 1920, 1440}, {1, 1, 0}},
        {true, {4, 2, 2, 2}, {4, 4, 4, 4}, {1920, 960, 960, 960}, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.UntilTheEnd);
        MakeScore(4, 2);
        // A value of 0 is a quarter and -1 a half. Bar 1 is full in 4/4, the half of bars 2 and 3
        // fills only 2/4, and so do the two quarters of track 2.
        FillCell(1, 1, {0, 0, 0, 0});
        FillCell(2, 1, {-1});
        FillCell(3, 1, {-1});
        FillCell(2, 2, {0, 0});
        cMesure& last = *Score().Bars[4];
        last.Numerator = 6;
        last.Denominator = 8;
        last.ComputeLength();
        // Brings the flags of bar 2 in line with the notes just put in, so that the check below
        // starts from an incomplete cell: 960 out of 1920.
        Score().Bars[2]->UpdateCompleteness();
        ASSERT_EQ(Score().CellAt(2, 1)->Complete, 0);
        PlaceCursor(2, 2, 2);
        std::string shownNumerator;
        std::string shownDenominator;
        // Starts as the opposite of what is expected, so that a dialog that did not open makes the
        // check fail.
        bool shownUntilTheEnd = true;
        Answer = [&](TForm& form) {
            auto& dialog = dynamic_cast<TFMesureSignature&>(form);
            shownNumerator = dialog.SignNum->Text();
            shownDenominator = dialog.SignDen->Text();
            shownUntilTheEnd = dialog.ApplyAll->Checked();
            dialog.SignNum->SetText("2");
            dialog.SignDen->SetText("4");
            dialog.ApplyAll->SetChecked(c.UntilTheEnd);
            return mrOk;
        };
        ExpectOneUndoStep([&] { Score().EditTimeSignature(); });
        EXPECT_EQ(shownNumerator, "4");
        EXPECT_EQ(shownDenominator, "4");
        EXPECT_FALSE(shownUntilTheEnd);
        for (int bar = 1; bar <= 4; ++bar) {
            SCOPED_TRACE(bar);
            const cMesure& header = *Score().Bars[bar];
            EXPECT_EQ(header.Numerator, c.Numerators[bar - 1]);
            EXPECT_EQ(header.Denominator, c.Denominators[bar - 1]);
            EXPECT_EQ(header.Length, c.Lengths[bar - 1]);
            // Completeness is listed for three bars only; track 1 was given no notes in bar 4.
            if (bar <= 3) {
                EXPECT_EQ(Score().CellAt(bar, 1)->Complete, c.CompleteTrack1[bar - 1]);
            }
        }
        EXPECT_EQ(Score().CellAt(2, 2)->Complete, 1);
        // The cursor was on beat 2, and the command brings it back to the first beat of the same
        // bar.
        ExpectCursor(2, 2, 1);
    }
}

TEST_F(BarCommandsTest, KeySignatureOffersUntilTheEndAndChangesTheBarsChosen)
{
    struct Case
    {
        // In the case without it, bar 3 keeps key 2 and mode 0. Bar 1, before the cursor, stays as
        // it was in both cases.
        bool UntilTheEnd;
        std::vector<int> Keys, Modes;
    };
    const Case cases[] = {
        {true, {2, -3, -3}, {0, 1, 1}},
        {false, {2, -3, 2}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.UntilTheEnd);
        MakeScore(3, 1);
        for (int bar = 1; bar <= 3; ++bar) {
            Score().Bars[bar]->Key = 2;
        }
        PlaceCursor(2, 1, 1);
        int shownKey = -1;
        int shownMode = -1;
        bool shownUntilTheEnd = false;
        Answer = [&](TForm& form) {
            auto& dialog = dynamic_cast<TFMesureKeySignature&>(form);
            shownKey = dialog.Ed_Tonalite->ItemIndex();
            shownMode = dialog.Ed_TonaliteMode->ItemIndex();
            shownUntilTheEnd = dialog.ApplyAll->Checked();
            // The index in the list is the key plus 7: index 4 gives -3, and the key 2 of the bars
            // is shown at index 9.
            dialog.Ed_Tonalite->SetItemIndex(4); // three flats
            dialog.Ed_TonaliteMode->SetItemIndex(1);
            dialog.ApplyAll->SetChecked(c.UntilTheEnd);
            return mrOk;
        };
        ExpectOneUndoStep([&] { Score().EditKeySignature(); });
        EXPECT_EQ(shownKey, 9); // two sharps
        EXPECT_EQ(shownMode, 0);
        // This dialog opens with the choice already made, where the time signature's opens without
        // it.
        EXPECT_TRUE(shownUntilTheEnd);
        for (int bar = 1; bar <= 3; ++bar) {
            EXPECT_EQ(Score().Bars[bar]->Key, c.Keys[bar - 1]) << bar;
            EXPECT_EQ(Score().Bars[bar]->KeyMode, c.Modes[bar - 1]) << bar;
        }
    }
}

// A track tuned down to MIDI note 34 or below is written in the bass clef, and so is its key preview.
TEST_F(BarCommandsTest, KeySignaturePreviewShowsTheClefOfTheCursorTrack)
{
    // The two notes stand on either side of the limit: 35 is still shown in the treble clef, 34 in
    // the bass clef.
    for (auto [lowest, bass] : {std::pair{35, false}, std::pair{34, true}}) {
        SCOPED_TRACE(lowest);
        MakeScore(1, 1);
        cPiste& track = *Score().Tracks[1];
        // Strings are numbered from 1, so the string count is the index of the last one, whose
        // note decides the clef here.
        track.Tuning[track.StringCount] = lowest;
        PlaceCursor(1, 1, 1);
        // Starts wrong on purpose, so the check passes only if the dialog was opened and read.
        bool shownBass = !bass;
        Answer = [&](TForm& form) {
            shownBass = dynamic_cast<TFMesureKeySignature&>(form).NotationOctave > 0;
            return mrCancel;
        };
        Score().EditKeySignature();
        EXPECT_EQ(shownBass, bass);
    }
}

TEST_F(BarCommandsTest, CancelledBarDialogsChangeNothing)
{
    // The repeat close is not in this list: cancelling it takes an undo step and marks the score
    // modified, which has a test of its own below.
    const std::function<void()> commands[] = {
        [this] { Score().EditTimeSignature(); },
        [this] { Score().EditKeySignature(); },
        [this] { Score().EditAlternateEnding(); },
    };
    MakeScore(2, 1);
    Score().Modified = 0;
    for (const auto& command : commands) {
        DialogsShown = 0;
        ExpectNoChange(command);
        // Shows that the command did reach its dialog, so nothing changed because of the cancel
        // and not because the command gave up earlier.
        EXPECT_EQ(DialogsShown, 1);
    }
    EXPECT_EQ(Score().Modified, 0);
}

TEST_F(BarCommandsTest, RepeatOpenAndDoubleBarToggleOnTheCursorBar)
{
    struct Case
    {
        // Command and flag are pointers to members, so one loop runs both toggles and reads the
        // field that goes with each.
        void (cPartition::*Command)();
        uint8_t cMesure::*Flag;
    };
    const Case cases[] = {{&cPartition::ToggleRepeatOpen, &cMesure::RepeatStart},
                          {&cPartition::ToggleDoubleBar, &cMesure::DoubleBar}};
    for (const Case& c : cases) {
        MakeScore(2, 1);
        FillCell(2, 1, {0, 0});
        PlaceCursor(2, 1, 2);
        // The same command is run twice: the first sets the flag, the second takes it away, each
        // as a step of its own. The cursor stays on beat 2.
        for (int expected : {1, 0}) {
            ExpectOneUndoStep([&] { (Score().*c.Command)(); });
            EXPECT_EQ(Score().Bars[2]->*c.Flag, expected);
            EXPECT_EQ(Score().Bars[1]->*c.Flag, 0);
            ExpectCursor(2, 1, 2);
        }
    }
    EXPECT_EQ(DialogsShown, 0);
}

TEST_F(BarCommandsTest, AlternateEndingProposesThePassAfterThePreviousEnding)
{
    // The marks put on one bar before the command. Ending is the last pass the ending is played
    // for, so an ending for passes 2 and 3 is written as 3 and the next one proposed is 4.
    struct Mark
    {
        int Bar;
        int RepeatStart, RepeatEnd, Ending;
    };
    struct Case
    {
        const char* Name;
        std::vector<Mark> Marks;
        int Cursor;
        // One more than the last pass of the nearest ending in the same repeat, found even past
        // bars without marks. It is 1 when there is none, or when a repeat close without an
        // ending, or a bar opening a repeat, lies between.
        int Proposed;
    };
    const Case cases[] = {
        {"no repeat", {}, 3, 1},
        {"after ending 1 with its repeat close", {{1, 1, 0, 0}, {2, 0, 1, 1}}, 3, 2},
        {"after an ending for passes 2 and 3", {{1, 1, 0, 0}, {2, 0, 1, 1}, {3, 0, 1, 3}}, 4, 4},
        {"an earlier repeat is closed", {{1, 0, 0, 2}, {2, 0, 1, 0}}, 4, 1},
        {"an ending on a bar opening a repeat", {{2, 1, 0, 5}}, 3, 1},
        {"bars without marks after an ending", {{1, 1, 0, 0}, {2, 0, 0, 2}}, 4, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        MakeScore(4, 1);
        for (const Mark& m : c.Marks) {
            cMesure& bar = *Score().Bars[m.Bar];
            bar.RepeatStart = static_cast<uint8_t>(m.RepeatStart);
            bar.RepeatEnd = static_cast<int8_t>(m.RepeatEnd);
            bar.AlternateEnding = static_cast<int8_t>(m.Ending);
        }
        PlaceCursor(c.Cursor, 1, 1);
        std::string first;
        std::string last;
        Answer = [&](TForm& form) {
            auto& dialog = dynamic_cast<TFMesureRepet&>(form);
            first = dialog.Ed_De->Text();
            last = dialog.Ed_NbRepet->Text();
            dialog.Ed_NbRepet->SetText("6");
            return mrOk;
        };
        ExpectOneUndoStep([&] { Score().EditAlternateEnding(); });
        EXPECT_EQ(first, std::to_string(c.Proposed));
        // The dialog proposes an ending of a single pass, so both edits show the same number until
        // the user types another.
        EXPECT_EQ(last, first);
        // The bar stores the last pass typed, 6, and not the number of passes.
        EXPECT_EQ(Score().Bars[c.Cursor]->AlternateEnding, 6);
    }
}

TEST_F(BarCommandsTest, RepeatCloseAsksForTheCountAndASecondCommandRemovesIt)
{
    MakeScore(3, 1);
    PlaceCursor(2, 1, 1);
    std::string shown;
    Answer = [&](TForm& form) {
        auto& dialog = dynamic_cast<TFMesureRenvoiFin&>(form);
        shown = dialog.Ed_NbRenv->Text();
        dialog.Ed_NbRenv->SetText("3");
        return mrOk;
    };
    ExpectOneUndoStep([&] { Score().EditRepeatClose(); });
    EXPECT_EQ(shown, "1");
    EXPECT_EQ(Score().Bars[2]->RepeatEnd, 3);
    EXPECT_EQ(DialogsShown, 1);
    // The bar now has a repeat close, so the command removes it without asking: the dialog count
    // stays at 1.
    ExpectOneUndoStep([&] { Score().EditRepeatClose(); });
    EXPECT_EQ(Score().Bars[2]->RepeatEnd, 0);
    EXPECT_EQ(DialogsShown, 1);
}

TEST_F(BarCommandsTest, EndingRemovalAndRepeatCloseInASectionWithEndingsAskNothing)
{
    struct Case
    {
        const char* Name;
        void (cPartition::*Command)();
        // Both marks have this type in the bar, so one pointer to member serves the two cases.
        int8_t cMesure::*Mark;
        int Expected;
    };
    const Case cases[] = {
        // Bar 3 carries ending 1 of the repeat opened on bar 1: the command removes it.
        {"ending removed", &cPartition::EditAlternateEnding, &cMesure::AlternateEnding, 0},
        // The repeat close after an ending plays the section as often as its endings say.
        {"repeat close after an ending", &cPartition::EditRepeatClose, &cMesure::RepeatEnd, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        MakeScore(4, 1);
        Score().Bars[1]->RepeatStart = 1;
        // This ending inside the repeat opened on bar 1 is what makes both commands act at once.
        // On a score without marks each of them opens its dialog.
        Score().Bars[3]->AlternateEnding = 1;
        PlaceCursor(3, 1, 1);
        ExpectOneUndoStep([&] { (Score().*c.Command)(); });
        EXPECT_EQ(Score().Bars[3]->*c.Mark, c.Expected);
    }
    EXPECT_EQ(DialogsShown, 0);
}

TEST_F(BarCommandsTest, RepeatCloseCancelledOrZeroTakesAnUnchangedStepAndMarksModified)
{
    const std::function<TModalResult(TForm&)> answers[] = {
        nullptr, // Cancel
        [](TForm& form) {
            dynamic_cast<TFMesureRenvoiFin&>(form).Ed_NbRenv->SetText("0");
            return mrOk;
        },
    };
    MakeScore(2, 1);
    for (const auto& answer : answers) {
        // Each answer starts from a ring of one state, so the count of 2 is the step of this
        // command alone.
        RestartUndo();
        Score().Modified = 0;
        const auto before = CopyOf(Score());
        Answer = answer;
        Score().EditRepeatClose();
        EXPECT_EQ(UndoRedo->Count, 2);
        // Unlike a cancelled cut, this command marks the score modified even when it has changed
        // nothing.
        EXPECT_EQ(Score().Modified, 1);
        EXPECT_TRUE(Score() == *before);
    }
}

TEST_F(BarCommandsTest, OkOnARefusedEntryKeepsTheDialogOpenAndChangesNothing)
{
    struct Case
    {
        const char* Name;
        void (cPartition::*Command)();
        // Types a value the dialog must refuse. The rest of the dialog is left as the command
        // filled it.
        std::function<void(TForm&)> Spoil;
        const char* Said;
    };
    const Case cases[] = {
        {"numerator 33", &cPartition::EditTimeSignature,
         [](TForm& form) { dynamic_cast<TFMesureSignature&>(form).SignNum->SetText("33"); },
         "Dlg-SaisieIncorrecte\na number from 1 to 32"},
        {"last pass 0", &cPartition::EditAlternateEnding,
         [](TForm& form) { dynamic_cast<TFMesureRepet&>(form).Ed_NbRepet->SetText("0"); },
         "Dlg-SaisieIncorrecte\na number from 1 to 99"},
    };
    // The dialog puts its own limits in place of #1 and #2, so the expected messages check the
    // limits as well as the refusal.
    SetTranslation("Dlg-NombreEntre", "a number from #1 to #2");
    MakeScore(2, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Messages.clear();
        Answer = [&](TForm& form) {
            c.Spoil(form);
            // The button's own click runs the dialog's check, which returning mrOk from here would
            // pass by.
            dynamic_cast<TOkCancelForm&>(form).BT_OK->Click();
            // The command gets the result the form itself holds after the click. Had the entry
            // been accepted, the command would go on and the score would change.
            return form.ModalResult();
        };
        ExpectNoChange([&] { (Score().*c.Command)(); });
        EXPECT_EQ(Messages, std::vector<std::string>{c.Said});
    }
}

// A refused range says which numbers were wrong and why; the dialog stays open, the copy waits.
TEST_F(BarCommandsTest, ARefusedBarRangeSaysWhatIsWrongWithIt)
{
    SetTranslation("Dlg-NombreEntre", "a number from #1 to #2");
    SetTranslation("Dlg-PlageInversee", "#1 comes after #2");
    MakeScore(4, 1);
    // The first range is within the score but backwards, and gets the message that names both
    // numbers. The others have an end outside bars 1 to 4, and an empty edit counts as that.
    const struct
    {
        const char* From;
        const char* To;
        std::string Said;
    } cases[] = {
        {"3", "2", "Dlg-SaisieIncorrecte\n3 comes after 2"},
        {"0", "2", "Dlg-SaisieIncorrecte\na number from 1 to 4"},
        {"2", "5", "Dlg-SaisieIncorrecte\na number from 1 to 4"},
        {"", "2", "Dlg-SaisieIncorrecte\na number from 1 to 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.From) + " to " + c.To);
        Messages.clear();
        bool refused = false;
        Answer = [&](TForm& form) {
            auto& dialog = dynamic_cast<TFMesureCopier&>(form);
            dialog.MesDeb->SetText(c.From);
            dialog.MesFin->SetText(c.To);
            dialog.BT_OK->Click();
            // A value of 0 means that the dialog has refused to close. It is read right after the
            // click, while the form still exists.
            refused = dialog.CanCloseFlag == 0;
            // The test cannot leave the dialog waiting, so it cancels to let the command return.
            return mrCancel;
        };
        Score().CopyBars();
        EXPECT_TRUE(refused);
        EXPECT_EQ(Messages, std::vector<std::string>{c.Said});
    }
}

// A refused paste count says the counts that can be typed; the dialog stays open, the paste waits.
TEST_F(BarCommandsTest, ARefusedPasteCountSaysTheCountsItTakes)
{
    SetTranslation("Dlg-NombreEntre", "a number from #1 to #2");
    MakeScore(2, 1);
    Answer = Range(1, 1);
    // Without a clipboard file the paste would stop at its message and never open the dialog this
    // test is about.
    Score().CopyBars();
    // A number followed by a letter is refused whole: "2x" is not read as 2.
    for (const char* typed : {"0", "", "2x"}) {
        SCOPED_TRACE(typed);
        Messages.clear();
        bool refused = false;
        Answer = [&](TForm& form) {
            auto& dialog = dynamic_cast<TFMesureColler&>(form);
            dialog.NbPasting->SetText(typed);
            dialog.BT_Oui->Click();
            refused = dialog.CanCloseFlag == 0;
            return mrNo;
        };
        Score().PasteBars();
        EXPECT_TRUE(refused);
        EXPECT_EQ(Messages, std::vector<std::string>{"Dlg-SaisieIncorrecte\na number from 1 to 9999"});
    }
}

TEST_F(BarCommandsTest, PassAndRepeatDialogsRefuseCountsOutsideTheirRange)
{
    struct Case
    {
        const char* Text;
        // Whether each dialog takes the text. They differ on 0 only: a last pass starts at 1,
        // while a repeat count of 0 is a valid entry.
        bool LastPass, RepeatCount;
    };
    const Case cases[] = {
        {"", false, false},
        {"x", false, false},
        {"-1", false, false},
        {"0", false, true},
        {"1", true, true},
        {"99", true, true},
        // The edits keep two digits.
        {"128", true, true},
    };
    // The two dialogs are made once, without being shown, and serve for each text, because their
    // reading functions work from the edits alone.
    TFMesureRepet repet(nullptr);
    TFMesureRenvoiFin renvoi(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        int value = 0;
        repet.Ed_NbRepet->SetText(c.Text);
        EXPECT_EQ(repet.ReadLastPass(value), c.LastPass);
        renvoi.Ed_NbRenv->SetText(c.Text);
        EXPECT_EQ(renvoi.ReadRepeatCount(value), c.RepeatCount);
    }
}

// The bar commands tell the undo ring which cells they changed, so that it compares none: on a grid of
// three tracks where every cell holds beats of its own, each command's step holds exactly the score it
// left, whether the command replaced cells, moved them, or changed whether they are complete, and undo
// and redo give back whole copies of the scores before and after it.
TEST_F(BarCommandsTest, EveryBarCommandTellsTheUndoRingEachCellItChanged)
{
    // Builds an answer for either choice. The inner function copies the flag, as it is called long
    // after this one has returned.
    const auto signature = [](bool untilTheEnd) {
        return [untilTheEnd](TForm& form) {
            auto& dialog = dynamic_cast<TFMesureSignature&>(form);
            dialog.SignNum->SetText("2");
            dialog.SignDen->SetText("4");
            dialog.ApplyAll->SetChecked(untilTheEnd);
            return mrOk;
        };
    };
    const auto key = [](TForm& form) {
        auto& dialog = dynamic_cast<TFMesureKeySignature&>(form);
        dialog.Ed_Tonalite->SetItemIndex(4);
        dialog.ApplyAll->SetChecked(true);
        return mrOk;
    };
    struct Case
    {
        const char* Name;
        // The bars copied to the clipboard first, cursor track or all tracks; none when From is 0.
        int CopyFrom, CopyTo;
        bool CopyAllTracks;
        int CursorBar, CursorTrack;
        std::function<TModalResult(TForm&)> Answer;
        void (cPartition::*Command)();
        // A cell whose completeness the command changes without touching its beats, and what it
        // becomes; bar 0 for none.
        int Bar, Track, Complete;
    };
    const Case cases[] = {
        // 2/4 makes bar 2's two quarters of track 3 complete and its four quarters elsewhere too many.
        {"time signature of the cursor bar", 0, 0, false, 2, 1, signature(false),
         &cPartition::EditTimeSignature, 2, 3, 1},
        {"time signature to the last bar", 0, 0, false, 2, 1, signature(true), &cPartition::EditTimeSignature,
         3, 2, 1},
        {"key signature to the last bar", 0, 0, false, 2, 1, key, &cPartition::EditKeySignature, 0, 0, 0},
        {"clear of the cursor track", 0, 0, false, 2, 2, Range(2, 3), &cPartition::ClearBars, 0, 0, 0},
        {"clear of whole bars", 0, 0, false, 2, 2, Range(2, 3, true), &cPartition::ClearBars, 0, 0, 0},
        {"cut of the middle bars", 0, 0, false, 2, 2, Range(2, 3), &cPartition::CutBars, 0, 0, 0},
        {"cut of every bar", 0, 0, false, 2, 2, Range(1, 4), &cPartition::CutBars, 0, 0, 0},
        {"one track pasted over the cursor bar", 1, 1, false, 3, 2, Paste("1", 0), &cPartition::PasteBars, 0,
         0, 0},
        {"one track pasted past the last bar", 1, 2, false, 4, 2, Paste("1", 0), &cPartition::PasteBars, 0, 0,
         0},
        {"all tracks pasted in between", 1, 2, true, 2, 1, Paste("1", 1), &cPartition::PasteBars, 0, 0, 0},
        {"all tracks pasted twice at the end", 3, 4, true, 2, 1, Paste("2", 2), &cPartition::PasteBars, 0, 0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        MakeScore(4, 3);
        for (int bar = 1; bar <= 4; ++bar) {
            for (int track = 1; track <= 3; ++track) {
                FillCell(bar, track, {0, 0, 0, 0});
                // Bar and track can both be read from the fret, from 11 to 43, with no two cells
                // alike. A cell left out of what the ring is told, or put in the wrong place,
                // shows as a difference.
                BeatAt(bar, track, 1).NoteAt(1).Fret = static_cast<int8_t>(10 * bar + track);
            }
        }
        // Two quarters here and a half note below fall short of 4/4 but fill 2/4. Their flag
        // therefore turns from 0 to 1 when the metre changes, with their beats untouched.
        FillCell(2, 3, {0, 0});
        FillCell(3, 2, {-1});
        if (c.CopyFrom > 0) {
            // A copy of one track takes the track under the cursor, so the cursor is placed before
            // the copy too.
            PlaceCursor(c.CursorBar, c.CursorTrack, 1);
            Answer = Range(c.CopyFrom, c.CopyTo, c.CopyAllTracks);
            Score().CopyBars();
        }
        PlaceCursor(c.CursorBar, c.CursorTrack, 1);
        Answer = c.Answer;
        if (c.Bar > 0) {
            // The flag must start at the other value, or the check after the command would pass
            // without any change.
            ASSERT_EQ(Score().CellAt(c.Bar, c.Track)->Complete, 1 - c.Complete);
        }
        ExpectOneUndoStep([&] { (Score().*c.Command)(); });
        ExpectConsistentGrid(Score());
        if (c.Bar > 0) {
            EXPECT_EQ(Score().CellAt(c.Bar, c.Track)->Complete, c.Complete);
        }
        // A command refused with a message would leave the score as it was. Messages is not
        // cleared between cases, so it must still be empty after the last one.
        EXPECT_TRUE(Messages.empty());
    }
}

} // namespace
