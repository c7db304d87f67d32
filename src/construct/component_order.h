// Renumbering and reversing the beads of a component, and exchanging components.
#pragma once

#include <vector>

#include "core/commands.h"

// Rotates the bead numbering of a component: bead j of it moves to position (j + count)
// modulo its bead count. With the word "maxx"/"minx" (and the other axes) the count is
// chosen so that the bead of largest/smallest coordinate comes first (on ties the first
// bead if it is one of them, else the highest-numbered one). The component is
// `component` when it names one, else component 0. Positions only; the renumber
// listeners are told. Sets dirty.
void shift_component_beads(int count, int component, const char* word = "");
// The `shift` command: N [COMP] | F (kind real: the count is length * F rounded, halves
// away from zero) | random | minx .. maxz [COMP] (exactly four letters, else "!bad
// parameter (%s) with wrong length"). Only closed components move; with two arguments a
// bad COMP reports "!no component with that number" (verbose 1 and up) and with more it
// changes nothing. Positions only; the renumber listeners are told.
void shift_bead_numbering(const CommandArgs& args);
// Reverses the bead order of the component (nothing when it names none) or of every
// component. Positions only, the records stay. Sets dirty.
void reverse_component_beads(std::optional<int> component);
// Reverses each component with probability 1/2. Sets dirty.
void reverse_components_at_random();

// Exchanges components a and b in the component order, carrying every bead's data
// along; an undo snapshot is taken, the hues are spread and dirty and locdirty set.
// False (nothing changed) when either names no component.
bool exchange_components(int a, int b);
// Puts the components into the order given (order[k] is the old index of the component
// that becomes component k): bead ranges, every per-bead array and the whole records
// move together and the renumber listeners are told. False (nothing changed) unless the
// order is a permutation of the components.
bool reorder_components(const std::vector<int>& order);
// `swap` [A [B]] or `swap` OPTION ...: fewer than two components print "nothing to
// swap"; no numbers exchange two random components, one number A exchanges A with a
// random other component. The options (whole words): up [K], down [K], rand..., size,
// nedges, length, zold, znew, rev, dir DX DY DZ | dir +x ...; any other word "!unknown
// option `%s'". A reordering takes an undo snapshot and spreads the hues.
void swap_components(const CommandArgs& args);

// Appends a copy of the component (its whole record, the beads moved by (dofx, dofy,
// dofz)); a bad index reports "!illegal value (%d) for parameter".
void duplicate_component(int component);
// Word "all": every component present at the start, in order (room for all of them is
// reserved first); "last": the last one; otherwise `component`. The hues are spread
// afterwards when auto-colour is on.
void duplicate_components(const char* word, int component);
