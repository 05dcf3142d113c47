/*
 * Draws one track's bar on the page, beat by beat, with the layers the print settings switch on.
 * Staff positions, the current bar and the beams are set for the whole cell before the loop;
 * notation stems and tuplets take the whole cell after it. The beats must already have their
 * PrintX.
 */
#include "render/uImpressionCellule.h"

#include "render/uAffichage.h"
#include "render/uImpression.h"
#include "render/uImpressionNotes.h"
#include "render/uImpressionRythme.h"
#include "score/Variables.h"
#include "score/uMesurePiste.h"
#include "score/uPartition.h"
#include "score/uPiste.h"

void DrawPrintCell(cMesurePiste& cell, int barNumber)
{
    const TZoneImpression& p = ParamImp;
    cPartition::ComputeStaffPositions(cell);
    // The painters below are passed no bar number, so it must be stored before the first of them
    // runs.
    ParamImp.CurrentBar = barNumber;
    Affichage->ComputeBeams(&cell);
    const bool notation = Affichage->ShowNotation;
    for (int i = 1; i <= cell.BeatCount; ++i) {
        cAccord& beat = *cell.Beats[i];
        if (p.AffTxt_Prt) {
            DrawPrintBeatText(cell, i);
        }
        if (p.AffDiag_Prt || p.AffChordsName_Prt) {
            DrawPrintChordAbove(cell, i);
        }
        if (p.AffEff_Prt) {
            DrawPrintBeatEffects(cell, i);
        }
        for (int string = 1; string <= cell.Track->StringCount; ++string) {
            DrawPrintTabNote(cell, i, string);
        }
        if (p.AffRyt_Prt) {
            DrawPrintRhythmBeams(cell, i);
            // Rests of a quarter or longer stand alone on the rhythm row.
            if (beat.Status != btRest || beat.Duration > dcQuarter) {
                DrawPrintRhythmStem(cell, i);
            }
        }
        // PrintX counts from the left margin, so the margin is added here: 20 with a margin of 10
        // passes 30. PrintColumn would add it again.
        DrawPrintLyricsAndFingering(cell, beat, PrintValuesOf(beat).PrintX + p.MargeGaucheLignes);
        if (notation) {
            DrawPrintNotationHeads(cell, i);
        }
    }
    if (notation) {
        DrawPrintNotationStems(cell);
    }
    if (p.AffRyt_Prt) {
        DrawPrintTuplets(cell);
    }
}
