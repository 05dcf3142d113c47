/*
 * Views fuzzer input as characters without copying it, aborts on a failed check, and replaces the
 * caller's score with a fresh one.
 */
#include "fuzz/support/FuzzScores.h"

#include "render/uAffichage.h"
#include "score/Variables.h"
#include "score/uPartition.h"
#include "shell/uConfig.h"

#include <cstdlib>

std::string_view FuzzBytes(const uint8_t* data, size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

void FuzzCheck(bool condition)
{
    if (!condition)
        std::abort();
}

cPartition& FreshFuzzScore(std::unique_ptr<cPartition>& score)
{
    if (!Config)
        Config = new cConfig;
    if (!Affichage)
        Affichage = new cAffichage;
    score = std::make_unique<cPartition>();
    // Must come before Reset, which by this pointer leaves the display alone; it also drops the
    // pointer to the score just freed.
    ClipboardScore = score.get();
    score->Reset();
    return *score;
}
