// Renumbering and reversing the beads of a component.
#pragma once

// Rotates the bead numbering of a closed component so that bead first + count (modulo
// its bead count) becomes its first bead. With the word "maxx"/"minx" (and the other axes)
// the count is chosen so that the bead of largest/smallest coordinate comes first (on
// ties the first bead if it is one of them, else the highest-numbered one). The range
// is the component's beads when nargs is 2, else all beads. Sets dirty.
void shift_component_beads(int count, int component, const char* word, int nargs);
// Reverses the bead order of component comp (nargs >= 1) or of every component
// (nargs 0); positions only, the records stay. Sets dirty.
void reverse_component_beads(const char* word, int component, int nargs);
