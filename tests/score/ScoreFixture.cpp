#include "ScoreFixture.h"

#include "platform/os/Paths.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "shell/MainActions.h"
#include "tests/support/Translations.h"
#include "widgets/RzSplit.h"
#include "widgets/RzStatus.h"

#include <stdexcept>

TWindowStandIn::TWindowStandIn()
{
    CreateMainActions(Owner);
    for (TMainAction action : AllOf<TMainAction>()) {
        auto* part = static_cast<TAction*>(Owner.FindComponent(NameOf(action)));
        part->OnExecute = [this, action](TObject*) { ExecutedActions.push_back(NameOf(action)); };
    }
    for (TStatusPane pane : AllOf<TStatusPane>()) {
        (new TRzStatusPane(&Owner))->SetName(NameOf(pane));
    }
    for (TMainPaintBox paintBox : AllOf<TMainPaintBox>()) {
        (new TPaintBox(&Owner))->SetName(NameOf(paintBox));
    }
    (new TRzSizePanel(&Owner))->SetName(TrackPanelName);
    CreateFontHolders(Owner, nullptr);
}

namespace {

// The model's pooled objects, where the leak checker does not see them.
struct TPooledKind
{
    const char* Name;
    std::size_t (*InUse)();
};
// PooledInUse holds its counts in the order of this table, and TearDown pairs the two by index.
const TPooledKind PooledKinds[] = {
    {"notes", TObjectPool<cNote>::InUse},
    {"beats", TObjectPool<cAccord>::InUse},
    {"cells", TObjectPool<cMesurePiste>::InUse},
    {"beat parts", TObjectPool<TBeatParts>::InUse},
    {"beat effects", TObjectPool<cEffets_Accord>::InUse},
    {"note effects", TObjectPool<cEffets_Note>::InUse},
    {"beat tables", TObjectPool<TBeatRow>::InUse},
};

} // namespace

void ScoreFixture::SetUp()
{
    // Counted before the configuration, the display and the score are created, so that whatever
    // they take from the pools lies above the baseline.
    PooledInUse.clear();
    for (const TPooledKind& kind : PooledKinds) {
        PooledInUse.push_back(kind.InUse());
    }
    SetTranslation("Gene-Piste", "Track");
    SetTranslation("Fichier-SansNom", "Untitled");
    Config = new cConfig;
    MainFormLink.Bind(Window->Owner);
    MainFormLink.OnCaption = [this](const std::string& caption) { Caption = caption; };

    // The score's tests check the score; sounding the edited beat is the MIDI tests' business, and
    // keeping the synthesizer out spares every case its start-up.
    Config->JouerPendantSaisie = false;
    // The automatic backup is on, as a user has it: it finds its folder, as in the program's, rather
    // than tell the case that it cannot be written.
    ForceDirectories(TempFilesFolder());
    Affichage = new cAffichage;
    CreateScoreSingletons();
}

void ScoreFixture::TearDown()
{
    // The score singletons go first, while the Config and window link they were created with still
    // exist. All of this has to precede the counting below, or live objects would pass for leaks.
    FreeScoreSingletons();
    delete Config;
    Config = nullptr;
    MainFormLink.Unbind();
    LanguageDictionary.Clear();
    UsedChordList.clear();
    ChordTable.clear();
    // Compared with the baseline, not with zero, so objects alive before the case do not fail it:
    // from a baseline of 4, a count of 5 is a leak and 3 is one release too many.
    for (std::size_t k = 0; k < std::size(PooledKinds); ++k) {
        EXPECT_EQ(PooledKinds[k].InUse(), PooledInUse[k]) << PooledKinds[k].Name << " leaked or freed twice";
    }
}

void ScoreFixture::GrowToThreeBarsOfTwoTracks()
{
    cPartition& score = Score();
    score.InitTrack(score.InsertTrackAfter(score.LastTrack()), false);
    // LastBar is read anew on each pass, so bar 3 goes behind the bar 2 just inserted. The result
    // has three bars only if the score started with one.
    for (int bar = 2; bar <= 3; ++bar) {
        score.InitBarHeader(score.InsertBarAfter(score.LastBar()));
    }
    score.SetCursorTrack(1);
    score.SetCursorBar(1);
}

TAction& ScoreFixture::ActionNamed(const std::string& name) const
{
    auto* action = dynamic_cast<TAction*>(Window->Owner.FindComponent(name));
    // The cast gives null for an unknown name and also for a component of another kind, such as a
    // status pane.
    if (!action) {
        throw std::out_of_range("no action " + name);
    }
    return *action;
}

std::string ScoreFixture::StatusTitle() const
{
    return static_cast<TControl*>(Window->Owner.FindComponent(NameOf(TStatusPane::Status_Title)))->Caption();
}

// The bar and track chains are checked first because the cell loops index Bars and Tracks up to
// the counts. A failed ASSERT leaves this function only: the remaining checks are skipped, but the
// calling test goes on.
void ExpectConsistentGrid(const cPartition& score)
{
    // Bars: list, numbers, table.
    int n = 0;
    const cMesure* previousBar = nullptr;
    for (const cMesure* bar = score.FirstBar; bar; bar = bar->Next) {
        ++n;
        // Ends the walk if the chain loops back on itself, and comes before n is used as an index.
        ASSERT_LE(n, MaxBars);
        EXPECT_EQ(bar->Number, n);
        EXPECT_EQ(score.Bars[n], bar);
        EXPECT_EQ(bar->Previous, previousBar);
        previousBar = bar;
    }
    EXPECT_EQ(n, score.BarCount);

    n = 0;
    const cPiste* previousTrack = nullptr;
    for (const cPiste* track = score.FirstTrack; track; track = track->Next) {
        ++n;
        ASSERT_LE(n, MaxTracks);
        EXPECT_EQ(track->Number, n);
        EXPECT_EQ(score.Tracks[n], track);
        EXPECT_EQ(track->Previous, previousTrack);
        previousTrack = track;
    }
    EXPECT_EQ(n, score.TrackCount);

    // Cells: one per pair, each reached the same way through its bar and its track.
    for (int b = 1; b <= score.BarCount; ++b) {
        const cMesurePiste* cell = score.Bars[b]->FirstCell;
        const cMesurePiste* previous = nullptr;
        for (int t = 1; t <= score.TrackCount; ++t) {
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->Bar, score.Bars[b]);
            EXPECT_EQ(cell->Track, score.Tracks[t]);
            EXPECT_EQ(cell->PreviousInBar, previous);
            EXPECT_EQ(score.CellAt(b, t), cell);
            previous = cell;
            cell = cell->NextInBar;
        }
        // The chain must end with the last track; a cell left over here means more cells than
        // tracks, while the ASSERT above catches too few.
        EXPECT_EQ(cell, nullptr);
    }
    for (int t = 1; t <= score.TrackCount; ++t) {
        const cMesurePiste* cell = score.Tracks[t]->FirstCell;
        const cMesurePiste* previous = nullptr;
        for (int b = 1; b <= score.BarCount; ++b) {
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell, score.CellAt(b, t));
            EXPECT_EQ(cell->PreviousInTrack, previous);
            // Beats: the table and the indexes follow the list.
            int i = 0;
            for (const cAccord* beat = cell->FirstBeat; beat; beat = beat->Next) {
                ++i;
                EXPECT_EQ(beat->Index, i);
                EXPECT_EQ(cell->Beats[i], beat);
            }
            EXPECT_EQ(i, cell->BeatCount);
            previous = cell;
            cell = cell->NextInTrack;
        }
        EXPECT_EQ(cell, nullptr);
    }

    // Markers: chained in bar order, each on a bar that references it.
    n = 0;
    // Bar numbers start at 1, so 0 lets the first marker pass. The strict comparison also rejects
    // two markers on the same bar.
    int lastBarNumber = 0;
    for (const cMarker* marker = score.FirstMarker; marker; marker = marker->Next) {
        ++n;
        EXPECT_EQ(marker->Bar->Marker, marker);
        EXPECT_GT(marker->Bar->Number, lastBarNumber);
        lastBarNumber = marker->Bar->Number;
        if (marker->Next) {
            EXPECT_EQ(marker->Next->Previous, marker);
        }
    }
    EXPECT_EQ(n, score.MarkerCount);
}

// The note returned still belongs to the beat, so callers can go on to set its Ticks or
// DrumVariant. Staff positions are not recomputed here.
cNote* Play(cAccord& beat, int string, int fret, int kind)
{
    cNote* note = &beat.NoteAt(string);
    note->Kind = static_cast<uint8_t>(kind);
    note->Fret = static_cast<int8_t>(fret);
    beat.Status = 1;
    return note;
}

void GiveFingeredChord(cAccord& beat)
{
    beat.Diagram() = std::make_unique<cDiagramme>();
    ChordRecord& chord = beat.Diagram()->Chord;
    chord.Name = "Cmaj9";
    chord.BaseFret = 3;
    chord.Frets = {0, 3, 5, 5, 5, 3, -1, -1};
    chord.ShowFingering = 1;
    chord.Fingers = {0, 1, 3, 3, 3, 1, 255, 254};
}

std::unique_ptr<cPartition> CopyOf(const cPartition& score)
{
    auto copy = std::make_unique<cPartition>();
    cPartition::CopyFrom(score, *copy);
    return copy;
}
