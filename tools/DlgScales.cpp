/*
 * Shows a scale on a chosen root as a diagram of notes, intervals and steps, marks it on the
 * fretboard and keyboard views, plays it, and searches a range of bars for scales that fit. Scales
 * are read from a data file into Gammes, whose order matches the rows of the scale list. A choice
 * in either list runs through ApplyScale, which needs a chosen scale and draws before it marks,
 * because drawing fills in the interval labels the fretboard uses. The finder counts pitch
 * classes, ranks the scales by notes outside them, and a click on a result selects its root and
 * scale.
 */
#include "tools/DlgScales.h"

#include "dialogs/uBoutonsRadio.h"
#include "dialogs/uDialogueValide.h"
#include "midi/uCanauxMidi.h"
#include "midi/uMidi.h"
#include "platform/os/Paths.h"
#include "platform/ui/IniFiles.h"
#include "render/uDessinOutils.h"
#include "score/Variables.h"
#include "score/uAccord.h"
#include "score/uHourglass.h"
#include "score/uMesure.h"
#include "score/uMesurePiste.h"
#include "score/uNote.h"
#include "score/uNoteNames.h"
#include "score/uPartition.h"
#include "score/uPiste.h"
#include "shell/DlgMyMsg.h"
#include "shell/uConfig.h"
#include "shell/uTraduction.h"
#include "tools/uFretBoard.h"
#include "tools/uKeyBoard.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr int ScalesFormWidth = 600;
constexpr int ScalesHelpTopic = 1205;
// The finder button's arrows: open the finder part, fold it.
constexpr const char* FinderOpenSuffix = "   >>";
constexpr const char* FinderFoldSuffix = "   <<";
// Room below the finder's progress bar, as on its left.
constexpr int BottomMargin = 8;

// The diagram: the twelve semitones 27 pixels apart, centred on the picture.
constexpr int ImageWidth = 327;
constexpr int ImageHeight = 49;
constexpr int Step = 27;
// Twelve semitones have eleven gaps, 297 pixels in all, which leaves 15 on either side of the
// picture.
constexpr int ScaleSpan = 11 * Step;
// The axis broken on either side of a step's label: on a half step, whose arrowheads stand 19 pixels
// apart, the "½" keeps a blank between it and each of them rather than sit on the axis against them.
constexpr int StepLabelClearance = 5;
constexpr TColor Silver = 0xC0C0C0;
// Colours are stored as blue, green, red from the highest byte down, so this is pure blue.
constexpr TColor Blue = 0xFF0000;
constexpr const char* HalfTone = "\xc2\xbd"; // ½

// The views mark the neck up to this fret above the capo.
constexpr int LastFret = 30;
// The keyboard view's keys.
constexpr int LowestKey = 12;
constexpr int HighestKey = 95;
// A scale sounds from the C below middle C.
constexpr int ScaleOctave = 48;
// More misses than this and a scale does not fit.
constexpr int Tolerance = 5;

// The interval of a semitone distance spelled with a letter distance (1 the root's letter, 2 the
// next ...); a letter of 0 takes any spelling.
struct TIntervalName
{
    int Semitones;
    int Letters;
    const char* Label;
};
// The same distance has several names depending on the spelling: 3 semitones over two letters are
// "2+", over three letters "3m". The first matching entry wins.
constexpr TIntervalName IntervalNames[] = {
    {0, 1, "T"},  {0, 2, "2-"},  {1, 0, "2m"},  {2, 2, "2M"},  {2, 3, "3-"}, {3, 2, "2+"},
    {3, 3, "3m"}, {4, 3, "3M"},  {4, 4, "4-"},  {5, 3, "3+"},  {5, 4, "4"},  {6, 4, "4+"},
    {6, 5, "5-"}, {7, 5, "5"},   {7, 6, "6-"},  {8, 5, "5+"},  {8, 6, "6m"}, {9, 6, "6M"},
    {9, 7, "7-"}, {10, 6, "6+"}, {10, 7, "7m"}, {11, 0, "7M"},
};

// A spelling the table does not hold, such as 2 semitones on the same letter, gives an empty
// label.
std::string IntervalLabel(int semitones, int letters)
{
    for (const TIntervalName& name : IntervalNames) {
        if (name.Semitones == semitones && (name.Letters == 0 || name.Letters == letters)) {
            return name.Label;
        }
    }
    return "";
}

std::string Trimmed(const std::string& text)
{
    // The unsigned parameter matters: isspace is undefined for negative values, which bytes above
    // 127 become where char is signed.
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    const auto first = std::find_if_not(text.begin(), text.end(), blank);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), blank).base();
    // In a text of blanks only, first is at the end and last at the beginning; the comparison
    // turns that into an empty string instead of an invalid range.
    return first < last ? std::string(first, last) : std::string();
}

// The positions of a line of the file. The file is the user's to edit, so what a scale cannot hold is
// left out rather than trusted: pieces that are no integer, values outside 1..12 and repeats; the
// first 12 that remain count.
std::vector<int> ParsePositions(const std::string& text)
{
    std::vector<int> positions;
    std::size_t start = 0;
    // "1, 3,x,3,13,5" gives 1, 3, 5. The order of the file is kept. A missing comma is clamped to
    // the end of the text, so the last piece is read too, and start then passes the size and ends
    // the loop.
    while (start <= text.size() && int(positions.size()) < TFScales::MaxPositions) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        int value = 0;
        if (ReadWholeNumber(Trimmed(text.substr(start, comma - start)), value) && value >= 1 &&
            value <= TFScales::MaxPositions &&
            std::find(positions.begin(), positions.end(), value) == positions.end()) {
            positions.push_back(value);
        }
        start = comma + 1;
    }
    return positions;
}

// Ignores case and looks anywhere in the name, so "Chromatic" and "Dorian mode" both count.
// FindScales leaves such scales out.
bool IsModeOrChromatic(const std::string& name)
{
    std::string upper = name;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    return upper.find("MODE") != std::string::npos || upper.find("CHROMA") != std::string::npos;
}

void StrokeFrom(TCanvas& canvas, int x, int y, int dx, int dy)
{
    canvas.MoveTo(x, y);
    canvas.LineTo(x + dx, y + dy);
}

} // namespace

// Writes a distance in whole tones: 1 gives "½", 2 gives "1", 3 gives "1½". The whole part is left
// out when it is zero.
std::string StepText(int semitones)
{
    std::string text = semitones / 2 != 0 ? std::to_string(semitones / 2) : "";
    if (semitones % 2 != 0) {
        text += HalfTone;
    }
    return text;
}

// Counts how often each pitch class is played in the bars first to last. False means that the
// track ends before the first bar; true promises only that the range begins inside the track, as
// the bars may hold no notes.
bool CountPitchClasses(const cPiste& track, int first, int last, std::array<int, 12>& counts)
{
    counts.fill(0);
    const cMesurePiste* cell = track.FirstCell;
    // Bars count from 1, so first - 1 cells are skipped; a value of 1 or less starts at the
    // beginning.
    for (int skip = 1; skip < first && cell; ++skip) {
        cell = cell->NextInTrack;
    }
    if (!cell) {
        return false;
    }
    for (; cell && cell->Bar->Number <= last; cell = cell->NextInTrack) {
        for (const cAccord* beat = cell->FirstBeat; beat; beat = beat->Next) {
            for (const cNote* note = beat->FirstNote; note; note = note->Next) {
                // Other kinds of note are not counted.
                if (note->Kind == nkNormal) {
                    // The sounding pitch is the open string plus capo plus fret, reduced to its
                    // class: 40 + 2 + 3 is 45, and 45 % 12 is 9, an A.
                    ++counts[std::size_t((track.Tuning[note->String] + track.Capo + note->Fret) % 12)];
                }
            }
        }
    }
    return true;
}

// Tries each scale on all twelve roots and returns those with at most Tolerance misses, fewest
// first. A note counts as often as it is played, so one foreign note played six times already
// rules a scale out.
std::vector<TScaleFinder> FindScales(const std::vector<TGamme>& scales, const std::array<int, 12>& counts,
                                     const std::function<void(int root, int scale)>& progress)
{
    std::vector<TScaleFinder> found;
    for (int root = 0; root < 12; ++root) {
        for (std::size_t k = 0; k < scales.size(); ++k) {
            const TGamme& scale = scales[k];
            // Skipped before the progress call as well, so progress does not report these. A scale
            // holding all twelve pitch classes could never have a miss.
            if (IsModeOrChromatic(scale.Name)) {
                continue;
            }
            // Every note outside the scale is a miss.
            std::array<bool, 12> inScale{};
            for (const int position : scale.Positions) {
                // Position 1 is the root. On root 7, a G, position 5 gives (5 + 7 - 1) % 12 = 11,
                // a B.
                inScale[std::size_t((position + root - 1) % 12)] = true;
            }
            int misses = 0;
            for (std::size_t pitchClass = 0; pitchClass < 12; ++pitchClass) {
                if (!inScale[pitchClass]) {
                    misses += counts[pitchClass];
                }
            }
            if (misses <= Tolerance && int(found.size()) < TFScales::MaxResults) {
                // The scale number counts from 1; List_ScaleFinderClick takes the 1 off to get the
                // list row.
                found.push_back({root, scale.Name, int(k) + 1, misses});
            }
            if (progress) {
                progress(root, int(k) + 1);
            }
        }
    }
    // Stable, so that equal results keep the order of the search.
    std::stable_sort(found.begin(), found.end(),
                     [](const TScaleFinder& a, const TScaleFinder& b) { return a.Misses < b.Misses; });
    return found;
}

// Builds the controls, then fills them in an order that matters: the root is selected and the
// scales are loaded before BT_ScaleFinderClick, which folds the finder and thereby gives the form
// its height, passed as 0 at first. That call reads the bar count, so CurrentScore must be set
// before the form is created.
TFScales::TFScales(TComponent* AOwner) : TForm(AOwner)
{
    ShapeDialog(this, "Scales", ScalesFormWidth, 0);
    ListTonique = AddControl<TListBox>(this, "", 8, 8, 50, 170);
    ListGamme = AddControl<TListBox>(this, "", 62, 8, 200, 170);
    for (TListBox* list : {ListTonique, ListGamme}) {
        list->OnClick = [this](TObject*) { ApplyScale(true); };
    }
    for (int pitch = 0; pitch < 12; ++pitch) {
        ListTonique->AddItem(PitchClassName(pitch, true));
    }

    BoutonSon = AddControl<TSpeedButton>(this, "\xe2\x99\xaa", 270, 8, 26, 26);
    BoutonSon->SetHint("Listen");
    BoutonSon->SetGroupIndex(1);
    // A group of one button that may be up makes it a switch that stays down until clicked again.
    BoutonSon->SetAllowAllUp(true);
    BoutonSon->OnClick = [this](TObject*) { BoutonSonClick(); };
    Img = AddControl<TImage>(this, "", 266, 44, ImageWidth, ImageHeight);
    Img->Picture().SetSize(ImageWidth, ImageHeight);
    // One button for each possible degree, named Dg01 to Dg12 and hidden until DescribeScale shows
    // those the scale uses.
    for (int degree = 1; degree <= MaxPositions; ++degree) {
        std::string name = "Dg00";
        name[2] = char('0' + degree / 10);
        name[3] = char('0' + degree % 10);
        auto* button = AddControl<TSpeedButton>(this, "", 266 + (degree - 1) * Step, 100, Step, 22);
        button->SetName(name);
        button->SetTag(degree);
        button->SetVisible(false);
        // Reacts to the press, not the click, so the note sounds as soon as the button goes down.
        button->OnMouseDown = [this, degree](TObject*, TMouseButton, TShiftState, int, int) {
            PlayScale(degree);
        };
        DegreeButtons[std::size_t(degree)] = button;
    }
    BT_Aide = MakeHelpButton(this, ScalesFormWidth - 24, 8, HelpContext(), ScalesHelpTopic);

    BT_ScaleFinder = AddControl<TSpeedButton>(this, "Scale Finder   >>", 266, 150, 140, 25);
    BT_ScaleFinder->SetGroupIndex(2);
    BT_ScaleFinder->SetAllowAllUp(true);
    BT_ScaleFinder->OnClick = [this](TObject*) { BT_ScaleFinderClick(); };
    BT_Close = AddControl<TButton>(this, "&Close", ScalesFormWidth - 83, 150, 75, 25);
    BT_Close->SetModalResult(mrCancel);
    BT_Close->SetCancel(true);

    Sep_ScaleFinder = AddControl<TBevel>(this, "", 8, 186, ScalesFormWidth - 16, 2);
    Sep_ScaleFinder->SetShape(bsTopLine);
    Lab_From = AddControl<TLabel>(this, "Analyse from Bar:", 8, 200, 120, 15);
    Ed_RechFrom = AddControl<TEdit>(this, "", 130, 196, 50, 21);
    Lab_To = AddControl<TLabel>(this, "to", 188, 200, 24, 15);
    Ed_RechTo = AddControl<TEdit>(this, "", 214, 196, 50, 21);
    BT_Analyse = AddControl<TButton>(this, "Find!", 276, 194, 75, 25);
    BT_Analyse->OnClick = [this](TObject*) { BT_AnalyseClick(); };
    List_ScaleFinder = AddControl<TListBox>(this, "", 8, 226, ScalesFormWidth - 16, 160);
    List_ScaleFinder->OnClick = [this](TObject*) { List_ScaleFinderClick(); };
    ProgressBar1 = AddControl<TProgressBar>(this, "", 8, 392, ScalesFormWidth - 16, 16);

    OnActivate = [this](TObject*) { FormActivate(); };
    OnClose = [this](TObject*, TCloseAction&) { FormClose(); };

    ApplyLanguage();
    ListTonique->SetItemIndex(0);
    LoadScales();
    BT_ScaleFinder->SetDown(false);
    BT_ScaleFinderClick();
}

TFScales::~TFScales()
{
    // Clears the global pointer only if it refers to this form, so that a newer one is not lost.
    if (Scales == this) {
        Scales = nullptr;
    }
}

// Replaces captions and hints where the language has the section; otherwise those set by the
// constructor stay.
void TFScales::ApplyLanguage()
{
    const PatchSection dialog("DLG_000");
    if (dialog.Found()) {
        BT_Aide->SetHint(dialog.Item(5));
        BT_Close->SetCaption(dialog.Item(7));
    }
    const PatchSection scales("DLG400_SCALES_000");
    if (scales.Found()) {
        SetCaption(scales.Item(1));
        BoutonSon->SetHint(scales.Item(2));
        FinderName = scales.Item(3);
        ShowFinderCaption();
        Lab_From->SetCaption(scales.Item(4));
        Lab_To->SetCaption(scales.Item(5));
        BT_Analyse->SetCaption(scales.Item(6));
        AddAccelerators({BT_Close, BT_Analyse});
    }
}

// Reads the scales again, adding to the list and to Gammes in step, because ChosenScale uses the
// list row as an index into Gammes.
void TFScales::LoadScales()
{
    const int chosen = ListGamme->ItemIndex();
    ListGamme->ClearItems();
    Gammes.clear();
    const TMemIniFile file(ProgramFolder() + "data/Scales.dat");
    // Without a section for the current language the general one is used.
    const std::string section = file.SectionExists(CurrentLanguage) ? CurrentLanguage : "Scales";
    TStringList lines;
    file.ReadSectionValues(section, lines);
    for (int i = 0; i < lines.Count() && int(Gammes.size()) < MaxScales; ++i) {
        const std::string& line = lines[i];
        // Headings and comments.
        if (line.empty() || line[0] == '(') {
            continue;
        }
        // A line without an equals sign becomes a scale by that name with no positions.
        const std::size_t equals = line.find('=');
        TGamme scale;
        scale.Name = line.substr(0, equals);
        scale.Positions = ParsePositions(equals == std::string::npos ? "" : line.substr(equals + 1));
        // One label per position, as PushMarks indexes both alike; DrawScaleDiagram replaces the
        // dashes.
        scale.Labels.assign(scale.Positions.size(), "-");
        ListGamme->AddItem(scale.Name);
        Gammes.push_back(std::move(scale));
    }
    // The selection is kept by row, and dropped when the new list is too short for it.
    ListGamme->SetItemIndex(chosen < ListGamme->ItemCount() ? chosen : -1);
}

// Renames the roots with flats when the key of the first bar is negative, with sharps otherwise.
// The row is the pitch class, so restoring it keeps the same root under its new name.
void TFScales::SetRootNames()
{
    const bool flats = CurrentScore->FirstBar->Key < 0;
    const int chosen = ListTonique->ItemIndex();
    ListTonique->ClearItems();
    for (int pitch = 0; pitch < 12; ++pitch) {
        ListTonique->AddItem(PitchClassName(pitch, !flats));
    }
    ListTonique->SetItemIndex(chosen);
}

// Null when nothing is selected. DescribeScale, DrawScaleDiagram and PushMarks dereference the
// result untested, which is why ApplyScale checks it first.
TGamme* TFScales::ChosenScale()
{
    const int index = ListGamme->ItemIndex();
    return index >= 0 && index < int(Gammes.size()) ? &Gammes[std::size_t(index)] : nullptr;
}

int TFScales::Root() const
{
    // With no root selected the first row, C, is used, so the result can index the list.
    return std::max(ListTonique->ItemIndex(), 0);
}

// Positions count from 1, hence the - 1: on root 9, an A, position 4 gives (4 + 9 - 1) % 12 = 0, a
// C.
int TFScales::PitchClass(int position) const
{
    return (position + Root() - 1) % 12;
}

// Shows the chosen scale everywhere. The diagram must be drawn before the marks are sent, since
// drawing works out the interval labels PushMarks copies to the fretboard. The scale is heard only
// if asked for and the sound button is down.
void TFScales::ApplyScale(bool listen)
{
    if (!ChosenScale()) {
        return;
    }
    DescribeScale();
    DrawScaleDiagram();
    PushMarks();
    if (listen && BoutonSon->Down()) {
        PlayScale(0);
    }
}

void TFScales::DescribeScale()
{
    const TGamme& scale = *ChosenScale();
    // Runs over all the buttons, so that those left from a longer scale are hidden.
    for (int i = 1; i <= MaxPositions; ++i) {
        TSpeedButton* button = DegreeButtons[std::size_t(i)];
        const bool used = i <= int(scale.Positions.size());
        button->SetVisible(used);
        if (used) {
            button->SetCaption(ListTonique->Items(PitchClass(scale.Positions[std::size_t(i - 1)])));
        }
    }
}

// Draws the axis with a line per semitone, then for each position its note name above, its
// interval below and the step to the next between them. It also stores the interval labels in the
// scale.
void TFScales::DrawScaleDiagram()
{
    TGamme& scale = *ChosenScale();
    TBitmap& picture = Img->Picture();
    TCanvas& canvas = picture.Canvas();
    const int width = picture.Width();
    const int height = picture.Height();
    const int left = RoundEven(double(width - ScaleSpan) / 2);
    const int mid = RoundEven(double(height) / 2);

    canvas.Brush().SetColor(clWhite);
    canvas.FillRect({0, 0, width, height});
    canvas.Pen().SetColor(Silver);
    for (int k = 0; k < 12; ++k) {
        StrokeFrom(canvas, left + Step * k, mid + 35, 0, -70);
    }
    canvas.Pen().SetColor(clBlack);
    StrokeFrom(canvas, left, mid, ScaleSpan, 0);

    const std::vector<int>& positions = scale.Positions;
    const std::string rootName = ListTonique->Items(Root());
    const int lastX = positions.empty() ? left : (positions.back() - 1) * Step + left;
    for (std::size_t j = 0; j < positions.size(); ++j) {
        const int x = (positions[j] - 1) * Step + left;
        const std::string name = ListTonique->Items(PitchClass(positions[j]));
        SetScreenFont(canvas, "MS Sans Serif", 8, fsBold, clBlack);
        canvas.TextOut(x - canvas.TextWidth(name) / 2, mid - canvas.TextHeight(name) - 6, name);

        // The distance in letters, counting the root's own as 1 and ignoring the sign after the
        // letter. From G to B it is 'B' - 'G' + 1 = -4, and adding 7 gives 3; with 4 semitones
        // that is "3M". One addition is enough, as names begin with A to G.
        int letters = name[0] - rootName[0] + 1;
        if (letters <= 0) {
            letters += 7;
        }
        scale.Labels[j] = IntervalLabel(positions[j] - 1, letters);
        SetScreenFont(canvas, "MS Sans Serif", 8, 0, clBlack);
        canvas.TextOut(x - canvas.TextWidth(scale.Labels[j]) / 2, mid + 7, scale.Labels[j]);

        canvas.Pen().SetColor(clBlack);
        for (const int dy : {-4, 4}) {
            // Each arrowhead points at its note from the side of a neighbour, so the last position
            // has none on its right and the left end of the axis none on its left.
            if (x != lastX) {
                StrokeFrom(canvas, x, mid, 4, dy);
            }
            if (x != left) {
                StrokeFrom(canvas, x, mid, -4, dy);
            }
        }

        if (j + 1 == positions.size()) {
            continue;
        }
        const std::string stepText = StepText(positions[j + 1] - positions[j]);
        SetScreenFont(canvas, "Arial", 8, 0, Blue);
        // Midway between the two notes: positions 1 and 3 give (3 + 1 - 2) * 27 / 2 = 27 pixels
        // from the left end, which is where the semitone between them lies.
        const int xm = RoundEven(double(positions[j + 1] + positions[j] - 2) * Step / 2) + left;
        const int half = canvas.TextWidth(stepText) / 2;
        canvas.Pen().SetColor(clWhite);
        // The white stroke cuts the axis before the text goes on it; drawn the other way round it
        // would run through the label.
        StrokeFrom(canvas, xm - half - StepLabelClearance, mid, 2 * (half + StepLabelClearance), 0);
        canvas.TextOut(xm - half, mid - canvas.TextHeight(stepText) / 2, stepText);
    }
    Img->Invalidate();
}

// Hands the scale to whichever of the two views exists, replacing its earlier marks. A drum track
// returns before that, so the views keep what they show.
void TFScales::PushMarks()
{
    const cPiste& track = *CurrentScore->CursorCell->Track;
    if (track.Drum) {
        return;
    }
    const TGamme& scale = *ChosenScale();
    // Calls mark with the index, from 0, of the degree whose pitch class matches; pitches outside
    // the scale call nothing.
    const auto degreesOf = [&](int pitch, auto&& mark) {
        for (std::size_t j = 0; j < scale.Positions.size(); ++j) {
            if (PitchClass(scale.Positions[j]) == pitch % 12) {
                mark(int(j));
            }
        }
    };
    if (FretBoard) {
        FretBoard->ScaleMarks.clear();
        for (int string = 1; string <= track.StringCount; ++string) {
            // Frets count from the capo, which is added back for the pitch. With a capo of 2 the
            // frets 0 to 28 are looked at.
            for (int fret = 0; fret <= LastFret - track.Capo; ++fret) {
                degreesOf(track.Tuning[std::size_t(string)] + track.Capo + fret, [&](int j) {
                    // Strings and degrees are numbered from 1, the labels from 0.
                    FretBoard->ScaleMarks.push_back({string, fret, j + 1, scale.Labels[std::size_t(j)]});
                });
            }
        }
        FretBoard->Redraw();
    }
    if (KeyBoard) {
        KeyBoard->ScaleNotes.clear();
        for (int key = LowestKey; key <= HighestKey; ++key) {
            // The keyboard takes just the key, without degree or interval.
            degreesOf(key, [&](int) { KeyBoard->ScaleNotes.push_back(key); });
        }
        KeyBoard->Redraw();
    }
}

// An index of 0 plays the whole scale, any other the single degree of that number, as the degree
// buttons ask for. An index beyond the scale plays nothing.
void TFScales::PlayScale(int index)
{
    const TGamme* scale = ChosenScale();
    if (!scale || index > int(scale->Positions.size())) {
        return;
    }
    std::vector<int> notes;
    for (std::size_t j = 0; j < scale->Positions.size(); ++j) {
        if (index == 0 || index == int(j) + 1) {
            // Not reduced to twelve, so the scale keeps rising from its root: on root 7, position
            // 1 is 55 and position 8 is 62.
            notes.push_back(scale->Positions[j] + Root() - 1 + ScaleOctave);
        }
    }
    Midi->PlayScale(CurrentScore, notes);
}

void TFScales::FormActivate()
{
    // Comes first because the captions and the diagram take their note names from this list.
    SetRootNames();
    if (FretBoard) {
        FretBoard->ShowScaleMode();
    }
    if (KeyBoard) {
        KeyBoard->ShowScaleMode();
    }
    // Must be set before ApplyScale, which reads the button to decide whether the scale sounds.
    BoutonSon->SetDown(Config->EcouterGamme);
    ApplyScale(true);
}

// Keeps the sound switch for the next activation and folds the finder, which also clears its
// results.
void TFScales::FormClose()
{
    Config->EcouterGamme = BoutonSon->Down();
    BT_ScaleFinder->SetDown(false);
    BT_ScaleFinderClick();
}

// Releasing the button stops the playback; pressing it plays the chosen scale, if there is one.
void TFScales::BoutonSonClick()
{
    if (!BoutonSon->Down()) {
        Midi->StopPlayback();
    } else if (ChosenScale()) {
        PlayScale(0);
    }
}

// Resets the finder to the whole score and fits the form's height to the button's state. The
// constructor and FormClose set the button themselves and then call this to bring the form in
// line.
void TFScales::BT_ScaleFinderClick()
{
    List_ScaleFinder->ClearItems();
    Found.clear();
    Ed_RechFrom->SetText("1");
    Ed_RechTo->SetText(std::to_string(CurrentScore->BarCount));
    if (BT_ScaleFinder->Down()) {
        // One step for each scale on each root, matching the positions BT_AnalyseClick sets.
        ProgressBar1->SetRange(0, int(Gammes.size()) * 12);
        ProgressBar1->SetPosition(0);
        SetHeight(ProgressBar1->Top() + ProgressBar1->Height() + BottomMargin);
    } else {
        SetHeight(Sep_ScaleFinder->Top() - 2);
    }
    ShowFinderCaption();
}

void TFScales::ShowFinderCaption()
{
    BT_ScaleFinder->SetCaption(FinderName + (BT_ScaleFinder->Down() ? FinderFoldSuffix : FinderOpenSuffix));
}

void TFScales::BT_AnalyseClick()
{
    int from = 0;
    int to = 0;
    // Both fields are checked before anything is cleared; the first that is no whole number gets
    // the focus and the earlier results stay.
    for (auto [edit, value] : {std::pair{Ed_RechFrom, &from}, std::pair{Ed_RechTo, &to}}) {
        if (!ReadWholeNumber(Trimmed(edit->Text()), *value)) {
            ShowInvalidInputMessage();
            edit->SetFocus();
            return;
        }
    }
    const THourglass hourglass;
    List_ScaleFinder->ClearItems();
    Found.clear();
    std::array<int, 12> counts{};
    // A range that begins after the track's last bar holds nothing to analyse: no scale is offered.
    if (CountPitchClasses(*CurrentScore->CursorCell->Track, from, to, counts)) {
        const int scaleCount = int(Gammes.size());
        Found = FindScales(Gammes, counts, [&](int root, int scale) {
            // Runs up to the range's end: with 40 scales, root 11 and scale 40 give 11 * 40 + 40 =
            // 480, which is 12 * 40.
            ProgressBar1->SetPosition(root * scaleCount + scale);
        });
    }
    for (const TScaleFinder& result : Found) {
        // Rows follow the order of Found, so a row is also the index of its result. The number in
        // brackets is the count of misses.
        List_ScaleFinder->AddItem(ListTonique->Items(result.Root) + " - " + result.Name + " [" +
                                  std::to_string(result.Misses) + "]");
    }
    ProgressBar1->SetPosition(ProgressBar1->Min());
}

void TFScales::List_ScaleFinderClick()
{
    const int index = List_ScaleFinder->ItemIndex();
    if (index < 0 || index >= int(Found.size())) {
        return;
    }
    const TScaleFinder& result = Found[std::size_t(index)];
    // Roots are stored as pitch classes, which are the rows of the root list. Both selections are
    // set before ApplyScale reads them.
    ListTonique->SetItemIndex(result.Root);
    ListGamme->SetItemIndex(result.Scale - 1);
    ApplyScale(true);
}
