#pragma once

#include "score/Constantes.h"
#include "score/uDiagramme.h"
#include "score/uEffets_Accord.h"
#include "score/uNote.h"
#include "score/uPool.h"
#include "score/uTableMixageEvent.h"
#include "score/uTexte.h"

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

// One notation entry of a beat: a note's place on the standard-notation staff.
struct TNotationEntry
{
    int StaffStep = 0;
    int GraceStaffStep = 0;
    int KeyAccidental = 0;
    int Alteration = 0;
    int ShownAccidental = 0;
    int Pitch = 0;
    int String = 0;
    int DisplacedHead = 0;
};

// The notation entries of a beat: entries 1..Count are its notes in rising staff position, entry 0 is
// scratch space for sorting.
struct TNotationEntries
{
    std::array<TNotationEntry, MaxStrings + 1> Entries{};
    int Count = 0;
};

enum TBeatStatus : uint8_t
{
    btEmpty = 0,
    btNotes = 1,
    btRest = 2
};

// The print painters' values of a beat, made by them on first use: most beats are never printed.
struct TPrintValues
{
    double PrintX = 0;
    int PrintStemDir = 0;
    double PrintStemEndY = 0; // print units from the page top
    int PrintTupletPos = 0;
    int PrintTupletSize = 0;
    bool PrintTupletBracket = false;
};

// The string placement's work area, filled by its caller: entries 1..PitchCount hold a pitch and the
// string whose note holds it now (the placement moves it along); Held[s] keeps string s's note out of
// the placement. Pitches are ints so that a tuning plus a fret past 127 stays a pitch no string plays
// rather than wrapping to a low one.
struct TPlacementArea
{
    std::array<int, MaxStrings + 1> Pitch{};
    std::array<int8_t, MaxStrings + 1> SourceString{};
    std::array<uint8_t, MaxStrings + 1> Held{};
    int8_t PitchCount = 0;
};

// The parts few beats have, in one block made when the first of them is set: a beat without any costs
// one pointer. The lyric syllables, and the values the painters and the placement recompute before each
// use (never copied, so that the undo ring's copies of a large score carry none of them), are parts too.
struct TBeatParts
{
    static constexpr int LyricLines = 5;

    std::unique_ptr<cDiagramme> Diagram;
    std::unique_ptr<cTexte> Text;
    std::unique_ptr<cEffets_Accord> Effects;
    std::unique_ptr<cTableMixEvent> MixEvent;
    std::unique_ptr<std::array<std::string, LyricLines>> Lyrics;
    std::unique_ptr<TNotationEntries> Notation;
    std::unique_ptr<TPrintValues> Print;
    std::unique_ptr<TPlacementArea> Placement;

    // Every beat with a part has one: from the pool, like the beats.
    static void* operator new(std::size_t size) { return TObjectPool<TBeatParts>::Allocate(size); }
    static void operator delete(void* parts) { TObjectPool<TBeatParts>::Release(parts); }
};

// One part of a beat, read and set like the owning pointer it stands for. Setting a part makes the
// block the first time; reading or clearing one never does, so that walks over millions of beats
// allocate nothing. Read-only through a const beat, like a member of it.
template <class T, bool Settable> class TBeatPart
{
    using Block =
        std::conditional_t<Settable, std::unique_ptr<TBeatParts>, const std::unique_ptr<TBeatParts>>;

public:
    TBeatPart(Block& parts, std::unique_ptr<T> TBeatParts::*member) : Parts(parts), Member(member) {}

    T* get() const { return Parts ? ((*Parts).*Member).get() : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    TBeatPart& operator=(std::unique_ptr<T> part) requires Settable
    {
        if (part && !Parts) {
            Parts = std::make_unique<TBeatParts>();
        }
        if (Parts) {
            (*Parts).*Member = std::move(part);
        }
        return *this;
    }
    void reset() requires Settable
    {
        if (Parts) {
            ((*Parts).*Member).reset();
        }
    }

private:
    Block& Parts;
    std::unique_ptr<T> TBeatParts::*Member;
};

// The note slots of a beat, numbered by string 1..MaxStrings: no slot for string 0.
class TStringSlots
{
public:
    cNote*& operator[](int string)
    {
        assert(string >= 1 && string <= MaxStrings);
        return Slots[std::size_t(string - 1)];
    }
    cNote* const& operator[](int string) const
    {
        assert(string >= 1 && string <= MaxStrings);
        return Slots[std::size_t(string - 1)];
    }
    auto begin() const { return Slots.begin(); }
    auto end() const { return Slots.end(); }

private:
    std::array<cNote*, MaxStrings> Slots{};
};

// A beat: a note slot per string of its track, holding a note only where the string has one, with its
// optional chord diagram, text, effects and mix change. Large scores hold millions of beats, so what few
// beats use lives in blocks made on first use, and the fields are ordered so that the compiler adds no
// padding between them: a beat takes two cache lines.
class cAccord
{
    // Nil until the first part is set.
    std::unique_ptr<TBeatParts> Parts;

public:
    static constexpr int LyricLines = TBeatParts::LyricLines;

    // Slot s: the note of string s, nil for a string that holds nothing (an empty note, following the
    // beat's duration). Most strings of most beats are empty, and a large score holds millions of
    // beats, so empty strings cost no note. An empty note may still exist: the cursor makes the one it
    // stands on, and it stays so that no pointer to it dangles.
    TStringSlots Strings;
    cNote* FirstNote = nullptr; // the notes there are, in string order
    cAccord* Previous = nullptr;
    cAccord* Next = nullptr;
    double Ticks = 0;
    int Tuplet = 0;
    // Beside the other values a comparison reads, so that comparing a beat reads few cache lines: the
    // undo ring compares every beat of a score.
    int8_t NoteCount = 0;     // note slots: the track's string count
    uint8_t Status = btEmpty; // a TBeatStatus
    int8_t Duration = dcQuarter;
    uint8_t Dotted = 0;

    // Rendering values, written and read only by the layout and the painters.
    int LayoutX = 0;
    int ScreenX = 0;
    int StemEndY = 0;
    int16_t TupletIndex = 0;
    int16_t TupletSize = 0;
    int8_t BeamCount = 0; // below zero for whole notes and longer
    uint8_t BeamSide = 0;
    uint8_t StemDirection = 0;
    uint8_t TupletBracket = 0;
    // The beat's entry in its cell's beat table, 1..127: last, where it adds no padding.
    int16_t Index = 0;

    // The parts, each nil until set.
    TBeatPart<cDiagramme, true> Diagram() { return {Parts, &TBeatParts::Diagram}; }
    TBeatPart<cDiagramme, false> Diagram() const { return {Parts, &TBeatParts::Diagram}; }
    TBeatPart<cTexte, true> Text() { return {Parts, &TBeatParts::Text}; }
    TBeatPart<cTexte, false> Text() const { return {Parts, &TBeatParts::Text}; }
    TBeatPart<cEffets_Accord, true> Effects() { return {Parts, &TBeatParts::Effects}; }
    TBeatPart<cEffets_Accord, false> Effects() const { return {Parts, &TBeatParts::Effects}; }
    TBeatPart<cTableMixEvent, true> MixEvent() { return {Parts, &TBeatParts::MixEvent}; }
    TBeatPart<cTableMixEvent, false> MixEvent() const { return {Parts, &TBeatParts::MixEvent}; }
    // The five lyric syllables; made on the first syllable set, since most beats carry none.
    using TLyricLines = std::array<std::string, LyricLines>;
    TBeatPart<TLyricLines, true> Lyrics() { return {Parts, &TBeatParts::Lyrics}; }
    TBeatPart<TLyricLines, false> Lyrics() const { return {Parts, &TBeatParts::Lyrics}; }
    // Made by their writers on first use, neither copied nor compared.
    TBeatPart<TNotationEntries, true> Notation() { return {Parts, &TBeatParts::Notation}; }
    TBeatPart<TNotationEntries, false> Notation() const { return {Parts, &TBeatParts::Notation}; }
    TBeatPart<TPrintValues, true> Print() { return {Parts, &TBeatParts::Print}; }
    TBeatPart<TPrintValues, false> Print() const { return {Parts, &TBeatParts::Print}; }
    TBeatPart<TPlacementArea, true> Placement() { return {Parts, &TBeatParts::Placement}; }
    TBeatPart<TPlacementArea, false> Placement() const { return {Parts, &TBeatParts::Placement}; }

    cAccord() = default;
    cAccord(const cAccord&) = delete;
    cAccord& operator=(const cAccord&) = delete;
    ~cAccord();

    static void* operator new(std::size_t size) { return TObjectPool<cAccord>::Allocate(size); }
    static void operator delete(void* beat) { TObjectPool<cAccord>::Release(beat); }

    // The note of a string 1..MaxStrings, made empty when the string has none, for its writers.
    cNote& NoteAt(int string);
    void DeleteAllNotes();
    // Gives the beat exactly count note slots, dropping the notes of the strings past them.
    void FitNoteSlots(int count);
    // What a string without a note holds, and whether a note holds no more than that.
    cNote EmptyNote() const;
    bool IsEmptyNote(const cNote& note) const;

    TWrittenDuration WrittenDuration() const { return {Duration, Dotted, Tuplet}; }
    void ComputeTicks();
    void SnapDuration();
    void PropagateDuration();
    void CopyDurationToNote(cNote* note) const;

    void ClearNoteAttributes(cNote* note);
    void ClearAllNoteAttributes();
    void ResetNote(cNote* note);
    void ResetAllNotes();
    void DropEmptyEffects();
    // Frees the chord diagram, text, beat effects and mix change.
    void ClearParts();

    static void CopyNote(const cNote& source, cNote& target);
    static void CopyDiagram(const cDiagramme& source, cDiagramme& target) { target = source; }
    static void CopyBeatEffects(const cEffets_Accord& source, cEffets_Accord& target);
    static void CopyText(const cTexte& source, cTexte& target) { target = source; }
    static void CopyMixEvent(const cTableMixEvent& source, cTableMixEvent& target) { target = source; }

    bool HasBendSlideOrVibrato() const;
    bool OnlyTiedNotes() const;
    bool AllNotesWhole() const;
    // Whether any string of the beat holds a note, not just an empty slot.
    bool HoldsNote() const;
    // Staff steps of the notation entries, once ComputeStaffPositions has made them: the highest and
    // lowest of the notes that end with the beat (entry 1's step when none does), and that of a
    // string's note (0 when it has none).
    int HighestStaffPosition() const;
    int LowestStaffPosition() const;
    int StaffPositionOfString(int string) const;
    // Syllable of lyric line 1..5, empty when none is set.
    const std::string& Lyric(int line) const;
    void SetLyric(int line, const std::string& syllable);

    // By value: notation entries, rendering values, index and links are not compared.
    bool operator==(const cAccord& other) const;

private:
    void UnlinkNote(cNote* note);
};
// Two cache lines at most: comparing, copying or reading the beats of a large score reads every line
// of each beat, and a large score holds millions of them.
static_assert(sizeof(cAccord) <= 128);

// The effects of a note or a beat, made empty on first use.
cEffets_Note& NoteEffects(cNote& note);
cEffets_Accord& BeatEffects(cAccord& beat);
