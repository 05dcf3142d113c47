#include "platform/os/InstanceLock.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

TInstanceLock::TInstanceLock(std::string folder) : folder(std::move(folder))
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
    if (!privateFolder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(privateFolder, ignored);
    }
    if (descriptor >= 0) {
        ::close(descriptor);
    }
}

std::string TInstanceLock::TempFolder()
{
    if (owned) {
        return folder + "tmp/";
    }
    if (privateFolder.empty()) {
        std::error_code error;
        std::string pattern = (std::filesystem::temp_directory_path(error) / "fretscript-XXXXXX").string();
        if (!error && ::mkdtemp(pattern.data()) != nullptr) {
            privateFolder = pattern + "/";
        } else {
            // No system temporary folder: a folder of this process beside the owner's files.
            privateFolder = folder + "tmp/instance-" + std::to_string(::getpid()) + "/";
            std::filesystem::create_directories(privateFolder, error);
        }
    }
    return privateFolder;
}
