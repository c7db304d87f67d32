// The hook-drawn arrow (its proportions, the order of its polygons and normals) and the
// tube capacity limits.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/parameters.h"
#include "core/runtime.h"
#include "model/store_test_support.h"
#include "render/drawing_hooks.h"
#include "render/extras.h"
#include "render/primitives.h"
#include "render/tube_surface.h"

namespace {

// What the polygon hooks received: per polygon its vertices, and the normal in force
// when each vertex came.
struct Polygon {
    std::vector<Point> vertices, normals;
};
std::vector<Polygon> polygons;
Point last_normal;
bool inside = false;
int stray_vertices = 0;

void on_normal(const Point& n) { last_normal = n; }
void on_vertex(const Point& p) {
    if (!inside) {
        stray_vertices++;
        return;
    }
    polygons.back().vertices.push_back(p);
    polygons.back().normals.push_back(last_normal);
}
void on_begin() {
    inside = true;
    polygons.emplace_back();
}
void on_end() { inside = false; }

struct ArrowDrawing : ::testing::Test {
    DrawingHookTable saved = render::drawing_hooks;
    int saved_graphics = core::graphics_on;
    double saved_ascale = prm::ascale;
    void SetUp() override {
        polygons.clear();
        stray_vertices = 0;
        hook_normal = on_normal;
        hook_vertex = on_vertex;
        hook_begin_polygon = on_begin;
        hook_end_polygon = on_end;
        // the arrow draws only with graphics; the hooks here make no GL call
        core::graphics_on = 1;
        prm::ascale = 0.005;
    }
    void TearDown() override {
        render::drawing_hooks = saved;
        core::graphics_on = saved_graphics;
        prm::ascale = saved_ascale;
    }
};

double distance_from_x_axis(const Point& p) { return std::hypot(p.y, p.z); }

TEST_F(ArrowDrawing, AZeroVectorDrawsNothing) {
    draw_arrow({1, 2, 3}, {0, 0, 0}, 12, 10, 7, 22, 42, 12);
    EXPECT_TRUE(polygons.empty());
}

TEST_F(ArrowDrawing, ShaftAndConeHaveTheirProportions) {
    // an arrow along x of length 2 x 10 from (1, 0, 0): tip at x = 21
    const int sides = 8;
    draw_arrow({1, 0, 0}, {2, 0, 0}, sides, 10, 7, 22, 42, 12);
    ASSERT_EQ(polygons.size(), 2u * sides);
    EXPECT_EQ(stray_vertices, 0);
    for (int i = 0; i < sides; i++) {
        SCOPED_TRACE(i);
        const Polygon& shaft = polygons[(size_t)(2 * i)];
        const Polygon& head = polygons[(size_t)(2 * i + 1)];
        ASSERT_EQ(shaft.vertices.size(), 4u);
        ASSERT_EQ(head.vertices.size(), 3u);
        // shaft: radius 7 g = 0.035, from the base to the tip; normals point out radially
        for (int k = 0; k < 4; k++) {
            const Point& p = shaft.vertices[(size_t)k];
            EXPECT_NEAR(distance_from_x_axis(p), 0.035, 1e-12);
            EXPECT_NEAR(p.x, k < 2 ? 1.0 : 21.0, 1e-12);
            const Point& n = shaft.normals[(size_t)k];
            EXPECT_NEAR(n.x, 0.0, 1e-12);
            EXPECT_NEAR((n.y * p.y + n.z * p.z) / 0.035, 1.0, 1e-9);
        }
        // cone: base radius 22 g = 0.11 at 12 g behind the tip, apex 30 g beyond it
        for (int k = 0; k < 2; k++) {
            EXPECT_NEAR(distance_from_x_axis(head.vertices[(size_t)k]), 0.11, 1e-12);
            EXPECT_NEAR(head.vertices[(size_t)k].x, 21.0 - 0.06, 1e-12);
        }
        EXPECT_NEAR(head.vertices[2].x, 21.0 + 0.15, 1e-12);
        EXPECT_NEAR(distance_from_x_axis(head.vertices[2]), 0.0, 1e-12);
        // the face normal leans forward, away from the axis
        EXPECT_GT(head.normals[0].x, 0.0);
        EXPECT_NEAR(point_length(head.normals[0]), 1.0, 1e-9);
    }
    // consecutive sides share their edges: the ring closes
    EXPECT_NEAR(point_distance(polygons[0].vertices[0], polygons[2 * sides - 2].vertices[1]), 0.0, 1e-12);
}

TEST_F(ArrowDrawing, NothingWithoutGraphics) {
    core::graphics_on = 0;
    draw_arrow({0, 0, 0}, {0, 0, 1}, 12, 1, 7, 22, 42, 12);
    EXPECT_TRUE(polygons.empty());
}

struct TubeLimits : ::testing::Test {
    int saved_nsegments = prm::nsegments;
    void TearDown() override {
        store_test::output_of([] { set_max_nseg(kDefaultMaxNseg); });
        prm::nsegments = saved_nsegments;
        compute_cross_section_table();
    }
};

TEST_F(TubeLimits, MaxNsegRefusesTwoOrLessAndClampsNsegments) {
    set_max_nseg(kDefaultMaxNseg);  // the start-up call: silent afterwards too, once announced
    EXPECT_EQ(store_test::output_of([] { set_max_nseg(2); }), " *** the value of 2 is unacceptable\n");
    EXPECT_EQ(render::max_nseg, kDefaultMaxNseg);
    prm::nsegments = 12;
    EXPECT_EQ(store_test::output_of([] { set_max_nseg(8); }), "maximum allowable value for nseg set to 8\n");
    EXPECT_EQ(render::max_nseg, 8);
    EXPECT_EQ(prm::nsegments, 8);
    EXPECT_EQ(render::ring_table_sides, 8);
    // the ring arrays hold max_nseg + 1 entries: the last one is writable
    render::ring_points[8] = {1, 2, 3};
    EXPECT_EQ(render::ring_points[8].z, 3);
}

TEST_F(TubeLimits, MaxNcurTakesOnlyPositiveValues) {
    const int saved = render::ncur_limit;
    EXPECT_EQ(store_test::output_of([] { set_max_ncur(0); }), "");
    EXPECT_EQ(render::ncur_limit, saved);
    EXPECT_EQ(store_test::output_of([] { set_max_ncur(90); }),
              "maximum allowable value for ncur set to 90\n");
    EXPECT_EQ(render::ncur_limit, 90);
    store_test::output_of([&] { set_max_ncur(saved); });
}

}  // namespace
