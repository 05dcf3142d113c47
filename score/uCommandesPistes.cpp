// Track and score commands: lyrics, score information, track properties, adding and deleting tracks.
#include "dialogs/DlgPartitionProprietes.h"
#include "dialogs/DlgPisteInserer.h"
#include "dialogs/DlgPisteProprietes.h"
#include "dialogs/DlgPisteProprietesBat.h"
#include "dialogs/uBoutonsRadio.h"
#include "midi/uTableMixage.h"
#include "platform/os/Codec1252.h"
#include "render/uAffichage.h"
#include "render/uDessinOrchestreDroite.h"
#include "score/Variables.h"
#include "score/uHourglass.h"
#include "score/uMainFormLink.h"
#include "score/uPartition.h"
#include "score/uUndoRedo.h"
#include "shell/DlgMyMsg.h"
#include "shell/uConfig.h"
#include "shell/uTraduction.h"
#include "tools/uFretBoard.h"
#include "tools/uKeyBoard.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Blanks and control characters, which a syllable and the rest of a lyric line are trimmed of.
bool IsBlank(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The lyric text as it is spread: bracketed parts (stage directions, repeat marks) are not sung, and
// empty lines or leading line breaks would only give empty syllables.
std::string SungText(std::string text)
{
    for (std::size_t open = text.find('['); open != std::string::npos; open = text.find('[', open)) {
        const std::size_t close = text.find(']', open);
        text.erase(open, close == std::string::npos ? 1 : close - open + 1);
    }
    for (std::size_t at = text.find("\r\n\r\n"); at != std::string::npos; at = text.find("\r\n\r\n")) {
        text.erase(at, 2);
    }
    const std::size_t first = text.find_first_not_of("\r\n");
    text.erase(0, first == std::string::npos ? text.size() : first);
    return text;
}

// Takes the next syllable off the front of the text: up to a blank, a hyphen (kept on the syllable) or
// a line break.
std::string NextSyllable(std::string_view& text)
{
    const std::size_t blank = text.find(' ');
    const std::size_t hyphen = text.find('-');
    const std::size_t lineBreak = text.find("\r\n");
    const std::size_t end = std::min({blank, hyphen, lineBreak});
    if (end == std::string_view::npos) {
        std::string syllable(Trimmed(text));
        text = {};
        return syllable == "-" ? std::string() : syllable;
    }
    std::string syllable(Trimmed(text.substr(0, end)));
    if (end == hyphen) {
        syllable += '-';
    }
    text.remove_prefix(end + (end == lineBreak ? 2 : 1));
    return syllable == "-" ? std::string() : syllable;
}

// Gives a beat of the cell its syllable of a lyric line. Syllables change in place: a cell whose
// syllables changed is copied at the undo ring's next step, and its labels are read again at the next
// layout, which otherwise keeps the widths it found before the lyrics came.
void SetSyllable(cMesurePiste& cell, cAccord& beat, int line, const std::string& syllable)
{
    if (beat.Lyric(line) == syllable) {
        return;
    }
    if (syllable.empty()) {
        (*beat.Lyrics())[line - 1].clear();
    } else {
        beat.SetLyric(line, syllable);
    }
    cell.MarkChanged();
    cell.ForgetLabels();
}

// A beat that sounds a note of its own: a beat of tied notes only continues the previous syllable.
bool IsPlayedBeat(const cAccord& beat)
{
    if (beat.Status != btNotes) {
        return false;
    }
    for (const cNote* note = beat.FirstNote; note; note = note->Next) {
        if (note->Kind == nkNormal || note->Kind == nkDead) {
            return true;
        }
    }
    return false;
}

// Walks the beats of a track from a cell on, across its bars.
struct TTrackWalk
{
    cMesurePiste* Cell;
    int Beat = 1;

    cAccord* Current() const { return Cell && Beat <= Cell->BeatCount ? Cell->Beats[Beat] : nullptr; }
    void Advance()
    {
        if (++Beat > Cell->BeatCount) {
            Cell = Cell->NextInTrack;
            Beat = 1;
        }
    }
};

void StopPlaying()
{
    if (IsPlaying()) {
        MainFormLink.ExecuteAction(TMainAction::Lecture_Stop);
    }
}

std::string TrackName(const std::string& name)
{
    constexpr std::size_t MaxTrackNameCharacters = 40;
    return name.substr(0, Utf8PrefixLength(name, MaxTrackNameCharacters));
}

// The number in an edit, or the fallback when it holds none.
int NumberOr(const TEdit& edit, int fallback)
{
    int value = 0;
    return ReadWholeNumber(edit.Text(), value) ? value : fallback;
}

// Writes an instrument track's properties dialog into the track, keeping the values the notes are
// fretted for as the previous ones.
void ReadInstrumentDialog(const TFPisteProprietes& dialog, cPiste& track)
{
    track.Name = TrackName(dialog.Name->Text());
    track.PreviousTuning = track.Tuning;
    track.Tuning = dialog.Tuning;
    track.FretCount = NumberOr(*dialog.NbFrets, track.FretCount);
    track.PreviousCapo = track.Capo;
    track.Capo = NumberOr(*dialog.Capo, track.Capo);
    track.TwelveString = dialog.DouzeStrings->Checked();
    track.PreviousBanjo5 = track.Banjo5;
    track.Banjo5 = dialog.Banjo5Cordes->Checked();
    track.PreviousStringCount = track.StringCount;
    track.StringCount = dialog.StringCount;
    track.Colour = dialog.Couleur->SelectedColor();
}

bool NeedsRefret(const cPiste& track)
{
    return track.StringCount != track.PreviousStringCount || track.Capo != track.PreviousCapo ||
           track.Banjo5 != track.PreviousBanjo5 || track.Tuning != track.PreviousTuning;
}

// Fits the notes to changed strings: an empty track takes the new string count at once; otherwise
// the user chooses between notes that keep their pitch and notes that keep their frets.
void FitNotesToStrings(cPiste& track, const std::string& question)
{
    if (track.IsEmpty()) {
        track.ChangeStringCount(track.PreviousStringCount);
        return;
    }
    StopPlaying();
    if (ShowMessageBox(Translate("Dlg-Confirmation"), question, MsgIconConfirmation, false, MsgDefaultNo,
                       MsgButtonYes | MsgButtonNo) == mrYes) {
        track.RefretAfterTuning();
    } else {
        StopPlaying();
        track.ChangeStringCount(track.PreviousStringCount);
    }
}

// Shows a track's properties dialog. On OK the entry at the cursor ends as before any change of the
// track: an empty beat the cursor stands on is dropped, unless it is where playback shows.
bool AcceptedTrackDialog(TForm& dialog, cPartition& score)
{
    if (dialog.ShowModal() != mrOk) {
        return false;
    }
    if (!IsPlaying()) {
        score.DropEmptyBeat();
    }
    return true;
}

// The channels of a new instrument track: free ones of port 1 when there are any, else those of the
// cursor track, or, when that is on the drum channel, of the last instrument track that is not.
std::pair<int, int> NewTrackChannels(const cPartition& score)
{
    constexpr int SearchedPort = 1;
    if (const int channel = score.FindFreeChannel(SearchedPort); channel > 0) {
        const int effect = score.FindFreeChannelExcept(channel, SearchedPort);
        return {channel, effect > 0 ? effect : channel};
    }
    const cPiste* source = score.CursorCell->Track;
    if (source->Channel == PercussionChannel) {
        for (const cPiste* track = score.LastTrack(); track; track = track->Previous) {
            if (!track->Drum && track->Channel != PercussionChannel) {
                source = track;
                break;
            }
        }
    }
    return {source->Channel, source->EffectChannel};
}

// The new track comes whatever the user answers in its dialog: Cancel is disabled, and Escape, like
// the window's close box, closes the dialog as OK does.
void OfferNoCancel(TButton& ok, TButton& cancel)
{
    cancel.SetEnabled(false);
    ok.SetCancel(true);
}

// Asks for a new track's properties; the answer is not looked at, as the dialog cannot be cancelled.
// Gives the track a name, strings, frets, colour and drum flag.
void AskNewTrack(bool percussion, int number, cPiste& track)
{
    if (percussion) {
        const auto dialog = std::make_unique<TFPisteProprietesBat>(Application);
        dialog->Name->SetText(TranslateName("Gene-Percussions"));
        dialog->Couleur->SetSelectedColor(0xFF0000);
        OfferNoCancel(*dialog->BT_OK, *dialog->BT_Annuler);
        dialog->ShowModal();
        track.Name = TrackName(dialog->Name->Text());
        track.StringCount = 6;
        track.Tuning.fill(0);
        constexpr int DrumFretCount = 87;
        track.FretCount = DrumFretCount;
        track.Capo = 0;
        track.TwelveString = 0;
        track.Colour = dialog->Couleur->SelectedColor();
        track.Drum = 1;
        return;
    }
    const auto dialog = std::make_unique<TFPisteProprietes>(Application);
    dialog->Name->SetText(NumberedName("Gene-Piste", std::to_string(number)));
    dialog->NbCordes->SetItemIndex(2);
    dialog->NbFrets->SetText("24");
    dialog->Capo->SetText("0");
    dialog->DouzeStrings->SetChecked(false);
    dialog->Banjo5Cordes->SetChecked(false);
    dialog->Couleur->SetSelectedColor(255);
    OfferNoCancel(*dialog->BT_OK, *dialog->BT_Annuler);
    dialog->NewTrack = true;
    dialog->ModeleList->SetItemIndex(0);
    dialog->ApplyStringCount();
    dialog->ShowModal();
    ReadInstrumentDialog(*dialog, track);
    track.Drum = 0;
}

// The cursor at beat 1, string 1 of the cell of its bar in track n.
void PlaceCursorOnTrack(cPartition& score, int n)
{
    score.SetCursorTrack(n);
    score.SetCursorBeat(1);
    score.CursorStringNumber = 1;
    score.SetCursorString(1);
}

// Keeps the lyrics with their track when tracks are added or removed: the number of the track they
// were on, or none when it went.
class TLyricsTrackKeeper
{
public:
    explicit TLyricsTrackKeeper(const cPartition& score)
        : Score(score),
          Track(score.Informations->LyricsTrack > 0 && score.Informations->LyricsTrack <= score.TrackCount
                    ? score.Tracks[score.Informations->LyricsTrack]
                    : nullptr)
    {
    }
    ~TLyricsTrackKeeper()
    {
        if (Track) {
            Score.Informations->LyricsTrack = Track->Number;
        }
    }
    void Forget(const cPiste* track)
    {
        if (track == Track) {
            Track = nullptr;
            Score.Informations->LyricsTrack = 0;
        }
    }
    TLyricsTrackKeeper(const TLyricsTrackKeeper&) = delete;
    TLyricsTrackKeeper& operator=(const TLyricsTrackKeeper&) = delete;

private:
    const cPartition& Score;
    const cPiste* Track;
};

// The controls of the score-information dialog that show one information block: the score's or the
// template's, which has no title and no subtitle.
struct TInformationControls
{
    std::vector<std::pair<TEdit*, std::string cInformations::*>> Texts;
    TMemo* Notice;
    TCheckBox* TripletFeel;

    void Fill(const cInformations& info) const
    {
        for (const auto& [edit, text] : Texts) {
            edit->SetText(info.*text);
        }
        std::string notice;
        for (std::size_t i = 0; i < info.Notice.size(); ++i) {
            notice += (i > 0 ? "\r\n" : "") + info.Notice[i];
        }
        Notice->SetText(notice);
        TripletFeel->SetChecked(info.TripletFeel != 0);
    }

    void Store(cInformations& info) const
    {
        constexpr std::size_t MaxInformationCharacters = 255;
        for (const auto& [edit, text] : Texts) {
            const std::string typed = edit->Text();
            info.*text = typed.substr(0, Utf8PrefixLength(typed, MaxInformationCharacters));
        }
        TStringList lines;
        lines.SetText(Notice->Text());
        info.Notice.clear();
        for (int i = 0; i < lines.Count(); ++i) {
            info.Notice.push_back(lines[i]);
        }
        info.TripletFeel = TripletFeel->Checked() ? 1 : 0;
    }
};

TInformationControls ScoreControls(const TFPartitionProprietes& dialog)
{
    using I = cInformations;
    return {{{dialog.Title, &I::Title},
             {dialog.SubTitle, &I::SubTitle},
             {dialog.Artist, &I::Artist},
             {dialog.Album, &I::Album},
             {dialog.Author, &I::Author},
             {dialog.Copyright, &I::Copyright},
             {dialog.Tab, &I::Tab},
             {dialog.Instructions, &I::Instructions}},
            dialog.Notice,
            dialog.TripletFeel};
}

TInformationControls TemplateControls(const TFPartitionProprietes& dialog)
{
    using I = cInformations;
    return {{{dialog.Artist_Def, &I::Artist},
             {dialog.Album_Def, &I::Album},
             {dialog.Author_Def, &I::Author},
             {dialog.Copyright_Def, &I::Copyright},
             {dialog.Tab_Def, &I::Tab},
             {dialog.Instructions_Def, &I::Instructions}},
            dialog.Notice_Def,
            dialog.TripletFeel_Def};
}

// Adds the numbers 1..count to the items of a list and selects the item of number selected, or item 0
// for a number outside 1..count (a file may hold any).
void FillNumbers(TItemChoice& list, int count, int selected)
{
    const int first = list.ItemCount();
    for (int n = 1; n <= count; ++n) {
        list.AddItem(std::to_string(n));
    }
    list.SetItemIndex(selected >= 1 && selected <= count ? first + selected - 1 : 0);
}

} // namespace

void cPartition::EditScoreInfo()
{
    cInformations& info = *Informations;
    cInformations& model = *Config->DefaultInformations;
    auto dialog = std::make_unique<TFPartitionProprietes>(Application);
    const TInformationControls scoreControls = ScoreControls(*dialog);
    const TInformationControls templateControls = TemplateControls(*dialog);
    scoreControls.Fill(info);
    templateControls.Fill(model);
    // The empty item stands for no lyrics track; the numbers follow it.
    dialog->Ed_TrackNumber->AddItem("");
    FillNumbers(*dialog->Ed_TrackNumber, TrackCount, info.LyricsTrack);
    for (int n = 0; n < TFPartitionProprietes::LyricLines; ++n) {
        FillNumbers(*dialog->Start[n], BarCount, info.Lyrics[n].StartBar);
        dialog->Lyrics[n]->SetText(info.Lyrics[n].Text);
    }

    if (dialog->ShowModal() == mrOk) {
        UndoRedo->StoreCursor();
        const int oldLyricsTrack = info.LyricsTrack;
        scoreControls.Store(info);
        templateControls.Store(model);
        info.LyricsTrack = std::max(dialog->Ed_TrackNumber->ItemIndex(), 0);
        for (int n = 0; n < TFPartitionProprietes::LyricLines; ++n) {
            info.Lyrics[n] = {dialog->Start[n]->ItemIndex() + 1, dialog->Lyrics[n]->Text()};
        }
        SetModified(false);
        // The dialog laid the lines onto the beats of the new lyrics track and took them off the old
        // one's, in place. Only the lyrics track's beats carry syllables: a track chosen and left
        // again while the dialog was open ends as it was.
        for (const int track : {oldLyricsTrack, info.LyricsTrack}) {
            if (track >= 1 && track <= TrackCount) {
                UndoRedo->MarkChangedCellsOf(*Tracks[track]);
            }
        }
        UndoRedo->PushSnapshot(false, ccMarked);
    } else {
        // The dialog lays lyrics onto the beats while it is open: the beats get back the stored ones.
        // A stored lyrics track the score does not have clears every track.
        const bool stored = info.LyricsTrack > 0 && info.LyricsTrack <= TrackCount;
        for (int track = 1; track <= TrackCount; ++track) {
            if (!stored || track != info.LyricsTrack) {
                ClearLyrics(track);
            }
        }
        if (stored) {
            for (int n = 0; n < TFPartitionProprietes::LyricLines; ++n) {
                ApplyLyrics(info.Lyrics[n].Text, info.LyricsTrack, info.Lyrics[n].StartBar, n + 1);
            }
        }
    }
    dialog.reset();
    EndPendingInput();
    // The syllables given back by a cancel reach any bar: the score is laid out again, as after an open.
    Affichage->RedrawAll = 1;
    Affichage->RelayoutTrack(FirstTrack);
    Refresh();
    info.UpdateStatusCaption();
}

void cPartition::EditTrackProperties()
{
    UndoRedo->StoreCursor();
    cPiste& track = *CursorCell->Track;
    const int colour = track.Colour;
    bool accepted = false;
    if (track.Drum) {
        const auto dialog = std::make_unique<TFPisteProprietesBat>(Application);
        dialog->EditedTrack = &track;
        dialog->Name->SetText(track.Name);
        dialog->Couleur->SetSelectedColor(track.Colour);
        accepted = AcceptedTrackDialog(*dialog, *this);
        if (accepted) {
            track.Name = TrackName(dialog->Name->Text());
            track.Colour = dialog->Couleur->SelectedColor();
        }
    } else {
        const auto dialog = std::make_unique<TFPisteProprietes>(Application);
        dialog->EditedTrack = &track;
        dialog->Name->SetText(track.Name);
        dialog->NbCordes->SetItemIndex(track.StringCount - 4);
        dialog->StringCount = track.StringCount;
        dialog->Tuning = track.Tuning;
        dialog->NbFrets->SetText(std::to_string(track.FretCount));
        dialog->Capo->SetText(std::to_string(track.Capo));
        dialog->DouzeStrings->SetEnabled(track.StringCount == 6);
        dialog->DouzeStrings->SetChecked(track.TwelveString);
        dialog->Banjo5Cordes->SetEnabled(track.StringCount == 5);
        dialog->Banjo5Cordes->SetChecked(track.Banjo5);
        dialog->Couleur->SetSelectedColor(track.Colour);
        accepted = AcceptedTrackDialog(*dialog, *this);
        if (accepted) {
            ReadInstrumentDialog(*dialog, track);
            if (NeedsRefret(track)) {
                FitNotesToStrings(track, dialog->MessageTexts[0]);
            }
        }
    }
    if (accepted) {
        // The cursor note may have gone with a string; a string past the new count gives way to the last.
        SetCursorString(std::min(CursorStringNumber, track.StringCount));
        SetModified(false);
        if (FretBoard) {
            FretBoard->RefreshForTrack();
        }
        if (KeyBoard) {
            KeyBoard->Redraw();
        }
    } else {
        track.Colour = colour;
    }
    EndPendingInput();
    Affichage->RelayoutTrack(&track);
    Refresh();
    FillMixerRow(&track, MixTrackNameField);
    RefreshOverview(&track, CursorTrackNumber, 1);
    // New strings, tuning or capo may have moved the track's notes; no other track changes.
    UndoRedo->MarkChangedCellsOf(track);
    UndoRedo->PushSnapshot(false, ccMarked);
}

void cPartition::InsertTrack()
{
    if (TrackCount >= MaxTracks) {
        ShowErrorMessage(Translate("Gene-MaxPistes") + " " + std::to_string(MaxTracks));
        return;
    }
    UndoRedo->StoreCursor();
    StopPlaying();
    const auto chooser = std::make_unique<TFPisteInserer>(Application);
    if (chooser->ShowModal() == mrOk) {
        StopPlaying();
        cPiste added;
        AskNewTrack(chooser->TypeI->ItemIndex() == 1, TrackCount + 1, added);
        DropEmptyBeat();
        const auto [channel, effectChannel] = NewTrackChannels(*this);
        const int port = CursorCell->Track->Port;

        const TLyricsTrackKeeper lyrics(*this);
        cPiste* const cursorTrack = CursorCell->Track;
        cPiste* track = nullptr;
        switch (chooser->Position->ItemIndex()) {
        case 0:
            track = InsertTrackBefore(FirstTrack);
            break;
        case 2:
            track = InsertTrackBefore(cursorTrack);
            break;
        case 3:
            track = InsertTrackAfter(cursorTrack);
            break;
        default:
            track = InsertTrackAfter(LastTrack());
            break;
        }
        track->Name = added.Name;
        track->StringCount = added.StringCount;
        track->Tuning = added.Tuning;
        track->FretCount = added.FretCount;
        track->Capo = added.Capo;
        track->TwelveString = added.TwelveString;
        track->Banjo5 = added.Banjo5;
        track->Colour = added.Colour;
        InitTrack(track, true);
        track->Drum = added.Drum;
        track->Port = port;
        track->Channel = added.Drum ? PercussionChannel : channel;
        track->EffectChannel = added.Drum ? PercussionChannel : effectChannel;

        PlaceCursorOnTrack(*this, track->Number);
        Affichage->SetTrackPanelHeight(false);
        Affichage->CountVisibleTracks();
        Affichage->RelayoutTrack(track);
        Refresh();
        RefreshMixerTable();
        RefreshOverview(nullptr, 0, 1);
        FillMixerRow(track, MixAllFields);
        SelectCurrentTrackInMixer();
        SetModified(false);
    }
    Affichage->UpdateActionStates();
    CursorChanged();
    // The new track's cells are new to the ring; the others are left as they were.
    UndoRedo->PushSnapshot(false, ccMarked);
}

void cPartition::DeleteCurrentTrack()
{
    if (TrackCount == 1) {
        return;
    }
    const std::string question =
        ReplaceFirst(Translate("Gene-ConfSupPiste"), "%s", std::to_string(CursorTrackNumber));
    if (ShowMessageBox(Translate("Dlg-Confirmation"), question, MsgIconConfirmation, false, MsgDefaultYes,
                       MsgButtonYes | MsgButtonNo) != mrYes) {
        return;
    }
    UndoRedo->StoreCursor();
    StopPlaying();
    cPiste* const doomed = CursorCell->Track;
    const int remaining = CursorTrackNumber == TrackCount ? CursorTrackNumber - 1 : CursorTrackNumber;
    // The ring takes the track's beats, which an undo gives back rather than copies of its held beats.
    UndoRedo->TakeBeatsOfDeleted(*doomed);
    {
        TLyricsTrackKeeper lyrics(*this);
        lyrics.Forget(doomed);
        DeleteTrack(doomed);
    }
    PlaceCursorOnTrack(*this, remaining);
    EndPendingInput();
    // The cell the last repaint showed the cursor in may have gone with the track.
    Affichage->LastCursorCell = nullptr;
    Affichage->SetTrackPanelHeight(false);
    Affichage->CountVisibleTracks();
    Affichage->RelayoutTrack(CursorCell->Track);
    Refresh();
    RefreshOverview(nullptr, 0, 1);
    RefreshMixerTable();
    Affichage->UpdateActionStates();
    SetModified(false);
    CursorChanged();
    // The cells of the other tracks are left as they were.
    UndoRedo->PushSnapshot(false, ccMarked);
}

void cPartition::ApplyLyrics(const std::string& text, int trackNumber, int startBar, int line)
{
    const THourglass hourglass;
    // A file may hold any start bar: one outside the score starts at its first bar.
    if (startBar < 1 || startBar > BarCount) {
        startBar = 1;
    }
    TTrackWalk walk{Tracks[trackNumber]->FirstCell};
    for (; walk.Cell && walk.Cell->Bar->Number < startBar; walk.Cell = walk.Cell->NextInTrack) {
        for (int i = 1; i <= walk.Cell->BeatCount; ++i) {
            SetSyllable(*walk.Cell, *walk.Cell->Beats[i], line, {});
        }
    }
    const std::string sung = SungText(text);
    std::string_view rest = sung;
    while (walk.Current()) {
        if (Trimmed(rest).empty()) {
            for (; walk.Current(); walk.Advance()) {
                SetSyllable(*walk.Cell, *walk.Current(), line, {});
            }
            return;
        }
        while (walk.Current() && !IsPlayedBeat(*walk.Current())) {
            walk.Advance();
        }
        if (!walk.Current()) {
            return;
        }
        SetSyllable(*walk.Cell, *walk.Current(), line, NextSyllable(rest));
        walk.Advance();
    }
}

void cPartition::ClearLyrics(int trackNumber)
{
    for (cMesurePiste* cell = Tracks[trackNumber]->FirstCell; cell; cell = cell->NextInTrack) {
        for (int i = 1; i <= cell->BeatCount; ++i) {
            for (int line = 1; line <= cAccord::LyricLines; ++line) {
                SetSyllable(*cell, *cell->Beats[i], line, {});
            }
            cell->Beats[i]->Lyrics().reset();
        }
    }
}
