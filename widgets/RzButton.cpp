/*
 * Looks up the caption and glyph that belong to a button kind, using the enum value as index into
 * tables that share one order. Captions are fixed; glyphs are loaded on demand into one
 * process-wide cache that owns them, and callers get plain pointers into it. Freeing the cache
 * leaves those pointers dangling, and a later request loads the glyph again.
 */
#include "widgets/RzButton.h"

#include "platform/ui/Graphics.h"
#include "widgets/WidgetPictures.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <string_view>

namespace {
// Relies on bkAll staying the last enumerator; a kind added after it would index past the tables
// and the cache.
constexpr std::size_t KindCount = bkAll + 1;

// Same order as TRzButtonKind. Entry 0 only holds bkCustom's place: ButtonKindGlyph returns before
// it would look that name up.
constexpr std::array<std::string_view, KindCount> GlyphNames = {"",
                                                                "RZBTNBMP_OK",
                                                                "RZBTNBMP_CANCEL",
                                                                "RZBTNBMP_HELP",
                                                                "RZBTNBMP_YES",
                                                                "RZBTNBMP_NO",
                                                                "RZBTNBMP_CLOSE",
                                                                "RZBTNBMP_ABORT",
                                                                "RZBTNBMP_RETRY",
                                                                "RZBTNBMP_IGNORE",
                                                                "RZBTNBMP_ALL"};

// Empty when the program starts: a glyph is read only when a button first shows it.
std::array<std::unique_ptr<TBitmap>, KindCount> Glyphs;
} // namespace

const std::string& ButtonKindCaption(TRzButtonKind Kind)
{
    static const std::array<std::string, KindCount> captions = {
        "", "OK", "Cancel", "&Help", "&Yes", "&No", "&Close", "Abort", "&Retry", "&Ignore", "&All"};
    return captions[static_cast<std::size_t>(Kind)];
}

const TBitmap* ButtonKindGlyph(TRzButtonKind Kind)
{
    if (Kind == bkCustom) {
        return nullptr;
    }
    // A reference to the slot, so the bitmap made below stays in the cache for the next call.
    std::unique_ptr<TBitmap>& glyph = Glyphs[static_cast<std::size_t>(Kind)];
    if (!glyph) {
        glyph = std::make_unique<TBitmap>();
        glyph->LoadFromImageBytes(WidgetPictureBytes(GlyphNames[static_cast<std::size_t>(Kind)]));
    }
    return glyph.get();
}

int CachedButtonKindGlyphs()
{
    return static_cast<int>(
        std::ranges::count_if(Glyphs, [](const auto& glyph) { return glyph != nullptr; }));
}

void FreeButtonKindGlyphs()
{
    for (std::unique_ptr<TBitmap>& glyph : Glyphs) {
        glyph.reset();
    }
}
