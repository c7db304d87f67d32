/*
 * Holds counters shared with other code and moves the beads that belong to clusters. A pass copies
 * positions and cluster flags into flat arrays, then handles the beads in index order. Each moved
 * bead is written back to the copy at once, so later beads feel its new position.
 */
#include "physics/relaxation_state.h"

#include <vector>

#include "model/bead_store.h"
#include "physics/forces.h"
#include "physics/relaxation.h"

using namespace physics;

namespace physics {
int anchors_captured = 0;
int rejected_move_count = 0;
int proximity_map_window_open = 0;
}  // namespace physics

namespace {

// The beads as the cluster pass sees them: a copy of the positions and the cluster
// bytes, kept up to date as the pass moves beads. Grown, never shrunk.
struct ClusterPassBeads {
    std::vector<double> x, y, z, flag;
    void load() {
        const size_t n = (size_t)model::bead_count;
        // The arrays may be longer than the bead count, so view passes the count separately.
        if (x.size() < n)
            for (auto* v : {&x, &y, &z, &flag}) v->resize(n);
        for (size_t i = 0; i < n; i++) {
            x[i] = model::bead_positions[i].x, y[i] = model::bead_positions[i].y,
            z[i] = model::bead_positions[i].z;
            flag[i] = model::bead_flags[i];
        }
    }
    void moved(int b) {
        x[b] = model::bead_positions[b].x, y[b] = model::bead_positions[b].y,
        z[b] = model::bead_positions[b].z;
    }
    ClusterForceView view() const {
        return ClusterForceView{x.data(), y.data(), z.data(), flag.data(), model::bead_count};
    }
};
ClusterPassBeads pass_beads;

void move_cluster_member(int p) {
    cluster_force_at_point(model::bead_positions[p], model::bead_flags[p], pass_beads.view(),
                           model::bead_forces[p]);
    // The position slot is also the output, so the bead moves at once; its force is then cleared
    // so that it is not applied again.
    relax_move_function(p, model::bead_positions[p]);
    model::bead_forces[p] = Point{};
    pass_beads.moved(p);
}

}  // namespace

void cluster_move(int p) {
    if (!model::bead_flags) return;
    pass_beads.load();
    move_cluster_member(p);
}

void run_cluster_pass() {
    if (model::cluster_count <= 0 || !model::bead_flags) return;
    pass_beads.load();
    for (int i = 0; i < model::bead_count; i++) {
        // Positive flags get the cluster force, negative ones move by the force already stored,
        // and beads flagged 0 stay put.
        if (model::bead_flags[i] > 0) {
            move_cluster_member(i);
        } else if (model::bead_flags[i] < 0) {
            relax_move_function(i, model::bead_positions[i]);
            model::bead_forces[i] = Point{};
            pass_beads.moved(i);
        }
    }
}
