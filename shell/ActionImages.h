#pragma once

#include <string_view>

// The main window's two toolbar image strips, built into the program from resources/icons: one
// 16 x 16 picture per action that has one, side by side in the order of the list
// resources/icons/ActionImages.txt. Set 3 is the classic look, set 4 the modern one.

// The PNG bytes of the strip of image set 3 or 4; empty for any other set.
std::string_view ActionImageStrip(int imageSet);
// The index of the action's picture in both strips, -1 for an action without a picture.
int ActionImageIndex(std::string_view actionName);

class TBitmap;

// Makes the bitmap the action's 16 x 16 picture from the strip of that set, laid on the button face
// colour so that it shows as the toolbar shows it on any button or dialog; false, leaving the bitmap
// as it was, for an action without a picture.
bool LoadActionPicture(TBitmap& picture, std::string_view actionName, int imageSet);
// The same from the set the user chose: the classic one or the modern one.
bool LoadActionPicture(TBitmap& picture, std::string_view actionName);
