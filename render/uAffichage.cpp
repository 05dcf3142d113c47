#include "render/uAffichage.h"

void cAffichage::Reset()
{
    RedrawAll = 0;
    LastCursorCell = nullptr;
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
