#include "widgets/RzFilSys.h"

#include "platform/os/FileFind.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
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

// A folder's path as the tree keeps it: links resolved, ending in "/"; empty when it is no folder.
std::string TreePath(const std::string& folder)
{
    std::error_code error;
    std::string path = std::filesystem::canonical(folder, error).string();
    if (error || !std::filesystem::is_directory(path, error))
        return {};
    return path.back() == '/' ? path : path + '/';
}

std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    const std::string path = home ? TreePath(home) : std::string();
    return path == "/" ? std::string() : path;
}

// The last name of a folder path ending in "/".
std::string FolderName(const std::string& path)
{
    const std::string trimmed = path.substr(0, path.size() - 1);
    return trimmed.substr(trimmed.rfind('/') + 1);
}

// The volumes that get a top node of their own, each once, in the order of their paths, their
// mount points as the tree keeps paths.
std::vector<TMountedVolume> ShownVolumes(const std::string& home)
{
    std::vector<TMountedVolume> shown;
    for (TMountedVolume volume : MountedVolumes()) {
        volume.MountPoint = TreePath(volume.MountPoint);
        const bool listed = std::any_of(shown.begin(), shown.end(), [&](const TMountedVolume& v) {
            return v.MountPoint == volume.MountPoint;
        });
        if (IsUserVolume(volume) && !volume.MountPoint.empty() && volume.MountPoint != "/" &&
            volume.MountPoint != home && !listed)
            shown.push_back(volume);
    }
    std::sort(shown.begin(), shown.end(),
              [](const TMountedVolume& a, const TMountedVolume& b) { return a.MountPoint < b.MountPoint; });
    return shown;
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

TRzDirectoryTree::TRzDirectoryTree(TComponent* AOwner)
    : TRzCustomTreeView(AOwner), mountWatcher([this] {
          UpdateDrives();
          if (OnChange)
              OnChange(this, Selected());
      })
{
    SetBounds(0, 0, 250, 150);
    LoadDrives();
}

void TRzDirectoryTree::LoadDrives()
{
    AddFolder(nullptr, "/", "/");
    const std::string home = HomeFolder();
    if (!home.empty())
        AddFolder(nullptr, FolderName(home), home);
    volumes = ShownVolumes(home);
    for (const TMountedVolume& volume : volumes)
        AddVolume(volume, nullptr);
}

void TRzDirectoryTree::AddVolume(const TMountedVolume& volume, TTreeNode* Sibling)
{
    const std::string label = VolumeLabel(volume);
    const std::string caption = label.empty() ? FolderName(volume.MountPoint) : label;
    TTreeNode* node = Sibling ? InsertBefore(Sibling, caption) : AddChild(nullptr, caption);
    Attach(node, volume.MountPoint);
    // A medium that may be taken out is not read before the user opens it.
    if (IsRemovableVolume(volume) || HasSubfolder(volume.MountPoint, false))
        AddChild(node, Placeholder);
}

void TRzDirectoryTree::UpdateDrives()
{
    const std::vector<TMountedVolume> now = ShownVolumes(HomeFolder());
    const auto mounted = [](const std::vector<TMountedVolume>& list, const TMountedVolume& volume) {
        return std::any_of(list.begin(), list.end(),
                           [&](const TMountedVolume& v) { return v.MountPoint == volume.MountPoint; });
    };
    // The volume nodes follow "/" and home, in the order of volumes.
    const int first = Count() - static_cast<int>(volumes.size());
    for (int i = static_cast<int>(volumes.size()) - 1; i >= 0; --i) {
        if (!mounted(now, volumes[i])) {
            Delete(Item(first + i));
            volumes.erase(volumes.begin() + i);
        }
    }
    for (const TMountedVolume& volume : now) {
        if (mounted(volumes, volume))
            continue;
        const auto after = std::find_if(volumes.begin(), volumes.end(), [&](const TMountedVolume& v) {
            return v.MountPoint > volume.MountPoint;
        });
        const int index = static_cast<int>(after - volumes.begin());
        AddVolume(volume, after == volumes.end() ? nullptr : Item(first + index));
        volumes.insert(volumes.begin() + index, volume);
    }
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
    // The top node of the longest path that starts shown; "/" starts every one.
    TTreeNode* node = Item(0);
    for (int i = 1; i < Count(); ++i) {
        const std::string& top = FolderOf(Item(i))->FullPath;
        if (shown.starts_with(top) && top.size() > FolderOf(node)->FullPath.size())
            node = Item(i);
    }
    LoadChildrenOnce(node);
    for (std::size_t end = shown.find('/', FolderOf(node)->FullPath.size()); end != std::string::npos;
         end = shown.find('/', end + 1)) {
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
    return TRzCustomTreeView::CanExpand(Node);
}

TTreeNode* TRzDirectoryTree::AddFolder(TTreeNode* Parent, const std::string& Name,
                                       const std::string& FullPath)
{
    TTreeNode* node = Attach(AddChild(Parent, Name), FullPath);
    if (HasSubfolder(FullPath, false))
        AddChild(node, Placeholder);
    return node;
}

TTreeNode* TRzDirectoryTree::Attach(TTreeNode* node, const std::string& FullPath)
{
    folders.push_back(std::make_unique<TFolderInfo>(TFolderInfo{FullPath, false}));
    node->SetData(folders.back().get());
    return node;
}

void TRzDirectoryTree::LoadChildrenOnce(TTreeNode* Node)
{
    TFolderInfo& folder = *FolderOf(Node);
    if (folder.ChildrenLoaded)
        return;
    std::vector<std::string> names = FindSubfolders(folder.FullPath, false);
    DeleteChildren(Node);
    folder.ChildrenLoaded = true;
    std::sort(names.begin(), names.end(), ShownBefore);
    for (const std::string& name : names)
        AddFolder(Node, name, folder.FullPath + name + '/');
}
