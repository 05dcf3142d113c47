// Reading the kernel's mount table and telling the volumes a user keeps files on.

#include "platform/os/MountTable.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Keeps the order of the table, so a whole parse can be compared with one list.
std::vector<std::string> MountPoints(const std::vector<TMountedVolume>& volumes)
{
    std::vector<std::string> points;
    for (const TMountedVolume& volume : volumes)
        points.push_back(volume.MountPoint);
    return points;
}

} // namespace

// The doubled backslashes reach the parser as single ones, followed by three octal digits: 040 is
// 32, a space; 134 is 92, a backslash; 011 is 9, a tab. The empty line and the line with a single
// field give no volume, so five lines make three.
TEST(MountTable, ReadsEachLineWithItsEscapedCharacters)
{
    const std::vector<TMountedVolume> volumes =
        ParseMountTable("/dev/vda / ext4 rw,relatime 0 0\n"
                        "/dev/sdb1 /media/me/My\\040Stick vfat rw,nosuid 0 0\n"
                        "\n"
                        "fileserver:/music /mnt/back\\134slash\\011tab nfs4 rw 0 0\n"
                        "truncated\n");
    // Stops the test on a wrong count, since the checks below index up to 2.
    ASSERT_EQ(volumes.size(), 3U);
    EXPECT_EQ(MountPoints(volumes),
              (std::vector<std::string>{"/", "/media/me/My Stick", "/mnt/back\\slash\ttab"}));
    EXPECT_EQ(volumes[1].Source, "/dev/sdb1");
    EXPECT_EQ(volumes[1].Type, "vfat");
    EXPECT_EQ(volumes[2].Source, "fileserver:/music");
    EXPECT_EQ(volumes[2].Type, "nfs4");
}

// The root is on a device like the stick, so its mount point is what rules it out. The server's
// name is cut out of several forms of source: between the slashes of //server/share, before the
// colon of server:/music, between the at sign and the colon of me@host:, and the host part of a
// web address.
TEST(MountTable, UserVolumesAreOnADeviceOrAShareButNotTheRoot)
{
    struct Case
    {
        TMountedVolume volume;
        bool user;
        bool network;
        std::string server;
    };
    for (const Case& c : {Case{{"/dev/sdb1", "/media/stick", "vfat"}, true, false, ""},
                          Case{{"//server/share", "/mnt/share", "cifs"}, true, true, "server"},
                          Case{{"server:/music", "/mnt/music", "nfs"}, true, true, "server"},
                          Case{{"me@host:", "/mnt/host", "fuse.sshfs"}, true, true, "host"},
                          Case{{"https://dav.example/files", "/mnt/dav", "davfs"}, true, true, "dav.example"},
                          Case{{"/dev/vda", "/", "ext4"}, false, false, ""},
                          Case{{"tmpfs", "/run", "tmpfs"}, false, false, ""},
                          Case{{"proc", "/proc", "proc"}, false, false, ""},
                          Case{{"cgroup", "/sys/fs/cgroup/cpu", "cgroup"}, false, false, ""}}) {
        // All cases share these checks, so the mount point in the message tells which one failed.
        EXPECT_EQ(IsUserVolume(c.volume), c.user) << c.volume.MountPoint;
        EXPECT_EQ(IsNetworkVolume(c.volume), c.network) << c.volume.MountPoint;
        EXPECT_EQ(NetworkServer(c.volume), c.server) << c.volume.MountPoint;
    }
}

// Discs count as removable too, while a stick or card is removable without being optical. The two
// memory cases have different sources, tmpfs and none, so it is the type that decides.
TEST(MountTable, TellsDiscsRemovableMediaAndMemoryByTheirFileSystem)
{
    struct Case
    {
        TMountedVolume volume;
        bool optical;
        bool removable;
        bool memory;
    };
    // No such devices here, so only the file system can tell.
    for (const Case& c : {Case{{"/dev/nosuch0", "/media/disc", "iso9660"}, true, true, false},
                          Case{{"/dev/nosuch0", "/media/dvd", "udf"}, true, true, false},
                          Case{{"/dev/nosuch1", "/media/stick", "vfat"}, false, true, false},
                          Case{{"/dev/nosuch1", "/media/card", "exfat"}, false, true, false},
                          Case{{"/dev/nosuch1", "/media/floppy", "msdos"}, false, true, false},
                          Case{{"/dev/nosuch2", "/media/disk", "ext4"}, false, false, false},
                          Case{{"tmpfs", "/tmp", "tmpfs"}, false, false, true},
                          Case{{"none", "/mnt/ram", "ramfs"}, false, false, true},
                          Case{{"server:/music", "/mnt/music", "nfs"}, false, false, false}}) {
        EXPECT_EQ(IsOpticalVolume(c.volume), c.optical) << c.volume.Type;
        EXPECT_EQ(IsRemovableVolume(c.volume), c.removable) << c.volume.Type;
        EXPECT_EQ(IsMemoryVolume(c.volume), c.memory) << c.volume.Type;
    }
}
