/*
 * Holds the shading and line drawing that the mixer's controls share, and the access to a track's
 * mixer values by column. CopyFrom and Number both turn a TMixList column into a field of the
 * record, so a new column has to be fitted into each of them.
 */
#include "midi/FS_Common.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

std::string MixTextPrefix;
std::string MixTextSecondChannel;
std::string MixTextDrums;

// With factor 1.2 a channel of 200 becomes 240, while 250 would reach 300 and stops at 255.
TColor ScaleColor(TColor colour, double factor)
{
    // Unsigned negation: a colour read from a file may be the smallest integer, which has no absolute
    // value as an int.
    const uint32_t magnitude =
        colour < 0 ? 0u - static_cast<uint32_t>(colour) : static_cast<uint32_t>(colour);
    const uint32_t rgb = magnitude & 0xFFFFFF;
    TColor result = 0;
    for (int shift : {0, 8, 16}) {
        const double scaled = std::nearbyint(((rgb >> shift) & 0xFF) * factor);
        // A negative factor would otherwise carry into the neighbouring channel.
        result |= static_cast<int>(std::clamp(scaled, 0.0, 255.0)) << shift;
    }
    return result;
}

// The canvas pen keeps the colour afterwards.
void DrawLines(TCanvas& canvas, TColor colour, const std::vector<TPoint>& points)
{
    canvas.Pen().SetColor(colour);
    canvas.Polyline(points);
}

// Drum has no column of its own, so it is copied only with the whole record.
void TFS_MixTable_Values_UnePiste::CopyFrom(const TFS_MixTable_Values_UnePiste& source, TMixList which)
{
    switch (which) {
    case mMixLine:
        *this = source;
        break;
    case mNumPiste:
        NumPiste = source.NumPiste;
        break;
    case mView:
        View = source.View;
        break;
    case mSolo:
        Solo = source.Solo;
        break;
    case mMute:
        Mute = source.Mute;
        break;
    case mSoloMute:
        break;
    case mNomPiste:
        NomPiste = source.NomPiste;
        break;
    case mPort:
        Port = source.Port;
        break;
    case mChannel:
        Channel = source.Channel;
        break;
    case mChannelE:
        ChannelE = source.ChannelE;
        break;
    case mInstrument:
        Instrument = source.Instrument;
        break;
    case mVolume:
        Volume = source.Volume;
        break;
    case mPan:
        Pan = source.Pan;
        break;
    case mChorus:
        Chorus = source.Chorus;
        break;
    case mReverb:
        Reverb = source.Reverb;
        break;
    case mPhaser:
        Phaser = source.Phaser;
        break;
    case mTremolo:
        Tremolo = source.Tremolo;
        break;
    }
}

// The pointer leads into this record, so writing through it changes the field.
int32_t* TFS_MixTable_Values_UnePiste::Number(TMixList column)
{
    // Must list the fields in the order of the enum from mPort to mTremolo, since the column's
    // distance from mPort is the index: mVolume is 4 further on and finds Volume.
    int32_t* const numbers[] = {&Port, &Channel, &ChannelE, &Instrument, &Volume,
                                &Pan,  &Chorus,  &Reverb,   &Phaser,     &Tremolo};
    if (column < mPort || column > mTremolo)
        return nullptr;
    return numbers[column - mPort];
}
