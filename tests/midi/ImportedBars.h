#pragma once

#include <string>
#include <vector>

class cPiste;

// What an imported track must hold in every bar: beats that add up to exactly the bar's length, and
// tuplet groups that are whole. A run of beats of one tuplet starts and ends where plain values reach,
// and never crosses a beat's end unless it fills each beat it crosses. Each fault is said as "bar n:"
// and what is wrong; none when every bar holds.
std::vector<std::string> BarFaults(const cPiste& track);
