#pragma once

#include "platform/ui/Controls.h"
#include "toolbars/TB97Ctls.h"

#include <initializer_list>
#include <string>
#include <vector>

// Note entry from the docked fretboard and keyboard views, at the score's cursor.

// Shows an edit made at the cursor: its cell laid out again, the score redrawn and marked modified,
// the overview row of its track, and the beat heard.
void ShowViewEdit();

// Makes the cursor note a normal note at the fret on the cursor's string, as one undo step; the right
// mouse button then moves the cursor on to the next beat.
void EnterViewNote(int fret, TMouseButton button);

// A button of the strip above the fretboard and keyboard views, at the top of parent: a caption
// centred and a click.
TToolbarButton97* MakeViewButton(TWinControl* parent, const std::string& caption, int left, int width,
                                 int height);
// A button of that strip whose press opens a menu below it (its OnClick shows the menu), with the
// caption beside where a glyph would stand.
TToolbarButton97* MakeViewMenuButton(TWinControl* parent, int left, int width, int height);
// The width a menu button of that strip needs to show the longest of the captions whole, and at
// least least: a language's captions may be longer than the strip was drawn for.
int ViewMenuButtonWidth(const TToolbarButton97& button, const std::vector<std::string>& captions, int least);
// The same for the captions of a menu's entries.
template <class Entries>
int ViewMenuButtonWidth(const TToolbarButton97& button, const Entries& entries, int least)
{
    std::vector<std::string> captions;
    for (const auto& entry : entries)
        captions.push_back(entry.Caption);
    return ViewMenuButtonWidth(button, captions, least);
}

// A control of that strip with its width and the room left after it.
struct TViewStripPlace
{
    TControl* Control;
    int Width;
    int Gap;
};
// Places the strip's controls one after the other from left on, each keeping its top and height.
void PlaceViewStrip(int left, std::initializer_list<TViewStripPlace> places);
