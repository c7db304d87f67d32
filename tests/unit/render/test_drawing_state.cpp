// The redraw protocol and the frame settings: which changes the dirt check notices,
// the frame clearing choice, the saved drawing settings and the display rate limit.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/parameters.h"
#include "core/runtime.h"
#include "model/store_test_support.h"
#include "render/drawing_state.h"
#include "render/frame.h"
#include "render/materials.h"
#include "render/specials.h"
#include "render/view.h"

namespace {

struct DrawingState : ::testing::Test {
    void SetUp() override {
        store_test::register_commands_once();
        store_test::fresh_store();
        render::knot_drawing_mode = 1;
        render::show_mask = 0;
        check_for_dirt();
        prm::dirty = 0;
    }
    void TearDown() override {
        render::knot_drawing_mode = 1;
        render::show_mask = 0;
        set_frame_clear_mask(0, "zf");
        store_test::fresh_store();
    }
};

// Whether a change, made after a clean check, makes the next check find dirt.
struct DirtCase {
    const char* name;
    std::function<void()> change;
    bool dirt;
};

TEST_F(DrawingState, WhichChangesAreDirt) {
    const DirtCase cases[] = {
        {"vscale to its own value", [] { prm::vscale = prm::vscale; }, false},
        {"vscale", [] { prm::vscale *= 0.5; }, true},
        {"trx", [] { prm::trx += 1; }, true},
        {"background", [] { prm::background ^= 0xff; }, true},
        {"drawing mode", [] { render::knot_drawing_mode |= 0x2; }, true},
        {"cluster-radius", [] { prm::cluster_radius += 0.1; }, true},
        {"grsize", [] { prm::grsize += 1; }, true},
        {"show mask", [] { render::show_mask ^= 0x4; }, true},
        {"ncurve without smooth tubes",
         [] { render::knot_drawing_mode = 0x2, check_for_dirt(), prm::dirty = 0, prm::ncurve++; }, false},
        {"ncurve with smooth tubes", [] { prm::ncurve++; }, true},
        {"bradius without beads", [] { prm::bradius *= 2; }, false},
        {"bradius with beads",
         [] { render::knot_drawing_mode = 0x10, check_for_dirt(), prm::dirty = 0, prm::bradius *= 2; }, true},
        {"fscale without force arrows", [] { prm::fscale += 1; }, false},
        {"ascale with force arrows",
         [] { render::knot_drawing_mode = 0x41, check_for_dirt(), prm::dirty = 0, prm::ascale += 1; }, true},
        {"flashpoint while hidden", [] { prm::flashpoint += 1; }, false},
        {"flashpoint while shown",
         [] { render::show_mask = 0x40, check_for_dirt(), prm::dirty = 0, prm::flashpoint += 1; }, true},
        {"an unrelated parameter", [] { prm::par3 += 1; }, false},
    };
    for (const DirtCase& c : cases) {
        SCOPED_TRACE(c.name);
        render::knot_drawing_mode = 1;
        render::show_mask = 0;
        check_for_dirt();
        prm::dirty = 0;
        c.change();
        EXPECT_EQ(check_for_dirt(), c.dirt ? 1 : 0);
        EXPECT_EQ(prm::dirty, c.dirt ? 1 : 0);
        // the copy was taken: the same state is clean at the next check
        prm::dirty = 0;
        EXPECT_EQ(check_for_dirt(), 0);
    }
    // a dirty flag set elsewhere is returned as it is
    prm::dirty = 1;
    EXPECT_EQ(check_for_dirt(), 1);
}

TEST_F(DrawingState, FrameClearingChoice) {
    // word, kind -> mask, after navigation
    const struct {
        const char* word;
        int kind;
        unsigned int mask;
        int after_navigation;
    } cases[] = {
        {"zf", 0, 0x4100, 0}, {"tz", 0, 0x100, 1}, {"c", 0, 0x4000, 0},
        {"fdn", 0, 0, 0},     {"nd", 0, 0x100, 0}, {"", 3, 0, 0},
        {"", 1, 0x100, 0},    {"", 2, 0x4000, 0},  {"", 0, 0x4100, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.word) + " " + std::to_string(c.kind));
        set_frame_clear_mask(c.kind, c.word);
        EXPECT_EQ(render::frame_clear_mask, c.mask);
        EXPECT_EQ(render::clear_after_navigation, c.after_navigation);
    }
    // an unknown letter and "A" keep the choice
    set_frame_clear_mask(0, "tz");
    EXPECT_EQ(store_test::output_of([] { set_frame_clear_mask(0, "cq"); }), " *** Unknown option.\n");
    set_frame_clear_mask(0, "cA");
    EXPECT_EQ(render::frame_clear_mask, 0x100u);
    EXPECT_EQ(render::clear_after_navigation, 1);
    // another kind keeps it too
    set_frame_clear_mask(7, "");
    EXPECT_EQ(render::frame_clear_mask, 0x100u);

    EXPECT_EQ(store_test::output_of([] { print_cleared_buffers(); }),
              "Clearing these buffers: depth buffer\n");
    set_frame_clear_mask(3, "");
    EXPECT_EQ(store_test::output_of([] { print_cleared_buffers(); }), "Clearing these buffers: \n");
    set_frame_clear_mask(0, "");
    EXPECT_EQ(store_test::output_of([] { print_cleared_buffers(); }),
              "Clearing these buffers: colour buffer  depth buffer\n");
}

TEST_F(DrawingState, SavedDrawingSettings) {
    prm::vscale = 0.5, prm::trx = 3, prm::par2 = 7, prm::ncurve = 5, prm::verbose = 0;
    render::knot_drawing_mode = 0x12;
    render::view_rotation_matrix[1] = 0.25;
    save_restore_drawing_state(0);
    prm::vscale = 2, prm::trx = -1, prm::par2 = 0, prm::ncurve = 9, prm::verbose = 3;
    render::knot_drawing_mode = 1;
    render::view_rotation_matrix[1] = 0;
    prm::twist = 11;  // not among the saved settings
    save_restore_drawing_state(1);
    EXPECT_EQ(prm::vscale, 0.5);
    EXPECT_EQ(prm::trx, 3);
    EXPECT_EQ(prm::par2, 7);
    EXPECT_EQ(prm::ncurve, 5);
    EXPECT_EQ(prm::verbose, 0);
    EXPECT_EQ(render::knot_drawing_mode, 0x12u);
    EXPECT_EQ(render::view_rotation_matrix[1], 0.25);
    EXPECT_EQ(prm::twist, 11);
    prm::twist = 0;
    render::view_rotation_matrix[1] = 0;
}

// `display limit F` allows F frames per second; 0 or less means no limit (1/0 would
// ask for an endless wait).
TEST_F(DrawingState, DisplayRateLimit) {
    const int saved_graphics = core::graphics_on;
    core::graphics_on = 1;  // `display` does nothing without graphics; no window is open here
    const std::pair<std::string, double> cases[] = {
        {"display limit 0", -1},
        {"display limit 20", 0.05},
        {"display limit -3", -1},
        {"display limit 4", 0.25},
    };
    for (const auto& [line, interval] : cases) {
        store_test::run(line);
        EXPECT_DOUBLE_EQ(render::display_min_interval, interval) << line;
    }
    core::graphics_on = saved_graphics;
    render::display_min_interval = -1;
}

}  // namespace
