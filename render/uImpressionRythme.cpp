#include "render/uImpressionRythme.h"

#include "platform/ui/Concat.h"
#include "render/uAffichage.h"
#include "render/uDessinNotation.h"
#include "render/uDessinOutils.h"
#include "render/uImpression.h"
#include "render/uImpressionEtiquettes.h"
#include "render/uImpressionPortee.h"
#include "score/Variables.h"
#include "score/uMesurePiste.h"
#include "score/uPartition.h"
#include "score/uPiste.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

// Flags and beams stop at the sixty-fourth; longer codes and beam counts read from a file are drawn
// as that.
constexpr int MaxFlags = 4;
constexpr int StemUp = 1;
constexpr int StemDown = 2;

int FlagCount(int code)
{
    return std::clamp(code, 0, MaxFlags);
}

// Whole notes and longer values come out below zero: they join nothing.
int Beams(const cAccord& beat)
{
    return std::clamp(int{beat.BeamCount}, 0, MaxFlags);
}

double StringLine(int string)
{
    return ParamImp.PenY + (string - 1) * ParamImp.StringGap_Prt;
}

// The baseline of the rhythm row under the tablature, where the first beam lies.
double RhythmBase(const cMesurePiste& cell)
{
    return ParamImp.PenY + PrintStringCount(cell) * ParamImp.StringGap_Prt + ParamImp.RhythmDrop_Prt;
}

// The height of a notation staff step, the track's octave shift included.
double StepY(int step, int octave)
{
    return ParamImp.PenY + NotationStaffOffset(step + octave);
}

// A band across the columns of x1 to x2, both included, and the rows from top to bottom.
void Band(double x1, double x2, double top, double bottom)
{
    FillBlack(*PrintCanvas, PrintColumn(std::min(x1, x2)), PrintRow(std::min(top, bottom)),
              PrintColumn(std::max(x1, x2)) + 1, PrintRow(std::max(top, bottom)));
}

// A stem centred on x's column between two heights, at least one pixel wide, so that the beams
// drawn to the same column meet it.
void Stem(double x, double y1, double y2)
{
    const int width = std::max(1, PrintLength(ParamImp.StemThickness_Prt));
    const int left = PrintColumn(x) - (width - 1) / 2;
    FillBlack(*PrintCanvas, left, PrintRow(std::min(y1, y2)), left + width, PrintRow(std::max(y1, y2)));
}

// A text centred on the column of x, its cell's top row given.
void TextCentredOn(double x, int top, const std::string& text)
{
    PrintText(*PrintCanvas, PrintColumn(x) - Rnd(PrintCanvas->TextWidth(text) / 2.0), top, text);
}

// The flag characters: "H" to "K" on an upward stem, "L" to "O" on a downward one.
std::string FlagGlyph(bool up, int flags)
{
    return std::string(1, static_cast<char>((up ? 'G' : 'K') + flags));
}

// A flag with its left edge at x, centred 0.4 units per flag beyond the stem end.
void Flag(bool up, int flags, double x, double end)
{
    SelectPrintGlyphFont(*PrintCanvas, 22);
    const std::string glyph = FlagGlyph(up, flags);
    const double middle = end + (up ? -0.4 : 0.4) * flags;
    PrintText(*PrintCanvas, PrintColumn(x), CentredTop(*PrintCanvas, middle, glyph), glyph);
}

// Beam level k (from 1) of the rhythm row: the first on the baseline, further ones above it.
double RhythmBeamBottom(const cMesurePiste& cell, int k)
{
    return RhythmBase(cell) - (k - 1) * ParamImp.BeamGap_Prt;
}

void RhythmBeam(const cMesurePiste& cell, int k, double x1, double x2)
{
    const double bottom = RhythmBeamBottom(cell, k);
    Band(x1, x2, bottom - ParamImp.BeamThickness_Prt, bottom);
}

// A left-aligned text whose left edge stands half the width of "C" left of x, the chord name's and
// the beat text's common anchor, with its cell's middle at y.
int AnchoredLeft(double x)
{
    return PrintColumn(x) - Rnd(PrintCanvas->TextWidth("C") / 2.0);
}

// The left column of that text anchored at x: on a system's last beats a text that would run past
// the right margin moves left to end inside it, a slanted one with its last letter's lean.
int AnchoredLeftInside(double x, const std::string& text)
{
    TCanvas& canvas = *PrintCanvas;
    const TZoneImpression& p = ParamImp;
    const int lean = (canvas.Font().Style() & fsItalic) ? PrintLength(PrintItalicLean) : 0;
    const int end = PrintColumn(PrintPaperWidth() - p.MargeGaucheLignes - p.MargeDroiteLignes);
    return std::min(AnchoredLeft(x), end - canvas.TextWidth(text) - lean);
}

bool Fingered(const ChordRecord& chord)
{
    for (int s = 1; s <= 6; ++s) {
        if (chord.Frets[static_cast<std::size_t>(s)] != -1) {
            return true;
        }
    }
    return false;
}

// What the beat prints of its chord above the tablature: the name alone, or the diagram.
enum class TChordMark
{
    None,
    Name,
    Diagram
};

TChordMark ChordMarkOf(const cAccord& beat)
{
    const TZoneImpression& p = ParamImp;
    if (!beat.Diagram()) {
        return TChordMark::None;
    }
    const bool fingered = Fingered(beat.Diagram()->Chord);
    if (p.AffChordsName_Prt && (!fingered || !p.AffDiag_Prt)) {
        return TChordMark::Name;
    }
    return p.AffDiag_Prt && fingered ? TChordMark::Diagram : TChordMark::None;
}

double ChordNameMiddle()
{
    return ParamImp.PenY - ParamImp.ChordNameRaise_Prt - ParamImp.EspNomAc_Prt / 3.0;
}

double ChordDiagramAnchor()
{
    return ParamImp.PenY - ParamImp.ChordDiagramRaise_Prt - ParamImp.EspDiagAc_Prt / 3.0;
}

// The top row of the beat's chord mark, which the beat's text must stay above: the name's cell, or
// the diagram's open and muted marks over its nut.
std::optional<int> ChordMarkTop(const cAccord& beat)
{
    switch (ChordMarkOf(beat)) {
    case TChordMark::Name: {
        SelectPrintFont(*PrintCanvas, "FontAcc_Prt", ParamImp.FontAcc_Prt);
        const std::string& name = beat.Diagram()->Chord.Name;
        return CentredTop(*PrintCanvas, ChordNameMiddle(), name);
    }
    case TChordMark::Diagram: {
        const double r = ParamImp.DiagramGap_Prt * PrintChordScale();
        return PrintRow(ChordDiagramAnchor() - 5 * r - r / 3 - 3 * r / 3.5);
    }
    case TChordMark::None:
        break;
    }
    return std::nullopt;
}

// One group of the notation staff: beats joined by beams, from first to last, with the direction and
// the free end of their stems.
struct TStemGroup
{
    cAccord* First;
    cAccord* Last;
    bool Up;
    double End;
};

template <class Visit> void ForEachBeat(const TStemGroup& group, Visit visit)
{
    ForEachBeatBetween(group.First, group.Last, visit);
}

// A note of one of the upper strings of the group's first beat held past some beat of the group
// sounds as a second voice above: the group's stems then go down to leave it room.
bool HasHeldUpperVoice(const TStemGroup& group)
{
    bool held = false;
    const cAccord& first = *group.First;
    ForEachBeat(group, [&](const cAccord& beat) {
        if (beat.Status == btRest) {
            return;
        }
        for (int e = 2; e <= EntryCount(first); ++e) {
            const int string = first.Notation()->Entries[static_cast<std::size_t>(e)].String;
            const cNote* note = string >= 1 && string <= MaxStrings ? beat.Strings[string] : nullptr;
            held = held || (note && ShownDuration(beat, *note).Ticks > beat.Ticks);
        }
    });
    return held;
}

TStemGroup MakeGroup(cAccord* first, int octave)
{
    TStemGroup group{first, first, true, 0};
    while (group.Last->Next && group.Last->BeamCount > 0 && group.Last->Next->Status != btEmpty) {
        group.Last = group.Last->Next;
    }
    group.Up = !HasHeldUpperVoice(group);
    int high = first->HighestStaffPosition();
    int low = first->LowestStaffPosition();
    ForEachBeat(group, [&](const cAccord& beat) {
        if (HasHeads(beat)) {
            high = std::max(high, beat.HighestStaffPosition());
            low = std::min(low, beat.LowestStaffPosition());
        }
    });
    group.End = group.Up ? StepY(high, octave) - 6 - 0.2 : StepY(low, octave) + 6 - 0.2 + 0.8;
    return group;
}

// Down stems stand on the left of the heads.
double StemX(cAccord& beat, bool up)
{
    return PrintBeatX(beat) + (up ? -0.1 : -1.9);
}

void DrawGroupStems(const cMesurePiste& cell, const TStemGroup& group, int octave)
{
    ForEachBeat(group, [&](cAccord& beat) {
        TPrintValues& values = PrintValuesOf(beat);
        values.PrintStemDir = group.Up ? StemUp : StemDown;
        values.PrintStemEndY = group.End;
        if (!HasHeads(beat) || beat.AllNotesWhole()) {
            return;
        }
        double from = group.Up ? StepY(beat.LowestStaffPosition(), octave) - 0.2
                               : StepY(beat.HighestStaffPosition(), octave) - 0.2 + 0.8;
        if (group.Up && cell.Track->Drum) {
            from -= 0.6;
        }
        Stem(StemX(beat, group.Up), from, group.End);
    });
}

// Notes held past their beat get a stem of their own, pointing away from the group's stems.
void DrawHeldNotes(const TStemGroup& group, int octave)
{
    ForEachBeat(group, [&](cAccord& beat) {
        ForEachHeldEntry(beat, group.First == group.Last, [&](int e, const TShownDuration& shown) {
            const bool up = !group.Up;
            const double x = StemX(beat, up);
            const double head =
                StepY(beat.Notation()->Entries[static_cast<std::size_t>(e)].StaffStep, octave) - 0.2;
            const double from = up ? head - 0.8 : head + 0.6;
            const double end = up ? from - 6 : from + 6;
            Stem(x, from, end);
            if (const int flags = FlagCount(shown.Code); flags > 0) {
                Flag(up, flags, x, end);
            }
        });
    });
}

// Beam level k (from 1) of the staff: the first at the stem ends, further ones towards the heads.
void StaffBeam(const TStemGroup& group, int k, double x1, double x2)
{
    const TZoneImpression& p = ParamImp;
    const double offset = (k - 1) * p.BeamGap_Prt;
    if (group.Up) {
        Band(x1, x2, group.End + offset, group.End + offset + p.BeamThickness_Prt);
    } else {
        Band(x1, x2, group.End - offset - p.BeamThickness_Prt, group.End - offset);
    }
}

void DrawGroupBeams(const TStemGroup& group)
{
    ForEachBeat(group, [&](cAccord& beat) {
        if (&beat == group.Last) {
            return;
        }
        for (int k = 1; k <= Beams(beat); ++k) {
            StaffBeam(group, k, StemX(beat, group.Up), StemX(*beat.Next, group.Up));
        }
    });
}

// Flags of lone beats, and the stubs of beamed beats shorter than their neighbours.
void DrawGroupFlags(const TStemGroup& group)
{
    const double stub = ParamImp.BeamStub_Prt;
    ForEachBeat(group, [&](cAccord& beat) {
        const int flags = FlagCount(beat.Duration);
        if (!HasHeads(beat) || flags == 0 || beat.AllNotesWhole()) {
            return;
        }
        const bool single = Beams(beat) == 0 && (&beat != group.Last || beat.BeamSide == 2);
        if (single) {
            Flag(group.Up, flags, PrintBeatX(beat) - 0.1 - ParamImp.StemThickness_Prt / 2, group.End);
            return;
        }
        const double x = StemX(beat, group.Up);
        const double tip = beat.BeamSide == 1 ? x - stub : x + stub;
        for (int k = 1; k <= flags; ++k) {
            StaffBeam(group, k, x, tip);
        }
    });
}

// A tuplet bracket: a line at y between two columns, hooks at both ends reaching up to y - hook (down
// when hook is negative), and the tuplet on a white box in its middle.
void Bracket(double x1, double x2, double y, double hook, const std::string& label)
{
    TCanvas& canvas = *PrintCanvas;
    BlackInk(canvas, PrintLength(ParamImp.TupletThickness_Prt));
    const int line = PrintRow(y);
    const int ends = PrintRow(y - hook);
    canvas.Polyline({TPoint{PrintColumn(x1), ends}, TPoint{PrintColumn(x1), line},
                     TPoint{PrintColumn(x2), line}, TPoint{PrintColumn(x2), ends}});
    const double middle = Rnd((x1 + x2) / 2);
    PrintText(canvas, PrintColumn(middle) - Rnd(canvas.TextWidth(label) / 2.0), CentredTop(canvas, y, label),
              label, true);
}

} // namespace

void DrawPrintRhythmBeams(cMesurePiste& cell, int beatIndex)
{
    cAccord& beat = *cell.Beats[static_cast<std::size_t>(beatIndex)];
    const bool rest = beat.Status == btRest;
    if (rest && beat.Duration <= dcQuarter) {
        return;
    }
    TCanvasStateGuard guard(*PrintCanvas);
    const TZoneImpression& p = ParamImp;
    const double x = PrintBeatX(beat);
    const int joined = beat.Previous ? Beams(*beat.Previous) : 0;
    for (int k = 1; k <= joined; ++k) {
        RhythmBeam(cell, k, PrintBeatX(*beat.Previous), x);
    }
    if (rest) {
        return;
    }
    const int flags = FlagCount(beat.Duration);
    const auto dot = [&](double dotX, int level) {
        if (beat.Dotted) {
            DrawPrintDot(p.RhythmDot_Prt, RhythmBeamBottom(cell, level) - p.BeamThickness_Prt / 2, dotX);
        }
    };
    if (beat.BeamSide == 1) {
        for (int k = joined + 1; k <= flags; ++k) {
            RhythmBeam(cell, k, x - p.BeamStub_Prt, x);
        }
        dot(x - p.RhythmDotOffset_Prt, std::max(joined, flags) + 1);
    } else if (beat.BeamSide == 2) {
        for (int k = Beams(beat) + 1; k <= flags; ++k) {
            RhythmBeam(cell, k, x, x + p.BeamStub_Prt);
        }
        dot(x + p.RhythmDotOffset_Prt, flags + 1);
    }
}

void DrawPrintRhythmStem(cMesurePiste& cell, int beatIndex)
{
    cAccord& beat = *cell.Beats[static_cast<std::size_t>(beatIndex)];
    const TZoneImpression& p = ParamImp;
    TCanvas& canvas = *PrintCanvas;
    TCanvasStateGuard guard(canvas);
    const double x = PrintBeatX(beat);
    const double base = RhythmBase(cell);
    if (beat.Status == btRest) {
        Stem(x, base - p.ShortStem_Prt - 2, base);
        return;
    }
    const int n = PrintStringCount(cell);
    SelectPrintFont(canvas, "FontNotes_Prt", p.FontNotes_Prt);
    // Stems stop short of the fret numbers they join.
    const double clearance =
        p.StemClearance_Prt + canvas.TextHeight("0") / 2.0 / static_cast<double>(p.Scale);
    std::vector<int> played;
    for (int s = 1; s <= n; ++s) {
        const cNote* note = beat.Strings[static_cast<std::size_t>(s)];
        if (note && note->Kind == nkNormal) {
            played.push_back(s);
        }
    }
    for (std::size_t i = 1; i < played.size(); ++i) {
        if (played[i] - played[i - 1] > 1) {
            Stem(x, StringLine(played[i - 1]) + clearance, StringLine(played[i]) - clearance);
        }
    }
    if (beat.Duration == dcHalf) {
        Stem(x, base - p.ShortStem_Prt, base);
    } else if (beat.Duration >= dcQuarter) {
        Stem(x, StringLine(played.empty() ? n : played.back()) + clearance, base);
    }
    for (int s = 1; s <= n; ++s) {
        const cNote* note = beat.Strings[static_cast<std::size_t>(s)];
        if (note && note->Effects && note->Effects->TremoloPicking > tpNone) {
            const int value = std::min<int>(note->Effects->TremoloPicking, tpThirtySecond);
            const std::string glyph(1, static_cast<char>('Z' - value));
            SelectPrintGlyphFont(canvas, 20);
            TextCentredOn(x, CentredTop(canvas, base - p.RhythmDrop_Prt / 2, glyph), glyph);
            return;
        }
    }
}

void DrawPrintChordAbove(cMesurePiste& cell, int beatIndex)
{
    cAccord& beat = *cell.Beats[static_cast<std::size_t>(beatIndex)];
    TCanvas& canvas = *PrintCanvas;
    TCanvasStateGuard guard(canvas);
    switch (ChordMarkOf(beat)) {
    case TChordMark::Name: {
        SelectPrintFont(canvas, "FontAcc_Prt", ParamImp.FontAcc_Prt);
        const std::string& name = beat.Diagram()->Chord.Name;
        PrintText(canvas, AnchoredLeftInside(PrintBeatX(beat), name),
                  CentredTop(canvas, ChordNameMiddle(), name), name);
        break;
    }
    case TChordMark::Diagram:
        DrawPrintChordDiagram(cell, beat.Diagram()->Chord, true, ChordDiagramAnchor(),
                              PrintBeatX(beat) + ParamImp.MargeGaucheLignes);
        break;
    case TChordMark::None:
        break;
    }
}

namespace {

// The top row of the beat's text, in the text's font (which the canvas keeps). The text's raise
// leaves it partly over a chord name or diagram of the same beat: it then moves up until it clears
// them.
int BeatTextTop(const cAccord& beat)
{
    const TZoneImpression& p = ParamImp;
    const std::optional<int> chordTop =
        p.AffDiag_Prt || p.AffChordsName_Prt ? ChordMarkTop(beat) : std::nullopt;
    TCanvas& canvas = *PrintCanvas;
    SelectPrintFont(canvas, "FontTxt_Prt", p.FontTxt_Prt);
    const int height = canvas.TextHeight("C");
    int top = PrintRow(p.PenY - p.TextRaise_Prt - p.EspTexte_Prt / 3.0) - Rnd(height / 2.0);
    if (chordTop) {
        top = std::min(top, *chordTop - height);
    }
    return top;
}

} // namespace

void DrawPrintBeatText(cMesurePiste& cell, int beatIndex)
{
    cAccord& beat = *cell.Beats[static_cast<std::size_t>(beatIndex)];
    if (!beat.Text()) {
        return;
    }
    TCanvas& canvas = *PrintCanvas;
    TCanvasStateGuard guard(canvas);
    const int top = BeatTextTop(beat);
    PrintText(canvas, AnchoredLeftInside(PrintBeatX(beat), beat.Text()->Text), top, beat.Text()->Text);
}

std::optional<int> PrintTextsTop(const cMesurePiste& cell)
{
    const TZoneImpression& p = ParamImp;
    TCanvasStateGuard guard(*PrintCanvas);
    std::optional<int> top;
    const auto raise = [&](std::optional<int> row) {
        if (row && (!top || *row < *top)) {
            top = row;
        }
    };
    for (int n = 1; n <= cell.BeatCount; ++n) {
        const cAccord& beat = *cell.Beats[static_cast<std::size_t>(n)];
        if (p.AffDiag_Prt || p.AffChordsName_Prt) {
            raise(ChordMarkTop(beat));
        }
        if (p.AffTxt_Prt && beat.Text()) {
            raise(BeatTextTop(beat));
        }
    }
    return top;
}

namespace {

// The reach of a text placed by AnchoredLeft, in the canvas's font; a slanted one leans past its cell.
TPrintReach AnchoredReach(const std::string& text)
{
    TCanvas& canvas = *PrintCanvas;
    const double scale = ParamImp.Scale;
    const double left = Rnd(canvas.TextWidth("C") / 2.0) / scale;
    const double lean = (canvas.Font().Style() & fsItalic) ? PrintItalicLean : 0;
    return {left, canvas.TextWidth(text) / scale - left + lean, true};
}

} // namespace

TPrintReach PrintBeatTextReach(const cAccord& beat)
{
    if (!beat.Text() || !ParamImp.AffTxt_Prt || beat.Text()->Text.empty()) {
        return {};
    }
    SelectPrintFont(*PrintCanvas, "FontTxt_Prt", ParamImp.FontTxt_Prt);
    return AnchoredReach(beat.Text()->Text);
}

TPrintReach PrintChordNameReach(const cAccord& beat)
{
    const TZoneImpression& p = ParamImp;
    if (!(p.AffDiag_Prt || p.AffChordsName_Prt) || ChordMarkOf(beat) != TChordMark::Name ||
        beat.Diagram()->Chord.Name.empty()) {
        return {};
    }
    SelectPrintFont(*PrintCanvas, "FontAcc_Prt", p.FontAcc_Prt);
    return AnchoredReach(beat.Diagram()->Chord.Name);
}

std::optional<TRect> PrintChordBox(const cMesurePiste& cell, const cAccord& beat, double x)
{
    const TZoneImpression& p = ParamImp;
    if (!p.AffDiag_Prt && !p.AffChordsName_Prt) {
        return std::nullopt;
    }
    switch (ChordMarkOf(beat)) {
    case TChordMark::Name: {
        TCanvas& canvas = *PrintCanvas;
        SelectPrintFont(canvas, "FontAcc_Prt", p.FontAcc_Prt);
        const std::string& name = beat.Diagram()->Chord.Name;
        const int left = AnchoredLeftInside(x, name);
        const int top = CentredTop(canvas, ChordNameMiddle(), name);
        return Rect(left, top, left + canvas.TextWidth(name), top + canvas.TextHeight(name));
    }
    case TChordMark::Diagram:
        return PrintChordDiagramBox(cell, beat.Diagram()->Chord, true, ChordDiagramAnchor(),
                                    x + p.MargeGaucheLignes);
    case TChordMark::None:
        break;
    }
    return std::nullopt;
}

std::optional<TPrintReach> PrintChordDiagramReach(const cMesurePiste& cell, const cAccord& beat)
{
    if (!ParamImp.AffDiag_Prt || ChordMarkOf(beat) != TChordMark::Diagram) {
        return std::nullopt;
    }
    const TPrintDiagramLeft left = PrintDiagramLeft(cell, beat.Diagram()->Chord, true);
    // Its right as printed for a beat at 0: the fingering and the name may reach past the grid.
    const TRect box = *PrintChordBox(cell, beat, 0);
    return TPrintReach{left.Grid + left.Reach,
                       (box.Right - PrintColumn(0)) / static_cast<double>(ParamImp.Scale), true};
}

namespace {

// A column of signs is as wide as a space of the staff, as on screen.
double SignColumnWidth()
{
    return ParamImp.NotationLineGap_Prt;
}

// The columns of a beat's printed signs: a close chord's step left, as on screen.
std::array<int, MaxStrings + 1> PrintSignColumns(const cAccord& beat)
{
    return AccidentalColumns(beat, [&](int e) {
        const int sign = beat.Notation()->Entries[static_cast<std::size_t>(e)].ShownAccidental;
        return EntryNote(beat, e) && sign >= 1 && sign <= 3;
    });
}

} // namespace

double PrintFurtherSignColumnsWidth(const cAccord& beat)
{
    if (!beat.Notation()) {
        return 0;
    }
    const std::array<int, MaxStrings + 1> columns = PrintSignColumns(beat);
    return SignColumnWidth() * *std::max_element(columns.begin(), columns.end());
}

double PrintHeadsAndSignsReach(const cAccord& beat)
{
    if (!HasHeads(beat)) {
        return 0;
    }
    TCanvas& canvas = *PrintCanvas;
    TCanvasStateGuard guard(canvas);
    SelectPrintGlyphFont(canvas, 22);
    // The heads end at the beat's x; a sign stands 2 units left of them, a grace head 2.5.
    double reach = 0;
    for (int e = 1; e <= EntryCount(beat); ++e) {
        const TNotationEntry& entry = beat.Notation()->Entries[static_cast<std::size_t>(e)];
        if (entry.GraceStaffStep >= 0) {
            reach = std::max(reach, 2.5);
        } else if (entry.ShownAccidental >= 1 && entry.ShownAccidental <= 3) {
            reach = std::max(reach, 2.0);
        }
    }
    return reach + canvas.TextWidth("B") / static_cast<double>(ParamImp.Scale);
}

void DrawPrintNotationHeads(cMesurePiste& cell, int beatIndex)
{
    cAccord& beat = *cell.Beats[static_cast<std::size_t>(beatIndex)];
    const int count = EntryCount(beat);
    if (!HasHeads(beat)) {
        return;
    }
    const TZoneImpression& p = ParamImp;
    const cPiste& track = *cell.Track;
    const int octave = cPartition::NotationOctave(track);
    TCanvas& canvas = *PrintCanvas;
    TCanvasStateGuard guard(canvas);
    SelectPrintGlyphFont(canvas, 22);
    const int width = canvas.TextWidth("B");
    const double x = PrintBeatX(beat);
    const auto headLeft = [&](double offset) { return PrintColumn(x + offset) - width; };

    // Ledger lines 3 units long, centred on the heads, at every line outside the staff up to the
    // outermost heads.
    const int middle = headLeft(0) + Rnd(width / 2.0);
    const int half = PrintLength(1.5);
    const int thickness = PrintLength(p.LineThickness_Prt) + 1;
    const auto ledger = [&](int step) {
        const int row = PrintRow(StepY(step, 0));
        FillBlack(canvas, middle - half, row, middle + half + 1, row + thickness);
    };
    int low = beat.Notation()->Entries[1].StaffStep + octave;
    int high = beat.Notation()->Entries[static_cast<std::size_t>(count)].StaffStep + octave;
    low += std::abs(low % 2);
    high -= std::abs(high % 2);
    for (int step = low; step <= 28; step += 2) {
        ledger(step);
    }
    for (int step = 40; step <= high; step += 2) {
        ledger(step);
    }

    static constexpr std::array<const char*, 4> signs{"", "D", "E", "F"};
    const std::array<int, MaxStrings + 1> signColumns = PrintSignColumns(beat);
    for (int e = 1; e <= count; ++e) {
        const TNotationEntry& entry = beat.Notation()->Entries[static_cast<std::size_t>(e)];
        const cNote* note = EntryNote(beat, e);
        if (!note) {
            continue;
        }
        const std::string head = HeadGlyph(track, beat, *note, entry.String);
        double offset = 0;
        if (head == ".") {
            offset = 1;
        } else if (head == "^" || head == "_" || head == "`") {
            offset = 0.3;
        } else if (entry.DisplacedHead) {
            offset = 1.6;
        }
        SelectPrintGlyphFont(canvas, head == "a" || head == "b" ? 21 : 22);
        const double centre = StepY(entry.StaffStep, octave) - 0.2;
        PrintText(canvas, headLeft(offset), CentredTop(canvas, centre, head), head);
        if (ShownDuration(beat, *note).Dotted) {
            // A head on a line has its dot in the space above.
            const double raise = entry.StaffStep % 2 == 0 ? p.NotationLineGap_Prt / 2 : 0;
            DrawPrintDot(p.NotationDot_Prt, StepY(entry.StaffStep, octave) - raise, x + 1);
        }
        if (entry.ShownAccidental >= 1 && entry.ShownAccidental <= 3) {
            const std::string sign = signs[static_cast<std::size_t>(entry.ShownAccidental)];
            SelectPrintGlyphFont(canvas, 20);
            PrintText(canvas, headLeft(-2 - SignColumnWidth() * signColumns[static_cast<std::size_t>(e)]),
                      CentredTop(canvas, centre, sign), sign);
        }
        if (entry.GraceStaffStep >= 0) {
            SelectPrintGlyphFont(canvas, 22);
            PrintText(canvas, headLeft(-2.5), CentredTop(canvas, StepY(entry.GraceStaffStep, octave), "G"),
                      "G");
        }
    }
}

void DrawPrintNotationStems(cMesurePiste& cell)
{
    TCanvasStateGuard guard(*PrintCanvas);
    const int octave = cPartition::NotationOctave(*cell.Track);
    for (cAccord* beat = cell.FirstBeat; beat; beat = beat->Next) {
        if (beat->Status != btNotes || EntryCount(*beat) == 0) {
            continue;
        }
        const TStemGroup group = MakeGroup(beat, octave);
        DrawGroupStems(cell, group, octave);
        DrawHeldNotes(group, octave);
        DrawGroupBeams(group);
        DrawGroupFlags(group);
        beat = group.Last;
    }
}

namespace {

// The tablature's tuplet line under its rhythm row, and how far under it the numbers there reach: a
// number over the notation's stems stands clear of them.
struct TTupletRows
{
    double Line;
    double TextHeight;
    double Clear() const { return Line + TextHeight / 2; }
};

TTupletRows TupletRows(const cMesurePiste& cell)
{
    const TZoneImpression& p = ParamImp;
    TCanvas& canvas = *PrintCanvas;
    TCanvasStateGuard guard(canvas);
    SelectPrintFont(canvas, FontTriolet_Prt);
    return {RhythmBase(cell) + p.TupletDrop_Prt + p.TupletBracket_Prt,
            canvas.TextHeight("0") / static_cast<double>(p.Scale)};
}

// Whether a bracket over stems pointing up that end at stemTop stays under the tablature's tuplet
// numbers; where it would not, it stands under the group's heads.
bool BracketFitsOverStems(const TTupletRows& rows, double stemTop)
{
    return stemTop - 2 >= rows.Clear() + rows.TextHeight / 2;
}

// Where a bracket under the heads of a group whose stems point up stands: a unit and the bracket's
// depth under the lowest head's lower half; none for a group without heads.
std::optional<double> BracketUnderHeads(const cAccord& first, const cAccord& last, int octave)
{
    std::optional<int> low;
    for (const cAccord* member = &first;; member = member->Next) {
        if (HasHeads(*member)) {
            low = std::min(low.value_or(member->LowestStaffPosition()), member->LowestStaffPosition());
        }
        if (member == &last) {
            break;
        }
    }
    if (!low) {
        return std::nullopt;
    }
    const double halfHead = ParamImp.NotationLineGap_Prt / 2;
    return StepY(*low, octave) + halfHead + ParamImp.TupletBracket_Prt + 1;
}

} // namespace

double PrintNotationBottom(cMesurePiste& cell)
{
    const TZoneImpression& p = ParamImp;
    cPartition::ComputeStaffPositions(cell);
    Affichage->ComputeBeams(&cell);
    const int octave = cPartition::NotationOctave(*cell.Track);
    const TTupletRows rows = TupletRows(cell);
    // The staff's bottom line, and a head's lower half under the lowest step.
    double bottom = p.PenY + p.NotationTop_Prt + 4 * p.NotationLineGap_Prt;
    const double halfHead = p.NotationLineGap_Prt / 2;
    for (cAccord* beat = cell.FirstBeat; beat; beat = beat->Next) {
        if (beat->Status != btNotes || EntryCount(*beat) == 0) {
            continue;
        }
        const TStemGroup group = MakeGroup(beat, octave);
        ForEachBeat(group, [&](const cAccord& member) {
            if (HasHeads(member)) {
                bottom = std::max(bottom, StepY(member.LowestStaffPosition(), octave) + halfHead);
            }
            // A tuplet's number stands under the end of stems that point down, and under the heads
            // of stems that point up too high for it over them.
            if (!group.Up) {
                bottom = std::max(bottom,
                                  group.End + (IsTimedTuplet(member.Tuplet) ? 2 + p.TupletBracket_Prt : 0));
            } else if (IsTimedTuplet(member.Tuplet) && !BracketFitsOverStems(rows, group.End)) {
                if (const auto under = BracketUnderHeads(*group.First, *group.Last, octave)) {
                    bottom = std::max(bottom, *under + rows.TextHeight / 2);
                }
            }
        });
        beat = group.Last;
    }
    return bottom - p.PenY;
}

double PrintRhythmBottom(const cMesurePiste& cell)
{
    return ParamImp.AffRyt_Prt ? RhythmBase(cell) - ParamImp.PenY : 0;
}

double PrintTupletsBottom(const cMesurePiste& cell)
{
    const TZoneImpression& p = ParamImp;
    bool any = false;
    for (const cAccord* beat = cell.FirstBeat; beat; beat = beat->Next) {
        any = any || (IsTimedTuplet(beat->Tuplet) && beat->Status != btEmpty);
    }
    if (!any || !p.AffRyt_Prt) {
        return 0;
    }
    TCanvas& canvas = *PrintCanvas;
    TCanvasStateGuard guard(canvas);
    SelectPrintFont(canvas, FontTriolet_Prt);
    const double line = RhythmBase(cell) - p.PenY + p.TupletDrop_Prt + p.TupletBracket_Prt;
    return line + canvas.TextHeight("0") / 2.0 / static_cast<double>(p.Scale);
}

void DrawPrintTuplets(cMesurePiste& cell)
{
    bool any = false;
    for (cAccord* beat = cell.FirstBeat; beat; beat = beat->Next) {
        TPrintValues& values = PrintValuesOf(*beat);
        values.PrintTupletPos = 0;
        values.PrintTupletSize = 0;
        values.PrintTupletBracket = false;
        any = any || IsTimedTuplet(beat->Tuplet);
    }
    if (!any) {
        return;
    }
    GroupTupletBeats(
        cell, [](cAccord& beat, int place) { PrintValuesOf(beat).PrintTupletPos = place; },
        [](cAccord& member, int count, bool bracketed) {
            PrintValuesOf(member).PrintTupletSize = count;
            PrintValuesOf(member).PrintTupletBracket = bracketed;
        });

    const TZoneImpression& p = ParamImp;
    TCanvas& canvas = *PrintCanvas;
    TCanvasStateGuard guard(canvas);
    const TTupletRows rows = TupletRows(cell);
    SelectPrintFont(canvas, FontTriolet_Prt);
    const double line = rows.Line;
    const bool notation = Affichage->ShowNotation;
    // The notation staff hangs below the tablature, so the numbers over its stems pointing up meet
    // the tablature's own tuplet numbers when the notes are high: they then stop a text height below
    // those, where both can be read. Where the stems end higher still, a number there would stand on
    // their flags or beam: it stands under the heads instead.
    const double textHeight = rows.TextHeight;
    const double clear = rows.Clear();
    for (cAccord* beat = cell.FirstBeat; beat; beat = beat->Next) {
        const TPrintValues& values = PrintValuesOf(*beat);
        if (!IsTimedTuplet(beat->Tuplet) || beat->Status == btEmpty || values.PrintTupletBracket) {
            continue;
        }
        const std::string number = std::to_string(beat->Tuplet);
        const double x = values.PrintX;
        TextCentredOn(x, CentredTop(canvas, line, number), number);
        if (notation && beat->Status == btNotes) {
            const int end = PrintRow(values.PrintStemEndY);
            if (values.PrintStemDir == StemUp) {
                if (end >= PrintRow(clear + textHeight)) {
                    TextCentredOn(x, end - canvas.TextHeight(number), number);
                } else if (const auto under =
                               BracketUnderHeads(*beat, *beat, cPartition::NotationOctave(*cell.Track))) {
                    TextCentredOn(x - 1, CentredTop(canvas, *under, number), number);
                }
            } else {
                TextCentredOn(x - 1.8, end, number);
            }
        }
    }

    for (cAccord* first = cell.FirstBeat; first; first = first->Next) {
        const TPrintValues& values = PrintValuesOf(*first);
        if (!values.PrintTupletBracket || values.PrintTupletPos != 1) {
            continue;
        }
        cAccord* last = first;
        while (last->Next && PrintValuesOf(*last).PrintTupletPos < PrintValuesOf(*last).PrintTupletSize) {
            last = last->Next;
        }
        const double xf = values.PrintX;
        const double xl = PrintValuesOf(*last).PrintX;
        const std::string label = Concat(" ", std::to_string(first->Tuplet), " ");
        Bracket(xf, xl, line, p.TupletBracket_Prt * 2 / 3, label);
        if (!notation) {
            continue;
        }
        cAccord& leader = first->Status == btRest && first->Next ? *first->Next : *first;
        const TPrintValues& stems = PrintValuesOf(leader);
        if (stems.PrintStemDir == StemUp) {
            // Over the highest stem end of the group: a slanted beam rises under the middle.
            double stemTop = stems.PrintStemEndY;
            for (cAccord* member = first;; member = member->Next) {
                if (member->Status == btNotes) {
                    stemTop = std::min(stemTop, PrintValuesOf(*member).PrintStemEndY);
                }
                if (member == last) {
                    break;
                }
            }
            if (BracketFitsOverStems(rows, stemTop)) {
                Bracket(xf, xl, stemTop - 2, -p.TupletBracket_Prt / 2, label);
            } else if (const auto under =
                           BracketUnderHeads(*first, *last, cPartition::NotationOctave(*cell.Track))) {
                Bracket(xf - 1.8, xl - 0.2, *under, p.TupletBracket_Prt / 2, label);
            }
        } else if (stems.PrintStemDir == StemDown) {
            Bracket(xf - 1.8, xl - 1.8, stems.PrintStemEndY + 2, p.TupletBracket_Prt / 2, label);
        }
    }
}
