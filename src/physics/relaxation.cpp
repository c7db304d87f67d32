#include "physics/relaxation.h"

#include <vector>

#include "core/commands.h"
#include "core/parameter_table.h"
#include "core/registration.h"
#include "model/bead_store.h"
#include "model/segment.h"

int relaxation_running = 0;

bool is_position_safe() {
    bool safe = true;
    for_each_edge_pair([&](int j, int, int k, int) {
        if (!safe) return;
        const Point &a0 = bead_positions[j], &a1 = bead_positions[bead_next[j]];
        const Point &b0 = bead_positions[k], &b1 = bead_positions[bead_next[k]];
        if (segment_boxes_far(a0, a1, b0, b1)) return;
        if (segment_segment_distance(a0, a1, b0, b1) < prm::close) safe = false;
    });
    return safe;
}

bool components_separated() {
    if (component_count < 2) return true;
    std::vector<Point> centre(component_count);
    std::vector<double> radius(component_count, 0.0);
    for (int c = 0; c < component_count; c++) {
        const Component& k = component_table[c];
        for (int b = k.first_bead; b <= k.last_bead; b++) point_add(centre[c], centre[c], bead_positions[b]);
        point_scale(centre[c], centre[c], 1.0 / component_bead_count(c));
        for (int b = k.first_bead; b <= k.last_bead; b++) {
            const double d = point_distance(centre[c], bead_positions[b]);
            if (d > radius[c]) radius[c] = d;
        }
    }
    for (int c1 = 0; c1 < component_count; c1++)
        for (int c2 = c1 + 1; c2 < component_count; c2++)
            if (point_distance(centre[c1], centre[c2]) < radius[c1] + radius[c2]) return false;
    return true;
}

void register_relaxation_commands() {}
