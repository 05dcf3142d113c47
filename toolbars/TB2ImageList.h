#pragma once

#include "platform/ui/Graphics.h"
#include "platform/ui/ImgList.h"

// An image list filled from one strip bitmap it keeps as a property, which can name three other
// lists that supply each picture's checked, disabled and hot variants. Replacing the strip changes
// the pictures of every item that uses the list at once.
class TTBCustomImageList : public TImageList
{
public:
    explicit TTBCustomImageList(TComponent* AOwner) : TImageList(AOwner) {}
    ~TTBCustomImageList() override;

    // A list linked to itself would draw its variants through itself: naming the list itself
    // stores none. A freed linked list becomes none.
    TCustomImageList* CheckedImages() const { return checkedImages; }
    void SetCheckedImages(TCustomImageList* value) { SetLinkedImages(checkedImages, value); }
    TCustomImageList* DisabledImages() const { return disabledImages; }
    void SetDisabledImages(TCustomImageList* value) { SetLinkedImages(disabledImages, value); }
    TCustomImageList* HotImages() const { return hotImages; }
    void SetHotImages(TCustomImageList* value) { SetLinkedImages(hotImages, value); }

    const TBitmap& ImagesBitmap() const { return imagesBitmap; }
    // Copies the strip; a strip with pixels replaces every picture by the strip's, an empty one
    // leaves the pictures as they are.
    void SetImagesBitmap(const TBitmap& value);
    TColor ImagesBitmapMaskColor() const { return imagesBitmapMaskColor; }
    void SetImagesBitmapMaskColor(TColor value);

    // Draws the picture for the item's state through the first list that has a variant for it:
    // disabled, then checked, then hot, else this list. The disabled list's picture is already
    // the disabled look, so it is drawn as enabled; the platform's embossing serves only where no
    // disabled list is named.
    virtual void DrawState(TCanvas& canvas, int x, int y, int index, bool enabled, bool hot,
                           bool checked) const;

private:
    void SetLinkedImages(TCustomImageList*& field, TCustomImageList* value);
    void RebuildFromBitmap();

    TCustomImageList* checkedImages = nullptr;
    TCustomImageList* disabledImages = nullptr;
    TCustomImageList* hotImages = nullptr;
    TBitmap imagesBitmap;
    TColor imagesBitmapMaskColor = clFuchsia;
};

class TTBImageList : public TTBCustomImageList
{
public:
    using TTBCustomImageList::TTBCustomImageList;
};
