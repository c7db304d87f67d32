#include "physics/relaxation_state.h"

#include <vector>

#include "model/bead_store.h"
#include "physics/forces.h"
#include "physics/relaxation.h"

int anchors_captured = 0;
int rejected_move_count = 0;
int proximity_map_window_open = 0;

namespace {

// The beads as the cluster pass sees them: a copy of the positions and the cluster
// bytes, kept up to date as the pass moves beads. Grown, never shrunk.
struct ClusterPassBeads {
    std::vector<double> x, y, z, flag;
    void load() {
        const size_t n = (size_t)bead_count;
        if (x.size() < n)
            for (auto* v : {&x, &y, &z, &flag}) v->resize(n);
        for (size_t i = 0; i < n; i++) {
            x[i] = bead_positions[i].x, y[i] = bead_positions[i].y, z[i] = bead_positions[i].z;
            flag[i] = bead_flags[i];
        }
    }
    void moved(int b) { x[b] = bead_positions[b].x, y[b] = bead_positions[b].y, z[b] = bead_positions[b].z; }
    ClusterForceView view() const {
        return ClusterForceView{x.data(), y.data(), z.data(), flag.data(), bead_count};
    }
};
ClusterPassBeads pass_beads;

void move_cluster_member(int p) {
    cluster_force_at_point(bead_positions[p], bead_flags[p], pass_beads.view(), bead_forces[p]);
    relax_move_function(p, bead_positions[p]);
    bead_forces[p] = Point{};
    pass_beads.moved(p);
}

}  // namespace

void cluster_move(int p) {
    if (!bead_flags) return;
    pass_beads.load();
    move_cluster_member(p);
}

void run_cluster_pass() {
    if (cluster_count <= 0 || !bead_flags) return;
    pass_beads.load();
    for (int i = 0; i < bead_count; i++) {
        if (bead_flags[i] > 0) {
            move_cluster_member(i);
        } else if (bead_flags[i] < 0) {
            relax_move_function(i, bead_positions[i]);
            bead_forces[i] = Point{};
            pass_beads.moved(i);
        }
    }
}
