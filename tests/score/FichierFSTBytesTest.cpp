// Score and clipboard files laid out here byte by byte from the record layouts, read into a known model;
// and small models written to exactly the bytes of those layouts. A change made alike in the writer and
// the reader (two flag bits swapped, two fields in the other order) passes a round trip but not these.
#include "FichierFSTFixture.h"
#include "ScoreFileImage.h"
#include "score/uFichierFST.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

// The same guitar track in the model.
void SetGuitarTrack(cPiste& track, std::string_view name)
{
    track.Name = name;
    track.Drum = 0;
    track.TwelveString = 0;
    track.Banjo5 = 0;
    track.StringCount = 6;
    track.Tuning = {0, 64, 59, 55, 50, 45, 40, -1};
    track.Port = 1;
    track.Channel = 1;
    track.EffectChannel = 2;
    track.FretCount = 24;
    track.Capo = 0;
    track.Colour = 255;
}

std::vector<int> PointsOf(const cEffet_Bend& curve)
{
    std::vector<int> points;
    for (const cEffet_Forme* p = curve.FirstPoint; p; p = p->Next) {
        points.insert(points.end(), {p->Position, p->Value, p->Vibrato});
    }
    return points;
}

class FichierFSTBytes : public FichierFSTFixture
{
protected:
    // Reads the image into a fresh score; fails the test when the reader refuses it.
    cPartition& Read(const Bytes& file)
    {
        Loaded = std::make_unique<cPartition>();
        Loaded->Reset();
        Chords.clear();
        EXPECT_EQ(ReadScoreFile(*Loaded, file.Data, Chords), "");
        return *Loaded;
    }

    // The score read goes before the fixture counts the notes and beats left in use.
    void TearDown() override
    {
        Loaded.reset();
        FichierFSTFixture::TearDown();
    }

    std::unique_ptr<cPartition> Loaded;
    std::vector<ChordRecord> Chords;
};

TEST_F(FichierFSTBytes, Version406FileReadsFieldByField)
{
    Bytes file;
    file.Short("FICHIER FRETSCRIPT v4.06", VersionBlock);
    // Information block.
    file.Counted("Chanson \xE9"); // title
    for (int i = 0; i < 7; ++i) {
        file.Counted(""); // subtitle .. instructions
    }
    file.I32(1).Counted("n1"); // one notice line
    file.U8(1);                // triplet feel on
    file.I32(1);               // lyrics track
    file.I32(2).Text("la");    // lyric line 1: start bar, text
    for (int line = 2; line <= 5; ++line) {
        file.I32(1).Text("");
    }
    file.I32(132); // tempo
    file.I32(-2);  // key: two flats
    file.U8(5);    // reserved byte
    NewScoreChannels(file, 0, 0);
    file.I32(30).U8(10).U8(3).U8(1).U8(2).U8(3).U8(4).U8(5).U8(6); // port 1 channel 2
    NewScoreChannels(file, 2, 63);
    file.I32(2); // bars
    file.I32(1); // tracks
    // Bar 1: bits 0 numerator, 1 denominator, 2 repeat start, 6 key.
    file.U8(0x47).U8(3).U8(4).U8(-2).U8(1); // 3/4, key -2 minor
    // Bar 2: bits 3 repeat end, 4 alternate ending, 5 marker, 7 double bar.
    file.U8(0xB8).U8(2).U8(1).Counted("Coda").I32(0x0000FF);
    // Track.
    file.U8(0x02); // flags: twelve-string
    file.Short("Guitare", TrackNameField);
    file.I32(6);
    for (int pitch : {64, 59, 55, 50, 45, 40, -1}) {
        file.I32(pitch);
    }
    file.I32(2).I32(3).I32(4);         // port, channel, effect channel
    file.I32(22).I32(3).I32(0x123456); // frets, capo, colour
    // Cell bar 1: two beats.
    file.I32(2);
    // Beat 1: bits 0 dotted, 1 chord, 2 text, 3 beat effects.
    file.U8(0x0F).U8(0);          // flags, quarter
    file.U8(1);                   // chord block, full record:
    file.U8(0).U8(1).U8(2).U8(3); // flats, reserved bytes
    file.U8(2).U8(3).U8(1);       // root D, chord type 3, extension ninth
    file.I32(4).I32(2).U8(1);     // bass, extension alteration raised, add
    file.Short("Dm9", ChordNameField);
    file.U8(7).U8(8);       // reserved bytes
    file.U8(1).U8(2).U8(0); // fifth, ninth, eleventh alterations
    file.I32(5);            // base fret
    for (int fret : {5, 6, 7, 7, 5, -1, -1}) {
        file.I32(fret); // strings 1..7
    }
    file.U8(1);                                         // barre count
    file.U8(5).U8(0).U8(0).U8(0).U8(0);                 // barre frets
    file.U8(1).U8(0).U8(0).U8(0).U8(0);                 // first strings
    file.U8(5).U8(0).U8(0).U8(0).U8(0);                 // last strings
    file.U8(0).U8(1).U8(0).U8(0).U8(0).U8(1).U8(1);     // omitted degrees 1 3 5 7 9 11 13
    file.U8(0);                                         // unused
    file.U8(1).U8(2).U8(3).U8(4).U8(1).U8(255).U8(254); // fingers of strings 1..7
    file.U8(1);                                         // show fingering
    file.Counted("Intro");                              // text
    // Beat effects: bits 4 fade in, 5 tap/slap/pop, 6 stroke; then bits 1 pick stroke, 2 tremolo bar.
    file.U8(0x70).U8(0x06);
    file.U8(2);                // slap
    file.U8(6).I32(50).I32(3); // tremolo bar: type, value, points
    file.I32(0).I32(0).U8(0).I32(30).I32(-50).U8(1).I32(60).I32(0).U8(0);
    file.U8(3).U8(0); // stroke down, stroke up speeds
    file.U8(2);       // pick stroke down
    file.U8(0x50);    // strings 1 and 3
    // Note on string 1: bits 1 dotted (as its beat), 2 ghost, 3 effects, 4 dynamic, 5 kind, 6 accent,
    // 7 fingers.
    file.U8(0xFE).U8(1).U8(8).U8(5).U8(2).U8(-1); // normal, fff, fret 5, left finger 2, no right
    // Note effects: bits 1 hammer-on, 3 let ring; then 0 staccato, 1 palm mute, 3 slide, 4 harmonic,
    // 6 vibrato.
    file.U8(0x0A).U8(0x5B);
    file.U8(-2).U8(3); // slide type -2, tapped harmonic
    // Note on string 3: bits 0 own duration, 1 dotted, 5 kind.
    file.U8(0x23).U8(2).U8(1).U8(3).U8(7); // tied, eighth triplet, fret 7
    // Beat 2: bits 5 tuplet, 6 status.
    file.U8(0x60).U8(2).U8(1).I32(3).U8(0); // rest, eighth, triplet, no strings
    // Cell bar 2: no beat record.
    file.I32(0);
    // Chord table: one name-and-frets record with seven frets.
    file.I32(1).U8(0).Counted("X").I32(2);
    for (int fret : {2, 3, 4, -1, -1, 0, 5}) {
        file.I32(fret);
    }

    const cPartition& score = Read(file);
    const cInformations& info = *score.Informations;
    EXPECT_EQ(info.Title, "Chanson é");
    EXPECT_EQ(info.SubTitle, "");
    EXPECT_EQ(info.Notice, std::vector<std::string>{"n1"});
    EXPECT_EQ(info.TripletFeel, 1);
    EXPECT_EQ(info.LyricsTrack, 1);
    EXPECT_EQ(info.Lyrics[0].StartBar, 2);
    EXPECT_EQ(info.Lyrics[0].Text, "la");
    EXPECT_EQ(info.Lyrics[4].StartBar, 1);
    EXPECT_EQ(score.Tempo, 132);
    EXPECT_EQ(score.Key, -2);
    EXPECT_EQ(score.Reserved, 5);
    const TChannelEntry& entry = score.Channels[0][1];
    EXPECT_EQ(entry.Instrument, 30);
    EXPECT_EQ(entry.Volume, 10);
    EXPECT_EQ(entry.Pan, 3);
    EXPECT_EQ(entry.Chorus, 1);
    EXPECT_EQ(entry.Reverb, 2);
    EXPECT_EQ(entry.Phaser, 3);
    EXPECT_EQ(entry.Tremolo, 4);
    EXPECT_EQ(entry.Reserved, (std::array<uint8_t, 2>{5, 6}));
    EXPECT_EQ(score.Channels[3][9].Instrument, 0);
    EXPECT_EQ(score.Channels[3][15].Volume, 13);

    ASSERT_EQ(score.BarCount, 2);
    ASSERT_EQ(score.TrackCount, 1);
    const cMesure& bar1 = *score.Bars[1];
    EXPECT_EQ(bar1.Numerator, 3);
    EXPECT_EQ(bar1.Denominator, 4);
    EXPECT_EQ(bar1.RepeatStart, 1);
    EXPECT_EQ(bar1.RepeatEnd, 0);
    EXPECT_EQ(bar1.Key, -2);
    EXPECT_EQ(bar1.KeyMode, 1);
    EXPECT_EQ(bar1.DoubleBar, 0);
    EXPECT_EQ(bar1.Marker, nullptr);
    const cMesure& bar2 = *score.Bars[2];
    EXPECT_EQ(bar2.Numerator, 3);
    EXPECT_EQ(bar2.Denominator, 4);
    EXPECT_EQ(bar2.RepeatStart, 0);
    EXPECT_EQ(bar2.RepeatEnd, 2);
    EXPECT_EQ(bar2.AlternateEnding, 1);
    EXPECT_EQ(bar2.Key, -2);
    EXPECT_EQ(bar2.KeyMode, 1);
    EXPECT_EQ(bar2.DoubleBar, 1);
    ASSERT_NE(bar2.Marker, nullptr);
    EXPECT_EQ(bar2.Marker->Name, "Coda");
    EXPECT_EQ(bar2.Marker->Colour, 0x0000FF);
    EXPECT_EQ(score.MarkerCount, 1);

    const cPiste& track = *score.Tracks[1];
    EXPECT_EQ(track.Drum, 0);
    EXPECT_EQ(track.TwelveString, 1);
    EXPECT_EQ(track.Banjo5, 0);
    EXPECT_EQ(track.Name, "Guitare");
    EXPECT_EQ(track.StringCount, 6);
    EXPECT_EQ(track.Tuning, (std::array<int, 8>{0, 64, 59, 55, 50, 45, 40, -1}));
    EXPECT_EQ(track.Port, 2);
    EXPECT_EQ(track.Channel, 3);
    EXPECT_EQ(track.EffectChannel, 4);
    EXPECT_EQ(track.FretCount, 22);
    EXPECT_EQ(track.Capo, 3);
    EXPECT_EQ(track.Colour, 0x123456);

    const cMesurePiste& cell = *score.CellAt(1, 1);
    ASSERT_EQ(cell.BeatCount, 2);
    const cAccord& beat = *cell.Beats[1];
    EXPECT_EQ(beat.Status, 1);
    EXPECT_EQ(beat.Duration, 0);
    EXPECT_EQ(beat.Dotted, 1);
    EXPECT_EQ(beat.Tuplet, 1);
    EXPECT_EQ(beat.Ticks, 720); // a dotted quarter
    ASSERT_NE(beat.Text(), nullptr);
    EXPECT_EQ(beat.Text()->Text, "Intro");
    ASSERT_NE(beat.Diagram(), nullptr);
    const ChordRecord chord{.Sharps = 0,
                            .Reserved1 = {1, 2, 3},
                            .Root = 2,
                            .ChordType = 3,
                            .Extension = 1,
                            .Bass = 4,
                            .ExtensionAlteration = 2,
                            .Add = 1,
                            .Name = "Dm9",
                            .Reserved2 = {7, 8},
                            .FifthAlteration = 1,
                            .NinthAlteration = 2,
                            .BaseFret = 5,
                            .Frets = {0, 5, 6, 7, 7, 5, -1, -1},
                            .BarreCount = 1,
                            .BarreFret = {0, 5, 0, 0, 0, 0},
                            .BarreFirstString = {0, 1, 0, 0, 0, 0},
                            .BarreLastString = {0, 5, 0, 0, 0, 0},
                            .Omitted = {0, 1, 0, 0, 0, 1, 1},
                            .Fingers = {0, 1, 2, 3, 4, 1, 255, 254},
                            .ShowFingering = 1};
    EXPECT_TRUE(beat.Diagram()->Chord == chord);
    ASSERT_NE(beat.Effects(), nullptr);
    const cEffets_Accord& fx = *beat.Effects();
    EXPECT_EQ(fx.FadeIn, 1);
    EXPECT_EQ(fx.WideVibrato, 0);
    EXPECT_EQ(fx.TapSlapPop, 2);
    EXPECT_EQ(fx.StrokeDown, 3);
    EXPECT_EQ(fx.StrokeUp, 0);
    EXPECT_EQ(fx.Rasgueado, 0);
    EXPECT_EQ(fx.PickStroke, 2);
    ASSERT_NE(fx.TremoloBar, nullptr);
    EXPECT_EQ(fx.TremoloBar->Type, 6);
    EXPECT_EQ(fx.TremoloBar->Value, 50);
    EXPECT_EQ(PointsOf(*fx.TremoloBar), (std::vector<int>{0, 0, 0, 30, -50, 1, 60, 0, 0}));
    EXPECT_EQ(beat.MixEvent(), nullptr);

    const cNote& first = *beat.Strings[1];
    EXPECT_EQ(first.Kind, 1);
    EXPECT_EQ(first.Fret, 5);
    EXPECT_EQ(first.Dynamic, 8);
    EXPECT_EQ(first.Ghost, 1);
    EXPECT_EQ(first.Accent, 1);
    EXPECT_EQ(first.LeftFinger, 2);
    EXPECT_EQ(first.RightFinger, -1);
    EXPECT_EQ(first.OwnDuration, 0);
    EXPECT_EQ(first.Duration, 0); // the beat's duration
    EXPECT_EQ(first.Dotted, 1);
    EXPECT_EQ(first.Ticks, 720);
    ASSERT_NE(first.Effects, nullptr);
    const cEffets_Note& nfx = *first.Effects;
    EXPECT_EQ(nfx.HammerOn, 1);
    EXPECT_EQ(nfx.LetRing, 1);
    EXPECT_EQ(nfx.Staccato, 1);
    EXPECT_EQ(nfx.PalmMute, 1);
    EXPECT_EQ(nfx.Slide, -2);
    EXPECT_EQ(nfx.Harmonic, 3);
    EXPECT_EQ(nfx.Vibrato, 1);
    EXPECT_EQ(nfx.TremoloPicking, 0);
    EXPECT_EQ(nfx.TrillFret, -1);
    EXPECT_EQ(nfx.Bend, nullptr);
    EXPECT_EQ(nfx.GraceNote, nullptr);
    EXPECT_EQ(beat.Strings[2], nullptr); // a string the file gives no note costs none
    const cNote& third = *beat.Strings[3];
    EXPECT_EQ(third.Kind, 2);
    EXPECT_EQ(third.Fret, 7);
    EXPECT_EQ(third.OwnDuration, 1);
    EXPECT_EQ(third.Duration, 1);
    EXPECT_EQ(third.Tuplet, 3);
    EXPECT_EQ(third.Dotted, 1);
    EXPECT_EQ(third.Ticks, 240); // a dotted eighth in a triplet
    EXPECT_EQ(third.Dynamic, 6);
    EXPECT_EQ(third.Ghost, 0);
    EXPECT_EQ(third.LeftFinger, -1);
    EXPECT_EQ(third.Effects, nullptr);

    const cAccord& rest = *cell.Beats[2];
    EXPECT_EQ(rest.Status, 2);
    EXPECT_EQ(rest.Duration, 1);
    EXPECT_EQ(rest.Tuplet, 3);
    EXPECT_EQ(rest.Dotted, 0);
    EXPECT_EQ(rest.Effects(), nullptr);
    EXPECT_EQ(score.CellAt(2, 1)->BeatCount, 1);

    ASSERT_EQ(Chords.size(), 1U);
    EXPECT_EQ(Chords[0].Name, "X");
    EXPECT_EQ(Chords[0].Root, 12);
    EXPECT_EQ(Chords[0].BaseFret, 2);
    EXPECT_EQ(Chords[0].Frets, (std::array<int32_t, 8>{0, 2, 3, 4, -1, -1, 0, 5}));
}

TEST_F(FichierFSTBytes, Version400FileKeepsBeatSummaryOffTheNotesAndReadsSixChordFrets)
{
    Bytes file;
    file.Short("FICHIER FRETSCRIPT v4.00", VersionBlock);
    EmptyInformation(file, Version400);
    file.I32(90).I32(1).U8(0); // tempo, key, reserved byte
    NewScoreChannels(file, 0, 63);
    file.I32(1).I32(1);                    // bars, tracks
    file.U8(0x43).U8(4).U8(4).U8(1).U8(0); // bar 1: 4/4, key 1 major
    GuitarTrack(file, "Gtr");
    file.I32(1); // beats
    // Beat: bit 3 beat effects; quarter.
    file.U8(0x08).U8(0);
    // Beat effects: bits 0 vibrato, 1 wide vibrato, 2 natural harmonic; then bit 0 rasgueado.
    file.U8(0x07).U8(0x01);
    file.U8(0x40); // string 1
    // Note: bits 5 kind, 7 fingers.
    file.U8(0xA0).U8(1).U8(0).U8(-1).U8(3); // normal, open, no left finger, right finger 3
    // Chord table: name-and-frets with six frets, the last thing in the file.
    file.I32(1).U8(0).Counted("Y").I32(1);
    for (int fret : {0, 2, 2, 1, 0, 0}) {
        file.I32(fret);
    }

    const cPartition& score = Read(file);
    EXPECT_EQ(score.Tempo, 90);
    EXPECT_EQ(score.Bars[1]->Key, 1);
    EXPECT_EQ(score.Tracks[1]->Name, "Gtr");
    const cAccord& beat = *score.CellAt(1, 1)->FirstBeat;
    ASSERT_NE(beat.Effects(), nullptr);
    EXPECT_EQ(beat.Effects()->WideVibrato, 1);
    EXPECT_EQ(beat.Effects()->Rasgueado, 1);
    EXPECT_EQ(beat.Effects()->VibratoSummary, 0);
    EXPECT_EQ(beat.Effects()->NaturalHarmonic, 0);
    const cNote& note = *beat.Strings[1];
    EXPECT_EQ(note.Kind, 1);
    EXPECT_EQ(note.Fret, 0);
    EXPECT_EQ(note.LeftFinger, -1);
    EXPECT_EQ(note.RightFinger, 3);
    EXPECT_EQ(note.Accent, 0);
    EXPECT_EQ(note.Effects, nullptr); // from 4.00 the notes carry their own harmonics and vibrato
    ASSERT_EQ(Chords.size(), 1U);
    EXPECT_EQ(Chords[0].Name, "Y");
    EXPECT_EQ(Chords[0].Frets, (std::array<int32_t, 8>{0, 0, 2, 2, 1, 0, 0, -1}));
}

TEST_F(FichierFSTBytes, Version300FileReadsItsOwnLayout)
{
    Bytes file;
    file.Short("FICHIER FRETSCRIPT v3.00", VersionBlock);
    EmptyInformation(file, Version300);
    file.I32(100).I32(3); // tempo, key; no reserved byte
    NewScoreChannels(file, 0, 63);
    file.I32(2).I32(1);        // bars, tracks
    file.U8(0x03).U8(4).U8(4); // bar 1: 4/4, no key of its own
    file.U8(0x04);             // bar 2: repeat start
    GuitarTrack(file, "Gtr");
    // Cell bar 1: a beat with a chord and beat effects.
    file.I32(1);
    file.U8(0x0A).U8(1);       // flags: bits 1 chord, 3 beat effects; eighth
    file.U8(1);                // chord block, version-3.00 record:
    file.U8(1).Zeros(3);       // sharps, reserved bytes
    file.I32(9).I32(1).I32(0); // root A, chord type 1, no extension
    file.I32(9).I32(0).U8(0);  // bass, extension alteration, add
    file.Short("Am", ChordNameField);
    file.Zeros(2);             // reserved bytes
    file.I32(0).I32(0).I32(0); // fifth, ninth, eleventh alterations
    file.I32(1);               // base fret
    for (int fret : {0, 1, 2, 2, 0, -1}) {
        file.I32(fret); // strings 1..6
    }
    file.I32(2);                                          // barre count
    file.I32(1).I32(3);                                   // barre frets
    file.I32(1).I32(1);                                   // first strings
    file.I32(6).I32(3);                                   // last strings
    file.U8(0).U8(0).U8(0).U8(1).U8(1).U8(1).U8(1).U8(0); // omitted degrees, unused
    // Beat effects, one flags byte: bits 0 vibrato, 2 natural and 3 artificial harmonic, 5 tap or bar.
    file.U8(0x2D).U8(0).I32(40); // no tap, tremolo bar of 40
    file.U8(0x20);               // string 2
    file.U8(0x28).U8(1).U8(3);   // note: bits 3 effects, 5 kind; normal, fret 3
    file.U8(0x04);               // note effects, one flags byte: bit 2 slide
    // Cell bar 2: pop without a tremolo bar, natural harmonic.
    file.I32(1);
    file.U8(0x08).U8(0);
    file.U8(0x24).U8(3).I32(0);
    file.U8(0x40);
    file.U8(0x20).U8(1).U8(12);
    // Chord table: a name alone (base fret 0).
    file.I32(1).U8(0).Counted("Z").I32(0);

    const cPartition& score = Read(file);
    EXPECT_EQ(score.Tempo, 100);
    EXPECT_EQ(score.Reserved, 0);
    EXPECT_EQ(score.Bars[1]->Key, 3); // from the header
    EXPECT_EQ(score.Bars[1]->KeyMode, 0);
    EXPECT_EQ(score.Bars[2]->Key, 3);
    EXPECT_EQ(score.Bars[2]->RepeatStart, 1);
    EXPECT_EQ(score.Informations->LyricsTrack, 0);

    const cAccord& beat = *score.CellAt(1, 1)->FirstBeat;
    EXPECT_EQ(beat.Duration, 1);
    ASSERT_NE(beat.Diagram(), nullptr);
    const ChordRecord chord{.Root = 9,
                            .ChordType = 1,
                            .Bass = 9,
                            .Name = "Am",
                            .Frets = {0, 0, 1, 2, 2, 0, -1, -1},
                            .BarreCount = 2,
                            .BarreFret = {0, 1, 3, 0, 0, 0},
                            .BarreFirstString = {0, 1, 1, 0, 0, 0},
                            .BarreLastString = {0, 6, 3, 0, 0, 0},
                            .Omitted = {0, 0, 0, 1, 1, 1, 1}};
    EXPECT_TRUE(beat.Diagram()->Chord == chord);
    ASSERT_NE(beat.Effects(), nullptr);
    EXPECT_EQ(beat.Effects()->TapSlapPop, 0);
    EXPECT_EQ(beat.Effects()->Rasgueado, 0);
    ASSERT_NE(beat.Effects()->TremoloBar, nullptr);
    EXPECT_EQ(beat.Effects()->TremoloBar->Type, 6);
    EXPECT_EQ(beat.Effects()->TremoloBar->Value, 40);
    EXPECT_EQ(PointsOf(*beat.Effects()->TremoloBar), (std::vector<int>{0, 0, 0, 30, -40, 0, 60, 0, 0}));
    const cNote& note = *beat.Strings[2];
    EXPECT_EQ(note.Fret, 3);
    ASSERT_NE(note.Effects, nullptr);
    EXPECT_EQ(note.Effects->Slide, 1);
    EXPECT_EQ(note.Effects->Harmonic, 22); // artificial wins over natural
    EXPECT_EQ(note.Effects->Vibrato, 1);

    const cAccord& pop = *score.CellAt(2, 1)->FirstBeat;
    ASSERT_NE(pop.Effects(), nullptr);
    EXPECT_EQ(pop.Effects()->TapSlapPop, 3);
    EXPECT_EQ(pop.Effects()->TremoloBar, nullptr);
    ASSERT_NE(pop.Strings[1]->Effects, nullptr);
    EXPECT_EQ(pop.Strings[1]->Effects->Harmonic, 1);
    EXPECT_EQ(pop.Strings[1]->Effects->Vibrato, 0);

    ASSERT_EQ(Chords.size(), 1U);
    EXPECT_EQ(Chords[0].Name, "Z");
    // A name alone keeps the base fret and frets of a new chord record.
    EXPECT_EQ(Chords[0].BaseFret, 1);
    EXPECT_EQ(Chords[0].Frets, (std::array<int32_t, 8>{0, -1, -1, -1, -1, -1, -1, -1}));
}

// A clipboard image: its header, the bounds, and a body at 4.06 of two bars of one guitar track.
Bytes ClipboardImage(std::string_view header)
{
    Bytes file;
    file.Short(header, VersionBlock);
    file.I32(1).I32(2).I32(1).I32(1); // first bar, last bar, first track, last track
    EmptyInformation(file, Version406);
    file.I32(120).I32(0).U8(0); // tempo, key, reserved byte
    NewScoreChannels(file, 0, 63);
    file.I32(2).I32(1);                    // bars, tracks
    file.U8(0x43).U8(4).U8(4).U8(0).U8(0); // bar 1: 4/4, C major
    file.U8(0x00);                         // bar 2: as bar 1
    GuitarTrack(file, "Gtr");
    file.I32(1).U8(0x00).U8(0).U8(0x02); // bar 1: one quarter beat, string 6
    file.U8(0x20).U8(1).U8(3);           // normal note, fret 3
    file.I32(0);                         // bar 2: no beat record
    return file;
}

TEST_F(FichierFSTBytes, ClipboardFileReadsBoundsAndBody)
{
    cPartition clipboard;
    clipboard.Reset();
    ASSERT_TRUE(ReadClipboardBytes(clipboard, ClipboardImage("CLIPBOARD FRETSCRIPT 4.1.0").Data));
    EXPECT_EQ(clipboard.ClipFirstBar, 1);
    EXPECT_EQ(clipboard.ClipLastBar, 2);
    EXPECT_EQ(clipboard.ClipFirstTrack, 1);
    EXPECT_EQ(clipboard.ClipLastTrack, 1);
    ASSERT_EQ(clipboard.BarCount, 2);
    const cNote& note = clipboard.CellAt(1, 1)->FirstBeat->NoteAt(6);
    EXPECT_EQ(note.Kind, 1);
    EXPECT_EQ(note.Fret, 3);

    cPartition other;
    other.Reset();
    EXPECT_FALSE(ReadClipboardBytes(other, ClipboardImage("CLIPBOARD FRETSCRIPT 4.1.1").Data));
}

// The score as a new score has it, with the information block, tempo and track set here.
cPartition& PlainScore(cPartition& score, int tempo)
{
    *score.Informations = cInformations{};
    score.Tempo = tempo;
    score.Reserved = 0;
    SetGuitarTrack(*score.Tracks[1], "Gtr");
    return score;
}

// A cell's beat reset for the guitar, of the duration given and played or empty.
cAccord& NewBeat(cMesurePiste& cell, cAccord* after, int duration, int status)
{
    cAccord* beat = after || !cell.FirstBeat ? cell.InsertBeatAfter(after) : cell.FirstBeat;
    cell.ResetBeat(beat, 6);
    beat->Duration = static_cast<int8_t>(duration);
    beat->Dotted = 0;
    beat->Tuplet = 1;
    beat->Status = static_cast<uint8_t>(status);
    return *beat;
}

cNote& PlainNote(cAccord& beat, int string, int fret)
{
    cNote& note = *Play(beat, string, fret);
    note.Dynamic = 6;
    note.LeftFinger = -1;
    note.RightFinger = -1;
    return note;
}

TEST_F(FichierFSTBytes, Version406WriterLaysOutEveryField)
{
    cPartition& score = PlainScore(Score(), 120);
    score.Informations->Title = "Été";
    cMesurePiste& cell = *score.CellAt(1, 1);
    // Beat 1: its own effects outweigh the notes' summary.
    cAccord& first = NewBeat(cell, nullptr, 0, 1);
    cEffets_Accord& fx = BeatEffects(first);
    fx.WideVibrato = 1;
    fx.TapSlapPop = 1;
    fx.PickStroke = 1;
    cEffets_Note& nfx = NoteEffects(PlainNote(first, 2, 5));
    nfx.PalmMute = 1;
    nfx.TremoloPicking = 2;
    nfx.Harmonic = 2;
    nfx.TrillFret = 7;
    nfx.TrillPeriod = 1;
    // Beat 2: no effects of its own, so its record carries the notes' summary.
    cAccord& second = NewBeat(cell, &first, 0, 1);
    NoteEffects(PlainNote(second, 1, 12)).Harmonic = 1;
    // A final empty beat, which the file leaves out.
    NewBeat(cell, &second, 0, 0);

    Bytes expected;
    expected.Short("FICHIER FRETSCRIPT v4.06", VersionBlock);
    OneGuitarBarHead(expected, "\xC9t\xE9", "Gtr");
    expected.I32(2); // beats
    // Beat 1: bit 3 beat effects; quarter.
    expected.U8(0x08).U8(0);
    expected.U8(0x22).U8(0x02);    // bits 1 wide vibrato, 5 tap/slap/pop; then bit 1 pick stroke
    expected.U8(1).U8(1);          // tapping, pick stroke up
    expected.U8(0x20);             // string 2
    expected.U8(0x28).U8(1).U8(5); // note: bits 3 effects, 5 kind; normal, fret 5
    // Note effects: none in the first byte; bits 1 palm mute, 2 tremolo picking, 4 harmonic, 5 trill.
    expected.U8(0x00).U8(0x36);
    expected.U8(2).U8(2).U8(7).U8(1); // tremolo picking, harmonic, trill fret, trill period
    // Beat 2: the summary record, bit 2 natural harmonic.
    expected.U8(0x08).U8(0).U8(0x04).U8(0x00);
    expected.U8(0x40);                                      // string 1
    expected.U8(0x28).U8(1).U8(12).U8(0x00).U8(0x10).U8(1); // harmonic 1
    expected.I32(0);                                        // chord table
    ExpectSameBytes(ScoreFileBytes(score, Version406), expected);
    // The summary went into the file only.
    EXPECT_EQ(second.Effects(), nullptr);
}

TEST_F(FichierFSTBytes, Version300ExportLeavesOutWhatItCannotCarry)
{
    cPartition& score = PlainScore(Score(), 100);
    score.Bars[1]->Key = 2;
    cMesure& bar2 = *score.InsertBarAfter(score.LastBar());
    score.InitBarHeader(&bar2);
    bar2.Key = -1;
    bar2.KeyMode = 1;
    bar2.DoubleBar = 1;
    NewBeat(*score.CellAt(2, 1), nullptr, 0, 0);

    cMesurePiste& cell = *score.CellAt(1, 1);
    cAccord& chordBeat = NewBeat(cell, nullptr, 1, 1);
    const ChordRecord chord{.Sharps = 0,
                            .Reserved1 = {1, 2, 3},
                            .Root = 9,
                            .ChordType = 1,
                            .Extension = 2,
                            .Bass = 9,
                            .ExtensionAlteration = 1,
                            .Add = 1,
                            .Name = "Am11",
                            .Reserved2 = {4, 5},
                            .FifthAlteration = 0xFF,
                            .NinthAlteration = 1,
                            .EleventhAlteration = 2,
                            .Frets = {0, 0, 1, 2, 2, 0, -1, 3},
                            .BarreCount = 3,
                            .BarreFret = {0, 1, 3, 5, 0, 0},
                            .BarreFirstString = {0, 1, 2, 3, 0, 0},
                            .BarreLastString = {0, 6, 4, 5, 0, 0},
                            .Omitted = {0, 0, 1, 0, 0, 0, 1},
                            .Unused = 9,
                            .Fingers = {0, 1, 2, 3, 4, 1, 255, 2},
                            .ShowFingering = 1};
    chordBeat.Diagram() = std::make_unique<cDiagramme>(cDiagramme{chord});
    auto bar = std::make_unique<cEffet_Bend>();
    bar->Type = 7;
    bar->Value = 40;
    bar->AppendPoint(bar->AppendPoint(nullptr, 0, -40, 0), 60, 0, 0);
    BeatEffects(chordBeat).TremoloBar = std::move(bar);
    cAccord& noteBeat = NewBeat(cell, &chordBeat, 0, 1);
    cNote& note = PlainNote(noteBeat, 1, 7);
    note.Accent = 1;
    note.LeftFinger = 1;
    cEffets_Note& nfx = NoteEffects(note);
    nfx.Harmonic = 17;
    nfx.Vibrato = 1;
    nfx.Staccato = 1;
    nfx.Slide = 2;
    ChordRecord unnamed;
    unnamed.Name = "X?";
    unnamed.BaseFret = 5;
    unnamed.Frets = {0, 5, 7, 7, -1, -1, -1, 4};
    ChordTable = {unnamed};

    Bytes expected;
    expected.Short("FICHIER FRETSCRIPT v3.00", VersionBlock);
    EmptyInformation(expected, Version300);
    expected.I32(100).I32(2); // tempo, key of bar 1; no reserved byte
    NewScoreChannels(expected, 0, 63);
    expected.I32(2).I32(1);        // bars, tracks
    expected.U8(0x03).U8(4).U8(4); // bar 1: 4/4 and no key record
    expected.U8(0x00);             // bar 2: no key change nor double bar at 3.00
    GuitarTrack(expected, "Gtr");
    expected.I32(2);                  // bar 1: beats
    expected.U8(0x0A).U8(1);          // bits 1 chord, 3 beat effects; eighth
    expected.U8(1);                   // chord block, version-3.00 record:
    expected.U8(0).U8(1).U8(2).U8(3); // flats, reserved bytes
    expected.I32(9).I32(1).I32(2);    // root, chord type, extension
    expected.I32(9).I32(1).U8(1);     // bass, extension alteration, add
    expected.Short("Am11", ChordNameField);
    expected.U8(4).U8(5);           // reserved bytes
    expected.I32(-1).I32(1).I32(2); // fifth (sign-extended), ninth, eleventh alterations
    expected.I32(1);                // base fret
    for (int fret : {0, 1, 2, 2, 0, -1}) {
        expected.I32(fret); // strings 1..6; string 7 is dropped
    }
    expected.I32(2);                                          // barre count cut to 2
    expected.I32(1).I32(3);                                   // barre frets
    expected.I32(1).I32(2);                                   // first strings
    expected.I32(6).I32(4);                                   // last strings
    expected.U8(0).U8(0).U8(1).U8(0).U8(0).U8(0).U8(1).U8(9); // omitted degrees, unused byte
    // Beat effects, one flags byte: bit 5 for the tremolo bar, then no tap and the bar's value.
    expected.U8(0x20).U8(0).I32(40);
    expected.U8(0x00); // no strings
    // Beat 2: the notes' summary, bits 0 vibrato and 3 artificial harmonic.
    expected.U8(0x08).U8(0).U8(0x09);
    expected.U8(0x40);
    expected.U8(0x28).U8(1).U8(7);              // note: no accent nor finger bits at 3.00; normal, fret 7
    expected.U8(0x04);                          // note effects, one flags byte: bit 2 slide
    expected.I32(1).U8(0x40).U8(0).U8(0).U8(0); // bar 2: one empty quarter beat
    // Chord table: the unnamed chord by name and six frets.
    expected.I32(1).U8(0).Counted("X?").I32(5);
    for (int fret : {5, 7, 7, -1, -1, -1}) {
        expected.I32(fret);
    }
    ExpectSameBytes(ScoreFileBytes(score, Version300), expected);
}

// A file of one bar of one guitar track at 3.00, 4.00 or 4.06, up to its one cell's beat count.
Bytes OneCellHead(int beatCount, int version)
{
    Bytes file;
    if (version == Version300) {
        file.Short("FICHIER FRETSCRIPT v3.00", VersionBlock);
        EmptyInformation(file, version);
        file.I32(120).I32(0); // tempo, key
        NewScoreChannels(file, 0, 63);
        file.I32(1).I32(1);        // bars, tracks
        file.U8(0x03).U8(4).U8(4); // bar 1: 4/4
    } else {
        file.Short(version == Version400 ? "FICHIER FRETSCRIPT v4.00" : "FICHIER FRETSCRIPT v4.06",
                   VersionBlock);
        EmptyInformation(file, version);
        file.I32(120).I32(0).U8(0); // tempo, key, reserved byte
        NewScoreChannels(file, 0, 63);
        file.I32(1).I32(1);                    // bars, tracks
        file.U8(0x43).U8(4).U8(4).U8(0).U8(0); // bar 1: 4/4, C major
    }
    GuitarTrack(file, "Gtr");
    file.I32(beatCount);
    return file;
}

// The one cell's beats named in order: 'N' a quarter note (fret 3 on string 6), 'E' an empty quarter
// beat.
Bytes OneCellImage(std::string_view beats, int version = Version406)
{
    Bytes file = OneCellHead(static_cast<int>(beats.size()), version);
    for (char beat : beats) {
        if (beat == 'N') {
            file.U8(0x00).U8(0).U8(0x02).U8(0x20).U8(1).U8(3); // quarter, string 6: normal, fret 3
        } else {
            file.U8(0x40).U8(0).U8(0).U8(0); // bit 6 status: empty; quarter; no strings
        }
    }
    file.I32(0); // chord table
    return file;
}

// The one cell's two beats, each an eighth of the beat's tuplet value (none when it is 1) with fret 3
// on string 6, the first note plain, the second's with a sixteenth of its own of the note's tuplet value.
Bytes TupletCellImage(int beatTuplet, int noteTuplet, int version)
{
    Bytes file = OneCellHead(2, version);
    for (const bool own : {false, true}) {
        if (beatTuplet == tuNone) {
            file.U8(0x00).U8(1); // eighth
        } else {
            file.U8(0x20).U8(1).I32(beatTuplet); // bit 5: eighth, then its tuplet
        }
        file.U8(0x02); // string 6
        if (own) {
            file.U8(0x21).U8(1).U8(2).U8(static_cast<uint8_t>(noteTuplet)).U8(3); // normal, sixteenth, fret 3
        } else {
            file.U8(0x20).U8(1).U8(3); // normal, fret 3
        }
    }
    file.I32(0); // chord table
    return file;
}

// A tuplet value of 4 or 8 on a beat or a note times the plain value and comes back as the file holds
// it, from every version into both written ones; a value no score holds reads as none.
TEST_F(FichierFSTBytes, TupletsOfFourAndEightAreWrittenBackAsTheFileHoldsThem)
{
    const struct
    {
        int Stored;
        int Kept;
        double Eighth; // the beat's ticks and the note's sixteenth, times two
    } cases[] = {
        {4, 4, 240}, {8, 8, 240}, {3, 3, 160},  {13, 13, 240 * 8 / 13.0},
        {0, 1, 240}, {2, 1, 240}, {14, 1, 240}, {255, 1, 240},
    };
    for (const auto& c : cases) {
        for (const int version : {Version406, Version400, Version300}) {
            SCOPED_TRACE(testing::Message() << c.Stored << " at " << version);
            cPartition& score = Read(TupletCellImage(c.Stored, c.Stored, version));
            cAccord& beat = *score.CellAt(1, 1)->Beats[2];
            EXPECT_EQ(beat.Tuplet, c.Kept);
            EXPECT_EQ(beat.NoteAt(6).Tuplet, c.Kept);
            EXPECT_NEAR(beat.Ticks, c.Eighth, 1e-9);
            EXPECT_NEAR(beat.NoteAt(6).Ticks, c.Eighth / 2, 1e-9);
            for (const int written : {Version406, Version300})
                ExpectSameBytes(ScoreFileBytes(score, written), TupletCellImage(c.Kept, c.Kept, written));
        }
    }
}

TEST_F(FichierFSTBytes, CellsEndingInEmptyBeatsSaveTheSameBytesEveryTime)
{
    const struct
    {
        std::string_view File;
        std::string_view Saved;
    } cases[] = {
        {"NEE", "N"}, // a save used to leave out one empty beat at a time
        {"NEEE", "N"},
        {"EEE", "E"},   // a cell keeps one beat
        {"NEN", "NEN"}, // an empty beat between notes is no entry slot
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        const std::string first = ScoreFileBytes(Read(OneCellImage(c.File)), Version406);
        ExpectSameBytes(first, OneCellImage(c.Saved));
        Bytes again;
        again.Data = first;
        ExpectSameBytes(ScoreFileBytes(Read(again), Version406), OneCellImage(c.Saved));
    }
}

TEST_F(FichierFSTBytes, NoteEffectsTheVersionCannotCarryWriteNoBlock)
{
    // A block of nothing but zero flags would be dropped when read, and the next save would differ.
    const struct
    {
        const char* Name;
        int Version;
        void (*Set)(cEffets_Note&);
    } cases[] = {
        {"no effect set", Version406, [](cEffets_Note&) {}},
        {"no effect set", Version300, [](cEffets_Note&) {}},
        {"staccato at 3.00", Version300, [](cEffets_Note& fx) { fx.Staccato = 1; }},
        {"palm mute at 3.00", Version300, [](cEffets_Note& fx) { fx.PalmMute = 1; }},
        {"trill at 3.00", Version300, [](cEffets_Note& fx) { fx.TrillFret = 5; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Name << " " << c.Version);
        cPartition& score = PlainScore(Score(), 120);
        cMesurePiste& cell = *score.CellAt(1, 1);
        cAccord& beat = NewBeat(cell, nullptr, 0, 1);
        c.Set(NoteEffects(PlainNote(beat, 6, 3)));
        ExpectSameBytes(ScoreFileBytes(score, c.Version), OneCellImage("N", c.Version));
    }
}

TEST_F(FichierFSTBytes, BeatEffectsA300ExportCannotCarryWriteNoRecord)
{
    // A record of nothing but zero flags would be dropped when read, and the next export would differ.
    const struct
    {
        const char* Name;
        void (*Set)(cEffets_Accord&);
    } cases[] = {
        {"rasgueado", [](cEffets_Accord& fx) { fx.Rasgueado = 1; }},
        {"pick stroke", [](cEffets_Accord& fx) { fx.PickStroke = 2; }},
        {"tremolo bar below 0",
         [](cEffets_Accord& fx) {
             fx.TremoloBar = std::make_unique<cEffet_Bend>();
             fx.TremoloBar->Type = 6;
             fx.TremoloBar->Value = -5;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        cPartition& score = PlainScore(Score(), 120);
        cAccord& beat = NewBeat(*score.CellAt(1, 1), nullptr, 0, 1);
        PlainNote(beat, 6, 3);
        c.Set(BeatEffects(beat));
        ExpectSameBytes(ScoreFileBytes(score, Version300), OneCellImage("N", Version300));
    }
}

} // namespace
