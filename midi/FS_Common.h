#pragma once

#include "platform/vcl/Graphics.h"

// The colour helpers the mixer and the multitrack overview share.

// A lighter (factor above 1) or darker shade: red, green and blue each multiplied by the factor,
// rounded and kept within 0..255. The sign and the top byte of the colour are dropped first.
TColor ScaleColor(TColor colour, double factor);
