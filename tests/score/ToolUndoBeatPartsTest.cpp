// The tools that rewrite a track, then undo and redo: the other tracks keep their lyrics and every other
// beat part (texts, chords, beat effects, mix changes), whether the lyrics were laid on the beats in
// the program or as a score file was opened.
#include "EntryFixture.h"
#include "ToolAnswers.h"
#include "platform/os/FileBytes.h"
#include "score/uDiagramme.h"
#include "score/uEffets_Accord.h"
#include "score/uFichierFST.h"
#include "score/uMesure.h"
#include "score/uTableMixageEvent.h"
#include "score/uTexte.h"
#include "shell/DlgMyMsg.h"
#include "tests/support/TempFolder.h"
#include "tools/DlgAssistantDynamic.h"
#include "tools/uTools.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Three bars of three tracks: a lead track 1 carrying the lyrics, a rhythm track 2 the tools rewrite,
// and track 3. Each cell holds two quarters of fret 5 on strings 2 and 6; the first beat of each cell
// of tracks 1 and 3 carries a text, a chord, a beat effect and a mix change.
class ToolUndoBeatPartsTest : public EntryFixture
{
protected:
    void BuildScore()
    {
        MakeGrid(3, 3);
        // Channels a file takes.
        for (int track = 1; track <= 3; ++track) {
            Score().Tracks[track]->Port = 1;
            Score().Tracks[track]->Channel = track;
            Score().Tracks[track]->EffectChannel = track;
        }
        for (int bar = 1; bar <= 3; ++bar) {
            for (int track = 1; track <= 3; ++track) {
                cMesure::ClearCell(Score().CellAt(bar, track));
                for (int k = 0; k < 2; ++k) {
                    cAccord* beat = AddBeat(bar, track, 0, btNotes);
                    Play(*beat, 2, 5);
                    Play(*beat, 6, 5);
                    if (k == 0 && track != 2) {
                        GiveParts(*beat, bar * 10 + track);
                    }
                }
            }
        }
        cInformations& info = *Score().Informations;
        info.LyricsTrack = 1;
        info.Lyrics[0] = {1, "one two three four five six"};
        info.Lyrics[1] = {2, "sev-en eight"};
    }

    static void GiveParts(cAccord& beat, int n)
    {
        beat.Text() = std::make_unique<cTexte>(cTexte{"text " + std::to_string(n)});
        ChordRecord chord;
        chord.Name = "chord " + std::to_string(n);
        beat.Diagram() = std::make_unique<cDiagramme>(cDiagramme{chord});
        beat.Effects() = std::make_unique<cEffets_Accord>();
        beat.Effects()->FadeIn = 1;
        auto mix = std::make_unique<cTableMixEvent>();
        mix->Volume = static_cast<int8_t>(n);
        mix->Tempo = 100 + n;
        beat.MixEvent() = std::move(mix);
    }

    // The lyric lines laid on the lyrics track's beats, as the program lays them.
    void LayLyrics()
    {
        const cInformations& info = *Score().Informations;
        for (int line = 1; line <= 5; ++line) {
            Score().ApplyLyrics(info.Lyrics[line - 1].Text, info.LyricsTrack, info.Lyrics[line - 1].StartBar,
                                line);
        }
    }
};

enum class TLyricsOrigin
{
    // Laid on the beats in the program, the undo ring then starting from the score.
    Laid,
    // Laid as the score was opened from a file: the ring keeps the file's records of the cells.
    Opened
};

TEST_F(ToolUndoBeatPartsTest, UndoAndRedoAfterAToolOnAnotherTrackKeepTheLyricsAndBeatParts)
{
    struct Tool
    {
        const char* Name;
        std::function<TModalResult(TForm&)> Answer;
        std::function<void()> Command;
    };
    const Tool tools[] = {
        {"fingering", &FingeringAnswer, &RunFingeringAssistant},
        {"let ring", LastStringAnswer([](TStringRowsAssistant&) {}), &RunLetRingAssistant},
        {"palm mute", LastStringAnswer([](TStringRowsAssistant&) {}), &RunPalmMuteAssistant},
        {"dynamic", LastStringAnswer([](TStringRowsAssistant& dialog) {
             dynamic_cast<TFAssistantDynamic&>(dialog).BT_DynaNote[4][7]->UserClick();
         }),
         &RunDynamicAssistant},
        {"transposition of the cursor track", TransposeAnswer(false), &RunTransposition},
        {"transposition of every track", TransposeAnswer(true), &RunTransposition},
        {"re-cut", nullptr, &RecutTrackBars},
        {"complete or reduce", nullptr,
         [] {
             UndoRedo->StoreCursor();
             CompleteOrReduceBars(nullptr);
             UndoRedo->PushSnapshot(false, ccMarked);
         }},
        {"note moved to string 1", nullptr, [] { MoveNoteToNeighbourString(1); }},
    };
    const TempFolder folder;
    for (const TLyricsOrigin origin : {TLyricsOrigin::Laid, TLyricsOrigin::Opened}) {
        for (const Tool& tool : tools) {
            SCOPED_TRACE(std::string(tool.Name) + (origin == TLyricsOrigin::Opened ? ", opened" : ", laid"));
            Affichage->Reset();
            BuildScore();
            if (origin == TLyricsOrigin::Opened) {
                const std::string path = folder.File("song.fs4");
                ASSERT_TRUE(WriteFileBytes(path, ScoreFileBytes(Score(), Version406)));
                ASSERT_TRUE(OpenScoreFile(path));
                Score().ResetCursor();
                Score().AfterLoad();
                UndoRedo->Restart();
            } else {
                LayLyrics();
                RestartUndo();
            }
            ASSERT_EQ(Score().CellAt(1, 1)->Beats[1]->Lyric(1), "one");
            ASSERT_EQ(Score().CellAt(2, 1)->Beats[1]->Lyric(2), "sev-");
            // An edit of the lead track first, so that the tool is not the ring's first step.
            PlaceCursor(3, 1, 2, 2);
            Score().EnterFret(7, true);
            PlaceCursor(2, 2, 1, 2);
            SetModalResponder([&](TForm& form) {
                // The re-cut asks first.
                if (dynamic_cast<TFMyMsg*>(&form)) {
                    return mrYes;
                }
                return tool.Answer ? tool.Answer(form) : mrCancel;
            });
            const std::unique_ptr<cPartition> before = CopyOf(Score());
            tool.Command();
            const std::unique_ptr<cPartition> after = CopyOf(Score());
            ASSERT_FALSE(*after == *before);
            for (int pass = 0; pass < 2; ++pass) {
                UndoRedo->Undo();
                EXPECT_TRUE(Score() == *before) << "undo, pass " << pass;
                EXPECT_EQ(Score().CellAt(1, 1)->Beats[1]->Lyric(1), "one");
                EXPECT_EQ(Score().CellAt(3, 1)->Beats[1]->Text()->Text, "text 31");
                UndoRedo->Redo();
                EXPECT_TRUE(Score() == *after) << "redo, pass " << pass;
            }
            // Two steps back: before the lead track's edit, its lyrics are there still.
            UndoRedo->Undo();
            UndoRedo->Undo();
            EXPECT_EQ(Score().CellAt(1, 1)->Beats[2]->Lyric(1), "two");
            EXPECT_EQ(Score().CellAt(2, 1)->Beats[2]->Lyric(2), "en");
            ExpectConsistentGrid(Score());
        }
    }
}

} // namespace
