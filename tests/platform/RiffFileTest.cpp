/*
 * Checks reading and writing of RIFF files, from plain buffered bytes up to nested chunks. The
 * first test compares the file with a copy kept in memory, the second walks through a file built
 * by hand, and the third creates one and compares its bytes. Descending fills in a chunk's size
 * and data offset, and that record then bounds searches inside it or is handed to Ascend to leave
 * it.
 */
#include "platform/audio/RiffFile.h"

#include "tests/support/RiffBytes.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Neighbouring blocks of 256 bytes differ, so data misplaced by a whole block shows: byte 0 is 0,
// while byte 256 is 256 * 31 + 1, which is 1 once cut to a char.
std::string Pattern(std::size_t n)
{
    std::string bytes(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        bytes[i] = char(i * 31 + i / 256);
    return bytes;
}

// Whatever the buffer size, the file holds and gives back what was written, overwrites included.
TEST(RiffFile, ReadsAndWritesThroughAnyBufferSize)
{
    const TempFolder folder;
    for (const std::size_t size :
         {std::size_t(0), std::size_t(1), std::size_t(3), std::size_t(64), RiffDefaultBufferSize}) {
        SCOPED_TRACE(size);
        const std::string path = folder.File("buffer.bin");
        std::string expected = Pattern(10000);
        {
            auto file = TRiffFile::Open(path, TRiffAccess::Create);
            ASSERT_TRUE(file);
            ASSERT_TRUE(file->SetBuffer(size));
            // Pieces of 7 bytes do not fit evenly into buffers of 3 or 64, so writes cross the
            // buffer's edge; the last piece has 4 bytes, as 10000 is 1428 * 7 + 4.
            for (std::size_t at = 0; at < expected.size(); at += 7) {
                const std::size_t n = std::min<std::size_t>(7, expected.size() - at);
                ASSERT_EQ(file->Write(expected.data() + at, std::int64_t(n)), std::int64_t(n));
            }
            ASSERT_EQ(file->Seek(100, TRiffSeek::Set), 100);
            ASSERT_EQ(file->Write(std::string(50, 'x').data(), 50), 50);
            expected.replace(100, 50, std::string(50, 'x'));
            // The overwrite lay inside the file, so its length has not grown.
            EXPECT_EQ(file->Seek(0, TRiffSeek::End), 10000);
            ASSERT_EQ(file->Seek(-10000, TRiffSeek::Current), 0);
            std::string got;
            char piece[5];
            for (std::int64_t n; (n = file->Read(piece, 5)) > 0;)
                got.append(piece, std::size_t(n));
            EXPECT_EQ(got, expected);
            EXPECT_EQ(file->Seek(-1, TRiffSeek::Set), -1);
        }
        // Compared only after the block above has let go of the file, so bytes still waiting in
        // the buffer must have reached the disk.
        EXPECT_EQ(ReadTestFile(path), expected);
    }
}

TEST(RiffFile, DescendsByIdAndType)
{
    const TempFolder folder;
    const std::string path = folder.File("find.wav");
    // junk at 12 (3 bytes and a pad byte), LIST INFO at 24, data at 48; a chunk behind the RIFF.
    WriteTestFile(path, Riff(Chunk("junk", "abc") + Chunk("LIST", "INFO" + Chunk("INAM", "Take")) +
                             Chunk("data", "0123")) +
                            Chunk("late", "zz"));
    auto file = TRiffFile::Open(path, TRiffAccess::Read);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->Write("x", 1), -1) << "opened for reading only";
    TRiffChunk riff;
    riff.fccType = MakeFourCC('W', 'A', 'V', 'E');
    ASSERT_TRUE(file->Descend(riff, nullptr, TRiffFind::Riff));
    // The size leaves out the 8 bytes of id and size: the RIFF chunk ends at 60, and 60 - 8 = 52.
    EXPECT_EQ(riff.cksize, 52u);
    EXPECT_EQ(riff.dwDataOffset, 8u);
    // The data offset points at the type "WAVE", but the position is already past it, at the first
    // chunk inside.
    EXPECT_EQ(file->Position(), 12);

    TRiffChunk data;
    data.ckid = MakeFourCC('d', 'a', 't', 'a');
    ASSERT_TRUE(file->Descend(data, &riff, TRiffFind::Chunk));
    EXPECT_EQ(data.dwDataOffset, 56u);
    EXPECT_EQ(data.cksize, 4u);
    // Searching on from behind the data stops at the end of the RIFF chunk.
    ASSERT_TRUE(file->Ascend(data));
    TRiffChunk late;
    late.ckid = MakeFourCC('l', 'a', 't', 'e');
    // The chunk does exist at 60, but that is where the parent ends: 8 + 52.
    EXPECT_FALSE(file->Descend(late, &riff, TRiffFind::Chunk));
    // Searches only run forward, and the LIST lies before the data chunk, so the position goes
    // back to the first chunk.
    ASSERT_EQ(file->Seek(12, TRiffSeek::Set), 12);
    TRiffChunk info;
    info.fccType = MakeFourCC('I', 'N', 'F', 'O');
    ASSERT_TRUE(file->Descend(info, &riff, TRiffFind::List));
    EXPECT_EQ(info.dwDataOffset, 32u);
    EXPECT_EQ(file->Position(), 36);
    TRiffChunk any;
    ASSERT_TRUE(file->Descend(any, &info, TRiffFind::Any));
    EXPECT_EQ(any.ckid, MakeFourCC('I', 'N', 'A', 'M'));
}

// Ascending out of a created chunk writes its size and pads an odd one.
TEST(RiffFile, CreatesChunksAndWritesTheirSizes)
{
    const TempFolder folder;
    const std::string path = folder.File("made.riff");
    {
        auto file = TRiffFile::Open(path, TRiffAccess::Create);
        ASSERT_TRUE(file);
        EXPECT_TRUE(file->Created());
        TRiffChunk riff;
        riff.fccType = MakeFourCC('W', 'A', 'V', 'E');
        ASSERT_TRUE(file->CreateChunk(riff, TRiffFind::Riff));
        TRiffChunk odd;
        odd.ckid = MakeFourCC('o', 'd', 'd', ' ');
        ASSERT_TRUE(file->CreateChunk(odd, TRiffFind::Chunk));
        ASSERT_EQ(file->Write("abc", 3), 3);
        // The inner chunk is left first, so that its pad byte is written before the size of the
        // outer one is taken.
        ASSERT_TRUE(file->Ascend(odd));
        EXPECT_EQ(odd.cksize, 3u);
        ASSERT_TRUE(file->Ascend(riff));
        // 4 bytes of type, 8 of chunk header, 3 of data and 1 of padding; the odd chunk's own size
        // leaves the padding out.
        EXPECT_EQ(riff.cksize, 16u);
    }
    // The length is given because the text would otherwise end before the pad byte, which is zero.
    EXPECT_EQ(ReadTestFile(path), "RIFF" + Le32(16) + "WAVE" + "odd " + Le32(3) + std::string("abc\0", 4));
    EXPECT_FALSE(TRiffFile::Open(folder.Path(), TRiffAccess::Read)) << "a folder is no file";
    EXPECT_TRUE(TRiffFile::Exists(path));
    // The file need not exist for its name to be valid, but its folder must.
    EXPECT_TRUE(TRiffFile::NameValid(folder.File("new.wav")));
    EXPECT_FALSE(TRiffFile::NameValid(folder.File("no/such/folder.wav")));
    EXPECT_TRUE(TRiffFile::Delete(path));
    EXPECT_FALSE(TRiffFile::Exists(path));
}

} // namespace
