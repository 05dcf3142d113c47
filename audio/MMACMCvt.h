#pragma once

#include "audio/MMACMSup.h"
#include "audio/MMDSPObj.h"
#include "audio/MMWavOut.h"
#include "audio/MMWaveIO.h"

#include <memory>
#include <stdexcept>

class EMMConverterError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Converts what passes through it, pushed or pulled, to the format set with SetPWaveFormat,
// through a conversion chain. Data already in that format, and everything while not Enabled,
// passes unchanged. A conversion that is needed but cannot be made passes the input's format on,
// so that the chain fails when it opens.
class TMMACMConverter : public TMMDSPComponent
{
public:
    explicit TMMACMConverter(TComponent* AOwner);

    bool Enabled() const { return enabled; }
    void SetEnabled(bool Value);
    TMMConvertQuality Quality() const { return quality; }
    void SetQuality(TMMConvertQuality Value);

    // Asks for a destination format; none is ignored.
    void SetPWaveFormat(PWaveFormatEx Value) override;
    void SetInputFormat(PWaveFormatEx Value) override;
    void Loaded() override;

    void Opened() override;
    void Closed() override;
    void Started() override;
    void Stopped() override;
    void ResetDone() override;
    void BufferReady(PWaveHdr lpWaveHdr) override;
    void BufferLoad(PWaveHdr lpWaveHdr, bool& MoreBuffers) override;

protected:
    // The format to convert to; none for no conversion.
    virtual TWaveFormatCopy BuildDestFormat() const;
    void UpdateConversion();
    PWaveFormatEx InputFormat() const { return inputFormat.get(); }

private:
    void StopConversion();
    // Passes the chain's unread output on downstream, in pieces of at most BufferSize bytes.
    void PushOutput();
    // Copies unread chain output to the end of the buffer, as much as fits.
    void TakeOutput(TWaveHdr& Buffer);
    [[noreturn]] void Fail();

    bool enabled = true;
    TMMConvertQuality quality = cqLow;
    TWaveFormatCopy inputFormat;
    TWaveFormatCopy requestedFormat;
    TWaveFormatCopy destFormat;
    bool needed = false;
    bool possible = false;
    bool opened = false;
    bool started = false;
    std::unique_ptr<TConversionChain> chain;
    bool inputEnded = false;
    TMMWaveBlock ownBlock{};
};

enum TMMRequiredParam
{
    rpBits = 1,
    rpChannels = 2,
    rpSampleRate = 4
};
using TMMRequiredParams = int;

// Converts to plain PCM: to the input's PCM equivalent with AutoConvert, else to the bits,
// channels and rate of its properties, each where Required names it.
class TMMPCMConverter : public TMMACMConverter
{
public:
    static constexpr int MinSampleRate = 8000;
    static constexpr int MaxSampleRate = 88200;

    using TMMACMConverter::TMMACMConverter;

    bool AutoConvert() const { return autoConvert; }
    void SetAutoConvert(bool Value);
    int SampleRate() const { return sampleRate; }
    // Limited to MinSampleRate .. MaxSampleRate.
    void SetSampleRate(int Value);
    TMMBits BitLength() const { return bitLength; }
    void SetBitLength(TMMBits Value);
    TMMMode Mode() const { return mode; }
    // Mono or stereo only: other modes are ignored.
    void SetMode(TMMMode Value);
    TMMRequiredParams Required() const { return required; }
    void SetRequired(TMMRequiredParams Value);

    // Raises "Invalid WaveFormat" for a format that is not PCM the kit handles, unless the converter
    // is being designed.
    void SetPWaveFormat(PWaveFormatEx Value) override;

protected:
    TWaveFormatCopy BuildDestFormat() const override;

private:
    void UpdatePCMFormat();
    // Stores a property's value and builds the destination again.
    template <class T> void Change(T& Field, T Value);

    bool autoConvert = true;
    int sampleRate = 11025;
    TMMBits bitLength = b8Bit;
    TMMMode mode = mMono;
    TMMRequiredParams required = rpBits | rpChannels | rpSampleRate;
};
