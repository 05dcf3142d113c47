#pragma once

// Comparing formats and asking whether one converts to another, through the compression manager.

#include "audio/MMSystem.h"

enum TMMConvertQuality
{
    cqHigh,
    cqLow
};

// True when both formats exist and differ in tag, bits, channels or rate; the other fields are not
// compared.
bool FormatsDiffer(const TWaveFormatEx* A, const TWaveFormatEx* B);

// The first 16 bytes of the PCM format the format decodes to (a copy of a PCM format); Pcm stays
// all zero when the format cannot be decoded.
void GetPCMEquivalent(const TWaveFormatEx* Format, TWaveFormatEx& Pcm);

// Whether Source can be converted to Dest: always when they do not differ, never without a source.
// The compression manager here converts in real time whatever the quality asked for.
bool CanConvert(const TWaveFormatEx* Source, const TWaveFormatEx* Dest, TMMConvertQuality Quality);
