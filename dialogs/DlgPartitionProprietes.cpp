/*
 * Builds a dialog of three pages: the texts of the score, its lyrics and the template for new
 * scores. The lyrics page works on the score while the dialog is open. It rests on two pieces of
 * state: LineChanged, a flag for each lyric line, and AppliedTrackIndex, the track last written
 * to. Edits raise the flags; BT_ApplyLyricsClick lowers them, lays those lines onto the chosen
 * track and has the score laid out again. The track must be chosen before the dialog is activated,
 * since OnActivate records it as the current one.
 */
#include "dialogs/DlgPartitionProprietes.h"

#include "dialogs/uDialogueValide.h"
#include "platform/ui/VirtualKeys.h"
#include "render/uAffichage.h"
#include "score/Variables.h"
#include "score/uMainFormLink.h"
#include "score/uPartition.h"
#include "shell/ActionImages.h"
#include "shell/uConfig.h"
#include "shell/uTraduction.h"

#include <initializer_list>
#include <string>
#include <tuple>

namespace {

constexpr int ScoreInfoHelpContext = 7;
constexpr int ScoreInfoHelpTopic = 1034;
constexpr int LyricsHelpTopic = 1001;

// The keys that end a word in a lyrics memo, so that the line is laid onto the track as it is typed.
constexpr int LyricsEnterKey = 13;
constexpr int LyricsSpaceKey = 32;
// These are key codes, not characters: on a French keyboard the hyphen between syllables is typed
// with the 6 key.
constexpr int LyricsSixKey = 54;
constexpr int LyricsKeypadMinusKey = 109;

constexpr int ScoreFormWidth = 520;
constexpr int PagesHeight = 410;
constexpr int EditLeft = 112;
constexpr int EditWidth = 360;
constexpr int ScoreRowHeight = 26;

template <class Control>
Control* LabelledRow(TWinControl* sheet, TLabel*& label, const char* caption, int top, int height = 21)
{
    // The label is handed back through the reference and the edit as the result. The label starts
    // 4 pixels lower so that its text lines up with the text in the edit.
    label = AddControl<TLabel>(sheet, caption, 8, top + 4, EditLeft - 12, 13);
    return AddControl<Control>(sheet, "", EditLeft, top, EditWidth, height);
}

constexpr int TripletTop = 328;

// A label and its edit, on one row of a text page.
struct TTextRow
{
    // The addresses of the form's members, not the controls: the members are still unset when the
    // rows are written, and PlaceTextPage fills them through these pointers.
    TLabel** Label;
    TEdit** Edit;
    const char* Caption;
};

// What follows the edits of a text page: the notice and the triplet feel with its two pictures.
struct TNoticeRows
{
    // References to members of the form that PlaceTextPage assigns; their former values are not
    // read.
    TLabel*& Label;
    TMemo*& Notice;
    TCheckBox*& TripletFeel;
    TImage*& Straight;
    TImage*& Swung;
};

// Places the rows one under the other from the row numbered first, so that the rows of both pages
// line up.
void PlaceTextPage(TWinControl* sheet, int first, std::initializer_list<TTextRow> rows,
                   const TNoticeRows& notice)
{
    // Eight rows from row 0 end at 10 + 8 * 26 = 218, and six rows from row 2 end at 62 + 6 * 26 =
    // 218 too. The notice, 100 high, then ends at 318 on both pages, just above TripletTop; one
    // more row would run into the triplet feel.
    int top = 10 + first * ScoreRowHeight;
    for (const TTextRow& row : rows) {
        *row.Edit = LabelledRow<TEdit>(sheet, *row.Label, row.Caption, top);
        top += ScoreRowHeight;
    }
    // The const reference does not stop these assignments: constness does not reach through the
    // reference members.
    notice.Notice = LabelledRow<TMemo>(sheet, notice.Label, "Notice:", top, 100);
    notice.Notice->SetScrollBars(ssVertical);
    notice.TripletFeel = AddControl<TCheckBox>(sheet, "Triplet Feel", EditLeft, TripletTop, 130, 17);
    notice.Straight = AddControl<TImage>(sheet, "", EditLeft + 140, TripletTop - 6, 40, 24);
    notice.Swung = AddControl<TImage>(sheet, "", EditLeft + 184, TripletTop - 6, 40, 24);
}

TTabSheet* AddPage(TPageControl* pages, const std::string& caption)
{
    auto* sheet = new TTabSheet(pages);
    sheet->SetCaption(caption);
    sheet->SetPageControl(pages);
    return sheet;
}

TMemo* ScrolledMemo(TMemo* memo)
{
    memo->SetScrollBars(ssVertical);
    return memo;
}

// A black note head with its stem up to stemTop, on a white picture.
void DrawNote(TCanvas& canvas, int x, int stemTop)
{
    // The head is 7 pixels wide and the stem rises from its right side, at x + 6.
    canvas.Ellipse(x, 17, x + 7, 22);
    canvas.MoveTo(x + 6, 19);
    canvas.LineTo(x + 6, stemTop);
}

// Two beamed eighths followed by "=", or, swung, a quarter and an eighth under a triplet's "3".
void DrawTripletPicture(TImage* image, bool swung)
{
    TBitmap& picture = image->Picture();
    picture.SetSize(image->Width(), image->Height());
    TCanvas& canvas = picture.Canvas();
    canvas.Brush().SetColor(clWhite);
    canvas.FillRect(TRect{0, 0, image->Width(), image->Height()});
    canvas.Pen().SetColor(clBlack);
    canvas.Brush().SetColor(clBlack);
    // The stems fall at x 10 and 26; the beam and the flag below are placed on these numbers and
    // must move with them.
    DrawNote(canvas, 4, 6);
    DrawNote(canvas, 20, 6);
    if (swung) {
        // The eighth's flag.
        canvas.MoveTo(26, 6);
        canvas.LineTo(30, 11);
    } else {
        canvas.FillRect(TRect{10, 6, 27, 9});
    }
    canvas.Font().SetName("Arial");
    canvas.Font().SetSize(8);
    // The brush is still black from the note heads; cleared, it keeps the text from being drawn on
    // a black box.
    canvas.Brush().SetStyle(bsClear);
    if (swung)
        canvas.TextOut(14, -3, "3");
    else
        canvas.TextOut(32, 6, "=");
    image->Invalidate();
}

// The picture of an edit action from the toolbar's image strip, or none when the strip lacks it.
void LoadActionGlyph(TSpeedButton* button, const TBitmap& strip, const char* action)
{
    const int index = ActionImageIndex(action);
    // Without a picture the button keeps its empty glyph and still works, its hint telling what it
    // does.
    if (index < 0 || strip.Width() == 0)
        return;
    constexpr int Size = 16;
    button->Glyph().SetSize(Size, Size);
    // The strip is a row of 16-pixel squares, so the picture of index 3 is copied from x 48 to 64.
    button->Glyph().Canvas().CopyRect(TRect{0, 0, Size, Size}, strip.Canvas(),
                                      TRect{index * Size, 0, index * Size + Size, Size});
}

} // namespace

TFPartitionProprietes::TFPartitionProprietes(TComponent* AOwner) : TForm(AOwner)
{
    ShapeDialog(this, "Score Information", ScoreFormWidth, PagesHeight + 60);
    PageControl1 = AddControl<TPageControl>(this, "", 8, 8, ScoreFormWidth - 16, PagesHeight);
    // The tabs follow the order of these calls, which puts the lyrics page, TabSheet3, between the
    // two text pages.
    TabSheet1 = AddPage(PageControl1, "Score Information");
    TabSheet3 = AddPage(PageControl1, "Lyrics");
    TabSheet2 = AddPage(PageControl1, "Default Information");

    PlaceTextPage(TabSheet1, 0,
                  {{&Lab_Titre, &Title, "Title:"},
                   {&Lab_SousTitre, &SubTitle, "Subtitle:"},
                   {&Lab_Artiste, &Artist, "Artist:"},
                   {&Lab_Album, &Album, "Album:"},
                   {&Lab_Auteur, &Author, "Words:"},
                   {&Lab_Copyright, &Copyright, "Copyright:"},
                   {&Lab_Tab, &Tab, "Tab:"},
                   {&Lab_Instructions, &Instructions, "Instructions:"}},
                  {Lab_Notice, Notice, TripletFeel, TripletIm1, TripletIm2});
    BT_Aide = MakeHelpButton(this, 0, 0, ScoreInfoHelpContext, ScoreInfoHelpTopic);
    // The button is made on the form at a throwaway place, then moved to the page, from whose
    // corner its final bounds are counted.
    BT_Aide->SetParent(TabSheet1);
    BT_Aide->SetBounds(EditLeft + EditWidth - 16, TripletTop, 16, 16);

    Label_Defaut = AddControl<TLabel>(TabSheet2, "These texts fill the information of every new score.", 8,
                                      10, EditLeft + EditWidth - 8, 30);
    Label_Defaut->SetWordWrap(true);
    // The template has no title and no subtitle: its rows start lower.
    PlaceTextPage(TabSheet2, 2,
                  {{&Lab_Artiste2, &Artist_Def, "Artist:"},
                   {&Lab_Album2, &Album_Def, "Album:"},
                   {&Lab_Auteur2, &Author_Def, "Words:"},
                   {&Lab_Copyright2, &Copyright_Def, "Copyright:"},
                   {&Lab_Tab2, &Tab_Def, "Tab:"},
                   {&Lab_Instructions2, &Instructions_Def, "Instructions:"}},
                  {Lab_Notice2, Notice_Def, TripletFeel_Def, Image3, Image4});
    for (auto [image, box, swung] :
         {std::tuple{TripletIm1, TripletFeel, false}, std::tuple{TripletIm2, TripletFeel, true},
          std::tuple{Image3, TripletFeel_Def, false}, std::tuple{Image4, TripletFeel_Def, true}}) {
        DrawTripletPicture(image, swung);
        // The pointer is copied into the handler, because the tuple it comes from is gone once the
        // loop ends. Either picture flips the same box, so a click does not select the feel it
        // shows.
        image->OnClick = [box = box](TObject*) { box->SetChecked(!box->Checked()); };
    }

    Lab_ApplyOn = AddControl<TLabel>(TabSheet3, "Apply on Track:", 8, 12, 150, 13);
    Ed_TrackNumber = AddControl<TComboBox>(TabSheet3, "", 162, 8, 70, 21);
    Ed_TrackNumber->SetStyle(csDropDownList);
    Ed_TrackNumber->OnChange = [this](TObject*) { Ed_TrackNumberChange(); };
    Lab_ClickOK = AddControl<TLabel>(
        TabSheet3, "If you modify the score after entering the lyrics, go back here and click OK.", 8, 38,
        EditLeft + EditWidth - 8, 30);
    Lab_ClickOK->SetWordWrap(true);
    BT_ApplyLyrics = AddControl<TSpeedButton>(TabSheet3, "Apply!", 400, 8, 60, 21);
    BT_ApplyLyrics->SetVisible(false);
    BT_ApplyLyrics->OnClick = [this](TObject*) { BT_ApplyLyricsClick(); };
    // Out of sight, the box still counts: while it is checked, the handlers below apply the lyrics
    // without the button.
    CB_AutoApplyLyrics = AddControl<TCheckBox>(TabSheet3, "Auto Apply", 300, 10, 100, 17);
    CB_AutoApplyLyrics->SetVisible(false);
    // Checked before its handler is attached, so that this cannot run BT_ApplyLyricsClick while
    // the line pages do not exist yet.
    CB_AutoApplyLyrics->SetChecked(true);
    CB_AutoApplyLyrics->OnClick = [this](TObject*) { BT_ApplyLyricsClick(); };
    PageControl_Lyrics = AddControl<TPageControl>(TabSheet3, "", 8, 72, EditLeft + EditWidth - 8, 300);
    PageControl_Lyrics->OnChange = [this](TObject*) {
        if (CB_AutoApplyLyrics->Checked())
            BT_ApplyLyricsClick();
    };
    // Loaded once for all the line pages. The glyphs are copied out of it, so it may go when the
    // constructor ends.
    TBitmap strip;
    strip.LoadFromImageBytes(ActionImageStrip(4));
    for (int n = 0; n < LyricLines; ++n) {
        TTabSheet* page = Line[n] = AddPage(PageControl_Lyrics, "Line " + std::to_string(n + 1));
        Lab_StartFrom[n] = AddControl<TLabel>(page, "Start from Bar:", 8, 12, 150, 13);
        Start[n] = AddControl<TComboBox>(page, "", 162, 8, 70, 21);
        Start[n]->SetStyle(csDropDownList);
        Lyrics[n] = ScrolledMemo(AddControl<TMemo>(page, "", 8, 38, EditLeft + EditWidth - 28, 170));
        Lab_UseHelp[n] = AddControl<TLabel>(
            page, "Separate the syllables with spaces or hyphens; see the help for more.", 8, 216, 400, 30);
        Lab_UseHelp[n]->SetWordWrap(true);
        const int right = EditLeft + EditWidth - 20;
        Edition_Couper[n] = AddControl<TSpeedButton>(page, "", right - 72, 6, 24, 24);
        Edition_Copier[n] = AddControl<TSpeedButton>(page, "", right - 46, 6, 24, 24);
        Edition_Coller[n] = AddControl<TSpeedButton>(page, "", right - 20, 6, 24, 24);
        // A local copy, so that the handlers hold this page's memo by value and not the loop
        // variable.
        TMemo* memo = Lyrics[n];
        // The buttons differ only in the memo method they call, so the method travels in the table
        // as a member pointer.
        for (auto [button, hint, action] :
             {std::tuple{Edition_Couper[n], "Cut", &TMemo::CutToClipboard},
              std::tuple{Edition_Copier[n], "Copy", &TMemo::CopyToClipboard},
              std::tuple{Edition_Coller[n], "Paste", &TMemo::PasteFromClipboard}}) {
            button->SetHint(hint);
            button->OnClick = [memo, action = action](TObject*) { (memo->*action)(); };
        }
        LoadActionGlyph(Edition_Couper[n], strip, "Edition_Couper");
        LoadActionGlyph(Edition_Copier[n], strip, "Edition_Copier");
        LoadActionGlyph(Edition_Coller[n], strip, "Edition_Coller");

        // A key goes down before the text it types changes, so OnChange finds here the key that
        // caused the change.
        memo->OnKeyDown = [this](TObject*, WORD& key, TShiftState) {
            LastLyricsKey = static_cast<int16_t>(key);
        };
        // A line is laid onto the track when a word of it ends, not at every letter.
        memo->OnChange = [this, n](TObject*) {
            // The flag goes up at each change, even when nothing is applied yet. Typing "la "
            // flags the line at both letters and applies it at the space; without a closing key
            // the line waits for the next application, at the latest that of OK.
            LineChanged[n] = true;
            if (CB_AutoApplyLyrics->Checked() &&
                (LastLyricsKey == LyricsEnterKey || LastLyricsKey == LyricsSpaceKey ||
                 LastLyricsKey == LyricsSixKey || LastLyricsKey == LyricsKeypadMinusKey))
                BT_ApplyLyricsClick();
        };
        Start[n]->OnChange = [this, n](TObject*) {
            // A new start bar shifts the whole line, so the line is due again although its text is
            // the same.
            LineChanged[n] = true;
            if (CB_AutoApplyLyrics->Checked())
                BT_ApplyLyricsClick();
        };
    }
    BT_Aide2 = MakeHelpButton(this, 0, 0, ScoreInfoHelpContext, LyricsHelpTopic);
    BT_Aide2->SetParent(Line[0]);
    BT_Aide2->SetBounds(EditLeft + EditWidth - 36, 220, 16, 16);
    // F1 opens the help of the page shown; the template page has none.
    OnKeyDown = [this](TObject*, WORD& key, TShiftState) {
        if (key != VK_F1)
            return;
        if (PageControl1->ActivePage() == TabSheet1)
            OpenDialogHelp(*this, ScoreInfoHelpTopic);
        else if (PageControl1->ActivePage() == TabSheet3)
            OpenDialogHelp(*this, LyricsHelpTopic);
    };
    PageControl1->OnChange = [this](TObject*) {
        // Pending lines are laid before TabSheet3Enter can send the cursor to another track, and
        // this happens whatever CB_AutoApplyLyrics says.
        BT_ApplyLyricsClick();
        if (PageControl1->ActivePage() == TabSheet3)
            TabSheet3Enter();
    };

    BT_OK = new TButton(this);
    BT_Annuler = new TButton(this);
    PlaceOkCancel(this, BT_OK, BT_Annuler, PagesHeight + 18);
    // The lines typed since the last application reach the track before the opener stores them.
    BT_OK->OnClick = [this](TObject*) { BT_ApplyLyricsClick(); };

    // Opened, the dialog has not yet laid its lines onto the track: every line with a text is due.
    OnActivate = [this](TObject*) {
        CB_AutoApplyLyrics->SetChecked(true);
        Title->SetFocus();
        Title->SelectAll();
        for (int n = 0; n < LyricLines; ++n)
            LineChanged[n] = !Lyrics[n]->Text().empty();
        // Records the track without writing to it: a first application to the same track clears
        // nothing, while a switch to another one takes the lyrics off this track.
        AppliedTrackIndex = Ed_TrackNumber->ItemIndex();
    };
    // This handler does not look at how the dialog was closed, so the setting is stored after a
    // cancel as well.
    OnClose = [this](TObject*, TCloseAction&) { Config->AutoApplyLyrics = CB_AutoApplyLyrics->Checked(); };
    // Comes last because it writes to controls of all three pages, which must exist by then.
    TranslateCaptions();
}

void TFPartitionProprietes::TranslateCaptions()
{
    if (!TranslateDialogButtons(BT_OK, BT_Annuler, BT_Aide))
        return;
    // The translated help hint was given to the first help button only, so the one on the lyrics
    // page copies it.
    BT_Aide2->SetHint(BT_Aide->Hint());
    const PatchSection info("DLG300_SCORE_INFO_000");
    if (!info.Found())
        return;
    SetCaption(info.Item(1));
    TabSheet1->SetCaption(info.Item(1));
    TabSheet2->SetCaption(info.Item(2));
    Lab_Titre->SetCaption(info.Item(3));
    Lab_SousTitre->SetCaption(info.Item(4));
    // The order is that of the patch: pair i takes item i + 5, so both artist labels get item 5
    // and both triplet boxes item 12. Moving a pair changes its text.
    const std::array<std::array<TControl*, 2>, 8> pairs{{{Lab_Artiste, Lab_Artiste2},
                                                         {Lab_Album, Lab_Album2},
                                                         {Lab_Auteur, Lab_Auteur2},
                                                         {Lab_Copyright, Lab_Copyright2},
                                                         {Lab_Tab, Lab_Tab2},
                                                         {Lab_Instructions, Lab_Instructions2},
                                                         {Lab_Notice, Lab_Notice2},
                                                         {TripletFeel, TripletFeel_Def}}};
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        for (TControl* control : pairs[i])
            control->SetCaption(info.Item(static_cast<int>(i) + 5));
    }
    Label_Defaut->SetCaption(info.Item(13));
    const PatchSection lyrics("DLG400_SCORE_INFO_000");
    // The lyrics texts have a section of their own: a patch without it still translates the other
    // two pages, done above.
    if (!lyrics.Found())
        return;
    TabSheet3->SetCaption(lyrics.Item(1));
    Lab_ApplyOn->SetCaption(lyrics.Item(2));
    Lab_ClickOK->SetCaption(lyrics.Item(3));
    for (int n = 0; n < LyricLines; ++n) {
        // The item carries a "%s" for the number of the line; n starts at 0, so the first page
        // shows 1.
        Line[n]->SetCaption(ReplaceFirst(lyrics.Item(4), "%s", std::to_string(n + 1)));
        Lab_StartFrom[n]->SetCaption(lyrics.Item(5));
        Lab_UseHelp[n]->SetCaption(lyrics.Item(6));
        Edition_Couper[n]->SetHint(lyrics.Item(7));
        Edition_Copier[n]->SetHint(lyrics.Item(8));
        Edition_Coller[n]->SetHint(lyrics.Item(9));
    }
    AddAccelerators({BT_OK, BT_Annuler});
}

// The way by which lyrics reach the score from this dialog: word ends, changes of page, start bar
// or track, and OK all come here. It takes the lyrics off the former track, lays the flagged lines
// onto the chosen one and then lays the score out. With no flag raised and the same track chosen
// it changes nothing, so calling it too often does no harm.
void TFPartitionProprietes::BT_ApplyLyricsClick()
{
    cPartition& score = *CurrentScore;
    const int track = Ed_TrackNumber->ItemIndex();
    // Worked out before AppliedTrackIndex is overwritten, as the layout step still needs it after
    // the loop. An index of 0 or less means no track: going from 2 to 0 clears track 2 and lays
    // nothing, going from 0 to 2 clears nothing.
    const bool cleared = track != AppliedTrackIndex && AppliedTrackIndex > 0;
    if (track != AppliedTrackIndex) {
        if (AppliedTrackIndex > 0)
            score.ClearLyrics(AppliedTrackIndex);
        AppliedTrackIndex = track;
    }
    bool applied = false;
    for (int n = 0; n < LyricLines; ++n) {
        if (!LineChanged[n])
            continue;
        // The flag is lowered even when no track is chosen. The text is not lost by that, since
        // Ed_TrackNumberChange raises all the flags again when a track is picked.
        LineChanged[n] = false;
        applied = true;
        if (track > 0)
            score.ApplyLyrics(Lyrics[n]->Text(), track, Start[n]->ItemIndex() + 1, n + 1);
    }
    // Syllables widen the bars they reach and give the lyrics track's row its lines, or take them away:
    // the score is laid out again as an open lays it out, or they would print over one another at the
    // bars' old widths.
    if (applied || cleared) {
        Affichage->RedrawAll = 1;
        Affichage->RelayoutTrack(score.FirstTrack);
    }
    // A repaint is needed here only if the lines just laid can be seen, that is with all tracks in
    // view or on the cursor's track.
    if (applied && (Affichage->MultitrackView || track == score.CursorTrackNumber))
        MainFormLink.Repaint(TMainPaintBox::PaintBox_Partition);
}

void TFPartitionProprietes::RelayoutCursorTrack()
{
    cPartition& score = *CurrentScore;
    // In the multitrack view only the cursor's cell is handed over for layout; otherwise the whole
    // track under the cursor is laid out, with RedrawAll set beforehand.
    if (Affichage->MultitrackView) {
        Affichage->RelayoutCell(score.CursorCell);
    } else {
        Affichage->RedrawAll = 1;
        Affichage->RelayoutTrack(score.CursorCell->Track);
    }
    score.Refresh();
}

void TFPartitionProprietes::Ed_TrackNumberChange()
{
    // The cursor goes to the chosen track before the lyrics are laid, because BT_ApplyLyricsClick
    // compares that track with the cursor's to decide on a repaint.
    const int track = Ed_TrackNumber->ItemIndex();
    if (track > 0)
        CurrentScore->GoToTrack(track);
    else
        RelayoutCursorTrack();
    // The new track has received none of the lines, so all of them are due, not just those edited
    // since the last application.
    LineChanged.fill(true);
    BT_ApplyLyricsClick();
    // Without a track, BT_ApplyLyricsClick may skip its repaint outside the multitrack view, so
    // the lyrics just removed are wiped from the picture here.
    if (track <= 0)
        MainFormLink.Repaint(TMainPaintBox::PaintBox_Partition);
}

void TFPartitionProprietes::TabSheet3Enter()
{
    // Brings the cursor back to the track the lyrics belong to. With no track chosen, or the
    // cursor already there, nothing moves, and no lyrics are laid here.
    const int track = Ed_TrackNumber->ItemIndex();
    if (track > 0 && track != CurrentScore->CursorTrackNumber)
        CurrentScore->GoToTrack(track);
}
