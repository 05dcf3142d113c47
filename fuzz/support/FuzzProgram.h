#pragma once

#include <string>
#include <string_view>

// The program around a fuzz target whose reader works through windows or files of the program
// folder: the window toolkit started offscreen, a program folder of the run's own (removed when the
// run ends) with a minimal language patch, no MIDI device, and every modal window answered at once
// (No to a question, which lets an import replace the unsaved score). Made once per run.
void PrepareFuzzProgram();

// The settings, the display and a current score fresh from Reset, as the main window would make them.
void PrepareFuzzScore();

// The engine over no device, and the undo ring, for the targets that import into the score.
void PrepareFuzzEngine();

// Frees the window, made once for the whole run, when the run ends: before the statics it uses and
// the toolkit go.
class TComponent;
void KeepUntilExit(TComponent* window);

// Writes the bytes to the file at relative (e.g. "data/Scales.dat") under the program folder and
// returns its path. A plain write: the program's own writer syncs the file to disk, which would cost
// more than the rest of a run, and a fuzz input needs no crash safety.
std::string WriteProgramFile(std::string_view relative, std::string_view bytes);
