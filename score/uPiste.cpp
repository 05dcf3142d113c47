#include "score/uPiste.h"

#include "score/uMesure.h"
#include "score/uMesurePiste.h"
#include "tools/uTools.h"

namespace {

// Moves a normal note that cannot stay on its string to the first empty string, from string `from`
// down to string 1, that plays its pitch (given as tuning + fret) on a fret of the track; when no
// string can take it, the note is dropped. Returns the note that now holds the pitch, or nil.
cNote* Replace(cAccord& beat, cNote& note, int pitch, int from, const cPiste& track)
{
    for (int j = from; j >= 1; --j) {
        const cNote* held = beat.Strings[j];
        const int fret = pitch - track.Tuning[j];
        if (j <= beat.NoteCount && (!held || (held != &note && held->Kind == nkNone)) && fret >= 0 &&
            fret <= track.FretCount) {
            cNote& target = beat.NoteAt(j);
            cAccord::CopyNote(note, target);
            target.Fret = static_cast<int8_t>(fret);
            beat.ResetNote(&note);
            return &target;
        }
    }
    beat.ResetNote(&note);
    return nullptr;
}

// A beat that holds no note any more becomes a rest and loses its beat effects.
void UpdateBeatStatus(cAccord& beat)
{
    beat.Status = beat.HoldsNote() ? btNotes : btRest;
    if (beat.Status == btRest) {
        beat.Effects().reset();
    }
}

} // namespace

void cPiste::ClearCells()
{
    for (cMesurePiste* c = FirstCell; c; c = c->NextInTrack) {
        ClearCell(c);
    }
}

void cPiste::ResetCells()
{
    for (cMesurePiste* c = FirstCell; c; c = c->NextInTrack) {
        ResetCell(c);
    }
}

void cPiste::ClearCell(cMesurePiste* cell)
{
    cMesure::ClearCell(cell);
}

uint8_t cPiste::ResetCell(cMesurePiste* cell)
{
    return cMesure::ResetCell(cell);
}

bool cPiste::IsEmpty() const
{
    for (const cMesurePiste* c = FirstCell; c; c = c->NextInTrack) {
        if (c->HasNotes()) {
            return false;
        }
    }
    return true;
}

int cPiste::CellCount() const
{
    int count = 0;
    for (const cMesurePiste* c = FirstCell; c; c = c->NextInTrack) {
        ++count;
    }
    return count;
}

void cPiste::RefretAfterTuning()
{
    const int shift = PreviousCapo - Capo;
    for (cMesurePiste* c = FirstCell; c; c = c->NextInTrack) {
        for (cAccord* beat = c->FirstBeat; beat; beat = beat->Next) {
            if (beat->Status != btNotes) {
                continue;
            }
            // Frets are computed in int: the stored byte would wrap around on a large change.
            std::array<int, MaxStrings + 1> fret{};
            for (cNote* n = beat->FirstNote; n; n = n->Next) {
                fret[n->String] = n->Fret + PreviousTuning[n->String] - Tuning[n->String] + shift;
            }
            // A string that received a moved note is not converted again.
            std::array<bool, MaxStrings + 1> settled{};
            bool dropped = false;
            const auto place = [&](cNote& note, int pitch) {
                cNote* target = Replace(*beat, note, pitch, StringCount, *this);
                if (target) {
                    settled[target->String] = true;
                } else {
                    dropped = true;
                }
            };
            // Notes of strings the track keeps stay on their string when it can play them.
            for (int i = 1; i <= beat->NoteCount && i <= StringCount; ++i) {
                cNote* n = beat->Strings[i];
                if (settled[i] || !n || n->Kind != nkNormal) {
                    continue;
                }
                if (fret[i] >= 0 && fret[i] <= FretCount) {
                    n->Fret = static_cast<int8_t>(fret[i]);
                    settled[i] = true;
                } else {
                    place(*n, fret[i] + Tuning[i]);
                }
            }
            // Notes of removed strings move to an empty string that is kept.
            for (int i = StringCount + 1; i <= beat->NoteCount; ++i) {
                cNote* n = beat->Strings[i];
                if (n && n->Kind == nkNormal) {
                    place(*n, fret[i] + PreviousTuning[i]);
                }
            }
            if (dropped) {
                UpdateBeatStatus(*beat);
            }
        }
    }
    ChangeStringCount(PreviousStringCount);
    OptimizeFingerPlacement(this, 1, CellCount());
}

void cPiste::ChangeStringCount(int previousStringCount)
{
    if (StringCount == previousStringCount) {
        return;
    }
    for (cMesurePiste* c = FirstCell; c; c = c->NextInTrack) {
        for (cAccord* beat = c->FirstBeat; beat; beat = beat->Next) {
            beat->FitNoteSlots(StringCount);
            if (StringCount < previousStringCount && beat->Diagram()) {
                beat->Diagram()->Chord.TrimToStrings(StringCount);
            }
            UpdateBeatStatus(*beat);
        }
    }
}

void cPiste::CopyValues(const cPiste& source)
{
    Drum = source.Drum;
    Name = source.Name;
    StringCount = source.StringCount;
    PreviousStringCount = source.PreviousStringCount;
    Tuning = source.Tuning;
    PreviousTuning = source.PreviousTuning;
    Port = source.Port;
    Channel = source.Channel;
    EffectChannel = source.EffectChannel;
    FretCount = source.FretCount;
    Capo = source.Capo;
    PreviousCapo = source.PreviousCapo;
    Solo = source.Solo;
    Mute = source.Mute;
    TwelveString = source.TwelveString;
    Banjo5 = source.Banjo5;
    PreviousBanjo5 = source.PreviousBanjo5;
    Colour = source.Colour;
    ShownInMultitrack = source.ShownInMultitrack;
    RowIndex = source.RowIndex;
    RowOffset = source.RowOffset;
}

bool cPiste::operator==(const cPiste& other) const
{
    return Drum == other.Drum && Name == other.Name && StringCount == other.StringCount &&
           PreviousStringCount == other.PreviousStringCount && Tuning == other.Tuning &&
           PreviousTuning == other.PreviousTuning && Port == other.Port && Channel == other.Channel &&
           EffectChannel == other.EffectChannel && FretCount == other.FretCount && Capo == other.Capo &&
           PreviousCapo == other.PreviousCapo && Solo == other.Solo && Mute == other.Mute &&
           TwelveString == other.TwelveString && Banjo5 == other.Banjo5 &&
           PreviousBanjo5 == other.PreviousBanjo5 && Colour == other.Colour &&
           ShownInMultitrack == other.ShownInMultitrack;
}
