#include "midi/uMidiImportExport.h"

#include "midi/uCanauxMidi.h"
#include "midi/uMidi.h"
#include "midi/uMxMidiDef.h"
#include "platform/os/Codec1252.h"
#include "platform/os/LargeBlocks.h"
#include "platform/ui/Forms.h"
#include "score/Variables.h"
#include "score/uMainFormLink.h"
#include "score/uMesure.h"
#include "score/uPartition.h"
#include "shell/DlgMyMsg.h"
#include "shell/WriteFailure.h"
#include "shell/uConfig.h"
#include "shell/uTraduction.h"

#include <array>
#include <cmath>
#include <memory>

namespace {

constexpr int ExportTicksPerQuarter = 480;
// The time signature's last two bytes: a click every quarter (24 MIDI clocks) and eight
// thirty-seconds per quarter, what sequencers assume when a file leaves them out.
constexpr uint8_t ClocksPerClick = 24;
constexpr uint8_t ThirtySecondsPerQuarter = 8;

// Texts go out in Windows-1252, the code page the readers of these files have long assumed.
void WriteText(int32_t file, int track, const std::string& text)
{
    const std::string bytes = Utf8ToAnsi(text);
    WriteMetaEvent(file, track, MetaText, reinterpret_cast<const uint8_t*>(bytes.c_str()), 0);
}

bool IsSilenced(const cPiste& track)
{
    return track.Mute || (Midi->SoloActive && !track.Solo);
}

// Track 0: the score's tempo and title, then along the play order each change of time signature
// at the start of its bar and the tempo changes the generators collected, in time order.
void WriteTempoTrack(int32_t file, const cPartition& score)
{
    uint8_t tempo[3];
    TempoToBytes(score.Tempo, tempo[0], tempo[1], tempo[2]);
    WriteMetaEvent(file, 0, MetaTempo, tempo, 0);
    WriteText(file, 0, score.Informations->Title);

    double barStart = 0;
    double lastMeta = 0;
    int numerator = 0;
    int denominator = 0;
    const auto delta = [&](double time) {
        const uint32_t d = uint32_t(std::max(0, RoundEven(time - lastMeta)));
        lastMeta = time;
        return d;
    };
    cBasePile& changes = *Midi->TempoList;
    for (int k = 1; k <= Midi->PlayOrder.Count; ++k) {
        const cMesure& bar = *score.Bars[std::size_t(Midi->PlayOrder.Bars[std::size_t(k)])];
        if (bar.Numerator != numerator || bar.Denominator != denominator) {
            numerator = bar.Numerator;
            denominator = bar.Denominator;
            const uint8_t signature[4] = {uint8_t(numerator), uint8_t(RoundEven(std::log2(denominator))),
                                          ClocksPerClick, ThirtySecondsPerQuarter};
            WriteMetaEvent(file, 0, MetaTimeSignature, signature, delta(barStart));
        }
        const double barEnd = barStart + bar.Length;
        while (changes.First && changes.First->Time < barEnd) {
            cEvtPile* change = changes.PopFirst();
            const uint8_t bytes[3] = {change->Data1, change->Data2, change->Data3};
            WriteMetaEvent(file, 0, MetaTempo, bytes, delta(change->Time));
            delete change;
        }
        barStart = barEnd;
    }
}

// The engine's events of every port that has tracks, generated bar by bar along the play order as
// playback would generate them, then the tempo map and each score track written to the open file.
// No device is opened or spoken to: a port without one, or whose device is busy, still gets its
// tracks' notes.
void WriteScore(cMidi& midi, cPartition& score)
{
    midi.BuildPlayOrder(Config->ExportRepeats);
    midi.CurrentCell = score.FirstTrack->FirstCell;
    midi.CurrentBarNumber = 1;
    midi.PlayOrder.Cursor = midi.OrderIndexOf(1);
    score.DropEmptyBeat();
    midi.FilePreview = 0;
    midi.StopPlayback();
    midi.TempoList = std::make_unique<cBasePile>();
    std::array<bool, MidiPortCount + 1> used{};
    midi.SoloActive = 0;
    for (const cPiste* track = score.FirstTrack; track; track = track->Next) {
        if (track->Port >= 1 && track->Port <= MidiPortCount)
            used[std::size_t(track->Port)] = true;
        midi.SoloActive |= track->Solo;
    }
    for (int port = 1; port <= MidiPortCount; ++port)
        if (used[std::size_t(port)])
            midi.Piles[std::size_t(port)]->BuildTrackLists(port, false);

    midi.Exporting = 1;
    for (int port = 1; port <= MidiPortCount; ++port) {
        if (!used[std::size_t(port)])
            continue;
        cPile& pile = *midi.Piles[std::size_t(port)];
        pile.BarOffset = 0;
        for (int k = 1; k <= midi.PlayOrder.Count; ++k) {
            cMesure* bar = score.Bars[std::size_t(midi.PlayOrder.Bars[std::size_t(k)])];
            midi.CurrentBarHeader = bar;
            GenerateBarEvents(pile, *bar, false, false, bar->Length, 0, port);
        }
    }
    WriteTempoTrack(midi.ExportFile, score);

    int fileTrack = 1;
    for (cPiste* track = score.FirstTrack; track; track = track->Next, ++fileTrack) {
        WriteText(midi.ExportFile, fileTrack, track->Name);
        midi.ExportTrack = fileTrack;
        Application->ProcessMessages();
        midi.SendChannelSetup(*track);
        midi.SendChannelTableSettings(score, *track);
        Application->ProcessMessages();
        if (track->Port < 1 || track->Port > MidiPortCount)
            continue;
        cPile& pile = *midi.Piles[std::size_t(track->Port)];
        pile.MergeTrackQueues(track);
        pile.Output.LastTickSent = 0;
        WriteTrackEvents(pile, fileTrack);
    }
}

// The export holds the events of the whole play order at once, millions of nodes, and the file's
// event lists beside them; freed, they would stay with the heap and the kept large blocks, and the
// program would keep the size of its largest export. The queues are emptied (the metronome's clicks
// are generated with the notes but never written) and that memory goes back to the system.
void GiveBackExportMemory(cMidi& midi)
{
    for (int port = 1; port <= MidiPortCount; ++port)
        midi.Piles[std::size_t(port)]->Clear();
    midi.TempoList = std::make_unique<cBasePile>();
    GiveBackKeptMemory();
}

} // namespace

void TempoToBytes(int bpm, uint8_t& b1, uint8_t& b2, uint8_t& b3)
{
    // Below 4 bpm the microseconds no longer fit in three bytes: the slowest tempo they hold stands in.
    constexpr int Slowest = 0xFFFFFF;
    const int x = bpm < 4 ? Slowest : int(std::trunc(60000000.0 / bpm));
    b1 = uint8_t(x / 65536);
    b2 = uint8_t(x % 65536 / 256);
    b3 = uint8_t(x % 256);
}

int BytesToTempo(uint8_t b1, uint8_t b2, uint8_t b3)
{
    const int microseconds = b1 * 65536 + b2 * 256 + b3;
    return microseconds == 0 ? 0 : RoundEven(60000000.0 / microseconds);
}

void WriteTrackEvents(cPile& queue, int fileTrack)
{
    cMyHMidiOut& out = queue.Output;
    while (cMyEvtMidiOut* node = out.First) {
        const int kind = node->Status & 0xF0;
        const bool dropped = (kind == 0x90 || kind == 0xB0 || kind == 0xE0) && IsSilenced(*node->Track);
        if (!dropped) {
            const int64_t tick = RoundEven<int64_t>(node->Time);
            const TMidiEvent record{int32_t(std::max<int64_t>(0, tick - out.LastTickSent)), node->Status,
                                    node->Data1, node->Data2, node->Data3};
            WriteSMF(Midi->ExportFile, fileTrack, &record, 1);
            // What starts before the first bar (a slide into the first note) is written at the start,
            // and the events after it keep their own times: counting on from the earlier time would
            // put the whole track late against the others.
            out.LastTickSent = std::max(out.LastTickSent, tick);
        }
        out.DropFirst();
    }
}

bool ExportMidiFile(const std::string& path)
{
    cPartition& score = *CurrentScore;
    cMidi& midi = *Midi;
    midi.CurrentTempo = score.Tempo;
    int format = 1;
    int trackCount = score.TrackCount + 1;
    midi.ExportFile = OpenSMF(path, &format, 'w', &trackCount);
    if (midi.ExportFile != 0) {
        SetSMFResolution(midi.ExportFile, ExportTicksPerQuarter);
        WriteScore(midi, score);
    }
    const bool written = midi.ExportFile != 0 && CloseSMF(midi.ExportFile);
    midi.ExportFile = 0;
    midi.Exporting = 0;
    GiveBackExportMemory(midi);
    MainFormLink.ExecuteAction(TMainAction::Lecture_Stop);
    if (!written)
        ShowErrorMessage(
            TranslateWriteFailure("MidiExp-EcritureFichierImpossibleEnregAb", path, LastWriteFault()));
    return written;
}
