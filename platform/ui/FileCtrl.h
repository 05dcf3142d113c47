#pragma once

#include "platform/ui/Graphics.h"

#include <string>

// path shortened to fit maxWidth pixels when drawn on canvas: its folders are dropped from the
// front one by one, each run of dropped folders standing as "..." (/home/ann/Scores/Rock becomes
// /.../ann/Scores/Rock, then /.../Scores/Rock, /.../Rock, .../Rock and at last Rock), until it
// fits or only its last name is left.
std::string MinimizeName(const std::string& path, const TCanvas& canvas, int maxWidth);
