#pragma once

// The kinds of the kit's standard buttons, the caption each kind starts with (the toolkit's own
// texts for them, read once when the program starts) and the glyph each shows.

#include <string>

class TBitmap;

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

// The kind's glyph, read from the kit's picture of the kind the first time it is asked for and kept
// from then on; none for a custom button, whose glyph is its own.
const TBitmap* ButtonKindGlyph(TRzButtonKind Kind);
// How many kinds' glyphs are kept.
int CachedButtonKindGlyphs();
// Frees every kept glyph, as the program does when it ends.
void FreeButtonKindGlyphs();
