/*
 * Builds the French out-of-bounds message around the index as given.
 */
#include "platform/ui/ListError.h"

std::string ListIndexError(int Index)
{
    return "Indice de liste hors limites (" + std::to_string(Index) + ")";
}
