// Drawing-function sets: the selector's prefix matching and messages, what "normal",
// "nothing" and the recording set put into the twelve slots, the `draw` command, the
// recorder's protocol check and the glowing display's passes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "render/frame.h"
#include "render_test_support.h"

using namespace render_test;
using store_test::add_component;
using store_test::circle;

namespace {

using DrawingSets = Recording;

bool slots_equal(const DrawingHookTable& a, const DrawingHookTable& b, int from, int to) {
    for (int s = from; s < to; s++)
        if (drawing_hook_slot(a, s) != drawing_hook_slot(b, s)) return false;
    return true;
}

bool all_slots_do_nothing(const DrawingHookTable& t) {
    for (int s = 0; s < kDrawingHookCount; s++) {
        void* f = drawing_hook_slot(t, s);
        if (f != (void*)no_point_hook && f != (void*)no_plain_hook) return false;
    }
    return true;
}

TEST_F(DrawingSets, NamesArePrefixesInTableOrder) {
    // word -> the set it installs
    const std::pair<const char*, const char*> cases[] = {
        {"n", "normal"}, {"no", "normal"}, {"normal", "normal"}, {"not", "nothing"}, {"nothing", "nothing"},
    };
    for (auto [word, set] : cases) {
        SCOPED_TRACE(word);
        select_drawing_function("recording");
        prm::dirty = 0;
        ASSERT_TRUE(select_drawing_function(word));
        EXPECT_STREQ(render::drawing_function_name, word);
        EXPECT_EQ(prm::dirty, 1);
        if (std::strcmp(set, "normal") == 0) {
            EXPECT_TRUE(
                slots_equal(render::drawing_hooks, render::default_drawing_hooks, 0, kDrawingHookCount));
            EXPECT_FALSE(all_slots_do_nothing(render::drawing_hooks));
        } else {
            EXPECT_TRUE(all_slots_do_nothing(render::drawing_hooks));
        }
    }
}

TEST_F(DrawingSets, UnknownNamesChangeNothing) {
    select_drawing_function("no");
    const DrawingHookTable before = render::drawing_hooks;
    render::broken_drawing = 1;
    prm::dirty = 0;
    // (a lone "N" names the "NURBS" set)
    for (const char* word : {"xyz", "normals", "Nx", ""}) {
        SCOPED_TRACE(word);
        EXPECT_EQ(store_test::output_of([&] { EXPECT_FALSE(select_drawing_function(word)); }),
                  " *** Unknown drawing function.\n");
        EXPECT_TRUE(slots_equal(render::drawing_hooks, before, 0, kDrawingHookCount));
        EXPECT_STREQ(render::drawing_function_name, "no");
        EXPECT_EQ(prm::dirty, 0);
        EXPECT_EQ(render::broken_drawing, 0);  // every selection clears it first
    }
}

// The recording set is the program's own: `draw` cannot install it.
TEST_F(DrawingSets, DrawCommand) {
    EXPECT_EQ(store_test::run("draw"), " *** needs at least one argument\n");
    EXPECT_EQ(store_test::run("draw rec"), " *** Unknown drawing function.\n");
    EXPECT_EQ(render::exporter_sets_allowed, 1);
    EXPECT_EQ(store_test::run("draw not"), "");
    EXPECT_TRUE(all_slots_do_nothing(render::drawing_hooks));
    EXPECT_STREQ(render::drawing_function_name, "not");
    // a name with extra words other than SE does nothing
    EXPECT_EQ(store_test::run("draw normal 3"), "");
    EXPECT_TRUE(all_slots_do_nothing(render::drawing_hooks));
    EXPECT_EQ(store_test::run("draw n"), "");
    EXPECT_TRUE(slots_equal(render::drawing_hooks, render::default_drawing_hooks, 0, kDrawingHookCount));
}

// The spare slots follow the set: no-ops in "normal" and "nothing", counted by the recorder.
TEST_F(DrawingSets, SpareSlots) {
    EXPECT_EQ(drawing_hook_slot(render::default_drawing_hooks, kHookSpareA), (void*)no_plain_hook);
    hook_spare_a();
    hook_spare_b();
    hook_spare_b();
    EXPECT_EQ(render::drawing_record.calls[kHookSpareA], 1);
    EXPECT_EQ(render::drawing_record.calls[kHookSpareB], 2);
}

TEST_F(DrawingSets, RecorderChecksTheQuadProtocol) {
    const Point p{1, 2, 3};
    render::quad_corners[0] = p;
    // an end without a begin; a begin inside a quad; a vertex without its normal;
    // three pairs only
    hook_end_quads();
    hook_begin_quads();
    hook_begin_quads();
    hook_vertex(p);
    hook_normal(render::quad_normals[0]);
    hook_vertex(render::quad_corners[0]);
    hook_end_quads();
    EXPECT_EQ(render::drawing_record.protocol_errors, 4);
    EXPECT_EQ(render::drawing_record.quads, 0);

    // a well-formed quad whose vertices are not those of the buffer
    clear_drawing_record();
    hook_begin_quads();
    for (int k = 0; k < 4; k++) {
        hook_normal(render::quad_normals[k]);
        hook_vertex(Point{9, 9, 9});
    }
    hook_end_quads();
    EXPECT_EQ(render::drawing_record.quads, 1);
    EXPECT_EQ(render::drawing_record.protocol_errors, 0);
    EXPECT_EQ(render::drawing_record.buffer_mismatches, 4);
    // the buffered quad emitted through the hooks is exact
    clear_drawing_record();
    emit_buffered_quad();
    EXPECT_EQ(render::drawing_record.quads, 1);
    EXPECT_EQ(render::drawing_record.buffer_mismatches, 0);
}

TEST(GlowingDisplay, PassRadiiRunFromSixHundredthsToThreeTimes) {
    const int n = 22;
    EXPECT_DOUBLE_EQ(glowing_pass_radius(0, n, 1.0), 0.06);
    EXPECT_NEAR(glowing_pass_radius(n - 1, n, 1.0), 3.0, 1e-12);
    for (int i = 1; i < n; i++)
        EXPECT_NEAR(glowing_pass_radius(i, n, 1.0) / glowing_pass_radius(i - 1, n, 1.0),
                    std::pow(50.0, 1.0 / 21), 1e-12);
    EXPECT_EQ(glowing_pass_radius(5, n, 0.0), 0.0);
}

TEST_F(DrawingSets, GlowingDisplayDrawsEveryPassAndRestoresTheRadius) {
    add_component(circle(4, 3.0), true);
    prm::cyl_rad = 1.0;
    render::multipass_draw_count = 5;
    glowing_display();
    render::multipass_draw_count = 22;
    EXPECT_EQ(render::drawing_record.quads, 5 * 36 * 4);
    EXPECT_EQ(prm::cyl_rad, 1.0);
}

}  // namespace
