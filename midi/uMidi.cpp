/*
 * Connects the score to the MIDI devices: it lists them, assigns a device and a patch file to each
 * port, opens the ports in use and sends the channel messages that playback needs. The port
 * settings come from the saved configuration or the setup dialog, while a separate pile per port
 * holds its open handle and the number of tracks using it. Tracks have to be counted before ports
 * are opened, because a port without tracks stays closed. Channel messages meet in one sender,
 * which chooses between the export file, immediate output and queued output. Mute, solo and the
 * metronome work by handing the open ports a list of tracks to silence.
 */
#include "midi/uMidi.h"

#include "midi/DlgEvtRecipient.h"
#include "midi/DlgMidiSetup.h"
#include "midi/uCanauxMidi.h"
#include "midi/uMxMidiDef.h"
#include "midi/uTableMixage.h"
#include "platform/os/Codec1252.h"
#include "platform/os/FileBytes.h"
#include "platform/os/Paths.h"
#include "platform/ui/Concat.h"
#include "score/Variables.h"
#include "score/uMainFormLink.h"
#include "score/uMesurePiste.h"
#include "score/uPartition.h"
#include "shell/DlgMyMsg.h"
#include "shell/uConfig.h"
#include "shell/uTraduction.h"
#include "toolbars/TB2Item.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// One line for each program number 0..127, the range a program change can carry.
constexpr int PatchLineCount = 128;
// A patch file is 128 short lines; anything far larger is not one.
constexpr std::size_t MaxPatchFileBytes = 64 * 1024;

// Entry n of the list stands for n x 25 ms, so the entries run from 0 to 12 (300 ms).
constexpr int SensibilityStep = 25;      // ms between two entries of the setup's list
constexpr int MaxInputSensibility = 300; // ms, its last entry

// Also serves as the DeviceName of a port whose Device is -1, so the name can be shown without
// testing the device first.
std::string NoPortText()
{
    return std::string("-").append(Translate("Gene-AucunPort")).append("-");
}

// Appends to the list, so the caller clears it first. The 128 lines differ in their number alone.
void FillPatchLines(TStringList& lines, const std::string& text)
{
    for (int n = 0; n < PatchLineCount; ++n)
        lines.Add(std::to_string(n) + " - " + text);
}

// A level 0..16 as a controller value: level x 8, and 127 from 128 on.
uint8_t LevelValue(int level)
{
    // Level 8 gives 64, 15 gives 120, and 16 would give 128, which does not fit in seven data bits
    // and becomes 127. Negative levels are raised to 0 before the cast, which would otherwise wrap
    // them.
    return uint8_t(std::min(std::max(level, 0) * 8, 127));
}

// A marker entry's caption: the patch's text with the marker's name at its "%s". A patch written
// without that place still names the marker, after its text, so that no two entries read alike.
std::string MarkerEntryCaption(const std::string& text, const std::string& name)
{
    // With the name "Solo", "Go to %s" becomes "Go to Solo", and "Go to" without the mark also
    // becomes "Go to Solo".
    if (text.find("%s") != std::string::npos)
        return ReplaceFirst(text, "%s", name);
    return text.empty() ? name : Concat(text, " ", name);
}

} // namespace

// Gives 0 while the recipient window does not exist; the clock and the ports are then opened
// without a window to notify.
HWND NotificationWindow()
{
    return FEvtRecipient ? FEvtRecipient->Handle() : 0;
}

// Rebuilds Lines from Name, so it has to be called again after each change of Name. An empty name
// or an unreadable file still yields 128 numbered lines carrying a message, but a file shorter
// than 128 lines yields just as many as it has: check Count before indexing.
void cPatchInstrument::Load()
{
    Lines.Clear();
    if (Name.empty()) {
        FillPatchLines(Lines, Translate("Gene-AucunPatch"));
        return;
    }
    std::string bytes;
    if (ReadFileBytes(FileOfStem(ProgramFolder() + "fsp", Name, ".fsp"), bytes, MaxPatchFileBytes) !=
        ReadOutcome::Read) {
        FillPatchLines(Lines, Translate("Gene-FichierPatchNonTrouve"));
        return;
    }
    TStringList file;
    // The file is in the ANSI code page while the lists hold UTF-8, so the text is converted
    // before it is split into lines.
    file.SetText(AnsiToUtf8(bytes));
    for (int n = 0; n < PatchLineCount && n < file.Count(); ++n)
        Lines.Add(std::to_string(n) + " - " + file[n]);
}

// The order matters: ChooseDevices looks names up in the device and patch lists, so these are
// filled first, and the ports get their no-port texts beforehand because it writes just the ports
// it finds a device or patch for.
cMidi::cMidi()
{
    // The library reports failure by throwing at worst; no device is then the answer.
    int outputs = 0, inputs = 0;
    try {
        outputs = GetNumOutDevices();
    } catch (...) {
    }
    try {
        inputs = GetNumInDevices();
    } catch (...) {
    }
    TempoList = std::make_unique<cBasePile>();
    // Muted until SetMetronome turns it on. Channel 10 is the percussion channel of General MIDI.
    MetronomeTrack.Mute = 1;
    MetronomeTrack.Channel = 10;
    MetronomeTrack.EffectChannel = 10;
    MetronomeTrack.Port = 1;
    Version = GetMxMidiVersion();
    char name[DeviceNameBuffer];
    // The position in the list doubles as the device number later given to OpenMidiOut, so the
    // names must stay in the order the library numbers them.
    for (int i = 0; i < outputs; ++i) {
        GetMidiOutDescription(i, name);
        OutputDevices.Add(name);
    }
    for (int i = 0; i < inputs; ++i) {
        GetMidiInDescription(i, name);
        InputDevices.Add(name);
    }
    ListPatchFiles();
    for (int port = 1; port <= MidiPortCount; ++port) {
        OutPorts[std::size_t(port)].DeviceName = NoPortText();
        OutPorts[std::size_t(port)].Patch.Load();
    }
    InPort.DeviceName = NoPortText();
    ChooseDevices();
    for (int port = 1; port <= MidiPortCount; ++port)
        Piles[std::size_t(port)] = std::make_unique<cPile>();
}

// Works in two passes: defaults first, then the saved settings over them. A saved device or patch
// that is no longer present changes nothing, so port 1 falls back to the first device and the
// other ports stay without one.
void cMidi::ChooseDevices()
{
    if (OutputDevices.Count() > 0) {
        cPortSortieConfig& first = OutPorts[1];
        first.Device = 0;
        first.DeviceName = OutputDevices[0];
        const int gm = Patches.IndexOf("General MIDI");
        // Prefers the "General MIDI" patch file and otherwise takes the first one listed; without
        // patch files the port keeps its no-patch lines.
        if (gm >= 0 || Patches.Count() > 0) {
            first.Patch.Name = Patches[gm >= 0 ? gm : 0];
            first.Patch.Load();
        }
    }
    if (InputDevices.Count() > 0) {
        InPort.Device = 0;
        InPort.DeviceName = InputDevices[0];
    }
    if (!Config)
        return;
    for (int port = 1; port <= MidiPortCount; ++port) {
        cPortSortieConfig& out = OutPorts[std::size_t(port)];
        const std::string& deviceName = Config->MidiOut[std::size_t(port)];
        // Devices are matched by name, not number, since numbers can shift when a device is
        // plugged in or removed. An empty name means no choice was saved and is not looked up.
        if (const int device = deviceName.empty() ? -1 : OutputDevices.IndexOf(deviceName); device >= 0) {
            out.Device = device;
            out.DeviceName = OutputDevices[device];
        }
        const std::string& patch = Config->PatchInstr[std::size_t(port)];
        if (const int found = patch.empty() ? -1 : Patches.IndexOf(patch); found >= 0) {
            out.Patch.Name = Patches[found];
            out.Patch.Load();
        }
        LimitBend[std::size_t(port)] = Config->LimitBend[std::size_t(port)];
    }
    if (const int device = Config->MidiIn.empty() ? -1 : InputDevices.IndexOf(Config->MidiIn); device >= 0) {
        InPort.Device = device;
        InPort.DeviceName = InputDevices[device];
    }
    MidiThru = Config->MidiThru;
    InputSensibility = Config->MidiInSensibility;
    ChannelDetection = Config->ChannelDetection;
}

// Playback stops before the ports and the clock go away.
cMidi::~cMidi()
{
    StopPlayback();
    CloseOutputPorts();
}

// Keeps the names without extension, the form Load expects. Ports store the name of their patch,
// not its index, so rebuilding this list does not disturb them.
void cMidi::ListPatchFiles()
{
    Patches.Clear();
    for (const std::string& name : ListFileStems(ProgramFolder() + "fsp", ".fsp"))
        Patches.Add(name);
}

// An index of -1, meaning no device, gives the no-port text, as does an index past the end.
std::string cMidi::OutputDeviceName(int index) const
{
    return index >= 0 && index < OutputDevices.Count() ? OutputDevices[index] : NoPortText();
}

std::string cMidi::InputDeviceName(int index) const
{
    return index >= 0 && index < InputDevices.Count() ? InputDevices[index] : NoPortText();
}

// Brings the open ports in line with the track counts, so CountTracksPerPort must have run. A port
// that is already open is left as it is even if its configured device changed; close it first to
// switch devices. The first port that fails ends the run with false: ports opened before it stay
// open, later ones are not tried.
bool cMidi::OpenOutputPorts()
{
    if (Clock == 0)
        Clock = OpenSync(0, NotificationWindow(), 0, 10);
    // Unused ports are closed before others are opened, so that a device one of them holds is free
    // for another port in the second loop.
    for (int port = 1; port <= MidiPortCount; ++port) {
        cPile& pile = *Piles[std::size_t(port)];
        if (pile.Handle != 0 && pile.TrackCount == 0) {
            CloseMidiOut(pile.Handle);
            pile.Handle = 0;
            pile.Open = 0;
        }
    }
    for (int port = 1; port <= MidiPortCount; ++port) {
        cPile& pile = *Piles[std::size_t(port)];
        const cPortSortieConfig& config = OutPorts[std::size_t(port)];
        if (config.Device < 0 || pile.Handle != 0 || pile.TrackCount == 0)
            continue;
        int32_t handle = OpenMidiOut(NotificationWindow(), WORD(config.Device), Clock, 0x3000);
        // A result of 2 counts as a failure just like 0, so it is not kept as a handle.
        if (handle == 2)
            handle = 0;
        pile.Handle = handle;
        if (handle == 0) {
            pile.Open = 0;
            ShowErrorMessage(ReplaceFirst(Translate("Gene-FermerAutreLogMIDI1"), "%s", config.DeviceName) +
                             "\r\n\r\n" + Translate("Gene-FermerAutreLogMIDI2"));
            return false;
        }
        pile.Open = 1;
    }
    return true;
}

// The ports were opened on the clock, so they close before it does. Track counts are kept, which
// lets OpenOutputPorts reopen the same ports afterwards. Calling it with nothing open does
// nothing.
void cMidi::CloseOutputPorts()
{
    for (int port = 1; port <= MidiPortCount; ++port) {
        cPile& pile = *Piles[std::size_t(port)];
        if (pile.Handle != 0)
            CloseMidiOut(pile.Handle);
        pile.Handle = 0;
        pile.Open = 0;
    }
    if (Clock != 0) {
        CloseSync(Clock);
        Clock = 0;
    }
}

namespace {

// Entry 0 is the no-port entry, then the names in order.
void FillWithNoPortFirst(TComboBox& list, const TStringList& names)
{
    list.AddItem(NoPortText());
    for (int i = 0; i < names.Count(); ++i)
        list.AddItem(names[i]);
}

} // namespace

// The ports are closed before the dialog and reopened after it, on OK and on cancel alike; left
// open, they would be skipped by OpenOutputPorts and keep their old devices.
void cMidi::RunMidiSetup()
{
    MainFormLink.ExecuteAction(TMainAction::Lecture_Stop);
    CloseOutputPorts();
    ListPatchFiles();
    {
        // The inner block destroys the dialog before the mixer is updated and the ports reopen.
        TFMIDISetup dialog(Application);
        for (int port = 1; port <= MidiPortCount; ++port) {
            const std::size_t k = std::size_t(port);
            FillWithNoPortFirst(*dialog.MIDIOutputDevice[k], OutputDevices);
            FillWithNoPortFirst(*dialog.MIDIOutputPatch[k], Patches);
            // List entries are one above device numbers: device -1 selects entry 0, the no-port
            // entry, and device 2 selects entry 3. The patch list works the same way, a name not
            // found giving -1 and so entry 0.
            dialog.MIDIOutputDevice[k]->SetItemIndex(OutPorts[k].Device + 1);
            dialog.MIDIOutputPatch[k]->SetItemIndex(Patches.IndexOf(OutPorts[k].Patch.Name) + 1);
            dialog.LimiterPitch1Ton[k]->SetChecked(LimitBend[k] != 0);
        }
        FillWithNoPortFirst(*dialog.MIDIInputDevice, InputDevices);
        dialog.MIDIInputDevice->SetItemIndex(InPort.Device + 1);
        dialog.MidiThru->SetChecked(MidiThru != 0);
        // The settings file may hold anything: out-of-range values would choose no entry at all.
        dialog.MidiInSensibility->SetItemIndex(
            int(std::lround(std::clamp(InputSensibility, 0, MaxInputSensibility) / double(SensibilityStep))));
        dialog.ChannelDetection->SetItemIndex(std::clamp(ChannelDetection, 0, 2));
        if (dialog.ShowModal() == mrOk) {
            for (int port = 1; port <= MidiPortCount; ++port) {
                const std::size_t k = std::size_t(port);
                cPortSortieConfig& out = OutPorts[k];
                // Undoes the shift by one. Entry 0 gives -1, and so does a list with no selection,
                // whose index of -1 would otherwise become -2.
                out.Device = std::max(dialog.MIDIOutputDevice[k]->ItemIndex() - 1, -1);
                out.DeviceName = OutputDeviceName(out.Device);
                const int patch = dialog.MIDIOutputPatch[k]->ItemIndex();
                out.Patch.Name = patch > 0 ? Patches[patch - 1] : std::string();
                out.Patch.Load();
                LimitBend[k] = dialog.LimiterPitch1Ton[k]->Checked() ? 1 : 0;
            }
            // Comes after the loop, once every port has loaded its new patch lines.
            RefreshMixerPatchLists();
            InPort.Device = std::max(dialog.MIDIInputDevice->ItemIndex() - 1, -1);
            InPort.DeviceName = InputDeviceName(InPort.Device);
            MidiThru = dialog.MidiThru->Checked() ? 1 : 0;
            // Entry 3 stores 75 ms, and no selection stores 0. Confirming the dialog rounds a
            // value between two steps: 60 ms showed as entry 2 and is stored as 50.
            InputSensibility = std::max(dialog.MidiInSensibility->ItemIndex(), 0) * SensibilityStep;
            ChannelDetection = dialog.ChannelDetection->ItemIndex();
            // The input listens on its new device at once; opening closes the old port first.
            const TAction* listening = MainFormLink.Action(TMainAction::Lecture_ActiverMidiIn);
            if (listening && listening->Checked())
                OpenInputPort();
        } else if (dialog.SamplePlayed) {
            // On cancel after a sample was played, port 1 returns to the device the dialog had
            // saved. The other settings need no restoring, since they are written on OK.
            OutPorts[1].Device = dialog.SavedDevice;
            OutPorts[1].DeviceName = dialog.SavedDeviceName;
        }
    }
    SelectCurrentTrackInMixer();
    OpenOutputPorts();
}

// Counts the tracks of the current score per port, ignoring port numbers out of range; without a
// score the counts are 0.
void cMidi::CountTracksPerPort()
{
    for (int port = 1; port <= MidiPortCount; ++port)
        Piles[std::size_t(port)]->TrackCount = 0;
    for (const cPiste* track = CurrentScore ? CurrentScore->FirstTrack : nullptr; track; track = track->Next)
        if (track->Port >= 1 && track->Port <= MidiPortCount)
            ++Piles[std::size_t(track->Port)]->TrackCount;
    // A port without a device counts as unused, which makes OpenOutputPorts close it if it still
    // holds a handle.
    for (int port = 1; port <= MidiPortCount; ++port)
        if (OutPorts[std::size_t(port)].Device < 0)
            Piles[std::size_t(port)]->TrackCount = 0;
}

// Gets the ports ready for a whole score (full) or for a lone beat at the cursor. Counting
// precedes opening, and opening precedes the messages and the tempo, which need the handles and
// the clock. A false result means a port could not be opened; the setup is still sent to those
// that are open.
bool cMidi::PreparePlayback(cPartition* score, bool full)
{
    FilePreview = 0;
    StopPlayback();
    CountTracksPerPort();
    const bool opened = OpenOutputPorts();
    for (const cPiste* track = score->FirstTrack; track; track = track->Next)
        SendChannelSetup(*track);
    SetPlaybackTempo(score->Tempo);
    // A fresh list drops the tempo entries of the previous run.
    TempoList = std::make_unique<cBasePile>();
    if (full) {
        for (const cPiste* track = score->FirstTrack; track; track = track->Next)
            SendChannelTableSettings(*score, *track);
    } else if (score->CursorCell && score->CursorCell->Track) {
        // A lone beat keeps its channel's volume and sounds centred, without effects.
        const cPiste& track = *score->CursorCell->Track;
        // Starting at mlBalance skips the volume. Balance level 8 goes out as 64, the centre; the
        // effects go out as 0.
        for (std::size_t level = mlBalance; level < mlCount; ++level)
            SendLevel(track, LevelControllers[level], level == mlBalance ? 8 : 0);
    }
    return opened;
}

// Sends the program and the levels of the track's channel from the score's table; a track whose
// port or channel has no entry there sends nothing.
void cMidi::SendChannelTableSettings(const cPartition& score, const cPiste& track)
{
    const TChannelEntry* entry = ChannelEntry(score, track.Port, track.Channel);
    if (!entry)
        return;
    // A negative instrument is replaced by program 0 here, because the 7-bit mask in
    // SendProgramChange would turn -1 into 127.
    SendProgramChange(track, entry->Instrument < 0 ? 0 : entry->Instrument);
    const auto levels = EntryLevels(*entry);
    for (std::size_t level = 0; level < mlCount; ++level)
        SendLevel(track, LevelControllers[level], levels[level]);
}

// The common exit for channel messages, repeated for each channel of the track. While exporting, a
// message goes to the file even if the port is closed, unless live is set, which keeps it for the
// port. Otherwise a closed port drops it silently.
void cMidi::SendToChannels(const cPiste& track, uint8_t kind, uint8_t data1, uint8_t data2, bool live)
{
    if (track.Port < 1 || track.Port > MidiPortCount)
        return;
    const int32_t handle = Piles[std::size_t(track.Port)]->Handle;
    ForEachTrackChannel(track, [&](int channel) {
        const TMidiEvent record{0, ChannelStatus(kind, channel), data1, data2, 0};
        if (Exporting && !live)
            WriteSMF(ExportFile, ExportTrack, &record, 1);
        else if (handle != 0 && Playing)
            // Queued, it would wait behind the quarter note handed over ahead of the clock.
            PutMidiOutNow(handle, &record);
        else if (handle != 0)
            PutMidiOut(handle, &record);
    });
}

// Controllers 100 and 101 at 0 select the pitch bend range, so they must precede controller 6,
// which sets it in semitones: 2 on a port with limited bend, 12 elsewhere. The last message puts
// the bend wheel at its centre, 64 x 128 = 8192.
void cMidi::SendChannelSetup(const cPiste& track)
{
    SendToChannels(track, 0xB0, 100, 0);
    SendToChannels(track, 0xB0, 101, 0);
    // The port is checked before it indexes LimitBend; SendToChannels makes its own check too late
    // for that.
    const bool limited = track.Port >= 1 && track.Port <= MidiPortCount && LimitBend[std::size_t(track.Port)];
    SendToChannels(track, 0xB0, 6, limited ? 2 : 12);
    SendToChannels(track, 0xE0, 0, 64);
}

// Program numbers count from 0. The mask keeps the data byte within seven bits, so 128 would wrap
// to 0.
void cMidi::SendProgramChange(const cPiste& track, int program)
{
    SendToChannels(track, 0xC0, uint8_t(program & 0x7F), 0);
}

// Takes a level on the 0..16 scale of the mixer, not a raw controller value.
void cMidi::SendLevel(const cPiste& track, uint8_t controller, int level)
{
    SendToChannels(track, 0xB0, controller, LevelValue(level));
}

void cMidi::SendVolume(const cPiste& track, int level)
{
    SendLevel(track, LevelControllers[mlVolume], level);
}

void cMidi::SendBalance(const cPiste& track, int level)
{
    SendLevel(track, LevelControllers[mlBalance], level);
}

void cMidi::SendChorus(const cPiste& track, int level)
{
    SendLevel(track, LevelControllers[mlChorus], level);
}

void cMidi::SendReverb(const cPiste& track, int level)
{
    SendLevel(track, LevelControllers[mlReverb], level);
}

void cMidi::SendPhaser(const cPiste& track, int level)
{
    SendLevel(track, LevelControllers[mlPhaser], level);
}

void cMidi::SendTremolo(const cPiste& track, int level)
{
    SendLevel(track, LevelControllers[mlTremolo], level);
}

// Controller 123 is All Notes Off. It is sent live, so during an export it reaches the port and
// not the file.
void cMidi::SendNotesOff(const cPiste& track)
{
    SendToChannels(track, 0xB0, 123, 0, true);
}

// Needs a current score. SoloActive is worked out first because PassSilencedTracks reads it, and
// the silenced list goes out before the notes off, so that notes still queued for a silenced track
// do not start after its sounding ones were cut.
void cMidi::ApplyMuteSolo()
{
    SoloActive = 0;
    for (const cPiste* track = CurrentScore->FirstTrack; track; track = track->Next)
        if (track->Solo)
            SoloActive = 1;
    PassSilencedTracks();
    for (const cPiste* track = CurrentScore->FirstTrack; track; track = track->Next)
        if (track->Mute || (SoloActive && !track->Solo))
            SendNotesOff(*track);
}

// A track is silent when muted, or when some track is soloed and it is not; mute wins over solo on
// the same track. Tags are track addresses, so the list has to be passed again whenever mute, solo
// or the metronome changes.
void cMidi::PassSilencedTracks()
{
    std::vector<MidiEventTag> silenced;
    for (const cPiste* track = CurrentScore->FirstTrack; track; track = track->Next)
        if (track->Mute || (SoloActive && !track->Solo))
            silenced.push_back(track);
    // A solo never silences the metronome.
    if (MetronomeTrack.Mute)
        silenced.push_back(&MetronomeTrack);
    // Every open port gets the whole list, whichever ports the tracks use. Closed ports are
    // skipped.
    for (int port = 1; port <= MidiPortCount; ++port)
        if (const int32_t handle = Piles[std::size_t(port)]->Handle)
            SetMidiOutSilencedTags(handle, silenced);
}

// Copies the table entry in the current score alone and sends nothing to the devices. If either
// entry does not exist, nothing changes.
void cMidi::CopyChannelSettings(int sourcePort, int sourceChannel, int targetPort, int targetChannel)
{
    const TChannelEntry* source = ChannelEntry(*CurrentScore, sourcePort, sourceChannel);
    TChannelEntry* target = ChannelEntry(*CurrentScore, targetPort, targetChannel);
    if (!source || !target)
        return;
    target->Instrument = source->Instrument;
    target->Volume = source->Volume;
    target->Pan = source->Pan;
    target->Chorus = source->Chorus;
    target->Reverb = source->Reverb;
    target->Phaser = source->Phaser;
    target->Tremolo = source->Tremolo;
}

void cMidi::RebuildMarkerMenus()
{
    // Go-to items carry the marker number, play-from items its negative, and each runs the action
    // that handles its kind with itself as sender.
    struct TMarkerMenu
    {
        TMainItem Submenu;
        const char* CaptionKey;
        TMainAction Handler;
        int Sign;
    };
    const TMarkerMenu menus[] = {
        {TMainItem::TBSI_GoToMarker, "Gene-AllerA", TMainAction::Marker_AllerMarker, 1},
        {TMainItem::TBSI_BTGoToMarker, "Gene-AllerA", TMainAction::Marker_AllerMarker, 1},
        {TMainItem::TBSI_PlayFromMarker, "Gene-JouerDepuis", TMainAction::Lecture_JouerPosEC, -1},
        {TMainItem::TBSI_BTPlayFromMarker, "Gene-JouerDepuis", TMainAction::Lecture_JouerPosEC, -1},
    };
    for (const TMarkerMenu& menu : menus) {
        TTBCustomItem* submenu = MainFormLink.Item(menu.Submenu);
        if (!submenu) {
            continue;
        }
        // Emptied first, as the whole submenu is rebuilt from the marker list on each call.
        submenu->Clear();
        const cMarker* marker = CurrentScore ? CurrentScore->FirstMarker : nullptr;
        // With no score or no markers, a single disabled entry stands in, so the submenu does not
        // open empty.
        if (!marker) {
            auto* none = new TTBItem(submenu);
            submenu->Add(none);
            none->SetCaption(Concat("(", Translate("Gene-NoMarker"), ")"));
            none->SetEnabled(false);
            continue;
        }
        TAction* handler = MainFormLink.Action(menu.Handler);
        // Numbering starts at 1 so that the sign can tell the two kinds apart: the third marker is
        // tagged 3 to go to it and -3 to play from it.
        for (int k = 1; marker; ++k, marker = marker->Next) {
            auto* item = new TTBItem(submenu);
            submenu->Add(item);
            item->SetCaption(MarkerEntryCaption(Translate(menu.CaptionKey), marker->Name));
            item->SetTag(menu.Sign * k);
            if (menu.Sign > 0) {
                item->SetImageIndex(handler->ImageIndex());
            }
            // The action pointer is captured by value, since the local variable is gone when the
            // click comes. OnExecute is tested at the click, so a handler assigned after the menu
            // was built still runs.
            item->OnClick = [handler](TObject* sender) {
                if (handler->OnExecute) {
                    handler->OnExecute(sender);
                }
            };
        }
    }
}

void cMidi::SetPlaybackTempo(int bpm)
{
    // A tempo of 0 or less would divide by zero; the clock keeps the tempo it has.
    if (bpm <= 0)
        return;
    const double factor = FactorOn && SpeedFactor > 0 ? SpeedFactor : 1.0;
    // The clock takes microseconds per quarter note. At 120 bpm with a factor of 1.5 that is
    // 60000000 / 120 / 1.5 = 333333, and PlayingTempo becomes 180. The factor applies when it is
    // switched on and above 0.
    SetTempo(Clock, uint32_t(RoundEven(60000000.0 / bpm / factor)));
    PlayingTempo = RoundEven(bpm * factor);
    if (CurrentScore)
        CurrentScore->UpdateTitle();
}

// The metronome is silenced like a track, through its mute flag, so the new list must reach the
// open ports for the change to be heard during playback.
void cMidi::SetMetronome(bool on)
{
    Metronome = on;
    MetronomeTrack.Mute = !on;
    PassSilencedTracks();
}

void cMidi::SetCountDown(bool on)
{
    CountDown = on;
}

// The counterpart of ChooseDevices: devices and patches are stored by name for it to look up
// again. An output port without a device is stored as an empty name, which that lookup skips.
void cMidi::StoreSettings(cConfig& config) const
{
    for (int port = 1; port <= MidiPortCount; ++port) {
        const cPortSortieConfig& out = OutPorts[std::size_t(port)];
        config.MidiOut[std::size_t(port)] = out.Device < 0 ? "" : out.DeviceName;
        config.PatchInstr[std::size_t(port)] = out.Patch.Name;
        config.LimitBend[std::size_t(port)] = LimitBend[std::size_t(port)];
    }
    config.MidiIn = InPort.DeviceName;
    config.MidiThru = MidiThru;
    config.MidiInSensibility = InputSensibility;
    config.ChannelDetection = ChannelDetection;
}
