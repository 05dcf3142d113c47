// Damaged score files: every limit of the records one past, counts and lengths that lie, and files cut
// short anywhere. Each is refused as a whole, without reading outside the file or leaking what was
// read before the refusal.
#include "FichierFSTFixture.h"
#include "score/uFichierFST.h"

#include <functional>

namespace {

// Feeds the score reader bytes that are wrong in some respect and checks the message key it
// returns. The bytes come from ScoreFileBytes in two ways: some tests spoil a copy of the model
// and let the writer put the bad value in its place, others write a good file and then overwrite
// or cut its bytes. Read parses them into ClipboardScore, which is global, so a test can examine
// the result there until the next Read deletes it. Where the reader corrects a value instead of
// refusing the file, the tests check the value that was read.
class FichierFSTDamage : public FichierFSTFixture
{
protected:
    // The message key of reading the bytes into a score fresh from Reset (the clipboard score, which the
    // display does not follow); empty when it was read.
    static std::string Read(std::string_view bytes)
    {
        // Starting from a new object keeps what an earlier, perhaps half-read file left behind out
        // of the next case. Pointers taken from ClipboardScore before this call dangle after it.
        delete ClipboardScore;
        ClipboardScore = new cPartition;
        ClipboardScore->Reset();
        std::vector<ChordRecord> chords;
        return ReadScoreFile(*ClipboardScore, bytes, chords);
    }

    // Overwrites four bytes in place, lowest first, so the length and all later offsets stay as
    // they were: 257 becomes 01 01 00 00 and -1 becomes FF FF FF FF. The offset must leave room
    // for four bytes, as nothing checks it.
    static void PutInt32(std::string& bytes, std::size_t offset, int32_t value)
    {
        for (int i = 0; i < 4; ++i) {
            bytes[offset + i] = static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF);
        }
    }
};

// Bars and tracks count from 1, bar first. The cell is not tested for null, so both must exist in
// the score.
cAccord* FirstBeat(cPartition& score, int bar, int track)
{
    return score.CellAt(bar, track)->FirstBeat;
}

// Sets positions only and keeps them in the order given, without sorting or checking, which is
// what lets a case build a curve that goes backwards. An empty list gives a curve to which no
// point was added.
std::unique_ptr<cEffet_Bend> Points(std::initializer_list<int> positions)
{
    auto curve = std::make_unique<cEffet_Bend>();
    cEffet_Forme* last = nullptr;
    for (int position : positions) {
        last = cEffet_Forme::AppendAfter(last);
        if (!curve->FirstPoint) {
            curve->FirstPoint = last;
        }
        last->Position = position;
    }
    return curve;
}

TEST_F(FichierFSTDamage, ModelValuesPastTheirLimitsAreRefused)
{
    using Damage = std::function<void(cPartition&)>;
    // Each case changes the rich score at a fixed place, and the mix event, the diagrams and the
    // effects are dereferenced unchecked. They are there because FillGuitarBar1 and FillOtherCells
    // put them on those beats, so moving one there means changing its case here. Lyrics track 4 is
    // one past the three tracks BuildRichScore leaves.
    const std::pair<const char*, Damage> cases[] = {
        {"string count 8", [](cPartition& s) { s.Tracks[1]->StringCount = 8; }},
        {"string count 0", [](cPartition& s) { s.Tracks[1]->StringCount = 0; }},
        {"port 5", [](cPartition& s) { s.Tracks[2]->Port = 5; }},
        {"port 0", [](cPartition& s) { s.Tracks[2]->Port = 0; }},
        {"channel 17", [](cPartition& s) { s.Tracks[2]->Channel = 17; }},
        {"channel 0", [](cPartition& s) { s.Tracks[2]->Channel = 0; }},
        {"effect channel 17", [](cPartition& s) { s.Tracks[3]->EffectChannel = 17; }},
        {"numerator 33", [](cPartition& s) { s.Bars[2]->Numerator = 33; }},
        {"numerator 0", [](cPartition& s) { s.Bars[2]->Numerator = 0; }},
        {"denominator 0", [](cPartition& s) { s.Bars[2]->Denominator = 0; }},
        {"denominator 3", [](cPartition& s) { s.Bars[2]->Denominator = 3; }},
        {"denominator 64", [](cPartition& s) { s.Bars[1]->Denominator = 64; }},
        {"key 8", [](cPartition& s) { s.Bars[3]->Key = 8; }},
        {"key -8 in the header", [](cPartition& s) { s.Bars[1]->Key = -8; }},
        {"mode 2", [](cPartition& s) { s.Bars[3]->KeyMode = 2; }},
        {"lyrics track past the tracks", [](cPartition& s) { s.Informations->LyricsTrack = 4; }},
        {"lyrics track -1", [](cPartition& s) { s.Informations->LyricsTrack = -1; }},
        {"tempo 0", [](cPartition& s) { s.Tempo = 0; }},
        {"beat duration 5", [](cPartition& s) { FirstBeat(s, 1, 1)->Duration = 5; }},
        {"beat duration -3", [](cPartition& s) { FirstBeat(s, 1, 1)->Duration = -3; }},
        {"note duration 5", [](cPartition& s) { FirstBeat(s, 1, 1)->NoteAt(2).Duration = 5; }},
        {"beat status 3", [](cPartition& s) { FirstBeat(s, 1, 2)->Status = 3; }},
        {"note kind 4", [](cPartition& s) { FirstBeat(s, 1, 2)->NoteAt(1).Kind = 4; }},
        {"a note above the strings",
         [](cPartition& s) {
             // NoteCount is read again after FitNoteSlots, so the kind goes into the last slot the
             // beat has by then, not the last one it had before.
             cAccord* beat = FirstBeat(s, 1, 1);
             beat->FitNoteSlots(beat->NoteCount + 1);
             beat->NoteAt(beat->NoteCount).Kind = 1;
         }},
        {"mix tempo 0", [](cPartition& s) { FirstBeat(s, 1, 1)->MixEvent()->Tempo = 0; }},
        {"mix tempo -2", [](cPartition& s) { FirstBeat(s, 1, 1)->MixEvent()->Tempo = -2; }},
        {"tap 4", [](cPartition& s) { s.CellAt(1, 1)->Beats[4]->Effects()->TapSlapPop = 4; }},
        {"pick stroke 3", [](cPartition& s) { s.CellAt(1, 1)->Beats[2]->Effects()->PickStroke = 3; }},
        {"slide 5", [](cPartition& s) { s.CellAt(1, 1)->Beats[2]->NoteAt(2).Effects->Slide = 5; }},
        {"slide -3", [](cPartition& s) { s.CellAt(1, 1)->Beats[2]->NoteAt(2).Effects->Slide = -3; }},
        {"tremolo picking 4",
         [](cPartition& s) { s.CellAt(1, 1)->Beats[2]->NoteAt(2).Effects->TremoloPicking = 4; }},
        {"chord root 13", [](cPartition& s) { FirstBeat(s, 1, 1)->Diagram()->Chord.Root = 13; }},
        {"barre count 6", [](cPartition& s) { FirstBeat(s, 1, 3)->Diagram()->Chord.BarreCount = 6; }},
        {"62 curve points",
         [](cPartition& s) {
             // Built by hand because the number of points is what is tested; unlike Points, the
             // loop sets no position. FirstPoint takes the first point and then keeps it.
             auto curve = std::make_unique<cEffet_Bend>();
             cEffet_Forme* last = nullptr;
             for (int i = 0; i < 62; ++i) {
                 last = cEffet_Forme::AppendAfter(last);
                 curve->FirstPoint = curve->FirstPoint ? curve->FirstPoint : last;
             }
             FirstBeat(s, 1, 1)->NoteAt(1).Effects->Bend = std::move(curve);
         }},
        {"curve position 61",
         [](cPartition& s) {
             FirstBeat(s, 1, 1)->NoteAt(1).Effects->Bend = Points({0, 61});
         }},
        {"curve position -1",
         [](cPartition& s) {
             FirstBeat(s, 1, 1)->NoteAt(1).Effects->Bend = Points({-1, 30});
         }},
        {"curve going back",
         [](cPartition& s) {
             // 0, 40 and 20 each lie within 0 to 60, so only their order can get this file
             // refused.
             s.CellAt(1, 1)->Beats[2]->Effects()->TremoloBar = Points({0, 40, 20});
         }},
    };
    BuildRichScore(Score());
    // The undamaged score has to read first. Without this, a refusal that has nothing to do with
    // the damage would make every case below pass.
    ASSERT_EQ(Read(ScoreFileBytes(Score(), Version406)), "");
    for (const auto& [name, damage] : cases) {
        // A fresh copy for each case keeps the damages from adding up. The case also relies on the
        // writer putting the bad value out as it stands: one that corrected it would produce a
        // readable file.
        auto damaged = CopyOf(Score());
        damage(*damaged);
        const std::string bytes = ScoreFileBytes(*damaged, Version406);
        EXPECT_EQ(Read(bytes), "Fichier-Incorrect") << name;
    }
}

// A dynamic outside pp..fff is one of two values the reader keeps and brings into range instead of
// refusing the file.
TEST_F(FichierFSTDamage, DynamicsPastTheirLimitsAreClamped)
{
    // Pairs of the value stored and the value read. 1 and 8 are the ends of the range and must
    // come back unchanged. 255 has to give 8: taken as a signed byte it would be -1 and end up as
    // 1.
    const std::pair<int, int> cases[] = {{0, 1}, {9, 8}, {255, 8}, {1, 1}, {8, 8}};
    BuildRichScore(Score());
    for (const auto& [stored, read] : cases) {
        auto damaged = CopyOf(Score());
        FirstBeat(*damaged, 1, 1)->NoteAt(1).Dynamic = static_cast<uint8_t>(stored);
        // This has to stop the test on a refusal, because the next line follows pointers into the
        // score that was read.
        ASSERT_EQ(Read(ScoreFileBytes(*damaged, Version406)), "") << stored;
        EXPECT_EQ(FirstBeat(*ClipboardScore, 1, 1)->NoteAt(1).Dynamic, read) << stored;
    }
}

// The other is a tuplet no score holds, of a beat or of a note with its own duration: such a value
// times the plain value, so the file is read, with no tuplet there; the 4 and 8 some files hold are
// kept, and time the plain value too.
TEST_F(FichierFSTDamage, TupletsNoScoreHoldsAreReadAsNone)
{
    struct Case
    {
        int Stored;
        int Read;
    };
    const Case cases[] = {{4, 4}, {8, 8}, {0, 1}, {2, 1}, {14, 1}, {255, 1}, {3, 3}, {7, 7}, {13, 13}};
    BuildRichScore(Score());
    for (const Case c : cases) {
        auto damaged = CopyOf(Score());
        cAccord& beat = *FirstBeat(*damaged, 1, 1);
        beat.Tuplet = c.Stored;
        cNote& note = beat.NoteAt(1);
        // The note needs its own duration for its tuplet to be tested apart from the beat's. Both
        // get the same stored value, so one file checks both places.
        note.OwnDuration = 1;
        note.Duration = dcEighth;
        note.Tuplet = static_cast<uint8_t>(c.Stored);
        ASSERT_EQ(Read(ScoreFileBytes(*damaged, Version406)), "") << c.Stored;
        cAccord& read = *FirstBeat(*ClipboardScore, 1, 1);
        EXPECT_EQ(read.Tuplet, c.Read) << c.Stored;
        EXPECT_EQ(read.NoteAt(1).Tuplet, c.Read) << c.Stored;
        // The note's eighth in the tuplet read: 240 ticks plain and with 4 or 8, 160 as a triplet,
        // 137.14 as a septuplet, 147.69 as a tredecuplet.
        const double eighths[14] = {0, 240, 0, 160, 240,           0, 0, 240 * 4 / 7.0, 240,
                                    0, 0,   0, 0,   240 * 8 / 13.0};
        // The table is indexed by the tuplet read, so a new case may read 13 at most, and its
        // entry must be filled in first: the zeros belong to tuplets that no case reads. The
        // tolerance is there because 960/7 and 1920/13 have no exact double.
        EXPECT_NEAR(read.NoteAt(1).Ticks, eighths[c.Read], 1e-9) << c.Stored;
    }
}

TEST_F(FichierFSTDamage, LyingCountsAndLengthsAreRefused)
{
    // A new score: one bar and one track, each cell one empty beat, no chord.
    const std::string good = ScoreFileBytes(Score(), Version406);
    // These offsets hold only for a new score, whose texts are empty. Each of the eight texts then
    // takes 5 bytes, a four-byte size and a length byte, which puts the notice count at 31 + 40 =
    // 71 and the first lyric at 80. A single letter in any of those texts would shift everything
    // after it.
    constexpr std::size_t title = 31;
    constexpr std::size_t notice = title + 8 * 5;
    constexpr std::size_t firstLyric = notice + 4 + 1 + 4;
    constexpr std::size_t barCount = firstLyric + 5 * 8 + 4 + 4 + 1 + 768;
    constexpr std::size_t trackCount = barCount + 4;
    constexpr std::size_t trackName = trackCount + 4 + 5 + 1;
    // Counted from the end: the last four bytes are the chord table's count, the four before them
    // the only beat, and the four before those the cell's beat count.
    const std::size_t cell = good.size() - 4 - 4 - 4;
    const std::size_t chordTable = good.size() - 4;
    // Checks the computed offsets against known bytes before anything is overwritten. If the
    // layout moved, the cases would damage other bytes and could still be refused, for the wrong
    // reason.
    ASSERT_EQ(good[trackName - 1], 0);  // the track's flags byte
    ASSERT_EQ(good[trackName + 41], 6); // its string count follows the 41-byte name
    struct Case
    {
        const char* Name;
        std::size_t Offset;
        int32_t Value;
        bool Int32;
    };
    // The title's length byte of 1 claims a letter that the size before it has no room for. The
    // track name has 41 bytes with its length byte, so 40 letters fit and 41 is one too many. The
    // lyric length 0x7FFFFFF0 is close enough to the top of an int32 that adding the read
    // position, 88, in 32 bits would overflow.
    const Case cases[] = {
        {"bar count 0", barCount, 0, true},
        {"bar count 2049", barCount, 2049, true},
        {"track count 0", trackCount, 0, true},
        {"track count 257", trackCount, 257, true},
        {"beat count 128", cell, 128, true},
        {"beat count -1", cell, -1, true},
        {"notice lines beyond the file", notice, 0x7FFFFFFF, true},
        {"notice lines -1", notice, -1, true},
        {"title longer than its field", title, 257, true},
        {"title size -1", title, -1, true},
        {"title length byte past its size", title + 4, 1, false},
        {"track name of 41", trackName, 41, false},
        {"lyric text beyond the file", firstLyric + 4, 0x7FFFFFF0, true},
        {"lyric text -1", firstLyric + 4, -1, true},
        {"chord table of 51", chordTable, 51, true},
    };
    for (const Case& c : cases) {
        std::string bytes = good;
        if (c.Int32) {
            PutInt32(bytes, c.Offset, c.Value);
        } else {
            bytes[c.Offset] = static_cast<char>(c.Value);
        }
        EXPECT_EQ(Read(bytes), "Fichier-Incorrect") << c.Name;
    }
    // A count of 0 or below ends the chord table.
    std::string noChords = good;
    // Negative is accepted here, unlike the beat count of -1 above, while a count of 51 is
    // refused.
    PutInt32(noChords, chordTable, -5);
    EXPECT_EQ(Read(noChords), "");
}

TEST_F(FichierFSTDamage, FilesCutShortAnywhereAreRefused)
{
    BuildRichScore(Score());
    // BuildRichScore filled ChordTable, which ScoreFileBytes writes at the end of the file. The
    // loop empties it for each version, so the chords are kept here to be put back.
    const std::vector<ChordRecord> chords = ChordTable;
    for (int version : {Version406, Version300}) {
        ChordTable.clear();
        // With no chords the file ends in the four-byte count alone, so its size less 4 is where
        // the chord table begins. A file cut exactly there lacks only the table and is read; one
        // byte more or less is refused.
        const std::size_t start = ScoreFileBytes(Score(), version).size() - 4;
        ChordTable = chords;
        const std::string bytes = ScoreFileBytes(Score(), version);
        // Runs from the empty file to one byte short of the whole. The view shortens the bytes
        // without copying them, so each cut costs only its read.
        for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
            const bool whole = cut == start;
            EXPECT_EQ(Read(std::string_view(bytes).substr(0, cut)), whole ? "" : "Fichier-Incorrect")
                << "version " << version << " cut at " << cut;
        }
        EXPECT_EQ(Read(bytes), "") << version;
    }
}

} // namespace
