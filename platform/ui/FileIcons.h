#pragma once

#include "platform/ui/Graphics.h"

#include <memory>
#include <string>

// The desktop icon theme's small picture, 16 x 16 with its transparency, of the entry at path: a
// folder's, or that of the file's kind as its name and its first bytes tell. An entry the theme
// knows nothing of gets the toolkit's generic picture of a file or a folder. Selected gives the
// picture as the desktop shows it on a selected entry.
std::unique_ptr<TBitmap> SmallFileIcon(const std::string& path, bool Selected = false);
