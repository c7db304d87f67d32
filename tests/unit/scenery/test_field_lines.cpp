// Field lines: the magnetic field of straight wires, the tracers of the four fields,
// the start points of the methods and the `field` command.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "construct/lorenz.h"
#include "core/interpreter.h"
#include "core/parameters.h"
#include "model/store_test_support.h"
#include "printed_text.h"
#include "scenery/field.h"

namespace {

using store_test::add_component;

// Collects the traced lines.
struct RecordedLines : FieldLineOutput {
    std::vector<std::vector<Point>> lines;
    std::vector<bool> as_points;
    void begin(bool points) override {
        lines.emplace_back();
        as_points.push_back(points);
    }
    void vertex(const Point& p) override { lines.back().push_back(p); }
    void end() override {}
};

class FieldLines : public ::testing::Test {
  protected:
    void SetUp() override {
        store_test::register_commands_once();
        store_test::fresh_store(2000, 20);
        prm::verbose = 1;
        reset_field_lines();
        scenery::field_K = 0.6;
        scenery::field_points_drawn = scenery::field_lines_drawn = 0;
    }
    void TearDown() override { reset_field_lines(); }
    static std::string run(const char* line) {
        PrintedText printed;
        execute_command_string(line);
        return printed.text();
    }
};

std::vector<Point> straight_chain(int n, double half_length) {
    std::vector<Point> p;
    for (int k = 0; k < n; k++) p.push_back(Point{0, 0, -half_length + 2 * half_length * k / (n - 1)});
    return p;
}

bool finite(const Point& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// Near a long straight wire the field is 2 / d, at right angles to the wire and to the
// direction from the wire, circling it in the right-hand sense of the current.
TEST_F(FieldLines, ALongStraightWireCirclesWithTwoOverD) {
    add_component(straight_chain(201, 1000), false);
    MagneticWires wires;
    wires.build_from_link();
    EXPECT_EQ(wires.count, 200);  // an open chain has no closing edge
    for (double d : {0.5, 1.0, 3.0}) {
        const Point f = wires.field_at(Point{d, 0, 0.3});
        EXPECT_NEAR(f.x, 0, 1e-9);
        EXPECT_NEAR(f.z, 0, 1e-6);
        EXPECT_NEAR(f.y, 2 / d, 2e-5) << d;  // current along +z: the field along +y at +x
    }
}

// On a straight open chain the traced lines are circles about it.
TEST_F(FieldLines, MagneticLinesAroundAStraightChainAreCircles) {
    add_component(straight_chain(41, 20), false);
    MagneticWires wires;
    wires.build_from_link();
    scenery::field_settings.type = kFieldMagnetic;
    scenery::field_settings.npoints = 300;
    scenery::field_settings.step = 0.002;
    RecordedLines out;
    trace_field_lines(Point{2, 0, 0.5}, wires, out);
    ASSERT_EQ(out.lines.size(), 2u);  // forwards and backwards
    EXPECT_EQ(scenery::field_points_drawn, 600);
    EXPECT_EQ(scenery::field_lines_drawn, 1);
    for (const auto& line : out.lines) {
        EXPECT_EQ(line.size(), 301u);
        for (const Point& p : line) {
            EXPECT_NEAR(std::hypot(p.x, p.y), 2, 0.02);
            EXPECT_NEAR(p.z, 0.5, 1e-9);
        }
    }
    // the two halves leave the start point in opposite senses
    EXPECT_GT(out.lines[0][1].y, 0);
    EXPECT_LT(out.lines[1][1].y, 0);
}

// Lines started on the beads (the default method) stay finite: the edges through the
// point are skipped instead of dividing by zero.
TEST_F(FieldLines, LinesStartedOnBeadsAreFinite) {
    add_component(store_test::circle(30, 3.0), true);
    MagneticWires wires;
    wires.build_from_link();
    scenery::field_settings.type = kFieldMagnetic;
    scenery::field_settings.npoints = 50;
    for (int b = 0; b < model::bead_count; b += 7) {
        EXPECT_TRUE(finite(wires.field_at(model::bead_positions[b]))) << b;
        RecordedLines out;
        trace_field_lines(model::bead_positions[b], wires, out);
        for (const auto& line : out.lines)
            for (const Point& p : line) ASSERT_TRUE(finite(p)) << "line from bead " << b;
        EXPECT_GT(point_distance(out.lines[0].back(), model::bead_positions[b]), 0);  // it did move
    }
    // a point on the extension of an edge (d = 0) is skipped for that edge only
    std::vector<Point> two{{0, 0, 0}, {1, 0, 0}};
    store_test::fresh_store(100, 5);
    add_component(two, false);
    wires.build_from_link();
    const Point f = wires.field_at(Point{2, 0, 0});
    EXPECT_EQ(f.x, 0);
    EXPECT_EQ(f.y, 0);
    EXPECT_EQ(f.z, 0);
}

TEST_F(FieldLines, StartPointsOfTheMethods) {
    std::vector<Point> starts;
    scenery::field_settings.tracer = kTraceGrid;
    field_start_points(starts);
    ASSERT_EQ(starts.size(), 81u);
    EXPECT_EQ(starts[0].x, -10);
    EXPECT_EQ(starts[0].y, -10);
    EXPECT_EQ(starts[1].y, -7.5);  // y inner
    EXPECT_EQ(starts[9].x, -7.5);  // x outer
    EXPECT_EQ(starts[80].x, 10);
    EXPECT_EQ(starts[80].z, 0);
    scenery::field_settings.tracer = kTraceCubic;
    scenery::field_settings.ncells = 2;
    scenery::field_settings.gsize = 1;
    field_start_points(starts);
    ASSERT_EQ(starts.size(), 27u);
    EXPECT_EQ(starts[1].z, 0);
    EXPECT_EQ(starts[26].z, 1);
    add_component(store_test::circle(5), true);
    scenery::field_settings.tracer = kTraceBeads;
    field_start_points(starts);
    EXPECT_EQ(starts.size(), 5u);
    scenery::field_settings.tracer = kTraceCustom;
    field_start_points(starts);
    EXPECT_TRUE(starts.empty());
    run("field install");
    field_start_points(starts);
    EXPECT_EQ(starts.size(), 5u);
}

TEST_F(FieldLines, LorenzLinesTakeTwentyEulerStepsPerVertex) {
    scenery::field_settings.npoints = 3;
    RecordedLines out;
    const MagneticWires none;
    const Point start{1, 1, 1};
    trace_field_lines(start, none, out);
    ASSERT_EQ(out.lines.size(), 1u);
    ASSERT_EQ(out.lines[0].size(), 4u);
    EXPECT_FALSE(out.as_points[0]);
    EXPECT_EQ(out.lines[0][0].x, 1);
    double x = 1, y = 1, z = 1;
    for (int k = 0; k < 20; k++) {
        const double dx = construct::lorenz.sigma * (y - x), dy = (construct::lorenz.r - z) * x - y,
                     dz = x * y - construct::lorenz.b * z;
        x += 0.001 * dx, y += 0.001 * dy, z += 0.001 * dz;
    }
    EXPECT_NEAR(out.lines[0][1].x, x, 1e-12);
    EXPECT_NEAR(out.lines[0][1].y, y, 1e-12);
    EXPECT_NEAR(out.lines[0][1].z, z, 1e-12);
}

// The standard map as points on the square -10 .. 10: with K = 0 the momentum stays and
// the angle advances by it.
TEST_F(FieldLines, StandardMapPoints) {
    scenery::field_settings.type = kFieldStandardMap;
    scenery::field_settings.npoints = 20;
    scenery::field_K = 0;
    RecordedLines out;
    const MagneticWires none;
    trace_field_lines(Point{-5, -10, 7}, none, out);  // p = pi / 2, t = 0
    ASSERT_EQ(out.lines[0].size(), 21u);
    EXPECT_TRUE(out.as_points[0]);
    for (int k = 0; k <= 20; k++) {
        const Point& q = out.lines[0][k];
        EXPECT_NEAR(q.x, -5, 1e-9);
        EXPECT_NEAR(q.y, std::fmod(k * 5.0, 20.0) - 10, 1e-9) << k;
        EXPECT_EQ(q.z, 0);
    }
    // the three-dimensional map keeps the height and stays on the square
    scenery::field_settings.type = kField3dStandardMap;
    out.lines.clear();
    trace_field_lines(Point{1.3, 2.7, 4}, none, out);
    for (const Point& q : out.lines[0]) {
        EXPECT_EQ(q.z, 4);
        EXPECT_GE(q.x, -10);
        EXPECT_LT(q.x, 10);
        EXPECT_GE(q.y, -10);
        EXPECT_LT(q.y, 10);
    }
}

TEST_F(FieldLines, FieldCommandWords) {
    EXPECT_EQ(run("field type m"), "field type set to `magnetic'\n");
    EXPECT_EQ(run("field type 3"), "field type set to `3dstandardmap'\n");
    EXPECT_EQ(run("field type s"), "field type set to `standardmap'\n");
    EXPECT_EQ(run("field type x"),
              " *** Unknown option `x', choose from: lorenz magnetic standardmap 3dstandardmap \n");
    EXPECT_EQ(scenery::field_settings.type, kFieldStandardMap);
    EXPECT_EQ(run("field tracer cu"), "tracer method set to `cubic'\n");
    EXPECT_EQ(run("field tracer cus"), "tracer method set to `custom'\nno custom locations installed\n");
    EXPECT_EQ(scenery::field_settings.tracer, kTraceCustom);
    // a refused count ends the line
    EXPECT_EQ(run("field npoints 0 ncells 3"), " *** absurd value of 0 for npoints (should be positive)\n");
    EXPECT_EQ(scenery::field_settings.ncells, 8);
    EXPECT_EQ(run("field ncells -2"), " *** absurd value of -2 for ncells (should be positive)\n");
    EXPECT_EQ(run("field npoints 10 ncells 3 step 0.5 deltat 0.01 gsize 4 start 2"),
              "npoints set to 10\nncells set to 3\nstep set to 0.500000\ndeltat to 0.010000\n"
              "gsize set to 4.000000\nstart set to 2.000000\n");
    EXPECT_EQ(run("field npoints"), "npoints = 10\n");
    // K is written whole; K, poff and toff print only while verbose
    EXPECT_EQ(run("field K 0.9"), "K to 0.900000\n");
    EXPECT_EQ(run("field K2 1"),
              " *** unknown option `K2', choose from: type tracer npoints ncells step gsize start install\n");
    prm::verbose = 0;
    EXPECT_EQ(run("field poff 1 toff 2 K 0.7 save"), "");
    EXPECT_EQ(scenery::field_settings.poff, 1);
    EXPECT_EQ(scenery::field_settings.toff, 2);
    EXPECT_EQ(scenery::field_K, 0.7);
    prm::verbose = 1;
    EXPECT_EQ(run("field install"), " *** nothing to install\n");
    EXPECT_EQ(
        run("field"),
        "Current field type is `standardmap', traced using the `custom' method.\n0 points drawn in 0 field "
        "lines\n");
    reset_field_lines();
    EXPECT_EQ(scenery::field_settings.npoints, 432);
    EXPECT_EQ(scenery::field_settings.poff, 0);
    EXPECT_EQ(scenery::field_K, 0.7);  // K is kept
}

}  // namespace
