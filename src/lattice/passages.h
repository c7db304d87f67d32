// Strand passages on a lattice knot: at a tight clasp (two U-shaped hooks clasping
// each other) both hooks are flattened through each other; at a parallel site (two
// straight parallel strands two sites apart with room around them) one strand is led
// over and under the other. Both change the knot type; the tests only read the knot.
#pragma once

#include <functional>

#include "lattice/lattice_knot.h"

namespace lattice {

// The partner edge of e's clasp or parallel site; null when e has none.
_edge* is_tight_clasp(CubicLatticeKnot& knot, _edge* e);
_edge* find_parsite(CubicLatticeKnot& knot, _edge* e);
bool has_tight_clasp(CubicLatticeKnot& knot);
bool first_parsite(CubicLatticeKnot& knot);

// Each clasp once (the partner's id below e's): callback(e's start, partner's start),
// lattice coordinates. Each edge with a parallel partner: callback(e, partner). A null
// callback only counts. The result is the count.
using ClaspVisitor = std::function<void(const IntPoint&, const IntPoint&)>;
using ParsiteVisitor = std::function<void(_edge*, _edge*)>;
int for_each_tclasp(CubicLatticeKnot& knot, const ClaspVisitor& callback);
int for_each_parsite(CubicLatticeKnot& knot, const ParsiteVisitor& callback);
int count_tclasps(CubicLatticeKnot& knot);
int count_parsites(CubicLatticeKnot& knot);

// One strand passage at a clasp found from a random edge of each component in turn.
// False for no knot, 23 edges or fewer, no clasp, or a clasp whose hooks hold a frozen
// or pinned edge (the pass would break the frozen region).
bool bfacf_strand_pass(CubicLatticeKnot* knot);
// One passage at a parallel site of a one-component knot of more than 23 edges, from a
// random edge; false also when fewer than 11 spare pool slots remain. A site whose two
// strands' moving edges (e, g and their predecessors) are frozen or pinned is passed by.
bool bfacf_parsite_pass(CubicLatticeKnot* knot);
bool bfacf_parsite_pass(CubicLatticeKnot& knot, _comp& component, _edge* e);

// Flattens the hook ending in e: its two arms go back to the pool.
void collapse(CubicLatticeKnot& knot, _edge* e);
// a -> b, with a's step and direction from the two starts; a's start becomes taken.
// Ends the program (status 1) when that is not a unit step.
void link_lattice_edges(CubicLatticeKnot& knot, _edge* a, _edge* b);
// One line about the edge on standard output (positions in knot coordinates).
void edge_info(const CubicLatticeKnot& knot, const char* label, const _edge* e);
[[noreturn]] void panic_exit_parsite(const char* text);
// From start, steps of the direction codes written as digits; true when every site
// reached holds value (also for no digits).
bool clk_check_path(const char* digits, const CubicLatticeKnot& knot, IntPoint start, unsigned char value);
// A variant parallel-site test kept for comparison; nothing uses it.
_edge* is_parsite_WRONG(CubicLatticeKnot& knot, _edge* e);

}  // namespace lattice
