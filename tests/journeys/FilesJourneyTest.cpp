// Scores coming in from other formats and going out to them again, and the files the Open dialog
// offers.

#include "dialogs/DlgImportASCII.h"
#include "midi/DlgMIDIImport.h"
#include "platform/midi/MidiFile.h"
#include "platform/midi/MidiLibrary.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/SimulatedInput.h"
#include "platform/ui/StdCtrls.h"
#include "score/uPiste.h"
#include "score/uUndoRedo.h"
#include "tests/audio/TypicalMixer.h"
#include "tests/journeys/Journey.h"
#include "tests/midi/ManualTime.h"
#include "tests/score/ScoreFileImage.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sys/resource.h>

namespace {

using namespace std::chrono_literals;

class FilesJourney : public Journey
{
protected:
    void SetUp() override
    {
        Journey::SetUp();
        WriteSettings("[Config]\r\nPremMidiSetup=0\r\n");
    }

    // The pitches of the notes of the first track's bar, beat after beat, lowest string first.
    static std::vector<int> Pitches(int bar)
    {
        const cPiste& track = *Score().FirstTrack;
        const cMesurePiste* cell = track.FirstCell;
        for (int i = 1; i < bar && cell; ++i)
            cell = cell->NextInTrack;
        std::vector<int> pitches;
        for (int number = 1; cell && number <= cell->BeatCount; ++number) {
            const cAccord& beat = *cell->Beats[static_cast<std::size_t>(number)];
            for (int string = track.StringCount; string >= 1; --string)
                if (const cNote* note = beat.Strings[static_cast<std::size_t>(string)];
                    note && note->Kind != nkNone)
                    pitches.push_back(track.Tuning[static_cast<std::size_t>(string)] + note->Fret);
        }
        return pitches;
    }
    // A score of the current format with one bar of a guitar track: a quarter beat, fret 3 on string 1.
    static Bytes OneNoteScore(const std::string& title)
    {
        Bytes score;
        score.Short("FICHIER FRETSCRIPT v4.06", VersionBlock);
        OneGuitarBarHead(score, title, "Guitar");
        score.I32(1).U8(0x00).U8(0).U8(0x40); // one quarter beat with a note on string 1
        score.U8(0x20).U8(1).U8(3);           // a normal note, fret 3
        score.I32(0);                         // no chords
        return score;
    }
    // The keys of the notes a MIDI file strikes, in the order of its tracks and events.
    std::vector<int> StruckKeys(const std::string& name) const
    {
        MidiFile file;
        EXPECT_TRUE(file.Parse(ReadTestFile(Folder.File(name)))) << name;
        std::vector<int> keys;
        for (int track = 0; track < file.TrackCount(); ++track)
            for (const MidiFile::Event& event : file.Events(track))
                if ((event.Status & 0xF0) == 0x90 && event.Data2 > 0)
                    keys.push_back(event.Data1);
        return keys;
    }
};

TEST_F(FilesJourney, AMidiFileImportedQuicklyComesBackOutOfTheMidiExport)
{
    // Format 0, one track at 480 ticks a quarter: C4, E4 and G4, a quarter each.
    const std::string quarter = "\x83\x60";
    WriteTestFile(Folder.File("arpeggio.mid"),
                  std::string("MThd\0\0\0\x06\0\0\0\x01\x01\xE0", 14) + std::string("MTrk\0\0\0\x1F", 8) +
                      std::string("\0\x90\x3C\x64", 4) + quarter + std::string("\x80\x3C\0", 3) +
                      std::string("\0\x90\x40\x64", 4) + quarter + std::string("\x80\x40\0", 3) +
                      std::string("\0\x90\x43\x64", 4) + quarter + std::string("\x80\x43\0", 3) +
                      std::string("\0\xFF\x2F\0", 4));
    Start();
    AnswerChooser("arpeggio.mid");
    ChooseFromMenu('F', {"Import", "MIDI..."});
    WaitFor("the MIDI import window shows", [] { return MIDIImport && MIDIImport->Visible(); });
    Click("Quick Import", [] { return MIDIImport ? MIDIImport->VT_QuickImport : nullptr; });
    WaitFor("the notes are in the score", [] { return !Pitches(1).empty(); });
    Click("Close", [] { return MIDIImport ? MIDIImport->BT_Close : nullptr; });
    WaitFor("the import window closes", [] { return MIDIImport == nullptr; });
    ASSERT_TRUE(Go());
    EXPECT_EQ(Pitches(1), (std::vector<int>{60, 64, 67})) << Tablature(1);

    AnswerChooser("again.mid");
    ChooseFromMenu('F', {"Export", "MIDI..."});
    ExpectNoDialog();
    ASSERT_TRUE(Go());
    EXPECT_EQ(StruckKeys("again.mid"), (std::vector<int>{60, 64, 67}));
}

TEST_F(FilesJourney, AnAsciiTabPastedIntoTheImportComesBackOutOfTheAsciiExport)
{
    // The tab comes from another program's window, through the clipboard.
    const std::string tab = "e|-----------------|\n"
                            "B|-----------------|\n"
                            "G|-----------------|\n"
                            "D|-----------2-----|\n"
                            "A|-----2--3--------|\n"
                            "E|--3--------------|\n";
    auto editor = std::make_unique<TForm>(nullptr);
    auto* text = new TMemo(editor.get());
    text->SetParent(editor.get());
    text->SetText(tab);
    text->SelectAll();
    text->CopyToClipboard();

    Start();
    ChooseFromMenu('F', {"Import", "ASCII Tab..."});
    ExpectDialog("ASCII tablature import");
    Click("the text box", [] {
        auto* dialog = dynamic_cast<TFImportASCII*>(ModalForm());
        return dialog ? dialog->MemoASCII : nullptr;
    });
    Press("Ctrl+V");
    Do("the tab is in the text box", [] {
        auto* dialog = dynamic_cast<TFImportASCII*>(ModalForm());
        ASSERT_NE(dialog, nullptr);
        EXPECT_NE(dialog->MemoASCII->Text().find("E|--3--"), std::string::npos);
    });
    Click("Import", [] {
        auto* dialog = dynamic_cast<TFImportASCII*>(ModalForm());
        return dialog ? dialog->BT_Importer : nullptr;
    });
    ExpectNoDialog();
    ASSERT_TRUE(Go());
    // G2, B2, C3 and E3 on the guitar's standard tuning.
    EXPECT_EQ(Pitches(1), (std::vector<int>{43, 47, 48, 52}));

    // The export shows the tab it will write; its Export button asks where.
    AnswerChooser("again.txt");
    ChooseFromMenu('F', {"Export", "ASCII Tab..."});
    ExpectDialog("ASCII Tab Export");
    Press("Return");
    ExpectNoDialog();
    ASSERT_TRUE(Go());
    ASSERT_EQ(ChoosersAsked.size(), 1u);
    // The notes stand where they stood, three dashes apart.
    const std::string exported = ReadTestFile(Folder.File("again.txt"));
    EXPECT_NE(exported.find("D||-----------2--"), std::string::npos) << exported;
    EXPECT_NE(exported.find("A||-----2--3-----"), std::string::npos) << exported;
    EXPECT_NE(exported.find("E||--3-----------"), std::string::npos) << exported;
}

TEST_F(FilesJourney, TheOpenDialogListsScoresWhateverTheCaseOfTheirExtension)
{
    const std::string scores = Folder.File("scores/");
    std::filesystem::create_directories(scores);
    for (const char* name : {"song.fs4", "OLD.FST", "notes.txt"})
        WriteTestFile(scores + name, "");
    // The chooser opens in the folder of the last score opened.
    WriteSettings("[Config]\r\nPremMidiSetup=0\r\nR\xE9pertoire=" + scores + "\r\n");
    std::vector<std::string> listed;
    std::string filter;
    SetOpenDialogResponder([&](TOpenDialog& dialog) {
        filter = dialog.Filter;
        listed = ShownChooserFiles(dialog);
        return false;
    });
    Start();
    Press("Ctrl+O");
    ExpectNoDialog();
    ASSERT_TRUE(Go());
    EXPECT_EQ(listed, (std::vector<std::string>{"OLD.FST", "song.fs4"})) << filter;
}

// The MIDI import's chooser opens in the folder the choosers were last used in, and lists the MIDI
// files of both names, in any case.
TEST_F(FilesJourney, TheMidiChooserListsMidiFilesOfBothNamesWhereFilesWereLastChosen)
{
    const std::string tunes = Folder.File("tunes/");
    std::filesystem::create_directories(tunes);
    for (const char* name : {"a.mid", "b.midi", "C.MID", "notes.txt"})
        WriteTestFile(tunes + name, "");
    WriteSettings("[Config]\r\nPremMidiSetup=0\r\nR\xE9pertoire=" + tunes + "\r\n");
    std::vector<std::string> listed;
    SetOpenDialogResponder([&](TOpenDialog& dialog) {
        listed = ShownChooserFiles(dialog);
        return false;
    });
    Start();
    ChooseFromMenu('F', {"Import", "MIDI..."});
    ExpectNoDialog();
    ASSERT_TRUE(Go());
    EXPECT_EQ(listed, (std::vector<std::string>{"C.MID", "a.mid", "b.midi"}));
}

// A score of the 3.00 format named in capitals, as older systems named their files: opened, edited
// and saved with Ctrl+S, it goes beside the old file in the current format and leaves that one as it was.
TEST_F(FilesJourney, AnOldScoreNamedInCapitalsIsSavedBesideItAndNeverOverIt)
{
    Bytes old;
    old.Short("FICHIER FRETSCRIPT v3.00", VersionBlock);
    EmptyInformation(old, Version300, "Old song");
    old.I32(120).I32(0); // tempo, key; no reserved byte before 4.00
    NewScoreChannels(old, 0, 63);
    old.I32(1).I32(1);        // one bar, one track
    old.U8(0x03).U8(4).U8(4); // 4/4
    GuitarTrack(old, "Guitar");
    old.I32(1).U8(0x00).U8(0).U8(0x40); // one quarter beat with a note on string 1
    old.U8(0x20).U8(1).U8(3);           // a normal note, fret 3
    WriteTestFile(Folder.File("SONG.FST"), old.Data);

    Start();
    AnswerChooser("SONG.FST");
    Press("Ctrl+O");
    ExpectNoDialog();
    WaitFor("the old score is open", [] { return Tablature(1) == "1:3"; });
    Press("5");
    WaitFor("the fret is changed", [] { return Tablature(1) == "1:5"; });
    Press("Ctrl+S");
    ExpectNoDialog();
    ASSERT_TRUE(Go());
    EXPECT_TRUE(ReadTestFile(Folder.File("SONG.FST")) == old.Data) << "the old score was written over";
    const std::string saved = ReadTestFile(Folder.File("SONG.fs4"));
    EXPECT_EQ(saved.substr(0, 25), "\x18"
                                   "FICHIER FRETSCRIPT v4.06");
    EXPECT_FALSE(Score().Modified);
    EXPECT_EQ(Score().FileName, "SONG.fs4");
}

// A score whose name is bytes that are no UTF-8, or about as long as a name may be (250 bytes):
// started with it on the command line, changed and saved with Ctrl+S, it is written over itself
// and nothing else is left beside it; the next start opens it again from the recent files.
TEST_F(FilesJourney, ScoresOfAnyNameOpenFromTheCommandLineSaveOverThemselvesAndComeBack)
{
    const Bytes score = OneNoteScore("Any name");
    const std::string names[] = {"score-\xFF\xFE.fs4", std::string(246, 's') + ".fs4"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name.size());
        const std::string path = Folder.File(name);
        WriteTestFile(path, score.Data);
        Start({path});
        WaitFor("the score is open", [] { return Tablature(1) == "1:3"; });
        Press("5");
        WaitFor("the fret is changed", [] { return Tablature(1) == "1:5"; });
        Press("Ctrl+S");
        ExpectNoDialog();
        ChooseFromMenu('F', {"Exit"});
        ASSERT_TRUE(Go());
        Stop();
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(Folder.Path()))
            if (entry.is_regular_file() && entry.path().filename() != ".fretscript.lock")
                files.push_back(entry.path().filename().string());
        EXPECT_EQ(files, std::vector<std::string>{name}) << "beside the program's lock";

        Start();
        ChooseFromMenu('F', {"Open...", "1 " + name});
        ExpectNoDialog();
        ASSERT_TRUE(Go());
        EXPECT_EQ(Score().FilePath, path);
        EXPECT_EQ(Tablature(1), "1:5");
        Stop();
        std::filesystem::remove(path);
    }
}

// Under a limit of the file size (as `ulimit -f` sets it) a backup and a save that would pass it
// fail and are told as a full disk is; the program goes on, and the file saved before stays as it
// was, with no temporary beside it. Nothing of the test ignores the signal such a write raises: the
// program must, or the signal ends it, and this test with it.
TEST_F(FilesJourney, UnderAFileSizeLimitABackupAndASaveThatPassItAreToldAsAFullDisk)
{
    WriteSettings("[Config]\r\nPremMidiSetup=0\r\nAutoBackup=1\r\nAutoBackupEvery=1\r\n");
    Start();
    Do("the score grows to 800 bars", [] {
        for (int bar = 2; bar <= 800; ++bar)
            Score().InsertBarAfter(Score().LastBar());
        UndoRedo->Restart();
    });
    AnswerChooser("large.fs4");
    Press("Ctrl+S");
    ExpectNoDialog();
    ASSERT_TRUE(Go());
    const std::string saved = ReadTestFile(Folder.File("large.fs4"));
    ASSERT_GT(saved.size(), 4000u);
    DialogsSeen.clear();

    rlimit unlimited{};
    ::getrlimit(RLIMIT_FSIZE, &unlimited);
    Do("the files may grow to half the score's size", [&] {
        const rlimit half{rlim_t(saved.size() / 2), unlimited.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &half);
    });
    // The change asks for a backup, which its own thread fails to write.
    Press("5");
    ExpectDialog("Error");
    Press("Return");
    Press("Ctrl+S");
    ExpectDialog("Error");
    Press("Return");
    ExpectNoDialog();
    Do("the limit goes", [&] { ::setrlimit(RLIMIT_FSIZE, &unlimited); });
    const bool played = Go();
    ::setrlimit(RLIMIT_FSIZE, &unlimited);
    ASSERT_TRUE(played);
    const std::string full = "The disk is full.";
    ASSERT_EQ(DialogsSeen.size(), 2u) << testing::PrintToString(DialogsSeen);
    EXPECT_NE(DialogsSeen[0].find("The automatic backup of the score cannot be written"), std::string::npos)
        << DialogsSeen[0];
    EXPECT_NE(DialogsSeen[0].find(full), std::string::npos) << DialogsSeen[0];
    EXPECT_NE(DialogsSeen[1].find(Folder.File("large.fs4")), std::string::npos) << DialogsSeen[1];
    EXPECT_NE(DialogsSeen[1].find(full), std::string::npos) << DialogsSeen[1];
    EXPECT_EQ(Tablature(1), "1:5");
    EXPECT_TRUE(ReadTestFile(Folder.File("large.fs4")) == saved) << "the saved score was changed";
    for (const char* folder : {"", "tmp/"})
        for (const auto& entry : std::filesystem::directory_iterator(Folder.File(folder)))
            EXPECT_EQ(entry.path().filename().string().find(".~"), std::string::npos) << entry.path();
}

// The choosers start where the scores are: Open in the folder of the score opened last, also after
// File > New, and the others in the folder a chooser was last answered in, which the settings keep
// from that moment, for the next start; a score given on the command line counts as opened.
TEST_F(FilesJourney, TheChoosersStartWhereTheScoresAreAfterANewScoreAndARestart)
{
    const Bytes score = OneNoteScore("Song");
    std::filesystem::create_directories(Folder.File("scores"));
    std::filesystem::create_directories(Folder.File("saved"));
    WriteTestFile(Folder.File("scores/song.fs4"), score.Data);
    // Before any chooser was answered the settings name no folder: the first one starts in the
    // user's home folder, where the user keeps files.
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);

    Start();
    AnswerChooser("saved/new.fs4");
    ChooseFromMenu('F', {"Save As..."});
    ExpectNoDialog();
    Do("the settings keep the folder saved in", [this] {
        EXPECT_NE(SettingsText().find("R\xE9pertoire=" + Folder.File("saved") + "\r\n"), std::string::npos);
    });
    AnswerChooser("scores/song.fs4");
    Press("Ctrl+O");
    ExpectNoDialog();
    WaitFor("the score is open", [] { return Tablature(1) == "1:3"; });
    ChooseFromMenu('F', {"New..."});
    EscapeDialog();
    Press("Ctrl+O");
    ExpectNoDialog();
    ChooseFromMenu('F', {"Exit"});
    ASSERT_TRUE(Go());
    ASSERT_EQ(ChoosersAsked.size(), 3u);
    EXPECT_EQ(ChoosersAsked[0].Folder, std::string(home)) << "the first chooser";
    EXPECT_EQ(ChoosersAsked[1].Folder, Folder.File("saved/")) << "beside the score saved there";
    EXPECT_EQ(ChoosersAsked[2].Folder, Folder.File("scores/")) << "after File > New";
    EXPECT_NE(SettingsText().find("R\xE9pertoire=" + Folder.File("scores") + "\r\n"), std::string::npos);
    Stop();

    Start();
    Press("Ctrl+O");
    ExpectNoDialog();
    ChooseFromMenu('F', {"Exit"});
    ASSERT_TRUE(Go());
    ASSERT_EQ(ChoosersAsked.size(), 4u);
    EXPECT_EQ(ChoosersAsked[3].Folder, Folder.File("scores")) << "after a restart";
    Stop();

    Start({Folder.File("saved/new.fs4")});
    Press("Ctrl+O");
    ExpectNoDialog();
    ASSERT_TRUE(Go());
    ASSERT_EQ(ChoosersAsked.size(), 5u);
    EXPECT_EQ(ChoosersAsked[4].Folder, Folder.File("saved/")) << "a score from the command line";
}

TEST_F(FilesJourney, OpenChosenFromTheFileMenuAsksForTheScore)
{
    Start();
    ChooseFromMenu('F', {"Open..."});
    ExpectNoDialog();
    WaitFor("the file chooser is asked", [this] { return !ChoosersAsked.empty(); });
    EXPECT_TRUE(Go());
    ASSERT_EQ(ChoosersAsked.size(), 1u);
    EXPECT_NE(ChoosersAsked[0].Filter.find("*.fs4"), std::string::npos);
}

// The WAV export records a sound card: here a fake card whose recording selector offers the
// synthesizer's output, recording silence as fast as the journey moves its clock, which moves the
// engine's clock with it.
class WaveExportJourney : public FilesJourney
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SetMidiTimeSource(time));
        FilesJourney::SetUp();
    }
    void TearDown() override
    {
        FilesJourney::TearDown();
        SetMidiTimeSource(SteadyTimeSource());
    }

    // The user exports into the file as the box that follows the choices tells: the cursor to the
    // first bar, then Sound, Play from the Current Position. The score is one bar of Beats beats,
    // each Beat long, played to its end; its clock moves on only while the cursor shows the beat
    // heard, as the cursor follows the sound.
    void ExportWave(const std::string& name, int beats, std::chrono::microseconds beat)
    {
        AnswerChooser(name);
        ChooseFromMenu('F', {"Export", "WAVE File..."});
        ExpectDialog("WAVE Export");
        Press("Return");
        ExpectDialog("Select Format");
        Press("Return");
        ExpectDialog("Information");
        Press("Return");
        ExpectNoDialog();
        Press("Ctrl+Home");
        ChooseFromMenu('S', {"Play from the Current Position"});
        auto startBeat = std::make_shared<int>(0);
        WaitFor("the score plays and is recorded", [this, startBeat] {
            *startBeat = Score().CursorBeatNumber;
            return IsPlaying() && typical.waveIn.OpenCaptures() == 1;
        });
        auto played = std::make_shared<std::chrono::microseconds>(0);
        WaitFor("the score is played to its end and the recording stops",
                [this, startBeat, played, beats, beat] {
                    if (typical.waveIn.OpenCaptures() == 0)
                        return true;
                    const int heard = *startBeat + int(*played / beat);
                    if (heard <= beats && Score().CursorBeatNumber == heard) {
                        const std::chrono::microseconds step = 10ms;
                        time.Now += step.count();
                        typical.waveIn.Advance(step);
                        PlayDueMidiEvents();
                        *played += step;
                    }
                    return false;
                });
        ExpectDialog("Information");
        Press("Return");
        ExpectNoDialog();
    }

    ManualTime time;
    TTypicalMixer typical;
};

TEST_F(WaveExportJourney, TwoExportsInARowRecordTheWholeScore)
{
    Start();
    // One bar of four quarter notes at 120 beats a minute: two seconds.
    for (const char* key : {"0", "Right", "0", "Right", "0", "Right", "0"})
        Press(key);
    ASSERT_TRUE(Go());
    ASSERT_EQ(Tablature(1), "1:0 1:0 1:0 1:0");

    ExportWave("first.wav", 4, 500ms);
    ExportWave("second.wav", 4, 500ms);
    ASSERT_TRUE(Go());
    const std::string told = "Information: The score will be recorded while it plays, from the cursor to its "
                             "end or to Stop. Put the cursor where the recording is to begin (Ctrl+Home: the "
                             "first bar), then choose Sound, Play from the Current Position.";
    EXPECT_EQ(std::count(DialogsSeen.begin(), DialogsSeen.end(), told), 2)
        << testing::PrintToString(DialogsSeen);

    // 11025 one-byte frames a second make 22050 in two seconds, of silence. They come in buffers of
    // 2048: ten full ones reach the file, and the eleventh, cut short by the stop, is dropped with
    // the buffers the stop takes back, as a card's reset drops them. The header takes 44 bytes.
    const std::string first = ReadTestFile(Folder.File("first.wav"));
    ASSERT_EQ(first.size(), 44u + 20480u);
    EXPECT_EQ(first.substr(36, 8), std::string("data\0\x50\0\0", 8));
    EXPECT_EQ(first.find_first_not_of('\x80', 44), std::string::npos);
    const std::string second = ReadTestFile(Folder.File("second.wav"));
    EXPECT_EQ(second.size(), first.size());
    EXPECT_TRUE(second == first);
}

} // namespace
