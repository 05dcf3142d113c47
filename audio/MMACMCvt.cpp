/*
 * Converts audio on its way through a chain of components, driven from either end: BufferReady
 * converts a pushed buffer and hands the result on, while BufferLoad pulls input until the
 * requested buffer is full. Both use one conversion chain, whose Read and Produced mark the output
 * not yet handed on. Changes of format, quality or Enabled only settle which format is announced;
 * the chain is built in Opened, dropped in Closed and used between Started and Stopped. The PCM
 * variant works out its destination from its properties and the input format.
 */
#include "audio/MMACMCvt.h"

#include "audio/MMPCMSup.h"

#include <algorithm>
#include <cstring>

namespace {

// The source bytes a chain takes at once.
constexpr int ChainSourceSize = 8192;
// Pulls in a row that may give no output before the input has ended.
constexpr int MaxEmptyConversions = 4;

} // namespace

TMMACMConverter::TMMACMConverter(TComponent* AOwner) : TMMDSPComponent(AOwner)
{
    PublishLinks(true, true);
}

void TMMACMConverter::SetEnabled(bool Value)
{
    if (Value == enabled)
        return;
    enabled = Value;
    UpdateConversion();
}

void TMMACMConverter::SetQuality(TMMConvertQuality Value)
{
    if (Value == quality)
        return;
    quality = Value;
    UpdateConversion();
}

// Only stores the request. UpdateConversion then decides whether the base class is given the
// destination format or the input's.
void TMMACMConverter::SetPWaveFormat(PWaveFormatEx Value)
{
    if (Value == nullptr || Destroying())
        return;
    requestedFormat = CopyWaveFormat(Value);
    UpdateConversion();
}

void TMMACMConverter::SetInputFormat(PWaveFormatEx Value)
{
    inputFormat = CopyWaveFormat(Value);
    UpdateConversion();
}

void TMMACMConverter::Loaded()
{
    TMMDSPComponent::Loaded();
    UpdateConversion();
}

TWaveFormatCopy TMMACMConverter::BuildDestFormat() const
{
    return enabled ? CopyWaveFormat(requestedFormat.get()) : nullptr;
}

// Settles needed and possible and announces the resulting format. With 44100 Hz input and 22050 Hz
// requested, both are true and 22050 Hz is announced. With equal formats needed stays false, and
// with an impossible conversion only needed is true, which makes Opened fail.
void TMMACMConverter::UpdateConversion()
{
    needed = possible = false;
    if (inputFormat && enabled) {
        destFormat = BuildDestFormat();
        needed = FormatsDiffer(inputFormat.get(), destFormat.get());
        if (needed && CanConvert(inputFormat.get(), destFormat.get(), quality)) {
            possible = true;
            // The base class is named explicitly: the virtual setter would take this format as a
            // new request and call back into this method.
            TMMDSPComponent::SetPWaveFormat(destFormat.get());
            return;
        }
    }
    TMMDSPComponent::SetPWaveFormat(inputFormat.get());
}

// Clears possible before throwing, so that buffers arriving after the exception pass through
// unconverted.
void TMMACMConverter::Fail()
{
    possible = false;
    throw EMMConverterError("Unable to convert to destination format");
}

void TMMACMConverter::Opened()
{
    if (!opened && enabled) {
        if (needed && possible) {
            chain = CreateChain(inputFormat.get(), GetPWaveFormat(), quality, ChainSourceSize);
            // CreateChain can refuse what CanConvert allowed, such as PCM with more than two
            // channels.
            if (!chain)
                Fail();
        }
        if (needed && !possible)
            Fail();
        // Set only after the chain exists, so a failed opening leaves the converter unopened. A
        // second call while opened does not build the chain again.
        opened = true;
    }
    TMMDSPComponent::Opened();
}

void TMMACMConverter::StopConversion()
{
    if (!started)
        return;
    started = false;
    // Marks the output as read, which discards it and ends the loop in PushOutput.
    if (chain)
        chain->Read = chain->Produced;
}

void TMMACMConverter::Closed()
{
    if (opened) {
        StopConversion();
        opened = false;
        chain.reset();
    }
    TMMDSPComponent::Closed();
}

void TMMACMConverter::Started()
{
    TMMDSPComponent::Started();
    if (opened && !started) {
        started = true;
        inputEnded = false;
    }
}

void TMMACMConverter::Stopped()
{
    StopConversion();
    TMMDSPComponent::Stopped();
}

void TMMACMConverter::ResetDone()
{
    TMMDSPComponent::ResetDone();
    if (chain)
        ResetChain(*chain);
    inputEnded = false;
}

void TMMACMConverter::PushOutput()
{
    // The receiver may stop or close the converter while it handles a piece. The test of started
    // comes first because Closed also drops the chain.
    while (started && chain->Read < chain->Produced) {
        // 10000 bytes with a buffer size of 4096 go out as 4096, 4096 and 1808.
        const int piece = std::min(chain->Produced - chain->Read, GetBufferSize());
        TWaveHdr own{};
        // The header points straight into the chain's output, which the next conversion
        // overwrites.
        own.lpData = reinterpret_cast<char*>(chain->Output.data() + chain->Read);
        own.dwBufferLength = own.dwBytesRecorded = std::uint32_t(piece);
        // Advanced before the call: a stop during it sets Read to Produced, and adding the piece
        // afterwards would push Read past the end.
        chain->Read += piece;
        TMMDSPComponent::BufferReady(&own);
    }
}

void TMMACMConverter::BufferReady(PWaveHdr lpWaveHdr)
{
    if (!opened || !started || !needed || !possible || !chain) {
        TMMDSPComponent::BufferReady(lpWaveHdr);
        return;
    }
    if (!GetOutput())
        return;
    const int total = int(lpWaveHdr->dwBytesRecorded);
    for (int offset = 0; offset < total && started;) {
        // A pushed buffer may exceed what the chain takes at once: 20000 bytes with a SourceSize
        // of 8192 are converted as 8192, 8192 and 3616.
        const int n = std::min(total - offset, chain->SourceSize);
        std::memcpy(chain->SourceBuffer.data(), lpWaveHdr->lpData + offset, std::size_t(n));
        offset += n;
        // No output is acceptable while bytes of an incomplete block are waiting for the rest;
        // without such bytes it means the conversion failed.
        if (ConvertChain(*chain, n) < 1 && !chain->SourceLeftOver)
            Fail();
        PushOutput();
    }
}

void TMMACMConverter::TakeOutput(TWaveHdr& Buffer)
{
    const int n =
        std::min(chain->Produced - chain->Read, int(Buffer.dwBufferLength - Buffer.dwBytesRecorded));
    if (n <= 0)
        return;
    std::memcpy(Buffer.lpData + Buffer.dwBytesRecorded, chain->Output.data() + chain->Read, std::size_t(n));
    chain->Read += n;
    Buffer.dwBytesRecorded += std::uint32_t(n);
}

void TMMACMConverter::BufferLoad(PWaveHdr lpWaveHdr, bool& MoreBuffers)
{
    if (!opened || !started || !GetInput() || !needed || !possible || !chain) {
        TMMDSPComponent::BufferLoad(lpWaveHdr, MoreBuffers);
        return;
    }
    // The recorded count serves as the fill position from here on.
    lpWaveHdr->dwBytesRecorded = 0;
    int emptyConversions = 0;
    for (;;) {
        // Output left from the previous call or round goes first, because a conversion replaces
        // it.
        TakeOutput(*lpWaveHdr);
        if (!started || lpWaveHdr->dwBytesRecorded == lpWaveHdr->dwBufferLength)
            break;
        int got = 0;
        if (!inputEnded) {
            bool more = true;
            got =
                PullOnBehalf(*this, ownBlock, chain->SourceBuffer.data(), chain->SourceSize, lpWaveHdr, more);
            // Remembered across calls, so a finished input is not pulled again until Started or
            // ResetDone clears the flag. Bytes that came with the last pull are still converted
            // below.
            if (!more || got < 1)
                inputEnded = true;
        }
        // The pull may have stopped the converter, so this is tested before the chain is used
        // again.
        if (!started)
            break;
        if (got > 0) {
            if (ConvertChain(*chain, got) > 0)
                continue;
            if (!inputEnded) {
                // Part of a block may give nothing until the rest arrives.
                if (++emptyConversions > MaxEmptyConversions)
                    Fail();
                continue;
            }
        }
        // The input has ended: what the chain still holds comes out.
        if (FlushChain(*chain, 0) < 1)
            break;
    }
    // More is reported even after the input's end while the chain holds anything: with 8192 bytes
    // produced and 4096 read, the rest needs another call.
    MoreBuffers = !inputEnded || chain->Read < chain->Produced || chain->SourceLeftOver;
}

template <class T> void TMMPCMConverter::Change(T& Field, T Value)
{
    Field = Value;
    UpdatePCMFormat();
}

void TMMPCMConverter::SetAutoConvert(bool Value)
{
    Change(autoConvert, Value);
}

void TMMPCMConverter::SetSampleRate(int Value)
{
    // Limited before the comparison, so asking for 100000 twice stores 88200 once and rebuilds
    // nothing the second time.
    Value = std::clamp(Value, MinSampleRate, MaxSampleRate);
    if (Value != sampleRate)
        Change(sampleRate, Value);
}

void TMMPCMConverter::SetBitLength(TMMBits Value)
{
    Change(bitLength, Value);
}

void TMMPCMConverter::SetMode(TMMMode Value)
{
    if (Value == mMono || Value == mStereo)
        Change(mode, Value);
}

void TMMPCMConverter::SetRequired(TMMRequiredParams Value)
{
    Change(required, Value);
}

void TMMPCMConverter::SetPWaveFormat(PWaveFormatEx Value)
{
    if (Value == nullptr || Destroying())
        return;
    if (!Designing() && !pcmIsValidFormat(Value))
        throw EMMConverterError("Invalid WaveFormat");
    TMMACMConverter::SetPWaveFormat(Value);
}

TWaveFormatCopy TMMPCMConverter::BuildDestFormat() const
{
    if (!Enabled())
        return nullptr;
    // Both enumerations count from zero: a bitLength of 1 gives 16 bits, and a mode of 0 gives one
    // channel.
    const int bits = (bitLength + 1) * 8;
    const int channels = mode + 1;
    TWaveFormatEx dest{};
    // With no input to take values from, all three properties apply, whatever Required says.
    if (InputFormat() == nullptr) {
        pcmBuildFormat(dest, bits, channels, sampleRate);
    } else {
        GetPCMEquivalent(InputFormat(), dest);
        // A tag of 0 means the input has no PCM equivalent. Otherwise Required picks field by
        // field: for 16-bit stereo input at 44100 Hz, rpSampleRate alone with 22050 gives 16-bit
        // stereo at 22050 Hz.
        if (!autoConvert && dest.wFormatTag != 0)
            pcmBuildFormat(dest, required & rpBits ? bits : dest.wBitsPerSample,
                           required & rpChannels ? channels : dest.nChannels,
                           required & rpSampleRate ? sampleRate : int(dest.nSamplesPerSec));
    }
    return dest.wFormatTag != 0 ? CopyWaveFormat(&dest) : nullptr;
}

// Falls back to the input's format when there is no destination. UpdateConversion calls
// BuildDestFormat again, so the destination follows the properties rather than the stored request.
void TMMPCMConverter::UpdatePCMFormat()
{
    const TWaveFormatCopy dest = BuildDestFormat();
    SetPWaveFormat(dest ? dest.get() : InputFormat());
}
