#include "EntryFixture.h"
#include "dialogs/uAsciiTabReader.h"
#include "dialogs/uAsciiTabWriter.h"
#include "score/uEffets_Note.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// A tab the export wrote reads back into the same notes and effect letters, so that exporting the
// imported track writes the same text again.
class AsciiRoundTripTest : public EntryFixture
{
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        *Score().Informations = cInformations();
        cPiste& track = *Score().Tracks[1];
        track.Name.clear();
        track.Capo = 0;
        MakeGrid(3, 1);
        for (int n = 1; n <= 3; ++n) {
            cMesure::ClearCell(Score().CellAt(n, 1));
        }
    }

    cNote* Note(int bar, int code, int string, int fret)
    {
        return Play(*AddBeat(bar, 1, code, 1), string, fret);
    }
    static cEffets_Note& Effects(cNote& note)
    {
        note.Effects = std::make_unique<cEffets_Note>();
        return *note.Effects;
    }
    static cEffets_Accord& BeatEffects(cAccord& beat)
    {
        beat.Effects = std::make_unique<cEffets_Accord>();
        return *beat.Effects;
    }
    std::string Export()
    {
        std::string text;
        for (const std::string& line : RenderAsciiTablature(Score(), 1, 6, 80)) {
            text += line + "\r\n";
        }
        return text;
    }
};

TEST_F(AsciiRoundTripTest, EveryEffectLetterComesBackAndWritesTheSameText)
{
    // Bar 1: a hammer-on, a pull-off, vibrato and a dead note; bar 2: slides up and down, a bend, a
    // bend and release; bar 3: tapping and slap. Frets of one digit: a second digit widens its beat,
    // and the reader counts that column into the beat's duration.
    Effects(*Note(1, dcQuarter, 1, 5)).HammerOn = 1;
    Effects(*Note(1, dcQuarter, 1, 7)).HammerOn = 1;
    Effects(*Note(1, dcQuarter, 1, 5)).Vibrato = 1;
    cNote* dead = Note(1, dcQuarter, 2, 0);
    dead->Kind = nkDead;
    Effects(*Note(2, dcEighth, 3, 7)).Slide = skShift;
    Effects(*Note(2, dcEighth, 3, 9)).Slide = skLegato;
    Note(2, dcQuarter, 3, 7);
    cEffets_Note& bend = Effects(*Note(2, dcQuarter, 2, 8));
    bend.Bend = std::make_unique<cEffet_Bend>();
    bend.Bend->Type = cvBend;
    cEffets_Note& release = Effects(*Note(2, dcQuarter, 2, 9));
    release.Bend = std::make_unique<cEffet_Bend>();
    release.Bend->Type = cvBendRelease;
    Note(3, dcHalf, 1, 5);
    BeatEffects(BeatAt(3, 1, 1)).TapSlapPop = tsTapping;
    Note(3, dcHalf, 6, 3);
    BeatEffects(BeatAt(3, 1, 2)).TapSlapPop = tsSlap;
    const std::string written = Export();

    std::vector<TAsciiBar> bars;
    TAsciiTabFault fault;
    ASSERT_TRUE(ReadAsciiTab(written, 6, bars, fault)) << written;
    ASSERT_EQ(bars.size(), 3U) << written;
    struct Seen
    {
        int String;
        int Fret;
        bool Dead;
        char Letter;
        bool operator==(const Seen&) const = default;
    };
    auto notes = [&](int bar, int beat) {
        std::vector<Seen> seen;
        for (const TAsciiNote& n : bars[std::size_t(bar)].Beats.at(std::size_t(beat)).Notes) {
            seen.push_back({n.String, n.Fret, n.Dead, n.Letter});
        }
        return seen;
    };
    EXPECT_EQ(notes(0, 0), (std::vector<Seen>{{1, 5, false, 'h'}}));
    EXPECT_EQ(notes(0, 1), (std::vector<Seen>{{1, 7, false, 'p'}}));
    EXPECT_EQ(notes(0, 2), (std::vector<Seen>{{1, 5, false, '~'}}));
    EXPECT_EQ(notes(0, 3), (std::vector<Seen>{{2, 0, true, 0}}));
    EXPECT_EQ(notes(1, 0), (std::vector<Seen>{{3, 7, false, '/'}}));
    EXPECT_EQ(notes(1, 1), (std::vector<Seen>{{3, 9, false, '\\'}}));
    EXPECT_EQ(notes(1, 3), (std::vector<Seen>{{2, 8, false, 'b'}}));
    EXPECT_EQ(notes(1, 4), (std::vector<Seen>{{2, 9, false, 'r'}}));
    EXPECT_EQ(bars[2].Beats.at(0).TapSlapPop, 1);
    EXPECT_EQ(bars[2].Beats.at(1).TapSlapPop, 2);

    ASSERT_TRUE(FillTrackFromAsciiTab(Score(), *Score().Tracks[1], bars, admVariable, 4));
    EXPECT_EQ(Export(), written);
}

} // namespace
