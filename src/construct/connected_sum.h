// The summands of a connected sum: one closed component of a link opened at an outer
// edge and placed so that two prepared summands fit side by side.
#pragma once

#include <string>
#include <vector>

#include "model/bead_store.h"
#include "model/scene_meta.h"

namespace construct {
// Smallest overhang seen by the last preparation (see prepare_summand); the caller sets
// it high before each one and reports it when the preparation fails.
extern double summand_minmaxh;
}  // namespace construct
void set_summand_minmaxh(double value);

// Prepares component k of the current link as the left summand (left true) or the right
// one. The link is centred on its centre of mass; the outermost edge of k (largest
// midpoint x for the left, smallest for the right) and the edges after it are tried until
// no bead of the link overhangs the edge by more than 1.02 along the direction from k's
// centroid to the edge. The edge's ends are pushed out by 4 close plus the overhang, the
// link is moved and turned so that the edge runs from the origin down the y axis with the
// summand on the -x side (left) or the +x side (right), and k is renumbered to start at
// the edge's second bead and opened. An open k: "!can only do direct sum on closed
// components", the link untouched. Other failures restore the snapshot ".L". False then.
bool prepare_summand(int k, bool left);

// The last step of a sum: joins the first bead of component p to the last bead of
// component q (the right summand), closes the joined component, centres the link on its
// bounding box, colours it and writes ncomps. False when the join was refused.
bool join_summands(int p, int q);

// An exact copy of the current link (every per-bead array, the component records, the
// link's name, metadata and rational fraction), so that a sum that fails after it has
// changed the link can put it back bead for bead.
struct LinkBackup {
    int beads = 0, components = 0;
    std::vector<Point> positions, velocities, forces, scratch;
    std::vector<double> rmass;
    std::vector<int32_t> prev, next, marks;
    std::vector<int8_t> flags;
    std::vector<Component> records;
    bool named = false;
    std::string name;
    MetaList meta;
    int fraction_numerator = 0, fraction_denominator = 0;

    void take();
    // False (after the store's report) when the store cannot be made large enough.
    bool restore() const;
};
