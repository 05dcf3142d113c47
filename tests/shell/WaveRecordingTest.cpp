#include "audio/MMMixBlk.h"
#include "audio/MMMixCtl.h"
#include "audio/MMMixer.h"
#include "audio/MMWPlay.h"
#include "audio/MMWRec.h"
#include "dialogs/DlgExportWAVE.h"
#include "dialogs/DlgWaveExportSetup.h"
#include "midi/uMidi.h"
#include "platform/audio/FakeWaveOut.h"
#include "platform/os/Paths.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TimerTicks.h"
#include "score/Variables.h"
#include "shell/DlgMyMsg.h"
#include "shell/uTraduction.h"
#include "tests/audio/TypicalMixer.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using A = TMainAction;
using Values = std::vector<std::int32_t>;

// The main window over a typical card's mixer (its recording selector over Microphone, Line In,
// CD Audio and Synthesizer output) and a fake recording device, with every message box noted and
// answered OK.
class WaveRecordingTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        SetTranslation("Dlg-Information", "Information");
        SetTranslation("Dlg-Erreur", "Error");
        SetTranslation("Gene-WAVEExportOK", "The WAV file %s has been written.");
        SetModalResponder([this](TForm& form) {
            if (const auto* box = dynamic_cast<TFMyMsg*>(&form)) {
                Messages.push_back(box->Caption() + ": " + box->Texte->Caption());
                return mrOk;
            }
            ADD_FAILURE() << "unexpected dialog " << form.Caption();
            return mrCancel;
        });
        File = Folder.File("song.wav");
        MainForm->MMWaveRecorder1->SetFileName(File);
    }
    void TearDown() override
    {
        MainFormLink.ExecuteAction(A::Lecture_Stop);
        SetModalResponder({});
        MainWindowTest::TearDown();
    }

    static void Execute(TMainAction action) { MainFormLink.Action(action)->Execute(); }
    Values& Mux() { return typical.mixer.ValuesOf(0, TTypicalMixer::MuxId); }
    bool Recording() const { return typical.waveIn.OpenCaptures() == 1; }
    // The recording's end as the user is told it.
    std::string Written() const { return "Information: The WAV file " + File + " has been written."; }

    // The list of the recording-format chooser.
    static TListBox& FormatList(TForm& chooser)
    {
        for (int i = 0; i < chooser.ComponentCount(); ++i)
            if (auto* list = dynamic_cast<TListBox*>(chooser.Components(i)))
                return *list;
        throw std::logic_error("the format chooser has no list");
    }

    TTypicalMixer typical;
    TempFolder Folder;
    std::string File;
    std::vector<std::string> Messages;
};

// Playing from the beginning or the current bar records nothing and leaves the export armed for
// the next play from the current position, which switches to the chosen source and records until
// stopped; then the source selected before is selected again and the file is named.
TEST_F(WaveRecordingTest, OnlyPlayingFromTheCurrentPositionRecordsAndStopRestoresTheSource)
{
    Config->WAVEExportDevice = 3;
    MainForm->WaveExportArmed = 1;
    for (const TMainAction other : {A::Lecture_JouerDebut, A::Lecture_JouerMesureEC}) {
        Execute(other);
        ASSERT_TRUE(IsPlaying());
        EXPECT_FALSE(Recording());
        EXPECT_EQ(Mux(), (Values{1, 0, 0, 0}));
        Execute(A::Lecture_Stop);
        EXPECT_EQ(MainForm->WaveExportArmed, 1);
    }
    EXPECT_TRUE(Messages.empty());
    EXPECT_TRUE(typical.mixer.Writes.empty());

    Execute(A::Lecture_JouerPosEC);
    ASSERT_TRUE(IsPlaying());
    EXPECT_TRUE(Recording());
    EXPECT_EQ(Mux(), (Values{0, 0, 0, 1}));
    Execute(A::Lecture_Stop);
    EXPECT_FALSE(Recording());
    EXPECT_EQ(MainForm->WaveExportArmed, 0);
    EXPECT_EQ(Mux(), (Values{1, 0, 0, 0}));
    EXPECT_EQ(Messages, std::vector<std::string>{Written()});
    EXPECT_TRUE(FileExists(File));

    // Disarmed: the next play records nothing and its end reports nothing.
    Execute(A::Lecture_JouerPosEC);
    EXPECT_FALSE(Recording());
    Execute(A::Lecture_Stop);
    EXPECT_EQ(Messages.size(), 1u);
}

// The end of playback in the engine finishes the recording as the stop action does, once.
TEST_F(WaveRecordingTest, TheEndOfPlaybackFinishesTheRecordingOnce)
{
    Config->WAVEExportDevice = 3;
    MainForm->WaveExportArmed = 1;
    Execute(A::Lecture_JouerPosEC);
    ASSERT_TRUE(Recording());
    Midi->StopPlayback();
    EXPECT_FALSE(Recording());
    EXPECT_EQ(Mux(), (Values{1, 0, 0, 0}));
    FinishWaveRecording();
    EXPECT_EQ(Messages, std::vector<std::string>{Written()});
}

// An armed export whose file can no longer be made is called off at the play that would record it:
// the user reads which file and why, once; the score plays, the source selected before stays, and
// a later play records nothing, even once the file could be made again.
TEST_F(WaveRecordingTest, AFileThatCannotBeMadeCallsTheExportOffAndTheScorePlays)
{
    namespace fs = std::filesystem;
    const struct
    {
        const char* name;
        std::string file;
        std::string why;
        std::function<void(const std::string&)> spoil;
        std::function<void(const std::string&)> mend;
    } cases[] = {
        {"its folder deleted", Folder.File("gone/song.wav"), "No such file or directory",
         [](const std::string& file) { fs::remove_all(ExtractFilePath(file)); },
         [](const std::string& file) { fs::create_directory(ExtractFilePath(file)); }},
        {"a folder in its place", Folder.File("taken.wav"), "Is a directory",
         [](const std::string& file) { fs::create_directory(file); },
         [](const std::string& file) { fs::remove(file); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ForceDirectories(ExtractFilePath(c.file));
        MainForm->MMWaveRecorder1->SetFileName(c.file);
        c.spoil(c.file);
        Messages.clear();
        Config->WAVEExportDevice = 3;
        MainForm->WaveExportArmed = 1;
        Execute(A::Lecture_JouerPosEC);
        EXPECT_EQ(Messages,
                  std::vector<std::string>{"Error: Unable to create wave file " + c.file + ": " + c.why});
        EXPECT_TRUE(IsPlaying());
        EXPECT_FALSE(Recording());
        EXPECT_EQ(MainForm->WaveExportArmed, 0);
        EXPECT_EQ(Mux(), (Values{1, 0, 0, 0}));
        Execute(A::Lecture_Stop);

        c.mend(c.file);
        Execute(A::Lecture_JouerPosEC);
        EXPECT_TRUE(IsPlaying());
        EXPECT_FALSE(Recording());
        Execute(A::Lecture_Stop);
        EXPECT_EQ(Messages.size(), 1u);
        EXPECT_FALSE(fs::exists(c.file));
    }
}

// A source chosen with another card may lie beyond this one's: the selected source records and
// stays. A selector with nothing selected gets nothing selected back, rather than its first source.
TEST_F(WaveRecordingTest, AnUnknownChoiceKeepsTheSourceAndNoSourceIsPutBackWhenNoneWasSelected)
{
    struct Case
    {
        const char* name;
        int chosen;
        Values before;
        Values recording;
        Values after;
    };
    const Case cases[] = {
        {"choice beyond the sources", 7, {0, 1, 0, 0}, {0, 1, 0, 0}, {0, 1, 0, 0}},
        {"no choice", -1, {0, 0, 1, 0}, {0, 0, 1, 0}, {0, 0, 1, 0}},
        {"nothing selected before", 2, {0, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Messages.clear();
        Mux() = c.before;
        Config->WAVEExportDevice = c.chosen;
        MainForm->WaveExportArmed = 1;
        Execute(A::Lecture_JouerPosEC);
        EXPECT_TRUE(Recording());
        EXPECT_EQ(Mux(), c.recording);
        Execute(A::Lecture_Stop);
        EXPECT_EQ(Mux(), c.after);
        EXPECT_EQ(Messages, std::vector<std::string>{Written()});
    }
}

// The set-up lists the recording destination's sources by name and shows the kept choice.
TEST_F(WaveRecordingTest, TheSetUpListsTheSourcesAndKeepsTheChoice)
{
    Config->WAVEExportDevice = 1;
    std::vector<std::string> listed;
    int shownChoice = -2;
    int answer = 3;
    SetModalResponder([&](TForm& form) {
        if (const auto* box = dynamic_cast<TFMyMsg*>(&form)) {
            Messages.push_back(box->Caption() + ": " + box->Texte->Caption());
            return mrOk;
        }
        auto& setup = dynamic_cast<TFWaveExportSetup&>(form);
        listed.clear();
        for (int i = 0; i < setup.cbLignes->ItemCount(); ++i)
            listed.push_back(setup.cbLignes->Items(i));
        shownChoice = setup.cbLignes->ItemIndex();
        setup.cbLignes->SetItemIndex(answer);
        setup.BT_OK->Click();
        return setup.BT_OK->ModalResult();
    });
    EXPECT_EQ(std::make_unique<TFWaveExportSetup>(Application)->ShowModal(), mrOk);
    EXPECT_EQ(listed, (std::vector<std::string>{"Microphone", "Line In", "CD Audio", "Synthesizer output"}));
    EXPECT_EQ(shownChoice, 1);
    EXPECT_EQ(Config->WAVEExportDevice, 3);
    EXPECT_TRUE(Messages.empty());

    // OK without a source tells so and leaves the dialog open.
    answer = -1;
    EXPECT_EQ(std::make_unique<TFWaveExportSetup>(Application)->ShowModal(), mrNone);
    EXPECT_EQ(Messages, std::vector<std::string>{"Error: Choose the device to record from."});
    EXPECT_EQ(Config->WAVEExportDevice, -1);
    // The selector itself was not touched.
    EXPECT_TRUE(typical.mixer.Writes.empty());
}

// The synthesizer's output is always among the sources: the set-up opens on it until a source of
// this mixer is kept, and OK keeps it. A mixer without it opens on nothing.
TEST_F(WaveRecordingTest, TheSetUpOpensOnTheSynthesizerOutputWhenNoSourceIsKept)
{
    const struct
    {
        const char* name;
        int kept;
        int shown;
    } cases[] = {
        {"nothing kept", -1, 3},
        {"kept beyond the sources", 7, 3},
        {"kept", 1, 1},
    };
    int shown = -2;
    SetModalResponder([&](TForm& form) {
        auto& setup = dynamic_cast<TFWaveExportSetup&>(form);
        shown = setup.cbLignes->ItemIndex();
        setup.BT_OK->Click();
        return setup.BT_OK->ModalResult();
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Config->WAVEExportDevice = c.kept;
        EXPECT_EQ(std::make_unique<TFWaveExportSetup>(Application)->ShowModal(), mrOk);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(Config->WAVEExportDevice, c.shown);
    }

    typical.mixer.Devices()[0].Destinations[1].Sources.pop_back();
    typical.mixer.Renumber();
    Config->WAVEExportDevice = -1;
    TFWaveExportSetup setup(nullptr);
    setup.OnShow(&setup);
    EXPECT_EQ(setup.cbLignes->ItemCount(), 3);
    EXPECT_EQ(setup.cbLignes->ItemIndex(), -1);
}

// Besides what the user sees (the source list with its texts, OK, Cancel and help), the set-up
// holds a trial of the recording that no button the user sees starts: a recorder set as the main
// window's, a player, and the speakers' mute box, all hidden. Its button records two seconds into
// the sample file, then plays them back and unticks the mute box, so that the trial is heard.
TEST_F(WaveRecordingTest, TheSetUpsHiddenTrialRecordsTwoSecondsPlaysThemAndUnmutesTheSpeakers)
{
    TFakeWaveOut speakers;
    // The speakers are muted: the mute box shows them so.
    Values& mute = typical.mixer.ValuesOf(0, TTypicalMixer::MuteId);
    mute = {1};
    TFWaveExportSetup setup(nullptr);
    EXPECT_TRUE(setup.cbMute->Checked());
    std::set<const TControl*> shown;
    for (int i = 0; i < setup.ControlCount(); ++i)
        if (setup.Controls(i)->Visible())
            shown.insert(setup.Controls(i));
    EXPECT_EQ(shown, (std::set<const TControl*>{setup.GroupBox_WAVEInput, setup.BT_OK, setup.BT_Annuler,
                                                setup.BT_Aide}));
    EXPECT_FALSE(setup.BT_Test->Visible());
    EXPECT_FALSE(setup.cbMute->Visible());
    EXPECT_FALSE(setup.MMMixerBlock1->Visible());
    EXPECT_EQ(setup.MMAudioLine3->ComponentType(), ctDstSpeakers);
    EXPECT_EQ(setup.cbMute->ItemLine(), setup.MMAudioLine3);
    EXPECT_EQ(setup.cbMute->Control(), setup.MMMixerControl2);
    EXPECT_EQ(setup.MMMixerControl2->ControlType(), ctMute);
    EXPECT_EQ(setup.Recorder->GetBufferSize(), 2048);
    EXPECT_EQ(setup.Recorder->SampleRate(), MainForm->MMWaveRecorder1->SampleRate());
    EXPECT_EQ(setup.Player->GetBufferSize(), 2048);
    EXPECT_EQ(setup.Player->NumBuffers(), 10);
    EXPECT_FALSE(setup.Player->Looping());

    // The program makes its temporary folder as it starts.
    std::filesystem::create_directories(TempFilesFolder());
    setup.BT_Test->Click();
    EXPECT_TRUE(Recording());
    AdvanceTimers(1999);
    EXPECT_TRUE(Recording());
    EXPECT_EQ(mute, Values{1});
    AdvanceTimers(1);
    EXPECT_FALSE(Recording());
    EXPECT_TRUE(std::filesystem::exists(TempFilesFolder() + "sample.wav"));
    EXPECT_EQ(setup.Player->Wave().FileName(), TempFilesFolder() + "sample.wav");
    EXPECT_EQ(speakers.OpenPlaybacks(), 1U);
    EXPECT_EQ(mute, Values{0});
    setup.Player->Stop();
    EXPECT_TRUE(Messages.empty());
}

TEST_F(WaveRecordingTest, AMixerWithoutARecordingDestinationListsNothing)
{
    typical.mixer.Devices()[0].Destinations.pop_back();
    typical.mixer.Renumber();
    TFWaveExportSetup setup(nullptr);
    setup.OnShow(&setup);
    EXPECT_EQ(setup.cbLignes->ItemCount(), 0);
    EXPECT_EQ(setup.cbLignes->ItemIndex(), -1);
}

// The format chosen for an export is the one the next run records and offers first: the settings keep
// its place in the export's list, the format the recorder starts with first, then the chooser's in
// its order (8000 to 48000 Hz, each in 8 then 16 bits, each mono then stereo) less that one.
TEST_F(WaveRecordingTest, TheChosenFormatIsKeptForTheNextRun)
{
    const struct
    {
        const char* format;
        const char* kept;
    } cases[] = {
        {"PCM 44.100 kHz, 16 Bit, Stereo", "WAVEExportQuality=23\r\n"},
        {"PCM 8.000 kHz, 8 Bit, Mono", "WAVEExportQuality=1\r\n"},
        {"PCM 8.000 kHz, 16 Bit, Stereo", "WAVEExportQuality=4\r\n"},
        {"PCM 48.000 kHz, 16 Bit, Stereo", "WAVEExportQuality=27\r\n"},
        {"PCM 11.025 kHz, 8 Bit, Mono", "WAVEExportQuality=0\r\n"},
    };
    std::string offered;
    std::string choice;
    SetModalResponder([&](TForm& form) {
        if (dynamic_cast<TFMyMsg*>(&form))
            return mrOk;
        if (form.Caption() == "Select Format") {
            TListBox& formats = FormatList(form);
            offered = formats.Items(formats.ItemIndex());
            for (int i = 0; i < formats.ItemCount(); ++i)
                if (formats.Items(i) == choice)
                    formats.SetItemIndex(i);
            return mrOk;
        }
        return dynamic_cast<TFWaveExportSetup&>(form).BT_OK->ModalResult();
    });
    SetSaveDialogResponder([this](TSaveDialog& dialog) {
        dialog.FileName = File;
        return true;
    });
    std::string kept = "PCM 11.025 kHz, 8 Bit, Mono";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        choice = c.format;
        ASSERT_TRUE(Score().RunWaveExport());
        EXPECT_EQ(offered, kept);
        delete MainForm;
        MainForm = nullptr;
        EXPECT_NE(SettingsText().find(c.kept), std::string::npos);
        ASSERT_TRUE(LoadSettings());
        MainForm = new TMainForm(nullptr);
        EXPECT_EQ(MainForm->MMWaveRecorder1->InputFormat(), c.format);
        kept = c.format;
    }
    SetSaveDialogResponder({});
}

// A run reads the format back from the settings; a quality beyond the export's list leaves the
// format the recorder starts with.
TEST_F(WaveRecordingTest, TheFormatOfTheKeptQualityIsTheRecordersAtStart)
{
    const struct
    {
        const char* settings;
        const char* format;
    } cases[] = {
        {"[Config]\r\nWAVEExportQuality=23\r\n", "PCM 44.100 kHz, 16 Bit, Stereo"},
        {"[Config]\r\nWAVEExportQuality=1\r\n", "PCM 8.000 kHz, 8 Bit, Mono"},
        {"[Config]\r\nWAVEExportQuality=27\r\n", "PCM 48.000 kHz, 16 Bit, Stereo"},
        {"[Config]\r\nWAVEExportQuality=28\r\n", "PCM 11.025 kHz, 8 Bit, Mono"},
        {"[Config]\r\nWAVEExportQuality=-1\r\n", "PCM 11.025 kHz, 8 Bit, Mono"},
        {"", "PCM 11.025 kHz, 8 Bit, Mono"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        delete MainForm;
        MainForm = nullptr;
        WriteSettings(c.settings);
        ASSERT_TRUE(LoadSettings());
        MainForm = new TMainForm(nullptr);
        EXPECT_EQ(MainForm->MMWaveRecorder1->InputFormat(), c.format);
    }
}

// The texts of both forms come from the shipped patch.
TEST_F(WaveRecordingTest, TheFormsTakeTheirTextsFromThePatch)
{
    ASSERT_TRUE(PatchLines.LoadFromFile(FRETSCRIPT_SOURCE_DIR "/resources/fsl/English.fsl"));
    TFWaveExportSetup setup(nullptr);
    EXPECT_EQ(setup.Caption(), "WAVE Export");
    EXPECT_EQ(setup.GroupBox_WAVEInput->Caption(), " WAVE Input ");
    EXPECT_EQ(setup.Label_Device->Caption(), "Device to use to record the MIDI output");
    EXPECT_EQ(setup.Label_Tip->Caption(), "Tip: if the exported WAVE file has no sound, try another device.");
    EXPECT_EQ(setup.BT_OK->Caption(), "OK");
    EXPECT_EQ(setup.BT_Annuler->Caption(), "Cancel");
    EXPECT_EQ(setup.BT_Aide->Hint(), "Help");

    TFExportWAVE files(nullptr);
    EXPECT_EQ(files.SaveDialog1->Filter, "Wave File (*.wav)|*.wav");
    EXPECT_EQ(files.SaveDialog1->DefaultExt, "wav");
    EXPECT_EQ(files.Label_Quality->Caption(), "Quality");
    PatchLines.Clear();
}

} // namespace
