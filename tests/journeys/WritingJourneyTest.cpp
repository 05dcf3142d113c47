// A score written from nothing with the keyboard, then played, saved, reopened and printed.

#include "midi/uMidi.h"
#include "platform/os/Paths.h"
#include "render/uAffichage.h"
#include "score/Variables.h"
#include "score/uAccord.h"
#include "score/uDiagramme.h"
#include "score/uEffets_Note.h"
#include "score/uFichierFST.h"
#include "score/uMesure.h"
#include "score/uMesurePiste.h"
#include "score/uNote.h"
#include "tests/journeys/Journey.h"
#include "tests/support/PdfPages.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace {

using WritingJourney = Journey;

// The keys struck on the MIDI output so far, in the order they sounded.
std::vector<int> KeysHeard(const CaptureDevice& sound)
{
    std::vector<int> keys;
    for (const CaptureDevice::Captured& event : sound.Events())
        if ((event.Message.Status & 0xF0) == 0x90 && event.Message.Data2 > 0)
            keys.push_back(event.Message.Data1);
    return keys;
}

// The numbers that stand alone on a page of a PDF file, in the order pdftotext reads them.
std::vector<std::string> NumbersOnPage(const std::string& path, int page)
{
    std::vector<std::string> numbers;
    for (const std::string& line : PdfPageLines(path, page))
        if (line.find_first_not_of("0123456789") == std::string::npos)
            numbers.push_back(line);
    return numbers;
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
    Type("Morning Riff");
    Press("Return");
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
    EXPECT_EQ(Score().Informations->Title, "Morning Riff");
    EXPECT_EQ(Tablature(1), "6:0 6:3 6:5 5:2 5:3 5:5 4:2 4:5");
    for (int beat = 1; beat <= 8; ++beat)
        EXPECT_EQ(Score().FirstTrack->FirstCell->Beats[beat]->Duration, dcEighth) << "beat " << beat;

    // A chord named on the first beat, from the chord editor, whose name box has the keys: its diagram
    // holds the notes of the beat, the open low string alone.
    Press("Home");
    Press("A");
    ExpectDialog("Chord");
    Type("E5");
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
    ASSERT_NE(bar.Beats[1]->Diagram(), nullptr);
    const ChordRecord& chord = bar.Beats[1]->Diagram()->Chord;
    EXPECT_EQ(chord.Name, "E5");
    EXPECT_EQ(std::vector<int>(chord.Frets.begin() + 1, chord.Frets.begin() + 7),
              (std::vector<int>{-1, -1, -1, -1, -1, 0}))
        << "strings 1 to 6";
    const cNote* bent = bar.Beats[8]->Strings[4];
    ASSERT_NE(bent, nullptr);
    ASSERT_TRUE(bent->Effects && bent->Effects->Bend);
    EXPECT_EQ(int(bent->Effects->Bend->Type), int(cvBend));

    // Space plays from the first beat to the end: E2, G2 and A2 on the low string, B2, C3 and D3 on
    // the next, E3 and G3 on the third. The bent beat sounds once its bend is set, its G3 reaching the
    // output on the synthesizer's time: it is heard before it is forgotten, not during the playback.
    WaitFor("the bent beat has sounded", [this] {
        const std::vector<int> keys = KeysHeard(Sound);
        return !keys.empty() && keys.back() == 55;
    });
    Do("what the editors sounded is forgotten", [this] { Sound.Clear(); });
    Press("Home");
    Press("Space");
    WaitFor("the riff plays to its end", [this] { return !KeysHeard(Sound).empty() && !IsPlaying(); });
    ASSERT_TRUE(Go());
    EXPECT_EQ(KeysHeard(Sound), (std::vector<int>{40, 43, 45, 47, 48, 50, 52, 55}));
    // Space plays again, and a second Space stops: played in a loop, the riff never ends by itself.
    Do("the first playback is forgotten", [this] { Sound.Clear(); });
    ChooseFromMenu('S', {"Loop"});
    Do("the loop is on", [] { EXPECT_EQ(Midi->Loop, 1); });
    Press("Space");
    WaitFor("the notes sound", [this] { return IsPlaying() && !KeysHeard(Sound).empty(); });
    Press("Space");
    WaitFor("the playback stops", [] { return !IsPlaying(); });
    ChooseFromMenu('S', {"Loop"});
    Do("the second Loop turns the loop off", [] { EXPECT_EQ(Midi->Loop, 0); });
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
    ASSERT_GE(PdfPageCount(Folder.File("riff.pdf")), 1);
    const std::vector<std::string> text = PdfPageLines(Folder.File("riff.pdf"), 1);
    EXPECT_NE(std::find(text.begin(), text.end(), "Morning Riff"), text.end())
        << testing::PrintToString(text);
    // The frets close the numbers of the page, after the bar's number and its time signature.
    const std::vector<std::string> numbers = NumbersOnPage(Folder.File("riff.pdf"), 1);
    const std::vector<std::string> frets{"0", "3", "5", "2", "3", "5", "2", "5"};
    ASSERT_GE(numbers.size(), frets.size()) << testing::PrintToString(text);
    EXPECT_EQ(std::vector<std::string>(numbers.end() - std::ptrdiff_t(frets.size()), numbers.end()), frets)
        << testing::PrintToString(text);
}

// The undo of a cut of the score's first bar gives the bar back where the view draws it: on the first
// line, its beats apart as laying out the whole score puts them.
TEST_F(WritingJourney, TheUndoOfACutOfTheFirstBarLaysItOutWhole)
{
    Start();
    ExpectDialog("MIDI Setup");
    EscapeDialog();
    Press("Ctrl+N");
    ExpectDialog("Score Information");
    EscapeDialog();
    for (const char* fret : {"3", "5", "7", "8", "9"}) {
        Press(fret);
        Press("Right");
    }
    Press("Ctrl+Home");
    Press("Ctrl+X");
    ExpectDialog("Cut bars");
    Press("Return");
    ExpectNoDialog();
    Press("Ctrl+Z");
    ASSERT_TRUE(Go());
    ASSERT_EQ(Score().BarCount, 2);
    // Four quarters fill the 4/4 bar; the fifth fret opened the second bar.
    EXPECT_EQ(Tablature(1), "1:3 1:5 1:7 1:8");
    const cMesure& bar = *Score().FirstBar;
    EXPECT_EQ(bar.LineNumber, 1);
    EXPECT_EQ(bar.LayoutX, 0);
    EXPECT_EQ(bar.LayoutY, 0);
    // Where each beat stands on the line, left to right.
    const auto beatsAt = [&bar] {
        std::vector<double> at;
        for (const cAccord* beat = bar.FirstCell->FirstBeat; beat; beat = beat->Next)
            at.push_back(bar.LayoutX + bar.HeaderWidth + beat->LayoutX * bar.Stretch);
        return at;
    };
    const std::vector<double> restored = beatsAt();
    ASSERT_EQ(restored.size(), 4u);
    for (std::size_t i = 1; i < restored.size(); ++i)
        EXPECT_GT(restored[i], restored[i - 1]) << "beat " << i + 1;
    Affichage->RelayoutTrack(Score().FirstTrack);
    EXPECT_EQ(restored, beatsAt());
    EXPECT_EQ(bar.LineNumber, 1);
}

// The bars the clipboard file holds, as "first-last", or "none" when there is no clipboard file.
std::string BarsOnTheClipboard()
{
    if (!ReadClipboardFile())
        return "none";
    return std::to_string(ClipboardScore->ClipFirstBar) + "-" + std::to_string(ClipboardScore->ClipLastBar);
}

// Copy bars filled by the keys alone: digits into its number fields, Tab and Shift+Tab between them,
// Return for OK; Escape leaves it without copying.
TEST_F(WritingJourney, CopyBarsIsFilledByKeysAlone)
{
    Start();
    ExpectDialog("MIDI Setup");
    EscapeDialog();
    // Two bars inserted make three.
    Press("Ctrl+Insert");
    Press("Ctrl+Insert");
    ASSERT_TRUE(Go());
    ASSERT_EQ(Score().BarCount, 3);

    // The first field's number is selected as the dialog opens, the other's as Tab or Shift+Tab
    // reaches it: each digit typed replaces it.
    Press("Ctrl+C");
    ExpectDialog("Copy bars");
    Type("2");
    Press("Tab");
    Type("3");
    Press("Shift+Tab");
    Type("1");
    Press("Return");
    ExpectNoDialog();
    ASSERT_TRUE(Go());
    EXPECT_EQ(BarsOnTheClipboard(), "1-3");

    Press("Ctrl+C");
    ExpectDialog("Copy bars");
    Type("2");
    Press("Tab");
    Type("2");
    Press("Escape");
    ExpectNoDialog();
    ASSERT_TRUE(Go());
    EXPECT_EQ(BarsOnTheClipboard(), "1-3");
}

} // namespace
