#pragma once

// The kinds of the kit's standard buttons, and the caption each kind starts with: the toolkit's
// own texts for them, read once when the program starts.

#include <string>

enum TRzButtonKind
{
    bkCustom,
    bkOK,
    bkCancel,
    bkHelp,
    bkYes,
    bkNo,
    bkClose,
    bkAbort,
    bkRetry,
    bkIgnore,
    bkAll
};

// Empty for a custom button, whose caption is its own.
const std::string& ButtonKindCaption(TRzButtonKind Kind);
