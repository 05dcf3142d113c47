/*
 * Answers a pull for PCM with pulls of ADPCM, decoding through a pair of buffers that let the two
 * sides work in different sizes. A change of input format, bit length or enabled state goes
 * through UpdateConversion, which settles whether decoding is needed and possible, and which
 * format the output announces. Opened sizes the buffers from those formats, Started clears the
 * decoder, and BufferLoad then hands out decoded bytes, keeping what does not fit for the next
 * call.
 */
#include "audio/MMADCvt.h"

#include "audio/MMPCMSup.h"

#include <algorithm>
#include <cstring>

namespace {

// The most the converter pulls from its input at once.
constexpr int InputBufferSize = 4096;
// Room for the IMA-style codecs' output of a full input buffer: four bytes a byte.
constexpr int IMAOutputBufferSize = 4 * InputBufferSize;

} // namespace

TMMADPCMConverter::TMMADPCMConverter(TComponent* AOwner) : TMMDSPComponent(AOwner)
{
    PublishLinks(true, true);
}

void TMMADPCMConverter::SetBitLength(TMMBits Value)
{
    if (Value == bitLength)
        return;
    bitLength = Value;
    UpdateConversion();
}

void TMMADPCMConverter::SetEnabled(bool Value)
{
    if (Value == enabled)
        return;
    enabled = Value;
    UpdateConversion();
}

void TMMADPCMConverter::SetInputFormat(PWaveFormatEx Value)
{
    inputFormat = CopyWaveFormat(Value);
    UpdateConversion();
}

void TMMADPCMConverter::Loaded()
{
    TMMDSPComponent::Loaded();
    UpdateConversion();
}

TWaveFormatCopy TMMADPCMConverter::BuildDestFormat() const
{
    if (!inputFormat || !enabled)
        return nullptr;
    // The enumerator's ordinal gives the width: 0 makes 8 bits, 1 makes 16.
    const int bits = (bitLength + 1) * 8;
    TADPCMWaveFormat dest;
    if (inputFormat->wFormatTag == WAVE_FORMAT_ADPCM) {
        if (!MSADPCMSuggest(inputFormat.get(), dest, bits, 0, 0))
            return nullptr;
    } else if (IsIMA(inputFormat->wFormatTag)) {
        pcmBuildFormat(dest.wfx, bits, inputFormat->nChannels, int(inputFormat->nSamplesPerSec));
    } else {
        return nullptr;
    }
    return CopyWaveFormat(&dest.wfx);
}

void TMMADPCMConverter::UpdateConversion()
{
    needed = possible = false;
    if (inputFormat && enabled && inputFormat->wFormatTag != WAVE_FORMAT_PCM) {
        needed = true;
        destFormat = BuildDestFormat();
        if (destFormat && destFormat->wFormatTag == WAVE_FORMAT_PCM) {
            possible = true;
            // The call names the base class because this class's own override does nothing.
            TMMDSPComponent::SetPWaveFormat(destFormat.get());
            return;
        }
    }
    // Reached with needed set but possible clear when the input has no decoder; Opened turns that
    // state into an exception.
    TMMDSPComponent::SetPWaveFormat(inputFormat.get());
}

void TMMADPCMConverter::Opened()
{
    if (!opened && enabled) {
        if (needed && possible) {
            inputBuffer.assign(InputBufferSize, 0);
            // A pull of tag-2 data takes whole blocks only, so that no block is split between
            // two pulls, and its output fits the buffer.
            const int outputSize =
                inputFormat->wFormatTag == WAVE_FORMAT_ADPCM
                    ? reinterpret_cast<const TADPCMWaveFormat*>(inputFormat.get())->wSamplesPerBlock *
                          destFormat->nBlockAlign * (InputBufferSize / inputFormat->nBlockAlign)
                    : IMAOutputBufferSize;
            // Stereo tag-2 blocks of 1024 bytes hold 1012 frames, so four blocks at 4 bytes a
            // frame need 16192 bytes. The IMA-style size holds for 8-bit output too, since those
            // codecs write 16-bit samples here first and narrow them in place.
            outputBuffer.assign(std::size_t(outputSize), 0);
        }
        if (needed && !possible)
            throw EMMADPCMError("Unable to convert to destination format");
        opened = true;
    }
    TMMDSPComponent::Opened();
}

void TMMADPCMConverter::Closed()
{
    if (opened) {
        started = false;
        opened = false;
        inputBuffer = {};
        outputBuffer = {};
        produced = read = 0;
    }
    TMMDSPComponent::Closed();
}

void TMMADPCMConverter::Started()
{
    TMMDSPComponent::Started();
    if (opened && !started) {
        started = true;
        inputEnded = false;
        produced = read = 0;
        decoder = {};
    }
}

void TMMADPCMConverter::Stopped()
{
    started = false;
    // Marks undelivered output as taken, so none of it is played after a restart.
    read = produced;
    TMMDSPComponent::Stopped();
}

void TMMADPCMConverter::ResetDone()
{
    read = produced;
    decoder = {};
}

int TMMADPCMConverter::Decode(int Count)
{
    return ADPCMDecode(inputFormat.get(), destFormat.get(), decoder, inputBuffer.data(), Count,
                       outputBuffer.data(), int(outputBuffer.size()));
}

void TMMADPCMConverter::BufferLoad(PWaveHdr lpWaveHdr, bool& MoreBuffers)
{
    if (!opened || !started || !enabled || !needed) {
        TMMDSPComponent::BufferLoad(lpWaveHdr, MoreBuffers);
        return;
    }
    if (!GetInput())
        return;
    lpWaveHdr->dwBytesRecorded = 0;
    if (!possible)
        return;
    // The division relies on the test of possible above: only a valid tag-2 format passes it, with
    // a block of 7 to 4096 bytes. Blocks of 1500 bytes give pulls of 3000.
    const int pullSize = inputFormat->wFormatTag == WAVE_FORMAT_ADPCM
                             ? InputBufferSize / inputFormat->nBlockAlign * inputFormat->nBlockAlign
                             : InputBufferSize;
    for (;;) {
        // Output left by the previous call goes first. With 16384 bytes decoded and room for
        // 10000, the next call starts with the remaining 6384 before it pulls again.
        const int n = std::min(produced - read, int(lpWaveHdr->dwBufferLength - lpWaveHdr->dwBytesRecorded));
        std::memcpy(lpWaveHdr->lpData + lpWaveHdr->dwBytesRecorded, outputBuffer.data() + read,
                    std::size_t(n));
        read += n;
        lpWaveHdr->dwBytesRecorded += std::uint32_t(n);
        if (!started || lpWaveHdr->dwBytesRecorded == lpWaveHdr->dwBufferLength || inputEnded)
            break;
        bool more = true;
        int count = PullOnBehalf(*this, ownBlock, inputBuffer.data(), pullSize, lpWaveHdr, more);
        // A last pull may still bring data, so the end is only noted here and those bytes are
        // decoded and copied before the loop stops.
        if (!more || count < 1)
            inputEnded = true;
        if (count < 1 || !started)
            break;
        count = Decode(count);
        if (count < 1) {
            if (inputEnded)
                break;
            // A decoder that gives nothing for data delivers nothing more.
            possible = false;
            return;
        }
        // Nothing unread is overwritten: the loop gets this far only after the copy above has
        // emptied the output buffer.
        produced = count;
        read = 0;
    }
    // After the input ends, decoded bytes that did not fit still call for another buffer.
    MoreBuffers = !inputEnded || read < produced;
}
