// `reset` gives the tube settings of the knot drawer their start values: the ring tables
// follow the reset `nsegments`, and the drawer's copies of `cfat` and `cthin` are taken
// from the parameters after they are reset.
#include <gtest/gtest.h>

#include <cmath>

#include "app/reset.h"
#include "core/parameters.h"
#include "model/store_test_support.h"
#include "render/knot_drawer.h"
#include "render/tube_surface.h"

using namespace store_test;

namespace {

TEST(ResetTubeSettings, RingTablesAndSavedTubeRadiiFollowTheResetParameters) {
    register_commands_once();
    fresh_store();
    prm::nsegments = 7;
    compute_cross_section_table();
    ASSERT_EQ(render::ring_table_sides, 7);
    prm::cfat = 2.5, prm::cthin = 0.2;
    render::saved_cfat = 7, render::saved_cthin = 7;
    output_of([] { reset_program_state(""); });
    EXPECT_EQ(prm::nsegments, 12);
    EXPECT_EQ(render::ring_table_sides, 12);
    EXPECT_NEAR(render::ring_cos_table[3], 0, 1e-12);  // a quarter turn of twelve sides
    EXPECT_NEAR(render::ring_sin_table[3], 1, 1e-12);
    EXPECT_DOUBLE_EQ(render::saved_cfat, 0.9);
    EXPECT_DOUBLE_EQ(render::saved_cthin, 0.06);
    fresh_store();
}

}  // namespace
