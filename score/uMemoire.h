#pragma once

// Gives back the memory of the score's objects that nothing uses any more (the blocks of the pools
// of notes, beats and cells that hold none of them) and what was kept for later requests. For after
// a piece of work ran out of memory: a refused score, an undo state that did not fit.
void GiveBackScoreMemory();
