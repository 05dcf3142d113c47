#include "toolbars/TB2ImageList.h"

TTBImageList::~TTBImageList()
{
    listeners.Call(true);
}

void TTBImageList::SetImagesBitmap(const TBitmap& Strip)
{
    images.clear();
    if (Strip.Height() >= ImageSize) {
        const TColor transparent = Strip.Canvas().Pixels(0, Strip.Height() - 1);
        for (int left = 0; left + ImageSize <= Strip.Width(); left += ImageSize) {
            auto image = std::make_unique<TBitmap>();
            image->SetSize(ImageSize, ImageSize);
            image->Canvas().CopyRect(Rect(0, 0, ImageSize, ImageSize), Strip.Canvas(),
                                     Rect(left, 0, left + ImageSize, ImageSize));
            image->SetTransparent(true);
            image->SetTransparentColor(transparent);
            images.push_back(std::move(image));
        }
    }
    listeners.Call(false);
}

const TBitmap* TTBImageList::Image(int index) const
{
    return index >= 0 && index < Count() ? images[static_cast<size_t>(index)].get() : nullptr;
}
