// Feeds arbitrary bytes, as a MIDI file, to the import window's listing: what it lists must stand for
// the file's tracks (format 1) or for distinct channels that play notes (format 0), each entry named.
#include "fuzz/support/FuzzProgram.h"
#include "fuzz/support/FuzzScores.h"
#include "midi/DlgMIDIImport.h"
#include "widgets/RzChkLst.h"

#include <array>
#include <cstdint>

namespace {

constexpr int ChannelCount = 16;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PrepareFuzzScore();
    static TFMIDIImport* const window = [] {
        auto* made = new TFMIDIImport(nullptr);
        KeepUntilExit(made);
        return made;
    }();
    window->FilePath = WriteProgramFile("tmp/listed.mid", FuzzBytes(data, size));
    if (!window->LoadTrackList())
        return 0;
    TRzCheckList& list = *window->ListePistes;
    const int count = list.GetItemCount();
    for (int i = 0; i < count; ++i)
        FuzzCheck(!list.Items(i).empty() && list.ItemChecked(i));
    if (window->Format == 1) {
        // Every track after the listed first one: track 0 itself when it plays or stands alone.
        FuzzCheck(window->FirstListedTrack == 0 || window->FirstListedTrack == 1);
        FuzzCheck(count == std::max(window->TrackCount - window->FirstListedTrack, 0));
        return 0;
    }
    FuzzCheck(window->Format == 0 && count == window->TrackCount && count <= ChannelCount);
    std::array<bool, ChannelCount + 1> listed{};
    for (int item = 1; item <= count; ++item) {
        const int channel = window->ItemChannels[std::size_t(item)];
        FuzzCheck(channel >= 1 && channel <= ChannelCount && !listed[std::size_t(channel)]);
        listed[std::size_t(channel)] = true;
    }
    return 0;
}
