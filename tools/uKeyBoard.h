#pragma once

#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "toolbars/TB97Ctls.h"

#include <array>
#include <string>
#include <vector>

class cAccord;
class cMesurePiste;
class cPiste;

// The piano keyboard view docked in the main window: 84 keys (MIDI notes 12 to 95) with the pitches of
// the beat under the cursor, and optionally those of its bar, of the next beat or of the scale chosen in
// the scales tool. A click on a key enters or deletes a note at the cursor.
class TFKeyBoard : public TForm
{
public:
    static constexpr int MaxNotes = 1000;
    static constexpr int LowestNote = 12;
    static constexpr int HighestNote = 95;
    // Seven octave pictures side by side, neighbours sharing one column.
    static constexpr int OctaveWidth = 84;
    static constexpr int KeyboardWidth = 7 * (OctaveWidth + 1) - 7 + 1;
    static constexpr int KeyboardHeight = 54;
    static constexpr int ImgTop = 19;

    // One item of the display-mode menu: its mode (the Tag), caption and check.
    struct TModeItem
    {
        int Tag;
        std::string Caption;
        bool Checked = false;
    };

    explicit TFKeyBoard(TComponent* AOwner);

    TPanel* Panel_Img;
    TPaintBox* Img;
    TToolbarButton97* BT_MoveLeft;
    TToolbarButton97* BT_MoveRight;
    // A drop-down button: its click opens the menu of the display modes just below it.
    TToolbarButton97* BT_DisplayMode;
    TToolbarButton97* BT_Scales;
    TLabel* Lab_Survol;
    TImage* BT_Aide;
    // Mn_DisplayMode1, Mn_DisplayMode2, Mn_DisplayMode4 and Mn_DisplayMode5, in menu order.
    std::array<TModeItem, 4> ModeItems;

    // The prepared keyboard that every redraw starts from, one octave's picture, and that octave's key
    // mask: black where the black keys are.
    TBitmap Img_Tmp;
    TBitmap Img_M1;
    TBitmap Img_M1_BICO;

    // The cell whose notes the bar marks show; a relayout forgets it so that the next update collects
    // the bar again.
    cMesurePiste* ShownCell = nullptr;
    // The scale's notes, written by the scales tool, which then redraws.
    std::vector<int> ScaleNotes;

    // Whether the view's toolbar shows; hidden, the view collects and draws nothing.
    bool IsShown() const;
    void PrepareView();
    void CollectBeatNotes();
    void Redraw();
    // Shows the scale marks (as the menu item of that mode does).
    void ShowScaleMode();

    void ApplyLanguage();
    // Lays the strip above the keys out again, its menu button wide enough for its captions.
    void FitStrip();
    void BuildKeyboardImage();
    // The note of the key at that point of the picture; -1 off the keyboard.
    int HitTest(int x, int y) const;
    // Where a note's mark sits: the centre of its key.
    static TPoint KeyCentre(int note);
    void DrawKeyMark(int note, TColor colour, bool filled);

    void ImgMouseDown(TMouseButton button, int x, int y);
    void ImgMouseMove(int x, int y);
    // A choice in the display-mode menu, by the item's Tag.
    void Mn_DisplayModeClick(int tag);
    void BT_DisplayModeClick();

    int DisplayMode() const { return displayMode; }
    const std::vector<int>& BeatNotes() const { return beatNotes; }
    const std::vector<int>& NextBeatNotes() const { return nextBeatNotes; }
    const std::vector<int>& BarNotes() const { return barNotes; }

private:
    void DrawKeyMarks(const std::vector<int>& notes, bool filled);
    void CollectNotes(const cAccord& beat, std::vector<int>& notes) const;
    void CollectBar();
    TModeItem& ModeItem(int tag);
    // Deletes the sounding note of the cursor beat that the key plays, if any; true when it did.
    bool DeleteSoundingNote(const cPiste& track, int note);
    void EnterNote(const cPiste& track, int note, TMouseButton button);

    std::vector<int> beatNotes;
    std::vector<int> nextBeatNotes;
    std::vector<int> barNotes;
    int lastHoverNote = -1;
    int displayMode = 2;
    TColor markColour = clRed;
};

// The docked view; nil until the main window creates it.
inline TFKeyBoard* KeyBoard = nullptr;
