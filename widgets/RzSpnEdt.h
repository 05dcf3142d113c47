#pragma once

// The spin edit's button pictures: an arrow for each of the four directions, a minus and a plus,
// read from the kit's pictures when the program starts and freed when it ends.

class TBitmap;

enum TRzSpinPicture
{
    spUpArrow,
    spDownArrow,
    spLeftArrow,
    spRightArrow,
    spMinus,
    spPlus
};

void LoadSpinEditPictures();
void FreeSpinEditPictures();

// None before LoadSpinEditPictures and after FreeSpinEditPictures.
const TBitmap* SpinEditPicture(TRzSpinPicture Picture);
