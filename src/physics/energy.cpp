#include "physics/energy.h"

#include "core/commands.h"
#include "model/bead_store.h"
#include "model/segment.h"

EnergyFunction current_energy_function = md_energy;
int closest_segment_first = 0;
int closest_segment_second = 0;

double md_energy() {
    double sum = 0;
    for_each_edge_pair([&](int j, int, int k, int) {
        const Point &a0 = bead_positions[j], &a1 = bead_positions[bead_next[j]];
        const Point &b0 = bead_positions[k], &b1 = bead_positions[bead_next[k]];
        const double d = segment_segment_distance(a0, a1, b0, b1);
        sum += point_distance(a0, a1) * point_distance(b0, b1) / (d * d);
    });
    return sum;
}

double find_closest_nonadjacent_segments() {
    double best = 1e18;
    for_each_edge_pair([&](int j, int, int k, int) {
        const double d = segment_segment_distance(bead_positions[j], bead_positions[bead_next[j]],
                                                  bead_positions[k], bead_positions[bead_next[k]]);
        if (d < best) {
            best = d;
            closest_segment_first = j;
            closest_segment_second = k;
        }
    });
    return best;
}

void register_energy_commands() {}
