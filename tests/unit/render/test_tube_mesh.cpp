// The tube mesh generator through recording hooks: quad counts of closed and open
// components, ring counts made even, faces turning outwards with their normals, the
// order of hooks and cap vertices, triangulated caps and the cap hook, radii, hidden
// components, sections larger than the ring arrays, and the cross-section library it
// reads.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "core/parameters.h"
#include "model/bead_store.h"
#include "model/store_test_support.h"
#include "render/extras.h"
#include "render/frame.h"
#include "render/knot_drawer.h"
#include "render/materials.h"
#include "render/tube_mesh.h"
#include "render/tube_surface.h"
#include "render/xsection.h"
#include "ui/windows.h"
#include "window_test_support.h"

using store_test::add_component;
using store_test::circle;
using store_test::line;
using store_test::output_of;

namespace {

struct MeshEvent {
    char kind;  // C component, Q quads, P polygon, T triangles, E end, V vertex, N normal
    Point p;
};

std::vector<MeshEvent> events;
int component_sections = 0, component_rings = 0;

void on_component(const Component&, int sections, int rings, double) {
    component_sections = sections, component_rings = rings;
    events.push_back({'C', {}});
}
void on_quads() { events.push_back({'Q', {}}); }
void on_polygon() { events.push_back({'P', {}}); }
void on_triangles() { events.push_back({'T', {}}); }
void on_end() { events.push_back({'E', {}}); }
void on_vertex(const double* p) { events.push_back({'V', Point{p[0], p[1], p[2]}}); }
void on_normal(const double* n) { events.push_back({'N', Point{n[0], n[1], n[2]}}); }

std::vector<int> cap_hook_triangles;
int cap_hook_calls = 0, cap_hook_count = 0;
void on_cap(const std::vector<int>& triangles, const Point*, int count) {
    cap_hook_triangles = triangles;
    cap_hook_count = count;
    cap_hook_calls++;
}

long count(char kind) {
    long n = 0;
    for (const MeshEvent& e : events) n += e.kind == kind;
    return n;
}

// The event letters in order, with runs of identical quads (QNVVVVE) folded to "q".
std::string outline() {
    std::string s;
    for (const MeshEvent& e : events) s += e.kind;
    std::string folded;
    for (size_t i = 0; i < s.size();) {
        if (s.compare(i, 7, "QNVVVVE") == 0) {
            if (folded.empty() || folded.back() != 'q') folded += 'q';
            i += 7;
        } else {
            folded += s[i++];
        }
    }
    return folded;
}

struct TubeMesh : ::testing::Test {
    void SetUp() override {
        store_test::register_commands_once();
        store_test::fresh_store(4000, 20);
        prm::verbose = 0;
        if (render::max_nseg != kDefaultMaxNseg) output_of([] { set_max_nseg(kDefaultMaxNseg); });
        set_tube_mesh_hooks(
            TubeMeshHooks{on_component, on_quads, on_polygon, on_triangles, on_end, on_vertex, on_normal});
        set_tube_cap_hook(nullptr);
        output_of([] { clear_cross_sections(); });
        events.clear();
        cap_hook_calls = 0;
    }
    void TearDown() override {
        set_tube_cap_hook(nullptr);
        set_tube_mesh_hooks(TubeMeshHooks{});
        output_of([] { clear_cross_sections(); });
        store_test::fresh_store();
    }
    static Component& record(int c, int ncur, int nseg) {
        Component& k = model::component_table[c];
        k.ncur = ncur, k.nseg = nseg;
        return k;
    }
};

TEST_F(TubeMesh, ClosedComponentsGiveRingsTimesBeadsTimesSides) {
    // beads, record ncur, record nseg, ncurve, nsegments, expected rings and sides
    const std::tuple<int, int, int, int, int, int, int> cases[] = {
        {8, 3, 12, 3, 12, 4, 12},   {50, 2, 6, 3, 12, 2, 6}, {20, 0, 12, 3, 12, 4, 12},
        {20, 0, 1, 2, 9, 2, 9},     {12, 5, 3, 3, 12, 6, 3}, {3000, 3, 12, 3, 12, 4, 12},
        {10, 4, 500, 3, 12, 4, 40},
    };
    for (auto [beads, ncur, nseg, ncurve, nsegments, rings, sides] : cases) {
        SCOPED_TRACE("beads " + std::to_string(beads) + ", ncur " + std::to_string(ncur) + ", nseg " +
                     std::to_string(nseg));
        store_test::fresh_store(4000, 20);
        prm::ncurve = ncurve, prm::nsegments = nsegments;
        const int c = add_component(circle(beads, 5.0), true);
        events.clear();
        draw_component_tube_mesh(record(c, ncur, nseg));
        EXPECT_EQ(component_rings, rings);
        EXPECT_EQ(component_sections, sides);
        EXPECT_EQ(count('Q'), (long)rings * beads * sides);
        EXPECT_EQ(count('V'), 4 * count('Q'));
        EXPECT_EQ(count('P') + count('T'), 0);
        EXPECT_EQ(outline(), "Cq");
    }
}

TEST_F(TubeMesh, ClosedTubeEndsOnItsFirstRing) {
    const int c = add_component(circle(10, 4.0), true);
    draw_component_tube_mesh(record(c, 2, 8));
    // A quad is Q N prev[i] ring[i] ring[j] prev[j] E. The first quad starts on side 0 of
    // the first ring; the last quad (i = 7, j = 0) ends on side 0 of the closing ring:
    // a planar loop carries its frame back to the start, so the seam is closed.
    const Point first = events[3].p;
    const Point closing = events[events.size() - 3].p;
    EXPECT_LT(point_distance(first, closing), 1e-9);
    EXPECT_GT(point_distance(first, events[events.size() - 2].p), 0.1);
}

TEST_F(TubeMesh, OpenComponentsGiveRunsBodyAndTwoCaps) {
    // beads, ncur (even), nseg
    const std::tuple<int, int, int> cases[] = {{10, 4, 12}, {2, 4, 6}, {5, 2, 5}, {30, 6, 3}, {3, 8, 7}};
    for (auto [beads, ncur, nseg] : cases) {
        SCOPED_TRACE("beads " + std::to_string(beads) + ", ncur " + std::to_string(ncur));
        store_test::fresh_store(4000, 20);
        const int c = add_component(line(beads, 1.0), false);
        events.clear();
        draw_component_tube_mesh(record(c, ncur, nseg));
        const int h = std::max(ncur / 2, 2);
        EXPECT_EQ(count('Q'), (long)(2 * h + ncur * (beads - 2)) * nseg);
        EXPECT_EQ(count('P'), 2);
        // component, start run, start cap, body and end run, end cap
        EXPECT_EQ(outline(), "CqNP" + std::string(nseg, 'V') + "EqNP" + std::string(nseg, 'V') + "E");
    }
}

// Twice the area vector of the polygon (Newell's method): its direction is the way the
// corners turn, by the right-hand rule.
Point turning(const std::vector<Point>& corners) {
    Point n{0, 0, 0};
    for (size_t i = 0; i < corners.size(); i++) {
        const Point& a = corners[i];
        const Point& b = corners[(i + 1) % corners.size()];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    return n;
}

// The faces of the recorded events, each with the normal emitted last before it.
struct MeshFace {
    std::vector<Point> corners;
    Point normal;
};
std::vector<MeshFace> recorded_faces() {
    std::vector<MeshFace> faces;
    Point normal{0, 0, 0};
    char kind = 0;
    std::vector<Point> corners;
    for (const MeshEvent& e : events) {
        if (e.kind == 'N') normal = e.p;
        if (e.kind == 'Q' || e.kind == 'P' || e.kind == 'T') kind = e.kind, corners.clear();
        if (e.kind == 'V') corners.push_back(e.p);
        if (e.kind == 'V' && kind == 'T' && corners.size() == 3) {
            faces.push_back({corners, normal});
            corners.clear();
        }
        if (e.kind == 'E' && kind != 'T') faces.push_back({corners, normal});
    }
    return faces;
}

TEST_F(TubeMesh, EveryFaceTurnsCounterClockwiseSeenFromOutsideWithItsNormalOut) {
    // A square outline turning either way in its plane, with cap triangles listed either way.
    const std::vector<Point> square = circle(4, 10.0);
    const std::vector<Point> clockwise(square.rbegin(), square.rend());
    output_of([&] {
        install_cross_section("ccw", square, {0, 1, 2, 0, 2, 3});
        install_cross_section("cw", clockwise, {0, 1, 2, 0, 2, 3});
        install_cross_section("mixed", square, {0, 2, 1, 0, 2, 3});
        install_cross_section("poly", clockwise, {});
    });
    // section ("" the record's circle), closed
    const std::tuple<const char*, bool> cases[] = {{"", true},    {"", false},      {"ccw", false},
                                                   {"cw", false}, {"mixed", false}, {"poly", false},
                                                   {"cw", true}};
    for (auto [section, closed] : cases) {
        SCOPED_TRACE(std::string("section '") + section + (closed ? "', closed" : "', open"));
        store_test::fresh_store(4000, 20);
        const int c = add_component(closed ? circle(10, 4.0) : line(6, 1.0), closed);
        Component& k = record(c, 2, 8);
        k.cyl_rad = 0.5;
        std::snprintf(k.cross_section, sizeof k.cross_section, "%s", section);
        events.clear();
        draw_component_tube_mesh(k);
        const std::vector<MeshFace> faces = recorded_faces();
        ASSERT_FALSE(faces.empty());
        double volume = 0;  // six times the signed volume the faces enclose
        int against = 0;
        for (const MeshFace& f : faces) {
            against += point_dot(turning(f.corners), f.normal) <= 0;
            for (size_t i = 1; i + 1 < f.corners.size(); i++) {
                Point bc;
                point_cross(bc, f.corners[i], f.corners[i + 1]);
                volume += point_dot(f.corners[0], bc);
            }
        }
        EXPECT_EQ(against, 0) << "faces turning against their normal, of " << faces.size();
        EXPECT_GT(volume, 0);
        // the tube's own volume, roughly: the section's area along the path
        const double length = closed ? 2 * M_PI * 4.0 : 5.0;
        const double area = section[0] ? 2 * 0.5 * 0.5 : 4 * 0.5 * 0.5 * std::sin(M_PI / 4);
        EXPECT_NEAR(volume / 6, area * length, 0.2 * area * length);
    }
}

TEST_F(TubeMesh, PolygonCapsRunBackwardsAtTheEndAndFaceOutwards) {
    const int c = add_component(line(4, 1.0), false);
    draw_component_tube_mesh(record(c, 2, 6));
    std::vector<size_t> polygons;
    for (size_t i = 0; i < events.size(); i++)
        if (events[i].kind == 'P') polygons.push_back(i);
    ASSERT_EQ(polygons.size(), 2u);
    // The line runs along x from 0 to 3: the start cap faces -x, the end cap +x.
    EXPECT_NEAR(events[polygons[0] - 1].p.x, -1, 1e-12);
    EXPECT_NEAR(events[polygons[1] - 1].p.x, 1, 1e-12);
    for (int i = 0; i < 6; i++) {
        EXPECT_NEAR(events[polygons[0] + 1 + i].p.x, 0, 1e-12);  // on the first bead
        EXPECT_NEAR(events[polygons[1] + 1 + i].p.x, 3, 1e-12);  // on the last bead
    }
    // Start cap: sides 0..5; end cap: sides 5..0. The rings carry the same frame here
    // (a straight line), so the start cap's last vertex is the end cap's first, moved by 3.
    const Point a = events[polygons[0] + 6].p, b = events[polygons[1] + 1].p;
    EXPECT_NEAR(a.y, b.y, 1e-9);
    EXPECT_NEAR(a.z, b.z, 1e-9);
}

TEST_F(TubeMesh, TriangulatedCapsListIndicesForwardAtTheStartBackwardAtTheEnd) {
    output_of([] { install_cross_section("tri", circle(4, 10.0), {0, 1, 2, 0, 2, 3}); });
    const int c = add_component(line(5, 1.0), false);
    Component& k = record(c, 2, 12);
    std::snprintf(k.cross_section, sizeof k.cross_section, "tri");
    draw_component_tube_mesh(k);
    EXPECT_EQ(component_sections, 4);
    EXPECT_EQ(count('T'), 2);
    EXPECT_EQ(count('P'), 0);
    EXPECT_EQ(outline(), "CqNTVVVVVVEqNTVVVVVVE");
    // The start cap lists 0 1 2 0 2 3 of the first ring, the end cap 3 2 0 2 1 0 of the
    // last: the same y, z pattern reversed.
    std::vector<Point> start, end;
    bool second = false;
    for (size_t i = 0; i < events.size(); i++) {
        if (events[i].kind != 'T') continue;
        for (int v = 1; v <= 6; v++) (second ? end : start).push_back(events[i + v].p);
        second = true;
    }
    for (int v = 0; v < 6; v++) {
        EXPECT_NEAR(start[v].y, end[5 - v].y, 1e-9);
        EXPECT_NEAR(start[v].z, end[5 - v].z, 1e-9);
    }
    // Without a triangle function no cap is drawn, but the normal still goes out.
    set_tube_mesh_hooks(TubeMeshHooks{nullptr, on_quads, on_polygon, nullptr, on_end, on_vertex, on_normal});
    events.clear();
    draw_component_tube_mesh(k);
    EXPECT_EQ(outline(), "qNqN");
}

TEST_F(TubeMesh, CapHookTakesTheStartCapAndSilencesTheEndCap) {
    output_of([] { install_cross_section("tri", circle(3, 10.0), {0, 1, 2}); });
    const int c = add_component(line(4, 1.0), false);
    Component& k = record(c, 2, 12);
    std::snprintf(k.cross_section, sizeof k.cross_section, "tri");
    set_tube_cap_hook(on_cap);
    draw_component_tube_mesh(k);
    EXPECT_EQ(cap_hook_calls, 1);
    EXPECT_EQ(cap_hook_count, 3);
    EXPECT_EQ(cap_hook_triangles, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(outline(), "CqNqN");
}

TEST_F(TubeMesh, RadiusComesFromTheRecordOrSradius) {
    for (double radius : {0.5, 0.0}) {
        SCOPED_TRACE(radius);
        store_test::fresh_store(4000, 20);
        prm::sradius = 0.3;
        const int c = add_component(line(4, 1.0), false);
        Component& k = record(c, 2, 8);
        k.cyl_rad = radius;
        events.clear();
        draw_component_tube_mesh(k);
        const double expected = radius != 0 ? radius : 0.3;
        for (const MeshEvent& e : events) {
            if (e.kind != 'V') continue;
            EXPECT_NEAR(std::hypot(e.p.y, e.p.z), expected, 1e-9);
        }
    }
}

TEST_F(TubeMesh, HiddenComponentsAndUnknownSectionsAndOversizedSections) {
    const int c = add_component(circle(6, 3.0), true);
    Component& k = record(c, 2, 7);
    k.flags |= kComponentHidden;
    draw_component_tube_mesh(k);
    EXPECT_TRUE(events.empty());
    k.flags &= ~kComponentHidden;
    // An unknown name falls back to the record's circle, silently.
    std::snprintf(k.cross_section, sizeof k.cross_section, "nosuch");
    EXPECT_EQ(output_of([&] { draw_component_tube_mesh(k); }), "");
    EXPECT_EQ(component_sections, 7);
    // A section installed under a larger max_nseg is cut to the ring arrays.
    output_of([] {
        set_max_nseg(60);
        install_cross_section("big", circle(50, 10.0), {0, 1, 49});
        set_max_nseg(10);
    });
    std::snprintf(k.cross_section, sizeof k.cross_section, "big");
    events.clear();
    draw_component_tube_mesh(k);
    EXPECT_EQ(component_sections, 10);
    EXPECT_EQ(count('Q'), 2L * 6 * 10);
}

TEST_F(TubeMesh, DebugReportsRepeatedSamplesAndTheRadiusTrace) {
    // An open component of 4 beads at 2 rings per bead: start run 3 samples, body 2 x 2,
    // end run 3: 10 samples. A first edge of length 0 repeats the start run's samples.
    std::vector<Point> beads = line(4, 1.0);
    const int c = add_component(beads, false);
    Component& k = record(c, 2, 6);
    prm::Debug = 4;
    std::string printed = output_of([&] { draw_component_tube_mesh(k); });
    EXPECT_EQ(printed.rfind("\ndraw\nBegin Endcap ", 0), 0u) << printed;
    EXPECT_NE(printed.find("End Endcap "), std::string::npos);
    EXPECT_NE(printed.find("Y magDiff in (0.250000, 0.500000) for ncur = 2, nseg = 6\nend of draw 10\n"),
              std::string::npos)
        << printed;
    prm::Debug = 1;
    model::bead_positions[k.first_bead + 1] =
        model::bead_positions[k.first_bead];  // the start run stands still
    printed = output_of([&] { draw_component_tube_mesh(k); });
    EXPECT_NE(printed.find("mag diff is zero!  call is"), std::string::npos) << printed;
    prm::Debug = 0;
    // vcn modulates the radius and traces every sample that builds a ring.
    prm::vcn = 2, prm::vcA = 0.5, prm::vcphi = 0;
    printed = output_of([&] { draw_component_tube_mesh(k); });
    prm::vcn = 0;
    EXPECT_EQ(printed.rfind("0: ", 0), 0u) << printed;
    EXPECT_NE(printed.find(" 2 "), std::string::npos);
}

TEST_F(TubeMesh, KnotDrawerSweepsWithoutGraphicsAndDrawsNothing) {
    add_component(circle(12, 3.0), true);
    add_component(line(6, 1.0, 5.0), false);
    render::knot_drawing_mode = kDrawTubeMesh;
    EXPECT_EQ(output_of([] { draw_knot(); }), "");
    render::knot_drawing_mode = 1;
    EXPECT_TRUE(events.empty());  // the drawer's own (empty) set replaced these hooks
}

TEST_F(TubeMesh, CrossSectionLibraryReplacesListsAndLoads) {
    EXPECT_EQ(output_of([] { install_cross_section("a", circle(5, 10.0), {}); }),
              "xsection `a' installed with 5 points\n");
    EXPECT_EQ(output_of([] {
                  install_cross_section("a", circle(4, 10.0), {0, 1, 2});
              }),
              "xsection `a' installed with 4 points, 1 triangle\n");
    EXPECT_EQ(output_of([] {
                  install_cross_section("B", circle(6, 10.0), {0, 1, 2, 2, 3, 4});
              }),
              "xsection `B' installed with 6 points, 2 triangles\n");
    EXPECT_EQ(output_of([] { list_cross_sections(); }),
              "B: 6 points, 2 triangles\na: 4 points, 1 triangle\n");
    CrossSection s;
    ASSERT_TRUE(find_cross_section("a", &s));
    EXPECT_EQ(s.points.size(), 4u);
    EXPECT_FALSE(find_cross_section("c", &s));
    EXPECT_EQ(s.points.size(), 4u);
    const std::vector<Point> ring = make_circle_section(4);
    ASSERT_EQ(ring.size(), 4u);
    EXPECT_NEAR(ring[1].y, 10, 1e-12);
    EXPECT_NEAR(ring[2].x, -10, 1e-12);
    output_of([] { load_cross_section_as_link("B"); });
    EXPECT_EQ(model::component_count, 1);
    EXPECT_EQ(model::bead_count, 6);
    EXPECT_EQ(model::component_table[0].closed, 1);
    EXPECT_NEAR(model::bead_positions[0].x, 10, 1e-12);
}

// ---------------------------------------------------------------------------
// The mesh layer of the knot drawer in a real view window: open and closed components,
// polygon and triangle caps, and the sample and frame display of verbose 3, through the
// GL set, raise no OpenGL error. These tests need a display; they run only when
// PLEXORUM_GUI_UNIT is set (tests/gui/tube_mesh_window.sh runs them under Xvfb).

using window_test::gui_wanted;
using window_test::open_view_window_once;

// Draws the link through the knot drawer's mesh layer; no OpenGL error may follow.
void expect_mesh_frame_without_gl_error() {
    render::knot_drawing_mode = kDrawTubeMesh;
    while (glGetError() != GL_NO_ERROR) {
    }
    const std::string printed = output_of([] { draw_knot(); });
    EXPECT_EQ(printed.find("OpenGL Error"), std::string::npos) << printed;
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    render::knot_drawing_mode = 1;
}

struct TubeMeshWindow : ::testing::Test {
    void SetUp() override {
        if (!gui_wanted()) GTEST_SKIP() << "needs PLEXORUM_GUI_UNIT and a display";
        open_view_window_once();
        store_test::register_commands_once();
        store_test::fresh_store(4000, 20);
        core::graphics_on = 1;
        prm::verbose = 0;
    }
    void TearDown() override {
        if (!gui_wanted()) return;
        output_of([] { clear_cross_sections(); });
        store_test::fresh_store();
        core::graphics_on = 0;
    }
};

TEST_F(TubeMeshWindow, ClosedAndOpenCircularTubes) {
    add_component(circle(12, 3.0), true);
    add_component(line(6, 1.0, 5.0), false);
    expect_mesh_frame_without_gl_error();
    prm::verbose = 3;  // every sample and frame shown as well
    expect_mesh_frame_without_gl_error();
    prm::verbose = 0;
}

TEST_F(TubeMeshWindow, NamedSectionWithTriangleCaps) {
    output_of([] { install_cross_section("tri", circle(4, 10.0), {0, 1, 2, 0, 2, 3}); });
    const int c = add_component(line(6, 1.0, -5.0), false);
    std::snprintf(model::component_table[c].cross_section, sizeof model::component_table[c].cross_section,
                  "tri");
    expect_mesh_frame_without_gl_error();
}

}  // namespace
