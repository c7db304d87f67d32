// Spun, twist-spun and suspended surfaces: the closed surfaces they must be (a knotted
// 2-sphere has Euler characteristic 2, every edge shared by two faces), what a change
// of rotation keeps, the spin plane's bead numbers and orientation, the colouring and
// band rules, and the twist preview's hand-back of the idle callback.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <map>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "core/interpreter.h"
#include "core/parameters.h"
#include "fourd/colouring.h"
#include "fourd/fourd.h"
#include "fourd/fourd_panel.h"
#include "fourd/spin_plane.h"
#include "fourd/spin_state.h"
#include "fourd/spun_surface.h"
#include "model/store_test_support.h"
#include "printed_text.h"
#include "render/drawing_state.h"
#include "render/materials.h"
#include "ui/fake_windows.h"
#include "ui/interaction_modes.h"

namespace {

// Samples the closed curve at n equal parameter steps. The step k = n would repeat k = 0, so the
// closing point is left out and the last bead joins the first through the closed component the
// tests make of it.
std::vector<Point> trefoil(int n) {
    std::vector<Point> p;
    for (int k = 0; k < n; k++) {
        const double t = 2 * M_PI * k / n;
        p.push_back(
            Point{std::sin(t) + 2 * std::sin(2 * t), std::cos(t) - 2 * std::cos(2 * t), -std::sin(3 * t)});
    }
    return p;
}

// The 4-D settings are globals that outlive a test, so the fixture calls this both before and
// after each one. The planes and angles are reset before build_rotation(), which then works on the
// cleared values. The slider fields and spin_panel_update_mode are not covered here: a test that
// changes them has to put them back itself.
void fresh_4d_state() {
    fourd::spun_surface = SpunSurface{};
    fourd::spin_frame = SpinFrame{};
    fourd::twist_frame = TwistFrame{};
    fourd::spin_plane_beads[0] = 0;
    fourd::spin_plane_beads[1] = 1;
    fourd::spin_plane_beads_applied[0] = fourd::spin_plane_beads_applied[1] = -1022;
    fourd::spin_plane_valid = 0;
    fourd::spin_surface_from_file = 0;
    fourd::hue_map_4d = fourd::HueMap4d{};
    reset_rotation_planes();
    for (double& t : fourd::theta_4d) t = 0;
    build_rotation();
}

class SpunSurfaces : public ::testing::Test {
  protected:
    void SetUp() override {
        // Commands have to be registered before run() can execute a line, and the store is emptied
        // before the 4-D state so that no beads of an earlier test remain.
        store_test::register_commands_once();
        store_test::fresh_store(400, 10);
        prm::verbose = 1;
        fresh_4d_state();
        PrintedText quiet;
        set_4d_3d_projection_mode(0, "persp", 1);
    }
    void TearDown() override { fresh_4d_state(); }

    // Whatever the command prints is captured and dropped, so a refused command passes silently
    // here and shows only in later expectations. Tests that check a message hold their own
    // PrintedText and call execute_command_string() directly.
    static void run(const char* line) {
        PrintedText quiet;
        execute_command_string(line);
    }
};

// The surface as a cell complex: corners identified within 1e-9, each record a face
// of its distinct corners (a patch at an axis bead closes to a triangle).
struct Complex {
    int vertices = 0, edges = 0, faces = 0;
    // Must be 0 for a closed surface. The Euler characteristic alone does not prove that, since a
    // hole and an extra piece can cancel in the sum.
    int edges_not_shared_by_two = 0;
    int euler() const { return vertices - edges + faces; }
};

// Returns the index of the first stored point within 1e-9 in all four coordinates, or appends p
// and returns its new index. The tolerance lets a corner reached after a full turn, with its
// rounding error, count as the corner it started from. The search is linear, which is enough for
// the small surfaces here.
int vertex_id(std::vector<vector4>& vertices, const vector4& p) {
    for (size_t k = 0; k < vertices.size(); k++) {
        const vector4& v = vertices[k];
        if (std::fabs(v.x - p.x) < 1e-9 && std::fabs(v.y - p.y) < 1e-9 && std::fabs(v.z - p.z) < 1e-9 &&
            std::fabs(v.w - p.w) < 1e-9)
            return (int)k;
    }
    vertices.push_back(p);
    return (int)vertices.size() - 1;
}

// Counts the cells from bare polygons: corners become vertex ids, neighbouring ids become edges,
// and each edge counts the faces that use it. The corners of a polygon must be listed in order
// around it, as consecutive ones are taken as joined.
Complex complex_of(const std::vector<std::vector<vector4>>& polygons) {
    std::vector<vector4> vertices;
    std::map<std::pair<int, int>, int> edge_faces;
    Complex c;
    for (const auto& polygon : polygons) {
        std::vector<int> ids;
        for (const vector4& p : polygon) {
            const int id = vertex_id(vertices, p);
            bool seen = false;
            for (int j : ids) seen = seen || j == id;
            // A corner that coincides with an earlier one of the same polygon is dropped, so a
            // patch with corners 4, 4, 9, 8 becomes the triangle 4, 9, 8 and adds no edge from 4
            // to itself.
            if (!seen) ids.push_back(id);
        }
        // A polygon collapsed to a line or a point is no face and adds no edges, but its corners
        // have already been entered as vertices.
        if (ids.size() < 3) continue;
        c.faces++;
        for (size_t k = 0; k < ids.size(); k++) {
            const int a = ids[k], b = ids[(k + 1) % ids.size()];
            // The smaller id goes first, so the edge is the same key whichever way round each of
            // its two faces runs through it.
            edge_faces[{std::min(a, b), std::max(a, b)}]++;
        }
    }
    c.vertices = (int)vertices.size();
    c.edges = (int)edge_faces.size();
    for (const auto& [edge, count] : edge_faces)
        if (count != 2) c.edges_not_shared_by_two++;
    return c;
}

Complex spun_complex() {
    std::vector<std::vector<vector4>> polygons;
    const SpunSurface& s = fourd::spun_surface;
    // The loop stops at count and not at the size of the vector, because count says how many
    // records belong to the current surface.
    for (int i = 0; i < s.count; i++)
        polygons.emplace_back(std::begin(s.records[i].corner), std::end(s.records[i].corner));
    return complex_of(polygons);
}

// Every case must give a closed sphere, whatever the twist. For the plain spin, 30 arc edges in 30
// steps give 29 * 30 + 2 = 872 vertices, 30 * 30 + 29 * 30 = 1770 edges and 900 faces, and 872 -
// 1770 + 900 = 2. The two single vertices are the arc's end beads, which lie on the axis.
TEST_F(SpunSurfaces, SpunAndTwistSpunKnotsAreTwoSpheres) {
    store_test::add_component(trefoil(60), true);
    const struct {
        const char* name;
        const char* settings;
        int edges;
    } cases[] = {
        {"plain spin", "tsn=0", 30},
        {"turned plane", "tsn=0;4dspangle=70", 30},
        {"one twist", "tsn=1;tsba=4;tsbb=22", 30},
        {"two twists", "tsn=2;tsba=2;tsbb=27", 30},
        {"twists beyond the arc", "tsn=2;tsba=40;tsbb=55", 30},
        {"bad twist order", "tsn=1;tsba=20;tsbb=20", 30},
        {"few steps", "tsn=1;tsba=4;tsbb=22;4dss=3", 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Settings last from one case to the next, so the angle and the step count go back to
        // their common values before the case applies its own.
        run("4dspangle=0;4dss=30");
        run(c.settings);
        run("splane 0 30");
        ASSERT_EQ(build_spun_surface(), 1);
        const SpunSurface& s = fourd::spun_surface;
        EXPECT_EQ(s.kind, kSurfaceSpun);
        // Each arc edge gives one record per step: 30 * 30 = 900 normally, and 30 * 3 = 90 in the
        // case with few steps.
        EXPECT_EQ(s.count, c.edges * prm::p4dss);
        const Complex k = spun_complex();
        EXPECT_EQ(k.euler(), 2);
        EXPECT_EQ(k.edges_not_shared_by_two, 0);
        EXPECT_EQ(render::knot_drawing_mode, 0x800u);
    }
}

TEST_F(SpunSurfaces, RecordsRunAlongTheArcInStepOrder) {
    store_test::add_component(trefoil(40), true);
    run("4dss=12;splane 3 17");
    ASSERT_EQ(build_spun_surface(), 1);
    const SpunSurface& s = fourd::spun_surface;
    const int n = 12;
    ASSERT_EQ(s.count % n, 0);
    // each edge's first record starts on the knot (w = 0) at the edge's bead, and its
    // last record comes back to it
    int bead = fourd::spin_frame.first_arc_bead;
    // The records of edge e are e * n to e * n + n - 1, so with 12 steps edge 2 owns records 24 to
    // 35. Code that slices or colours by edge relies on this grouping.
    for (int e = 0; e < s.count / n; e++) {
        const Point a = spin_frame_coordinates(model::bead_positions[bead]);
        const vector4& start = s.records[e * n].corner[0];
        // Corner 3 of a record is its first bead one step further on, so in the last step it has
        // made the full turn. It is compared within 1e-9 because the turn leaves rounding, whereas
        // the starting w must be exactly 0.
        const vector4& back = s.records[e * n + n - 1].corner[3];
        EXPECT_NEAR(start.x, a.x, 1e-12);
        EXPECT_NEAR(start.z, a.z, 1e-12);
        EXPECT_EQ(start.w, 0.0);
        EXPECT_NEAR(back.z, a.z, 1e-9);
        EXPECT_NEAR(back.w, 0.0, 1e-9);
        // Following bead_next instead of adding 1 keeps the walk right where the arc passes the
        // last bead number, and it must end exactly on last_arc_bead.
        bead = model::bead_next[bead];
    }
    EXPECT_EQ(bead, fourd::spin_frame.last_arc_bead);
    // the arc leaves its first bead towards the positive side of the plane
    EXPECT_GT(s.records[0].corner[1].z, 0.0);
}

TEST_F(SpunSurfaces, ANewRotationOnlyProjectsAgain) {
    store_test::add_component(trefoil(30), true);
    run("4dss=8;4dsm=1;4dscm=2;splane 0 15");
    ASSERT_EQ(build_spun_surface(), 1);
    // A copy is needed because s refers to the global surface, whose records the next spin
    // rewrites.
    const std::vector<SpinSegment4ds> before(fourd::spun_surface.records.begin(),
                                             fourd::spun_surface.records.begin() + fourd::spun_surface.count);
    run("spin 30 50 70");
    const SpunSurface& s = fourd::spun_surface;
    ASSERT_EQ(s.count, (int)before.size());
    int moved = 0;
    for (size_t i = 0; i < before.size(); i++) {
        for (int k = 0; k < 4; k++) {
            // Exact equality is intended: a changed rotation must leave the 4-D corners untouched,
            // and even a recomputation that differs only by rounding would fail.
            EXPECT_EQ(s.records[i].corner[k].w, before[i].corner[k].w);
            EXPECT_EQ(s.records[i].corner[k].x, before[i].corner[k].x);
            moved += s.records[i].projected[k].x != before[i].projected[k].x;
            Point image;
            project_to_3D(image, s.records[i].corner[k]);  // the projection every 4-D point takes
            EXPECT_EQ(s.records[i].projected[k].x, image.x);
            EXPECT_EQ(s.records[i].projected[k].z, image.z);
        }
        EXPECT_EQ(s.records[i].colour, before[i].colour);  // latitude colours stay
    }
    EXPECT_GT(moved, 0);
    // a new tsn respins
    run("tsn=1;tsba=2;tsbb=9;spin");
    int changed = 0;
    // Here s has the corners of the new surface while before still has the untwisted ones. Some w
    // must differ, or the old corners were reused although tsn changed.
    for (size_t i = 0; i < before.size(); i++) changed += s.records[i].corner[1].w != before[i].corner[1].w;
    EXPECT_GT(changed, 0);
}

TEST_F(SpunSurfaces, LatitudeColoursShareAnEdgeAndDepthStylesFade) {
    store_test::add_component(trefoil(30), true);
    run("4dss=6;4dsm=1;4dscm=2;splane 0 15");
    ASSERT_EQ(build_spun_surface(), 1);
    const SpunSurface& s = fourd::spun_surface;
    EXPECT_EQ(s.style, 1);
    // i - i % 6 is the first record of the same edge, as 4dss is 6: record 13 is compared with
    // record 12. Record 6, checked next, opens the second edge and so must have another colour.
    for (int i = 0; i < s.count; i++) EXPECT_EQ(s.records[i].colour, s.records[i - i % 6].colour);
    EXPECT_NE(s.records[0].colour, s.records[6].colour);
    EXPECT_EQ(s.records[0].colour >> 24, 0xffu);
    // depth: style 12, records far from the depth of full brightness vanish
    // a respin for the new style, then the depth colours of the re-projection
    run("4dscm=1;4dsm=2;4dvalue=1;4dvdepth=0;4dv0=0.5;4dv1=0.2;spin 40 0 0;spin");
    // 4dscm=1 puts ten on top of 4dsm, so 10 + 2 = 12, while 4dscm=2 above left the plain 1.
    EXPECT_EQ(s.style, 12);
    int hidden = 0, shown = 0;
    for (int i = 0; i < s.count; i++) {
        Point p;
        const double d = project_to_3D_with_depth(p, s.records[i].corner[0]);
        // Full brightness is at depth 0, holds to 4dv0 = 0.5 and fades over a further 4dv1 = 0.2,
        // so records are gone beyond 0.7. Those between 0.5 and 0.7 are left unchecked.
        if (std::fabs(d) < 0.5) {
            EXPECT_EQ(s.records[i].visible, 1);
        }
        if (std::fabs(d) > 0.7) {
            EXPECT_EQ(s.records[i].visible, 0);
        }
        (s.records[i].visible ? shown : hidden)++;
    }
    // Both kinds must occur, or the checks in the loop could pass without testing anything.
    EXPECT_GT(hidden, 0);
    EXPECT_GT(shown, 0);
    // a negative 4dsm keeps its sign in the remainder
    run("4dsm=-3;4dscm=1;spin");
    // The -3 is added to the ten from 4dscm=1, giving 10 - 3 = 7; a remainder made positive first
    // would give 17.
    EXPECT_EQ(s.style, 7);
}

// Two components are no proper knot. The build must return 0, print its reason and leave the kind
// as the fresh state set it.
TEST_F(SpunSurfaces, RefusalsLeaveTheSurface) {
    PrintedText out;
    store_test::add_component(store_test::circle(10), true);
    store_test::add_component(store_test::circle(10, 3, 5), true);
    EXPECT_EQ(build_spun_surface(), 0);
    EXPECT_EQ(fourd::spun_surface.kind, kSurfaceNone);
    EXPECT_NE(out.text().find(" *** Spinning only implemented for proper knots."), std::string::npos);
}

TEST_F(SpunSurfaces, TheSuspensionIsASphere) {
    store_test::add_component(trefoil(25), true);
    // the poles must not project onto one point
    run("spin 30 0 40");
    run("suspend 30 0 40");
    const SpunSurface& s = fourd::spun_surface;
    ASSERT_EQ(s.kind, kSurfaceSuspension);
    ASSERT_EQ(s.suspension_valid, 1);
    ASSERT_EQ((int)s.suspension.size(), 25);
    // The suspension is stored as projected 3-D points, so w is filled with 0 to let complex_of()
    // serve both kinds of surface.
    auto at = [](const Point& p) { return vector4{p.x, p.y, p.z, 0}; };
    std::vector<std::vector<vector4>> triangles;
    for (const Segment4ds& e : s.suspension) {
        triangles.push_back({at(e.first), at(e.second), at(s.poles[0])});
        triangles.push_back({at(e.second), at(e.first), at(s.poles[1])});
    }
    const Complex k = complex_of(triangles);
    // The 25 beads and two poles give 27 vertices; 25 knot edges and 25 spokes to each pole give
    // 75 edges; two triangles per knot edge give 50 faces, and 27 - 75 + 50 = 2. Poles falling on
    // one point would merge into a single vertex and spoil all of these counts.
    EXPECT_EQ(k.vertices, 25 + 2);
    EXPECT_EQ(k.edges, 3 * 25);
    EXPECT_EQ(k.faces, 2 * 25);
    EXPECT_EQ(k.euler(), 2);
    EXPECT_EQ(k.edges_not_shared_by_two, 0);
    EXPECT_EQ(s.spun_valid, 0);
}

// Numbers wrap in both directions: -150 of 100 leaves -50, which becomes 50, and -100 must give 0
// rather than 100. A count of 0 gives 0 without dividing by it.
TEST(SpinPlaneBeads, NumbersAreReducedAsSplaneTakesThem) {
    const struct {
        int b, count, expected;
    } cases[] = {{-1, 100, 99}, {3, 100, 3}, {105, 100, 5}, {-150, 100, 50}, {-100, 100, 0}, {7, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.b << " of " << c.count);
        EXPECT_EQ(reduce_spin_plane_bead(c.b, c.count), c.expected);
    }
}

TEST_F(SpunSurfaces, SplaneSeparatesEqualBeadsAndRefusesAnEmptyLink) {
    {
        PrintedText out;
        execute_command_string("splane 2 3");
        EXPECT_NE(out.text().find(" *** no beads"), std::string::npos);
        EXPECT_EQ(fourd::spin_plane_beads[0], 0);
        EXPECT_EQ(fourd::spin_plane_valid, 0);
    }
    store_test::add_component(trefoil(100), true);
    run("splane -1 3");
    EXPECT_EQ(fourd::spin_plane_beads[0], 99);
    EXPECT_EQ(fourd::spin_plane_beads[1], 3);
    run("splane 5 5");
    // Equal beads define no axis, so the second is moved on by two: 5 and 5 become 5 and 7.
    EXPECT_EQ(fourd::spin_plane_beads[1], 7);
    EXPECT_EQ(fourd::spin_plane_valid, 1);
    // a half turn of the plane swaps the ends of the arc
    const int first = fourd::spin_frame.first_arc_bead;
    run("splane 5 7 180");
    EXPECT_NE(fourd::spin_frame.first_arc_bead, first);
}

// Latitudes from -90 to 90 map evenly onto 0 to count, with end exclusive: for 450 records, -10
// gives 80 / 180 * 450 = 200 and 10 gives 250. Equal limits therefore give an empty band, 225 to
// 225.
TEST(LatitudeBands, IndicesAreClampedAndEitherOrder) {
    const struct {
        double lo, hi;
        int count, first, end;
    } cases[] = {
        {-90, 90, 450, 0, 450},   {-10, 10, 450, 200, 250}, {10, -10, 450, 200, 250},
        {-200, 200, 450, 0, 450}, {0, 0, 450, 225, 225},    {-90, 90, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lo << " " << c.hi);
        // Neither -1 is a valid result, so an output left unset is noticed, also where 0 is
        // expected.
        int first = -1, end = -1;
        latitude_band(c.lo, c.hi, c.count, first, end);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(end, c.end);
    }
}

TEST_F(SpunSurfaces, SlicesAlternateAfterThePoles) {
    store_test::add_component(trefoil(30), true);
    run("4dss=4;splane 0 15");
    ASSERT_EQ(build_spun_surface(), 1);
    const SpunSurface& s = fourd::spun_surface;
    ASSERT_EQ(s.count, 60);
    // Draws one character per arc edge, and checks on the way that the four records of an edge are
    // shown or hidden together.
    auto pattern = [&] {
        std::string p;
        for (int e = 0; e < s.count / 4; e++) {
            for (int k = 1; k < 4; k++) EXPECT_EQ(s.records[e * 4 + k].visible, s.records[e * 4].visible);
            p += s.records[e * 4].visible ? '#' : '.';
        }
        return p;
    };
    // The cases build on each other, as a refused line must keep the previous pattern. In "spslice
    // 2 2 1" two edges are hidden at each pole, then two shown and one hidden in turn; a negative
    // pole count acts as 0, and 8 at each pole uses up all 15 edges. The last line covers
    // latitudes -90 to 30, which is records 0 to 39 of 60 or ten edges, and its final 0 hides them
    // while the other five stay shown.
    const struct {
        const char* line;
        const char* expected;
    } cases[] = {
        {"spslice 0 1 1", "#.#.#.#.#.#.#.#"},       {"spslice 2 2 1", "..##.##.##.##.."},
        {"spslice -3 1 2", "#..#..#..#..#.."},      {"spslice 8 1 1", "..............."},
        {"spslice 1 0 1", "..............."},  // refused: unchanged
        {"spslice 1 1 -1", "..............."},      {"spactivate -90 90", "###############"},
        {"spactivate 30 -90 0", "..........#####"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        run(c.line);
        EXPECT_EQ(pattern(), c.expected);
    }
    // With no steps there are no groups of records to slice by, so the command must leave the
    // pattern alone. The pattern lambda uses a fixed 4 and still reads the records built before.
    run("4dss=0");
    run("spslice 0 1 1");
    EXPECT_EQ(pattern(), "..........#####");
}

TEST_F(SpunSurfaces, TheLatitudeSlidersShowTheirWindowOnly) {
    store_test::add_component(trefoil(30), true);
    run("4dss=2;splane 0 15");
    ASSERT_EQ(build_spun_surface(), 1);
    fourd::spin_panel_update_mode = 1;  // Noupdate
    fourd::fourd_lat_centre = 30;
    fourd::fourd_lat_range = 30;
    update_4d_latitude_band();
    const SpunSurface& s = fourd::spun_surface;
    int first = 0, end = 0;
    // Centre 30 with range 30 means latitudes 0 to 60. Of the 30 records that is 90 / 180 * 30 =
    // 15 up to 150 / 180 * 30 = 25, so records 15 to 24 are shown.
    latitude_band(0, 60, s.count, first, end);
    for (int k = 0; k < s.count; k++) EXPECT_EQ(s.records[k].visible, k >= first && k < end ? 1 : 0);
    // Put back by hand, because fresh_4d_state() does not touch these three.
    fourd::spin_panel_update_mode = 2;
    fourd::fourd_lat_centre = 0;
    fourd::fourd_lat_range = 90;
}

TEST_F(SpunSurfaces, TheHueMapTakesOverTheDepthColours) {
    store_test::add_component(trefoil(30), true);
    {
        PrintedText out;
        // The first two numbers are equal, so the range is empty; the command must refuse it and
        // leave the map off.
        execute_command_string("4dcurve 1 1 0 90");
        EXPECT_EQ(out.text(), " *** range must be non-zero.\n");
        EXPECT_EQ(fourd::hue_map_4d.on, 0);
    }
    // A 4dvdepth of 100 lies far from every record, so the depth fade alone would hide the whole
    // surface. That makes the visible records below proof that the map overrides it.
    run("4dcurve -1 1 0 240;4dss=6;4dscm=1;4dsm=0;4dvalue=1;4dvdepth=100;splane 0 15;spin 20 0 0;spin");
    const SpunSurface& s = fourd::spun_surface;
    ASSERT_EQ(s.style, 10);
    // with the map the fade leaves the records visible
    for (int i = 0; i < s.count; i++) EXPECT_EQ(s.records[i].visible, 1);
    // Without arguments 4dcurve switches the map off, and the same settings now hide every record.
    run("4dcurve;spin");
    int hidden = 0;
    for (int i = 0; i < s.count; i++) hidden += s.records[i].visible == 0;
    EXPECT_EQ(hidden, s.count);
}

// The preview gives the beads and the idle callback back at its end.
struct TwistPreview : fake_windows::FakeWindows {};

// Does nothing; the test needs only its address, to recognise the callback that was installed
// before the preview.
void some_idle() {}

TEST_F(TwistPreview, PutsBeadsAndIdleCallbackBack) {
    fresh_4d_state();
    store_test::add_component(trefoil(40), true);
    core::graphics_on = 0;
    {
        PrintedText quiet;
        execute_command_string("splane 0 20;tsn=1;tsba=3;tsbb=15");
    }
    core::graphics_on = 1;
    install_idle_callback(some_idle);
    const std::vector<Point> before(model::bead_positions, model::bead_positions + 40);
    {
        PrintedText out;
        // The preview lasts 0.02 seconds, and the sleeps are chosen around that: the first idle
        // call comes after about 5 ms, inside it, and the second after at least 45 ms, past its
        // end.
        twist_spin_check(0.02);
        EXPECT_NE(out.text().find(" *** Twisting ... (wait until done)"), std::string::npos);
    }
    EXPECT_EQ(installed_idle_callback(), twist_spin_check_idle_func);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    twist_spin_check_idle_func();
    // A sleep may last longer than asked, so the midway positions are compared only while the
    // preview is still running.
    if (twist_preview_running()) {
        int moved = 0;
        for (int i = 0; i < 40; i++) moved += model::bead_positions[i].x != before[i].x;
        EXPECT_GT(moved, 0);
        // Bead 3 is tsba, where the twisted stretch begins, and it must stay in place while beads
        // beyond it turn.
        EXPECT_NEAR(model::bead_positions[3].x, before[3].x, 1e-12);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    {
        PrintedText out;
        twist_spin_check_idle_func();
        EXPECT_NE(out.text().find(" *** Done twisting!"), std::string::npos);
    }
    EXPECT_FALSE(twist_preview_running());
    EXPECT_EQ(installed_idle_callback(), some_idle);
    for (int i = 0; i < 40; i++) {
        // Compared exactly: the beads must come back from saved positions, since turning them back
        // would leave rounding errors in the knot.
        EXPECT_EQ(model::bead_positions[i].x, before[i].x);
        EXPECT_EQ(model::bead_positions[i].z, before[i].z);
    }
    // The callback is global too and would otherwise stay installed for the tests that follow.
    install_idle_callback(nullptr);
    fresh_4d_state();
}

}  // namespace

namespace {

TEST(FourDDefaults, ResetGivesBackTheAxisLabelsAndTheSurfaceAlone) {
    store_test::register_commands_once();
    store_test::fresh_store(100, 10);
    set_4d_axis_labels("u", "v", "long label", "t");
    EXPECT_STREQ(fourd::axis_labels_4d[2], "long la");  // seven characters are kept
    // Any value other than the default 1 would do; it lets the check after reset show that the
    // flags were really set back.
    fourd::spin_display_flags = 6;
    {
        PrintedText quiet;
        execute_command_string("reset");
    }
    const char* expected[4] = {"x", "y", "z", "w"};
    for (int k = 0; k < 4; k++) EXPECT_STREQ(fourd::axis_labels_4d[k], expected[k]);
    EXPECT_EQ(fourd::spin_display_flags, 1);
}

}  // namespace

namespace {

// The sliders rebuild the surface of the kind shown, and nothing under Noupdate.
TEST_F(SpunSurfaces, SlidersRebuildTheSurfaceOfItsKind) {
    store_test::add_component(trefoil(30), true);
    run("suspend 10 0 0");
    const SpunSurface& s = fourd::spun_surface;
    ASSERT_EQ(s.kind, kSurfaceSuspension);
    // Copied by value, since s.suspension is rewritten when the slider angle is applied.
    const Point before = s.suspension[3].first;
    fourd::cpanel_theta[0] = 50;
    {
        PrintedText quiet;
        apply_4d_angle_sliders();
    }
    EXPECT_EQ(s.kind, kSurfaceSuspension);
    EXPECT_NE(s.suspension[3].first.x, before.x);
    fourd::spin_panel_update_mode = 1;
    const Point turned = s.suspension[3].first;
    fourd::cpanel_theta[0] = 90;
    apply_4d_angle_sliders();
    EXPECT_EQ(s.suspension[3].first.x, turned.x);  // Noupdate: the angle waits for a build
    // The sliders hold degrees and theta_4d radians, so 90 becomes pi / 2. The angle is stored
    // even under Noupdate, ready for the next build.
    EXPECT_NEAR(fourd::theta_4d[0], M_PI / 2, 1e-12);
    fourd::spin_panel_update_mode = 2;
}

}  // namespace

namespace {

// A new link of the same bead count is spun afresh, not shown as the old one's surface.
TEST_F(SpunSurfaces, AnEditedLinkIsSpunAfresh) {
    run("torus 2 3;splane 0 40;spin");
    const int beads = model::bead_count;
    // The bead count is kept the same on purpose: a check for changes that looked only at the
    // count would take the unknot for the old torus knot and show its surface again.
    run(("delete all;unknot " + std::to_string(beads) + ";spin").c_str());
    ASSERT_EQ(model::bead_count, beads);
    // Taken from the new link after its spin, so record 0 matches only if the surface was built
    // from the unknot's own beads and spin frame.
    const Point a = spin_frame_coordinates(model::bead_positions[fourd::spin_frame.first_arc_bead]);
    EXPECT_EQ(fourd::spun_surface.records[0].corner[0].x, a.x);
    EXPECT_EQ(fourd::spun_surface.records[0].corner[0].z, a.z);
}

}  // namespace
