#pragma once

#include "score/uAccord.h"

#include <cstdint>
#include <vector>

class cMesure;
class cPiste;

// A cell: the beats of one track in one bar. It sits in its track's list (in bar order) and in its
// bar's list (in track order) at once.
class cMesurePiste
{
public:
    int BeatCount = 0;
    // Beat table: entry i is beat i, for i = 1..BeatCount; entry 0 is unused.
    std::vector<cAccord*> Beats{nullptr};
    cAccord* FirstBeat = nullptr;
    double FilledTicks = 0;
    uint8_t Complete = 0;
    cMesurePiste* PreviousInTrack = nullptr;
    cMesurePiste* NextInTrack = nullptr;
    cMesurePiste* PreviousInBar = nullptr;
    cMesurePiste* NextInBar = nullptr;
    cMesure* Bar = nullptr;
    cPiste* Track = nullptr;
    uint8_t NoReindex = 0;

    cMesurePiste() = default;
    cMesurePiste(const cMesurePiste&) = delete;
    cMesurePiste& operator=(const cMesurePiste&) = delete;
    ~cMesurePiste();

    // Beats: a cell holds at most 127, so an insertion past them is refused (nil) and changes nothing.
    cAccord* InsertBeatBefore(cAccord* beat);
    cAccord* InsertBeatAfter(cAccord* beat);
    void DeleteBeat(cAccord* beat);
    void DeleteAllBeats();
    void Reindex();
    cAccord* LastBeat() const { return BeatCount > 0 ? Beats[BeatCount] : nullptr; }

    uint8_t UpdateCompleteness();
    bool HasNotes() const;
    int SignatureWidth() const;

    void ClearBeat(cAccord* beat);
    void ResetBeat(cAccord* beat, int stringCount);
    static void CopyBeat(const cAccord& source, cAccord& target);

    // By value: the beats in order, the filled ticks and the complete flag.
    bool operator==(const cMesurePiste& other) const;

private:
    cAccord* LinkNewBeat(cAccord* previous, cAccord* next);
};
