/*
 * Reads and writes files built of nested, sized chunks, through a descriptor or in a caller's
 * memory image. Read, Write and Seek share one position, and one buffer holds a window of the file
 * for both directions; changed bytes are written out before the window moves. Descend and
 * CreateChunk leave the position inside a chunk, and Ascend leaves it behind the chunk, filling in
 * the size of a new one. New chunks must be closed innermost first, because an outer size is
 * measured from the position.
 */
#include "platform/audio/RiffFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Chunks start at even distances, so an odd size is followed by a pad byte that the size does not
// count: data at 20 with size 5 ends at 26. The sum is made in 64 bits so that it cannot wrap.
std::int64_t PaddedEnd(std::int64_t dataOffset, std::uint32_t size)
{
    return dataOffset + size + (size & 1);
}

std::uint32_t Le32(const unsigned char* bytes)
{
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
           std::uint32_t(bytes[3]) << 24;
}

// A system call, again while a signal interrupts it.
template <class Call> std::int64_t Retrying(Call call)
{
    ssize_t n;
    do
        n = call();
    while (n < 0 && errno == EINTR);
    return n;
}

// How many of Count bytes at Offset lie inside an image of Length bytes.
std::size_t ImageSpan(std::size_t Length, std::int64_t Offset, std::size_t Count)
{
    return Offset >= std::int64_t(Length) ? 0 : std::min(Count, Length - std::size_t(Offset));
}

} // namespace

// Gives null for whatever cannot be opened or is not a regular file. Create empties a file that
// already exists.
std::unique_ptr<TRiffFile> TRiffFile::Open(const std::string& FileName, TRiffAccess Access)
{
    int flags = O_CLOEXEC | O_NONBLOCK;
    switch (Access) {
    case TRiffAccess::Read:
        flags |= O_RDONLY;
        break;
    case TRiffAccess::ReadWrite:
        flags |= O_RDWR;
        break;
    case TRiffAccess::Create:
        flags |= O_RDWR | O_CREAT | O_TRUNC;
        break;
    }
    const int fd = ::open(FileName.c_str(), flags, 0666);
    if (fd < 0)
        return nullptr;
    struct stat status;
    // Non-blocking only so that opening a pipe cannot wait for a writer; files never block.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || ::fcntl(fd, F_SETFL, 0) != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<TRiffFile>(
        new TRiffFile(fd, Access == TRiffAccess::Create, Access == TRiffAccess::Read));
}

// The caller keeps the image and must hold it as long as the file object lives. It cannot grow: a
// write that reaches its end is cut short.
std::unique_ptr<TRiffFile> TRiffFile::OpenMemory(std::uint8_t* Image, std::size_t Length)
{
    if (!Image || Length == 0 || Length > std::uint64_t(RiffFileLimit))
        return nullptr;
    return std::unique_ptr<TRiffFile>(new TRiffFile(Image, Length));
}

TRiffFile::TRiffFile(int fd, bool created, bool readOnly)
    : fd(fd), created(created), readOnly(readOnly), buffer(RiffDefaultBufferSize)
{
}

// An image is its own buffer: every call goes straight to it.
TRiffFile::TRiffFile(std::uint8_t* image, std::size_t length)
    : fd(-1), image(image), imageLength(length), created(false), readOnly(false)
{
}

TRiffFile::~TRiffFile()
{
    // A failure here goes unreported, so a caller who must know that the bytes were written calls
    // Flush first.
    WriteBuffer();
    if (fd >= 0)
        ::close(fd);
}

// Takes its offset as an argument and leaves the position alone; 0 means the end of the data, and
// fewer bytes than asked for may come back.
std::int64_t TRiffFile::ReadAt(void* Buffer, std::size_t Count, std::int64_t Offset)
{
    if (fd >= 0)
        return Retrying([&] { return ::pread(fd, Buffer, Count, Offset); });
    const std::size_t n = ImageSpan(imageLength, Offset, Count);
    std::memcpy(Buffer, image + Offset, n);
    return std::int64_t(n);
}

std::int64_t TRiffFile::WriteAt(const void* Buffer, std::size_t Count, std::int64_t Offset)
{
    if (fd >= 0)
        return Retrying([&] { return ::pwrite(fd, Buffer, Count, Offset); });
    const std::size_t n = ImageSpan(imageLength, Offset, Count);
    std::memcpy(image + Offset, Buffer, n);
    return std::int64_t(n);
}

std::int64_t TRiffFile::Size() const
{
    if (fd < 0)
        return std::int64_t(imageLength);
    struct stat status;
    return ::fstat(fd, &status) == 0 ? std::int64_t(status.st_size) : -1;
}

bool TRiffFile::WriteBuffer()
{
    // A short write continues where it stopped. After a failure the buffer stays dirty, so the
    // next call writes all of it again; after success its bytes still serve reads.
    for (std::int64_t done = 0; dirty && done < bufferLength;) {
        const std::int64_t n =
            WriteAt(buffer.data() + done, std::size_t(bufferLength - done), bufferStart + done);
        if (n <= 0)
            return false;
        done += n;
    }
    dirty = false;
    return true;
}

bool TRiffFile::Flush()
{
    return WriteBuffer();
}

// A size of 0 turns buffering off, since each transfer is then at least as large as the buffer. If
// the old bytes cannot be written, the old buffer stays in use.
bool TRiffFile::SetBuffer(std::size_t Size)
{
    if (!WriteBuffer())
        return false;
    bufferLength = 0;
    buffer.assign(Size, 0);
    buffer.shrink_to_fit();
    return true;
}

std::int64_t TRiffFile::Seek(std::int64_t Offset, TRiffSeek Origin)
{
    std::int64_t base = 0;
    switch (Origin) {
    case TRiffSeek::Set:
        break;
    case TRiffSeek::Current:
        base = position;
        break;
    case TRiffSeek::End: {
        const std::int64_t size = Size();
        if (size < 0)
            return -1;
        // Bytes still in the buffer may lie beyond what the file holds so far.
        base = std::max<std::int64_t>(size, dirty ? bufferStart + bufferLength : 0);
        break;
    }
    }
    // A target before the start is refused and the position stays: from base 10, an offset of -10
    // gives 0 and -11 fails. A target past the end is allowed.
    if (Offset < -base)
        return -1;
    position = base + Offset;
    return position;
}

// Returns fewer bytes than Count at the end of the data, and -1 on an error even if some bytes had
// been copied by then.
std::int64_t TRiffFile::Read(void* Buffer, std::int64_t Count)
{
    char* out = static_cast<char*>(Buffer);
    std::int64_t got = 0;
    while (got < Count) {
        if (position >= bufferStart && position < bufferStart + bufferLength) {
            const std::int64_t n = std::min(Count - got, bufferStart + bufferLength - position);
            std::memcpy(out + got, buffer.data() + (position - bufferStart), std::size_t(n));
            got += n;
            position += n;
            continue;
        }
        // Unwritten bytes must reach the file first: the refill would overwrite them, and a direct
        // read would fetch the old contents in their place.
        if (!WriteBuffer())
            return -1;
        // A read as large as the buffer gains nothing from it.
        const bool direct = Count - got >= std::int64_t(buffer.size());
        char* target = direct ? out + got : buffer.data();
        const std::size_t wanted = direct ? std::size_t(Count - got) : buffer.size();
        const std::int64_t n = ReadAt(target, wanted, position);
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        if (direct) {
            got += n;
            position += n;
        } else {
            // Nothing is copied yet; the next pass finds the position inside the window and takes
            // the bytes from there.
            bufferStart = position;
            bufferLength = n;
        }
    }
    return got;
}

// Returns the bytes accepted, which may still be in the buffer, or -1 if an error came before the
// first. With a 16-byte buffer holding 100 to 109 and the position at 108, writing 20 bytes puts 8
// in the buffer, writes it out, and starts a new window at 116 with the other 12.
std::int64_t TRiffFile::Write(const void* Buffer, std::int64_t Count)
{
    if (readOnly || Count < 0)
        return -1;
    const char* in = static_cast<const char*>(Buffer);
    std::int64_t done = 0;
    const auto capacity = std::int64_t(buffer.size());
    while (done < Count) {
        // The buffer takes bytes that continue or overwrite what it holds, up to its size.
        if (position >= bufferStart && position <= bufferStart + bufferLength &&
            position < bufferStart + capacity) {
            const std::int64_t n = std::min(Count - done, bufferStart + capacity - position);
            std::memcpy(buffer.data() + (position - bufferStart), in + done, std::size_t(n));
            done += n;
            position += n;
            // Overwriting bytes in the middle must not shorten what the buffer holds.
            bufferLength = std::max(bufferLength, position - bufferStart);
            dirty = true;
            continue;
        }
        if (!WriteBuffer())
            return done > 0 ? done : -1;
        // Emptied before a direct write as well, or later reads could find outdated bytes in the
        // window.
        bufferLength = 0;
        if (Count - done < capacity) {
            bufferStart = position;
            continue;
        }
        const std::int64_t n = WriteAt(in + done, std::size_t(Count - done), position);
        if (n <= 0)
            return done > 0 ? done : -1;
        done += n;
        position += n;
    }
    return done;
}

bool TRiffFile::Write32(std::uint32_t Value)
{
    const unsigned char bytes[4] = {std::uint8_t(Value), std::uint8_t(Value >> 8), std::uint8_t(Value >> 16),
                                    std::uint8_t(Value >> 24)};
    return Write(bytes, 4) == 4;
}

// On entry Chunk names the id or type sought; on a match it is replaced by the header found, and
// the position is at the data, or behind the type of a RIFF or LIST, where its first child starts.
// Chunks that do not match are skipped whole, without looking inside. A failed search does not
// restore the position.
bool TRiffFile::Descend(TRiffChunk& Chunk, const TRiffChunk* Parent, TRiffFind Find)
{
    const std::int64_t parentEnd =
        Parent ? std::int64_t(Parent->dwDataOffset) + Parent->cksize : RiffFileLimit;
    for (;;) {
        const std::int64_t start = position;
        if (start + 8 > RiffFileLimit || (Find != TRiffFind::Any && start + 8 > parentEnd))
            return false;
        unsigned char header[12];
        if (Read(header, 8) != 8)
            return false;
        TRiffChunk found;
        found.ckid = Le32(header);
        found.cksize = Le32(header + 4);
        found.dwDataOffset = std::uint32_t(start + 8);
        const bool hasType = found.ckid == FOURCC_RIFF || found.ckid == FOURCC_LIST;
        if (hasType) {
            if (Read(header + 8, 4) != 4)
                return false;
            found.fccType = Le32(header + 8);
        }
        bool matches = true;
        switch (Find) {
        case TRiffFind::Any:
            break;
        case TRiffFind::Chunk:
            matches = found.ckid == Chunk.ckid;
            break;
        case TRiffFind::Riff:
            matches = found.ckid == FOURCC_RIFF && found.fccType == Chunk.fccType;
            break;
        case TRiffFind::List:
            matches = found.ckid == FOURCC_LIST && found.fccType == Chunk.fccType;
            break;
        }
        if (matches) {
            Chunk = found;
            return true;
        }
        position = PaddedEnd(found.dwDataOffset, found.cksize);
    }
}

// For a new chunk the position on entry counts as the end of its data, so a caller who has moved
// back must return there first. With data at 20 and the position at 25, size 5 is written at 16, a
// pad byte at 25, and the position becomes 26.
bool TRiffFile::Ascend(TRiffChunk& Chunk)
{
    if (Chunk.dwFlags & RIFF_CHUNK_DIRTY) {
        const std::int64_t end = position;
        const std::int64_t size = end - Chunk.dwDataOffset;
        if (Chunk.dwDataOffset < 8 || size < 0 || size > RiffFileLimit - 1 - Chunk.dwDataOffset)
            return false;
        Chunk.cksize = std::uint32_t(size);
        position = std::int64_t(Chunk.dwDataOffset) - 4;
        if (!Write32(Chunk.cksize))
            return false;
        position = end;
        if ((size & 1) && Write("", 1) != 1)
            return false;
        Chunk.dwFlags &= ~RIFF_CHUNK_DIRTY;
    }
    position = PaddedEnd(Chunk.dwDataOffset, Chunk.cksize);
    return true;
}

// Writes cksize as the caller left it, as a placeholder; the dirty flag makes Ascend replace it
// with the real size. For RIFF and LIST the id is set here and fccType must be filled in,
// otherwise ckid must be.
bool TRiffFile::CreateChunk(TRiffChunk& Chunk, TRiffFind Kind)
{
    const bool hasType = Kind == TRiffFind::Riff || Kind == TRiffFind::List;
    if (Kind == TRiffFind::Riff)
        Chunk.ckid = FOURCC_RIFF;
    else if (Kind == TRiffFind::List)
        Chunk.ckid = FOURCC_LIST;
    if (position + 12 > RiffFileLimit)
        return false;
    Chunk.dwDataOffset = std::uint32_t(position + 8);
    Chunk.dwFlags = RIFF_CHUNK_DIRTY;
    return Write32(Chunk.ckid) && Write32(Chunk.cksize) && (!hasType || Write32(Chunk.fccType));
}

// Tests a name without creating anything: its directory must exist, and a bare name counts as in
// the current one. A zero byte is refused because system calls would end the name there.
bool TRiffFile::NameValid(const std::string& FileName)
{
    if (FileName.empty() || FileName.size() >= PATH_MAX || FileName.find('\0') != std::string::npos)
        return false;
    std::error_code error;
    const std::filesystem::path path(FileName);
    return path.has_filename() &&
           std::filesystem::is_directory(
               path.has_parent_path() ? path.parent_path() : std::filesystem::path("."), error);
}

bool TRiffFile::Exists(const std::string& FileName)
{
    std::error_code error;
    return !FileName.empty() && std::filesystem::is_regular_file(FileName, error);
}

// Exists follows a symbolic link but unlink does not, so for a link to a regular file the link
// goes and the file stays.
bool TRiffFile::Delete(const std::string& FileName)
{
    return Exists(FileName) && ::unlink(FileName.c_str()) == 0;
}
