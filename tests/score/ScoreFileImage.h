#pragma once

// Pieces of score file images written by hand from the record layouts, shared by the tests that compare
// the reader and writer with them.
#include "FileImage.h"
#include "score/uFichierFST.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

inline constexpr std::size_t VersionBlock = 31;
inline constexpr std::size_t TrackNameField = 41;
inline constexpr std::size_t ChordNameField = 21;

// An information block with the title alone: the other texts empty, no notice and no triplet feel; from
// 4.00 no lyrics track and five empty lyric lines starting at bar 1.
inline void EmptyInformation(Bytes& file, int version, std::string_view title = "")
{
    file.Counted(title);
    for (int i = 0; i < 7; ++i) {
        file.Counted(""); // subtitle, artist, album, words, copyright, tab author, instructions
    }
    file.I32(0); // notice lines
    file.U8(0);  // triplet feel
    if (version >= Version400) {
        file.I32(0); // lyrics track
        for (int line = 0; line < 5; ++line) {
            file.I32(1).Text(""); // start bar, text
        }
    }
}

// Channel-table entries first..last (0-based, port-major) as a new score has them.
inline void NewScoreChannels(Bytes& file, int first, int last)
{
    for (int entry = first; entry <= last; ++entry) {
        const bool drums = entry % 16 == 9; // channel 10 of each port
        file.I32(drums ? 0 : 24);           // instrument
        file.U8(13).U8(8);                  // volume, pan
        file.Zeros(4);                      // chorus, reverb, phaser, tremolo
        file.Zeros(2);                      // unused
    }
}

// A six-string guitar track in standard tuning on port 1, channel 1 (effects on 2), 24 frets, no capo,
// red.
inline void GuitarTrack(Bytes& file, std::string_view name)
{
    file.U8(0); // flags: not drums, not twelve-string, not banjo
    file.Short(name, TrackNameField);
    file.I32(6); // string count
    for (int pitch : {64, 59, 55, 50, 45, 40, -1}) {
        file.I32(pitch); // tuning of strings 1..7
    }
    file.I32(1).I32(1).I32(2);    // port, channel, effect channel
    file.I32(24).I32(0).I32(255); // frets, capo, colour
}

// A 4.06 body up to the first cell's beats: the information block with the title alone, tempo 120 in
// C major, a new score's channels, and one 4/4 bar in C major of one guitar track.
inline void OneGuitarBarHead(Bytes& file, std::string_view title, std::string_view trackName)
{
    EmptyInformation(file, Version406, title);
    file.I32(120).I32(0).U8(0); // tempo, key, reserved byte
    NewScoreChannels(file, 0, 63);
    file.I32(1).I32(1);                    // bars, tracks
    file.U8(0x43).U8(4).U8(4).U8(0).U8(0); // bar 1: bits 0, 1, 6; 4/4, C major
    GuitarTrack(file, trackName);
}

// Hex of up to eight bytes from the offset, to name what stands where the files part.
inline std::string HexAt(const std::string& bytes, std::size_t offset)
{
    std::string text;
    for (std::size_t i = offset; i < std::min(bytes.size(), offset + 8); ++i) {
        static const char digits[] = "0123456789ABCDEF";
        const auto byte = static_cast<uint8_t>(bytes[i]);
        text += {digits[byte >> 4], digits[byte & 15], ' '};
    }
    return text;
}

// Names the first offset where the written file leaves the expected one, and the bytes there.
inline void ExpectSameBytes(const std::string& actual, const Bytes& expected)
{
    const std::string& bytes = expected.Data;
    const auto [a, e] = std::mismatch(actual.begin(), actual.end(), bytes.begin(), bytes.end());
    const auto offset = static_cast<std::size_t>(a - actual.begin());
    EXPECT_TRUE(a == actual.end() && e == bytes.end())
        << "first difference at offset " << offset << " of " << actual.size() << " (expected " << bytes.size()
        << "): written " << HexAt(actual, offset) << "expected " << HexAt(bytes, offset);
}
