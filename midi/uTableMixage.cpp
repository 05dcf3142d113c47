#include "midi/uTableMixage.h"

#include "midi/FS_MixTable.h"
#include "midi/uCanauxMidi.h"
#include "platform/vcl/StdCtrls.h"
#include "render/uAffichage.h"
#include "score/Variables.h"
#include "score/uPartition.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace {

TFS_MixTable* Table = nullptr;

// The columns that the mixer's horizontal scroll bar hides one by one, in order.
constexpr std::array<TMixList, 10> ScrolledColumns = {mPort, mChannel, mChannelE, mInstrument, mVolume,
                                                      mPan,  mChorus,  mReverb,   mPhaser,     mTremolo};

} // namespace

void SetMixerTable(TFS_MixTable* table)
{
    Table = table;
}

void RefreshMixerTable()
{
    if (!Table || !CurrentScore)
        return;
    const cPartition& score = *CurrentScore;
    if (Table->NbPistes() != score.TrackCount)
        Table->SetNbPistes(score.TrackCount);
    const TScrollBar* overview = Affichage ? Affichage->ScrollBarV_Orchestre_Droite : nullptr;
    // The overview's bar stands at 0 for its first track, as the scroll handler counts it, so the
    // mixer's first strip is the track after its position.
    Table->SetPremNumPiste(overview && overview->Enabled() ? overview->Position() + 1 : 1);
    for (cPiste* track = score.FirstTrack; track; track = track->Next)
        FillMixerRow(track, MixAllFields);
    SelectCurrentTrackInMixer();
}

void SelectCurrentTrackInMixer()
{
    if (Table && CurrentScore && Table->SelectedPiste() != CurrentScore->CursorTrackNumber)
        Table->SetSelectedPiste(CurrentScore->CursorTrackNumber);
}

void FillMixerRow(cPiste* track, int which)
{
    if (!Table || !CurrentScore || !track)
        return;
    const cPartition& score = *CurrentScore;
    if (Table->NbPistes() != score.TrackCount)
        Table->SetNbPistes(score.TrackCount);
    TFS_MixTable_Values_UnePiste row;
    row.NumPiste = track->Number;
    row.View = track->ShownInMultitrack;
    row.Solo = track->Solo;
    row.Mute = track->Mute;
    row.Drum = track->Drum;
    row.NomPiste = track->Name;
    row.Port = track->Port;
    row.Channel = track->Channel;
    row.ChannelE = track->EffectChannel;
    if (track->Port >= 1 && track->Port <= MidiPortCount && track->Channel >= 1 &&
        track->Channel <= MidiChannelCount) {
        const TChannelEntry& entry =
            score.Channels[std::size_t(track->Port - 1)][std::size_t(track->Channel - 1)];
        row.Instrument = entry.Instrument;
        // The mixer's gauges take three steps per level.
        const std::array<int32_t*, mlCount> gauges = {&row.Volume, &row.Pan,    &row.Chorus,
                                                      &row.Reverb, &row.Phaser, &row.Tremolo};
        const std::array<int32_t, mlCount> levels = EntryLevels(entry);
        for (std::size_t k = 0; k < mlCount; ++k)
            *gauges[k] = levels[k] * 3;
    }
    Table->SetRowValues(track->Number, row, TMixList(which));
}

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
