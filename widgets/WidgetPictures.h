#pragma once

#include <string_view>

// The widget kit's named pictures, built into the program from resources/icons/widgets, where each
// is a PNG file named after the picture.

// The PNG bytes of the picture of that name; empty when the kit has none of that name.
std::string_view WidgetPictureBytes(std::string_view name);
