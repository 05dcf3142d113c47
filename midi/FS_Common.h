#pragma once

#include "platform/vcl/Graphics.h"

#include <cstdint>
#include <string>

// The colour helpers the mixer and the multitrack overview share, and the types of the mixer.

// A lighter (factor above 1) or darker shade: red, green and blue each multiplied by the factor,
// rounded and kept within 0..255. The sign and the top byte of the colour are dropped first.
TColor ScaleColor(TColor colour, double factor);

// The shade factor of line i (from 0 at the top) of a highlighted row, the mixer's selected track or
// the overview's cursor track: lighter at the top, darker at the bottom.
inline double HighlightedRowShade(int line)
{
    return 1.2 - (line - 2) / 30.0;
}

// The columns of a mixer row; mMixLine stands for the row as a whole. The ordinals are the field
// numbers that refilling one field of a row takes.
enum TMixList
{
    mMixLine,
    mNumPiste,
    mView,
    mSolo,
    mMute,
    mSoloMute,
    mNomPiste,
    mPort,
    mChannel,
    mChannelE,
    mInstrument,
    mVolume,
    mPan,
    mChorus,
    mReverb,
    mPhaser,
    mTremolo
};

// A set of columns, one bit per TMixList ordinal.
using TVisibleMix = uint32_t;
constexpr TVisibleMix MixBit(TMixList column)
{
    return TVisibleMix{1} << unsigned(column);
}

// One track's mixer values. The levels are on the gauge scale 0..48, three steps per MIDI level.
struct TFS_MixTable_Values_UnePiste
{
    int32_t NumPiste = 0;
    uint8_t View = 1;
    uint8_t Solo = 0;
    uint8_t Mute = 0;
    uint8_t Drum = 0;
    std::string NomPiste;
    int32_t Port = 1;
    int32_t Channel = 1;
    int32_t ChannelE = 1;
    int32_t Instrument = 24;
    int32_t Volume = 39;
    int32_t Pan = 24;
    int32_t Chorus = 39;
    int32_t Reverb = 39;
    int32_t Phaser = 39;
    int32_t Tremolo = 39;

    // Takes from source the whole record (mMixLine) or the one field of the column; mSoloMute
    // names no field of its own and takes nothing.
    void CopyFrom(const TFS_MixTable_Values_UnePiste& source, TMixList which);
};
