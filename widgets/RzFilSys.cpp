#include "widgets/RzFilSys.h"

#include "platform/os/FileFind.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace {

constexpr const char* Placeholder = ":";

TFolderInfo* FolderOf(const TTreeNode* node)
{
    return static_cast<TFolderInfo*>(node->Data());
}

// The child of a loaded folder node whose path is fullPath; none when it has no such child.
TTreeNode* ChildFolder(const TTreeNode* node, const std::string& fullPath)
{
    for (int i = 0; i < node->Count(); ++i) {
        if (FolderOf(node->Item(i))->FullPath == fullPath)
            return node->Item(i);
    }
    return nullptr;
}

// Hidden folders stay out of the tree.
std::vector<std::string> Subfolders(const std::string& folder)
{
    return FindSubfolders(folder, false);
}

// Names in the order the tree shows them: letters compared ignoring case, and names that differ
// only in case in a fixed order.
bool ShownBefore(const std::string& a, const std::string& b)
{
    const auto lowerBefore = [](const std::string& x, const std::string& y) {
        return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(), [](char c, char d) {
            return std::tolower(static_cast<unsigned char>(c)) < std::tolower(static_cast<unsigned char>(d));
        });
    };
    return lowerBefore(a, b) || (!lowerBefore(b, a) && a < b);
}

// The folder the tree shows for path, ending in "/": made absolute, its deepest existing folder,
// symbolic links resolved. Empty for an empty path, or a relative one when the current folder is
// unknown.
std::string ShownFolder(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path folder = path.empty() ? fs::path() : fs::absolute(path, error).lexically_normal();
    if (folder.empty())
        return {};
    if (!folder.has_filename())
        folder = folder.parent_path();
    while (folder.has_relative_path() && !fs::is_directory(folder, error))
        folder = folder.parent_path();
    const fs::path real = fs::canonical(folder, error);
    std::string shown = (error ? folder : real).string();
    if (shown.back() != '/')
        shown += '/';
    return shown;
}

} // namespace

TRzDirectoryTree::TRzDirectoryTree(TComponent* AOwner) : TTreeView(AOwner)
{
    SetBounds(0, 0, 250, 150);
    AddFolder(nullptr, "/", "/");
}

const TFolderInfo* TRzDirectoryTree::SelectedFolder() const
{
    const TTreeNode* node = Selected();
    return node ? FolderOf(node) : nullptr;
}

std::string TRzDirectoryTree::GetDirectory() const
{
    const TFolderInfo* folder = SelectedFolder();
    if (!folder)
        return {};
    const std::string& path = folder->FullPath;
    return path.size() > 1 ? path.substr(0, path.size() - 1) : path;
}

void TRzDirectoryTree::SetDirectory(const std::string& path)
{
    const std::string shown = ShownFolder(path);
    const TFolderInfo* selected = SelectedFolder();
    if (shown.empty() || (selected && selected->FullPath == shown))
        return;
    TTreeNode* node = Item(0);
    LoadChildrenOnce(node);
    for (std::size_t end = shown.find('/', 1); end != std::string::npos; end = shown.find('/', end + 1)) {
        node = ChildFolder(node, shown.substr(0, end + 1));
        if (!node)
            return;
        LoadChildrenOnce(node);
    }
    SetSelected(node);
}

bool TRzDirectoryTree::CanExpand(TTreeNode* Node)
{
    LoadChildrenOnce(Node);
    return TTreeView::CanExpand(Node);
}

TTreeNode* TRzDirectoryTree::AddFolder(TTreeNode* Parent, const std::string& Name,
                                       const std::string& FullPath)
{
    TTreeNode* node = AddChild(Parent, Name);
    folders.push_back(std::make_unique<TFolderInfo>(TFolderInfo{FullPath, false}));
    node->SetData(folders.back().get());
    if (!Subfolders(FullPath).empty())
        AddChild(node, Placeholder);
    return node;
}

void TRzDirectoryTree::LoadChildrenOnce(TTreeNode* Node)
{
    TFolderInfo& folder = *FolderOf(Node);
    if (folder.ChildrenLoaded)
        return;
    std::vector<std::string> names = Subfolders(folder.FullPath);
    DeleteChildren(Node);
    folder.ChildrenLoaded = true;
    std::sort(names.begin(), names.end(), ShownBefore);
    for (const std::string& name : names)
        AddFolder(Node, name, folder.FullPath + name + '/');
}
