#include "widgets/RzFilSys.h"

#include "platform/vcl/Forms.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The texts of the node's children, in the order they show.
std::vector<std::string> ChildTexts(const TTreeNode* node)
{
    std::vector<std::string> texts;
    for (int i = 0; i < node->Count(); ++i)
        texts.push_back(node->Item(i)->Text());
    return texts;
}

TTreeNode* Child(const TTreeNode* node, const std::string& text)
{
    for (int i = 0; i < node->Count(); ++i) {
        if (node->Item(i)->Text() == text)
            return node->Item(i);
    }
    return nullptr;
}

// Scores holds Rock (with Live in it and a link up to Scores), blues and Classical, a hidden
// folder and a file.
class DirectoryTree : public testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* folder :
             {"Scores/Rock/Live", "Scores/blues", "Scores/Classical", "Scores/.hidden/Old"})
            fs::create_directories(root + folder);
        fs::create_directory_symlink(root + "Scores", root + "Scores/Rock/up");
        WriteTestFile(root + "Scores/notes.txt", "a file, not a folder");
        form.SetBounds(0, 0, 400, 300);
        tree.SetParent(&form);
        form.Show();
    }

    TempFolder temp;
    // The temporary folder as the tree names it, links resolved.
    const std::string root = fs::canonical(temp.Path()).string() + "/";
    TForm form{nullptr};
    TRzDirectoryTree tree{&form};
};

TEST_F(DirectoryTree, SelectsTheFolderOfAPathAndGivesItsPathBack)
{
    EXPECT_EQ(tree.GetDirectory(), "");
    struct Case
    {
        std::string path;
        std::string selected;
    };
    for (const Case& c : {Case{root + "Scores/Rock", root + "Scores/Rock"},
                          Case{root + "Scores/Classical/", root + "Scores/Classical"},
                          Case{root + "Scores/Rock/../blues", root + "Scores/blues"},
                          // A missing folder selects its deepest existing ancestor.
                          Case{root + "Scores/Rock/Missing/Deeper", root + "Scores/Rock"},
                          // A link leads to the folder it points at.
                          Case{root + "Scores/Rock/up/Classical", root + "Scores/Classical"},
                          // A hidden folder is not in the tree: the selection stays.
                          Case{root + "Scores/.hidden/Old", root + "Scores/Classical"}, Case{"/", "/"}}) {
        tree.SetDirectory(c.path);
        EXPECT_EQ(tree.GetDirectory(), c.selected) << c.path;
    }
    EXPECT_EQ(tree.Selected(), tree.Item(0));
    EXPECT_EQ(tree.Selected()->Text(), "/");
}

TEST_F(DirectoryTree, ReadsAFoldersSubfoldersOnlyWhenItOpensSortedWithoutHiddenFoldersOrLinks)
{
    // Before anything opens, the root shows only the placeholder of its subfolders.
    ASSERT_EQ(tree.Count(), 1);
    EXPECT_EQ(ChildTexts(tree.Item(0)), (std::vector<std::string>{":"}));

    tree.SetDirectory(root + "Scores");
    TTreeNode* scores = tree.Selected();
    ASSERT_NE(scores, nullptr);
    EXPECT_EQ(scores->Text(), "Scores");
    EXPECT_EQ(ChildTexts(scores), (std::vector<std::string>{"blues", "Classical", "Rock"}));
    TTreeNode* rock = Child(scores, "Rock");
    // Rock has a subfolder but is not read yet; the folders without any show no button.
    EXPECT_EQ(ChildTexts(rock), (std::vector<std::string>{":"}));
    EXPECT_EQ(Child(scores, "Classical")->Count(), 0);

    // A folder made since shows when Rock opens: it is read then, not before.
    fs::create_directory(root + "Scores/Rock/Acoustic");
    rock->SetExpanded(true);
    EXPECT_TRUE(rock->Expanded());
    EXPECT_EQ(ChildTexts(rock), (std::vector<std::string>{"Acoustic", "Live"}));
    EXPECT_EQ(Child(rock, "Live")->Count(), 0);
}

TEST_F(DirectoryTree, ARefusedChangeKeepsTheSelectionAndAnAllowedOneIsTold)
{
    std::vector<std::string> changes;
    bool allow = true;
    tree.OnChanging = [&](TObject*, TTreeNode*, bool& AllowChange) { AllowChange = allow; };
    tree.OnChange = [&](TObject*, TTreeNode*) { changes.push_back(tree.GetDirectory()); };
    tree.SetDirectory(root + "Scores");
    EXPECT_EQ(changes, (std::vector<std::string>{root + "Scores"}));

    // Refused, the folders on the way are still read.
    allow = false;
    tree.SetDirectory(root + "Scores/Rock");
    EXPECT_EQ(tree.GetDirectory(), root + "Scores");
    EXPECT_EQ(ChildTexts(Child(tree.Selected(), "Rock")), (std::vector<std::string>{"Live"}));

    allow = true;
    tree.SetDirectory(root + "Scores/Rock");
    // The folder already selected is no change.
    tree.SetDirectory(root + "Scores/Rock/");
    EXPECT_EQ(changes, (std::vector<std::string>{root + "Scores", root + "Scores/Rock"}));
}

} // namespace
