#pragma once

#include "LayoutFixture.h"

// A crowded five-track score of 24 bars, the kind a musician prints: a lead guitar with two lyric
// lines of long syllables on sixteenths, trills, bends, vibrato, pull-offs, grace notes, palm mutes,
// triplets and quintuplets; a rhythm guitar with chord diagrams and beat texts; a 4-string bass; a
// 7-string guitar; and drums. The bars change between 4/4, 7/8, 12/8 and 3/4 and between six and
// seven sharps, repeat twice and twelve times, have endings 1, 2 and 3, tempo changes and markers.
class RichScoreFixture : public LayoutFixture
{
protected:
    static constexpr int RichBars = 24;
    // The tracks, top to bottom, and their string counts.
    static constexpr int Lead = 1;
    static constexpr int Rhythm = 2;
    static constexpr int Bass = 3;
    static constexpr int SevenString = 4;
    static constexpr int Drums = 5;

    void BuildRichScore();

private:
    void SetUpTracks();
    void SetUpBars();
    void FillLead(int bar);
    void FillRhythm(int bar);
    void FillBass(int bar);
    void FillSevenString(int bar);
    void FillDrums(int bar);
    // Beats of one duration that fill the bar, eighths where the duration does not divide it.
    void FillWith(int bar, int track, int code);
};
