#pragma once

#include "platform/ui/Classes.h"
#include "platform/ui/Graphics.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The colour helpers the mixer and the multitrack overview share, and the types of the mixer.

// A held control of the mixer repeats first after FirstRepeat ms, then RepeatSpeedUp ms sooner each
// time, down to every FastestRepeat ms.
constexpr int FirstRepeat = 200;
constexpr int RepeatSpeedUp = 30;
constexpr int FastestRepeat = 50;
// The height of one track's strip, the mixer table's row.
constexpr int StripHeight = 20;

// A lighter (factor above 1) or darker shade: red, green and blue each multiplied by the factor,
// rounded and kept within 0..255. The sign and the top byte of the colour are dropped first.
TColor ScaleColor(TColor colour, double factor);

struct TColorParts
{
    int Red = 0;
    int Green = 0;
    int Blue = 0;
};

// The red, green and blue of a colour: its three low bytes.
constexpr TColorParts SplitColor(TColor colour)
{
    return {colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF};
}

constexpr TColor MakeColor(int red, int green, int blue)
{
    return red + green * 256 + blue * 65536;
}

// Lines through the points in one colour, each leaving out its end point: the bevels and marks of
// the mixer's controls.
void DrawLines(TCanvas& canvas, TColor colour, const std::vector<TPoint>& points);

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

// Every column but the whole row and the separate solo and mute bits, which mSoloMute stands for.
constexpr TVisibleMix AllMixColumns =
    (MixBit(mTremolo) << 1) - 1 - MixBit(mMixLine) - MixBit(mSolo) - MixBit(mMute);

// The gauges of a mixer row.
enum TJaugeList
{
    jInstrument,
    jVolume,
    jPan,
    jChorus,
    jReverb,
    jPhaser,
    jTremolo
};

// A set of gauges, those shown as sliders rather than numbers: one bit per TJaugeList ordinal.
using TExtendedViewJauges = uint32_t;
constexpr TExtendedViewJauges JaugeBit(TJaugeList gauge)
{
    return TExtendedViewJauges{1} << unsigned(gauge);
}

constexpr TExtendedViewJauges AllJauges = (JaugeBit(jTremolo) << 1) - 1;

// What the user did on a column of a mixer row.
enum TMixActionQuoi
{
    maSelectionPiste, // chose the row's track
    maNouvelleValeur, // changed the column's value
    maClicGauche,
    maClicDroit,
    maDblClic
};

// A row reports an action on one of its columns; Valeur is the new value of maNouvelleValeur.
using TActionInterceptedEvent =
    std::function<void(TObject* Sender, TMixList Qui, TMixActionQuoi Quoi, int32_t Valeur)>;
// The mixer passes a row's action on with the row's track number.
using TMixActionInterceptedEvent =
    std::function<void(TObject* Sender, int32_t NumPiste, TMixList Qui, TMixActionQuoi Quoi, int32_t Valeur)>;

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
    // The number of a column from mPort to mTremolo; none for the other columns.
    int32_t* Number(TMixList column);

    bool operator==(const TFS_MixTable_Values_UnePiste&) const = default;
};

// The first and the last of the six level columns, which follow the instrument.
constexpr TMixList FirstLevelColumn = mVolume;
constexpr TMixList LastLevelColumn = mTremolo;

// The texts of a row's instrument label in the loaded language, which the mixer sets: the text
// after an instrument number that its port's name list lacks, the one for a port without a list
// (a second channel), and the one for a drum track.
extern std::string MixTextPrefix;
extern std::string MixTextSecondChannel;
extern std::string MixTextDrums;
