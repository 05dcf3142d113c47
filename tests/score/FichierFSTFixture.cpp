/*
 * Builds the rich score that the score file tests write, damage and compare, and catches the
 * messages the program shows meanwhile. BuildRichScore adds tracks and bars to a new score, then
 * hands it to the Fill functions, which reach tracks, bars and beats by index, and at last to
 * Settle, which computes the lengths. That order matters: the string counts must be final before
 * beats are made. It also sets the shared ChordTable. The fixture makes translations return their
 * keys, so tests compare keys and not the wording of a language.
 */
#include "FichierFSTFixture.h"

#include "platform/os/Paths.h"
#include "score/uFichierFST.h"
#include "shell/DlgMyMsg.h"
#include "tests/support/Translations.h"

namespace {

// Returns the beat at a position counted from 1, appending reset beats until the cell has that
// many. A new cell already holds one empty beat, so Beat(cell, 1) adds nothing and Beat(cell, 4)
// on a cell of three adds one. New beats are reset with the track's string count, which must
// therefore be set beforehand.
cAccord* Beat(cMesurePiste* cell, int index)
{
    while (cell->BeatCount < index) {
        cAccord* beat = cell->InsertBeatAfter(cell->LastBeat());
        cell->ResetBeat(beat, cell->Track->StringCount);
    }
    return cell->Beats[index];
}

// Stores the values without computing any ticks; Settle does that later. A tuplet of 1 means none,
// and the codes the reader accepts run from -2 to 4.
void SetDuration(cAccord* beat, int code, int dotted, int tuplet)
{
    beat->Duration = static_cast<int8_t>(code);
    beat->Dotted = static_cast<uint8_t>(dotted);
    beat->Tuplet = tuplet;
}

// Each point is position, height and vibrato: {30, 100, 1} is halfway along, at height 100, with
// vibrato. Points are linked in the order listed, and the reader refuses a curve unless its
// positions stay within 0 to 60 and never go back, so list them that way.
std::unique_ptr<cEffet_Bend> Curve(int type, int value, std::initializer_list<std::array<int, 3>> points)
{
    auto curve = std::make_unique<cEffet_Bend>();
    curve->Type = static_cast<uint8_t>(type);
    curve->Value = value;
    cEffet_Forme* last = nullptr;
    for (const auto& [position, height, vibrato] : points) {
        last = cEffet_Forme::AppendAfter(last);
        if (!curve->FirstPoint) {
            curve->FirstPoint = last;
        }
        last->Position = position;
        last->Value = height;
        last->Vibrato = static_cast<int8_t>(vibrato);
    }
    return curve;
}

ChordRecord NamedChord()
{
    ChordRecord chord;
    chord.Sharps = 0;
    // The reserved bytes and Unused are set to nonzero values because with zeros a field that was
    // dropped could look the same as one that was kept.
    chord.Reserved1 = {1, 2, 3};
    chord.Root = 0;
    chord.ChordType = 3;
    chord.Extension = 1;
    chord.Bass = 4;
    chord.ExtensionAlteration = 1;
    chord.Add = 1;
    chord.Name = "Cmaj9";
    chord.Reserved2 = {4, 5};
    chord.FifthAlteration = 1;
    chord.NinthAlteration = 2;
    chord.BaseFret = 3;
    // Entry 0 is a filler, as strings count from 1. String 6 has fret -1 and, in Fingers below,
    // finger 255.
    chord.Frets = {0, 3, 5, 5, 5, 3, -1, 2};
    chord.BarreCount = 3;
    // Entry 0 is a filler here too, so the three barres are entries 1 to 3: fret 3 from string 1
    // to 5, fret 5 from 2 to 4, and fret 7 from 3 to 7. Five is the most the array has room for.
    chord.BarreFret = {0, 3, 5, 7, 0, 0};
    chord.BarreFirstString = {0, 1, 2, 3, 0, 0};
    chord.BarreLastString = {0, 5, 4, 7, 0, 0};
    chord.Omitted = {0, 0, 1, 0, 0, 1, 1};
    chord.Unused = 9;
    chord.Fingers = {0, 1, 3, 3, 3, 1, 255, 4};
    chord.ShowFingering = 1;
    return chord;
}

ChordRecord UnnamedChord()
{
    // Only the name, the base fret and the frets are set; root, type and barres keep the defaults
    // of ChordRecord.
    ChordRecord chord;
    chord.Name = "X?";
    chord.BaseFret = 5;
    chord.Frets = {0, 5, 7, 7, -1, -1, -1, -1};
    return chord;
}

// Durations and completeness follow what the builder set.
void Settle(cPartition& score)
{
    // Works from the outside in. The bar's length and the beats' ticks come first,
    // PropagateDuration runs before the notes compute their own ticks, and completeness is updated
    // once everything in the cell is current. A duration changed after Settle needs these steps
    // again.
    for (cMesure* bar = score.FirstBar; bar; bar = bar->Next) {
        bar->ComputeLength();
        for (cMesurePiste* cell = bar->FirstCell; cell; cell = cell->NextInBar) {
            for (cAccord* beat = cell->FirstBeat; beat; beat = beat->Next) {
                beat->ComputeTicks();
                beat->PropagateDuration();
                for (cNote* note = beat->FirstNote; note; note = note->Next) {
                    note->ComputeTicks();
                }
            }
            cell->UpdateCompleteness();
        }
    }
}

void FillTracks(cPartition& score)
{
    cPiste* guitar = score.Tracks[1];
    guitar->Name = "Guitare é";
    guitar->Colour = 0x123456;
    guitar->Capo = 2;
    guitar->FretCount = 22;
    guitar->TwelveString = 1;

    cPiste* drums = score.Tracks[2];
    drums->Drum = 1;
    drums->Port = 2;
    drums->Channel = 10;
    drums->EffectChannel = 10;

    cPiste* seven = score.Tracks[3];
    seven->StringCount = 7;
    // Entry 0 is a filler; strings 1 to 7 follow, from 64 down to 35.
    seven->Tuning = {0, 64, 59, 55, 50, 45, 40, 35};
    seven->Banjo5 = 1;
    // Port 4 and channel 16 are the highest the reader accepts, so this track also tests the upper
    // limits.
    seven->Port = 4;
    seven->Channel = 16;
    seven->EffectChannel = 15;
    // The cells were made for the earlier string count and must be reset for seven strings. This
    // has to come before any beat of the track is filled.
    seven->ResetCells();
}

void FillBars(cPartition& score)
{
    score.Bars[1]->Key = 2;
    cMesure* second = score.Bars[2];
    second->Numerator = 3;
    second->Denominator = 8;
    second->RepeatStart = 1;
    cMesure* third = score.Bars[3];
    third->RepeatEnd = 2;
    third->AlternateEnding = 1;
    third->Key = -3;
    third->KeyMode = 1;
    third->DoubleBar = 1;
    auto* marker = new cMarker;
    marker->Bar = third;
    marker->Name = "Refrain ü";
    marker->Colour = 0x00FF00;
    score.AddMarker(marker);
    // Each bar stores its own key, so bar 4 repeats bar 3's values to stay in the same key.
    score.Bars[4]->Key = -3;
    score.Bars[4]->KeyMode = 1;
}

// The damage tests find things here by beat and string: the bend, diagram and mix event on beat 1,
// the tremolo bar and the slide of string 2 on beat 2, the tap on beat 4. Keep those places, or
// change the tests along with them.
void FillGuitarBar1(cPartition& score)
{
    cMesurePiste* cell = score.CellAt(1, 1);
    cAccord* b1 = Beat(cell, 1);
    Play(*b1, 1, 3);
    NoteEffects(b1->NoteAt(1)).Bend = Curve(1, 100, {{0, 0, 0}, {30, 100, 1}, {60, 100, 0}});
    cNote* own = Play(*b1, 2, 5);
    // The flag gives this note its own duration and tuplet, while the rest of the beat keeps the
    // beat's.
    own->OwnDuration = 1;
    own->Duration = 1;
    own->Tuplet = 3;
    own->Ghost = 1;
    own->Accent = 1;
    own->Dynamic = 3;
    own->LeftFinger = 1;
    own->RightFinger = 2;
    Play(*b1, 3, 0, 3);
    Play(*b1, 4, 7, 2);
    b1->Diagram() = std::make_unique<cDiagramme>(cDiagramme{NamedChord()});
    b1->Text() = std::make_unique<cTexte>(cTexte{"Intro «»"});
    auto mix = std::make_unique<cTableMixEvent>();
    mix->Instrument = 25;
    mix->Volume = 12;
    mix->Chorus = 3;
    mix->Tremolo = 0;
    mix->Tempo = 140;
    mix->Transitions = {2, 0, 1, 0, 0, 3, 4};
    mix->AllTracks = {1, 0, 1, 0, 0, 0};
    b1->MixEvent() = std::move(mix);

    cAccord* b2 = Beat(cell, 2);
    SetDuration(b2, 1, 1, 1);
    cEffets_Accord& fx = BeatEffects(*b2);
    fx.TremoloBar = Curve(6, 50, {{0, 0, 0}, {20, -50, 1}, {60, 0, 0}});
    fx.StrokeDown = 3;
    fx.Rasgueado = 1;
    fx.PickStroke = 2;
    cEffets_Note& first = NoteEffects(*Play(*b2, 1, 12));
    first.HammerOn = 1;
    first.LetRing = 1;
    first.Staccato = 1;
    first.PalmMute = 1;
    first.GraceNote = std::make_unique<cEffet_Appogiature>();
    first.GraceNote->Fret = 10;
    first.GraceNote->Dynamic = 5;
    first.GraceNote->Transition = 1;
    first.GraceNote->Duration = 2;
    cEffets_Note& second = NoteEffects(*Play(*b2, 2, 9));
    second.Slide = -1;
    second.TremoloPicking = 2;
    second.TrillFret = 14;
    second.TrillPeriod = 2;
    cEffets_Note& third = NoteEffects(*Play(*b2, 3, 7));
    third.Harmonic = 15;
    third.Vibrato = 1;

    cAccord* b3 = Beat(cell, 3);
    SetDuration(b3, 1, 0, 3);
    b3->Status = 2;

    cAccord* b4 = Beat(cell, 4);
    SetDuration(b4, 2, 0, 1);
    cEffets_Accord& wide = BeatEffects(*b4);
    wide.WideVibrato = 1;
    wide.FadeIn = 1;
    wide.TapSlapPop = 2;
    wide.StrokeUp = 4;
    NoteEffects(*Play(*b4, 6, 0)).Vibrato = 1;
    // 4 is the highest slide value the reader accepts; -1 on beat 2 covers the negative ones.
    NoteEffects(*Play(*b4, 5, 2)).Slide = 4;
}

void FillOtherCells(cPartition& score)
{
    // Harmonics and vibrato on the notes only: the file carries a summary for the beat.
    cAccord* summary = Beat(score.CellAt(2, 1), 1);
    SetDuration(summary, 0, 1, 1);
    NoteEffects(*Play(*summary, 1, 12)).Harmonic = 1;
    NoteEffects(*Play(*summary, 2, 5)).Vibrato = 1;
    cAccord* unnamed = Beat(score.CellAt(2, 1), 2);
    SetDuration(unnamed, 1, 1, 1);
    unnamed->Status = 2;
    unnamed->Diagram() = std::make_unique<cDiagramme>(cDiagramme{UnnamedChord()});

    // A grace note before an empty string still has its record.
    cAccord* grace = Beat(score.CellAt(3, 1), 1);
    NoteEffects(grace->NoteAt(4)).GraceNote = std::make_unique<cEffet_Appogiature>();
    grace->Status = 1;
    Play(*grace, 1, 1);

    cAccord* drums = Beat(score.CellAt(1, 2), 1);
    // -2 is the lowest duration code the reader accepts, and the dynamic of 8 below is likewise
    // the top of its range.
    SetDuration(drums, -2, 0, 1);
    Play(*drums, 1, 36)->Dynamic = 8;
    Play(*drums, 2, 38)->Ghost = 1;

    cAccord* seventh = Beat(score.CellAt(1, 3), 1);
    SetDuration(seventh, -1, 0, 1);
    // String 7 exists only because FillTracks gave this track seven strings and reset its cells.
    Play(*seventh, 7, 2)->Accent = 1;
    seventh->Diagram() = std::make_unique<cDiagramme>(cDiagramme{NamedChord()});
}

} // namespace

void FichierFSTFixture::SetUp()
{
    ScoreFixture::SetUp();
    ForceDirectories(Folder.File("tmp"));
    for (const char* key :
         {"Dlg-Erreur", "Fichier-Incorrect", "Fichier-VersionAncienne", "Fichier-AccesImpossible",
          "MidiExp-EcritureFichierImpossibleEnregAb", "Fichier-DisquePlein", "Fichier-EstUnDossier",
          "Fichier-EstUnTube", "Fichier-EstUnPeripherique", "Fichier-TropGrand"}) {
        SetTranslation(key, key);
    }
    // The #1 is replaced by the file's name, so the message reads "Fichier-Introuvable
    // missing.fs4".
    SetTranslation("Fichier-Introuvable", "Fichier-Introuvable #1");
    // Answers every modal form with OK at once, so no test waits for a user. Only the text of
    // message boxes is recorded; other forms are accepted without a trace.
    SetModalResponder([this](TForm& form) {
        if (const auto* box = dynamic_cast<TFMyMsg*>(&form)) {
            Messages.push_back(box->Texte->Caption());
        }
        return mrOk;
    });
    MainFormLink.OnAddRecentFile = [this](const std::string& path) { RecentFiles.push_back(path); };
}

void FichierFSTFixture::TearDown()
{
    // The responder holds a pointer to this fixture, so it is removed before the fixture goes
    // away.
    SetModalResponder(nullptr);
    ScoreFixture::TearDown();
}

bool FichierFSTFixture::SaveAndOpen(int version)
{
    // Any version other than Version300 gets the fs4 name. A failed save returns false without
    // trying to open. Opening replaces the current score, so a test that compares must copy the
    // score beforehand.
    const std::string path = Folder.File(version == Version300 ? "song.fs3" : "song.fs4");
    return SaveScoreFile(CurrentScore, path, version, false) && OpenScoreFile(path);
}

// Expects a new score of one track and one bar, and leaves three tracks and four bars.
void BuildRichScore(cPartition& score)
{
    score.BulkLoad = 1;
    for (int t = 0; t < 2; ++t) {
        score.InitTrack(score.InsertTrackAfter(score.LastTrack()), false);
    }
    score.BulkLoad = 0;
    // Needed before FillTracks, which reaches the inserted tracks through Tracks[2] and Tracks[3].
    score.RebuildTrackTable();
    for (int b = 0; b < 3; ++b) {
        score.InitBarHeader(score.InsertBarAfter(score.LastBar()));
    }

    cInformations& info = *score.Informations;
    info.Title = "Titre";
    info.SubTitle = "Sous-titre";
    info.Artist = "Artiste";
    info.Album = "Album";
    info.Author = "Auteur";
    info.Copyright = "(c) 2024";
    info.Tab = "Tab";
    info.Instructions = "Lentement";
    info.Notice = {"ligne 1", "ligne 2 ç"};
    info.TripletFeel = 1;
    info.LyricsTrack = 1;
    info.Lyrics[0] = {1, "la la"};
    info.Lyrics[4] = {3, "fin"};
    score.Tempo = 97;
    score.Reserved = 7;
    score.Channels[1][2] = {30, 10, 3, 1, 2, 3, 4, {5, 6}};

    FillTracks(score);
    FillBars(score);
    FillGuitarBar1(score);
    FillOtherCells(score);
    Settle(score);
    ChordTable = {NamedChord(), UnnamedChord()};
}

// Compares part by part so that a failure names the bar, track or beat, and compares the whole
// scores last to catch what the parts leave out. The counts use ASSERT because the loops index
// both scores by the first one's counts. A failed ASSERT leaves only this function; the calling
// test goes on.
void ExpectSameScore(const cPartition& actual, const cPartition& expected)
{
    EXPECT_TRUE(*actual.Informations == *expected.Informations);
    EXPECT_EQ(actual.Tempo, expected.Tempo);
    EXPECT_EQ(actual.Key, expected.Key);
    EXPECT_TRUE(actual.Channels == expected.Channels);
    ASSERT_EQ(actual.BarCount, expected.BarCount);
    ASSERT_EQ(actual.TrackCount, expected.TrackCount);
    EXPECT_EQ(actual.MarkerCount, expected.MarkerCount);
    for (int b = 1; b <= actual.BarCount; ++b) {
        EXPECT_TRUE(*actual.Bars[b] == *expected.Bars[b]) << "bar " << b;
    }
    for (int t = 1; t <= actual.TrackCount; ++t) {
        EXPECT_TRUE(*actual.Tracks[t] == *expected.Tracks[t]) << "track " << t;
        for (int b = 1; b <= actual.BarCount; ++b) {
            const cMesurePiste& a = *actual.CellAt(b, t);
            const cMesurePiste& e = *expected.CellAt(b, t);
            ASSERT_EQ(a.BeatCount, e.BeatCount) << "cell " << b << "," << t;
            for (int i = 1; i <= a.BeatCount; ++i) {
                EXPECT_TRUE(*a.Beats[i] == *e.Beats[i]) << "cell " << b << "," << t << " beat " << i;
            }
            EXPECT_TRUE(a == e) << "cell " << b << "," << t;
        }
    }
    EXPECT_TRUE(actual == expected);
}
