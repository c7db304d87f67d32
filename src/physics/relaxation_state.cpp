#include "physics/relaxation_state.h"

#include "model/bead_store.h"
#include "physics/forces.h"
#include "physics/relaxation.h"

int anchors_captured = 0;
int rejected_move_count = 0;
int proximity_map_window_open = 0;

// Placeholder bodies: the proximity map comes with the measures; its window never opens yet.
void refresh_proximity_map(int) {}
void compute_proximity_map() {}

void cluster_move(int p) {
    if (!bead_flags) return;
    const int k = bead_flags[p];
    Point sum{};
    for (int i = 0; i < bead_count; i++) {
        if (bead_flags[i] == k) continue;
        Point f;
        if (bead_flags[i] == -k)
            hooke_spring_force(p, i, f);
        else
            coulomb_repulsion_force(p, i, f);
        point_add(sum, sum, f);
    }
    bead_forces[p] = sum;
    relax_move_function(p, bead_positions[p]);
    bead_forces[p] = Point{};
}
