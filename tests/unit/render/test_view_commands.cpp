// The view commands' arithmetic: the frame that turns a direction onto the z axis,
// turning beads into it, the rows of `view matrix`, the view stack, and the utility
// sphere's settings, reset and inside test.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/interpreter.h"
#include "core/parameter_table.h"
#include "core/runtime.h"
#include "model/store_test_support.h"
#include "render/camera.h"
#include "render/frame.h"
#include "render/materials.h"
#include "render/specials.h"
#include "render/utility_sphere.h"
#include "render/view.h"

using namespace store_test;

namespace {

// Compares all 16 elements exactly, with no tolerance, so it suits matrices that were copied or
// left alone, not ones computed a second way.
bool same_matrix(const Matrix4& a, const Matrix4& b) {
    for (int i = 0; i < 16; i++)
        if (a[i] != b[i]) return false;
    return true;
}

// Checks each coordinate separately to within 1e-12, which absorbs rounding and lets -0 pass for
// 0.
void expect_point(const Point& p, double x, double y, double z) {
    EXPECT_NEAR(p.x, x, 1e-12);
    EXPECT_NEAR(p.y, y, 1e-12);
    EXPECT_NEAR(p.z, z, 1e-12);
}

TEST(ProjectionFrame, TurnsTheDirectionOntoTheZAxis) {
    // the axes of the frames the command prints for x, y and z
    struct Case {
        // The expected u and v satisfy u x v = w: for the x axis, (0, -1, 0) x (0, 0, -1) = (1, 0,
        // 0).
        Point w, u, v;
    } cases[] = {
        {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        Point u, v;
        projection_frame(u, v, c.w, 0);
        expect_point(u, c.u.x, c.u.y, c.u.z);
        expect_point(v, c.v.x, c.v.y, c.v.z);
    }
    // any unit direction, turned by any angle, gives a right-handed orthonormal frame
    Point w{1, 2, -2}, u, v, uv;
    // The vector has length 3, so it becomes (1/3, 2/3, -2/3), a direction along none of the axes.
    point_unit(w, w);
    for (double t : {0.0, 0.5, 2.0, 6.0}) {
        projection_frame(u, v, w, t);
        EXPECT_TRUE(frame_is_orthonormal(u, v, w)) << t;
        // The cross product must come out as w and not -w, which is what tells a right-handed
        // frame from a mirrored one.
        point_cross(uv, u, v);
        expect_point(uv, w.x, w.y, w.z);
    }
}

TEST(ProjectionFrame, TurnsOnlyTheBeadsAsked) {
    fresh_store();
    add_component(circle(4, 1.0), true);
    add_component(circle(4, 1.0, 2.0), true);
    Point u, v;
    projection_frame(u, v, x_axis, 0);
    turn_beads_to_frame(model::component_table[1].first_bead, model::component_table[1].last_bead, u, v,
                        x_axis);
    // a bead at (a, b, c) moves to (-b, -c, a); the first component stays
    expect_point(model::bead_positions[0], 1, 0, 0);
    // The first component holds beads 0 to 3, so bead 4 opens the second. It starts at (1, 0, 2),
    // and its products with u = (0, -1, 0), v = (0, 0, -1) and the x axis are 0, -2 and 1.
    expect_point(model::bead_positions[4], 0, -2, 1);
    // This test has no fixture to tidy up after it, so it empties the shared store itself.
    fresh_store();
}

// The commands work on global state that outlives a test, so the fixture starts each test from an
// empty store and the home view, and puts back the settings the tests change.
struct ViewCommands : ::testing::Test {
    void SetUp() override {
        register_commands_once();
        fresh_store();
        set_view_home();
    }
    void TearDown() override {
        set_view_home();
        render::knot_drawing_mode = 1;
        prm::trx = 0;
        reset_utility_sphere_defaults();
        render::show_mask = 0;
        fresh_store();
    }
};

TEST_F(ViewCommands, MatrixRowsAreUVAndTheirCrossProduct) {
    run("view matrix 0 2 0 0 0 3");
    // rows in a column-major matrix: element (row, column) at 4 column + row
    const Matrix4& m = render::view_rotation_matrix;
    // The rows are taken as given, without scaling to unit length: u = (0, 2, 0) and v = (0, 0, 3)
    // give the third row (2 * 3, 0, 0) = (6, 0, 0).
    expect_point(Point{m[0], m[4], m[8]}, 0, 2, 0);
    expect_point(Point{m[1], m[5], m[9]}, 0, 0, 3);
    expect_point(Point{m[2], m[6], m[10]}, 6, 0, 0);
    EXPECT_EQ(m[15], 1);
    // the wrong count changes nothing
    const Matrix4 before = m;
    // Three numbers are given instead of six. Since m refers to the live matrix, the comparison
    // needs the copy taken before this command.
    run("view matrix 1 0 0");
    EXPECT_TRUE(same_matrix(render::view_rotation_matrix, before));
}

TEST_F(ViewCommands, PopRestoresWhatPushSaved) {
    prm::trx = 0;
    render::knot_drawing_mode = 1;
    run("view push");
    run("view matrix 0 1 0 1 0 0");
    prm::trx = 4;
    render::knot_drawing_mode = 6;
    // The stack now holds two views: translation 0 with mode 1 below, translation 4 with mode 6 on
    // top. The values 9 and 2 set next are never pushed, so the first pop discards them.
    run("view push");
    set_view_home();
    prm::trx = 9;
    render::knot_drawing_mode = 2;
    run("view pop");
    EXPECT_EQ(prm::trx, 4);
    EXPECT_EQ(render::knot_drawing_mode, 6u);
    // Element 1 is row 1, column 0, the x of the second vector (1, 0, 0) given to `view matrix`.
    EXPECT_EQ(render::view_rotation_matrix[1], 1);
    run("view pop");
    EXPECT_EQ(prm::trx, 0);
    EXPECT_EQ(render::knot_drawing_mode, 1u);
    EXPECT_TRUE(same_matrix(render::view_rotation_matrix, home_view_rotation));
    // Both pushes have been popped, so a third pop finds the stack empty and must report it.
    EXPECT_NE(run("view pop").find("no view to pop"), std::string::npos);
}

TEST_F(ViewCommands, SphereSettingsAreClampedAndResetRestoresThem) {
    // The refinement is held between 0 and 7: 9 becomes 7 here, and -3 becomes 0 below.
    run("sphere icos 9");
    EXPECT_EQ(render::utility_sphere_kind, 4);
    EXPECT_EQ(render::utility_sphere_refine, 7);
    EXPECT_EQ(render::utility_sphere_wire_drawer, &draw_icos_sphere);
    run("sphere luxo -3");
    EXPECT_EQ(render::utility_sphere_kind, 1);
    EXPECT_EQ(render::utility_sphere_refine, 0);
    // A colatitude count of 0 is raised to 1, while the start angle of 15 is stored as given.
    run("sphere cheapo 0 1 15");
    EXPECT_EQ(render::utility_sphere_kind, 2);
    EXPECT_EQ(render::sphere_colatitudes, 1);
    EXPECT_EQ(render::sphere_longitudes, 1);
    EXPECT_EQ(render::sphere_colatitude_start, 15);
    run("sphere colour #ff0000 0.5");
    // Red sits in the lowest byte and opacity in the highest, where 0.5 becomes 0x80.
    EXPECT_EQ(render::colus, 0x800000ffu);
    run("sphere 2 1 2 3");
    EXPECT_EQ(utility_sphere_radius, 2);
    expect_point(utility_sphere_centre, 1, 2, 3);
    // Four numbers set the radius and then the centre; two set only x and y of the centre, and z
    // returns from 3 to 0.
    run("sphere 5 6");
    expect_point(utility_sphere_centre, 5, 6, 0);
    run("sphere on");
    EXPECT_EQ(render::show_mask & kShowUtilitySphere, kShowUtilitySphere);
    EXPECT_EQ(render::utility_sphere_shown, 1);

    run("reset");
    EXPECT_EQ(utility_sphere_radius, 6);
    expect_point(utility_sphere_centre, 0, 0, 0);
    EXPECT_EQ(render::utility_sphere_kind, 2);
    EXPECT_EQ(render::utility_sphere_refine, 2);
    EXPECT_EQ(render::sphere_colatitudes, 9);
    EXPECT_EQ(render::sphere_longitudes, 20);
    EXPECT_EQ(render::sphere_colatitude_start, 10);
    EXPECT_EQ(render::utility_sphere_wire_drawer, &draw_cheapo_sphere);
    EXPECT_EQ(render::utility_sphere_solid_drawer, &draw_luxo_sphere);
}

TEST_F(ViewCommands, APointOnTheSphereIsNotInside) {
    run("sphere 2 1 0 0");
    EXPECT_TRUE(is_inside_utility_sphere(Point{1, 1.9, 0}));
    // With centre (1, 0, 0) and radius 2 this point is at distance exactly 2, so the inside test
    // has to be a strict comparison. The other two points lie at 1.9 and 2.5.
    EXPECT_FALSE(is_inside_utility_sphere(Point{3, 0, 0}));
    EXPECT_FALSE(is_inside_utility_sphere(Point{1, 0, -2.5}));
}

TEST_F(ViewCommands, ResetPutsTheViewHomeAndStopsTheFlight) {
    run("view matrix 0 1 0 1 0 0");
    add_component(circle(4, 1.0), true);
    run("fly follow 0");
    // Checking the flight's values first shows that the later 0 and 1 come from `reset` and were
    // not there all along.
    EXPECT_EQ(render::model_transform_off, 1);
    EXPECT_EQ(render::fly_method, 2);
    run("reset");
    EXPECT_TRUE(same_matrix(render::view_rotation_matrix, home_view_rotation));
    EXPECT_EQ(render::model_transform_off, 0);
    EXPECT_EQ(render::fly_method, 1);
}

}  // namespace
