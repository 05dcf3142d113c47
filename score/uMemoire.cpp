/*
 * Runs through seven object pools, releasing each one's free blocks, and calls GiveBackKeptMemory
 * only once the last pool is done; objects still in use stay put.
 */
#include "score/uMemoire.h"

#include "platform/os/LargeBlocks.h"
#include "score/uAccord.h"
#include "score/uMesurePiste.h"
#include "score/uNote.h"
#include "score/uPool.h"

void GiveBackScoreMemory()
{
    TObjectPool<cNote>::ReleaseFreeBlocks();
    TObjectPool<cAccord>::ReleaseFreeBlocks();
    TObjectPool<cMesurePiste>::ReleaseFreeBlocks();
    TObjectPool<TBeatParts>::ReleaseFreeBlocks();
    TObjectPool<cEffets_Accord>::ReleaseFreeBlocks();
    TObjectPool<cEffets_Note>::ReleaseFreeBlocks();
    TObjectPool<TBeatRow>::ReleaseFreeBlocks();
    GiveBackKeptMemory();
}
