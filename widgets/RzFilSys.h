#pragma once

#include "platform/os/MountTable.h"
#include "platform/ui/StdCtrls.h"
#include "widgets/RzLstBox.h"
#include "widgets/RzTreeVw.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// A folder or a file named by the user that does not exist.
class EInOutError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class TRzFileListBox;

// How the folder tree captions a volume on a network share: by its name followed by " on '" and
// the server's name (capitalised) and "'", by the share as the mount table names it, or by its
// name alone. A volume's name is its label, else its mount point's name.
enum TNetworkVolumeFormat
{
    nvfExplorer,
    nvfUNC,
    nvfVolumeOnly
};

// The kinds of drive a top folder of the folder tree is on, told by the file system that holds it.
// The values are stored with a form.
enum TDriveType
{
    // On no volume the mount table lists.
    dtUnknown = 0,
    // No top folder is of this kind.
    dtNoDrive = 1,
    // A medium that may be taken out: a stick, a card.
    dtFloppy = 2,
    dtFixed = 3,
    dtNetwork = 4,
    // A disc.
    dtCDROM = 5,
    // A file system kept in memory.
    dtRAM = 6
};
// A set of TDriveType, bit n for the kind of value n.
using TDriveTypes = unsigned;
constexpr TDriveTypes DriveTypeBit(TDriveType type)
{
    return 1u << type;
}
// Every kind but dtNoDrive, which no folder is on.
inline constexpr TDriveTypes DefaultDriveTypes = 125;

// What the folder tree keeps for each folder node. A placeholder node carries none.
struct TFolderInfo
{
    // Always ending in "/": "/" for the root, the parent's path + the folder's name + "/" below it.
    std::string FullPath;
    // The folder's subfolders have been read into the tree.
    bool ChildrenLoaded = false;
};

// The machine's folders as a tree. Its top nodes are the places a user keeps files: the file
// system's root "/", the home folder, then each mounted volume on a device or a network share, in
// the order of their paths, captioned by the volume's label or else the mount point's name; each
// only while the kind of drive it is on is among DriveTypes. Volumes mounted and unmounted later
// come and go by themselves, the others untouched, and the selection's OnChange then fires again.
//
// A folder's subfolders are read only when it first opens (before OnExpanding hears of it); until
// then a folder that has subfolders carries one placeholder child with the text ":" so that its
// button shows, and a folder without any shows none. A removable volume is not read before it is
// opened: it carries a placeholder until then. Subfolders show sorted by name, letters compared
// ignoring case. Hidden folders (a leading dot) show only with ShowHiddenDirs; symbolic links
// never do, so a link back up cannot make the tree endless.
//
// With ReadOnly off (it is on at first) the user renames a folder by editing its text; the top nodes
// keep theirs. A name the system cannot take as one folder's (one with a "/", or any of the
// characters \ : * ? " < > | that other systems refuse, ".", ".." or none) and a name already taken
// in the folder are refused with a message, and the text goes back. A renamed folder is read again
// when it next opens, and the selection's OnChange fires again.
//
// Selecting a folder, by the user or by SetDirectory, moves the selection as any tree view's:
// OnChanging may refuse it, and a move that happens fires OnChange, SetDirectory's included, so a
// handler that also runs after SetDirectory hears the same folder twice.
class TRzDirectoryTree : public TRzCustomTreeView
{
public:
    explicit TRzDirectoryTree(TComponent* AOwner);
    ~TRzDirectoryTree() override;

    // The selected folder's path without a trailing "/" (the root stays "/"); empty when nothing
    // is selected.
    std::string GetDirectory() const;
    // Selects the folder path names, reading and opening the folders on the way, below the top
    // node whose path is the longest start of it (a folder in the home folder shows below the home
    // node). A relative path is taken from the current folder, and a path through symbolic links
    // as the folder they lead to, which is where the tree shows it. A folder that does not exist
    // selects its deepest existing ancestor. Nothing happens for an empty path, for the folder
    // already selected, or when a folder on the way does not show in the tree (a hidden one). A
    // path below no top node (its kind of drive not among DriveTypes), which the tree cannot show,
    // raises EInOutError "The <path> directory does not exist" and leaves the tree as it was.
    void SetDirectory(const std::string& path);

    // The path of the top node that holds the selected folder, ending in "/" (the tree's drive);
    // empty when nothing is selected.
    std::string Drive() const;
    // The selection moved to a folder below another top node than before (from none to one too).
    TNotifyEvent OnDriveChange;

    // The tree opens at the process's current folder: turning it on selects that folder when
    // nothing is selected yet, as a tree set up by its form does.
    bool OpenCurrentDir() const { return openCurrentDir; }
    void SetOpenCurrentDir(bool value);

    // Adds the top nodes of volumes mounted since the tree last looked, in their place, and
    // deletes those of volumes unmounted since, leaving the others as they are.
    void UpdateDrives();

    // The kinds of drive whose top folders show: "/" and home as the volume that holds them, a
    // volume of its own by its file system. At first every kind.
    TDriveTypes DriveTypes() const { return driveTypes; }
    // A change adds and deletes top nodes as UpdateDrives does.
    void SetDriveTypes(TDriveTypes value);

    TNetworkVolumeFormat NetworkVolumeFormat() const { return networkVolumeFormat; }
    // A change captions the top nodes anew, the selected folder staying selected.
    void SetNetworkVolumeFormat(TNetworkVolumeFormat value);
    // Hidden folders (a leading dot) show too. A change reads the top nodes anew, the selected
    // folder staying selected while it still shows.
    bool ShowHiddenDirs() const { return showHiddenDirs; }
    void SetShowHiddenDirs(bool value);
    // Reads the top nodes anew and selects the folder selected before, when it still shows.
    void Refresh();

    // The file list that shows the selected folder's files: it is handed each folder selected, and
    // hands the tree the folders entered in it. Not owned; each of the two forgets the other when
    // it goes. None unlinks. A tree and a list made on the same owner, the second after the first,
    // link by themselves while neither is linked yet.
    TRzFileListBox* FileList() const { return fileList; }
    void SetFileList(TRzFileListBox* value);

    // The label that shows the selected folder's path, its first folders left out as "..." where
    // the path would be wider than the label (than the tree, while the label sizes itself to its
    // text). Not owned; forgotten when freed. None unlinks.
    TLabel* DirLabel() const { return dirLabel; }
    void SetDirLabel(TLabel* value);
    void UpdateDirLabel();

protected:
    bool CanExpand(TTreeNode* Node) override;
    // The file list follows the selected folder before OnChange hears of it.
    void Change(TTreeNode* Node) override;
    bool CanEdit(TTreeNode* Node) override;
    // Renames the folder, or sets S back and says why it cannot.
    void Edit(TTreeNode* Node, std::string& S) override;
    void Notification(TComponent* AComponent) override;

private:
    // SetDirectory's selecting; false, with nothing changed, for a path below no top node.
    bool SelectFolder(const std::string& path);
    // A top node's folder: "/", home or a volume's mount point, with the volume that holds it.
    struct TTopFolder
    {
        TMountedVolume Volume;
        // The folder is the volume's mount point, and shows as the volume.
        bool OwnVolume = false;
    };

    // None when nothing is selected.
    const TFolderInfo* SelectedFolder() const;
    // The top folders to show now, in the order of their nodes.
    std::vector<TTopFolder> TopFolders() const;
    // The top node of a folder, before Sibling or last for none.
    void AddTop(const TTopFolder& top, TTreeNode* Sibling);
    std::string VolumeCaption(const TMountedVolume& volume) const;
    TTreeNode* AddFolder(TTreeNode* Parent, const std::string& Name, const std::string& FullPath);
    TTreeNode* Attach(TTreeNode* node, const std::string& FullPath);
    // Reads the folder's subfolders into the tree, in place of its placeholder, unless done.
    void LoadChildrenOnce(TTreeNode* Node);
    // Forgets the folder's subfolders, to be read again when it next opens.
    void ResetNode(TTreeNode* Node);

    std::vector<std::unique_ptr<TFolderInfo>> folders;
    // The folders of the top nodes, in their order.
    std::vector<TTopFolder> tops;
    TDriveTypes driveTypes = DefaultDriveTypes;
    TMountWatcher mountWatcher;
    TRzFileListBox* fileList = nullptr;
    TLabel* dirLabel = nullptr;
    TNetworkVolumeFormat networkVolumeFormat = nvfExplorer;
    bool showHiddenDirs = false;
    bool openCurrentDir = false;
    // The drive of the selection when the selection last changed.
    std::string driveBeforeChange;
};

// Which entries a file list lists, a set of these bits. A hidden entry (a leading dot) or a folder
// is listed only with its bit; of the others, a list with ftNormal lists every file, one without it
// only the entries that have one of the bits asked for (ftReadOnly: files the owner may not write).
using TFileType = unsigned;
inline constexpr TFileType ftReadOnly = 1;
inline constexpr TFileType ftHidden = 2;
inline constexpr TFileType ftDirectory = 16;
inline constexpr TFileType ftNormal = 128;

// An entry of a file list.
struct TRzFileInfo
{
    std::string Name;
    bool IsFolder = false;
    // The icon theme's picture of the entry; none without glyphs. The files of one extension
    // share one picture, kept for the program's life; a folder's and a file's without an extension
    // (whose kind shows only in its contents) belong to the entry and go with it.
    std::shared_ptr<const TBitmap> Icon;
};

// The entries of one folder that match a mask, folders first, then files, each group in name order
// with letters compared ignoring case, each with the icon theme's picture before its name (the
// selected entry's as the desktop shows a selected one). The list keeps its folder itself: it never
// changes the process's current folder, so that relative names elsewhere in the program keep their
// meaning.
class TRzFileListBox : public TRzCustomListBox
{
public:
    explicit TRzFileListBox(TComponent* AOwner);
    ~TRzFileListBox() override;

    // The listed folder, absolute, without a trailing "/" (the root stays "/"); at first the
    // process's current folder.
    const std::string& Directory() const { return directory; }
    // A relative path is taken from the listed folder. A folder that cannot be read lists nothing.
    void SetDirectory(const std::string& value);
    // Patterns of names parted by ";", each with "*" and "?" as the shell takes them, letters
    // compared ignoring case; "*.*" stands for every name, with or without a dot.
    const std::string& Mask() const { return mask; }
    void SetMask(const std::string& value);
    TFileType FileType() const { return fileType; }
    void SetFileType(TFileType value);
    // Each entry shows its picture; entries are then at least 18 pixels tall.
    bool ShowGlyphs() const { return showGlyphs; }
    void SetShowGlyphs(bool value);
    // Names show in full. Names here have no other form: a change only reads the entries again.
    bool ShowLongNames() const { return showLongNames; }
    void SetShowLongNames(bool value);
    // A double click on a file opens it with the desktop's program for its kind.
    bool AllowOpen() const { return allowOpen; }
    void SetAllowOpen(bool value) { allowOpen = value; }

    // The selected entry's name; empty when none is selected.
    std::string FileName() const;
    // Selects the entry of exactly that name, or none.
    void SetFileName(const std::string& value);
    // The selected entry's full path; empty when none is selected.
    std::string FilePath() const;
    // FilePath with each of its names in full, and in its short form. The names of this system have
    // no short form: both are FilePath.
    std::string LongFilePath() const { return FilePath(); }
    std::string ShortFilePath() const { return FilePath(); }
    // Takes a path as the user types it, relative ones from the listed folder: its folder part is
    // entered (through the linked folder tree when there is one); a last part with "*" or "?"
    // becomes the mask, any other last part is selected, the mask becoming that name when it hid
    // it. Raises EInOutError "The <path> file does not exist" when no such file is there.
    void ApplyFilePath(const std::string& path);

    const TRzFileInfo& FileInfo(int Index) const { return entries.at(static_cast<std::size_t>(Index)); }
    // Reads the folder's entries again; from the 101st entry on the busy cursor shows until they are
    // listed, before OnChange.
    void Update();
    // The item height follows the font; call after changing it.
    void FontChanged();
    // With Columns above 0 the list is at least 3 pixels wide.
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

    TRzDirectoryTree* DirectoryTree() const { return directoryTree; }

    // The entries were read anew, or the program selected one by its name.
    TNotifyEvent OnChange;

    // The folder tree calls this from its SetFileList.
    void LinkDirectoryTree(TRzDirectoryTree* value) { directoryTree = value; }

protected:
    // Enters the double-clicked folder, or opens the file when AllowOpen is on, after OnDblClick
    // and once the toolkit has handled the click.
    void DblClick() override;
    void DefaultHandler(TMessage& Message) override;
    void DefaultDrawItem(int Index, TRect Rect, TOwnerDrawState State) override;

private:
    void OpenSelected();
    void UpdateItemHeight();
    // The full path of the entry of that name in the listed folder.
    std::string PathOf(const std::string& name) const;

    std::string directory;
    std::string mask = "*.*";
    TFileType fileType = ftNormal;
    bool showGlyphs = true;
    bool showLongNames = true;
    bool allowOpen = false;
    // Entry i for item i.
    std::vector<TRzFileInfo> entries;
    TRzDirectoryTree* directoryTree = nullptr;
};
