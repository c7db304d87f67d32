// Site-specific recombination on a lattice knot: two edges facing each other across a
// unit square are cut and reconnected along its other two sides. Vertices, occupancy and
// edge count stay; the components change. Anti-parallel pairs (direct sites) split one
// component in two or join two into one; parallel pairs of one component (inverted
// sites) reverse the chain between them.
#pragma once

#include <vector>

#include "lattice/lattice_knot.h"

namespace lattice {

// 1: search anti-parallel pairs (direct sites); 0: parallel pairs (inverted sites).
extern unsigned char clk_recombo_direct;
// 1: no direct recombination inside one component while the knot has several.
extern unsigned char clk_recombo_limit;

// The pairs recorded by the current search; the buffer outlives the searches.
struct RecomboPair {
    _edge* first = nullptr;
    _edge* second = nullptr;
};
extern RecomboPair* recombo_pairs;
extern int recombo_pair_count;
extern int recombo_pair_capacity;

using RecomboCallback = void (*)(_edge* e, _edge* f, void* context);

// Calls callback(e, f, context) for every recombination pair (f's id below e's) and
// returns their number; a null callback only counts. Open components take no part;
// every edge of a closed one loses its pinned mark.
int find_recombination_sites(CubicLatticeKnot& knot, RecomboCallback callback, void* context = nullptr);
// The callback that appends a pair to the buffer, growing it by 40 % + 108 when full.
void recombo_record_pair(_edge* e, _edge* f, void* context = nullptr);
// Finds every pair, draws one uniformly and reconnects it; the number of pairs found.
int recombination_step(CubicLatticeKnot& knot);
// Reconnects a pair: anti-parallel here, parallel ones through the inverted form. False,
// knot unchanged, for an adjacent pair, a component under 5 edges or a limited pair.
bool perform_recombination(CubicLatticeKnot& knot, _edge* e, _edge* f);
bool perform_recombination_inverted(CubicLatticeKnot& knot, _edge* e, _edge* f);

// Sets (or clears) the site map entry of every closed component's edge starts;
// allocates the map first when the knot has none. False when it cannot be had.
bool clk_allocation_alt_lattice(CubicLatticeKnot& knot);
void clk_fill_path_alt(CubicLatticeKnot& knot, bool set);
// "%d, min value of %d at %d, max value of %d at %d" of the site map, on standard output.
void bfacf_lattice_info(const CubicLatticeKnot& knot);

// Step and direction of the edge from its successor's start; ends the program (status
// 102) when that is not a unit step.
void set_edge_direction_from_sites(_edge* edge);
[[noreturn]] void pexit(const char* text);

// Forgets the pair buffer (start-up state: the next search allocates 108 entries).
void reset_recombo_pairs();

}  // namespace lattice
