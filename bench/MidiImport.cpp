// MIDI file import of generated files: every track converted into a score whose tracks and time
// signature are already set, as the quick import leaves them before each conversion; and the whole
// quick import through the window, from opening the file to the finished score. The files: guitar
// tracks of dense eighths, a third of them three-note chords, then a bass in quarters and drums
// (hi-hat eighths, bass drum and snare on the quarters); 8 tracks of 300 bars and 16 of 2048.
#include "bench/support/BenchScoreView.h"
#include "bench/support/BenchScores.h"
#include "midi/DlgMIDIImport.h"
#include "midi/uMidi.h"
#include "midi/uMidiImportConversion.h"
#include "midi/uMxMidiDef.h"
#include "score/Variables.h"
#include "score/uPartition.h"
#include "score/uPiste.h"
#include "score/uUndoRedo.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int Eighth = 240;

struct TTimedMessage
{
    int Time;
    uint8_t Status, Key, Velocity;
};

// Notes of one length, each beat a list of keys sounding together.
void AddBeats(std::vector<TTimedMessage>& messages, int channel, int start, int length,
              const std::vector<int>& keys)
{
    for (int key : keys)
        messages.push_back({start, uint8_t(0x90 + channel - 1), uint8_t(key), 96});
    for (int key : keys)
        messages.push_back({start + length, uint8_t(0x80 + channel - 1), uint8_t(key), 0});
}

std::vector<TTimedMessage> GuitarTrack(int bars, int channel, int& notes)
{
    std::vector<TTimedMessage> messages;
    for (int beat = 0; beat < bars * 8; ++beat) {
        const int root = 52 + (beat * 5 + channel) % 12;
        const std::vector<int> keys =
            beat % 3 == 0 ? std::vector<int>{root, root + 4, root + 7} : std::vector<int>{root + 12};
        notes += int(keys.size());
        AddBeats(messages, channel, beat * Eighth, Eighth, keys);
    }
    return messages;
}

std::vector<TTimedMessage> BassTrack(int bars, int channel, int& notes)
{
    std::vector<TTimedMessage> messages;
    for (int beat = 0; beat < bars * 4; ++beat) {
        AddBeats(messages, channel, beat * 2 * Eighth, 2 * Eighth, {40 + beat % 7});
        ++notes;
    }
    return messages;
}

std::vector<TTimedMessage> DrumTrack(int bars, int& notes)
{
    std::vector<TTimedMessage> messages;
    for (int beat = 0; beat < bars * 8; ++beat) {
        std::vector<int> keys = {42};
        if (beat % 2 == 0)
            keys.push_back(beat % 4 == 0 ? 36 : 38);
        notes += int(keys.size());
        AddBeats(messages, PercussionChannel, beat * Eighth, Eighth, keys);
    }
    return messages;
}

// Writes a format 1 file at 480 per quarter through the MIDI library: an empty tempo track, the
// guitars, the bass, the drums last, each named so that the quick import sets it up as what it is.
// Gives the number of notes.
int WriteGeneratedFile(const std::string& path, int tracks, int bars)
{
    int notes = 0;
    int format = 1;
    int trackCount = tracks + 1;
    const int32_t file = OpenSMF(path, &format, 'w', &trackCount);
    SetSMFResolution(file, TicksPerQuarter);
    for (int t = 1; t <= tracks; ++t) {
        const int channel = (t - 1) % 9 + 1;
        const std::vector<TTimedMessage> messages = t == tracks       ? DrumTrack(bars, notes)
                                                    : t == tracks - 1 ? BassTrack(bars, channel, notes)
                                                                      : GuitarTrack(bars, channel, notes);
        const std::string name = t == tracks       ? "Drums"
                                 : t == tracks - 1 ? "Bass"
                                                   : "Guitar " + std::to_string(t);
        WriteMetaEvent(file, t, 0x03, reinterpret_cast<const uint8_t*>(name.c_str()), 0);
        int time = 0;
        for (const TTimedMessage& m : messages) {
            const TMidiEvent record{m.Time - time, m.Status, m.Key, m.Velocity, 0};
            WriteSMF(file, t, &record, 1);
            time = m.Time;
        }
    }
    CloseSMF(file);
    return notes;
}

// A new score of that many tracks set up as the quick import sets them from the track names.
void PrepareScore(int tracks)
{
    DropWorld();
    UseWorld(1, tracks);
    cPartition& score = *CurrentScore;
    cPiste& drums = *score.Tracks[std::size_t(tracks)];
    drums.Drum = 1;
    drums.Tuning.fill(0);
    drums.Channel = drums.EffectChannel = PercussionChannel;
    cPiste& bass = *score.Tracks[std::size_t(tracks - 1)];
    bass.StringCount = 4;
    bass.Tuning = {0, 43, 38, 33, 28, 0, 0, 0};
}

void OpenAndConvert(const std::string& path, int tracks)
{
    int format = 0;
    int trackCount = 0;
    TMidiImportSource source;
    source.File = OpenSMF(path, &format, 'r', &trackCount);
    source.Format = format;
    source.Resolution = GetSMFResolution(source.File);
    for (int t = 1; t <= tracks; ++t)
        source.Items.push_back({"Track " + std::to_string(t)});
    const TMidiImportGrids grids;
    TMidiImportReport report;
    cPartition& score = *CurrentScore;
    for (int t = 1; t <= tracks; ++t) {
        score.SetCursorTrack(t);
        score.SetCursorBar(1);
        score.SetCursorBeat(1);
        benchmark::DoNotOptimize(ConvertMidiToTrack(source, tracks, t, grids, report));
    }
    CloseSMF(source.File);
}

// The file of the benchmark's tracks and bars, written to the temporary folder under the name.
struct TGeneratedFile
{
    int Tracks;
    std::string Path;
    int Notes;
};

TGeneratedFile GenerateFile(const benchmark::State& state, const std::string& name)
{
    const int tracks = int(state.range(0));
    const std::string path = (std::filesystem::temp_directory_path() / name).string();
    return {tracks, path, WriteGeneratedFile(path, tracks, int(state.range(1)))};
}

void ImportGeneratedFile(benchmark::State& state)
{
    const auto [tracks, path, notes] = GenerateFile(state, "fretscript-bench-import.mid");
    for (auto _ : state) {
        state.PauseTiming();
        PrepareScore(tracks);
        state.ResumeTiming();
        OpenAndConvert(path, tracks);
    }
    state.counters["notes"] = notes;
    state.counters["bars"] = CurrentScore->BarCount;
    std::remove(path.c_str());
    DropWorld();
}
BENCHMARK(ImportGeneratedFile)->Args({8, 300})->Args({16, 2048})->Unit(benchmark::kMillisecond);

// The window's quick import of every track of the file, from the file's bytes to the laid-out
// score: the list read from the file, the new score with the file's title, tempo and signatures,
// each track set up from its name and what it plays and converted, the view laid out and the undo
// ring restarted on the result.
void QuickImportGeneratedFile(benchmark::State& state)
{
    const auto [tracks, path, notes] = GenerateFile(state, "fretscript-bench-quick-import.mid");
    DropWorld();
    UseWorld(1, 1);
    {
        const BenchScoreView view;
        TFMIDIImport window(nullptr);
        for (auto _ : state) {
            state.PauseTiming();
            // The score the import replaces is a new one, so that freeing the last result is not
            // measured.
            delete CurrentScore;
            CurrentScore = new cPartition;
            CurrentScore->Reset();
            CurrentScore->Modified = 0;
            // A new undo ring, as a session has before its first import: one that has held an
            // imported score keeps that copy's memory for the next.
            delete UndoRedo;
            UndoRedo = new cUndoRedo;
            UndoRedo->Restart();
            state.ResumeTiming();
            window.FilePath = path;
            window.LoadTrackList();
            window.VT_QuickImportClick();
        }
        state.counters["notes"] = notes;
        state.counters["tracks"] = CurrentScore->TrackCount;
        state.counters["bars"] = CurrentScore->BarCount;
    }
    std::remove(path.c_str());
    DropWorld();
}
BENCHMARK(QuickImportGeneratedFile)->Args({8, 300})->Args({16, 2048})->Unit(benchmark::kMillisecond);

} // namespace
