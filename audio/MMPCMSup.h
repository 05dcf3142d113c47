#pragma once

// Plain PCM wave data of 8 or 16 bits: the test of a format the kit can handle, building a format,
// changing bit depth, channels and rate, gain with saturation, and the search for peaks and
// extremes. 8-bit samples are unsigned with silence at 128; 16-bit samples are signed
// little-endian with silence at 0; stereo frames hold the left sample first.

#include "audio/MMSystem.h"

#include <cstdint>

// Gains have 14 fractional bits.
constexpr int pcmUnityGain = 0x4000;

// A PCM format of 8 or 16 bits, 1, 2 or 4 channels and 4000 to 100000 samples a second.
bool pcmIsValidFormat(const TWaveFormatEx* Format);
// Fills a PCM format with the frame size and byte rate that follow from its bits, channels and rate.
TWaveFormatEx& pcmBuildFormat(TWaveFormatEx& Format, int Bits, int Channels, int Rate);

// Converts 8-bit samples to 16 bits or back, sample by sample whatever the channels; equal bits
// copy. Returns the bytes written.
int pcmConvertBits(int DestBits, void* Dest, int SourceBits, int SourceBytes, const void* Source);

// Converts between 8 and 16 bits, mono and stereo, and from one rate to another by dropping or
// repeating frames. Returns the bytes written; -1 when a format is not 8 or 16-bit mono or stereo
// PCM; SourceBytes itself when it is 0 or less.
int pcmConvert(const TWaveFormatEx& DestFormat, void* Dest, const TWaveFormatEx& SourceFormat,
               const void* Source, int SourceBytes);
// Exactly the bytes pcmConvert writes for these formats and this many source bytes, so that a
// destination of that size is always large enough.
int pcmConvertedSize(const TWaveFormatEx& DestFormat, const TWaveFormatEx& SourceFormat, int SourceBytes);

int pcmClip8(int Value);
int pcmClip16(int Value);
// A sample times a gain, limited to the sample's range.
std::uint8_t pcmScaleSample8(std::uint8_t Sample, int Gain);
std::int16_t pcmScaleSample16(std::int16_t Sample, int Gain);

// Apply gains to a buffer in place; each returns whether any sample had to be limited, and returns
// false at once, leaving the data alone, at unity gain.
bool pcmVolumeMono8(int Gain, int Bytes, void* Data);
bool pcmVolumeStereo8(int LeftGain, int RightGain, int Bytes, void* Data);
bool pcmVolumeMono16(int Gain, int Bytes, void* Data);
bool pcmVolumeStereo16(int LeftGain, int RightGain, int Bytes, void* Data);

// Each channel's sample farthest from silence, as stored (the unsigned byte for 8-bit data), the
// first of equals; 0 for a channel all at silence. Mono data gives both outputs the same value;
// any channel count but 1 is read as stereo.
void pcmFindPeak(int& Left, int& Right, int Bytes, const void* Data, const TWaveFormatEx& Format);
// Each channel's minimum and maximum, the earlier of them first, as stored. Less than a whole frame
// gives silence.
void pcmFindMinMax(int& LeftFirst, int& LeftSecond, int& RightFirst, int& RightSecond, int Bytes,
                   const void* Data, const TWaveFormatEx& Format);
