// Drawing without a display: a fresh store and parameters, the recording drawing set
// installed, and the tube sweep of one component driven the way the knot drawer does.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/parameters.h"
#include "model/bead_store.h"
#include "model/store_test_support.h"
#include "render/drawing_functions.h"
#include "render/drawing_hooks.h"
#include "render/drawing_recorder.h"
#include "render/extras.h"
#include "render/knot_drawer.h"
#include "render/radius_functions.h"
#include "render/tube_surface.h"

namespace render_test {

// Parameters at their defaults, an empty store, the recording set with quads kept.
struct Recording : ::testing::Test {
    void SetUp() override {
        store_test::register_commands_once();
        store_test::fresh_store(4000, 20);
        prm::verbose = 0;
        install_default_hooks();
        free_radius_program();
        reset_bead_colour_table(1);
        if (render::max_nseg != kDefaultMaxNseg) store_test::output_of([] { set_max_nseg(kDefaultMaxNseg); });
        render::drawing_record.keep_quads = true;
        ASSERT_TRUE(select_drawing_function("recording"));
    }
    void TearDown() override {
        render::drawing_record.keep_quads = false;
        clear_drawing_record();
        select_drawing_function("nothing");
        free_radius_program();
        reset_bead_colour_table(1);
        store_test::fresh_store();
    }
};

// The smooth tube of closed component c, step by step as the knot drawer runs it.
inline void sweep_closed_component(int c) {
    check_tube_resolution();
    const Component& k = model::component_table[c];
    render::drawing_component = c;
    render::tube_angle_step = 2 * M_PI / (component_bead_count(c) * prm::ncurve);
    render::tube_arc_parameter = 0;
    prm::par_Npoly = 0;
    set_surface_pass(1);
    for (int b = k.first_bead; b <= k.last_bead; b++) {
        render::drawing_bead = b;
        add_bezier_tube_rings(b, model::bead_prev[b], model::bead_next[b]);
    }
    close_tube_seam();
    render::drawing_bead = -1;
}

// A (2, 3) torus knot of n beads: a closed curve that does not lie in a plane.
inline std::vector<Point> trefoil(int n) {
    std::vector<Point> p;
    for (int k = 0; k < n; k++) {
        const double t = 2 * M_PI * k / n;
        const double r = 2 + std::cos(3 * t);
        p.push_back(Point{r * std::cos(2 * t), r * std::sin(2 * t), std::sin(3 * t)});
    }
    return p;
}

inline double distance(const Point& a, const Point& b) { return point_distance(a, b); }

}  // namespace render_test
