/*
 * Drives a check list on a shown form with simulated mouse and key input and compares the states,
 * the selection and the events that result. The fixture logs OnChange as text, so a test can tell
 * a toggle by the user from a state set by code, which must leave the log empty. Later tests
 * change the entries, the frame and the glyph strip and check that states stay with their entries.
 * The last one paints the list into a bitmap and reads single pixels.
 */
#include "widgets/RzChkLst.h"

#include "platform/ui/Forms.h"
#include "platform/ui/SimulatedInput.h"
#include "tests/platform/PumpMessages.h"
#include "tests/support/PlaceControl.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
// Three tracks in a shown check list. The glyph of an entry takes its first 15 pixels (11 for
// the glyph, 4 beside it); its text starts further right.
class CheckList : public testing::Test
{
protected:
    // Both are x positions for On: 5 falls within the 15 glyph pixels, 60 well beyond them.
    static constexpr int OnGlyph = 5;
    static constexpr int OnText = 60;

    CheckList()
    {
        form.SetBounds(0, 0, 300, 200);
        list = PlaceControl<TRzCheckList>(form, 0, 0, 200, 120);
        for (const char* track : {"Guitar", "Bass", "Drums"})
            list->Items().Add(track);
        form.Show();
        // Logs a change as "index:state", with unchecked 0, checked 1 and grayed 2; "1:2" means
        // that entry 1 became grayed.
        list->OnChange = [this](TObject*, int index, TCheckBoxState state) {
            changes.push_back(std::to_string(index) + ":" + std::to_string(int(state)));
        };
    }

    // Aims at the middle of the entry's row: with rows 16 high, entry 2 gives y = 2 * 16 + 8 = 40.
    // This holds while the list is not scrolled, as the top index is not taken into account.
    TPoint On(int item, int x) const { return TPoint{x, item * list->ItemHeight() + list->ItemHeight() / 2}; }
    void Click(int item, int x) { SimulateClick(*list, On(item, x)); }
    std::vector<TCheckBoxState> States() const
    {
        std::vector<TCheckBoxState> states;
        for (int i = 0; i < list->GetItemCount(); ++i)
            states.push_back(list->ItemState(i));
        return states;
    }

    TForm form{nullptr};
    TRzCheckList* list;
    std::vector<std::string> changes;
};
} // namespace

TEST_F(CheckList, ClicksOnTheGlyphCycleTheStateThroughGrayedOnlyWhenAllowed)
{
    EXPECT_EQ(list->ItemState(1), cbUnchecked);
    EXPECT_TRUE(list->ItemEnabled(1));
    EXPECT_FALSE(list->ItemChecked(1));
    struct Case
    {
        bool allowGrayed;
        // The states expected after successive clicks, starting from unchecked. Both cycles end
        // unchecked, which gives the second case the same start as the first.
        std::vector<TCheckBoxState> cycle;
    };
    for (const Case& c :
         {Case{false, {cbChecked, cbUnchecked}}, Case{true, {cbGrayed, cbChecked, cbUnchecked}}}) {
        list->SetAllowGrayed(c.allowGrayed);
        for (TCheckBoxState expected : c.cycle) {
            Click(1, OnGlyph);
            EXPECT_EQ(list->ItemState(1), expected) << "grayed allowed: " << c.allowGrayed;
            EXPECT_EQ(list->ItemChecked(1), expected == cbChecked);
        }
    }
    // Two changes come from the first cycle and three from the second, so a click reports exactly
    // one change.
    EXPECT_EQ(changes, (std::vector<std::string>{"1:1", "1:0", "1:2", "1:1", "1:0"}));
    EXPECT_EQ(States(), (std::vector<TCheckBoxState>{cbUnchecked, cbUnchecked, cbUnchecked}));
}

TEST_F(CheckList, AClickOnTheTextTogglesOnlyWithToggleOnItemClick)
{
    // Without the option a click on the text still selects the entry, but leaves its state alone.
    Click(2, OnText);
    EXPECT_EQ(list->ItemIndex(), 2);
    EXPECT_EQ(list->ItemState(2), cbUnchecked);
    list->SetToggleOnItemClick(true);
    // Press and release are sent separately so that the state can be read between them.
    SimulateMouse(*list, maDown, mbLeft, 0, On(0, OnText));
    EXPECT_EQ(list->ItemState(0), cbUnchecked) << "the toggle waits for the release";
    SimulateMouse(*list, maUp, mbLeft, ssLeft, On(0, OnText));
    EXPECT_EQ(States(), (std::vector<TCheckBoxState>{cbChecked, cbUnchecked, cbUnchecked}));
}

TEST_F(CheckList, ReleasingAfterTheSelectionMovedToAnotherEntryTogglesNothing)
{
    SimulateMouse(*list, maDown, mbLeft, 0, On(0, OnGlyph));
    // The drag takes the selection from entry 0 to entry 2. The release then toggles neither the
    // entry pressed nor the one under the mouse.
    SimulateMouse(*list, maMove, mbLeft, ssLeft, On(2, OnGlyph));
    SimulateMouse(*list, maUp, mbLeft, ssLeft, On(2, OnGlyph));
    EXPECT_EQ(list->ItemIndex(), 2);
    EXPECT_EQ(States(), (std::vector<TCheckBoxState>{cbUnchecked, cbUnchecked, cbUnchecked}));
    EXPECT_TRUE(changes.empty());
}

TEST_F(CheckList, SpaceTogglesTheSelectedEntryAndOtherLettersStillSearch)
{
    list->SetFocus();
    ASSERT_TRUE(PumpMessagesUntil([&] { return list->Focused(); }));
    list->SetItemIndex(1);
    SimulateKey(*list, ' ', 0);
    EXPECT_EQ(list->ItemState(1), cbChecked);
    // Space must not enter the search text, or the search for "d" below would look for " d"
    // instead.
    EXPECT_EQ(list->SearchText(), "");
    SimulateKey(*list, 'd', 0);
    // The lower-case letter finds "Drums", so the search ignores case.
    EXPECT_EQ(list->ItemIndex(), 2);
    // A space after a search letter toggles too, rather than extending the search to "d ".
    SimulateKey(*list, ' ', 0);
    EXPECT_EQ(States(), (std::vector<TCheckBoxState>{cbUnchecked, cbChecked, cbChecked}));
}

TEST_F(CheckList, OnChangingMayRefuseAndSettersFireNothing)
{
    std::vector<std::string> asked;
    // The handler gets the state the entry is about to take, and clearing allow keeps the old one.
    // The click below asks "0:1": entry 0 would become checked.
    list->OnChanging = [&](TObject*, int index, TCheckBoxState state, bool& allow) {
        asked.push_back(std::to_string(index) + ":" + std::to_string(int(state)));
        allow = false;
    };
    Click(0, OnGlyph);
    EXPECT_EQ(asked, std::vector<std::string>{"0:1"});
    EXPECT_EQ(list->ItemState(0), cbUnchecked);
    list->SetItemChecked(0, true);
    // Setting the same value again must leave the entry checked, not toggle it back.
    list->SetItemChecked(0, true);
    list->SetItemState(1, cbGrayed);
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(States(), (std::vector<TCheckBoxState>{cbChecked, cbGrayed, cbUnchecked}));
}

TEST_F(CheckList, DisabledEntriesDoNotToggleAndTheListsEnabledStateRulesThemAll)
{
    list->SetItemEnabled(1, false);
    Click(1, OnGlyph);
    Click(1, OnText);
    Click(1, OnGlyph);
    EXPECT_EQ(list->ItemState(1), cbUnchecked);
    // The state alone proves little here, since two clicks on the glyph could check the entry and
    // uncheck it again. The empty log shows that nothing changed in between.
    EXPECT_TRUE(changes.empty());

    list->SetEnabled(false);
    EXPECT_EQ((std::vector<bool>{list->ItemEnabled(0), list->ItemEnabled(1), list->ItemEnabled(2)}),
              (std::vector<bool>{false, false, false}));
    // Enabling the list overwrites the entries' own flags: entry 1, disabled by itself above,
    // comes back enabled.
    list->SetEnabled(true);
    EXPECT_EQ((std::vector<bool>{list->ItemEnabled(0), list->ItemEnabled(1), list->ItemEnabled(2)}),
              (std::vector<bool>{true, true, true}));
}

TEST_F(CheckList, AFrameChangeKeepsEntriesStatesTopAndSelection)
{
    // Together with the three tracks this makes 23 entries; "Track i" sits at index i + 3, so
    // "Track 19" is at 22.
    for (int i = 0; i < 20; ++i)
        list->Items().Add("Track " + std::to_string(i));
    list->SetItemState(4, cbGrayed);
    list->SetItemChecked(21, true);
    list->SetItemEnabled(5, false);
    list->SetTopIndex(3);
    list->SetItemIndex(6);
    // Switches the frame on and off again, so the entries have to survive a change in both
    // directions.
    list->SetFrameVisible(true);
    list->SetFrameVisible(false);
    EXPECT_EQ(list->GetItemCount(), 23);
    EXPECT_EQ(list->Items(22), "Track 19");
    EXPECT_EQ(list->ItemState(4), cbGrayed);
    EXPECT_TRUE(list->ItemChecked(21));
    EXPECT_FALSE(list->ItemEnabled(5));
    EXPECT_EQ(list->TopIndex(), 3);
    EXPECT_EQ(list->ItemIndex(), 6);
}

TEST_F(CheckList, EntriesKeepTheirStatesThroughInsertDeleteMoveAndReplace)
{
    list->SetItemChecked(0, true);
    list->SetItemState(2, cbGrayed);
    // The order becomes Guitar, Keys, Bass, Drums. The new entry starts unchecked and Drums takes
    // its grayed state along from index 2 to 3.
    list->Items().Insert(1, "Keys");
    EXPECT_EQ(States(), (std::vector<TCheckBoxState>{cbChecked, cbUnchecked, cbUnchecked, cbGrayed}));
    // The order becomes Keys, Bass, Drums, Guitar: the target is the index the entry has after the
    // move.
    list->Items().Move(0, 3);
    EXPECT_EQ(list->Items(3), "Guitar");
    EXPECT_EQ(States(), (std::vector<TCheckBoxState>{cbUnchecked, cbUnchecked, cbGrayed, cbChecked}));
    list->Items().Delete(2);
    // With Drums deleted, index 2 is Guitar, which is checked. Replacing its text keeps that
    // state, so "Lead" is checked.
    list->Items().Put(2, "Lead");
    EXPECT_EQ(list->Items(2), "Lead");
    EXPECT_EQ(States(), (std::vector<TCheckBoxState>{cbUnchecked, cbUnchecked, cbChecked}));
    try {
        // Three entries are left, so 3 is the first index out of range; the message must name it.
        list->Items().Strings(3);
        ADD_FAILURE() << "index 3 raised nothing";
    } catch (const EStringListError& error) {
        EXPECT_STREQ(error.what(), "Indice de liste hors limites (3)");
    }
    list->Items().Clear();
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_THROW(list->ItemState(0), EListError);
}

TEST_F(CheckList, TextsLongerThanFourKilobytesAreKeptWhole)
{
    // The text is 5001 characters long, and its different last letter shows that the end was not
    // cut off.
    const std::string text = std::string(5000, 'a') + "z";
    list->Items().Add(text);
    EXPECT_EQ(list->Items().Strings(3), text);
}

TEST_F(CheckList, GlyphsTakeTheSizeOfTheStripInUse)
{
    EXPECT_EQ(list->GlyphWidth(), 11);
    EXPECT_EQ(list->GlyphHeight(), 11);
    struct Case
    {
        int width, height;
        int glyphWidth, glyphHeight;
    };
    // Both strips are six glyphs wide: 66 / 6 = 11 and 96 / 6 = 16. The first has the size of the
    // default glyphs, so there UseCustomGlyphs is what tells the two strips apart.
    for (const Case& c : {Case{66, 11, 11, 11}, Case{96, 16, 16, 16}}) {
        TBitmap strip;
        strip.SetSize(c.width, c.height);
        list->SetCustomGlyphs(strip);
        EXPECT_TRUE(list->UseCustomGlyphs());
        EXPECT_EQ(list->GlyphWidth(), c.glyphWidth);
        EXPECT_EQ(list->GlyphHeight(), c.glyphHeight);
        EXPECT_GE(list->ItemHeight(), c.glyphHeight + 2);
    }
    // An empty bitmap takes the custom strip away and brings the default glyphs back.
    list->SetCustomGlyphs(TBitmap());
    EXPECT_FALSE(list->UseCustomGlyphs());
    EXPECT_EQ(list->GlyphWidth(), 11);
    EXPECT_EQ(list->GlyphHeight(), 11);
}

// The default glyphs, from the strip's rows: a grey border, white inside when enabled, silver
// when disabled; the check mark's black starts at row 2 on the right and row 4 on the left; the
// grayed glyph is a checkerboard. With its frame the list's entries start 2 pixels in, and a
// glyph 4 pixels into its entry.
TEST_F(CheckList, TheDefaultGlyphsShowEachStateAndTheDisabledOnes)
{
    // Red, green and blue are equal in these colours, so the byte order of TColor does not matter.
    const int grey = 0x808080, white = 0xFFFFFF, black = 0, silver = 0xC0C0C0;
    list->SetFrameVisible(true);
    list->SetItemState(1, cbChecked);
    list->SetItemState(2, cbGrayed);
    list->Items().Add("Off");
    list->SetItemEnabled(3, false);
    // A disabled entry refuses clicks, but code can still check it.
    list->SetItemChecked(3, true);
    // The entry added last is laid out once the messages are handled.
    ASSERT_TRUE(HandleQueuedMessages());
    TBitmap shown;
    list->PaintTo(shown);
    const int left = 2 + 4;
    // Centres the 11-pixel glyph in its row below the 2-pixel frame. With rows 17 high, entry 1
    // starts at 2 + 17 + 3 = 22.
    const auto top = [&](int item) { return 2 + item * list->ItemHeight() + (list->ItemHeight() - 11) / 2; };
    struct Pixel
    {
        // x and y count from the glyph's top left corner, not from the list's.
        int item, x, y;
        int color;
    };
    // Pixel (2, 4) lies on the check mark: white in entry 0, black in entry 1 and grey in the
    // disabled entry 3. For the grayed entry 2, (1, 1) is white while its neighbours (2, 1) and
    // (1, 2) are grey, which shows the checkerboard.
    for (const Pixel& p :
         {Pixel{0, 0, 0, grey}, Pixel{0, 1, 1, white}, Pixel{0, 2, 4, white}, Pixel{0, 10, 10, grey},
          Pixel{1, 2, 4, black}, Pixel{1, 8, 2, black}, Pixel{1, 2, 3, white}, Pixel{2, 1, 1, white},
          Pixel{2, 2, 1, grey}, Pixel{2, 1, 2, grey}, Pixel{3, 1, 1, silver}, Pixel{3, 2, 4, grey},
          Pixel{3, 8, 2, grey}})
        EXPECT_EQ(shown.Canvas().Pixels(left + p.x, top(p.item) + p.y), TColor(p.color))
            << "entry " << p.item << " at " << p.x << ", " << p.y;
    // The column just before the glyph is still background, which pins the glyph's left edge at x
    // = 6.
    EXPECT_EQ(shown.Canvas().Pixels(left - 1, top(0)), TColor(white)) << "left of the glyph";
}
