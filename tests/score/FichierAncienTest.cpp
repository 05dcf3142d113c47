// Score files of versions 1.00 to 2.21 laid out here byte by byte, read into the model they stand for,
// and damaged ones refused as a whole.
#include "FichierFSTFixture.h"
#include "FileImage.h"
#include "platform/os/Paths.h"
#include "score/uFichierDiagramme.h"
#include "score/uFichierFST.h"

#include <functional>
#include <map>

namespace {

// Keyed by the version times 100. Legacy looks its header text up with at(), which throws for a
// version not listed here, and FilesCutShortAnywhereAreRefused walks the whole map, so a version
// added here also has to be one SampleFile can lay out.
const std::map<int, std::string_view> VersionTexts = {
    {100, "FICHIER FRETSCRIPTE v1"},    {101, "FICHIER FRETSCRIPTE v1.01"},
    {102, "FICHIER FRETSCRIPTE v1.02"}, {103, "FICHIER FRETSCRIPTE v1.03"},
    {104, "FICHIER FRETSCRIPTE v1.04"}, {220, "FICHIER FRETSCRIPT v2.20"},
    {221, "FICHIER FRETSCRIPT v2.21"},
};

// A byte giving the size of the short string that follows, its length byte included.
void ByteCounted(Bytes& file, std::string_view text)
{
    // "Auteur" becomes 7, 6 and its six characters; the empty string becomes the two bytes 1 and
    // 0. Both counts have to agree with the text, hence the + 1 for the length byte.
    file.U8(static_cast<int>(text.size() + 1)).Short(text);
}

// A length byte and the characters.
void CharacterRun(Bytes& file, std::string_view text)
{
    // One count fewer than ByteCounted: "Am7" becomes 3 and three characters, the empty string a
    // single 0. Chord names and beat texts take this form from 1.04 on.
    file.U8(static_cast<int>(text.size())).Chars(text);
}

// A legacy file in the making: one track before 1.03, eight from it, every track six strings in
// standard tuning unless given; no title, tempo 100, triplet feel off, key 0, no track settings to speak
// of (instrument 24, empty name, mixer values 0).
struct Legacy
{
    // Writes everything up to the first bar in file order: version text, strings, tempo, then what
    // the version adds, tunings, bar count and track settings. The bar count is written as given,
    // without checking that Bar is called as often, which lets a test announce more bars than it
    // supplies.
    explicit Legacy(int version, int bars = 1, std::vector<int> stringCounts = {}, int key = 0)
        : Version(version), Tracks(version >= 103 ? 8 : 1)
    {
        File.Short(VersionTexts.at(version), 31);
        for (int i = 0; i < 3; ++i) {
            ByteCounted(File, ""); // title, words, instructions
        }
        File.I32(100); // tempo
        if (version >= 101) {
            File.I32(0); // triplet feel
        }
        if (version >= 103) {
            File.I32(key);
        }
        // Tracks left out of the list get six strings, so {8} sets track 1 alone and the number of
        // tunings matches the track count of the version.
        stringCounts.resize(static_cast<std::size_t>(Tracks), 6);
        for (int count : stringCounts) {
            File.I32(count);
            for (int s = 0; s < count; ++s) {
                File.I32(64 - 5 * s);
            }
        }
        File.I32(bars);
        // Before 1.03 the one track has an instrument and no further settings, so the header ends
        // here and the bars follow directly.
        if (version < 103) {
            File.I32(24); // instrument
            return;
        }
        for (int t = 0; t < Tracks; ++t) {
            File.I32(24).I32(24); // instrument, frets
            ByteCounted(File, "");
            File.U8(0);                       // flags
            File.I32(0).I32(0).I32(0).I32(0); // volume, pan, chorus, reverb
            File.I32(0).Zeros(6).I32(0);      // capo, skipped
        }
    }

    // A 4/4 bar without repeats whose tracks hold so many beats (the missing ones none).
    Legacy& Bar(std::vector<int> beatCounts, int flags = 0)
    {
        // Time signature first, then the beat counts of all tracks, then the flags. The beats
        // themselves come after that, track by track, and the caller appends them in this order.
        File.U8(4).U8(4).Zeros(8);
        beatCounts.resize(static_cast<std::size_t>(Tracks), 0);
        for (int count : beatCounts) {
            File.I32(count).Zeros(8);
        }
        // Flags that announce more data need it appended by the caller before the first beat: 0x06
        // is followed by the number of repeats and then the ending, as in Bar({2},
        // 0x06).U8(2).U8(1).
        File.U8(flags);
        return *this;
    }

    // A beat's head: the skipped i32, a duration code, flags A and from 2.20 flags B.
    Legacy& Beat(int flagsA = 0, int flagsB = 0, int duration = 0)
    {
        // Flags A tell what the caller has to append: 0x01 a text, 0x02 a chord, 0x04 an effect
        // code, 0x20 one byte for the triplet. 0x10 is the dot and adds nothing. After 0x08 or
        // 0x40 no note masks follow. The order is mix change, stroke, triplet byte, effect, chord,
        // text, notes.
        File.I32(0).U8(duration).U8(flagsA);
        // Flags B given for an older version are dropped here, so data belonging to them must not
        // be appended either. In them 0x02 announces a mix change and 0x01 a stroke, and the mix
        // change is written first.
        if (Version >= 220) {
            File.U8(flagsB);
        }
        return *this;
    }

    // The masks of a beat's notes: strings, effects and from 2.20 grace notes.
    Legacy& Notes(int strings, int effects = 0, int graces = 0)
    {
        // The three masks share one bit order: 0x20 is string 1 and 0x01 string 6 of a six-string
        // track, so 0x28 means strings 1 and 3. The notes then follow from string 1 upwards.
        File.U8(strings).U8(effects);
        if (Version >= 220) {
            File.U8(graces);
        }
        return *this;
    }

    // A note's fret and from 2.20 its dynamic.
    Legacy& Fret(int fret, int dynamic = 6)
    {
        // If the string's bit is set in the effects mask, the effect code and its values come
        // straight after these bytes; the bytes of a grace note follow in the same way.
        File.U8(fret);
        if (Version >= 220) {
            File.U8(dynamic);
        }
        return *this;
    }

    // Returns the Legacy, so Beat or Notes can still be chained after it. Going through File
    // instead leaves the chain on Bytes, and the next Beat, Notes or Fret needs a new statement on
    // the Legacy.
    Legacy& U8(int value)
    {
        File.U8(value);
        return *this;
    }

    // A quarter with one note on string 1.
    Legacy& OneNote(int fret = 5) { return Beat().Notes(0x20).Fret(fret); }

    // The chord table from 1.04: none.
    const std::string& End()
    {
        // Call this once, as the last step: from 1.04 it appends a chord count of 0. A test that
        // writes its own chord table takes File.Data instead. The reference returned lives as long
        // as the builder, so code that builds in a temporary has to copy the string.
        if (Version >= 104) {
            File.I32(0);
        }
        return File.Data;
    }

    // Decides which fields the builder methods write; changing it halfway would mix two layouts in
    // one file.
    int Version;
    // The number of tunings, track settings and beat counts per bar, which have to agree for the
    // file to be readable.
    int Tracks;
    // Open to the tests, which append chords, real numbers and damaged values that have no method
    // of their own.
    Bytes File;
};

// Flattens the linked points into position, value pairs, so one vector comparison checks their
// number, order and contents: {0, 0, 30, 150, 60, 150} is a curve of three points.
std::vector<int> OldPointsOf(const cEffet_Bend& curve)
{
    std::vector<int> points;
    for (const cEffet_Forme* p = curve.FirstPoint; p; p = p->Next) {
        points.insert(points.end(), {p->Position, p->Value});
    }
    return points;
}

class FichierAncien : public FichierFSTFixture
{
protected:
    // The message key of reading the bytes into a fresh score; empty when it was read.
    std::string ReadBytes(std::string_view bytes)
    {
        // The score of the previous call is destroyed here, so references obtained from Read or
        // BeatAt do not survive another read.
        Loaded = std::make_unique<cPartition>();
        Loaded->Reset();
        Chords.clear();
        return ReadScoreFile(*Loaded, bytes, Chords);
    }
    cPartition& Read(std::string_view bytes)
    {
        // An ASSERT cannot stand in a function that returns a value, so a refused file is reported
        // and the test still goes on with whatever is in Loaded.
        EXPECT_EQ(ReadBytes(bytes), "");
        return *Loaded;
    }
    // Bars, tracks and beats count from 1, and the bar comes before the track. Nothing is checked
    // for null, so the cell and the beat have to exist.
    cAccord& BeatAt(int bar, int track, int beat) { return *Loaded->CellAt(bar, track)->Beats[beat]; }

    void TearDown() override
    {
        // The score is released before the base fixture tears down; left to the destructor, it
        // would outlive that step.
        Loaded.reset();
        FichierFSTFixture::TearDown();
    }

    std::unique_ptr<cPartition> Loaded;
    std::vector<ChordRecord> Chords;
};

TEST_F(FichierAncien, Version100GivesOneTrackOnChannelsOneAndTwo)
{
    Bytes file;
    file.Short(VersionTexts.at(100), 31);
    // \xE9 is é as a single byte. The model holds UTF-8, so the title is expected back with the
    // two bytes C3 A9 in its place.
    ByteCounted(file, "Titre \xE9");
    ByteCounted(file, "Auteur");
    ByteCounted(file, "Jouer fort");
    file.I32(90); // tempo
    file.I32(6);  // strings
    for (int pitch : {64, 59, 55, 50, 45, 40}) {
        file.I32(pitch);
    }
    file.I32(1);  // bars
    file.I32(30); // instrument
    // A 3/4 bar: numerator, denominator, eight skipped bytes, one beat for the single track, eight
    // more skipped bytes and no flags.
    file.U8(3).U8(4).Zeros(8).I32(1).Zeros(8).U8(0);
    file.I32(0).U8(1).U8(0).U8(0x20).U8(0).U8(5); // an eighth, string 1 fret 5

    cPartition& score = Read(file.Data);
    EXPECT_EQ(score.Informations->Title, "Titre \xC3\xA9");
    EXPECT_EQ(score.Informations->Author, "Auteur");
    EXPECT_EQ(score.Informations->Instructions, "Jouer fort");
    EXPECT_EQ(score.Informations->TripletFeel, 0);
    EXPECT_EQ(score.Tempo, 90);
    EXPECT_EQ(score.Key, 0);
    ASSERT_EQ(score.TrackCount, 1);
    const cPiste& track = *score.Tracks[1];
    EXPECT_EQ(track.Name, "Track 1");
    EXPECT_EQ(track.Drum, 0);
    EXPECT_EQ(track.Port, 1);
    EXPECT_EQ(track.Channel, 1);
    EXPECT_EQ(track.EffectChannel, 2);
    EXPECT_EQ(track.Colour, 255);
    EXPECT_EQ(track.FretCount, 24);
    // Slot 0 is not a string and stays 0; strings 1 to 6 fill their own slots, and the slot past
    // the last string holds -1.
    EXPECT_EQ(track.Tuning, (std::array<int, 8>{0, 64, 59, 55, 50, 45, 40, -1}));
    EXPECT_EQ(score.Channels[0][0].Instrument, 30);
    EXPECT_EQ(score.Channels[0][1].Instrument, 30);
    // Channels are indexed from 0, so this is channel 3. It belongs to no track and has to keep 24
    // while the track's own two channels took 30.
    EXPECT_EQ(score.Channels[0][2].Instrument, 24);
    EXPECT_EQ(score.Bars[1]->Numerator, 3);
    EXPECT_EQ(score.Bars[1]->Key, 0);
    const cAccord& beat = BeatAt(1, 1, 1);
    EXPECT_EQ(beat.Duration, dcEighth);
    EXPECT_EQ(beat.Status, btNotes);
    ASSERT_NE(beat.Strings[1], nullptr);
    EXPECT_EQ(beat.Strings[1]->Kind, nkNormal);
    EXPECT_EQ(beat.Strings[1]->Fret, 5);
    EXPECT_EQ(beat.Strings[1]->Duration, dcEighth);
    EXPECT_TRUE(Chords.empty());
    ExpectConsistentGrid(score);
}

TEST_F(FichierAncien, Version101ReadsTripletFeelAndColoursBassesYellow)
{
    Bytes file;
    file.Short(VersionTexts.at(101), 31);
    for (int i = 0; i < 3; ++i) {
        ByteCounted(file, "");
    }
    file.I32(100).I32(1); // tempo, triplet feel
    file.I32(4).I32(43).I32(38).I32(33).I32(28);
    file.I32(1).I32(33);
    file.U8(4).U8(4).Zeros(8).I32(0).Zeros(8).U8(0);

    cPartition& score = Read(file.Data);
    EXPECT_EQ(score.Informations->TripletFeel, 1);
    EXPECT_EQ(score.Tracks[1]->StringCount, 4);
    EXPECT_EQ(score.Tracks[1]->Tuning, (std::array<int, 8>{0, 43, 38, 33, 28, -1, -1, -1}));
    // Colours carry red in the lowest byte: 255 is red, 65535 red plus green and so yellow, and
    // 16711680 blue.
    EXPECT_EQ(score.Tracks[1]->Colour, 65535);
}

TEST_F(FichierAncien, Version103KeepsTheTracksWithNotes)
{
    Bytes file;
    file.Short(VersionTexts.at(103), 31);
    for (int i = 0; i < 3; ++i) {
        ByteCounted(file, "");
    }
    file.I32(100).I32(0).I32(3); // tempo, triplet feel, key: three sharps
    for (int t = 1; t <= 8; ++t) {
        file.I32(6);
        for (int pitch : {64, 59, 55, 50, 45, 40}) {
            file.I32(pitch);
        }
    }
    file.I32(2); // bars
    for (int t = 1; t <= 8; ++t) {
        if (t == 1) {
            file.I32(25).I32(22);
            ByteCounted(file, "Lead");
            file.U8(0x08);                         // twelve-string
            // The halves fall on both sides of an even number: 2.5 has to become 2 and 3.5 has to
            // become 4. Rounding halves up would fail on the first, cutting them off on the
            // second.
            file.I32(100).I32(68).I32(20).I32(28); // 12.5, 8.5, 2.5, 3.5 eighths
            file.I32(2);                           // capo
        } else if (t == 8) {
            file.I32(0).I32(24);
            ByteCounted(file, "Drums");
            // With all bits but 0x08 set, the drum track must still come out without twelve
            // strings, which shows that the other bits do not leak into that setting.
            file.U8(0xF7);                       // every other bit
            file.I32(127).I32(64).I32(0).I32(4); // 15.875, 8, 0, 0.5 eighths
            file.I32(0);
        } else {
            file.I32(24).I32(24);
            ByteCounted(file, "");
            file.U8(0).I32(0).I32(0).I32(0).I32(0).I32(0);
        }
        file.Zeros(6).I32(0);
    }
    // Bar 1: a beat on tracks 1 and 8, repeat start.
    file.U8(4).U8(4).Zeros(8);
    for (int t = 1; t <= 8; ++t) {
        // Tracks 2 to 7 have no beats in either bar and are dropped on reading, so file track 8
        // turns up as track 2 of the score.
        file.I32(t == 1 || t == 8 ? 1 : 0).Zeros(8);
    }
    file.U8(0x01);
    file.I32(0).U8(0).U8(0).U8(0x20).U8(0).U8(3);  // track 1: string 1 fret 3
    // On the drum track the fret byte carries the key, and 36 is accepted although the track
    // states 24 frets.
    file.I32(0).U8(0).U8(0).U8(0x01).U8(0).U8(36); // track 8: string 6 key 36
    // Bar 2: no beats, closing the repeat twice, first ending.
    file.U8(4).U8(4).Zeros(8);
    for (int t = 1; t <= 8; ++t) {
        file.I32(0).Zeros(8);
    }
    // 0x02 brings the repeat count and 0x04 the ending, in that order; bar 1 had 0x01 alone, which
    // brings no further byte.
    file.U8(0x06).U8(2).U8(1);

    cPartition& score = Read(file.Data);
    ASSERT_EQ(score.TrackCount, 2);
    const cPiste& lead = *score.Tracks[1];
    EXPECT_EQ(lead.Name, "Lead");
    EXPECT_EQ(lead.FretCount, 22);
    EXPECT_EQ(lead.TwelveString, 1);
    EXPECT_EQ(lead.Capo, 2);
    EXPECT_EQ(lead.Channel, 1);
    EXPECT_EQ(lead.EffectChannel, 2);
    EXPECT_EQ(lead.Drum, 0);
    const cPiste& drums = *score.Tracks[2];
    EXPECT_EQ(drums.Name, "Drums");
    EXPECT_EQ(drums.Drum, 1);
    // The drum track has channel 10 for both its channels, unlike the lead with its pair 1 and 2,
    // so its mixer values are looked up at index 9 below.
    EXPECT_EQ(drums.Channel, 10);
    EXPECT_EQ(drums.EffectChannel, 10);
    EXPECT_EQ(drums.Colour, 16711680);
    EXPECT_EQ(drums.TwelveString, 0);
    EXPECT_EQ(BeatAt(1, 2, 1).Strings[6]->Fret, 36);
    // Both channels of a track, the mixer values in eighths rounded to the even neighbour.
    for (int channel : {1, 2}) {
        const TChannelEntry& entry = score.Channels[0][channel - 1];
        EXPECT_EQ(entry.Instrument, 25) << channel;
        EXPECT_EQ(entry.Volume, 12) << channel;
        EXPECT_EQ(entry.Pan, 8) << channel;
        EXPECT_EQ(entry.Chorus, 2) << channel;
        EXPECT_EQ(entry.Reverb, 4) << channel;
    }
    const TChannelEntry& drumEntry = score.Channels[0][9];
    EXPECT_EQ(drumEntry.Instrument, 0);
    EXPECT_EQ(drumEntry.Volume, 16);
    EXPECT_EQ(drumEntry.Pan, 8);
    EXPECT_EQ(drumEntry.Reverb, 0);
    for (int bar = 1; bar <= 2; ++bar) {
        // The file has one key in its header and none in the bars, so the value 3 has to reach
        // both bars.
        EXPECT_EQ(score.Bars[bar]->Key, 3) << bar;
        EXPECT_EQ(score.Bars[bar]->KeyMode, 0) << bar;
    }
    EXPECT_EQ(score.Bars[1]->RepeatStart, 1);
    EXPECT_EQ(score.Bars[2]->RepeatEnd, 2);
    EXPECT_EQ(score.Bars[2]->AlternateEnding, 1);
    ExpectConsistentGrid(score);
}

TEST_F(FichierAncien, AnEmptyFirstTrackGoesOnlyWhenAnotherStays)
{
    struct Case
    {
        const char* what;
        std::vector<int> beats; // per track of the one bar
        int fret;               // of the first kept track's beat, 0 for none
    };
    // In the first case the seven tracks without beats go and track 3 becomes track 1. In the
    // second nothing has beats, and one empty track has to remain, since a score without tracks
    // would be left otherwise.
    for (const Case& c : {Case{"notes on track 3 only", {0, 0, 1}, 9}, Case{"no notes at all", {}, 0}}) {
        SCOPED_TRACE(c.what);
        Legacy file(103);
        file.Bar(c.beats);
        if (c.fret) {
            file.OneNote(c.fret);
        }
        cPartition& score = Read(file.End());
        ASSERT_EQ(score.TrackCount, 1);
        if (c.fret) {
            ASSERT_NE(BeatAt(1, 1, 1).Strings[1], nullptr);
            EXPECT_EQ(BeatAt(1, 1, 1).Strings[1]->Fret, c.fret);
        } else {
            EXPECT_TRUE(score.FirstTrack->IsEmpty());
        }
        ExpectConsistentGrid(score);
    }
}

TEST_F(FichierAncien, NotesTheirFretsDynamicsEffectsAndGraceNotes)
{
    Legacy file(221);
    // All six strings have a note; effects 0x0F cover strings 3 to 6, and grace notes 0x10 string
    // 2. The lines below therefore append effect bytes after the last four frets and grace bytes
    // after the second.
    file.Bar({2}).Beat().Notes(0x3F, 0x0F, 0x10);
    file.Fret(100, 7);                     // string 1: dead
    file.Fret(255, 6).U8(100).U8(5).U8(2); // string 2: empty, a grace note: dead fret, dynamic, duration
    file.Fret(7, 9).U8(5).File.Real(1.5);  // string 3: bend
    file.Fret(2, 0).U8(6).File.Real(0.5);  // string 4: bend and release
    file.Fret(3).U8(4);                    // string 5: slide
    file.Fret(0).U8(7);                    // string 6: let ring
    file.Beat().Notes(0x20, 0x20).Fret(5).U8(1); // hammer-on
    cPartition& score = Read(file.End());
    (void)score;

    const cAccord& beat = BeatAt(1, 1, 1);
    EXPECT_EQ(beat.Status, btNotes);
    EXPECT_EQ(beat.Strings[1]->Kind, nkDead);
    EXPECT_EQ(beat.Strings[1]->Fret, -1);
    EXPECT_EQ(beat.Strings[1]->Dynamic, 7);
    ASSERT_NE(beat.Strings[2], nullptr);
    // Fret 255 leaves the string without a note of its own, yet the entry has to exist because it
    // carries the grace note.
    EXPECT_EQ(beat.Strings[2]->Kind, nkNone);
    const cEffet_Appogiature& grace = *beat.Strings[2]->Effects->GraceNote;
    EXPECT_EQ(grace.Fret, -1);
    EXPECT_EQ(grace.Dynamic, 5);
    EXPECT_EQ(grace.Duration, 2);
    EXPECT_EQ(grace.Transition, 0);
    const cNote& bent = *beat.Strings[3];
    EXPECT_EQ(bent.Kind, nkNormal);
    EXPECT_EQ(bent.Fret, 7);
    // Dynamics are brought into the range 1 to 8: the 9 in the file becomes 8, and the 0 on string
    // 4 becomes 1.
    EXPECT_EQ(bent.Dynamic, 8);
    EXPECT_EQ(bent.Effects->Bend->Type, cvBend);
    EXPECT_EQ(bent.Effects->Bend->Value, 150);
    // Semitones are stored as hundredths, so 1.5 becomes 150. The file gives the height alone; the
    // points are built from the type, on positions running from 0 to 60.
    EXPECT_EQ(OldPointsOf(*bent.Effects->Bend), (std::vector<int>{0, 0, 30, 150, 60, 150}));
    const cNote& released = *beat.Strings[4];
    EXPECT_EQ(released.Dynamic, 1);
    EXPECT_EQ(released.Effects->Bend->Type, cvBendRelease);
    EXPECT_EQ(OldPointsOf(*released.Effects->Bend), (std::vector<int>{0, 0, 15, 50, 30, 50, 45, 0, 60, 0}));
    EXPECT_EQ(beat.Strings[5]->Effects->Slide, skShift);
    EXPECT_EQ(beat.Strings[6]->Fret, 0);
    EXPECT_EQ(beat.Strings[6]->Effects->LetRing, 1);
    EXPECT_EQ(BeatAt(1, 1, 2).Strings[1]->Effects->HammerOn, 1);
}

TEST_F(FichierAncien, TiedBeatsTieEveryStringThatSoundedAcrossTheBarLine)
{
    Legacy file(100, 2);
    file.Bar({1}).Beat().Notes(0x28).Fret(5).Fret(7); // strings 1 and 3
    // Tied beats carry no note masks. The second has to take its strings from the first, which is
    // itself tied, so the tie must be passed on and not just looked up in the last played beat.
    file.Bar({2}).Beat(0x40).Beat(0x40);
    cPartition& score = Read(file.End());
    (void)score;
    for (int index : {1, 2}) {
        const cAccord& tied = BeatAt(2, 1, index);
        EXPECT_EQ(tied.Status, btNotes) << index;
        for (int s = 1; s <= 6; ++s) {
            const bool sounded = s == 1 || s == 3;
            // A string without a note may be a null pointer or an entry of kind nkNone; both count
            // as silent here.
            const int kind = tied.Strings[s] ? int{tied.Strings[s]->Kind} : int{nkNone};
            EXPECT_EQ(kind, sounded ? nkTied : nkNone) << index << " string " << s;
        }
    }
}

TEST_F(FichierAncien, StrokesMixChangesTripletsAndDots)
{
    Legacy file(220);
    file.Bar({2});
    // Flags B 0x03 announce a mix change and a stroke, and the mask 0x3F says that all six mix
    // values follow. The instrument is the one value without a transition byte.
    file.Beat(0x30, 0x03).U8(0x3F);                            // dotted triplet; mix change of everything
    file.File.I32(140).U8(1);                                  // tempo, transition
    file.U8(20).U8(2).U8(28).U8(0).U8(68).U8(3).U8(100).U8(4); // reverb .. volume with transitions
    file.U8(30);                                               // instrument
    file.U8(1).U8(8);                                          // stroke down, speed code 8
    file.U8(0);                                                // the byte after the triplet flag
    file.Notes(0x20).Fret(5);
    file.Beat(0, 0x01).U8(2).U8(1).Notes(0x20).Fret(5); // stroke up, speed code 1
    Read(file.End());

    const cAccord& first = BeatAt(1, 1, 1);
    EXPECT_EQ(first.Tuplet, tuTriplet);
    EXPECT_EQ(first.Dotted, 1);
    // The speed code is translated, not copied: code 8 gives 3 here and code 1 gives 6 on the
    // second beat. The direction byte, 1 or 2, picks which of the two fields receives it.
    EXPECT_EQ(first.Effects()->StrokeDown, 3);
    EXPECT_EQ(first.Effects()->StrokeUp, 0);
    const cTableMixEvent& mix = *first.MixEvent();
    EXPECT_EQ(mix.Tempo, 140);
    EXPECT_EQ(mix.Reverb, 2);  // 2.5
    EXPECT_EQ(mix.Chorus, 4);  // 3.5
    EXPECT_EQ(mix.Pan, 8);     // 8.5
    EXPECT_EQ(mix.Volume, 12); // 12.5
    EXPECT_EQ(mix.Instrument, 30);
    // The old mix change has no phaser or tremolo, and -1 marks them as unchanged, whereas 0 would
    // be a value.
    EXPECT_EQ(mix.Phaser, -1);
    EXPECT_EQ(mix.Tremolo, -1);
    // The model's order differs from the file's: volume 4, pan 3, chorus 0, reverb 2, two entries
    // the file has no data for, and tempo 1 last.
    EXPECT_EQ(mix.Transitions, (std::array<uint8_t, 7>{4, 3, 0, 2, 0, 0, 1}));
    EXPECT_EQ(mix.AllTracks, (std::array<uint8_t, 6>{}));
    const cAccord& second = BeatAt(1, 1, 2);
    EXPECT_EQ(second.Tuplet, tuNone);
    EXPECT_EQ(second.Effects()->StrokeUp, 6);
    EXPECT_EQ(second.Effects()->StrokeDown, 0);
    EXPECT_EQ(second.MixEvent(), nullptr);
}

TEST_F(FichierAncien, BeatEffectCodes)
{
    struct Case
    {
        int Code;
        std::function<void(const cAccord&)> Check;
    };
    // Codes 1, 8 and 9 act on the notes, so the beat itself must have no effects; the others set a
    // field of the beat. Code 12 is accepted and has no effect.
    const Case cases[] = {
        {1,
         [](const cAccord& b) {
             EXPECT_EQ(b.Strings[1]->Effects->Vibrato, 1);
             EXPECT_EQ(b.Strings[2]->Effects->Vibrato, 1);
             EXPECT_EQ(b.Effects(), nullptr);
         }},
        {2, [](const cAccord& b) { EXPECT_EQ(b.Effects()->WideVibrato, 1); }},
        {3,
         [](const cAccord& b) {
             const cEffet_Bend& bar = *b.Effects()->TremoloBar;
             EXPECT_EQ(bar.Type, cvDip);
             EXPECT_EQ(bar.Value, 250);
             // The file holds 2.5 as a positive depth. Value keeps it as 250, while the middle
             // point goes down to -250 and the curve returns to 0.
             EXPECT_EQ(OldPointsOf(bar), (std::vector<int>{0, 0, 30, -250, 60, 0}));
         }},
        {4, [](const cAccord& b) { EXPECT_EQ(b.Effects()->FadeIn, 1); }},
        {5, [](const cAccord& b) { EXPECT_EQ(b.Effects()->TapSlapPop, tsTapping); }},
        {6, [](const cAccord& b) { EXPECT_EQ(b.Effects()->TapSlapPop, tsSlap); }},
        {7, [](const cAccord& b) { EXPECT_EQ(b.Effects()->TapSlapPop, tsPop); }},
        {8,
         [](const cAccord& b) {
             EXPECT_EQ(b.Strings[1]->Effects->Harmonic, hkNatural);
             EXPECT_EQ(b.Strings[2]->Effects->Harmonic, hkNatural);
             EXPECT_EQ(b.Effects(), nullptr);
         }},
        {9,
         [](const cAccord& b) {
             EXPECT_EQ(b.Strings[1]->Effects->Harmonic, hkArtificial12);
             EXPECT_EQ(b.Effects(), nullptr);
         }},
        {12, [](const cAccord& b) { EXPECT_EQ(b.Effects(), nullptr); }},
    };
    Legacy file(104);
    // All cases share one bar, one beat per code. A code that took too many or too few bytes would
    // also shift the beats after it.
    file.Bar({static_cast<int>(std::size(cases))});
    for (const Case& c : cases) {
        file.Beat(0x04).U8(c.Code);
        if (c.Code == 3) {
            file.File.Real(2.5);
        }
        file.Notes(0x30).Fret(5).Fret(7);
    }
    Read(file.End());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].Code);
        cases[i].Check(BeatAt(1, 1, static_cast<int>(i + 1)));
    }
}

TEST_F(FichierAncien, ChordsTextsAndTheChordTable)
{
    Legacy file(104);
    file.Bar({1}).Beat(0x03);
    CharacterRun(file.File, "Am7");
    // Within a beat the root, type, extension and alterations are 32-bit values; the chord table
    // below stores these in single bytes and keeps 32 bits for bass, extension alteration and
    // flags.
    file.U8(0).File.I32(9);                                     // flats, root A
    file.File.I32(3).I32(1).I32(4).I32(2);                      // type, extension, bass, extension alteration
    file.File.I32(1).I32(2).I32(0).I32(0x85);                   // fifth, ninth, eleventh alterations; flags
    file.File.I32(5).I32(5).I32(7).I32(5).I32(5).I32(5).I32(5); // base fret, frets of strings 1..6
    CharacterRun(file.File, "Intro");
    file.Notes(0x20).Fret(5);
    file.File.I32(2); // chord table
    CharacterRun(file.File, "C7");
    file.U8(1).U8(0).U8(2).U8(0).File.I32(0).I32(0); // sharps, root C, type, extension, bass, alteration
    file.U8(0).U8(0).U8(0).File.I32(0);              // alterations, flags
    file.File.I32(1).I32(-1).I32(3).I32(2).I32(3).I32(1).I32(0);
    CharacterRun(file.File, "");
    // Root 12 stands for no chord name, so the type, extension and alterations are left out and
    // the base fret comes next. A base fret of 0 in turn means that no frets follow.
    file.U8(1).U8(12).File.I32(0); // no chord name, no frets
    // The chord table is already written, so End is not used; it would append a second count.
    Read(file.File.Data);

    const cAccord& beat = BeatAt(1, 1, 1);
    ASSERT_NE(beat.Text(), nullptr);
    EXPECT_EQ(beat.Text()->Text, "Intro");
    ASSERT_NE(beat.Diagram(), nullptr);
    ChordRecord am7;
    am7.Name = "Am7";
    am7.Sharps = 0;
    am7.Root = 9;
    am7.ChordType = 3;
    am7.Extension = 1;
    am7.Bass = 4;
    am7.ExtensionAlteration = 2;
    am7.FifthAlteration = 1;
    am7.NinthAlteration = 2;
    am7.Add = 1;
    // The three bits set in 0x85 come out as Add and as entries 1 and 6 of Omitted.
    am7.Omitted = {0, 1, 0, 0, 0, 0, 1};
    am7.BaseFret = 5;
    am7.Frets = {0, 5, 7, 5, 5, 5, 5, -1};
    // The file has no barres; they are worked out from the frets. Five strings are at fret 5, and
    // string 2 at fret 7 does not interrupt the barre from string 1 to string 6.
    am7.BarreCount = 1;
    am7.BarreFret[1] = 5;
    am7.BarreFirstString[1] = 1;
    am7.BarreLastString[1] = 6;
    EXPECT_EQ(beat.Diagram()->Chord, am7);

    ASSERT_EQ(Chords.size(), 2u);
    ChordRecord c7;
    c7.Name = "C7";
    c7.Root = 0;
    c7.ChordType = 2;
    c7.Omitted = {};
    c7.Frets = {0, -1, 3, 2, 3, 1, 0, -1};
    EXPECT_EQ(Chords[0], c7);
    ChordRecord none;
    none.BaseFret = 0;
    EXPECT_EQ(Chords[1], none);
}

TEST_F(FichierAncien, ChordsAndTextsBefore104AreShortStrings)
{
    Legacy file(103);
    // The byte before the name is skipped: 7 here and 0 in SampleFile are both accepted. The file
    // gives nothing but a name, so the chord has to equal a default record in all other fields.
    file.Bar({1}).Beat(0x03).U8(7).File.Short("G", 11).Short("Refrain", 41);
    file.Notes(0x20).Fret(3);
    Read(file.End());
    const cAccord& beat = BeatAt(1, 1, 1);
    ChordRecord g;
    g.Name = "G";
    EXPECT_EQ(beat.Diagram()->Chord, g);
    EXPECT_EQ(beat.Text()->Text, "Refrain");
}

TEST(BarreInference, FromTheSixFrets)
{
    struct Case
    {
        std::array<int32_t, 6> Frets;
        int BaseFret;
        std::vector<std::array<int, 3>> Barres; // fret, first string, last string
    };
    const Case cases[] = {
        {{1, 1, 2, 3, 3, 1}, 1, {{1, 1, 6}}}, // the scan for fret 3 stops at string 1
        {{7, 7, 7, 5, 5, 5}, 5, {{5, 1, 6}, {7, 1, 3}}},
        {{0, 3, 3, 3, 3, -1}, 3, {}},   // the open first string stops every scan
        {{-1, -1, 3, 3, 5, -1}, 3, {}}, // fewer than four fretted strings
    };
    for (const Case& c : cases) {
        ChordRecord chord;
        chord.BaseFret = c.BaseFret;
        // Strings count from 1 in the record, so the six frets go to slots 1 to 6 and slot 0 is
        // left alone.
        std::copy(c.Frets.begin(), c.Frets.end(), chord.Frets.begin() + 1);
        InferBarres(chord);
        std::vector<std::array<int, 3>> barres;
        // The barre arrays count from 1 as well. The order matters in the comparison: in the
        // second case fret 5 over all strings is expected before fret 7 over strings 1 to 3.
        for (int b = 1; b <= chord.BarreCount; ++b) {
            barres.push_back({chord.BarreFret[b], chord.BarreFirstString[b], chord.BarreLastString[b]});
        }
        EXPECT_EQ(barres, c.Barres) << c.Frets[0] << c.Frets[1] << c.Frets[2] << c.Frets[3] << c.Frets[4]
                                    << c.Frets[5];
    }
}

// A file of each version with what its version carries: two bars, notes, a tie, a triplet, a chord,
// a text, and from 2.20 a stroke, a mix change and a grace note.
std::string SampleFile(int version)
{
    Legacy file(version, 2);
    file.Bar({2}, 0x06).U8(2).U8(1);
    // 0x27 combines triplet, effect, chord and text, so the parts below have to be appended in
    // exactly that order, after the mix change and the stroke of the newer versions.
    file.Beat(0x27, version >= 220 ? 0x03 : 0);
    if (version >= 220) {
        file.U8(0x22).File.I32(90).U8(0).U8(64).U8(0); // mix change: tempo, pan
        file.U8(1).U8(4);                              // stroke
    }
    file.U8(0).U8(3); // the byte after the triplet flag; a tremolo bar
    file.File.Real(1.0);
    if (version >= 104) {
        CharacterRun(file.File, "D");
        // Root 12 again leaves out the chord's details: base fret 2 and the six frets follow
        // directly.
        file.U8(1).File.I32(12).I32(2).I32(2).I32(2).I32(2).I32(3).I32(2).I32(-1);
        CharacterRun(file.File, "A");
    } else {
        file.U8(0).File.Short("D", 11).Short("A", 41);
    }
    // Both strings 1 and 2 have a note, and string 1 a bend of half a semitone. The grace note is
    // on string 6, which has no bit in the note mask, so its three bytes come last without a fret
    // before them.
    file.Notes(0x30, 0x20, version >= 220 ? 0x01 : 0).Fret(2).U8(5).File.Real(0.5);
    file.Fret(3);
    if (version >= 220) {
        file.U8(4).U8(6).U8(1);
    }
    file.Beat(0x08);
    file.Bar({1}).Beat(0x40);
    if (version >= 104) {
        file.File.I32(1);
        CharacterRun(file.File, "E");
        file.U8(1).U8(4).U8(0).U8(0).File.I32(0).I32(0);
        file.U8(0).U8(0).U8(0).File.I32(0);
        file.File.I32(0);
        // The table with its one chord is complete, and End would add another count behind it.
        // Those bytes would lie past the end of the file's structure.
        return file.File.Data;
    }
    return file.End();
}

TEST_F(FichierAncien, FilesCutShortAnywhereAreRefused)
{
    for (const auto& [version, text] : VersionTexts) {
        const std::string bytes = SampleFile(version);
        ASSERT_EQ(ReadBytes(bytes), "") << version;
        // The second generation of what was read writes the same bytes, as the fuzz target requires.
        for (int written : {Version406, Version300}) {
            // This has to come before the cuts, because ReadBytes replaces Loaded.
            const std::string first = ScoreFileBytes(*Loaded, written);
            auto again = std::make_unique<cPartition>();
            again->Reset();
            std::vector<ChordRecord> chords;
            ASSERT_EQ(ReadScoreFile(*again, first, chords), "") << version;
            // Compared inside EXPECT_TRUE, so a difference is reported by version and not by
            // printing two binary files.
            EXPECT_TRUE(ScoreFileBytes(*again, written) == first) << version << " at " << written;
        }
        // Starts with the empty file and stops one byte short of the whole. It demands that the
        // last byte of SampleFile is still needed: trailing data the reader does not look at would
        // make the longest cuts readable.
        for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
            EXPECT_EQ(ReadBytes(std::string_view(bytes).substr(0, cut)), "Fichier-Incorrect")
                << version << " cut at " << cut;
        }
    }
}

TEST_F(FichierAncien, ValuesPastTheModelsLimitsAreRefused)
{
    // Each case builds its file when called and hands the string back by value, so the temporary
    // Legacy may go before the bytes are read.
    const std::pair<const char*, std::function<std::string()>> cases[] = {
        {"string count 8", [] { return Legacy(100, 1, {8}).Bar({0}).End(); }},
        {"string count 0", [] { return Legacy(100, 1, {0}).Bar({0}).End(); }},
        {"beat count 128", [] { return Legacy(100).Bar({128}).End(); }},
        {"beat count -1", [] { return Legacy(100).Bar({-1}).End(); }},
        {"bar count 0", [] { return Legacy(100, 0).End(); }},
        {"bar count 2049", [] { return Legacy(100, 2049).End(); }},
        {"more bars than the file holds", [] { return Legacy(100, 1000).Bar({0}).End(); }},
        {"chord table of 51",
         [] {
             Legacy file(104);
             file.Bar({0}).File.I32(51);
             return file.File.Data;
         }},
        {"duration code 5", [] { return Legacy(100).Bar({1}).Beat(0, 0, 5).Notes(0x20).Fret(1).End(); }},
        {"a string the track does not have",
         [] { return Legacy(100).Bar({1}).Beat().Notes(0x40).Fret(1).End(); }},
        {"stroke speed code 3", [] { return Legacy(220).Bar({1}).Beat(0, 1).U8(1).U8(3).Notes(0).End(); }},
        {"mix tempo 0",
         [] {
             return Legacy(220).Bar({1}).Beat(0, 2).U8(0x20).U8(0).U8(0).U8(0).U8(0).U8(0).Notes(0).End();
         }},
        {"numerator 0",
         [] {
             Legacy file(100);
             file.File.U8(0).U8(4).Zeros(8).I32(0).Zeros(8).U8(0);
             return file.End();
         }},
        {"chord name of 21",
         [] {
             Legacy file(104);
             file.Bar({1}).Beat(0x02);
             CharacterRun(file.File, std::string(21, 'x'));
             return file.End();
         }},
        {"chord root 13",
         [] {
             Legacy file(104);
             file.Bar({1}).Beat(0x02);
             CharacterRun(file.File, "");
             file.U8(1).File.I32(13).I32(0);
             return file.Notes(0).End();
         }},
        {"text of 41",
         [] {
             Legacy file(104);
             file.Bar({1}).Beat(0x01);
             CharacterRun(file.File, std::string(41, 'x'));
             return file.Notes(0).End();
         }},
        {"bend of 400 semitones",
         [] {
             Legacy file(100);
             file.Bar({1}).Beat().Notes(0x20, 0x20).Fret(1).U8(5).File.Real(400);
             return file.End();
         }},
    };
    for (const auto& [name, make] : cases) {
        EXPECT_EQ(ReadBytes(make()), "Fichier-Incorrect") << name;
    }
    // The largest counts the model holds are read.
    Legacy full(100, 1, {7});
    // The accepted side of several refusals above: 7 strings against 8, 127 beats against 128 and
    // duration code 4 against 5. The mask 0x40, refused on six strings, is valid on seven.
    full.Bar({127});
    for (int i = 0; i < 127; ++i) {
        full.Beat(0, 0, 4).Notes(0x40).Fret(1);
    }
    EXPECT_EQ(ReadBytes(full.End()), "");
    EXPECT_EQ(Loaded->CellAt(1, 1)->BeatCount, 127);
}

TEST_F(FichierAncien, OpenedAsConvertedAndAsksBeforeReplacingItsNewName)
{
    const std::string path = Folder.File("old.fst");
    WriteTestFile(path, Legacy(100).Bar({1}).OneNote().End());
    ASSERT_TRUE(OpenScoreFile(path));
    // The score takes the new extension, so saving cannot write over the old file, while the list
    // of recent files keeps the path that was opened.
    EXPECT_EQ(Score().FilePath, Folder.File("old.fs4"));
    EXPECT_EQ(Score().ConvertedFromOlderFile, 1);
    EXPECT_EQ(RecentFiles, std::vector<std::string>{path});

    // The message box answers OK, which is not Yes: the existing file stays.
    WriteTestFile(Folder.File("old.fs4"), "kept");
    // Cleared so that the count below covers the question asked by saving and nothing from opening
    // the file.
    Messages.clear();
    EXPECT_FALSE(SaveScoreToItsFile(Score()));
    EXPECT_EQ(Messages.size(), 1u);
    EXPECT_EQ(ReadTestFile(Folder.File("old.fs4")), "kept");
}

} // namespace
