// A score written from nothing with the keyboard, then played, saved, reopened and printed.

#include "midi/uMidi.h"
#include "platform/os/Paths.h"
#include "score/uAccord.h"
#include "score/uEffets_Note.h"
#include "score/uMesurePiste.h"
#include "score/uNote.h"
#include "tests/journeys/Journey.h"
#include "tests/support/PdfPages.h"

namespace {

using WritingJourney = Journey;

bool SoundHeardANote(const CaptureDevice& sound)
{
    for (const CaptureDevice::Captured& event : sound.Events())
        if ((event.Message.Status & 0xF0) == 0x90 && event.Message.Data2 > 0)
            return true;
    return false;
}

TEST_F(WritingJourney, ARiffTypedWithTheKeysIsPlayedSavedReopenedFromTheRecentFilesAndPrinted)
{
    // The first run asks for the MIDI set-up.
    Start();
    ExpectDialog("MIDI Setup");
    EscapeDialog();
    // A new score asks for its information first.
    Press("Ctrl+N");
    ExpectDialog("Score Information");
    EscapeDialog();
    ExpectNoDialog();
    // Eighth notes (the keypad's plus shortens the beat), from the lowest string up.
    Press("NumPlus");
    for (int i = 0; i < 5; ++i)
        Press("Down");
    for (const char* fret : {"0", "3", "5"}) {
        Press(fret);
        Press("Right");
    }
    Press("Up");
    for (const char* fret : {"Num2", "Num3", "Num5"}) {
        Press(fret);
        Press("Right");
    }
    Press("Up");
    Press("2");
    Press("Right");
    Press("5");
    ASSERT_TRUE(Go());
    EXPECT_EQ(Tablature(1), "6:0 6:3 6:5 5:2 5:3 5:5 4:2 4:5");
    for (int beat = 1; beat <= 8; ++beat)
        EXPECT_EQ(Score().FirstTrack->FirstCell->Beats[beat]->Duration, dcEighth) << "beat " << beat;

    // A chord name on the first beat, from the chord editor: the first root and kind offered.
    Press("Home");
    Press("A");
    ExpectDialog("Chord");
    Press("Return");
    ExpectNoDialog();
    // A bend on the last note, of the kind the bend editor offers first.
    Press("End");
    Press("B");
    ExpectDialog("Bend Type");
    Press("Return");
    ExpectNoDialog();
    ASSERT_TRUE(Go());
    const cMesurePiste& bar = *Score().FirstTrack->FirstCell;
    EXPECT_NE(bar.Beats[1]->Diagram, nullptr);
    const cNote* bent = bar.Beats[8]->Strings[4];
    ASSERT_NE(bent, nullptr);
    EXPECT_TRUE(bent->Effects && bent->Effects->Bend);

    // Space plays and stops.
    Press("Space");
    WaitFor("the notes sound", [this] { return SoundHeardANote(Sound); });
    Press("Space");
    WaitFor("the playback stops", [] { return !IsPlaying(); });
    // Saved under a new name, then the program is left.
    AnswerChooser("riff.fs4");
    ChooseFromMenu('F', {"Save As..."});
    ExpectNoDialog();
    ChooseFromMenu('F', {"Exit"});
    ASSERT_TRUE(Go());
    Stop();
    ASSERT_TRUE(FileExists(Folder.File("riff.fs4")));

    // The next run opens it again from the recent files below Open.
    Start();
    ChooseFromMenu('F', {"Open...", "1 riff.fs4"});
    ExpectNoDialog();
    ASSERT_TRUE(Go());
    EXPECT_EQ(Score().FilePath, Folder.File("riff.fs4"));
    EXPECT_EQ(Tablature(1), "6:0 6:3 6:5 5:2 5:3 5:5 4:2 4:5");

    // Printed without a printer: the pages go to a PDF file.
    AnswerChooser("riff.pdf");
    Press("Ctrl+P");
    ExpectDialog("Print");
    Press("Return");
    ExpectNoDialog();
    ASSERT_TRUE(Go());
    EXPECT_GE(PdfPageCount(Folder.File("riff.pdf")), 1);
}

} // namespace
