#include "platform/os/FileBytes.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes the descriptor on every path out of a function.
class FileDescriptor
{
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return fd_; }
    // Closes now, reporting the error that a delayed write may only show at this point.
    bool Close()
    {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(std::size_t(written));
    }
    return true;
}

// A name beside the target that no other writer, in this process or another, is using.
std::string TemporaryNameFor(const std::string& path)
{
    static std::atomic<unsigned> counter{0};
    return path + ".~" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

bool IsReadableFile(const struct stat& info, std::size_t maxBytes)
{
    return S_ISREG(info.st_mode) && std::size_t(info.st_size) <= maxBytes;
}

} // namespace

ReadOutcome ReadFileBytes(std::string_view path, std::string& bytes, std::size_t maxBytes)
{
    bytes.clear();
    const std::string name(path);
    // Only a regular file is opened at all: opening a pipe waits for a writer that may never come,
    // and a device may never end or may act on being opened.
    struct stat info
    {
    };
    if (::stat(name.c_str(), &info) != 0)
        return errno == ENOENT ? ReadOutcome::Missing : ReadOutcome::Failed;
    if (!IsReadableFile(info, maxBytes))
        return ReadOutcome::Failed;
    // Another file may have taken the name since: the open must not wait even on a pipe or take a
    // terminal, and what was opened is checked again.
    const FileDescriptor file(::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (file.Get() < 0)
        return errno == ENOENT ? ReadOutcome::Missing : ReadOutcome::Failed;
    if (::fstat(file.Get(), &info) != 0 || !IsReadableFile(info, maxBytes))
        return ReadOutcome::Failed;
    bytes.resize(std::size_t(info.st_size));
    std::size_t done = 0;
    // The size is only a hint: the file may shrink or grow while it is read.
    while (done < bytes.size()) {
        const ssize_t got = ::read(file.Get(), bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            bytes.clear();
            return ReadOutcome::Failed;
        }
        if (got == 0)
            break;
        done += std::size_t(got);
    }
    bytes.resize(done);
    return ReadOutcome::Read;
}

bool WriteFileBytes(std::string_view path, std::string_view bytes)
{
    const std::string target(path);
    const std::string temporary = TemporaryNameFor(target);
    FileDescriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (file.Get() < 0)
        return false;
    struct stat info
    {
    };
    const bool keptMode =
        ::stat(target.c_str(), &info) != 0 || ::fchmod(file.Get(), info.st_mode & 07777) == 0;
    if (!keptMode || !WriteAll(file.Get(), bytes) || !file.Close() ||
        ::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}
