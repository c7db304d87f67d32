#include "physics/crossings.h"

#include <cmath>
#include <numbers>

#include "core/commands.h"
#include "model/bead_store.h"
#include "model/segment.h"

double compute_writhe_midpoint() {
    double sum = 0;
    for_each_edge_pair([&](int j, int, int k, int) {
        const Point &a0 = bead_positions[j], &a1 = bead_positions[bead_next[j]];
        const Point &b0 = bead_positions[k], &b1 = bead_positions[bead_next[k]];
        Point ta, tb, ma, mb, r, n;
        point_subtract(ta, a1, a0);
        point_subtract(tb, b1, b0);
        point_midpoint(ma, a0, a1);
        point_midpoint(mb, b0, b1);
        point_subtract(r, ma, mb);
        const double d = point_length(r);
        if (d == 0) return;
        point_cross(n, ta, tb);
        sum += std::fabs(point_dot(n, r)) / (d * d * d);
    });
    return sum / (2 * std::numbers::pi);
}

// The projection is the xy-plane of the link's own coordinates; the view rotation
// joins it with the crossing code of the drawing.
int count_current_crossings() {
    int count = 0;
    for_each_edge_pair([&](int j, int, int k, int) {
        if (segments_intersect_2d(bead_positions[j], bead_positions[bead_next[j]], bead_positions[k],
                                  bead_positions[bead_next[k]], nullptr, nullptr, nullptr) == 1)
            count++;
    });
    return count;
}

// Placeholder body: the Alexander polynomial comes with the crossing code; until then
// no link counts as knotted.
bool determinant_is_not_one() { return false; }

void register_crossing_commands() {}

// Placeholder body: the DT code comes with the crossing codes; the buffers stay as they are.
void compute_dt_code_quietly(char *, void *) {}
