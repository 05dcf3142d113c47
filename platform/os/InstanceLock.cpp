#include "platform/os/InstanceLock.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A private folder is named this prefix and the six letters or digits that mkdtemp puts in place of
// its Xs.
constexpr std::string_view PrivatePrefix = "fretscript-";
constexpr std::size_t PrivateSuffixSize = 6;
// The private folder's lock file while it is being made: it takes its name only once it is held, so
// that a start looking for the folders of instances that are gone never finds a new one's free.
constexpr const char* NewLockFileName = ".fretscript.lock.new";

bool IsPrivateFolderName(std::string_view name)
{
    return name.size() == PrivatePrefix.size() + PrivateSuffixSize && name.starts_with(PrivatePrefix) &&
           std::all_of(name.begin() + PrivatePrefix.size(), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// The system's temporary folder ending with '/', empty when there is none.
std::string SystemTempFolder()
{
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    return error ? std::string() : (folder / "").string();
}

// The names of the private folders in parent, sorted.
std::vector<std::string> PrivateFolderNames(const std::string& parent)
{
    std::vector<std::string> names;
    DIR* listing = ::opendir(parent.c_str());
    if (!listing)
        return names;
    while (const dirent* entry = ::readdir(listing))
        if (IsPrivateFolderName(entry->d_name))
            names.emplace_back(entry->d_name);
    ::closedir(listing);
    std::sort(names.begin(), names.end());
    return names;
}

// Whether the lock file open at descriptor names programFolder as the folder of the instance that
// made it. The whole file is the name: the file takes its lock file name only once it is written.
bool NamesProgramFolder(int descriptor, const std::string& programFolder)
{
    // One byte more than the name, so that a longer one does not pass for it.
    std::string named(programFolder.size() + 1, '\0');
    const ssize_t got = ::pread(descriptor, named.data(), named.size(), 0);
    return got == ssize_t(programFolder.size()) && named.compare(0, std::size_t(got), programFolder) == 0;
}

// Takes the lock of the private folder at path (ending with '/') when the folder is this user's,
// was made by an instance of programFolder and no process holds its lock any more; the descriptor
// that holds it, or -1.
int TakeLockOfEndedInstance(const std::string& path, const std::string& programFolder)
{
    struct stat folder
    {
    };
    // Without the trailing '/', which would follow a link planted in a shared temporary folder.
    const std::string name = path.substr(0, path.size() - 1);
    if (::lstat(name.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode) || folder.st_uid != ::geteuid())
        return -1;
    const std::string lock = path + TInstanceLock::LockFileName;
    const int descriptor = ::open(lock.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return -1;
    // Another program folder's instances share the temporary folder: what they left is theirs to
    // offer, and is not even locked here, so that one of them starting meanwhile finds it free.
    if (!NamesProgramFolder(descriptor, programFolder)) {
        ::close(descriptor);
        return -1;
    }
    // An instance closing removes its folder, lock file first, and only then lets the lock go: a lock
    // taken from a file that has lost its name belongs to a folder that is gone or going.
    struct stat held
    {
    };
    struct stat named
    {
    };
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0 || ::fstat(descriptor, &held) != 0 ||
        !S_ISREG(held.st_mode) || ::stat(lock.c_str(), &named) != 0 || held.st_ino != named.st_ino ||
        held.st_dev != named.st_dev) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

} // namespace

TInstanceLock::TInstanceLock(std::string folder, std::string privateParent)
    : folder(std::move(folder)),
      privateParent(privateParent.empty() ? SystemTempFolder() : std::move(privateParent))
{
    descriptor = ::open((this->folder + LockFileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        owned = true;
        return;
    }
    // flock belongs to the open file, not to the process, so a second lock object of the same
    // process is refused as a second process would be.
    owned = ::flock(descriptor, LOCK_EX | LOCK_NB) == 0;
}

TInstanceLock::~TInstanceLock()
{
    // The folder goes while its lock is still held, so no start takes it for one left behind.
    if (!privateFolder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(privateFolder, ignored);
    }
    if (privateDescriptor >= 0) {
        ::close(privateDescriptor);
    }
    if (descriptor >= 0) {
        ::close(descriptor);
    }
}

std::string TInstanceLock::MakePrivateFolder(const std::string& parent)
{
    std::string pattern = parent + std::string(PrivatePrefix) + std::string(PrivateSuffixSize, 'X');
    if (parent.empty() || ::mkdtemp(pattern.data()) == nullptr) {
        return {};
    }
    const std::string made = pattern + "/";
    const std::string newLock = made + NewLockFileName;
    const int lock = ::open(newLock.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    // Without its lock the folder still serves; only a start after this instance was killed cannot
    // tell that it is left behind. The lock file names the program folder, so that only a later
    // start of this folder takes what this instance leaves.
    if (lock >= 0 && ::write(lock, folder.data(), folder.size()) == ssize_t(folder.size()) &&
        ::flock(lock, LOCK_EX | LOCK_NB) == 0 &&
        ::rename(newLock.c_str(), (made + LockFileName).c_str()) == 0) {
        privateDescriptor = lock;
    } else if (lock >= 0) {
        ::close(lock);
    }
    return made;
}

std::string TInstanceLock::TempFolder()
{
    if (owned) {
        return folder + "tmp/";
    }
    if (privateFolder.empty()) {
        privateFolder = MakePrivateFolder(privateParent);
    }
    if (privateFolder.empty()) {
        // No system temporary folder: a folder of this instance beside the owner's files.
        privateFolder = MakePrivateFolder(folder + "tmp/");
    }
    // Where none can be made, a folder that is not there: the files of this instance then fail to
    // be written rather than take the owner's place.
    return privateFolder.empty() ? folder + "tmp/" + std::string(PrivatePrefix) + "none/" : privateFolder;
}

std::vector<std::unique_ptr<TOrphanFolder>> TInstanceLock::TakeOrphanFolders()
{
    std::vector<std::unique_ptr<TOrphanFolder>> orphans;
    for (const std::string& parent : {privateParent, folder + "tmp/"}) {
        if (parent.empty()) {
            continue;
        }
        for (const std::string& name : PrivateFolderNames(parent)) {
            // This instance's own folder is refused too: its lock is held through another open file.
            const std::string path = parent + name + "/";
            if (const int lock = TakeLockOfEndedInstance(path, folder); lock >= 0) {
                orphans.push_back(std::make_unique<TOrphanFolder>(path, lock));
            }
        }
    }
    return orphans;
}

TOrphanFolder::~TOrphanFolder()
{
    ::close(descriptor);
}

void TOrphanFolder::Remove()
{
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}
