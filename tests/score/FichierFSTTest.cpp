// Saving and opening score files: round trips at 4.06 and 3.00, the version table, the bar headers,
// the file paths of an opened score, the backup and a save that cannot complete.
#include "FichierFSTFixture.h"
#include "platform/os/Paths.h"
#include "score/uAccord.h"
#include "score/uFichierFST.h"
#include "score/uFluxBinaire.h"
#include "score/uUndoRedo.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/Translations.h"

#include <filesystem>

namespace {

using FichierFST = FichierFSTFixture;

// Offsets in the file of a new score (one bar, one track, empty information block) at 4.06.
constexpr std::size_t InformationStart = 31;
constexpr std::size_t InformationSize = 8 * 5 + 4 + 1 + 4 + 5 * 8;
constexpr std::size_t TempoOffset = InformationStart + InformationSize;
constexpr std::size_t BarCountOffset = TempoOffset + 4 + 4 + 1 + 768;
constexpr std::size_t TrackCountOffset = BarCountOffset + 4;
constexpr std::size_t FirstBarOffset = TrackCountOffset + 4;

TEST_F(FichierFST, RoundTripAt406KeepsEveryRecordAndFlag)
{
    BuildRichScore(Score());
    const std::vector<ChordRecord> chords = ChordTable;
    // Nothing of this beat but the summary of its notes is written, and the score itself stays as it was.
    ASSERT_EQ(Score().CellAt(2, 1)->Beats[1]->Effects(), nullptr);

    ASSERT_TRUE(SaveScoreFile(CurrentScore, Folder.File("song.fs4"), Version406, false));
    EXPECT_EQ(Score().CellAt(2, 1)->Beats[1]->Effects(), nullptr);
    const auto expected = CopyOf(Score());
    ASSERT_TRUE(OpenScoreFile(Folder.File("song.fs4")));

    ExpectConsistentGrid(Score());
    ExpectSameScore(Score(), *expected);
    EXPECT_EQ(Score().Reserved, 7);
    EXPECT_EQ(ChordTable, chords);
    EXPECT_EQ(Score().FileName, "song.fs4");
    EXPECT_TRUE(Messages.empty());
}

TEST_F(FichierFST, RoundTripDropsOnlyTheDocumentedParts)
{
    BuildRichScore(Score());
    // A final empty beat, beat effects that hold only the summary flags, and track fields the record
    // does not carry.
    cMesurePiste* cell = Score().CellAt(4, 1);
    cell->ResetBeat(cell->InsertBeatAfter(cell->LastBeat()), 6);
    cell->UpdateCompleteness();
    cAccord* onlySummary = Score().CellAt(2, 1)->Beats[1];
    onlySummary->Effects() = std::make_unique<cEffets_Accord>();
    onlySummary->Effects()->NaturalHarmonic = 1;
    Score().Tracks[1]->ShownInMultitrack = 0;
    Score().Tracks[1]->Solo = 1;

    ASSERT_TRUE(SaveScoreFile(CurrentScore, Folder.File("song.fs4"), Version406, false));
    auto expected = CopyOf(Score());
    ASSERT_TRUE(OpenScoreFile(Folder.File("song.fs4")));

    EXPECT_EQ(Score().CellAt(4, 1)->BeatCount, 1);
    EXPECT_EQ(Score().CellAt(2, 1)->Beats[1]->Effects(), nullptr);
    EXPECT_EQ(Score().Tracks[1]->ShownInMultitrack, 1);
    EXPECT_EQ(Score().Tracks[1]->Solo, 0);
    cMesurePiste* expectedCell = expected->CellAt(4, 1);
    expectedCell->DeleteBeat(expectedCell->LastBeat());
    expectedCell->UpdateCompleteness();
    expected->CellAt(2, 1)->Beats[1]->Effects().reset();
    expected->Tracks[1]->ShownInMultitrack = 1;
    expected->Tracks[1]->Solo = 0;
    ExpectSameScore(Score(), *expected);
}

// The syllables a file's lyric lines give its beats on opening are part of the score the undo ring
// starts from: an undo back to that state keeps them.
TEST_F(FichierFST, LyricsGivenOnOpeningAreInTheFirstUndoState)
{
    BuildRichScore(Score());
    ASSERT_TRUE(SaveAndOpen(Version406));
    Score().ResetCursor();
    Score().AfterLoad();
    UndoRedo->Restart();
    // The rich score sings "la la" from bar 1 on track 1: its first two played beats.
    std::vector<cAccord*> sung;
    for (cAccord* beat = Score().CellAt(1, 1)->FirstBeat; beat; beat = beat->Next) {
        if (!beat->Lyric(1).empty()) {
            sung.push_back(beat);
        }
    }
    ASSERT_EQ(sung.size(), 2u);
    EXPECT_EQ(sung[0]->Lyric(1), "la");

    // An edit that takes the first syllable away, then its undo.
    sung[0]->SetLyric(1, "");
    Score().CellAt(1, 1)->MarkChanged();
    UndoRedo->PushSnapshot(true, ccMarked);
    UndoRedo->Undo();

    std::vector<std::string> after;
    for (const cAccord* beat = Score().CellAt(1, 1)->FirstBeat; beat; beat = beat->Next) {
        if (!beat->Lyric(1).empty()) {
            after.push_back(beat->Lyric(1));
        }
    }
    EXPECT_EQ(after, (std::vector<std::string>{"la", "la"}));
}

TEST_F(FichierFST, Version300LosesWhatItCannotHold)
{
    BuildRichScore(Score());
    ASSERT_TRUE(SaveAndOpen(Version300));
    const cPartition& score = Score();
    EXPECT_EQ(score.FileName, "song.fs4");

    // Keys: bar 1's through the header, in major; the later changes are gone. Double bars and lyrics too.
    for (int b = 1; b <= score.BarCount; ++b) {
        EXPECT_EQ(score.Bars[b]->Key, 2) << b;
        EXPECT_EQ(score.Bars[b]->KeyMode, 0) << b;
        EXPECT_EQ(score.Bars[b]->DoubleBar, 0) << b;
    }
    EXPECT_EQ(score.Bars[2]->Numerator, 3);
    EXPECT_EQ(score.Bars[3]->RepeatEnd, 2);
    ASSERT_NE(score.Bars[3]->Marker, nullptr);
    EXPECT_EQ(score.Bars[3]->Marker->Name, "Refrain ü");
    EXPECT_EQ(score.Informations->LyricsTrack, 0);
    EXPECT_EQ(score.Informations->Lyrics[0].Text, "");
    EXPECT_EQ(score.Informations->Notice.size(), 2u);
    EXPECT_EQ(score.Reserved, 0);

    const cAccord& b1 = *score.CellAt(1, 1)->Beats[1];
    EXPECT_EQ(b1.Strings[2]->Accent, 0);
    EXPECT_EQ(b1.Strings[2]->LeftFinger, -1);
    EXPECT_EQ(b1.Strings[2]->Ghost, 1);
    EXPECT_EQ(b1.Strings[2]->Tuplet, 3);
    ASSERT_NE(b1.Strings[1]->Effects, nullptr);
    EXPECT_NE(b1.Strings[1]->Effects->Bend, nullptr);
    EXPECT_EQ(b1.MixEvent()->AllTracks, (std::array<uint8_t, 6>{}));
    EXPECT_EQ(b1.MixEvent()->Tempo, 140);
    // The named chord went through the 124-byte layout.
    const ChordRecord& chord = b1.Diagram()->Chord;
    EXPECT_EQ(chord.Name, "Cmaj9");
    EXPECT_EQ(chord.BarreCount, 2);
    EXPECT_EQ(chord.Frets[6], -1);
    EXPECT_EQ(chord.Frets[7], -1);
    EXPECT_EQ(chord.Fingers[1], ChordRecord::FingerUndefined);
    EXPECT_EQ(chord.ShowFingering, 0);
    EXPECT_EQ(chord.Reserved1, (std::array<uint8_t, 3>{1, 2, 3}));

    const cAccord& b2 = *score.CellAt(1, 1)->Beats[2];
    ASSERT_NE(b2.Effects(), nullptr);
    EXPECT_EQ(b2.Effects()->Rasgueado, 0);
    EXPECT_EQ(b2.Effects()->PickStroke, 0);
    EXPECT_EQ(b2.Effects()->StrokeDown, 3);
    // The tremolo bar keeps its value only, as a dip.
    ASSERT_NE(b2.Effects()->TremoloBar, nullptr);
    int8_t vibrato = 0;
    EXPECT_EQ(b2.Effects()->TremoloBar->Type, 6);
    EXPECT_EQ(b2.Effects()->TremoloBar->ValueAt(30, vibrato, false), -50);
    const cEffets_Note& first = *b2.Strings[1]->Effects;
    EXPECT_EQ(first.HammerOn, 1);
    EXPECT_EQ(first.LetRing, 1);
    EXPECT_EQ(first.Staccato, 0);
    EXPECT_EQ(first.PalmMute, 0);
    ASSERT_NE(first.GraceNote, nullptr);
    EXPECT_EQ(first.GraceNote->Fret, 10);
    // A slide into the note is lost; a slide out comes back as a shift slide.
    EXPECT_EQ(b2.Strings[2]->Effects, nullptr);
    EXPECT_EQ(score.CellAt(1, 1)->Beats[4]->NoteAt(5).Effects->Slide, 1);

    // Harmonics and vibrato travelled as the beat's summary and land on every note of the beat.
    const cAccord& summary = *score.CellAt(2, 1)->Beats[1];
    EXPECT_EQ(summary.Effects(), nullptr);
    for (int s : {1, 2}) {
        ASSERT_NE(summary.Strings[s]->Effects, nullptr) << s;
        EXPECT_EQ(summary.Strings[s]->Effects->Harmonic, 1) << s;
        EXPECT_EQ(summary.Strings[s]->Effects->Vibrato, 1) << s;
    }
    // A chord without a name structure keeps its name and six frets.
    const ChordRecord& unnamed = score.CellAt(2, 1)->Beats[2]->Diagram()->Chord;
    EXPECT_EQ(unnamed.Name, "X?");
    EXPECT_EQ(unnamed.BaseFret, 5);
    EXPECT_EQ(unnamed.Frets, (std::array<int32_t, 8>{0, 5, 7, 7, -1, -1, -1, -1}));
    ASSERT_EQ(ChordTable.size(), 2u);
    EXPECT_EQ(ChordTable[1].Frets[2], 7);
}

TEST_F(FichierFST, Version300ArtificialHarmonicWinsAndTremoloBarBelowZeroGoes)
{
    cAccord* beat = Score().CellAt(1, 1)->Beats[1];
    beat->Status = 1;
    beat->NoteAt(1).Kind = 1;
    beat->NoteAt(2).Kind = 1;
    beat->NoteAt(2).Effects = std::make_unique<cEffets_Note>();
    beat->NoteAt(2).Effects->Harmonic = 17;
    beat->Effects() = std::make_unique<cEffets_Accord>();
    beat->Effects()->TremoloBar = std::make_unique<cEffet_Bend>();
    beat->Effects()->TremoloBar->Value = -20;
    // The beat's own flags travel beside a tremolo bar, and artificial wins over natural.
    beat->Effects()->NaturalHarmonic = 1;
    beat->Effects()->ArtificialHarmonic = 1;
    ASSERT_TRUE(SaveAndOpen(Version300));

    const cAccord& read = *Score().CellAt(1, 1)->Beats[1];
    EXPECT_EQ(read.Effects(), nullptr);
    ASSERT_NE(read.Strings[1]->Effects, nullptr);
    EXPECT_EQ(read.Strings[1]->Effects->Harmonic, 22);
    EXPECT_EQ(read.Strings[2]->Effects->Harmonic, 22);
}

TEST_F(FichierFST, VersionTable)
{
    const auto block = [](std::string text) {
        std::string bytes(1, static_cast<char>(text.size()));
        bytes += text;
        bytes.resize(31, ' ');
        return bytes;
    };
    const std::pair<std::string, int> cases[] = {
        {"FICHIER FRETSCRIPTE v1", 100},
        {"FICHIER FRETSCRIPTE v1.04", 104},
        {"FICHIER FRETSCRIPT v2.21", 221},
        {"FICHIER FRETSCRIPT v3.00", 300},
        {"FICHIER FRETSCRIPT v4.00", 400},
        {"FICHIER FRETSCRIPT v4.06", 406},
        {"FICHIER FRETSCRIPT L4.06", 406},
        {"FICHIER FRETSCRIPT v5.00", UnknownScoreVersion},
        {"FICHIER FRETSCRIPTE v9", UnknownScoreVersion},
        {"FICHIER FRETSCRIPT v4.06 ", UnknownScoreVersion},
        {"Hello, this is a text file", NotAScoreFile},
        {"", NotAScoreFile},
    };
    for (const auto& [text, version] : cases) {
        EXPECT_EQ(VersionOfBlock(block(text)), version) << text;
    }
    EXPECT_EQ(VersionOfBlock("\x18"
                             "FICHIER FRETSCRIPT v4.06"),
              NotAScoreFile); // shorter than a block
}

TEST_F(FichierFST, OpenReportsTheVersionTableKeys)
{
    const std::string good = ScoreFileBytes(Score(), Version406);
    std::string l406 = good;
    l406[20] = 'L';
    std::string unknown = good;
    unknown.replace(21, 4, "9.99");
    const std::pair<std::string, std::string> cases[] = {
        {l406, ""},
        {unknown, "Fichier-VersionAncienne"},
        {"This is a text file\nwith two lines that are long enough\n", "Fichier-Incorrect"},
        {"short", "Fichier-Incorrect"},
    };
    for (const auto& [bytes, key] : cases) {
        Messages.clear();
        WriteTestFile(Folder.File("case.fs4"), bytes);
        EXPECT_EQ(OpenScoreFile(Folder.File("case.fs4")), key.empty());
        EXPECT_EQ(Messages, key.empty() ? std::vector<std::string>{}
                                        : std::vector<std::string>{key + "\n" + Folder.File("case.fs4")});
    }
}

TEST_F(FichierFST, FirstBarAlwaysCarriesItsSignature)
{
    Score().InitBarHeader(Score().InsertBarAfter(Score().FirstBar));
    for (const auto& [version, firstFlags] : {std::pair{Version406, 0x43}, std::pair{Version300, 0x03}}) {
        const std::string bytes = ScoreFileBytes(Score(), version);
        const std::size_t first = version == Version406 ? FirstBarOffset : FirstBarOffset - 1 - 4 - 5 * 8;
        EXPECT_EQ(static_cast<uint8_t>(bytes[first]), firstFlags) << version;
        const std::size_t second = first + (version == Version406 ? 5 : 3);
        EXPECT_EQ(static_cast<uint8_t>(bytes[second]), 0) << version;
    }
}

TEST_F(FichierFST, Version300FileTakesTheHeaderKeyForEveryBar)
{
    Score().InitBarHeader(Score().InsertBarAfter(Score().FirstBar));
    Score().Bars[1]->Key = 3;
    Score().Bars[1]->KeyMode = 1;
    Score().Bars[2]->Key = -2;
    ASSERT_TRUE(SaveAndOpen(Version300));
    EXPECT_EQ(Score().Key, 3);
    for (int b : {1, 2}) {
        EXPECT_EQ(Score().Bars[b]->Key, 3) << b;
        EXPECT_EQ(Score().Bars[b]->KeyMode, 0) << b;
    }
}

TEST_F(FichierFST, EmptyCellAndMissingChordTable)
{
    std::string bytes = ScoreFileBytes(Score(), Version406);
    // One empty beat (flags, status, duration, strings byte) and an empty chord table follow the track.
    const std::size_t cellOffset = bytes.size() - 4 - 4 - 4;
    std::string noBeats = bytes.substr(0, cellOffset);
    noBeats += std::string("\0\0\0\0", 4);
    std::vector<ChordRecord> chords{ChordRecord{}};
    auto score = CopyOf(Score());
    EXPECT_EQ(ReadScoreFile(*score, noBeats, chords), "");
    EXPECT_EQ(score->FirstBar->FirstCell->BeatCount, 1);
    EXPECT_TRUE(chords.empty());
    EXPECT_EQ(score->FirstBar->FirstCell->FirstBeat->NoteCount, 6);
}

TEST_F(FichierFST, ACellWithoutBeatsHoldsTheQuarterOfANewCellWhateverComesBefore)
{
    // Bar 1 ends in an eighth, whose duration a beat added after it would take.
    Score().InitBarHeader(Score().InsertBarAfter(Score().FirstBar));
    cAccord& eighth = *Score().Bars[1]->FirstCell->FirstBeat;
    eighth.Duration = dcEighth;
    eighth.ComputeTicks();
    const std::string bytes = ScoreFileBytes(Score(), Version406);
    // Bar 2's cell is last: a count of 1 and one empty beat of four bytes, then the empty chord table.
    const std::size_t cellOffset = bytes.size() - 4 - 4 - 4;
    const std::string noBeats = bytes.substr(0, cellOffset) + std::string(4, '\0') + std::string(4, '\0');
    std::vector<ChordRecord> chords;
    auto score = CopyOf(Score());
    ASSERT_EQ(ReadScoreFile(*score, noBeats, chords), "");
    EXPECT_EQ(score->Bars[1]->FirstCell->FirstBeat->Duration, dcEighth);
    const cMesurePiste& cell = *score->Bars[2]->FirstCell;
    ASSERT_EQ(cell.BeatCount, 1);
    EXPECT_EQ(cell.FirstBeat->Status, btEmpty);
    EXPECT_EQ(cell.FirstBeat->Duration, dcQuarter);
    EXPECT_EQ(cell.FirstBeat->Tuplet, tuNone);
    EXPECT_EQ(cell.FirstBeat->Ticks, 480);
    EXPECT_EQ(cell.FilledTicks, 480);
}

// Where an opened score is saved: from a file of an older format, whatever the letter case of its
// extension, beside it as .fs4, leaving the old file as it was; from a current one or any other name,
// in place. The recent files list the score files only.
TEST_F(FichierFST, OpenedPathFollowsTheExtension)
{
    const std::string bytes = ScoreFileBytes(Score(), Version300);
    struct Case
    {
        std::string Name;
        std::string Path;
        bool Recent;
    };
    const Case cases[] = {
        {"old.fs3", "old.fs4", true},    {"older.fst", "older.fs4", true},
        {"new.fs4", "new.fs4", true},    {"CAPS.FS3", "CAPS.fs4", true},
        {"SONG.FST", "SONG.fs4", true},  {"Mixed.Fst", "Mixed.fs4", true},
        {"a.b.fst", "a.b.fs4", true},    {".fst", ".fs4", true},
        {"Loud.FST ", "Loud.fs4", true}, // the blank after the name is not seen
        {"x.FS4", "x.FS4", true},        {"backup.tmp", "backup.tmp", false},
        {"noext", "noext", false},       {"song.fst.bak", "song.fst.bak", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        RecentFiles.clear();
        const std::string path = Folder.File(c.Name);
        WriteTestFile(path, bytes);
        ASSERT_TRUE(OpenScoreFile(path));
        EXPECT_EQ(Score().FilePath, Folder.File(c.Path));
        EXPECT_EQ(Score().FileName, c.Path);
        EXPECT_EQ(RecentFiles, c.Recent ? std::vector<std::string>{path} : std::vector<std::string>{});

        const bool beside = c.Path != c.Name;
        EXPECT_EQ(Score().ConvertedFromOlderFile, beside ? 1 : 0);
        ASSERT_TRUE(SaveScoreToItsFile(Score()));
        EXPECT_TRUE(Messages.empty());
        EXPECT_EQ(ReadTestFile(path) == bytes, beside);
        EXPECT_EQ(ReadTestFile(Folder.File(c.Path)).substr(1, 24), "FICHIER FRETSCRIPT v4.06");
    }
}

// A name relative to the current folder is kept as the full name, so that the save still reaches the
// file after a file chooser has moved the current folder elsewhere.
TEST_F(FichierFST, ARelativeNameIsKeptAsTheFullOne)
{
    WriteTestFile(Folder.File("here.fst"), ScoreFileBytes(Score(), Version300));
    std::filesystem::current_path(Folder.Path());
    const std::string here = std::filesystem::current_path().string() + "/";
    ASSERT_TRUE(OpenScoreFile("here.fst"));
    EXPECT_EQ(Score().FilePath, here + "here.fs4");
    EXPECT_EQ(RecentFiles, std::vector<std::string>{here + "here.fst"});
}

TEST_F(FichierFST, FailedOpenLeavesAnUntitledScore)
{
    BuildRichScore(Score());
    std::string bytes = ScoreFileBytes(Score(), Version406);
    bytes.resize(bytes.size() / 2);
    WriteTestFile(Folder.File("broken.fs3"), bytes);

    EXPECT_FALSE(OpenScoreFile(Folder.File("broken.fs3")));
    EXPECT_EQ(Messages, std::vector<std::string>{"Fichier-Incorrect\n" + Folder.File("broken.fs3")});
    EXPECT_TRUE(Score().FilePath.empty());
    EXPECT_TRUE(Score().FileName.empty());
    EXPECT_TRUE(RecentFiles.empty());
    EXPECT_EQ(Score().BarCount, 1);
    EXPECT_EQ(Score().TrackCount, 1);
    EXPECT_TRUE(ChordTable.empty());
    ExpectConsistentGrid(Score());
}

TEST_F(FichierFST, BackupIsAScoreFileAt406)
{
    Config->AutoBackupEvery = 2;
    Edit([](cPartition& score) { score.Tempo = 100; });
    EXPECT_FALSE(FileExists(Folder.File("tmp/backup.tmp")));
    Edit([](cPartition& score) { score.Tempo = 101; });
    // Written on a thread of its own.
    UndoRedo->FinishBackup();
    ASSERT_TRUE(FileExists(Folder.File("tmp/backup.tmp")));
    EXPECT_EQ(Score().ChangeCount, 0);
    const std::string bytes = ReadTestFile(Folder.File("tmp/backup.tmp"));
    EXPECT_EQ(VersionOfBlock(bytes), Version406);

    // A normal save of the current score writes the backup first and restarts the count.
    Score().Tempo = 133;
    Score().ChangeCount = 1;
    ASSERT_TRUE(SaveScoreFile(CurrentScore, Folder.File("song.fs3"), Version300, false));
    EXPECT_EQ(Score().ChangeCount, 0);
    EXPECT_EQ(VersionOfBlock(ReadTestFile(Folder.File("song.fs3"))), Version300);
    auto backup = CopyOf(Score());
    std::vector<ChordRecord> chords;
    ASSERT_EQ(ReadScoreFile(*backup, ReadTestFile(Folder.File("tmp/backup.tmp")), chords), "");
    EXPECT_EQ(backup->Tempo, 133);
}

TEST_F(FichierFST, InterruptedSaveLeavesTheOldFile)
{
    const std::string path = Folder.File("song.fs4");
    ASSERT_TRUE(SaveScoreFile(CurrentScore, path, Version406, false));
    const std::string before = ReadTestFile(path);
    BuildRichScore(Score());

    // The disk fills up in the middle of the new file.
    bool saved406 = true;
    {
        const FileSizeLimit full(before.size() + 100);
        saved406 = SaveScoreFile(CurrentScore, path, Version406, false);
    }

    EXPECT_FALSE(saved406);
    // Why, as well as what and where.
    EXPECT_EQ(Messages, std::vector<std::string>{"MidiExp-EcritureFichierImpossibleEnregAb\n" + path +
                                                 "\nFichier-DisquePlein"});
    EXPECT_EQ(ReadTestFile(path), before);
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(Folder.Path())) {
        ++files;
    }
    EXPECT_EQ(files, 2); // the score and tmp/
}

// A save that fails says which file and, where the system told, why, as the other writers' messages do.
TEST_F(FichierFST, AFailedSaveSaysWhy)
{
    for (const char* key : {"Fichier-NomTropLong", "Fichier-DossierIntrouvable"}) {
        SetTranslation(key, key);
    }
    // A file where a folder of the path should be: no user, root included, writes below it.
    WriteTestFile(Folder.File("plain"), "x");
    const struct
    {
        std::string path;
        std::string reason;
    } cases[] = {
        {Folder.File("missing/song.fs4"), "Fichier-DossierIntrouvable"},
        {Folder.File("plain/song.fs4"), "Fichier-DossierIntrouvable"},
        {Folder.File(std::string(300, 'a') + ".fs4"), "Fichier-NomTropLong"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        Messages.clear();
        EXPECT_FALSE(SaveScoreFile(CurrentScore, c.path, Version406, false));
        EXPECT_EQ(Messages, std::vector<std::string>{"MidiExp-EcritureFichierImpossibleEnregAb\n" + c.path +
                                                     "\n" + c.reason});
    }
}

TEST_F(FichierFST, ClipboardFileRoundTrip)
{
    BuildRichScore(Score());
    cPartition::CopyFrom(Score(), *ClipboardScore);
    ClipboardScore->ClipFirstBar = 2;
    ClipboardScore->ClipLastBar = 3;
    ClipboardScore->ClipFirstTrack = 1;
    ClipboardScore->ClipLastTrack = 3;
    ASSERT_TRUE(WriteClipboardFile());
    const std::string bytes = ReadTestFile(Folder.File("tmp/clipboard.tmp"));
    EXPECT_EQ(bytes.substr(0, 27), "\x1A"
                                   "CLIPBOARD FRETSCRIPT 4.1.0");
    EXPECT_EQ(VersionOfBlock(bytes), NotAScoreFile);

    const auto expected = CopyOf(*ClipboardScore);
    ASSERT_TRUE(ReadClipboardFile());
    ExpectSameScore(*ClipboardScore, *expected);
    EXPECT_EQ(ClipboardScore->ClipFirstBar, 2);
    EXPECT_EQ(ClipboardScore->ClipLastBar, 3);
    EXPECT_EQ(ClipboardScore->ClipFirstTrack, 1);
    EXPECT_EQ(ClipboardScore->ClipLastTrack, 3);
}

TEST_F(FichierFST, ClipboardOfAnotherKindIsEmpty)
{
    ClipboardScore->Reset();
    ClipboardScore->ClipFirstBar = ClipboardScore->ClipLastBar = 1;
    ClipboardScore->ClipFirstTrack = ClipboardScore->ClipLastTrack = 1;
    const std::string good = ClipboardFileBytes(*ClipboardScore);
    std::string otherVersion = good;
    otherVersion[25] = '0';
    std::string badBounds = good;
    badBounds[31] = 2; // first bar 2 of a one-bar clipboard
    const std::pair<const char*, std::string> cases[] = {
        {"good", good},
        {"another program version", otherVersion},
        {"bounds outside the clipboard", badBounds},
        {"truncated", good.substr(0, good.size() - 3)},
        {"a score file", ScoreFileBytes(Score(), Version406)},
    };
    for (const auto& [name, bytes] : cases) {
        WriteTestFile(Folder.File("tmp/clipboard.tmp"), bytes);
        EXPECT_EQ(ReadClipboardFile(), std::string(name) == "good") << name;
        EXPECT_EQ(ClipboardScore->BarCount, 1) << name;
        ExpectConsistentGrid(*ClipboardScore);
    }
    DeleteFile(Folder.File("tmp/clipboard.tmp"));
    EXPECT_FALSE(ReadClipboardFile());
    EXPECT_TRUE(Messages.empty());
}

} // namespace
