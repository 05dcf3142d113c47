#pragma once

// The object through which the kit's components reach one RIFF WAVE file: its name, its wave-I/O
// record, a position, and the play segments through which its data is read in order.

#include "audio/MMCutLst.h"
#include "audio/MMDSPObj.h"
#include "audio/MMFade.h"
#include "audio/MMObj.h"
#include "audio/MMObsrv.h"
#include "audio/MMWaveIO.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

class EMMWaveError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A wave is empty (no name, no record), named (a file a recording will create), described (a
// closed record of a file, or of a format alone) or open (the record's file open for streaming).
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
    void SetFileMustExist(bool Value) { fileMustExist = Value; }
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
    // Holds the record (adopted: the wave frees it).
    void AttachRecord(PMMWaveIORec Record);
    // Holds a record of the format with no file.
    void AssignFormat(const TWaveFormatEx* Format);
    // Releases everything held and tells of the change, unless the wave is empty already.
    void Clear();
    // Copies another wave's file, format, time format, range, position, buffer size and cut list;
    // none clears this one.
    virtual void Assign(const TMMWave* Source);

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

private:
    // Releases what the wave held and holds the record under the name.
    void Hold(PMMWaveIORec Record, const std::string& Name);
    void ReleaseWave();
    void BuildSegments();

    std::string fileName;
    bool fileMustExist = true;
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

// Connects a wave to a chain. Without an Input it delivers the wave's data to the elements that
// pull from it, wrapping to the start when the output asks for looping; it follows every change of
// its wave by handing the wave's format down the chain. (Recording, with an Input, passes buffers
// on unchanged here.)
class TMMWaveFile : public TMMDSPComponent
{
public:
    explicit TMMWaveFile(TComponent* AOwner);
    ~TMMWaveFile() override;

    TMMWave& Wave() { return wave; }
    bool Enabled() const { return enabled; }
    void SetEnabled(bool Value) { enabled = Value; }
    std::uint8_t SilenceByte() const { return silenceByte; }

    void SetPWaveFormat(PWaveFormatEx Value) override;
    void Opened() override;
    void Closed() override;
    void Started() override;
    void Stopped() override;
    void ResetDone() override;
    void BufferLoad(PWaveHdr lpWaveHdr, bool& MoreBuffers) override;

    // Before the component follows a change of its wave, and after it (also when following failed).
    TNotifyEvent OnChange, OnChanged;
    TNotifyEvent OnOpen, OnClose, OnLooping;

private:
    void DoChange();

    TMMWave wave;
    TMMObserver observer;
    bool enabled = true;
    bool opened = false;
    bool started = false;
    std::uint8_t silenceByte = 128;
    // Where playback starts when the chain starts.
    int position = 0;
};
