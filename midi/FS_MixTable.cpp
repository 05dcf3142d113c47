/*
 * Keeps a copy of the tracks' mixer values and shows a window of them as strips that are created
 * and deleted to fit the control's height. Rebuild matches strips to tracks, and LoadStrip pushes
 * stored values into a strip without echoing an action. A user's action travels the other way:
 * StripAction stores it, reports it, then PropagateChannelValue copies it to tracks on the same
 * channel. Column changes go through ChangeStrips, which finishes with LayoutTitles because the
 * titles take their positions from the first strip.
 */
#include "midi/FS_MixTable.h"

#include "midi/FS_Common.h"
#include "midi/FS_Mix1Piste.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/StringList.h"
#include "widgets/RzLabel.h"

#include <algorithm>
#include <string>

namespace {

// The header's height above the first strip.
constexpr int HeaderHeight = 20;
constexpr int SizeButtonSize = 15;

struct TTitle
{
    const char* Caption;
    // From the Instrument title on, this text also becomes the caption, whole or cut short, in
    // LayoutTitles.
    const char* Hint;
    // The strip's control under the title, and the column that shows it.
    TMixList Control;
    // Solo and Mute share one column, so a single visibility bit shows or hides both titles, while
    // Control still places each over its own control.
    TMixList Column;
};

// By Tag from 1.
constexpr TTitle Titles[] = {
    {"V", "View", mView, mView},
    {"S", "Solo", mSolo, mSoloMute},
    {"M", "Mute", mMute, mSoloMute},
    {"Name", "", mNomPiste, mNomPiste},
    {"Port", "Port", mPort, mPort},
    {"Ch", "Main Channel", mChannel, mChannel},
    {"Ch2", "Effect Channel", mChannelE, mChannelE},
    {"Instrument", "Instrument", mInstrument, mInstrument},
    {"Volume", "Volume", mVolume, mVolume},
    {"Pan", "Pan", mPan, mPan},
    {"Chorus", "Chorus", mChorus, mChorus},
    {"Reverb", "Reverb", mReverb, mReverb},
    {"Phaser", "Phaser", mPhaser, mPhaser},
    {"Tremolo", "Tremolo", mTremolo, mTremolo},
};
constexpr int NameTitle = 4;
// From this Tag on, Tag - InstrumentTitle is taken as the TJaugeList value: Volume, Tag 9, is
// gauge 1. The order of Titles from here must therefore follow that enum.
constexpr int InstrumentTitle = 8;

// Where each translated text goes: a title's hint or caption by Tag, a size button's hint, or one of
// the instrument label's shared texts.
enum TTextTarget
{
    // Skips a text that has no place here, which keeps the later texts aligned with their entries.
    ttNone,
    ttHint,
    ttCaption,
    ttButtonHint,
    ttShared
};
struct TTextPlace
{
    TTextTarget Target;
    // Counts from 1 for titles and buttons, but from 0 for ttShared, where it indexes the shared
    // texts.
    int Tag;
};
// The position in this table is the position of the text in the list: texts[3] becomes the caption
// of title 2. Titles 8 to 14 take only a hint, since LayoutTitles derives their captions from it.
constexpr TTextPlace TextPlaces[] = {
    {ttButtonHint, 1}, {ttButtonHint, 2}, {ttHint, 2},    {ttCaption, 2}, {ttHint, 3},  {ttCaption, 3},
    {ttCaption, 4},    {ttHint, 5},       {ttCaption, 5}, {ttNone, 0},    {ttHint, 6},  {ttCaption, 6},
    {ttNone, 0},       {ttHint, 7},       {ttCaption, 7}, {ttNone, 0},    {ttHint, 8},  {ttHint, 9},
    {ttHint, 10},      {ttHint, 11},      {ttHint, 12},   {ttHint, 13},   {ttHint, 14}, {ttShared, 0},
    {ttShared, 1},     {ttShared, 2},
};

// The strips' label font, bold for the names.
void SetNameFont(TFont& font)
{
    font.SetName("MS Sans Serif");
    font.SetSize(8);
    font.SetStyle(fsBold);
}

} // namespace

TFS_MixTable::TFS_MixTable(TComponent* AOwner)
    : TCustomControl(AOwner), visibleMix(AllMixColumns), extendedViewJauges(AllJauges)
{
    SetBounds(0, 0, 300, 80);
    // Default names are measured at once because FitNameColumn reads only the kept widths.
    for (int n = 1; n <= MaxTracks; ++n) {
        values[std::size_t(n)].NumPiste = n;
        values[std::size_t(n)].NomPiste = "Track " + std::to_string(n);
        MeasureName(n);
    }

    topBevel = new TBevel(this);
    bottomBevel = new TBevel(this);
    for (TBevel* bevel : {topBevel, bottomBevel}) {
        bevel->SetParent(this);
        bevel->SetShape(bsTopLine);
        bevel->SetBounds(0, HeaderHeight - 1, Width(), 2);
    }
    for (int tag : {1, 2}) {
        auto* button = new TSpeedButton(this);
        button->SetParent(this);
        button->SetBounds(tag == 1 ? 1 : 16, 1, SizeButtonSize, SizeButtonSize);
        button->SetCaption(tag == 1 ? "<" : ">");
        button->SetHint(tag == 1 ? "Reduce All" : "Expand All");
        button->SetTag(tag);
        button->OnClick = [this, tag](TObject*) { SizeButtonClick(tag); };
    }
    for (int tag = 1; tag <= int(titles.size()); ++tag) {
        const TTitle& title = Titles[tag - 1];
        auto* label = new TRzLabel(this);
        label->SetParent(this);
        label->SetAutoSize(false);
        label->SetShowAccelChar(false);
        label->SetBounds(0, 3, 20, 15);
        label->SetAlignment(taCenter);
        label->SetTextStyle(tsNormal);
        label->SetShadowDepth(1);
        label->SetCaption(title.Caption);
        label->SetHint(title.Hint);
        label->SetTag(tag);
        label->Font().SetName("MS Sans Serif");
        label->Font().SetSize(8);
        if (tag >= InstrumentTitle)
            label->SetCursor(crHSplit);
        label->OnMouseDown = [this, tag](TObject*, TMouseButton, TShiftState, int, int) {
            TitleMouseDown(tag);
        };
        titles[std::size_t(tag - 1)] = label;
        titleHints[std::size_t(tag - 1)] = title.Hint;
    }
    // Assigned after the bevels and titles exist: Rebuild moves the bevels and can reach the
    // titles through FitNameColumn.
    OnResize = [this](TObject*) { Rebuild(false); };
    Rebuild(false);
}

void TFS_MixTable::Paint()
{
    TCanvas& canvas = Canvas();
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(ColorToRGB(clBtnFace));
    canvas.FillRect(ClientRect());
}

void TFS_MixTable::SetNbPistes(int value)
{
    nbPistes = std::clamp(value, 1, MaxTracks);
    premNumPiste = std::min(premNumPiste, nbPistes);
    Rebuild(false);
}

void TFS_MixTable::SetPremNumPiste(int value)
{
    premNumPiste = std::clamp(value, 1, nbPistes);
    // The kept strips now stand for other tracks, so their values must be loaded again.
    Rebuild(true);
}

void TFS_MixTable::SetSelectedPiste(int value)
{
    selectedPiste = std::clamp(value, 1, nbPistes);
    Rebuild(false);
}

// Restores the visibility it found: a table that a caller has already hidden stays hidden, as
// SizeButtonClick relies on. The titles come after the strips because they copy the first strip's
// new positions.
template <class Change> void TFS_MixTable::ChangeStrips(Change change)
{
    const bool shown = Visible();
    if (shown)
        Hide();
    for (TFS_Mix1Piste* strip : strips)
        change(*strip);
    LayoutTitles();
    if (shown)
        Show();
}

void TFS_MixTable::SetVisibleMix(TVisibleMix value)
{
    // Stored as well as applied, because Rebuild hands the stored value to strips it creates
    // later.
    visibleMix = value;
    ChangeStrips([value](TFS_Mix1Piste& strip) { strip.SetVisibleMix(value); });
}

void TFS_MixTable::SetExtendedViewJauges(TExtendedViewJauges value)
{
    extendedViewJauges = value;
    ChangeStrips([value](TFS_Mix1Piste& strip) { strip.SetExtendedViewJauges(value); });
}

void TFS_MixTable::SetCanChangePort(bool value)
{
    canChangePort = value;
    for (TFS_Mix1Piste* strip : strips)
        strip->SetCanChangePort(value);
}

void TFS_MixTable::SetPopup_Port(TTBPopupMenu* value)
{
    popups[0] = value;
    for (TFS_Mix1Piste* strip : strips)
        strip->Popup_Port = value;
}

void TFS_MixTable::SetPopup_Channel(TTBPopupMenu* value)
{
    popups[1] = value;
    for (TFS_Mix1Piste* strip : strips)
        strip->Popup_Channel = value;
}

void TFS_MixTable::SetPopup_ChannelE(TTBPopupMenu* value)
{
    popups[2] = value;
    for (TFS_Mix1Piste* strip : strips)
        strip->Popup_ChannelE = value;
}

void TFS_MixTable::SetPatchList(int port, const TStringList* list)
{
    if (port < 1 || port > 4)
        return;
    // Only the pointer is kept. Rebuild and FitInstrumentColumn read it again later, so the list
    // must stay alive until it is replaced here.
    patchLists[std::size_t(port)] = list;
    for (TFS_Mix1Piste* strip : strips)
        strip->SetPatchList(port, list);
    FitInstrumentColumn();
}

void TFS_MixTable::FitInstrumentColumn()
{
    TCanvas& canvas = Canvas();
    SetNameFont(canvas.Font());
    // Takes away the bold that SetNameFont sets, so instrument names are measured in the regular
    // weight.
    canvas.Font().SetStyle(TFontStyles(0));
    int widest = 0;
    // A port without a list counts as empty; with no names at all the width comes to 0 + 4.
    for (const TStringList* list : patchLists)
        for (int i = 0; list && i < list->Count(); ++i)
            widest = std::max(widest, canvas.TextWidth(" " + list->Strings(i)));
    // The same room after the text as the name column keeps.
    const int width = widest + 4;
    // An unchanged width ends here, which spares hiding, laying out and showing the whole table.
    if (width == instrumentTextWidth)
        return;
    instrumentTextWidth = width;
    ChangeStrips([width](TFS_Mix1Piste& strip) { strip.SetInstrumentTextWidth(width); });
}

// Passes the kept pointers through SetPatchList again, so that lists whose contents changed in
// place are handed to the strips and measured anew.
void TFS_MixTable::RefreshPatchLists()
{
    for (int port = 1; port <= 4; ++port)
        SetPatchList(port, patchLists[std::size_t(port)]);
}

// The cast holds only as long as a strip passes itself as Sender.
void TFS_MixTable::AttachStrip(TFS_Mix1Piste* strip)
{
    strip->OnActionIntercepted = [this](TObject* Sender, TMixList Qui, TMixActionQuoi Quoi, int32_t Valeur) {
        StripAction(static_cast<TFS_Mix1Piste*>(Sender), Qui, Quoi, Valeur);
    };
}

// While detached, an event raised by SetValues cannot come back through StripAction, where it
// would be reported as a user's action and copied to other tracks.
void TFS_MixTable::LoadStrip(TFS_Mix1Piste* strip, int track, TMixList which)
{
    strip->OnActionIntercepted = nullptr;
    strip->SetValues(values[std::size_t(track)], which);
    AttachStrip(strip);
}

// Strip i, from 0, shows track premNumPiste + i. With reload false the kept strips get only their
// width and highlight refreshed, so a caller that shifts the first track must pass true.
void TFS_MixTable::Rebuild(bool reload)
{
    if (premNumPiste == 0)
        premNumPiste = 1;
    // The extra row fills the partly visible space at the bottom.
    const int fit = (Height() - HeaderHeight) / StripHeight + 1;
    // With 8 tracks and the first shown being 5, at most 8 - 5 + 1 = 4 strips are made, fewer if
    // the height or MaxStrips allows less.
    const int rows = std::max(0, std::min({MaxStrips, nbPistes - premNumPiste + 1, fit}));
    while (int(strips.size()) > rows) {
        delete strips.back();
        strips.pop_back();
    }
    for (std::size_t i = 0; i < strips.size(); ++i) {
        const int track = premNumPiste + int(i);
        strips[i]->SetWidth(Width());
        if (reload)
            LoadStrip(strips[i], track, mMixLine);
        strips[i]->SetSelected(track == selectedPiste);
    }
    // Noted before the loop, which grows strips up to rows and would make the test false.
    const bool creating = int(strips.size()) < rows;
    for (int i = int(strips.size()) + 1; i <= rows; ++i) {
        const int track = premNumPiste + i - 1;
        auto* strip = new TFS_Mix1Piste(this);
        strip->Hide();
        // i counts from 1 here, which leaves the first StripHeight pixels to the header. This
        // matches HeaderHeight, used for the bevels, only while the two heights are equal.
        strip->SetBounds(0, i * StripHeight, Width(), StripHeight);
        strip->SetValues(values[std::size_t(track)], mMixLine);
        strip->SetVisibleMix(visibleMix);
        strip->SetExtendedViewJauges(extendedViewJauges);
        strip->SetLargeurNomPiste(nameColumnWidth);
        strip->SetInstrumentTextWidth(instrumentTextWidth);
        strip->SetParent(this);
        for (int port = 1; port <= 4; ++port)
            strip->SetPatchList(port, patchLists[std::size_t(port)]);
        strip->Popup_Port = popups[0];
        strip->Popup_Channel = popups[1];
        strip->Popup_ChannelE = popups[2];
        strip->SetCanChangePort(canChangePort);
        // Attached after the values and settings are in, so that setting them reaches no handler
        // of the table.
        AttachStrip(strip);
        strip->Show();
        strip->SetSelected(track == selectedPiste);
        strips.push_back(strip);
    }
    // FitNameColumn also lays out the titles, which a table that had no strips until now still
    // needs.
    if (creating)
        FitNameColumn();
    topBevel->SetWidth(Width());
    bottomBevel->SetBounds(0, rows * StripHeight + HeaderHeight - 1, Width(), 2);
}

// Tracks outside 1..MaxTracks are ignored; one beyond the shown strips is still stored and appears
// when scrolled to. The store is updated first because LoadStrip reads from it.
void TFS_MixTable::SetRowValues(int track, const TFS_MixTable_Values_UnePiste& source, TMixList which)
{
    if (track < 1 || track > MaxTracks)
        return;
    values[std::size_t(track)].CopyFrom(source, which);
    // With track 5 first and 4 strips, tracks 5 to 8 are shown, and track 7 is strips[2].
    if (track >= premNumPiste && track < premNumPiste + StripCount())
        LoadStrip(strips[std::size_t(track - premNumPiste)], track, which);
    if (which == mMixLine || which == mNomPiste) {
        MeasureName(track);
        FitNameColumn();
    }
}

const TFS_MixTable_Values_UnePiste& TFS_MixTable::RowValues(int track) const
{
    // An index above MaxTracks throws std::out_of_range; 0 is accepted and gives the unused first
    // row.
    return values.at(std::size_t(track));
}

void TFS_MixTable::MeasureName(int track)
{
    TCanvas& canvas = Canvas();
    SetNameFont(canvas.Font());
    nameWidths[std::size_t(track)] = canvas.TextWidth(" " + values[std::size_t(track)].NomPiste);
}

void TFS_MixTable::FitNameColumn()
{
    // The widths are kept per track, so that filling every row measures each name once.
    const int widestName = *std::max_element(nameWidths.begin() + 1, nameWidths.begin() + nbPistes + 1);
    // Short names leave the column as wide as its title, in the title's own font.
    TCanvas& canvas = Canvas();
    TRzLabel& title = *titles[NameTitle - 1];
    // The measuring methods share this canvas and set its font themselves first, so none depends
    // on what another left.
    canvas.Font().Assign(title.Font());
    nameColumnWidth = std::max(widestName, canvas.TextWidth(title.Caption())) + 4;
    const bool differs = std::any_of(strips.begin(), strips.end(), [this](const TFS_Mix1Piste* strip) {
        return strip->LargeurNomPiste() != nameColumnWidth;
    });
    // Both branches end in LayoutTitles; the table is hidden and shown only if a strip really has
    // another width.
    if (differs) {
        const int width = nameColumnWidth;
        ChangeStrips([width](TFS_Mix1Piste& strip) { strip.SetLargeurNomPiste(width); });
    } else {
        LayoutTitles();
    }
}

// Without strips there is nothing to align to, so the titles stay as they were. The first strip
// can stand for the rest because the column settings are applied to all of them alike.
void TFS_MixTable::LayoutTitles()
{
    if (strips.empty())
        return;
    const TFS_Mix1Piste& first = *strips.front();
    for (int tag = 1; tag <= int(titles.size()); ++tag) {
        const TTitle& title = Titles[tag - 1];
        TRzLabel& label = *titles[std::size_t(tag - 1)];
        const bool shown = (visibleMix & MixBit(title.Column)) != 0;
        label.SetVisible(shown);
        if (!shown)
            continue;
        const TControl& control = *first.ColumnControl(title.Control);
        label.SetBounds(control.Left(), label.Top(), control.Width(), label.Height());
        // Keeps its last value while the name column is hidden.
        if (tag == NameTitle)
            nameHeaderRight = control.Left() + control.Width();
        if (tag < InstrumentTitle)
            continue;
        // A narrow gauge's title shortens its hint and shows it whole on hover.
        const std::string& hint = titleHints[std::size_t(tag - 1)];
        const bool wide = (extendedViewJauges & JaugeBit(TJaugeList(tag - InstrumentTitle))) != 0;
        // A narrow "Instrument" becomes "Instr" and a narrow "Volume" becomes "Vol".
        label.SetCaption(wide ? hint : hint.substr(0, tag == InstrumentTitle ? 5 : 3));
        label.SetHint(wide ? "" : hint);
    }
}

// The value is stored before it is reported, so a handler that reads RowValues sees the new one.
// Other tracks follow after the report and raise none of their own. A strip not in the list is
// ignored.
void TFS_MixTable::StripAction(TFS_Mix1Piste* strip, TMixList Qui, TMixActionQuoi Quoi, int32_t Valeur)
{
    const auto found = std::find(strips.begin(), strips.end(), strip);
    if (found == strips.end())
        return;
    const int track = premNumPiste + int(found - strips.begin());
    TFS_MixTable_Values_UnePiste& row = values[std::size_t(track)];
    // Only a new value changes what is stored: a click reports 0 without meaning it.
    const bool newValue = Quoi == maNouvelleValeur;
    if (newValue && (Qui == mView || Qui == mSolo || Qui == mMute)) {
        uint8_t& flag = Qui == mView ? row.View : Qui == mSolo ? row.Solo : row.Mute;
        flag = Valeur == 1;
    } else if (newValue && Qui >= mInstrument && Qui <= mTremolo) {
        *row.Number(Qui) = Valeur;
    }
    ReportMixAction(track, Qui, Quoi, Valeur);
    if (newValue && Qui >= mInstrument && Qui <= mTremolo)
        PropagateChannelValue(track, Qui, Valeur);
}

// Fills one field of a blank row and lets SetRowValues copy just that field. Tracks that are not
// shown are updated too, and as SetRowValues raises no action, the copying does not start again
// from them.
void TFS_MixTable::PropagateChannelValue(int track, TMixList Qui, int32_t Valeur)
{
    const TFS_MixTable_Values_UnePiste& source = values[std::size_t(track)];
    TFS_MixTable_Values_UnePiste field;
    *field.Number(Qui) = Valeur;
    for (int other = 1; other <= nbPistes; ++other) {
        const TFS_MixTable_Values_UnePiste& row = values[std::size_t(other)];
        if (other != track && row.Port == source.Port && row.Channel == source.Channel)
            SetRowValues(other, field, Qui);
    }
}

void TFS_MixTable::ReportMixAction(int NumPiste, TMixList Qui, TMixActionQuoi Quoi, int32_t Valeur)
{
    if (OnMixActionIntercepted)
        OnMixActionIntercepted(this, NumPiste, Qui, Quoi, Valeur);
}

void TFS_MixTable::TitleMouseDown(int tag)
{
    // Flips one bit: Tag 9 toggles gauge 1 between wide and narrow. Titles below InstrumentTitle
    // do nothing.
    if (tag >= InstrumentTitle)
        SetExtendedViewJauges(extendedViewJauges ^ JaugeBit(TJaugeList(tag - InstrumentTitle)));
}

void TFS_MixTable::SizeButtonClick(int tag)
{
    // Hidden first, so that ChangeStrips does not show the table itself; pending messages are then
    // handled before it reappears, and these may run other handlers.
    Hide();
    SetExtendedViewJauges(tag == 1 ? 0 : AllJauges);
    Application->ProcessMessages();
    Show();
}

// A shorter list leaves the remaining texts unchanged, and texts beyond the table are ignored.
void TFS_MixTable::SetTranslatedTexts(const std::vector<std::string>& texts)
{
    translatedTexts = texts;
    // The order must match the Tags 0 to 2 of the ttShared entries.
    std::string* const shared[] = {&MixTextPrefix, &MixTextSecondChannel, &MixTextDrums};
    for (std::size_t i = 0; i < texts.size() && i < std::size(TextPlaces); ++i) {
        const TTextPlace place = TextPlaces[i];
        switch (place.Target) {
        case ttNone:
            break;
        case ttHint:
            // Kept apart from the label, whose hint LayoutTitles empties while a gauge is wide.
            titleHints[std::size_t(place.Tag - 1)] = texts[i];
            Title(place.Tag)->SetHint(texts[i]);
            break;
        case ttCaption:
            Title(place.Tag)->SetCaption(texts[i]);
            break;
        case ttButtonHint:
            // The buttons have no member of their own, so they are looked up among the owned
            // components. The type test matters because title labels carry the same Tags.
            for (int c = 0; c < ComponentCount(); ++c)
                if (auto* button = dynamic_cast<TSpeedButton*>(Components(c));
                    button && button->Tag() == place.Tag)
                    button->SetHint(texts[i]);
            break;
        case ttShared:
            *shared[place.Tag] = texts[i];
            break;
        }
    }
    // The instrument labels shown hold the shared texts of the language before.
    for (std::size_t i = 0; i < strips.size(); ++i)
        LoadStrip(strips[i], premNumPiste + int(i), mInstrument);
    // Derives the gauge captions from the new hints.
    LayoutTitles();
}
