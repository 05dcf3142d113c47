#include "midi/uMidi.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Menus.h"
#include "platform/ui/SimulatedInput.h"
#include "platform/ui/SystemSettings.h"
#include "platform/ui/Tracking.h"
#include "render/uAffichage.h"
#include "score/uAccord.h"
#include "tests/platform/PumpMessages.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/OpenMenu.h"
#include "toolbars/TB2Dock.h"
#include "toolbars/TB2Item.h"
#include "toolbars/TB2MRU.h"
#include "toolbars/TB2Toolbar.h"

#include <algorithm>
#include <functional>
#include <numeric>
#include <optional>
#include <set>
#include <vector>

namespace {

using A = TMainAction;
using T = TMainToolbar;

class MenuTest : public MainWindowTest
{
protected:
    void TearDown() override
    {
        SetPopupMenuResponder(nullptr);
        MainWindowTest::TearDown();
    }

    static void CollectActions(const TTBCustomItem& item, std::set<TMainAction>& found)
    {
        if (item.Action()) {
            for (TMainAction action : AllOf<TMainAction>()) {
                if (MainFormLink.Action(action) == item.Action()) {
                    found.insert(action);
                }
            }
        }
        for (int i = 0; i < item.Count(); ++i) {
            CollectActions(*item.GetItem(i), found);
        }
    }
    static TTBToolbar& Bar(TMainToolbar toolbar) { return *MainForm->Toolbar(toolbar); }
};

TEST_F(MenuTest, EveryActionIsReachableFromAMenuOrAToolbar)
{
    std::set<TMainAction> found;
    for (std::size_t i = 0; i < MainToolbarCount; ++i) {
        CollectActions(*Bar(static_cast<TMainToolbar>(i)).Items(), found);
    }
    CollectActions(*MainForm->PopMn_ZoneSaisie->Items(), found);
    CollectActions(*MainForm->PopMn_ToolBars->Items(), found);
    // The actions that stand in no menu: the two harmonic summaries, three toolbar actions without a
    // command, the go-to-bar action, the strict proportions, the items the marker menus make and the
    // fast moves that the step buttons carry while playing.
    const std::set<TMainAction> nowhere = {A::EffetAccord_HarmN,
                                           A::EffetAccord_HarmA,
                                           A::Affichage_ResetToolBars,
                                           A::Affichage_CustomizeToolBars,
                                           A::Affichage_XPStyle,
                                           A::Bar_GoTo,
                                           A::Affichage_Proportions_Strictes,
                                           A::Marker_AllerMarker,
                                           A::Lecture_RetourRapide,
                                           A::Lecture_AvanceRapide};
    for (TMainAction action : AllOf<TMainAction>()) {
        EXPECT_NE(found.count(action) + nowhere.count(action), 0u) << NameOf(action);
    }
}

TEST_F(MenuTest, TheWindowOwnsEachEntryOfItsMenusToolbarsAndPopupsOnce)
{
    // Counted by hand from the layouts. Action items: 197 in the eleven menus, 154 on the toolbars, 15
    // in the toolbar popup and 10 in the score popup; the open command is a drop-down of its own in the
    // File menu and on the standard toolbar. Unbound items: the fret list of the score popup, 0 to 30.
    // Submenus and drop-downs: the eleven menus, 15 submenus in them, the two open commands, 10
    // drop-downs on the toolbars and the fret list. Separators: 57 in the menus, 33 on the toolbars, 3
    // and 4 in the two popups.
    int bound = 0;
    int submenus = 0;
    int separators = 0;
    std::vector<int> frets;
    for (int i = 0; i < MainForm->ComponentCount(); ++i) {
        TComponent* component = MainForm->Components(i);
        if (dynamic_cast<TTBSubmenuItem*>(component)) {
            ++submenus;
        } else if (dynamic_cast<TTBSeparatorItem*>(component)) {
            ++separators;
        } else if (auto* item = dynamic_cast<TTBItem*>(component)) {
            if (item->Action()) {
                ++bound;
            } else {
                EXPECT_TRUE(item->OnClick) << item->Name();
                frets.push_back(item->Tag());
            }
        }
    }
    EXPECT_EQ(bound, 376);
    EXPECT_EQ(submenus, 39);
    EXPECT_EQ(separators, 97);
    std::vector<int> allFrets(31);
    std::iota(allFrets.begin(), allFrets.end(), 0);
    EXPECT_EQ(frets, allFrets);
}

TEST_F(MenuTest, TheToolbarsStandInTheirDefaultPlacesAgainAfterNone)
{
    MainFormLink.ExecuteAction(A::Affichage_ToolBar_None);
    EXPECT_FALSE(Bar(T::TBToolbar_Standard).Visible());
    EXPECT_FALSE(MainFormLink.ActionChecked(A::Affichage_ToolBar_TBStandard));
    EXPECT_TRUE(Bar(T::TBToolbar_MainMenu).Visible());

    // Moved away first, then put back.
    Bar(T::TBToolbar_Effects).SetCurrentDock(MainForm->TBDock_Left);
    MainFormLink.ExecuteAction(A::Affichage_ToolBar_DefaultPosition);
    struct Place
    {
        TMainToolbar Toolbar;
        TTBDock* Dock;
        int Row, Pos;
    };
    const Place places[] = {{T::TBToolbar_Standard, MainForm->TBDock_Top, 1, 0},
                            {T::TBToolbar_Play, MainForm->TBDock_Top, 1, 1},
                            {T::TBToolbar_View, MainForm->TBDock_Top, 2, 3},
                            {T::TBToolbar_Note, MainForm->TBDock_Top, 3, 2},
                            {T::TBToolbar_Effects, MainForm->TBDock_Middle, 0, 0},
                            {T::TBToolbar_TrackSelector, MainForm->TBDock_Middle, 0, 1}};
    for (const Place& place : places) {
        TTBToolbar& toolbar = Bar(place.Toolbar);
        EXPECT_TRUE(toolbar.Visible()) << toolbar.Name();
        EXPECT_EQ(toolbar.CurrentDock(), place.Dock) << toolbar.Name();
        EXPECT_EQ(toolbar.DockRow(), place.Row) << toolbar.Name();
        EXPECT_EQ(toolbar.DockPos(), place.Pos) << toolbar.Name();
    }
    EXPECT_TRUE(MainFormLink.ActionChecked(A::Affichage_ToolBar_TBStandard));
    // The docks arranged their toolbars: the middle dock holds one row, the top one four.
    EXPECT_EQ(MainForm->TBDock_Middle->Height(), Bar(T::TBToolbar_Effects).Height());
    // More than three rows of 22-pixel buttons.
    EXPECT_GT(MainForm->TBDock_Top->Height(), 3 * 22);
}

TEST_F(MenuTest, AVisibilityActionShowsAndHidesItsToolbarAndIsCheckedWithIt)
{
    MainFormLink.ExecuteAction(A::Affichage_ToolBar_TBDynamic);
    EXPECT_FALSE(Bar(T::TBToolbar_Dynamic).Visible());
    EXPECT_FALSE(MainFormLink.ActionChecked(A::Affichage_ToolBar_TBDynamic));
    MainFormLink.ExecuteAction(A::Affichage_ToolBar_TBDynamic);
    EXPECT_TRUE(Bar(T::TBToolbar_Dynamic).Visible());
    EXPECT_TRUE(MainFormLink.ActionChecked(A::Affichage_ToolBar_TBDynamic));
}

TEST_F(MenuTest, TheRightClickMenuOffersFretsOnAStringOnlyAndNothingWhilePlaying)
{
    // What the menu shows first, whether it holds a viewer of the 31 frets, and how often it opened.
    std::vector<const TTBCustomItem*> firstShown;
    int opened = 0;
    const auto rightClick = [&] {
        TWhenMenuOpens opens([&](TTBPopupWindow& menu) {
            ++opened;
            TTBView& view = *menu.View();
            for (int i = 0; i < view.ViewerCount(); ++i)
                if (view.Viewers(i)->Show) {
                    firstShown.push_back(view.Viewers(i)->Item);
                    break;
                }
            // The first entry, its submenu from 0, eight down, chosen.
            for (WORD key : {VK_DOWN, VK_RIGHT, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN,
                             VK_DOWN, VK_RETURN})
                QueueKey(*MainForm, key, 0);
        });
        MainForm->PaintBox_Partition->OnMouseUp(nullptr, mbRight, 0, 100, 100);
        EXPECT_TRUE(HandleQueuedMessages());
    };
    TTBCustomItem* frets = MainFormLink.Item(TMainItem::TBSubmenuItem_Notes);
    ASSERT_EQ(frets->Count(), 31);
    EXPECT_EQ(frets->GetItem(30)->Caption(), "30");

    Score().SetCursorString(2);
    rightClick();
    ASSERT_EQ(firstShown.size(), 1u);
    EXPECT_EQ(firstShown[0], frets);
    EXPECT_EQ(Score().CursorNote->Fret, 8);

    // On the staff the fret list is not offered.
    Score().CursorStringNumber = -33;
    rightClick();
    ASSERT_EQ(firstShown.size(), 2u);
    EXPECT_NE(firstShown[1], frets);

    Midi->Playing = 1;
    rightClick();
    Midi->Playing = 0;
    EXPECT_EQ(opened, 2);
}

// The bar's "Insert" and the marker's "Insert..." stand side by side in the score's menu, which
// tells them apart by what they insert, as their hints say; the other entries read as in the menus.
TEST_F(MenuTest, TheRightClickMenuTellsTheTwoInsertsApart)
{
    std::vector<std::string> captions;
    const auto rightClick = [&] {
        captions.clear();
        TWhenMenuOpens opens([&](TTBPopupWindow& menu) {
            const TTBView& view = *menu.View();
            for (int i = 0; i < view.ViewerCount(); ++i)
                if (view.Viewers(i)->Show && view.Viewers(i)->Item->Action())
                    captions.push_back(view.Viewers(i)->Item->Caption());
            QueueKey(menu, VK_ESCAPE, 0);
        });
        MainForm->PaintBox_Partition->OnMouseUp(nullptr, mbRight, 0, 100, 100);
        EXPECT_TRUE(HandleQueuedMessages());
    };
    // The built-in texts: only the marker's command has a hint, which tells it from the bar's.
    rightClick();
    ASSERT_EQ(captions.size(), 10u);
    EXPECT_EQ(captions[0], "Insert");
    EXPECT_EQ(captions[1], MainFormLink.Action(A::Edition_Couper)->Caption());
    EXPECT_EQ(captions[5], "Insert a Marker...");

    // The patch's texts give both commands their hints.
    MainFormLink.Action(A::Bar_Insert)->SetHint("Insert a Bar");
    rightClick();
    ASSERT_EQ(captions.size(), 10u);
    EXPECT_EQ(captions[0], "Insert a Bar");
    EXPECT_EQ(captions[5], "Insert a Marker...");
}

TEST_F(MenuTest, TheOptionsMenuDoesNotShowTheWaveExportSetup)
{
    std::vector<const TTBCustomItem*> shown;
    TWhenMenuOpens opens([&](TTBPopupWindow& menu) {
        const TTBView& view = *menu.View();
        for (int i = 0; i < view.ViewerCount(); ++i)
            if (view.Viewers(i)->Show)
                shown.push_back(view.Viewers(i)->Item);
        QueueKey(menu, VK_ESCAPE, 0);
    });
    MainFormLink.Item(TMainItem::TBSI_Options)->Popup(0, 0, false, TTBPopupAlignment::Left, false);
    EXPECT_TRUE(HandleQueuedMessages());
    // Preferences / MIDI setup, volume control / language, help language.
    ASSERT_EQ(shown.size(), 7u);
    EXPECT_EQ(shown[2]->Caption(), MainFormLink.Action(A::Options_MIDISetup)->Caption());
    EXPECT_EQ(shown[3]->Caption(), MainFormLink.Action(A::Options_ControlVolume)->Caption());
    EXPECT_TRUE(shown[4]->ItemStyle() & sfSeparator);
}

TEST_F(MenuTest, InTheFileMenuHoveringOpenShowsTheRecentFilesAndOnlyAClickOrReturnRunsIt)
{
    // The submenu delay never passes on its own here: the File menu's timer is ticked by hand.
    const std::optional<int> delay = SystemSettings().MenuShowDelay;
    SystemSettings().MenuShowDelay = 60000;
    MainForm->TBMRUList1->Add("/scores/one.fs4");
    MainForm->TBMRUList1->Add("/scores/two.fs4");
    int dialogs = 0;
    SetOpenDialogResponder([&](TOpenDialog&) {
        ++dialogs;
        return false;
    });
    const TTBCustomItem* open = nullptr;
    const TTBCustomItem& file = *MainFormLink.Item(TMainItem::TBSI_File);
    for (int i = 0; i < file.Count(); ++i)
        if (file.GetItem(i)->Action() == MainFormLink.Action(A::Fichier_Ouvrir))
            open = file.GetItem(i);
    ASSERT_NE(open, nullptr);
    // Where on Open the mouse goes, in the File menu's client: a quarter across, off the arrow.
    const auto onOpen = [&](TTBPopupWindow& menu) {
        const TTBView& view = *menu.View();
        for (int i = 0; i < view.ViewerCount(); ++i)
            if (view.Viewers(i)->Item == open) {
                const TRect r = view.Viewers(i)->BoundsRect;
                return TPoint{r.Left + r.Width() / 4, (r.Top + r.Bottom) / 2};
            }
        ADD_FAILURE() << "Open is not shown";
        return TPoint{};
    };
    struct Case
    {
        const char* name;
        // After the mouse came to rest on Open.
        std::function<void(TTBPopupWindow& menu)> then;
        int dialogs;
    };
    std::vector<std::string> recent;
    const std::vector<Case> cases = {
        {"hover",
         [&](TTBPopupWindow& menu) {
             // The recent files, the File menu, the menu bar. Queued for the window, which stays,
             // and first, so that the menus close whatever this step finds.
             for (int i = 0; i < 3; ++i)
                 QueueKey(*MainForm, VK_ESCAPE, 0);
             TTBView& view = *menu.View();
             EXPECT_TRUE(view.TimerActive(vtOpen));
             view.TimerTick(vtOpen);
             if (const TTBView* submenu = view.OpenViewerView())
                 for (int i = 0; i < submenu->ViewerCount(); ++i)
                     if (submenu->Viewers(i)->Show)
                         recent.push_back(submenu->Viewers(i)->Item->Caption());
         },
         0},
        {"click",
         [&](TTBPopupWindow& menu) {
             QueueMouse(*menu.Client(), maDown, mbLeft, 0, onOpen(menu));
             QueueMouse(*menu.Client(), maUp, mbLeft, ssLeft, onOpen(menu));
         },
         1},
        {"Return", [&](TTBPopupWindow& menu) { QueueKey(menu, VK_RETURN, 0); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs = 0;
        int dialogsWhileHovered = -1;
        TWhenMenuOpens opens({[&](TTBPopupWindow& menu) {
                                  // From the menu's corner, since the pointer may still rest where the last
                                  // case left it.
                                  QueueMouse(*menu.Client(), maMove, mbLeft, 0, TPoint{1, 1});
                                  QueueMouse(*menu.Client(), maMove, mbLeft, 0, onOpen(menu));
                              },
                              [&](TTBPopupWindow& menu) {
                                  dialogsWhileHovered = dialogs;
                                  c.then(menu);
                              }});
        EXPECT_TRUE(Bar(T::TBToolbar_MainMenu).KeyboardOpen('f', false));
        EXPECT_TRUE(HandleQueuedMessages());
        EXPECT_TRUE(opens.Ran());
        EXPECT_EQ(dialogsWhileHovered, 0);
        EXPECT_EQ(dialogs, c.dialogs);
        EXPECT_EQ(TrackingDepth(), 0);
    }
    EXPECT_EQ(recent, (std::vector<std::string>{"&1 two.fs4", "&2 one.fs4"}));
    SetOpenDialogResponder(nullptr);
    SystemSettings().MenuShowDelay = delay;
}

TEST_F(MenuTest, ActionsWithoutACommandAreShownDisabled)
{
    TAction& tuner = *MainFormLink.Action(A::Tools_GuitarTuner);
    EXPECT_TRUE(tuner.Enabled());
    EXPECT_TRUE(MainFormLink.Action(A::Fichier_Proprietes)->Enabled());
    // Every action of the main window is shown disabled while it has no command.
    const TNotifyEvent command = tuner.OnExecute;
    tuner.OnExecute = nullptr;
    EXPECT_FALSE(tuner.Enabled());
    tuner.OnExecute = command;
}

TEST_F(MenuTest, TheClassicPictureSetReplacesThePictures)
{
    TTBImageList& images = *MainForm->TBImageList1;
    ASSERT_EQ(images.Count(), 166);
    auto pixels = [&images](int index) {
        std::vector<TColor> all;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                all.push_back(images.Image(index)->Canvas().Pixels(x, y));
            }
        }
        return all;
    };
    const auto modern = pixels(0);
    MainFormLink.ExecuteAction(A::Affichage_FS3Buttons);
    EXPECT_TRUE(Config->FS3Buttons);
    EXPECT_TRUE(MainFormLink.ActionChecked(A::Affichage_FS3Buttons));
    ASSERT_EQ(images.Count(), 166);
    EXPECT_NE(pixels(0), modern);
}

} // namespace

namespace {

// Both language submenus show flags, from the flag list: never a toolbar picture of the same index.
TEST_F(MainWindowTest, TheLanguageSubmenusTakeTheirPicturesFromTheFlags)
{
    for (TMainItem submenu : {TMainItem::TBSI_Language, TMainItem::TBSI_HelpLanguage})
        EXPECT_EQ(MainFormLink.Item(submenu)->Images(), MainForm->ImageList_Drap);
}

TEST_F(MenuTest, TheFlagsAreTheFourKnownLanguagesAndTheLanguageMenuShowsThem)
{
    const TTBImageList& flags = *MainForm->ImageList_Drap;
    ASSERT_EQ(flags.Count(), 4);
    // Colours are red + 256 x green + 65536 x blue.
    constexpr TColor unionRed = 0x2E10C8, unionBlue = 0x692101;
    const struct
    {
        int flag;
        TPoint at;
        TColor colour;
    } probes[] = {
        {0, {8, 8}, unionRed}, {1, {2, 8}, 0xA45500},  {1, {8, 8}, 0xFFFFFF},  {1, {13, 8}, 0x3541EF},
        {2, {8, 4}, 0x000000}, {2, {8, 8}, 0x0000DD},  {2, {8, 12}, 0x00CEFF}, {3, {8, 3}, 0x1B15AA},
        {3, {8, 8}, 0x00BFF1}, {3, {8, 12}, 0x1B15AA},
    };
    for (const auto& probe : probes) {
        EXPECT_EQ(flags.Image(probe.flag)->Canvas().Pixels(probe.at.X, probe.at.Y), probe.colour)
            << "flag " << probe.flag << " at " << probe.at.X << "," << probe.at.Y;
    }
    // Above and below the flags the menu shows through.
    for (int flag = 0; flag < 4; ++flag) {
        EXPECT_EQ(flags.Image(flag)->Canvas().Pixels(0, 0), flags.Image(flag)->TransparentColor());
        EXPECT_EQ(flags.Image(flag)->Canvas().Pixels(15, 15), flags.Image(flag)->TransparentColor());
    }

    // Only the English patch is installed: its entry shows the union flag, and no ground around it.
    MainForm->BuildLanguageMenu();
    std::set<TColor> shown;
    TWhenMenuOpens opens([&](TTBPopupWindow& menu) {
        for (const std::vector<TColor>& row : ShownPixels(*menu.Client()))
            shown.insert(row.begin(), row.end());
        QueueKey(menu, VK_ESCAPE, 0);
    });
    MainFormLink.Item(TMainItem::TBSI_Language)->Popup(0, 0, false, TTBPopupAlignment::Left, false);
    EXPECT_TRUE(HandleQueuedMessages());
    EXPECT_TRUE(shown.contains(unionRed));
    EXPECT_TRUE(shown.contains(unionBlue));
    EXPECT_FALSE(shown.contains(clFuchsia));

    // The current language's entry reads as chosen: its flag stands in a pressed box dithered with the
    // button shadow, every other pixel of the box's rows around the flag, where a dither with the
    // highlight hardly parted from the menu's ground.
    const TColor shadow = ColorToRGB(clBtnShadow);
    int shaded = 0;
    TWhenMenuOpens again([&](TTBPopupWindow& menu) {
        for (const std::vector<TColor>& row : ShownPixels(*menu.Client()))
            shaded += static_cast<int>(
                std::count(row.begin(), row.begin() + std::min<std::size_t>(row.size(), 24), shadow));
        QueueKey(menu, VK_ESCAPE, 0);
    });
    MainFormLink.Item(TMainItem::TBSI_Language)->Popup(0, 0, false, TTBPopupAlignment::Left, false);
    EXPECT_TRUE(HandleQueuedMessages());
    EXPECT_GT(shaded, 80);
}

} // namespace
