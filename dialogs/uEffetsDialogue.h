#pragma once

#include "dialogs/uDialogueValide.h"
#include "dialogs/uSpinEdit.h"

#include <initializer_list>
#include <string>

// What the effect dialogs share: the pictures of note values beside their options, the listen
// toggle, and the fret edit of the grace-note and trill dialogs.

// An option without caption at (left, top) of the group box, with the picture of a note value
// beside it: a note with `flags` flags (0 a quarter .. 5 a hundred-and-twenty-eighth). A click on
// the picture checks the option, which then acts as if it had been clicked itself.
TImage* PlaceNoteValueOption(TWinControl* box, TRadioButton* option, int flags, int left, int top);

// The picture of a note value, 16 x 32 pixels on a ground left out where it is shown: a note with
// `flags` flags (0 a quarter .. 5 a hundred-and-twenty-eighth).
void DrawNoteValue(TBitmap& picture, int flags);

// Group boxes show their captions with a blank on each side, also once translated.
void PadCaptions(std::initializer_list<TControl*> boxes);

// The picture of a dynamic ("ppp" .. "fff") drawn into a flat button's glyph.
void DrawDynamicGlyph(TSpeedButton* button, const std::string& dynamic);

// The listen toggle: a flat button of its own group that may be raised, down while the dialog
// sounds the cursor beat after each change.
TSpeedButton* MakeListenButton(TWinControl* parent, int left, int top);

// On close: keeps the listen toggle's state in its setting and, while it is down, tells the main
// window's effect command that the dialog has sounded the beat already.
void RememberListening(const TSpeedButton* listen, bool& setting);

// A dialog with a fret edit: NbFrets on the group box GBNote, with spin buttons that stay within
// 0..24 whatever the track (only OK checks the track's fret count, so that a longer neck can still
// take a typed fret), a period or duration group GBDuration, OK, Cancel and help.
class TFretEffectForm : public TOkCancelForm
{
public:
    TGroupBox* GBNote;
    TEdit* NbFrets;
    TSpeedButton* BT_FretUp;
    TSpeedButton* BT_FretDown;
    TTimer* Timer5;
    TGroupBox* GBDuration;
    TImage* BT_Aide;
    TSpinEdit FretSpin;

    // The highest fret OK accepts: the cursor track's fret count, set by the opener.
    int FretCount = 24;

    // The number in NbFrets; false unless it is one from 0 to FretCount.
    bool ReadFret(int& fret) const;
    // Refuses an empty fret or one above FretCount, the edit selected for typing anew.
    bool ValidateInput() override;

protected:
    // The fret edit goes at (fretLeft, fretTop) of GBNote; the form is width x height.
    TFretEffectForm(TComponent* AOwner, const char* caption, int width, int height, int fretLeft, int fretTop,
                    int helpTopic);

    TEdit* FirstEdit() const override { return NbFrets; }
};
