#pragma once

// The kit's start and end for its registries: the wave file class and the envelope point's stream
// procedures are entered when the program starts, and the registries are freed when it ends.

void RegisterAudioClasses();
void FreeAudioClasses();
