/*
 * Drives the marker list, and the marker dialog and message box it opens, through one modal
 * responder. RunList installs the responder and shows the list; a button clicked by the list's
 * handler may open a second form, which comes back to the same responder while the list is still
 * open. Tests then compare the score's marker chain with the rows the list held at its close. Runs
 * that edit the score are mostly wrapped in ExpectOneUndoStep, and those that must leave it alone
 * in ExpectNoChange.
 */
#include "EntryFixture.h"
#include "dialogs/DlgListMarkers.h"
#include "dialogs/DlgMesureMarker.h"
#include "midi/uMidi.h"
#include "score/Variables.h"
#include "shell/DlgMyMsg.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using TChain = std::vector<std::pair<int, std::string>>;
// The list's rows: the caption (a bar number) and the name column.
using TRows = std::vector<std::pair<std::string, std::string>>;

// A score of four bars with the markers "A" on bar 1 and "C" on bar 3, the cursor on bar 2.
class MarkerListTest : public EntryFixture
{
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        MakeGrid(4, 1);
        for (auto [bar, name] : {std::pair{1, "A"}, std::pair{3, "C"}}) {
            auto* marker = new cMarker;
            marker->Bar = Score().Bars[bar];
            marker->Name = name;
            // This colour differs from the 0x0000FF proposed for a new marker, so a test can tell
            // a kept colour from a proposed one.
            marker->Colour = 0x00FF00;
            Score().AddMarker(marker);
        }
        PlaceCursor(2, 1, 1);
    }

    // Shows the list as the marker-list action does; the list is handled by onList, the marker
    // dialog and the message box it opens by the other two (a missing handler fails the test).
    void RunList(std::function<void(TFListMarkers&)> onList,
                 std::function<TModalResult(TFMesureMarker&)> onMarker = {},
                 std::function<TModalResult(TFMyMsg&)> onMessage = {})
    {
        // The handlers are captured by copy: the responder is still installed when RunList returns
        // and its parameters are gone.
        SetModalResponder([=, this](TForm& form) -> TModalResult {
            if (auto* list = dynamic_cast<TFListMarkers*>(&form)) {
                // The question's text is fixed here so that a test can expect it word for word:
                // for the marker C, "Delete %s?" becomes "Delete C?".
                list->DeleteConfirmText = "Delete %s?";
                onList(*list);
                // The rows are read after the handler's clicks, so they show the list as refreshed
                // by them. Clearing comes first because some tests run the list several times.
                rows.clear();
                for (int i = 0; i < list->ListMarkers->ItemCount(); ++i) {
                    const TListItem* row = list->ListMarkers->Items(i);
                    rows.emplace_back(row->Caption(), row->SubItems(0));
                    // The row hands back the marker it shows.
                    const auto* marker = static_cast<const cMarker*>(row->Data());
                    EXPECT_TRUE(marker && marker->Name == row->SubItems(0));
                }
                return mrOk;
            }
            // An empty handler tests false, so its form falls through to the failure below instead
            // of throwing std::bad_function_call.
            if (auto* marker = dynamic_cast<TFMesureMarker*>(&form); marker && onMarker) {
                return onMarker(*marker);
            }
            if (auto* message = dynamic_cast<TFMyMsg*>(&form); message && onMessage) {
                return onMessage(*message);
            }
            // ADD_FAILURE records the error without leaving the function, so a result is still
            // needed to close the unexpected form.
            ADD_FAILURE() << "unexpected dialog";
            return mrCancel;
        });
        const auto list = std::make_unique<TFListMarkers>(Application);
        list->ShowModal();
    }
    // The markers of the chain, from the first: bar number and name.
    TChain Chain() const
    {
        TChain chain;
        for (const cMarker* m = CurrentScore->FirstMarker; m; m = m->Next) {
            // Bar and marker point at each other; a marker that was moved or replaced must leave
            // neither link stale.
            EXPECT_EQ(m->Bar->Marker, m);
            chain.emplace_back(m->Bar->Number, m->Name);
        }
        EXPECT_EQ(static_cast<int>(chain.size()), CurrentScore->MarkerCount);
        return chain;
    }

    TRows rows; // the list's rows when it closed
};

TEST_F(MarkerListTest, AddGivesTheCursorBarANewMarker)
{
    std::string shownBar, shownName;
    TColor shownColour = 0;
    bool barEditable = false;
    ExpectOneUndoStep([&] {
        RunList([](TFListMarkers& list) { list.BT_Add->Click(); },
                [&](TFMesureMarker& dialog) {
                    shownBar = dialog.MesDeb->Text();
                    shownName = dialog.NameMarker->Text();
                    shownColour = dialog.Couleur->SelectedColor();
                    barEditable = dialog.MesDeb->Enabled();
                    dialog.NameMarker->SetText("B");
                    return mrOk;
                });
    });
    EXPECT_EQ(shownBar, "2");
    // The proposed number is the marker count plus one: with A and C in the score it is 3, and
    // with none it is 1.
    EXPECT_EQ(shownName, "Marker 3");
    // TColor holds red in its lowest byte, so 0x0000FF is red.
    EXPECT_EQ(shownColour, TColor(0x0000FF));
    EXPECT_TRUE(barEditable);
    EXPECT_EQ(Chain(), (TChain{{1, "A"}, {2, "B"}, {3, "C"}}));
    EXPECT_EQ(rows, (TRows{{"1", "A"}, {"2", "B"}, {"3", "C"}}));
}

TEST_F(MarkerListTest, EditOntoAnotherMarkersBarReplacesIt)
{
    std::string shownBar, shownName;
    ExpectOneUndoStep([&] {
        RunList(
            [](TFListMarkers& list) {
                list.ListMarkers->SetItemIndex(0);
                list.BT_Edit->Click();
            },
            [&](TFMesureMarker& dialog) {
                shownBar = dialog.MesDeb->Text();
                shownName = dialog.NameMarker->Text();
                dialog.MesDeb->SetText("3");
                dialog.NameMarker->SetText("X");
                return mrOk;
            });
    });
    EXPECT_EQ(shownBar, "1");
    EXPECT_EQ(shownName, "A");
    // A moved from bar 1 to bar 3 and took the place of C, so one marker is left of the two.
    EXPECT_EQ(Chain(), (TChain{{3, "X"}}));
    EXPECT_EQ(Score().Bars[3]->Marker->Colour, 0x00FF00);
    EXPECT_EQ(rows, (TRows{{"3", "X"}}));
}

TEST_F(MarkerListTest, NothingChangesWithoutSelectionOrConfirmation)
{
    struct Case
    {
        const char* Name;
        std::function<void(TFListMarkers&)> OnList;
        // The first two cases answer mrOk and mrYes, so a dialog opened by mistake would not pass
        // unnoticed as a cancelled one.
        TModalResult Answer; // of the marker dialog or the question
    };
    const auto click = [](int row, TButton* TFListMarkers::*button) {
        // Row and button are copied into the returned handler, which runs after this call has
        // ended. Row -1 clears the selection.
        return [row, button](TFListMarkers& list) {
            list.ListMarkers->SetItemIndex(row);
            (list.*button)->Click();
        };
    };
    const Case cases[] = {
        {"edit without a selection", click(-1, &TFListMarkers::BT_Edit), mrOk},
        {"delete without a selection", click(-1, &TFListMarkers::BT_Delete), mrYes},
        {"add cancelled", click(-1, &TFListMarkers::BT_Add), mrCancel},
        {"edit cancelled", click(0, &TFListMarkers::BT_Edit), mrCancel},
        {"deletion answered No", click(1, &TFListMarkers::BT_Delete), mrNo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ExpectNoChange([&] {
            RunList(
                c.OnList,
                [&](TFMesureMarker& dialog) {
                    dialog.MesDeb->SetText("5");
                    return c.Answer;
                },
                [&](TFMyMsg&) { return c.Answer; });
        });
        EXPECT_EQ(rows, (TRows{{"1", "A"}, {"3", "C"}}));
    }
}

TEST_F(MarkerListTest, MarkerDialogRefusesABarOutsideTheScore)
{
    // 0 and 5 lie just outside the four bars, and x is no number at all.
    for (const char* typed : {"0", "5", "x"}) {
        SCOPED_TRACE(typed);
        int refusals = 0;
        ExpectNoChange([&] {
            RunList(
                [](TFListMarkers& list) {
                    list.ListMarkers->SetItemIndex(0);
                    list.BT_Edit->Click();
                },
                [&](TFMesureMarker& dialog) {
                    dialog.MesDeb->SetText(typed);
                    dialog.BT_OK->Click();
                    // The answer is mrOk although the click was refused, so the unchanged score
                    // rests on the refusal and not on a cancelled dialog.
                    return mrOk;
                },
                [&](TFMyMsg&) {
                    ++refusals;
                    return mrOk;
                });
        });
        EXPECT_EQ(refusals, 1);
    }
}

TEST_F(MarkerListTest, DeleteAsksWithTheMarkersName)
{
    std::string question;
    ExpectOneUndoStep([&] {
        RunList(
            [](TFListMarkers& list) {
                // Rows count from 0, so row 1 is C on bar 3.
                list.ListMarkers->SetItemIndex(1);
                list.BT_Delete->Click();
            },
            {},
            [&](TFMyMsg& box) {
                question = box.Texte->Caption();
                return mrYes;
            });
    });
    EXPECT_EQ(question, "Delete C?");
    EXPECT_EQ(Chain(), (TChain{{1, "A"}}));
    EXPECT_EQ(rows, (TRows{{"1", "A"}}));
}

TEST_F(MarkerListTest, AddOnAMarkedBarOverwritesItsMarkerAndCutsTheNameTo100Characters)
{
    // The name typed is 120 characters long, 100 of n and 20 of x; what is kept must be exactly
    // the n part.
    const std::string kept(100, 'n');
    ExpectOneUndoStep([&] {
        RunList([](TFListMarkers& list) { list.BT_Add->Click(); },
                [&](TFMesureMarker& dialog) {
                    dialog.MesDeb->SetText("3");
                    dialog.NameMarker->SetText(kept + std::string(20, 'x'));
                    dialog.Couleur->SetSelectedColor(0xFF0000);
                    return mrOk;
                });
    });
    // Still two markers: the one of bar 3 took the new name and colour.
    EXPECT_EQ(Chain(), (TChain{{1, "A"}, {3, kept}}));
    EXPECT_EQ(Score().Bars[3]->Marker->Colour, TColor(0xFF0000));
    EXPECT_EQ(rows, (TRows{{"1", "A"}, {"3", kept}}));
}

TEST_F(MarkerListTest, GoWhileStoppedOnlyMovesTheCursor)
{
    // Moving the cursor does not count as a change of the score here, so the new position is
    // checked separately below.
    ExpectNoChange([&] {
        RunList([](TFListMarkers& list) {
            list.ListMarkers->SetItemIndex(1);
            list.BT_Go2->Click();
        });
    });
    ExpectCursor(3, 1, 1);
    EXPECT_EQ(Midi->Playing, 0);
}

TEST_F(MarkerListTest, WithoutMarkersTheListIsEmptyAndAddProposesTheFirstRedMarker)
{
    // The loop ends because deleting the first marker moves FirstMarker on to the next, and to
    // null after the last.
    while (Score().FirstMarker) {
        Score().DeleteMarker(Score().FirstMarker);
    }
    std::string shownName;
    TColor shownColour = 0;
    RunList([](TFListMarkers& list) { list.BT_Add->Click(); },
            [&](TFMesureMarker& dialog) {
                shownName = dialog.NameMarker->Text();
                shownColour = dialog.Couleur->SelectedColor();
                return mrCancel;
            });
    EXPECT_EQ(shownName, "Marker 1");
    EXPECT_EQ(shownColour, TColor(0x0000FF));
    EXPECT_TRUE(rows.empty());
}

// A long name shows whole: the name column widens to it; short names keep the column as it was.
TEST_F(MarkerListTest, TheNameColumnFitsTheLongestName)
{
    int shortWidth = 0;
    RunList([&](TFListMarkers& list) { shortWidth = list.ListMarkers->ColumnWidth(1); });
    // 170 is the width the column keeps for short names; a longer name must widen it to just its
    // fitting width.
    EXPECT_EQ(shortWidth, 170);
    Score().Bars[3]->Marker->Name = "Chorus with the long sustained ending, then the coda";
    RunList([&](TFListMarkers& list) {
        EXPECT_GT(list.ListMarkers->ColumnWidth(1), 170);
        EXPECT_EQ(list.ListMarkers->ColumnWidth(1), list.ListMarkers->ColumnFitWidth(1));
    });
}

TEST_F(MarkerListTest, TheBarArrowsStayWithinTheScore)
{
    struct Case
    {
        const char* Typed;
        TSpeedButton* TFMesureMarker::*Arrow;
        const char* Expected;
    };
    // Up from 4 and down from 1 must stay put in a score of four bars, while 3 to 4 and 2 to 1
    // show that a click moves by one bar.
    const Case cases[] = {
        {"4", &TFMesureMarker::MesDebUp, "4"},
        {"3", &TFMesureMarker::MesDebUp, "4"},
        {"1", &TFMesureMarker::MesDebDown, "1"},
        {"2", &TFMesureMarker::MesDebDown, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        std::string shown;
        RunList([](TFListMarkers& list) { list.BT_Add->Click(); },
                [&](TFMesureMarker& dialog) {
                    dialog.MesDeb->SetText(c.Typed);
                    (dialog.*c.Arrow)->Click();
                    shown = dialog.MesDeb->Text();
                    // Cancelling leaves the score as it was, so the cases do not affect each
                    // other.
                    return mrCancel;
                });
        EXPECT_EQ(shown, c.Expected);
    }
}

} // namespace
