// Tangle holders: the frame of the holder check, embedding, the cube, the overlap test,
// the slot moves and their round trips, template placement and the screen-angle order
// of clicked beads.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/bead_store.h"
#include "model/store_test_support.h"
#include "tangles/holder_selection.h"
#include "tangles/placed_tangle_frames.h"
#include "tangles/tangle_calculator.h"
#include "tangles/tangle_chains.h"
#include "tangles/tangle_holder_records.h"
#include "tangles/tangle_holders.h"
#include "tangles/templates.h"

using namespace store_test;
using namespace tangles;

namespace {

// Starts each test with an empty store, an allocated holder table without holders in use, and mode
// 0. Holders refer to beads by number, so their count is zeroed whenever the store is replaced.
struct TangleHolders : ::testing::Test {
    void SetUp() override {
        register_commands_once();
        fresh_store(2000, 100);
        ensure_tangle_holder_table();
        tangle_holder_count = 0;
        clear_tangle_stack();
        set_tcalc_mode(0);
    }
    void TearDown() override {
        tangle_holder_count = 0;
        clear_tangle_stack();
        fresh_store();
    }
    // Four open arcs ending at (±1, ±1, 0), each running outwards along its diagonal.
    static void four_arcs() {
        // The corners run counter-clockwise from the upper right. With three beads per arc the
        // inner ends are beads 0, 3, 6 and 9 and the outer ends 2, 5, 8 and 11, which the tests
        // below use as holder slots.
        const double corners[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
        for (const auto& c : corners) {
            std::vector<Point> p;
            for (int k = 0; k < 3; k++) p.push_back(Point{c[0] * (1 + k), c[1] * (1 + k), 0});
            add_component(p, false);
        }
    }
    static std::vector<int> slots(int h) {
        return std::vector<int>(tangle_holders[h].beads, tangle_holders[h].beads + 4);
    }
};

TEST_F(TangleHolders, FrameOfAHolder) {
    four_arcs();
    run("tholder 0 3 6 9");
    ASSERT_EQ(tangle_holder_count, 1);
    const TangleHolder& t = tangle_holders[0];
    // The four beads lie at distance sqrt(2) from their centre, the origin. Slots 0 and 1 at (1,
    // 1) and (-1, 1) have their midpoint at (0, 1), which gives v.
    EXPECT_NEAR(t.radius, std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(t.centre.x, 0, 1e-12);
    // v between slots 0 and 1 (up), w out of the plane, u = v x w to the right
    EXPECT_NEAR(t.v.y, 1, 1e-12);
    EXPECT_NEAR(t.w.z, 1, 1e-12);
    EXPECT_NEAR(t.u.x, 1, 1e-12);
    EXPECT_DOUBLE_EQ(t.mass, 1.0);
    // The L makes a second, left-handed holder on the same beads; its w points the other way.
    run("tholder 0 3 6 9 L");
    EXPECT_NEAR(tangle_holders[1].w.z, -1, 1e-12);
    EXPECT_EQ(tangle_holders[1].left_handed, 1);
    // The info line has the layout of the command's own arguments: four beads, the handedness and
    // the mass.
    EXPECT_NE(run("tholder info").find("thold 0 3 6 9 L 1.000000\n"), std::string::npos);
}

TEST_F(TangleHolders, RefusalsOfANewHolder) {
    four_arcs();
    run("tholder 0 3 6 9");
    struct Row {
        const char* line;
        const char* message;
    } rows[] = {
        {"tholder 3 3 4 5", "all four beads must be distinct (3, 3, 4, 5)"},
        {"tholder 0 3 6 99", "bad bead number (bead [3] = 99)"},
        {"tholder 1 3 6 9", "all beads must be at the end point of an open component"},
        {"tholder che", "wrong number of arguments (only 1 given, need at least 4)"},
        {"tholder alloc 4445", "absurd number (4445) of tangle holders requested"},
        {"tholder alloc 50", "maximum number of tangle holders is 102"},
        {"tholder x0 f1 f2 f3", "first character of `x0' must be a `f' or an `l'"},
        {"tholder f9 f1 f2 f3", "invalid component number of 9"},
        {"tholder delete 4", "no tangle holder with index of 4"},
        {"tholder shift 0", "wrong number (2) of arguments"},
    };
    // The store has 12 beads in components 0 to 3, so bead 99 and component 9 do not exist, and
    // bead 1 is the middle of its arc. In the last row the word shift itself counts as one of the
    // 2 arguments.
    for (const Row& r : rows) {
        const std::string printed = output_of([&] { execute_command_string(r.line); });
        EXPECT_NE(printed.find(r.message), std::string::npos) << r.line << ": " << printed;
        // the holder made first survives every refusal of a new one
        EXPECT_EQ(tangle_holder_count, 1) << r.line;
    }
    // the end-point words name the same beads as the numbers
    run("tholder f0 f1 f2 f3");
    EXPECT_EQ(slots(1), slots(0));
}

TEST_F(TangleHolders, SlotMovesAndTheirRoundTrips) {
    four_arcs();
    run("tholder 0 3 6 9");
    const std::vector<int> start = slots(0);
    struct Row {
        const char* lines[2];
        std::vector<int> after_one;
    } rows[] = {
        {{"tholder shift 0 1", "tholder shift 0 3"}, {3, 6, 9, 0}},
        {{"tholder flip 0", "tholder flip 0"}, {3, 0, 9, 6}},
        {{"tholder hand 0", "tholder hand 0"}, {9, 6, 3, 0}},
        {{"tholder shift 0 -1", "tholder shift 0 1"}, {9, 0, 3, 6}},
        {{"tholder shift 0 4", "tholder shift 0 0"}, {0, 3, 6, 9}},
    };
    // Shift by n puts the bead of slot n into slot 0, counted mod 4, so 1 and 3 cancel and 4 does
    // nothing. Flip swaps slots 0 with 1 and 2 with 3. Hand reverses the order and toggles
    // left_handed, so only running it twice restores both.
    for (const Row& r : rows) {
        run(r.lines[0]);
        EXPECT_EQ(slots(0), r.after_one) << r.lines[0];
        run(r.lines[1]);
        EXPECT_EQ(slots(0), start) << r.lines[1];
        EXPECT_EQ(tangle_holders[0].left_handed, 0) << r.lines[1];
    }
    run("tholder hand 0");
    EXPECT_EQ(tangle_holders[0].left_handed, 1);
}

TEST_F(TangleHolders, CubeAndOverlap) {
    run("tholder cube");
    // Each of the 12 components has two beads, both of them ends, which fills the 6 * 4 = 24
    // slots. This is why one bead per component is refused further down.
    EXPECT_EQ(model::bead_count, 24);
    EXPECT_EQ(model::component_count, 12);
    ASSERT_EQ(tangle_holder_count, 6);
    for (int h = 0; h < 6; h++) {
        const TangleHolder& t = tangle_holders[h];
        EXPECT_NEAR(std::sqrt(t.centre.x * t.centre.x + t.centre.y * t.centre.y + t.centre.z * t.centre.z), 2,
                    1e-12);
        EXPECT_NEAR(t.radius, 1, 1e-12);
        EXPECT_DOUBLE_EQ(t.mass, 1.0);
    }
    // Slots mix first and last beads, because a component starts at one holder and ends at
    // another.
    EXPECT_EQ(slots(2),
              (std::vector<int>{model::component_table[2].last_bead, model::component_table[5].first_bead,
                                model::component_table[9].first_bead, model::component_table[6].last_bead}));
    EXPECT_NE(run("tholder cube 1").find("number of beads per component must be at least 2"),
              std::string::npos);
    // two holders of radius 1 whose centres lie 2.0 apart overlap; at 2.03 they check out
    for (double d : {2.0, 2.03}) {
        fresh_store(2000, 100);
        tangle_holder_count = 0;
        for (double x0 : {0.0, d}) {
            const double c[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
            for (const auto& k : c) {
                const double r = std::sqrt(0.5);
                // Scaling the corners by sqrt(0.5) puts the first bead of each component at
                // distance 1 from the holder's centre; the second bead leads away from it. First
                // beads therefore have even numbers, 0 to 6 and 8 to 14.
                add_component({Point{x0 + k[0] * r, k[1] * r, 0}, Point{x0 + 3 * k[0], 3 * k[1], 1}}, false);
            }
        }
        run("tholder 0 2 4 6");
        run("tholder 8 10 12 14");
        ASSERT_EQ(tangle_holder_count, 2);
        const std::string printed = run("tholder check");
        // 2.01 only separates the two distances tried. At 2.0 the circles just touch, and that
        // already counts as an overlap.
        EXPECT_EQ(printed.find("tangle holders 0 and 1 overlap") != std::string::npos, d < 2.01) << printed;
        EXPECT_EQ(printed.find("tangle holders check out") != std::string::npos, d > 2.01) << printed;
    }
}

TEST_F(TangleHolders, EmbedMovesSlotBeadsOntoTheCircle) {
    four_arcs();
    run("tholder 0 3 6 9");
    // The radius grows from sqrt(2) to 2 about the same centre, so slot 0 goes from (1, 1) to (2
    // cos 45, 2 sin 45).
    run("tholder embed 2");
    for (int k = 0; k < 4; k++) {
        const Point& p = model::bead_positions[tangle_holders[0].beads[k]];
        EXPECT_NEAR(std::sqrt(p.x * p.x + p.y * p.y), 2, 1e-12);
    }
    // slot 0 at 45 degrees from u towards v
    EXPECT_NEAR(model::bead_positions[0].x, std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(model::bead_positions[0].y, std::sqrt(2.0), 1e-12);
}

TEST_F(TangleHolders, TemplatePlacementMagnifiesTheTemplate) {
    run("tholder cube");
    run("tholder install t");
    ASSERT_TRUE(find_tangle_template('t'));
    const TangleTemplate* t = find_tangle_template('t');
    output_of([] {
        // Mode 1 keeps the six tangles on the stack until the test places them itself.
        set_tcalc_mode(1);
        run_tcalc_string("(9)11111");
    });
    ASSERT_EQ(tangle_stack_count, 6);
    // the (9) tangle, placed last (holder 5), needs the largest ratio
    Tangle* nine = tangle_stack_top;
    // (9) is pushed first and lies at the bottom, five steps below the top, which matches holder
    // 5.
    for (int k = 0; k < 5; k++) nine = nine->next;
    Point lo, hi;
    centre_tangle(lo, hi, nine);
    // The radius needed is the tangle's half diagonal plus margins of 0.12 and 0.12. A box of 16.2
    // by 1.8, which is 27 by 3 spacings, has a half diagonal of about 8.15 and needs about 8.39;
    // dividing by the holder's radius gives the ratio.
    const double K = (0.2 * 0.6 + std::sqrt(hi.x * hi.x + hi.y * hi.y) + 0.12) / t->holders[5].radius;
    put_tangles_in_template(const_cast<TangleTemplate*>(t));
    // The single largest ratio magnifies the whole template, so holder 0 grows by K too, although
    // its own tangle is much smaller.
    EXPECT_NEAR(template_first_holder_radius, K * t->holders[0].radius, 1e-9);
    ASSERT_EQ(placed_tangle_frames.size(), 6u);
    EXPECT_NEAR(placed_tangle_frames[5].scale, K * t->holders[5].radius, 1e-9);
    set_tcalc_mode(0);
    output_of([] { copy_tangles_to_arena(6); });
    // After the copy each placed frame must own beads of the link, and the operands must have left
    // the stack.
    for (const PlacedTangleFrame& f : placed_tangle_frames) EXPECT_GT(f.bead_count, 0);
    EXPECT_EQ(tangle_stack_count, 0);
}

TEST(HolderPicking, BeadsOrderedCounterClockwiseFromPositiveX) {
    struct Row {
        Point window[4];
        std::vector<int> order;
    } rows[] = {
        // a point exactly on the positive x direction comes last (angles in (0, 2 pi])
        {{{0, 10, 0}, {10, 0, 0}, {0, -10, 0}, {-10, 0, 0}}, {10, 13, 12, 11}},
        {{{10, 1, 0}, {-10, 1, 0}, {-10, -1, 0}, {10, -1, 0}}, {10, 11, 12, 13}},
    };
    // In the first row the beads lie at 90, 360, 270 and 180 degrees, which sorts them as 10, 13,
    // 12, 11. In the second, angles near 6, 174, 186 and 354 are already in order.
    for (const Row& r : rows) {
        int beads[4] = {10, 11, 12, 13};
        order_beads_by_screen_angle(beads, r.window);
        EXPECT_EQ(std::vector<int>(beads, beads + 4), r.order);
    }
}

TEST(HolderPicking, PointListIsSortedStablyByX) {
    // The angles serve as labels: the two points with x = 2 must keep their order 0.1, 0.3 behind
    // the one with x = -1, whatever their y.
    const HolderPoint points[] = {{{2, 0, 0}, 0.1, 1}, {{-1, 5, 0}, 0.2, -1}, {{2, 3, 0}, 0.3, 1}};
    set_holder_points(points);
    ASSERT_EQ(holder_points.size(), 3u);
    EXPECT_EQ(holder_points[0].position.x, -1);
    EXPECT_EQ(holder_points[1].angle, 0.1);
    EXPECT_EQ(holder_points[2].angle, 0.3);
    EXPECT_TRUE(holder_points_set);
}

}  // namespace
