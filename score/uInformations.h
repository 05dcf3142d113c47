#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The information block of a score; the settings hold one more as the template of new scores.
class cInformations
{
public:
    struct TLyricLine
    {
        int StartBar = 1;
        std::string Text;

        bool operator==(const TLyricLine&) const = default;
    };

    // Each text holds up to 255 characters when stored.
    std::string Title;
    std::string SubTitle;
    std::string Artist;
    std::string Album;
    std::string Author; // author of the words
    std::string Copyright;
    std::string Tab; // who wrote the tablature
    std::string Instructions;
    std::vector<std::string> Notice;
    uint8_t TripletFeel = 0;
    int LyricsTrack = 0; // 0: no lyrics track
    std::array<TLyricLine, 5> Lyrics;

    void CopyFrom(const cInformations& source) { *this = source; }

    // The text of the status bar's title pane: the title with the artist, or else the words author.
    std::string StatusCaption() const;
    void UpdateStatusCaption() const;

    bool operator==(const cInformations&) const = default;
};
