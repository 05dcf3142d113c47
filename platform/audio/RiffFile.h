#pragma once

// Buffered access to RIFF files chunk by chunk: the file steps the audio kit's wave-file layer
// expects of the platform. A RIFF file is a tree of chunks, each an id, a 32-bit little-endian
// size and that many bytes, padded to an even length; a RIFF or LIST chunk begins its body with a
// four-character type and holds further chunks.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using FOURCC = std::uint32_t;

// The four characters as a RIFF file stores them, the first in the low byte.
constexpr FOURCC MakeFourCC(char a, char b, char c, char d)
{
    return FOURCC(std::uint8_t(a)) | FOURCC(std::uint8_t(b)) << 8 | FOURCC(std::uint8_t(c)) << 16 |
           FOURCC(std::uint8_t(d)) << 24;
}

inline constexpr FOURCC FOURCC_RIFF = MakeFourCC('R', 'I', 'F', 'F');
inline constexpr FOURCC FOURCC_LIST = MakeFourCC('L', 'I', 'S', 'T');

// Where one chunk lies. The data offset is the file offset of the body, just after the size
// field; for a RIFF or LIST chunk the body starts with fccType.
struct TRiffChunk
{
    FOURCC ckid = 0;
    std::uint32_t cksize = 0;
    FOURCC fccType = 0;
    std::uint32_t dwDataOffset = 0;
    std::uint32_t dwFlags = 0;
};

// In dwFlags: the chunk's size field must be rewritten from the file position when it is
// ascended. CreateChunk sets it; a writer sets it on a chunk it has grown.
inline constexpr std::uint32_t RIFF_CHUNK_DIRTY = 0x10000000;

// The largest RIFF file: every offset and size is stored in 32 bits.
inline constexpr std::int64_t RiffFileLimit = 0xFFFFFFFF;

// The buffer size a file starts with.
inline constexpr std::size_t RiffDefaultBufferSize = 8192;

enum class TRiffAccess
{
    Read,
    ReadWrite,
    Create // creates the file, or empties an existing one, for reading and writing
};

// What Descend looks for: the chunk at the position, the next chunk with the given ckid, or the
// next RIFF or LIST chunk with the given fccType.
enum class TRiffFind
{
    Any,
    Chunk,
    Riff,
    List
};

enum class TRiffSeek
{
    Set,
    Current,
    End
};

class TRiffFile
{
public:
    // Nothing when the file cannot be opened as asked or is no regular file: a folder, pipe or
    // device is refused without waiting on it.
    static std::unique_ptr<TRiffFile> Open(const std::string& FileName, TRiffAccess Access);
    // The RIFF image of Length bytes at Image, read and written in place; it cannot grow, so a
    // write stops at its end. The caller keeps the image alive while the file is open. Nothing for
    // no image, an empty one, or one larger than the RIFF limit.
    static std::unique_ptr<TRiffFile> OpenMemory(std::uint8_t* Image, std::size_t Length);
    // Writes what the buffer still holds.
    ~TRiffFile();
    TRiffFile(const TRiffFile&) = delete;
    TRiffFile& operator=(const TRiffFile&) = delete;

    // Whether Open created (or emptied) the file.
    bool Created() const { return created; }

    // Writes what the buffer holds and gives the buffer the new size (0: every call goes to the
    // file).
    bool SetBuffer(std::size_t Size);
    bool Flush();

    // The new position, or -1 when it would lie before the start of the file.
    std::int64_t Seek(std::int64_t Offset, TRiffSeek Origin);
    std::int64_t Position() const { return position; }
    // The bytes read at the position (fewer at the end of the file), or -1 on a failure.
    std::int64_t Read(void* Buffer, std::int64_t Count);
    // The bytes written at the position, or -1 on a failure.
    std::int64_t Write(const void* Buffer, std::int64_t Count);

    // Reads a chunk header at the position into Chunk and leaves the position at the start of its
    // body (behind fccType for a RIFF or LIST chunk). With a find other than Any, chunks that do
    // not match Chunk's ckid (or fccType) are stepped over, within Parent when one is given. False
    // at the end of the file, at the end of Parent while searching, or past the RIFF limit.
    bool Descend(TRiffChunk& Chunk, const TRiffChunk* Parent, TRiffFind Find);
    // Leaves the chunk: a dirty chunk gets its size field written from the position, then a zero
    // pad byte when that size is odd; the position moves behind the chunk and its padding.
    bool Ascend(TRiffChunk& Chunk);
    // Writes a header at the position for Chunk's ckid (FOURCC_RIFF or FOURCC_LIST for those
    // kinds, with Chunk's fccType after it), marks the chunk dirty and leaves the position behind
    // the header.
    bool CreateChunk(TRiffChunk& Chunk, TRiffFind Kind);

    // The file-name tests of the wave files: a name a file could be created under (its folder
    // exists), an existing regular file, and deleting one.
    static bool NameValid(const std::string& FileName);
    static bool Exists(const std::string& FileName);
    static bool Delete(const std::string& FileName);

private:
    TRiffFile(int fd, bool created, bool readOnly);
    TRiffFile(std::uint8_t* image, std::size_t length);

    // The bytes at an offset of the file or the image: fewer at its end; -1 on a failure.
    std::int64_t ReadAt(void* Buffer, std::size_t Count, std::int64_t Offset);
    std::int64_t WriteAt(const void* Buffer, std::size_t Count, std::int64_t Offset);
    // -1 when the file cannot say.
    std::int64_t Size() const;
    bool WriteBuffer();
    bool Write32(std::uint32_t Value);

    // -1 for an image in memory.
    int fd;
    std::uint8_t* image = nullptr;
    std::size_t imageLength = 0;
    bool created;
    bool readOnly;
    std::int64_t position = 0;
    // The buffer holds the file's bytes from bufferStart on, length bytes of them; when dirty,
    // those bytes have not reached the file yet.
    std::vector<char> buffer;
    std::int64_t bufferStart = 0;
    std::int64_t bufferLength = 0;
    bool dirty = false;
};
