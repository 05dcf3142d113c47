/*
 * Narrows a chord diagram in place: blanks the dropped strings, then shortens the barres and
 * closes the gaps between those that stay.
 */
#include "score/uDiagramme.h"

#include <algorithm>

void ChordRecord::TrimToStrings(int stringCount)
{
    for (int s = stringCount + 1; s <= MaxStrings; ++s) {
        Frets[s] = -1;
        Fingers[s] = FingerUndefined;
    }
    // BarreCount may exceed the five usable entries, so it is capped before it bounds any index.
    const int count = std::min<int>(BarreCount, MaxBarres);
    for (int b = 1; b <= count; ++b) {
        if (BarreLastString[b] > stringCount) {
            BarreLastString[b] = static_cast<uint8_t>(stringCount);
        }
    }
    int kept = 0;
    for (int b = 1; b <= count; ++b) {
        bool reached = false;
        for (int s = 1; s <= stringCount && !reached; ++s) {
            reached = Frets[s] == BarreFret[b];
        }
        // Packing forward is safe because kept never passes b: if barres 1 and 3 stay, 3 moves to
        // slot 2.
        if (reached) {
            ++kept;
            BarreFret[kept] = BarreFret[b];
            BarreFirstString[kept] = BarreFirstString[b];
            BarreLastString[kept] = BarreLastString[b];
        }
    }
    for (int b = kept + 1; b <= MaxBarres; ++b) {
        BarreFret[b] = BarreFirstString[b] = BarreLastString[b] = 0;
    }
    BarreCount = static_cast<uint8_t>(kept);
}
