/*
 * Shows the notes at the score's cursor as marks on a drawn fretted neck, and enters or deletes a
 * note where the neck is clicked. A backdrop for the track's strings, look and direction is
 * composed first; frets are then copied out of the score into small arrays, and painting lays the
 * capo, the context marks and the beat's own marks over the backdrop. Because collecting and
 * painting are separate, a new label choice needs only a repaint, while a new look or direction
 * needs a new backdrop. Placing a mark and finding the fret under the pointer share one geometry
 * and must stay inverse to each other. Menu choices go to the configuration and are read back,
 * range-checked, when the view is prepared.
 */
#include "tools/uFretBoard.h"

#include "dialogs/uDialogueValide.h"
#include "midi/uCanauxMidi.h"
#include "midi/uMidi.h"
#include "render/uAffichage.h"
#include "render/uDessinOrchestreDroite.h"
#include "render/uDessinOutils.h"
#include "score/Variables.h"
#include "score/uAccord.h"
#include "score/uDiagramme.h"
#include "score/uMesure.h"
#include "score/uMesurePiste.h"
#include "score/uNote.h"
#include "score/uNoteNames.h"
#include "score/uPartition.h"
#include "score/uPiste.h"
#include "score/uUndoRedo.h"
#include "shell/Main.h"
#include "shell/uConfig.h"
#include "shell/uCursors.h"
#include "shell/uTraduction.h"
#include "tools/DlgScales.h"
#include "tools/uViewEntry.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

namespace {

// The neck picture starts one pixel below the 18-pixel buttons; the form's height is this plus the
// picture's.
constexpr int ImgTop = 19;
constexpr int ButtonHeight = 18;
constexpr int FretBoardHelpTopic = 1055;
constexpr int MarkFontSize = 7;
// The size a label steps down to where the frets crowd: the smallest the program draws anywhere (the
// effects' labels). It keeps a column between the letter and its sharp; the sizes between close the
// G into an O, and narrow faces run the letters together or drop strokes ("G#" reads "C#").
constexpr int LeastMarkFontSize = 5;
constexpr const char* MarkFont = "Small Fonts";

// Indexed by degree - 1, so a degree must be checked against 1..12 before the lookup.
constexpr const char* RomanDegrees[] = {"I",   "II",   "III", "IV", "V",  "VI",
                                        "VII", "VIII", "IX",  "X",  "XI", "XII"};

// The banjo's fifth string starts at its fifth fret: the neck shows nothing of it nearer the nut.
constexpr int BanjoStripTop = 57;
constexpr int BanjoStripBottom = 83;
constexpr int BanjoNutWidth = 8;
constexpr int BanjoNutLeft = 207;
constexpr int SchematicBanjoTop = 48;
constexpr int SchematicBanjoRight = 136;

// The first item of each menu carries this Tag, the others follow one by one.
constexpr int FirstModeTag = 1;
// Name modes count from 0 while display modes and looks count from 1, so the tag must be
// subtracted before indexing a menu: name mode 2 is item 2, but look 2 is item 1.
constexpr int FirstNameTag = 0;
constexpr int FirstLookTag = 1;
constexpr int ScaleMode = 5;
// Index 4 of the display menu, the item that holds the submenu of scale labels.
constexpr int ScaleModeItem = ScaleMode - FirstModeTag;

// Builds a one-level menu of radio items in the order of the captions. That order matters, since
// handlers turn an item's index into the stored setting.
std::vector<TMenuEntry> RadioMenu(std::initializer_list<const char*> captions)
{
    std::vector<TMenuEntry> menu;
    for (const char* caption : captions) {
        TMenuEntry& entry = menu.emplace_back();
        entry.Caption = caption;
        entry.RadioItem = true;
    }
    return menu;
}

// Checks the one item of a radio menu.
void CheckOnly(std::vector<TMenuEntry>& menu, int index)
{
    // An index that matches no item, such as -1, clears every check; the scale submenu relies on
    // this while another mode is active.
    for (std::size_t i = 0; i < menu.size(); ++i) {
        menu[i].Checked = int(i) == index;
    }
}

// A setting outside its range takes its default.
int InRange(int value, int lowest, int highest, int fallback)
{
    return value >= lowest && value <= highest ? value : fallback;
}

TToolbarButton97* MakeFretBoardButton(TWinControl* parent, const char* caption, int left, int width)
{
    return MakeViewButton(parent, caption, left, width, ButtonHeight);
}

TToolbarButton97* MakeMenuButton(TWinControl* parent, int left, int width)
{
    return MakeViewMenuButton(parent, left, width, ButtonHeight);
}

} // namespace

// The controls and menus must exist before the strip is fitted and translated. ApplyLanguage fits
// the strip again only when it finds translated texts, so the call before it covers the built-in
// captions.
TFFretBoard::TFFretBoard(TComponent* AOwner) : TForm(AOwner)
{
    SetBorderStyle(bsNone);
    SetFormStyle(fsStayOnTop);
    CreateControls();
    ClearMarks();
    FitStrip();
    ApplyLanguage();
}

void TFFretBoard::CreateControls()
{
    PopupMenu_DisplayMode = RadioMenu({"Show Beat", "Show Beat + Bar", "Show Beat + Chord Diagram",
                                       "Show Beat + Next Beat", "Show Beat + Scale"});
    // The scale item gets its own entries, so a choice there comes back as a path of two indices
    // instead of one.
    PopupMenu_DisplayMode[ScaleModeItem].Entries =
        RadioMenu({"Show Note Names", "Show Intervals", "Show Degrees"});
    PopupMenu_DisplayNom = RadioMenu({"No Names", "Names for Beat", "Names for All Notes"});
    PopupMenu_DisplayManche = RadioMenu({"Electric", "Acoustic", "Classic", "Basic"});

    BT_MoveLeft = MakeFretBoardButton(this, "<=", 0, 24);
    BT_MoveRight = MakeFretBoardButton(this, "=>", 24, 24);
    BT_DisplayMode = MakeMenuButton(this, 52, 150);
    BT_DisplayNom = MakeMenuButton(this, 204, 130);
    BT_DisplayManche = MakeMenuButton(this, 336, 70);
    BT_DisplaySens = MakeFretBoardButton(this, "<--->", 408, 40);
    BT_Scales = MakeFretBoardButton(this, "Scales", 452, 56);
    Lab_Survol = AddControl<TLabel>(this, "", 514, 2, 60, 15);
    BT_Aide = MakeHelpButton(this, 600, 1, FretBoardHelpTopic, FretBoardHelpTopic);
    Img = AddControl<TPaintBox>(this, "", 0, ImgTop, 0, 0);
    Img->SetCursor(crMainClick);

    BT_MoveLeft->OnClick = [this](TObject*) { BT_MoveLeftClick(); };
    BT_MoveRight->OnClick = [this](TObject*) { BT_MoveRightClick(); };
    BT_DisplaySens->OnClick = [this](TObject*) { BT_DisplaySensClick(); };
    BT_Scales->OnClick = [this](TObject*) { BT_ScalesClick(); };
    BT_DisplayMode->OnClick = [this](TObject*) {
        const TMenuPath path = OpenMenu(*BT_DisplayMode, PopupMenu_DisplayMode);
        // Two indices mean a scale label was chosen: path {4, 1} becomes tag 2, intervals. One
        // index is a plain mode, with the scale item itself ignored, and an empty path changes
        // nothing.
        if (path.size() == 2) {
            Mn_DisplayMode5Click(path[1] + 1);
        } else if (path.size() == 1 && path[0] != ScaleModeItem) {
            Mn_DisplayModeClick(path[0] + FirstModeTag);
        }
    };
    BT_DisplayNom->OnClick = [this](TObject*) {
        if (const TMenuPath path = OpenMenu(*BT_DisplayNom, PopupMenu_DisplayNom); !path.empty()) {
            Mn_DisplayNomClick(path[0] + FirstNameTag);
        }
    };
    BT_DisplayManche->OnClick = [this](TObject*) {
        if (const TMenuPath path = OpenMenu(*BT_DisplayManche, PopupMenu_DisplayManche); !path.empty()) {
            Mn_DisplayMancheClick(path[0] + FirstLookTag);
        }
    };
    Img->OnPaint = [this](TObject*) { Redraw(); };
    Img->OnMouseDown = [this](TObject*, TMouseButton button, TShiftState, int x, int y) {
        ImgMouseDown(button, x, y);
    };
    Img->OnMouseMove = [this](TObject*, TShiftState, int x, int y) { ImgMouseMove(x, y); };
    OnKeyDown = [this](TObject*, WORD& key, TShiftState shift) { FormKeyDown(key, shift); };
}

TMenuPath TFFretBoard::OpenMenu(const TControl& button, const std::vector<TMenuEntry>& menu)
{
    // The point (0, button height) is the button's lower left corner, so the menu drops down from
    // it.
    return PopupMenuAt(menu, button.ClientToScreen({0, button.Height()}));
}

bool TFFretBoard::IsShown() const
{
    // The parent's visibility decides, not the form's own; a form without a parent counts as
    // hidden.
    return Parent() && Parent()->Visible();
}

const cPiste& TFFretBoard::Track() const
{
    // Follows the score's cursor, so the result can change with each cursor move. CurrentScore and
    // its cursor cell must both exist.
    return *CurrentScore->CursorCell->Track;
}

bool TFFretBoard::Sharps() const
{
    // A key of 0 or above spells notes with sharps, a negative one with flats.
    return CurrentScore->CursorCell->Bar->Key >= 0;
}

bool TFFretBoard::BanjoFifthString(int string) const
{
    // The leading :: picks the global string number; without it the name would mean this method.
    return Track().Banjo5 && string == ::BanjoFifthString;
}

std::string TFFretBoard::NoteName(int pitch, bool sharps)
{
    return PitchClassName(pitch, sharps);
}

void TFFretBoard::ApplyLanguage()
{
    // Without this section the help hint stays as it is, but the fretboard texts below are still
    // tried.
    const PatchSection dialog("DLG_000");
    if (dialog.Found()) {
        BT_Aide->SetHint(dialog.Item(5));
    }
    const PatchSection texts("DLG400_FRETBOARD_000");
    if (!texts.Found()) {
        return;
    }
    BT_DisplayMode->SetHint(texts.Item(1));
    for (std::size_t i = 0; i < PopupMenu_DisplayMode.size(); ++i) {
        // The items follow one another in the section: 2..6 the five modes, 7..9 the scale labels,
        // 11..13 the names and 15..18 the looks. Adding a menu entry would run into the number of
        // the next hint.
        PopupMenu_DisplayMode[i].Caption = texts.Item(2 + int(i));
    }
    std::vector<TMenuEntry>& scaleModes = PopupMenu_DisplayMode[ScaleModeItem].Entries;
    for (std::size_t i = 0; i < scaleModes.size(); ++i) {
        scaleModes[i].Caption = texts.Item(7 + int(i));
    }
    BT_DisplayNom->SetHint(texts.Item(10));
    for (std::size_t i = 0; i < PopupMenu_DisplayNom.size(); ++i) {
        PopupMenu_DisplayNom[i].Caption = texts.Item(11 + int(i));
    }
    BT_DisplayManche->SetHint(texts.Item(14));
    for (std::size_t i = 0; i < PopupMenu_DisplayManche.size(); ++i) {
        PopupMenu_DisplayManche[i].Caption = texts.Item(15 + int(i));
    }
    BT_DisplaySens->SetHint(texts.Item(19));
    BT_Scales->SetHint(texts.Item(20));
    BT_Scales->SetCaption(texts.Item(21));
    BT_MoveLeft->SetHint(texts.Item(22));
    BT_MoveRight->SetHint(texts.Item(23));
    // Translated captions can need other widths, so the strip is laid out again once all of them
    // are set.
    FitStrip();
}

void TFFretBoard::FitStrip()
{
    // The last number of each entry is the gap the controls were created with: 52 + 150 + 2 gives
    // the names button's left of 204, and 452 + 56 + 6 gives the label's 514.
    PlaceViewStrip(
        BT_DisplayMode->Left(),
        {{BT_DisplayMode, ViewMenuButtonWidth(*BT_DisplayMode, PopupMenu_DisplayMode, 150), 2},
         {BT_DisplayNom, ViewMenuButtonWidth(*BT_DisplayNom, PopupMenu_DisplayNom, 130), 2},
         {BT_DisplayManche, ViewMenuButtonWidth(*BT_DisplayManche, PopupMenu_DisplayManche, 70), 2},
         {BT_DisplaySens, BT_DisplaySens->Width(), 4},
         {BT_Scales, BT_Scales->Width(), 6},
         {Lab_Survol, Lab_Survol->Width(), 0}});
}

// Restores the view from the configuration. Captions are translated first because the menu buttons
// copy theirs from the menu entries, and Orientation and Look are set before the neck is built
// because the building reads both.
void TFFretBoard::PrepareView()
{
    ApplyLanguage();
    Img->SetCursor(crMainClick);
    Orientation = InRange(Config->FretBoard_DisplaySens, 1, 2, 1);
    Look = InRange(Config->FretBoard_DisplayManche, 1, Neck::LookCount, 1);
    BT_DisplayManche->SetCaption(PopupMenu_DisplayManche[std::size_t(Look - FirstLookTag)].Caption);
    CheckOnly(PopupMenu_DisplayManche, Look - FirstLookTag);
    BuildNeckImage(Look);

    DisplayMode = InRange(Config->FretBoard_DisplayMode, 1, ScaleMode, 2);
    ScaleLabelMode = InRange(Config->FretBoard_DisplayGammeMode, 1, 3, 1);
    BT_DisplayMode->SetCaption(PopupMenu_DisplayMode[std::size_t(DisplayMode - FirstModeTag)].Caption);
    CheckOnly(PopupMenu_DisplayMode, DisplayMode - FirstModeTag);
    // Outside the scale mode -1 leaves the submenu without a check, though the label choice itself
    // is kept.
    CheckOnly(PopupMenu_DisplayMode[ScaleModeItem].Entries,
              DisplayMode == ScaleMode ? ScaleLabelMode - 1 : -1);

    NoteNameMode = InRange(Config->FretBoard_DisplayNom, 0, 2, 2);
    BT_DisplayNom->SetCaption(PopupMenu_DisplayNom[std::size_t(NoteNameMode - FirstNameTag)].Caption);
    CheckOnly(PopupMenu_DisplayNom, NoteNameMode - FirstNameTag);

    ClearMarks();
    // With no last position remembered, the first pointer move over the neck differs from it and
    // fills the label.
    HoverString = HoverFret = LastHoverString = LastHoverFret = NoMark;
    Lab_Survol->SetCaption("");
}

// Frets use NoMark for empty because 0 is the open string; the bar grid holds flags by fret, so
// there 0 means empty.
void TFFretBoard::ClearMarks()
{
    BeatFrets.fill(NoMark);
    NextFrets.fill(NoMark);
    DiagramFrets.fill(NoMark);
    for (auto& row : BarGrid) {
        row.fill(0);
    }
}

const TBitmap& TFFretBoard::NeckPicture(int strings, int look)
{
    // One slot for each pair of string count and look: with four strings as the fewest and four
    // looks, six strings in look 2 use slot 2 * 4 + 1 = 9. Arguments outside those ranges would
    // index a wrong slot.
    std::unique_ptr<TBitmap>& picture =
        NeckPictures[std::size_t((strings - Neck::FewestStrings) * Neck::LookCount + look - 1)];
    // A picture is painted at its first use and then kept, so the pointer BuildNeckImage stores in
    // Source stays good when other pictures are added.
    if (!picture) {
        picture = std::make_unique<TBitmap>();
        Neck::Paint(*picture, strings, look);
    }
    return *picture;
}

// Composes the backdrop in Img_Tmp and fits the paint box and the form to it. Geometry is taken
// for the same look as the picture, or marks would miss the frets. It draws nothing on screen;
// callers follow with Redraw.
void TFFretBoard::BuildNeckImage(int look)
{
    if (!IsShown()) {
        return;
    }
    // Tracks of fewer strings use the four-string neck, marked on their own strings only.
    const int strings = std::clamp(Track().StringCount, Neck::FewestStrings, Neck::MostStrings);
    Source = &NeckPicture(strings, look);
    MarkColour = clRed;
    NeckWidth = Source->Width();
    NeckHeight = Source->Height();
    Geometry = Neck::Geometry(look);
    Img->SetBounds(0, ImgTop, NeckWidth, NeckHeight);
    SetBounds(Left(), Top(), NeckWidth, ImgTop + NeckHeight);

    // The backdrop is a copy, so blanking the banjo's string below never touches the shared
    // picture in Source.
    if (Orientation == 1) {
        Img_Tmp.SetSize(NeckWidth, NeckHeight);
        Img_Tmp.Canvas().CopyRect(Rect(0, 0, NeckWidth, NeckHeight), Source->Canvas(),
                                  Rect(0, 0, NeckWidth, NeckHeight));
    } else {
        Img_Tmp.AssignMirrored(*Source);
    }
    if (Track().Banjo5) {
        PaintOutBanjoString();
    }
}

// Hides the part of the fifth string nearer the nut. For looks 1 to 3 the nut's piece beside that
// string is copied to column 207, where the string begins, and the columns before it are painted
// white; look 4 just has its larger block whitened.
void TFFretBoard::PaintOutBanjoString()
{
    // In the nut-left picture's columns; a mirrored picture takes the mirror image of each.
    const auto place = [this](TRect r) {
        // Left and right swap so that the rectangle stays in order: on a neck 700 wide, columns
        // 207..215 become 485..493.
        return Orientation == 1 ? r : TRect{NeckWidth - r.Right, r.Top, NeckWidth - r.Left, r.Bottom};
    };
    TCanvas& canvas = Img_Tmp.Canvas();
    TRect blank{0, SchematicBanjoTop, SchematicBanjoRight, BanjoStripBottom};
    if (Look != 4) {
        // The nut's strip goes through a picture of its own: a canvas does not copy onto itself.
        const int stripBottom = std::min(BanjoStripBottom + 1, NeckHeight);
        // The bottom was limited to the picture's height, so the copy reads no rows below a neck
        // that ends early.
        const TRect stripRect{0, 0, BanjoNutWidth, stripBottom - BanjoStripTop};
        TBitmap strip;
        strip.SetSize(stripRect.Right, stripRect.Bottom);
        strip.Canvas().CopyRect(stripRect, canvas, place({0, BanjoStripTop, BanjoNutWidth, stripBottom}));
        canvas.CopyRect(place({BanjoNutLeft, BanjoStripTop, BanjoNutLeft + BanjoNutWidth, stripBottom}),
                        strip.Canvas(), stripRect);
        // Stops at the new nut's left edge, so the strip just copied there survives.
        blank = {0, BanjoStripTop, BanjoNutLeft, BanjoStripBottom};
    }
    canvas.Pen().SetColor(clWhite);
    canvas.Pen().SetStyle(psSolid);
    canvas.Brush().SetColor(clWhite);
    canvas.Brush().SetStyle(bsSolid);
    canvas.Rectangle(place(blank));
}

// Fills the arrays the current display mode draws from. The cursor beat's own frets are collected
// in every mode, since Redraw always draws them on top.
void TFFretBoard::CollectBeatNotes()
{
    if (!IsShown() || Track().Drum) {
        return;
    }
    const cPartition& score = *CurrentScore;
    CollectStrings(*score.CursorBeat, BeatFrets);
    if (DisplayMode == 4) {
        // After the track's last beat there is no next beat to show.
        const TScorePosition next = cPartition::NextNotePosition(score.SaveCursor());
        // The next position is worked out from a saved cursor, so looking ahead does not move the
        // score's cursor.
        if (next.Beat) {
            CollectStrings(*next.Beat, NextFrets);
        } else {
            NextFrets.fill(NoMark);
        }
    } else if (DisplayMode == 2 && score.CursorCell != ShownCell) {
        CollectBar();
    } else if (DisplayMode == 3 && score.CursorBeat->Diagram()) {
        CollectDiagram(*score.CursorBeat);
    }
}

void TFFretBoard::CollectStrings(const cAccord& beat, TStringFrets& frets) const
{
    // Emptying first matters: strings without a note, and notes that are neither normal nor dead,
    // must end as NoMark rather than keep the last beat's fret.
    frets.fill(NoMark);
    for (int s = 1; s <= Track().StringCount; ++s) {
        if (const cNote* note = beat.Strings[std::size_t(s)]) {
            if (note->Kind == nkNormal) {
                frets[std::size_t(s)] = note->Fret;
            } else if (note->Kind == nkDead) {
                frets[std::size_t(s)] = DeadNote;
            }
        }
    }
}

void TFFretBoard::CollectDiagram(const cAccord& beat)
{
    DiagramFrets.fill(NoMark);
    for (int s = 1; s <= Track().StringCount; ++s) {
        // Diagram frets are taken as they stand, without the note kinds CollectStrings looks at.
        DiagramFrets[std::size_t(s)] = beat.Diagram()->Chord.Frets[std::size_t(s)];
    }
}

// Merges all beats of the bar into one grid of strings by frets, so a fret played several times is
// marked once.
void TFFretBoard::CollectBar()
{
    ShownCell = CurrentScore->CursorCell;
    for (auto& row : BarGrid) {
        row.fill(0);
    }
    const int strings = ShownCell->Track->StringCount;
    for (const cAccord* beat = ShownCell->FirstBeat; beat; beat = beat->Next) {
        for (int s = 1; s <= strings; ++s) {
            const cNote* note = beat->Strings[std::size_t(s)];
            if (!note) {
                continue;
            }
            auto& row = BarGrid[std::size_t(s)];
            // A fret past the neck's columns (a damaged file's) has nowhere to show.
            if (note->Kind == nkNormal && note->Fret < Neck::FretColumns) {
                // A negative fret goes to the open column, as it does in DrawMark.
                row[std::size_t(std::max(0, int(note->Fret)))] = 1;
            } else if (note->Kind == nkDead && row[0] == 0) {
                // A dead note shares column 0 with the open string and gives way to it in either
                // order: it is not written over an open note, and a later open note overwrites it.
                row[0] = DeadNote;
            }
        }
    }
}

void TFFretBoard::Redraw()
{
    // Source is null until a neck has been built, so a paint that comes earlier is ignored.
    if (!IsShown() || !Source) {
        return;
    }
    TCanvas& canvas = Img->Canvas();
    // Starts from the clean backdrop each time, which also wipes the marks of the last paint.
    canvas.CopyRect(Rect(0, 0, NeckWidth, NeckHeight), Img_Tmp.Canvas(), Rect(0, 0, NeckWidth, NeckHeight));
    if (Track().Capo > 0) {
        DrawCapo(Track().Capo, MarkColour);
    }
    switch (DisplayMode) {
    case 2:
        DrawBarMarks();
        break;
    case 3:
        DrawFrets(DiagramFrets, false);
        break;
    case 4:
        DrawFrets(NextFrets, false);
        break;
    case ScaleMode:
        DrawScaleMarks();
        break;
    default:
        break;
    }
    // The beat's filled marks come last, so they cover the hollow ones of the bar, diagram, next
    // beat or scale at the same place.
    DrawFrets(BeatFrets, true);
}

// Brings the view in line with the cursor's track: the neck first, as string count and banjo may
// differ, then the notes, then the paint.
void TFFretBoard::RefreshForTrack()
{
    if (!IsShown()) {
        return;
    }
    BuildNeckImage(Look);
    CollectBeatNotes();
    // CollectBeatNotes leaves the arrays alone on a drum track, so the marks of the track shown
    // before are emptied here.
    if (Track().Drum) {
        ClearMarks();
    }
    if (Scales) {
        Scales->ApplyScale(false);
    }
    Redraw();
}

// Strings count from 1: with the first at 10 and a spacing of 12, string 6 lies at 10 + 5 * 12 =
// 70.
int TFFretBoard::StringY(int string) const
{
    return Geometry.FirstStringY + (string - 1) * Geometry.StringSpacing;
}

// Gives the centre of a mark for a column counted from the neck's nut, so any capo must already be
// added.
int TFFretBoard::MarkX(int column, int string) const
{
    const auto& fretX = Geometry.FretX;
    int x = fretX[std::size_t(column)] + Geometry.XOffset;
    if (column == 0 && BanjoFifthString(string)) {
        // The open fifth string rises from its own nut, between the fifth and sixth frets.
        x = fretX[5] + RoundEven((fretX[6] - fretX[5]) / 2.0);
    }
    // Reverses the pixels 0..NeckWidth - 1: on a neck 700 wide, column 100 becomes 599.
    return Orientation == 2 ? NeckWidth - x - 1 : x;
}

void TFFretBoard::DrawCapo(int capo, TColor colour)
{
    if (capo >= Neck::FretColumns) {
        return;
    }
    // The special place of the banjo's open string applies to column 0 alone, and a capo is above
    // 0 here, so string 0 serves as a stand for all strings.
    const int x = MarkX(capo, 0);
    TCanvas& canvas = Img->Canvas();
    canvas.Pen().SetColor(colour);
    canvas.Pen().SetStyle(psSolid);
    canvas.Pen().SetWidth(1);
    canvas.Brush().SetColor(colour);
    canvas.Brush().SetStyle(bsSolid);
    canvas.RoundRect(x - 4, StringY(1) - 4, x + 5, StringY(Track().StringCount) + 5, 5, 5);
}

void TFFretBoard::DrawFrets(const TStringFrets& frets, bool filled)
{
    // The loop stops at the track's own string count, as a track with fewer strings is shown on a
    // wider neck.
    for (int s = 1; s <= Track().StringCount; ++s) {
        if (frets[std::size_t(s)] != NoMark) {
            DrawMark(frets[std::size_t(s)], s, MarkColour, filled, false, "");
        }
    }
}

void TFFretBoard::DrawBarMarks()
{
    for (int s = 1; s <= Track().StringCount; ++s) {
        for (int f = 0; f < Neck::FretColumns; ++f) {
            const int entry = BarGrid[std::size_t(s)][std::size_t(f)];
            if (entry != 0) {
                // A grid entry is a flag, not a fret, so the column gives the fret; a dead note
                // passes its own value to be labelled X.
                DrawMark(entry == DeadNote ? DeadNote : f, s, MarkColour, false, false, "");
            }
        }
    }
}

void TFFretBoard::DrawScaleMarks()
{
    const std::size_t count = std::min<std::size_t>(ScaleMarks.size(), MaxScaleMarks);
    for (std::size_t i = 0; i < count; ++i) {
        const TNoteGamme& mark = ScaleMarks[i];
        // A mark for a string the track lacks is skipped before its tuning could be looked up.
        if (mark.String < 1 || mark.String > Track().StringCount) {
            continue;
        }
        std::string text;
        // Label mode 1, or a degree outside 1..12, leaves the text empty, and DrawMark then puts
        // in the note name. These marks are unfilled, so their text shows only when names are on
        // for all notes.
        if (ScaleLabelMode == 2) {
            text = mark.Interval;
        } else if (ScaleLabelMode == 3 && mark.Degree >= 1 && mark.Degree <= 12) {
            text = RomanDegrees[mark.Degree - 1];
        }
        DrawMark(mark.Fret, mark.String, MarkColour, false, false, text);
    }
}

// Draws one mark, with its label if the name mode asks for it. The fret counts from the capo, as
// in the score; filled marks belong to the cursor's beat, hollow ones to the context.
void TFFretBoard::DrawMark(int fret, int string, TColor colour, bool filled, bool forceLabel,
                           const std::string& text)
{
    const cPiste& track = Track();
    // A negative fret other than a dead note's counts as the open string.
    int f = std::max(0, fret);
    // Fretted notes move up by the capo, fret 3 with capo 2 landing in column 5, while open
    // strings stay at column 0. HitTest undoes this.
    if (f > 0 && track.Capo > 0) {
        f += track.Capo;
    }
    // The signed frets of a file may lie past the neck's columns: such a mark has no place.
    if (f >= Neck::FretColumns) {
        return;
    }
    TCanvas& canvas = Img->Canvas();
    canvas.Pen().SetWidth(1);
    canvas.Pen().SetColor(colour);
    canvas.Pen().SetStyle(psSolid);
    canvas.Brush().SetColor(filled ? colour : clWhite);
    canvas.Brush().SetStyle(bsSolid);
    // With names on for all notes an unfilled mark is a white box without a coloured outline,
    // which keeps its label readable; otherwise it is an outline with the neck showing through.
    if (!filled && NoteNameMode == 2) {
        canvas.Pen().SetColor(clWhite);
    } else if (!filled) {
        canvas.Brush().SetStyle(bsClear);
    }
    SetScreenFont(canvas, MarkFont, MarkFontSize, 0, filled ? clWhite : colour);

    const int x = MarkX(f, string);
    const int y = StringY(string);
    const int halfSize = Geometry.MarkHalfSize;
    int halfWidth = halfSize;
    const bool labelled = NoteNameMode == 2 || (NoteNameMode == 1 && filled) || forceLabel;
    std::string label = text;
    if (labelled && label.empty()) {
        int pitch = track.Tuning[std::size_t(string)] + f;
        // Frets count from the neck's nut but the tuning holds the pitch of the shorter open
        // string, so the offset comes off: with an offset of 5, fret 7 sounds 2 semitones above
        // it.
        if (BanjoFifthString(string) && f > 0) {
            pitch -= BanjoFifthStringOffset;
        }
        // No capo was added to f for an open string, so it is added to the pitch: tuning 40 with
        // capo 2 is named as 42.
        if (track.Capo > 0 && f == 0) {
            pitch = track.Tuning[std::size_t(string)] + track.Capo;
        }
        label = fret == DeadNote ? "X" : NoteName(pitch, Sharps());
    }
    if (labelled) {
        // Towards the body the frets close up: a label takes a smaller size rather than a wider mark
        // that would run into the marks beside it and over the dots between them. One that is too
        // wide even at the least size widens its mark, whole. The mark holds the whole label, which
        // starts at its left edge, so that no mark drawn later covers part of a letter.
        const int room = Neck::LabelRoom(Geometry, f);
        if (canvas.TextWidth(label) / 2 > room) {
            canvas.Font().SetSize(LeastMarkFontSize);
        }
        // The width is measured again because the font may just have shrunk. A label 14 wide in a
        // mark of half size 5 gives a half width of 7.
        halfWidth = std::max(halfWidth, canvas.TextWidth(label) / 2);
    }
    canvas.RoundRect(x - halfWidth, y - halfSize, x + halfWidth + 1, y + halfSize + 1, 2, 2);
    if (labelled) {
        // A clear brush keeps the text's background from painting over the mark.
        canvas.Brush().SetStyle(bsClear);
        canvas.TextOut(x - canvas.TextWidth(label) / 2, y - RoundEven(canvas.TextHeight(label) / 2.0) + 1,
                       label);
    }
}

// Finds the string and the fret, counted from the capo, nearest to a point. Any point gives a hit:
// the nearest column and string are taken however far away they are.
TFFretBoard::THit TFFretBoard::HitTest(int x, int y) const
{
    // The pointer is turned into the nut-left picture's columns, where FretX is laid out: on a
    // neck 700 wide, x = 100 is compared as 102, or as 598 when mirrored.
    const int target = Orientation == 2 ? NeckWidth - x - 2 : x + 2;
    THit hit{1, 0};
    int nearest = std::abs(Geometry.FretX[0] + Geometry.XOffset - target);
    for (int f = 1; f < Neck::FretColumns; ++f) {
        const int distance = std::abs(Geometry.FretX[std::size_t(f)] + Geometry.XOffset - target);
        // Strictly nearer, so a point midway between two columns keeps the lower fret.
        if (distance < nearest) {
            nearest = distance;
            hit.Fret = f;
        }
    }
    nearest = 1000;
    for (int s = 1; s <= MaxStrings; ++s) {
        const int distance = std::abs(StringY(s) - y);
        if (distance < nearest) {
            nearest = distance;
            hit.String = s;
        }
    }
    const cPiste& track = Track();
    // The search ran over MaxStrings, so a click below the track's last string counts as that
    // string.
    hit.String = std::min(hit.String, track.StringCount);
    if (track.Capo > 0) {
        // With capo 2, column 5 is fret 3, and columns 0 to 2 all mean the open string.
        hit.Fret = hit.Fret > track.Capo ? hit.Fret - track.Capo : 0;
    }
    // The fifth string has no frets up to its own nut, so a press there is taken as the open
    // string.
    if (BanjoFifthString(hit.String) && hit.Fret <= BanjoFifthStringOffset) {
        hit.Fret = 0;
    }
    return hit;
}

// A press where the cursor's note already stands deletes it; any other place enters a note, with
// the mouse button passed on. Nothing is edited during playback or on a drum track.
void TFFretBoard::ImgMouseDown(TMouseButton button, int x, int y)
{
    if (Midi->Playing || Track().Drum) {
        return;
    }
    cPartition& score = *CurrentScore;
    const THit hit = HitTest(x, y);
    // The cursor goes to the pressed string first, since CursorNote is compared with the hit next.
    score.SetCursorString(hit.String);
    if (score.CursorNote->Kind != nkNone && score.CursorNote->Fret == hit.Fret) {
        score.DeleteNote(false);
        ShowViewEdit();
        return;
    }
    EnterViewNote(hit.Fret, button);
}

void TFFretBoard::ImgMouseMove(int x, int y)
{
    if (Midi->Playing || Track().Drum) {
        return;
    }
    const THit hit = HitTest(x, y);
    HoverString = hit.String;
    HoverFret = hit.Fret;
    // The caption is set only when string or fret changes, not for each pixel the pointer moves.
    if (HoverString == LastHoverString && HoverFret == LastHoverFret) {
        return;
    }
    LastHoverString = HoverString;
    LastHoverFret = HoverFret;
    const cPiste& track = Track();
    // HitTest took the capo off the fret, so it comes back here: tuning 40, capo 2 and fret 3
    // sound 45.
    int pitch = track.Capo + HoverFret + track.Tuning[std::size_t(HoverString)];
    if (BanjoFifthString(HoverString) && (HoverFret > 0 || track.Capo > 0)) {
        pitch -= BanjoFifthStringOffset;
    }
    Lab_Survol->SetCaption(NoteName(pitch, Sharps()));
}

// Serves the modes without a submenu. Notes are collected again before the paint because the mode
// decides which arrays are filled.
void TFFretBoard::Mn_DisplayModeClick(int tag)
{
    DisplayMode = tag;
    Config->FretBoard_DisplayMode = tag;
    BT_DisplayMode->SetCaption(PopupMenu_DisplayMode[std::size_t(tag - FirstModeTag)].Caption);
    CheckOnly(PopupMenu_DisplayMode, tag - FirstModeTag);
    CheckOnly(PopupMenu_DisplayMode[ScaleModeItem].Entries, -1);
    CollectBeatNotes();
    Redraw();
}

// The tag is the scale label, 1..3, and choosing one also switches to the scale mode. Nothing is
// collected, as the marks come from ScaleMarks and the beat's frets do not depend on the mode.
void TFFretBoard::Mn_DisplayMode5Click(int tag)
{
    DisplayMode = ScaleMode;
    ScaleLabelMode = tag;
    Config->FretBoard_DisplayMode = ScaleMode;
    Config->FretBoard_DisplayGammeMode = tag;
    BT_DisplayMode->SetCaption(PopupMenu_DisplayMode[ScaleModeItem].Caption);
    CheckOnly(PopupMenu_DisplayMode, ScaleModeItem);
    CheckOnly(PopupMenu_DisplayMode[ScaleModeItem].Entries, tag - 1);
    Redraw();
    // Scale marks come from the scales tool: without any, it opens to choose a scale.
    if (ScaleMarks.empty() && !(Scales && Scales->Visible())) {
        MainFormLink.ExecuteAction(TMainAction::Tools_Scales);
    }
}

void TFFretBoard::ShowScaleMode()
{
    // Enters the scale mode with the label choice in force, so it too can open the scales tool
    // when there are no marks.
    Mn_DisplayMode5Click(ScaleLabelMode);
}

void TFFretBoard::Mn_DisplayNomClick(int tag)
{
    NoteNameMode = tag;
    Config->FretBoard_DisplayNom = tag;
    BT_DisplayNom->SetCaption(PopupMenu_DisplayNom[std::size_t(tag - FirstNameTag)].Caption);
    CheckOnly(PopupMenu_DisplayNom, tag - FirstNameTag);
    // Names are decided while marks are drawn, so a repaint is enough.
    Redraw();
}

void TFFretBoard::Mn_DisplayMancheClick(int tag)
{
    // The member must change before the neck is built: PaintOutBanjoString reads Look, not
    // BuildNeckImage's argument.
    Look = tag;
    Config->FretBoard_DisplayManche = tag;
    BT_DisplayManche->SetCaption(PopupMenu_DisplayManche[std::size_t(tag - FirstLookTag)].Caption);
    CheckOnly(PopupMenu_DisplayManche, tag - FirstLookTag);
    BuildNeckImage(Look);
    Redraw();
}

void TFFretBoard::BT_DisplaySensClick()
{
    // The direction is part of the backdrop, so that is rebuilt too; marks and hits follow by
    // reading Orientation.
    Orientation = Orientation == 1 ? 2 : 1;
    Config->FretBoard_DisplaySens = Orientation;
    BuildNeckImage(Look);
    Redraw();
}

void TFFretBoard::BT_ScalesClick()
{
    MainFormLink.ExecuteAction(TMainAction::Tools_Scales);
}

void TFFretBoard::BT_MoveLeftClick()
{
    // Only the score's cursor is moved; the neck is not repainted from here.
    CurrentScore->MoveCursor(ctBeat, cwPrevious, 0);
}

void TFFretBoard::BT_MoveRightClick()
{
    CurrentScore->MoveCursor(ctBeat, cwNext, 0);
}

void TFFretBoard::FormKeyDown(WORD& key, TShiftState shift)
{
    // Every editing key works while the view has the focus.
    if (MainForm) {
        // The key is passed by reference, so what the main form does to it reaches the caller;
        // without a main form it stays as it came.
        MainForm->FormKeyDown(key, shift);
    }
}
