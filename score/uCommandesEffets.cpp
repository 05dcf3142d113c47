// The effect command of the score: toggles and dialogs for the effects of the cursor note and beat.
#include "dialogs/DlgEffetBend.h"
#include "dialogs/DlgEffetBrush.h"
#include "dialogs/DlgEffetGraceNote.h"
#include "dialogs/DlgEffetTremoloBar.h"
#include "dialogs/DlgEffetTrill.h"
#include "dialogs/uBoutonsRadio.h"
#include "render/uAffichage.h"
#include "score/Variables.h"
#include "score/uPartition.h"
#include "score/uUndoRedo.h"
#include "shell/uConfig.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <memory>
#include <string>

namespace {

// The curve dialogs' value lists hold twelve values, largest first, one step apart.
constexpr int ValueListLast = 11;
constexpr int BendStep = 25;
constexpr int BendDefaultItem = 8; // "Full"
constexpr int TremoloBarStep = 50;
constexpr int TremoloBarDefaultItem = 10; // "± 1"
constexpr int StrongestDynamic = 8;

// Codes refused on an empty string or a tied note.
bool NeedsPlayedNote(TEffectCode code)
{
    return code <= ecVibrato || code >= ecPalmMute;
}

// Codes refused on an empty beat or a rest.
bool NeedsNotes(TEffectCode code)
{
    return (code >= ecVibrato && code <= ecSlap) || (code >= ecGraceNote && code <= ecStrokeUp) ||
           code == ecTremoloBar;
}

// Codes after which the note effects' and the beat effects' exclusion rules run.
bool FollowsNoteRule(TEffectCode code)
{
    return code <= ecVibrato || code == ecGraceNote || code >= ecPalmMute;
}
bool FollowsBeatRule(TEffectCode code)
{
    return (code >= ecWideVibrato && code <= ecPop) || (code >= ecStrokeDown && code <= ecTremoloBar);
}

// The field takes the value, or 0 when it already holds it.
template <class T> void ToggleValue(T& field, int value)
{
    field = static_cast<T>(field == value ? 0 : value);
}

uint8_t cEffets_Note::*NoteFlag(TEffectCode code)
{
    switch (code) {
    case ecHammerOn:
        return &cEffets_Note::HammerOn;
    case ecLetRing:
        return &cEffets_Note::LetRing;
    case ecStaccato:
        return &cEffets_Note::Staccato;
    case ecVibrato:
        return &cEffets_Note::Vibrato;
    case ecPalmMute:
        return &cEffets_Note::PalmMute;
    default:
        return nullptr;
    }
}

uint8_t cEffets_Accord::*BeatFlag(TEffectCode code)
{
    switch (code) {
    case ecWideVibrato:
        return &cEffets_Accord::WideVibrato;
    case ecNaturalHarmonicSummary:
        return &cEffets_Accord::NaturalHarmonic;
    case ecArtificialHarmonicSummary:
        return &cEffets_Accord::ArtificialHarmonic;
    case ecFadeIn:
        return &cEffets_Accord::FadeIn;
    default:
        return nullptr;
    }
}

// The slide of each slide code and the harmonic of each harmonic code, in code order.
constexpr std::array<TSlideKind, 6> SlideOfCode = {skShift,      skLegato,        skOutDownwards,
                                                   skOutUpwards, skIntoFromBelow, skIntoFromAbove};
constexpr std::array<THarmonicKind, 7> HarmonicOfCode = {
    hkNatural, hkArtificial5, hkArtificial7, hkArtificial12, hkTapped, hkPitch, hkSemi};

// A length in ticks as quarter notes with three decimals, written the same whatever the locale.
std::string FormatQuarters(double ticks)
{
    std::array<char, 32> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), ticks / TicksPerQuarter,
                                      std::chars_format::fixed, 3);
    return std::string(text.data(), result.ptr);
}

// The list entry of a curve value. A file may hold a value beyond the list at either end, which
// selects the nearest entry.
int ValueListIndex(int value, int step)
{
    const int index = ValueListLast + 1 - static_cast<int>(std::nearbyint(static_cast<double>(value) / step));
    return std::clamp(index, 0, ValueListLast);
}

// Shows a curve dialog on the curve (none: a new one); true when it is answered with OK.
bool ShowCurveDialog(TFEffetCourbe& dialog, const cEffet_Bend* curve, double ticks, int step, int defaultItem)
{
    dialog.LibNoteDuration->SetCaption(dialog.LibNoteDuration->Caption() + " " + FormatQuarters(ticks));
    dialog.ClearPoints();
    if (curve) {
        dialog.CurveType = curve->Type;
        dialog.CurveAmplitude = curve->Value;
        dialog.ValueList->SetItemIndex(ValueListIndex(curve->Value, step));
        for (const cEffet_Forme* p = curve->FirstPoint; p; p = p->Next) {
            // A point off the grid (a damaged file) has no place in the dialog.
            if (p->Position >= 0 && p->Position < TFEffetCourbe::PositionCount) {
                dialog.CurveValues[std::size_t(p->Position)] = p->Value;
                // A level a file holds beyond 0..3 would stall the preview's walk.
                dialog.CurveVibrato[std::size_t(p->Position)] =
                    p->Vibrato >= 0 && p->Vibrato <= 3 ? p->Vibrato : 0;
            }
        }
    } else {
        dialog.CurveType = cvNone;
        dialog.ValueList->SetItemIndex(defaultItem);
    }
    return dialog.ShowModal() == mrOk;
}

// The curve the dialog holds; none for type 0.
std::unique_ptr<cEffet_Bend> CurveFromDialog(const TFEffetCourbe& dialog)
{
    return dialog.CurveType == cvNone ? nullptr : dialog.BuildCurve();
}

double SoundingTicks(cPartition& score, cNote* note)
{
    TScorePosition end;
    int effect = 0;
    return cPartition::SumTiedDuration(cPartition::MakePosition(score.CursorCell, score.CursorBeat, note),
                                       end, effect);
}

bool EditBend(cPartition& score)
{
    cNote& note = *score.CursorNote;
    const auto dialog = std::make_unique<TFEffetBend>(Application);
    const cEffet_Bend* current = note.Effects ? note.Effects->Bend.get() : nullptr;
    if (!ShowCurveDialog(*dialog, current, SoundingTicks(score, &note), BendStep, BendDefaultItem)) {
        return false;
    }
    std::unique_ptr<cEffet_Bend> curve = CurveFromDialog(*dialog);
    if (curve) {
        NoteEffects(note).Bend = std::move(curve);
    } else if (note.Effects) {
        note.Effects->Bend.reset();
        note.DropEmptyEffects();
    }
    return true;
}

bool EditTremoloBar(cPartition& score)
{
    cAccord& beat = *score.CursorBeat;
    double ticks = 0;
    for (cNote* note = beat.FirstNote; note; note = note->Next) {
        if (note->Kind == nkNormal) {
            ticks = std::max(ticks, SoundingTicks(score, note));
        }
    }
    const auto dialog = std::make_unique<TFEffetTremoloBar>(Application);
    const cEffet_Bend* current = beat.Effects() ? beat.Effects()->TremoloBar.get() : nullptr;
    if (!ShowCurveDialog(*dialog, current, ticks, TremoloBarStep, TremoloBarDefaultItem)) {
        return false;
    }
    std::unique_ptr<cEffet_Bend> curve = CurveFromDialog(*dialog);
    if (curve) {
        BeatEffects(beat).TremoloBar = std::move(curve);
    } else if (beat.Effects()) {
        beat.Effects()->TremoloBar.reset();
        beat.DropEmptyEffects();
    }
    return true;
}

// Edits the stroke down or up: a set stroke is removed, else the dialog chooses its speed.
bool EditStroke(cPartition& score, TEffectCode code)
{
    cAccord& beat = *score.CursorBeat;
    const bool hadEffects = beat.Effects() != nullptr;
    cEffets_Accord& effects = BeatEffects(beat);
    const bool down = code == ecStrokeDown;
    uint8_t& speed = down ? effects.StrokeDown : effects.StrokeUp;
    if (speed != 0) {
        speed = 0;
        beat.DropEmptyEffects();
        return true;
    }

    const uint8_t strokeDown = effects.StrokeDown;
    const uint8_t strokeUp = effects.StrokeUp;
    const uint8_t rasgueado = effects.Rasgueado;
    const auto dialog = std::make_unique<TFEffetBrush>(Application);
    dialog->StrokeSpeed = Config->LastStrokeSpeed;
    dialog->StrokeDown = down;
    dialog->CB_Rasgueado->SetChecked(Config->LastRasgueado);
    speed = static_cast<uint8_t>(Config->LastStrokeSpeed);
    if (dialog->ShowModal() == mrOk) {
        // The beat keeps what the dialog wrote into it.
        Config->LastStrokeSpeed = dialog->StrokeSpeed;
        Config->LastRasgueado = dialog->CB_Rasgueado->Checked();
        beat.DropEmptyEffects();
        return true;
    }
    // Cancelled: the beat gets back what the dialog wrote over, and the other stroke stays.
    if (hadEffects) {
        effects.StrokeDown = strokeDown;
        effects.StrokeUp = strokeUp;
        effects.Rasgueado = rasgueado;
    } else {
        beat.Effects().reset();
    }
    return false;
}

bool EditGraceNote(cPartition& score)
{
    cNote& note = *score.CursorNote;
    cEffets_Note& effects = NoteEffects(note);
    const auto dialog = std::make_unique<TFEffetGraceNote>(Application);
    dialog->FretCount = score.CursorCell->Track->FretCount;
    const bool added = !effects.GraceNote;
    auto backup = std::make_unique<cEffet_Appogiature>();
    if (added) {
        // A new grace note is in the score while the dialog is open, with the note's own fret and
        // dynamic and a thirty-second.
        effects.GraceNote = std::make_unique<cEffet_Appogiature>();
        effects.GraceNote->Dynamic = note.Dynamic;
        effects.GraceNote->Fret = note.Fret;
        effects.GraceNote->Duration = gdThirtySecond;
    } else {
        cEffets_Note::CopyGraceNote(*effects.GraceNote, *backup);
    }
    dialog->ShowGraceNote(*effects.GraceNote);
    dialog->GraceNote = effects.GraceNote.get();
    dialog->Filling = false;

    if (dialog->ShowModal() == mrOk) {
        return true;
    }
    if (dialog->ClearRequested || added) {
        effects.GraceNote.reset();
        note.DropEmptyEffects();
        return true;
    }
    cEffets_Note::CopyGraceNote(*backup, *effects.GraceNote);
    return false;
}

// A set trill is removed; otherwise the dialog chooses its fret and period.
bool EditTrill(cPartition& score)
{
    cNote& note = *score.CursorNote;
    cEffets_Note& effects = NoteEffects(note);
    bool changed = false;
    if (effects.TrillFret >= 0) {
        effects.TrillFret = -1;
        changed = true;
    } else {
        const auto dialog = std::make_unique<TFEffetTrill>(Application);
        dialog->FretCount = score.CursorCell->Track->FretCount;
        dialog->NbFrets->SetText(std::to_string(note.Fret));
        dialog->ShowPeriod(LastTrillPeriod);
        int fret = 0;
        if (dialog->ShowModal() == mrOk && dialog->ReadFret(fret)) {
            effects.TrillFret = static_cast<int8_t>(fret);
            effects.TrillPeriod = static_cast<uint8_t>(dialog->Period());
            LastTrillPeriod = dialog->Period();
            changed = true;
        }
    }
    note.DropEmptyEffects();
    return changed;
}

// A ghost note is played softer than the default dynamic, an accented one at the strongest.
void ToggleGhost(cNote& note)
{
    note.Ghost = !note.Ghost;
    const int d = Config->DefaultDynamic;
    const int dynamic = note.Ghost ? static_cast<int>(std::lround(2.0 * d / 3)) : d;
    note.Dynamic = static_cast<uint8_t>(std::max(1, dynamic));
}

void ToggleAccent(cNote& note)
{
    note.Accent = !note.Accent;
    note.Dynamic = static_cast<uint8_t>(note.Accent ? StrongestDynamic : Config->DefaultDynamic);
}

// The handler of one code; false when its dialog was cancelled.
bool RunEffect(cPartition& score, TEffectCode code)
{
    cNote& note = *score.CursorNote;
    cAccord& beat = *score.CursorBeat;
    if (uint8_t cEffets_Note::*flag = NoteFlag(code)) {
        uint8_t& value = NoteEffects(note).*flag;
        value = !value;
        note.DropEmptyEffects();
        return true;
    }
    if (uint8_t cEffets_Accord::*flag = BeatFlag(code)) {
        uint8_t& value = BeatEffects(beat).*flag;
        value = !value;
        beat.DropEmptyEffects();
        return true;
    }
    if (code >= ecShiftSlide && code <= ecSlideIntoFromAbove) {
        ToggleValue(NoteEffects(note).Slide, SlideOfCode[code - ecShiftSlide]);
        note.DropEmptyEffects();
        return true;
    }
    if (code >= ecTapping && code <= ecPop) {
        ToggleValue(BeatEffects(beat).TapSlapPop, tsTapping + (code - ecTapping));
        beat.DropEmptyEffects();
        return true;
    }
    if (code == ecPickStrokeUp || code == ecPickStrokeDown) {
        ToggleValue(BeatEffects(beat).PickStroke, code == ecPickStrokeUp ? pkUp : pkDown);
        beat.DropEmptyEffects();
        return true;
    }
    if (code >= ecNaturalHarmonic && code <= ecSemiHarmonic) {
        ToggleValue(NoteEffects(note).Harmonic, HarmonicOfCode[code - ecNaturalHarmonic]);
        return true;
    }
    if (code >= ecTremoloPickingEighth && code <= ecTremoloPickingThirtySecond) {
        ToggleValue(NoteEffects(note).TremoloPicking, tpEighth + (code - ecTremoloPickingEighth));
        return true;
    }
    switch (code) {
    case ecBend:
        return EditBend(score);
    case ecGhost:
        ToggleGhost(note);
        return true;
    case ecAccent:
        ToggleAccent(note);
        return true;
    case ecGraceNote:
        return EditGraceNote(score);
    case ecStrokeDown:
    case ecStrokeUp:
        return EditStroke(score, code);
    case ecTremoloBar:
        return EditTremoloBar(score);
    case ecTrill:
        return EditTrill(score);
    default:
        return false;
    }
}

} // namespace

bool cPartition::ApplyEffect(TEffectCode code)
{
    if (code < ecBend || code > ecTremoloPickingThirtySecond) {
        return false;
    }
    if (NeedsPlayedNote(code) && (CursorNote->Kind == nkNone || CursorNote->Kind == nkTied)) {
        return false;
    }
    if (NeedsNotes(code) && CursorBeat->Status != btNotes) {
        return false;
    }
    if (!RunEffect(*this, code)) {
        Affichage->UpdateActionStates();
        return false;
    }
    // The rules run whether the effect was switched on or off.
    if (CursorNote->Effects && FollowsNoteRule(code)) {
        CursorNote->Effects->ApplyExclusions(code);
    }
    if (CursorBeat->Effects() && FollowsBeatRule(code)) {
        CursorBeat->Effects()->ApplyExclusions(code);
    }
    PendingTensDigit = 0;
    Affichage->RelayoutCell(CursorCell);
    Refresh();
    SetModified(false);
    // The command never moves the cursor, so it is stored after the change. It changes the cursor
    // cell alone.
    UndoRedo->StoreCursor();
    CursorCell->MarkChanged();
    UndoRedo->PushSnapshot(false, ccMarked);
    return true;
}
