#include "audio/MMWaveIO.h"

#include <cstdio>
#include <cstring>

int WaveFormatSize(const TWaveFormatEx* Format)
{
    if (Format == nullptr)
        return 0;
    if (Format->wFormatTag == WAVE_FORMAT_PCM)
        return sizeof(TWaveFormatEx);
    return static_cast<int>(sizeof(TWaveFormatEx)) + Format->cbSize;
}

TWaveFormatCopy CopyWaveFormat(const TWaveFormatEx* Format)
{
    if (Format == nullptr)
        return nullptr;
    const int size = WaveFormatSize(Format);
    TWaveFormatCopy copy(static_cast<TWaveFormatEx*>(GlobalAllocPtrZero(size)));
    std::memcpy(copy.get(), Format, size);
    if (copy->wFormatTag == WAVE_FORMAT_PCM)
        copy->cbSize = 0;
    return copy;
}

namespace {

struct TFormatTagName
{
    std::uint16_t Tag;
    const char* Name;
};

// The first row of a tag names it: 0x0011 has two names and always reads "IMA ADPCM".
constexpr TFormatTagName FormatTagNames[] = {
    {0x0000, "Unknown"},
    {0x0001, "PCM"},
    {0x020C, "PCM 32"},
    {0x0002, "Microsoft ADPCM"},
    {0x0003, "Mediavision's ADPCM"},
    {0x0005, "IBM CVSD"},
    {0x0006, "CCITT A-Law"},
    {0x0007, "CCITT mu-Law"},
    {0x0010, "OKI ADPCM"},
    {0x0011, "IMA ADPCM"},
    {0x0011, "DVI ADPCM"},
    {0x0012, "Mediaspace's ADPCM"},
    {0x0013, "Sierra's ADPCM"},
    {0x0014, "CCITT G.723 ADPCM"},
    {0x0015, "Digisound DIGISTD"},
    {0x0016, "Digisound DIGIFIX"},
    {0x0017, "Dialogic OKI ADPCM"},
    {0x0020, "Yamaha ADPCM"},
    {0x0021, "Sonarc"},
    {0x0022, "DSP Group's Truespeech"},
    {0x0023, "Echo SC1"},
    {0x0024, "Audiofile AF36"},
    {0x0025, "Audio Processing Technology"},
    {0x0026, "Audiofile AF10"},
    {0x0030, "Dolby AC2"},
    {0x0209, "Dolby AC2"},
    {0x0031, "GSM 6.10"},
    {0x0033, "Antex ADPCME"},
    {0x0039, "CS IMA ADPCM"},
    {0x0040, "CCITT G.721 ADPCM"},
    {0x0050, "MPEG 1"},
    {0x0055, "MPEG Layer-3"},
    {0x0200, "Creative's ADPCM"},
    {0x1001, "Olivetti's ADPCM"},
    {0x0204, "CDI-C"},
    {0x0205, "CDI-B"},
    {0x0206, "Antex-DVI-OKI ADPCME"},
    {0xFFFF, "*DEVELOPMENT ONLY TAG*"},
};

// The system keeps no separators of its own for this text here, so the kit's first ones stay.
constexpr char ListSeparator = ',';
constexpr char DecimalSeparator = '.';

} // namespace

std::string GetFormatTagName(const TWaveFormatEx* Format)
{
    if (Format != nullptr) {
        for (const TFormatTagName& row : FormatTagNames) {
            if (row.Tag == Format->wFormatTag)
                return row.Name;
        }
    }
    return LoadKitString(ktUnknown);
}

std::string GetFormatDescription(const TWaveFormatEx* Format)
{
    // A rate or channel count of 0 would divide by zero below: such a format describes nothing.
    if (Format == nullptr || Format->nSamplesPerSec == 0 || Format->nChannels == 0)
        return LoadKitString(ktUnknown);
    const unsigned rate = Format->nSamplesPerSec;
    const unsigned bits = Format->nAvgBytesPerSec * 8 / rate / Format->nChannels;
    std::string channels;
    switch (Format->nChannels) {
    case 1:
        channels = "Mono";
        break;
    case 2:
        channels = "Stereo";
        break;
    default:
        channels = std::to_string(Format->nChannels) + " Channels";
    }
    char text[96];
    std::snprintf(text, sizeof text, "%u%c%03u kHz%c %u Bit%c %s", rate / 1000, DecimalSeparator, rate % 1000,
                  ListSeparator, bits, ListSeparator, channels.c_str());
    return text;
}
