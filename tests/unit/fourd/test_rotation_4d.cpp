// The rotation in four dimensions: the plane matrices, their product in the order of
// the planes, the four projections, and the commands that set angles, planes and mode.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/interpreter.h"
#include "core/parameters.h"
#include "core/random.h"
#include "fourd/rotation_4d.h"
#include "model/store_test_support.h"
#include "printed_text.h"
#include "render/drawing_state.h"

namespace {

constexpr double kEps = 1e-12;

class Rotation4d : public ::testing::Test {
  protected:
    void SetUp() override {
        store_test::register_commands_once();
        store_test::fresh_store(100, 10);
        prm::verbose = 1;
        reset_rotation_planes();
        for (double& t : fourd::theta_4d) t = 0;
        fourd::tinc_mul_4d = 1.0;
        build_rotation();
        set_4d_3d_projection_mode(0, "persp", 1);  // as start-up: later choices are announced
    }
    void TearDown() override {
        reset_rotation_planes();
        for (double& t : fourd::theta_4d) t = 0;
        build_rotation();
    }
};

vector4 apply(const double* m, const vector4& p) {
    const double v[4] = {p.x, p.y, p.z, p.w};
    double o[4];
    for (int r = 0; r < 4; r++) o[r] = m[r] * v[0] + m[4 + r] * v[1] + m[8 + r] * v[2] + m[12 + r] * v[3];
    return vector4{o[0], o[1], o[2], o[3]};
}

double coordinate(const vector4& p, int a) { return a == 0 ? p.x : a == 1 ? p.y : a == 2 ? p.z : p.w; }

// Every plane: x_i' = cos x_i + sin x_j, x_j' = -sin x_i + cos x_j, the other two kept.
TEST_F(Rotation4d, EveryPlaneTurnsItsTwoAxesOnly) {
    const double angle = 0.7, c = std::cos(angle), s = std::sin(angle);
    const vector4 p{1, 2, 3, 4};
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++) {
            if (i == j) continue;
            SCOPED_TRACE(testing::Message() << "plane (" << i << ", " << j << ")");
            double m[16];
            compute_matrix(m, angle, axis_mask_4d(i), axis_mask_4d(j));
            const vector4 q = apply(m, p);
            for (int a = 0; a < 4; a++) {
                double expected = coordinate(p, a);
                if (a == i) expected = c * coordinate(p, i) + s * coordinate(p, j);
                if (a == j) expected = -s * coordinate(p, i) + c * coordinate(p, j);
                EXPECT_NEAR(coordinate(q, a), expected, kEps) << "axis " << a;
            }
        }
}

// A plane of one axis twice (the panel can choose it) turns nothing.
TEST_F(Rotation4d, APlaneOfEqualAxesIsTheIdentity) {
    for (int a = 0; a < 4; a++) {
        double m[16];
        compute_matrix(m, 1.1, axis_mask_4d(a), axis_mask_4d(a));
        for (int k = 0; k < 16; k++)
            EXPECT_EQ(m[k], k % 5 == 0 ? 1.0 : 0.0) << "axis " << a << " entry " << k;
    }
}

// R = M2 M1 M0: plane 0 acts first. With plane 0 = (x, y) and plane 1 = (y, z) at 90
// degrees, x goes to -y and then to z; the other order would give -y.
TEST_F(Rotation4d, PlaneZeroActsFirst) {
    fourd::rotation_plane_masks[0][0] = axis_mask_4d(0), fourd::rotation_plane_masks[0][1] = axis_mask_4d(1);
    fourd::rotation_plane_masks[1][0] = axis_mask_4d(1), fourd::rotation_plane_masks[1][1] = axis_mask_4d(2);
    fourd::theta_4d[0] = M_PI / 2, fourd::theta_4d[1] = M_PI / 2, fourd::theta_4d[2] = 0;
    build_rotation();
    vector4 q;
    rotate_4d(q, vector4{1, 0, 0, 0});
    EXPECT_NEAR(q.x, 0, kEps);
    EXPECT_NEAR(q.y, 0, kEps);
    EXPECT_NEAR(q.z, 1, kEps);
    EXPECT_NEAR(q.w, 0, kEps);
    // and the whole product stays a rotation: lengths are kept
    fourd::theta_4d[0] = 0.3, fourd::theta_4d[1] = 1.9, fourd::theta_4d[2] = 4.4;
    build_rotation();
    rotate_4d(q, vector4{1, -2, 3, 0.5});
    EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1 + 4 + 9 + 0.25, 1e-12);
}

struct ProjectionCase {
    int mode;
    vector4 q;
    Point image;
    double depth;
};

TEST_F(Rotation4d, TheFourProjections) {
    const double e = 40;
    const ProjectionCase cases[] = {
        {kProjectOrthographic, {1, 2, 3, 8}, {1, 2, 3}, 8},
        {kProjectPerspective, {1, 2, 3, 8}, {1.25, 2.5, 3.75}, 8},  // 40 / (40 - 8)
        {kProjectHopf, {1, 2, 3, 4}, {2 * (2 + 12), 2 * (4 - 6), 1 + 9 - 4 - 16}, 4},
        {kProjectTest, {1, 2, 3, 8}, {1.25, 2.5, 3.75}, 2},  // depth: coordinate 1 (y), unscaled
        {0, {1, 2, 3, 8}, {1.25, 2.5, 3.75}, 8},             // an unknown mode is perspective
        {5, {1, 2, 3, 8}, {1.25, 2.5, 3.75}, 8},
    };
    for (const ProjectionCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        Point out;
        const double depth = project_rotated_point(c.mode, c.q, e, 1, out);
        EXPECT_NEAR(out.x, c.image.x, kEps);
        EXPECT_NEAR(out.y, c.image.y, kEps);
        EXPECT_NEAR(out.z, c.image.z, kEps);
        EXPECT_NEAR(depth, c.depth, kEps);
    }
}

// The Hopf image is not normalised: its length is the square of the point's length.
TEST_F(Rotation4d, TheHopfImageScalesWithTheSquareOfThePoint) {
    sRand(17);
    for (int k = 0; k < 50; k++) {
        const vector4 q{random_uniform(-3, 3), random_uniform(-3, 3), random_uniform(-3, 3),
                        random_uniform(-3, 3)};
        Point out;
        project_rotated_point(kProjectHopf, q, 40, 0, out);
        const double r2 = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
        EXPECT_NEAR(std::sqrt(out.x * out.x + out.y * out.y + out.z * out.z), r2, 1e-9 * r2);
    }
}

// Points at or beyond the eye land far out, not at infinity or through the eye.
TEST_F(Rotation4d, PointsAtOrBeyondTheEyeStayFinite) {
    for (double w : {40.0, 41.0, 1e6}) {
        Point out;
        project_rotated_point(kProjectPerspective, vector4{1, -1, 2, w}, 40, 0, out);
        EXPECT_TRUE(std::isfinite(out.x) && std::isfinite(out.y) && std::isfinite(out.z)) << w;
        EXPECT_GT(out.x, 0) << w;  // on the side of the point, not mirrored
    }
}

// The installed function turns the point by R first.
TEST_F(Rotation4d, ProjectToThreeDAppliesTheRotationAndTheMode) {
    set_4d_3d_projection_mode(0, "orthographic", 1);
    fourd::theta_4d[0] = M_PI / 2;  // plane (x, w): x goes to -w
    build_rotation();
    Point out;
    const double depth = project_to_3D_with_depth(out, vector4{1, 2, 3, 0});
    EXPECT_NEAR(out.x, 0, kEps);
    EXPECT_NEAR(out.y, 2, kEps);
    EXPECT_NEAR(out.z, 3, kEps);
    EXPECT_NEAR(depth, -1, kEps);
    set_4d_3d_projection_mode(0, "persp", 1);
}

TEST_F(Rotation4d, ModeWordsAndNumbers) {
    const struct {
        const char* line;
        int mode;
        const char* shown;
    } cases[] = {
        {"4dto3d o", kProjectOrthographic, "orthographic."},
        {"4dto3d pe", kProjectPerspective, "perspective."},
        {"4dto3d hopf", kProjectHopf, "the Hopf mapping."},
        {"4dto3d t", kProjectTest, "the test mapping."},
        {"4dto3d 4", kProjectHopf, "the Hopf mapping."},
        {"4dto3d", kProjectHopf, "the Hopf mapping."},  // no word: the mode stays
        {"4dto3d weird", 0, "perspective."},
    };
    for (const auto& c : cases) {
        PrintedText printed;
        execute_command_string(c.line);
        EXPECT_EQ(render::projection_4d_mode, c.mode) << c.line;
        EXPECT_EQ(fourd::installed_projection_4d_mode, c.mode) << c.line;
        EXPECT_EQ(printed.text(), std::string("Current 4D --> 3D projection mode is ") + c.shown + "\n")
            << c.line;
    }
    execute_command_string("4dto3d persp");
}

TEST_F(Rotation4d, SaxesSetsAPlaneOrRefusesAndChangesNothing) {
    {
        PrintedText printed;
        execute_command_string("saxes 0 1 2");
        EXPECT_EQ(printed.text(), "4d rotation planes set to (1, 2), (1, 2), (2, 3).\n");
    }
    for (const char* bad : {"saxes 0 1 1", "saxes 3 0 1", "saxes -1 0 1", "saxes 1 0 4", "saxes 1 -1 2",
                            "saxes 1 x 2", "4dplane 2 0.5 1"}) {
        PrintedText printed;
        execute_command_string(bad);
        EXPECT_EQ(printed.text(), "Improper values.\n4d rotation planes set to (1, 2), (1, 2), (2, 3).\n")
            << bad;
    }
    PrintedText printed;
    execute_command_string("4dplane 2 3 0");
    EXPECT_EQ(printed.text(), "4d rotation planes set to (1, 2), (1, 2), (3, 0).\n");
}

double degrees(int k) { return fourd::theta_4d[k] * 180 / M_PI; }

TEST_F(Rotation4d, SpinAngles) {
    // without a link nothing happens
    execute_command_string("spin 10 20 30");
    EXPECT_EQ(fourd::theta_4d[0], 0);
    store_test::add_component(store_test::circle(8), true);
    execute_command_string("spin 400 -30 20");
    EXPECT_NEAR(degrees(0), 40, 1e-9);
    EXPECT_NEAR(degrees(1), 330, 1e-9);
    EXPECT_NEAR(degrees(2), 20, 1e-9);
    EXPECT_NEAR(fourd::cpanel_theta[0], 40, 1e-9);
    execute_command_string("spin incr 330 40 -20");
    EXPECT_NEAR(degrees(0), 10, 1e-9);
    EXPECT_NEAR(degrees(1), 10, 1e-9);
    EXPECT_NEAR(degrees(2), 0, 1e-9);
    // ` keeps an angle, r draws one, and drawing prints all three
    execute_command_string("spin 50 60 70");
    {
        PrintedText printed;
        execute_command_string("spin r ` r");
        EXPECT_NEAR(degrees(1), 60, 1e-9);
        EXPECT_NE(printed.text().find("4d rotation angles: theta0 = "), std::string::npos);
        for (int k : {0, 2}) {
            EXPECT_GE(fourd::theta_4d[k], 0);
            EXPECT_LT(fourd::theta_4d[k], 2 * M_PI);
        }
    }
    // tincr with one number sets the rate and turns nothing
    const double kept[3] = {fourd::theta_4d[0], fourd::theta_4d[1], fourd::theta_4d[2]};
    execute_command_string("spin tincr 2");
    EXPECT_EQ(fourd::tinc_mul_4d, 2);
    for (int k = 0; k < 3; k++) EXPECT_EQ(fourd::theta_4d[k], kept[k]);
    // the built rotation follows the angles
    execute_command_string("spin 90 0 0");
    vector4 q;
    rotate_4d(q, vector4{1, 0, 0, 0});
    EXPECT_NEAR(q.w, -1, kEps);
}

TEST_F(Rotation4d, TimedStepsAdvanceByTheElapsedTime) {
    store_test::add_component(store_test::circle(8), true);
    execute_command_string("spin 0 0 0");
    execute_command_string("spin tincr 0 0 0");  // only takes the time
    const double t0 = fourd::last_timed_spin_time;
    fourd::tinc_mul_4d = 1;
    execute_command_string("spin tincr 100 0 -100");
    const double elapsed = fourd::last_timed_spin_time - t0;
    EXPECT_GE(elapsed, 0);
    EXPECT_NEAR(degrees(0), 100 * elapsed, 1e-6);
    EXPECT_NEAR(fourd::theta_4d[2], floor_modulo(-100 * elapsed * M_PI / 180, 2 * M_PI), 1e-9);
}

TEST_F(Rotation4d, ResetRestoresPlanesProjectionAndAnimation) {
    execute_command_string("saxes 0 1 2");
    execute_command_string("saxes 2 0 1");
    execute_command_string("4dto3d hopf");
    fourd::movie_4d_active = 1;
    fourd::tinc_mul_4d = 3;
    execute_command_string("reset");
    EXPECT_EQ(fourd::rotation_plane_masks[0][0], 8);
    EXPECT_EQ(fourd::rotation_plane_masks[0][1], 1);
    EXPECT_EQ(fourd::rotation_plane_masks[1][0], 4);
    EXPECT_EQ(fourd::rotation_plane_masks[1][1], 2);
    EXPECT_EQ(fourd::rotation_plane_masks[2][0], 2);
    EXPECT_EQ(fourd::rotation_plane_masks[2][1], 1);
    EXPECT_EQ(render::projection_4d_mode, kProjectPerspective);
    EXPECT_EQ(fourd::installed_projection_4d_mode, kProjectPerspective);
    EXPECT_EQ(fourd::movie_4d_active, 0);
    EXPECT_EQ(fourd::tinc_mul_4d, 1);
}

}  // namespace
