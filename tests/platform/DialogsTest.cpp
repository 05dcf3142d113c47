#include "platform/vcl/Dialogs.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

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

TEST_F(FileDialogs, TheOpenChooserListsTheFilesOfItsFilterInAnyLetterCase)
{
    TempFolder folder;
    for (const char* name : {"a.txt", "B.TXT", "c.wav"})
        WriteTestFile(folder.File(name), "");
    TOpenDialog dialog(nullptr);
    dialog.InitialDir = folder.Path();
    dialog.Filter = "Text (*.txt)|*.txt|Wave (*.wav)|*.wav";
    EXPECT_EQ(ChooserListing(dialog), (std::vector<std::string>{"B.TXT", "a.txt"}));
}

} // namespace
