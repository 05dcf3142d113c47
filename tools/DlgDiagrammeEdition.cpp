// The chord editor's diagram, edited with the mouse, its base fret, barre boxes and fingers, its
// recognised names, and the grid of voicings found for the builder's chord.
#include "platform/ui/Menus.h"
#include "render/uDessinOutils.h"
#include "render/uDiagramme2.h"
#include "score/Variables.h"
#include "score/uPartition.h"
#include "score/uPiste.h"
#include "tools/DlgDiagramme.h"
#include "tools/uChordFingering.h"
#include "tools/uChordRecognition.h"
#include "tools/uVoicingSearch.h"

#include <algorithm>
#include <string>

namespace {

constexpr int NotPlayed = -1;

// Pen mode, brush style and colour are set here rather than assumed, so the fill does not depend
// on what the last drawing left on the canvas; with a clear brush it would paint nothing.
void PaintWhite(TImage& image)
{
    TCanvas& canvas = image.Picture().Canvas();
    canvas.Pen().SetMode(pmCopy);
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(clWhite);
    canvas.FillRect({0, 0, image.Picture().Width(), image.Picture().Height()});
    image.Invalidate();
}

// The undefined value is caught before FingerText sees it. UpdateFingerButtons compares the result
// with "-" to decide whether a string's button can be used, so "?" leaves the button enabled for
// the user to settle the finger.
std::string FingerCaption(uint8_t finger)
{
    return finger == ChordRecord::FingerUndefined ? "?" : FingerText(finger);
}

} // namespace

// For changes of shape: the fingering is looked up first because the drawing shows the fingers.
// Mn_Doigt_TClick goes straight to DrawEditorDiagram instead, since there the finger was picked by
// hand.
void TFDiagramme::LookupAndDraw()
{
    LookupFingering(CurrentChord, StringCount());
    DrawEditorDiagram();
}

// Brings the whole editor in line with CurrentChord: names, solution counter, highlight, diagram,
// finger buttons and scroll bar, and then plays the chord. A caller must have finished changing
// the chord and FingeringSolutionCount, as both are read here.
void TFDiagramme::DrawEditorDiagram()
{
    const StringPitches pitches = ChordPitches(CurrentChord, CursorTrack());
    Builder.Sharps = BT_Diese->Down();
    RecognizeChordNames(Builder, pitches);
    DifferentsNoms->ClearItems();
    // Candidates are numbered from 1 and list rows from 0, so candidate 1 lands on row 0;
    // DifferentsNomsClick adds the 1 back.
    for (int i = 1; i <= NameCandidateCount; ++i) {
        DifferentsNoms->AddItem(NameCandidates[std::size_t(i)].Name);
    }
    DifferentsNoms->SetItemIndex(-1);

    PaintWhite(*ImDiag);
    // Reads for instance "3/12" for the third of twelve voicings, and is blank once a hand edit
    // has set the count to 0.
    NbComb->SetCaption(FingeringSolutionCount > 0
                           ? std::to_string(SelectedSolution) + "/" + std::to_string(FingeringSolutionCount)
                           : "");
    if (FingeringSolutionCount > 0 && !Builder.Loading) {
        HighlightSolution();
    }
    // The copy keeps the numbering of the strings, so the entry for string s is still found at
    // index s.
    DrawDiagramPicture(std::vector<int>(pitches.begin(), pitches.end()));
    UpdateFingerButtons();
    // A position set by code is not a scroll by the user. While the flag is up ScrollFretChange
    // returns at once; without it a change event raised here would drop the voicings and switch to
    // free editing.
    SuppressFretScroll = true;
    ScrollFret->SetPosition(CurrentChord.BaseFret);
    SuppressFretScroll = false;
    PlayChord();
}

// Draws over what is there, so the caller must have painted the picture white. The pitches are
// indexed by string from 1, with NotPlayed for a silent one. The order matters: dots first, then
// barres over them, then the white finger numbers, which a later bar would cover.
void TFDiagramme::DrawDiagramPicture(const std::vector<int>& pitches)
{
    TCanvas& canvas = ImDiag->Picture().Canvas();
    const int strings = StringCount();
    const int left = Geometry.GridLeft(strings);
    const int right = left + (strings - 1) * Geometry.StringPitch();
    const int top = Geometry.GridTop();
    const int row = Geometry.RowPitch();
    const int base = CurrentChord.BaseFret;
    SetScreenFont(canvas, "MS Sans Serif", 8, fsBold, clBlack);
    canvas.Pen().SetColor(clBlack);
    canvas.Pen().SetWidth(1);
    // One line more than there are rows, to close the last one. LineTo leaves out its end point,
    // as in GDI, hence the extra pixel on the right.
    for (int line = 0; line <= DiagramFretRows; ++line) {
        canvas.MoveTo(left, top + line * row);
        canvas.LineTo(right + 1, top + line * row);
    }
    // The second line above the grid appears only when the window starts at fret 1, where the neck
    // begins.
    if (base == 1) {
        canvas.MoveTo(left, top - Geometry.Scale(5));
        canvas.LineTo(right + 1, top - Geometry.Scale(5));
    }
    const int dot = Geometry.Scale(7);
    for (int s = 1; s <= strings; ++s) {
        const int x = Geometry.StringX(s, strings);
        canvas.MoveTo(x, top);
        canvas.LineTo(x, top + DiagramFretRows * row);
        const int fret = CurrentChord.Frets[std::size_t(s)];
        const int above = top - Geometry.Scale(12);
        // A silent string gets a cross and an open one a circle, both above the grid. A fretted
        // one gets a dot in the middle of its row: with base 5, fret 7 is offset 2, so its centre
        // lies two and a half rows below the top. A fret outside the window draws nothing.
        if (fret == NotPlayed) {
            const int half = Geometry.Scale(3);
            canvas.MoveTo(x - half, above - half);
            canvas.LineTo(x + half + 1, above + half + 1);
            canvas.MoveTo(x + half, above - half);
            canvas.LineTo(x - half - 1, above + half + 1);
        } else if (fret == 0) {
            canvas.Brush().SetColor(clWhite);
            canvas.Ellipse(x - dot / 2 - 1, above - dot / 2 - 1, x + dot / 2 + 1, above + dot / 2 + 1);
        } else if (fret >= base && fret < base + DiagramFretRows) {
            const int y = top + (fret - base) * row + row / 2;
            canvas.Brush().SetColor(clBlack);
            canvas.Ellipse(x - dot, y - dot, x + dot + 1, y + dot + 1);
        }
    }
    // The boxes are about to be changed by code. CB_B1Click returns while this flag is up, so that
    // a half-updated set of boxes is not taken for the user's choice of barres.
    BarreBoxUpdate = true;
    for (int b = 1; b <= ChordRecord::MaxBarres; ++b) {
        BarreBoxes[std::size_t(b)]->SetChecked(false);
    }
    canvas.Brush().SetColor(clBlack);
    for (int b = 1; b <= CurrentChord.BarreCount; ++b) {
        const int offset = CurrentChord.BarreFret[std::size_t(b)] - base;
        // A stored barre may lie outside the five rows shown: it has no box and no bar then.
        if (offset < 0 || offset >= DiagramFretRows) {
            continue;
        }
        const int y = top + offset * row + row / 2;
        // The last string gives the left end of the bar and the first string the right end; both
        // ends are then widened by a dot's radius.
        const int from = Geometry.StringX(CurrentChord.BarreLastString[std::size_t(b)], strings);
        const int to = Geometry.StringX(CurrentChord.BarreFirstString[std::size_t(b)], strings);
        canvas.RoundRect(from - dot, y - dot / 2 - 1, to + dot + 1, y + dot / 2 + 2, dot, dot);
        // Boxes stand for rows of the window, not for barre numbers: with base 5, a barre at fret
        // 7 has offset 2 and ticks box 3.
        BarreBoxes[std::size_t(offset + 1)]->SetChecked(true);
    }
    BarreBoxUpdate = false;
    SetScreenFont(canvas, "MS Sans Serif", 6, fsBold, clWhite);
    // A clear brush keeps the text from painting a background over the dots. It stays clear for
    // the base fret and the note names too, and is made solid again at the end.
    canvas.Brush().SetStyle(bsClear);
    for (int s = 1; s <= strings; ++s) {
        const int fret = CurrentChord.Frets[std::size_t(s)];
        const uint8_t finger = CurrentChord.Fingers[std::size_t(s)];
        // Only strings with a dot in the window take a number. The limit of 4 also leaves out the
        // finger codes above it.
        if (fret >= base && fret < base + DiagramFretRows && fret > 0 && finger <= 4) {
            const std::string text = FingerText(finger);
            const int x = Geometry.StringX(s, strings) - canvas.TextWidth(text) / 2;
            const int y = top + (fret - base) * row + row / 2 - canvas.TextHeight(text) / 2;
            canvas.TextOut(x, y, text);
        }
    }
    SetScreenFont(canvas, "MS Sans Serif", 8, fsBold, clBlack);
    const std::string baseText = std::to_string(base);
    canvas.TextOut(left - Geometry.Scale(12) - canvas.TextWidth(baseText),
                   top + row / 2 - canvas.TextHeight(baseText) / 2, baseText);
    // A smaller face than the base fret's, so that names with a sign ("D#", "Eb") under neighbouring
    // strings keep clear of each other.
    SetScreenFont(canvas, "MS Sans Serif", 7, fsBold, clBlack);
    for (int s = 1; s <= strings; ++s) {
        const int pitch = pitches[std::size_t(s)];
        if (pitch != NotPlayed) {
            const std::string name = TChordBuilder::NoteName(pitch, CurrentChord.Sharps != 0);
            canvas.TextOut(Geometry.StringX(s, strings) - canvas.TextWidth(name) / 2,
                           top + DiagramFretRows * row + Geometry.Scale(4), name);
        }
    }
    canvas.Brush().SetStyle(bsSolid);
    ImDiag->Invalidate();
}

// Goes through all MaxStrings buttons, not just the strings in use, so that those left over from a
// track with more strings are hidden. A caption of "-" disables its button.
void TFDiagramme::UpdateFingerButtons()
{
    const int strings = StringCount();
    for (int s = 1; s <= MaxStrings; ++s) {
        TSpeedButton* button = FingerButtons[std::size_t(s)];
        const std::string caption = FingerCaption(CurrentChord.Fingers[std::size_t(s)]);
        button->SetCaption(caption);
        button->SetEnabled(caption != "-");
        button->SetVisible(s <= strings);
        button->SetLeft(ImDiag->Left() + Geometry.StringX(s, strings) - button->Width() / 2);
    }
    // The fingering can be shown only with a diagram, and only once it is complete.
    ShowDiagFingering->SetEnabled(AddDiag->Checked() && FingeringComplete());
}

// Turns the chord into a free diagram without losing its shape. Does nothing when the root is
// already the free one, so it can be called before each edit.
void TFDiagramme::SwitchToFreeEditing()
{
    if (Fondamentale->ItemIndex() == TChordBuilder::FreeDiagramRoot) {
        return;
    }
    SuppressFretScroll = true;
    ScrollFret->SetPosition(CurrentChord.BaseFret);
    SuppressFretScroll = false;
    // FondamentaleClick acts on the new root and may replace the chord, so the shape is saved
    // before and put back after. The saved copy still holds the old root, which is why the free
    // root is written a second time.
    const ChordRecord kept = CurrentChord;
    CurrentChord.Root = TChordBuilder::FreeDiagramRoot;
    Fondamentale->SetItemIndex(TChordBuilder::FreeDiagramRoot);
    FondamentaleClick();
    CurrentChord = kept;
    CurrentChord.Root = TChordBuilder::FreeDiagramRoot;
}

// Common end of a hand edit. The voicings no longer match the shape, so their count goes to 0
// before the redraw, which then shows no counter and no highlight, and their picture is wiped.
// Barres are worked out again with the manual flag false, unlike in CB_B1Click.
void TFDiagramme::DiagramEdited()
{
    FingeringSolutionCount = 0;
    const auto& f = CurrentChord.Frets;
    ComputeBarres(f[1], f[2], f[3], f[4], f[5], f[6], f[7], CurrentChord.BaseFret, false, CurrentChord);
    PaintWhite(*ImListeDiag);
    LookupAndDraw();
    ScrollSol->SetEnabled(false);
    SuppressFretScroll = true;
    ScrollFret->SetEnabled(true);
    ScrollFret->SetPosition(CurrentChord.BaseFret);
    SuppressFretScroll = false;
}

// Row 0 is the open string and row 1 the base fret: with base 5, row 3 gives fret 7. A cell that
// already holds the string's fret silences the string, so a second click undoes the first.
void TFDiagramme::EditCell(const TDiagramGeometry::Cell& cell)
{
    const int value = cell.Row == 0 ? 0 : CurrentChord.BaseFret + cell.Row - 1;
    int32_t& fret = CurrentChord.Frets[std::size_t(cell.String)];
    fret = fret == value ? NotPlayed : value;
    // Remembered even when the click silenced the string, so that ImDiagMouseMove does not toggle
    // the same cell again while the button is held.
    LastGridString = cell.String;
    LastGridFret = value;
    DiagramEdited();
}

void TFDiagramme::ImDiagMouseDown(TPoint point)
{
    const std::optional<TDiagramGeometry::Cell> cell = Geometry.CellAt(point, StringCount());
    if (!cell) {
        return;
    }
    // Set only for a press on a cell; a drag that starts elsewhere edits nothing.
    MouseHeld = true;
    // Must come before the edit, because DiagramEdited looks up and draws the chord as it stands.
    SwitchToFreeEditing();
    EditCell(*cell);
}

void TFDiagramme::ImDiagMouseMove(TPoint point)
{
    // The pointer is over the diagram, so a preview left open by one of the lists goes away.
    HidePreview();
    if (!MouseHeld) {
        return;
    }
    const std::optional<TDiagramGeometry::Cell> cell = Geometry.CellAt(point, StringCount());
    if (!cell) {
        return;
    }
    const int value = cell->Row == 0 ? 0 : CurrentChord.BaseFret + cell->Row - 1;
    // Moves arrive many times within one cell. Acting only on a change of string or fret keeps the
    // cell from flickering between set and silent.
    if (cell->String != LastGridString || value != LastGridFret) {
        EditCell(*cell);
    }
}

void TFDiagramme::ImDiagMouseUp()
{
    MouseHeld = false;
    LastGridString = LastGridFret = -1;
}

// Slides the whole shape along the neck by the change in base fret. From base 3 to 5 the shift is
// 2 and fret 4 becomes 6, so the dots keep their rows; open and silent strings stay as they are.
void TFDiagramme::ScrollFretChange()
{
    if (SuppressFretScroll) {
        return;
    }
    FingeringSolutionCount = 0;
    SwitchToFreeEditing();
    const int oldBaseFret = CurrentChord.BaseFret;
    CurrentChord.BaseFret = ScrollFret->Position();
    const int shift = CurrentChord.BaseFret - oldBaseFret;
    for (int s = 1; s <= MaxStrings; ++s) {
        int32_t& fret = CurrentChord.Frets[std::size_t(s)];
        if (fret > 0) {
            // A stored fret below its window would fall off the neck: the string goes silent instead.
            fret = fret + shift >= 1 ? fret + shift : NotPlayed;
        }
    }
    // Barres move by the same shift and are packed in place. The write index never passes the read
    // index, so no entry is lost before it is read. With a shift of -4, barres at frets 4 and 8
    // leave one at fret 4, in slot 1. The upper limit is what a byte can hold.
    int kept = 0;
    for (int b = 1; b <= CurrentChord.BarreCount; ++b) {
        const int fret = CurrentChord.BarreFret[std::size_t(b)] + shift;
        if (fret >= 1 && fret <= 255) {
            ++kept;
            CurrentChord.BarreFret[std::size_t(kept)] = uint8_t(fret);
            CurrentChord.BarreFirstString[std::size_t(kept)] = CurrentChord.BarreFirstString[std::size_t(b)];
            CurrentChord.BarreLastString[std::size_t(kept)] = CurrentChord.BarreLastString[std::size_t(b)];
        }
    }
    CurrentChord.BarreCount = uint8_t(kept);
    PaintWhite(*ImListeDiag);
    LookupAndDraw();
}

void TFDiagramme::CB_B1Click()
{
    if (BarreBoxUpdate) {
        return;
    }
    // The boxes are read as a whole into ManualBarres before ComputeBarres is called with its
    // manual flag set.
    for (int b = 1; b <= ChordRecord::MaxBarres; ++b) {
        ManualBarres[std::size_t(b)] = BarreBoxes[std::size_t(b)]->Checked();
    }
    const auto& f = CurrentChord.Frets;
    ComputeBarres(f[1], f[2], f[3], f[4], f[5], f[6], f[7], CurrentChord.BaseFret, true, CurrentChord);
    LookupAndDraw();
}

// Draws the voicings found and, unless the builder is loading a chord, takes the selected one as
// the current chord. While loading, the chord being loaded is left untouched and nothing is looked
// up or played.
void TFDiagramme::ShowSolutions()
{
    // The white fill wipes the old frame. A number kept here would make HighlightSolution draw
    // that frame again instead of erasing it.
    HighlightedSolution = 0;
    PaintWhite(*ImListeDiag);
    TCanvas& canvas = ImListeDiag->Picture().Canvas();
    const int strings = StringCount();
    for (int i = 0; i < FingeringSolutionCount; ++i) {
        const TPoint cell = Geometry.SolutionCell(i);
        // Cells count from 0 and voicings from 1.
        DrawChordDiagram(FingeringSolutions[std::size_t(i + 1)], canvas, cell.X, strings, clBlack, true,
                         false, cell.Y);
    }
    ImListeDiag->Invalidate();
    if (FingeringSolutionCount == 0) {
        ScrollSol->SetParams(1, 1, 1);
        ScrollSol->SetEnabled(false);
        if (!Builder.Loading) {
            ResetCurrentChordDiagram();
        }
    } else if (!Builder.Loading) {
        CurrentChord = FingeringSolutions[std::size_t(SelectedSolution)];
        // The voicing overwrites the whole chord, so the choice of sharps is taken from the button
        // again.
        CurrentChord.Sharps = BT_Diese->Down() ? 1 : 0;
        ScrollSol->SetParams(1, 1, FingeringSolutionCount);
        ScrollSol->SetEnabled(true);
    }
    TControlScrollBar& bar = ScrollBoxSol->VertScrollBar();
    bar.SetRange(Geometry.SolutionScrollRange(FingeringSolutionCount, ScrollBoxSol->ClientRect().Height()));
    bar.SetPosition(0);
    if (!Builder.Loading) {
        LookupAndDraw();
    }
}

void TFDiagramme::HighlightSolution()
{
    if (SelectedSolution == 0) {
        return;
    }
    TCanvas& canvas = ImListeDiag->Picture().Canvas();
    const int strings = StringCount();
    canvas.Pen().SetColor(Yellow);
    // Drawing the same frame twice in this mode restores the pixels beneath, so the old frame is
    // removed without redrawing the voicings. That holds only while HighlightedSolution names the
    // frame really on the picture.
    canvas.Pen().SetMode(pmNotXor);
    canvas.Brush().SetStyle(bsClear);
    if (HighlightedSolution != 0) {
        canvas.Rectangle(Geometry.HighlightFrame(HighlightedSolution, strings));
    }
    canvas.Rectangle(Geometry.HighlightFrame(SelectedSolution, strings));
    HighlightedSolution = SelectedSolution;
    // Later drawing on this canvas expects a plain black pen and a solid brush.
    canvas.Pen().SetColor(clBlack);
    canvas.Pen().SetMode(pmCopy);
    canvas.Brush().SetStyle(bsSolid);
    ImListeDiag->Invalidate();
    TControlScrollBar& bar = ScrollBoxSol->VertScrollBar();
    bar.SetPosition(Geometry.ScrollToShow(SelectedSolution, bar.Position()));
}

void TFDiagramme::PickSolution(TPoint point)
{
    const int index = Geometry.SolutionAt(point);
    // The picture can be clicked beyond the last voicing, where no cell is filled.
    if (index > FingeringSolutionCount) {
        return;
    }
    ScrollSol->SetEnabled(true);
    // Position, lowest and highest value. ScrollSolChange then reads the position back, so a click
    // and a scroll take the same path.
    ScrollSol->SetParams(index, 1, FingeringSolutionCount);
    ScrollSolChange();
}

void TFDiagramme::ImListeDiagMouseDown(TPoint point)
{
    MouseHeld = true;
    PickSolution(point);
}

void TFDiagramme::ImListeDiagMouseMove(TPoint point)
{
    if (MouseHeld) {
        PickSolution(point);
    }
}

void TFDiagramme::ImListeDiagMouseUp()
{
    MouseHeld = false;
}

void TFDiagramme::ScrollSolChange()
{
    const int position = ScrollSol->Position();
    // The bar's range is set before the table is shown: a position beyond it names no voicing yet.
    if (position < 1 || position > FingeringSolutionCount) {
        return;
    }
    SelectedSolution = position;
    CurrentChord = FingeringSolutions[std::size_t(position)];
    CurrentChord.Sharps = BT_Diese->Down() ? 1 : 0;
    LookupAndDraw();
}

void TFDiagramme::FingerButtonClick(int string)
{
    FingerString = string;
    const TSpeedButton* button = FingerButtons[std::size_t(string)];
    std::vector<TMenuEntry> entries;
    // The order is the meaning: the row chosen, 0 to 4, is passed on as the finger number, with
    // the thumb as 0.
    for (const char* caption : {"T", "1", "2", "3", "4"}) {
        TMenuEntry entry;
        entry.Caption = caption;
        entries.push_back(entry);
    }
    const TMenuPath chosen = PopupMenuAt(entries, button->ClientToScreen({0, button->Height()}));
    // An empty path means that the menu was closed without a choice.
    if (!chosen.empty()) {
        Mn_Doigt_TClick(chosen.front());
    }
}

void TFDiagramme::Mn_Doigt_TClick(int finger)
{
    SetStringFinger(CurrentChord, FingerString, finger, StringCount());
    DrawEditorDiagram();
}

void TFDiagramme::DifferentsNomsClick()
{
    const int item = DifferentsNoms->ItemIndex();
    // Nothing selected gives -1, which must not reach the table.
    if (NameCandidateCount == 0 || item < 0 || item >= NameCandidateCount) {
        return;
    }
    ::ApplyNameCandidate(NameCandidates[std::size_t(item + 1)], CurrentChord);
    ShowChordInBuilder(true);
}
