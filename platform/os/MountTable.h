#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A file system mounted on the machine, as the system's mount table lists it.
struct TMountedVolume
{
    // The device or the remote share it comes from ("/dev/sdb1", "server:/music").
    std::string Source;
    std::string MountPoint;
    std::string Type;
};

// The entries of a mount table in the kernel's format (a line a mount: source, mount point, type,
// options and two numbers, blanks in names written as "\040"), in the table's order.
std::vector<TMountedVolume> ParseMountTable(std::string_view text);
// The machine's mounts, from the table at MountTablePath.
std::vector<TMountedVolume> MountedVolumes();
// The kernel's table of this process's mounts; tests put a table of their own in its place.
const std::string& MountTablePath();
void SetMountTablePath(std::string_view path);

// A file system a user keeps files on, as a drive would be elsewhere: one on a device, or on a
// network share. The pseudo file systems of the kernel, memory-backed ones and the root "/" are not.
bool IsUserVolume(const TMountedVolume& volume);
bool IsNetworkVolume(const TMountedVolume& volume);
// A volume on a medium that may be taken out (a stick, a card, a disc), which is not read until
// the user opens it: its device says so, or its file system is one such media come with (FAT,
// exFAT, a disc's).
bool IsRemovableVolume(const TMountedVolume& volume);
// A volume on a disc (CD, DVD, Blu-ray), by its file system.
bool IsOpticalVolume(const TMountedVolume& volume);
// A file system kept in memory, gone when the machine stops.
bool IsMemoryVolume(const TMountedVolume& volume);
// The machine a network volume is served from, as its source names it ("fileserver" for
// "fileserver:/music", "//fileserver/music", "user@fileserver:/music" or
// "https://fileserver/music"); empty for any other volume.
std::string NetworkServer(const TMountedVolume& volume);
// The label the volume was formatted with; empty when it has none.
std::string VolumeLabel(const TMountedVolume& volume);

// Calls changed from the event loop whenever a file system is mounted or unmounted.
class TMountWatcher
{
public:
    explicit TMountWatcher(std::function<void()> changed);
    ~TMountWatcher();
    TMountWatcher(const TMountWatcher&) = delete;
    TMountWatcher& operator=(const TMountWatcher&) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};
