#pragma once

#include "platform/vcl/Classes.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Listeners.h"

#include <functional>
#include <memory>
#include <vector>

// The pictures of menus and toolbars: one strip cut into images of 16 x 16 pixels, shared by every
// item that names an image by its index. Replacing the strip changes the pictures of every item
// at once, so the lists's listeners hear of it.
class TTBImageList : public TComponent
{
public:
    explicit TTBImageList(TComponent* AOwner) : TComponent(AOwner) {}
    ~TTBImageList() override;

    static constexpr int ImageSize = 16;

    // Cuts the strip from left to right into as many whole images as its width holds, from its top
    // 16 rows. The colour of the strip's bottom-left pixel is transparent in every image.
    void SetImagesBitmap(const TBitmap& Strip);
    int Count() const { return static_cast<int>(images.size()); }
    // The image at that index, or none outside 0..Count()-1. It lives until the next strip.
    const TBitmap* Image(int index) const;

    // Told with Freed false when the strip changed, with Freed true when the list goes.
    using TChangeListener = std::function<void(bool Freed)>;
    void AddChangeListener(const void* key, TChangeListener listener)
    {
        listeners.Add(key, std::move(listener));
    }
    void RemoveChangeListener(const void* key) { listeners.Remove(key); }

private:
    std::vector<std::unique_ptr<TBitmap>> images;
    TListeners<bool> listeners;
};
