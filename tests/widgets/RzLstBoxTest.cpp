/*
 * Checks two list boxes against a live form: type-ahead search in one, and tab-separated columns
 * with their stops in the other. The search cases share a fixture that fills the list, asks for
 * the focus and counts beeps through a responder set for the length of the case. Simulated keys
 * act on the list at once, while focus changes and queued keys take effect once messages are
 * pumped, so those cases pump before they look. The column cases build their own form and check
 * cell text, painted pixels and the stop values worked out from a header.
 */
#include "widgets/RzLstBox.h"

#include "platform/ui/Forms.h"
#include "platform/ui/SimulatedInput.h"
#include "platform/ui/Tracking.h"
#include "tests/platform/PumpMessages.h"
#include "tests/support/PlaceControl.h"

#include <climits>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
// The bend dialog's presets.
const std::vector<std::string> BendValues = {"3",   "2 ¾", "2 ½",  "2 ¼", "2", "1¾",
                                             "1 ½", "1 ¼", "Full", "¾",   "½", "¼"};

// A list of the bend presets with the focus, an edit after it, and the beeps it gave.
class TypeAhead : public testing::Test
{
protected:
    TypeAhead()
    {
        form.SetBounds(0, 0, 300, 300);
        list = PlaceControl<TRzListBox>(form, 10, 10, 100, 200);
        edit = PlaceControl<TEdit>(form, 150, 10, 100, 24);
        for (const std::string& value : BendValues)
            list->AddItem(value);
        form.Show();
        list->SetFocus();
        // The responder holds a pointer to this fixture, so the destructor has to take it back
        // before the counter goes.
        SetBeepResponder([this] { ++beeps; });
    }
    ~TypeAhead() override { SetBeepResponder(nullptr); }

    void Type(const std::string& keys)
    {
        // Keys go in one char at a time, so a preset's fraction sign, which takes several bytes in
        // UTF-8, would arrive as several keys. The cases type plain ASCII for that reason.
        for (char key : keys)
            SimulateKey(*list, key, 0);
    }
    // The search-reset timer runs out.
    void TimeOut()
    {
        // Fires the handler by hand instead of waiting. A disabled timer is passed over, so with
        // no search pending this does nothing.
        for (int i = 0; i < list->ComponentCount(); ++i)
            if (auto* timer = dynamic_cast<TTimer*>(list->Components(i)); timer && timer->Enabled())
                timer->OnTimer(timer);
    }

    TForm form{nullptr};
    TRzListBox* list;
    TEdit* edit;
    int beeps = 0;
};
} // namespace

TEST_F(TypeAhead, ADigitThenABlankSelectTheFirstPresetThatBeginsSoAndAMismatchOnlyBeeps)
{
    ASSERT_TRUE(PumpMessagesUntil([&] { return list->Focused(); }));
    int clicks = 0;
    int matches = 0;
    list->OnClick = [&](TObject*) { ++clicks; };
    list->OnMatch = [&](TObject*) { ++matches; };
    Type("2");
    // Entry 1, "2 ¾", is the first that begins with "2"; the exact "2" at entry 4 comes later and
    // does not win.
    EXPECT_EQ(list->ItemIndex(), 1);
    Type(" ");
    EXPECT_EQ(list->ItemIndex(), 1);
    EXPECT_EQ(list->SearchText(), "2 ");
    EXPECT_EQ(beeps, 0);
    // "2 x" begins no preset, so the x is dropped from the search text and the selection stays
    // where it was.
    Type("x");
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(list->ItemIndex(), 1);
    EXPECT_EQ(list->SearchText(), "2 ");
    // The blank counts as a match of its own although the selection did not move; the x adds none.
    EXPECT_EQ(matches, 2);
    EXPECT_EQ(clicks, 0) << "a match selects without a click";
}

TEST_F(TypeAhead, AfterTheTimeoutTheNextLetterSearchesAfreshAndLetterCaseDoesNotMatter)
{
    Type("2");
    Type("f");
    EXPECT_EQ(beeps, 1) << "no preset begins with 2f";
    // Without the reset the next f would be added to the kept "2" and beep again. With it, f alone
    // finds "Full" at entry 8.
    TimeOut();
    EXPECT_EQ(list->SearchText(), "");
    Type("f");
    EXPECT_EQ(list->ItemIndex(), 8);
    EXPECT_EQ(beeps, 1);
}

TEST_F(TypeAhead, BackspaceStepsBackAndOnAnEmptySearchBeepsAndSelectsTheFirstPreset)
{
    // Moving the selection from code types nothing, so the search is still empty when backspace
    // arrives.
    list->SetItemIndex(4);
    Type("\b");
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(list->ItemIndex(), 0);

    // "1" stops at entry 5, "1¾", and the blank then moves on to entry 6, "1 ½". Backspace
    // searches again for "1" from the top and so returns to 5.
    Type("1 ");
    EXPECT_EQ(list->ItemIndex(), 6);
    Type("\b");
    EXPECT_EQ(list->SearchText(), "1");
    EXPECT_EQ(list->ItemIndex(), 5);
    // The search text "1" outlives this move. Backspace therefore has a letter to remove: it
    // empties the text and selects the first entry, with no second beep.
    list->SetItemIndex(9);
    Type("\b");
    EXPECT_EQ(list->ItemIndex(), 0);
    EXPECT_EQ(list->SearchText(), "");
    EXPECT_EQ(beeps, 1);
}

TEST_F(TypeAhead, EscapeDeselectsAndArrowsForgetTheTypedLetters)
{
    Type("2 ");
    SimulateKey(*list, 27, 0);
    EXPECT_EQ(list->ItemIndex(), -1);
    EXPECT_EQ(list->SearchText(), "");
    Type("2");
    // The arrow is a virtual key rather than a character, and it is handled when the queue is run
    // on the next line.
    QueueKey(*list, VK_DOWN, 0);
    ASSERT_TRUE(HandleQueuedMessages());
    EXPECT_EQ(list->SearchText(), "");
}

TEST_F(TypeAhead, ReturnReachesOnKeyPressOrWithTabOnEnterMovesTheFocusOn)
{
    ASSERT_TRUE(PumpMessagesUntil([&] { return list->Focused(); }));
    std::string pressed;
    list->OnKeyPress = [&](TObject*, char& key) { pressed += key; };
    Type("\r");
    EXPECT_EQ(pressed, "\r");
    EXPECT_TRUE(list->Focused());

    list->SetTabOnEnter(true);
    Type("\r");
    EXPECT_TRUE(PumpMessagesUntil([&] { return edit->Focused(); }));
    // Still the one return from before: a return that moves the focus is kept from OnKeyPress.
    EXPECT_EQ(pressed, "\r");
}

TEST_F(TypeAhead, AFlatFrameShowsTheFocusStyleWhileTheListHasTheFocus)
{
    list->SetFrameSides(SideBit(sdLeft));
    list->SetFrameFlat(true);
    EXPECT_TRUE(list->FrameVisible());
    // The flat frame takes all sides, whatever single side was asked for before.
    EXPECT_EQ(list->FrameSides(), sdAllSides);
    // The constructor asked for the focus, but no message has been pumped since, so the frame
    // still has the style of a list without it.
    EXPECT_EQ(list->FrameStyle(), fsStatus);
    edit->SetFocus();
    ASSERT_TRUE(PumpMessagesUntil([&] { return edit->Focused(); }));
    EXPECT_EQ(list->FrameStyle(), fsStatus);
    list->SetFocus();
    ASSERT_TRUE(PumpMessagesUntil([&] { return list->Focused(); }));
    EXPECT_EQ(list->FrameStyle(), fsLowered);
    edit->SetFocus();
    ASSERT_TRUE(PumpMessagesUntil([&] { return edit->Focused(); }));
    EXPECT_EQ(list->FrameStyle(), fsStatus);
}

// In a list of many chosen entries a typed match takes the place of the entry the caret was on,
// leaves the others chosen and moves the caret, without a click.
TEST_F(TypeAhead, InAListOfManyChosenEntriesAMatchReplacesTheCaretsEntry)
{
    int clicks = 0;
    list->OnClick = [&](TObject*) { ++clicks; };
    list->SetMultiSelect(true);
    list->SetSelected(0, true);
    list->SetSelected(3, true);
    list->SetItemIndex(0);
    EXPECT_TRUE(list->Selected(0)) << "moving the caret chooses nothing and drops nothing";
    // Rows are gathered from the top down, so the expected lists below must be in rising order.
    const auto chosen = [this] {
        std::vector<int> rows;
        for (int i = 0; i < list->GetItemCount(); ++i)
            if (list->Selected(i))
                rows.push_back(i);
        return rows;
    };
    ASSERT_EQ(chosen(), (std::vector<int>{0, 3}));

    // The caret is on entry 0, so 0 is dropped and 8 chosen in its place, while 3 stays.
    Type("f");
    EXPECT_EQ(chosen(), (std::vector<int>{3, 8}));
    EXPECT_EQ(list->ItemIndex(), 8);
    // A longer match of the same entry keeps it chosen.
    Type("u");
    EXPECT_EQ(chosen(), (std::vector<int>{3, 8}));
    // A mismatch changes nothing.
    Type("x");
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(chosen(), (std::vector<int>{3, 8}));
    EXPECT_EQ(list->ItemIndex(), 8);
    EXPECT_EQ(clicks, 0);

    list->SelectAll();
    EXPECT_EQ(chosen().size(), BendValues.size());
    // Choosing everything leaves the caret where the last match put it.
    EXPECT_EQ(list->ItemIndex(), 8);
}

TEST_F(TypeAhead, SelectAllChoosesNothingInAListOfOneChosenEntry)
{
    list->SetItemIndex(2);
    list->SelectAll();
    for (int i = 0; i < list->GetItemCount(); ++i)
        EXPECT_EQ(list->Selected(i), i == 2) << i;
}

TEST(TabbedListBox, CellsAreTheTabSeparatedColumnsOfAnEntry)
{
    TForm form(nullptr);
    auto* list = PlaceControl<TRzTabbedListBox>(form, 0, 0, 200, 100);
    list->AddItem("a\tb\tc");
    EXPECT_EQ(list->GetCell(0, 0), "a");
    EXPECT_EQ(list->GetCell(1, 0), "b");
    EXPECT_EQ(list->GetCell(2, 0), "c");
    // The text between the two tabs is replaced and the neighbouring cells stay as they were.
    list->SetCell(1, 0, "xyz");
    EXPECT_EQ(list->Items(0), "a\txyz\tc");
    // Emptying the last cell keeps the tab before it, so the entry still has three columns.
    list->SetCell(2, 0, "");
    EXPECT_EQ(list->Items(0), "a\txyz\t");

    // Pairs are column first, then row, as in GetCell. With one entry of three columns, each pair
    // lies just outside one bound.
    const std::vector<std::pair<std::pair<int, int>, std::string>> errors = {
        {{3, 0}, "Column parameter out of range"},
        {{-1, 0}, "Column parameter out of range"},
        {{0, 1}, "Row parameter out of range"},
        {{0, -1}, "Row parameter out of range"},
    };
    for (const auto& [cell, message] : errors) {
        const auto [column, row] = cell;
        try {
            list->GetCell(column, row);
            ADD_FAILURE() << column << ", " << row << " raised nothing";
        } catch (const EListError& error) {
            EXPECT_EQ(error.what(), message) << column << ", " << row;
        }
        EXPECT_THROW(list->SetCell(column, row, "q"), EListError);
    }
    // The refused SetCell calls have left the entry untouched.
    EXPECT_EQ(list->Items(0), "a\txyz\t");
}

namespace {
// The runs of columns with ink (any pixel but the background) inside area, as the first and one
// past the last column of each.
std::vector<std::pair<int, int>> InkRuns(TBitmap& picture, TRect area, TColor background)
{
    // Ends are one past the last inked column: ink in columns 4, 5 and 8 gives {4, 6} and {8, 9}.
    std::vector<std::pair<int, int>> runs;
    bool inRun = false;
    for (int x = area.Left; x < area.Right; ++x) {
        bool ink = false;
        for (int y = area.Top; y < area.Bottom && !ink; ++y)
            ink = picture.Canvas().Pixels(x, y) != background;
        if (ink && !inRun)
            runs.emplace_back(x, x + 1);
        else if (ink)
            runs.back().second = x + 1;
        inRun = ink;
    }
    return runs;
}
} // namespace

// The stops count in average character widths: with 6 pixels to the character, a stop of 10 starts
// the second column 60 pixels from the left, and one of -30 ends the third at 180. A glyph's ink
// starts and ends a pixel or two inside its cell.
TEST(TabbedListBox, TabStopsPlaceColumnsInAverageCharacterWidths)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 100);
    auto* list = PlaceControl<TRzTabbedListBox>(form, 0, 0, 260, 60);
    list->Font().SetName("DejaVu Sans");
    list->Font().SetHeight(-9);
    ASSERT_EQ(AverageCharWidth(list->Font()), 6) << "the font the case is worked out for";
    TIntegerList stops;
    stops.Add(10);
    stops.Add(-30);
    list->SetTabStops(stops);
    list->AddItem("H\tH\tH");
    // Apart letters, the second line's third column is two runs of ink.
    list->AddItem("H\tH\tHH");
    // The frame puts the entries 2 pixels in.
    list->SetFrameVisible(true);
    form.Show();
    ASSERT_TRUE(HandleQueuedMessages());

    TBitmap shown;
    list->PaintTo(shown);
    const int height = list->ItemHeight();
    for (int row = 0; row < 2; ++row) {
        // The area leaves out the 2 pixel frame on the left and right, which would otherwise count
        // as ink.
        const auto runs = InkRuns(shown, Rect(2, 2 + row * height, 258, 2 + (row + 1) * height), clWhite);
        ASSERT_EQ(runs.size(), 3u + row) << "row " << row;
        const int origin = 2 + 2;
        // The first column's text starts 2 pixels inside the entry, while the stop is measured
        // from the entry's edge, hence 58. Both glyphs are an H, so the gap before their ink
        // cancels out.
        EXPECT_EQ(runs[1].first - runs[0].first, 60 - 2) << "row " << row;
        EXPECT_GE(runs[0].first - origin, 0);
        EXPECT_LE(runs[0].first - origin, 2);
        EXPECT_LE(runs.back().second, 2 + 180) << "row " << row;
        EXPECT_GE(runs.back().second, 2 + 180 - 2) << "row " << row;
    }
}

TEST(TabbedListBox, OnlyTheFirstThousandStopsReachThePlatform)
{
    TForm form(nullptr);
    auto* list = PlaceControl<TRzTabbedListBox>(form, 0, 0, 200, 100);
    TIntegerList stops;
    for (int i = 1; i <= 1001; ++i)
        stops.Add(i);
    list->SetTabStops(stops);
    // The list keeps all 1001 stops; the cut to 1000 is made in the arrays derived from them.
    EXPECT_EQ(list->TabStops().Count(), 1001);
    const std::vector<int> units = list->GetTabStopArray();
    ASSERT_EQ(units.size(), 1000u);
    // A character width counts as four units, so stop 1 becomes 4 and stop 1000 becomes 4000.
    EXPECT_EQ(units.front(), 4);
    EXPECT_EQ(units.back(), 4000);
    EXPECT_EQ(list->PixelTabStops().size(), 1000u);
}

TEST(TabbedListBox, TheStopListTakesEveryIntegerButTheLowest)
{
    TRzTabStopList stops;
    stops.Add(INT_MAX);
    stops.Add(-INT_MAX);
    // INT_MIN is the one int whose negation does not fit in an int. The refused value is not
    // added.
    EXPECT_THROW(stops.Add(INT_MIN), EOutOfRange);
    EXPECT_EQ(stops.Count(), 2);
}

// With 6 pixels to the character and a list 260 wide, a stop of 0 or more becomes the end of its
// header section in characters plus one, and a negative one 1 minus the end of the next section (of
// the list, for the last section) in characters, with divisions cut towards zero. Sections are
// 50, 70 and 40 wide: they end at 50, 120 and 160, that is 8, 20 and 26 whole characters; the list
// ends at 43.
TEST(TabbedListBox, TheHeadersSectionsGiveTheStops)
{
    const struct
    {
        const char* what;
        std::vector<int> sections;
        std::vector<int> stops;
        // Traced for the first case: 50 / 6 is 8, plus 1 is 9; 120 / 6 is 20, plus 1 is 21; the
        // last stop is negative with no section after it, so the list's 260 / 6 = 43 gives 1 - 43
        // = -42. In the second case the middle stop takes the third section's end: 160 / 6 is 26,
        // and 1 - 26 = -25.
        std::vector<int> expected;
    } cases[] = {
        {"left-aligned, then right-aligned at the list's end", {50, 70, 40}, {0, 0, -1}, {9, 21, -42}},
        {"right-aligned at the next section's end", {50, 70, 40}, {0, -1, 0}, {9, -25, 27}},
        {"more stops than sections: the rest stay", {50, 70}, {0, 0, 0, 5}, {9, 21, 0, 5}},
        {"one stop, right-aligned before the second section's end", {50, 70, 40}, {-1}, {-19}},
        {"no stop", {50, 70, 40}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TForm form(nullptr);
        auto* list = PlaceControl<TRzTabbedListBox>(form, 0, 0, 260, 60);
        list->Font().SetName("DejaVu Sans");
        list->Font().SetHeight(-9);
        ASSERT_EQ(AverageCharWidth(list->Font()), 6) << "the font the cases are worked out for";
        auto* header = PlaceControl<THeaderControl>(form, 0, 60, 260, 17);
        for (int width : c.sections)
            header->AddSection("", width);
        TIntegerList stops;
        for (int stop : c.stops)
            stops.Add(stop);
        // The stops must be in place before the update, which reads their signs and rewrites their
        // values. Their count decides how many come out, so three sections with no stop give none.
        list->SetTabStops(stops);
        list->UpdateFromHeader(header);
        std::vector<int> got;
        for (int i = 0; i < list->TabStops().Count(); ++i)
            got.push_back(list->TabStops().Values(i));
        EXPECT_EQ(got, c.expected);
    }
}

TEST(TabbedListBox, OnlyAHeaderControlGivesTheStops)
{
    TForm form(nullptr);
    auto* list = PlaceControl<TRzTabbedListBox>(form, 0, 0, 260, 60);
    auto* other = PlaceControl<TRzListBox>(form, 0, 60, 100, 60);
    TIntegerList stops;
    stops.Add(3);
    list->SetTabStops(stops);
    // A control of another kind and a null pointer must both fail with the same message. The casts
    // give the two values the one type the loop's list needs.
    for (TComponent* header : {static_cast<TComponent*>(other), static_cast<TComponent*>(nullptr)}) {
        try {
            list->UpdateFromHeader(header);
            ADD_FAILURE() << "no error";
        } catch (const EHeaderError& error) {
            EXPECT_STREQ(error.what(), "Only THeader and THeaderControl components can be passed to "
                                       "TRzTabbedListBox.UpdateFromHeader");
        }
    }
    // The refused updates have not changed the stop set above.
    EXPECT_EQ(list->TabStops().Values(0), 3);
}
