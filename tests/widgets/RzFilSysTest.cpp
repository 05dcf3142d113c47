#include "widgets/RzFilSys.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/SimulatedInput.h"
#include "tests/platform/PumpMessages.h"
#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The texts of the node's children, or of the tree's top nodes, in the order they show.
template <class Nodes> std::vector<std::string> ChildTexts(const Nodes* nodes)
{
    std::vector<std::string> texts;
    for (int i = 0; i < nodes->Count(); ++i)
        texts.push_back(nodes->Item(i)->Text());
    return texts;
}

const TTreeNode* TopOf(const TTreeNode* node)
{
    return node->Parent() ? TopOf(node->Parent()) : node;
}

TTreeNode* Child(const TTreeNode* node, const std::string& text)
{
    for (int i = 0; i < node->Count(); ++i) {
        if (node->Item(i)->Text() == text)
            return node->Item(i);
    }
    return nullptr;
}

// The machine as the tree sees it, made before the tree: a home folder with Music in it, and a
// mount table of the kernel's own file systems, a stick (whose name has a blank) and a network
// share, with the stick listed twice as the kernel may.
class Machine
{
public:
    explicit Machine(const std::string& root)
        : root(root), oldHome(std::getenv("HOME")), oldTable(MountTablePath())
    {
        for (const char* folder : {"home/Music", "media/My Stick/Songs", "media/Card", "net/Music"})
            fs::create_directories(root + folder);
        setenv("HOME", (root + "home").c_str(), 1);
        Mount({"/dev/sdb1 " + root + "media/My\\040Stick vfat rw 0 0"});
        SetMountTablePath(root + "mounts");
    }
    ~Machine()
    {
        SetMountTablePath(oldTable);
        setenv("HOME", oldHome.c_str(), 1);
    }
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // The mount table with the lines of these volumes as well as the machine's own.
    void Mount(const std::vector<std::string>& lines) const
    {
        std::string table = "proc /proc proc rw 0 0\n/dev/vda / ext4 rw 0 0\ntmpfs /run tmpfs rw 0 0\n"
                            "fileserver:/music " +
                            root + "net/Music nfs4 rw 0 0\n";
        for (const std::string& line : lines)
            table += line + "\n";
        WriteTestFile(root + "mounts", table);
    }

private:
    const std::string root;
    const std::string oldHome;
    const std::string oldTable;
};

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
    Machine machine{root};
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
    EXPECT_EQ(tree.Item(0)->Text(), "/");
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

TEST_F(DirectoryTree, ShowsHiddenFoldersOnlyWhenAskedAndKeepsTheSelection)
{
    // Classical's only subfolder is hidden.
    fs::create_directory(root + "Scores/Classical/.cache");
    tree.SetDirectory(root + "Scores/Rock");
    TTreeNode* scores = tree.Selected()->Parent();
    EXPECT_EQ(ChildTexts(scores), (std::vector<std::string>{"blues", "Classical", "Rock"}));
    EXPECT_EQ(Child(scores, "Classical")->Count(), 0);

    tree.SetShowHiddenDirs(true);
    EXPECT_EQ(tree.GetDirectory(), root + "Scores/Rock");
    scores = tree.Selected()->Parent();
    EXPECT_EQ(ChildTexts(scores), (std::vector<std::string>{".hidden", "blues", "Classical", "Rock"}));
    EXPECT_EQ(ChildTexts(Child(scores, "Classical")), (std::vector<std::string>{":"}));
    tree.SetDirectory(root + "Scores/.hidden/Old");
    EXPECT_EQ(tree.GetDirectory(), root + "Scores/.hidden/Old");

    // Hidden again, the folder selected is no longer in the tree: nothing is selected.
    tree.SetShowHiddenDirs(false);
    EXPECT_EQ(tree.Selected(), nullptr);
    tree.SetDirectory(root + "Scores");
    EXPECT_EQ(ChildTexts(tree.Selected()), (std::vector<std::string>{"blues", "Classical", "Rock"}));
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

TEST_F(DirectoryTree, ShowsRootHomeAndTheMountedVolumesEachOnce)
{
    EXPECT_EQ(ChildTexts(&tree),
              (std::vector<std::string>{"/", "home", "My Stick", "Music on 'Fileserver'"}));
    EXPECT_EQ(ChildTexts(tree.Item(1)), (std::vector<std::string>{":"}));
    EXPECT_EQ(ChildTexts(tree.Item(2)), (std::vector<std::string>{":"}));
    EXPECT_EQ(tree.Item(3)->Count(), 0);

    // A folder below home or on a volume shows below that node, not below "/".
    struct Case
    {
        std::string path;
        int top;
    };
    for (const Case& c : {Case{root + "home/Music", 1}, Case{root + "media/My Stick/Songs", 2},
                          Case{root + "net/Music", 3}, Case{root + "media/Card", 0}}) {
        tree.SetDirectory(c.path);
        EXPECT_EQ(tree.GetDirectory(), c.path);
        EXPECT_EQ(TopOf(tree.Selected()), tree.Item(c.top)) << c.path;
    }
}

TEST_F(DirectoryTree, CaptionsANetworkShareInTheFormatAskedForAndKeepsTheSelection)
{
    machine.Mount({"/dev/sdb1 " + root + "media/My\\040Stick vfat rw 0 0",
                   "//FileServer/Backup " + root + "media/Card cifs rw 0 0"});
    tree.UpdateDrives();
    tree.SetDirectory(root + "net/Music");
    std::vector<std::string> changes;
    tree.OnChange = [&](TObject*, TTreeNode*) { changes.push_back(tree.GetDirectory()); };
    struct Case
    {
        TNetworkVolumeFormat format;
        std::vector<std::string> captions;
    };
    for (const Case& c :
         {Case{nvfUNC, {"/", "home", "//FileServer/Backup", "My Stick", "fileserver:/music"}},
          Case{nvfVolumeOnly, {"/", "home", "Card", "My Stick", "Music"}},
          Case{nvfExplorer, {"/", "home", "Card on 'Fileserver'", "My Stick", "Music on 'Fileserver'"}}}) {
        tree.SetNetworkVolumeFormat(c.format);
        EXPECT_EQ(ChildTexts(&tree), c.captions);
        EXPECT_EQ(tree.GetDirectory(), root + "net/Music");
    }
    EXPECT_EQ(changes, std::vector<std::string>(3, root + "net/Music"));
}

TEST_F(DirectoryTree, AVolumeMountedOrUnmountedLaterComesOrGoesAlone)
{
    TTreeNode* const top = tree.Item(0);
    TTreeNode* const home = tree.Item(1);
    TTreeNode* const stick = tree.Item(2);
    TTreeNode* const share = tree.Item(3);
    machine.Mount({"/dev/sdb1 " + root + "media/My\\040Stick vfat rw 0 0",
                   "/dev/mmcblk0p1 " + root + "media/Card vfat rw 0 0"});
    tree.UpdateDrives();
    EXPECT_EQ(ChildTexts(&tree),
              (std::vector<std::string>{"/", "home", "Card", "My Stick", "Music on 'Fileserver'"}));
    EXPECT_EQ(tree.Item(0), top);
    EXPECT_EQ(tree.Item(1), home);
    EXPECT_EQ(tree.Item(3), stick);
    EXPECT_EQ(tree.Item(4), share);

    machine.Mount({"/dev/mmcblk0p1 " + root + "media/Card vfat rw 0 0"});
    tree.UpdateDrives();
    EXPECT_EQ(ChildTexts(&tree), (std::vector<std::string>{"/", "home", "Card", "Music on 'Fileserver'"}));
    EXPECT_EQ(tree.Item(3), share);
}

TEST_F(DirectoryTree, ShowsTheTopFoldersOfTheKindsOfDriveAskedFor)
{
    // "/" is on a disk, home in memory, a disc at Card, a second disk at Disk, the stick and the
    // share.
    fs::create_directory(root + "media/Disk");
    machine.Mount({"/dev/sdb1 " + root + "media/My\\040Stick vfat rw 0 0",
                   "/dev/sr0 " + root + "media/Card iso9660 ro 0 0",
                   "/dev/sdc1 " + root + "media/Disk ext4 rw 0 0", "tmpfs " + root + "home tmpfs rw 0 0"});
    tree.UpdateDrives();
    EXPECT_EQ(tree.DriveTypes(), 125U);
    const std::vector<std::string> all{"/", "home", "Card", "Disk", "My Stick", "Music on 'Fileserver'"};
    ASSERT_EQ(ChildTexts(&tree), all);
    struct Case
    {
        TDriveTypes types;
        std::vector<std::string> captions;
    };
    // Each set in turn, so that nodes come back in their places among those left.
    const Case cases[] = {
        {DriveTypeBit(dtFixed), {"/", "Disk"}},
        {DriveTypeBit(dtFloppy) | DriveTypeBit(dtCDROM), {"Card", "My Stick"}},
        {DriveTypeBit(dtNetwork) | DriveTypeBit(dtRAM), {"home", "Music on 'Fileserver'"}},
        {DriveTypeBit(dtNoDrive), {}},
        {DriveTypeBit(dtFixed) | DriveTypeBit(dtNetwork), {"/", "Disk", "Music on 'Fileserver'"}},
        {DefaultDriveTypes, all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.types);
        tree.SetDriveTypes(c.types);
        EXPECT_EQ(ChildTexts(&tree), c.captions);
    }
    // The nodes that stay are left as they were.
    const auto nodes = [&] {
        std::vector<const TTreeNode*> shown;
        for (int i = 0; i < tree.Count(); ++i)
            shown.push_back(tree.Item(i));
        return shown;
    };
    const std::vector<const TTreeNode*> before = nodes();
    tree.SetDriveTypes(DefaultDriveTypes & ~DriveTypeBit(dtRAM));
    EXPECT_EQ(nodes(),
              (std::vector<const TTreeNode*>{before[0], before[2], before[3], before[4], before[5]}));
}

TEST_F(DirectoryTree, AFolderOnNoTopFolderShownIsSaidNotToExistAndTheTreeStaysAsItWas)
{
    // With "/" hidden only the share's folders can be reached; with nothing shown, none.
    for (TDriveTypes types : {DriveTypeBit(dtNetwork), DriveTypeBit(dtNoDrive)}) {
        SCOPED_TRACE(types);
        tree.SetDriveTypes(DefaultDriveTypes);
        tree.SetDirectory(root + "Scores");
        ASSERT_EQ(tree.GetDirectory(), root + "Scores");
        tree.SetDriveTypes(types);
        const std::string kept = tree.GetDirectory();
        try {
            tree.SetDirectory(root + "Scores/Rock");
            ADD_FAILURE() << "no error";
        } catch (const EInOutError& error) {
            EXPECT_EQ(std::string(error.what()), "The " + root + "Scores/Rock directory does not exist");
        }
        EXPECT_EQ(tree.GetDirectory(), kept);
    }
    tree.SetDriveTypes(DriveTypeBit(dtNetwork));
    tree.SetDirectory(root + "net/Music");
    EXPECT_EQ(tree.GetDirectory(), root + "net/Music");
}

TEST_F(DirectoryTree, TellsAFolderOnAVolumeTheMountTableDoesNotListAsOfAnUnknownKind)
{
    // A table without "/": neither "/" nor home is on a volume it lists.
    WriteTestFile(root + "mounts", "/dev/sdb1 " + root + "media/My\\040Stick vfat rw 0 0\n");
    tree.SetDriveTypes(DriveTypeBit(dtUnknown));
    EXPECT_EQ(ChildTexts(&tree), (std::vector<std::string>{"/", "home"}));
    tree.SetDriveTypes(DefaultDriveTypes & ~DriveTypeBit(dtUnknown));
    EXPECT_EQ(ChildTexts(&tree), (std::vector<std::string>{"My Stick"}));
}

} // namespace

namespace {

// Edits the node's text as the user does: the editor opened, the new text typed over the old
// one, Return. False when no editor opened.
bool EditNodeText(TRzDirectoryTree& tree, TTreeNode* node, const std::string& text)
{
    tree.SetFocus();
    EXPECT_TRUE(PumpMessagesUntil([&] { return tree.Focused(); }));
    if (!node->EditText())
        return false;
    // The editor takes the focus from the tree.
    EXPECT_TRUE(PumpMessagesUntil([&] { return !tree.Focused(); }));
    for (char c : text)
        SimulateKey(tree, c, 0);
    SimulateKey(tree, '\r', 0);
    // The editor hands its text over once the key is handled.
    EXPECT_TRUE(HandleQueuedMessages());
    return true;
}

TEST_F(DirectoryTree, RenamesAFolderByItsTextAndReadsItAgain)
{
    tree.SetDirectory(root + "Scores/Rock");
    TTreeNode* rock = tree.Selected();
    // Read-only at first.
    EXPECT_FALSE(EditNodeText(tree, rock, "Metal"));
    tree.SetReadOnly(false);
    std::vector<std::string> changes;
    tree.OnChange = [&](TObject*, TTreeNode*) { changes.push_back(tree.GetDirectory()); };
    ASSERT_TRUE(EditNodeText(tree, rock, "Metal"));
    EXPECT_EQ(rock->Text(), "Metal");
    EXPECT_EQ(tree.GetDirectory(), root + "Scores/Metal");
    EXPECT_EQ(changes, (std::vector<std::string>{root + "Scores/Metal"}));
    EXPECT_TRUE(fs::is_directory(root + "Scores/Metal/Live"));
    EXPECT_FALSE(fs::exists(root + "Scores/Rock"));
    // Its subfolders are read again, from the new place.
    rock->SetExpanded(true);
    EXPECT_EQ(ChildTexts(rock), (std::vector<std::string>{"Live"}));
    tree.SetDirectory(root + "Scores/Metal/Live");
    EXPECT_EQ(tree.GetDirectory(), root + "Scores/Metal/Live");
}

TEST_F(DirectoryTree, RefusesANameThatIsNoFoldersOrIsTakenAndKeepsTheText)
{
    tree.SetReadOnly(false);
    tree.SetDirectory(root + "Scores/Rock");
    TTreeNode* rock = tree.Selected();
    std::vector<std::string> told;
    SetMessageDlgResponder([&](const std::string& text, TMsgDlgType type) {
        told.push_back(text);
        EXPECT_EQ(type, mtError);
    });
    const std::string characters =
        "A directory name cannot contain any of the following characters:\n\\ / : * ? \" < > |";
    struct Case
    {
        std::string name;
        std::string message;
    };
    for (const Case& c :
         {Case{"../Escaped", characters}, Case{"a/b", characters}, Case{"x:y", characters},
          Case{"Why?", characters}, Case{"back\\slash", characters}, Case{"a|b", characters},
          Case{".", "A directory cannot be named \".\"."}, Case{"..", "A directory cannot be named \"..\"."},
          // Backspace leaves no name at all.
          Case{"\b", "A directory cannot be named \"\"."},
          Case{"blues", "The directory " + root +
                            "Scores/Rock cannot be renamed to blues: the name "
                            "is taken."}}) {
        told.clear();
        ASSERT_TRUE(EditNodeText(tree, rock, c.name)) << c.name;
        EXPECT_EQ(told, (std::vector<std::string>{c.message})) << c.name;
        EXPECT_EQ(rock->Text(), "Rock") << c.name;
    }
    SetMessageDlgResponder(nullptr);
    EXPECT_TRUE(fs::is_directory(root + "Scores/Rock/Live"));
    EXPECT_TRUE(fs::is_directory(root + "Scores/blues"));
    EXPECT_FALSE(fs::exists(root + "Escaped"));
    EXPECT_EQ(tree.GetDirectory(), root + "Scores/Rock");
}

TEST_F(DirectoryTree, KeepsTheTopNodesTextsAndHearsOnEditing)
{
    tree.SetReadOnly(false);
    EXPECT_FALSE(tree.Item(0)->EditText());
    EXPECT_FALSE(tree.Item(1)->EditText());
    tree.SetDirectory(root + "Scores");
    bool allow = false;
    tree.OnEditing = [&](TObject*, TTreeNode*, bool& AllowEdit) { AllowEdit = allow; };
    EXPECT_FALSE(EditNodeText(tree, tree.Selected(), "Other"));
    allow = true;
    EXPECT_TRUE(EditNodeText(tree, tree.Selected(), "Other"));
    EXPECT_EQ(tree.GetDirectory(), root + "Other");
}

TEST_F(DirectoryTree, ShowsTheSelectedFolderInItsLabelShortenedToFitAndForgetsAFreedLabel)
{
    auto label = std::make_unique<TLabel>(&form);
    label->SetParent(&form);
    label->SetAutoSize(false);
    label->SetWidth(2000);
    tree.SetDirectory(root + "Scores/Rock");
    tree.SetDirLabel(label.get());
    EXPECT_EQ(tree.DirLabel(), label.get());
    EXPECT_EQ(label->Caption(), root + "Scores/Rock");
    tree.SetDirectory(root + "Scores/Classical");
    EXPECT_EQ(label->Caption(), root + "Scores/Classical");

    TCanvas canvas;
    canvas.Font() = label->Font();
    label->SetWidth(canvas.TextWidth("/.../Scores/Classical"));
    tree.UpdateDirLabel();
    EXPECT_EQ(label->Caption(), "/.../Scores/Classical");
    // A label that sizes itself to its text gets the tree's width.
    label->SetAutoSize(true);
    tree.SetWidth(canvas.TextWidth("/.../Classical"));
    tree.UpdateDirLabel();
    EXPECT_EQ(label->Caption(), "/.../Classical");

    label.reset();
    EXPECT_EQ(tree.DirLabel(), nullptr);
    tree.SetDirectory(root + "Scores/Rock");
    EXPECT_EQ(tree.GetDirectory(), root + "Scores/Rock");
}

} // namespace

TEST_F(DirectoryTree, ADriveChangeIsToldOnlyWhenTheSelectionMovesBelowAnotherTopFolder)
{
    std::vector<std::string> told;
    tree.OnDriveChange = [&](TObject*) { told.push_back(tree.Drive()); };
    EXPECT_EQ(tree.Drive(), "");
    tree.SetDirectory(root + "Scores/Rock");
    tree.SetDirectory(root + "Scores/blues");
    tree.SetDirectory(root + "home/Music");
    tree.SetDirectory(root + "home");
    tree.SetDirectory(root + "media/My Stick/Songs");
    tree.SetDirectory(root + "Scores");
    EXPECT_EQ(told, (std::vector<std::string>{"/", root + "home/", root + "media/My Stick/", "/"}));
}

TEST_F(DirectoryTree, OpenCurrentDirSelectsTheCurrentFolderOnlyWhileNothingIsSelected)
{
    const fs::path before = fs::current_path();
    fs::current_path(root + "Scores/Classical");
    tree.SetOpenCurrentDir(true);
    EXPECT_TRUE(tree.OpenCurrentDir());
    EXPECT_EQ(tree.GetDirectory(), root + "Scores/Classical");

    fs::current_path(root + "Scores/blues");
    tree.SetOpenCurrentDir(false);
    tree.SetOpenCurrentDir(true);
    EXPECT_EQ(tree.GetDirectory(), root + "Scores/Classical");
    fs::current_path(before);
}
