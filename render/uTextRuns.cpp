#include "render/uTextRuns.h"

#include "platform/ui/Graphics.h"
#include "render/uAffichage.h"
#include "render/uDessinEffets.h"
#include "render/uDessinOutils.h"
#include "render/uDessinPartition.h"

namespace {

// Whether the rows from top to bottom (excluded) share one with the rows of the beat texts.
bool InTextRows(int top, int bottom, int textTop, int textBottom)
{
    return top < textBottom && textTop < bottom;
}

} // namespace

const TScreenTextRuns::TMeets& TScreenTextRuns::Meets() const
{
    if (meets) {
        return *meets;
    }
    const TParamEcran& p = ParamEcran;
    SelectHolderFont(canvas, "FontTxt", p.FontTxt);
    const int textTop = BeatTextTop();
    const int textBottom = textTop + canvas.TextHeight("Ag");
    bool numbers = false;
    if (p.AffNum) {
        SelectHolderFont(canvas, "FontNum", p.FontNum);
        const int top = p.FirstStringY - BarNumberAbove;
        numbers = InTextRows(top, top + canvas.TextHeight("0"), textTop, textBottom);
    }
    SelectHolderFont(canvas, "FontRenv", p.FontRenv);
    const int countTop = p.FirstStringY - RepeatCountAbove;
    const bool counts = InTextRows(countTop, countTop + canvas.TextHeight("2x"), textTop, textBottom);
    // An ending's bracket rises as high as the diagrams under it need: whatever stands over its foot
    // meets it.
    meets = TMeets{numbers, counts, textTop <= p.FirstStringY - EndingFootAbove};
    return *meets;
}

double TScreenTextRuns::Trail(const cMesure& bar)
{
    return bar.RepeatEnd > 0 ? RepeatEndRoom : 0;
}

double TScreenTextRuns::Lead(const cMesure& bar) const
{
    // A bar a text runs on over never opens the line, so it repeats no clef or key.
    return bar.HeaderWidth - Trail(bar);
}

double TScreenTextRuns::EndLineLimit(const cMesure& bar, bool lineGoesOn) const
{
    double limit = NoLimit;
    if (bar.RepeatEnd > 1 && Meets().Counts) {
        limit = RepeatCountBoxAt(canvas, bar, 0, ParamEcran.AffNum && lineGoesOn).Left;
    }
    if (lineGoesOn && bar.Next && Meets().Numbers) {
        SelectHolderFont(canvas, "FontNum", ParamEcran.FontNum);
        limit = std::min<double>(limit, BarNumberBoxAt(canvas, *bar.Next, 0).Left);
    }
    return limit;
}

double TextOverhang(const cMesure& bar)
{
    const TBarTextRoom& room = bar.TextRoom;
    double overhang = 0;
    for (const TBarTextRow& row : room.Rows) {
        if (row.Runs) {
            overhang = std::max(overhang, (row.LastAt - room.Base) * room.Factor + row.LastNeed -
                                              TScreenTextRuns::Trail(bar));
        }
    }
    return overhang;
}
