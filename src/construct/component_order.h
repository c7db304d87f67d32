// Renumbering and reversing the beads of a component, and exchanging components.
#pragma once

// Rotates the bead numbering of a closed component so that bead first + count (modulo
// its bead count) becomes its first bead. With the word "maxx"/"minx" (and the other axes)
// the count is chosen so that the bead of largest/smallest coordinate comes first (on
// ties the first bead if it is one of them, else the highest-numbered one). The range
// is the component's beads when nargs is 2, else all beads. Sets dirty.
void shift_component_beads(int count, int component, const char* word, int nargs);
// Reverses the bead order of component comp (nargs >= 1) or of every component
// (nargs 0); with a word abbreviating "random" each component is reversed with
// probability 1/2. Positions only, the records stay. Sets dirty.
void reverse_component_beads(const char* word, int component, int nargs);

// Exchanges components a and b in the component order, carrying every bead's data
// along; an undo snapshot is taken, the hues are spread and dirty and locdirty set.
// False (nothing changed) when either names no component.
bool exchange_components(int a, int b);
// `swap` [A [B]]: fewer than two components print "nothing to swap"; no numbers
// exchange two random components, one number A exchanges A with a random other
// component. Words other than numbers: "!unknown option `%s'".
void swap_components(const char* word1, int a, int b, const signed char* kinds, int nargs);
