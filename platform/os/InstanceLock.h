#pragma once

#include <string>

// The single-instance lock of a program folder. Several copies of the program may run from one
// folder, but its tmp/ folder (clipboard, automatic backup, recorded sample) and the running
// marker of the settings belong to one of them: the first, which holds the lock for as long as it
// runs. The lock is an advisory lock on a file of the folder, so it goes with the process: an
// instance that crashed leaves no stale lock behind.
//
// An instance that finds the lock taken works in a private temporary folder of its own instead,
// made on first use and removed with everything in it when the lock object goes.
class TInstanceLock
{
public:
    // Takes the lock of folder (which ends with '/'), or finds it held.
    explicit TInstanceLock(std::string folder);
    ~TInstanceLock();
    TInstanceLock(const TInstanceLock&) = delete;
    TInstanceLock& operator=(const TInstanceLock&) = delete;

    // True when this instance holds the lock: no other instance runs from the folder. A folder in
    // which no lock file can be made (read-only media) is owned by whoever starts there.
    bool Owned() const { return owned; }

    // The folder of this instance's temporary files, ending with '/': the program folder's tmp/
    // for the owner, the private folder for any other.
    std::string TempFolder();

    // The name of the lock file in the program folder.
    static constexpr const char* LockFileName = ".fretscript.lock";

private:
    std::string folder;
    std::string privateFolder;
    int descriptor = -1;
    bool owned = false;
};
