#include "platform/midi/MidiDevice.h"

std::string ShortDeviceName(const std::string& name)
{
    if (name.size() <= MaxMidiDeviceName)
        return name;
    std::size_t end = MaxMidiDeviceName;
    // Back up over UTF-8 continuation bytes so no character is cut in two.
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
        --end;
    return name.substr(0, end);
}

int ChannelMessageDataBytes(uint8_t status)
{
    if (status < 0x80 || status >= 0xF0)
        return 0;
    const uint8_t kind = status & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}
