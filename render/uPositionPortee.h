#pragma once

#include <string>

class cAccord;
class cNote;

// Where a pitch is written on the standard-notation staff. Steps count lines and spaces, seven to the
// octave, rising with the pitch (30 is the bottom line); accidentals are coded 0 none, 1 sharp, 2 flat,
// 3 natural.
struct TStaffPosition
{
    int Step = 0;
    int AccidentalInKey = 0;      // what the key signature leaves to be written at the note
    int AccidentalWithoutKey = 0; // 1 for every black key, else 0
};

// The staff step and accidentals of a MIDI pitch in a key (-7..7, negative counts flats). Black keys
// are spelled as sharps in sharp keys and in C, as flats in flat keys.
TStaffPosition GetStaffPosition(int pitch, int key);

// The percussion staff step of a General MIDI percussion key; the variant byte of the note selects
// the second bass-drum line.
int GetDrumStaffPosition(int key, int variant);
// The note-head character of the music font for a percussion key.
char GetDrumNoteHeadGlyph(int key, int variant);

// Entering a note on the staff of the current score's cursor track: the string that plays the pitch of
// the staff step (altered by the cursor bar's key, lowered by the capo) on the lowest fret, among the
// strings whose note at the cursor beat is not a normal note. Moves the cursor to that string and
// gives its fret; false when no string can take the pitch.
bool FindStringForStaffPosition(int& fret, int step, int capo);
// The string of the first notation entry of the beat at the staff step; moves the current score's
// cursor to it. False when no note of the beat stands there.
bool FindStringAtStaffPosition(int& string, int step, const cAccord& beat);

// The tablature text of a note: empty for no note, an empty string or a tied note, "x" for a dead
// note, else the fret; a ghost note's text is put in brackets.
std::string FormatFretText(const cNote* note);
