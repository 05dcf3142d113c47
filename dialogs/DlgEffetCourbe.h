#pragma once

#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "score/uEffets_Note.h"
#include "widgets/RzLstBox.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A ready-made curve: its type, its button's caption and its points as (position, sign), the value of
// a point being its sign times the amplitude chosen in the value list.
struct TCurveModel
{
    uint8_t Type;
    const char* Caption;
    std::vector<std::pair<int, int>> Points;
};

// What sets the bend editor and the tremolo-bar editor apart.
struct TCurveKind
{
    const char* Caption;
    const char* TypeCaption;
    // The value list from the largest amplitude down, one Step apart.
    std::vector<std::string> Values;
    int Step;
    // Whether values go below 0, mirrored under the zero line.
    bool Signed;
    // What a position without a point holds: below every value a point can take.
    int EmptyValue;
    int BoxHeight;
    int HelpTopic;
    // Whether the preview sounds every normal note of the beat rather than the cursor's note.
    bool WholeBeat;
    std::vector<TCurveModel> Models;
};

// The curve editor that the bend and tremolo-bar dialogs share: a curve on a grid of 61 positions
// across the sounding of the note, chosen from models scaled by an amplitude and edited point by point
// with the mouse, that the preview plays through the MIDI engine.
class TFEffetCourbe : public TForm
{
public:
    static constexpr int PositionCount = 61;
    static constexpr int LastPosition = PositionCount - 1;
    // Pixels of the drawing box where position 0 meets value 0. The layout is in pixels at 96 per
    // inch, the toolkit's own unit, so the design's pixels are the screen's.
    static constexpr int OriginX = 10;
    static constexpr int OriginY = 130;

    TLabel* Label_Type;
    std::vector<TSpeedButton*> Models; // in the order of the kind's models
    TRzListBox* ValueList;
    TLabel* Label_Click;
    TPanel* Panel_Dessin;
    TPaintBox* PaintBox_Dessin;
    TImage* Image1;
    TShape* Shape1;
    TImage* Image2;
    TLabel* LibNoteDuration;
    TButton* BT_clear;
    TButton* BT_Play;
    TButton* BT_OK;
    TButton* BT_Annuler;
    TImage* BT_Aide;

    // The curve under edit: a value, or EmptyValue where there is no point, and the vibrato level 0..3
    // of the segment that starts there.
    std::array<int, PositionCount> CurveValues{};
    std::array<int, PositionCount> CurveVibrato{};
    uint8_t CurveType = cvNone;
    int CurveAmplitude = 0;
    const int EmptyValue;
    // Shown when the port keeps the wheel within one tone and the curve goes further.
    std::string RangeWarning;

    void ClearPoints();
    // The curve as a score holds it: its type, amplitude and points in position order.
    std::unique_ptr<cEffet_Bend> BuildCurve() const;

    // The handlers of the model buttons and of the value list, of Clear and Play, and of the mouse in
    // the drawing box.
    void ModelClick();
    void BT_clearClick();
    void BT_PlayClick();
    void PaintBox_DessinMouseDown(TMouseButton button, int x, int y);
    // Draws the grid and the curve into the off-screen picture, then onto the box.
    void DrawCurve();
    const TBitmap& OffScreen() const { return offScreen; }

    // Pixels of a position and of a value in the drawing box.
    static int PositionX(int position);
    int ValueY(int value) const;

protected:
    TFEffetCourbe(TComponent* AOwner, const TCurveKind& kind);

    // The texts shared by both editors; the own section gives the window caption and Label_Type.
    void TranslateShared(const std::string& ownSection, int captionItem, int typeItem);

private:
    const TCurveKind& kind;
    TBitmap offScreen;

    void FormActivate();
    void DrawGrid(TCanvas& canvas) const;
    void DrawSegments(TCanvas& canvas) const;
    // Anything above the marker is a point, so a bend value below 0 from a file is none.
    bool HasPoint(int position) const { return CurveValues[std::size_t(position)] > EmptyValue; }
};
