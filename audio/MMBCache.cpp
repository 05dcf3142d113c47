/*
 * Shares bitmaps by size through a list of counted entries: acquiring searches by width and
 * height, releasing by the bitmap's address. The first acquire creates the list and the release
 * that empties it destroys it, so each acquire needs its own release.
 */
#include "audio/MMBCache.h"

#include <algorithm>
#include <memory>
#include <vector>

class TBitmapCache
{
public:
    struct TEntry
    {
        // Held through a pointer so that the bitmap keeps the address callers were given when the
        // list grows or an entry is erased.
        std::unique_ptr<TBitmap> Bitmap;
        // The size asked for: an empty bitmap forgets its other side.
        int Width = 0;
        int Height = 0;
        int Count = 0;
    };
    std::vector<TEntry> Entries;
};

namespace {

std::unique_ptr<TBitmapCache>& Cache()
{
    static std::unique_ptr<TBitmapCache> cache;
    return cache;
}

} // namespace

const TBitmapCache* BitmapCache()
{
    return Cache().get();
}

TBitmap* AcquireCachedBitmap(int Width, int Height)
{
    std::unique_ptr<TBitmapCache>& cache = Cache();
    if (!cache)
        cache = std::make_unique<TBitmapCache>();
    for (TBitmapCache::TEntry& entry : cache->Entries) {
        if (entry.Width == Width && entry.Height == Height) {
            ++entry.Count;
            return entry.Bitmap.get();
        }
    }
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(Width, Height);
    TBitmap* result = bitmap.get();
    cache->Entries.push_back({std::move(bitmap), Width, Height, 1});
    return result;
}

void ReleaseCachedBitmap(TBitmap*& Bitmap)
{
    std::unique_ptr<TBitmapCache>& cache = Cache();
    if (!Bitmap || !cache)
        return;
    std::vector<TBitmapCache::TEntry>& entries = cache->Entries;
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const TBitmapCache::TEntry& entry) {
        return entry.Bitmap.get() == Bitmap;
    });
    if (found == entries.end())
        return;
    // With two users the count is 2: the first release leaves 1 and the caller's pointer
    // unchanged, the second erases the entry.
    if (--found->Count == 0) {
        entries.erase(found);
        Bitmap = nullptr;
    }
    if (entries.empty())
        cache.reset();
}
