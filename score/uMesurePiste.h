#pragma once

#include "score/uAccord.h"
#include "score/uBeatTable.h"
#include "score/uMesure.h"
#include "score/uPiste.h"

#include <cstdint>
#include <memory>

class cMesure;

// How many signs of the key before a key change gets naturals: always the last ones of that key. A
// key of the same kind keeps its first signs; no key, or signs of the other kind, cancel them all.
int CancelledKeySigns(int before, int key);

// A cell: the beats of one track in one bar. It sits in its track's list (in bar order) and in its
// bar's list (in track order) at once.
class cMesurePiste
{
public:
    // The small fields side by side, where they take no room of their own: a large score and its undo
    // states hold hundreds of thousands of cells.
    int BeatCount = 0;
    uint8_t Complete = 0;
    uint8_t NoReindex = 0;
    // Beat table: entry i is beat i, for i = 1..BeatCount; entry 0 is unused.
    TBeatTable Beats;
    cAccord* FirstBeat = nullptr;
    double FilledTicks = 0;
    cMesurePiste* PreviousInTrack = nullptr;
    cMesurePiste* NextInTrack = nullptr;
    cMesurePiste* PreviousInBar = nullptr;
    cMesurePiste* NextInBar = nullptr;
    cMesure* Bar = nullptr;
    cPiste* Track = nullptr;
    // Whether a beat of the cell shows a label, whether one holds a free text, and whether one holds
    // lyric syllables, as the layout found them when the score's EditStamp was LabelsStamp: reading
    // every note of a large score each time it is laid out would cost more than the rest of its layout.
    uint64_t LabelsStamp = 0;
    bool HasLabels = false;
    bool HasTexts = false;
    bool HasLyrics = false;
    // Whether those were read from beats equal to the held beats the undo ring keeps the cell as
    // (KeptBeats): they then hold through edits elsewhere for as long as the cell equals those. They
    // move with the beats.
    bool LabelsOfKept = false;
    // The cell was changed in place before its change counted: labels read now are of beats the ring
    // does not keep, until it keeps the cell again.
    bool LabelsOnHold = false;
    // The room the accidentals of the first beat take in columns left of their first (at most 7 for
    // each of six further columns), as the layout found it under its bar's key SignRoomKey while the
    // labels above hold; -1 while it is to be found again. Finding it reads every note of the first
    // beat, which for each cell of a large score costs more than the rest of laying the cell out. It
    // moves with the beats into a track whose rooms are found with the spelling it was found with.
    int8_t SignRoom = -1;
    int8_t SignRoomKey = 0;
    // In the current score only: the held beats the undo ring last kept the cell's beats as, and whether
    // the beats changed since. Linking a beat in or out sets it; a command that changes a beat in place
    // marks the cell (MarkChanged) when it tells the ring so. A cell that has not changed is taken for
    // its held beats without being compared, and an undo leaves it alone where the state given back
    // shows the same held beats. Held beats are cells of their own, outside any score, which the ring's
    // states share and never change.
    bool ChangedSinceKept = false;
    std::weak_ptr<const cMesurePiste> KeptBeats;
    // The ticks of the shortest beat (2880 for a cell without beats), read with the labels (LabelsStamp).
    double ShortestTicks = 2880;
    // How the layout last placed the beats while the labels hold: the bar's columns, the factor that
    // widened them, and where the last beat ends before widening. A cell placed again the same way
    // keeps its beats where they stand: walking every beat of a large score costs more than the rest
    // of laying it out. It moves with the beats, whose places it describes.
    struct TBeatPlacing
    {
        struct TPlacedAs
        {
            TBarColumns Columns;
            // 0 while the beats are to be placed again.
            double Factor = 0;
            bool operator==(const TPlacedAs&) const = default;
        };
        TPlacedAs PlacedAs;
        double End = 0;
    };
    TBeatPlacing Placing;
    // What a cell whose beats carry texts (beat texts, chords, lyrics) and no labels asks of its bar's
    // width, while the labels hold: the factor its columns widen by and its row of beat texts
    // (its track left out), measured for the bar's columns and the room by its end line under the
    // view's settings, with as many strings as a chord diagram then had. Texts look at their own beats
    // alone, labels at the notes around them too. Few cells hold texts alone: it is kept apart, none
    // while it is to be measured. It moves with the beats as the room of the first chord's signs does.
    struct TTextRoom
    {
        struct TMeasure
        {
            uint64_t Settings = 0;
            TBarColumns Columns;
            int Clearance = 0;
            int Strings = 0;
            bool operator==(const TMeasure&) const = default;
        };
        TMeasure MeasuredAs;
        double Factor = 1;
        bool HasRow = false;
        TBarTextRow Row;
    };
    std::unique_ptr<TTextRoom> TextRoom;

    cMesurePiste() = default;
    cMesurePiste(const cMesurePiste&) = delete;
    cMesurePiste& operator=(const cMesurePiste&) = delete;
    ~cMesurePiste();

    // A large score holds tens of thousands of cells: the pool keeps them off the heap's small pages,
    // whose first use costs the first open of a score a page fault for every few cells.
    static void* operator new(std::size_t size) { return TObjectPool<cMesurePiste>::Allocate(size); }
    static void operator delete(void* cell) { TObjectPool<cMesurePiste>::Release(cell); }

    // Beats: a cell holds at most 127, so an insertion past them is refused (nil) and changes nothing.
    cAccord* InsertBeatBefore(cAccord* beat);
    cAccord* InsertBeatAfter(cAccord* beat);
    void DeleteBeat(cAccord* beat);
    void DeleteAllBeats();
    // Appends copies of the source's beats and takes its filled ticks and completeness.
    void AppendCopiesOf(const cMesurePiste& source);
    // Also marks the bar, so that the undo ring finds the changed cells without visiting every cell.
    void MarkChanged();
    // What the layout read of the beats is read again, as for a beat made.
    void ForgetLabels()
    {
        LabelsStamp = 0;
        LabelsOfKept = false;
    }
    // Moves the other cell's beats, filled ticks, completeness and what the layout read of them into
    // this cell in place of its own; the other cell is left without beats. The rooms found for them
    // (SignRoom, TextRoom) move where the rooms of this cell's track are found with the spelling they
    // were found with. Beats kept outside any track keep their rooms as they are: the spelling those
    // were found with is then given (roomsSpelling), or nil when it is not known.
    void TakeBeatsOf(cMesurePiste& other, const cPiste::TSpelling* roomsSpelling = nullptr);
    void Reindex();
    cAccord* LastBeat() const { return BeatCount > 0 ? Beats[BeatCount] : nullptr; }

    uint8_t UpdateCompleteness();
    // The same against a bar of that length, for a cell outside any bar (held beats).
    uint8_t UpdateCompleteness(double barLength);
    bool HasNotes() const;
    // Room for the signatures at the bar's start: a changed time signature, the clef and key of the
    // first bar, a changed key with its naturals. At the start of a later line (lineStart) the clef
    // and the whole key are drawn again, with the naturals of a key that changes there.
    int SignatureWidth(bool lineStart = false) const;
    // The same room on paper, in print units, for a time signature timeSignatureWidth wide: each key
    // sign takes 2, and the clef the time signature's width and 1 more. At the start of a later
    // system (lineStart) the clef and the whole key are printed again, as on screen.
    double SignatureWidthPrint(double timeSignatureWidth, bool lineStart = false) const;

    void ClearBeat(cAccord* beat);
    void ResetBeat(cAccord* beat, int stringCount);
    static void CopyBeat(const cAccord& source, cAccord& target);

    // By value: the beats in order, the filled ticks and the complete flag.
    bool operator==(const cMesurePiste& other) const;
    // Asks memory ahead for what a comparison of the cell reads, step by step: each step reads what the
    // step before it asked for. Comparing the cells of a large score one after the other waits on
    // memory for the cell, its beat table, its beats and their notes in turn; taking each step for
    // the cells a little ahead of the comparison overlaps the waits.
    enum TReadAhead
    {
        raCell,
        raBeatTable,
        raBeats,
        raNotes
    };
    void ReadAhead(TReadAhead step) const;

private:
    cAccord* LinkNewBeat(cAccord* previous, cAccord* next);
};
