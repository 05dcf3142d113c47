#pragma once

#include "platform/ui/Classes.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Listeners.h"

#include <functional>
#include <memory>
#include <vector>

// A numbered set of pictures of one size, each with the pixels left out that show the ground
// beneath it. Buttons and menus name a picture by its index, so a list is shared by many of them
// and tells its users when its pictures change.
class TCustomImageList : public TComponent
{
public:
    explicit TCustomImageList(TComponent* AOwner) : TComponent(AOwner) {}
    ~TCustomImageList() override;

    int Width() const { return width; }
    int Height() const { return height; }
    // Pictures of another size no longer fit: a new size clears the list.
    void SetWidth(int value);
    void SetHeight(int value);
    int Count() const { return static_cast<int>(images.size()); }

    void Clear();
    // Cuts the strip from left to right into as many whole pictures of the list's size as its
    // width holds, from its top rows, and appends them; every pixel of maskColor is left out. A
    // strip lower than the pictures holds none.
    void AddMasked(const TBitmap& strip, TColor maskColor);

    // The picture at that index, transparent in its mask colour, or none outside 0..Count()-1. It
    // lives until the list is cleared.
    const TBitmap* Image(int index) const;

    // Draws the picture with its top-left corner at (x, y); an index outside the list draws
    // nothing. A disabled picture is embossed: its shape (the pixels it shows that are darker than
    // a light grey, luminance (30 R + 59 G + 11 B) / 100 below 192, since its light areas would
    // blur the outline into one blot) is drawn in the button-highlight colour one pixel right and
    // down, then in the button-shadow colour in place; the rest of the picture is not drawn.
    void Draw(TCanvas& canvas, int x, int y, int index, bool enabled = true) const;

    // Changes between BeginUpdate and EndUpdate reach the users once, at the end.
    void BeginUpdate() { ++updating; }
    void EndUpdate();

    // Told with Freed false when the pictures changed, with Freed true when the list goes.
    using TChangeListener = std::function<void(bool Freed)>;
    void AddChangeListener(const void* key, TChangeListener listener)
    {
        listeners.Add(key, std::move(listener));
    }
    void RemoveChangeListener(const void* key) { listeners.Remove(key); }

protected:
    void Change();

private:
    void SetSize(int newWidth, int newHeight);

    int width = 16;
    int height = 16;
    std::vector<std::unique_ptr<TBitmap>> images;
    int updating = 0;
    bool changedWhileUpdating = false;
    TListeners<bool> listeners;
};

class TImageList : public TCustomImageList
{
public:
    using TCustomImageList::TCustomImageList;
};
