/*
 * Keeps one shared bitmap for each spin button picture, built by loading and dropped by freeing.
 * Lookups in between hand out pointers the array still owns, so they dangle once the pictures are
 * freed or loaded again.
 */
#include "widgets/RzSpnEdt.h"

#include "platform/ui/Graphics.h"
#include "widgets/WidgetPictures.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string_view>

namespace {
constexpr std::size_t PictureCount = spPlus + 1;

// In the order of TRzSpinPicture, whose values index both arrays.
constexpr std::array<std::string_view, PictureCount> PictureNames = {
    "RZSPNEDT_UPARROW",    "RZSPNEDT_DOWNARROW", "RZSPNEDT_LEFTARROW",
    "RZSPNEDT_RIGHTARROW", "RZSPNEDT_MINUS",     "RZSPNEDT_PLUS"};

std::array<std::unique_ptr<TBitmap>, PictureCount> Pictures;
} // namespace

void LoadSpinEditPictures()
{
    for (std::size_t i = 0; i < PictureCount; ++i) {
        Pictures[i] = std::make_unique<TBitmap>();
        Pictures[i]->LoadFromImageBytes(WidgetPictureBytes(PictureNames[i]));
    }
}

void FreeSpinEditPictures()
{
    for (std::unique_ptr<TBitmap>& picture : Pictures) {
        picture.reset();
    }
}

const TBitmap* SpinEditPicture(TRzSpinPicture Picture)
{
    return Pictures[static_cast<std::size_t>(Picture)].get();
}
