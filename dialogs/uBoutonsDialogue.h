#pragma once

#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

// Makes the form a fixed-size dialog of that caption and size, centred on the screen.
void ShapeDialog(TForm* form, const char* caption, int width, int height);

// True when the edit holds a bar number from 1 to barCount; otherwise shows the refusal and gives the
// edit the focus again with its text selected.
bool ValidateBarNumber(TEdit& edit, int barCount);

// Gives a dialog's OK and Cancel buttons their captions, places them side by side at the top given
// and makes them close the dialog with OK (the default button) and Cancel (the Escape key).
void PlaceOkCancel(TForm* form, TButton* ok, TButton* cancel, int top);
