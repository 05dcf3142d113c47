#pragma once

// A gain envelope over 8 or 16-bit PCM data: between two points each channel's gain moves in a
// straight line from one point's gain to the next one's, sample by sample, with saturation. Gains
// have 14 fractional bits (pcmUnityGain is unity, 0 silence).

#include "audio/MMCutLst.h"
#include "audio/MMPCMSup.h"
#include "audio/MMSystem.h"

#include <cstdint>

// The points of an envelope and how far reading has walked them. A point shares the five 32-bit
// values of a cut region, and with them the list mechanics: Start is its byte offset in the data
// (points in ascending order), Length its left gain and LengthBytes its right gain.
struct TMMEnvelope
{
    TMMCutList Points;
    int Index = 0;
    std::int32_t Position = 0;
    // The gains at Position: unity until a point sets them.
    int LeftGain = pcmUnityGain;
    int RightGain = pcmUnityGain;
};

// One straight stretch: from a start offset and gains to the end offset and gains.
struct TMMFadeSegment
{
    std::int32_t StartPosition = 0;
    int StartLeft = 0;
    int StartRight = 0;
    std::int32_t EndPosition = 0;
    int EndLeft = 0;
    int EndRight = 0;
};

struct TMMFadeResult
{
    int LeftGain = 0;
    int RightGain = 0;
    bool Clipped = false;
};

// Fade the first Bytes bytes of a segment, Data being at its start; the gains reached tell where
// the next buffer goes on.
TMMFadeResult FadeSegment8(const TMMFadeSegment& Segment, int Bytes, void* Data, int Channels);
TMMFadeResult FadeSegment16(const TMMFadeSegment& Segment, int Bytes, void* Data, int Channels);

// Applies the envelope to the next Bytes bytes of the data and advances it; whether some sample
// had to be limited. Data that is not PCM, and bytes after the last point, are left as they are.
bool ApplyEnvelope(const TWaveFormatEx* Format, void* Data, int Bytes, TMMEnvelope& Envelope);
