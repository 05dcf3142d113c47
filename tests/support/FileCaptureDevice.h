#pragma once

#include <string>

// An ALSA configuration whose default device records the file's bytes, as fast as they are
// read, over a device that records nothing itself.
inline std::string FileCaptureDevice(const std::string& path)
{
    return "pcm.!default { type file slave.pcm \"silent\" file \"/dev/null\" infile \"" + path +
           "\" format \"raw\" }\npcm.silent { type null }\n";
}
