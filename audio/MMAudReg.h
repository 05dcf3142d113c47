#pragma once

// The kit's start and end for its registries: the file classes it knows are entered when the
// program starts and the registries are freed when it ends.

void RegisterAudioClasses();
void FreeAudioClasses();
