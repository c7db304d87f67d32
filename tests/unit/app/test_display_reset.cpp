// `reset` after the display settings: per-component radii off, no symmetry copies,
// the filled projection's defaults; the per-bead overrides stay, as they belong to
// bead slots.
#include <gtest/gtest.h>

#include "app/reset.h"
#include "model/store_test_support.h"
#include "render/cbc.h"
#include "render/display_functions.h"
#include "render/filled_projection.h"
#include "render/knot_drawer.h"

using namespace store_test;

namespace {

TEST(DisplayReset, ResetClearsTheDisplaySettings) {
    register_commands_once();
    fresh_store();
    run("unknot 6");
    run("mcyl 0 0.5");
    run("dfunc symmetry 6 1");
    run("tess rule 2; tess offset 1 2 3; tess colour last");
    run("cbc brad 0.4; cbc on");
    ASSERT_EQ(render::per_component_radii, 1);
    ASSERT_EQ(render::symmetry_copies, 6);
    output_of([] { reset_program_state(""); });
    EXPECT_EQ(render::per_component_radii, 0);
    EXPECT_EQ(render::symmetry_copies, 0);
    EXPECT_EQ(render::tess_winding_rule, 0);
    EXPECT_EQ(render::tess_offset.z, -22.0);
    EXPECT_EQ(render::tess_offset.x, 0.0);
    EXPECT_EQ(render::tess_use_component_colours, 0);
    EXPECT_EQ(render::cbc_on, 1);
    EXPECT_EQ(render::cbc_table[0].bead_radius, 0.4);
    run("cbc off; cbc init");
    fresh_store();
}

}  // namespace
