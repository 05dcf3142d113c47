/*
 * Streams RIFF WAVE data between files and a processing chain. TMMWave holds one wave-I/O record
 * and turns its sample range, less the regions of the cut list, into play segments. SetPosition
 * works out the segment and the bytes left for a place, and ReadWaveData carries on from there, so
 * a seek must precede reading; OpenFile makes the first one. TMMCustomWaveFile drives its wave
 * from the chain's calls: Opened, Started, buffers, Stopped, Closed. With an input, passing
 * buffers are written to the file; without one, they are filled from it. An observer carries
 * changes of the wave to the component.
 */
#include "audio/MMWave.h"

#include "audio/MMWavOut.h"
#include "platform/os/Paths.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <istream>
#include <ostream>
#include <vector>

namespace {

// The floor for the I/O buffer, in bytes: SetIOBufferSize raises a smaller request to it.
constexpr int MinIOBufferSize = 8192;
// The least a finished recording holds, in bytes, rounded up to whole blocks.
constexpr int EmptyRecordingBytes = 4;
// Free space the disk must keep beside a recording's I/O buffer and the bytes about to be written.
constexpr std::int64_t DiskReserveBytes = 10240;
// How much may be recorded between two readings of the disk's free space.
constexpr std::int64_t DiskCheckBytes = 32768;
// A memory image larger than this shows the hourglass while it loads.
constexpr std::int64_t LargeImageBytes = 500000;

std::string LowerCase(std::string Text)
{
    // The cast matters: std::tolower is undefined for a negative value other than EOF, which a
    // plain char above 127 can be.
    for (char& c : Text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return Text;
}

[[noreturn]] void RaiseWaveError(TKitText Text)
{
    throw EMMWaveError(LoadKitString(Text));
}

// The bytes from the stream's position to its end; 0 when it cannot tell.
std::int64_t BytesAhead(std::istream& Stream)
{
    const std::istream::pos_type start = Stream.tellg();
    if (start == std::istream::pos_type(-1) || !Stream.seekg(0, std::ios::end))
        return 0;
    const std::istream::pos_type end = Stream.tellg();
    // The place is restored because ReadData reads the image from here on; the size found merely
    // decides whether the hourglass shows.
    Stream.seekg(start);
    return end == std::istream::pos_type(-1) ? 0 : std::int64_t(end - start);
}

} // namespace

TMMWave::TMMWave() = default;

TMMWave::~TMMWave()
{
    // The file is completed while its record still exists. In a destructor this call reaches
    // TMMWave's own CloseFile, not a descendant's override.
    CloseFile();
    WaveIOFree(record);
}

// Tells observers of a change, or notes it while Assign is running. Assign passes through several
// steps that each report a change, and observers should see the finished copy once instead of
// half-made states.
void TMMWave::Changed()
{
    if (assigning) {
        changePending = true;
        return;
    }
    changePending = false;
    TMMObject::Changed();
    observers.NotifyObservers(this);
}

void TMMWave::SetFileName(const std::string& Value)
{
    const std::string expanded = Value.empty() ? std::string() : ExpandFileName(Value);
    // A wave with a memory image loads the file's content and keeps no name, since LoadImage
    // adopts the record under an empty one.
    if (memoryImage && !expanded.empty()) {
        try {
            std::ifstream file(expanded, std::ios::binary);
            if (!file)
                RaiseWaveError(ktErrorReadingFile);
            ReadData(file);
        } catch (const EMMWaveError&) {
            // The failure is sorted afresh here: a file that exists but is no WAVE file gives
            // ktInvalidWaveFile, while a missing or unreadable one gives ktErrorReadingFile.
            const bool notWave = WaveFileExists(expanded) && !WaveIOIsWaveFile(expanded, wioNamedFile);
            RaiseWaveError(notWave ? ktInvalidWaveFile : ktErrorReadingFile);
        }
        return;
    }
    // The size is compared too, so a file rewritten under the same name with another length is
    // opened again.
    if (expanded == fileName && FileSizeOf(expanded) == FileSize())
        return;
    if (expanded.empty()) {
        Clear();
        return;
    }
    const bool exists = WaveFileExists(expanded);
    PMMWaveIORec opened = nullptr;
    if (exists && WaveIOOpen(opened, expanded, FOURCC_WAVE, wioNamedFile) == wioNoError) {
        Hold(opened, expanded);
        return;
    }
    // Both refusals come before ReleaseWave, so a rejected name leaves the wave holding what it
    // held. Past this point the name stands for a file still to be created, without a record.
    if (fileMustExist || (exists && !replacesExisting))
        RaiseWaveError(exists ? ktInvalidWaveFile : ktErrorReadingFile);
    ReleaseWave();
    fileName = expanded;
    Changed();
}

void TMMWave::SetFileMustExist(bool Value)
{
    if (!memoryImage)
        fileMustExist = Value;
}

// The range and the position are kept in sample frames, so changing the unit does not move them;
// just the values passed in and out are converted differently.
void TMMWave::SetTimeFormat(TMMTimeFormats Value)
{
    if (Value == timeFormat)
        return;
    timeFormat = Value;
    BuildSegments();
}

// A request of 4096 becomes 8192. The size reaches an open file at once; otherwise it is stored
// until OpenFile or CreateFile applies it.
void TMMWave::SetIOBufferSize(int Value)
{
    if (Value == ioBufferSize)
        return;
    ioBufferSize = std::max(Value, MinIOBufferSize);
    if (open && WaveIOSetBuffer(record, ioBufferSize) != wioNoError)
        RaiseWaveError(ktNoFileBuffer);
}

PWaveFormatEx TMMWave::PWaveFormat() const
{
    return record ? record->Format.get() : nullptr;
}

// A wave without a format counts as mono, as does one with a single channel.
TMMMode TMMWave::Mode() const
{
    const PWaveFormatEx format = PWaveFormat();
    if (format && format->nChannels == 2)
        return mStereo;
    if (format && format->nChannels > 2)
        return mMultiChannel;
    return mMono;
}

std::uint16_t TMMWave::BitLength() const
{
    return PWaveFormat() ? PWaveFormat()->wBitsPerSample : 0;
}

std::uint16_t TMMWave::FormatTag() const
{
    return PWaveFormat() ? PWaveFormat()->wFormatTag : 0;
}

std::string TMMWave::FormatString() const
{
    return GetFormatTagName(PWaveFormat());
}

int TMMWave::SampleRate() const
{
    return PWaveFormat() ? int(PWaveFormat()->nSamplesPerSec) : 11025;
}

int TMMWave::FileSize() const
{
    return record ? int(record->FileSize) : 0;
}

// The length comes from the record's whole sample count, in TimeFormat units, and takes no account
// of the cut list; PlayLength is the length that does.
int TMMWave::DataSize() const
{
    return record ? SamplesToTime(int(record->SampleCount)) : 0;
}

void TMMWave::RefuseMemoryImage() const
{
    if (memoryImage)
        RaiseWaveError(ktCannotWriteMemoryWave);
}

void TMMWave::CreateFile(const std::string& Name, const TWaveFormatEx* Format)
{
    RefuseMemoryImage();
    if (Format == nullptr || Name.empty())
        return;
    // This has to be a copy: Opened passes the wave's own name by reference, and Hold clears that
    // name before storing the new one.
    const std::string expanded = ExpandFileName(Name);
    PMMWaveIORec created = nullptr;
    // The system's reason for the step that fails, from the call that failed last: a folder that is
    // not there, one that cannot be written, a folder in the file's place.
    errno = 0;
    // The conditions run in order and stop at the first failure: the name is checked, a file in
    // the way is deleted, the record is made, and then the file is created. The wave's current
    // record is untouched until all have succeeded.
    if (WaveFileNameValid(expanded) && (!WaveFileExists(expanded) || WaveFileDelete(expanded)) &&
        WaveIONew(created, Format) == wioNoError && CreateWaveFile(created, expanded) == wioNoError) {
        Hold(created, expanded);
        // The wave already owns the record here, so raising the error does not leak it.
        if (WaveIOSetBuffer(record, ioBufferSize) != wioNoError)
            RaiseWaveError(ktNoFileBuffer);
        return;
    }
    // Saved before WaveIOFree and the string work, since later calls may overwrite errno.
    const int reason = errno;
    WaveIOFree(created);
    // The user is told which file, and why where the system said.
    std::string text = LoadKitString(ktCannotCreateFile) + " " + expanded;
    if (reason != 0)
        text += std::string(": ") + std::strerror(reason);
    throw EMMWaveError(text);
}

void TMMWave::AttachRecord(PMMWaveIORec Record)
{
    RefuseMemoryImage();
    // Holding the same record again would free it in ReleaseWave and then adopt the freed pointer.
    if (Record != record)
        Hold(Record, std::string());
}

// Releasing comes first, because Adopt overwrites the record pointer without freeing the old one.
// Name must not refer to the wave's own fileName, which ReleaseWave clears.
void TMMWave::Hold(PMMWaveIORec Record, const std::string& Name)
{
    ReleaseWave();
    Adopt(Record, Name);
}

// The range is set before BuildSegments, which reads it, and Changed comes last so that observers
// find the record, the name and the segments in agreement. A null record gives a zero range.
void TMMWave::Adopt(PMMWaveIORec Record, const std::string& Name)
{
    record = Record;
    firstSample = record ? record->FirstSample : 0;
    lastSample = record ? std::int32_t(record->LastSample) : 0;
    position = record ? std::int32_t(record->Position) : 0;
    bytesLeft = record ? record->BytesLeft : 0;
    fileName = Name;
    BuildSegments();
    Changed();
}

void TMMWave::AssignFormat(const TWaveFormatEx* Format)
{
    // Before the record is made, which a refusal would otherwise leave to no one.
    RefuseMemoryImage();
    PMMWaveIORec created = nullptr;
    if (WaveIONew(created, Format) == wioNoError)
        AttachRecord(created);
}

void TMMWave::OpenFile()
{
    if (record == nullptr)
        return;
    if (WaveIOReopen(record) != wioNoError)
        RaiseWaveError(ktCannotOpenFile);
    if (WaveIOSetBuffer(record, ioBufferSize) != wioNoError)
        RaiseWaveError(ktNoFileBuffer);
    BuildSegments();
    NotifyReposition(false);
    // Must be set before SetPosition, which otherwise stores the place and returns without
    // seeking.
    open = true;
    SetPosition(GetPosition());
}

// Besides completing the file, this puts the position back to zero, so a wave opened again starts
// at its beginning unless a position is set in between. The record and the name stay, ready for
// OpenFile.
void TMMWave::CloseFile()
{
    FinishWaveFile(record);
    open = false;
    position = 0;
    bytesLeft = 0;
}

// Empties the wave without telling observers; that is left to the caller. The record is freed
// before the image is cleared because it reads the image's bytes in place.
void TMMWave::ReleaseWave()
{
    CloseFile();
    fileName.clear();
    if (record)
        WaveIOFree(record);
    segments.Clear();
    firstSample = lastSample = position = bytesLeft = totalBytes = 0;
    if (memoryImage)
        memoryImage->clear();
}

void TMMWave::Clear()
{
    if (fileName.empty() && record == nullptr && (!memoryImage || memoryImage->empty()))
        return;
    ReleaseWave();
    Changed();
}

void TMMWave::Assign(const TMMWave* Source)
{
    if (Source == this)
        return;
    if (Source == nullptr) {
        Clear();
        SetCutList(nullptr);
        return;
    }
    ReleaseWave();
    fileMustExist = Source->fileMustExist;
    // From here until the flag is cleared, Changed just records that something happened.
    assigning = true;
    try {
        if (memoryImage) {
            if (Source->memoryImage && !Source->memoryImage->empty())
                LoadImage(*Source->memoryImage);
            else if (!Source->memoryImage && !Source->fileName.empty())
                SetFileName(Source->fileName);
            else if (!Source->memoryImage)
                Changed();
        } else if (Source->memoryImage) {
            throw EConvertError("Cannot assign a TMMWave to a TMMWave");
        } else if (!Source->fileName.empty()) {
            SetFileName(Source->fileName);
        } else if (Source->PWaveFormat()) {
            AssignFormat(Source->PWaveFormat());
        } else {
            Changed();
        }
        SetTimeFormat(Source->timeFormat);
        // The range is copied after the file or format is taken, since Adopt sets it from the
        // record, and before SetCutList, whose BuildSegments needs the final range.
        firstSample = Source->firstSample;
        lastSample = Source->lastSample;
        position = Source->position;
        SetIOBufferSize(Source->ioBufferSize);
        SetCutList(Source->cutList);
    } catch (...) {
        assigning = false;
        throw;
    }
    assigning = false;
    if (changePending)
        Changed();
}

int TMMWave::GetPosition() const
{
    return record ? SamplesToTime(position) : -1;
}

// Moves the wave to a place given in TimeFormat units. The place counts along the kept data, not
// along the file, and is clamped to 0 through PlaySamples. On a wave that is not open it is merely
// stored.
void TMMWave::SetPosition(int Value)
{
    if (record == nullptr)
        return;
    position = TimeToSamples(Value);
    if (!open)
        return;
    const int p = std::clamp(ToSegmentSample(position), 0, PlaySamples());
    totalBytes = PlayBytes();
    bytesLeft = totalBytes - SamplesToBytes(p);
    segmentIndex = -1;
    segmentBytesLeft = -1;
    NotifyReposition(true);
    std::int64_t sum = 0;
    for (int i = 0; i < segments.Count(); ++i) {
        const TMMCutRegion& segment = segments.Get(i);
        sum += segment.Length;
        // Finds the segment where the running total reaches p. With segments 0 to 100 and 200 to
        // 300 and p = 150, the totals are 100 and then 200, so the second is taken: at = 200 + 100
        // - (200 - 150) = 250, with 50 samples left in it. A p of exactly 100 stays in the first
        // segment with nothing left, and the next read steps to the second.
        if (sum < p)
            continue;
        const auto at = std::int32_t(segment.Start + segment.Length - (sum - p));
        // A seek is tried twice before the place is given up.
        if (WaveIOSeek(record, FromSegmentSample(at)) != wioNoError &&
            WaveIOSeek(record, FromSegmentSample(at)) != wioNoError)
            RaiseWaveError(ktErrorSeekingFile);
        segmentBytesLeft = SamplesToBytes(int(sum - p));
        segmentIndex = i;
        return;
    }
    RaiseWaveError(ktErrorSeekingFile);
}

int TMMWave::ReadBytes(void* Buffer, int Count)
{
    return WaveIORead(record, Buffer, Count);
}

// Fills the buffer across segment borders, so one call may join the end of one segment to the
// start of the next. The result can be less than Count near the end or when a read falls short.
int TMMWave::ReadWaveData(void* Buffer, int Count)
{
    if (record == nullptr || bytesLeft <= 0)
        return -1;
    char* out = static_cast<char*>(Buffer);
    int n = std::min(Count, bytesLeft);
    int got = 0;
    while (n > 0) {
        if (segmentBytesLeft > 0) {
            const int read = ReadBytes(out + got, std::min(n, segmentBytesLeft));
            if (read < 1)
                break;
            segmentBytesLeft -= read;
            n -= read;
            got += read;
        } else if (segmentIndex + 1 >= segments.Count()) {
            bytesLeft = 0;
            break;
        } else {
            // The step to the next segment needs a seek, since the skipped region lies between the
            // two in the file.
            const TMMCutRegion& segment = segments.Get(++segmentIndex);
            segmentBytesLeft = segment.LengthBytes;
            WaveIOSeek(record, FromSegmentSample(segment.Start));
        }
    }
    if (got == 0) {
        // The end marker; a buffer smaller than it gets what fits.
        const int marker = std::min(Count, 4);
        std::memset(Buffer, 0, std::size_t(std::max(marker, 0)));
        // With nothing left, the next call returns -1, so the marker is not repeated unless a new
        // position is set.
        bytesLeft = 0;
        segmentBytesLeft = 0;
        position = PlaySamples();
        return marker;
    }
    // The gain goes over just the bytes read, not the whole buffer.
    if (envelope != nullptr && envelope->Points.Count() > 1)
        ApplyEnvelope(PWaveFormat(), Buffer, got, *envelope);
    bytesLeft -= got;
    // The position is derived from the bytes delivered since the start: with 1000 bytes in all,
    // 600 left and 2 bytes per sample, it is 400 / 2 = 200.
    position = FromSegmentSample(BytesToSamples(totalBytes - bytesLeft));
    return got;
}

int TMMWave::WriteWaveData(const void* Buffer, int Count)
{
    RefuseMemoryImage();
    if (record == nullptr)
        return -1;
    const int written = WaveIOWrite(record, Buffer, Count);
    // The range end follows the record as it grows, so that the segments rebuilt next take in the
    // data just written.
    lastSample = std::int32_t(record->LastSample);
    BuildSegments();
    return written;
}

void TMMWave::CreateMemoryImage()
{
    if (!memoryImage)
        memoryImage = std::make_unique<std::vector<std::uint8_t>>();
}

void TMMWave::ReadData(std::istream& Stream)
{
    if (!memoryImage)
        return;
    std::vector<std::uint8_t> image;
    try {
        const THourGlass hourGlass(BytesAhead(Stream) > LargeImageBytes);
        char chunk[65536];
        // The last read usually falls short and fails the stream, yet gcount still tells how many
        // bytes arrived; the pass after it gets none and ends the loop.
        while (Stream.read(chunk, sizeof chunk) || Stream.gcount() > 0)
            image.insert(image.end(), chunk, chunk + Stream.gcount());
        if (Stream.bad())
            RaiseWaveError(ktErrorReadingFile);
    } catch (const std::exception&) {
        // Running out of memory as the image grows ends here too, turned into EMMWaveError, the
        // type SetFileName catches.
        RaiseWaveError(ktErrorReadingFile);
    }
    LoadImage(std::move(image));
}

void TMMWave::LoadImage(std::vector<std::uint8_t> Image)
{
    PMMWaveIORec opened = nullptr;
    // The size is checked before it is narrowed to 32 bits, where a larger one would lose its
    // upper bits.
    if (Image.size() > std::uint64_t(RiffFileLimit) ||
        WaveIOOpenMemory(opened, Image.data(), std::uint32_t(Image.size())) != wioNoError)
        RaiseWaveError(ktErrorReadingFile);
    // Done once the new record has opened, so a failed load keeps the old image. It must also come
    // before the move below, because it clears the image vector.
    ReleaseWave();
    // Moving the vector keeps its bytes where they are, where the record reads them.
    *memoryImage = std::move(Image);
    Adopt(opened, std::string());
}

void TMMWave::WriteData(std::ostream& Stream) const
{
    if (!memoryImage || memoryImage->empty())
        return;
    const THourGlass hourGlass(true);
    Stream.write(reinterpret_cast<const char*>(memoryImage->data()), std::streamsize(memoryImage->size()));
}

int TMMWave::PlaySamples() const
{
    if (segments.Count() == 0)
        return lastSample - firstSample;
    std::int64_t sum = 0;
    for (int i = 0; i < segments.Count(); ++i)
        sum += segments.Get(i).Length;
    return int(sum);
}

int TMMWave::PlayBytes() const
{
    if (segments.Count() == 0)
        return SamplesToBytes(lastSample - firstSample);
    std::int64_t sum = 0;
    for (int i = 0; i < segments.Count(); ++i)
        sum += segments.Get(i).LengthBytes;
    return int(sum);
}

int TMMWave::SamplesToBytes(int Samples) const
{
    // The leading :: selects the global function; without it the name would find this member,
    // which takes a single argument.
    return int(::SamplesToBytes(PWaveFormat(), std::uint32_t(Samples)));
}

int TMMWave::BytesToSamples(int Bytes) const
{
    return int(::BytesToSamples(PWaveFormat(), std::uint32_t(Bytes)));
}

int TMMWave::SamplesToTime(int Samples) const
{
    switch (timeFormat) {
    case tfMillisecond:
        return int(SamplesToMs(PWaveFormat(), std::uint32_t(Samples)));
    case tfByte:
        return SamplesToBytes(Samples);
    case tfSample:
        return Samples;
    }
    return Samples;
}

// Without a format there is no rate or block size to convert by, so the result is 0 in any unit.
int TMMWave::TimeToSamples(int Value) const
{
    if (PWaveFormat() == nullptr)
        return 0;
    switch (timeFormat) {
    case tfMillisecond:
        return int(MsToSamples(PWaveFormat(), std::uint32_t(Value)));
    case tfByte:
        return BytesToSamples(Value);
    case tfSample:
        return Value;
    }
    return Value;
}

void TMMWave::SetCutList(const TMMCutList* Value)
{
    cutList = Value;
    BuildSegments();
}

// Turns the range from firstSample to lastSample into the stretches between the cut regions. With
// a range of 0 to 1000 and cuts of 50 at 100 and 100 at 400, the segments are 0 to 100, 150 to 400
// and 500 to 1000, which makes 850 samples. The walk relies on the cut list being in order of
// Start.
void TMMWave::BuildSegments()
{
    // Emptied keeping its room: a recording rebuilds the segments after every buffer it writes.
    segments.SetCount(0);
    if (PWaveFormat() == nullptr)
        return;
    std::int32_t a = ToSegmentSample(firstSample);
    const std::int32_t b = ToSegmentSample(lastSample);
    const auto add = [this](std::int32_t start, std::int32_t length) {
        segments.AddSorted({start, SamplesToBytes(start), length, SamplesToBytes(length), 0});
    };
    const int count = cutList ? cutList->Count() : 0;
    if (count == 0) {
        add(a, b - a);
        return;
    }
    const auto end = [](const TMMCutRegion& r) { return r.Start + r.Length; };
    int i = 0;
    // Regions that end before the range begins are passed over; if the range begins inside a
    // region, its start moves to that region's end.
    while (i < count && a > end(cutList->Get(i)))
        ++i;
    if (i < count && a >= cutList->Get(i).Start)
        a = end(cutList->Get(i));
    // The loop runs one step past the last region, to add the stretch from there to the end of the
    // range, and ends early at a region that starts at or beyond that end. Empty or negative
    // stretches are left out.
    for (bool last = false; !last && i <= count; ++i) {
        const TMMCutRegion* region = i < count ? &cutList->Get(i) : nullptr;
        std::int32_t length;
        if (region && region->Start < b) {
            length = region->Start - a;
        } else {
            length = region && region->Start == b ? region->Start - a : b - a;
            last = true;
        }
        if (length > 0)
            add(a, length);
        if (region)
            a = end(*region);
    }
    // When the cuts leave nothing, one empty segment stays, so SetPosition still has a segment to
    // seek to.
    if (segments.Count() == 0)
        add(a, 0);
}

TMMCustomWaveFile::TMMCustomWaveFile(TComponent* AOwner) : TMMCustomFile(AOwner), diskFree(FolderDiskFree)
{
    PublishLinks(true, true);
    observer.OnNotify = [this](TObject*, void*) { DoChange(); };
    wave.AddObserver(&observer);
    wave.SetReplacesExisting(overwriteExisting);
}

TMMCustomWaveFile::~TMMCustomWaveFile()
{
    Closed();
    // Members are destroyed in reverse order of declaration, so the observer goes before the wave,
    // which would otherwise still hold a pointer to it.
    wave.RemoveObserver(&observer);
}

bool TMMCustomWaveFile::IsValidFile(const std::string& FileName)
{
    const std::string extension = ExtractFileExt(FileName);
    // The extension is looked up inside the mask regardless of case. A name without one goes
    // straight to the test of the file itself.
    if (!extension.empty() && LowerCase(GetFileMask()).find(LowerCase(extension)) == std::string::npos)
        return false;
    return WaveIOIsWaveFile(FileName, wioNamedFile);
}

// Info is filled in only after the file has opened, so a failure leaves the caller's values alone.
// The temporary record belongs to this method, which frees it.
bool TMMCustomWaveFile::GetFileInfo(const std::string& FileName, TMMFileInfo& Info)
{
    PMMWaveIORec rec = nullptr;
    if (WaveIOOpen(rec, FileName, FOURCC_WAVE, wioNamedFile) != wioNoError)
        return false;
    Info = {};
    Info.Kind = fkWave;
    Info.LengthMs = int(SamplesToMs(rec->Format.get(), rec->SampleCount));
    Info.Title = ExtractFileName(FileName);
    WaveIOFree(rec);
    return true;
}

std::string TMMCustomWaveFile::GetFilter()
{
    return LoadKitString(ktWaveFilesFilter);
}

void TMMCustomWaveFile::SetWave(const TMMWave* Value)
{
    if (Value != &wave)
        wave.Assign(Value);
}

void TMMCustomWaveFile::SetOverwriteExisting(bool Value)
{
    overwriteExisting = Value;
    wave.SetReplacesExisting(Value);
}

int TMMCustomWaveFile::GetBlockAlign() const
{
    return GetPWaveFormat() ? GetPWaveFormat()->nBlockAlign : 0;
}

int TMMCustomWaveFile::GetLengthMs() const
{
    if (GetPWaveFormat() == nullptr)
        return 0;
    // DataSize is in the wave's TimeFormat units, so it goes back to samples first and then to
    // milliseconds.
    return int(SamplesToMs(GetPWaveFormat(), std::uint32_t(wave.TimeToSamples(wave.DataSize()))));
}

int TMMCustomWaveFile::GetPositionMs() const
{
    return int(SamplesToMs(wave.PWaveFormat(), std::uint32_t(wave.TimeToSamples(wave.GetPosition()))));
}

void TMMCustomWaveFile::SetPositionMs(int Value)
{
    wave.SetPosition(wave.SamplesToTime(int(MsToSamples(wave.PWaveFormat(), std::uint32_t(Value)))));
}

// Runs for each change the wave reports. OnChanged is called even when the chain refuses the
// format, and the error then travels on.
void TMMCustomWaveFile::DoChange()
{
    if (OnChange)
        OnChange(this);
    try {
        // A wave that may be missing and has no format leaves the chain's format as it was.
        if (wave.FileMustExist() || wave.PWaveFormat() != nullptr)
            SetPWaveFormat(wave.PWaveFormat());
    } catch (...) {
        if (OnChanged)
            OnChanged(this);
        throw;
    }
    if (OnChanged)
        OnChanged(this);
}

void TMMCustomWaveFile::DoOpen()
{
    if (OnOpen)
        SynchronizeFromDSPThread([this] { OnOpen(this); });
}

void TMMCustomWaveFile::DoClose()
{
    if (OnClose)
        SynchronizeFromDSPThread([this] { OnClose(this); });
}

void TMMCustomWaveFile::SetPWaveFormat(PWaveFormatEx Value)
{
    TMMCustomFile::SetPWaveFormat(Value);
    const TWaveFormatEx* format = GetPWaveFormat();
    // Unsigned 8-bit PCM rests at its midpoint, 128; the other formats are given zero. Play and
    // Closed fill buffers with this byte.
    silenceByte =
        format != nullptr && format->wFormatTag == WAVE_FORMAT_PCM && format->wBitsPerSample == 8 ? 128 : 0;
}

void TMMCustomWaveFile::Opened()
{
    TMMCustomFile::Opened();
    if (opened)
        return;
    if (GetInput() != nullptr) {
        SetPWaveFormat(GetInput()->GetPWaveFormat());
        if (GetPWaveFormat() != nullptr && !wave.FileName().empty()) {
            if (overwriteExisting || wave.IsEmpty())
                wave.CreateFile(wave.FileName(), GetPWaveFormat());
            else
                wave.OpenFile();
            diskFolder = DiskFolder(wave.FileName());
            checkedRoom = 0;
            reachedSizeLimit = false;
            // Set last, so an error from creating or opening the file leaves it false and Closed
            // does not touch the wave.
            opened = true;
        }
    } else if (!wave.IsEmpty()) {
        wave.OpenFile();
        position = wave.GetPosition();
        opened = true;
    }
    if (opened)
        DoOpen();
}

void TMMCustomWaveFile::Started()
{
    TMMCustomFile::Started();
    if (!opened || started)
        return;
    started = true;
    // Playback returns to the place read when the file was opened, so stopping and starting
    // without closing begins there again. A recording is not moved.
    if (GetInput() == nullptr)
        wave.SetPosition(position);
    wave.NotifyReposition(false);
}

void TMMCustomWaveFile::Stopped()
{
    if (opened && started) {
        started = false;
        if (wave.Envelope() != nullptr)
            wave.Envelope()->Points.Clear();
    }
    TMMCustomFile::Stopped();
}

void TMMCustomWaveFile::ResetDone()
{
    TMMCustomFile::ResetDone();
    if (started && opened)
        wave.Rewound();
}

// May run more than once, from WriteRecorded, the chain or the destructor: the flag lets the file
// be completed and OnClose fire once for each opening.
void TMMCustomWaveFile::Closed()
{
    if (opened) {
        Stopped();
        // A recording that received nothing still holds one silent whole block (at least four
        // bytes): the reader of an empty data chunk finds no sound, and zeros would click in
        // unsigned 8-bit data.
        if (GetInput() != nullptr && !wave.FileName().empty() && GetPWaveFormat() != nullptr &&
            wave.DataSize() == 0) {
            // Integer division rounds up to whole blocks: a block of 6 gives (4 + 5) / 6 * 6 = 6
            // bytes, and a block of 1 gives 4.
            const int block = std::max(GetBlockAlign(), 1);
            const std::vector<std::uint8_t> silence(
                std::size_t((EmptyRecordingBytes + block - 1) / block * block), silenceByte);
            wave.WriteWaveData(silence.data(), int(silence.size()));
        }
        wave.CloseFile();
        opened = false;
        DoClose();
    }
    TMMCustomFile::Closed();
}

bool TMMCustomWaveFile::Recording() const
{
    return started && GetEnabled() && GetInput() != nullptr && !wave.FileName().empty();
}

bool TMMCustomWaveFile::DiskHasRoomFor(int Count)
{
    // Reading the free space for every buffer would cost a system call each; it is read once for
    // the next DiskCheckBytes (or the buffer, when larger) instead. Each reading must find room for
    // all those bytes besides the I/O buffer and the reserve, so every buffer written before the
    // next reading still finds at least the room the per-buffer rule asks for: the recording stops
    // a little earlier, never later.
    if (Count > checkedRoom) {
        // With 4096-byte buffers and the default 32768-byte I/O buffer, a reading must find 32768
        // + 32768 + 10240 = 75776 bytes free. It then covers eight buffers, and the ninth reads
        // again.
        const std::int64_t ahead = std::max<std::int64_t>(Count, DiskCheckBytes);
        std::int64_t free = 0;
        std::int64_t total = 0;
        if (!diskFree(diskFolder, free, total) || free < wave.IOBufferSize() + ahead + DiskReserveBytes)
            return false;
        checkedRoom = ahead;
    }
    checkedRoom -= Count;
    return true;
}

void TMMCustomWaveFile::WriteRecorded(PWaveHdr lpWaveHdr)
{
    const int count = int(lpWaveHdr->dwBytesRecorded);
    if (count <= 0)
        return;
    if (!DiskHasRoomFor(count) || wave.WriteWaveData(lpWaveHdr->lpData, count) <= 0) {
        // AtSizeLimit speaks of the open file, so it is asked before Closed closes it. It tells a
        // full file from a full disk or another failed write.
        reachedSizeLimit = wave.AtSizeLimit();
        Closed();
    }
}

// The buffer goes on down the chain whether or not it was recorded, even when writing it has just
// closed the file.
void TMMCustomWaveFile::BufferReady(PWaveHdr lpWaveHdr)
{
    if (Recording())
        WriteRecorded(lpWaveHdr);
    TMMCustomFile::BufferReady(lpWaveHdr);
}

void TMMCustomWaveFile::BufferLoad(PWaveHdr lpWaveHdr, bool& MoreBuffers)
{
    if (GetInput() != nullptr) {
        // The base class loads the buffer first, since WriteRecorded needs its data and byte
        // count.
        TMMCustomFile::BufferLoad(lpWaveHdr, MoreBuffers);
        if (Recording())
            WriteRecorded(lpWaveHdr);
        return;
    }
    Play(lpWaveHdr, MoreBuffers);
}

void TMMCustomWaveFile::Play(PWaveHdr lpWaveHdr, bool& MoreBuffers)
{
    if (wave.IsEmpty()) {
        lpWaveHdr->dwBytesRecorded = 0;
        MoreBuffers = false;
        return;
    }
    // Before the start, or while disabled, full buffers of silence are delivered and more are
    // promised, so the output keeps running without moving the wave.
    if (!started || !GetEnabled()) {
        std::memset(lpWaveHdr->lpData, silenceByte, lpWaveHdr->dwBufferLength);
        lpWaveHdr->dwBytesRecorded = lpWaveHdr->dwBufferLength;
        MoreBuffers = true;
        return;
    }
    // The -1 that ReadWaveData gives at the end becomes 0 here, as a byte count cannot be
    // negative.
    const int n = std::max(wave.ReadWaveData(lpWaveHdr->lpData, int(lpWaveHdr->dwBufferLength)), 0);
    lpWaveHdr->dwBytesRecorded = std::uint32_t(n);
    MoreBuffers = n > 0 && wave.BytesLeft() > 0;
    // A read that brought nothing never loops, and a wave with data left does not need to yet.
    if (n == 0 || MoreBuffers)
        return;
    TMMBufferDescriptor& descriptor = DescriptorOf(lpWaveHdr);
    if (!descriptor.LoopingFlag)
        return;
    // A LoopCount of 0 repeats without end. Counting down from 2, the ends that leave 1 and 0
    // still rewind, and the one that leaves -1 stops.
    if (descriptor.LoopCount > 0)
        --descriptor.LoopsRemaining;
    // A counted loop ends once the loops left have gone below zero.
    if (descriptor.LoopCount != 0 && std::int32_t(descriptor.LoopsRemaining) < 0)
        return;
    // The buffer just filled is not topped up from the start, so it may be short; the next one
    // begins at the first sample.
    wave.SetPosition(0);
    wave.Rewound();
    if (OnLooping)
        OnLooping(this);
    MoreBuffers = true;
    descriptor.Looped = -1;
}
