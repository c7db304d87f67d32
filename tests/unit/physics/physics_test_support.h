// A fresh store and relaxation state for the physics tests, and small helpers.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/parameter_table.h"
#include "core/runtime.h"
#include "model/store_test_support.h"
#include "physics/relaxation.h"
#include "physics/relaxation_state.h"

namespace physics_test {

// Gives each relaxation test an empty store, default settings and cleared run flags, so nothing
// carries over from the test before. A test adds its components, sets the masses if it needs them,
// then advances the relaxation and compares position snapshots taken before and after.
class RelaxationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        store_test::register_commands_once();
        store_test::fresh_store(400, 20);
        reset_relaxation_defaults();
        prm::verbose = 0;
        core::program_running = 1;
        physics::relaxation_running = 0;
        physics::anchors_captured = 0;
        model::cluster_count = 0;
        physics::rmass_enabled = 0;
    }
    void TearDown() override {
        core::program_running = 0;
        physics::relaxation_running = 0;
    }
    // Unit reciprocal masses for the beads built so far (a fresh store holds zeros).
    static void unit_masses() {
        // Reaches only beads already in the store, so call it after the last component is added.
        for (int b = 0; b < model::bead_count; b++) model::bead_rmass[b] = 1.0;
    }
    static void steps(int n) {
        for (int k = 0; k < n; k++) {
            // Raised again before every step, so a step that clears the flag does not affect the
            // next one.
            physics::relaxation_running = 1;
            relaxation_step();
        }
        physics::relaxation_running = 0;
    }
};

inline std::vector<Point> positions() {
    return std::vector<Point>(model::bead_positions, model::bead_positions + model::bead_count);
}

inline bool same_points(const std::vector<Point>& a, const std::vector<Point>& b) {
    if (a.size() != b.size()) return false;
    for (size_t k = 0; k < a.size(); k++)
        if (a[k].x != b[k].x || a[k].y != b[k].y || a[k].z != b[k].z) return false;
    return true;
}

inline bool finite(const Point& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

}  // namespace physics_test
