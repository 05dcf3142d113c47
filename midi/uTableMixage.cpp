/*
 * Connects the mixer panel to the current score and the MIDI engine. Score data goes out through
 * RowOf and FillMixerRow into the table's rows, and FillMixerRow also records which track each row
 * stands for. User actions come back through HandleMixerEvent, which finds the track by that
 * record and changes it, its channel entries or the engine. The port and channel menus work in two
 * steps: opening one stores its track in MenuState, and the handler of the chosen item later acts
 * on that stored track. SetMixerTable has to run before CreateMixerPopups, which does nothing
 * without a table.
 */
#include "midi/uTableMixage.h"

#include "midi/FS_Mix1Piste.h"
#include "midi/FS_MixTable.h"
#include "midi/uCanauxMidi.h"
#include "midi/uMidi.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Concat.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "render/uAffichage.h"
#include "score/Variables.h"
#include "score/uPartition.h"
#include "shell/Main.h"
#include "shell/uTraduction.h"
#include "toolbars/TB2Item.h"
#include "tools/DlgInstruments.h"
#include "widgets/RzSplit.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>

namespace {

// Not owned here. It is null until SetMixerTable is called, so the public functions that use it
// test it first.
TFS_MixTable* Table = nullptr;
// Holds the track whose menu was opened last and the channel use found by the last
// BuildChannelMenus. The menu handlers get just a number, so they depend on both.
TChannelMenuState MenuState;
// How wide the mixer's columns were when its panel was last fitted to them.
int FittedColumnsWidth = 0;

// The columns that the mixer's horizontal scroll bar hides one by one, in order.
constexpr std::array<TMixList, 10> ScrolledColumns = {mPort, mChannel, mChannelE, mInstrument, mVolume,
                                                      mPan,  mChorus,  mReverb,   mPhaser,     mTremolo};

// The six levels of a channel entry and the engine's sender of each, in column order.
constexpr std::array<uint8_t TChannelEntry::*, mlCount> LevelMembers = {
    &TChannelEntry::Volume, &TChannelEntry::Pan,    &TChannelEntry::Chorus,
    &TChannelEntry::Reverb, &TChannelEntry::Phaser, &TChannelEntry::Tremolo};
// Indexed like LevelMembers by the column's distance from FirstLevelColumn, so both arrays and the
// level columns of TMixList must keep the same order. A swap in one of them would store one level
// and send another.
constexpr std::array<void (cMidi::*)(const cPiste&, int), mlCount> LevelSenders = {
    &cMidi::SendVolume, &cMidi::SendBalance, &cMidi::SendChorus,
    &cMidi::SendReverb, &cMidi::SendPhaser,  &cMidi::SendTremolo};

// The General MIDI instrument families: family g (from 0) holds programs 8 x g .. 8 x g + 7.
constexpr int InstrumentsPerFamily = 8;
// 16 families of 8 cover the 128 programs, so the order of the names decides which programs appear
// under them: index 3, "Guitars", gets 24 to 31.
constexpr const char* InstrumentFamilies[16] = {"Pianos",
                                                "Tuned Idiophones",
                                                "Organs",
                                                "Guitars",
                                                "Basses",
                                                "Strings and Timpani",
                                                "Ensemble Strings and Voices",
                                                "Brass",
                                                "Reeds",
                                                "Pipes",
                                                "Synth Leads",
                                                "Synth Pads",
                                                "Musical Effects",
                                                "Ethnic",
                                                "Percussion",
                                                "Sound Effects"};

// In both channel menus channel c is item c + 1, after the title and a separator.
constexpr int FirstChannelItem = 2;
// In the port menu port n is item n + 1.
constexpr int FirstPortItem = 2;

// Edits store their value in the score in either case. This test decides whether they are also
// sent to the device at once.
bool Playing()
{
    return Midi && Midi->Playing;
}

// Ports and channels count from 1 while the score's array counts from 0. A number out of range is
// held to the nearest entry, so channel 0 gives the entry of channel 1. CurrentScore must not be
// null.
TChannelEntry& Entry(int port, int channel)
{
    return CurrentScore->Channels[std::size_t(std::clamp(port, 1, MidiPortCount) - 1)]
                                 [std::size_t(std::clamp(channel, 1, MidiChannelCount) - 1)];
}

// A track's instrument is written in its main and its effect channel's entries together.
void SetInstrument(const cPiste& track, int program)
{
    Entry(track.Port, track.Channel).Instrument = program;
    Entry(track.Port, track.EffectChannel).Instrument = program;
}

// The name replaces the first %s of the translated text. A translation without the mark comes back
// unchanged, without the name.
std::string WithName(const char* key, const std::string& name)
{
    std::string text = Translate(key);
    const std::size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, name);
    return text;
}

// Channel 7 gives "07 - " and channel 12 gives "12 - ", so the captions of a menu line up.
std::string TwoDigits(int channel)
{
    return Concat(channel < 10 ? "0" : "", std::to_string(channel), " - ");
}

// Valeur is in gauge steps, three to a level, the inverse of the factor in RowOf. 50, 51 and 52
// all round to level 17, and 17 is shown again as 51.
void ChangeLevel(cPiste& track, TMixList Qui, int32_t Valeur)
{
    // Correct for the six level columns alone, which is what HandleMixerEvent passes.
    const std::size_t level = std::size_t(Qui - FirstLevelColumn);
    const int n = RoundEven(Valeur / 3.0);
    uint8_t& stored = Entry(track.Port, track.Channel).*LevelMembers[level];
    // Small gauge moves often stay within one level. They end here, without a message to the
    // device or a mark on the score.
    if (stored == n)
        return;
    stored = uint8_t(n);
    Entry(track.Port, track.EffectChannel).*LevelMembers[level] = uint8_t(n);
    if (Playing())
        (Midi->*LevelSenders[level])(track, n);
    // A gauge drag makes many changes in a row: none is worth a backup of its own.
    CurrentScore->SetModified(true);
}

// The flag of a track is stored in either view, but the score is laid out again just in the
// multitrack view, where the flag changes what is seen.
void ChangeView(cPiste& track, int32_t Valeur)
{
    cPartition& score = *CurrentScore;
    const bool multitrack = Affichage && Affichage->MultitrackView;
    if (multitrack && track.Number == score.CursorTrackNumber) {
        // The cursor's track always shows in the multitrack view.
        TFS_MixTable_Values_UnePiste row;
        // The click is undone in the mixer: the row is told to show the switch on, and the track's
        // own flag stays as it was. The other fields of this row hold defaults, hence mView as the
        // column to set.
        row.View = 1;
        Table->SetRowValues(track.Number, row, mView);
        return;
    }
    track.ShownInMultitrack = Valeur == 1;
    if (!Affichage)
        return;
    // Counted outside the multitrack view too, so the number agrees with the flags when that view
    // is turned on.
    Affichage->CountVisibleTracks();
    if (multitrack) {
        Affichage->RedrawAll = 1;
        Affichage->RelayoutTrack(score.Tracks[std::size_t(score.CursorTrackNumber)]);
        score.Refresh();
    }
}

// Solo and mute exclude each other: turning one on turns the other off, in the row too.
void ChangeSoloOrMute(cPiste& track, TMixList Qui, int32_t Valeur)
{
    // The two references let one body serve both columns. For mSolo the flag is Solo and the other
    // is Mute; for mMute they trade places.
    uint8_t& flag = Qui == mSolo ? track.Solo : track.Mute;
    uint8_t& other = Qui == mSolo ? track.Mute : track.Solo;
    flag = Valeur == 1;
    if (flag && other) {
        other = 0;
        FillMixerRow(&track, Qui == mSolo ? mMute : mSolo);
    }
    // Called after both flags have their final values, so the engine does not see a track that is
    // solo and mute at once.
    if (Midi)
        Midi->ApplyMuteSolo();
}

// Runs as the menu opens. The track is stored before the menu is looked for, because
// SetCurrentTrackPort takes it from there.
void PreparePortMenu(cPiste& track)
{
    MenuState.PopupTrack = &track;
    if (!Table->Popup_Port())
        return;
    TTBCustomItem& items = *Table->Popup_Port()->Items();
    for (int port = 1; port <= MidiPortCount; ++port) {
        TTBCustomItem& item = *items.GetItem(FirstPortItem + port - 1);
        // Device names can change in the MIDI setup, so the captions are written anew at each
        // opening. Without an engine they keep their earlier text.
        if (Midi)
            item.SetCaption(std::to_string(port) + " : " + Midi->OutPorts[std::size_t(port)].DeviceName);
        item.SetChecked(port == track.Port);
    }
}

void ChooseInstrument(cPiste& track)
{
    const auto form = std::make_unique<TFInstruments>(Application);
    // Read before the dialog opens, since browsing in it writes to the same entries. This is the
    // value a cancel restores.
    int v = Entry(track.Port, track.Channel).Instrument;
    form->List2->ClearNodes();
    FillChooserTree(*form->List2, nullptr, ChooserNodes(track), v);
    form->Track = &track;
    form->ShowModal();
    // -1 stands for both a cancel and a family node, whose Program is -1 in ChooserNodes.
    const int chosen = form->OkFlag ? form->SelectedInstrument() : -1;
    if (chosen != -1) {
        SetInstrument(track, chosen);
        FillMixerRow(&track, mInstrument);
        SelectCurrentTrackInMixer();
        CurrentScore->SetModified(false);
        v = chosen;
    } else {
        // Cancelled, or no instrument chosen (a family): browsing applied instruments that go back.
        SetInstrument(track, v);
    }
    // Sent after a cancel as well: during playback the device may still hold an instrument that
    // was tried in the dialog.
    if (Playing())
        Midi->SendProgramChange(track, v);
}

// A new value from the mixer is applied directly and a left click opens the dialog. Other actions
// on this column do nothing.
void ChangeInstrument(cPiste& track, TMixActionQuoi Quoi, int32_t Valeur)
{
    if (Quoi == maNouvelleValeur) {
        SetInstrument(track, Valeur);
        if (Playing())
            Midi->SendProgramChange(track, Valeur);
        CurrentScore->SetModified(false);
    } else if (Quoi == maClicGauche) {
        ChooseInstrument(track);
    }
}

// A track's row: its own fields, and the instrument and levels of its port's main channel.
TFS_MixTable_Values_UnePiste RowOf(const cPartition& score, const cPiste& track)
{
    TFS_MixTable_Values_UnePiste row;
    row.NumPiste = track.Number;
    row.View = track.ShownInMultitrack;
    row.Solo = track.Solo;
    row.Mute = track.Mute;
    row.Drum = track.Drum;
    row.NomPiste = track.Name;
    row.Port = track.Port;
    row.Channel = track.Channel;
    row.ChannelE = track.EffectChannel;
    // Tested rather than held to the range as in Entry: a track with an invalid port or channel
    // keeps the row's default instrument and levels instead of showing those of another channel.
    if (track.Port >= 1 && track.Port <= MidiPortCount && track.Channel >= 1 &&
        track.Channel <= MidiChannelCount) {
        const TChannelEntry& entry =
            score.Channels[std::size_t(track.Port - 1)][std::size_t(track.Channel - 1)];
        row.Instrument = entry.Instrument;
        // The mixer's gauges take three steps per level.
        const std::array<int32_t, mlCount> levels = EntryLevels(entry);
        for (std::size_t k = 0; k < mlCount; ++k)
            *row.Number(TMixList(FirstLevelColumn + int(k))) = levels[k] * 3;
    }
    return row;
}

// Builds a title that can't be chosen, a separator and the items 1 to count. Item n therefore
// stands at index n + 1, which FirstPortItem and FirstChannelItem rely on; an entry added before
// them would shift both.
TTBPopupMenu* CreateMenu(TComponent& owner, const std::string& title, int count, void (*choose)(int))
{
    auto* menu = new TTBPopupMenu(&owner);
    TTBCustomItem& items = *menu->Items();
    auto* heading = new TTBItem(&items);
    items.Add(heading);
    heading->SetCaption(title);
    heading->SetEnabled(false);
    items.Add(new TTBSeparatorItem(&items));
    for (int n = 1; n <= count; ++n) {
        auto* item = new TTBItem(&items);
        items.Add(item);
        item->SetGroupIndex(1);
        item->SetTag(n);
        // Both values are captured by copy, as the handler runs long after this loop has ended.
        item->OnClick = [choose, n](TObject*) { choose(n); };
    }
    return menu;
}

} // namespace

// The table receives the addresses of the engine's patch lines, one list per port. With no engine
// yet, the table is kept but gets no lists here.
void SetMixerTable(TFS_MixTable* table)
{
    Table = table;
    if (!Table || !Midi)
        return;
    for (int port = 1; port <= MidiPortCount; ++port)
        Table->SetPatchList(port, &Midi->OutPorts[std::size_t(port)].Patch.Lines);
}

void RefreshMixerPatchLists()
{
    if (Table)
        Table->RefreshPatchLists();
}

// Compares the table with the score first and takes the cheap way out when they agree. Otherwise
// it sets the row count, the first strip and then the rows, with drawing locked.
void RefreshMixerTable()
{
    if (!Table || !CurrentScore)
        return;
    const cPartition& score = *CurrentScore;
    // With the bar at 4 the first strip is track 5, or track 3 in a score of three tracks. The
    // upper bound is at least 1 because std::clamp requires a low bound no greater than the high
    // one, which an empty score would break.
    const TScrollBar* overview = Affichage ? Affichage->ScrollBarV_Orchestre_Droite : nullptr;
    // The overview's bar stands at 0 for its first track, as the scroll handler counts it, so the
    // mixer's first strip is the track after its position.
    const int first = std::clamp(overview && overview->Enabled() ? overview->Position() + 1 : 1, 1,
                                 std::max(score.TrackCount, 1));
    // Most refreshes (a bar given back by an undo, a note edited) leave every row as the mixer shows
    // it: hiding the table and showing it again would repaint every strip for nothing.
    bool shown = Table->NbPistes() == score.TrackCount && Table->PremNumPiste() == first;
    // The row count was compared before, and a mismatch there keeps this loop from running. It
    // stops at the first row that differs.
    for (const cPiste* track = score.FirstTrack; shown && track; track = track->Next)
        shown = Table->RowValues(track->Number) == RowOf(score, *track);
    if (shown) {
        // The same rows may belong to other tracks: an undo gives back copies.
        for (cPiste* track = score.FirstTrack; track; track = track->Next)
            Table->TrackRefs[std::size_t(track->Number)] = track;
        // The cursor may have moved to another track even though the rows are the same.
        SelectCurrentTrackInMixer();
        return;
    }
    // Held rather than hidden: showing the strips again costs the window more than their painting.
    Table->LockDrawing();
    // The rows must exist before they are filled.
    if (Table->NbPistes() != score.TrackCount)
        Table->SetNbPistes(score.TrackCount);
    Table->SetPremNumPiste(first);
    for (cPiste* track = score.FirstTrack; track; track = track->Next)
        FillMixerRow(track, MixAllFields);
    SelectCurrentTrackInMixer();
    // Must be reached after LockDrawing, so nothing between the two may return early.
    Table->UnlockDrawing();
}

void SelectCurrentTrackInMixer()
{
    if (Table && CurrentScore && Table->SelectedPiste() != CurrentScore->CursorTrackNumber)
        Table->SetSelectedPiste(CurrentScore->CursorTrackNumber);
}

// The whole row is computed from the score, and which names the columns to update. It can be
// called for one track at a time, also right after tracks were added, since it corrects the row
// count itself.
void FillMixerRow(cPiste* track, int which)
{
    if (!Table || !CurrentScore || !track)
        return;
    const cPartition& score = *CurrentScore;
    if (Table->NbPistes() != score.TrackCount)
        Table->SetNbPistes(score.TrackCount);
    Table->SetRowValues(track->Number, RowOf(score, *track), TMixList(which));
    // HandleMixerEvent finds the track of an event through this entry. A stale one would send the
    // user's change to another track.
    if (track->Number >= 1 && track->Number <= MaxTracks)
        Table->TrackRefs[std::size_t(track->Number)] = track;
    // A new name or column can widen the strip, so the panel is fitted after the row is set.
    UpdateMixerPanelMargin();
}

// Position p hides the first p scrolled columns: at 3 the port and both channel columns are gone
// and the instrument comes first. The other bits of the mask, such as the track name's, stay as
// they are.
void UpdateMixerVisibleColumns(int position)
{
    if (!Table)
        return;
    TVisibleMix visible = Table->VisibleMix();
    for (std::size_t index = 0; index < ScrolledColumns.size(); ++index) {
        const TVisibleMix bit = MixBit(ScrolledColumns[index]);
        visible = int(index) >= position ? visible | bit : visible & ~bit;
    }
    if (visible != Table->VisibleMix())
        Table->SetVisibleMix(visible);
}

// Finds how many columns must be hidden for the last one to fit, and makes that number the scroll
// bar's maximum. The first strip serves as the measure, so there must be at least one.
void FitMixerScrollRange()
{
    if (!Table || Table->StripCount() == 0 || !MainForm || !MainForm->ScrollBarH_Orchestre_Gauche)
        return;
    TScrollBar& bar = *MainForm->ScrollBarH_Orchestre_Gauche;
    const TFS_Mix1Piste& strip = *Table->Strip(1);
    // The columns the position hides count in the width the strip would take with all of them.
    int width = strip.ContentWidth();
    for (int index = 0; index < bar.Position() && index < int(ScrolledColumns.size()); ++index)
        width += strip.ColumnSpan(ScrolledColumns[std::size_t(index)]);
    // Hiding more than the last column needs to fit would only leave blank space at the right.
    int needed = 0;
    // With a full width of 500, a table of 400 and first columns of 40 and 60, the width falls to
    // 460 and then 400, so needed is 2 and the bar runs from 0 to 2.
    while (needed < int(ScrolledColumns.size()) && width > Table->Width()) {
        width -= strip.ColumnSpan(ScrolledColumns[std::size_t(needed)]);
        ++needed;
    }
    // When the panel has grown, the old position may lie beyond the new maximum and is pulled back
    // to it.
    bar.SetParams(std::min(bar.Position(), needed), 0, needed);
    bar.SetEnabled(needed > 0);
}

// First keeps the panel wide enough for the name header, then widens it if the columns have
// outgrown it, and last recomputes the scroll range, which depends on both widths.
void UpdateMixerPanelMargin()
{
    if (!Table || !MainForm || !MainForm->RzSizePanel_V)
        return;
    TRzSizePanel& panel = *MainForm->RzSizePanel_V;
    panel.SetMarginMin(Table->NameHeaderRight() + 8);
    if (panel.Width() < panel.MarginMin())
        panel.SetWidth(panel.MarginMin() + 8);
    // A mixer that showed all its columns goes on showing them when they widen, by the multitrack
    // view's column or a longer name: its last title was cut, "Tre" to "Tr". One the user narrowed
    // keeps its width and scrolls.
    if (Table->StripCount() > 0) {
        // If the last fit was 300 and the columns now need 330, a table of 310 showed everything
        // and the panel grows by 20. A table of 290 was already too narrow and is left alone.
        // FittedColumnsWidth starts at 0, so the first fit counts a table of any width as one that
        // showed everything.
        const int columns = Table->Strip(1)->ContentWidth();
        if (columns > FittedColumnsWidth && Table->Width() >= FittedColumnsWidth &&
            Table->Width() < columns && MainForm->ScrollBarH_Orchestre_Gauche &&
            MainForm->ScrollBarH_Orchestre_Gauche->Position() == 0)
            panel.SetWidth(panel.Width() + columns - Table->Width());
        // Stored even when the panel was not widened, so that the next change is judged against
        // the present columns.
        FittedColumnsWidth = columns;
    }
    FitMixerScrollRange();
}

// Entry point for the mixer's events. A row without a recorded track is ignored.
void HandleMixerEvent(int32_t NumPiste, TMixList Qui, TMixActionQuoi Quoi, int32_t Valeur)
{
    if (!Table || !CurrentScore || NumPiste < 1 || NumPiste > MaxTracks)
        return;
    cPiste* const track = Table->TrackRefs[std::size_t(NumPiste)];
    if (!track)
        return;
    cPartition& score = *CurrentScore;
    // Selecting is handled before the columns because it means the same in whichever column it
    // happens. On the cursor's own track it opens the properties, unless that dialog is open
    // already; on another it moves the cursor there, except to a track that the multitrack view
    // hides.
    if (Quoi == maSelectionPiste) {
        if (track->Number == score.CursorTrackNumber) {
            if (!TrackDialogOpen)
                score.EditTrackProperties();
        } else if (!(Affichage && Affichage->MultitrackView) || track->ShownInMultitrack)
            score.MoveCursor(ctTrack, cwNumber, NumPiste);
        return;
    }
    switch (Qui) {
    case mView:
        ChangeView(*track, Valeur);
        break;
    case mSolo:
    case mMute:
        ChangeSoloOrMute(*track, Qui, Valeur);
        break;
    case mPort:
        PreparePortMenu(*track);
        break;
    case mChannel:
    case mChannelE:
        // Set before the menus are built, because BuildChannelMenus carries this field over when
        // it resets the rest.
        MenuState.PopupTrack = track;
        BuildChannelMenus(track->Port, track);
        break;
    case mInstrument:
        ChangeInstrument(*track, Quoi, Valeur);
        break;
    case mVolume:
    case mPan:
    case mChorus:
    case mReverb:
    case mPhaser:
    case mTremolo:
        ChangeLevel(*track, Qui, Valeur);
        break;
    case mMixLine:
    case mNumPiste:
    case mSoloMute:
    case mNomPiste:
        break;
    }
}

// Describes the port and track of the last BuildChannelMenus call and is not updated when tracks
// change afterwards.
const TChannelMenuState& ChannelMenuState()
{
    return MenuState;
}

// Works out how the other tracks of the port use its channels, then writes that into both menus.
// MainStatus is 0 for a free channel, 1 for another track's main channel and 2 for another track's
// separate effect channel; EffectStatus is 1 for a channel held in either way. A track with main 1
// and effect 2 thus gives MainStatus 1 and 2, and EffectStatus 1 for both.
void BuildChannelMenus(int port, cPiste* track)
{
    if (!CurrentScore || !track)
        return;
    cPiste* const popupTrack = MenuState.PopupTrack;
    // Starts from nothing, so that channels given up since the last call do not stay reserved. The
    // menu's track alone is kept.
    MenuState = TChannelMenuState{};
    MenuState.PopupTrack = popupTrack;
    for (const cPiste* t = CurrentScore->FirstTrack; t; t = t->Next) {
        if (t == track || t->Drum || t->Port != port)
            continue;
        // Used as indexes below, so they are held to 1 to 16 whatever the track contains.
        const std::size_t main = std::size_t(std::clamp(t->Channel, 1, MidiChannelCount));
        const std::size_t effect = std::size_t(std::clamp(t->EffectChannel, 1, MidiChannelCount));
        MenuState.MainStatus[main] = 1;
        MenuState.MainName[main] = t->Name;
        MenuState.LinkedEffectChannel[main] = t->EffectChannel;
        for (std::size_t held : {main, effect}) {
            MenuState.EffectStatus[held] = 1;
            MenuState.EffectName[held] = t->Name;
        }
        if (effect != main) {
            MenuState.MainStatus[effect] = 2;
            MenuState.MainName[effect] = t->Name;
        }
    }
    // The track's own channels stay free for its effect channel.
    for (int own : {track->EffectChannel, track->Channel})
        MenuState.EffectStatus[std::size_t(std::clamp(own, 1, MidiChannelCount))] = 0;
    // The state is complete by now. The SetCurrentTrack functions need it even when there are no
    // menus to fill.
    if (!Table || !Table->Popup_Channel() || !Table->Popup_ChannelE())
        return;
    const std::string drumsOnly = Translate("Gene-PisteBattUniquement");
    for (int c = 1; c <= MidiChannelCount; ++c) {
        const std::size_t at = std::size_t(c);
        TTBCustomItem& mainItem = *Table->Popup_Channel()->Items()->GetItem(FirstChannelItem + c - 1);
        TTBCustomItem& effectItem = *Table->Popup_ChannelE()->Items()->GetItem(FirstChannelItem + c - 1);
        const std::string number = TwoDigits(c);
        const std::string free = Translate("Gene-Libre");
        if (c == PercussionChannel) {
            mainItem.SetCaption(number + drumsOnly);
            effectItem.SetCaption(number + drumsOnly);
        } else {
            const uint8_t main = MenuState.MainStatus[at];
            mainItem.SetCaption(
                number + (main == 0   ? free
                          : main == 1 ? WithName("Gene-LieAvec", MenuState.MainName[at])
                                      : WithName("Gene-R\xC3\xA9serv\xC3\xA9Par", MenuState.MainName[at])));
            effectItem.SetCaption(
                number + (MenuState.EffectStatus[at] == 0
                              ? free
                              : WithName("Gene-R\xC3\xA9serv\xC3\xA9Par", MenuState.EffectName[at])));
        }
        // Only drum tracks play on channel 10, and they play nowhere else.
        const bool channelFits = (c == PercussionChannel) == (track->Drum != 0);
        // Another track's main channel (1) can be chosen, and the track then shares it and its
        // effect channel. A channel that serves as an effect channel (2) can't become a main one.
        mainItem.SetEnabled(channelFits && MenuState.MainStatus[at] != 2);
        effectItem.SetEnabled(channelFits && MenuState.EffectStatus[at] != 1);
        mainItem.SetChecked(c == track->Channel);
        effectItem.SetChecked(c == track->EffectChannel);
    }
}

// Makes a track that joins another's main channel take over that track's effect channel: on main
// channel 3, held by a track with effect channel 4, it gets 4 too. MenuState must come from a
// BuildChannelMenus call made after the track's port or main channel changed.
void LinkEffectChannel(cPiste* track)
{
    const std::size_t main = std::size_t(std::clamp(track->Channel, 1, MidiChannelCount));
    if (MenuState.MainStatus[main] == 1)
        track->EffectChannel = MenuState.LinkedEffectChannel[main];
}

void CreateMixerPopups(TComponent& owner)
{
    if (!Table)
        return;
    TTBPopupMenu* ports = CreateMenu(owner, "Port Selection", MidiPortCount, SetCurrentTrackPort);
    TTBCustomItem& items = *ports->Items();
    // Plain names until PreparePortMenu adds the device names.
    for (int port = 1; port <= MidiPortCount; ++port)
        items.GetItem(FirstPortItem + port - 1)->SetCaption("Port" + std::to_string(port));
    items.Add(new TTBSeparatorItem(&items));
    auto* setup = new TTBItem(&items);
    // Has to stay the last item, since MixerMenuItem finds it by the item count.
    items.Add(setup);
    setup->SetCaption("Ports Configuration...");
    setup->OnClick = [](TObject*) {
        // The engine is looked up at the click, not when the menu is built.
        if (Midi)
            Midi->RunMidiSetup();
    };
    Table->SetPopup_Port(ports);
    Table->SetPopup_Channel(
        CreateMenu(owner, "Main Channel Selection", MidiChannelCount, SetCurrentTrackChannel));
    Table->SetPopup_ChannelE(
        CreateMenu(owner, "Effect Channel Selection", MidiChannelCount, SetCurrentTrackEffectChannel));
}

// Gives null when the table or the menu in question does not exist yet, so callers have to test
// the result.
TTBCustomItem* MixerMenuItem(TMixerMenuItem item)
{
    if (!Table)
        return nullptr;
    TTBPopupMenu* const menu = item == TMixerMenuItem::MainChannelSelection1   ? Table->Popup_Channel()
                               : item == TMixerMenuItem::MainChannelSelection2 ? Table->Popup_ChannelE()
                                                                               : Table->Popup_Port();
    if (!menu)
        return nullptr;
    TTBCustomItem& items = *menu->Items();
    // The setup entry closes the port menu; every title opens its menu.
    return items.GetItem(item == TMixerMenuItem::PortsConfiguration ? items.Count() - 1 : 0);
}

// The order matters: the old port is saved for the copy, the track is moved, and then the menus
// are rebuilt for the new port, because the copy and the link both read their result.
void SetCurrentTrackPort(int port)
{
    cPiste* const track = MenuState.PopupTrack;
    if (!track || !CurrentScore || !Midi)
        return;
    const int old = track->Port;
    track->Port = port;
    BuildChannelMenus(port, track);
    // On a channel that the new port leaves free the track keeps its sound.
    if (MenuState.MainStatus[std::size_t(track->Channel)] == 0) {
        // Both channels take the settings of the old main channel, so the main and effect channels
        // start out alike on the new port.
        Midi->CopyChannelSettings(old, track->Channel, port, track->Channel);
        Midi->CopyChannelSettings(old, track->Channel, port, track->EffectChannel);
    }
    LinkEffectChannel(track);
    // Filled last, as the row reads the entries just copied and the effect channel just linked.
    FillMixerRow(track, MixAllFields);
    CurrentScore->SetModified(false);
}

// The effect channel first follows the main one, and LinkEffectChannel replaces it if another
// track already uses that channel. A free channel receives the old channel's settings, while one
// in use keeps its own.
void SetCurrentTrackChannel(int channel)
{
    cPiste* const track = MenuState.PopupTrack;
    if (!track || !CurrentScore || !Midi)
        return;
    const int old = track->Channel;
    track->Channel = channel;
    track->EffectChannel = channel;
    BuildChannelMenus(track->Port, track);
    if (MenuState.MainStatus[std::size_t(channel)] == 0)
        Midi->CopyChannelSettings(track->Port, old, track->Port, channel);
    LinkEffectChannel(track);
    FillMixerRow(track, MixAllFields);
    CurrentScore->SetModified(false);
}

void SetCurrentTrackEffectChannel(int channel)
{
    cPiste* const track = MenuState.PopupTrack;
    if (!track || !CurrentScore || !Midi)
        return;
    track->EffectChannel = channel;
    // The new effect channel starts with the main channel's settings, since edits write both
    // entries together.
    Midi->CopyChannelSettings(track->Port, track->Channel, track->Port, channel);
    // The tracks of one port and main channel share the effect channel too.
    for (cPiste* t = CurrentScore->FirstTrack; t; t = t->Next) {
        // The track itself matches too, so its row is refreshed here with the others.
        if (t->Port == track->Port && t->Channel == track->Channel) {
            t->EffectChannel = channel;
            FillMixerRow(t, mChannelE);
        }
    }
    CurrentScore->SetModified(false);
}

// Adds each node and then its children below it, to whatever depth they go. A null parent puts the
// nodes at the top level.
void FillChooserTree(TTreeView& tree, TTreeNode* parent, const std::vector<TChooserNode>& nodes, int program)
{
    for (const TChooserNode& node : nodes) {
        TTreeNode* added = tree.AddChild(parent, node.Text);
        // Family nodes carry -1, so the first test keeps them from being selected when program is
        // -1 as well.
        if (node.Program >= 0 && node.Program == program)
            tree.SetSelected(added);
        FillChooserTree(tree, added, node.Children, program);
    }
}

// Gives one of three shapes: 128 numbered kits for a drum track, a flat list for a named patch, or
// the families with their programs for General MIDI.
std::vector<TChooserNode> ChooserNodes(const cPiste& track)
{
    std::vector<TChooserNode> nodes;
    if (track.Drum) {
        const std::string kit = Translate("Gene-DrumKit");
        for (int n = 0; n < 128; ++n)
            nodes.push_back({std::to_string(n) + " - " + kit + " " + std::to_string(n), n, {}});
        return nodes;
    }
    const cPatchInstrument* patch =
        Midi ? &Midi->OutPorts[std::size_t(std::clamp(track.Port, 1, MidiPortCount))].Patch : nullptr;
    // A patch file may hold fewer lines than programs: the missing programs are left out.
    const auto line = [patch](int program) -> TChooserNode {
        // Reads through patch without a test. The loops that call it run up to lines, which is 0
        // when patch is null.
        return {patch->Lines.Strings(program), program, {}};
    };
    const int lines = patch ? std::min(patch->Lines.Count(), 128) : 0;
    if (patch && patch->Name != "General MIDI") {
        for (int program = 0; program < lines; ++program)
            nodes.push_back(line(program));
        return nodes;
    }
    // Also reached without an engine: lines is then 0 and the families are listed empty.
    for (int family = 0; family < int(std::size(InstrumentFamilies)); ++family) {
        TChooserNode group{InstrumentFamilies[family], -1, {}};
        // Family 3 covers programs 24 to 31. With a patch of 30 lines it ends at 29, and the later
        // families have no children.
        for (int program = family * InstrumentsPerFamily;
             program < (family + 1) * InstrumentsPerFamily && program < lines; ++program)
            group.Children.push_back(line(program));
        nodes.push_back(std::move(group));
    }
    return nodes;
}
