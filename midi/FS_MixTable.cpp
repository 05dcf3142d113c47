#include "midi/FS_MixTable.h"

#include "render/uDessinOutils.h"

#include <algorithm>
#include <string>

namespace {

// The overview's header is 23 pixels high and its rows 20: the mixer's rows keep step with them.
constexpr int HeaderHeight = 23;
constexpr int RowHeight = 20;

constexpr TColor ButtonFace = 0xF0F0F0;
constexpr TColor ButtonShadow = 0xA0A0A0;
constexpr TColor ButtonHighlight = 0xFFFFFF;

// The number column, and where the name starts after it and its separator.
constexpr int NumberWidth = 29;
constexpr int NameLeft = NumberWidth + 4;

// Every column but the whole-row entry and the separate solo and mute columns, which show together.
constexpr TVisibleMix DefaultVisibleMix =
    (MixBit(mTremolo) << 1) - 1 - MixBit(mMixLine) - MixBit(mSolo) - MixBit(mMute);

// Text vertically centred in the 18 pixels below the row's first line.
int TextTop(TCanvas& canvas, int rowTop, const std::string& text)
{
    return rowTop + 1 + (18 - canvas.TextHeight(text)) / 2;
}

} // namespace

TFS_MixTable::TFS_MixTable(TComponent* AOwner) : TPaintBox(AOwner), visibleMix(DefaultVisibleMix)
{
    for (int n = 1; n <= MaxTracks; ++n) {
        values[std::size_t(n)].NumPiste = n;
        values[std::size_t(n)].NomPiste = "Track " + std::to_string(n);
    }
    SetBounds(0, 0, 300, 80);
    OnPaint = [this](TObject*) { Paint(); };
}

void TFS_MixTable::SetNbPistes(int value)
{
    nbPistes = std::clamp(value, 1, MaxTracks);
    premNumPiste = std::min(premNumPiste, nbPistes);
    Paint();
}

void TFS_MixTable::SetPremNumPiste(int value)
{
    premNumPiste = std::clamp(value, 1, nbPistes);
    Paint();
}

void TFS_MixTable::SetSelectedPiste(int value)
{
    selectedPiste = std::clamp(value, 1, nbPistes);
    Paint();
}

void TFS_MixTable::SetVisibleMix(TVisibleMix value)
{
    // The rows show no column that the set hides yet.
    visibleMix = value;
}

void TFS_MixTable::SetRowValues(int track, const TFS_MixTable_Values_UnePiste& source, TMixList which)
{
    if (track < 1 || track > MaxTracks)
        return;
    values[std::size_t(track)].CopyFrom(source, which);
    PaintRow(track);
}

const TFS_MixTable_Values_UnePiste& TFS_MixTable::RowValues(int track) const
{
    return values.at(std::size_t(track));
}

int TFS_MixTable::RowTop(int track) const
{
    return HeaderHeight + (track - premNumPiste) * RowHeight;
}

void TFS_MixTable::Paint()
{
    TCanvas& canvas = Canvas();
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(ButtonFace);
    canvas.FillRect(ClientRect());
    // A lowered bevel under the header.
    canvas.Pen().SetColor(ButtonShadow);
    Line(canvas, 0, HeaderHeight - 2, Width(), HeaderHeight - 2);
    canvas.Pen().SetColor(ButtonHighlight);
    Line(canvas, 0, HeaderHeight - 1, Width(), HeaderHeight - 1);
    SetScreenFont(canvas, "MS Sans Serif", 8, 0, clBlack);
    canvas.Brush().SetStyle(bsClear);
    canvas.TextOut(NameLeft, 3, "Name");
    for (int track = premNumPiste; track <= nbPistes && RowTop(track) < Height(); ++track)
        PaintRow(track);
}

void TFS_MixTable::PaintRow(int track)
{
    const int top = RowTop(track);
    if (track < premNumPiste || track > nbPistes || top >= Height())
        return;
    TCanvas& canvas = Canvas();
    if (track == selectedPiste) {
        for (int i = 0; i < RowHeight; ++i) {
            canvas.Pen().SetColor(ScaleColor(ButtonFace, HighlightedRowShade(i)));
            Line(canvas, 0, top + i, Width(), top + i);
        }
    } else {
        canvas.Brush().SetStyle(bsSolid);
        canvas.Brush().SetColor(ButtonFace);
        canvas.FillRect(TRect{0, top, Width(), top + RowHeight});
    }
    const TFS_MixTable_Values_UnePiste& row = values[std::size_t(track)];
    SetScreenFont(canvas, "MS Sans Serif", 8, fsBold, clBlack);
    canvas.Brush().SetStyle(bsClear);
    const std::string number = std::to_string(row.NumPiste);
    TextCentredOn(canvas, NumberWidth / 2, TextTop(canvas, top, number), number);
    canvas.TextOut(NameLeft, TextTop(canvas, top, row.NomPiste), row.NomPiste);
}
