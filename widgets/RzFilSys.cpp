#include "widgets/RzFilSys.h"

#include "platform/os/FileFind.h"
#include "platform/os/Paths.h"
#include "platform/os/Process.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FileCtrl.h"
#include "platform/ui/FileIcons.h"
#include "platform/ui/Forms.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fnmatch.h>
#include <map>
#include <sys/stat.h>
#include <system_error>
#include <utility>

namespace {

constexpr const char* Placeholder = ":";

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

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

// The home folder as the tree keeps it; none when it is the root, which the tree shows anyway.
std::string HomeTreeFolder()
{
    const std::string path = TreePath(HomeFolder());
    return path == "/" ? std::string() : path;
}

// The last name of a folder path ending in "/"; "/" for the root.
std::string FolderName(const std::string& path)
{
    if (path == "/")
        return path;
    const std::string trimmed = path.substr(0, path.size() - 1);
    return trimmed.substr(trimmed.rfind('/') + 1);
}

// The volumes that get a top node of their own, each once, in the order of their paths, of the
// mounted ones with their mount points as the tree keeps paths.
std::vector<TMountedVolume> OwnVolumes(const std::vector<TMountedVolume>& mounted, const std::string& home)
{
    std::vector<TMountedVolume> shown;
    for (const TMountedVolume& volume : mounted) {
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

// The folder with the volume it is on: the mounted one whose mount point is the longest start of
// it, the last of those mounted over each other. Without one, the volume has no source and no type.
TMountedVolume Holding(const std::string& folder, const std::vector<TMountedVolume>& mounted)
{
    TMountedVolume holder{{}, folder, {}};
    std::size_t longest = 0;
    for (const TMountedVolume& volume : mounted) {
        if (!volume.MountPoint.empty() && folder.starts_with(volume.MountPoint) &&
            volume.MountPoint.size() >= longest) {
            holder = {volume.Source, folder, volume.Type};
            longest = volume.MountPoint.size();
        }
    }
    return holder;
}

TDriveType DriveTypeOf(const TMountedVolume& volume)
{
    if (volume.Type.empty())
        return dtUnknown;
    if (IsNetworkVolume(volume))
        return dtNetwork;
    if (IsOpticalVolume(volume))
        return dtCDROM;
    if (IsRemovableVolume(volume))
        return dtFloppy;
    if (IsMemoryVolume(volume))
        return dtRAM;
    return dtFixed;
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

// The components of type T that share self's owner, in the owner's order.
template <class T> std::vector<T*> OwnedAlongside(const TComponent* self)
{
    std::vector<T*> found;
    const TComponent* owner = self->Owner();
    for (int i = 0; owner && i < owner->ComponentCount(); ++i) {
        // self is still being built: its own type cannot be asked yet.
        if (owner->Components(i) == self)
            continue;
        if (T* component = dynamic_cast<T*>(owner->Components(i)))
            found.push_back(component);
    }
    return found;
}

// A folder tree and a file list placed on the same owner work together: the tree takes the first
// of the lists when it has none yet.
void LinkFirstUnlinked(const std::vector<TRzFileListBox*>& lists, TRzDirectoryTree* tree)
{
    // A list that follows another tree already stays with it: a list answers to one tree only.
    for (TRzFileListBox* list : lists) {
        if (!tree->FileList() && !list->DirectoryTree())
            tree->SetFileList(list);
    }
}

} // namespace

TRzDirectoryTree::TRzDirectoryTree(TComponent* AOwner)
    : TRzCustomTreeView(AOwner), mountWatcher([this] {
          UpdateDrives();
          Change(Selected());
      })
{
    SetBounds(0, 0, 250, 150);
    SetHideSelection(false);
    UpdateDrives();
    LinkFirstUnlinked(OwnedAlongside<TRzFileListBox>(this), this);
}

TRzDirectoryTree::~TRzDirectoryTree()
{
    SetFileList(nullptr);
}

void TRzDirectoryTree::SetFileList(TRzFileListBox* value)
{
    if (fileList)
        fileList->LinkDirectoryTree(nullptr);
    fileList = value;
    if (fileList)
        fileList->LinkDirectoryTree(this);
}

void TRzDirectoryTree::SetDirLabel(TLabel* value)
{
    dirLabel = value;
    FreeNotification(dirLabel);
    UpdateDirLabel();
}

void TRzDirectoryTree::Notification(TComponent* AComponent)
{
    if (AComponent == dirLabel)
        dirLabel = nullptr;
    TRzCustomTreeView::Notification(AComponent);
}

void TRzDirectoryTree::UpdateDirLabel()
{
    if (!dirLabel)
        return;
    TCanvas canvas;
    canvas.Font() = dirLabel->Font();
    dirLabel->SetCaption(
        MinimizeName(GetDirectory(), canvas, dirLabel->AutoSize() ? Width() : dirLabel->Width()));
}

std::string TRzDirectoryTree::Drive() const
{
    const TTreeNode* node = Selected();
    if (!node)
        return {};
    while (node->Parent())
        node = node->Parent();
    return FolderOf(node)->FullPath;
}

void TRzDirectoryTree::SetOpenCurrentDir(bool value)
{
    openCurrentDir = value;
    if (!value || Selected())
        return;
    // A current folder on a drive whose kind does not show leaves the tree without a selection.
    std::error_code error;
    SelectFolder(std::filesystem::current_path(error).string());
}

void TRzDirectoryTree::Change(TTreeNode* Node)
{
    const std::string before = std::exchange(driveBeforeChange, Drive());
    if (driveBeforeChange != before && OnDriveChange)
        OnDriveChange(this);
    if (fileList && Node)
        fileList->SetDirectory(GetDirectory());
    UpdateDirLabel();
    TRzCustomTreeView::Change(Node);
}

std::vector<TRzDirectoryTree::TTopFolder> TRzDirectoryTree::TopFolders() const
{
    std::vector<TMountedVolume> mounted = MountedVolumes();
    for (TMountedVolume& volume : mounted)
        volume.MountPoint = TreePath(volume.MountPoint);
    const std::string home = HomeTreeFolder();
    std::vector<TTopFolder> shown;
    const auto show = [&](const TMountedVolume& volume, bool own) {
        if (driveTypes & DriveTypeBit(DriveTypeOf(volume)))
            shown.push_back({volume, own});
    };
    show(Holding("/", mounted), false);
    if (!home.empty())
        show(Holding(home, mounted), false);
    for (const TMountedVolume& volume : OwnVolumes(mounted, home))
        show(volume, true);
    return shown;
}

std::string TRzDirectoryTree::VolumeCaption(const TMountedVolume& volume) const
{
    const std::string label = VolumeLabel(volume);
    const std::string name = label.empty() ? FolderName(volume.MountPoint) : label;
    std::string server = Lower(NetworkServer(volume));
    if (server.empty() || networkVolumeFormat == nvfVolumeOnly)
        return name;
    if (networkVolumeFormat == nvfUNC)
        return volume.Source;
    server[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(server[0])));
    return name + " on '" + server + "'";
}

void TRzDirectoryTree::SetNetworkVolumeFormat(TNetworkVolumeFormat value)
{
    if (StoreChanged(networkVolumeFormat, value))
        Refresh();
}

void TRzDirectoryTree::SetShowHiddenDirs(bool value)
{
    if (StoreChanged(showHiddenDirs, value))
        Refresh();
}

void TRzDirectoryTree::SetDriveTypes(TDriveTypes value)
{
    if (StoreChanged(driveTypes, value))
        UpdateDrives();
}

void TRzDirectoryTree::Refresh()
{
    const std::string selected = GetDirectory();
    ClearNodes();
    folders.clear();
    tops.clear();
    UpdateDrives();
    // The folder's volume may have gone meanwhile, leaving it below no top node shown: then
    // nothing stays selected.
    SelectFolder(selected);
}

void TRzDirectoryTree::AddTop(const TTopFolder& top, TTreeNode* Sibling)
{
    const std::string& path = top.Volume.MountPoint;
    const std::string caption = top.OwnVolume ? VolumeCaption(top.Volume) : FolderName(path);
    TTreeNode* node = Sibling ? InsertBefore(Sibling, caption) : AddChild(nullptr, caption);
    Attach(node, path);
    // A medium that may be taken out is not read before the user opens it.
    if (IsRemovableVolume(top.Volume) || HasSubfolder(path, showHiddenDirs))
        AddChild(node, Placeholder);
}

void TRzDirectoryTree::UpdateDrives()
{
    const std::vector<TTopFolder> now = TopFolders();
    const auto samePlace = [](const TTopFolder& a, const TTopFolder& b) {
        return a.Volume.MountPoint == b.Volume.MountPoint;
    };
    for (int i = static_cast<int>(tops.size()) - 1; i >= 0; --i) {
        const TTopFolder& top = tops[static_cast<std::size_t>(i)];
        if (std::none_of(now.begin(), now.end(), [&](const TTopFolder& t) { return samePlace(t, top); })) {
            Delete(Item(i));
            tops.erase(tops.begin() + i);
        }
    }
    // What is left keeps the order of now: each new folder goes before the first one left after it.
    std::size_t at = 0;
    for (const TTopFolder& top : now) {
        if (at < tops.size() && samePlace(tops[at], top)) {
            ++at;
            continue;
        }
        AddTop(top, at < tops.size() ? Item(static_cast<int>(at)) : nullptr);
        tops.insert(tops.begin() + static_cast<std::ptrdiff_t>(at), top);
        ++at;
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
    if (!SelectFolder(path))
        throw EInOutError("The " + path + " directory does not exist");
}

bool TRzDirectoryTree::SelectFolder(const std::string& path)
{
    const std::string shown = ShownFolder(path);
    const TFolderInfo* selected = SelectedFolder();
    if (shown.empty() || (selected && selected->FullPath == shown))
        return true;
    // The top node of the longest path that starts shown; none when the kind of drive that holds it
    // does not show.
    TTreeNode* node = nullptr;
    for (int i = 0; i < Count(); ++i) {
        const std::string& top = FolderOf(Item(i))->FullPath;
        if (shown.starts_with(top) && (!node || top.size() > FolderOf(node)->FullPath.size()))
            node = Item(i);
    }
    if (!node)
        return false;
    LoadChildrenOnce(node);
    for (std::size_t end = shown.find('/', FolderOf(node)->FullPath.size()); end != std::string::npos;
         end = shown.find('/', end + 1)) {
        node = ChildFolder(node, shown.substr(0, end + 1));
        if (!node)
            return true;
        LoadChildrenOnce(node);
    }
    SetSelected(node);
    return true;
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
    if (HasSubfolder(FullPath, showHiddenDirs))
        AddChild(node, Placeholder);
    return node;
}

void TRzDirectoryTree::ResetNode(TTreeNode* Node)
{
    DeleteChildren(Node);
    FolderOf(Node)->ChildrenLoaded = false;
    if (HasSubfolder(FolderOf(Node)->FullPath, showHiddenDirs))
        AddChild(Node, Placeholder);
}

bool TRzDirectoryTree::CanEdit(TTreeNode* Node)
{
    return Node->Parent() && FolderOf(Node) && TRzCustomTreeView::CanEdit(Node);
}

namespace {
// Why name cannot be a folder's new name; empty when it can. Besides "/", which would move the
// folder elsewhere, the characters other systems refuse keep the folder's name usable there.
std::string RenameRefusal(const std::string& name)
{
    if (name.find_first_of("\\/:*?\"<>|") != std::string::npos)
        return "A directory name cannot contain any of the following characters:\n\\ / : * ? \" < > |";
    if (name.empty() || name == "." || name == "..")
        return "A directory cannot be named \"" + name + "\".";
    return {};
}
} // namespace

void TRzDirectoryTree::Edit(TTreeNode* Node, std::string& S)
{
    TRzCustomTreeView::Edit(Node, S);
    if (S == Node->Text())
        return;
    TFolderInfo& folder = *FolderOf(Node);
    const std::string from = folder.FullPath.substr(0, folder.FullPath.size() - 1);
    const std::string to = FolderOf(Node->Parent())->FullPath + S;
    std::string refusal = RenameRefusal(S);
    std::error_code error;
    // Renaming onto an empty folder would replace it without a word.
    if (refusal.empty() &&
        std::filesystem::symlink_status(to, error).type() != std::filesystem::file_type::not_found)
        refusal = "The directory " + from + " cannot be renamed to " + S + ": the name is taken.";
    if (refusal.empty()) {
        std::filesystem::rename(from, to, error);
        if (error)
            refusal = "The directory " + from + " cannot be renamed to " + S + ": " + error.message() + ".";
    }
    if (!refusal.empty()) {
        MessageDlg(refusal, mtError);
        S = Node->Text();
        return;
    }
    folder.FullPath = to + '/';
    Node->SetText(S);
    ResetNode(Node);
    if (Node == Selected())
        Change(Node);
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
    std::vector<std::string> names = FindSubfolders(folder.FullPath, showHiddenDirs);
    DeleteChildren(Node);
    folder.ChildrenLoaded = true;
    std::sort(names.begin(), names.end(), ShownBefore);
    for (const std::string& name : names)
        AddFolder(Node, name, folder.FullPath + name + '/');
}

namespace {

// Whether name matches a part of the mask.
bool MatchesMask(const std::string& name, const std::vector<std::string>& parts)
{
    return std::any_of(parts.begin(), parts.end(), [&](const std::string& part) {
        return part == "*.*" || ::fnmatch(part.c_str(), name.c_str(), FNM_CASEFOLD) == 0;
    });
}

std::vector<std::string> MaskParts(const std::string& mask)
{
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t end = mask.find(';'); from <= mask.size(); end = mask.find(';', from)) {
        if (end == std::string::npos)
            end = mask.size();
        if (end > from)
            parts.push_back(mask.substr(from, end - from));
        from = end + 1;
    }
    return parts;
}

// The bits of TFileType the entry has; ftNormal stands for none.
TFileType EntryAttributes(const std::filesystem::directory_entry& entry, bool folder)
{
    TFileType attributes = 0;
    if (entry.path().filename().string().starts_with('.'))
        attributes |= ftHidden;
    if (folder)
        attributes |= ftDirectory;
    std::error_code error;
    if ((entry.status(error).permissions() & std::filesystem::perms::owner_write) ==
        std::filesystem::perms::none)
        attributes |= ftReadOnly;
    return attributes;
}

// The picture of a file of that extension (lower-cased, with its dot), one for every such file
// while the program runs.
std::shared_ptr<const TBitmap> SharedIcon(const std::string& extension, const std::string& path)
{
    static std::map<std::string, std::shared_ptr<const TBitmap>> cache;
    std::shared_ptr<const TBitmap>& icon = cache[extension];
    if (!icon)
        icon = SmallFileIcon(path);
    return icon;
}

// The entries a folder may have before reading it shows the busy cursor.
constexpr std::size_t BusyAfter = 100;

// A double-clicked entry is opened once the toolkit is done with the click.
constexpr UINT WM_OPENENTRY = WM_USER + 1;

} // namespace

TRzFileListBox::TRzFileListBox(TComponent* AOwner) : TRzCustomListBox(AOwner)
{
    std::error_code error;
    directory = std::filesystem::current_path(error).string();
    UpdateItemHeight();
    Update();
    for (TRzDirectoryTree* tree : OwnedAlongside<TRzDirectoryTree>(this))
        LinkFirstUnlinked({this}, tree);
}

void TRzFileListBox::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    // Columns narrower than that could not show a single entry's column.
    if (Columns() > 0)
        AWidth = std::max(AWidth, 3);
    TRzCustomListBox::SetBounds(ALeft, ATop, AWidth, AHeight);
}

TRzFileListBox::~TRzFileListBox()
{
    if (directoryTree)
        directoryTree->SetFileList(nullptr);
}

void TRzFileListBox::SetDirectory(const std::string& value)
{
    namespace fs = std::filesystem;
    std::string folder = (fs::path(directory) / value).lexically_normal().string();
    if (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    if (folder == directory)
        return;
    directory = folder;
    Update();
}

void TRzFileListBox::SetMask(const std::string& value)
{
    if (StoreChanged(mask, value))
        Update();
}

void TRzFileListBox::SetFileType(TFileType value)
{
    if (StoreChanged(fileType, value))
        Update();
}

void TRzFileListBox::SetShowGlyphs(bool value)
{
    if (!StoreChanged(showGlyphs, value))
        return;
    UpdateItemHeight();
    if (value)
        Update();
    Invalidate();
}

void TRzFileListBox::SetShowLongNames(bool value)
{
    if (StoreChanged(showLongNames, value))
        Update();
}

void TRzFileListBox::FontChanged()
{
    UpdateItemHeight();
    Invalidate();
}

void TRzFileListBox::UpdateItemHeight()
{
    const int height = TextLineHeight(Font()) - 3;
    // Room for the 16-pixel pictures.
    SetItemHeight(showGlyphs ? std::max(height, 18) : height);
}

std::string TRzFileListBox::PathOf(const std::string& name) const
{
    return directory == "/" ? "/" + name : directory + "/" + name;
}

void TRzFileListBox::Update()
{
    namespace fs = std::filesystem;
    const std::vector<std::string> parts = MaskParts(mask);
    std::vector<TRzFileInfo> found;
    // A folder of many entries takes a while: the busy cursor shows from the 101st entry on, until
    // they are listed.
    const TCursor cursor = Screen->Cursor();
    std::error_code error;
    for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code typeError;
        const bool folder = it->is_directory(typeError);
        const TFileType attributes = EntryAttributes(*it, folder);
        // Hidden entries and folders only when asked for; of the rest, every file with ftNormal,
        // else those of a kind asked for.
        const TFileType special = attributes & (ftHidden | ftDirectory);
        if ((special & fileType) != special || !MatchesMask(name, parts))
            continue;
        if (!(fileType & ftNormal) && !(attributes & fileType))
            continue;
        TRzFileInfo info{name, folder, nullptr};
        if (showGlyphs) {
            const std::string extension = Lower(it->path().extension().string());
            info.Icon = folder || extension.empty()
                            ? std::shared_ptr<const TBitmap>(SmallFileIcon(PathOf(name)))
                            : SharedIcon(extension, PathOf(name));
        }
        found.push_back(std::move(info));
        if (found.size() == BusyAfter + 1)
            Screen->SetCursor(crHourGlass);
    }
    std::sort(found.begin(), found.end(), [](const TRzFileInfo& a, const TRzFileInfo& b) {
        return a.IsFolder != b.IsFolder ? a.IsFolder : ShownBefore(a.Name, b.Name);
    });
    ClearItems();
    entries = std::move(found);
    for (const TRzFileInfo& entry : entries)
        AddItem(entry.Name);
    Screen->SetCursor(cursor);
    if (OnChange)
        OnChange(this);
}

std::string TRzFileListBox::FileName() const
{
    // The entry's own name rather than the text the list shows, which a name that is no UTF-8
    // does not survive.
    const int index = ItemIndex();
    return index >= 0 ? FileInfo(index).Name : std::string();
}

void TRzFileListBox::SetFileName(const std::string& value)
{
    if (value == FileName())
        return;
    const auto at = std::find_if(entries.begin(), entries.end(),
                                 [&](const TRzFileInfo& entry) { return entry.Name == value; });
    SetItemIndex(at == entries.end() ? -1 : static_cast<int>(at - entries.begin()));
    if (OnChange)
        OnChange(this);
}

std::string TRzFileListBox::FilePath() const
{
    const std::string name = FileName();
    return name.empty() ? std::string() : PathOf(name);
}

void TRzFileListBox::ApplyFilePath(const std::string& path)
{
    namespace fs = std::filesystem;
    if (path.empty() || path == FilePath())
        return;
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (slash != std::string::npos) {
        const std::string folder =
            (fs::path(directory) / path.substr(0, slash + 1)).lexically_normal().string();
        if (directoryTree)
            directoryTree->SetDirectory(folder);
        else
            SetDirectory(folder);
    }
    if (name.find_first_of("*?") != std::string::npos) {
        SetMask(name);
        return;
    }
    if (name.empty())
        return;
    SetFileName(name);
    std::error_code error;
    if (!fs::exists(PathOf(name), error))
        throw EInOutError("The " + path + " file does not exist");
    if (FileName() != name) {
        SetMask(name);
        SetFileName(name);
    }
}

void TRzFileListBox::DblClick()
{
    TRzCustomListBox::DblClick();
    // The toolkit goes on with the double click once OnDblClick is done, selecting the entry under
    // the pointer: the folder entered waits until then, so that the list read anew stays without
    // a selection.
    PostMessage(Handle(), WM_OPENENTRY, 0, 0);
}

void TRzFileListBox::DefaultHandler(TMessage& Message)
{
    if (Message.Msg == WM_OPENENTRY)
        OpenSelected();
    else
        TRzCustomListBox::DefaultHandler(Message);
}

void TRzFileListBox::OpenSelected()
{
    const int index = ItemIndex();
    if (index < 0)
        return;
    const TRzFileInfo& entry = FileInfo(index);
    std::error_code error;
    if (entry.IsFolder && std::filesystem::is_directory(PathOf(entry.Name), error))
        ApplyFilePath(PathOf(entry.Name) + "/");
    else if (allowOpen) {
        // The desktop may refuse the file at once or once its opener found no program for it.
        const auto refused = [] { MessageDlg("Could not open file.", mtInformation); };
        if (!OpenDocument(PathOf(entry.Name), refused))
            refused();
    }
}

void TRzFileListBox::DefaultDrawItem(int Index, TRect Rect, TOwnerDrawState State)
{
    if (showGlyphs)
        Rect.Left += 24;
    TCanvas& canvas = Canvas();
    canvas.FillRect(Rect);
    const int offset = (Rect.Height() - canvas.TextHeight("Pp")) / 2;
    canvas.TextOut(Rect.Left + 2, Rect.Top + offset, Items(Index));
    if (!showGlyphs)
        return;
    // A selected entry shows its picture as the desktop shows it on a selection, made for this
    // drawing only.
    const std::unique_ptr<TBitmap> selected =
        (State & odSelected) ? SmallFileIcon(PathOf(FileInfo(Index).Name), true) : nullptr;
    const TBitmap* icon = selected ? selected.get() : FileInfo(Index).Icon.get();
    if (icon)
        canvas.Draw(Rect.Left - 20, Rect.Top + offset - 1, *icon);
}
