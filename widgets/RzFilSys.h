#pragma once

#include "platform/os/MountTable.h"
#include "widgets/RzTreeVw.h"

#include <memory>
#include <string>
#include <vector>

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
// the order of their paths, captioned by the volume's label or else the mount point's name. Volumes
// mounted and unmounted later come and go by themselves, the others untouched, and the selection's
// OnChange then fires again.
//
// A folder's subfolders are read only when it first opens (before OnExpanding hears of it); until
// then a folder that has subfolders carries one placeholder child with the text ":" so that its
// button shows, and a folder without any shows none. A removable volume is not read before it is
// opened: it carries a placeholder until then. Subfolders show sorted by name, letters compared
// ignoring case. Hidden folders (a leading dot) never show, nor do symbolic links, so a link back
// up cannot make the tree endless.
//
// Selecting a folder, by the user or by SetDirectory, moves the selection as any tree view's:
// OnChanging may refuse it, and a move that happens fires OnChange, SetDirectory's included, so a
// handler that also runs after SetDirectory hears the same folder twice.
class TRzDirectoryTree : public TRzCustomTreeView
{
public:
    explicit TRzDirectoryTree(TComponent* AOwner);

    // The selected folder's path without a trailing "/" (the root stays "/"); empty when nothing
    // is selected.
    std::string GetDirectory() const;
    // Selects the folder path names, reading and opening the folders on the way, below the top
    // node whose path is the longest start of it (a folder in the home folder shows below the home
    // node). A relative path is taken from the current folder, and a path through symbolic links
    // as the folder they lead to, which is where the tree shows it. A folder that does not exist
    // selects its deepest existing ancestor. Nothing happens for an empty path, for the folder
    // already selected, or when a folder on the way does not show in the tree (a hidden one).
    void SetDirectory(const std::string& path);

    // Adds the top nodes of volumes mounted since the tree last looked, in their place, and
    // deletes those of volumes unmounted since, leaving the others as they are.
    void UpdateDrives();

protected:
    bool CanExpand(TTreeNode* Node) override;

private:
    // None when nothing is selected.
    const TFolderInfo* SelectedFolder() const;
    void LoadDrives();
    // The top node of a volume, before Sibling or last for none.
    void AddVolume(const TMountedVolume& volume, TTreeNode* Sibling);
    TTreeNode* AddFolder(TTreeNode* Parent, const std::string& Name, const std::string& FullPath);
    TTreeNode* Attach(TTreeNode* node, const std::string& FullPath);
    // Reads the folder's subfolders into the tree, in place of its placeholder, unless done.
    void LoadChildrenOnce(TTreeNode* Node);

    std::vector<std::unique_ptr<TFolderInfo>> folders;
    // The volumes that have a top node, in the order of their nodes after "/" and home.
    std::vector<TMountedVolume> volumes;
    TMountWatcher mountWatcher;
};
