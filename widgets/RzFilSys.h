#pragma once

#include "platform/vcl/ComCtrls.h"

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

// The machine's folders as a tree whose one top node is the file system's root "/". A folder's
// subfolders are read only when it first opens (before OnExpanding hears of it); until then a
// folder that has subfolders carries one placeholder child with the text ":" so that its button
// shows, and a folder without any shows none. Subfolders show sorted by name, letters compared
// ignoring case. Hidden folders (a leading dot) never show, nor do symbolic links, so a link back
// up cannot make the tree endless.
//
// Selecting a folder, by the user or by SetDirectory, moves the selection as any tree view's:
// OnChanging may refuse it, and a move that happens fires OnChange, SetDirectory's included, so a
// handler that also runs after SetDirectory hears the same folder twice.
class TRzDirectoryTree : public TTreeView
{
public:
    explicit TRzDirectoryTree(TComponent* AOwner);

    // The selected folder's path without a trailing "/" (the root stays "/"); empty when nothing
    // is selected.
    std::string GetDirectory() const;
    // Selects the folder path names, reading and opening the folders on the way. A relative path
    // is taken from the current folder, and a path through symbolic links as the folder they
    // lead to, which is where the tree shows it. A folder that does not exist selects its deepest
    // existing ancestor. Nothing happens for an empty path, for the folder already selected, or
    // when a folder on the way does not show in the tree (a hidden one).
    void SetDirectory(const std::string& path);

protected:
    bool CanExpand(TTreeNode* Node) override;

private:
    // None when nothing is selected.
    const TFolderInfo* SelectedFolder() const;
    TTreeNode* AddFolder(TTreeNode* Parent, const std::string& Name, const std::string& FullPath);
    // Reads the folder's subfolders into the tree, in place of its placeholder, unless done.
    void LoadChildrenOnce(TTreeNode* Node);

    std::vector<std::unique_ptr<TFolderInfo>> folders;
};
