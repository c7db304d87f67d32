// `reset` puts the drawing styles' breakup transform back to break_up_quad and the
// drawing set to "nothing" without graphics.
#include <gtest/gtest.h>

#include "app/reset.h"
#include "model/store_test_support.h"
#include "render/drawing_functions.h"
#include "render/drawing_styles.h"

using namespace store_test;

namespace {

TEST(DrawingReset, ResetRestoresTheBreakupTransform) {
    register_commands_once();
    fresh_store();
    EXPECT_EQ(run("draw t2broken"), "");
    EXPECT_EQ(render::quad_breakup_hook, unroll_quad);
    EXPECT_EQ(render::broken_drawing, 1);
    output_of([] { reset_program_state(""); });
    EXPECT_EQ(render::quad_breakup_hook, break_up_quad);
    EXPECT_EQ(render::broken_drawing, 0);
    EXPECT_STREQ(render::drawing_function_name, "nothing");
    fresh_store();
}

}  // namespace
