#pragma once

#include <string_view>

// The PNG bytes of the language flags, built into the program from resources/icons: one 16 x 16
// picture for each of the languages the language menu lists first (English, French, German,
// Spanish, in that order), side by side on a ground of clFuchsia, the colour the menus leave out.
std::string_view LanguageFlagStrip();
