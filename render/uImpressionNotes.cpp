#include "render/uImpressionNotes.h"
