#include "midi/DlgSpeedTrainer.h"
#include "midi/uMidi.h"
#include "midi/uMxMidiDef.h"
#include "score/Variables.h"
#include "score/uMainFormLink.h"
#include "shell/uConfig.h"
#include "tests/midi/EventsFixture.h"
#include "tests/midi/ManualTime.h"
#include "toolbars/TB2Item.h"
#include "tools/uTools.h"

#include <array>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

// One note message as the capture port received it.
struct TPlayed
{
    int64_t Tick = 0;
    int Status = 0;
    int Pitch = 0;

    bool operator==(const TPlayed&) const = default;
};
void PrintTo(const TPlayed& played, std::ostream* out)
{
    *out << "{" << played.Tick << ", 0x" << std::hex << played.Status << std::dec << ", " << played.Pitch
         << "}";
}
using TPlayedList = std::vector<TPlayed>;

// The engine over a score of one track on port 1 whose clock reads a time the case moves. At 125 bpm
// a tick lasts exactly a millisecond, so a timer period of 100 ms is 100 ticks.
class PlaybackTest : public EventsFixture
{
protected:
    static constexpr int64_t Period = 100000; // microseconds between timer ticks

    void SetUp() override
    {
        ASSERT_TRUE(SetMidiTimeSource(time));
        EventsFixture::SetUp();
        CurrentScore->Tempo = 125;
    }
    void TearDown() override
    {
        EventsFixture::TearDown();
        SetMidiTimeSource(SteadyTimeSource());
    }

    // Bars of 4/4 up to the count, each holding two half notes on string 1 at the frets given in turn.
    void Bars(const std::vector<std::pair<int, int>>& frets)
    {
        for (std::size_t b = 0; b < frets.size(); ++b) {
            if (b > 0)
                AddBar();
            Play(*AddBeat(-1, int(b + 1)), 1, frets[b].first);
            Play(*AddBeat(-1, int(b + 1)), 1, frets[b].second);
        }
        PlaceCursor(1, 1);
    }
    static void PlaceCursor(int bar, int beat)
    {
        CurrentScore->SetCursorTrack(1);
        CurrentScore->SetCursorBar(bar);
        CurrentScore->SetCursorBeat(beat);
        CurrentScore->SetCursorString(1);
    }

    // One period of the main window's timers: what fell due plays, then the MIDI timer hands the ports
    // their next events and the display timer ticks.
    void Step()
    {
        time.Now += Period;
        PlayDueMidiEvents();
        const double position = GetPosition(Midi->Clock, 0);
        for (int port = 1; port <= MidiPortCount; ++port)
            if (Midi->Piles[std::size_t(port)]->TrackCount > 0)
                Midi->Piles[std::size_t(port)]->SendDueEvents(position);
        Midi->PlaybackTick();
    }
    // Steps until playback ends or the clock reaches the tick.
    void RunUntil(double tick)
    {
        for (int guard = 0; guard < 10000 && Midi->Playing && GetPosition(Midi->Clock, 0) < tick; ++guard)
            Step();
    }
    // The note messages received so far, with the channel (low half of the status).
    TPlayedList Notes(int channel = 1) const
    {
        TPlayedList notes;
        for (const CaptureDevice::Captured& c : capture.Events()) {
            const int kind = c.Message.Status & 0xF0;
            if ((kind == 0x80 || kind == 0x90) && (c.Message.Status & 0x0F) == channel - 1)
                notes.push_back({c.Message.Tick, kind, c.Message.Data1});
        }
        return notes;
    }
    // The note-ons, or note-offs, of a list.
    static TPlayedList OfKind(const TPlayedList& notes, int kind)
    {
        TPlayedList kept;
        for (const TPlayed& n : notes)
            if (n.Status == kind)
                kept.push_back(n);
        return kept;
    }
    static TPlayedList Ons(const TPlayedList& notes) { return OfKind(notes, 0x90); }

    ManualTime time;
};

// Each bar's two half notes: on at the bar's start, off and the next on at its middle, off at its end.
TPlayedList HalfNotes(int64_t barStart, int first, int second)
{
    return {{barStart, 0x90, first},
            {barStart + 960, 0x80, first},
            {barStart + 960, 0x90, second},
            {barStart + 1920, 0x80, second}};
}

TPlayedList Concat(std::initializer_list<TPlayedList> parts)
{
    TPlayedList all;
    for (const TPlayedList& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST_F(PlaybackTest, RepeatsPlayEndToEndAndStopAtTheEnd)
{
    // Bars 1 and 2 repeated once, then bar 3: 1 2 1 2 3. String 1 is E (64).
    Bars({{0, 1}, {2, 3}, {4, 5}});
    CurrentScore->Bars[1]->RepeatStart = 1;
    CurrentScore->Bars[2]->RepeatEnd = 1;

    Midi->StartPlayback(CurrentScore);
    ASSERT_TRUE(Midi->Playing);
    RunUntil(20000);

    EXPECT_FALSE(Midi->Playing);
    EXPECT_EQ(Notes(), Concat({HalfNotes(0, 64, 65), HalfNotes(1920, 66, 67), HalfNotes(3840, 64, 65),
                               HalfNotes(5760, 66, 67), HalfNotes(7680, 68, 69)}));
    // It stopped at the tick after the last bar's end.
    EXPECT_GE(GetPosition(Midi->Clock, 0), 9600u);
    EXPECT_LT(GetPosition(Midi->Clock, 0), 9700u);
}

TEST_F(PlaybackTest, LoopStartsAgainAtBarOneAtTheScoresTempo)
{
    Bars({{0, 1}, {2, 3}});
    Midi->Loop = 1;
    Midi->StartPlayback(CurrentScore);
    Midi->SetPlaybackTempo(150); // as a tempo change in the score would
    RunUntil(3700);
    EXPECT_EQ(Midi->PlayingTempo, 150);
    RunUntil(3840 + 1000);
    EXPECT_TRUE(Midi->Playing);
    EXPECT_EQ(Midi->PlayingTempo, 125);
    EXPECT_EQ(Midi->CurrentBarNumber, 1);
    EXPECT_EQ(Ons(Notes())[4], (TPlayed{3840, 0x90, 64}));
}

TEST_F(PlaybackTest, CurrentBarModeRepeatsTheBarAndPutsTheCursorBack)
{
    Bars({{0, 1}, {2, 3}, {4, 5}});
    PlaceCursor(2, 2);
    Midi->SavedCursor = CurrentScore->SaveCursor();
    Midi->PlayCurrentBar = 1;
    Midi->Loop = 1;
    PlaceCursor(2, 1); // the play action moves the cursor to the bar's first beat
    Midi->StartPlayback(CurrentScore);
    RunUntil(3 * 1920 + 100);
    ASSERT_TRUE(Midi->Playing);
    EXPECT_EQ(Ons(Notes()), (TPlayedList{{0, 0x90, 66},
                                         {960, 0x90, 67},
                                         {1920, 0x90, 66},
                                         {2880, 0x90, 67},
                                         {3840, 0x90, 66},
                                         {4800, 0x90, 67},
                                         {5760, 0x90, 66}}));

    Midi->StopPlayback();
    EXPECT_EQ(CurrentScore->CursorBarNumber, 2);
    EXPECT_EQ(CurrentScore->CursorBeatNumber, 2);
}

TEST_F(PlaybackTest, LoopToMarkerGoesBackAtTheNextMarker)
{
    Bars({{0, 1}, {2, 3}, {4, 5}, {7, 8}});
    for (int bar : {2, 4}) {
        auto* marker = new cMarker;
        marker->Bar = CurrentScore->Bars[std::size_t(bar)];
        marker->Name = "M" + std::to_string(bar);
        CurrentScore->AddMarker(marker);
    }
    PlaceCursor(2, 1);
    Midi->LoopToMarker = 1;
    Midi->LoopToMarkerBar = 2;
    Midi->Loop = 1;
    Midi->StartPlayback(CurrentScore);
    RunUntil(4 * 1920 + 100);
    // Bars 2 3 2 3 2: bar 4 never plays.
    TPlayedList firsts;
    for (const TPlayed& n : Ons(Notes()))
        if (n.Tick % 1920 == 0)
            firsts.push_back(n);
    EXPECT_EQ(
        firsts,
        (TPlayedList{{0, 0x90, 66}, {1920, 0x90, 68}, {3840, 0x90, 66}, {5760, 0x90, 68}, {7680, 0x90, 66}}));
}

TEST_F(PlaybackTest, StopMidBarSilencesAndAStartAgainBeginsAtTheCursor)
{
    Bars({{0, 1}, {2, 3}});
    Midi->StartPlayback(CurrentScore);
    RunUntil(1920 + 960 + 300); // the second half of bar 2 sounds
    EXPECT_EQ(CurrentScore->CursorBarNumber, 2);
    EXPECT_EQ(CurrentScore->CursorBeatNumber, 2);
    Midi->StopPlayback();
    PlayDueMidiEvents();
    const TPlayedList stopped = Notes();
    ASSERT_FALSE(stopped.empty());
    EXPECT_EQ(stopped.back().Status, 0x80);
    EXPECT_EQ(stopped.back().Pitch, 67);

    capture.Clear();
    Midi->StartPlayback(CurrentScore);
    RunUntil(2000);
    EXPECT_EQ(Notes(), (TPlayedList{{0, 0x90, 67}, {960, 0x80, 67}}));
    EXPECT_FALSE(Midi->Playing);
}

TEST_F(PlaybackTest, AStartInsideABeatOfAnotherTrackBeginsWithItsNextBeat)
{
    Bars({{0, 1}});
    // A second track on the same port, its notes on channel 3: a quarter, a half and a quarter.
    cPiste* other = CurrentScore->InsertTrackAfter(&Track());
    CurrentScore->InitTrack(other, false);
    other->Port = 1;
    other->Channel = other->EffectChannel = 3;
    cMesurePiste& cell = *CurrentScore->CellAt(1, 2);
    cell.DeleteAllBeats();
    const int codes[] = {0, -1, 0};
    for (int k = 0; k < 3; ++k) {
        cAccord* beat = cell.InsertBeatAfter(cell.LastBeat());
        cell.ResetBeat(beat, other->StringCount);
        beat->Duration = int8_t(codes[k]);
        beat->ComputeTicks();
        Play(*beat, 1, k);
    }
    // Track 1's cursor beat starts at 960, inside the other track's half note (480..1440): that
    // track begins with its last quarter, 480 ticks in.
    PlaceCursor(1, 2);
    Midi->StartPlayback(CurrentScore);
    RunUntil(2000);
    EXPECT_EQ(Ons(Notes(3)), (TPlayedList{{480, 0x90, 66}}));
    EXPECT_EQ(Ons(Notes(1)), (TPlayedList{{0, 0x90, 65}}));
}

TEST_F(PlaybackTest, StartingLaterReplaysEarlierMixChangesAtTimeZero)
{
    Bars({{0, 1}, {2, 3}, {4, 5}});
    CurrentScore->Bars[1]->FirstCell->FirstBeat->MixEvent() = std::make_unique<cTableMixEvent>();
    CurrentScore->Bars[1]->FirstCell->FirstBeat->MixEvent()->Volume = 5;
    PlaceCursor(3, 1);
    Midi->StartPlayback(CurrentScore);
    RunUntil(100);
    bool found = false;
    for (const CaptureDevice::Captured& c : capture.Events())
        if (c.Message.Status == 0xB0 && c.Message.Data1 == 7 && c.Message.Data2 == 40) {
            found = true;
            EXPECT_EQ(c.Message.Tick, 0);
        }
    EXPECT_TRUE(found) << "the volume change of bar 1";
}

TEST_F(PlaybackTest, SpeedFactorStretchesTimeNotTicks)
{
    Bars({{0, 1}});
    Midi->FactorOn = 1;
    Midi->SpeedFactor = 0.5;
    Midi->StartPlayback(CurrentScore);
    for (int guard = 0; guard < 100 && Midi->Playing; ++guard)
        Step();
    std::vector<MidiMessage> ons;
    for (const CaptureDevice::Captured& c : capture.Events())
        if ((c.Message.Status & 0xF0) == 0x90)
            ons.push_back(c.Message);
    ASSERT_EQ(ons.size(), 2u);
    EXPECT_EQ(ons[1].Tick - ons[0].Tick, 960);
    // Half speed: a tick lasts 2 ms instead of 1.
    EXPECT_EQ(ons[1].Due - ons[0].Due, 1920000);
    EXPECT_EQ(Midi->PlayingTempo, 62); // 62.5 to the even neighbour
}

TEST_F(PlaybackTest, CountDownClicksOneBarBeforeTheFirstBar)
{
    CurrentScore->Bars[1]->Numerator = 3;
    CurrentScore->Bars[1]->ComputeLength();
    Play(*AddBeat(0), 1, 0); // three quarters
    Play(*AddBeat(0), 1, 1);
    Play(*AddBeat(0), 1, 2);
    PlaceCursor(1, 1);
    Midi->SetMetronome(false);
    Midi->SetCountDown(true);
    Midi->StartPlayback(CurrentScore);
    RunUntil(10000);
    // The count-down's clicks sound though the metronome is off; the bar's own do not.
    TPlayedList clicks;
    for (const TPlayed& n : Ons(Notes(10)))
        clicks.push_back(n);
    EXPECT_EQ(clicks, (TPlayedList{{0, 0x90, 37}, {480, 0x90, 37}, {960, 0x90, 37}}));
    EXPECT_EQ(Ons(Notes()), (TPlayedList{{1440, 0x90, 64}, {1920, 0x90, 65}, {2400, 0x90, 66}}));
    EXPECT_FALSE(Midi->Playing);
}

struct TrainerCase
{
    std::string Name;
    int Start, End, Step;
    std::vector<int> Tempos; // of the passes in turn
};

class SpeedTrainerTest : public PlaybackTest, public testing::WithParamInterface<TrainerCase>
{
};

TEST_P(SpeedTrainerTest, EachPassChangesTheTempoUntilTheEndTempo)
{
    const TrainerCase& c = GetParam();
    Bars({{0, 1}, {2, 3}, {4, 5}});
    // The section is bars 2 to 3; each pass lasts two bars.
    PlaceCursor(2, 1);
    Midi->SpeedTrainerOn = 1;
    Midi->SpeedTrainerStartBar = 2;
    Midi->SpeedTrainerEndBar = 3;
    Midi->SpeedTrainerStartTempo = c.Start;
    Midi->SpeedTrainerEndTempo = c.End;
    Midi->SpeedTrainerStep = c.Step;
    Midi->SpeedTrainerTempo = c.Start;
    Midi->StartPlayback(CurrentScore);
    std::vector<int> tempos;
    for (std::size_t pass = 0; pass < c.Tempos.size(); ++pass) {
        tempos.push_back(Midi->PlayingTempo);
        RunUntil(double(pass + 1) * 2 * 1920 + 1);
    }
    EXPECT_TRUE(Midi->Playing);
    EXPECT_EQ(tempos, c.Tempos);
    EXPECT_EQ(Midi->CurrentBarNumber, 2);
}

INSTANTIATE_TEST_SUITE_P(Passes, SpeedTrainerTest,
                         testing::Values(TrainerCase{"Up", 60, 100, 15, {60, 75, 90, 100, 100}},
                                         TrainerCase{"Down", 100, 60, -15, {100, 85, 70, 60, 60}},
                                         // No change holds the start tempo, whichever side the end lies.
                                         TrainerCase{"SteadyBelowTheEnd", 80, 120, 0, {80, 80, 80}},
                                         TrainerCase{"SteadyAboveTheEnd", 120, 80, 0, {120, 120, 120}}),
                         [](const testing::TestParamInfo<TrainerCase>& info) { return info.param.Name; });

// The Tools menu's trainer over bars of two half notes: its dialog answered with the texts of the
// case (start bar, end bar, start tempo, end tempo, variation), the tempo of each pass read as the
// playback tick sets it.
class StartSpeedTrainerTest : public PlaybackTest
{
protected:
    using TTexts = std::array<std::string, 5>;

    void SetUp() override
    {
        PlaybackTest::SetUp();
        Bars({{0, 1}, {2, 3}, {4, 5}});
    }
    void TearDown() override
    {
        SetModalResponder({});
        PlaybackTest::TearDown();
    }

    static std::array<TEdit*, 5> Edits(const TFSpeedTrainer& dialog)
    {
        return {dialog.MesDeb, dialog.MesFin, dialog.TempoDeb, dialog.TempoFin, dialog.Variation};
    }
    // Opens the trainer; the dialog shows what it shows, takes the texts (none: left as shown) and is
    // answered. What it showed.
    TTexts Open(TModalResult answer, const std::optional<TTexts>& typed = std::nullopt)
    {
        TTexts shown;
        SetModalResponder([&](TForm& form) {
            auto& dialog = dynamic_cast<TFSpeedTrainer&>(form);
            for (std::size_t i = 0; i < shown.size(); ++i) {
                shown[i] = Edits(dialog)[i]->Text();
                if (typed)
                    Edits(dialog)[i]->SetText((*typed)[i]);
            }
            if (answer != mrOk)
                return answer;
            dialog.BT_OK->Click();
            return dialog.BT_OK->ModalResult();
        });
        StartSpeedTrainer();
        return shown;
    }
    // The trainer's values in the engine: start bar, end bar, start tempo, end tempo, step and the
    // tempo now.
    using TValues = std::array<int, 6>;
    static constexpr std::array<int cMidi::*, 6> ValueFields{
        &cMidi::SpeedTrainerStartBar, &cMidi::SpeedTrainerEndBar, &cMidi::SpeedTrainerStartTempo,
        &cMidi::SpeedTrainerEndTempo, &cMidi::SpeedTrainerStep,   &cMidi::SpeedTrainerTempo};
    static TValues Values()
    {
        TValues values{};
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = Midi->*ValueFields[i];
        return values;
    }
    static void SetValues(const TValues& values)
    {
        for (std::size_t i = 0; i < values.size(); ++i)
            Midi->*ValueFields[i] = values[i];
    }
    // The tempo of each of the passes over bars 2 and 3, two bars long each.
    std::vector<int> Passes(std::size_t count)
    {
        std::vector<int> tempos;
        const double start = GetPosition(Midi->Clock, 0);
        for (std::size_t pass = 0; pass < count; ++pass) {
            tempos.push_back(Midi->PlayingTempo);
            RunUntil(start + double(pass + 1) * 2 * 1920 + 1);
        }
        return tempos;
    }
};

TEST_F(StartSpeedTrainerTest, EachPassPlaysAtTheNextTempoAndReopeningGivesTheSameRamp)
{
    struct Case
    {
        const char* Name;
        TTexts Typed;
        std::vector<int> Tempos;
    };
    const Case cases[] = {
        {"falling by 7", {"2", "3", "120", "80", "7"}, {120, 113, 106, 99, 92, 85, 80, 80}},
        {"rising by 15", {"2", "3", "60", "100", "15"}, {60, 75, 90, 100, 100}},
        {"no change, end above", {"2", "3", "80", "120", "0"}, {80, 80, 80, 80}},
        {"no change, end below", {"2", "3", "120", "80", "0"}, {120, 120, 120, 120}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Midi->SpeedTrainerValuesSet = 0;
        PlaceCursor(1, 1);
        Open(mrOk, c.Typed);
        ASSERT_TRUE(Midi->Playing);
        EXPECT_EQ(CurrentScore->CursorBarNumber, 2);
        EXPECT_EQ(Passes(c.Tempos.size()), c.Tempos);
        EXPECT_EQ(CurrentScore->CursorBarNumber, 2);
        Midi->StopPlayback();

        // The dialog shows the change per pass as typed; confirmed as it is, the ramp runs again.
        PlaceCursor(1, 1);
        EXPECT_EQ(Open(mrOk), c.Typed);
        ASSERT_TRUE(Midi->Playing);
        EXPECT_EQ(Passes(c.Tempos.size()), c.Tempos);
        Midi->StopPlayback();
    }
}

TEST_F(StartSpeedTrainerTest, AFallingRampKeepsANegativeStep)
{
    Open(mrOk, TTexts{"2", "3", "120", "80", "7"});
    EXPECT_TRUE(Midi->SpeedTrainerOn);
    EXPECT_EQ(Values(), (TValues{2, 3, 120, 80, -7, 120}));
}

TEST_F(StartSpeedTrainerTest, CancelChangesNothing)
{
    Midi->SpeedTrainerValuesSet = 1;
    const TValues before{1, 2, 90, 60, -10, 70};
    SetValues(before);
    PlaceCursor(3, 2);
    EXPECT_EQ(Open(mrCancel, TTexts{"2", "3", "120", "80", "7"}), (TTexts{"1", "2", "90", "60", "10"}));
    EXPECT_FALSE(Midi->Playing);
    EXPECT_FALSE(Midi->SpeedTrainerOn);
    EXPECT_EQ(Values(), before);
    EXPECT_EQ(CurrentScore->CursorBarNumber, 3);
    EXPECT_EQ(CurrentScore->CursorBeatNumber, 2);
}

TEST_F(StartSpeedTrainerTest, StoppingGivesThePlayButtonItsActionBack)
{
    TWindowStandIn window;
    MainFormLink.Bind(window.Owner);
    TTBCustomItem& play = *MainFormLink.Item(TMainItem::TBS_BTLecture);
    play.SetAction(MainFormLink.Action(TMainAction::Lecture_JouerMesureEC));
    Midi->PlayCurrentBar = 1;
    Open(mrOk, TTexts{"2", "3", "120", "80", "7"});
    EXPECT_FALSE(Midi->PlayCurrentBar);
    EXPECT_EQ(play.Action(), MainFormLink.Action(TMainAction::Lecture_Stop));
    Midi->StopPlayback();
    EXPECT_EQ(play.Action(), MainFormLink.Action(TMainAction::Lecture_JouerMesureEC));
    MainFormLink.Unbind();
}

TEST_F(PlaybackTest, DisplayTickFollowsTheBeatsAndSchedulesOneBarAhead)
{
    Bars({{0, 1}, {2, 3}, {4, 5}, {7, 8}});
    Midi->StartPlayback(CurrentScore);
    struct Expect
    {
        double Tick;
        int Bar, Beat;
    };
    for (const Expect& e : {Expect{500, 1, 1}, Expect{1000, 1, 2}, Expect{2000, 2, 1}, Expect{3000, 2, 2},
                            Expect{4000, 3, 1}}) {
        RunUntil(e.Tick);
        EXPECT_EQ(CurrentScore->CursorBarNumber, e.Bar) << "at " << e.Tick;
        EXPECT_EQ(CurrentScore->CursorBeatNumber, e.Beat) << "at " << e.Tick;
        // What the port still holds ends with the bar after the current one.
        const cMyEvtMidiOut* last = Midi->Piles[1]->Output.Last;
        ASSERT_NE(last, nullptr);
        EXPECT_LE(last->Time, e.Bar * 1920 + 1920) << "at " << e.Tick;
        EXPECT_GT(last->Time, e.Bar * 1920) << "at " << e.Tick;
    }
}

TEST_F(PlaybackTest, TheWindowIsInPlayStateWhilePlaying)
{
    TWindowStandIn window;
    MainFormLink.Bind(window.Owner);
    std::vector<std::string> timers;
    MainFormLink.OnSetPlaybackTimer = [&](TPlaybackTimer timer, bool on) {
        timers.push_back(std::string(timer == TPlaybackTimer::MidiTimer ? "Midi" : "Affichage") +
                         (on ? " on" : " off"));
    };
    TTBCustomItem& play = *MainFormLink.Item(TMainItem::TBS_BTLecture);
    Midi->SavedPlayAction = MainFormLink.Action(TMainAction::Lecture_JouerDebut);
    Bars({{0, 1}});

    Midi->StartPlayback(CurrentScore);
    EXPECT_EQ(play.Action(), MainFormLink.Action(TMainAction::Lecture_Stop));
    EXPECT_EQ(MainFormLink.Item(TMainItem::TBI_BTLecture_PasAPas_Av)->Action(),
              MainFormLink.Action(TMainAction::Lecture_AvanceRapide));
    EXPECT_FALSE(MainFormLink.Action(TMainAction::Track_Insert)->Enabled());
    EXPECT_EQ(timers, (std::vector<std::string>{"Midi on", "Affichage on"}));

    RunUntil(3000);
    EXPECT_EQ(play.Action(), MainFormLink.Action(TMainAction::Lecture_JouerDebut));
    EXPECT_EQ(MainFormLink.Item(TMainItem::TBI_BTLecture_PasAPas_Av)->Action(),
              MainFormLink.Action(TMainAction::Lecture_PasAPas_Av));
    EXPECT_TRUE(MainFormLink.Action(TMainAction::Track_Insert)->Enabled());
    EXPECT_EQ(timers, (std::vector<std::string>{"Midi on", "Affichage on", "Midi off", "Affichage off"}));
    MainFormLink.Unbind();
}

// Two bars of the first track's half notes on channel 1 (its effect channel is 2), and a second
// track on channel 3 playing quarter notes at frets 0..7 (64..71), one every 480 ticks. The mixer
// changes things at tick 1000, when the port was already handed every event up to 1480: the
// second track's note-on at 1440 among them.
class LivePlaybackTest : public PlaybackTest
{
protected:
    void SetUp() override
    {
        PlaybackTest::SetUp();
        Bars({{0, 1}, {2, 3}});
        second = CurrentScore->InsertTrackAfter(&Track());
        CurrentScore->InitTrack(second, false);
        second->Port = 1;
        second->Channel = second->EffectChannel = 3;
        for (int bar = 1; bar <= 2; ++bar) {
            cMesurePiste& cell = *CurrentScore->CellAt(bar, 2);
            cell.DeleteAllBeats();
            for (int k = 0; k < 4; ++k) {
                cAccord* beat = cell.InsertBeatAfter(cell.LastBeat());
                cell.ResetBeat(beat, second->StringCount);
                beat->Duration = 0;
                beat->ComputeTicks();
                Play(*beat, 1, (bar - 1) * 4 + k);
            }
        }
        PlaceCursor(1, 1);
        Midi->StartPlayback(CurrentScore);
        RunUntil(1000);
        ASSERT_EQ(GetPosition(Midi->Clock, 0), 1000u);
        // The note-on at 1440 has left the engine for the port.
        ASSERT_GT(Midi->Piles[1]->Output.First->Time, 1440);
    }

    cPiste* second = nullptr;
};

const TPlayedList FirstTrackNotes = Concat({HalfNotes(0, 64, 65), HalfNotes(1920, 66, 67)});
const TPlayedList SecondTrackOffs{{480, 0x80, 64},  {960, 0x80, 65},  {1440, 0x80, 66}, {1920, 0x80, 67},
                                  {2400, 0x80, 68}, {2880, 0x80, 69}, {3360, 0x80, 70}, {3840, 0x80, 71}};

struct LiveSendCase
{
    std::string Name;
    void (*Send)(const cPiste& track);
    int Kind, Data1, Data2;
};
void PrintTo(const LiveSendCase& c, std::ostream* out)
{
    *out << c.Name;
}

class LiveSendTest : public LivePlaybackTest, public testing::WithParamInterface<LiveSendCase>
{
};

TEST_P(LiveSendTest, GoesOutAtOnceAheadOfWhatThePortHolds)
{
    const LiveSendCase& c = GetParam();
    const std::size_t before = capture.Events().size();
    c.Send(Track());
    // Without the clock moving: on channel 1, then on the effect channel 2, at the tick and the time
    // of the call.
    const std::vector<CaptureDevice::Captured> events = capture.Events();
    ASSERT_EQ(events.size(), before + 2);
    for (int k = 0; k < 2; ++k) {
        const MidiMessage& m = events[before + std::size_t(k)].Message;
        EXPECT_EQ(std::tuple(int(m.Status), int(m.Data1), int(m.Data2), m.Tick, m.Due),
                  std::tuple(c.Kind + k, c.Data1, c.Data2, int64_t(1000), time.Now))
            << "channel " << k + 1;
    }
    // What the port held plays on as given.
    RunUntil(4000);
    EXPECT_EQ(Notes(1), FirstTrackNotes);
    EXPECT_EQ(Notes(3).size(), 16u);
}

INSTANTIATE_TEST_SUITE_P(
    Mixer, LiveSendTest,
    testing::Values(LiveSendCase{"Volume", [](const cPiste& t) { Midi->SendVolume(t, 10); }, 0xB0, 7, 80},
                    LiveSendCase{"Balance", [](const cPiste& t) { Midi->SendBalance(t, 16); }, 0xB0, 10, 127},
                    LiveSendCase{"Chorus", [](const cPiste& t) { Midi->SendChorus(t, 1); }, 0xB0, 93, 8},
                    LiveSendCase{"Reverb", [](const cPiste& t) { Midi->SendReverb(t, 2); }, 0xB0, 91, 16},
                    LiveSendCase{"Phaser", [](const cPiste& t) { Midi->SendPhaser(t, 3); }, 0xB0, 92, 24},
                    LiveSendCase{"Tremolo", [](const cPiste& t) { Midi->SendTremolo(t, 4); }, 0xB0, 95, 32},
                    LiveSendCase{"Program", [](const cPiste& t) { Midi->SendProgramChange(t, 25); }, 0xC0, 25,
                                 0},
                    LiveSendCase{"NotesOff", [](const cPiste& t) { Midi->SendNotesOff(t); }, 0xB0, 123, 0}),
    [](const testing::TestParamInfo<LiveSendCase>& info) { return info.param.Name; });

struct SilenceCase
{
    std::string Name;
    // Silences the second track (true) through the mixer's flags, or lifts that again (false).
    void (*Set)(cPiste& first, cPiste& second, bool on);
    bool Lifted; // at tick 2000, when the port holds the note-on at 2400
    TPlayedList SecondTrackOns;
};
void PrintTo(const SilenceCase& c, std::ostream* out)
{
    *out << c.Name;
}

class SilenceWhilePlayingTest : public LivePlaybackTest, public testing::WithParamInterface<SilenceCase>
{
};

TEST_P(SilenceWhilePlayingTest, TakesEffectAtThePortWhereEventsPlay)
{
    const SilenceCase& c = GetParam();
    c.Set(Track(), *second, true);
    Midi->ApplyMuteSolo();
    if (c.Lifted) {
        RunUntil(2000);
        c.Set(Track(), *second, false);
        Midi->ApplyMuteSolo();
    }
    RunUntil(4000);
    EXPECT_FALSE(Midi->Playing);
    EXPECT_EQ(Ons(Notes(3)), c.SecondTrackOns);
    // Every note-off still comes, so nothing hangs; the other track misses nothing.
    EXPECT_EQ(OfKind(Notes(3), 0x80), SecondTrackOffs);
    EXPECT_EQ(Notes(1), FirstTrackNotes);
}

const TPlayedList BeforeTheChange{{0, 0x90, 64}, {480, 0x90, 65}, {960, 0x90, 66}};
const TPlayedList BackAt2400 =
    Concat({BeforeTheChange, {{2400, 0x90, 69}, {2880, 0x90, 70}, {3360, 0x90, 71}}});

void MuteSecond(cPiste&, cPiste& second, bool on)
{
    second.Mute = on;
}
void SoloFirst(cPiste& first, cPiste&, bool on)
{
    first.Solo = on;
}

INSTANTIATE_TEST_SUITE_P(Mixer, SilenceWhilePlayingTest,
                         testing::Values(SilenceCase{"Mute", MuteSecond, false, BeforeTheChange},
                                         SilenceCase{"MuteThenUnmute", MuteSecond, true, BackAt2400},
                                         SilenceCase{"SoloOfTheOther", SoloFirst, false, BeforeTheChange},
                                         SilenceCase{"SoloThenNone", SoloFirst, true, BackAt2400}),
                         [](const testing::TestParamInfo<SilenceCase>& info) { return info.param.Name; });

} // namespace
