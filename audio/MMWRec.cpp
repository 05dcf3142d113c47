/*
 * Joins a wave input to a wave file and passes the input's events on as the recorder's own.
 * Control runs from Record to the input, whose buffers then flow through the file to the recorder.
 * A stop from either end, the device or the file, closes the input and with it the chain. Formats
 * travel the same chain, so SetPWaveFormat has to recognise one it has already sent round.
 */
#include "audio/MMWRec.h"

#include "audio/MMACM.h"
#include "audio/MMACMDlg.h"
#include "platform/ui/Dialogs.h"

#include <cstring>
#include <iterator>
#include <vector>

TMMWaveRecorder::TMMWaveRecorder(TComponent* AOwner) : TMMDSPComponent(AOwner)
{
    PublishLinks(false, true);
    GetWave().SetFileMustExist(false);
    waveFile.OnChange = [this](TObject*) {
        // Until OnChanged, SetPWaveFormat drops what the chain hands on, so the changed wave's
        // format does not replace the recording format.
        formatLocked = true;
        Stop();
        if (OnChange)
            OnChange(this);
    };
    waveFile.OnChanged = [this](TObject*) { formatLocked = false; };
    waveFile.OnClose = [this](TObject*) {
        // Stops the input when the file closes by itself; after an ordinary close the input is
        // already closed and this does nothing.
        Stop();
        if (waveFile.ReachedSizeLimit())
            MessageDlg(RecordingSizeLimitText, mtInformation);
    };
    waveIn.OnOpen = [this](TObject*) {
        if (OnStart)
            OnStart(this);
    };
    waveIn.OnStop = [this](TObject*) {
        // Closing the device closes the chain, which completes the file.
        waveIn.Close();
        if (OnStop)
            OnStop(this);
    };
    waveIn.OnPause = [this](TObject*) {
        if (OnPause)
            OnPause(this);
    };
    waveIn.OnRestart = [this](TObject*) {
        if (OnRestart)
            OnRestart(this);
    };
    waveIn.OnBufferReady = [this](TObject*, PWaveHdr Header) {
        if (OnData)
            OnData(this, Header);
    };
    waveFile.SetInput(&waveIn);
    // The recorder publishes no Input, yet it follows the wave file in the chain.
    AcceptOutputLink = true;
    waveFile.SetOutput(this);
    AcceptOutputLink = false;
}

TMMWaveRecorder::~TMMWaveRecorder()
{
    Stop();
}

void TMMWaveRecorder::SetTimeFormat(TMMTimeFormats Value)
{
    waveIn.SetTimeFormat(Value);
    GetWave().SetTimeFormat(Value);
}

std::string TMMWaveRecorder::InputFormat() const
{
    const TWaveFormatEx* format = waveIn.GetPWaveFormat();
    return format ? FormatName(*format) : LoadKitString(ktUnknown);
}

void TMMWaveRecorder::SetInputFormat(const std::string&)
{
    MessageDlg(InputFormatReadOnlyText, mtInformation);
}

void TMMWaveRecorder::SetPWaveFormat(PWaveFormatEx Value)
{
    if (formatLocked)
        return;
    const TWaveFormatEx* current = waveIn.GetPWaveFormat();
    const int size = WaveFormatSize(Value);
    // A differing format goes to the wave input and comes back equal, so the second pass falls
    // through to the base and the round ends. Sizes are compared first because memcmp reads that
    // many bytes from both.
    if (Value != nullptr && (current == nullptr || size != WaveFormatSize(current) ||
                             std::memcmp(Value, current, std::size_t(size)) != 0)) {
        waveIn.SetPWaveFormat(Value);
        return;
    }
    TMMDSPComponent::SetPWaveFormat(Value);
}

bool TMMWaveRecorder::SelectFormat()
{
    TMMACM chooser(nullptr);
    chooser.SetEnumFormats(efInput);
    if (!chooser.ChooseFormat(GetPWaveFormat(), "Select Format"))
        return false;
    const TWaveFormatCopy chosen = CopyWaveFormat(chooser.Format());
    SetPWaveFormat(chosen.get());
    return true;
}

void TMMWaveRecorder::Record()
{
    // A paused recording still counts as started, so this does not resume it.
    if ((waveIn.State() & wisStarted) != 0 || GetFileName().empty())
        return;
    waveIn.Start();
}

void TMMWaveRecorder::Stop()
{
    // While a buffer is still passing down the chain, both calls are deferred and complete after
    // it. Close is also needed for a device that is open but not started, which Stop ignores.
    waveIn.Stop();
    waveIn.Close();
}

bool TMMWaveRecorder::StoresWaveFormatEx() const
{
    return GetPWaveFormat() != nullptr && GetPWaveFormat()->wFormatTag != WAVE_FORMAT_PCM;
}

void TMMWaveRecorder::ReadWaveFormatEx(std::istream& Stream)
{
    const std::vector<char> bytes{std::istreambuf_iterator<char>(Stream), std::istreambuf_iterator<char>()};
    // A block too short for the record, or for the extra bytes its count announces, is no format.
    if (bytes.size() < sizeof(TWaveFormatEx))
        return;
    TWaveFormatCopy block(static_cast<TWaveFormatEx*>(GlobalAllocPtrZero(bytes.size())));
    std::memcpy(block.get(), bytes.data(), bytes.size());
    // A non-PCM record of 18 bytes announcing 32 extra needs 50, so a 40-byte block is dropped.
    if (std::size_t(WaveFormatSize(block.get())) > bytes.size())
        return;
    waveIn.SetPWaveFormat(block.get());
}

void TMMWaveRecorder::WriteWaveFormatEx(std::ostream& Stream) const
{
    const TWaveFormatEx* format = waveIn.GetPWaveFormat();
    Stream.write(reinterpret_cast<const char*>(format), WaveFormatSize(format));
}
