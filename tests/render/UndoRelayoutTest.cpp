// Undo and redo lay out again only what they changed where the grid, the tracks and the view stay as
// they were, as the edits do: the layout each leaves must be the one laying out the whole score gives.
#include "RichScoreFixture.h"
#include "dialogs/DlgText.h"
#include "dialogs/uPlageMesures.h"
#include "score/uMesure.h"
#include "score/uMesurePiste.h"
#include "score/uPiste.h"

#include <functional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Every value the screen layout leaves in the score, one named entry each: each bar's place, widths,
// stretch, line and lyrics' size, each beat's x, the row of each drawn track and the line height.
std::vector<std::string> LayoutOf(const cPartition& score)
{
    std::vector<std::string> values;
    const auto add = [&values](const std::string& name, auto value) {
        std::ostringstream text;
        text << name << " " << value;
        values.push_back(text.str());
    };
    for (const cMesure* bar = score.FirstBar; bar; bar = bar->Next) {
        const std::string at = "bar " + std::to_string(bar->Number) + " ";
        add(at + "LayoutX", bar->LayoutX);
        add(at + "LayoutY", bar->LayoutY);
        add(at + "ContentWidth", bar->ContentWidth);
        add(at + "HeaderWidth", bar->HeaderWidth);
        add(at + "LineStartWidth", bar->LineStartWidth);
        add(at + "LeadingRoom", bar->LeadingRoom);
        add(at + "Stretch", bar->Stretch);
        // The linear view's single line leaves the page view's line numbers alone.
        if (Affichage->PageView) {
            add(at + "LineNumber", bar->LineNumber);
        }
        add(at + "Sung", int(bar->Sung));
        add(at + "LyricPoints", bar->LyricPoints);
        add(at + "StaggeredLyricLines", int(bar->StaggeredLyricLines));
        add(at + "StaggeredLyricRows", bar->StaggeredLyricRows);
        for (const cMesurePiste* cell = bar->FirstCell; cell; cell = cell->NextInBar) {
            if (!Affichage->IsDrawnTrack(cell->Track)) {
                continue;
            }
            for (const cAccord* beat = cell->FirstBeat; beat; beat = beat->Next) {
                add(at + "track " + std::to_string(cell->Track->Number) + " beat " +
                        std::to_string(beat->Index) + " LayoutX",
                    beat->LayoutX);
            }
        }
    }
    for (const cPiste* track = score.FirstTrack; track; track = track->Next) {
        if (Affichage->IsDrawnTrack(track)) {
            add("track " + std::to_string(track->Number) + " RowOffset", track->RowOffset);
        }
    }
    add("LineHeight", ParamEcran.LineHeight);
    add("LinearWidth", Affichage->LinearWidth);
    return values;
}

// The first entry where two layouts differ, as "left | right"; empty when they are the same.
std::string FirstDifference(const std::vector<std::string>& left, const std::vector<std::string>& right)
{
    for (std::size_t i = 0; i < std::max(left.size(), right.size()); ++i) {
        const std::string a = i < left.size() ? left[i] : "(none)";
        const std::string b = i < right.size() ? right[i] : "(none)";
        if (a != b) {
            return a + " | " + b;
        }
    }
    return {};
}

class UndoRelayoutTest;

// An edit made as its command makes it, ending with its push.
struct EditCase
{
    const char* Name;
    std::function<void(UndoRelayoutTest&)> Edit;
};

// The views an undo is laid out in.
enum TView
{
    vwPageMultitrack,
    vwPageSingleTrack,
    vwLinearMultitrack
};

class UndoRelayoutTest : public RichScoreFixture,
                         public testing::WithParamInterface<std::tuple<EditCase, TView>>
{
protected:
    void SetUp() override
    {
        RichScoreFixture::SetUp();
        BuildRichScore();
        // The lead's syllables are the score's lyrics: its row keeps room for two lines.
        Score().Informations->LyricsTrack = Lead;
        Score().Informations->Lyrics[0] = {1, "counterrevolutionary internationalisation"};
        Score().Informations->Lyrics[1] = {1, "plays the blues"};
        const TView view = std::get<1>(GetParam());
        Affichage->PageView = view == vwLinearMultitrack ? 0 : 1;
        Affichage->MultitrackView = view == vwPageSingleTrack ? 0 : 1;
        SetAvailableWidth(1100);
        Affichage->CountVisibleTracks();
        Affichage->RelayoutTrack(Score().FirstTrack);
        Score().Refresh();
        UndoRedo->Clear();
        UndoRedo->PushSnapshot(true);
    }

public:
    using LayoutFixture::SetBeats;
    using RichScoreFixture::Bass;
    using RichScoreFixture::Drums;
    using RichScoreFixture::Lead;
    using RichScoreFixture::Rhythm;
    using RichScoreFixture::RichBars;
    using RichScoreFixture::SevenString;

    // The command protocol around a change that lays out what it changed itself.
    void Protocol(const std::function<void(cPartition&)>& change)
    {
        UndoRedo->StoreCursor();
        change(Score());
        Score().Refresh();
        Score().SetModified(false);
        UndoRedo->PushSnapshot(false);
    }
    // The cursor put on a cell as a click puts it, the view laid out again for its track.
    void Cursor(int bar, int track)
    {
        PutCursor(bar, track);
        Affichage->RelayoutTrack(Score().FirstTrack);
        Score().Refresh();
    }
    // The lead's first beat in the bar made a sixty-fourth as the duration command makes it: the bar's
    // shortest beat, and with it every column of the bar, changes.
    void SixtyFourthOpens(int bar)
    {
        Cursor(bar, Lead);
        CurrentScore->SetDuration(dtBeat, dkCode, 4);
    }
    void Resize(int width)
    {
        SetAvailableWidth(width);
        Affichage->RelayoutTrack(Score().FirstTrack);
        Score().Refresh();
    }
    // The last bar of the page view's second line.
    static int EndOfTheSecondLine()
    {
        const cMesure* bar = CurrentScore->FirstBar;
        while (bar->Next && bar->Next->LineNumber <= 2) {
            bar = bar->Next;
        }
        return bar->Number;
    }
    // The lead's cell of the bar filled with sixteen sixteenths, laid out as the cursor's.
    void SixteenSixteenths(int bar)
    {
        Cursor(bar, Lead);
        Protocol([this, bar](cPartition& score) {
            SetBeats(score.CellAt(bar, Lead), std::vector<BeatSpec>(16, S));
            Affichage->RelayoutCell(score.CursorCell);
        });
    }
    // Bars from to cut as the cut dialog cuts them when the user gives it the range, the cursor on a
    // cell of the bar.
    void CutFrom(int bar, int track, int from, int to)
    {
        Cursor(bar, track);
        SetModalResponder([from, to](TForm& form) {
            auto& dialog = dynamic_cast<TBarRangeForm&>(form);
            dialog.MesDeb->SetText(std::to_string(from));
            dialog.MesFin->SetText(std::to_string(to));
            return mrOk;
        });
        CurrentScore->CutBars();
        SetModalResponder({});
    }
    // The first bar of the page view's second line (the last bar in the linear view).
    static int StartOfTheSecondLine()
    {
        const cMesure* bar = CurrentScore->FirstBar;
        while (bar->Next && bar->LineNumber < 2) {
            bar = bar->Next;
        }
        return bar->Number;
    }
    // A text written on a beat of the lead (0 its last) as the text command writes it, with the cursor
    // put on the beat; an empty text takes the beat's away.
    void LeadText(int bar, int beat, const std::string& text)
    {
        Cursor(bar, Lead);
        cPartition& score = Score();
        score.CursorBeatNumber = beat > 0 ? beat : score.CursorCell->BeatCount;
        score.CursorBeat = score.CursorCell->Beats[static_cast<std::size_t>(score.CursorBeatNumber)];
        score.CursorNote = &score.CursorBeat->NoteAt(1);
        SetModalResponder([text](TForm& form) {
            dynamic_cast<TFText&>(form).Ed_Text->SetText(text);
            return mrOk;
        });
        score.EditBeatText();
        SetModalResponder({});
    }
    // Bar 18 given the second ending and no repeat's end, bar 19 no ending and the repeat count given,
    // then the ending of bar 18 removed as the user removes it: the third ending in bar 20 is numbered
    // from it.
    void EndingOfBar18Removed(int repeatEndOf19)
    {
        Protocol([repeatEndOf19](cPartition& score) {
            score.Bars[18]->AlternateEnding = 2;
            score.Bars[18]->RepeatEnd = 0;
            score.Bars[19]->AlternateEnding = 0;
            score.Bars[19]->RepeatEnd = static_cast<int8_t>(repeatEndOf19);
            Affichage->RelayoutTrack(score.FirstTrack);
        });
        Cursor(18, Rhythm);
        CurrentScore->EditAlternateEnding();
    }
    // The track deleted as the user deletes it, with the cursor on its cell of the bar.
    void DeleteTrack(int bar, int track)
    {
        Cursor(bar, track);
        SetModalResponder([](TForm&) { return mrYes; });
        CurrentScore->DeleteCurrentTrack();
        SetModalResponder({});
    }
};

// Takes from the bars, their cells and beats every value an earlier layout left there, as in a score
// just read: the whole layout checked against owes nothing to what the edit, the undo or the layouts
// before them left.
void ForgetEveryLayout(cPartition& score)
{
    for (cMesure* bar = score.FirstBar; bar; bar = bar->Next) {
        bar->LayoutX = 0;
        bar->LayoutY = 0;
        bar->ContentWidth = 0;
        bar->HeaderWidth = 0;
        bar->LineStartWidth = 0;
        bar->LeadingRoom = 0;
        bar->Stretch = 0;
        bar->LineNumber = 0;
        bar->Sung = false;
        bar->LyricPoints = 0;
        bar->StaggeredLyricLines = 0;
        bar->StaggeredLyricRows = 0;
        for (cMesurePiste* cell = bar->FirstCell; cell; cell = cell->NextInBar) {
            cell->ForgetLabels();
            cell->ShortestTicks = 0;
            cell->SignRoom = -1;
            cell->Placing = {};
            cell->TextRoom.reset();
            cell->HasLabels = false;
            cell->HasTexts = false;
            cell->HasLyrics = false;
            for (cAccord* beat = cell->FirstBeat; beat; beat = beat->Next) {
                beat->LayoutX = 0;
            }
        }
    }
}

// After the undo or the redo the layout is checked against the whole score laid out anew.
void ExpectWholeLayout(const char* step)
{
    SCOPED_TRACE(step);
    const std::vector<std::string> restored = LayoutOf(*CurrentScore);
    ForgetEveryLayout(*CurrentScore);
    Affichage->RelayoutTrack(CurrentScore->FirstTrack);
    EXPECT_EQ(FirstDifference(restored, LayoutOf(*CurrentScore)), "");
}

// The edit's own relayout, which the undo starts from, is checked apart: the check lays out the whole
// score, which the undo would then start from.
TEST_P(UndoRelayoutTest, TheEditLeavesTheLayoutOfTheWholeScore)
{
    std::get<0>(GetParam()).Edit(*this);
    ExpectWholeLayout("edit");
}

TEST_P(UndoRelayoutTest, UndoAndRedoLeaveTheLayoutOfTheWholeScore)
{
    std::get<0>(GetParam()).Edit(*this);
    UndoRedo->Undo();
    ExpectWholeLayout("undo");
    UndoRedo->Redo();
    ExpectWholeLayout("redo");
    UndoRedo->Undo();
    ExpectWholeLayout("undo again");
}

const EditCase EditCases[] = {
    // A bar of the rhythm guitar's takes a two-digit fret.
    {"FretTyped",
     [](UndoRelayoutTest& test) {
         test.Cursor(7, UndoRelayoutTest::Rhythm);
         CurrentScore->EnterFret(12, true);
     }},
    // A beat more in the lead's 7/8 bar: the bar grows, and shrinks back on the undo.
    {"BeatInserted",
     [](UndoRelayoutTest& test) {
         test.Cursor(9, UndoRelayoutTest::Lead);
         CurrentScore->InsertBeat();
     }},
    {"ShortestBeatOfTheFirstBar", [](UndoRelayoutTest& test) { test.SixtyFourthOpens(1); }},
    {"ShortestBeatOfTheLastBar",
     [](UndoRelayoutTest& test) { test.SixtyFourthOpens(UndoRelayoutTest::RichBars); }},
    // Flats in bar 6 of sharps: bar 7 goes back to sharps, with naturals, in its header.
    {"KeyOfABar",
     [](UndoRelayoutTest& test) {
         test.Cursor(6, UndoRelayoutTest::Lead);
         test.Protocol([](cPartition& score) {
             score.Bars[6]->Key = -3;
             Affichage->RelayoutTrack(score.CursorCell->Track);
         });
     }},
    {"RepeatOpened",
     [](UndoRelayoutTest& test) {
         test.Cursor(21, UndoRelayoutTest::Bass);
         CurrentScore->ToggleRepeatOpen();
     }},
    // The view shows one track less.
    {"TrackHidden",
     [](UndoRelayoutTest& test) {
         test.Protocol([](cPartition& score) {
             score.Tracks[3]->ShownInMultitrack = 0;
             Affichage->CountVisibleTracks();
             Affichage->RelayoutTrack(score.FirstTrack);
         });
     }},
    // No bar changes.
    {"Tempo", [](UndoRelayoutTest& test) { test.Protocol([](cPartition& score) { score.Tempo = 93; }); }},
    // Other syllables under the lead from bar 5 on, the score's lyric lines as they were.
    {"SyllablesOfTheLead",
     [](UndoRelayoutTest& test) {
         test.Protocol([](cPartition& score) {
             score.ApplyLyrics("a b c d e f g h i j k l m n o p", UndoRelayoutTest::Lead, 5, 1);
             Affichage->RelayoutTrack(score.FirstTrack);
         });
     }},
    // The rhythm guitar becomes the lyrics track, with a line of its own.
    {"LyricsTrack",
     [](UndoRelayoutTest& test) {
         test.Protocol([](cPartition& score) {
             score.ClearLyrics(UndoRelayoutTest::Lead);
             score.Informations->LyricsTrack = UndoRelayoutTest::Rhythm;
             score.Informations->Lyrics = {};
             score.Informations->Lyrics[0] = {2, "one two three"};
             score.ApplyLyrics("one two three", UndoRelayoutTest::Rhythm, 2, 1);
             Affichage->RelayoutTrack(score.FirstTrack);
         });
     }},
    // The edited bar spaced apart, the cursor moved on after the edit: the undo takes it back, and the
    // bar it leaves goes back to proportional spacing.
    {"CursorMovedOnWithRegularSpacing",
     [](UndoRelayoutTest& test) {
         Affichage->RegularSpacing = 1;
         test.Cursor(15, UndoRelayoutTest::Lead);
         test.Resize(1100);
         CurrentScore->EnterFret(5, true);
         test.Cursor(2, UndoRelayoutTest::Lead);
         Affichage->RelayoutCell(CurrentScore->CursorCell);
         CurrentScore->Refresh();
     }},
    // The cursor goes to another track after the edit: the undo takes it back to the edited one.
    {"CursorToAnotherTrackAfterTheEdit",
     [](UndoRelayoutTest& test) {
         test.Cursor(5, UndoRelayoutTest::Lead);
         CurrentScore->EnterFret(7, true);
         test.Cursor(5, UndoRelayoutTest::Bass);
     }},
    // The cursor on the last bar of a line, which the edit widens onto the next line: the undo gives
    // the line back its end.
    {"LineEndWidened",
     [](UndoRelayoutTest& test) { test.SixteenSixteenths(UndoRelayoutTest::EndOfTheSecondLine()); }},
    // No track shown: the view draws the cursor's track, and the undo takes the cursor back to the
    // edited one from another whose row is as high.
    {"CursorToAnotherTrackWithNoTrackShown",
     [](UndoRelayoutTest& test) {
         test.Protocol([](cPartition& score) {
             for (cPiste* track = score.FirstTrack; track; track = track->Next) {
                 track->ShownInMultitrack = 0;
             }
             Affichage->CountVisibleTracks();
             Affichage->RelayoutTrack(score.FirstTrack);
         });
         test.Cursor(5, UndoRelayoutTest::SevenString);
         CurrentScore->EnterFret(7, true);
         test.Cursor(5, UndoRelayoutTest::Bass);
     }},
    // The bars given back by the undo of a cut open the score, end it, or open it three at a time:
    // those before the first bar the layout kept must be placed as well as those after it.
    {"FirstBarCut", [](UndoRelayoutTest& test) { test.CutFrom(1, UndoRelayoutTest::Lead, 1, 1); }},
    {"LastBarCut",
     [](UndoRelayoutTest& test) {
         test.CutFrom(UndoRelayoutTest::RichBars, UndoRelayoutTest::Lead, UndoRelayoutTest::RichBars,
                      UndoRelayoutTest::RichBars);
     }},
    {"FirstThreeBarsCut", [](UndoRelayoutTest& test) { test.CutFrom(2, UndoRelayoutTest::Rhythm, 1, 3); }},
    // Every bar after a cut one takes the number before its own: the bar before bar 10, whose labels
    // end by the next bar's number, then ends by a number of one digit.
    {"BarCutBeforeBarTen", [](UndoRelayoutTest& test) { test.CutFrom(6, UndoRelayoutTest::Lead, 6, 6); }},
    // The labelled 7/8 bar before bar 10 cut: bar 10 becomes bar 9.
    {"LabelledBarBeforeBarTenCut",
     [](UndoRelayoutTest& test) { test.CutFrom(9, UndoRelayoutTest::Lead, 9, 9); }},
    // A track deleted takes its row from every bar, and the undo gives it back: the first track, which
    // carries the lyrics, the last one from the last bar, and one from bar 10.
    {"FirstTrackDeletedOnTheFirstBar",
     [](UndoRelayoutTest& test) { test.DeleteTrack(1, UndoRelayoutTest::Lead); }},
    {"LastTrackDeletedOnTheLastBar",
     [](UndoRelayoutTest& test) { test.DeleteTrack(UndoRelayoutTest::RichBars, UndoRelayoutTest::Drums); }},
    {"TrackDeletedOnBarTen", [](UndoRelayoutTest& test) { test.DeleteTrack(10, UndoRelayoutTest::Bass); }},
    // The bar before the last fills the view exactly on a line of its own, the last bar on the next
    // line: 20 for the clef and key a line starts with, a header of 23 and 42 for the seven naturals
    // after the seven sharps of the bar before it, and four quarters of 25. With that bar in C, the
    // naturals go and the last bar, a sixty-fourth in each track (23 + 12 wide), joins it on the last
    // line. The undo gives the sharps back: the bar before the last keeps its place, its stretch of 1
    // and its line, but the line ends with it once more.
    {"BarFillingTheViewBeforeTheLastBar",
     [](UndoRelayoutTest& test) {
         constexpr int last = UndoRelayoutTest::RichBars;
         test.Protocol([&test](cPartition& score) {
             score.Bars[last - 2]->Key = 7;
             for (const int bar : {last - 1, last}) {
                 score.Bars[bar]->Key = 0;
                 for (int track = UndoRelayoutTest::Lead; track <= UndoRelayoutTest::Drums; ++track) {
                     test.SetBeats(score.CellAt(bar, track), bar == last
                                                                 ? std::vector<BeatSpec>{{dcSixtyFourth}}
                                                                 : std::vector<BeatSpec>(4, Q));
                 }
             }
             test.Resize(20 + 23 + 42 + 4 * 25);
         });
         test.Cursor(last - 2, UndoRelayoutTest::Lead);
         test.Protocol([](cPartition& score) {
             score.Bars[last - 2]->Key = 0;
             Affichage->RelayoutTrack(score.FirstTrack);
         });
     }},
    // The ending of bar 18, two bars before the third ending with no repeat between, removed: the third
    // ending, numbered from it, then counts its passes from the first, and its label grows.
    {"EndingTwoBarsBeforeAnotherRemoved", [](UndoRelayoutTest& test) { test.EndingOfBar18Removed(0); }},
    // The same with a repeat closed in bar 19: the end of a repeat just before an ending does not
    // start its count.
    {"EndingBeforeARepeatEndRemoved", [](UndoRelayoutTest& test) { test.EndingOfBar18Removed(3); }},
    // A bar and a track more in one step: the undo and the redo make the grid anew, none of its bars
    // on a line yet.
    {"BarAndTrackAdded",
     [](UndoRelayoutTest& test) {
         test.Cursor(3, UndoRelayoutTest::Lead);
         test.Protocol([](cPartition& score) {
             score.InitTrack(score.InsertTrackAfter(score.LastTrack()), false);
             score.InitBarHeader(score.InsertBarBefore(score.FirstBar));
             score.SetCursorBar(4);
             Affichage->CountVisibleTracks();
             Affichage->RelayoutTrack(score.FirstTrack);
         });
     }},
    // The view is narrowed after the edit: the state given back was taken at the old width.
    {"ViewNarrowedAfterTheEdit",
     [](UndoRelayoutTest& test) {
         test.Cursor(12, UndoRelayoutTest::Lead);
         CurrentScore->EnterFret(3, true);
         test.Resize(700);
     }},
};

// A long text on a bar's last beat runs on over the bars after it on its line, where the lead's row
// holds no texts: what it finds there, and so the bar's width and the lines, follows the bars after it,
// the line's end and the score's.
const std::string LongBeatText = "accelerando poco a poco al fine, forte!";
const EditCase TextCases[] = {
    // Bar 5 opens a line of two; its text runs on over bar 6.
    {"LongTextIntoTheNextBar", [](UndoRelayoutTest& test) { test.LeadText(5, 0, LongBeatText); }},
    // The text of bar 5 then finds a text on bar 6's first beat, and bar 5 widens up to it.
    {"NextBarGainsAFirstText",
     [](UndoRelayoutTest& test) {
         test.LeadText(5, 0, LongBeatText);
         test.LeadText(6, 1, "rit.");
     }},
    {"NextBarLosesItsFirstText",
     [](UndoRelayoutTest& test) {
         test.LeadText(6, 1, "rit.");
         test.LeadText(5, 0, LongBeatText);
         test.LeadText(6, 1, "");
     }},
    // A short text made long in place: the cell keeps texts, its columns and its bar's end.
    {"TextMadeLongInPlace",
     [](UndoRelayoutTest& test) {
         test.LeadText(5, 0, "rit.");
         test.LeadText(5, 0, LongBeatText);
     }},
    {"LongTextOnALinesFirstBar",
     [](UndoRelayoutTest& test) {
         test.LeadText(UndoRelayoutTest::StartOfTheSecondLine(), 0, LongBeatText);
     }},
    {"LongTextOnALinesLastBar",
     [](UndoRelayoutTest& test) { test.LeadText(UndoRelayoutTest::EndOfTheSecondLine(), 0, LongBeatText); }},
    {"LongTextOnTheFirstBar", [](UndoRelayoutTest& test) { test.LeadText(1, 0, LongBeatText); }},
    {"LongTextOnTheLastBar",
     [](UndoRelayoutTest& test) { test.LeadText(UndoRelayoutTest::RichBars, 0, LongBeatText); }},
    // Bar 18 opens with the first ending, which the text of bar 17 ends before.
    {"LongTextBeforeAnEnding", [](UndoRelayoutTest& test) { test.LeadText(17, 0, LongBeatText); }},
    // Bar 2's first text goes with a cut of bar 2 and comes back with the undo.
    {"NextBarWithAFirstTextCut",
     [](UndoRelayoutTest& test) {
         test.LeadText(2, 1, "rit.");
         test.LeadText(1, 0, LongBeatText);
         test.CutFrom(2, UndoRelayoutTest::Lead, 2, 2);
     }},
};

std::string CaseName(const testing::TestParamInfo<std::tuple<EditCase, TView>>& info)
{
    static const char* const Views[] = {"PageMultitrack", "PageSingleTrack", "LinearMultitrack"};
    return std::string(std::get<0>(info.param).Name) + "_" + Views[std::get<1>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Edits, UndoRelayoutTest,
                         testing::Combine(testing::ValuesIn(EditCases),
                                          testing::Values(vwPageMultitrack, vwPageSingleTrack,
                                                          vwLinearMultitrack)),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(Texts, UndoRelayoutTest,
                         testing::Combine(testing::ValuesIn(TextCases),
                                          testing::Values(vwPageMultitrack, vwPageSingleTrack,
                                                          vwLinearMultitrack)),
                         CaseName);

// The edits of the texts lay out their own cell and the lines from the one before it: the layout they
// leave must be that of the whole score too.
class TextRelayoutTest : public UndoRelayoutTest
{
};

TEST_P(TextRelayoutTest, TheEditUndoAndRedoLeaveTheLayoutOfTheWholeScore)
{
    std::get<0>(GetParam()).Edit(*this);
    ExpectWholeLayout("edit");
    UndoRedo->Undo();
    ExpectWholeLayout("undo");
    UndoRedo->Redo();
    ExpectWholeLayout("redo");
}

INSTANTIATE_TEST_SUITE_P(Texts, TextRelayoutTest,
                         testing::Combine(testing::ValuesIn(TextCases),
                                          testing::Values(vwPageMultitrack, vwPageSingleTrack,
                                                          vwLinearMultitrack)),
                         CaseName);

} // namespace
