#include "dialogs/DlgPartitionProprietes.h"

#include "dialogs/uPisteControls.h"
#include "render/uAffichage.h"
#include "score/Variables.h"
#include "score/uMainFormLink.h"
#include "score/uPartition.h"
#include "shell/uConfig.h"

#include <string>
#include <tuple>

namespace {

// The form shows its three groups side by side: the score's texts, their template and the lyrics.
enum TColumn
{
    ScoreColumn = 0,
    TemplateColumn = 300,
    LyricsColumn = 600
};

template <class Control>
Control* Place(TForm* form, TColumn column, const char* label, int top, int height = 21)
{
    if (label) {
        auto* caption = new TLabel(form);
        caption->SetParent(form);
        caption->SetCaption(label);
        caption->SetBounds(column + 8, top + 4, 84, 13);
    }
    auto* control = new Control(form);
    control->SetParent(form);
    control->SetBounds(column + 96, top, 190, height);
    return control;
}

TCheckBox* PlaceCheck(TForm* form, TColumn column, const char* caption, int top)
{
    TCheckBox* box = Place<TCheckBox>(form, column, nullptr, top, 17);
    box->SetCaption(caption);
    return box;
}

} // namespace

TFPartitionProprietes::TFPartitionProprietes(TComponent* AOwner)
    : TForm(AOwner), Title(Place<TEdit>(this, ScoreColumn, "Title :", 16)),
      SubTitle(Place<TEdit>(this, ScoreColumn, "Subtitle :", 44)),
      Artist(Place<TEdit>(this, ScoreColumn, "Artist :", 72)),
      Album(Place<TEdit>(this, ScoreColumn, "Album :", 100)),
      Author(Place<TEdit>(this, ScoreColumn, "Words :", 128)),
      Copyright(Place<TEdit>(this, ScoreColumn, "Copyright :", 156)),
      Tab(Place<TEdit>(this, ScoreColumn, "Tab :", 184)),
      Instructions(Place<TEdit>(this, ScoreColumn, "Instructions :", 212)),
      Notice(Place<TMemo>(this, ScoreColumn, "Notice :", 240, 89)),
      TripletFeel(PlaceCheck(this, ScoreColumn, "Triplet Feel :", 336)),
      Artist_Def(Place<TEdit>(this, TemplateColumn, "Artist :", 72)),
      Album_Def(Place<TEdit>(this, TemplateColumn, "Album :", 100)),
      Author_Def(Place<TEdit>(this, TemplateColumn, "Words :", 128)),
      Copyright_Def(Place<TEdit>(this, TemplateColumn, "Copyright :", 156)),
      Tab_Def(Place<TEdit>(this, TemplateColumn, "Tab :", 184)),
      Instructions_Def(Place<TEdit>(this, TemplateColumn, "Instructions :", 212)),
      Notice_Def(Place<TMemo>(this, TemplateColumn, "Notice :", 240, 89)),
      TripletFeel_Def(PlaceCheck(this, TemplateColumn, "Triplet Feel :", 336)),
      Ed_TrackNumber(Place<TListBox>(this, LyricsColumn, "Apply on Track:", 16, 40))
{
    SetCaption("Score Information");
    // The notices and lyric lines can run longer than their boxes.
    for (TMemo* memo : {Notice, Notice_Def})
        memo->SetScrollBars(ssVertical);
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetBounds(0, 0, 900, 420);
    for (int n = 0; n < LyricLines; ++n) {
        const int top = 64 + 56 * n;
        Start[n] = Place<TListBox>(this, LyricsColumn, "Start from Bar:", top, 21);
        Lyrics[n] = Place<TMemo>(this, LyricsColumn, nullptr, top + 24, 28);
        Lyrics[n]->SetScrollBars(ssVertical);
        // A changed line waits for the next application; a new start bar applies at once.
        Lyrics[n]->OnChange = [this, n](TObject*) { LineChanged[n] = true; };
        Start[n]->OnClick = [this, n](TObject*) {
            LineChanged[n] = true;
            if (CB_AutoApplyLyrics->Checked()) {
                BT_ApplyLyricsClick();
            }
        };
    }
    // Another track takes every line.
    Ed_TrackNumber->OnClick = [this](TObject*) {
        LineChanged.fill(true);
        BT_ApplyLyricsClick();
    };
    CB_AutoApplyLyrics = PlaceCheck(this, LyricsColumn, "Auto Apply", 344);
    CB_AutoApplyLyrics->SetVisible(false);
    CB_AutoApplyLyrics->SetChecked(true);
    CB_AutoApplyLyrics->OnClick = [this](TObject*) { BT_ApplyLyricsClick(); };
    BT_ApplyLyrics = new TButton(this);
    BT_ApplyLyrics->SetParent(this);
    BT_ApplyLyrics->SetCaption("Apply!");
    BT_ApplyLyrics->SetVisible(false);
    BT_ApplyLyrics->OnClick = [this](TObject*) { BT_ApplyLyricsClick(); };

    std::tie(BT_OK, BT_Annuler) = MakeOkCancel(this, 380);
    // The lines typed since the last application reach the track before the opener stores them.
    BT_OK->OnClick = [this](TObject*) { BT_ApplyLyricsClick(); };

    // Opened, the dialog has not yet laid its lines onto the track: every line with a text is due.
    OnActivate = [this](TObject*) {
        CB_AutoApplyLyrics->SetChecked(true);
        Title->SetFocus();
        Title->SelectAll();
        for (int n = 0; n < LyricLines; ++n) {
            LineChanged[n] = !Lyrics[n]->Text().empty();
        }
        AppliedTrackIndex = Ed_TrackNumber->ItemIndex();
    };
    OnClose = [this](TObject*, TCloseAction&) { Config->AutoApplyLyrics = CB_AutoApplyLyrics->Checked(); };
}

void TFPartitionProprietes::BT_ApplyLyricsClick()
{
    cPartition& score = *CurrentScore;
    const int track = Ed_TrackNumber->ItemIndex();
    if (track != AppliedTrackIndex) {
        if (AppliedTrackIndex > 0) {
            score.ClearLyrics(AppliedTrackIndex);
        }
        AppliedTrackIndex = track;
    }
    bool applied = false;
    for (int n = 0; n < LyricLines; ++n) {
        if (!LineChanged[n]) {
            continue;
        }
        LineChanged[n] = false;
        applied = true;
        if (track > 0) {
            score.ApplyLyrics(Lyrics[n]->Text(), track, Start[n]->ItemIndex() + 1, n + 1);
        }
    }
    if (applied && (Affichage->MultitrackView || track == score.CursorTrackNumber)) {
        MainFormLink.Repaint(TMainPaintBox::PaintBox_Partition);
    }
}
