/*
 * Builds a small fixed-size window once and turns work counts into one of the bar's 28 steps.
 */
#include "shell/DlgAttenteJauge.h"

#include <cmath>

namespace {
// The bar's steps from empty to full.
constexpr int ProgressSteps = 28;
} // namespace

TFAttenteJauge::TFAttenteJauge(TComponent* AOwner) : TForm(AOwner)
{
    SetBorderStyle(bsNone);
    SetFormStyle(fsStayOnTop);
    SetPosition(poScreenCenter);
    SetBounds(0, 0, 295, 74);

    Etat = new TLabel(this);
    Etat->SetParent(this);
    Etat->SetAutoSize(false);
    Etat->SetAlignment(taCenter);
    Etat->SetShowAccelChar(false);
    Etat->SetBounds(8, 14, 279, 16);

    ProgressBar1 = new TProgressBar(this);
    ProgressBar1->SetParent(this);
    ProgressBar1->SetBounds(8, 42, 279, 16);
    ProgressBar1->SetRange(0, ProgressSteps);
}

void TFAttenteJauge::SetProgress(int done, int total)
{
    // Rounds to the nearest step: 1 of 3 gives 9.33 and shows step 9. The conversion to double
    // comes first, as an integer division would stay at 0 until the end.
    ProgressBar1->SetPosition(total > 0 ? static_cast<int>(std::lround(double(done) / total * ProgressSteps))
                                        : 0);
}
