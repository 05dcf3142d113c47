/*
 * Keeps one list of picture kinds for the whole process and searches it by extension or clipboard
 * format. Searches hand out copies, so a result outlives later changes to the list. The list has
 * no lock.
 */
#include "platform/ui/PictureKinds.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

std::vector<TPictureKind>& Kinds()
{
    // Made on the first call, so a registration during static initialisation finds it ready.
    static std::vector<TPictureKind> kinds{{"TBitmap", "bmp", "Bitmaps", CF_BITMAP}};
    return kinds;
}

template <class Matches> std::optional<TPictureKind> FindKind(Matches matches)
{
    const auto& kinds = Kinds();
    const auto found = std::ranges::find_if(kinds, matches);
    // The search runs front to back: of two matching kinds, the earlier entered wins.
    if (found == kinds.end())
        return std::nullopt;
    return *found;
}

std::string LowerCase(std::string_view text)
{
    // Taken as unsigned char because std::tolower is undefined for negative values.
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

} // namespace

void RegisterPictureKind(const TPictureKind& kind)
{
    UnregisterPictureKind(kind.Name);
    Kinds().push_back(kind);
}

void UnregisterPictureKind(const std::string& name)
{
    std::erase_if(Kinds(), [&name](const TPictureKind& kind) { return kind.Name == name; });
}

std::optional<TPictureKind> FindPictureKindByExtension(std::string_view extension)
{
    if (extension.starts_with('.'))
        extension.remove_prefix(1);
    // Otherwise "" or "." would match a kind that has no extension.
    if (extension.empty())
        return std::nullopt;
    const std::string wanted = LowerCase(extension);
    return FindKind([&wanted](const TPictureKind& kind) { return kind.Extension == wanted; });
}

std::optional<TPictureKind> FindPictureKindByClipboardFormat(TClipboardFormat format)
{
    if (format == NoClipboardFormat)
        return std::nullopt;
    return FindKind([format](const TPictureKind& kind) { return kind.ClipboardFormat == format; });
}
