#pragma once

#include <string_view>

// The splash window's picture, a JPEG built into the program from resources/splash.jpg.
std::string_view SplashPictureBytes();
