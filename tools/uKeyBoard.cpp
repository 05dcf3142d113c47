#include "tools/uKeyBoard.h"

#include "dialogs/uDialogueValide.h"
#include "midi/uMidi.h"
#include "platform/ui/Menus.h"
#include "render/uAffichage.h"
#include "render/uDessinOrchestreDroite.h"
#include "score/Variables.h"
#include "score/uMainFormLink.h"
#include "score/uNote.h"
#include "score/uPartition.h"
#include "score/uUndoRedo.h"
#include "shell/Main.h"
#include "shell/uConfig.h"
#include "shell/uCursors.h"
#include "shell/uTraduction.h"
#include "tools/DlgScales.h"
#include "tools/uChordBuilder.h"
#include "tools/uViewEntry.h"

#include <algorithm>
#include <bitset>

namespace {

constexpr int KeyBoardHelpTopic = 1202;
constexpr int DefaultDisplayMode = 2;
constexpr int MarkHalfSize = 3;
constexpr int WhiteKeyWidth = 12;
constexpr int BlackKeyHeight = 33;
constexpr int WhiteKeyY = 45;
constexpr int BlackKeyY = 20;
constexpr int MiddleCNote = 48;

// Key centre x within an octave, by semitone from C.
constexpr int KeyCentreX[12] = {7, 13, 19, 25, 31, 43, 49, 55, 61, 67, 73, 79};
constexpr bool IsBlackKey[12] = {false, true,  false, true,  false, false,
                                 true,  false, true,  false, true,  false};

// The black keys' columns [left, right) in the octave picture, across the meeting of their two white
// keys. Each holds its key centre and stays within the columns the hit test gives that key (C# up to
// 14, D# up to 29, F# up to 50, G# up to 63), so that a press on a mark always hits the marked key.
struct TColumns
{
    int Left;
    int Right;
};
constexpr TColumns BlackKeyColumns[5] = {{8, 15}, {22, 29}, {44, 51}, {57, 64}, {70, 77}};

// The hit test's right edges of the keys, white ones from C and black ones from C#.
constexpr int WhiteKeyEdges[6] = {12, 24, 36, 48, 60, 72};
constexpr int WhiteSemitones[7] = {0, 2, 4, 5, 7, 9, 11};
constexpr int BlackKeyEdges[4] = {14, 29, 50, 63};
constexpr int BlackSemitones[5] = {1, 3, 6, 8, 10};

// The first key whose right edge is at or beyond x, or the last key.
template <std::size_t N> int KeyAt(const int (&edges)[N], const int (&semitones)[N + 1], int x)
{
    const auto edge = std::lower_bound(std::begin(edges), std::end(edges), x);
    return semitones[edge - std::begin(edges)];
}

void DrawBlackKeys(TCanvas& canvas)
{
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(clBlack);
    for (const TColumns& key : BlackKeyColumns) {
        canvas.FillRect(TRect{key.Left, 0, key.Right, BlackKeyHeight});
    }
}

void ClearPicture(TBitmap& picture)
{
    picture.SetSize(TFKeyBoard::OctaveWidth + 1, TFKeyBoard::KeyboardHeight);
    picture.Canvas().Brush().SetStyle(bsSolid);
    picture.Canvas().Brush().SetColor(clWhite);
    picture.Canvas().FillRect(TRect{0, 0, picture.Width(), picture.Height()});
}

// One octave: seven white keys in black outlines, then the five black keys over them.
void PaintOctave(TBitmap& picture)
{
    ClearPicture(picture);
    TCanvas& canvas = picture.Canvas();
    canvas.Pen().SetColor(clBlack);
    canvas.Pen().SetWidth(1);
    for (int k = 0; k < 7; ++k) {
        canvas.Rectangle(k * WhiteKeyWidth, 0, (k + 1) * WhiteKeyWidth + 1, TFKeyBoard::KeyboardHeight);
    }
    DrawBlackKeys(canvas);
}

void PaintKeyMask(TBitmap& mask)
{
    ClearPicture(mask);
    DrawBlackKeys(mask.Canvas());
}

bool IsSounding(const cNote* note)
{
    return note && (note->Kind == nkNormal || note->Kind == nkDead);
}

bool IsBanjoShortString(const cPiste& track, int string)
{
    return track.Banjo5 && string == BanjoFifthString;
}

// The pitch a stored fret sounds: the short string of a banjo counts its frets from the nut of the
// neck, five below its own.
int SoundingPitch(const cPiste& track, int string, int fret)
{
    const int shortString = IsBanjoShortString(track, string) && fret > 0 ? BanjoFifthStringOffset : 0;
    return track.Tuning[std::size_t(string)] + fret + track.Capo - shortString;
}

// The stored fret at which the string sounds the note, or -1 when it cannot (below the open string,
// above the last fret, or on the banjo's short string between its nut and the neck's).
int FretFor(const cPiste& track, int string, int note)
{
    int fret = note - track.Tuning[std::size_t(string)] - track.Capo;
    if (IsBanjoShortString(track, string) && fret > 0) {
        fret += BanjoFifthStringOffset;
    }
    return fret >= 0 && fret <= HighestFret ? fret : -1;
}

bool HasKey(int note)
{
    return note >= TFKeyBoard::LowestNote && note <= TFKeyBoard::HighestNote;
}

const cPiste& CursorTrack()
{
    return *CurrentScore->CursorCell->Track;
}

TToolbarButton97* MakeKeyBoardButton(TWinControl* parent, const char* caption, int left, int width)
{
    return MakeViewButton(parent, caption, left, width, TFKeyBoard::ImgTop);
}

} // namespace

TFKeyBoard::TFKeyBoard(TComponent* AOwner)
    : TForm(AOwner), ModeItems{{{1, "Show Beat"},
                                {2, "Show Beat + Bar"},
                                {4, "Show Beat + Next Beat"},
                                {5, "Show Beat + Scale"}}}
{
    SetBorderStyle(bsNone);
    SetFormStyle(fsStayOnTop);
    BT_MoveLeft = MakeKeyBoardButton(this, "<=", 0, 24);
    BT_MoveRight = MakeKeyBoardButton(this, "=>", 24, 24);
    BT_DisplayMode = MakeViewMenuButton(this, 52, 170, ImgTop);
    BT_Scales = MakeKeyBoardButton(this, "Scales", 226, 60);
    Lab_Survol = AddControl<TLabel>(this, "", 294, 3, 60, 15);
    BT_Aide = MakeHelpButton(this, KeyboardWidth + 2 - 18, 1, 0, KeyBoardHelpTopic);
    Panel_Img = AddControl<TPanel>(this, "", 0, ImgTop, KeyboardWidth + 2, KeyboardHeight + 2);
    Img = AddControl<TPaintBox>(Panel_Img, "", 1, 1, KeyboardWidth, KeyboardHeight);

    BT_MoveLeft->OnClick = [](TObject*) { CurrentScore->MoveCursor(ctBeat, cwPrevious, 0); };
    BT_MoveRight->OnClick = [](TObject*) { CurrentScore->MoveCursor(ctBeat, cwNext, 0); };
    BT_DisplayMode->OnClick = [this](TObject*) { BT_DisplayModeClick(); };
    BT_Scales->OnClick = [](TObject*) { MainFormLink.ExecuteAction(TMainAction::Tools_Scales); };
    Img->OnPaint = [this](TObject*) { Redraw(); };
    Img->OnMouseDown = [this](TObject*, TMouseButton button, TShiftState, int x, int y) {
        ImgMouseDown(button, x, y);
    };
    Img->OnMouseMove = [this](TObject*, TShiftState, int x, int y) { ImgMouseMove(x, y); };
    // Every editing key works while the view has the focus: the score view's key map takes them.
    SetKeyPreview(true);
    OnKeyDown = [](TObject*, WORD& key, TShiftState shift) {
        if (MainForm) {
            MainForm->FormKeyDown(key, shift);
        }
    };

    beatNotes.reserve(MaxNotes);
    nextBeatNotes.reserve(MaxNotes);
    barNotes.reserve(MaxNotes);
    PaintOctave(Img_M1);
    PaintKeyMask(Img_M1_BICO);
    FitStrip();
    ApplyLanguage();
}

bool TFKeyBoard::IsShown() const
{
    return Parent() && Parent()->Visible();
}

void TFKeyBoard::ApplyLanguage()
{
    const PatchSection dialog("DLG_000");
    if (dialog.Found()) {
        BT_Aide->SetHint(dialog.Item(5));
    }
    const PatchSection texts("DLG400_KEYBOARD_000");
    if (!texts.Found()) {
        return;
    }
    BT_DisplayMode->SetHint(texts.Item(1));
    for (std::size_t i = 0; i < ModeItems.size(); ++i) {
        ModeItems[i].Caption = texts.Item(2 + int(i));
    }
    BT_Scales->SetHint(texts.Item(6));
    BT_Scales->SetCaption(texts.Item(7));
    BT_MoveLeft->SetHint(texts.Item(8));
    BT_MoveRight->SetHint(texts.Item(9));
    FitStrip();
}

void TFKeyBoard::FitStrip()
{
    PlaceViewStrip(BT_DisplayMode->Left(),
                   {{BT_DisplayMode, ViewMenuButtonWidth(*BT_DisplayMode, ModeItems, 170), 4},
                    {BT_Scales, BT_Scales->Width(), 8},
                    {Lab_Survol, Lab_Survol->Width(), 0}});
}

TFKeyBoard::TModeItem& TFKeyBoard::ModeItem(int tag)
{
    return *std::find_if(ModeItems.begin(), ModeItems.end(),
                         [tag](const TModeItem& item) { return item.Tag == tag; });
}

void TFKeyBoard::PrepareView()
{
    ApplyLanguage();
    Img->SetCursor(crMainClick);
    BuildKeyboardImage();
    displayMode = Config->KeyBoard_DisplayMode;
    // A mode the menu does not offer (a hand-edited settings file) shows the default one.
    if (std::none_of(ModeItems.begin(), ModeItems.end(),
                     [this](const TModeItem& item) { return item.Tag == displayMode; })) {
        displayMode = DefaultDisplayMode;
    }
    for (TModeItem& item : ModeItems) {
        item.Checked = item.Tag == displayMode;
    }
    BT_DisplayMode->SetCaption(ModeItem(displayMode).Caption);
    beatNotes.clear();
    nextBeatNotes.clear();
    barNotes.clear();
    // The emptied bar list must be collected again, even on the cell it last showed.
    ShownCell = nullptr;
    lastHoverNote = -1;
    Lab_Survol->SetCaption("");
}

TPoint TFKeyBoard::KeyCentre(int note)
{
    const int octave = (note - LowestNote) / 12;
    const int semitone = (note - LowestNote) % 12;
    return {OctaveWidth * octave + KeyCentreX[semitone], IsBlackKey[semitone] ? BlackKeyY : WhiteKeyY};
}

void TFKeyBoard::BuildKeyboardImage()
{
    if (!IsShown()) {
        return;
    }
    markColour = clRed;
    Panel_Img->SetBounds(0, ImgTop, KeyboardWidth + 2, KeyboardHeight + 2);
    Img->SetBounds(1, 1, KeyboardWidth, KeyboardHeight);
    Img_Tmp.SetSize(KeyboardWidth, KeyboardHeight);
    // Frameless, the form's client area is the whole form.
    SetWidth(KeyboardWidth + 2);
    SetHeight(Panel_Img->Top() + KeyboardHeight + 2);
    TCanvas& canvas = Img_Tmp.Canvas();
    for (int octave = 0; octave < 7; ++octave) {
        canvas.Draw(OctaveWidth * octave, 0, Img_M1);
    }
    // Middle C's key carries a small square, for the eye to find its place.
    const int x = KeyCentre(MiddleCNote).X;
    canvas.Pen().SetColor(clBlack);
    canvas.Pen().SetWidth(1);
    canvas.Brush().SetStyle(bsClear);
    canvas.Rectangle(x - 2, 36, x + 2, 40);
}

void TFKeyBoard::DrawKeyMark(int note, TColor colour, bool filled)
{
    // A pitch beyond the keyboard has no key to mark.
    if (!HasKey(note)) {
        return;
    }
    TCanvas& canvas = Img->Canvas();
    canvas.Pen().SetColor(colour);
    canvas.Pen().SetWidth(1);
    canvas.Pen().SetStyle(psSolid);
    canvas.Brush().SetColor(colour);
    canvas.Brush().SetStyle(filled ? bsSolid : bsClear);
    const TPoint centre = KeyCentre(note);
    canvas.RoundRect(centre.X - MarkHalfSize, centre.Y - MarkHalfSize, centre.X + MarkHalfSize,
                     centre.Y + MarkHalfSize, 2, 2);
}

void TFKeyBoard::Redraw()
{
    if (!IsShown()) {
        return;
    }
    Img->Canvas().Draw(0, 0, Img_Tmp);
    if (CursorTrack().Drum) {
        return;
    }
    const std::vector<int>* hollow = displayMode == 2   ? &barNotes
                                     : displayMode == 4 ? &nextBeatNotes
                                     : displayMode == 5 ? &ScaleNotes
                                                        : nullptr;
    if (hollow) {
        DrawKeyMarks(*hollow, false);
    }
    DrawKeyMarks(beatNotes, true);
}

void TFKeyBoard::DrawKeyMarks(const std::vector<int>& notes, bool filled)
{
    // A bar plays the same pitches again and again; each key's mark is drawn once, as the others would
    // only cover it with the same pixels.
    std::bitset<HighestNote + 1> marked;
    for (int note : notes) {
        if (!HasKey(note) || marked[std::size_t(note)]) {
            continue;
        }
        marked[std::size_t(note)] = true;
        DrawKeyMark(note, markColour, filled);
    }
}

void TFKeyBoard::CollectNotes(const cAccord& beat, std::vector<int>& notes) const
{
    const cPiste& track = CursorTrack();
    for (int s = 1; s <= track.StringCount && notes.size() < std::size_t(MaxNotes); ++s) {
        const cNote* note = beat.Strings[std::size_t(s)];
        if (IsSounding(note)) {
            notes.push_back(SoundingPitch(track, s, note->Fret));
        }
    }
}

void TFKeyBoard::CollectBar()
{
    ShownCell = CurrentScore->CursorCell;
    barNotes.clear();
    for (const cAccord* beat = ShownCell->FirstBeat; beat; beat = beat->Next) {
        CollectNotes(*beat, barNotes);
    }
}

void TFKeyBoard::CollectBeatNotes()
{
    if (!IsShown() || CursorTrack().Drum) {
        return;
    }
    cPartition& score = *CurrentScore;
    beatNotes.clear();
    CollectNotes(*score.CursorBeat, beatNotes);
    if (displayMode == 4) {
        // Past the track's last beat there is no next beat to show.
        nextBeatNotes.clear();
        const TScorePosition next = cPartition::NextNotePosition(score.SaveCursor());
        if (next.Beat) {
            CollectNotes(*next.Beat, nextBeatNotes);
        }
    }
    if (displayMode == 2 && score.CursorCell != ShownCell) {
        CollectBar();
    }
}

int TFKeyBoard::HitTest(int x, int y) const
{
    if (x < 0 || y < 0 || x >= KeyboardWidth || y >= KeyboardHeight) {
        return -1;
    }
    const int octave = x / OctaveWidth;
    const int inOctave = x - OctaveWidth * octave;
    const int semitone = Img_M1_BICO.Canvas().Pixels(inOctave, y) == clBlack
                             ? KeyAt(BlackKeyEdges, BlackSemitones, inOctave)
                             : KeyAt(WhiteKeyEdges, WhiteSemitones, inOctave);
    const int note = LowestNote + 12 * octave + semitone;
    // The last column is the outline of the highest B, which would read as the C above it.
    return HasKey(note) ? note : -1;
}

bool TFKeyBoard::DeleteSoundingNote(const cPiste& track, int note)
{
    cPartition& score = *CurrentScore;
    if (score.CursorBeat->Status != btNotes) {
        return false;
    }
    for (int s = 1; s <= track.StringCount; ++s) {
        const cNote* existing = score.CursorBeat->Strings[std::size_t(s)];
        const int fret = FretFor(track, s, note);
        if (IsSounding(existing) && fret >= 0 && existing->Fret == fret) {
            score.SetCursorString(s);
            // The delete command refreshes the views and takes its own undo step; the beat is heard after.
            score.DeleteNote(false);
            Midi->PlayBeat(&score);
            return true;
        }
    }
    return false;
}

void TFKeyBoard::EnterNote(const cPiste& track, int note, TMouseButton button)
{
    cPartition& score = *CurrentScore;
    // The free string that reaches the note lowest on its neck; strictly lower, so that on equal frets
    // the lower string number wins.
    int string = 0;
    int lowest = HighestFret + 1;
    for (int s = 1; s <= track.StringCount; ++s) {
        const cNote* existing = score.CursorBeat->Strings[std::size_t(s)];
        const int fret = FretFor(track, s, note);
        if ((!existing || existing->Kind == nkNone) && fret >= 0 && fret < lowest) {
            string = s;
            lowest = fret;
        }
    }
    if (string == 0) {
        return;
    }
    score.SetCursorString(string);
    EnterViewNote(lowest, button);
}

void TFKeyBoard::ImgMouseDown(TMouseButton button, int x, int y)
{
    if (!IsShown() || IsPlaying() || CursorTrack().Drum) {
        return;
    }
    const int note = HitTest(x, y);
    if (note < 0) {
        return;
    }
    const cPiste& track = CursorTrack();
    if (!DeleteSoundingNote(track, note)) {
        EnterNote(track, note, button);
    }
}

void TFKeyBoard::ImgMouseMove(int x, int y)
{
    if (!IsShown() || IsPlaying() || CursorTrack().Drum) {
        return;
    }
    const int note = HitTest(x, y);
    if (note == lastHoverNote) {
        return;
    }
    lastHoverNote = note;
    const bool sharps = CurrentScore->CursorCell->Bar->Key >= 0;
    Lab_Survol->SetCaption(note < 0 ? std::string() : TChordBuilder::NoteName(note, sharps));
}

void TFKeyBoard::BT_DisplayModeClick()
{
    std::vector<TMenuEntry> entries;
    for (const TModeItem& item : ModeItems) {
        TMenuEntry entry;
        entry.Caption = item.Caption;
        entry.Checked = item.Checked;
        entry.RadioItem = true;
        entries.push_back(entry);
    }
    const TMenuPath chosen =
        PopupMenuAt(entries, BT_DisplayMode->ClientToScreen({0, BT_DisplayMode->Height()}));
    if (!chosen.empty()) {
        Mn_DisplayModeClick(ModeItems[std::size_t(chosen.front())].Tag);
    }
}

void TFKeyBoard::Mn_DisplayModeClick(int tag)
{
    displayMode = tag;
    Config->KeyBoard_DisplayMode = tag;
    for (TModeItem& item : ModeItems) {
        item.Checked = item.Tag == tag;
    }
    BT_DisplayMode->SetCaption(ModeItem(tag).Caption);
    CollectBeatNotes();
    Redraw();
    if (tag == 5 && ScaleNotes.empty() && !(Scales && Scales->Visible())) {
        MainFormLink.ExecuteAction(TMainAction::Tools_Scales);
    }
}

void TFKeyBoard::ShowScaleMode()
{
    Mn_DisplayModeClick(5);
}
