// Whole-link reshaping: `alternate` (flatten and lift the crossings alternately), `bend`
// (bend around the utility sphere's centre), `moebius` (inversion in the utility sphere)
// and `embed` (beads on a circle, or the link on the cubic lattice).
#pragma once

#include <string>

namespace construct {

// Puts the link on the simple cubic lattice; filled by the lattice subsystem. Empty:
// `embed clk' reports that lattice knots are not available yet.
extern void (*lattice_embedder)();

}  // namespace construct

void set_lattice_embedder(void (*embedder)());

// Flattens the link and gives the crossing edges heights +1/-1: the sequence's letters
// first ("o" over, anything else under), then alternating. False with no components.
bool make_link_alternating(const std::string& sequence);
// Bends the link about the utility sphere's centre by the factor.
void bend_link(double factor);
// Inverts the link in the utility sphere.
void invert_link_in_utility_sphere();
// Bead i of all m beads at (r cos 2 pi i / m, r sin 2 pi i / m, 0).
void embed_beads_on_circle(double radius);

// Registers alternate, bend, moebius and embed (called by the modifications' registrar).
void register_reshaping_commands();
