// The sites of a display region of the lattice, as the site drawing walks them.
#pragma once

#include "lattice/lattice_knot.h"

namespace lattice {

// True when both corners, moved by the knot's origin, lie inside the lattice.
bool display_region_inside_lattice(const CubicLatticeKnot& knot, IntPoint low, IntPoint high);

// Calls visit(x, y, z) in knot coordinates, z slowest and x fastest, for every site of
// the region whose occupancy byte is exactly value. Visits nothing when the region
// leaves the lattice (no clipping).
template <typename Visit>
void visit_display_sites(const CubicLatticeKnot& knot, IntPoint low, IntPoint high, unsigned char value,
                         Visit visit) {
    if (!display_region_inside_lattice(knot, low, high)) return;
    for (int z = low.z; z <= high.z; ++z)
        for (int y = low.y; y <= high.y; ++y)
            for (int x = low.x; x <= high.x; ++x) {
                const IntPoint site{x + knot.origin.x, y + knot.origin.y, z + knot.origin.z};
                if (knot.occupancy[site_index(site)] == value) visit(x, y, z);
            }
}

}  // namespace lattice
