#include "audio/MMWaveIO.h"

#include "audio/MMMulDiv.h"

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

constexpr FOURCC FOURCC_fmt = MakeFourCC('f', 'm', 't', ' ');
constexpr FOURCC FOURCC_data = MakeFourCC('d', 'a', 't', 'a');
constexpr FOURCC FOURCC_fact = MakeFourCC('f', 'a', 'c', 't');

// The fields of a format before cbSize: what a PCM format chunk holds.
constexpr std::uint32_t PcmFormatChunkSize = 16;
// The most a format chunk can mean: the record and the largest cbSize. A larger chunk is read
// only that far.
constexpr std::uint32_t MaxFormatChunkSize = sizeof(TWaveFormatEx) + 0xFFFF;
// Room kept behind the data of a written file: its pad byte and a fact chunk.
constexpr std::int64_t TrailerRoom = 1 + 12;

struct TTagName
{
    std::uint16_t Tag;
    const char* Name;
};

// The first row of a tag gives its name.
constexpr TTagName TagNames[] = {
    {0x0000, "Unknown"},
    {0x0001, "PCM"},
    {0x020C, "PCM 32"},
    {0x0002, "Microsoft ADPCM"},
    {0x0003, "Mediavision's ADPCM"},
    {0x0005, "IBM CVSD"},
    {0x0006, "CCITT A-Law"},
    {0x0007, "CCITT mu-Law"},
    {0x0010, "OKI ADPCM"},
    {0x0011, "IMA ADPCM"},
    {0x0011, "DVI ADPCM"},
    {0x0012, "Mediaspace's ADPCM"},
    {0x0013, "Sierra's ADPCM"},
    {0x0014, "CCITT G.723 ADPCM"},
    {0x0015, "Digisound DIGISTD"},
    {0x0016, "Digisound DIGIFIX"},
    {0x0017, "Dialogic OKI ADPCM"},
    {0x0020, "Yamaha ADPCM"},
    {0x0021, "Sonarc"},
    {0x0022, "DSP Group's Truespeech"},
    {0x0023, "Echo SC1"},
    {0x0024, "Audiofile AF36"},
    {0x0025, "Audio Processing Technology"},
    {0x0026, "Audiofile AF10"},
    {0x0030, "Dolby AC2"},
    {0x0209, "Dolby AC2"},
    {0x0031, "GSM 6.10"},
    {0x0033, "Antex ADPCME"},
    {0x0039, "CS IMA ADPCM"},
    {0x0040, "CCITT G.721 ADPCM"},
    {0x0050, "MPEG 1"},
    {0x0055, "MPEG Layer-3"},
    {0x0200, "Creative's ADPCM"},
    {0x1001, "Olivetti's ADPCM"},
    {0x0204, "CDI-C"},
    {0x0205, "CDI-B"},
    {0x0206, "Antex-DVI-OKI ADPCME"},
    {0xFFFF, "*DEVELOPMENT ONLY TAG*"},
};

// a x b / c to the nearest integer, halves up; 0 for no divisor. A result beyond 32 bits gives
// 0xFFFFFFFF, which no caller takes for a real count.
std::uint32_t MulDivRoundU(std::uint32_t a, std::uint32_t b, std::uint32_t c)
{
    if (c == 0)
        return 0;
    const std::uint64_t product = std::uint64_t{a} * b;
    return std::uint32_t(std::min<std::uint64_t>(product / c + (2 * (product % c) >= c ? 1 : 0), UINT32_MAX));
}

// Up to a whole number of blocks.
std::uint64_t RoundUpToBlock(const TWaveFormatEx* Format, std::uint64_t Bytes)
{
    const std::uint64_t block = Format ? Format->nBlockAlign : 0;
    return block == 0 ? Bytes : (Bytes + block - 1) / block * block;
}

// The same for a 32-bit count, which stays at 0xFFFFFFFF when rounding up would pass it.
std::uint32_t RoundUpToBlock32(const TWaveFormatEx* Format, std::uint32_t Bytes)
{
    return std::uint32_t(std::min<std::uint64_t>(RoundUpToBlock(Format, Bytes), UINT32_MAX));
}

std::uint32_t RoundDownToBlock(const TWaveFormatEx* Format, std::uint64_t Bytes)
{
    return std::uint32_t(Bytes - Bytes % Format->nBlockAlign);
}

// A format every measurement can divide by.
bool Measurable(const TWaveFormatEx& Format)
{
    return Format.nChannels != 0 && Format.nSamplesPerSec != 0 && Format.nAvgBytesPerSec != 0 &&
           Format.nBlockAlign != 0;
}

std::uint32_t Rate(const TWaveFormatEx* Format)
{
    return Format ? Format->nSamplesPerSec : 0;
}

std::uint32_t ByteRate(const TWaveFormatEx* Format)
{
    return Format ? Format->nAvgBytesPerSec : 0;
}

// The chunk the format is written in: the six fields for PCM, the whole format otherwise.
std::uint32_t FormatChunkSize(const TWaveFormatEx* Format)
{
    return Format->wFormatTag == WAVE_FORMAT_PCM ? PcmFormatChunkSize : std::uint32_t(WaveFormatSize(Format));
}

// Reaches the record's RIFF file of the form type: its image in memory, or its named file
// read-write unless only reading is allowed; and stands inside its RIFF chunk.
std::unique_ptr<TRiffFile> WaveIOOpenRiff(TMMWaveIORec& Rec, FOURCC FormType, TRiffChunk& Riff)
{
    std::unique_ptr<TRiffFile> file;
    if (Rec.Mode == wioMemory) {
        file = TRiffFile::OpenMemory(Rec.Memory, Rec.MemoryLength);
    } else {
        file = TRiffFile::Open(Rec.FileName, TRiffAccess::ReadWrite);
        if (!file)
            file = TRiffFile::Open(Rec.FileName, TRiffAccess::Read);
    }
    if (!file || !file->Descend(Riff, nullptr, TRiffFind::Any) || Riff.ckid != FOURCC_RIFF ||
        Riff.fccType != FormType)
        return nullptr;
    return file;
}

// Reads a format chunk into the record. A format whose extra bytes would lie beyond its chunk is
// refused, so that no copy of it ever reads past what the file gave.
int ReadFormat(TRiffFile& File, const TRiffChunk& Chunk, TMMWaveIORec& Rec)
{
    if (Chunk.cksize < PcmFormatChunkSize)
        return wioInvalidWave;
    const std::uint32_t stored = std::min(Chunk.cksize, MaxFormatChunkSize);
    Rec.Format.reset(static_cast<TWaveFormatEx*>(
        GlobalAllocPtrZero(std::max<std::size_t>(stored, sizeof(TWaveFormatEx)))));
    if (File.Read(Rec.Format.get(), stored) != stored)
        return wioFileError;
    const TWaveFormatEx& format = *Rec.Format;
    if (format.wFormatTag != WAVE_FORMAT_PCM && sizeof(TWaveFormatEx) + format.cbSize > stored)
        return wioInvalidWave;
    return wioNoError;
}

// The walk through the chunks of an opened file (the file stands behind the form type).
int WalkChunks(TRiffFile& File, TRiffChunk& Riff, std::int64_t FileSize, TMMWaveIORec& Rec)
{
    bool formatFound = false;
    bool dataFound = false;
    bool factFound = false;
    bool afterData = false;
    std::int64_t dataEnd = FileSize;
    const std::int64_t riffEnd = std::int64_t(Riff.dwDataOffset) + Riff.cksize;
    TRiffChunk chunk;
    while (File.Descend(chunk, &Riff, TRiffFind::Any)) {
        const std::int64_t chunkEnd = std::int64_t(chunk.dwDataOffset) + chunk.cksize;
        if (chunkEnd > riffEnd) {
            if (formatFound && dataFound)
                break;
            if (chunkEnd > FileSize)
                chunk.cksize = std::uint32_t(std::max<std::int64_t>(FileSize - chunk.dwDataOffset, 0));
        }
        if (afterData) {
            dataEnd = std::int64_t(chunk.dwDataOffset) - 8;
            afterData = false;
        }
        int result = wioNoError;
        if (chunk.ckid == FOURCC_LIST && chunk.fccType == FOURCC_INFO) {
            result = InfoListRead(&File, chunk, Rec.InfoList);
        } else if (chunk.ckid == FOURCC_DISP) {
            result = DispListRead(&File, chunk, Rec.DispList);
        } else if (chunk.ckid == FOURCC_fmt) {
            if (formatFound)
                break;
            // A record of the lists only keeps no format, so a format it could not use is no fault.
            if (Rec.Mode != wioHeaderOnly)
                result = ReadFormat(File, chunk, Rec);
            formatFound = true;
        } else if (chunk.ckid == FOURCC_data) {
            if (Rec.DataLength != 0)
                break;
            Rec.DataChunk = chunk;
            Rec.DataLength = chunk.cksize;
            Rec.DataOffset = chunk.dwDataOffset;
            dataFound = afterData = true;
        } else if (chunk.ckid == FOURCC_fact) {
            // The sample count is always measured from the data; a fact chunk only ends the walk
            // when a second one comes.
            if (factFound)
                break;
            factFound = true;
        }
        if (result != wioNoError)
            return result;
        if (!File.Ascend(chunk)) {
            if (Rec.DataLength != 0)
                break;
            return wioFileError;
        }
    }
    if (Rec.Mode == wioHeaderOnly) {
        Rec.DataChunk = {};
        Rec.DataLength = Rec.DataOffset = 0;
        return wioNoError;
    }
    if (!formatFound || !dataFound || !Measurable(*Rec.Format))
        return wioInvalidWave;
    // The data runs to the next chunk's header or to the end of the file, whatever its own size
    // says: a recording cut off before its sizes were written, or one whose sizes a writer got
    // wrong, keeps every byte that reached the disk. The pad byte that follows data of an odd size
    // is no sample though: read as one, it would end an 8-bit sound on a full-scale click.
    if (Rec.DataLength % 2 == 1 && dataEnd == std::int64_t(Rec.DataOffset) + Rec.DataLength + 1)
        --dataEnd;
    Rec.DataLength = RoundDownToBlock(Rec.Format.get(), std::max<std::int64_t>(dataEnd - Rec.DataOffset, 0));
    return wioNoError;
}

int OpenWave(TMMWaveIORec& Rec, FOURCC FormType)
{
    std::unique_ptr<TRiffFile> file = WaveIOOpenRiff(Rec, FormType, Rec.RiffChunk);
    if (!file)
        return wioFileError;
    // Offsets beyond the RIFF limit cannot be stored; what lies there is not part of the file.
    const std::int64_t fileSize = std::min(file->Seek(0, TRiffSeek::End), RiffFileLimit);
    if (fileSize < 0 || file->Seek(Rec.RiffChunk.dwDataOffset + 4, TRiffSeek::Set) < 0)
        return wioFileError;
    if (std::int64_t(Rec.RiffChunk.dwDataOffset) + Rec.RiffChunk.cksize > fileSize)
        Rec.RiffChunk.cksize = std::uint32_t(fileSize - Rec.RiffChunk.dwDataOffset);
    if (const int result = WalkChunks(*file, Rec.RiffChunk, fileSize, Rec); result != wioNoError)
        return result;
    // The lists are all such a record holds of its file.
    if (Rec.Mode == wioHeaderOnly) {
        Rec.RiffChunk = {};
        return wioNoError;
    }
    TWaveFormatEx& format = *Rec.Format;
    if (format.wFormatTag == WAVE_FORMAT_PCM) {
        // Worked out from the channels, bits and rate a file states: sizes their fields cannot
        // hold describe no file that could be played.
        const std::uint64_t blockAlign = std::uint64_t(format.nChannels) * format.wBitsPerSample / 8;
        const std::uint64_t byteRate = blockAlign * format.nSamplesPerSec;
        if (blockAlign > 0xFFFF || byteRate > 0xFFFFFFFF)
            return wioInvalidWave;
        format.nBlockAlign = std::uint16_t(blockAlign);
        format.nAvgBytesPerSec = std::uint32_t(byteRate);
        if (!Measurable(format))
            return wioInvalidWave;
        // The data was measured in the stated blocks; a reader takes whole frames of the true size.
        Rec.DataLength = RoundDownToBlock(&format, Rec.DataLength);
    }
    Rec.FileSize = std::uint32_t(fileSize);
    Rec.SampleCount = WaveIOBytesToSamples(&Rec, Rec.DataLength);
    Rec.LastSample = Rec.SampleCount;
    return wioNoError;
}

} // namespace

int WaveFormatSize(const TWaveFormatEx* Format)
{
    if (Format == nullptr)
        return 0;
    if (Format->wFormatTag == WAVE_FORMAT_PCM)
        return sizeof(TWaveFormatEx);
    return static_cast<int>(sizeof(TWaveFormatEx)) + Format->cbSize;
}

TWaveFormatCopy CopyWaveFormat(const TWaveFormatEx* Format)
{
    if (Format == nullptr)
        return nullptr;
    const int size = WaveFormatSize(Format);
    TWaveFormatCopy copy(static_cast<TWaveFormatEx*>(GlobalAllocPtrZero(size)));
    std::memcpy(copy.get(), Format, size);
    if (copy->wFormatTag == WAVE_FORMAT_PCM)
        copy->cbSize = 0;
    return copy;
}

std::string GetFormatTagName(const TWaveFormatEx* Format)
{
    if (Format != nullptr)
        for (const TTagName& row : TagNames)
            if (row.Tag == Format->wFormatTag)
                return row.Name;
    return LoadKitString(ktUnknown);
}

std::string GetFormatDescription(const TWaveFormatEx* Format)
{
    // A rate or channel count of 0 would divide by zero below: such a format describes nothing.
    if (Format == nullptr || Format->nSamplesPerSec == 0 || Format->nChannels == 0)
        return LoadKitString(ktUnknown);
    // The user's decimal separator; the list separator has no setting of its own here.
    const char decimal = std::localeconv()->decimal_point[0];
    const char list = ',';
    const std::uint32_t rate = Format->nSamplesPerSec;
    const std::uint32_t bits = Format->nAvgBytesPerSec * 8 / rate / Format->nChannels;
    char text[96];
    if (Format->nChannels == 1 || Format->nChannels == 2)
        std::snprintf(text, sizeof text, "%u%c%03u kHz%c %u Bit%c %s", rate / 1000, decimal, rate % 1000,
                      list, bits, list, Format->nChannels == 1 ? "Mono" : "Stereo");
    else
        std::snprintf(text, sizeof text, "%u%c%03u kHz%c %u Bit%c %u Channels", rate / 1000, decimal,
                      rate % 1000, list, bits, list, unsigned(Format->nChannels));
    return text;
}

std::uint32_t BytesToSamples(const TWaveFormatEx* Format, std::uint32_t Bytes)
{
    return MulDivRoundU(Bytes, Rate(Format), ByteRate(Format));
}

std::uint32_t SamplesToBytes(const TWaveFormatEx* Format, std::uint32_t Samples)
{
    return RoundUpToBlock32(Format, MulDivRoundU(Samples, ByteRate(Format), Rate(Format)));
}

std::uint32_t SamplesToMs(const TWaveFormatEx* Format, std::uint32_t Samples)
{
    return MulDivRoundU(Samples, 1000, Rate(Format));
}

std::uint32_t MsToSamples(const TWaveFormatEx* Format, std::uint32_t Ms)
{
    return MulDivRoundU(Ms, Rate(Format), 1000);
}

std::uint32_t MsToBytes(const TWaveFormatEx* Format, std::uint32_t Ms)
{
    return RoundUpToBlock32(Format, MulDivRoundU(Ms, ByteRate(Format), 1000));
}

std::uint32_t BytesToMs(const TWaveFormatEx* Format, std::uint32_t Bytes)
{
    return MulDivRoundU(Bytes, 1000, ByteRate(Format));
}

std::int64_t SamplesToBytes64(const TWaveFormatEx* Format, std::int64_t Samples)
{
    if (Rate(Format) == 0)
        return 0;
    return std::int64_t(
        RoundUpToBlock(Format, std::uint64_t(MulDiv64(Samples, ByteRate(Format), Rate(Format)))));
}

std::int64_t SamplesToMs64(const TWaveFormatEx* Format, std::int64_t Samples)
{
    return Rate(Format) == 0 ? 0 : MulDiv64(Samples, 1000, Rate(Format));
}

std::uint32_t WaveIOBytesToSamples(const TMMWaveIORec* Rec, std::uint32_t Bytes)
{
    return BytesToSamples(Rec ? Rec->Format.get() : nullptr, Bytes);
}

std::uint32_t WaveIOSamplesToBytes(const TMMWaveIORec* Rec, std::uint32_t Samples)
{
    return SamplesToBytes(Rec ? Rec->Format.get() : nullptr, Samples);
}

bool WaveFileNameValid(const std::string& FileName)
{
    return TRiffFile::NameValid(FileName);
}

bool WaveFileExists(const std::string& FileName)
{
    return TRiffFile::Exists(FileName);
}

bool WaveFileDelete(const std::string& FileName)
{
    return TRiffFile::Delete(FileName);
}

namespace {

// Opens the record as its mode and name or image say; the output holds it only on success.
int OpenRecord(PMMWaveIORec& Rec, std::unique_ptr<TMMWaveIORec> Opened, FOURCC FormType)
{
    int result;
    try {
        result = OpenWave(*Opened, FormType);
    } catch (const std::bad_alloc&) {
        result = wioNoMemory;
    }
    if (result == wioNoError)
        Rec = Opened.release();
    return result;
}

} // namespace

int WaveIOOpen(PMMWaveIORec& Rec, const std::string& FileName, FOURCC FormType, TWaveIOMode Mode)
{
    Rec = nullptr;
    if (FileName.empty() || Mode == wioMemory)
        return wioFileError;
    auto rec = std::make_unique<TMMWaveIORec>();
    rec->Mode = Mode;
    rec->FileName = FileName;
    return OpenRecord(Rec, std::move(rec), FormType);
}

int WaveIOOpenMemory(PMMWaveIORec& Rec, std::uint8_t* Image, std::uint32_t Length)
{
    Rec = nullptr;
    if (Image == nullptr || Length == 0)
        return wioFileError;
    auto rec = std::make_unique<TMMWaveIORec>();
    rec->Mode = wioMemory;
    rec->Memory = Image;
    rec->MemoryLength = Length;
    return OpenRecord(Rec, std::move(rec), FOURCC_WAVE);
}

bool WaveIOIsWaveFile(const std::string& FileName, TWaveIOMode Mode)
{
    PMMWaveIORec rec = nullptr;
    const int result = WaveIOOpen(rec, FileName, FOURCC_WAVE, Mode);
    WaveIOFree(rec);
    return result == wioNoError;
}

int WaveIONew(PMMWaveIORec& Rec, const TWaveFormatEx* Format)
{
    Rec = nullptr;
    if (Format == nullptr)
        return wioMissingArgument;
    // Every measurement of the record divides by the format's rates and block size.
    if (!Measurable(*Format))
        return wioInvalidWave;
    try {
        auto rec = std::make_unique<TMMWaveIORec>();
        rec->Format = CopyWaveFormat(Format);
        Rec = rec.release();
    } catch (const std::bad_alloc&) {
        return wioNoMemory;
    }
    return wioNoError;
}

int CreateWaveFile(PMMWaveIORec Rec, const std::string& FileName)
{
    if (Rec == nullptr || FileName.empty() || !Rec->Format)
        return wioMissingArgument;
    const TWaveFormatEx* format = Rec->Format.get();
    std::unique_ptr<TRiffFile> file = TRiffFile::Open(FileName, TRiffAccess::Create);
    TRiffChunk riff;
    riff.fccType = FOURCC_WAVE;
    TRiffChunk fmt;
    fmt.ckid = FOURCC_fmt;
    const std::uint32_t formatSize = FormatChunkSize(format);
    TRiffChunk data;
    data.ckid = FOURCC_data;
    if (!file || !file->CreateChunk(riff, TRiffFind::Riff) || !file->CreateChunk(fmt, TRiffFind::Chunk) ||
        file->Write(format, formatSize) != formatSize || !file->Ascend(fmt) ||
        !file->CreateChunk(data, TRiffFind::Chunk)) {
        // The caller reports the reason of the failure, not of the clearing up.
        const int reason = errno;
        file.reset();
        WaveFileDelete(FileName);
        errno = reason;
        return wioFileError;
    }
    Rec->Handle = std::move(file);
    Rec->RiffChunk = riff;
    Rec->DataChunk = data;
    Rec->DataOffset = data.dwDataOffset;
    Rec->FileName = FileName;
    Rec->SampleCount = WaveIOBytesToSamples(Rec, Rec->DataLength);
    Rec->FirstSample = 0;
    Rec->LastSample = Rec->SampleCount;
    return wioNoError;
}

int WaveIOReopen(PMMWaveIORec Rec)
{
    if (Rec == nullptr)
        return wioMissingArgument;
    if (!Rec->Handle)
        Rec->Handle = WaveIOOpenRiff(*Rec, FOURCC_WAVE, Rec->RiffChunk);
    if (!Rec->Handle)
        return wioFileError;
    return WaveIOSeek(Rec, std::int32_t(Rec->Position)) == wioNoError ? wioNoError : wioFileError;
}

int WaveIOSetBuffer(PMMWaveIORec Rec, std::int32_t BufferSize)
{
    if (Rec == nullptr)
        return wioMissingArgument;
    // An image in memory needs no buffer.
    if (Rec->Mode == wioMemory)
        return wioNoError;
    if (!Rec->Handle || BufferSize < 0)
        return wioInvalidWave;
    return Rec->Handle->SetBuffer(std::size_t(BufferSize)) ? wioNoError : wioFileError;
}

int WaveIOSeek(PMMWaveIORec Rec, std::int32_t Sample)
{
    if (Rec == nullptr || Sample < 0 || !Rec->Format)
        return wioFileError;
    const std::int64_t range = std::int64_t(Rec->LastSample) - Rec->FirstSample;
    const auto s = std::uint32_t(std::clamp<std::int64_t>(Sample, 0, std::max<std::int64_t>(range - 1, 0)));
    const std::uint32_t wanted = WaveIOSamplesToBytes(Rec, std::uint32_t(Rec->FirstSample) + s);
    std::uint32_t b;
    if (Rec->Handle) {
        TRiffFile& file = *Rec->Handle;
        // Re-reading the data header checks that the file still has its data chunk there.
        TRiffChunk data;
        data.ckid = FOURCC_data;
        b = RoundDownToBlock(Rec->Format.get(), std::min(wanted, Rec->DataLength));
        if (file.Seek(std::int64_t(Rec->DataOffset) - 8, TRiffSeek::Set) !=
                std::int64_t(Rec->DataOffset) - 8 ||
            !file.Descend(data, nullptr, TRiffFind::Chunk) || data.dwDataOffset != Rec->DataOffset ||
            file.Seek(b, TRiffSeek::Current) < 0)
            return wioFileError;
        // A compressed format's sample count, turned back into bytes, can come out beyond the
        // data; what follows the data chunk is no sound.
        Rec->BytesLeft =
            std::int32_t(std::min(WaveIOSamplesToBytes(Rec, Rec->LastSample), Rec->DataLength) - b);
    } else {
        b = RoundDownToBlock(Rec->Format.get(), wanted);
    }
    Rec->Position = WaveIOBytesToSamples(Rec, b) - std::uint32_t(Rec->FirstSample);
    return wioNoError;
}

std::int32_t WaveIORead(PMMWaveIORec Rec, void* Buffer, std::int32_t Count)
{
    if (Rec == nullptr || !Rec->Handle || Rec->BytesLeft <= 0 || Count < 0)
        return -1;
    const std::int32_t wanted = std::min(Count, Rec->BytesLeft);
    const std::int64_t n = Rec->Handle->Read(Buffer, wanted);
    if (n < 0)
        return -1;
    // A short read means the file ends before the data does: what came is still the data's tail.
    Rec->BytesLeft = n < Count ? 0 : std::max<std::int32_t>(Rec->BytesLeft - std::int32_t(n), 0);
    if (n == 0)
        return 0;
    Rec->Position = (Rec->LastSample - std::uint32_t(Rec->FirstSample)) -
                    WaveIOBytesToSamples(Rec, std::uint32_t(Rec->BytesLeft));
    return std::int32_t(n);
}

namespace {

// The bytes that may still be written at the file's position: the RIFF size counts from behind
// its own header and must hold the data, its pad byte and a fact chunk.
std::int64_t RoomBelowLimit(const TMMWaveIORec& Rec)
{
    return std::max<std::int64_t>(RiffFileLimit - TrailerRoom - Rec.Handle->Position(), 0);
}

} // namespace

bool WaveIOAtLimit(const TMMWaveIORec* Rec)
{
    return Rec != nullptr && Rec->Handle && Rec->Format && RoomBelowLimit(*Rec) < Rec->Format->nBlockAlign;
}

std::int32_t WaveIOWrite(PMMWaveIORec Rec, const void* Buffer, std::int32_t Count)
{
    if (Rec == nullptr || !Rec->Handle || Count <= 0 || !Rec->Format)
        return -1;
    TRiffFile& file = *Rec->Handle;
    // Whole blocks that still fit below the limit are written, then every write fails.
    const std::int64_t fits = std::min<std::int64_t>(Count, RoomBelowLimit(*Rec));
    const std::int64_t allowed = fits - fits % Rec->Format->nBlockAlign;
    if (allowed <= 0)
        return -1;
    const std::int64_t n = file.Write(Buffer, allowed);
    if (n == 0)
        return 0;
    Rec->DataChunk.dwFlags |= RIFF_CHUNK_DIRTY;
    const auto p = std::uint32_t(file.Position() - Rec->DataOffset);
    Rec->Position = WaveIOBytesToSamples(Rec, p);
    Rec->DataLength = std::max(Rec->DataLength, p);
    if (Rec->Position > Rec->SampleCount) {
        Rec->SampleCount = Rec->Position;
        Rec->LastSample = Rec->Position;
    }
    Rec->BytesLeft = std::int32_t(WaveIOSamplesToBytes(Rec, Rec->LastSample - Rec->Position));
    return std::int32_t(n);
}

namespace {

// Writes the sizes and the trailing chunks of a created or written file.
int CompleteWaveFile(TMMWaveIORec& Rec)
{
    TRiffFile& file = *Rec.Handle;
    if (!file.Flush())
        return wioFileError;
    if (!file.Created()) {
        Rec.DataChunk.cksize = 0;
        Rec.DataChunk.dwFlags |= RIFF_CHUNK_DIRTY;
        if (file.Seek(std::int64_t(Rec.DataOffset) + Rec.DataLength, TRiffSeek::Set) < 0)
            return wioFileError;
        Rec.RiffChunk.cksize = 0;
        Rec.RiffChunk.dwFlags |= RIFF_CHUNK_DIRTY;
    }
    if (!file.Ascend(Rec.DataChunk))
        return wioFileError;
    if (Rec.Format->wFormatTag != WAVE_FORMAT_PCM) {
        TRiffChunk fact;
        fact.ckid = FOURCC_fact;
        if (!file.CreateChunk(fact, TRiffFind::Chunk) || file.Write(&Rec.SampleCount, 4) != 4 ||
            !file.Ascend(fact))
            return wioFileError;
    }
    if (DispListWrite(&file, &Rec.DispList) != rlNoError ||
        InfoListWrite(&file, &Rec.InfoList) != rlNoError || !file.Ascend(Rec.RiffChunk))
        return wioFileError;
    const std::int64_t fileSize = file.Seek(0, TRiffSeek::End);
    if (fileSize < 0 || !file.Flush())
        return wioFileError;
    Rec.FileSize = std::uint32_t(std::min(fileSize, RiffFileLimit));
    Rec.LastSample = Rec.SampleCount;
    return wioNoError;
}

} // namespace

int FinishWaveFile(PMMWaveIORec Rec)
{
    if (Rec == nullptr || !Rec->Handle)
        return wioNoError;
    int result = wioNoError;
    if (Rec->DataChunk.dwFlags & RIFF_CHUNK_DIRTY)
        result = CompleteWaveFile(*Rec);
    Rec->Handle.reset();
    Rec->BytesLeft = 0;
    Rec->Position = 0;
    return result;
}

int WaveIOFree(PMMWaveIORec& Rec)
{
    if (Rec == nullptr)
        return wioMissingArgument;
    delete Rec;
    Rec = nullptr;
    return wioNoError;
}
