// The score browser, opened through File > Browser: its listing of folders and subfolders, its
// order, the information of the file under the selection, listening file after file, and its
// window position.

#include "midi/uMidi.h"
#include "platform/midi/MidiLibrary.h"
#include "platform/os/Paths.h"
#include "platform/ui/IniFiles.h"
#include "platform/ui/Messages.h"
#include "score/uFichierFST.h"
#include "score/uInformations.h"
#include "score/uPiste.h"
#include "shell/MainActions.h"
#include "shell/uTraduction.h"
#include "tests/midi/ManualTime.h"
#include "tests/shell/LanguageFixture.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/ModalKeys.h"
#include "tests/support/TempFolder.h"
#include "tools/DlgBrowser.h"

#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// A message the tests post to the browser, so that its handler runs while a listing lets the
// messages through, as a click of the user would.
constexpr UINT WM_TEST_ACTION = WM_USER + 77;

struct TTrackSpec
{
    bool Drum;
    int Instrument;
};

class BrowserTest : public MainWindowTest
{
protected:
    void TearDown() override
    {
        MainFormLink.ExecuteAction(TMainAction::Lecture_Stop);
        MainWindowTest::TearDown();
    }

    // Opens the browser through its menu command and runs the actions while it is on screen.
    void Browse(std::function<void(TFBrowser&)> actions)
    {
        drive = std::move(actions);
        MainFormLink.ExecuteAction(TMainAction::Fichier_Parcourir);
    }

    TModalResult AnswerModal(TForm& form) override
    {
        auto* browser = dynamic_cast<TFBrowser*>(&form);
        if (!browser)
            return MainWindowTest::AnswerModal(form);
        browserOpenMeanwhile = BrowserOpen;
        drive(*browser);
        return mrOk;
    }

    void SetSetting(const std::string& section, const std::string& key, const std::string& value)
    {
        TMemIniFile ini(SettingsFilePath());
        ini.WriteString(section, key, value);
        ini.UpdateFile();
    }
    std::string Setting(const std::string& section, const std::string& key)
    {
        return TMemIniFile(SettingsFilePath()).ReadString(section, key, "<none>");
    }

    // A score file of the bars and tracks given (a guitar track by default), written with the
    // program's own writer: only its content matters here.
    static void WriteScore(const std::string& path, const std::string& title, int bars = 1,
                           const std::vector<TTrackSpec>& tracks = {{false, 25}})
    {
        auto score = std::make_unique<cPartition>();
        score->Reset();
        score->Informations->Title = title;
        for (int b = 1; b < bars; ++b)
            score->InitBarHeader(score->InsertBarAfter(score->LastBar()));
        for (std::size_t t = 1; t < tracks.size(); ++t)
            score->InitTrack(score->InsertTrackAfter(score->LastTrack()), false);
        int channel = 0;
        for (cPiste* track = score->FirstTrack; track; track = track->Next, ++channel) {
            const TTrackSpec& spec = tracks[std::size_t(channel)];
            track->Drum = spec.Drum ? 1 : 0;
            track->Port = 1;
            track->Channel = track->EffectChannel = spec.Drum ? 10 : channel + 1;
            score->Channels[0][std::size_t(track->Channel - 1)].Instrument = spec.Instrument;
        }
        ASSERT_TRUE(SaveScoreFile(score.get(), path, Version406, false));
    }
    // A file of that size whose content is never read.
    static void WriteSizedFile(const std::string& path, off_t size)
    {
        const int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(ftruncate(fd, size), 0);
        close(fd);
    }

    static std::vector<std::string> Column(const TFBrowser& browser, int column)
    {
        std::vector<std::string> texts;
        for (int i = 0; i < browser.ListView1->ItemCount(); ++i) {
            const TListItem* row = browser.ListView1->Items(i);
            texts.push_back(column == 0 ? row->Caption() : row->SubItems(column - 1));
        }
        return texts;
    }
    static std::string PathOf(const TempFolder& folder)
    {
        return folder.Path().substr(0, folder.Path().size() - 1);
    }

    // Makes the action run at the browser's next look at its messages.
    static void PostAction(TFBrowser& browser, std::function<void()> action)
    {
        browser.SetMessageHandler(WM_TEST_ACTION, [action](TMessage&) { action(); });
        PostMessage(browser.Handle(), WM_TEST_ACTION, 0, 0);
    }

    std::function<void(TFBrowser&)> drive;
    bool browserOpenMeanwhile = false;
};

TEST_F(BrowserTest, ListsTheFolderByNameAndKeepsTheOrderChosenForTheNextFolder)
{
    TempFolder first;
    WriteSizedFile(first.File("c.fs4"), 100);
    WriteSizedFile(first.File("b.fs3"), 300);
    WriteSizedFile(first.File("a.fst"), 200);
    WriteSizedFile(first.File("notes.txt"), 10);
    TempFolder second;
    WriteSizedFile(second.File("Big.fs4"), 5000);
    WriteSizedFile(second.File("small.fs4"), 1000);
    WriteSizedFile(second.File("MIDDLE.FS4"), 3000);
    WriteSizedFile(second.File("big.fs4.fs4"), 4000);
    SetSetting("Browser", "Directory", PathOf(first));

    Browse([&](TFBrowser& browser) {
        EXPECT_EQ(browser.SystemTreeView1->GetDirectory(), PathOf(first));
        EXPECT_EQ(Column(browser, 0), (std::vector<std::string>{"a.fst", "b.fs3", "c.fs4"}));
        EXPECT_EQ(Column(browser, 3), std::vector<std::string>(3, PathOf(first)));
        EXPECT_EQ(browser.StatusBar1->PanelText(0), "3 files");
        EXPECT_EQ(browser.StatusBar1->PanelText(1), "");
        EXPECT_TRUE(browser.ListView1->Visible());

        browser.ListView1->OnColumnClick(browser.ListView1, 0);
        EXPECT_EQ(Column(browser, 0), (std::vector<std::string>{"c.fs4", "b.fs3", "a.fst"}));
        browser.ListView1->OnColumnClick(browser.ListView1, 1);
        EXPECT_EQ(Column(browser, 0), (std::vector<std::string>{"c.fs4", "a.fst", "b.fs3"}));

        // Another folder is listed in the order chosen; names compare ignoring case, and a name
        // that begins another comes before it.
        browser.SystemTreeView1->SetDirectory(PathOf(second));
        EXPECT_EQ(Column(browser, 0),
                  (std::vector<std::string>{"small.fs4", "MIDDLE.FS4", "big.fs4.fs4", "Big.fs4"}));
        browser.ListView1->OnColumnClick(browser.ListView1, 0);
        EXPECT_EQ(Column(browser, 0),
                  (std::vector<std::string>{"Big.fs4", "big.fs4.fs4", "MIDDLE.FS4", "small.fs4"}));
    });
    EXPECT_TRUE(browserOpenMeanwhile);
    EXPECT_FALSE(BrowserOpen);
    // The folder last shown is the next start.
    EXPECT_EQ(Setting("Browser", "Directory"), PathOf(second));
}

// The size column counts as the file dialogs do, in kibibytes, rounded up: a small score never
// reads as empty.
TEST_F(BrowserTest, SizesAreKibibytesRoundedUp)
{
    TempFolder folder;
    const struct
    {
        const char* name;
        off_t bytes;
        const char* shown;
    } cases[] = {{"a.fs4", 1025, "2 KiB"},
                 {"b.fs4", 1024, "1 KiB"},
                 {"c.fs4", 2500, "3 KiB"},
                 {"d.fs4", 373, "1 KiB"},
                 {"e.fs4", 3'000'000'123LL, "2929688 KiB"}};
    for (const auto& c : cases)
        WriteSizedFile(folder.File(c.name), c.bytes);
    SetSetting("Browser", "Directory", PathOf(folder));

    Browse([&](TFBrowser& browser) {
        ASSERT_EQ(browser.ListView1->ItemCount(), 5);
        for (std::size_t i = 0; i < std::size(cases); ++i)
            EXPECT_EQ(browser.ListView1->Items(int(i))->SubItems(0), cases[i].shown) << cases[i].name;
        // Sorting by size is by the bytes, not by the text shown.
        browser.ListView1->OnColumnClick(browser.ListView1, 1);
        EXPECT_EQ(Column(browser, 0),
                  (std::vector<std::string>{"d.fs4", "b.fs4", "a.fs4", "c.fs4", "e.fs4"}));
    });
}

// The unit is the patch's: a patch in another language names it in its own, and a patch without
// that line keeps the built-in one.
TEST_F(BrowserTest, SizesShowTheUnitOfThePatch)
{
    TempFolder folder;
    WriteSizedFile(folder.File("a.fs4"), 2000);
    SetSetting("Browser", "Directory", PathOf(folder));
    std::vector<std::string> lines{"### PATCH CONFIGURATION ###", "\"Team\"", "DLG_BROWSE_000"};
    for (int line = 1; line <= 25; ++line)
        lines.push_back("\"text " + std::to_string(line) + "\"");
    const struct
    {
        const char* unit;
        const char* shown;
    } cases[] = {{"\"Kio\"", "2 Kio"}, {"", "2 KiB"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        std::vector<std::string> patch = lines;
        patch.push_back(c.unit);
        PatchLines.Clear();
        for (const std::string& line : patch)
            PatchLines.Add(line);
        Browse([&](TFBrowser& browser) {
            ASSERT_EQ(browser.ListView1->ItemCount(), 1);
            EXPECT_EQ(browser.ListView1->Items(0)->SubItems(0), c.shown);
        });
    }
}

// The size and date columns show their longest text whole however narrow they were stored; a
// wider width of the user's stays.
TEST_F(BrowserTest, SizeAndDateColumnsFitTheirTexts)
{
    TempFolder folder;
    WriteSizedFile(folder.File("a.fs4"), 3'000'000'123LL);
    SetSetting("Browser", "Directory", PathOf(folder));
    SetSetting("Browser", "WC2", "10");
    SetSetting("Browser", "WC3", "400");
    Browse([&](TFBrowser& browser) {
        ASSERT_EQ(browser.ListView1->ItemCount(), 1);
        EXPECT_GT(browser.ListView1->ColumnWidth(1), 10);
        EXPECT_EQ(browser.ListView1->ColumnWidth(1), browser.ListView1->ColumnFitWidth(1));
        EXPECT_EQ(browser.ListView1->ColumnWidth(2), 400);
    });
}

TEST_F(BrowserTest, AnEmptyStartFolderIsTheProgramFolder)
{
    WriteSizedFile(Folder.File("here.fs4"), 10);
    Browse([&](TFBrowser& browser) {
        EXPECT_EQ(browser.SystemTreeView1->GetDirectory() + "/", ProgramFolder());
        EXPECT_EQ(Column(browser, 0), (std::vector<std::string>{"here.fs4"}));
    });
}

TEST_F(BrowserTest, AStartFolderRemovedSinceGivesWayToTheScoresFolder)
{
    TempFolder scores;
    WriteSizedFile(scores.File("mine.fs4"), 10);
    Score().FilePath = scores.File("mine.fs4");
    SetSetting("Browser", "Directory", scores.File("gone"));
    Browse([&](TFBrowser& browser) {
        EXPECT_EQ(browser.SystemTreeView1->GetDirectory(), PathOf(scores));
        EXPECT_EQ(Column(browser, 0), (std::vector<std::string>{"mine.fs4"}));
    });
}

// root/ holds one file and the subfolders a/ (two files, and a/b/ with one) and .hidden/ (one);
// a link inside a/b/ points back to root/.
class BrowserScanTest : public BrowserTest
{
protected:
    void SetUp() override
    {
        BrowserTest::SetUp();
        for (const char* sub : {"a", "a/b", ".hidden"})
            ASSERT_EQ(mkdir(root.File(sub).c_str(), 0755), 0);
        for (const char* file : {"top.fs4", "a/one.fs3", "a/two.FST", "a/b/deep.fs4", ".hidden/secret.fs4"})
            WriteSizedFile(root.File(file), 10);
        ASSERT_EQ(symlink(root.Path().c_str(), root.File("a/b/up").c_str()), 0);
        SetSetting("Browser", "Directory", PathOf(root));
    }
    TempFolder root;
};

TEST_F(BrowserScanTest, AScanListsEverySubfolderOnceAndEndsDespiteALinkLoop)
{
    Browse([&](TFBrowser& browser) {
        EXPECT_EQ(browser.ListView1->ItemCount(), 1);
        EXPECT_EQ(browser.StatusBar1->PanelText(0), "1 file");
        browser.BT_ScannerSousRep->Click();
        EXPECT_EQ(Column(browser, 0),
                  (std::vector<std::string>{"deep.fs4", "one.fs3", "secret.fs4", "top.fs4", "two.FST"}));
        EXPECT_EQ(browser.StatusBar1->PanelText(0), "5 files");
        EXPECT_FALSE(browser.Scanning);
        EXPECT_EQ(browser.BT_ScannerSousRep->Hint(), browser.ScanHint);
        EXPECT_TRUE(browser.TreeChangeAllowed);
        EXPECT_TRUE(browser.ListView1->Visible());
    });
}

TEST_F(BrowserScanTest, ASecondClickStopsTheScanAtItsNextCheck)
{
    Browse([&](TFBrowser& browser) {
        bool scanningWhenClicked = false;
        std::string hintWhileScanning;
        PostAction(browser, [&] {
            scanningWhenClicked = browser.Scanning;
            hintWhileScanning = browser.BT_ScannerSousRep->Hint();
            // The tree holds still while the scan runs.
            EXPECT_FALSE(browser.TreeChangeAllowed);
            browser.BT_ScannerSousRep->Click();
        });
        browser.BT_ScannerSousRep->Click();
        EXPECT_TRUE(scanningWhenClicked);
        EXPECT_EQ(hintWhileScanning, browser.StopScanHint);
        // The click came while the top folder was being listed: no subfolder was entered.
        EXPECT_EQ(Column(browser, 0), (std::vector<std::string>{"top.fs4"}));
        EXPECT_FALSE(browser.Scanning);
        EXPECT_EQ(browser.BT_ScannerSousRep->Hint(), browser.ScanHint);
    });
}

TEST_F(BrowserScanTest, ClosingDuringAScanEndsTheScanFirst)
{
    Browse([&](TFBrowser& browser) {
        PostAction(browser, [&] { browser.BT_Fermer->Click(); });
        browser.BT_ScannerSousRep->Click();
        EXPECT_FALSE(browser.Scanning);
        // The close came before the first file was listed: nothing more was.
        EXPECT_EQ(browser.ListView1->ItemCount(), 0);
    });
    EXPECT_EQ(Setting("Browser", "Directory"), PathOf(root));
}

TEST_F(BrowserTest, TheSelectedFileBecomesTheScoreAndShowsItsInformation)
{
    TempFolder folder;
    const std::string longTitle(60, 'T');
    // 31 and 40 are the guitar sounds on either side of the basses 32 to 39.
    WriteScore(folder.File("band.fs4"), longTitle, 3,
               {{false, 25}, {false, 31}, {false, 32}, {false, 39}, {false, 40}, {true, 0}});
    WriteScore(folder.File("other.fs4"), "Other", 1, {{false, 43}});
    SetSetting("Browser", "Directory", PathOf(folder));

    Browse([&](TFBrowser& browser) {
        browser.ListView1->SetItemIndex(0);
        EXPECT_EQ(CurrentScore->FilePath, folder.File("band.fs4"));
        EXPECT_EQ(browser.TitleLib->Caption(), std::string(50, 'T'));
        EXPECT_EQ(browser.NbBarLib->Caption(), "3");
        EXPECT_EQ(browser.NbGBDLib->Caption(), "3 - 2 - 1");
        // The contrabass counts among the basses.
        browser.ListView1->SetItemIndex(1);
        EXPECT_EQ(browser.NbGBDLib->Caption(), "0 - 1 - 0");
        EXPECT_EQ(browser.TitleLib->Caption(), "Other");
    });
}

// A folder and a score whose names are bytes that are no UTF-8: the folder comes from the
// settings, the score is listed and opens, and the folder is kept for the next start. The settings
// hold such a folder as a file URL (the temporary folder's own path needs no escapes).
TEST_F(BrowserTest, NamesThatAreNoUtf8AreListedOpenedAndKept)
{
    TempFolder parent;
    const std::string folder = parent.File("tabs-\xFF");
    std::filesystem::create_directory(folder);
    WriteScore(folder + "/score-\xFF\xFE.fs4", "Bytes");
    const std::string stored = "file://" + parent.Path() + "tabs-%FF";
    SetSetting("Browser", "Directory", stored);

    Browse([&](TFBrowser& browser) {
        EXPECT_EQ(browser.SystemTreeView1->GetDirectory(), folder);
        EXPECT_EQ(Column(browser, 0), std::vector<std::string>{"score-\xFF\xFE.fs4"});
        browser.ListView1->SetItemIndex(0);
        EXPECT_EQ(CurrentScore->FilePath, folder + "/score-\xFF\xFE.fs4");
        EXPECT_EQ(browser.TitleLib->Caption(), "Bytes");
    });
    EXPECT_EQ(Setting("Browser", "Directory"), stored);
}

TEST_F(BrowserTest, AFileThatCannotBeReadKeepsThePreviousInformation)
{
    TempFolder folder;
    WriteScore(folder.File("a.fs4"), "Good");
    WriteTestFile(folder.File("b.fs4"), "not a score at all");
    SetSetting("Browser", "Directory", PathOf(folder));

    Browse([&](TFBrowser& browser) {
        browser.ListView1->SetItemIndex(0);
        MessageText.clear();
        browser.ListView1->SetItemIndex(1);
        EXPECT_FALSE(MessageText.empty());
        // Closing the error box makes the browser the active window again: nothing is listed anew.
        browser.Activate();
        EXPECT_EQ(browser.TitleLib->Caption(), "Good");
        EXPECT_EQ(browser.ListView1->ItemIndex(), 1);
    });
}

TEST_F(BrowserTest, TheWindowTakesItsStoredPosition)
{
    const struct
    {
        const char* stored;
        bool centred;
        TWindowState state;
        TRect bounds;
    } cases[] = {
        {"10,20,500,400,0", false, wsNormal, {10, 20, 510, 420}},
        {"10,20,500,400,1", false, wsMaximized, {}},
        {"", true, wsNormal, {}},
        {"10,20,300", true, wsNormal, {}},
        {"10,x,300,400,0", true, wsNormal, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        SetSetting("Window Position", "Browser", c.stored);
        TFBrowser browser(nullptr);
        EXPECT_EQ(browser.Position(), c.centred ? poScreenCenter : poDesigned);
        EXPECT_EQ(browser.WindowState(), c.state);
        if (!c.centred && c.state == wsNormal) {
            EXPECT_EQ(browser.BoundsRect(), c.bounds);
        }
    }
}

TEST_F(BrowserTest, ClosingStoresTheColumnsTheChoiceAndThePosition)
{
    TempFolder folder;
    SetSetting("Browser", "Directory", PathOf(folder));
    SetSetting("Browser", "WC2", "70");
    SetSetting("Window Position", "Browser", "30,40,600,450,0");
    Browse([&](TFBrowser& browser) {
        EXPECT_EQ(browser.ListView1->ColumnWidth(1), 70);
        EXPECT_EQ(browser.ListView1->ColumnWidth(3), 300);
        browser.ListView1->SetColumnWidth(0, 150);
        browser.JumpAfter->SetItemIndex(jaFiveBars);
    });
    EXPECT_EQ(Setting("Browser", "WC1"), "150");
    EXPECT_EQ(Setting("Browser", "WC2"), "70");
    EXPECT_EQ(Setting("Browser", "JumpAfter"), "3");
    EXPECT_EQ(Setting("Window Position", "Browser"), "30,40,600,450,0");
}

// Listening: three files of three 4/4 bars at 120 bpm, a bar lasting two seconds on a clock the
// case moves by tenths of a second.
class BrowserListeningTest : public BrowserTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SetMidiTimeSource(time));
        BrowserTest::SetUp();
        for (const char* name : {"1.fs4", "2.fs4", "3.fs4"})
            WriteScore(folder.File(name), name, 3);
        SetSetting("Browser", "Directory", PathOf(folder));
    }
    void TearDown() override
    {
        BrowserTest::TearDown();
        SetMidiTimeSource(SteadyTimeSource());
    }

    // Moves the clock a tenth of a second and lets the display timer tick.
    void Step()
    {
        time.Now += 100000;
        Midi->PlaybackTick();
    }

    ManualTime time;
    TempFolder folder;
};

TEST_F(BrowserListeningTest, EachFilePlaysTheBarsOfTheJumpChoiceThenTheNextFollows)
{
    const struct
    {
        TJumpAfter choice;
        // Tenths of a second after which the second file is playing; 0 for never.
        int jumpAt;
    } cases[] = {{jaTwoBars, 40}, {jaAfterScore, 60}, {jaNoJump, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        Browse([&](TFBrowser& browser) {
            browser.JumpAfter->SetItemIndex(c.choice);
            browser.Ecouter->UserClick();
            ASSERT_TRUE(browser.Ecouter->Down());
            browser.ListView1->SetItemIndex(0);
            ASSERT_TRUE(IsPlaying());
            ASSERT_EQ(CurrentScore->FilePath, folder.File("1.fs4"));
            // Without the count-down the first bar starts at once.
            EXPECT_FALSE(Midi->CountDownThisRun);
            const int last = c.jumpAt ? c.jumpAt : 70;
            for (int tenth = 1; tenth < last; ++tenth) {
                Step();
                ASSERT_EQ(browser.ListView1->ItemIndex(), 0) << tenth;
            }
            Step();
            if (c.jumpAt) {
                EXPECT_EQ(browser.ListView1->ItemIndex(), 1);
                EXPECT_EQ(CurrentScore->FilePath, folder.File("2.fs4"));
                EXPECT_TRUE(IsPlaying());
            } else {
                EXPECT_EQ(browser.ListView1->ItemIndex(), 0);
                EXPECT_FALSE(IsPlaying());
            }
            browser.Ecouter->UserClick();
            EXPECT_FALSE(IsPlaying());
        });
    }
}

TEST_F(BrowserListeningTest, AfterTheLastFileNothingFollows)
{
    Browse([&](TFBrowser& browser) {
        browser.JumpAfter->SetItemIndex(jaOneBar);
        browser.Ecouter->UserClick();
        browser.ListView1->SetItemIndex(2);
        for (int tenth = 0; tenth < 25; ++tenth)
            Step();
        EXPECT_EQ(browser.ListView1->ItemIndex(), 2);
        EXPECT_FALSE(IsPlaying());
    });
}

} // namespace

namespace {

class BrowserTranslationTest : public LanguageFixture
{
};

TEST_F(BrowserTranslationTest, TakesItsTextsFromThePatch)
{
    std::vector<std::string> patch = {"### PATCH CONFIGURATION ###",
                                      Quoted("a"),
                                      "AUTOMATIC SHORTCUTS",
                                      "DLG_000",
                                      Quoted("Ok"),
                                      Quoted("Cancel"),
                                      Quoted("Yes"),
                                      Quoted("No"),
                                      Quoted("Help me"),
                                      "DLG_BROWSE_000"};
    // Line n of the section reads "tn".
    for (int n = 1; n <= 25; ++n)
        patch.push_back(Quoted("t" + std::to_string(n)));
    LoadPatch(patch);
    TFBrowser browser(nullptr);
    EXPECT_EQ(browser.Caption(), "t1");
    EXPECT_EQ(browser.BT_Aide->Hint(), "Help me");
    EXPECT_EQ(browser.BT_Fermer->Hint(), "t2");
    EXPECT_EQ(browser.BT_ScannerSousRep->Hint(), "t3");
    EXPECT_EQ(browser.Ecouter->Hint(), "t4");
    ASSERT_EQ(browser.JumpAfter->ItemCount(), 7);
    EXPECT_EQ(browser.JumpAfter->Items(0), "t5");
    EXPECT_EQ(browser.JumpAfter->Items(6), "t11");
    EXPECT_EQ(browser.Lab_Title->Caption(), "t12");
    EXPECT_EQ(browser.Lab_GBD->Caption(), "t16");
    EXPECT_EQ(browser.FileCountText, "t21");
    EXPECT_EQ(browser.ListingText, "t22");
    EXPECT_EQ(browser.StopScanHint, "t23");
    EXPECT_EQ(browser.ScanHint, "t24");
    EXPECT_EQ(browser.LoadingText, "t25");
}

TEST_F(BrowserTest, EscapeClosesTheWindow)
{
    SetModalResponder(nullptr);
    TFBrowser browser(nullptr);
    EXPECT_EQ(ShowModalWithKeys(browser, {{VK_ESCAPE}}), mrCancel);
    EXPECT_FALSE(browser.Visible());
}

} // namespace
