// The filled projection without a display: the tessellator runs and the vertices it
// emits are watched. Winding rules decide the filled area; open components add
// nothing; intersections beyond the first thousand keep vertices of their own.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>
#include <vector>

#include "render/filled_projection.h"
#include "render/materials.h"
#include "render/view.h"
#include "render_test_support.h"

using namespace render_test;
using store_test::add_component;
using store_test::circle;
using store_test::line;
using store_test::output_of;
using store_test::run;

namespace {

// The primitives the fill emitted, each with its vertices.
struct Primitive {
    unsigned int type;
    std::vector<Point> v;
};
std::vector<Primitive> primitives;
std::vector<Point> emitted;
void record(unsigned int type, const double* v) {
    if (!v) {
        primitives.push_back({type, {}});
        return;
    }
    primitives.back().v.push_back(Point{v[0], v[1], v[2]});
    emitted.push_back(Point{v[0], v[1], v[2]});
}

struct Fill : Recording {
    void SetUp() override {
        Recording::SetUp();
        reset_tessellation_defaults();
        primitives.clear(), emitted.clear();
        render::fill_observer = record;
        render::view_rotation_matrix = Matrix4{};
        for (int i = 0; i < 4; i++) render::view_rotation_matrix[5 * i] = 1;
    }
    void TearDown() override {
        render::fill_observer = nullptr;
        reset_tessellation_defaults();
        Recording::TearDown();
    }
    // Area of the emitted triangles, fans and strips, each triangle counted as GL
    // would draw it.
    static double triangle_area(const Point& a, const Point& b, const Point& c) {
        Point u, v, w;
        point_subtract(u, b, a);
        point_subtract(v, c, a);
        point_cross(w, u, v);
        return 0.5 * std::sqrt(point_dot(w, w));
    }
    static double area() {
        double sum = 0;
        for (const Primitive& p : primitives) {
            const std::vector<Point>& v = p.v;
            if (p.type == GL_TRIANGLES)
                for (size_t i = 0; i + 2 < v.size(); i += 3) sum += triangle_area(v[i], v[i + 1], v[i + 2]);
            else if (p.type == GL_TRIANGLE_FAN)
                for (size_t i = 1; i + 1 < v.size(); i++) sum += triangle_area(v[0], v[i], v[i + 1]);
            else if (p.type == GL_TRIANGLE_STRIP)
                for (size_t i = 0; i + 2 < v.size(); i++) sum += triangle_area(v[i], v[i + 1], v[i + 2]);
            else
                ADD_FAILURE() << "primitive " << p.type;
        }
        return sum;
    }
};

// A regular polygon of n sides and circumradius r has area n r^2 sin(2 pi / n) / 2.
double polygon_area(int n, double r) { return 0.5 * n * r * r * std::sin(2 * M_PI / n); }

TEST_F(Fill, WindingRulesOfTwoNestedCircles) {
    add_component(circle(40, 4.0), true);
    add_component(circle(40, 2.0), true);
    const double outer = polygon_area(40, 4.0), inner = polygon_area(40, 2.0);
    const std::tuple<int, double> cases[] = {
        {0, outer - inner},  // odd: a ring
        {1, outer},          // non zero, same orientation: the whole disc
        {2, outer},          // positive
        {3, 0.0},            // negative: counter-clockwise contours fill nothing
        {4, inner},          // abs >= 2: where both wind
    };
    for (auto [rule, want] : cases) {
        output_of([&] { set_tessellation_mode(rule); });
        primitives.clear(), emitted.clear();
        draw_projection_fill();
        EXPECT_NEAR(area(), want, 1e-9) << "rule " << rule;
    }
}

TEST_F(Fill, OpenComponentsAddNothingAndTheViewDecidesTheProjection) {
    add_component(line(6, 1.0), false);
    draw_projection_fill();
    EXPECT_TRUE(emitted.empty());
    // a circle standing in the xz plane seen from +y projects onto y = 0
    std::vector<Point> standing;
    for (const Point& p : circle(30, 3.0)) standing.push_back(Point{p.x, 7.0, p.y});
    add_component(standing, true);
    // screen right x, screen up -z, towards the viewer y
    render::view_rotation_matrix = Matrix4{};
    render::view_rotation_matrix[0] = 1, render::view_rotation_matrix[9] = -1,
    render::view_rotation_matrix[6] = 1;
    render::view_rotation_matrix[15] = 1;
    primitives.clear(), emitted.clear();
    draw_projection_fill();
    ASSERT_FALSE(emitted.empty());
    for (const Point& p : emitted) EXPECT_NEAR(p.y, 0.0, 1e-12);
    EXPECT_NEAR(area(), polygon_area(30, 3.0), 1e-9);
}

// A star of 600 spikes crossed by a circle through every spike: 1200 intersections,
// each a vertex of its own that the emitted triangles use at its own place.
TEST_F(Fill, EveryIntersectionKeepsItsOwnVertex) {
    const int spikes = 600;
    std::vector<Point> star;
    for (int k = 0; k < 2 * spikes; k++) {
        const double a = M_PI * k / spikes, r = k % 2 ? 3.0 : 1.0;
        star.push_back(Point{r * std::cos(a), r * std::sin(a), 0});
    }
    add_component(star, true);
    add_component(circle(2 * spikes + 7, 2.0), true);
    draw_projection_fill();
    ASSERT_EQ(render::tess_combine_vertices.size(), (size_t)(2 * spikes));  // one per spike edge
    std::set<std::tuple<double, double>> used;
    for (const Point& p : emitted) used.insert({p.x, p.y});
    size_t found = 0;
    for (const Point& p : render::tess_combine_vertices) {
        EXPECT_NEAR(std::hypot(p.x, p.y), 2.0, 1e-3);
        found += used.count({p.x, p.y});
    }
    EXPECT_EQ(found, render::tess_combine_vertices.size());
}

TEST_F(Fill, TessCommandSettings) {
    const std::tuple<const char*, const char*> printed[] = {
        {"tess 5", " *** bad value (should be from 0 to 4)\n"},
        {"tess rule 2", "tessellation mode set to `positive'\n"},
        {"tess 4", "tessellation mode set to `abs >= 2'\n"},
        {"tess offset", "tess offset is 0.000000 0.000000 -22.000000\n"},
        {"tess offset 5; tess offset", "tess offset is 0.000000 0.000000 5.000000\n"},
        {"tess offset 1 2 3; tess offset", "tess offset is 1.000000 2.000000 3.000000\n"},
    };
    for (auto [line, out] : printed) EXPECT_EQ(run(line), out) << line;
    EXPECT_EQ(render::tess_winding_rule, 4);
    run("tess colour rgb:1/0.5/0");
    EXPECT_EQ(render::tess_colour.y, 0.5);
    run("tess colour last");
    EXPECT_EQ(render::tess_use_component_colours, 1);
    run("tess colour rgb:1/0");
    EXPECT_EQ(render::tess_use_component_colours, 1);
    EXPECT_EQ(render::tess_colour.y, 0.5);
    run("tess reset");
    EXPECT_EQ(render::tess_winding_rule, 0);
    EXPECT_EQ(render::tess_offset.z, -22.0);
    EXPECT_EQ(render::tess_colour.x, 0.0);
    EXPECT_EQ(render::tess_use_component_colours, 0);
}

}  // namespace
