#include "toolbars/TB2ImageList.h"

TTBCustomImageList::~TTBCustomImageList()
{
    BeginDestroy();
    for (TCustomImageList** field : {&checkedImages, &disabledImages, &hotImages})
        if (*field)
            (*field)->RemoveChangeListener(field);
}

// Each link is registered under the address of its own field, so that one list named for two
// variants keeps two links.
void TTBCustomImageList::SetLinkedImages(TCustomImageList*& field, TCustomImageList* value)
{
    if (value == this)
        value = nullptr;
    if (value == field)
        return;
    if (field)
        field->RemoveChangeListener(&field);
    field = value;
    if (field)
        field->AddChangeListener(&field, [this, &field](bool freed) {
            if (freed)
                SetLinkedImages(field, nullptr);
            else
                Change();
        });
    if (!Destroying())
        Change();
}

void TTBCustomImageList::SetImagesBitmap(const TBitmap& value)
{
    imagesBitmap.Assign(value);
    RebuildFromBitmap();
}

void TTBCustomImageList::SetImagesBitmapMaskColor(TColor value)
{
    if (value == imagesBitmapMaskColor)
        return;
    imagesBitmapMaskColor = value;
    RebuildFromBitmap();
}

void TTBCustomImageList::RebuildFromBitmap()
{
    if (imagesBitmap.Width() == 0 || imagesBitmap.Height() == 0)
        return;
    // The users hear of the new pictures once, never of the empty list between.
    BeginUpdate();
    Clear();
    AddMasked(imagesBitmap, imagesBitmapMaskColor);
    EndUpdate();
}

void TTBCustomImageList::DrawState(TCanvas& canvas, int x, int y, int index, bool enabled, bool hot,
                                   bool checked) const
{
    if (!enabled && disabledImages)
        disabledImages->Draw(canvas, x, y, index, true);
    else if (checked && checkedImages)
        checkedImages->Draw(canvas, x, y, index, enabled);
    else if (hot && hotImages)
        hotImages->Draw(canvas, x, y, index, enabled);
    else
        Draw(canvas, x, y, index, enabled);
}
