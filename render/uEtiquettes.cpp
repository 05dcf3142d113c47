#include "render/uEtiquettes.h"

#include "platform/ui/Concat.h"
#include "render/uAffichage.h"
#include "render/uDessinEffets.h"
#include "render/uDessinOutils.h"
#include "score/uPartition.h"
#include "shell/uTraduction.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Over the normal notes from the last string up: an accent gives ">", the harmonic of the
// lowest-numbered string that has one replaces it, and fade in replaces both with "<".
std::string TechniqueText(const cMesurePiste& cell, const cAccord& beat)
{
    std::string text;
    const int n = std::min(cell.Track->StringCount, MaxStrings);
    for (int s = n; s >= 1; --s) {
        const cNote* note = beat.Strings[s];
        if (!note || note->Kind != nkNormal) {
            continue;
        }
        if (note->Accent && text.empty()) {
            text = '>';
        }
        if (note->Effects && note->Effects->Harmonic) {
            const std::string harmonic = HarmonicText(static_cast<THarmonicKind>(note->Effects->Harmonic));
            text = harmonic.empty() ? text : harmonic;
        }
    }
    if (beat.Effects() && beat.Effects()->FadeIn) {
        text = '<';
    }
    return text;
}

std::string TapSlapPopLetter(const cAccord& beat)
{
    static constexpr std::array<const char*, 4> letters{"", "T", "S", "P"};
    const TTapSlapPop kind = beat.Effects() ? static_cast<TTapSlapPop>(beat.Effects()->TapSlapPop) : tsNone;
    return kind >= tsTapping && kind <= tsPop ? letters[kind] : "";
}

void Widen(TLabelBand& band, int left, int right, bool label)
{
    band.Left = std::max(band.Left, left);
    band.Right = std::max(band.Right, right);
    band.Labelled = band.Labelled || label;
}

// The columns and rows of a bend amount's texts from its anchor, ends excluded; empty (Right < Left)
// for an amount that draws nothing. Leaves the canvas in the amount's last font.
struct TAmountBox
{
    int Left = std::numeric_limits<int>::max();
    int Right = std::numeric_limits<int>::min();
    int Top = std::numeric_limits<int>::max();
    int Bottom = std::numeric_limits<int>::min();
    bool Empty() const { return Right < Left; }
};

TAmountBox AmountBox(TCanvas& canvas, int amount)
{
    TAmountBox box;
    for (const TAmountText& part : BendAmountTexts(amount, BendAmountRaise, 0)) {
        if (!part.Text.empty()) {
            SetScreenFont(canvas, part.Font, part.Points, 0, 0);
            box.Left = std::min(box.Left, part.Dx);
            box.Right = std::max(box.Right, part.Dx + canvas.TextWidth(part.Text));
            box.Top = std::min(box.Top, part.Dy);
            box.Bottom = std::max(box.Bottom, part.Dy + canvas.TextHeight(part.Text));
        }
    }
    return box;
}

// How far a bend's icon and amount reach right of the icon's origin, and above it; how far the amount
// moved right to stand past the chord over its beat.
struct TBendExtent
{
    int Right = 0;
    int Above = 0;
    int Past = 0;
};

// origin is the icon's x from the beat's.
TBendExtent BendExtent(TCanvas& canvas, const cMesurePiste& cell, const cAccord& beat, const cNote& note,
                       int origin)
{
    const cEffet_Bend& bend = *note.Effects->Bend;
    const TCurveType type = static_cast<TCurveType>(bend.Type);
    TBendExtent extent{BendIconWidth(type), BendAmountLift(canvas, cell, beat, note)};
    const int lift = extent.Above;
    extent.Past = BendAmountPastChord(canvas, cell, beat, note, origin, lift);
    if (const TAmountBox amount = AmountBox(canvas, bend.Value); !amount.Empty()) {
        extent.Right = std::max(extent.Right, BendAmountShift(type) + extent.Past + amount.Right);
        extent.Above = std::max(extent.Above, lift - amount.Top);
    }
    return extent;
}

// Half the width of a note's fret text in the notes' font as it is drawn (plain for a ghost or tied
// note), rounded up: the painter rounds x - w/2, so the text may start half a pixel further either way.
int HalfFretWidth(TCanvas& canvas, const TFont& notes, const cNote& note, const std::string& text)
{
    canvas.Font().Assign(notes);
    if (note.Ghost || note.Kind == nkTied) {
        canvas.Font().SetStyle(0);
    }
    return (canvas.TextWidth(text) + 1) / 2;
}

// How far right of the beat the bends' amounts moved past the chord over it reach: 0 when none moved.
int AmountsPastChordRight(TCanvas& canvas, cMesurePiste& cell, cAccord& beat)
{
    if (!ParamEcran.AffEff) {
        return 0;
    }
    SelectHolderFont(canvas, "FontNotes", ParamEcran.FontNotes);
    const TFont notes = canvas.Font();
    int right = 0;
    for (cNote* note = beat.FirstNote; note; note = note->Next) {
        const cEffets_Note* effects = note->Effects.get();
        if (!effects || !effects->Bend || BendIconWidth(static_cast<TCurveType>(effects->Bend->Type)) <= 0) {
            continue;
        }
        const int origin = HalfFretWidth(canvas, notes, *note, FretText(cell, beat, *note)) + 1;
        const TBendExtent extent = BendExtent(canvas, cell, beat, *note, origin);
        if (extent.Past > 0) {
            right = std::max(right, origin + extent.Right);
        }
    }
    return right;
}

bool DrawsTremoloBar(const cAccord& beat)
{
    const cEffet_Bend* bar = beat.Effects() ? beat.Effects()->TremoloBar.get() : nullptr;
    return bar && bar->Type >= cvDip && bar->Type <= cvReleaseDown;
}

} // namespace

std::string HarmonicText(THarmonicKind harmonic)
{
    switch (harmonic) {
    case hkNatural:
        return "N.H.";
    case hkTapped:
        return "T.H.";
    case hkPitch:
        return "P.H.";
    case hkSemi:
        return "S.H.";
    case hkArtificial5:
    case hkArtificial7:
    case hkArtificial12:
        return "A.H." + std::to_string(harmonic - 10);
    default:
        return {};
    }
}

std::string FretText(cMesurePiste& cell, cAccord& beat, cNote& note)
{
    std::string text = BlankFret;
    if (note.Kind == nkDead) {
        text = "x";
    } else if (note.Kind == nkNormal) {
        text = std::to_string(note.Fret);
    } else if (note.Kind == nkTied) {
        // A tie needs a played note before it; without one the note shows as a lone "L".
        const TScorePosition previous =
            cPartition::FindPrevNote(cPartition::MakePosition(&cell, &beat, &note));
        if (!previous.Note || previous.Note->Kind == nkDead) {
            return "L";
        }
    }
    if (note.Ghost) {
        text = "(" + text + ")";
    }
    return text;
}

std::string RepeatCountText(const cMesure& bar)
{
    return std::to_string(bar.RepeatEnd) + "x";
}

std::string AlternateEndingLabel(const cMesure& bar, int ending)
{
    const int first = GetNextAlternateEndingNumber(&bar);
    if (first >= ending) {
        return std::to_string(ending);
    }
    return Concat(std::to_string(first), " ", Translate("Repet-A"), " ", std::to_string(ending));
}

std::string GraceNoteText(const cEffet_Appogiature& grace)
{
    const std::string fret = grace.Fret == -1 ? "x" : std::to_string(grace.Fret);
    return grace.Dynamic <= 4 ? Concat("(", fret, ")") : fret;
}

std::string TrillFretText(int fret)
{
    return Concat("(", std::to_string(fret), ")");
}

void SelectTrillMarkFont(TCanvas& canvas, TColor colour)
{
    SetScreenFont(canvas, "Arial", 8, fsBold | fsItalic, colour);
}

std::array<TAmountText, 2> BendAmountTexts(int amount, int dy, int dx)
{
    const double v = amount / 100.0;
    const int whole = static_cast<int>(std::trunc(v));
    const std::string wholeText = whole == 0 ? "" : std::to_string(whole);
    const int quarters = Rnd((v - std::trunc(v)) * 100);
    const std::string fraction = quarters == 25   ? "\u00BC"
                                 : quarters == 50 ? "\u00BD"
                                 : quarters == 75 ? "\u00BE"
                                                  : "";
    if (wholeText == "1" && fraction.empty() && dx == 0) {
        return {TAmountText{"Full", "Small Fonts", 6, 0, -dy - 9}, TAmountText{}};
    }
    // Beside a fraction the whole tones stand on its top row: a row lower, "1" read as smaller than
    // the fraction after it.
    return {TAmountText{wholeText, "Small Fonts", 7, fraction.empty() ? 3 - dx : -dx,
                        fraction.empty() ? -dy - 10 : -dy - 11},
            TAmountText{fraction, "MS Sans Serif", 7, wholeText.empty() ? 3 - dx : 5 - dx, -dy - 11}};
}

int RiseClearOf(int top, int bottom, const std::vector<std::pair<int, int>>& marks)
{
    // Up over each mark it meets or touches; it never comes down again, so each is passed once.
    int rise = 0;
    for (bool moved = true; moved;) {
        moved = false;
        for (const auto& [markTop, markBottom] : marks) {
            if (bottom >= markTop - 1 && top <= markBottom + 1) {
                const int up = bottom - (markTop - 2);
                top -= up;
                bottom -= up;
                rise += up;
                moved = true;
            }
        }
    }
    return rise;
}

int WaveLift(const cAccord& beat, int lowestAbove)
{
    const cNote* note = beat.Strings[1];
    if (!ParamEcran.AffEff || !note || !note->Effects || !note->Effects->Bend ||
        BendIconWidth(static_cast<TCurveType>(note->Effects->Bend->Type)) == 0) {
        return 0;
    }
    return std::max(0, BendIconAbove + 2 - lowestAbove);
}

int TrillWaveTop(const cAccord& beat)
{
    const int f = ParamEcran.FirstStringY;
    // The trill's wave is 3 rows high: over a wave whose top is given, with a blank row between.
    const auto over = [](int waveTop) { return waveTop - 3 - 1; };
    int top = f - TrillWaveAbove;
    if (ParamEcran.AffEff && AnyNoteEffect(beat, [](const cEffets_Note& e) { return e.Vibrato != 0; })) {
        top = std::min(top, over(f - VibratoAbove - WaveLift(beat, VibratoAbove - 2)));
    }
    if (ParamEcran.AffEff && beat.Effects() && beat.Effects()->WideVibrato) {
        top = std::min(top, over(f - WideVibratoAbove - WaveLift(beat, WideVibratoAbove - 4)));
    }
    return top;
}

int BendAmountLift(TCanvas& canvas, const cMesurePiste& cell, const cAccord& beat, const cNote& note)
{
    const TParamEcran& p = ParamEcran;
    const int f = p.FirstStringY;
    // The rows (both included) of the marks drawn right of the beat's notes.
    std::vector<std::pair<int, int>> marks;
    // The technique row's first text is centred on the beat: it reaches right over the notes.
    SelectTechniqueFont(canvas, 0);
    if (!TechniqueRow(canvas, cell, beat, p.AffEff).Empty()) {
        const int rowTop = TechniqueRowTop(cell);
        marks.emplace_back(rowTop, rowTop + canvas.TextHeight("P") - 1);
    }
    if (p.AffEff && beat.Effects() && beat.Effects()->WideVibrato) {
        const int top = f - WideVibratoAbove - WaveLift(beat, WideVibratoAbove - 4);
        marks.emplace_back(top, top + 4);
    }
    SetScreenFont(canvas, "Small Fonts", 6, 0, 0);
    const int legatoLabel = canvas.TextHeight("H.O.");
    for (const cNote* other = beat.FirstNote; other; other = other->Next) {
        const cEffets_Note* effects = other->Effects.get();
        if (!effects) {
            continue;
        }
        if (effects->TrillFret >= 0) {
            marks.emplace_back(TrillWaveTop(beat), TrillWaveTop(beat) + 2);
        }
        if (p.AffEff && effects->Vibrato) {
            const int top = f - VibratoAbove - WaveLift(beat, VibratoAbove - 2);
            marks.emplace_back(top, top + 2);
        }
        if (p.AffEff && (effects->HammerOn || effects->Slide == skLegato)) {
            const int arcTop = p.StringY(other->String) - LegatoArcAbove;
            marks.emplace_back(arcTop, arcTop + 3);
            if (effects->HammerOn) {
                marks.emplace_back(arcTop - LegatoLabelGap - legatoLabel, arcTop - LegatoLabelGap - 1);
            }
        }
        // A bend on a string above stands where the amount would: its icon, and its amount over it.
        const TCurveType type = effects->Bend ? static_cast<TCurveType>(effects->Bend->Type) : cvNone;
        if (p.AffEff && other->String < note.String && BendIconWidth(type) > 0) {
            const int y0 = p.StringY(other->String) - BendIconAbove;
            marks.emplace_back(y0, y0 + BendIconHeight - 1);
            const int lift = BendAmountLift(canvas, cell, beat, *other);
            for (const TAmountText& part : BendAmountTexts(effects->Bend->Value, BendAmountRaise, 0)) {
                if (!part.Text.empty()) {
                    SetScreenFont(canvas, part.Font, part.Points, 0, 0);
                    const int top = y0 - lift + part.Dy;
                    marks.emplace_back(top, top + canvas.TextHeight(part.Text) - 1);
                }
            }
        }
    }
    // The lines of the strings above the bend's own, where the amount over a lower string's bend
    // would stand struck through.
    for (int string = 1; string < note.String; ++string) {
        marks.emplace_back(p.StringY(string), p.StringY(string));
    }
    if (marks.empty()) {
        return 0;
    }
    const TAmountBox amount = AmountBox(canvas, note.Effects->Bend->Value);
    if (amount.Empty()) {
        return 0;
    }
    const int y0 = p.StringY(note.String) - BendIconAbove;
    return RiseClearOf(amount.Top + y0, amount.Bottom - 1 + y0, marks);
}

int BendAmountPastChord(TCanvas& canvas, const cMesurePiste& cell, const cAccord& beat, const cNote& note,
                        int origin, int lift)
{
    const std::optional<TChordBlock> chord = BeatChordBlock(canvas, cell, beat);
    if (!chord) {
        return 0;
    }
    const TAmountBox amount = AmountBox(canvas, note.Effects->Bend->Value);
    if (amount.Empty()) {
        return 0;
    }
    const int x = origin + BendAmountShift(static_cast<TCurveType>(note.Effects->Bend->Type));
    const int y = ParamEcran.StringY(note.String) - BendIconAbove - lift;
    const int left = x + amount.Left;
    const int right = x + amount.Right;
    const int top = y + amount.Top;
    const int bottom = y + amount.Bottom;
    // Whether the amount moved by shift meets a box, or comes within margin of it.
    const auto meets = [&](int shift, int boxLeft, int boxRight, int boxTop, int boxBottom, int margin) {
        return left + shift < boxRight + margin && right + shift > boxLeft - margin &&
               top < boxBottom + margin && bottom > boxTop - margin;
    };
    if (!meets(0, chord->Left, chord->Right, chord->Top, chord->Bottom, 0)) {
        return 0;
    }
    int shift = chord->Right + 1 - left;
    // The beat's text stands right of the diagram, in the rows over the amount's: the amount keeps a
    // blank row and column from it too.
    if (beat.Text() && ParamEcran.AffTxt) {
        const int textLeft = BeatTextShift(canvas, cell, beat) - BeatTextLeft;
        SelectHolderFont(canvas, "FontTxt", ParamEcran.FontTxt);
        const std::string& text = beat.Text()->Text;
        const int lean = (canvas.Font().Style() & fsItalic) ? ItalicLean : 0;
        const int textRight = textLeft + canvas.TextWidth(text) + lean;
        const int textTop = BeatTextTop();
        if (meets(shift, textLeft, textRight, textTop, textTop + canvas.TextHeight(text), 1)) {
            shift = textRight + 1 - left;
        }
    }
    return shift;
}

bool LabelClearOf(const std::vector<TRect>& texts, int left, int top, TSize size)
{
    return std::none_of(texts.begin(), texts.end(), [&](const TRect& text) {
        return left <= text.Right && text.Left <= left + size.cx && top < text.Bottom &&
               text.Top < top + size.cy;
    });
}

int LabelLeftClearOf(const std::vector<TRect>& texts, int centred, int top, TSize size, int from, int to)
{
    const auto clear = [&](int left) { return LabelClearOf(texts, left, top, size); };
    if (clear(centred)) {
        return centred;
    }
    int best = centred;
    for (const TRect& text : texts) {
        for (const int left : {text.Right + 1, text.Left - 1 - size.cx}) {
            if (left >= from && left + size.cx <= to + 1 && clear(left) &&
                (best == centred || std::abs(left - centred) < std::abs(best - centred))) {
                best = left;
            }
        }
    }
    return best;
}

bool CarriesLabels(const cAccord& beat, bool effectsShown)
{
    if (beat.Effects() && (beat.Effects()->FadeIn || (effectsShown && !TapSlapPopLetter(beat).empty()))) {
        return true;
    }
    // Most beats have neither accent nor note effects. That much is read from every note at once,
    // through the string table rather than link after link, since the layout asks it of every beat of
    // the score and the notes' memory is what costs.
    bool marked = false;
    for (const cNote* note : beat.Strings) {
        marked |= note && (note->Accent || note->Effects);
    }
    if (!marked) {
        return false;
    }
    for (const cNote* note = beat.FirstNote; note; note = note->Next) {
        if (note->Accent && note->Kind == nkNormal) {
            return true;
        }
        const cEffets_Note* effects = note->Effects.get();
        if (effects &&
            (effects->Harmonic || effects->TrillFret >= 0 || effects->GraceNote ||
             (effectsShown && (effects->PalmMute || (effects->Bend && BendIconWidth(static_cast<TCurveType>(
                                                                          effects->Bend->Type)) > 0))))) {
            return true;
        }
    }
    return false;
}

namespace {

// Whether a note starts a legato arc to the next note on its string.
bool StartsArc(const cNote* note)
{
    return note && note->Effects && (note->Effects->HammerOn || note->Effects->Slide == skLegato);
}

} // namespace

bool FirstStringArcOver(const cMesurePiste& cell)
{
    for (const cAccord* beat = cell.FirstBeat; beat; beat = beat->Next) {
        if (StartsArc(beat->Strings[1])) {
            return true;
        }
    }
    // An arc from the previous bar's last note on the first string runs on into this one.
    const cNote* last = nullptr;
    for (const cAccord* beat = cell.PreviousInTrack ? cell.PreviousInTrack->FirstBeat : nullptr; beat;
         beat = beat->Next) {
        last = beat->Strings[1] ? beat->Strings[1] : last;
    }
    return StartsArc(last);
}

int TechniqueRowTop(const cMesurePiste& cell)
{
    const int top = ParamEcran.FirstStringY - TechniqueRowAbove;
    return ParamEcran.AffEff && FirstStringArcOver(cell) ? top - TechniqueRowArcLift : top;
}

void SelectTechniqueFont(TCanvas& canvas, TColor colour)
{
    SetScreenFont(canvas, "Small Fonts", 6, 0, colour);
}

TTechniqueRow TechniqueRow(TCanvas& canvas, const cMesurePiste& cell, const cAccord& beat, bool effectsShown)
{
    TTechniqueRow row;
    if (AnyNoteEffect(beat, [](const cEffets_Note& e) { return e.TrillFret >= 0; })) {
        row.Labels[tlTrill].Text = TrillMark;
    }
    if (effectsShown) {
        row.Labels[tlTapSlapPop].Text = TapSlapPopLetter(beat);
        if (AnyNoteEffect(beat, [](const cEffets_Note& e) { return e.PalmMute != 0; })) {
            row.Labels[tlPalmMute].Text = "P.M.";
        }
    }
    row.Labels[tlTechnique].Text = TechniqueText(cell, beat);
    const bool barFigure = effectsShown && DrawsTremoloBar(beat);
    bool first = true;
    for (int kind = 0; kind < TechniqueLabelCount; ++kind) {
        TRowLabel& label = row.Labels[kind];
        if (label.Text.empty()) {
            continue;
        }
        if (kind == tlTrill) {
            const TFont font = canvas.Font();
            SelectTrillMarkFont(canvas, font.Color());
            label.Width = canvas.TextWidth(label.Text);
            canvas.Font().Assign(font);
        } else {
            label.Width = canvas.TextWidth(label.Text);
        }
        if (first) {
            label.Left = kind == tlTapSlapPop ? -3 : -Rnd(label.Width / 2.0);
            if (barFigure) {
                label.Left = std::max(label.Left, TremoloBarReach + LabelGap);
            }
            row.Left = label.Left;
        } else {
            label.Left = row.Right + LabelGap;
        }
        row.Right = label.Left + label.Width;
        first = false;
    }
    return row;
}

int WaveStart(const TTechniqueRow& row, const TWaveShape& wave)
{
    int start = wave.Own;
    for (int kind = wave.After; kind < TechniqueLabelCount; ++kind) {
        const TRowLabel& label = row.Labels[kind];
        if (!label.Text.empty()) {
            start = std::max(start, label.Left + label.Width + LabelGap);
        }
    }
    return start;
}

int WaveLeastReach(const TTechniqueRow& row, const TWaveShape& wave)
{
    return WaveStart(row, wave) + wave.UnitWidth + wave.UnitReach + 1;
}

TBeatLabels MeasureBeatLabels(TCanvas& canvas, cMesurePiste& cell, cAccord& beat)
{
    const TParamEcran& p = ParamEcran;
    TBeatLabels labels;
    SelectTechniqueFont(canvas, 0);
    const TTechniqueRow row = TechniqueRow(canvas, cell, beat, p.AffEff);
    if (!row.Empty()) {
        Widen(labels.Technique, -row.Left, row.Right, true);
    }
    // The beat's waves and tremolo-bar figure are no labels, but the labels of the beats beside it must
    // leave them room.
    if (p.AffEff && DrawsTremoloBar(beat)) {
        Widen(labels.Technique, TremoloBarReach, TremoloBarReach, false);
    }
    const bool trill = !row.Labels[tlTrill].Text.empty();
    const bool vibrato =
        p.AffEff && AnyNoteEffect(beat, [](const cEffets_Note& e) { return e.Vibrato != 0; });
    const bool wide = p.AffEff && beat.Effects() && beat.Effects()->WideVibrato;
    for (const auto& [drawn, wave] :
         {std::pair{trill, TrillWave}, std::pair{vibrato, VibratoWave}, std::pair{wide, WideVibratoWave}}) {
        if (drawn) {
            Widen(labels.Technique, 0, WaveLeastReach(row, wave), false);
        }
    }
    // The technique texts end here; a bend whose amount starts higher reaches into their row.
    const int techniqueBottom = TechniqueRowTop(cell) + canvas.TextHeight("P");

    SelectHolderFont(canvas, "FontNotes", p.FontNotes);
    const TFont notes = canvas.Font();
    for (cNote* note = beat.FirstNote; note; note = note->Next) {
        const int y = p.StringY(note->String);
        const std::string text = FretText(cell, beat, *note);
        const bool blank = text == BlankFret;
        const cEffets_Note* effects = note->Effects.get();
        if (blank && !effects) {
            continue;
        }
        const int half = HalfFretWidth(canvas, notes, *note, text);
        if (!blank) {
            Widen(labels.Strings, half, half, false);
        }
        if (!effects) {
            continue;
        }
        if (effects->Harmonic) {
            Widen(labels.Strings, half + HarmonicMarkLeft, 0, true);
        }
        if (effects->GraceNote) {
            const cEffet_Appogiature& grace = *effects->GraceNote;
            SetScreenFont(canvas, GraceNoteFont, GraceNotePoints, 0, 0);
            // Its text and the cut in the string line one pixel before it.
            Widen(labels.Strings,
                  half + canvas.TextWidth(GraceNoteText(grace)) + grace.Duration + GraceNoteGap + 1, 0, true);
            canvas.Font().Assign(notes);
        }
        if (effects->TrillFret >= 0) {
            canvas.Font().Assign(notes);
            canvas.Font().SetStyle(0);
            Widen(labels.Strings, 0, half + canvas.TextWidth(TrillFretText(effects->TrillFret)), true);
        }
        if (p.AffEff && effects->Bend && BendIconWidth(static_cast<TCurveType>(effects->Bend->Type)) > 0) {
            const TBendExtent bend = BendExtent(canvas, cell, beat, *note, half + 1);
            const int right = half + 1 + bend.Right;
            Widen(labels.Strings, 0, right, true);
            if (y - BendIconAbove - bend.Above < techniqueBottom) {
                Widen(labels.Technique, 0, right, true);
            }
        }
    }
    return labels;
}

std::string ShownSyllable(const cAccord& beat, int line)
{
    std::string syllable = beat.Lyric(line);
    if (const auto plus = syllable.find('+'); plus != std::string::npos) {
        syllable[plus] = ' ';
    }
    return syllable;
}

int ShownSyllableWidth(TCanvas& canvas, const cAccord& beat, int line)
{
    // The layout measures every syllable of a score with lyrics: one without a "+" is measured where
    // it stands, without a copy.
    const std::string& syllable = beat.Lyric(line);
    return canvas.TextWidth(syllable.find('+') == std::string::npos ? syllable : ShownSyllable(beat, line));
}

int LyricGap(TCanvas& canvas)
{
    return std::max(LabelGap, canvas.TextWidth(" "));
}

int StaggeredRowPitch(TCanvas& canvas)
{
    return canvas.TextHeight("A");
}

void SelectLyricFont(TCanvas& canvas, const cMesure& bar)
{
    SelectHolderFont(canvas, "FontLyrics", ParamEcran.FontLyrics);
    if (bar.LyricPoints > 0) {
        canvas.Font().SetSize(bar.LyricPoints);
    }
}

int TStaggeredLyrics::RowsUnder() const
{
    int rows = 0;
    for (const std::uint8_t depth : Depths) {
        rows += depth;
    }
    return rows;
}

bool CarriesTexts(const cAccord& beat)
{
    return beat.Text() || beat.Diagram() || beat.Lyrics();
}

TBeatTexts MeasureBeatTexts(TCanvas& canvas, cMesurePiste& cell, cAccord& beat, int lyricPoints)
{
    const TParamEcran& p = ParamEcran;
    TBeatTexts texts{};
    // A slanted text's last letter leans past the end of its cell.
    const auto place = [&](TTextRow row, int left, int width) {
        const int lean = (canvas.Font().Style() & fsItalic) ? ItalicLean : 0;
        texts[row] = TLabelBand{left, width - left + lean, true};
    };
    const auto measure = [&](TTextRow row, int left, const std::string& text) {
        if (!text.empty()) {
            place(row, left, canvas.TextWidth(text));
        }
    };
    if (beat.Text() && p.AffTxt) {
        const int shift = BeatTextShift(canvas, cell, beat);
        SelectHolderFont(canvas, "FontTxt", p.FontTxt);
        measure(trBeatText, BeatTextLeft - shift, beat.Text()->Text);
    }
    // A chord shows as a diagram with its name under it, or as its name alone in the same row. The
    // diagram also stands as high as the texts: a text of an earlier beat must end before it.
    if (ShowsChordDiagram(beat)) {
        const auto [left, right] = BeatChordDiagramReach(canvas, cell, beat);
        texts[trChordName] = TLabelBand{left, right, true};
        TLabelBand& text = texts[trBeatText];
        text =
            TLabelBand{std::max(text.Labelled ? text.Left : left, left), std::max(text.Right, right), true};
    } else if (beat.Diagram() && p.AffChordsName) {
        SelectHolderFont(canvas, "FontAcc", p.FontAcc);
        measure(trChordName, BeatTextLeft, beat.Diagram()->Chord.Name);
    }
    // A bend's amount moved past the chord stands in the chord's room.
    if (texts[trChordName].Labelled) {
        TLabelBand& name = texts[trChordName];
        name.Right = std::max(name.Right, AmountsPastChordRight(canvas, cell, beat));
    }
    // A mix change mark crossing the chord's rows stands before it, a blank column apart.
    if (const std::optional<int> reach = ChordReachAtMixChangeMark(canvas, cell, beat)) {
        TLabelBand& name = texts[trChordName];
        name.Left = std::max(name.Left, *reach + MixChangeMarkSize + 1);
    }
    if (beat.Lyrics()) {
        SelectHolderFont(canvas, "FontLyrics", p.FontLyrics);
        if (lyricPoints > 0) {
            canvas.Font().SetSize(lyricPoints);
        }
        // Neighbouring texts keep LabelGap apart; syllables keep a whole blank.
        const int blank = LyricGap(canvas) - LabelGap;
        for (int line = 1; line <= cAccord::LyricLines; ++line) {
            const auto row = static_cast<TTextRow>(trLyrics + line - 1);
            if (!beat.Lyric(line).empty()) {
                place(row, LyricLeft, ShownSyllableWidth(canvas, beat, line));
                texts[row].Right += blank;
            }
        }
    }
    return texts;
}
