// How far the free texts of a beat reach, as the layout reads them to keep texts apart.
#include "LayoutFixture.h"
#include "render/uAffichage.h"
#include "render/uEtiquettes.h"
#include "score/uDiagramme.h"
#include "score/uMainFormLink.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

class BeatTextsTest : public LayoutFixture
{
};

// A chord name shown without its diagram starts 3 pixels left of its beat and ends where its text
// does; a slanted one leans 2 pixels further.
TEST_F(BeatTextsTest, AnItalicTextReachesTwoPixelsFurtherThanItsCell)
{
    struct Case
    {
        const char* name;
        bool italic;
        int lean;
    };
    for (const Case& c : {Case{"upright", false, 0}, Case{"italic", true, 2}}) {
        SCOPED_TRACE(c.name);
        ParamEcran.AffDiag = false;
        ParamEcran.AffChordsName = true;
        // The chord names' font as the main window holds it.
        TFont& font = *MainFormLink.FontHolder("FontAcc");
        font.SetName("Arial");
        font.SetSize(8);
        font.SetStyle(c.italic ? fsBold | fsItalic : fsBold);
        cMesurePiste& cell = *Score().CellAt(1, 1);
        cAccord& beat = *cell.FirstBeat;
        beat.Diagram() = std::make_unique<cDiagramme>();
        beat.Diagram()->Chord.Name = "Am7";

        TCanvas text;
        text.Font().SetName("Arial");
        text.Font().SetPixelsPerInch(96);
        text.Font().SetSize(8);
        text.Font().SetStyle(c.italic ? fsBold | fsItalic : fsBold);
        const int width = text.TextWidth("Am7");

        TCanvas canvas;
        const TBeatTexts texts = MeasureBeatTexts(canvas, cell, beat);
        const TLabelBand& name = texts[trChordName];
        EXPECT_TRUE(name.Labelled);
        EXPECT_EQ(name.Left, 3);
        EXPECT_EQ(name.Right, width - 3 + c.lean);
    }
}

} // namespace
