/*
 * Builds one mixer row and keeps its controls and one shared set of track values in step. Values
 * written from outside pass through SetValues to ShowValue, which brings port, channels,
 * instrument and levels into range before or while showing them. The user's clicks and changes
 * arrive through handlers that carry the column, update the values where needed and leave through
 * ReportAction. Controls and separators stand in arrays indexed by column, filled in the
 * constructor, and the other methods rely on those entries. Changes to visibility or column width
 * end in Layout, which also sets the border right of which a click selects the track.
 */
#include "midi/FS_Mix1Piste.h"

#include "midi/FS_Common.h"
#include "midi/FS_Jauge.h"
#include "midi/FS_MixCheckBox.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StringList.h"
#include "toolbars/TB2Item.h"

#include <algorithm>
#include <string>

namespace {

constexpr int StripWidth = 500;
// Wider than the strip's starting 500 pixels, so the shading still reaches across a row that is
// made wider.
constexpr int BackgroundWidth = 2000;
constexpr int ToggleSize = 12;
constexpr int SeparatorWidth = 2;
constexpr int InstrumentWideWidth = 140;
constexpr int InstrumentNarrowWidth = 27;
// The instrument held under the right button steps down on the label's lower half.
constexpr int InstrumentUpperHalf = 8;

// Both ends belong to the range, as std::clamp takes them.
struct TNumberRange
{
    int Least;
    int Most;
};

// The ranges of the port, the channels and the instrument; the gauges keep the levels in range.
TNumberRange RangeOf(TMixList column)
{
    switch (column) {
    case mPort:
        return {1, 4};
    case mChannel:
    case mChannelE:
        return {1, 16};
    default:
        return {0, 127};
    }
}

TMixCheckBoxType ToggleStyle(TMixList column)
{
    return column == mView ? mctView : column == mSolo ? mctSolo : mctMute;
}

// Returns a reference into the values, so a toggle's handler can assign through it. A column other
// than view or solo ends at Mute, so callers pass just the three toggles.
uint8_t& ToggleValue(TFS_MixTable_Values_UnePiste& values, TMixList column)
{
    return column == mView ? values.View : column == mSolo ? values.Solo : values.Mute;
}

} // namespace

TFS_Mix1Piste::TFS_Mix1Piste(TComponent* AOwner)
    : TPanel(AOwner), visibleMix(AllMixColumns), extendedViewJauges(AllJauges)
{
    SetBounds(0, 0, StripWidth, StripHeight);
    SetCaption("");
    values.NumPiste = 1;
    values.NomPiste = "Trk 1";

    // Created before the labels so that it lies behind them. While the row is selected this image
    // covers the panel's free area and receives the clicks there, so it passes them on as the
    // panel's own MouseDown does; both start at 0, 0, so x means the same in each.
    auto* background = new TImage(this);
    background->SetParent(this);
    background->SetBounds(0, 0, BackgroundWidth, StripHeight);
    background->SetVisible(false);
    background->OnMouseDown = [this](TObject*, TMouseButton b, TShiftState, int x, int y) {
        ColumnMouseDown(mMixLine, b, x, y, *this);
    };
    // DrawBackground finds the image through this entry, so it must be stored first.
    controls[mMixLine] = background;
    DrawBackground();

    // The Tags follow the order of creation.
    int tag = 0;
    // Numbers the controls from 1: the track number gets 1, the toggles 2 to 4, name to instrument
    // 5 to 9, and the gauges go on from 10. Creating a control in another place shifts the Tags
    // after it.
    const auto tagged = [&tag](TControl* control) {
        control->SetTag(++tag);
        return control;
    };
    controls[mNumPiste] = tagged(CreateLabel(mNumPiste, true, 29, taCenter));
    separators[mNumPiste] = CreateSeparator();
    for (TMixList column : {mView, mSolo, mMute}) {
        auto* toggle = new TFS_MixCheckBox(this);
        toggle->SetParent(this);
        toggle->SetBounds(0, 4, ToggleSize, ToggleSize);
        toggle->SetStyle(ToggleStyle(column));
        toggle->SetChecked(ToggleValue(values, column));
        // Attached after SetChecked, which would otherwise call it at once.
        toggle->OnChange = [this, column, toggle](TObject*) {
            ToggleValue(values, column) = toggle->Checked();
            ReportAction(column, maNouvelleValeur, toggle->Checked() ? 1 : 0);
        };
        controls[column] = tagged(toggle);
    }
    // The three toggles share this one separator, so mView, mSolo and mMute have no entry of their
    // own.
    separators[mSoloMute] = CreateSeparator();
    for (TMixList column : {mNomPiste, mPort, mChannel, mChannelE, mInstrument}) {
        const bool name = column == mNomPiste;
        const int width = name ? largeurNomPiste : column == mInstrument ? InstrumentWideWidth : 21;
        controls[column] = tagged(
            CreateLabel(column, name, width, name || column == mInstrument ? taLeftJustify : taCenter));
        separators[column] = CreateSeparator();
    }
    controls[mNomPiste]->OnDblClick = [this](TObject*) { ReportAction(mNomPiste, maDblClic, 0); };
    for (int c = FirstLevelColumn; c <= LastLevelColumn; ++c) {
        const TMixList column = TMixList(c);
        auto* gauge = new TFS_Jauge(this);
        gauge->SetParent(this);
        gauge->SetTop(1);
        // Pan shows -8..8 about the centre.
        if (column == mPan)
            gauge->SetMinValue(-24);
        gauge->SetPosition(*values.Number(column));
        // The row keeps the gauge's raw position, not the number shown: a centred pan is stored
        // and reported as 24, while the gauge shows (24 - 24) / 3 = 0.
        gauge->OnChange = [this, column, gauge](TObject*) {
            *values.Number(column) = gauge->Position();
            ReportAction(column, maNouvelleValeur, gauge->Position());
        };
        controls[column] = tagged(gauge);
        separators[column] = CreateSeparator();
    }
    // Needs every control in place, since it writes to each column. SetVisibleMix then ends in the
    // first Layout.
    SetValues(values, mMixLine);
    SetVisibleMix(visibleMix);
}

TRzLabel* TFS_Mix1Piste::CreateLabel(TMixList column, bool bold, int width, TAlignment alignment)
{
    auto* label = new TRzLabel(this);
    label->SetParent(this);
    label->SetAutoSize(false);
    // An ampersand in a track or instrument name is shown as it is instead of underlining the next
    // letter.
    label->SetShowAccelChar(false);
    label->SetBorderWidth(0);
    label->SetBounds(0, 1, width, 18);
    label->SetAlignment(alignment);
    label->SetCaption(" ");
    label->SetLayout(tlCenter);
    label->SetTextStyle(tsNormal);
    // Lets the shaded background of a selected row show through the text.
    label->SetTransparent(true);
    label->Font().SetName("MS Sans Serif");
    label->Font().SetSize(8);
    label->Font().SetStyle(bold ? TFontStyles(fsBold) : TFontStyles(0));
    // The position is relative to the label, so the label goes along for turning it into screen
    // coordinates when a menu opens.
    label->OnMouseDown = [this, column, label](TObject*, TMouseButton b, TShiftState, int x, int y) {
        ColumnMouseDown(column, b, x, y, *label);
    };
    label->OnMouseMove = [this, column](TObject*, TShiftState, int, int y) { ColumnMouseMove(column, y); };
    label->OnMouseUp = [this, column](TObject*, TMouseButton, TShiftState, int, int) {
        ColumnMouseUp(column);
    };
    return label;
}

TBevel* TFS_Mix1Piste::CreateSeparator()
{
    auto* bevel = new TBevel(this);
    bevel->SetParent(this);
    bevel->SetShape(bsLeftLine);
    bevel->SetBounds(0, 1, SeparatorWidth, 19);
    return bevel;
}

void TFS_Mix1Piste::DrawBackground()
{
    auto* background = static_cast<TImage*>(controls[mMixLine]);
    TBitmap& picture = background->Picture();
    picture.SetSize(BackgroundWidth, StripHeight);
    TCanvas& canvas = picture.Canvas();
    const TColor face = ColorToRGB(clBtnFace);
    for (int i = 0; i <= StripHeight; ++i) {
        canvas.Pen().SetColor(ScaleColor(face, HighlightedRowShade(i)));
        canvas.MoveTo(0, i);
        canvas.LineTo(BackgroundWidth, i);
    }
    background->Invalidate();
}

// Hidden controls keep their old place; the closing Layout moves just the shown ones together.
// Entries without a control or separator, such as the control at mSoloMute, are skipped.
void TFS_Mix1Piste::SetVisibleMix(TVisibleMix value)
{
    visibleMix = value;
    const auto shown = [value](TMixList column) { return (value & MixBit(column)) != 0; };
    for (int c = mNumPiste; c <= mTremolo; ++c) {
        const TMixList column = TMixList(c);
        // The solo and mute toggles go together.
        const bool visible = shown(column == mSolo || column == mMute ? mSoloMute : column);
        if (controls[column])
            controls[column]->SetVisible(visible);
        if (separators[column])
            separators[column]->SetVisible(visible);
    }
    // Must follow the loop, which tied this separator to the solo and mute bit alone. It is also
    // needed when only the view toggle is shown.
    separators[mSoloMute]->SetVisible(shown(mView) || shown(mSoloMute));
    Layout();
}

// The new set is stored first because ShowInstrument reads it to choose between number and name.
// The gauges' bits are found by offset from jVolume, so TJaugeList must keep the gauges in the
// same order as the columns. Layout comes last, once the widths are final.
void TFS_Mix1Piste::SetExtendedViewJauges(TExtendedViewJauges value)
{
    extendedViewJauges = value;
    auto* instrument = static_cast<TLabel*>(controls[mInstrument]);
    const bool wide = (value & JaugeBit(jInstrument)) != 0;
    // With a text width of 100 the wide column stays at 140; with 180 it becomes 180.
    instrument->SetWidth(wide ? std::max(InstrumentWideWidth, instrumentTextWidth) : InstrumentNarrowWidth);
    instrument->SetAlignment(wide ? taLeftJustify : taCenter);
    ShowInstrument();
    for (int c = FirstLevelColumn; c <= LastLevelColumn; ++c)
        static_cast<TFS_Jauge*>(controls[c])
            ->SetExtendedView((value & JaugeBit(TJaugeList(jVolume + c - FirstLevelColumn))) != 0);
    Layout();
}

void TFS_Mix1Piste::SetSelected(bool value)
{
    selected = value;
    controls[mMixLine]->SetVisible(value);
    for (int c = FirstLevelColumn; c <= LastLevelColumn; ++c)
        static_cast<TFS_Jauge*>(controls[c])->SetSelected(value);
}

void TFS_Mix1Piste::SetLargeurNomPiste(int value)
{
    largeurNomPiste = value;
    controls[mNomPiste]->SetWidth(value);
    Layout();
}

// The width is kept even while the column is narrow, and SetExtendedViewJauges applies it when the
// column turns wide.
void TFS_Mix1Piste::SetInstrumentTextWidth(int value)
{
    instrumentTextWidth = value;
    if ((extendedViewJauges & JaugeBit(jInstrument)) == 0)
        return;
    controls[mInstrument]->SetWidth(std::max(InstrumentWideWidth, value));
    Layout();
}

void TFS_Mix1Piste::SetCanChangePort(bool value)
{
    for (TMixList column : {mPort, mChannel, mChannelE})
        controls[column]->SetEnabled(value);
}

// Needs a column that has a control, so mSoloMute must not be passed.
int TFS_Mix1Piste::ColumnSpan(TMixList column) const
{
    return controls[column]->Width() + SeparatorWidth;
}

// Walks from left to right with x as the next free pixel. With the number, the toggles and a name
// 50 wide shown: number at 1, its line at 30, view at 35, solo at 50, mute at 62, the toggles'
// line at 77, name at 79, its line at 129, and the next column at 131.
void TFS_Mix1Piste::Layout()
{
    const auto shown = [this](TMixList column) { return (visibleMix & MixBit(column)) != 0; };
    int x = 1;
    const auto placeWithSeparator = [&](TMixList column) {
        controls[column]->SetLeft(x);
        x += controls[column]->Width();
        separators[column]->SetLeft(x);
        x += SeparatorWidth;
    };
    if (shown(mNumPiste))
        placeWithSeparator(mNumPiste);
    if (shown(mView)) {
        controls[mView]->SetLeft(x + 3);
        x += ToggleSize + 3;
    }
    if (shown(mSoloMute)) {
        controls[mSolo]->SetLeft(x + 3);
        x += ToggleSize + 3;
        controls[mMute]->SetLeft(x);
        x += ToggleSize;
    }
    if (shown(mView) || shown(mSoloMute)) {
        separators[mSoloMute]->SetLeft(x + 3);
        // Three pixels of gap plus the separator's two.
        x += 5;
    }
    for (int c = mNomPiste; c <= mTremolo; ++c)
        if (shown(TMixList(c)))
            placeWithSeparator(TMixList(c));
    // ColumnMouseDown compares clicks with this border, so a change of width without a new Layout
    // would leave it stale.
    contentWidth = x;
}

void TFS_Mix1Piste::SetValues(const TFS_MixTable_Values_UnePiste& source, TMixList which)
{
    // The drum flag is copied before the columns, because ShowInstrument reads it while they are
    // being shown.
    if (which == mMixLine) {
        values.Drum = source.Drum;
        for (int c = mNumPiste; c <= mTremolo; ++c)
            if (c != mSoloMute)
                SetValues(source, TMixList(c));
        return;
    }
    values.CopyFrom(source, which);
    ShowValue(which);
}

void TFS_Mix1Piste::ShowValue(TMixList column)
{
    switch (column) {
    case mMixLine:
    case mSoloMute:
        break;
    case mNumPiste:
        controls[column]->SetCaption(std::to_string(values.NumPiste));
        break;
    case mView:
    case mSolo:
    case mMute:
        // SetChecked calls OnChange even when the value stays, so writing a toggle also runs its
        // handler and reaches ReportAction.
        static_cast<TFS_MixCheckBox*>(controls[column])->SetChecked(ToggleValue(values, column) != 0);
        break;
    case mNomPiste:
        controls[column]->SetCaption(" " + values.NomPiste);
        break;
    case mPort:
    case mChannel:
    case mChannelE:
    case mInstrument: {
        // Clamps the stored number itself, not just the caption: port 0 becomes 1 and instrument
        // 200 becomes 127. ShowInstrument indexes patchLists with the port and relies on this.
        int32_t& number = *values.Number(column);
        number = std::clamp(number, RangeOf(column).Least, RangeOf(column).Most);
        if (column == mInstrument)
            ShowInstrument();
        else
            controls[column]->SetCaption(std::to_string(number));
        // The instrument's name comes from the port's list.
        if (column == mPort)
            ShowInstrument();
        break;
    }
    case mVolume:
    case mPan:
    case mChorus:
    case mReverb:
    case mPhaser:
    case mTremolo: {
        auto* gauge = static_cast<TFS_Jauge*>(controls[column]);
        // The gauge clamps to 0..48, so 60 comes back as 48. Reading the position back is needed
        // because the gauge's number form calls OnChange only on a change and may leave the stored
        // value untouched.
        gauge->SetPosition(*values.Number(column));
        *values.Number(column) = gauge->Position();
        break;
    }
    }
}

// Picks the first text that fits: the bare number when narrow, the drum text for a drum track, the
// name from the port's list, a substitute when the list is too short, and another when the port
// has no list. With instrument 40, a list of 40 names is too short, since it ends at index 39.
void TFS_Mix1Piste::ShowInstrument()
{
    const int n = values.Instrument;
    const std::string number = std::to_string(n);
    const TStringList* names = patchLists[std::size_t(values.Port)];
    std::string text;
    if ((extendedViewJauges & JaugeBit(jInstrument)) == 0)
        text = number;
    else if (values.Drum)
        text = " " + number + " - " + MixTextDrums + " " + number;
    else if (names && names->Count() > n)
        text = " " + names->Strings(n);
    else if (names)
        text = " " + number + " - " + MixTextPrefix;
    else
        text = " " + number + " - " + MixTextSecondChannel;
    controls[mInstrument]->SetCaption(text);
}

void TFS_Mix1Piste::SetPatchList(int port, const TStringList* list)
{
    if (port < 1 || port > 4)
        return;
    // Only the pointer is kept, so the list must outlive its use here or be replaced by another
    // call. After its names change, a further call refreshes the caption. The narrow form shows no
    // name and needs no refresh.
    patchLists[std::size_t(port)] = list;
    if (values.Port == port && (extendedViewJauges & JaugeBit(jInstrument)) != 0)
        ShowInstrument();
}

void TFS_Mix1Piste::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TPanel::MouseDown(Button, Shift, X, Y);
    ColumnMouseDown(mMixLine, Button, X, Y, *this);
}

void TFS_Mix1Piste::MouseMove(TShiftState Shift, int X, int Y)
{
    TPanel::MouseMove(Shift, X, Y);
    ColumnMouseMove(mMixLine, Y);
}

void TFS_Mix1Piste::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TPanel::MouseUp(Button, Shift, X, Y);
    ColumnMouseUp(mMixLine);
}

// Decides by column what a press means. Toggles and gauges handle the mouse themselves and do not
// come through here.
void TFS_Mix1Piste::ColumnMouseDown(TMixList column, TMouseButton button, int x, int y, TControl& control)
{
    switch (column) {
    case mMixLine:
        // Only right of the last column does the row itself stand for the track.
        if (y > 0 && y < 19 && x >= contentWidth)
            ReportAction(mMixLine, maSelectionPiste, 0);
        break;
    case mNumPiste:
    case mNomPiste:
        ReportAction(column, maSelectionPiste, 0);
        break;
    case mPort:
    case mChannel:
    case mChannelE: {
        // The listener builds the menu's entries for this track before it shows.
        ReportAction(column, button == mbRight ? maClicDroit : maClicGauche, 0);
        Application->ProcessMessages();
        // Chosen after the report, so a menu the listener has just assigned is the one that opens.
        TTBPopupMenu* menu = column == mPort      ? Popup_Port
                             : column == mChannel ? Popup_Channel
                                                  : Popup_ChannelE;
        if (menu) {
            const TPoint at = control.ClientToScreen(Point(x, y));
            menu->Popup(at.X, at.Y);
        }
        break;
    }
    case mInstrument:
        if (button != mbRight) {
            ReportAction(mInstrument, maClicGauche, 0);
            break;
        }
        repeatColumn = mInstrument;
        // Heights up to 8 step up, 9 and below on the label step down.
        repeatStep = y > InstrumentUpperHalf ? -1 : 1;
        // A second press before the release replaces the running timer instead of adding another.
        delete repeatTimer;
        repeatTimer = new TTimer(this);
        repeatTimer->SetEnabled(false);
        repeatTimer->OnTimer = [this](TObject* Sender) { InstrumentRepeatStep(Sender); };
        // The first step comes at once, without waiting for the timer. It can also shorten the
        // interval, so FirstRepeat is set afterwards to give the first pause its full length.
        InstrumentRepeatStep(repeatTimer);
        repeatTimer->SetInterval(FirstRepeat);
        repeatTimer->SetEnabled(true);
        break;
    default:
        break;
    }
}

// Lets the direction turn while the button is held, without restarting the timer or its speed.
void TFS_Mix1Piste::ColumnMouseMove(TMixList column, int y)
{
    if (repeatTimer && column == repeatColumn)
        repeatStep = y > InstrumentUpperHalf ? -1 : 1;
}

// A release on another column leaves the repeat running; on the repeating column the release of
// any button ends it. Setting mMixLine marks that no column repeats.
void TFS_Mix1Piste::ColumnMouseUp(TMixList column)
{
    if (column != repeatColumn)
        return;
    delete repeatTimer;
    repeatTimer = nullptr;
    repeatColumn = mMixLine;
}

void TFS_Mix1Piste::InstrumentRepeatStep(TObject*)
{
    // At 0 or 127 the value stays, yet each tick still reports it.
    values.Instrument = std::clamp(values.Instrument + repeatStep, 0, 127);
    ShowInstrument();
    ReportAction(mInstrument, maNouvelleValeur, values.Instrument);
    // Each step shortens the pause until it is no longer above FastestRepeat. The test comes
    // before the subtraction, so the last cut may go below that limit.
    if (repeatTimer && repeatTimer->Interval() > FastestRepeat)
        repeatTimer->SetInterval(repeatTimer->Interval() - RepeatSpeedUp);
}

// The single way out to the listener; with none attached, the row still updates itself and the
// action is dropped.
void TFS_Mix1Piste::ReportAction(TMixList Qui, TMixActionQuoi Quoi, int32_t Valeur)
{
    if (OnActionIntercepted)
        OnActionIntercepted(this, Qui, Quoi, Valeur);
}
