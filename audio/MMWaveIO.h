#pragma once

// Wave formats as the kit keeps them, and RIFF WAVE files: opening, creating, reading, writing and
// completing them through the wave-I/O record that describes one file, the conversions between
// bytes, sample frames and milliseconds of a format, and a format's name and description.

#include "audio/MMRIFF.h"
#include "audio/MMSystem.h"
#include "audio/MMUtils.h"
#include "platform/audio/RiffFile.h"

#include <cstdint>
#include <memory>
#include <string>

using TWaveFormatCopy = std::unique_ptr<TWaveFormatEx, TGlobalFree>;

// The bytes a format takes: 0 for none, the bare record for PCM whatever its cbSize says, else the
// record and its cbSize extra bytes.
int WaveFormatSize(const TWaveFormatEx* Format);
// A zero-filled block of WaveFormatSize bytes holding the format; a PCM copy has cbSize 0. None for
// none.
TWaveFormatCopy CopyWaveFormat(const TWaveFormatEx* Format);

// The name of the format's tag, "Unknown" for none or a tag without a name.
std::string GetFormatTagName(const TWaveFormatEx* Format);
// "44.100 kHz, 16 Bit, Stereo"; "Unknown" for none.
std::string GetFormatDescription(const TWaveFormatEx* Format);

// Conversions for a format, each rounded to the nearest whole value; byte counts are rounded up to
// whole blocks. A format with a zero rate, byte rate or block size gives 0 where it would divide.
std::uint32_t BytesToSamples(const TWaveFormatEx* Format, std::uint32_t Bytes);
std::uint32_t SamplesToBytes(const TWaveFormatEx* Format, std::uint32_t Samples);
std::uint32_t SamplesToMs(const TWaveFormatEx* Format, std::uint32_t Samples);
std::uint32_t MsToSamples(const TWaveFormatEx* Format, std::uint32_t Ms);
std::uint32_t MsToBytes(const TWaveFormatEx* Format, std::uint32_t Ms);
std::uint32_t BytesToMs(const TWaveFormatEx* Format, std::uint32_t Bytes);
// The same for counts beyond 32 bits; truncated, not rounded, before the block rounding.
std::int64_t SamplesToBytes64(const TWaveFormatEx* Format, std::int64_t Samples);
std::int64_t SamplesToMs64(const TWaveFormatEx* Format, std::int64_t Samples);

// The result codes of the wave-I/O routines.
enum TWaveIOResult
{
    wioNoError = 0,
    // No usable format (or none at all), no data chunk, or no open file where one is needed.
    wioInvalidWave = 101,
    wioMissingArgument = 104,
    // The file cannot be opened, is no RIFF WAVE file, or a file step failed.
    wioFileError = 106,
    wioNoMemory = 107
};

// How a record reached its file.
enum TWaveIOMode : std::uint32_t
{
    wioCreated = 0,
    wioNamedFile = 1,
    // A RIFF image in memory (WaveIOOpenMemory).
    wioMemory = 4,
    // A named file read for its INFO and DISP lists only: the record keeps its name and lists and
    // no format, so it neither streams nor measures, and a file without sound opens too.
    wioHeaderOnly = 8
};

// One open, created or described WAVE file. The file itself is open only while the record
// streams (Handle set); the record owns its name, lists and format.
struct TMMWaveIORec
{
    TWaveIOMode Mode = wioCreated;
    std::unique_ptr<TRiffFile> Handle;
    TRiffChunk RiffChunk;
    TRiffChunk DataChunk;
    std::uint32_t FileSize = 0;
    // Bytes of sample data, whole blocks when read from a file.
    std::uint32_t DataLength = 0;
    std::uint32_t DataOffset = 0;
    std::uint32_t SampleCount = 0;
    // The usable range of sample frames, the last exclusive.
    std::int32_t FirstSample = 0;
    std::uint32_t LastSample = 0;
    std::int32_t BytesLeft = 0;
    // The current sample frame, counted from the first sample.
    std::uint32_t Position = 0;
    std::string FileName;
    // In wioMemory: the image the record reads and writes in place, which its owner keeps alive
    // while the record lives.
    std::uint8_t* Memory = nullptr;
    std::uint32_t MemoryLength = 0;
    TDispList DispList;
    TInfoList InfoList;
    TWaveFormatCopy Format;
};
using PMMWaveIORec = TMMWaveIORec*;

std::uint32_t WaveIOBytesToSamples(const TMMWaveIORec* Rec, std::uint32_t Bytes);
std::uint32_t WaveIOSamplesToBytes(const TMMWaveIORec* Rec, std::uint32_t Samples);

bool WaveFileNameValid(const std::string& FileName);
bool WaveFileExists(const std::string& FileName);
bool WaveFileDelete(const std::string& FileName);

// A closed record describing the named RIFF file of the form type (MakeFourCC('W','A','V','E')).
// The data runs from the data chunk to the next chunk's header or to the end of the file, in whole
// blocks, whatever the data chunk's own size says: a recording whose sizes were never completed
// opens with all that reached the disk.
// In wioHeaderOnly the record holds the name and the INFO and DISP lists only, of any RIFF file of
// the form type. A memory image is reached through WaveIOOpenMemory only: this refuses wioMemory.
int WaveIOOpen(PMMWaveIORec& Rec, const std::string& FileName, FOURCC FormType, TWaveIOMode Mode);
// The same for the WAVE image of Length bytes at Image, in wioMemory. Every size and count the
// image states is checked against its length, as a file's are against the file; writing goes into
// the image in place and stops at its end, since the image cannot grow.
int WaveIOOpenMemory(PMMWaveIORec& Rec, std::uint8_t* Image, std::uint32_t Length);
bool WaveIOIsWaveFile(const std::string& FileName, TWaveIOMode Mode);
// A record with no file holding a copy of the format; a format with a zero rate, byte rate, block
// size or channel count is refused.
int WaveIONew(PMMWaveIORec& Rec, const TWaveFormatEx* Format);
// Creates the file for the record's format and leaves the record open for writing at the start of
// its empty data chunk. A failure removes the file.
int CreateWaveFile(PMMWaveIORec Rec, const std::string& FileName);
// Opens the record's file (or image) again when it is closed and seeks to the record's position.
int WaveIOReopen(PMMWaveIORec Rec);
int WaveIOSetBuffer(PMMWaveIORec Rec, std::int32_t BufferSize);
int WaveIOSeek(PMMWaveIORec Rec, std::int32_t Sample);
// The bytes read (the tail of the data may be fewer than asked), or -1 at the end or on a failure.
std::int32_t WaveIORead(PMMWaveIORec Rec, void* Buffer, std::int32_t Count);
// The bytes written, or -1 on a failure or once the file has reached the RIFF limit of 4 GiB: a
// write that would pass the limit writes the whole blocks that still fit.
std::int32_t WaveIOWrite(PMMWaveIORec Rec, const void* Buffer, std::int32_t Count);
// Whether the record's open file has no room left for a block below the RIFF limit.
bool WaveIOAtLimit(const TMMWaveIORec* Rec);
// Completes the sizes of a file that was created or written, adds its trailing chunks and closes
// it.
int FinishWaveFile(PMMWaveIORec Rec);
// Closes the file, frees the record and clears the pointer.
int WaveIOFree(PMMWaveIORec& Rec);
