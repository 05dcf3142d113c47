/*
 * Reads the kernel's mount table into a list of volumes and tells what kind each one is. The text
 * comes from a path that can be replaced, is split into lines and fields, and is unescaped; the
 * questions then work on a volume's source, mount point and type, and those on removable media and
 * labels also look into /sys and /dev. The watcher stands apart: it follows the process's own
 * table whatever path is set, and its callback carries no list, so the table must be read again to
 * see what changed.
 */
#include "platform/os/MountTable.h"

#include "platform/ui/Reporting.h"

#include <QSocketNotifier>
#include <algorithm>
#include <cctype>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <sstream>
#include <unistd.h>

namespace {

std::string& TablePath()
{
    static std::string path = "/proc/self/mounts";
    return path;
}

// The whole text of a file; the kernel's files tell no size, so it is read to its end.
std::string TextOf(const std::string& path)
{
    // A file that cannot be opened gives an empty text rather than an error; IsRemovableVolume
    // relies on this to pass from a partition's folder to its disk's.
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Names come with the characters that would break their line as a backslash and a code: three
// octal digits in the mount table ("\040" for a blank), "x" and two hexadecimal digits in the
// device links ("\x20").
std::string Unescaped(const std::string& field)
{
    std::string text;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // For a backslash at the very end the start equals the size, which substr allows: the code
        // is empty and the backslash is kept as it stands.
        const std::string code = field.substr(i + 1, 3);
        const bool octal = field[i] == '\\' && code.size() == 3 &&
                           std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '7'; });
        const bool hex = field[i] == '\\' && code.size() == 3 && code[0] == 'x' &&
                         std::all_of(code.begin() + 1, code.end(), [](char c) {
                             return std::isxdigit(static_cast<unsigned char>(c)) != 0;
                         });
        if (octal || hex) {
            // "\040" gives 4 * 8 = 32 and "\x20" gives 2 * 16 = 32, both a blank. The three
            // characters of the code are then skipped, and the loop's own step passes the
            // backslash.
            text += static_cast<char>(std::stoi(hex ? code.substr(1) : code, nullptr, hex ? 16 : 8));
            i += 3;
        } else {
            text += field[i];
        }
    }
    return text;
}

bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

bool TypeAmong(const TMountedVolume& volume, std::initializer_list<std::string_view> types)
{
    // The whole type must match, so "nfs" does not cover "nfs4" and variants are listed one by
    // one.
    return std::find(types.begin(), types.end(), volume.Type) != types.end();
}

// The entry of /sys/class/block for the device the volume is on; empty when it has none.
std::string BlockDeviceName(const TMountedVolume& volume)
{
    std::error_code error;
    // Resolving links turns a source such as one under /dev/mapper into the kernel's own device
    // name, the one /sys/class/block uses.
    const std::filesystem::path device = std::filesystem::canonical(volume.Source, error);
    return error || !StartsWith(device.string(), "/dev/") ? std::string() : device.filename().string();
}

} // namespace

std::vector<TMountedVolume> ParseMountTable(std::string_view text)
{
    std::vector<TMountedVolume> volumes;
    std::istringstream lines{std::string(text)};
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        TMountedVolume volume;
        // The fields are split while still escaped: a blank inside a mount point would otherwise
        // end its field early. A line with fewer than three fields is left out.
        if (fields >> volume.Source >> volume.MountPoint >> volume.Type)
            volumes.push_back(
                {Unescaped(volume.Source), Unescaped(volume.MountPoint), Unescaped(volume.Type)});
    }
    return volumes;
}

std::vector<TMountedVolume> MountedVolumes()
{
    return ParseMountTable(TextOf(TablePath()));
}

const std::string& MountTablePath()
{
    return TablePath();
}

void SetMountTablePath(std::string_view path)
{
    TablePath() = path;
}

bool IsNetworkVolume(const TMountedVolume& volume)
{
    return TypeAmong(volume, {"nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "afs", "fuse.sshfs",
                              "fuse.davfs2", "davfs"});
}

std::string NetworkServer(const TMountedVolume& volume)
{
    if (!IsNetworkVolume(volume))
        return {};
    std::string_view source = volume.Source;
    if (const std::size_t scheme = source.find("://"); scheme != std::string_view::npos)
        source.remove_prefix(scheme + 3);
    else if (StartsWith(source, "//"))
        source.remove_prefix(2);
    if (const std::size_t user = source.find('@'); user != std::string_view::npos)
        source.remove_prefix(user + 1);
    // A colon or a slash ends the server: "nas:/music" and "//nas/music" both give "nas".
    return std::string(source.substr(0, source.find_first_of(":/")));
}

bool IsUserVolume(const TMountedVolume& volume)
{
    // Network sources do not start with /dev/, so they are asked for separately; kernel file
    // systems such as proc match neither test.
    return volume.MountPoint != "/" && (StartsWith(volume.Source, "/dev/") || IsNetworkVolume(volume));
}

bool IsOpticalVolume(const TMountedVolume& volume)
{
    return TypeAmong(volume, {"iso9660", "udf"});
}

bool IsMemoryVolume(const TMountedVolume& volume)
{
    return TypeAmong(volume, {"tmpfs", "ramfs"});
}

bool IsRemovableVolume(const TMountedVolume& volume)
{
    // These types settle the answer by themselves, without the kernel's flag for the disk.
    if (IsOpticalVolume(volume) || TypeAmong(volume, {"vfat", "exfat", "msdos"}))
        return true;
    const std::string name = BlockDeviceName(volume);
    if (name.empty())
        return false;
    // A partition tells it through the disk it belongs to, one folder up.
    std::error_code error;
    const std::filesystem::path entry = std::filesystem::canonical("/sys/class/block/" + name, error);
    if (error)
        return false;
    // The first folder with a flag decides. For sdb1 its own folder has none, so the one of sdb
    // answers; for the whole disk sdb its own flag does, and the parent is not asked.
    for (const std::filesystem::path& folder : {entry, entry.parent_path()}) {
        const std::string flag = TextOf((folder / "removable").string());
        if (!flag.empty())
            return flag.front() == '1';
    }
    return false;
}

std::string VolumeLabel(const TMountedVolume& volume)
{
    const std::string name = BlockDeviceName(volume);
    std::error_code error;
    if (name.empty() || !std::filesystem::is_directory("/dev/disk/by-label", error))
        return {};
    for (const auto& link : std::filesystem::directory_iterator("/dev/disk/by-label", error)) {
        // The link's name is the label and its target the device. A link that does not resolve
        // gives an empty name, which cannot match since name is not empty here.
        if (std::filesystem::canonical(link.path(), error).filename() == name)
            return Unescaped(link.path().filename().string());
    }
    return {};
}

// The kernel marks the mount table as changed with an urgent-data condition on any open copy of it.
struct TMountWatcher::Impl
{
    int file = -1;
    std::unique_ptr<QSocketNotifier> notifier;
};

TMountWatcher::TMountWatcher(std::function<void()> changed) : impl(std::make_unique<Impl>())
{
    // When this fails the object still exists, but without a notifier it never calls back.
    impl->file = open("/proc/self/mounts", O_RDONLY | O_CLOEXEC);
    if (impl->file < 0)
        return;
    impl->notifier = std::make_unique<QSocketNotifier>(impl->file, QSocketNotifier::Exception);
    QObject::connect(impl->notifier.get(), &QSocketNotifier::activated,
                     Reporting([changed = std::move(changed)] { changed(); }));
}

TMountWatcher::~TMountWatcher()
{
    // The notifier goes before the descriptor is closed, so that it never watches a number that is
    // closed or already reused.
    impl->notifier.reset();
    if (impl->file >= 0)
        close(impl->file);
}
