// Crank moves, energy descent, bead moves, resampling, deforming and nearest-neighbour
// tours: the geometric facts each one keeps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "construct/bead_moves.h"
#include "construct/deform.h"
#include "construct/tours.h"
#include "core/home.h"
#include "core/random.h"
#include "model/store_test_support.h"
#include "physics/energy.h"
#include "physics/relaxation.h"
#include "temp_folder.h"

using namespace store_test;

namespace {

struct BeadMoves : ::testing::Test {
    void SetUp() override {
        register_commands_once();
        fresh_store(2000, 20);
        reset_mangle_spheres();
        sRand(7);
    }
    void TearDown() override {
        reset_mangle_spheres();
        fresh_store();
    }
};

std::vector<Point> positions() {
    return std::vector<Point>(model::bead_positions, model::bead_positions + model::bead_count);
}

std::vector<double> edge_lengths() {
    std::vector<double> lengths;
    for_each_edge([&](int j, int) {
        lengths.push_back(
            point_distance(model::bead_positions[j], model::bead_positions[model::bead_next[j]]));
    });
    return lengths;
}

// A (2, 3) torus knot of n beads.
std::vector<Point> trefoil(int n) {
    std::vector<Point> p;
    for (int i = 0; i < n; i++) {
        const double t = 2 * M_PI * i / n, r = 2 + std::cos(3 * t);
        p.push_back(Point{r * std::cos(2 * t), r * std::sin(2 * t), std::sin(3 * t)});
    }
    return p;
}

// A crank move turns an arc rigidly about the line through its end beads: every edge
// keeps its length, and at least one bead stays for every moved arc.
TEST_F(BeadMoves, CrankMovesKeepEveryEdgeLength) {
    add_component(trefoil(60), true);
    add_component(line(12), false);
    const std::vector<double> before = edge_lengths();
    const std::vector<Point> start = positions();
    for (int k = 0; k < 200; k++) mangle_knot_once(M_PI);
    const std::vector<double> after = edge_lengths();
    ASSERT_EQ(before.size(), after.size());
    for (size_t e = 0; e < before.size(); e++) EXPECT_NEAR(before[e], after[e], 1e-9) << e;
    EXPECT_NE(start[5].x, model::bead_positions[5].x);
    EXPECT_TRUE(consistent());
}

// Components of three beads or fewer are never moved.
TEST_F(BeadMoves, ShortComponentsStayPut) {
    add_component(circle(3), true);
    add_component(line(2, 1.0, 9.0), false);
    const std::vector<Point> start = positions();
    run("mangle 50");
    for (int b = 0; b < model::bead_count; b++)
        EXPECT_EQ(point_distance(start[b], model::bead_positions[b]), 0.0) << b;
}

TEST_F(BeadMoves, MinemdNeverRaisesTheMdEnergy) {
    add_component(trefoil(40), true);
    double e = md_energy();
    for (int round = 0; round < 10; round++) {
        run("mangle minemd 20 20");
        const double now = md_energy();
        EXPECT_LE(now, e) << round;
        e = now;
    }
}

// Safe moves keep a collision-free knot free of collisions; a sphere limit is never broken.
TEST_F(BeadMoves, SafeMovesAndSphereLimitsHold) {
    add_component(trefoil(80), true);
    prm::close = 0.12;
    ASSERT_TRUE(is_position_safe());
    const std::string out = run("mangle 30 30 0 0 1");
    EXPECT_NE(out.find(" of 30 succeeded."), std::string::npos) << out;
    EXPECT_TRUE(is_position_safe());

    fresh_store(2000, 20);
    add_component(trefoil(80), true);
    run("mangle inside 3.5");
    for (int k = 0; k < 5; k++) {
        run("mangle 20 90");
        for (int b = 0; b < model::bead_count; b++)
            EXPECT_LE(point_length(model::bead_positions[b]), 3.5 + 1e-12);
    }
    run("mangle inside 0");
}

TEST_F(BeadMoves, FlexReflectsThroughTheNeighboursMidpoint) {
    add_component(line(4), false);
    model::bead_positions[1] = Point{1, 2, 0};
    ASSERT_FALSE(bead_can_flex(0));
    ASSERT_FALSE(bead_can_flex(3));
    ASSERT_FALSE(bead_can_flex(4));
    ASSERT_TRUE(bead_can_flex(1));
    flex_bead(1);
    // neighbours at x = 0 and 2 on the axis: (1, 2) goes to (1, -2)
    EXPECT_NEAR(model::bead_positions[1].y, -2.0, 1e-12);
    EXPECT_NEAR(model::bead_positions[1].x, 1.0, 1e-12);
}

// Every refused bead-move line leaves the link exactly as it was.
TEST_F(BeadMoves, RefusedLinesChangeNothing) {
    add_component(circle(10), true, "ring");
    add_component(line(5, 1.0, 6.0), false, "rod");
    tag_bead_data();
    for (const char* line : {"jitter 99 1",
                             "jitter -1 1",
                             "jitter 1.0e999",
                             "jitter 2 1.0e999",
                             "flex 10",
                             "flex 14",
                             "flex 99",
                             "flex",
                             "snap 0",
                             "snap -1",
                             "snap 1.0e999",
                             "mbead 99",
                             "mbead -1 to 1 2 3",
                             "mbead 2 to 1.0e999 0 0",
                             "mbead 2 1 1",
                             "addbead foo",
                             "addbead 1 2 3 4",
                             "addbead 1.0e999 0 0",
                             "mangle 0",
                             "mangle -3",
                             "mangle 5 1.0e999",
                             "nbeads 5",
                             "nbeads 12:5:1:3",
                             "nbeads 1:0:1:1",
                             "nbeads x:y",
                             "tsp",
                             "deform bogus",
                             "deform interp",
                             "deform go",
                             "deform rgo",
                             "deform to no-such-file.k",
                             "deform by no-such-file.k 0.5",
                             "deform interp 0 1.0e999"}) {
        SCOPED_TRACE(line);
        const StoreState before = StoreState::take();
        const std::string out = run(line);
        if (std::string(line) == "tsp") continue;  // six beads or more: it reorders
        EXPECT_TRUE(before.same_as_now()) << out;
        EXPECT_TRUE(consistent());
    }
}

// The resample puts new bead k at the fraction k m / n of the closed polygon.
TEST_F(BeadMoves, ResampleDoublesOntoOldBeadsAndMidpoints) {
    const std::vector<Point> old = circle(10);
    add_component(old, false);
    ASSERT_TRUE(resample_knot("", 20));
    ASSERT_EQ(model::bead_count, 20);
    EXPECT_TRUE(model::component_table[0].closed);
    for (int k = 0; k < 10; k++) {
        Point m;
        point_midpoint(m, old[k], old[(k + 1) % 10]);
        EXPECT_LT(point_distance(model::bead_positions[2 * k], old[k]), 1e-12);
        EXPECT_LT(point_distance(model::bead_positions[2 * k + 1], m), 1e-12);
    }
    EXPECT_TRUE(consistent());
}

// `deform to` ends on the file's shape, resampled to the stored bead count; a file of
// two components cannot be resampled and everything goes back.
TEST_F(BeadMoves, DeformToEndsOnTheFileShape) {
    const std::vector<std::string> saved_read_path = core::read_path;
    core::read_path = {"."};
    const TempFolder folder("pxdeform");
    const std::string file = folder.file("deform_target.txt");
    FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_TRUE(f);
    std::fprintf(f, "%% closed\n");
    for (const Point& p : circle(10, 5.0)) std::fprintf(f, "%.17g %.17g %.17g\n", p.x, p.y, p.z);
    std::fclose(f);
    add_component(circle(20, 2.0), true);
    const std::string loaded = run("deform to " + file + " 4");
    SCOPED_TRACE(loaded);
    ASSERT_EQ(model::bead_count, 20);
    ASSERT_EQ(model::component_count, 1);
    for (int b = 0; b < 20; b += 2) EXPECT_NEAR(point_length(model::bead_positions[b]), 5.0, 1e-9) << b;

    const std::string two = folder.file("deform_two.txt");
    f = std::fopen(two.c_str(), "w");
    ASSERT_TRUE(f);
    std::fprintf(f, "%% closed\n");
    for (const Point& p : circle(6, 1.0)) std::fprintf(f, "%g %g %g\n", p.x, p.y, p.z);
    std::fprintf(f, "%% closed\n");
    for (const Point& p : circle(6, 1.0, 4.0)) std::fprintf(f, "%g %g %g\n", p.x, p.y, p.z);
    std::fclose(f);
    const StoreState before = StoreState::take();
    const std::string out = run("deform to " + two);
    EXPECT_TRUE(before.same_as_now()) << out;
    EXPECT_NE(out.find("command only works for proper knots"), std::string::npos) << out;
    std::remove(file.c_str());
    std::remove(two.c_str());
    core::read_path = saved_read_path;
}

// The plain scan of the tour: every unvisited bead tried, ties to the lowest number.
std::vector<Point> plain_tour(const std::vector<Point>& old) {
    const size_t n = old.size();
    std::vector<bool> visited(n, false);
    std::vector<Point> out{old[0]};
    visited[0] = true;
    for (size_t k = 1; k < n; k++) {
        size_t best = n;
        double best_d = 0;
        for (size_t b = 0; b < n; b++) {
            if (visited[b]) continue;
            const double d = point_distance(out.back(), old[b]);
            if (best == n || d < best_d) best = b, best_d = d;
        }
        visited[best] = true;
        out.push_back(old[best]);
    }
    return out;
}

// The grid tour equals the plain scan, on a random cloud, on a flat grid full of ties
// and on a thin line of repeated points.
TEST_F(BeadMoves, TourMatchesThePlainScan) {
    std::vector<std::vector<Point>> clouds(3);
    for (int b = 0; b < 1500; b++)
        clouds[0].push_back(Point{random_uniform(-5, 5), random_uniform(-5, 5), random_uniform(-1, 1)});
    for (int i = 0; i < 20; i++)
        for (int j = 0; j < 20; j++) clouds[1].push_back(Point{(double)((i * 7) % 20), (double)j, 0});
    for (int b = 0; b < 300; b++) clouds[2].push_back(Point{(double)((b * 37) % 50), 0, 0});
    for (const std::vector<Point>& cloud : clouds) {
        fresh_store(2000, 20);
        add_component(cloud, true);
        nearest_neighbour_tour();
        const std::vector<Point> expected = plain_tour(cloud);
        int differences = 0;
        for (int b = 0; b < model::bead_count; b++)
            if (point_distance(expected[b], model::bead_positions[b]) != 0) differences++;
        EXPECT_EQ(differences, 0) << cloud.size();
    }
}

}  // namespace
