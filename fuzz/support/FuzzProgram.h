#pragma once

#include <functional>
#include <string>
#include <string_view>

// The program around a fuzz target whose reader works through windows or files of the program
// folder: the window toolkit started offscreen, a program folder of the run's own (removed when the
// run ends) with a minimal language patch, no MIDI device, and every modal window answered at once
// (No to a question, which lets an import replace the unsaved score; a message box read and closed,
// a chooser cancelled). Made once per run.
//
// firstUse, when given, is what the target does with the toolkit beyond drawing text, done once
// before the toolkit's end is registered: the toolkit makes some of its statics at their first use
// and frees them when the process ends, and those made after its end was registered would go
// before it, to be met by its end as freed memory.
void PrepareFuzzProgram(const std::function<void()>& firstUse = {});

// The settings, the display and a current score fresh from Reset, as the main window would make them.
void PrepareFuzzScore();

// The engine over no device, and the undo ring, for the targets that import into the score.
void PrepareFuzzEngine();

// Frees the window, made once for the whole run, when the run ends: before the statics it uses and
// the toolkit go.
class TComponent;
void KeepUntilExit(TComponent* window);

// Makes a folder of the run's own, named after name, and returns its path ending in '/'. It lies on
// a memory file system where there is one, since the targets write, sync and reread files for every
// input, and is removed when the run ends.
std::string MakeFolderOfRun(std::string_view name);

// Writes the bytes to the file at relative (e.g. "data/Scales.dat") under the program folder and
// returns its path. A plain write: the program's own writer syncs the file to disk, which would cost
// more than the rest of a run, and a fuzz input needs no crash safety.
std::string WriteProgramFile(std::string_view relative, std::string_view bytes);
