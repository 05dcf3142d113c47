/*
 * Checks the General MIDI program file, the drum assistant and the instrument chooser. The drum
 * cases put the cursor on a drum track, press the assistant's buttons or list, and then read the
 * cursor note, the undo count and the notes that reached the capture device. The chooser cases
 * build on the same fixture but turn the track into a melodic one on channels 3 and 4, select
 * nodes in a small tree, and read the instruments of the channels or the messages sent. The undo
 * ring must exist before a sound is entered, and the windows must go before the ring and the
 * engine.
 */
#include "midi/uMidi.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/VirtualKeys.h"
#include "score/Variables.h"
#include "score/uNote.h"
#include "score/uPartition.h"
#include "score/uPiste.h"
#include "score/uUndoRedo.h"
#include "shell/uConfig.h"
#include "tests/midi/MidiFixture.h"
#include "tools/DlgBatterie.h"
#include "tools/DlgInstruments.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// The General MIDI 1 sound set, family by family, eight programs each from program 0 on.
struct TFamily
{
    const char* Name;
    std::vector<std::string> Programs;
};
// The position is the program number: family index * 8 + place in the family. Acoustic Guitar
// (steel) is in family 3 at place 1, so 3 * 8 + 1 = 25, the number its line carries once the file
// is loaded. Moving an entry changes the numbers expected.
const std::vector<TFamily> GeneralMidiFamilies{
    {"Piano",
     {"Acoustic Grand Piano", "Bright Acoustic Piano", "Electric Grand Piano", "Honky-tonk Piano",
      "Electric Piano 1", "Electric Piano 2", "Harpsichord", "Clavi"}},
    {"Chromatic Percussion",
     {"Celesta", "Glockenspiel", "Music Box", "Vibraphone", "Marimba", "Xylophone", "Tubular Bells",
      "Dulcimer"}},
    {"Organ",
     {"Drawbar Organ", "Percussive Organ", "Rock Organ", "Church Organ", "Reed Organ", "Accordion",
      "Harmonica", "Tango Accordion"}},
    {"Guitar",
     {"Acoustic Guitar (nylon)", "Acoustic Guitar (steel)", "Electric Guitar (jazz)",
      "Electric Guitar (clean)", "Electric Guitar (muted)", "Overdriven Guitar", "Distortion Guitar",
      "Guitar harmonics"}},
    {"Bass",
     {"Acoustic Bass", "Electric Bass (finger)", "Electric Bass (pick)", "Fretless Bass", "Slap Bass 1",
      "Slap Bass 2", "Synth Bass 1", "Synth Bass 2"}},
    {"Strings",
     {"Violin", "Viola", "Cello", "Contrabass", "Tremolo Strings", "Pizzicato Strings", "Orchestral Harp",
      "Timpani"}},
    {"Ensemble",
     {"String Ensemble 1", "String Ensemble 2", "SynthStrings 1", "SynthStrings 2", "Choir Aahs",
      "Voice Oohs", "Synth Voice", "Orchestra Hit"}},
    {"Brass",
     {"Trumpet", "Trombone", "Tuba", "Muted Trumpet", "French Horn", "Brass Section", "SynthBrass 1",
      "SynthBrass 2"}},
    {"Reed",
     {"Soprano Sax", "Alto Sax", "Tenor Sax", "Baritone Sax", "Oboe", "English Horn", "Bassoon", "Clarinet"}},
    {"Pipe",
     {"Piccolo", "Flute", "Recorder", "Pan Flute", "Blown Bottle", "Shakuhachi", "Whistle", "Ocarina"}},
    {"Synth Lead",
     {"Lead 1 (square)", "Lead 2 (sawtooth)", "Lead 3 (calliope)", "Lead 4 (chiff)", "Lead 5 (charang)",
      "Lead 6 (voice)", "Lead 7 (fifths)", "Lead 8 (bass + lead)"}},
    {"Synth Pad",
     {"Pad 1 (new age)", "Pad 2 (warm)", "Pad 3 (polysynth)", "Pad 4 (choir)", "Pad 5 (bowed)",
      "Pad 6 (metallic)", "Pad 7 (halo)", "Pad 8 (sweep)"}},
    {"Synth Effects",
     {"FX 1 (rain)", "FX 2 (soundtrack)", "FX 3 (crystal)", "FX 4 (atmosphere)", "FX 5 (brightness)",
      "FX 6 (goblins)", "FX 7 (echoes)", "FX 8 (sci-fi)"}},
    {"Ethnic", {"Sitar", "Banjo", "Shamisen", "Koto", "Kalimba", "Bag pipe", "Fiddle", "Shanai"}},
    {"Percussive",
     {"Tinkle Bell", "Agogo", "Steel Drums", "Woodblock", "Taiko Drum", "Melodic Tom", "Synth Drum",
      "Reverse Cymbal"}},
    {"Sound Effects",
     {"Guitar Fret Noise", "Breath Noise", "Seashore", "Bird Tweet", "Telephone Ring", "Helicopter",
      "Applause", "Gunshot"}},
};

// The General MIDI 1 percussion key map, notes 35 to 81.
const std::vector<std::string> PercussionKeyMap{"Acoustic Bass Drum",
                                                "Bass Drum 1",
                                                "Side Stick",
                                                "Acoustic Snare",
                                                "Hand Clap",
                                                "Electric Snare",
                                                "Low Floor Tom",
                                                "Closed Hi-Hat",
                                                "High Floor Tom",
                                                "Pedal Hi-Hat",
                                                "Low Tom",
                                                "Open Hi-Hat",
                                                "Low-Mid Tom",
                                                "Hi-Mid Tom",
                                                "Crash Cymbal 1",
                                                "High Tom",
                                                "Ride Cymbal 1",
                                                "Chinese Cymbal",
                                                "Ride Bell",
                                                "Tambourine",
                                                "Splash Cymbal",
                                                "Cowbell",
                                                "Crash Cymbal 2",
                                                "Vibraslap",
                                                "Ride Cymbal 2",
                                                "Hi Bongo",
                                                "Low Bongo",
                                                "Mute Hi Conga",
                                                "Open Hi Conga",
                                                "Low Conga",
                                                "High Timbale",
                                                "Low Timbale",
                                                "High Agogo",
                                                "Low Agogo",
                                                "Cabasa",
                                                "Maracas",
                                                "Short Whistle",
                                                "Long Whistle",
                                                "Short Guiro",
                                                "Long Guiro",
                                                "Claves",
                                                "Hi Wood Block",
                                                "Low Wood Block",
                                                "Mute Cuica",
                                                "Open Cuica",
                                                "Mute Triangle",
                                                "Open Triangle"};

// The engine over the capture device, with the cursor on a drum track of channel 10 on port 1 and
// the undo ring that note entry needs.
class PercussionToolsTest : public MidiFixture
{
protected:
    void SetUp() override
    {
        MidiFixture::SetUp();
        UndoRedo = new cUndoRedo;
        UndoRedo->Clear();
        // This first snapshot is the state before any entry, so the undo count starts at 1 and
        // each sound entered adds one to it.
        UndoRedo->PushSnapshot(true);
        CreateEngine();
        // Channel 10 shows up in the status bytes as 9, since they count channels from 0: 0x99 is
        // a note-on and 0x89 a note-off on this track.
        Track().Drum = 1;
        Track().Port = 1;
        Track().Channel = 10;
        Track().EffectChannel = 10;
        // Only the assistant's own sound reaches the capture device.
        Config->JouerPendantSaisie = false;
    }
    void TearDown() override
    {
        // Both windows are destroyed while the undo ring and the engine still exist. The ring is a
        // global that this fixture allocated, so it is deleted here and reset to null before the
        // base tears down the rest.
        assistant.reset();
        chooser.reset();
        delete UndoRedo;
        UndoRedo = nullptr;
        MidiFixture::TearDown();
    }

    cPiste& Track() { return *CurrentScore->FirstTrack; }
    // The window is created on first use and then kept until TearDown, so a case can still change
    // the track beforehand, and later calls see the same check boxes and selection.
    TFBatterie& Assistant()
    {
        if (!assistant)
            assistant = std::make_unique<TFBatterie>(nullptr);
        return *assistant;
    }
    // The note messages (kind 0x90 or 0x80) that reached the capture device, as status, note,
    // velocity and tick.
    std::vector<std::vector<int>> Notes(int kind)
    {
        std::vector<std::vector<int>> notes;
        for (const MidiMessage& m : SentMessages())
            if ((m.Status & 0xF0) == kind)
                notes.push_back({m.Status, m.Data1, m.Data2, int(m.Tick)});
        return notes;
    }
    // What the cursor note holds: its fret (the percussion note) and its variant.
    std::pair<int, int> CursorNote() const
    {
        return {CurrentScore->CursorNote->Fret, CurrentScore->CursorNote->DrumVariant};
    }

    std::unique_ptr<TFBatterie> assistant;
    std::unique_ptr<TFInstruments> chooser;
};

TEST_F(PercussionToolsTest, TheProgramsOfTheGeneralMidiPatchAreTheStandardsFamilyByFamily)
{
    // Binary mode keeps the line ends as they are in the file, because the comparison covers every
    // byte. A file that cannot be opened yields an empty string and fails that comparison.
    std::ifstream file(FRETSCRIPT_SOURCE_DIR "/resources/fsp/General MIDI.fsp", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::string expected;
    for (const TFamily& family : GeneralMidiFamilies) {
        ASSERT_EQ(family.Programs.size(), 8u) << family.Name;
        // Each name ends in CR LF, the last one included, and the file holds no numbers; the "25 -
        // " prefixes checked below are added by loading.
        for (const std::string& program : family.Programs)
            expected += program + "\r\n";
    }
    // Sixteen families of eight make the 128 programs. This is asserted so that a wrong table
    // above is not mistaken for a wrong file.
    ASSERT_EQ(GeneralMidiFamilies.size(), 16u);
    EXPECT_EQ(bytes, expected);

    // Laid in the program folder, the file gives the engine its numbered instrument lines.
    std::filesystem::copy_file(FRETSCRIPT_SOURCE_DIR "/resources/fsp/General MIDI.fsp",
                               folder.Path() + "fsp/General MIDI.fsp");
    // The patch is found by its name alone, so the copy must lie in the fsp folder as the name
    // plus ".fsp" before Load is called.
    cPatchInstrument patch;
    patch.Name = "General MIDI";
    patch.Load();
    ASSERT_EQ(patch.Lines.Count(), 128);
    EXPECT_EQ(patch.Lines[0], "0 - Acoustic Grand Piano");
    EXPECT_EQ(patch.Lines[25], "25 - Acoustic Guitar (steel)");
    EXPECT_EQ(patch.Lines[127], "127 - Gunshot");
}

TEST_F(PercussionToolsTest, TheAssistantListsEverySoundFrom27To87)
{
    const TListBox& list = *Assistant().Liste;
    // 27 to 87 inclusive is 87 - 27 + 1 = 61 sounds, and a sound's row is its note minus 27.
    ASSERT_EQ(list.ItemCount(), 61);
    EXPECT_EQ(list.Columns(), 4);
    // The list starts at 27 but the key map at 35, hence the two offsets: note 38 is row 11 of the
    // list and entry 3 of the map, "38 - Acoustic Snare".
    for (int note = 35; note <= 81; ++note)
        EXPECT_EQ(list.Items(note - 27),
                  std::to_string(note) + " - " + PercussionKeyMap[std::size_t(note - 35)]);
    const std::vector<std::string> around{"27 - High Q",      "28 - Slap",      "82 - Shaker",
                                          "83 - Jingle Bell", "84 - Bell Tree", "85 - Castinets",
                                          "86 - Mute Surdo",  "87 - Open Surdo"};
    // stoi reads the leading number and stops at the space, so each text gives its own row: "82 -
    // Shaker" is expected at 82 - 27 = 55.
    for (const std::string& item : around)
        EXPECT_EQ(list.Items(std::stoi(item) - 27), item);
}

// The tag is needed as the variant because notes repeat: buttons 7 and 8 both enter 46, and 3 and
// 4 both enter 36. The electric box changes the note of buttons 1, 3 and 4 (38 becomes 40, 36
// becomes 35), while button 7 stays at 46.
TEST_F(PercussionToolsTest, AKitButtonEntersItsSoundWithItsTagAsTheVariant)
{
    struct Case
    {
        int Tag;
        bool Electric;
        int Note;
    };
    const Case cases[] = {{1, true, 40},   {1, false, 38},  {2, true, 37},   {3, true, 35},   {3, false, 36},
                          {4, true, 35},   {4, false, 36},  {5, false, 44},  {6, false, 42},  {7, true, 46},
                          {7, false, 46},  {8, false, 46},  {9, false, 51},  {10, false, 53}, {11, false, 49},
                          {12, false, 52}, {13, false, 50}, {14, false, 47}, {15, false, 45}, {16, false, 41},
                          {17, false, 56}, {18, true, 54}};
    for (const Case& c : cases) {
        SCOPED_TRACE("button " + std::to_string(c.Tag) + (c.Electric ? " electric" : ""));
        // The box is set for every case before the click, since the window is shared by the whole
        // loop and would otherwise keep the state of the case before.
        Assistant().CB_Elec->SetChecked(c.Electric);
        // Buttons are looked up by tag, so this first makes sure that index and tag agree;
        // otherwise the variant checked below would belong to another button.
        ASSERT_EQ(Assistant().KitButtons[std::size_t(c.Tag)]->Tag(), c.Tag);
        Assistant().KitButtons[std::size_t(c.Tag)]->Click();
        EXPECT_EQ(CursorNote(), std::make_pair(c.Note, c.Tag));
        // Entering through a button also selects the sound's row in the list.
        EXPECT_EQ(Assistant().Liste->ItemIndex(), c.Note - 27);
    }
}

TEST_F(PercussionToolsTest, AListDoubleClickEntersTheSoundWithVariant0)
{
    // A kit button is used first so that the cursor note holds variant 8. The 0 expected after the
    // double click then shows that the list resets the variant rather than leaving it alone.
    Assistant().KitButtons[8]->Click();
    ASSERT_EQ(CursorNote(), std::make_pair(46, 8));
    Assistant().Liste->SetItemIndex(42 - 27);
    Assistant().Liste->DblClick();
    EXPECT_EQ(CursorNote(), std::make_pair(42, 0));
    // One undo step each.
    EXPECT_EQ(UndoRedo->Count, 3);
}

// Enter does two things: it sounds the chosen note for a quarter and writes it to the cursor.
// Sounds on entry are switched off in SetUp, so the single note-on expected is the assistant's
// own; a second one would fail the comparison.
TEST_F(PercussionToolsTest, EnterSoundsTheChosenSoundAndEntersIt)
{
    Assistant().Show();
    Assistant().Liste->SetItemIndex(56 - 27);
    EXPECT_TRUE(Assistant().DialogKey(VK_RETURN, 0, *Assistant().Liste));
    EXPECT_EQ(CursorNote(), std::make_pair(56, 0));
    EXPECT_EQ(Notes(0x90), (std::vector<std::vector<int>>{{0x99, 56, 127, 0}}));
    EXPECT_EQ(Notes(0x80), (std::vector<std::vector<int>>{{0x89, 56, 50, 480}}));
}

// Row -1 means no selection. The button, the double click and the single click must each cope with
// it: the note stays as it was, no undo step is added (the count stays at the 1 from SetUp) and
// nothing sounds.
TEST_F(PercussionToolsTest, WithNothingChosenTheListDoesNothing)
{
    const std::pair<int, int> before = CursorNote();
    Assistant().Liste->SetItemIndex(-1);
    Assistant().BitBtn1->Click();
    Assistant().Liste->DblClick();
    Assistant().Liste->Click();
    EXPECT_EQ(CursorNote(), before);
    EXPECT_EQ(UndoRedo->Count, 1);
    EXPECT_TRUE(Notes(0x90).empty());
}

TEST_F(PercussionToolsTest, ADrumSoundsAQuarterAt120OnTheTracksChannelAndTheScoreKeepsItsTempo)
{
    // 90 differs from the 120 at which the drum is played, so a score tempo overwritten by the
    // preview would show.
    CurrentScore->Tempo = 90;
    // Channel 11 rather than the usual 10 shows that the sound follows the track: the statuses
    // become 0x9A and 0x8A.
    Track().Channel = 11;
    Assistant().PlayDrum(38);
    EXPECT_EQ(CurrentScore->Tempo, 90);
    EXPECT_EQ(Midi->PlayingTempo, 120);
    EXPECT_FALSE(Midi->Playing);
    EXPECT_EQ(Notes(0x90), (std::vector<std::vector<int>>{{0x9A, 38, 127, 0}}));
    EXPECT_EQ(Notes(0x80), (std::vector<std::vector<int>>{{0x8A, 38, 50, 480}}));
}

// The chooser over a small tree: two groups of one instrument each, and lone nodes of all kinds
// at the top level.
class InstrumentChooserTest : public PercussionToolsTest
{
protected:
    void SetUp() override
    {
        // The base leaves a drum track on channel 10, so the track is changed only after it. The
        // chooser is kept in the base fixture's field, and the base TearDown destroys it.
        PercussionToolsTest::SetUp();
        Track().Drum = 0;
        Track().Channel = 3;
        Track().EffectChannel = 4;
        chooser = std::make_unique<TFInstruments>(nullptr);
        chooser->Track = &Track();
        TTreeView& tree = *chooser->List2;
        TTreeNode* pianos = tree.AddChild(nullptr, "Pianos");
        tree.AddChild(pianos, "0 - Acoustic Grand Piano");
        TTreeNode* guitars = tree.AddChild(nullptr, "Guitars");
        tree.AddChild(guitars, "25 - Acoustic Guitar (steel)");
        // These nodes stand outside any group. Most have texts that must not count as a program:
        // no number, a letter before it, a value outside 0..127, or letters stuck to the number.
        for (const char* text : {"5 - Electric Piano 2", "Piano", "x5 - a", "200 - too high", "-3 - below",
                                 "12abc - glued", "127 - Gunshot"})
            tree.AddChild(nullptr, text);
    }

    // The node of that text, at the top level or under a group.
    TTreeNode* Node(const std::string& text) const
    {
        const TTreeView& tree = *chooser->List2;
        for (int i = 0; i < tree.Count(); ++i) {
            TTreeNode* node = tree.Item(i);
            if (node->Text() == text)
                return node;
            for (int k = 0; k < node->Count(); ++k)
                if (node->Item(k)->Text() == text)
                    return node->Item(k);
        }
        ADD_FAILURE() << "no node " << text;
        return nullptr;
    }
    // The output port is indexed by its number, 1, to match the track's port.
    void SetPatch(const std::string& name) { Midi->OutPorts[1].Patch.Name = name; }
    // Takes the channel number counted from 1. Both indexes of Channels start at 0, so port 1 is
    // entry 0 and channel 3 is entry 2.
    int32_t Instrument(int channel) const
    {
        return CurrentScore->Channels[0][std::size_t(channel - 1)].Instrument;
    }
};

// Under General MIDI a melodic track accepts only nodes inside a group, so the lone "5 - Electric
// Piano 2" gives -1 there but 5 on a drum track or with another patch. -1 stands for no program,
// because 0 is a valid one.
TEST_F(InstrumentChooserTest, TheSelectedNodeGivesItsProgramUnlessItIsAGroupOrNamesNone)
{
    struct Case
    {
        const char* Patch;
        bool Drum;
        const char* Node; // none selected for nil
        int Program;
    };
    const Case cases[] = {
        {"General MIDI", false, "Pianos", -1},
        {"General MIDI", false, "25 - Acoustic Guitar (steel)", 25},
        {"General MIDI", false, "0 - Acoustic Grand Piano", 0},
        {"General MIDI", false, "5 - Electric Piano 2", -1},
        {"General MIDI", true, "5 - Electric Piano 2", 5},
        {"General MIDI", true, "127 - Gunshot", 127},
        {"General MIDI", false, nullptr, -1},
        {"My synth", false, "5 - Electric Piano 2", 5},
        {"My synth", false, "Piano", -1},
        {"My synth", false, "x5 - a", -1},
        {"My synth", false, "200 - too high", -1},
        {"My synth", false, "-3 - below", -1},
        {"My synth", false, "12abc - glued", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Patch) + (c.Drum ? " drum " : " ") + (c.Node ? c.Node : "none"));
        // Patch name and drum flag are set before the selection is read, since the same node can
        // give a different program depending on them.
        SetPatch(c.Patch);
        Track().Drum = c.Drum ? 1 : 0;
        chooser->List2->SetSelected(c.Node ? Node(c.Node) : nullptr);
        EXPECT_EQ(chooser->SelectedInstrument(), c.Program);
    }
}

TEST_F(InstrumentChooserTest, AClickAppliesTheInstrumentToBothChannelsAndAGroupChangesNothing)
{
    SetPatch("General MIDI");
    const int32_t otherChannel = Instrument(5);
    // Both channels get 7 first, a value that neither node stands for, so a click on the group
    // that changed anything would show.
    CurrentScore->Channels[0][2].Instrument = 7;
    CurrentScore->Channels[0][3].Instrument = 7;
    chooser->List2->SetSelected(Node("Guitars"));
    chooser->List2->Click();
    EXPECT_EQ(Instrument(3), 7);
    EXPECT_EQ(Instrument(4), 7);
    chooser->List2->SetSelected(Node("25 - Acoustic Guitar (steel)"));
    chooser->List2->Click();
    EXPECT_EQ(Instrument(3), 25);
    EXPECT_EQ(Instrument(4), 25);
    // Channel 5 is read before the clicks and compared here to show that only the track's own two
    // channels are changed.
    EXPECT_EQ(Instrument(5), otherChannel);
    // Not playing: nothing is sent.
    EXPECT_TRUE(SentMessages().empty());
}

TEST_F(InstrumentChooserTest, WhilePlayingAClickIsHeardAtOnce)
{
    SetPatch("General MIDI");
    StartFast();
    // Remembers how many messages the start of playback has already sent, so that only those added
    // after the click are compared.
    const std::size_t before = SentMessages().size();
    chooser->List2->SetSelected(Node("25 - Acoustic Guitar (steel)"));
    chooser->List2->Click();
    std::vector<std::vector<int>> programs;
    const std::vector<MidiMessage> sent = SentMessages();
    for (std::size_t i = before; i < sent.size(); ++i)
        programs.push_back({sent[i].Status, sent[i].Data1});
    // 0xC2 and 0xC3 are program changes on channels 3 and 4, the track's main and effect channels.
    // The list is compared whole, so any other message sent after the click would fail the case.
    EXPECT_EQ(programs, (std::vector<std::vector<int>>{{0xC2, 25}, {0xC3, 25}}));
}

// The group comes first, while the flag and the modal result are still untouched, so the same
// window can then show that an instrument sets both.
TEST_F(InstrumentChooserTest, ADoubleClickClosesWithAnInstrumentOnly)
{
    SetPatch("General MIDI");
    chooser->List2->SetSelected(Node("Pianos"));
    chooser->List2->DblClick();
    EXPECT_FALSE(chooser->OkFlag);
    EXPECT_EQ(chooser->ModalResult(), mrNone);
    chooser->List2->SetSelected(Node("0 - Acoustic Grand Piano"));
    chooser->List2->DblClick();
    EXPECT_TRUE(chooser->OkFlag);
    EXPECT_EQ(chooser->ModalResult(), mrOk);
}

} // namespace
