#pragma once

// Fixed sizes and values of the score model, shared by every subsystem that reads it.

// The time base: a quarter note is 480 ticks.
constexpr int TicksPerQuarter = 480;

// Limits of the grid: the bar table, the track table and the beat table of a cell.
constexpr int MaxBars = 2048;
constexpr int MaxTracks = 256;
constexpr int MaxIndexedBeats = 127;
constexpr int MaxStrings = 7;
// The highest fret a note stands on, typed, imported or chosen in a tool.
constexpr int HighestFret = 30;

// The channel table: 4 MIDI ports of 16 channels; channel 10 is the percussion channel.
constexpr int MidiPortCount = 4;
constexpr int MidiChannelCount = 16;
constexpr int PercussionChannel = 10;

// The effects that the effect command toggles or edits, on the cursor note or beat. Any int is a valid
// value, so a code from outside the list can reach the command and be refused there.
enum TEffectCode : int
{
    ecBend = 0,
    ecHammerOn = 1,
    ecShiftSlide = 2,
    ecLegatoSlide = 3,
    ecSlideOutDownwards = 4,
    ecSlideOutUpwards = 5,
    ecSlideIntoFromBelow = 6,
    ecSlideIntoFromAbove = 7,
    ecLetRing = 8,
    ecStaccato = 9,
    ecGhost = 10,
    ecAccent = 11,
    ecVibrato = 12,
    ecWideVibrato = 13,
    ecNaturalHarmonicSummary = 14,
    ecArtificialHarmonicSummary = 15,
    ecFadeIn = 16,
    ecTapping = 17,
    ecSlap = 18,
    ecPop = 19,
    ecGraceNote = 20,
    ecStrokeDown = 21,
    ecStrokeUp = 22,
    ecPickStrokeUp = 23,
    ecPickStrokeDown = 24,
    ecTremoloBar = 25,
    ecPalmMute = 26,
    ecTrill = 27,
    ecNaturalHarmonic = 28,
    ecArtificialHarmonic5 = 29,
    ecArtificialHarmonic7 = 30,
    ecArtificialHarmonic12 = 31,
    ecTappedHarmonic = 32,
    ecPitchHarmonic = 33,
    ecSemiHarmonic = 34,
    ecTremoloPickingEighth = 35,
    ecTremoloPickingSixteenth = 36,
    ecTremoloPickingThirtySecond = 37
};

// The undo ring keeps this many whole-score copies, the newest being the current state.
constexpr int UndoSlotCount = 5;

// The window caption starts with the product name and its major version.
constexpr const char* ProductName = "Fretscript";
constexpr int ProductMajorVersion = 4;
