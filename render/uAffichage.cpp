#include "render/uAffichage.h"

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/StdCtrls.h"
#include "score/Variables.h"
#include "score/uPartition.h"
#include "shell/uConfig.h"
#include "tools/uFretBoard.h"
#include "tools/uKeyBoard.h"

#include <algorithm>
#include <cmath>

namespace {

// Beats add up in real ticks, and a run of tuplets that fills a group exactly may land a hair past
// its end; comparisons of tick positions allow for that.
constexpr double TickTolerance = 1e-6;

int RoundToInt(double x)
{
    return static_cast<int>(std::nearbyint(x));
}

cPiste* CursorTrack()
{
    return CurrentScore->CursorCell ? CurrentScore->CursorCell->Track : nullptr;
}

} // namespace

int BeatColumnWidth(double ticks)
{
    const double b = 1 + (ParamEcran.CoefEspAff - 5) / 10.0;
    double width = 30;
    if (ticks <= 60) {
        width = 12;
    } else if (ticks <= 120) {
        width = 15;
    } else if (ticks <= 240) {
        width = 20;
    } else if (ticks <= 480) {
        width = 25;
    }
    return RoundToInt(width * b);
}

cAffichage::cAffichage()
    : LineBitmap(std::make_unique<TBitmap>()), OverviewHeaderBitmap(std::make_unique<TBitmap>()),
      OverviewGridBitmap(std::make_unique<TBitmap>()), LayoutCanvas(std::make_unique<TCanvas>())
{
    Reset();
}

cAffichage::~cAffichage() = default;

void cAffichage::Reset()
{
    RedrawAll = 0;
    LastCursorCell = nullptr;
    LastHScroll = 0;
}

bool cAffichage::IsDrawnTrack(const cPiste* track) const
{
    if (!MultitrackView) {
        return track == CursorTrack();
    }
    return track->ShownInMultitrack || (noTrackShown && track == CursorTrack());
}

int cAffichage::RowCount() const
{
    return MultitrackView ? VisibleTrackCount : 1;
}

int cAffichage::ViewWidth() const
{
    return PaintBox_Partition ? PaintBox_Partition->Width() : 0;
}

void cAffichage::CountVisibleTracks()
{
    int count = 0;
    for (const cPiste* track = CurrentScore->FirstTrack; track; track = track->Next) {
        count += track->ShownInMultitrack ? 1 : 0;
    }
    // With every track hidden from the multitrack view the cursor's track still takes a row, so that
    // the row count never drops to zero.
    noTrackShown = count == 0;
    VisibleTrackCount = std::max(count, 1);
}

void cAffichage::LayoutBar(cMesure* bar)
{
    double p = ParamEcran.CoefPImp - 1;
    // Strictly proportional spacing lines up the beats that sound together in different rows.
    if (MultitrackView && VisibleTrackCount > 1) {
        p = 1;
    }

    // The drawn cells, and the rows of their tracks.
    double shortest = 2880;
    int row = 0;
    for (cMesurePiste* cell = bar->FirstCell; cell; cell = cell->NextInBar) {
        if (!IsDrawnTrack(cell->Track)) {
            continue;
        }
        ++row;
        cell->Track->RowIndex = MultitrackView ? row : cell->Track->RowIndex;
        cell->Track->RowOffset = MultitrackView ? (row - 1) * ParamEcran.LineHeight : 0;
        for (const cAccord* beat = cell->FirstBeat; beat; beat = beat->Next) {
            shortest = std::min(shortest, beat->Ticks);
        }
    }
    // The shortest value the model holds (a sixty-fourth in a 7-tuplet) stays above this floor; it
    // only guards the division below against a beat without length.
    shortest = std::max(shortest, 15.0);

    int columnWidth = BeatColumnWidth(shortest);
    double q = p;
    const cMesurePiste* cursorCell = CurrentScore->CursorCell;
    if (RegularSpacing && cursorCell && bar == cursorCell->Bar && !IsPlaying()) {
        q = 0;
        columnWidth = BeatColumnWidth(480);
    }

    bar->ContentWidth = 0;
    for (cMesurePiste* cell = bar->FirstCell; cell; cell = cell->NextInBar) {
        if (!IsDrawnTrack(cell->Track)) {
            continue;
        }
        double t = 0;
        for (cAccord* beat = cell->FirstBeat; beat; beat = beat->Next) {
            beat->LayoutX = RoundToInt(t);
            t += columnWidth * std::pow(beat->Ticks / shortest, q);
        }
        bar->ContentWidth = std::max(bar->ContentWidth, t);
    }

    int header = 23;
    if (bar->RepeatStart) {
        header += 10;
    } else if (!bar->Previous) {
        header += 5;
    }
    if (bar->RepeatEnd > 0) {
        header += 10;
    }
    bar->HeaderWidth = header + (bar->FirstCell ? bar->FirstCell->SignatureWidth() : 0);
}

void cAffichage::BreakLines(int startLine, const cMesure* stopBar)
{
    const int rows = RowCount();
    const double available = ViewWidth() - ParamEcran.MargeGaucheLignes - ParamEcran.MargeDroiteLignes;

    cMesure* first = CurrentScore->FirstBar;
    while (first && first->LineNumber < startLine) {
        first = first->Next;
    }
    if (!first) {
        return;
    }
    int line = first->LineNumber;
    int y = ParamEcran.LineHeight * (startLine - 1) * rows;
    bool stopSeen = false;

    while (first) {
        // Fill the line while it fits, then give back the bar that overflowed; a single bar stays.
        cMesure* last = first;
        double content = first->ContentWidth;
        double headers = first->HeaderWidth;
        while (headers + content < available && last->Next) {
            last = last->Next;
            content += last->ContentWidth;
            headers += last->HeaderWidth;
        }
        if (last != first && headers + content >= available) {
            content -= last->ContentWidth;
            headers -= last->HeaderWidth;
            last = last->Previous;
        }

        double stretch = content > 0 ? (available - headers) / content : 1;
        // The last line keeps its natural spacing, but a bar wider than the view is still compressed.
        if (!last->Next && stretch > 1) {
            stretch = 1;
        }
        // Headers wider than the view leave no room for the beats: they are drawn on top of one
        // another rather than mirrored to the left of their bar.
        stretch = std::max(stretch, 0.0);

        double x = 0;
        for (cMesure* bar = first;; bar = bar->Next) {
            stopSeen = stopSeen || bar == stopBar;
            bar->Changed = (bar->Stretch != stretch || bar->LayoutX != x || bar->LayoutY != y) ? 1 : 0;
            bar->Stretch = stretch;
            bar->LayoutX = x;
            bar->LayoutY = y;
            bar->LineNumber = line;
            x += bar->ContentWidth * stretch + bar->HeaderWidth;
            if (bar == last) {
                break;
            }
        }

        // Once the edited bar is placed, the first line that did not move ends the work: every
        // line after it starts where it started before.
        if (stopBar && stopSeen && !last->Changed) {
            return;
        }
        first = last->Next;
        y += ParamEcran.LineHeight * rows;
        ++line;
    }
}

void cAffichage::RelayoutCell(cMesurePiste* cell)
{
    if (CurrentScore->NoDraw) {
        return;
    }
    if (FretBoard) {
        FretBoard->ShownCell = nullptr;
    }
    if (KeyBoard) {
        KeyBoard->ShownCell = nullptr;
    }
    UseCurrentRowHeight();
    cMesure* bar = cell->Bar;
    cMesure* previousBar = LastCursorCell ? LastCursorCell->Bar : nullptr;

    if (PageView) {
        int start = bar->LineNumber - 1;
        const cMesure* stopBar = bar;
        if (previousBar) {
            LayoutBar(previousBar);
            if (previousBar->LineNumber < bar->LineNumber) {
                start = previousBar->LineNumber - 1;
            } else {
                stopBar = previousBar;
            }
        }
        if (cell != LastCursorCell) {
            LayoutBar(bar);
        }
        // Starting a line early lets a bar that shrank move up to the line before.
        BreakLines(std::max(start, 1), stopBar);
        bar->Changed = 1;
        if (previousBar) {
            previousBar->Changed = 1;
        }
        UpdateVerticalScrollRange();
        if (KeepCurrentBarVisible) {
            ScrollToCursorPage();
        }
        return;
    }

    LayoutBar(bar);
    if (previousBar) {
        LayoutBar(previousBar);
    }
    LayoutLinear();
    if (KeepCurrentBarVisible) {
        ScrollToCursorLinear();
    }
}

void cAffichage::RelayoutTrack(cPiste* track)
{
    if (CurrentScore->NoDraw) {
        return;
    }
    UseCurrentRowHeight();
    for (cMesurePiste* cell = track->FirstCell; cell; cell = cell->NextInTrack) {
        LayoutBar(cell->Bar);
    }
    if (PageView) {
        BreakLines(1, nullptr);
        UpdateVerticalScrollRange();
        if (KeepCurrentBarVisible) {
            ScrollToCursorPage();
        }
    } else {
        LayoutLinear();
        if (KeepCurrentBarVisible) {
            ScrollToCursorLinear();
        }
    }
}

void cAffichage::LayoutLinear()
{
    double x = 0;
    for (cMesure* bar = CurrentScore->FirstBar; bar; bar = bar->Next) {
        bar->LayoutY = 0;
        bar->LayoutX = x;
        x += bar->ContentWidth + bar->HeaderWidth;
    }
    LinearWidth = x;
    UpdateScrollRanges();
}

void cAffichage::UpdateVerticalScrollRange()
{
    if (!ScrollBar_TablatureV) {
        return;
    }
    const int lastLine = CurrentScore->BarCount > 0 ? CurrentScore->LastBar()->LineNumber : 1;
    const int maximum = std::max(RowCount() * lastLine - 1, 0);
    ScrollBar_TablatureV->SetMax(maximum);
    ScrollBar_TablatureV->SetLargeChange(1);
    ScrollBar_TablatureV->SetEnabled(maximum > 0);
}

void cAffichage::UpdateScrollRanges()
{
    const int width = ViewWidth();
    if (ScrollBar_TablatureH) {
        const int maximum = std::max(RoundToInt(LinearWidth + 25) - width, 0);
        ScrollBar_TablatureH->SetLargeChange(width - 30);
        ScrollBar_TablatureH->SetMax(maximum);
        ScrollBar_TablatureH->SetEnabled(maximum > 0);
    }
    if (ScrollBar_TablatureV) {
        const int maximum = std::max(RowCount() - 1, 0);
        ScrollBar_TablatureV->SetLargeChange(1);
        ScrollBar_TablatureV->SetMax(maximum);
        ScrollBar_TablatureV->SetEnabled(maximum > 0);
    }
}

void cAffichage::ComputeVerticalMetrics(const cPiste* track)
{
    TParamEcran& p = ParamEcran;
    p.TabBlockHeight = p.EspPortees + (ShowNotation ? 100 : 70);
    p.NotationBlockHeight = 80;
    p.TrackRowHeight = p.TabBlockHeight + (ShowNotation ? p.NotationBlockHeight : 0);
    p.FirstStringY = RoundToInt(p.EspPortees / 2.0) + 20;
    p.LastStringY = p.FirstStringY + p.EspLignes * (track->StringCount - 1);
    p.UnderTabY = p.LastStringY + 20;
    p.UnderTabTextY = p.LastStringY + 27;
    p.NotationTopY = ShowNotation ? p.TabBlockHeight + 10 : 0;
    p.NotationBottomY = p.NotationTopY + 28;
    p.NotationBaseY = p.NotationBottomY + 105;
}

void cAffichage::UseCurrentRowHeight()
{
    // The row height depends only on the settings and the notation staff, so the layout can take it
    // before the repaint does; otherwise a layout run before the first repaint, or right after the
    // staff is shown or hidden, would stack the lines at a stale height.
    if (CurrentScore->FirstTrack) {
        ComputeVerticalMetrics(CurrentScore->FirstTrack);
        ParamEcran.LineHeight = ParamEcran.TrackRowHeight;
    }
}

void cAffichage::BuildBeatGroups(const cMesurePiste* cell)
{
    int num = cell->Bar->Numerator;
    int den = cell->Bar->Denominator;
    // Compound-looking signatures that are really simple ones: 8/8 is 4/4, 16/8 is 8/4.
    if (den > 4 && (num == 2 || num == 4 || num == 8 || num == 16 || num == 32) && num >= den) {
        num = RoundToInt(num / (den / 4.0));
        den = 4;
    }

    int count = 0;
    auto add = [&](int length) {
        // A numerator beyond what the table holds cannot be beamed past its end.
        if (count < MaxBeatGroups) {
            BeatGroups[++count] = length;
        }
    };
    if (den == 1 || den == 2 || den == 4) {
        for (int i = 0; i < num * 4 / den; ++i) {
            add(2);
        }
        BeatGroupUnit = 2;
    } else if (den >= 8) {
        int remaining = num;
        while (remaining > 4) {
            add(3);
            remaining -= 3;
        }
        if (remaining == 4) {
            add(2);
            remaining = 2;
        }
        if (remaining > 0) {
            add(remaining);
        }
        BeatGroupUnit = RoundToInt(den / 4.0);
    } else {
        return;
    }
    BeatGroupCount = count;
}

double cAffichage::BeatGroupTicks(int group) const
{
    return std::nearbyint(BeatGroups[group] * 480.0 / BeatGroupUnit);
}

void cAffichage::ComputeBeams(cMesurePiste* cell)
{
    for (cAccord* beat = cell->FirstBeat; beat; beat = beat->Next) {
        beat->BeamCount = beat->Next ? std::min<int>(beat->Duration, beat->Next->Duration) : 0;
    }

    // A beam never crosses the end of a beat group: the beat before the first one that ends past it
    // loses its beam, and the walk goes on in the group where that beat ends.
    BuildBeatGroups(cell);
    int group = 1;
    double end = cell->FirstBeat ? cell->FirstBeat->Ticks : 0;
    for (cAccord* beat = cell->FirstBeat; beat && beat->Next && group <= BeatGroupCount; beat = beat->Next) {
        const double next = beat->Next->Ticks;
        if (end + next <= BeatGroupTicks(group) + TickTolerance) {
            end += next;
            continue;
        }
        beat->BeamCount = 0;
        end = end + next - BeatGroupTicks(group);
        ++group;
        while (group <= BeatGroupCount && BeatGroupTicks(group) < end - TickTolerance) {
            end -= BeatGroupTicks(group);
            ++group;
        }
    }

    // Rests never carry a beam further than the smaller of their neighbours.
    cAccord* first = cell->FirstBeat;
    if (first && first->Status == 2) {
        first->BeamCount = 0;
    }
    for (cAccord* beat = (first && first->Next) ? first->Next : first; beat; beat = beat->Next) {
        if (beat->Status == 2 && beat->Previous) {
            beat->BeamCount = std::min(beat->Previous->BeamCount, beat->BeamCount);
        }
        if (beat->Next && beat->Next->Status == 2) {
            const int count = std::min(beat->BeamCount, beat->Next->BeamCount);
            beat->BeamCount = count;
            beat->Next->BeamCount = count;
        }
    }

    int previous = 0;
    for (cAccord* beat = cell->FirstBeat; beat; beat = beat->Next) {
        beat->BeamSide = beat->BeamCount < previous ? 1 : 2;
        previous = beat->BeamCount;
    }
}

void cAffichage::GoToRow(int row)
{
    ScrollBar_TablatureV->SetPosition(std::clamp(row, 0, ScrollBar_TablatureV->Max()));
}

void cAffichage::ScrollToCursorPage()
{
    const int lineHeight = ParamEcran.LineHeight;
    if (!PageView || !ScrollBar_TablatureV || ScrollBar_TablatureV->Max() == 0 || lineHeight <= 0 ||
        !CurrentScore->CursorCell) {
        return;
    }
    const cMesurePiste* cell = CurrentScore->CursorCell;
    const int p = ScrollBar_TablatureV->Position();
    const int h = PaintBox_Partition ? PaintBox_Partition->Height() : 0;
    int y = cell->Bar->LayoutY;
    if (MultitrackView) {
        y += (cell->Track->RowIndex - 1) * lineHeight;
    }
    const int cursorRow = RoundToInt(static_cast<double>(y) / lineHeight);
    const bool playing = IsPlaying();

    if (playing && Config->TypeScrolling == 2 && y - p * lineHeight > 0) {
        GoToRow(cursorRow);
    }
    if (h < lineHeight) {
        GoToRow(cursorRow);
        return;
    }
    if (y + lineHeight - p * lineHeight > h) {
        GoToRow(playing ? cursorRow : (y + lineHeight - h) / lineHeight + 1);
    }
    if (y - p * lineHeight < 0) {
        GoToRow(cursorRow);
    }
}

void cAffichage::ScrollToCursorLinear()
{
    const cMesurePiste* cell = CurrentScore->CursorCell;
    if (PageView || !ScrollBar_TablatureH || !cell) {
        return;
    }
    const cMesure* bar = cell->Bar;
    const int h = ScrollBar_TablatureH->Position();
    const int w = ViewWidth();
    double m = ParamEcran.MargeGaucheLignes + bar->LayoutX + 23 + cell->SignatureWidth();
    if (bar->RepeatStart || !cell->PreviousInTrack) {
        m += 10;
    }
    if (CurrentScore->CursorBeat) {
        m += RoundToInt(CurrentScore->CursorBeat->LayoutX * bar->Stretch);
    }
    const int margin = std::min(RoundToInt(w / 2.0), 70);
    auto setTo = [this](int value) {
        ScrollBar_TablatureH->SetPosition(std::clamp(value, 0, ScrollBar_TablatureH->Max()));
    };
    // While playing the cursor goes near the left edge, so that the view turns less often.
    if (m > h + w - margin) {
        setTo(IsPlaying() ? RoundToInt(m) - margin : RoundToInt(m) + margin - w);
    }
    if (m < h + margin) {
        setTo(RoundToInt(m) - margin);
    }

    const int lineHeight = ParamEcran.LineHeight;
    if (!MultitrackView || !ScrollBar_TablatureV || ScrollBar_TablatureV->Max() == 0 || lineHeight <= 0) {
        return;
    }
    const int o = cell->Track->RowOffset;
    const int p = ScrollBar_TablatureV->Position();
    const int height = PaintBox_Partition ? PaintBox_Partition->Height() : 0;
    const int trackRow = RoundToInt(static_cast<double>(o) / lineHeight);
    if (height < lineHeight) {
        GoToRow(trackRow);
        return;
    }
    if (o + lineHeight - p * lineHeight > height) {
        GoToRow((o + lineHeight - height) / lineHeight + 1);
    }
    if (o - p * lineHeight < 0) {
        GoToRow(trackRow);
    }
}

TParamEcran ParamEcran;
TParamEcran ParamEcran_US1 = TParamEcran::Preset();
TParamEcran ParamEcran_US2 = TParamEcran::Preset();
TParamEcran ParamEcran_US3 = TParamEcran::Preset();
TParamEcran ParamEcran_Mem;

TParamEcran TParamEcran::Preset()
{
    TParamEcran preset;
    preset.MargeGaucheLignes = 38;
    preset.MargeDroiteLignes = 38;
    preset.ColLines = 0;
    return preset;
}
