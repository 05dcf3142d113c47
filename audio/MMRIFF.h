#pragma once

// The two optional parts of a WAVE file that the kit carries from reading to rewriting: the text
// values of the LIST chunk of type INFO, and the DISP chunks (a text or a picture to show for the
// file).

#include "platform/audio/RiffFile.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The result codes of the INFO and DISP routines.
enum TRiffListResult
{
    rlNoError = 0,
    rlMissingArgument = 2,
    rlFileError = 3,
    rlNoMemory = 4
};

inline constexpr FOURCC FOURCC_INFO = MakeFourCC('I', 'N', 'F', 'O');
inline constexpr FOURCC FOURCC_DISP = MakeFourCC('D', 'I', 'S', 'P');
// The form type of a wave file's RIFF chunk.
inline constexpr FOURCC FOURCC_WAVE = MakeFourCC('W', 'A', 'V', 'E');

// The INFO chunk ids the kit knows, in the order in which their values are kept and written.
struct TInfoChunkId
{
    char Id[5];
    const char* Name;
};
inline constexpr int InfoChunkCount = 23;
extern const std::array<TInfoChunkId, InfoChunkCount> InfoChunkIds;
// The index of an id in InfoChunkIds, -1 for an unknown one.
int InfoChunkIndex(FOURCC Id);

// Where a node's value comes from: the list's body as read, the node's replacing value, or nowhere
// since the value was taken away.
enum TInfoNodeState : std::uint16_t
{
    insFromFile = 0,
    insEdited = 1,
    insDeleted = 2
};

struct TInfoNode
{
    // The place of the value in the list's body; 0 for none (a value never starts the body).
    std::uint32_t Offset = 0;
    TInfoNodeState State = insFromFile;
    // The value that replaces the body's; never empty.
    std::optional<std::string> Replacement;
};

// The body of a LIST INFO chunk as read (after its type), and a node for each known id.
struct TInfoList
{
    std::vector<char> Body;
    std::array<TInfoNode, InfoChunkCount> Nodes;
};

// Reads the body of the LIST INFO chunk the file stands in and notes where each known value lies;
// unknown ids are dropped. A list of 4 bytes or less is ignored.
int InfoListRead(TRiffFile* File, const TRiffChunk& Chunk, TInfoList& List);
// Writes a LIST INFO chunk holding every value, in table order; nothing when there is none.
int InfoListWrite(TRiffFile* File, const TInfoList* List);
// The value of the id at Index: the node's replacing value, or else the text in the body up to its
// zero or the end of the body; empty for none and for a deleted value.
std::string InfoListGetValue(const TInfoList& List, int Index);
// Gives the id at Index a new value, up to its first zero; an empty one takes the value away. A
// value equal to the current one changes nothing. rlMissingArgument for an index outside the
// table.
int InfoListSetValue(TInfoList& List, int Index, const std::string& Value);

// The clipboard formats a DISP chunk is written in; others are read but dropped on writing.
inline constexpr std::uint32_t CF_TEXT = 1;
inline constexpr std::uint32_t CF_DIB = 8;

struct TDispEntry
{
    std::uint32_t Format = 0;
    // As read from the file.
    std::vector<char> Data;
    // Written in place of the data read, deleted or not.
    std::optional<std::vector<char>> Replacement;
    // The data read is not written again.
    bool Deleted = false;
};
// In file order.
using TDispList = std::vector<TDispEntry>;

// Appends the DISP chunk the file stands in; one of 4 bytes or less is ignored.
int DispListRead(TRiffFile* File, const TRiffChunk& Chunk, TDispList& List);
// Writes a DISP chunk for each text and picture entry holding data: its replacing data, or else
// the data read unless the entry is deleted.
int DispListWrite(TRiffFile* File, const TDispList* List);
