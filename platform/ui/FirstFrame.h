#pragma once

// Tells a watcher outside the program, such as a measurement of how long the program takes to come
// up, when a form first stands on the screen whole at the size of a maximised window: the file
// named by the environment variable FirstFrameVariable is created once that frame has been drawn
// and handed to the screen. Without the variable nothing is watched and nothing is written.

class TForm;

inline constexpr const char* FirstFrameVariable = "FRETSCRIPT_FIRST_FRAME_FILE";

void ReportFirstMaximisedFrame(TForm& form);
