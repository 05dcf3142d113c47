#pragma once

// The object through which the kit's components reach one RIFF WAVE file: its name, its wave-I/O
// record, a position, and the play segments through which its data is read in order.

#include "audio/MMAudio.h"
#include "audio/MMCutLst.h"
#include "audio/MMDSPObj.h"
#include "audio/MMFade.h"
#include "audio/MMObj.h"
#include "audio/MMObsrv.h"
#include "audio/MMWaveIO.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class EMMWaveError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The runtime's error for an object that cannot take another's content.
class EConvertError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A wave is empty (no name, no record), named (a file a recording will create), described (a
// closed record of a file, or of a format alone) or open (the record's file open for streaming).
// A wave that holds a memory image (made so by a descendant) keeps its whole file in memory: it
// is loaded from a stream or a file and read through the record, and never written.
// Positions and lengths are given in TimeFormat units; inside, they are sample frames. The wave
// owns its record and segments, never the cut list. Observers hear of every change, with the
// wave as the data.
class TMMWave : public TMMObject
{
public:
    TMMWave();
    ~TMMWave() override;
    TMMWave(const TMMWave&) = delete;
    TMMWave& operator=(const TMMWave&) = delete;

    const std::string& FileName() const { return fileName; }
    // Takes the file of that name (made a full path) when it is a WAVE file; names a file that
    // does not exist yet unless FileMustExist. Setting the name held, while the file keeps its
    // size on disk, does nothing.
    virtual void SetFileName(const std::string& Value);
    bool FileMustExist() const { return fileMustExist; }
    // Kept while the wave holds a memory image.
    void SetFileMustExist(bool Value);
    // Set for a wave a recording will replace: an existing file that is no WAVE file is then named
    // as a missing one is, instead of refused.
    bool ReplacesExisting() const { return replacesExisting; }
    void SetReplacesExisting(bool Value) { replacesExisting = Value; }
    TMMTimeFormats TimeFormat() const { return timeFormat; }
    void SetTimeFormat(TMMTimeFormats Value);
    int IOBufferSize() const { return ioBufferSize; }
    // At least 8192 bytes.
    void SetIOBufferSize(int Value);

    TMMMode Mode() const;
    std::uint16_t BitLength() const;
    std::uint16_t FormatTag() const;
    std::string FormatString() const;
    // 11025 without a format.
    int SampleRate() const;
    int FileSize() const;
    int DataSize() const;
    bool IsEmpty() const { return DataSize() == 0; }

    // Creates the file for recording in the format, deleting one of that name, and holds it open
    // for writing.
    void CreateFile(const std::string& Name, const TWaveFormatEx* Format);
    virtual void OpenFile();
    // Completes a written file and closes it.
    virtual void CloseFile();
    // Holds the record (adopted: the wave frees it). A wave with a memory image refuses it, and
    // the caller keeps it.
    void AttachRecord(PMMWaveIORec Record);
    // Holds a record of the format with no file.
    void AssignFormat(const TWaveFormatEx* Format);
    // Releases everything held and tells of the change, unless the wave is empty already.
    void Clear();
    // Copies another wave's file, format, time format, range, position, buffer size and cut list;
    // none clears this one. A wave with a memory image takes the other's image, or loads its file;
    // a wave without one cannot take an image (EConvertError).
    virtual void Assign(const TMMWave* Source);

    // Whether the wave keeps its file in memory.
    bool HoldsMemoryImage() const { return memoryImage != nullptr; }
    // Loads the WAVE file the stream holds from its position on as the memory image; ignored by a
    // wave without one. Raises "Error reading wave file" when it is no WAVE file.
    virtual void ReadData(std::istream& Stream);
    // Writes the memory image, when there is one holding anything.
    virtual void WriteData(std::ostream& Stream) const;
    void LoadFromStream(std::istream& Stream) { ReadData(Stream); }
    void SaveToStream(std::ostream& Stream) const { WriteData(Stream); }

    virtual PWaveFormatEx PWaveFormat() const;
    // -1 without a record.
    int GetPosition() const;
    virtual void SetPosition(int Value);

    // The next bytes through the segments: -1 at the end; once, when nothing more comes although
    // bytes were due, a 4-byte end marker of zeros. PCM data passes through the envelope, when one
    // of more than one point is set.
    int ReadWaveData(void* Buffer, int Count);
    // The gain envelope the data is read through (owned); none removes it.
    void SetEnvelope(std::unique_ptr<TMMEnvelope> Value) { envelope = std::move(Value); }
    TMMEnvelope* Envelope() const { return envelope.get(); }
    // Writes at the file's current place; -1 without a record.
    int WriteWaveData(const void* Buffer, int Count);
    // Whether the open file has reached the largest size a WAVE file can have.
    bool AtSizeLimit() const { return WaveIOAtLimit(record); }
    virtual int ReadBytes(void* Buffer, int Count);

    int BytesLeft() const { return bytesLeft; }
    int PlaySamples() const;
    int PlayBytes() const;
    int PlayLength() const { return SamplesToTime(PlaySamples()); }

    virtual int SamplesToBytes(int Samples) const;
    virtual int BytesToSamples(int Bytes) const;
    virtual int ToSegmentSample(int Sample) const { return Sample; }
    virtual int FromSegmentSample(int Sample) const { return Sample; }
    virtual int SamplesToTime(int Samples) const;
    virtual int TimeToSamples(int Value) const;

    // The regions to skip (none for none); the wave does not own them.
    virtual void SetCutList(const TMMCutList* Value);
    // The parts of the data that are read, in order.
    const TMMCutList& Segments() const { return segments; }

    void AddObserver(TMMObserver* Observer) { observers.AddObserver(Observer); }
    void RemoveObserver(TMMObserver* Observer) { observers.RemoveObserver(Observer); }

    // Hooks for descendants: before (true) and after (false) the wave moves in its file, and when
    // the chain has rewound it.
    virtual void NotifyReposition(bool Before) { (void)Before; }
    virtual void Rewound() {}

protected:
    void Changed() override;
    // Makes this a wave that keeps its file in memory, empty for now.
    void CreateMemoryImage();

private:
    // Releases what the wave held and holds the record under the name.
    void Hold(PMMWaveIORec Record, const std::string& Name);
    // Holds the record, once what the wave held is released.
    void Adopt(PMMWaveIORec Record, const std::string& Name);
    // Takes the image as the memory image, the record opened on it.
    void LoadImage(std::vector<std::uint8_t> Image);
    // Raises "Can't write to MemoryWave" when the wave holds a memory image.
    void RefuseMemoryImage() const;
    void ReleaseWave();
    void BuildSegments();

    // The memory image, when the wave keeps its file in memory; the record reads it in place.
    std::unique_ptr<std::vector<std::uint8_t>> memoryImage;
    std::string fileName;
    bool fileMustExist = true;
    bool replacesExisting = false;
    TMMTimeFormats timeFormat = tfSample;
    int ioBufferSize = 32768;

    PMMWaveIORec record = nullptr;
    std::int32_t firstSample = 0;
    std::int32_t lastSample = 0;
    std::int32_t position = 0;
    std::int32_t bytesLeft = 0;
    std::int32_t totalBytes = 0;
    const TMMCutList* cutList = nullptr;
    TMMCutList segments;
    int segmentIndex = -1;
    std::int32_t segmentBytesLeft = 0;
    bool open = false;
    bool assigning = false;
    bool changePending = false;
    std::unique_ptr<TMMEnvelope> envelope;
    TMMObservable observers;
};

// Connects a wave to a chain. With an Input it records: the file is created (or reopened) when
// the chain opens, every buffer passing through is written into it, and it is completed when the
// chain closes or when the disk or the file can take no more. Without an Input it delivers the
// wave's data to the elements that pull from it, wrapping to the start when the output asks for
// looping. It follows every change of its wave by handing the wave's format down the chain.
class TMMCustomWaveFile : public TMMCustomFile
{
public:
    explicit TMMCustomWaveFile(TComponent* AOwner);
    ~TMMCustomWaveFile() override;

    static std::string ClassName() { return "TMMCustomWaveFile"; }
    static bool IsFileClass() { return true; }
    // A name with an extension must have one of the file mask's; the file must be a WAVE file.
    static bool IsValidFile(const std::string& FileName);
    static bool GetFileInfo(const std::string& FileName, TMMFileInfo& Info);
    static std::string GetFilter();
    static std::string GetFileMask() { return "*.wav"; }

    TMMWave& Wave() { return wave; }
    const TMMWave& Wave() const { return wave; }
    // Copies the given wave into the owned one.
    void SetWave(const TMMWave* Value);
    std::uint8_t SilenceByte() const { return silenceByte; }
    // When set, a recording always creates a new file, whatever the name held before.
    bool OverwriteExisting() const { return overwriteExisting; }
    void SetOverwriteExisting(bool Value);
    // How the free space of the disk holding the recording's folder is read; FolderDiskFree unless
    // set.
    using TDiskFreeQuery =
        std::function<bool(const std::filesystem::path& Folder, std::int64_t& Free, std::int64_t& Total)>;
    void SetDiskFreeQuery(TDiskFreeQuery Query) { diskFree = std::move(Query); }
    // Whether the last recording ended because its file reached the largest size a WAVE file has.
    bool ReachedSizeLimit() const { return reachedSizeLimit; }

    int GetBlockAlign() const override;
    bool IsEmpty() const override { return wave.IsEmpty(); }
    int GetLengthMs() const override;
    std::string GetFileName() const override { return wave.FileName(); }
    void SetFileName(const std::string& Value) override { wave.SetFileName(Value); }
    int GetPosition() const override { return wave.GetPosition(); }
    void SetPosition(int Value) override { wave.SetPosition(Value); }
    int GetPositionMs() const override;
    void SetPositionMs(int Value) override;

    void SetPWaveFormat(PWaveFormatEx Value) override;
    void Opened() override;
    void Closed() override;
    void Started() override;
    void Stopped() override;
    void ResetDone() override;
    void BufferReady(PWaveHdr lpWaveHdr) override;
    void BufferLoad(PWaveHdr lpWaveHdr, bool& MoreBuffers) override;

    TNotifyEvent OnOpen, OnClose, OnLooping;

protected:
    void DoChange() override;
    virtual void DoOpen();
    virtual void DoClose();

private:
    bool Recording() const;
    // Writes a recorded buffer; a disk without room for it or a refused write closes the file.
    void WriteRecorded(PWaveHdr lpWaveHdr);
    bool DiskHasRoomFor(int Count);
    void Play(PWaveHdr lpWaveHdr, bool& MoreBuffers);

    TMMWave wave;
    TMMObserver observer;
    bool opened = false;
    bool started = false;
    std::uint8_t silenceByte = 128;
    bool overwriteExisting = true;
    // Where playback starts when the chain starts.
    int position = 0;
    TDiskFreeQuery diskFree;
    // The recording's folder, found once per recording: asking for its free space then takes no
    // allocation.
    std::filesystem::path diskFolder;
    // Bytes that may still be written before the free space is read again.
    std::int64_t checkedRoom = 0;
    bool reachedSizeLimit = false;
};

class TMMWaveFile : public TMMCustomWaveFile
{
public:
    using TMMCustomWaveFile::TMMCustomWaveFile;
    static std::string ClassName() { return "TMMWaveFile"; }
};
