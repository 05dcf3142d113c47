// Every entry of every menu of the menu bar, reached with the keys and chosen, and whatever it opens
// closed again with Escape; and the menus used with the mouse, then left to the keys.

#include "platform/ui/SimulatedInput.h"
#include "shell/Main.h"
#include "tests/journeys/MenuWalk.h"
#include "toolbars/TB2Toolbar.h"

#include <gtest/gtest.h>

TEST_F(MenuWalkJourney, EveryMenuEntryChosenWithTheKeysLeavesNothingOpenAfterEscape)
{
    // Two notes, so that the commands on notes and beats have something to work on.
    Start();
    for (const char* key : {"5", "Right", "7", "Left"})
        Press(key);
    ASSERT_TRUE(Go());
    const TWalk walk = WalkEveryEntry();
    EXPECT_GT(walk.Found, 150u);
    EXPECT_GT(walk.Chosen, 100);
    EXPECT_TRUE(Faults.empty()) << testing::PrintToString(Faults);
}

TEST_F(MenuWalkJourney, AMenuOpenedWithTheMouseAndClosedWithEscapeLeavesTheKeysToTheScore)
{
    Start();
    ClickMenuBar("File");
    WaitFor("the File menu opens", [] { return OpenedMenu() == "File"; });
    // One Escape, and the window has the keys again: its shortcut opens the chooser.
    Press("Escape");
    Press("Ctrl+O");
    WaitFor("the Open chooser comes", [this] { return !ChoosersAsked.empty(); });
    // Two notes, the cursor on the first.
    for (const char* key : {"5", "Right", "7", "Left"})
        Press(key);
    ASSERT_TRUE(Go());
    EXPECT_EQ(ChoosersAsked.size(), 1u);
    const std::string written = Tablature(1);

    // On the menu bar, N would open the Note menu and Return insert a beat with its first entry; the
    // score does nothing on N and goes on to the second beat on Return.
    ClickMenuBar("File");
    WaitFor("the File menu opens again", [] { return OpenedMenu() == "File"; });
    Press("Escape");
    Type("n");
    Press("Return");
    ExpectNoDialog();
    ASSERT_TRUE(Go());
    EXPECT_EQ(Tablature(1), written);
    EXPECT_EQ(Score().CursorBeatNumber, 2);
}

TEST_F(MenuWalkJourney, ReturnOnOpenWhoseRecentFilesTheMouseShowedAsksForTheScore)
{
    WriteSettings("[Config]\r\nPremMidiSetup=0\r\nMRUFiles1=" + Folder.File("song.fs4") + "\r\n");
    Start();
    ClickMenuBar("File");
    WaitFor("the File menu opens", [] { return OpenedMenu() == "File"; });
    Hover("Open...");
    WaitFor("the recent files show beside it", [] { return OpenedMenu() == "Open..."; });
    Press("Return");
    WaitFor("the Open chooser comes", [this] { return !ChoosersAsked.empty(); });
    ExpectNoDialog();
    ASSERT_TRUE(Go());
    ASSERT_EQ(ChoosersAsked.size(), 1u);
    EXPECT_NE(ChoosersAsked[0].Filter.find("*.fs4"), std::string::npos);
}

TEST_F(MenuWalkJourney, WithTheMenuBarFloatingAltAndItsLettersStillOpenItsMenusOverTheScore)
{
    Start();
    ASSERT_TRUE(Go());
    TTBToolbar* const menuBar = MainForm->Toolbar(TMainToolbar::TBToolbar_MainMenu);
    // A double click on its grip, at the left of the docked menu bar.
    Do("double-click the menu bar's grip", [menuBar] {
        for (const TMouseAction action : {maDown, maUp, maDblClick, maUp})
            QueueMouse(*menuBar, action, mbLeft, action == maUp ? ssLeft : 0, Point(-5, 5));
    });
    WaitFor("the menu bar floats", [menuBar] { return menuBar->Floating(); });
    Press("Alt+F");
    WaitFor("the File menu opens", [] { return OpenedMenu() == "File"; });
    Press("Escape");
    Press("Escape");
    WaitFor("the menus close", [] { return OpenedMenu().empty(); });
    ASSERT_TRUE(Go());
    ASSERT_EQ(Score().CursorStringNumber, 1);

    // Alt alone goes to the menu bar, whose first menu Down opens; the score's cursor stays.
    Press("Alt");
    Press("Down");
    WaitFor("the File menu opens again", [] { return OpenedMenu() == "File"; });
    int stringWhileOpen = 0;
    Do("look at the score's cursor", [&stringWhileOpen] { stringWhileOpen = Score().CursorStringNumber; });
    Press("Escape");
    Press("Escape");
    WaitFor("the menus close again", [] { return OpenedMenu().empty(); });
    // The keys are the score's again: Down goes to the second string.
    Press("Down");
    ASSERT_TRUE(Go());
    EXPECT_EQ(stringWhileOpen, 1);
    EXPECT_EQ(Score().CursorStringNumber, 2);
    EXPECT_TRUE(menuBar->Floating());
}
