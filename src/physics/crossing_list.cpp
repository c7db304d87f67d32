/*
 * Looks up one crossing of the link seen along z by testing the edge pairs in turn and counting
 * the hits until the count reaches the id asked for. Each component must be closed and have at
 * least three beads before the search starts, and nothing is kept between calls.
 */
#include "physics/crossing_list.h"

#include "core/output.h"
#include "model/bead_store.h"
#include "model/segment.h"

bool crossing_info(int /*print*/, int id, double* x, double* y, FILE* /*file*/) {
    if (component_count <= 0) {
        report_message("!nothing loaded");
        return false;
    }
    for (int c = 0; c < component_count; c++) {
        if (!component_table[c].closed) {
            report_formatted_int("!component #%d is not closed", c);
            return false;
        }
        if (component_bead_count(c) < 3) {
            report_formatted_int("!component #%d has too few vertices", c);
            return false;
        }
    }
    int count = 0;
    bool found = false;
    for_each_edge_pair([&](int j, int, int k, int) {
        if (found) return;
        Point a0 = bead_positions[j], a1 = bead_positions[bead_next[j]];
        Point b0 = bead_positions[k], b1 = bead_positions[bead_next[k]];
        a0.z = a1.z = b0.z = b1.z = 0;
        Point hit;
        if (segments_intersect_2d(a0, a1, b0, b1, &hit, nullptr, nullptr) != 1) return;
        // For id 2 the first two hits only raise count to 2 and the third one matches; a negative
        // id matches no hit.
        if (count++ == id) {
            found = true;
            if (x) *x = hit.x;
            if (y) *y = hit.y;
        }
    });
    if (id >= 0 && !found) {
        report_message("no crossing with that ID number");
        return false;
    }
    return true;
}
