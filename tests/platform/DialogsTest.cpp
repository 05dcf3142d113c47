#include "platform/ui/Dialogs.h"

#include "platform/os/Paths.h"
#include "platform/ui/SimulatedInput.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Answers every chooser with a name typed by the test and resets the responders afterwards.
class FileDialogs : public testing::Test
{
protected:
    void TearDown() override
    {
        SetOpenDialogResponder({});
        SetSaveDialogResponder({});
    }

    // Makes the entries of folder: a subfolder for a name ending with '/', an empty file otherwise;
    // the open dialog then offers the folder's scores.
    void OfferScores(const TempFolder& folder, std::initializer_list<std::string> names)
    {
        for (const std::string& name : names) {
            if (name.ends_with('/'))
                std::filesystem::create_directory(folder.File(name));
            else
                WriteTestFile(folder.File(name), "");
        }
        scores.Filter = "Scores (*.fs4)|*.fs4";
        scores.InitialDir = folder.Path();
    }

    TOpenDialog scores{nullptr};
};

struct TypedName
{
    const char* DefaultExt;
    const char* Typed;
    const char* Chosen;
};

TEST_F(FileDialogs, ASavedNameWithoutExtensionGetsTheDefaultOne)
{
    const TypedName cases[] = {
        {"fs4", "/home/u/song", "/home/u/song.fs4"},
        {"fs4", "/home/u/song.fs3", "/home/u/song.fs3"},                 // an extension of its own stays
        {"mid", "/home/u/my.scores/song", "/home/u/my.scores/song.mid"}, // a dot in the folder is none
        {"tab", "/home/u/song.", "/home/u/song."}, // a trailing dot is the user's choice
        {"", "/home/u/song", "/home/u/song"},      // nothing to add
    };
    for (const TypedName& typed : cases) {
        SCOPED_TRACE(typed.Typed);
        TSaveDialog dialog(nullptr);
        dialog.DefaultExt = typed.DefaultExt;
        SetSaveDialogResponder([&typed](TSaveDialog& shown) {
            shown.FileName = typed.Typed;
            return true;
        });
        ASSERT_TRUE(dialog.Execute());
        EXPECT_EQ(dialog.FileName, typed.Chosen);
    }
}

TEST_F(FileDialogs, ACancelledSaveKeepsTheProposedName)
{
    TSaveDialog dialog(nullptr);
    dialog.DefaultExt = "fs4";
    dialog.FileName = "proposed";
    SetSaveDialogResponder([](TSaveDialog&) { return false; });
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.FileName, "proposed");
}

TEST_F(FileDialogs, TheOpenChooserSeesWhatTheCallerSetAndGivesTheChosenFile)
{
    TOpenDialog dialog(nullptr);
    dialog.Filter = "Scores (*.fs4)|*.fs4";
    dialog.InitialDir = "/home/u/";
    dialog.DefaultExt = "fs4";
    dialog.Title = "Import";
    std::string seen;
    SetOpenDialogResponder([&seen](TOpenDialog& shown) {
        seen = shown.Filter + "," + shown.InitialDir + "," + shown.DefaultExt + "," + shown.Title;
        shown.FileName = "/home/u/old.fst";
        return true;
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(seen, "Scores (*.fs4)|*.fs4,/home/u/,fs4,Import");
    EXPECT_EQ(dialog.FileName, "/home/u/old.fst");

    SetOpenDialogResponder([](TOpenDialog&) { return false; });
    EXPECT_FALSE(dialog.Execute());
}

// Where a chooser opens: its own folder, else the last folder used (the process's current folder),
// else the home folder.
TEST_F(FileDialogs, AChooserWithoutAFolderOpensInTheLastOneUsedElseAtHome)
{
    TempFolder own, last, home;
    WriteTestFile(last.File("b.midi"), "");
    const ScopedVariable homeVariable("HOME", home.Path());
    std::filesystem::current_path(last.Path());
    const std::string lastFolder = std::filesystem::current_path().string();
    const struct
    {
        const char* name;
        std::string initialDir;
        std::string start;
    } cases[] = {
        {"its own", own.Path(), own.Path()},
        {"none", "", lastFolder},
        {"one that is gone", own.File("gone/"), lastFolder},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooserStartFolder(c.initialDir), c.start) << c.name;
    // The toolkit's chooser opens there, not at the root of the file system.
    TOpenDialog dialog(nullptr);
    dialog.Filter = "MIDI files (*.mid;*.midi)|*.mid;*.midi";
    EXPECT_EQ(ShownChooserFiles(dialog), std::vector<std::string>{"b.midi"});

    // The folder last used was removed.
    {
        TempFolder removed;
        std::filesystem::current_path(removed.Path());
    }
    EXPECT_EQ(ChooserStartFolder(""), home.Path());
}

TEST_F(FileDialogs, AConfirmedChoiceMakesItsFolderTheOneLastUsed)
{
    TempFolder start, chosen;
    std::filesystem::current_path(start.Path());
    const std::string startFolder = std::filesystem::current_path().string();
    TSaveDialog save(nullptr);
    TOpenDialog open(nullptr);

    SetSaveDialogResponder([&](TSaveDialog& shown) {
        shown.FileName = chosen.File("song.fs4");
        return false;
    });
    EXPECT_FALSE(save.Execute());
    EXPECT_EQ(ChooserStartFolder(""), startFolder) << "cancelled";

    SetSaveDialogResponder([&](TSaveDialog& shown) {
        shown.FileName = chosen.File("song.fs4");
        return true;
    });
    ASSERT_TRUE(save.Execute());
    EXPECT_EQ(ChooserStartFolder("") + "/", chosen.Path()) << "saved";

    // A name in a folder that does not exist leaves the last folder used as it was.
    SetOpenDialogResponder([&](TOpenDialog& shown) {
        shown.FileName = start.File("missing/tune.mid");
        return true;
    });
    ASSERT_TRUE(open.Execute());
    EXPECT_EQ(ChooserStartFolder("") + "/", chosen.Path()) << "opened from nowhere";
}

TEST(FileFilters, EachEntryHasItsDescriptionAndEveryPattern)
{
    const struct
    {
        const char* filter;
        std::vector<TFileFilterEntry> entries;
    } cases[] = {
        {"", {}},
        {"PDF (*.pdf)|*.pdf", {{"PDF (*.pdf)", {"*.pdf"}}}},
        {"Scores (*.fs4;*.fs3;*.fst)|*.fs4;*.fs3;*.fst",
         {{"Scores (*.fs4;*.fs3;*.fst)", {"*.fs4", "*.fs3", "*.fst"}}}},
        {"Wave Files(*.wav)|*.wav", {{"Wave Files(*.wav)", {"*.wav"}}}},
        {"All files|*.*", {{"All files", {"*.*"}}}},
        {"Tabs (*.tab)|*.tab|All files (*.*)|*.*",
         {{"Tabs (*.tab)", {"*.tab"}}, {"All files (*.*)", {"*.*"}}}},
        // Blanks around a pattern and empty patterns are no patterns.
        {"Tabs|*.tab; *.txt;", {{"Tabs", {"*.tab", "*.txt"}}}},
        // An entry without patterns offers nothing.
        {"Nothing||Tabs|*.tab|Lost", {{"Tabs", {"*.tab"}}}},
        {"No patterns", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(FileFilterEntries(c.filter), c.entries);
    }
}

TEST(FileFilters, TheChooserListsTheFilesOfEveryPatternInAnyCase)
{
    TempFolder folder;
    for (const char* name :
         {"song.fs4", "OLD.FST", "draft.fs3", "riff.tab", "riff.TXT", "notes", "a.mid", "b.midi", "C.MID"})
        WriteTestFile(folder.File(name), "");
    const struct
    {
        const char* filter;
        std::vector<std::string> listed;
    } cases[] = {
        {"Scores (*.fs4;*.fs3;*.fst)|*.fs4;*.fs3;*.fst", {"OLD.FST", "draft.fs3", "song.fs4"}},
        {"Tabs (*.tab)|*.tab|All files (*.*)|*.*", {"riff.tab"}},
        {"Text|*.txt", {"riff.TXT"}},
        {"MIDI files (*.mid;*.midi)|*.mid;*.midi|All files (*.*)|*.*", {"C.MID", "a.mid", "b.midi"}},
        // Every file, with or without an extension.
        {"All files (*.*)|*.*",
         {"C.MID", "OLD.FST", "a.mid", "b.midi", "draft.fs3", "notes", "riff.TXT", "riff.tab", "song.fs4"}},
        // No filter at all.
        {"",
         {"C.MID", "OLD.FST", "a.mid", "b.midi", "draft.fs3", "notes", "riff.TXT", "riff.tab", "song.fs4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        TOpenDialog dialog(nullptr);
        dialog.Filter = c.filter;
        dialog.InitialDir = folder.Path();
        EXPECT_EQ(ShownChooserFiles(dialog), c.listed);
    }
}

// Names are the file system's bytes: the chooser lists every name, shows a byte that is no UTF-8 as
// U+FFFD ("\xEF\xBF\xBD" in UTF-8), and gives back the bytes of the entry chosen, even where two
// names show alike. Hidden names and files the filter does not take stay out; folders are listed.
TEST_F(FileDialogs, TheChooserListsEveryNameAndGivesBackItsBytes)
{
    TempFolder folder;
    OfferScores(folder, {"plain.fs4", "score-\xFF\xFE.fs4", "score-\xFF.fs4", "score-\xFE.fs4",
                         "\xC3\xA9t\xC3\xA9.fs4", ".hidden.fs4", "notes.txt", "sub-\xFF/"});

    EXPECT_EQ(ShownChooserFiles(scores),
              (std::vector<std::string>{"plain.fs4", "score-\xEF\xBF\xBD.fs4", "score-\xEF\xBF\xBD.fs4",
                                        "score-\xEF\xBF\xBD\xEF\xBF\xBD.fs4", "sub-\xEF\xBF\xBD",
                                        "\xC3\xA9t\xC3\xA9.fs4"}));
    std::vector<std::string> chosen = ChooserPathsOfEntries(scores);
    std::sort(chosen.begin(), chosen.end());
    EXPECT_EQ(chosen,
              (std::vector<std::string>{"", folder.File("plain.fs4"), folder.File("score-\xFE.fs4"),
                                        folder.File("score-\xFF.fs4"), folder.File("score-\xFF\xFE.fs4"),
                                        folder.File("\xC3\xA9t\xC3\xA9.fs4")}));
}

// The name box gives the bytes of the name proposed while it shows it unchanged, and the name the
// user typed otherwise; a file that is not there, or a folder that is not there, keeps the chooser
// open and says so, and a folder's name opens that folder.
TEST_F(FileDialogs, TheNameBoxKeepsTheBytesOfTheProposedNameAndTakesATypedOne)
{
    TempFolder folder;
    const std::string longName = std::string(246, 'l') + ".fs4"; // 250 bytes
    for (const std::string& name : {std::string("plain.fs4"), std::string("score-\xFF\xFE.fs4"), longName})
        WriteTestFile(folder.File(name), "");
    std::filesystem::create_directory(folder.File("sub-\xFF"));
    std::filesystem::create_directory(folder.File("sub"));
    ASSERT_EQ(::mkfifo(folder.File("pipe").c_str(), 0600), 0);
    std::vector<std::string> told;
    SetMessageDlgResponder([&told](const std::string& text, TMsgDlgType) { told.push_back(text); });
    const struct
    {
        bool save;
        std::string proposed;
        std::string typed;
        std::string path; // empty: the chooser stays open
        std::string told; // empty: nothing
    } cases[] = {
        {true, "score-\xFF\xFE.fs4", "", folder.File("score-\xFF\xFE.fs4"), ""},
        {true, folder.File("sub-\xFF/tune-\xFE.mid"), "", folder.File("sub-\xFF/tune-\xFE.mid"), ""},
        {true, longName, "", folder.File(longName), ""},
        {true, "score-\xFF\xFE.fs4", "new \xC3\xA9.fs4", folder.File("new \xC3\xA9.fs4"), ""},
        {true, "", folder.File("sub/new.fs4"), folder.File("sub/new.fs4"), ""},
        {true, "old.fs4", "missing/new.fs4", "",
         folder.File("missing/new.fs4") + "\nThe folder does not exist.\nPlease check the folder's name."},
        {false, "score-\xFF\xFE.fs4", "", folder.File("score-\xFF\xFE.fs4"), ""},
        {false, "", "plain.fs4", folder.File("plain.fs4"), ""},
        {false, "", "sub/../plain.fs4", folder.File("plain.fs4"), ""},
        {false, "", "plain", folder.File("plain.fs4"), ""}, // the dialog's extension added
        {false, "", "gone-\xC3\xA9.fs4", "",
         folder.File("gone-\xC3\xA9.fs4") + "\nFile not found.\nPlease check the file name."},
        {false, "gone-\xFF.fs4", "", "",
         folder.File("gone-\xEF\xBF\xBD.fs4") + "\nFile not found.\nPlease check the file name."},
        {false, "", "sub", "", ""},
        // Things that are there but are no files cannot be opened, which is said rather than "not found".
        {false, "", "pipe", "",
         folder.File("pipe") + "\nThis cannot be opened: it is a named pipe, not a file."},
        {false, "", "/dev/zero", "", "/dev/zero\nThis cannot be opened: it is a device, not a file."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.proposed + " / " + c.typed);
        told.clear();
        TSaveDialog dialog(nullptr);
        dialog.InitialDir = folder.Path();
        dialog.Filter = "Scores (*.fs4)|*.fs4";
        dialog.DefaultExt = "fs4";
        dialog.FileName = c.proposed;
        EXPECT_EQ(ChooserPathOnReturn(dialog, c.save, c.typed), c.path);
        EXPECT_EQ(told, c.told.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.told});
    }
    SetMessageDlgResponder({});
}

// The list shows folders first, then files by name, letters in any case.
TEST_F(FileDialogs, TheChooserListsFoldersFirstThenNamesInAnyCase)
{
    TempFolder folder;
    OfferScores(folder, {"b.fs4", "a.fs4", "C.fs4", "A.fs4", "zone/"});
    EXPECT_EQ(ChooserPathsOfEntries(scores),
              (std::vector<std::string>{"", folder.File("A.fs4"), folder.File("a.fs4"), folder.File("b.fs4"),
                                        folder.File("C.fs4")}));
}

// Typing a name's first letters selects its entry whichever cell of a row was clicked before.
TEST_F(FileDialogs, TypedLettersSelectAnEntryByItsNameWhicheverCellWasClicked)
{
    TempFolder folder;
    WriteTestFile(folder.File("alpha.fs4"), std::string(3000, 'a'));
    WriteTestFile(folder.File("beta.fs4"), "b");
    WriteTestFile(folder.File("gamma.fs4"), std::string(200, 'g'));
    OfferScores(folder, {});
    const char* const columns[] = {"name", "size", "type", "date"};
    for (int column = 0; column < 4; ++column) {
        SCOPED_TRACE(columns[column]);
        TChooserInUse chooser(scores, false);
        chooser.ClickCell("alpha.fs4", column);
        ASSERT_EQ(chooser.SelectedName(), "alpha.fs4");
        chooser.Type("g");
        EXPECT_EQ(chooser.SelectedName(), "gamma.fs4");
    }
}

// Hidden files and folders stay out of the list until Ctrl+H or the check box shows them.
TEST_F(FileDialogs, HiddenEntriesShowOnlyWhenAskedFor)
{
    TempFolder folder;
    OfferScores(folder, {"song.fs4", ".draft.fs4", ".config/", "tabs/"});
    TChooserInUse chooser(scores, false);
    const std::vector<std::string> plain{"tabs", "song.fs4"};
    const std::vector<std::string> every{".config", "tabs", ".draft.fs4", "song.fs4"};
    EXPECT_EQ(chooser.ShownNames(), plain);
    chooser.Type("h", true);
    EXPECT_EQ(chooser.ShownNames(), every) << "Ctrl+H";
    chooser.Type("h", true);
    EXPECT_EQ(chooser.ShownNames(), plain) << "Ctrl+H again";
    chooser.ClickShowHidden();
    EXPECT_EQ(chooser.ShownNames(), every) << "the check box";
    // A list typed down from below, as the focus goes there.
    chooser.ClickCell("song.fs4", 0);
    chooser.Type("h", true);
    EXPECT_EQ(chooser.ShownNames(), plain) << "Ctrl+H in the list";
}

// A new folder is made and selected; a name already there is said, and its entry selected.
TEST_F(FileDialogs, ANewFolderIsMadeUnlessItsNameIsTaken)
{
    TempFolder folder;
    OfferScores(folder, {"tabs/", "song.fs4"});
    std::vector<std::string> told;
    SetMessageDlgResponder([&told](const std::string& text, TMsgDlgType) { told.push_back(text); });
    TChooserInUse chooser(scores, true);
    chooser.CreateFolder("live");
    EXPECT_TRUE(DirectoryExists(folder.File("live")));
    EXPECT_EQ(chooser.SelectedName(), "live");
    EXPECT_TRUE(told.empty());
    for (const char* taken : {"tabs", "song.fs4"}) {
        told.clear();
        chooser.CreateFolder(taken);
        EXPECT_EQ(told, std::vector<std::string>{std::string(taken) +
                                                 "\nA folder or file of this name is already there."});
        EXPECT_EQ(chooser.SelectedName(), taken);
    }
    SetMessageDlgResponder({});
}

// A folder's name typed into a save chooser's name box opens that folder and keeps the name proposed.
TEST_F(FileDialogs, AFolderTypedIntoTheSaveChooserKeepsTheNameProposed)
{
    TempFolder folder;
    OfferScores(folder, {"tabs/", "tabs/old.fs4"});
    scores.FileName = "song.fs4";
    TChooserInUse save(scores, true);
    save.EnterName("tabs");
    EXPECT_EQ(save.ShownNames(), std::vector<std::string>{"old.fs4"});
    EXPECT_EQ(save.NameBoxText(), "song.fs4");

    TChooserInUse open(scores, false);
    open.EnterName("tabs");
    EXPECT_EQ(open.NameBoxText(), "");
}

// However deep the folder, the chooser stays within the screen and asks for no more: the path is cut
// in its box rather than widening it. Drawn out past the screen, the chooser stops at its edge.
TEST_F(FileDialogs, TheChooserOfADeepFolderFitsTheScreen)
{
    TempFolder folder;
    std::string deep = folder.Path();
    while (deep.size() < 300)
        deep += std::string(40, 'd') + "/";
    std::filesystem::create_directories(deep);
    scores.InitialDir = deep;
    TChooserInUse chooser(scores, false);
    EXPECT_LE(chooser.Width(), chooser.ScreenWidth());
    EXPECT_LE(chooser.WantedWidth(), chooser.ScreenWidth());
    chooser.Widen(2 * chooser.ScreenWidth());
    EXPECT_LE(chooser.Width(), chooser.ScreenWidth());
}

} // namespace
