#include "platform/os/FileBytes.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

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

FileStepObserver& Observer()
{
    static FileStepObserver observer;
    return observer;
}

void Notify(FileStep step, std::string_view path)
{
    if (Observer())
        Observer()(step, path);
}

// A temporary is named "." + the target's name + ".~fretscript-" + process id + "-" + counter, in the
// target's folder (a rename is only atomic within one file system). The leading dot keeps it out of
// ordinary listings and file dialogs, where a user would take it for a second copy of the score;
// the program's name says whose it is to someone who finds it anyway, and the process id tells the
// next save whether its writer is still running. A name may hold at most NAME_MAX bytes: for a
// target whose name leaves too little room, only as much of it as fits is kept, cut where a
// character starts, so that the temporary of a long name can still be made.
constexpr std::string_view kTemporaryMark = ".~fretscript-";

struct SplitPath
{
    std::string folder; // ending with '/'
    std::string name;
};

SplitPath Split(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {"./", path};
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

bool ContinuesCharacter(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The name of the temporary that writer's save number counter of the target named targetName uses.
std::string TemporaryName(std::string_view targetName, pid_t writer, unsigned counter)
{
    // Appended piece by piece rather than added with '+', which GCC 12 at -O3 misreads as an
    // overlapping copy.
    std::string tail(kTemporaryMark);
    tail += std::to_string(writer);
    tail += '-';
    tail += std::to_string(counter);
    std::string name = ".";
    name += FittingName(targetName, 1 + tail.size());
    name += tail;
    return name;
}

} // namespace

std::string_view FittingName(std::string_view name, std::size_t addedBytes)
{
    if (name.size() + addedBytes <= NAME_MAX)
        return name;
    std::size_t kept = addedBytes < NAME_MAX ? NAME_MAX - addedBytes : 0;
    // Three bytes back at most: a UTF-8 character has no more than three after its first, and a
    // name that is no UTF-8 is cut near the limit all the same.
    for (int step = 0; step < 3 && kept > 0 && ContinuesCharacter(name[kept]); ++step)
        --kept;
    return name.substr(0, kept);
}

std::string FittingPath(std::string_view path, std::string_view tail)
{
    const std::size_t slash = path.rfind('/');
    const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    std::string fitting(path.substr(0, nameStart));
    fitting += FittingName(path.substr(nameStart), tail.size());
    fitting += tail;
    return fitting;
}

namespace {

// A path beside the target that no other writer, in this process or another, is using.
std::string TemporaryPathFor(const SplitPath& target)
{
    static std::atomic<unsigned> counter{0};
    return target.folder + TemporaryName(target.name, ::getpid(), counter++);
}

// A number written the way TemporaryName writes it: no sign, no leading zero, nothing else.
template <typename Number> bool ParseWritten(std::string_view text, Number& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && std::to_string(value) == text;
}

// The process id in the name of a temporary that TemporaryName made, of whichever file, its target's
// name shortened or not; 0 when the name is anything else. The one place that tells a temporary by its
// name.
pid_t WriterOfTemporary(std::string_view entry)
{
    // The mark follows at least one character of the target's name; a target's name may hold the mark
    // itself, so the last one counts.
    const std::size_t mark = entry.rfind(kTemporaryMark);
    if (entry.empty() || entry.front() != '.' || mark == std::string_view::npos || mark < 2)
        return 0;
    const std::string_view rest = entry.substr(mark + kTemporaryMark.size());
    const std::size_t dash = rest.find('-');
    pid_t pid = 0;
    unsigned counter = 0;
    if (dash == std::string_view::npos || !ParseWritten(rest.substr(0, dash), pid) ||
        !ParseWritten(rest.substr(dash + 1), counter))
        return 0;
    return pid;
}

bool FlushFile(int fd)
{
    while (::fsync(fd) != 0)
        if (errno != EINTR)
            return false;
    return true;
}

// Makes the rename itself durable. Some file systems cannot flush a folder; the new file is in
// place whatever this gives, so its outcome is not the save's.
void FlushFolder(const SplitPath& target)
{
    const FileDescriptor folder(::open(target.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() >= 0)
        FlushFile(folder.Get());
}

bool IsReadableFile(const struct stat& info, std::size_t maxBytes)
{
    return S_ISREG(info.st_mode) && std::size_t(info.st_size) <= maxBytes;
}

thread_local ReadFault lastReadFault = ReadFault::None;

// Keeps why a file that is there is refused, for LastReadFault.
ReadOutcome Refused(const struct stat& info, std::size_t maxBytes)
{
    if (S_ISDIR(info.st_mode))
        lastReadFault = ReadFault::Folder;
    else if (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode))
        lastReadFault = ReadFault::Pipe;
    else if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))
        lastReadFault = ReadFault::Device;
    else if (S_ISREG(info.st_mode) && std::size_t(info.st_size) > maxBytes)
        lastReadFault = ReadFault::TooLarge;
    else
        lastReadFault = ReadFault::Other;
    return ReadOutcome::Failed;
}

ReadOutcome FailedOrMissing()
{
    if (errno == ENOENT)
        return ReadOutcome::Missing;
    lastReadFault = ReadFault::Other;
    return ReadOutcome::Failed;
}

// What ReadFileBytes does, into either kind of buffer.
template <class Bytes> ReadOutcome ReadInto(std::string_view path, Bytes& bytes, std::size_t maxBytes)
{
    bytes.clear();
    Notify(FileStep::Read, path);
    const std::string name(path);
    // Only a regular file is opened at all: opening a pipe waits for a writer that may never come,
    // and a device may never end or may act on being opened.
    struct stat info
    {
    };
    if (::stat(name.c_str(), &info) != 0)
        return FailedOrMissing();
    if (!IsReadableFile(info, maxBytes))
        return Refused(info, maxBytes);
    // Another file may have taken the name since: the open must not wait even on a pipe or take a
    // terminal, and what was opened is checked again.
    const FileDescriptor file(::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (file.Get() < 0)
        return FailedOrMissing();
    if (::fstat(file.Get(), &info) != 0)
        return FailedOrMissing();
    if (!IsReadableFile(info, maxBytes))
        return Refused(info, maxBytes);
    bytes.resize(std::size_t(info.st_size));
    std::size_t done = 0;
    // The size is only a hint: the file may shrink or grow while it is read.
    while (done < bytes.size()) {
        const ssize_t got = ::read(file.Get(), bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            bytes.clear();
            lastReadFault = ReadFault::Other;
            return ReadOutcome::Failed;
        }
        if (got == 0)
            break;
        done += std::size_t(got);
    }
    bytes.resize(done);
    return ReadOutcome::Read;
}

} // namespace

ReadOutcome ReadFileBytes(std::string_view path, std::string& bytes, std::size_t maxBytes)
{
    return ReadInto(path, bytes, maxBytes);
}

ReadOutcome ReadFileBytes(std::string_view path, TLargeBytes& bytes, std::size_t maxBytes)
{
    return ReadInto(path, bytes, maxBytes);
}

ReadFault LastReadFault()
{
    return lastReadFault;
}

void IgnoreFileSizeSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

namespace {

thread_local WriteFault lastWriteFault = WriteFault::None;

// Keeps what errno says of a failed step, for LastWriteFault.
bool Failed()
{
    switch (errno) {
    case ENAMETOOLONG:
        lastWriteFault = WriteFault::NameTooLong;
        break;
    case ENOSPC:
    case EDQUOT:
    // The file may grow no larger there: no room for it all the same.
    case EFBIG:
        lastWriteFault = WriteFault::DiskFull;
        break;
    case EACCES:
    case EPERM:
    case EROFS:
        lastWriteFault = WriteFault::NotPermitted;
        break;
    case ENOENT:
    case ENOTDIR:
        lastWriteFault = WriteFault::NoFolder;
        break;
    default:
        lastWriteFault = WriteFault::Other;
        break;
    }
    return false;
}

} // namespace

WriteFault LastWriteFault()
{
    return lastWriteFault;
}

bool WriteFileBytes(std::string_view path, std::string_view bytes)
{
    const std::string target(path);
    const SplitPath parts = Split(target);
    lastWriteFault = WriteFault::None;
    // Before writing, so that the space they hold is there for the new file on a nearly full disk.
    RemoveStaleTemporaries(parts.folder);
    const std::string temporary = TemporaryPathFor(parts);
    FileDescriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (file.Get() < 0)
        return Failed();
    struct stat info
    {
    };
    const bool keptMode =
        ::stat(target.c_str(), &info) != 0 || ::fchmod(file.Get(), info.st_mode & 07777) == 0;
    // The data reaches the disk before the rename does, so that after a power cut the name holds
    // either the old file or the whole new one, never an empty or partial file.
    const bool written = keptMode && WriteAll(file.Get(), bytes) && FlushFile(file.Get());
    if (written)
        Notify(FileStep::Replacing, target);
    if (!written || !file.Close() || ::rename(temporary.c_str(), target.c_str()) != 0) {
        Failed();
        ::unlink(temporary.c_str());
        return false;
    }
    FlushFolder(parts);
    return true;
}

void RemoveStaleTemporaries(std::string_view folder)
{
    const std::string name = folder.empty() ? std::string("./") : std::string(folder);
    DIR* listing = ::opendir(name.c_str());
    if (!listing)
        return;
    while (const dirent* entry = ::readdir(listing)) {
        // Only a writer that no longer exists gives its temporary up: a running one may be about to
        // rename it, and a running one of another user answers EPERM, not ESRCH.
        const pid_t writer = WriterOfTemporary(entry->d_name);
        if (writer <= 0 || ::kill(writer, 0) == 0 || errno != ESRCH)
            continue;
        // Only this user's: what another user's save left in a folder shared with others is that
        // user's to clear.
        struct stat info
        {
        };
        if (::fstatat(::dirfd(listing), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            info.st_uid == ::geteuid())
            ::unlinkat(::dirfd(listing), entry->d_name, 0);
    }
    ::closedir(listing);
}

void SetFileStepObserver(FileStepObserver observer)
{
    Observer() = std::move(observer);
}
