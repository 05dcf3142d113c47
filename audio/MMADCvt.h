#pragma once

#include "audio/MMADPCM.h"
#include "audio/MMDSPObj.h"
#include "audio/MMWavOut.h"
#include "audio/MMWaveIO.h"

#include <stdexcept>
#include <vector>

class EMMADPCMError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Decodes the ADPCM its Input gives into PCM of BitLength bits, as its Output pulls: tag 2 with
// the kit's block decoder, tags 3, 0x33 and 0x206 with the IMA-style codecs A and B. Any other
// format, PCM included, passes through unchanged. A format the decoders do not take is passed on
// too, so that the chain fails when it opens.
class TMMADPCMConverter : public TMMDSPComponent
{
public:
    explicit TMMADPCMConverter(TComponent* AOwner);

    TMMBits BitLength() const { return bitLength; }
    void SetBitLength(TMMBits Value);
    bool Enabled() const { return enabled; }
    void SetEnabled(bool Value);

    // The output format always follows from the input's.
    void SetPWaveFormat(PWaveFormatEx) override {}
    void SetInputFormat(PWaveFormatEx Value) override;
    void Loaded() override;

    void Opened() override;
    void Closed() override;
    void Started() override;
    void Stopped() override;
    void ResetDone() override;
    void BufferLoad(PWaveHdr lpWaveHdr, bool& MoreBuffers) override;

private:
    // The PCM format the input decodes to; none when the decoders do not take the input.
    TWaveFormatCopy BuildDestFormat() const;
    void UpdateConversion();
    // Decodes the Count bytes of the input buffer into the output buffer; the bytes written.
    int Decode(int Count);

    TMMBits bitLength = b16Bit;
    bool enabled = true;
    TWaveFormatCopy inputFormat;
    TWaveFormatCopy destFormat;
    std::vector<std::uint8_t> inputBuffer;
    std::vector<std::uint8_t> outputBuffer;
    // Of the output buffer: the bytes decoded, and those of them passed on.
    int produced = 0;
    int read = 0;
    bool needed = false;
    bool possible = false;
    bool opened = false;
    bool started = false;
    bool inputEnded = false;
    TIMAState decoder{};
    TMMWaveBlock ownBlock{};
};
