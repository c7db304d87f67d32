// The view rotation commands' arithmetic: model against screen axes, Euler angles,
// viewing directions, axis pairs, the angle unit, baking the rotation into the beads
// and the viewmatrix line. The axis rotations act only with graphics, so these tests
// switch graphics_on on for their duration (the matrix work needs no window).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "core/interpreter.h"
#include "core/parameter_table.h"
#include "core/runtime.h"
#include "model/store_test_support.h"
#include "printed_text.h"
#include "render/transform.h"
#include "render/view.h"

using namespace store_test;

namespace {

struct ViewRotation : ::testing::Test {
    void SetUp() override {
        register_commands_once();
        fresh_store();
        core::graphics_on = 1;
        set_view_home();
        render::angle_unit = 1;
    }
    void TearDown() override {
        core::graphics_on = 0;
        set_view_home();
        render::angle_unit = 1;
        fresh_store();
    }
    static void run(const char* line) {
        PrintedText quiet;
        execute_command_string(line);
    }
};

Point row(int r) {
    return Point{render::view_rotation_matrix[r], render::view_rotation_matrix[4 + r],
                 render::view_rotation_matrix[8 + r]};
}

void expect_point(const Point& p, double x, double y, double z) {
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
    EXPECT_NEAR(p.z, z, 1e-9);
}

void expect_same_matrix(const Matrix4& a, const Matrix4& b, double tolerance) {
    for (int i = 0; i < 16; i++) EXPECT_NEAR(a[i], b[i], tolerance) << "element " << i;
}

TEST_F(ViewRotation, ModelAndScreenAxes) {
    run("rotate x 30");
    const Matrix4 model_x = render::view_rotation_matrix;
    run("rotate home");
    run("rotate i 30");
    expect_same_matrix(model_x, render::view_rotation_matrix, 1e-12);

    run("rotate home");
    run("rotate y 90");
    run("rotate x 30");
    const Matrix4 after_model = render::view_rotation_matrix;
    run("rotate home");
    run("rotate y 90");
    run("rotate i 30");
    // after a quarter turn about y the model's x axis points at the viewer
    EXPECT_GT(std::fabs(after_model[1] - render::view_rotation_matrix[1]) +
                  std::fabs(after_model[6] - render::view_rotation_matrix[6]),
              0.1);
}

TEST_F(ViewRotation, EulerAnglesRebuildTheMatrix) {
    run("rotate 30 -20 50");
    const Matrix4 m = render::view_rotation_matrix;
    double a, b, c;
    rotation_matrix_to_euler_angles(a, b, c, m);
    EXPECT_NEAR(c, 30, 1e-9);
    EXPECT_NEAR(b, -20, 1e-9);
    EXPECT_NEAR(a, 50, 1e-9);
    run("rotate home");
    run("rotate incr 30 -20 50 1 2");  // half way
    rotation_matrix_to_euler_angles(a, b, c, render::view_rotation_matrix);
    EXPECT_NEAR(c, 15, 1e-9);
    EXPECT_NEAR(b, -10, 1e-9);
    EXPECT_NEAR(a, 25, 1e-9);
}

// `rotate incr` with fewer than its six numbers reads the missing ones as 0: the divisor
// 0 is refused and the view stays.
TEST_F(ViewRotation, IncrementWithMissingNumbersIsRefused) {
    run("rotate z 10");
    const Matrix4 before = render::view_rotation_matrix;
    for (const char* line : {"rotate incr 30 -20 50", "rotate incr 30 -20 50 1"}) {
        SCOPED_TRACE(line);
        PrintedText out;
        execute_command_string("rotate x 1/q");  // another report first: a repeat is not shown
        execute_command_string(line);
        EXPECT_EQ(out.text(), " *** badly formed fraction `1/q'\n *** illegal value of 0\n");
        expect_same_matrix(render::view_rotation_matrix, before, 0);
    }
}

TEST_F(ViewRotation, FractionsAndAngleUnits) {
    run("rotate z 1/4");
    expect_point(row(0), 0, -1, 0);  // a quarter turn: model -y now points right
    run("rotate home");
    run("rotate 1/4 0 0");  // a plain number here: a quarter of a degree
    EXPECT_NEAR(render::view_rotation_matrix[1], std::sin(0.25 * M_PI / 180), 1e-12);
    run("rotate home");
    run("rotate inunits 1r");
    EXPECT_NEAR(render::angle_unit, 57.29577951308232, 1e-12);
    run("rotate z 1");
    EXPECT_NEAR(render::view_rotation_matrix[1], std::sin(1.0), 1e-12);
}

TEST_F(ViewRotation, DirectionPointsAtTheViewer) {
    struct Case {
        const char* line;
        Point towards;
        Point up_axis;
    } cases[] = {
        {"rotate dir 1 1 1", {1, 1, 1}, {0, 1, 0}},
        {"rotate dir -1 .7 1.4 x", {-1, .7, 1.4}, {1, 0, 0}},
        {"rotate dir 2 -3 0.5 z", {2, -3, 0.5}, {0, 0, 1}},
        {"rotate dir 0 0 1", {0, 0, 1}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        run(c.line);
        Point w;
        point_unit(w, c.towards);
        expect_point(row(2), w.x, w.y, w.z);
        // the right vector stays level and the up vector leans towards the up axis
        EXPECT_NEAR(point_dot(row(0), c.up_axis), 0, 1e-9);
        EXPECT_GT(point_dot(row(1), c.up_axis), 0);
    }
    run("rotate dir 0 1 0");  // along the up axis: the screen x axis turns by +90
    expect_point(row(2), 0, 1, 0);
    run("rotate dir 0 -1 0");
    expect_point(row(2), 0, -1, 0);
}

TEST_F(ViewRotation, AxisPairs) {
    run("rotate Zy");
    expect_point(row(0), 0, 0, -1);
    expect_point(row(1), 0, 1, 0);
    expect_point(row(2), 1, 0, 0);
    const Matrix4 before = render::view_rotation_matrix;
    for (const char* bad : {"rotate xX", "rotate xw", "rotate preset 24", "rotate preset -3"}) {
        run(bad);
        expect_same_matrix(before, render::view_rotation_matrix, 0);
    }
    run("rotate preset 22");  // ZX
    expect_point(row(0), 0, 0, -1);
    expect_point(row(1), -1, 0, 0);
}

TEST_F(ViewRotation, ViewmatrixLineRestoresTheRotation) {
    run("rotate 10 20 30");
    char line[200];
    format_view_matrix_row(line, sizeof line);
    const Matrix4 before = render::view_rotation_matrix;
    run("rotate home");
    run((std::string("viewmatrix ") + line).c_str());
    expect_same_matrix(before, render::view_rotation_matrix, 1e-6);
}

TEST_F(ViewRotation, FixKeepsThePicture) {
    add_component(circle(5, 2.0, 1.5), true);
    run("rotate 10 20 30");
    Point seen[5];
    for (int b = 0; b < 5; b++)
        matrix4_transform_point(seen[b], render::view_rotation_matrix, model::bead_positions[b]);
    run("rotate fix");
    expect_same_matrix(render::view_rotation_matrix, home_view_rotation, 0);
    for (int b = 0; b < 5; b++) expect_point(model::bead_positions[b], seen[b].x, seen[b].y, seen[b].z);
}

TEST(ViewRotationWithoutGraphics, AxisRotationsLeaveTheView) {
    register_commands_once();
    core::graphics_on = 0;
    set_view_home();
    PrintedText quiet;
    execute_command_string("rotate x 30");
    execute_command_string("rotate dir 1 1 1");
    expect_same_matrix(render::view_rotation_matrix, home_view_rotation, 0);
}

}  // namespace
