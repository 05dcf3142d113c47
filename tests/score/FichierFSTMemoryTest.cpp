// Opening or saving a score without the memory to do it: the file is refused or left as it was, with a
// message that says why, and the score being edited stays as it was. The room the system offers, or the
// blocks the beats are read into, are limited by the test.
#include "FichierFSTFixture.h"
#include "platform/os/LargeBlocks.h"
#include "platform/os/MemoryRoom.h"
#include "score/uAccord.h"
#include "score/uFichierFST.h"
#include "score/uPool.h"
#include "score/uUndoRedo.h"
#include "tests/support/Translations.h"

#include <array>
#include <limits>

namespace {

// The system's room answered by the test: none from the given size on.
class FichierFSTMemory : public FichierFSTFixture
{
protected:
    void TearDown() override
    {
        SetRoomAnswer(nullptr);
        FailAllocations(0, 0);
        FichierFSTFixture::TearDown();
    }
    void NoRoomFrom(std::size_t bytes)
    {
        SetRoomAnswer([bytes](std::size_t asked) { return asked < bytes; });
    }
    // The rich score, with rich.fs4 for its file and one edit in its undo ring; gives a copy of it.
    std::unique_ptr<cPartition> EditRichScore()
    {
        BuildRichScore(Score());
        Score().FilePath = Folder.File("rich.fs4");
        UndoRedo->Restart();
        Score().Tempo = 97;
        UndoRedo->PushSnapshot(true);
        return CopyOf(Score());
    }
};

void AppendInt32(std::string& bytes, int32_t value)
{
    for (int i = 0; i < 4; ++i) {
        bytes += static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF);
    }
}

// A valid 4.06 file of bars x tracks cells, each holding the most beats a cell may hold, every beat the
// smallest record there is (no flags, a quarter note, no string): a few bytes of file for every beat,
// while each beat in memory holds a note for every string.
std::string MinimalBeatsFile(int bars, int tracks)
{
    constexpr int BeatsPerCell = 127;
    // A new score's file ends with bar 1's header (flags 0x43, numerator, denominator, key, mode), its
    // track record, its cell (a count of 1 and an empty beat: flags 0x40, status, duration, strings) and
    // an empty chord table.
    constexpr std::size_t BarOneSize = 5;
    constexpr std::size_t TrackSize = 1 + 41 + 4 + 7 * 4 + 6 * 4;
    constexpr std::size_t CountsSize = 8;
    constexpr std::size_t TailSize = 4 + 4 + 4;
    cPartition fresh;
    fresh.Reset();
    const std::string one = ScoreFileBytes(fresh, Version406);
    const std::size_t track = one.size() - TailSize - TrackSize;
    const std::size_t barOne = track - BarOneSize;

    std::string bytes = one.substr(0, barOne - CountsSize);
    AppendInt32(bytes, bars);
    AppendInt32(bytes, tracks);
    bytes += one.substr(barOne, BarOneSize);
    bytes.append(static_cast<std::size_t>(bars - 1), '\0'); // the same signature and key as bar 1
    for (int t = 0; t < tracks; ++t) {
        bytes += one.substr(track, TrackSize);
    }
    std::string cell;
    AppendInt32(cell, BeatsPerCell);
    cell.append(BeatsPerCell * 3, '\0');
    for (int c = 0; c < bars * tracks; ++c) {
        bytes += cell;
    }
    AppendInt32(bytes, 0); // no chord table entries
    return bytes;
}

// A file whose beats find no memory as they are read is refused: the score being edited, its undo
// ring and its file stay, and what the read took goes back to the system. The blocks the beats are read
// into run out first, as when the address space is exhausted.
TEST_F(FichierFSTMemory, OpenRefusesAFileTooLargeForTheMemoryLeftAndKeepsTheScore)
{
    // The file is a valid score: a small one of the same making reads whole.
    cPartition small;
    small.Reset();
    std::vector<ChordRecord> chords;
    ASSERT_EQ(ReadScoreFile(small, MinimalBeatsFile(3, 2), chords), "");
    ASSERT_EQ(small.BarCount, 3);
    ASSERT_EQ(small.TrackCount, 2);
    EXPECT_EQ(small.CellAt(3, 2)->BeatCount, 127);

    SetTranslation("Fichier-MemoireInsuffisante", "No memory to open #1.");
    const auto expected = EditRichScore();
    // 2048 x 16 cells of 127 beats: 12 MB of file, 4 million beats of six notes each.
    const std::string path = Folder.File("huge.fs4");
    WriteTestFile(path, MinimalBeatsFile(2048, 16));
    const std::size_t beatBlocks = TObjectPool<cAccord>::BlockCount();
    // Room for the file's bytes and a few blocks of beats, far from the half a gigabyte they take.
    SetLargeBlockRoom(std::size_t(24) << 20);

    EXPECT_FALSE(OpenScoreFile(path));

    SetLargeBlockRoom(std::numeric_limits<std::size_t>::max());
    EXPECT_EQ(Messages, std::vector<std::string>{"No memory to open huge.fs4."});
    EXPECT_EQ(CurrentScore->FilePath, Folder.File("rich.fs4"));
    ExpectSameScore(Score(), *expected);
    EXPECT_TRUE(UndoRedo->CanUndo());
    EXPECT_LE(TObjectPool<cAccord>::BlockCount(), beatBlocks);
}

// A damaged file is refused as damaged, whatever room is left: the message names the real cause.
TEST_F(FichierFSTMemory, ADamagedFileIsRefusedAsDamagedEvenWithNoRoomLeft)
{
    SetTranslation("Fichier-MemoireInsuffisante", "No memory to open #1.");
    const auto expected = EditRichScore();
    const std::string path = Folder.File("cut.fs4");
    // A valid file cut in the middle of its cells.
    const std::string whole = MinimalBeatsFile(4, 2);
    WriteTestFile(path, whole.substr(0, whole.size() - 500));
    NoRoomFrom(1);

    EXPECT_FALSE(OpenScoreFile(path));

    EXPECT_EQ(Messages, std::vector<std::string>{"Fichier-Incorrect\n" + path});
}

// A file that reads whole but leaves no room to work in is refused; the score being edited, its undo
// ring and its file stay, and the refused score's memory goes back to the system. The room its beats
// were counted to need was there before they were made, and gone once they were.
TEST_F(FichierFSTMemory, OpenRefusesAScoreThatLeavesNoRoomToWorkIn)
{
    SetTranslation("Fichier-MemoireInsuffisante", "No memory to open #1.");
    const auto expected = EditRichScore();
    const std::string path = Folder.File("grid.fs4");
    // 64 x 16 cells of 127 beats: some twenty blocks of beats beyond what the rich score takes.
    WriteTestFile(path, MinimalBeatsFile(64, 16));
    const std::size_t beatBlocks = TObjectPool<cAccord>::BlockCount();
    int asked = 0;
    SetRoomAnswer([&asked](std::size_t) { return ++asked == 1; });

    EXPECT_FALSE(OpenScoreFile(path));

    EXPECT_EQ(asked, 2);
    EXPECT_EQ(Messages, std::vector<std::string>{"No memory to open grid.fs4."});
    EXPECT_EQ(CurrentScore->FilePath, Folder.File("rich.fs4"));
    ExpectSameScore(Score(), *expected);
    EXPECT_TRUE(UndoRedo->CanUndo());
    EXPECT_LE(TObjectPool<cAccord>::BlockCount(), beatBlocks);
    // With the room there, the same file opens.
    SetRoomAnswer(nullptr);
    Messages.clear();
    EXPECT_TRUE(OpenScoreFile(path));
    EXPECT_EQ(Score().CellAt(64, 16)->BeatCount, 127);
    EXPECT_TRUE(Messages.empty());
}

// The room an open leaves must also let the score be saved again: saving builds the file's bytes and the
// backup's whole, each in a buffer that doubles as it grows, four times the file's size. A score that
// opened but could not be saved would take the user's edits with it. The room is asked before the beats
// are made, for them too.
TEST_F(FichierFSTMemory, OpenLeavesRoomToSaveWhatItOpened)
{
    SetTranslation("Fichier-MemoireInsuffisante", "No memory to open #1.");
    EditRichScore();
    const std::string path = Folder.File("grid.fs4");
    // 2048 x 16 cells of 127 beats, 385 bytes a cell: 12.6 MB, to be saved in about 50 MB.
    WriteTestFile(path, MinimalBeatsFile(2048, 16));
    constexpr std::size_t WorkingRoom = std::size_t(256) << 20;
    // Each beat in a slot of the beats' pool, without a note.
    constexpr std::size_t Beats = std::size_t(2048) * 16 * 127 * sizeof(cAccord);

    NoRoomFrom(WorkingRoom + Beats + (std::size_t(40) << 20));
    EXPECT_FALSE(OpenScoreFile(path));
    EXPECT_EQ(Messages, std::vector<std::string>{"No memory to open grid.fs4."});
    EXPECT_EQ(CurrentScore->FilePath, Folder.File("rich.fs4"));

    Messages.clear();
    NoRoomFrom(WorkingRoom + Beats + (std::size_t(56) << 20));
    EXPECT_TRUE(OpenScoreFile(path));
    EXPECT_TRUE(Messages.empty());
}

// A file whose records tell that its beats cannot be kept is refused before any of them is made: once
// its grid is made, the room is asked with the most its records could make, and where that is not there,
// with what its beats and notes will take, counted from the records; the answer no ends the open there,
// rather than after a minute of making beats that run out of memory.
TEST_F(FichierFSTMemory, AFileWhoseBeatsCannotBeKeptIsRefusedBeforeTheyAreMade)
{
    SetTranslation("Fichier-MemoireInsuffisante", "No memory to open #1.");
    const auto expected = EditRichScore();
    const std::string path = Folder.File("claims.fs4");
    // A grid of 2 x 2 cells of 2 beats each, every beat a quarter note, the first beat of the first bar's
    // second cell with a note on each of the six strings, the others with none.
    constexpr std::size_t CellBytes = 4 + 127 * 3;
    std::string bytes = MinimalBeatsFile(2, 2);
    bytes.resize(bytes.size() - 4 - 4 * CellBytes);
    const std::string emptyBeat{0, 0, 0}; // no flags, a quarter, no string
    std::string sixNotes{0, 0, 0x7E};     // strings 1 to 6, at bits 6 to 1
    for (int string = 1; string <= 6; ++string) {
        sixNotes += std::string{0x20, 1, 5}; // a kind and a fret: played at the fifth fret
    }
    for (const std::string& first : {emptyBeat, sixNotes, emptyBeat, emptyBeat}) {
        AppendInt32(bytes, 2);
        bytes += first + emptyBeat;
    }
    AppendInt32(bytes, 0); // no chord table entries
    WriteTestFile(path, bytes);
    constexpr std::size_t WorkingAndSaving = std::size_t(256 + 32) << 20;
    const std::size_t beatsMade = TObjectPool<cAccord>::InUse();
    std::vector<std::size_t> asked;
    std::vector<std::size_t> beatsInUse;
    SetRoomAnswer([&](std::size_t bytes) {
        asked.push_back(bytes);
        beatsInUse.push_back(TObjectPool<cAccord>::InUse());
        return bytes < WorkingAndSaving + 8 * sizeof(cAccord);
    });

    EXPECT_FALSE(OpenScoreFile(path));

    // Asked first with the most its records could make, then with what they make.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked.back(), WorkingAndSaving + 8 * sizeof(cAccord) + 6 * sizeof(cNote));
    EXPECT_EQ(beatsInUse, std::vector<std::size_t>(2, beatsMade));
    EXPECT_EQ(Messages, std::vector<std::string>{"No memory to open claims.fs4."});
    EXPECT_EQ(CurrentScore->FilePath, Folder.File("rich.fs4"));
    ExpectSameScore(Score(), *expected);
    // With the room for its notes too, the same file opens, its beats as the records have them.
    Messages.clear();
    SetRoomAnswer(nullptr);
    EXPECT_TRUE(OpenScoreFile(path));
    EXPECT_TRUE(Messages.empty());
    const cAccord& played = *Score().CellAt(1, 2)->Beats[1];
    EXPECT_EQ(played.FirstNote->String, 1);
    EXPECT_EQ(played.Strings[6]->Fret, 5);
    EXPECT_EQ(Score().CellAt(2, 2)->BeatCount, 2);
}

// A file that reads whole but whose first undo state does not fit is refused before it replaces anything:
// the score being edited, its undo ring and its file stay. Reading copies no beat; the undo state takes a
// block for each bar of the file, to be read from the file's bytes later, and the first block fails.
TEST_F(FichierFSTMemory, OpenRefusesAScoreWhoseFirstUndoStateDoesNotFit)
{
    SetTranslation("Fichier-MemoireInsuffisante", "No memory to open #1.");
    SetTranslation("Annul-MemoireInsuffisante", "No memory to undo.");
    const auto expected = EditRichScore();
    const std::string path = Folder.File("small.fs4");
    WriteTestFile(path, MinimalBeatsFile(2, 1));
    FailAllocations(0, 1);

    EXPECT_FALSE(OpenScoreFile(path));

    EXPECT_EQ(Messages, std::vector<std::string>{"No memory to open small.fs4."});
    EXPECT_EQ(CurrentScore->FilePath, Folder.File("rich.fs4"));
    ExpectSameScore(Score(), *expected);
    EXPECT_EQ(UndoRedo->Count, 2);
    EXPECT_TRUE(UndoRedo->CanUndo());
    // With the memory there, the same file opens.
    Messages.clear();
    EXPECT_TRUE(OpenScoreFile(path));
    EXPECT_EQ(Score().CellAt(2, 1)->BeatCount, 127);
    EXPECT_TRUE(Messages.empty());
}

// A save that finds no memory for the file's bytes writes nothing, says so and names the file; the
// score stays modified, so that closing still asks about it.
TEST_F(FichierFSTMemory, SaveWithoutMemoryWritesNothingAndSaysSo)
{
    SetTranslation("Fichier-MemoireInsuffisanteEnreg", "No memory to save.");
    const std::string path = Folder.File("song.fs4");
    ASSERT_TRUE(SaveScoreFile(CurrentScore, path, Version406, false));
    const std::string before = ReadTestFile(path);
    BuildRichScore(Score());
    Score().Modified = 1;
    NoRoomFrom(1);

    EXPECT_FALSE(SaveScoreFile(CurrentScore, path, Version406, false));

    EXPECT_EQ(Messages, std::vector<std::string>{"No memory to save.\n" + path});
    EXPECT_EQ(ReadTestFile(path), before);
    EXPECT_EQ(Score().Modified, 1);
    SetRoomAnswer(nullptr);
    Messages.clear();
    EXPECT_TRUE(SaveScoreFile(CurrentScore, path, Version406, false));
    EXPECT_NE(ReadTestFile(path), before);
    EXPECT_TRUE(Messages.empty());
}

// An object of a pool of its own, size bytes large: each test takes its own kind, whose pool starts
// empty.
template <std::size_t size, int kind> struct TPooledItem
{
    static void* operator new(std::size_t bytes) { return TObjectPool<TPooledItem>::Allocate(bytes); }
    static void operator delete(void* item) { TObjectPool<TPooledItem>::Release(item); }
    std::array<char, size> Bytes{};
};

// The pools give back the blocks that hold no object in use, and only those; what stays in use is
// untouched, and the pool serves again afterwards.
TEST(ObjectPool, ReleaseFreeBlocksGivesBackOnlyTheBlocksWithNothingInUse)
{
    using Item = TPooledItem<1000, 1>;
    // Some four blocks' worth, of which one item in the second block stays.
    const std::size_t perBlock = TObjectPool<Item>::SlotsPerBlock;
    std::vector<Item*> items;
    for (std::size_t i = 0; i < perBlock * 4 - 5; ++i) {
        items.push_back(new Item);
    }
    ASSERT_EQ(TObjectPool<Item>::BlockCount(), 4u);
    Item* kept = items[perBlock + 7];
    kept->Bytes.fill('k');
    for (Item* item : items) {
        if (item != kept) {
            delete item;
        }
    }

    TObjectPool<Item>::ReleaseFreeBlocks();

    EXPECT_EQ(TObjectPool<Item>::BlockCount(), 1u);
    EXPECT_EQ(TObjectPool<Item>::InUse(), 1u);
    EXPECT_EQ(kept->Bytes[999], 'k');
    // The kept block's free slots serve first, then new blocks.
    std::vector<Item*> again;
    for (std::size_t i = 0; i < perBlock * 2 - 1; ++i) {
        again.push_back(new Item);
    }
    EXPECT_EQ(TObjectPool<Item>::BlockCount(), 2u);
    for (Item* item : again) {
        delete item;
    }
    delete kept;
    TObjectPool<Item>::ReleaseFreeBlocks();
    EXPECT_EQ(TObjectPool<Item>::BlockCount(), 0u);
    Item* last = new Item;
    EXPECT_EQ(TObjectPool<Item>::BlockCount(), 1u);
    delete last;
}

// A block all of whose objects were freed hands out its slots from its start again, one after the
// other, whatever the order they were freed in: what is made next lies in memory in the order it is
// made. Its slots serve once the block in use has none left.
TEST(ObjectPool, ABlockAllFreedServesAgainFromItsStartInOrder)
{
    using Item = TPooledItem<40, 2>;
    const std::size_t perBlock = TObjectPool<Item>::SlotsPerBlock;
    // A first block filled one after the other, and one item in a second.
    std::vector<Item*> first;
    for (std::size_t i = 0; i < perBlock; ++i) {
        first.push_back(new Item);
        ASSERT_EQ(first.back(), first.front() + i);
    }
    std::vector<Item*> second{new Item};
    ASSERT_EQ(TObjectPool<Item>::BlockCount(), 2u);
    // The first block freed from its middle outwards.
    for (std::size_t step = 0; step < perBlock; ++step) {
        const std::size_t i = step % 2 ? perBlock / 2 - (step + 1) / 2 : perBlock / 2 + step / 2;
        delete first[i];
    }
    // The second block's slots serve first, then the first block's from its start.
    while (second.size() < perBlock) {
        second.push_back(new Item);
    }
    std::vector<Item*> again;
    for (int i = 0; i < 5; ++i) {
        again.push_back(new Item);
    }
    EXPECT_EQ(again, (std::vector<Item*>{first[0], first[1], first[2], first[3], first[4]}));
    EXPECT_EQ(TObjectPool<Item>::BlockCount(), 2u);

    for (Item* item : again) {
        delete item;
    }
    for (Item* item : second) {
        delete item;
    }
    EXPECT_EQ(TObjectPool<Item>::InUse(), 0u);
    TObjectPool<Item>::ReleaseFreeBlocks();
    EXPECT_EQ(TObjectPool<Item>::BlockCount(), 0u);
}

// Once the block in use is full, the one with the most free slots serves next, so that the most
// objects are handed out before the blocks are looked through again: blocks of three items, the
// first with one free slot and the second with two, serve the second's before the first's.
TEST(ObjectPool, TheBlockWithTheMostFreeSlotsServesNext)
{
    using Item = TPooledItem<600 * 1024, 3>;
    ASSERT_EQ(TObjectPool<Item>::SlotsPerBlock, 3u);
    std::vector<Item*> items;
    for (int i = 0; i < 9; ++i) {
        items.push_back(new Item);
    }
    ASSERT_EQ(TObjectPool<Item>::BlockCount(), 3u);
    delete items[0];
    delete items[3];
    delete items[4];

    std::vector<Item*> again;
    for (int i = 0; i < 3; ++i) {
        again.push_back(new Item);
    }
    // The last slot freed of a block serves first.
    EXPECT_EQ(again, (std::vector<Item*>{items[4], items[3], items[0]}));
    EXPECT_EQ(TObjectPool<Item>::BlockCount(), 3u);

    for (Item* item : again) {
        delete item;
    }
    for (const int i : {1, 2, 5, 6, 7, 8}) {
        delete items[std::size_t(i)];
    }
    TObjectPool<Item>::ReleaseFreeBlocks();
    EXPECT_EQ(TObjectPool<Item>::BlockCount(), 0u);
}

} // namespace
