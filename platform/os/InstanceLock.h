#pragma once

#include <memory>
#include <string>
#include <vector>

class TOrphanFolder;

// The single-instance lock of a program folder. Several copies of the program may run from one
// folder, but its tmp/ folder (clipboard, automatic backup, recorded sample) and the running
// marker of the settings belong to one of them: the first, which holds the lock for as long as it
// runs. The lock is an advisory lock on a file of the folder, so it goes with the process: an
// instance that crashed leaves no stale lock behind.
//
// An instance that finds the lock taken works in a private temporary folder of its own instead,
// made on first use and removed with everything in it when the lock object goes. That folder holds
// a lock of its own for as long as its instance runs, so that a later start can tell the folder of
// an instance that was killed or crashed, with the backup of its score, from one still in use. Its
// lock file names the program folder: copies of other program folders share the system's
// temporary folder, and what one of them left is no other folder's to offer or remove.
class TInstanceLock
{
public:
    // Takes the lock of folder (which ends with '/'), or finds it held. Private folders are made in
    // privateParent (ending with '/'); empty for the system's temporary folder.
    explicit TInstanceLock(std::string folder, std::string privateParent = {});
    ~TInstanceLock();
    TInstanceLock(const TInstanceLock&) = delete;
    TInstanceLock& operator=(const TInstanceLock&) = delete;

    // True when this instance holds the lock: no other instance runs from the folder. A folder in
    // which no lock file can be made (read-only media) is owned by whoever starts there.
    bool Owned() const { return owned; }

    // The folder of this instance's temporary files, ending with '/': the program folder's tmp/
    // for the owner, the private folder for any other.
    std::string TempFolder();

    // The private folders that this user's instances of this program folder left behind when they
    // ended without removing them (killed or crashed), in the order of their names. Each is held by
    // this instance while its object lives, so that no other instance starting meanwhile takes it
    // too; a folder of a running instance, or one another instance holds, is not among them.
    std::vector<std::unique_ptr<TOrphanFolder>> TakeOrphanFolders();

    // The name of the lock file in the program folder and in a private folder.
    static constexpr const char* LockFileName = ".fretscript.lock";

private:
    std::string MakePrivateFolder(const std::string& parent);

    std::string folder;
    std::string privateParent;
    std::string privateFolder;
    int descriptor = -1;
    int privateDescriptor = -1;
    bool owned = false;
};

// The private folder of an instance that is gone, held by the instance that found it.
class TOrphanFolder
{
public:
    TOrphanFolder(std::string path, int descriptor) : path(std::move(path)), descriptor(descriptor) {}
    // Lets the folder go as it stands (unless removed): a later start finds it again.
    ~TOrphanFolder();
    TOrphanFolder(const TOrphanFolder&) = delete;
    TOrphanFolder& operator=(const TOrphanFolder&) = delete;

    // The folder, ending with '/'.
    const std::string& Path() const { return path; }
    // Removes the folder with everything in it.
    void Remove();

private:
    std::string path;
    int descriptor;
};
