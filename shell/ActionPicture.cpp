/*
 * Cuts one action's picture out of a toolbar strip; the shorter overload picks the set from the
 * configuration, or set 4 without one.
 */
#include "platform/ui/Graphics.h"
#include "score/Variables.h"
#include "shell/ActionImages.h"
#include "shell/uConfig.h"

namespace {
constexpr int PictureSize = 16;
}

bool LoadActionPicture(TBitmap& picture, std::string_view actionName, int imageSet)
{
    const int index = ActionImageIndex(actionName);
    TBitmap strip;
    if (index < 0 || !strip.LoadFromImageBytes(ActionImageStrip(imageSet)))
        return false;
    picture.SetSize(0, 0);
    picture.Canvas().Brush().SetColor(ColorToRGB(clBtnFace));
    picture.SetSize(PictureSize, PictureSize);
    // Shifting the strip left brings the picture to x = 0: index 3 draws it at -48.
    picture.Canvas().Draw(-index * PictureSize, 0, strip);
    return true;
}

bool LoadActionPicture(TBitmap& picture, std::string_view actionName)
{
    return LoadActionPicture(picture, actionName, Config && Config->FS3Buttons ? 3 : 4);
}
