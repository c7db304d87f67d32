// The knot drawer through the recording drawing set: quad counts of closed and open
// smooth tubes with their end caps, partial drawing, the layer choice by drawing mode,
// hidden components, the plain and mitred cylinders, the bead and marker layers (seen
// through the marker observer), and the frame's redraw flags.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "core/output.h"
#include "core/runtime.h"
#include "core/stopwatch.h"
#include "render/bead_layers.h"
#include "render/cbc.h"
#include "render/extras.h"
#include "render/materials.h"
#include "render/primitives.h"
#include "render_test_support.h"
#include "ui/sketch.h"

using namespace render_test;
using store_test::add_component;
using store_test::circle;
using store_test::line;

namespace {

struct Marker {
    MarkerKind kind;
    Point at;
    double size;
};
std::vector<Marker> markers;
void record_marker(MarkerKind kind, const Point& at, double size) { markers.push_back({kind, at, size}); }

struct KnotDrawer : Recording {
    void SetUp() override {
        Recording::SetUp();
        render::knot_drawing_mode = 1;
        render::partial_drawing_on = 0;
        render::tube_resolution_set = 0;
        render::per_component_radii = 0;
        render::sketch_in_progress = 0;
        render::cbc_on = 0;
        markers.clear();
        render::marker_placement_observer = record_marker;
        init_arrow_head_defaults();
    }
    void TearDown() override {
        render::marker_placement_observer = nullptr;
        render::partial_drawing_on = 0;
        render::knot_drawing_mode = 1;
        Recording::TearDown();
    }
    // One frame through the recorder; the quads it emitted.
    long frame() {
        clear_drawing_record();
        markers.clear();
        draw_knot();
        EXPECT_EQ(render::drawing_record.protocol_errors, 0);
        EXPECT_EQ(render::drawing_record.buffer_mismatches, 0);
        return render::drawing_record.quads;
    }
    std::vector<Marker> of_kind(MarkerKind kind) const {
        std::vector<Marker> out;
        for (const Marker& m : markers)
            if (m.kind == kind) out.push_back(m);
        return out;
    }
};

// Rings (bands of nsegments quads) of a whole smooth tube: a closed tube has one band
// per sample; an open one loses the two end beads' pieces and gains the two end
// pieces (k rings each, the first ring of the start piece joining nothing).
long closed_bands(int beads, int ncurve) { return (long)beads * ncurve; }
long open_bands(int beads, int ncurve) {
    const int k = end_cap_ring_count(ncurve);
    return (long)(beads - 2) * ncurve + 2 * k - 2;
}

TEST_F(KnotDrawer, SmoothTubeQuadCountsWithEndCaps) {
    // beads, closed, ncurve, nsegments
    const std::tuple<int, bool, int, int> cases[] = {
        {12, true, 3, 12}, {12, false, 3, 12}, {40, false, 8, 7}, {5, false, 5, 3},
        {2, false, 3, 12}, {3, false, 1, 4},   {9, true, 1, 2},   {30, false, 4, 40},
    };
    for (auto [beads, closed, ncurve, nsegments] : cases) {
        SCOPED_TRACE(std::to_string(beads) + (closed ? " closed" : " open") + ", ncurve " +
                     std::to_string(ncurve) + ", nsegments " + std::to_string(nsegments));
        store_test::fresh_store(4000, 20);
        prm::ncurve = ncurve, prm::nsegments = nsegments;
        add_component(trefoil(beads), closed);
        const long bands = closed ? closed_bands(beads, ncurve) : open_bands(beads, ncurve);
        EXPECT_EQ(frame(), bands * nsegments);
        EXPECT_EQ(prm::par_Npoly, bands * nsegments);
        // the cap polygons are GL calls, not hooks
        EXPECT_EQ(render::drawing_record.calls[kHookBeginPolygon], 0);
    }
}

TEST_F(KnotDrawer, EndPiecesHaveTheirRingCounts) {
    const std::pair<int, int> cases[] = {{1, 2}, {3, 2}, {4, 2}, {5, 2}, {8, 4}, {9, 4}, {60, 30}};
    for (auto [ncurve, rings] : cases) EXPECT_EQ(end_cap_ring_count(ncurve), rings) << "ncurve " << ncurve;
}

// The open tube ends exactly at the centres of its end beads, with rings of the tube
// radius around them.
TEST_F(KnotDrawer, OpenTubeEndsAtItsEndBeads) {
    prm::sradius = 0.3;
    const std::vector<Point> points = line(6, 1.0);
    add_component(points, false);
    frame();
    const auto& q = render::drawing_record.kept;
    ASSERT_FALSE(q.empty());
    const int n = prm::nsegments;
    // the first band starts on the ring at the first bead, the last band ends on the
    // ring at the last bead
    for (int i = 0; i < n; i++) {
        // corners 0 and 3 lie on a band's first ring, 1 and 2 on its second
        for (int c : {0, 3}) EXPECT_NEAR(q[i].corners[c].x, points.front().x, 1e-9);
        for (int c : {1, 2}) EXPECT_NEAR(q[q.size() - n + i].corners[c].x, points.back().x, 1e-9);
        EXPECT_NEAR(std::hypot(q[i].corners[0].y, q[i].corners[0].z), 0.3, 1e-9);
    }
}

TEST_F(KnotDrawer, PartialDrawingCutsTubesShort) {
    prm::ncurve = 3;
    const int n = prm::nsegments;
    add_component(trefoil(20), true);
    render::partial_drawing_on = 1;
    render::partial_drawing_beads = 5;
    // pieces of the first six beads, no closing seam (two bands fewer)
    EXPECT_EQ(frame(), (6L * 3 - 2) * n);

    store_test::fresh_store(4000, 20);
    add_component(trefoil(20), false);
    // the start piece (its first ring joins nothing), beads 1 to 5, no end piece
    EXPECT_EQ(frame(), (end_cap_ring_count(3) - 2 + 5L * 3) * n);

    // a limit beyond the component draws it whole
    render::partial_drawing_beads = 100;
    EXPECT_EQ(frame(), open_bands(20, 3) * n);
}

TEST_F(KnotDrawer, LayersByDrawingMode) {
    prm::ncurve = 3;
    const int n = prm::nsegments;
    add_component(trefoil(10), true);
    add_component(line(4), false);
    const long tubes = (closed_bands(10, 3) + open_bands(4, 3)) * n;
    const long cylinders = (10 + 3) * n;
    const long path_tubes = (10 + 4) * 3L * n;  // beads x ncurve rings of every component
    // mode bits -> quads
    const std::pair<unsigned int, long> cases[] = {
        {0x1, tubes},      // s
        {0x2, cylinders},  // c
        {0x4, cylinders},  // V
        {0x1 | 0x2, tubes + cylinders},
        {0x2 | 0x4, cylinders},   // plain cylinders win
        {0x800000, 0},            // x: the tube mesh (not through these hooks)
        {0x1 | 0x800000, tubes},  // s and x: only the smooth tubes
        {0x200, path_tubes},      // the Frenet path tubes
        {0x200 | 0x2, path_tubes + cylinders},
        {0x1 | 0x200, tubes},   // s before the path tubes
        {0x800000 | 0x200, 0},  // x before the path tubes
        {0x10, 0},              // beads are display lists
        {0x8000, 0},            // L draws nothing
    };
    for (auto [mode, quads] : cases) {
        render::knot_drawing_mode = mode;
        EXPECT_EQ(frame(), quads) << "mode " << std::hex << mode;
    }
}

TEST_F(KnotDrawer, HiddenComponentsAreLeftOut) {
    add_component(trefoil(10), true);
    add_component(circle(6, 2.0), true);
    model::component_table[0].flags |= kComponentHidden;
    render::knot_drawing_mode = 0x1 | 0x2 | 0x10;
    const int n = prm::nsegments;
    EXPECT_EQ(frame(), (closed_bands(6, prm::ncurve) + 6) * n);
    EXPECT_EQ(of_kind(kMarkerSphere).size(), 6u);
    for (const RecordedQuad& q : render::drawing_record.kept) EXPECT_EQ(q.component, 1);
}

TEST_F(KnotDrawer, CylinderEdges) {
    const int n = prm::nsegments;
    render::knot_drawing_mode = 0x2;
    // points, closed -> edges
    const std::tuple<int, bool, int> cases[] = {
        {5, true, 5}, {5, false, 4}, {1, false, 0}, {1, true, 0}, {2, false, 1}};
    for (auto [beads, closed, edges] : cases) {
        SCOPED_TRACE(std::to_string(beads) + (closed ? " closed" : " open"));
        store_test::fresh_store(4000, 20);
        add_component(circle(beads, 2.0), closed);
        EXPECT_EQ(frame(), (long)edges * n);
    }
    store_test::fresh_store(4000, 20);
    add_component(circle(10, 2.0), true);
    render::partial_drawing_on = 1;
    render::partial_drawing_beads = 3;
    EXPECT_EQ(frame(), 4L * n);
}

// A plain cylinder: nsegments quads whose corners lie at the radius from the axis,
// unit normals pointing out of it, corners turning counter-clockwise seen from outside.
TEST_F(KnotDrawer, PlainCylinderGeometry) {
    const Point p{1, 2, 3}, q{4, -1, 5};
    const double radius = 0.25;
    prm::nsegments = 12;
    clear_drawing_record();
    prm::par_Npoly = 7;
    draw_cylinder_between(p, q, radius);
    EXPECT_EQ(prm::par_Npoly, 19);
    ASSERT_EQ(render::drawing_record.kept.size(), 12u);
    Point axis;
    point_subtract(axis, q, p);
    point_unit(axis, axis);
    for (const RecordedQuad& r : render::drawing_record.kept) {
        for (int c = 0; c < 4; c++) {
            const Point& base = c < 2 ? p : q;
            Point off;
            point_subtract(off, r.corners[c], base);
            EXPECT_NEAR(point_dot(off, axis), 0, 1e-12);
            EXPECT_NEAR(point_length(off), radius, 1e-12);
            EXPECT_NEAR(point_length(r.normals[c]), 1, 1e-12);
            EXPECT_NEAR(point_dot(off, r.normals[c]), radius, 1e-12);
        }
        Point e1, e2, w;
        point_subtract(e1, r.corners[1], r.corners[0]);
        point_subtract(e2, r.corners[2], r.corners[1]);
        point_cross(w, e1, e2);
        EXPECT_GT(point_dot(w, r.normals[1]), 0);
    }
    // equal points: nothing, and the count stays
    clear_drawing_record();
    draw_cylinder_between(p, p, radius);
    EXPECT_EQ(render::drawing_record.quads, 0);
    EXPECT_EQ(prm::par_Npoly, 19);
}

// Mitred cylinders: on a straight chain the rings are perpendicular to the line like
// plain cylinders; at a bend the ring lies in the plane that bisects the joint.
TEST_F(KnotDrawer, MitredCylinderRings) {
    prm::nsegments = 8;
    const double radius = 0.2;
    {
        const Point a{0, 0, 0}, b{2, 0, 0};
        clear_drawing_record();
        draw_mitred_cylinder(Point{-1, 0, 0}, a, b, Point{3, 0, 0}, radius);
        ASSERT_EQ(render::drawing_record.kept.size(), 8u);
        for (const RecordedQuad& r : render::drawing_record.kept) {
            EXPECT_NEAR(r.corners[0].x, 2, 1e-12);
            EXPECT_NEAR(r.corners[1].x, 2, 1e-12);
            EXPECT_NEAR(r.corners[2].x, 0, 1e-12);
            EXPECT_NEAR(r.corners[3].x, 0, 1e-12);
            for (int c = 0; c < 4; c++)
                EXPECT_NEAR(std::hypot(r.corners[c].y, r.corners[c].z), radius, 1e-12);
        }
    }
    {
        // a right-angle bend at b: the end ring lies in the plane x - y = 2 (bisecting)
        const Point a{0, 0, 0}, b{2, 0, 0}, next{2, 2, 0};
        clear_drawing_record();
        draw_mitred_cylinder(Point{-1, 0, 0}, a, b, next, radius);
        ASSERT_EQ(render::drawing_record.kept.size(), 8u);
        for (const RecordedQuad& r : render::drawing_record.kept) {
            for (int c : {0, 1}) EXPECT_NEAR(r.corners[c].x + r.corners[c].y - 2, 0, 1e-9);
            for (int c : {2, 3}) EXPECT_NEAR(r.corners[c].x, 0, 1e-12);
        }
    }
    clear_drawing_record();
    prm::nsegments = 1;
    draw_mitred_cylinder(Point{-1, 0, 0}, Point{0, 0, 0}, Point{1, 0, 0}, Point{2, 0, 0}, radius);
    EXPECT_EQ(render::drawing_record.quads, 0);
}

TEST_F(KnotDrawer, BeadSpheres) {
    prm::bradius = 0.5;
    add_component(std::vector<Point>{{0, 0, 1}, {1, 0, -1}, {2, 0, 1}, {3, 0, -1}, {4, 0, 1}, {5, 0, 0}},
                  true);
    render::knot_drawing_mode = 0x10;
    frame();
    ASSERT_EQ(of_kind(kMarkerSphere).size(), 6u);
    for (const Marker& m : markers) EXPECT_EQ(m.size, 0.5);

    // partial drawing keeps one bead more than the tubes do
    render::partial_drawing_on = 1;
    render::partial_drawing_beads = 2;
    frame();
    EXPECT_EQ(of_kind(kMarkerSphere).size(), 4u);
    render::partial_drawing_on = 0;

    // while sketching, beads above the plane z = 0 are 10 % larger than those below
    render::sketch_in_progress = 1;
    frame();
    ASSERT_EQ(markers.size(), 6u);
    EXPECT_DOUBLE_EQ(markers[0].size, 0.55);
    EXPECT_DOUBLE_EQ(markers[1].size, 0.5 / 1.1);
    EXPECT_DOUBLE_EQ(markers[5].size, 0.5 / 1.1);
}

TEST_F(KnotDrawer, OpenEndSpheres) {
    prm::cluster_radius = 0.3;
    add_component(circle(5, 2.0), true);
    add_component(line(4), false);
    add_component({Point{9, 9, 9}}, false);
    render::knot_drawing_mode = 0x200000;
    frame();
    const auto spheres = of_kind(kMarkerSphere);
    ASSERT_EQ(spheres.size(), 3u);
    EXPECT_TRUE(points_equal(spheres[0].at, line(4).front()));
    EXPECT_TRUE(points_equal(spheres[1].at, line(4).back()));
    EXPECT_TRUE(points_equal(spheres[2].at, Point{9, 9, 9}));
    EXPECT_EQ(spheres[2].size, 0.3);
}

TEST_F(KnotDrawer, ArrowHeadsCountDownFromTheLastBead) {
    add_component(circle(10, 2.0), true);
    add_component(circle(65, 2.0, 5.0), true);
    render::knot_drawing_mode = 0x1 | 0x40000;
    frame();
    const auto heads = of_kind(kMarkerArrowHead);
    // every 30th bead from the last: bead 9; beads 74, 44, 14
    ASSERT_EQ(heads.size(), 4u);
    EXPECT_TRUE(points_equal(heads[0].at, model::bead_positions[9]));
    EXPECT_TRUE(points_equal(heads[1].at, model::bead_positions[74]));
    EXPECT_TRUE(points_equal(heads[3].at, model::bead_positions[14]));
    // without the smooth tubes there are no arrow heads
    render::knot_drawing_mode = 0x40000;
    frame();
    EXPECT_TRUE(of_kind(kMarkerArrowHead).empty());
}

TEST_F(KnotDrawer, ShadowOnTheGridPlane) {
    add_component(circle(6, 2.0, 3.0), true);
    add_component(line(3), false);
    render::knot_drawing_mode = 0x40000000;
    const double saved_height = render::grid_height;
    render::grid_height = -1.5;
    const int n = prm::nsegments;
    // component -> edges
    const std::pair<int, long> cases[] = {{0, 6}, {1, 2}, {2, 0}, {-1, 0}};
    for (auto [c, edges] : cases) {
        render::shadow_component = c;
        EXPECT_EQ(frame(), edges * n) << "component " << c;
        for (const RecordedQuad& q : render::drawing_record.kept)
            for (const Point& p : q.corners) EXPECT_NEAR(p.z, -1.5, prm::cradius + 1e-12);
    }
    render::shadow_component = 0;
    render::grid_height = saved_height;
}

TEST_F(KnotDrawer, VelocitySpheresSitAtTheScaledVelocity) {
    add_component(circle(4, 2.0), true);
    for (int b = 0; b < 4; b++) model::bead_velocities[b] = Point{1.0 + b, 0, 0};
    render::knot_drawing_mode = 0x1000000;
    prm::par0 = 0;
    frame();
    ASSERT_EQ(markers.size(), 4u);
    for (const Marker& m : markers) EXPECT_TRUE(points_equal(m.at, Point{0, 0, 0}));
    prm::par0 = 2;
    frame();
    EXPECT_TRUE(points_equal(markers[3].at, Point{8, 0, 0}));
}

TEST_F(KnotDrawer, RedrawFlagsAfterAFrame) {
    // an empty store draws nothing and keeps the flags
    prm::dirty = prm::locdirty = 1;
    EXPECT_EQ(frame(), 0);
    EXPECT_EQ(prm::dirty, 1);
    EXPECT_EQ(prm::locdirty, 1);

    add_component(circle(5, 2.0), true);
    // the per-bead overrides replace the frame (cylinders, no tube) and keep the flags
    render::cbc_on = 1;
    EXPECT_EQ(frame(), 5L * prm::nsegments);
    EXPECT_EQ(prm::dirty, 1);
    render::cbc_on = 0;

    EXPECT_GT(frame(), 0);
    EXPECT_EQ(prm::dirty, 0);
    EXPECT_EQ(prm::locdirty, 0);
}

// Each component drawn with its own resolution once one was set.
TEST_F(KnotDrawer, PerComponentResolution) {
    add_component(circle(5, 2.0), true);
    add_component(circle(7, 2.0, 4.0), true);
    model::component_table[0].ncur = 2, model::component_table[0].nseg = 5;
    model::component_table[1].ncur = 4, model::component_table[1].nseg = 9;
    render::tube_resolution_set = 1;
    EXPECT_EQ(frame(), 5L * 2 * 5 + 7L * 4 * 9);
    render::tube_resolution_set = 0;
    prm::ncurve = 3, prm::nsegments = 12;
}

TEST_F(KnotDrawer, AbsurdNcurveIsReportedOnce) {
    add_component(circle(5, 2.0), true);
    prm::ncurve = 100;
    std::string out = store_test::output_of([] { draw_knot(); });
    EXPECT_EQ(out,
              " *** Absurdly large value (100) of ncur found, setting ncur to 60.\n"
              "use the command `3dop maxncur 100' to increase the maximum\n");
    EXPECT_EQ(prm::ncurve, 60);
    clear_drawing_record();
    out = store_test::output_of([] { draw_knot(); });
    EXPECT_EQ(out, "");
    EXPECT_EQ(render::drawing_record.quads, 5L * 60 * prm::nsegments);
    prm::ncurve = 3;
}

// `head` (which needs graphics; no window is open here, so nothing is posted).
TEST_F(KnotDrawer, HeadCommand) {
    add_component(circle(20, 2.0), true);
    core::graphics_on = 1;
    store_test::run("head 5");
    EXPECT_EQ(render::partial_drawing_on, 1);
    EXPECT_EQ(render::partial_drawing_beads, 5);
    store_test::run("head off");
    EXPECT_EQ(render::partial_drawing_on, 0);

    store_test::run("head tset 10 2 \"vscale = 0.125\"");
    EXPECT_EQ(render::partial_growth_rate, 10);
    EXPECT_EQ(render::partial_growth_period, 2);
    EXPECT_EQ(render::partial_growth_command.text, "vscale = 0.125");
    // a second after the start: 5 beads, and the component has more
    render::partial_growth_start = program_clock_now() - 1;
    store_test::run("head tdraw");
    EXPECT_EQ(render::partial_drawing_on, 1);
    EXPECT_EQ(render::partial_drawing_beads, 5);
    EXPECT_NE(prm::vscale, 0.125);
    // long after: every component is whole, drawing ends and the command runs once
    render::partial_growth_start = program_clock_now() - 100;
    store_test::run("head tdraw");
    EXPECT_EQ(render::partial_drawing_on, 0);
    EXPECT_EQ(prm::vscale, 0.125);
    EXPECT_TRUE(render::partial_growth_command.text.empty());

    // without a rate the beads of component 0 are added per period
    store_test::run("head tset");
    EXPECT_EQ(render::partial_growth_rate, 20);
    store_test::run("head off");
    core::graphics_on = 0;
}

}  // namespace
