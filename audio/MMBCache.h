#pragma once

// Work bitmaps shared among the controls of one size, each freed when its last user lets it go.

#include "platform/ui/Graphics.h"

// The cache exists while it holds a bitmap.
class TBitmapCache;
// The cache as it is now, or none.
const TBitmapCache* BitmapCache();

// A bitmap of exactly that size, shared with every other user of the size.
TBitmap* AcquireCachedBitmap(int Width, int Height);
// One user less of the bitmap; the last one's release frees it and clears Bitmap. Nothing for
// none or a bitmap the cache does not hold.
void ReleaseCachedBitmap(TBitmap*& Bitmap);
