#include "render/uImpression.h"

TZoneImpression ParamImp;
TZoneImpression ParamImp_US1;
TZoneImpression ParamImp_US2;
TZoneImpression ParamImp_US3;
TZoneImpression ParamImp_Mem;

void ResetPrintLayout() {}
