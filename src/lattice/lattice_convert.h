// The bridge between the lattice engine and the link in the bead store: a lattice knot
// built from the link, the lattice knot written back as the link, the unit lattice
// paths between points, and the embedding that puts any link on the lattice.
#pragma once

#include <vector>

#include "lattice/lattice_knot.h"
#include "model/vector.h"

namespace lattice {

// A new lattice knot from the current link (beads one unit apart on, or near, integer
// points); none after a report.
LatticeKnotPtr bfacf_input_start_configuration_from_arena();
// Replaces the link by the knot's components (nothing without a knot, after a report).
void copy_lattice_knot_to_link(CubicLatticeKnot* knot);
// Appends one component as a new bead component; false when the store cannot take it.
bool copy_lattice_component_to_beads(const CubicLatticeKnot& knot, const _comp& component);
// The unit lattice path from a to b: along x, then y, then z, both ends included.
std::vector<IntPoint> embedIt(const IntPoint& a, const IntPoint& b);
// The link on the lattice: every bead on its nearest lattice point, consecutive points
// joined by lattice paths. False (nothing changed) without components.
bool clkembed();
bool clkembed_multi();
// What `embed clk' runs.
void embed_knot_in_lattice();

}  // namespace lattice
