#pragma once

#include "midi/uNodeRecycler.h"
#include "midi/uOrdreLecture.h"
#include "platform/midi/MidiRecord.h"
#include "platform/midi/MidiTimeSource.h"
#include "platform/ui/Messages.h"
#include "platform/ui/StringList.h"
#include "score/Constantes.h"
#include "score/uPartition.h"
#include "score/uPiste.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TAction;
class TFBrowser;
class cAccord;
class cConfig;
class cMesure;
class cMesurePiste;
class cNote;

// One timed event of a track list. Times are ticks at 480 per quarter from the start of the current
// play or preview; they may be negative.
class cEvtPile final
{
public:
    double Time = 0;
    uint8_t Status = 0, Data1 = 0, Data2 = 0, Data3 = 0;
    cEvtPile* Previous = nullptr;
    cEvtPile* Next = nullptr;

    static void* operator new(std::size_t) { return TNodeRecycler<cEvtPile>::Allocate(); }
    static void operator delete(void* event) { TNodeRecycler<cEvtPile>::Release(event); }
};

// The time-ordered events of one track; owns them.
class cBasePile
{
public:
    cPiste* Track = nullptr;
    cEvtPile* First = nullptr;
    cEvtPile* Last = nullptr;
    cBasePile* Next = nullptr;                    // the following list of the same port queue
    std::array<uint8_t, MaxStrings + 1> Legato{}; // [1..7]
    std::array<uint8_t, MaxStrings + 1> Skip{};   // [1..7]
    int32_t PendingBend = 0;
    // Volume, balance, chorus, reverb, phaser and tremolo of the track's channel, 0..16.
    std::array<int32_t, 6> Levels{};

    cBasePile() = default;
    ~cBasePile();
    cBasePile(const cBasePile&) = delete;
    cBasePile& operator=(const cBasePile&) = delete;

    void AddEvent(uint8_t status, uint8_t data1, uint8_t data2, uint8_t data3, double time);
    // Takes the event; equal times keep the order of insertion.
    void InsertSorted(cEvtPile* event);
    // The earliest event, now the caller's; nil when empty.
    cEvtPile* PopFirst();
    void ResetStringFlags();
    void LoadLevels(const cPartition& score);
};

// A node of a port's output list.
class cMyEvtMidiOut final
{
public:
    cPiste* Track = nullptr;
    double Time = 0;
    uint8_t Status = 0, Data1 = 0, Data2 = 0, Data3 = 0;
    cMyEvtMidiOut* Previous = nullptr;
    cMyEvtMidiOut* Next = nullptr;

    static void* operator new(std::size_t) { return TNodeRecycler<cMyEvtMidiOut>::Allocate(); }
    static void operator delete(void* node) { TNodeRecycler<cMyEvtMidiOut>::Release(node); }
};

// The time-ordered output list of one port; owns its nodes.
class cMyHMidiOut
{
public:
    cMyEvtMidiOut* First = nullptr;
    cMyEvtMidiOut* Last = nullptr;
    int64_t LastTickSent = 0;

    cMyHMidiOut() = default;
    ~cMyHMidiOut();
    cMyHMidiOut(const cMyHMidiOut&) = delete;
    cMyHMidiOut& operator=(const cMyHMidiOut&) = delete;

    void Insert(cMyEvtMidiOut* node);
    void DropFirst();
    void Clear();
};

// The queue of one output port: its track lists and its output list.
class cPile
{
public:
    cMyHMidiOut Output;
    int32_t Handle = 0;
    int32_t TrackCount = 0;
    uint8_t Open = 0;
    cBasePile* First = nullptr;
    cBasePile* Last = nullptr;
    double BarOffset = 0;
    int32_t BeatBendOffset = 0;

    cPile() = default;
    ~cPile();
    cPile(const cPile&) = delete;
    cPile& operator=(const cPile&) = delete;

    cBasePile* AddTrackList(cPiste* track);
    void Clear();
    void BuildTrackLists(int port, bool onlyFirst);
    // Moves the events of every list (or of the given track's only) into the output list in time
    // order; the number moved.
    int MergeTrackQueues(const cPiste* track);
    // Sends what falls due within a quarter of the clock position, each event tagged with its track
    // so that the port leaves out the notes and pitch wheel of a track silenced when it plays.
    void SendDueEvents(double position);
    void SendAllEvents();
    void SendEvents(int n);

private:
    // Hands the node to the port, tagged with the track it is silenced with (none: never).
    void Send(const cMyEvtMidiOut& node, const cPiste* silencedWith);
};

// The instrument names of one port's patch file.
class cPatchInstrument
{
public:
    std::string Name; // empty: none
    TStringList Lines;

    void Load();
};

class cPortSortieConfig
{
public:
    int32_t Device = -1;
    std::string DeviceName;
    cPatchInstrument Patch;
};

class cPortEntreeConfig
{
public:
    int32_t Device = -1;
    std::string DeviceName;
};

// The input queue: the notes played on the input device, grouped into chords for note entry at the
// cursor. Notes that follow each other within the engine's input sensibility form one chord.
class cPileIn
{
public:
    // How often MidiInTimer calls ProcessInput while notes wait: a chord is handed over at most
    // this late after its newest note is the sensibility old.
    static constexpr int TimerInterval = 10; // ms

    int32_t Handle = 0;
    uint8_t Open = 0;
    // The arrival of the first note of the chord being captured, in milliseconds of Time.
    int64_t CaptureStart = 0;
    // The notes of that chord, each Time the whole milliseconds since CaptureStart.
    cBasePile Captured;
    // Where arrivals are timed: a monotonic clock, so that the system's date being set between two
    // notes neither splits nor merges a chord.
    const MidiTimeSource* Time = &SteadyTimeSource();
    // Where a finished chord goes: the current score's entry at its cursor.
    std::function<void(const cPartition::TCapturedChord&)> EnterChord;

    cPileIn();
    ~cPileIn();
    cPileIn(const cPileIn&) = delete;
    cPileIn& operator=(const cPileIn&) = delete;

    void Close();
    // Takes every event waiting on the input port. A note-on is captured while the main window is
    // the active window and nothing plays; everything else is dropped.
    void Drain();
    // Hands the captured notes to the score once the newest is the sensibility old, in chords of at
    // most 100 notes that break where a note came more than the sensibility after the one before;
    // until then keeps MidiInTimer running, whose ticks call it again.
    void ProcessInput();

private:
    int64_t Milliseconds() const;
};

// Whether the input event is a note-on: a note-on status with a velocity; one without is a note-off.
bool IsNoteOn(const MidiRecord& event);

// The jump-after limit that never stops playback: "no jump", and "jump after the score", which moves
// on when the score ends.
constexpr int NoJumpLimit = 5000;

// The MIDI engine: the devices, the four output ports with their queues, the clock, and the
// playback state that the score, the cursor and the painters read.
class cMidi
{
public:
    cMidi();
    ~cMidi();
    cMidi(const cMidi&) = delete;
    cMidi& operator=(const cMidi&) = delete;

    uint16_t Version = 0;
    TStringList OutputDevices;
    TStringList InputDevices;
    TStringList Patches;
    std::array<cPortSortieConfig, MidiPortCount + 1> OutPorts; // [1..4]
    std::array<uint8_t, MidiPortCount + 1> LimitBend{};        // [1..4]
    cPortEntreeConfig InPort;
    uint8_t MidiThru = 0;
    int32_t InputSensibility = 100; // milliseconds
    int32_t ChannelDetection = 2;
    int32_t Clock = 0;
    std::array<std::unique_ptr<cPile>, MidiPortCount + 1> Piles; // [1..4]
    std::unique_ptr<cBasePile> TempoList;
    int32_t CurrentTempo = 0;
    int PlayingTempo = 0; // the effective tempo: bpm times the speed factor, rounded
    uint8_t Loop = 0;
    uint8_t Metronome = 0;
    cPiste MetronomeTrack;
    uint8_t CountDown = 0;
    uint8_t CountDownThisRun = 0;
    long double CountDownLength = 0;
    uint8_t Playing = 0;

    // The place being played, and the bar whose events were scheduled last.
    cMesurePiste* CurrentCell = nullptr;
    cAccord* CurrentBeat = nullptr;
    int CurrentBarNumber = 0;
    int CurrentBeatNumber = 0;
    cMesure* CurrentBarHeader = nullptr;
    // Ticks from the first beat played (the count-down excluded) at which the current beat began and
    // the current bar ends.
    long double BeatStart = 0;
    long double BarEnd = 0;

    // Modes the main window sets before it starts playback: the current bar over and over (the
    // cursor put back on stop), the loop back to a marker's bar at the next marker or the end.
    uint8_t PlayCurrentBar = 0;
    TScorePosition SavedCursor;
    uint8_t LoopToMarker = 0;
    int LoopToMarkerBar = 0;
    // The speed trainer plays from its start bar to its end bar over and over, its tempo changing by
    // the (signed) step after each pass until it reaches the end tempo. The values stay for the run,
    // so that the trainer reopens with them once they were set.
    uint8_t SpeedTrainerValuesSet = 0;
    uint8_t SpeedTrainerOn = 0;
    int SpeedTrainerStartBar = 1;
    int SpeedTrainerEndBar = 1;
    int SpeedTrainerStartTempo = 120;
    int SpeedTrainerEndTempo = 120;
    int SpeedTrainerStep = 0;
    int SpeedTrainerTempo = 120;
    // Bars begun since the start, and after how many of them the open score browser moves on.
    int BarsPlayed = 0;
    int JumpAfterLimit = NoJumpLimit;
    // What the play button carried when playback started, given back when it stops.
    TAction* SavedPlayAction = nullptr;

    double SpeedFactor = 0.5;
    uint8_t FactorOn = 0;
    uint8_t SoloActive = 0;
    // The score browser, which registers itself when it is made; used only while BrowserOpen is set.
    TFBrowser* Browser = nullptr;
    uint8_t FilePreview = 0;
    // While exporting, the set-up and level messages go to this file's current track.
    uint8_t Exporting = 0;
    int32_t ExportFile = 0;
    int ExportTrack = 0;

    bool OpenOutputPorts();
    void CloseOutputPorts();

    // MIDI input (uMidiInput).
    cPileIn PileIn;
    // Opens and starts the chosen input device, closing the port opened before; false when no
    // device is chosen or it cannot be opened.
    bool OpenInputPort();
    void CloseInputPort();

    // Stops playback and closes the ports, lets the user choose each port's output device, patch and
    // bend limit and the input's device, grouping window and channel detection, takes the choice on OK
    // (on Cancel gives port 1 back the device a sample borrowed it for) and reopens the output ports
    // whatever the answer.
    void RunMidiSetup();
    bool PreparePlayback(cPartition* score, bool full);
    void CountTracksPerPort();
    void SendChannelSetup(const cPiste& track);
    // The program and the six levels of the track's channel, from the score's channel table.
    void SendChannelTableSettings(const cPartition& score, const cPiste& track);
    void SendProgramChange(const cPiste& track, int program);
    void SendVolume(const cPiste& track, int level);
    void SendBalance(const cPiste& track, int level);
    void SendChorus(const cPiste& track, int level);
    void SendReverb(const cPiste& track, int level);
    void SendPhaser(const cPiste& track, int level);
    void SendTremolo(const cPiste& track, int level);
    void SendNotesOff(const cPiste& track);
    // Takes the tracks' mute and solo flags: the open ports drop the notes of the silenced tracks
    // from now on, even those already handed over, and those tracks' sounding notes are cut.
    void ApplyMuteSolo();
    void CopyChannelSettings(int sourcePort, int sourceChannel, int targetPort, int targetChannel);
    void SetPlaybackTempo(int bpm);
    void SetMetronome(bool on);
    void SetCountDown(bool on);
    void ListPatchFiles();
    std::string OutputDeviceName(int index) const;
    std::string InputDeviceName(int index) const;
    // The port set-up and options that the settings file keeps, copied into the settings.
    void StoreSettings(cConfig& config) const;

    // Play order and beat events (uOrdreLecture, uEvenementsNotes).
    TPlayOrder PlayOrder;
    // Fills the play order from the current score, unrolling repeats when asked.
    void BuildPlayOrder(bool repeats);
    int OrderIndexOf(int bar) const { return PlayOrder.IndexOf(bar); }
    // The swing of the score's triplet feel while playing or exporting: the delay (0 or 80 ticks)
    // of the off-beat eighth of a pair, and the lengthening (0 or 80) of the on-beat eighth's note.
    int TripletFeelDelay(const cAccord& beat) const;
    int TripletFeelExtension(const cAccord& beat, const cNote& note) const;
    // Sounds the cursor beat on its own while "JouerPendantSaisie" is on.
    void PlayBeat(cPartition* score);
    // Sounds a chord diagram's frets (strings 1..7, -1 not played) on the cursor track, one string a
    // quarter apart from the lowest up, whatever "JouerPendantSaisie" says.
    void PlayChord(cPartition* score, const std::array<int32_t, MaxStrings + 1>& frets);
    // Sounds the notes on the cursor track one after the other at the scale tool's own tempo; the
    // score's tempo stays as it is.
    void PlayScale(cPartition* score, const std::vector<int>& notes);
    // Sounds the percussion note on the track for a quarter at tempo 120; the score keeps its tempo.
    void PlayDrum(cPartition* score, cPiste& track, int note);
    // The MIDI setup's sample through port 1: the cursor track's open strings (tuning plus capo) from
    // the last string to the first, a quarter apart at tempo 300, each ringing for a whole note; a
    // string beyond MIDI's highest note is left out. The score keeps its tempo.
    void PlaySample(cPartition* score);
    // The curve editors' preview at the score's tempo, on the cursor track's effect channel: the
    // cursor's normal note (wholeBeat: every normal note of the cursor beat) and, unless curve is nil,
    // the pitch-wheel walk of the curve over its sounding, whose vibrato steps last 16 ticks more per
    // level.
    void PlayCurve(cPartition* score, const cEffet_Bend* curve, bool wholeBeat);
    // Whether the track's port keeps the wheel within one tone.
    bool LimitsBend(const cPiste& track) const;

    // Refills the go-to and play-from marker submenus of the main window from the current score's
    // markers, in chain order; with no marker each holds one disabled line that says so.
    void RebuildMarkerMenus();
    // The pitches a quarter apart at the score's tempo on the cursor's track, each ringing for a whole
    // note.
    void PlayNotes(cPartition* score, const std::vector<int>& pitches);
    // Plays the score from its cursor, in the modes set beforehand.
    void StartPlayback(cPartition* score);
    // Stops the clock, which drops what its ports still held and silences them; when playing, also
    // gives the main window back its idle state. Safe at any time.
    void StopPlayback();
    // The display timer's tick: applies a due tempo change, follows the clock with the playback
    // cursor, schedules the bar after the one that begins, and stops at the end.
    void PlaybackTick();
    // Generates the bar that follows the one now starting on every playing port.
    void ScheduleNextBar();
    // Makes the beat of the current cell that sounds at the offset (ticks from the start of the bar)
    // the current beat, the last beat when the offset lies beyond them all, and moves the beat start
    // by the difference.
    void SeekInBar(double ticks);
    // Asks the score browser for its next file.
    void JumpToNextFile();

private:
    // A short phrase sent all at once on the port (0: the track's own) after a full set-up: `fill`
    // puts it into the port's first list, given over to the track.
    void PlayPreview(cPartition* score, cPiste& track, const std::function<void(cPile&, cBasePile&)>& fill,
                     int port = 0);
    // The pitches a quarter apart, each ringing for that many ticks, as a preview on the track through
    // the port (0: the track's own); a tempo above 0 sets the clock's.
    void PlayPhrase(cPartition* score, cPiste& track, const std::vector<int>& pitches, int tempo,
                    double ringTicks, int port = 0);
    // Sends a message at delta 0 to the track's channel, then to its effect channel when that
    // differs; live to the port, or to the export file while exporting unless live is asked.
    // While playing, the message plays at once, ahead of the events already handed over.
    void SendToChannels(const cPiste& track, uint8_t kind, uint8_t data1, uint8_t data2, bool live = false);
    // Tells every open port which tracks are silenced now: the muted ones and, while a solo is
    // active, every score track that is not solo.
    void PassSilencedTracks();
    void SendLevel(const cPiste& track, uint8_t controller, int level);
    void ChooseDevices();
    // Whether the port has tracks and is open: the ports that play.
    bool PortPlays(int port) const;
    // The bar to schedule after the current one; nil when playback ends with it.
    cMesure* NextBarToSchedule() const;
    // Whether the speed trainer's pass is over with the bar now playing.
    bool SpeedTrainerPassEnds() const;
    // Whether the loop to a marker goes back before the next bar in the order.
    bool LoopsToMarkerNext() const;
    // Moves the current bar on at the end of the bar; false when it started again from the top.
    bool AdvanceBar();
    // Moves the score cursor to the playback position and shows it.
    void ShowPlaybackPosition(bool barChanged);
};

// The notification window's handle, given to the library for every clock and port it opens.
HWND NotificationWindow();
