/*
 * Checks the four submenus that list the score's markers, two for going to a marker and two for
 * playing from one. Midi->RebuildMarkerMenus fills them from the marker chain, and the tests read
 * them back through MainFormLink as captions, tags and enabled states. A line's tag holds the
 * marker's place in the chain, counted from 1 and negated for playing, and the action's handler
 * gets the line as its sender. A marker added to the score stays out of the menus until the next
 * rebuild.
 */
#include "EntryFixture.h"
#include "dialogs/DlgMesureMarker.h"
#include "tests/support/Translations.h"
#include "toolbars/TB2Item.h"

#include <string>
#include <vector>

namespace {

// A score of three bars; the marker menus of the window stand-in, answered in plain words.
class MarkerMenusTest : public EntryFixture
{
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        SetTranslation("Gene-AllerA", "Go to %s");
        SetTranslation("Gene-JouerDepuis", "Play from %s");
        SetTranslation("Gene-NoMarker", "no marker");
        MakeGrid(3, 1);
        PlaceCursor(2, 1, 1);
    }

    // Touches the score alone; a test has to rebuild the menus itself to see the marker there.
    void AddMarker(int bar, const char* name)
    {
        auto* marker = new cMarker;
        marker->Bar = Score().Bars[bar];
        marker->Name = name;
        Score().AddMarker(marker);
    }

    struct TLine
    {
        std::string Caption;
        int Tag;
        bool Enabled;
        // Lets EXPECT_EQ compare whole vectors of lines, caption, tag and enabled state together.
        bool operator==(const TLine&) const = default;
    };
    static std::vector<TLine> Lines(TMainItem submenu)
    {
        const TTBCustomItem& menu = *MainFormLink.Item(submenu);
        std::vector<TLine> lines;
        for (int i = 0; i < menu.Count(); ++i) {
            lines.push_back({menu.GetItem(i)->Caption(), menu.GetItem(i)->Tag(), menu.GetItem(i)->Enabled()});
        }
        return lines;
    }
};

// Both menus of a kind must show the same lines, so the tests run one expectation over each pair.
constexpr TMainItem GoToMenus[] = {TMainItem::TBSI_GoToMarker, TMainItem::TBSI_BTGoToMarker};
constexpr TMainItem PlayFromMenus[] = {TMainItem::TBSI_PlayFromMarker, TMainItem::TBSI_BTPlayFromMarker};

TEST_F(MarkerMenusTest, WithoutMarkersEachMenuSaysSo)
{
    Midi->RebuildMarkerMenus();
    for (TMainItem menu : {GoToMenus[0], GoToMenus[1], PlayFromMenus[0], PlayFromMenus[1]}) {
        SCOPED_TRACE(NameOf(menu));
        // Tag 0 belongs to no marker, since the markers' tags start at 1 and -1; the line is
        // disabled as well.
        EXPECT_EQ(Lines(menu), (std::vector<TLine>{{"(no marker)", 0, false}}));
    }
}

TEST_F(MarkerMenusTest, MarkersGiveGoToAndPlayFromLinesInBarOrder)
{
    // The later bar is added first, so the tags 1 and 2 below prove that lines follow bar order
    // and not the order of adding.
    AddMarker(3, "Solo");
    AddMarker(1, "Intro");
    Midi->RebuildMarkerMenus();
    for (TMainItem menu : GoToMenus) {
        SCOPED_TRACE(NameOf(menu));
        EXPECT_EQ(Lines(menu), (std::vector<TLine>{{"Go to Intro", 1, true}, {"Go to Solo", 2, true}}));
        EXPECT_EQ(MainFormLink.Item(menu)->GetItem(1)->ImageIndex(),
                  ActionNamed("Marker_AllerMarker").ImageIndex());
    }
    for (TMainItem menu : PlayFromMenus) {
        SCOPED_TRACE(NameOf(menu));
        EXPECT_EQ(Lines(menu),
                  (std::vector<TLine>{{"Play from Intro", -1, true}, {"Play from Solo", -2, true}}));
    }

    // A line runs its kind's action with itself as sender, so the handler reads the marker from its tag.
    std::vector<int> senders;
    for (const char* action : {"Marker_AllerMarker", "Lecture_JouerPosEC"}) {
        ActionNamed(action).OnExecute = [&senders](TObject* sender) {
            senders.push_back(static_cast<TComponent*>(sender)->Tag());
        };
    }
    MainFormLink.Item(TMainItem::TBSI_BTGoToMarker)->GetItem(1)->Click();
    MainFormLink.Item(TMainItem::TBSI_PlayFromMarker)->GetItem(0)->Click();
    // The second go-to line sends 2 and the first play-from line sends -1: the sign tells the
    // kind, the number tells the marker.
    EXPECT_EQ(senders, (std::vector<int>{2, -1}));
}

// With the shipped patch, as the user reads the menus: each entry names its marker.
TEST_F(MarkerMenusTest, TheShippedPatchNamesEachMarkerInEveryList)
{
    const SavedPatch saved;
    // The texts from SetUp would give the same captions, so the test stops if the patch cannot be
    // loaded rather than pass on those.
    ASSERT_TRUE(PatchLines.LoadFromFile(FRETSCRIPT_SOURCE_DIR "/resources/fsl/English.fsl"));
    BuildLanguageDictionary();
    AddMarker(1, "Intro");
    AddMarker(2, "Verse");
    AddMarker(3, "Solo");
    Midi->RebuildMarkerMenus();
    for (TMainItem menu : GoToMenus) {
        SCOPED_TRACE(NameOf(menu));
        EXPECT_EQ(Lines(menu),
                  (std::vector<TLine>{
                      {"Go to Intro", 1, true}, {"Go to Verse", 2, true}, {"Go to Solo", 3, true}}));
    }
    for (TMainItem menu : PlayFromMenus) {
        SCOPED_TRACE(NameOf(menu));
        EXPECT_EQ(Lines(menu), (std::vector<TLine>{{"Play from Intro", -1, true},
                                                   {"Play from Verse", -2, true},
                                                   {"Play from Solo", -3, true}}));
    }
}

// A patch may put the name anywhere in its text, or, written without a place for it, still gets
// it after its text.
TEST_F(MarkerMenusTest, TheNameGoesToItsPlaceOrAfterTheText)
{
    AddMarker(1, "Intro");
    const struct
    {
        const char* text;
        const char* caption;
    } cases[] = {
        {"Go to %s", "Go to Intro"},
        {"Go to", "Go to Intro"},
        {"%s: go there", "Intro: go there"},
        {"", "Intro"},
    };
    // A text without %s gets a blank and then the name, so "Go to" gives "Go to Intro"; an empty
    // text gives the bare name with no blank before it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        SetTranslation("Gene-AllerA", c.text);
        SetTranslation("Gene-JouerDepuis", c.text);
        Midi->RebuildMarkerMenus();
        for (TMainItem menu : {GoToMenus[0], GoToMenus[1], PlayFromMenus[0], PlayFromMenus[1]}) {
            SCOPED_TRACE(NameOf(menu));
            EXPECT_EQ(Lines(menu).at(0).Caption, c.caption);
        }
    }
}

TEST_F(MarkerMenusTest, TheMarkerCommandRebuildsTheMenusWhateverTheAnswer)
{
    for (TModalResult answer : {mrCancel, mrOk}) {
        SCOPED_TRACE(answer);
        // Rebuilding before the marker is added leaves the menus out of date, so the captions
        // found later must come from a rebuild made by EditMarker.
        Midi->RebuildMarkerMenus();
        AddMarker(answer == mrOk ? 3 : 1, "Old"); // not yet in the menus
        Answer<TFMesureMarker>([answer](TFMesureMarker& dialog) {
            dialog.NameMarker->SetText("New");
            return answer;
        });
        Score().EditMarker();
        std::vector<std::string> captions;
        for (const TLine& line : Lines(TMainItem::TBSI_GoToMarker)) {
            captions.push_back(line.Caption);
        }
        // The score is kept between the passes. The cancelled pass leaves Old on bar 1; the second
        // adds Old on bar 3, and the confirmed dialog puts New on the cursor's bar 2, hence Old,
        // New, Old.
        const std::vector<std::string> expected =
            answer == mrOk ? std::vector<std::string>{"Go to Old", "Go to New", "Go to Old"}
                           : std::vector<std::string>{"Go to Old"};
        EXPECT_EQ(captions, expected);
    }
}

} // namespace
